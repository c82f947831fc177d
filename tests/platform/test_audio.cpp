// The mixer, listened to directly: no device is opened, so every sample the tests look at comes from
// mixAudio. Fixtures: a 0.25 s mono tone at 44100 Hz and a 0.2 s stereo tone at 22050 Hz (left at
// half level, right at a quarter), made by tests/fixtures/platform/make_fixtures.cpp.
#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <filesystem>
#include <vorbis/vorbisfile.h>

#include "platform/internal.h"
#include "scratch.h"

namespace {

const std::string MONO = std::string(PALMORA_FIXTURES_DIR) + "/platform/tone_mono.ogg";
const std::string STEREO = std::string(PALMORA_FIXTURES_DIR) + "/platform/tone_stereo_22k.ogg";
constexpr int MONO_FRAMES = 11025;

std::vector<float> mix(int frames) {
  std::vector<float> out(static_cast<size_t>(frames) * 2);
  pf::mixAudio(out.data(), frames);
  return out;
}

float peak(const std::vector<float>& v, int side) {
  float p = 0;
  for (size_t i = static_cast<size_t>(side); i < v.size(); i += 2) p = std::max(p, std::fabs(v[i]));
  return p;
}

// Every test starts from a silent mixer: channels it opened are stopped again afterwards.
class Mixer : public ::testing::Test {
 protected:
  pf::Sound mono = pf::loadSound(MONO, 0);
  std::vector<pf::Channel> opened;

