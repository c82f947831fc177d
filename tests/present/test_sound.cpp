// Sound effects, music and ambience, heard through the platform mixer without a device: the tone
// fixture (a 440 Hz sine at level 0.4) stands in for every file, and the level of the mix tells the
// volume and pan a channel was given.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "app/app.h"
#include "core/settings.h"
#include "level/level.h"
#include "platform/harness_util.h"
#include "present/sound.h"

namespace {

constexpr float TONE_RMS = 0.4f / 1.41421356f;  // the fixture at volume 1
// The match sound as the mix plays it at the default volume: below the file, for headroom.
const float MATCH_RMS = TONE_RMS * sfxMixGain(SFX_MATCH3_MATCH);
constexpr int BLOCK = 4410;                      // a tenth of a second

struct Level {
  float left = 0, right = 0;
};

// The level of the next block of the mix. A block is mixed first so that the gains the mixer glides
// towards have arrived.
Level listen() {
  static float buffer[BLOCK * 2];
  pf::mixAudio(buffer, BLOCK);
  pf::mixAudio(buffer, BLOCK);
  double l = 0, r = 0;
  for (int i = 0; i < BLOCK; i++) {
    l += double(buffer[2 * i]) * buffer[2 * i];
    r += double(buffer[2 * i + 1]) * buffer[2 * i + 1];
  }
  return {float(std::sqrt(l / BLOCK)), float(std::sqrt(r / BLOCK))};
}

class Sound : public ::testing::Test {
 protected:
  void SetUp() override {
    pf::setHeadless(true);
    // A data folder holding only the files the tests play.
    folder = testutil::tempDir("sound") + "/";
    std::string tone = std::string(PALMORA_FIXTURES_DIR) + "/present/tone.ogg";
    for (const char* file : {"sound/menu/click.ogg", "sound/match3/match.ogg", "music/track.ogg",
                             "music/beach.ogg", "music/picknick.ogg", "music/title.ogg"}) {
      std::filesystem::create_directories(std::filesystem::path(folder + file).parent_path());
      std::filesystem::copy_file(tone, folder + file,
                                 std::filesystem::copy_options::overwrite_existing);
    }
    audioDataFolder = folder;
    topScreen = SCREEN_LEVEL;
    nextScreen = SCREEN_LEVEL;
    previousScreen = SCREEN_MENUS;
    fadeLevel = 255;
    pausedByFocusLoss = -1;
    screenCenterX = 960;
    sfxVolume = musicVolume = ambienceVolume = 280;
    musicVolumeCurrent = ambienceVolumeCurrent = 280;
    initsound();
  }
  void TearDown() override {
    stopMusic();
    for (int c = 1; c <= AMBIENCE_CHANNELS; c++) stopAmbience(c);
    for (int i = 0; i < 30; i++) listen();  // let every effect run out
    audioDataFolder = "data/";
  }
  std::string folder;
};

TEST_F(Sound, TheTableLoadsWhatExistsAndTheProbeGuardsIt) {
  EXPECT_EQ(soundAvailable, 1);
  EXPECT_TRUE(sfxTable[SFX_MATCH3_MATCH]);
  EXPECT_TRUE(sfxTable[SFX_MENU_CLICK]);
  EXPECT_FALSE(sfxTable[SFX_MATCH3_BOMB]) << "missing file";
  int listed = 0;
  for (int i = 0; i <= SFX_TABLE_LAST; i++)
    if (!sfxFile(i).empty()) listed++;
  EXPECT_EQ(listed, 124);
  EXPECT_EQ(sfxFile(SFX_MATCH3_MATCH), "match3/match.ogg");
  EXPECT_EQ(sfxFile(11), "");

  // Without the probe file nothing is loaded, and effects stay silent.
  std::filesystem::remove(folder + "sound/menu/click.ogg");
  initsound();
  EXPECT_EQ(soundAvailable, 0);
  EXPECT_FALSE(sfxTable[SFX_MATCH3_MATCH]);
  playSfx(SFX_MATCH3_MATCH, 960);
  playSfx(-4, 960);
  playSfx(SFX_TABLE_LAST + 1, 960);
  EXPECT_EQ(listen().left, 0);
}

TEST_F(Sound, AnEffectStartsOncePerFrame) {
  for (int piece = 0; piece < 20; piece++) playSfx(SFX_MATCH3_MATCH, 960);
  EXPECT_NEAR(listen().left, MATCH_RMS, MATCH_RMS * 0.1f) << "twenty calls, one sound";
  for (int i = 0; i < 12; i++) listen();  // it has ended
  playSfx(SFX_MATCH3_MATCH, 960);
  EXPECT_EQ(listen().left, 0) << "still the same frame";

  topScreen = SCREEN_INTRO;
  updateAudioMix();
  playSfx(SFX_MATCH3_MATCH, 960);
  EXPECT_EQ(listen().left, 0) << "the intro does not run the mix";

  topScreen = SCREEN_LEVEL;
  updateAudioMix();
  playSfx(SFX_MATCH3_MATCH, 960);
  EXPECT_NEAR(listen().left, MATCH_RMS, MATCH_RMS * 0.1f) << "next frame";
}

TEST_F(Sound, EffectVolumeAndPan) {
  struct Case {
    int volume;
    float x, left, right;  // expected gains
  } cases[] = {
      {10, 960, 0, 0},
      {11, 960, 11 * 0.00357143f, 11 * 0.00357143f},
      {280, 960, 1, 1},
      {340, 960, 340 * 0.00357143f, 340 * 0.00357143f},
      {280, 0, 1, 1 - 0.816f},  // the left edge of the canvas
      {280, 1920, 1 - 0.816f, 1},
  };
  for (const Case& k : cases) {
    sfxVolume = k.volume;
    updateAudioMix();
    playSfx(SFX_MATCH3_MATCH, k.x);
    Level heard = listen();
    EXPECT_NEAR(heard.left, MATCH_RMS * k.left, MATCH_RMS * 0.05f) << k.volume << " at " << k.x;
    EXPECT_NEAR(heard.right, MATCH_RMS * k.right, MATCH_RMS * 0.05f) << k.volume << " at " << k.x;
    for (int i = 0; i < 12; i++) listen();
  }
  sfxVolume = 280;
  updateAudioMix();
  playSfxScaled(SFX_MATCH3_MATCH, 960, 0.5f);
  EXPECT_NEAR(listen().left, MATCH_RMS * 0.5f, MATCH_RMS * 0.05f);
}

TEST_F(Sound, MusicIsCuedAndTheMixStartsItUnlessPausedByFocusLoss) {
  playLevelMusic("track.ogg", 1);
  EXPECT_EQ(currentMusicName, "track.ogg");
  EXPECT_FALSE(pf::channelPlaying(musicChannel)) << "cued, not playing";
  updateAudioMix();
  EXPECT_TRUE(pf::channelPlaying(musicChannel));

  startAmbience(2, "beach.ogg", 1);
  updateAudioMix();
  EXPECT_TRUE(pf::channelPlaying(ambienceChannels[2]));

  pausedByFocusLoss = 1;
  pauseMusicAndAmbience();
  updateAudioMix();
  EXPECT_FALSE(pf::channelPlaying(musicChannel));
  EXPECT_FALSE(pf::channelPlaying(ambienceChannels[2]));
  EXPECT_EQ(listen().left, 0);

  pausedByFocusLoss = -1;
  updateAudioMix();
  EXPECT_TRUE(pf::channelPlaying(musicChannel));
  EXPECT_TRUE(pf::channelPlaying(ambienceChannels[2]));

  // A missing track leaves the music channel silent.
  playLevelMusic("nothing.ogg", 1);
  startAmbience(2, "nothing.ogg", 1);
  updateAudioMix();
  EXPECT_FALSE(pf::channelPlaying(musicChannel));
  EXPECT_FALSE(pf::channelPlaying(ambienceChannels[2]));
}

TEST_F(Sound, MusicVolumeRampsTowardsTheSetting) {
  playLevelMusic("track.ogg", 1);
  musicVolumeCurrent = 200;
  musicVolume = 100;
  updateAudioMix();
  EXPECT_EQ(musicVolumeCurrent, 195);
  for (int frame = 2; frame <= 20; frame++) updateAudioMix();
  EXPECT_EQ(musicVolumeCurrent, 100);
  updateAudioMix();
  EXPECT_EQ(musicVolumeCurrent, 100) << "stays at the setting";
  EXPECT_NEAR(listen().left, TONE_RMS * 100 * 0.002941f * 255 / 256, TONE_RMS * 0.05f);

  musicVolume = 103;  // not a multiple of the step: reaches it, no see-saw around it
  updateAudioMix();
  updateAudioMix();
  EXPECT_EQ(musicVolumeCurrent, 103);

  musicVolume = 5;
  updateAudioMix();
  EXPECT_EQ(musicVolumeCurrent, 0) << "silent at once";
  EXPECT_TRUE(pf::channelPlaying(musicChannel)) << "though the channel plays on";
  EXPECT_EQ(listen().left, 0);
}

TEST_F(Sound, FadeDimsMusicExceptBetweenMenusAndResort) {
  struct Case {
    int top, next, previous;
    bool dimmed;
  } cases[] = {
      {SCREEN_MENUS, SCREEN_RESORT, SCREEN_LOADING, false},
      {SCREEN_RESORT, SCREEN_MENUS, SCREEN_LEVEL, false},
      {SCREEN_MENUS, SCREEN_MENUS, SCREEN_RESORT, false},  // fading in after the change
      {SCREEN_RESORT, SCREEN_RESORT, SCREEN_MENUS, false},
      {SCREEN_MENUS, SCREEN_LEVEL, SCREEN_LOADING, true},
      {SCREEN_RESORT, SCREEN_LEVEL, SCREEN_LEVEL, true},
      {SCREEN_LEVEL, SCREEN_RESORT, SCREEN_MENUS, true},
  };
  playMusicFile("music/title.ogg");
  musicVolume = musicVolumeCurrent = 340;  // the file's own level
  fadeLevel = 128;
  for (const Case& k : cases) {
    topScreen = k.top;
    nextScreen = k.next;
    previousScreen = k.previous;
    updateAudioMix();
    float gain = k.dimmed ? 340 * 0.002941f * 128 / 256 : 340 * 0.002941f;
    EXPECT_NEAR(listen().left, TONE_RMS * gain, TONE_RMS * 0.05f)
        << k.top << " -> " << k.next << " after " << k.previous;
  }

  // Ambience always fades with the picture.
  stopMusic();
  topScreen = SCREEN_MENUS;
  nextScreen = SCREEN_RESORT;
  ambienceVolume = ambienceVolumeCurrent = 340;
  startAmbience(1, "beach.ogg", 1);
  updateAudioMix();
  EXPECT_NEAR(listen().left, TONE_RMS * 0.5f, TONE_RMS * 0.05f);
}

TEST_F(Sound, AmbienceStartsOnItsFramesOfALevel) {
  struct Case {
    int frame;
    int channel;  // 0: nothing starts
  } cases[] = {{1, 0}, {2, 2}, {3, 0}, {499, 0}, {500, 3}};
  for (const Case& k : cases) {
    pf::Channel before[AMBIENCE_CHANNELS + 1];
    for (int c = 1; c <= AMBIENCE_CHANNELS; c++) before[c] = ambienceChannels[c];
    scheduleAmbience(k.frame);
    for (int c = 1; c <= AMBIENCE_CHANNELS; c++)
      EXPECT_EQ(ambienceChannels[c] != before[c], c == k.channel) << "frame " << k.frame;
  }
  updateAudioMix();
  EXPECT_TRUE(pf::channelPlaying(ambienceChannels[2]));
  EXPECT_TRUE(pf::channelPlaying(ambienceChannels[3]));
  stopAmbience(9);  // no such channel: said on the log, nothing else
}

// The effect table against the sounds the build generated: every listed file is there and loads.
TEST(SoundData, EveryEffectOfTheTableLoadsFromTheBuiltDataFolder) {
  std::string data = std::string(PALMORA_GAME_DIR) + "/data/";
  ASSERT_TRUE(std::filesystem::exists(data + "sound/menu/click.ogg")) << "sounds not built";
  pf::setHeadless(true);
  topScreen = SCREEN_LEVEL;
  pausedByFocusLoss = -1;
  audioDataFolder = data;
  initsound();
  EXPECT_EQ(soundAvailable, 1);
  for (int i = 0; i <= SFX_TABLE_LAST; i++)
    EXPECT_EQ(bool(sfxTable[i]), !sfxFile(i).empty()) << i << " " << sfxFile(i);
  for (const char* track : {"match3-1.ogg", "match3-4.ogg", "tm.ogg"}) {
    playLevelMusic(track, 1);
    updateAudioMix();
    EXPECT_TRUE(pf::channelPlaying(musicChannel)) << track;
  }
  stopMusic();
  audioDataFolder = "data/";
}

}  // namespace
