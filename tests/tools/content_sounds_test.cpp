// The generated sounds: every file the game loads is there, decodes through the game's loader in
// the format the generator promises (effects mono, music and ambience stereo, 44100 Hz), is
// audible, never reaches the top of the range, and the loops join without a click or a gap.
//
// Format and length come from pf::loadSound; the sample checks decode the same file once more
// with libvorbisfile, since the loader keeps its samples to itself.
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "support/support.h"

namespace {

struct EffectEntry {
  int index;
  const char* file;  // in "sound\" under "data/"
};

// The game's effect table, index and file.
const EffectEntry EFFECT_TABLE[] = {
    {0, "veno/sound.ogg"}, {1, "match3/selectPU.ogg"}, {2, "pearladd.ogg"}, {3, "match3/mark1.ogg"},
    {4, "match3/mark2.ogg"}, {5, "menu/turnup.ogg"}, {6, "menu/turndown.ogg"}, {7, "pointsadd.ogg"},
    {8, "match3/puadd.ogg"}, {9, "match3/hint.ogg"}, {10, "failure.ogg"}, {12, "mo.ogg"}, {13, "menu/click.ogg"},
    {14, "match3/bomb.ogg"}, {15, "match3/hammer-start.ogg"}, {16, "match3/bombbuild.ogg"}, {17, "winandlose/win.ogg"},
    {18, "winandlose/lose.ogg"}, {19, "match3/match.ogg"}, {20, "game/wintrophy.ogg"}, {21, "build/maplock.ogg"},
    {23, "match3/chain.ogg"}, {24, "match3/bubble.ogg"}, {25, "match3/explosion.ogg"},
    {26, "loadscreen/logo_sound.ogg"}, {27, "build/allbuildings.ogg"}, {28, "newstoryline.ogg"},
    {29, "match3/puhit.ogg"}, {30, "match3/takepu.ogg"}, {31, "match3/alarm.ogg"}, {32, "build/levelselection.ogg"},
    {33, "match3/chocout.ogg"}, {34, "match3/sand.ogg"}, {35, "match3/stone.ogg"}, {36, "match3/customer.ogg"},
    {37, "match3/bomb-start.ogg"}, {38, "match3/laser-start.ogg"}, {40, "match3/moss.ogg"},
    {41, "loadscreen/loading.ogg"}, {42, "match3/smallbomb.ogg"}, {43, "match3/bombbuild2.ogg"},
    {44, "winandlose/winpoints.ogg"}, {45, "match3/puno.ogg"}, {46, "match3/chocappear.ogg"},
    {47, "match3/bombbuild3.ogg"}, {48, "match3/bombbuild4.ogg"}, {49, "match3/waterappear.ogg"},
    {50, "menu/select.ogg"}, {51, "match3/waterout.ogg"}, {52, "winandlose/winstar1.ogg"},
    {53, "winandlose/winstar2.ogg"}, {54, "winandlose/winstar3.ogg"}, {55, "match3/changemode.ogg"},
    {56, "winandlose/winstrike.ogg"}, {57, "match3/side.ogg"}, {58, "match3/zombiegrowl1.ogg"},
    {59, "match3/zombiegrowl2.ogg"}, {60, "match3/m3.ogg"}, {61, "match3/m4.ogg"}, {62, "match3/m5.ogg"},
    {63, "match3/m6.ogg"}, {64, "match3/m7.ogg"}, {65, "match3/m8.ogg"}, {66, "match3/sidefail.ogg"},
    {68, "match3/ice.ogg"}, {69, "match3/scream1.ogg"}, {70, "match3/scream2.ogg"}, {71, "match3/scream3.ogg"},
    {72, "match3/scream4.ogg"}, {73, "match3/scream5.ogg"}, {74, "solitaire/card-takeout.ogg"},
    {75, "match3/wood.ogg"}, {76, "match3/arrow-start.ogg"}, {77, "match3/rocketlaunch.ogg"},
    {78, "match3/rocketexplosion.ogg"}, {79, "match3/colorsmasher.ogg"}, {80, "match3/colorsmasher-flash.ogg"},
    {84, "build/levelunlock.ogg"}, {97, "build/cash.ogg"}, {98, "build/build.ogg"}, {99, "menu/diffiselect.ogg"},
    {100, "menu/diffistart.ogg"}, {102, "solitaire/wildcard_add1.ogg"}, {103, "solitaire/wildcard_add2.ogg"},
    {104, "solitaire/wildcard_add3.ogg"}, {105, "solitaire/card-stable.ogg"}, {106, "solitaire/card-column.ogg"},
    {107, "solitaire/card-takeout.ogg"}, {108, "solitaire/extracardselection.ogg"}, {109, "solitaire/machete.ogg"},
    {110, "solitaire/jungle.ogg"}, {111, "solitaire/slap.ogg"}, {112, "solitaire/clearedcolumn.ogg"},
    {113, "solitaire/turnallup.ogg"}, {114, "solitaire/longdrive.ogg"}, {115, "solitaire/raven1.ogg"},
    {116, "solitaire/raven2.ogg"}, {117, "solitaire/raven3.ogg"}, {118, "solitaire/chain.ogg"},
    {119, "solitaire/cannon.ogg"}, {120, "solitaire/joker.ogg"}, {121, "solitaire/shotgun1.ogg"},
    {122, "solitaire/shotgun2.ogg"}, {123, "solitaire/killedzombie.ogg"}, {124, "solitaire/bowling1.ogg"},
    {125, "solitaire/bowling2.ogg"}, {126, "solitaire/bowling3.ogg"}, {127, "solitaire/baseball.ogg"},
    {128, "game/points1.ogg"}, {129, "game/points2.ogg"}, {130, "solitaire/maxbonus.ogg"},
    {131, "solitaire/cardbarstar.ogg"}, {132, "game/stardisappear.ogg"}, {133, "solitaire/undonoise.ogg"},
    {141, "tm/fire.ogg"}, {142, "tm/delete.ogg"}, {143, "tm/select.ogg"}, {144, "tm/killzombie.ogg"},
    {145, "tm/attack.ogg"}, {146, "tm/failure.ogg"}, {147, "tm/explosion.ogg"}, {148, "tm/zombie1.ogg"},
    {149, "tm/zombie2.ogg"}, {150, "tm/cash2.ogg"},
};

struct LoopEntry {
  const char* path;  // as the game builds it after "data/"
  bool music;        // music tracks run 60..120 s; ambience has no set length
};
const LoopEntry LOOPS[] = {
    {"music/title.ogg", true},    {"music\\match3-1.ogg", true}, {"music\\match3-2.ogg", true},
    {"music\\match3-3.ogg", true}, {"music\\match3-4.ogg", true}, {"music\\tm.ogg", true},
    {"music\\beach.ogg", false},  {"music\\picknick.ogg", false},
};

const int RATE = 44100;
const float PEAK_LIMIT = 0.8913f;  // -1 dBFS

std::string effectPath(const EffectEntry& e) { return std::string("data/") + "sound\\" + e.file; }
std::string loopPath(const LoopEntry& l) { return std::string("data/") + l.path; }

struct Pcm {
  std::vector<float> ch[2];
  int channels = 0;
  size_t frames() const { return ch[0].size(); }
};

Pcm decode(const std::string& gamePath) {
  Pcm p;
  OggVorbis_File vf;
  if (ov_fopen(pf::nativePath(gamePath).c_str(), &vf) != 0) return p;
  p.channels = ov_info(&vf, -1)->channels;
  int section = 0;
  for (;;) {
    float** pcm = nullptr;
    long n = ov_read_float(&vf, &pcm, 4096, &section);
    if (n <= 0) break;
    for (int c = 0; c < std::min(p.channels, 2); c++) p.ch[c].insert(p.ch[c].end(), pcm[c], pcm[c] + n);
  }
  ov_clear(&vf);
  return p;
}

float peakOf(const Pcm& p) {
  float peak = 0;
  for (int c = 0; c < p.channels; c++)
    for (float v : p.ch[c]) peak = std::max(peak, std::fabs(v));
  return peak;
}

float dB(double v) { return float(20.0 * std::log10(std::max(v, 1e-9))); }

// RMS of samples [from, to) of one channel, in dBFS.
float rmsDb(const std::vector<float>& x, size_t from, size_t to) {
  double sum = 0;
  for (size_t i = from; i < to; i++) sum += double(x[i]) * x[i];
  return dB(std::sqrt(sum / double(std::max<size_t>(1, to - from))));
}

// RMS of the loudest 400 ms, the window a listener judges a short sound by.
float loudestWindowDb(const Pcm& p) {
  const size_t window = RATE * 4 / 10, hop = RATE / 20;
  float best = -200;
  for (size_t start = 0;; start += hop) {
    size_t end = std::min(p.frames(), start + window);
    double sum = 0;
    for (int c = 0; c < p.channels; c++)
      for (size_t i = start; i < end; i++) sum += double(p.ch[c][i]) * p.ch[c][i];
    best = std::max(best, dB(std::sqrt(sum / double(window * size_t(p.channels)))));
    if (end >= p.frames()) break;
  }
  return best;
}

// How hard the signal bends where the loop's end meets its start, against how hard it bends
// anywhere inside: the second difference turns a click (a step) into a spike, while smooth music
// keeps it small. Returns seam / (the 99.99th percentile inside); above 1 the seam stands out.
float seamRatio(const std::vector<float>& x) {
  size_t n = x.size();
  auto at = [&](long i) { return x[size_t((i % long(n) + long(n)) % long(n))]; };
  auto bend = [&](long i) { return std::fabs(at(i + 1) - 2 * at(i) + at(i - 1)); };
  std::vector<float> inside;
  inside.reserve(n);
  for (long i = 1; i + 1 < long(n); i++) inside.push_back(bend(i));
  size_t k = inside.size() - 1 - inside.size() / 10000;
  std::nth_element(inside.begin(), inside.begin() + long(k), inside.end());
  float typical = std::max(inside[k], 1e-6f);
  float seam = std::max({bend(long(n) - 2), bend(long(n) - 1), bend(0), bend(1)});
  return seam / typical;
}

// ---------------------------------------------------------------------------------------------------
// The seam measure itself, on signals whose answer is known
// ---------------------------------------------------------------------------------------------------
TEST(SeamMeasure, TellsAWholeNumberOfCyclesFromACutOne) {
  struct Case {
    double cycles;
    bool clicks;
  };
  const Case cases[] = {{220.0, false}, {220.5, true}, {220.25, true}};
  for (const Case& c : cases) {
    std::vector<float> x(RATE);
    for (size_t i = 0; i < x.size(); i++) x[i] = 0.5f * float(std::sin(2 * M_PI * c.cycles * double(i) / RATE));
    EXPECT_EQ(seamRatio(x) > 1.0f, c.clicks) << c.cycles << " cycles, ratio " << seamRatio(x);
  }
}

// ---------------------------------------------------------------------------------------------------
// Effects
// ---------------------------------------------------------------------------------------------------
TEST(ContentSounds, EveryEffectLoadsThroughTheGameLoaderAsMono44100) {
  for (const EffectEntry& e : EFFECT_TABLE) {
    pf::Sound s = pf::loadSound(effectPath(e), 0);
    ASSERT_TRUE(s) << "index " << e.index << ": " << effectPath(e);
    EXPECT_EQ(pf::soundChannels(s), 1) << e.file;
    EXPECT_EQ(pf::soundRate(s), RATE) << e.file;
    EXPECT_GT(pf::soundLength(s), RATE / 50) << e.file;
  }
}

TEST(ContentSounds, EffectsAreShortAudibleLevelledAndStartAtOnce) {
  std::vector<float> levels;
  for (const EffectEntry& e : EFFECT_TABLE) {
    Pcm p = decode(effectPath(e));
    ASSERT_EQ(p.channels, 1) << e.file;
    float seconds = float(p.frames()) / RATE;
    EXPECT_LE(seconds, 3.0f) << e.file;
    float peak = peakOf(p);
    EXPECT_LE(peak, PEAK_LIMIT) << e.file << " peaks at " << dB(peak) << " dBFS";
    EXPECT_GE(dB(peak), -20.0f) << e.file << " is nearly silent";
    // No lead-in: the sound is under way within 10 ms.
    size_t first = 0;
    while (first < p.frames() && std::fabs(p.ch[0][first]) < peak * 0.1f) first++;
    EXPECT_LE(first, size_t(RATE / 100)) << e.file << " starts after " << first << " samples";
    float level = loudestWindowDb(p);
    levels.push_back(level);
    EXPECT_GE(level, -34.0f) << e.file;
    EXPECT_LE(level, -12.0f) << e.file;
  }
  // One loudness for all: the middle half of the effects lies within a few dB.
  std::sort(levels.begin(), levels.end());
  EXPECT_LE(levels[levels.size() * 3 / 4] - levels[levels.size() / 4], 4.0f);
}

TEST(ContentSounds, CascadeNotesClimb) {
  // m3..m8 ring one scale step higher each: the strongest partial rises from file to file.
  float last = 0;
  for (int k = 3; k <= 8; k++) {
    Pcm p = decode("data/sound\\match3/m" + std::to_string(k) + ".ogg");
    ASSERT_GT(p.frames(), size_t(4096));
    // Zero crossings of the first 60 ms: a rough pitch, enough to see the order.
    size_t n = RATE * 6 / 100, crossings = 0;
    for (size_t i = 1; i < n; i++) crossings += (p.ch[0][i - 1] < 0) != (p.ch[0][i] < 0);
    float pitch = float(crossings) / 2 / 0.06f;
    EXPECT_GT(pitch, last) << "m" << k;
    last = pitch;
  }
}

// This build's synthesiser renders again, byte for byte, effects it put in the data folder. A build
// whose data folder is copied from another (the checking build) runs the synthesis under its
// sanitizers, but cannot hold the bytes: gcc and clang round some samples differently.
TEST(ContentSounds, GeneratorRendersTheDataFolderAgainByteForByte) {
  namespace fs = std::filesystem;
  const fs::path bin = fs::path(PALMORA_GAME_DIR).parent_path() / "tools/soundgen/soundgen";
  ASSERT_TRUE(fs::exists(bin)) << "generator not built at " << bin;
  support::ScratchFolder out("soundgen");
  ASSERT_FALSE(out.path.empty());
  for (const std::string file : {"sound/match3/bomb.ogg", "sound/menu/click.ogg", "sound/winandlose/win.ogg"}) {
    const std::string command = "'" + bin.string() + "' --only " + file + " '" + out.path + "'";
    std::string output;
    ASSERT_EQ(support::runProgram(command, output), 0) << command << "\n" << output;
    const std::string made = support::readRaw(out.path + file);
    ASSERT_FALSE(made.empty()) << file;
    if (!PALMORA_DATA_COPIED) {
      EXPECT_TRUE(made == support::readRaw(std::string(PALMORA_GAME_DIR) + "/data/" + file))
          << file << " differs from the data folder's";
    }
  }
}

// ---------------------------------------------------------------------------------------------------
// Music and ambience
// ---------------------------------------------------------------------------------------------------
TEST(ContentSounds, LoopsLoadThroughTheGameLoaderAsStereo44100) {
  for (const LoopEntry& l : LOOPS) {
    pf::Sound s = pf::loadSound(loopPath(l), pf::SOUND_LOOP);
    ASSERT_TRUE(s) << loopPath(l);
    EXPECT_EQ(pf::soundChannels(s), 2) << l.path;
    EXPECT_EQ(pf::soundRate(s), RATE) << l.path;
    float seconds = float(pf::soundLength(s)) / RATE;
    if (l.music) {
      EXPECT_GE(seconds, 60.0f) << l.path;
      EXPECT_LE(seconds, 120.0f) << l.path;
    } else {
      EXPECT_GE(seconds, 20.0f) << l.path;
    }
  }
}

TEST(ContentSounds, LoopsJoinWithoutClickOrGapAndSitUnderTheEffects) {
  Pcm click = decode("data/sound\\match3/match.ogg");
  float effectLevel = loudestWindowDb(click);
  for (const LoopEntry& l : LOOPS) {
    Pcm p = decode(loopPath(l));
    ASSERT_EQ(p.channels, 2) << l.path;
    EXPECT_LE(peakOf(p), PEAK_LIMIT) << l.path;
    size_t n = p.frames(), edge = RATE / 10;
    for (int c = 0; c < 2; c++) {
      EXPECT_LE(seamRatio(p.ch[c]), 1.0f) << l.path << " clicks at the seam, channel " << c;
      // Neither side of the seam falls silent, and the level carries across it.
      float before = rmsDb(p.ch[c], n - edge, n), after = rmsDb(p.ch[c], 0, edge);
      EXPECT_GE(std::min(before, after), -50.0f) << l.path << " has a gap at the seam";
      EXPECT_LE(std::fabs(before - after), 10.0f) << l.path << " jumps in level at the seam";
    }
    float average = rmsDb(p.ch[0], 0, n);
    EXPECT_GT(average, -45.0f) << l.path << " is nearly silent";
    EXPECT_LT(average, effectLevel - 4.0f) << l.path << " is not quieter than the effects";
  }
}

}  // namespace