  pf::Channel play(const pf::Sound& s) { return opened.emplace_back(pf::playSound(s)); }
  pf::Channel cue(const pf::Sound& s) { return opened.emplace_back(pf::cueSound(s)); }
  void SetUp() override {
    ASSERT_FALSE(pf::audioDeviceOpen());
    ASSERT_TRUE(mono) << MONO;
  }
  void TearDown() override {
    for (pf::Channel c : opened) pf::stopChannel(c);
    EXPECT_EQ(peak(mix(64), 0), 0.0f) << "a channel outlived its test";
  }
  // The first frames of the mono tone at volume 1, pan 0.
  std::vector<float> reference(int frames) {
    pf::Channel c = play(mono);
    std::vector<float> r = mix(frames);
    pf::stopChannel(c);
    return r;
  }
};

TEST(Sounds, LoadReportsTheFilesData) {
  pf::Sound m = pf::loadSound(MONO, 0);
  ASSERT_TRUE(m);
  EXPECT_EQ(pf::soundChannels(m), 1);
  EXPECT_EQ(pf::soundRate(m), 44100);
  EXPECT_EQ(pf::soundLength(m), MONO_FRAMES);

  pf::Sound s = pf::loadSound(STEREO, pf::SOUND_LOOP);
  ASSERT_TRUE(s);
  EXPECT_EQ(pf::soundChannels(s), 2);
  EXPECT_EQ(pf::soundRate(s), 22050);
  EXPECT_EQ(pf::soundLength(s), 4410);
  EXPECT_EQ(pf::soundLength(nullptr), 0);
}

// Sounds decoded by the worker (beside the game, or ahead for a screen to come) are the sounds
// loadSound gives: the same facts and the same samples in the mix. What is no Ogg file is refused
// at once; a damaged one found later plays nothing.
TEST(Sounds, SoundsDecodedBesideOrAheadAreTheLoadedOnes) {
  struct Case {
    const char* name;
    std::string path;
    int flags;
    bool ahead;
  };
  for (const Case& c : {Case{"beside", MONO, 0, false}, Case{"ahead", STEREO, pf::SOUND_LOOP, true}}) {
    SCOPED_TRACE(c.name);
    pf::Sound plain = pf::loadSound(c.path, c.flags), worked;
    if (c.ahead) {
      pf::prefetchSounds({scratchPath("missing.ogg"), c.path}, c.flags);
      worked = pf::loadSound(c.path, c.flags);
    } else {
      worked = pf::loadSoundBeside(c.path, c.flags);
    }
    ASSERT_TRUE(plain && worked);
    EXPECT_EQ(pf::soundLength(worked), pf::soundLength(plain));
    EXPECT_EQ(pf::soundChannels(worked), pf::soundChannels(plain));
    EXPECT_EQ(pf::soundRate(worked), pf::soundRate(plain));
    std::vector<float> heard[2];
    int k = 0;
    for (const pf::Sound& s : {plain, worked}) {
      pf::Channel ch = pf::playSound(s);
      ASSERT_NE(ch, 0);
      heard[k++] = mix(3000);
      pf::stopChannel(ch);
      mix(16);
    }
    EXPECT_EQ(heard[0], heard[1]);
  }
  EXPECT_FALSE(pf::loadSoundBeside(scratchPath("missing.ogg"), 0));
  std::string junk = scratchPath("junk-beside.ogg");
  writeRaw(junk, std::string(5000, '\x5A'));
  EXPECT_FALSE(pf::loadSoundBeside(junk, 0));
  writeRaw(junk, "OggS" + std::string(3000, '\xFF'));
  pf::Sound damaged = pf::loadSoundBeside(junk, 0);
  ASSERT_TRUE(damaged);
  EXPECT_EQ(pf::playSound(damaged), 0);
  EXPECT_EQ(pf::soundLength(damaged), 0);
}

TEST(Sounds, BrokenFilesGiveNull) {
  EXPECT_FALSE(pf::loadSound(scratchPath("missing.ogg"), 0));
  EXPECT_FALSE(pf::loadSound(scratchDir(), 0));
  std::string junk = scratchPath("junk.ogg");
  writeRaw(junk, "");
  EXPECT_FALSE(pf::loadSound(junk, 0));
  writeRaw(junk, std::string(5000, '\x5A'));
  EXPECT_FALSE(pf::loadSound(junk, 0));
  writeRaw(junk, "OggS" + std::string(3000, '\xFF'));
  EXPECT_FALSE(pf::loadSound(junk, 0));
  // A sound file that starts as a real one but runs on for 100 MB is not read into memory at all.
  {
    std::string giant = scratchPath("giant.ogg");
    writeRaw(giant, readRaw(MONO));
    std::filesystem::resize_file(giant, 100ull << 20);
    EXPECT_FALSE(pf::loadSound(giant, 0));
    std::filesystem::remove(giant);
  }

  // A file cut off anywhere, or with damaged bytes, may load what is whole but must never crash or
  // report more than the file had.
  std::string whole = readRaw(MONO);
  for (size_t cut : {size_t(4), size_t(58), size_t(200), size_t(3000), whole.size() - 100}) {
    writeRaw(junk, whole.substr(0, cut));
    pf::Sound s = pf::loadSound(junk, 0);
    if (s) {
      EXPECT_LE(pf::soundLength(s), MONO_FRAMES) << "cut at " << cut;
    }
  }
  for (size_t at = 100; at < whole.size(); at += 397) {
    std::string damaged = whole;
    for (size_t k = at; k < std::min(at + 16, damaged.size()); k++) damaged[k] = static_cast<char>(~damaged[k]);
    writeRaw(junk, damaged);
    pf::Sound s = pf::loadSound(junk, 0);
    if (s) {
      EXPECT_LE(pf::soundLength(s), MONO_FRAMES) << "damaged at " << at;
    }
  }
}

TEST_F(Mixer, VolumeScalesTheFilesLevel) {
  std::vector<float> ref = reference(4096);
  EXPECT_GT(peak(ref, 0), 0.4f);  // the tone is at half level
  EXPECT_LT(peak(ref, 0), 0.6f);

  struct Case {
    float set, heard;
  };
  for (Case c : {Case{0.5f, 0.5f}, Case{1.2f, 1.2f}, Case{0.0f, 0.0f}, Case{-3.0f, 0.0f}, Case{40.0f, 1.25f}}) {
    SCOPED_TRACE(c.set);
    pf::Channel ch = play(mono);
    pf::setChannelVolume(ch, c.set);
    std::vector<float> got = mix(4096);
    pf::stopChannel(ch);
    for (size_t i = 0; i < got.size(); i++) ASSERT_NEAR(got[i], ref[i] * c.heard, 1e-6f) << i;
  }
}

TEST_F(Mixer, PanMovesTheSoundBetweenTheSides) {
  std::vector<float> ref = reference(2048);
  // Centre: both sides at the file's level, as the mono file has it.
  for (size_t i = 0; i < ref.size(); i += 2) ASSERT_EQ(ref[i], ref[i + 1]);

  pf::Channel ch = play(mono);
  pf::setChannelVolume(ch, 0.8f);
  pf::setChannelPan(ch, -1.0f);
  std::vector<float> left = mix(2048);
  pf::stopChannel(ch);
  EXPECT_EQ(peak(left, 1), 0.0f);
  EXPECT_NEAR(peak(left, 0), peak(ref, 0) * 0.8f, 0.05f);

  ch = play(mono);
  pf::setChannelPan(ch, 5.0f);  // beyond full right is full right
  std::vector<float> right = mix(2048);
  pf::stopChannel(ch);
  EXPECT_EQ(peak(right, 0), 0.0f);
  EXPECT_GT(peak(right, 1), 0.4f);

  ch = play(mono);
  pf::setChannelPan(ch, -0.5f);
  std::vector<float> leaning = mix(2048);
  pf::stopChannel(ch);
  EXPECT_GT(peak(leaning, 1), 0.1f);
  EXPECT_LT(peak(leaning, 1), peak(leaning, 0) * 0.8f);
}

TEST_F(Mixer, StereoFilesKeepTheirSidesAndRate) {
  pf::Sound stereo = pf::loadSound(STEREO, 0);
  ASSERT_TRUE(stereo);
  pf::Channel ch = play(stereo);
  std::vector<float> out = mix(8000);
  EXPECT_NEAR(peak(out, 0), 0.5f, 0.08f);
  EXPECT_NEAR(peak(out, 1), 0.25f, 0.05f);
  // 0.2 s at 22050 Hz lasts 8820 frames of the 44100 Hz mix.
  mix(780);
  EXPECT_TRUE(pf::channelPlaying(ch));
  mix(60);
  EXPECT_FALSE(pf::channelPlaying(ch));

  // The left tone is 440 Hz in the file; after resampling it must still cross zero 880 times a second.
  pf::Channel again = play(stereo);
  std::vector<float> tone = mix(8800);
  pf::stopChannel(again);
  int crossings = 0;
  for (size_t i = 2; i < tone.size(); i += 2) crossings += (tone[i - 2] < 0) != (tone[i] < 0);
  EXPECT_NEAR(crossings, 176, 3);  // 880 per second x 0.2 s
}

TEST_F(Mixer, OneShotEndsAndStopsPlaying) {
  pf::Channel ch = play(mono);
  EXPECT_TRUE(pf::channelPlaying(ch));
  mix(MONO_FRAMES - 25);
  EXPECT_TRUE(pf::channelPlaying(ch));
  std::vector<float> tail = mix(100);
  EXPECT_FALSE(pf::channelPlaying(ch));
  for (size_t i = 50; i < tail.size(); i++) ASSERT_EQ(tail[i], 0.0f);
  pf::resumeChannel(ch);  // a finished sound does not start again
  EXPECT_FALSE(pf::channelPlaying(ch));
}

TEST_F(Mixer, LoopingSoundWrapsToItsStart) {
  pf::Sound loop = pf::loadSound(MONO, pf::SOUND_LOOP);
  pf::Channel ch = play(loop);
  std::vector<float> out = mix(MONO_FRAMES + 500);
  for (size_t i = 0; i < 1000; i++) ASSERT_EQ(out[MONO_FRAMES * 2 + i], out[i]) << i;
  mix(MONO_FRAMES * 5);
  EXPECT_TRUE(pf::channelPlaying(ch));
}

TEST_F(Mixer, PauseKeepsThePosition) {
  std::vector<float> ref = reference(3000);
  pf::Channel ch = play(mono);
  mix(1000);
  pf::pauseChannel(ch);
  EXPECT_FALSE(pf::channelPlaying(ch));
  EXPECT_EQ(peak(mix(700), 0), 0.0f);
  pf::resumeChannel(ch);
  EXPECT_TRUE(pf::channelPlaying(ch));
  std::vector<float> rest = mix(2000);
  for (size_t i = 0; i < rest.size(); i++) ASSERT_EQ(rest[i], ref[2000 + i]) << i;
}

TEST_F(Mixer, CuedSoundWaitsForResume) {
  std::vector<float> ref = reference(1000);
  pf::Channel ch = cue(mono);
  EXPECT_NE(ch, 0);
  EXPECT_FALSE(pf::channelPlaying(ch));
  pf::setChannelVolume(ch, 0.5f);  // the game sets the music's level before it starts
  EXPECT_EQ(peak(mix(5000), 0), 0.0f);
  pf::resumeChannel(ch);
  std::vector<float> out = mix(1000);
  for (size_t i = 0; i < out.size(); i++) ASSERT_NEAR(out[i], ref[i] * 0.5f, 1e-6f) << i;
}

TEST_F(Mixer, StaleChannelNumbersSteerNothing) {
  pf::Channel old = play(mono);
  mix(MONO_FRAMES + 10);  // ends; its slot is free again
  EXPECT_FALSE(pf::channelPlaying(old));
  std::vector<float> ref = reference(2000);

  pf::Channel now = play(mono);  // most likely the very same slot
  EXPECT_NE(now, old);
  pf::stopChannel(old);
  pf::pauseChannel(old);
  pf::setChannelVolume(old, 0.0f);
  pf::setChannelPan(old, 1.0f);
  EXPECT_FALSE(pf::channelPlaying(old));
  EXPECT_TRUE(pf::channelPlaying(now));
  EXPECT_EQ(mix(2000), ref);

  // Numbers that were never handed out are ignored as well.
  for (pf::Channel junk : {0, -1, 1, 63, 64 * 1000 + 5, 2147483647}) {
    pf::stopChannel(junk);
    EXPECT_FALSE(pf::channelPlaying(junk)) << junk;
  }
  EXPECT_TRUE(pf::channelPlaying(now));
}

TEST_F(Mixer, AllocatedChannelIsEmptyAndCueReplacesIt) {
  pf::Channel music = pf::allocChannel();
  pf::Channel ambience = pf::allocChannel();
  EXPECT_NE(music, 0);
  EXPECT_NE(music, ambience);
  EXPECT_FALSE(pf::channelPlaying(music));
  pf::resumeChannel(music);
  pf::setChannelVolume(music, 1.0f);
  EXPECT_FALSE(pf::channelPlaying(music));
  EXPECT_EQ(peak(mix(500), 0), 0.0f);

  music = cue(mono);
  pf::resumeChannel(music);
  EXPECT_TRUE(pf::channelPlaying(music));
}

TEST_F(Mixer, LoudMixStaysInsideUnitRange) {
  for (int i = 0; i < 24; i++) pf::setChannelVolume(play(mono), 1.25f);
  std::vector<float> out = mix(4096);
  float p = std::max(peak(out, 0), peak(out, 1));
  EXPECT_LE(p, 1.0f);
  EXPECT_GT(p, 0.95f);
}

TEST_F(Mixer, ChannelsRunOutGracefully) {
  pf::Sound loop = pf::loadSound(MONO, pf::SOUND_LOOP);
  std::set<pf::Channel> got;
  int refused = 0;
  for (int i = 0; i < 80; i++) {
    pf::Channel c = play(loop);
    if (c == 0) refused++;
    else got.insert(c);
  }
  EXPECT_GE(got.size(), 32u);  // plenty for a busy frame
  EXPECT_EQ(static_cast<int>(got.size()) + refused, 80);
  for (pf::Channel c : got) pf::stopChannel(c);
  EXPECT_NE(play(mono), 0);  // stopping frees them again
}

TEST_F(Mixer, WithoutADeviceTheFrameAdvancesTheMix) {
  pf::Channel ch = play(mono);
  for (int frame = 0; frame < 12; frame++) pf::advanceAudioWithoutDevice(20);  // 240 ms
  EXPECT_TRUE(pf::channelPlaying(ch));
  pf::advanceAudioWithoutDevice(20);  // 260 ms: the 250 ms tone is over
  EXPECT_FALSE(pf::channelPlaying(ch));
}

}  // namespace

