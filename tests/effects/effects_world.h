// A small world for coins, ripples and the effect catalogue: a headless 960 x 540 window over the
// 1920 x 1080 canvas (two canvas units per pixel, so every unit conversion is exercised), the effect
// images of the built data folder, the catalogue's rules, a player, and the level globals the coins
// read. Tests that only step particles run without the data folder; picture tests skip without it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <unistd.h>
#include <vector>

#include "app/app.h"
#include "core/display.h"
#include "core/settings.h"
#include "effects/catalogue.h"
#include "effects/coins.h"
#include "effects/particles.h"
#include "effects/ripples.h"
#include "level/level.h"
#include "platform/harness_util.h"
#include "platform/platform.h"
#include "player/levels.h"
#include "player/profile.h"
#include "present/sound.h"

constexpr int TM_LEVEL = 150;  // a level number the test makes a time-management level

class EffectsWorld : public ::testing::Test {
 protected:
  static inline bool haveData = false;

  static void SetUpTestSuite() {
    ASSERT_EQ(::chdir(PALMORA_GAME_DIR), 0);
    registerEffectCatalogue();
    haveData = std::filesystem::exists("data/game/coin.png");
    if (!haveData) return;
    ASSERT_TRUE(pf::openHeadless(960, 540, 1920, 1080));
    loadEffectImages();
    loadEffectStrips();
    sfxVolume = 280;
    for (int index : {SFX_GAME_POINTS1, SFX_GAME_POINTS2, SFX_MATCH3_ROCKETEXPLOSION, SFX_TM_CASH2})
      sfxTable[index] = pf::loadSound(audioDataFolder + "sound/" + sfxFile(index), 0);
  }

  void SetUp() override {
    clearParticles();
    clearGlowBubbles();
    clearRipples();
    pf::seedRnd(2024);
    screenWidth = 1920;
    screenHeight = 1080;
    screenCenterX = 960;
    screenCenterY = 540;
    frameCounter = 1;
    optionToggle3 = 0;
    optionToggle4 = 1;
    levelModes[TM_LEVEL] = MODE_TIME_MANAGEMENT;
    levelNumber = 0;
    levelEndTimer = 0;
    levelCoins = 0;
    mouseX = mouseY = 0;
    mouseHitLeft = 0;
    resetProfile(1);
    profiles[1].name = "Tester";
    currentPlayer = 1;
    for (int& played : sfxPlayedThisFrame) played = 0;
    pf::setAlpha(1);
    pf::setBlend(pf::BLEND_ALPHA);
    pf::setColor(255, 255, 255);
    pf::setViewport(0, 0, 1920, 1080);
  }

  void TearDown() override {
    currentPlayer = -1;
    levelNumber = 0;
  }

  void requireData() {
    ASSERT_TRUE(haveData) << "the data folder is not built";
  }

  // One pass, with the per-frame sound marks cleared first as the audio mix does.
  static void pass() {
    for (int& played : sfxPlayedThisFrame) played = 0;
    frameCounter++;
    runEffectPass();
  }

  // Passes until the particle in slot is freed; limit + 1 when it never is.
  static int passesUntilFree(int slot, int limit) {
    for (int n = 1; n <= limit; n++) {
      pass();
      if (particles[slot].kind == 0) return n;
    }
    return limit + 1;
  }


 public:
  static std::vector<int> liveKinds() {
    std::vector<int> kinds;
    for (int i = 1; i <= MAX_PARTICLES; i++)
      if (particles[i].kind) kinds.push_back(particles[i].kind);
    return kinds;
  }

  static std::map<int, int> kindCounts() {
    std::map<int, int> counts;
    for (int kind : liveKinds()) counts[kind]++;
    return counts;
  }
};

// Pixels of the window that differ from a reference picture by more than tolerance per channel,
// within the window-pixel rectangle given (right and bottom exclusive).
inline int changedPixels(const testutil::Canvas& a, const testutil::Canvas& b, int left, int top,
                         int right, int bottom, int tolerance = 8) {
  int changed = 0;
  for (int y = top; y < bottom; y++)
    for (int x = left; x < right; x++)
      if (!testutil::near(testutil::at(a, x, y), testutil::at(b, x, y), tolerance)) changed++;
  return changed;
}

// Columns of the window, within rows top..bottom, holding a pixel brighter than the background.
inline int inkWidth(int left, int top, int right, int bottom) {
  testutil::Canvas c;
  int first = -1, last = -1;
  for (int x = left; x < right; x++)
    for (int y = top; y < bottom; y++) {
      uint32_t p = testutil::at(c, x, y);
      if (std::max({(p >> 16) & 255u, (p >> 8) & 255u, p & 255u}) < 24) continue;
      if (first < 0) first = x;
      last = x;
      break;
    }
  return first < 0 ? 0 : last - first + 1;
}