namespace {

// The real device path: SDL's dummy driver runs the callback on its own thread at real speed, so
// this also runs the channel operations against a mixer that is busy at the same time.
TEST(Device, CallbackPlaysChannelsToTheirEnd) {
  if (!pf::openAudioDevice()) GTEST_SKIP() << "no audio device, not even the dummy one";
  EXPECT_TRUE(pf::audioDeviceOpen());
  pf::Sound mono = pf::loadSound(MONO, 0);
  pf::Sound loop = pf::loadSound(MONO, pf::SOUND_LOOP);
  pf::Channel music = pf::cueSound(loop);
  pf::resumeChannel(music);
  pf::Channel effect = pf::playSound(mono);
  EXPECT_TRUE(pf::channelPlaying(effect));
  // The clock is read, not the loop counted: on a loaded machine each short sleep lasts longer than
  // asked, and counting sleeps would make a sound that ran its full length look as if it ended early.
  const Uint32 start = SDL_GetTicks();
  Uint32 waited = 0;
  for (int step = 0; pf::channelPlaying(effect) && waited < 3000; step++) {
    pf::setChannelVolume(music, 0.001f * static_cast<float>(step % 1000));
    pf::setChannelPan(music, step % 2 ? -0.5f : 0.5f);
    SDL_Delay(5);
    waited = SDL_GetTicks() - start;
  }
  EXPECT_FALSE(pf::channelPlaying(effect));
  EXPECT_GE(waited, 150u);  // a quarter-second sound does not end at once
  EXPECT_TRUE(pf::channelPlaying(music));
  pf::stopChannel(music);
  pf::closeAudioDevice();
  EXPECT_FALSE(pf::audioDeviceOpen());
}

}  // namespace

namespace {

// The file's samples as vorbisfile decodes them, interleaved.
std::vector<int16_t> decodeWhole(const std::string& path, int& channels) {
  std::vector<int16_t> pcm;
  OggVorbis_File vf;
  if (ov_fopen(path.c_str(), &vf) != 0) return pcm;
  channels = ov_info(&vf, -1)->channels;
  char buf[8192];
  int section = 0;
  long got;
  while ((got = ov_read(&vf, buf, sizeof buf, 0, 2, 1, &section)) != 0)
    if (got > 0) pcm.insert(pcm.end(), reinterpret_cast<int16_t*>(buf), reinterpret_cast<int16_t*>(buf + got));
  ov_clear(&vf);
  return pcm;
}

// Music is decoded ahead in small blocks, not whole: what the mixer plays must still be the file,
// sample for sample, past the end of the decoding ring and, for a loop, round the track's end.
TEST_F(Mixer, LongTracksStreamTheirFileSampleForSample) {
  const std::string path = std::string(PALMORA_GAME_DIR) + "/data/music/picknick.ogg";
  int channels = 0;
  std::vector<int16_t> pcm = decodeWhole(path, channels);
  ASSERT_GT(channels, 0) << path;
  const long long total = static_cast<long long>(pcm.size()) / channels;
  ASSERT_GT(total, 10 * pf::MIX_RATE) << "too short to stream";
  pf::Sound track = pf::loadSound(path, pf::SOUND_LOOP);
  ASSERT_TRUE(track);
  EXPECT_EQ(pf::soundLength(track), total);
  play(track);
  const long long frames = total + 4 * pf::MIX_RATE;
  long long compared = 0;
  for (long long at = 0; at < frames; at += 1024) {
    std::vector<float> out = mix(1024);
    for (int i = 0; i < 1024; i++) {
      long long k = (at + i) % total;
      float left = pcm[static_cast<size_t>(k * channels)] / 32768.0f;
      if (std::fabs(left) > 0.85f) continue;  // the limiter bends the loudest
      ASSERT_NEAR(out[size_t(i) * 2], left, 1e-4f) << "frame " << at + i;
      compared++;
    }
  }
  EXPECT_GT(compared, frames / 2);

  pf::Sound once = pf::loadSound(path, 0);  // a one-shot stream ends with its file
  pf::Channel c = play(once);
  for (long long at = 0; at < total + 2048; at += 1024) mix(1024);
  EXPECT_FALSE(pf::channelPlaying(c));
}

}  // namespace
