// Sprite helpers: frames out of range, the state the drawing routines leave behind, alpha clamping,
// the geometry of the effects, and the choice and drawing of the screen background.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>

#include "core/display.h"
#include "core/settings.h"
#include "player/profile.h"
#include "present/present_util.h"
#include "present/sprites.h"
#include "widgets/popup.h"

namespace {

using testutil::at;
using testutil::Canvas;

// Each drawing test starts from presenttest::openCanvas and keeps the folder from
// testutil::tempDir in dir for the image files it writes.
class Sprites : public ::testing::Test {
 protected:
  void SetUp() override {
    presenttest::openCanvas();
    dir = testutil::tempDir("sprites");
  }
  std::string dir;
};

// Angles are measured from (5,5): (15,15) gives 45 and (5,15) gives 90, and straight right reads
// 360 rather than 0, so with a tolerance of 1e-3 a result of 0 would fail; equal points take that
// same 360.
TEST(Geometry, AngleBetweenPointsAllRoundAndWithoutADirection) {
  struct Case {
    float x2, y2, degrees;
  } cases[] = {
      {10, 0, 360},   {10, 10, 45},  {-10, 0, 180}, {10, -10, 315}, {-10, -10, 225},
      {-10, 10, 135}, {0, 10, 90},   {0, -10, 270}, {0, 0, 360},  // equal points: like level and right
  };
  for (const Case& k : cases)
    EXPECT_NEAR(angleBetween(5, 5, 5 + k.x2, 5 + k.y2), k.degrees, 1e-3) << k.x2 << ", " << k.y2;
  EXPECT_EQ(distanceBetween(0, 0, 3, 4), 5);
  EXPECT_EQ(distanceBetween(1, 1, -0.5f, -0.5f), 2) << "2.12 truncated";
}

// setAlphaClamped keeps alpha in 0 to 1 and turns NaN into 0, while clampToOne only caps from
// above (-3 stays -3) and clampToZero only floors from below.
TEST(Geometry, AlphaAndValueClamps) {
  struct Case {
    float in, alpha;
  } cases[] = {{-0.5f, 0}, {1.7f, 1}, {0.25f, 0.25f}, {std::numeric_limits<float>::quiet_NaN(), 0}};
  for (const Case& k : cases) {
    setAlphaClamped(k.in);
    EXPECT_FLOAT_EQ(pf::getAlpha(), k.alpha) << k.in;
  }
  EXPECT_EQ(clampToOne(3), 1);
  EXPECT_EQ(clampToOne(-3), -3);
  EXPECT_EQ(clampToZero(-0.1f), 0);
  EXPECT_EQ(clampToZero(0.4f), 0.4f);
}

// A 30 by 10 strip cut into 10 by 10 frames holds frames 0 to 2, so -1, 3 and 40 must draw
// nothing; with top-left handles the probe at x+5, 105 lies inside a frame drawn at (x, 100).
TEST_F(Sprites, FramesOutsideTheStripAndMissingImagesDrawNothing) {
  std::vector<uint32_t> px(30 * 10, 0xFFFF0000);
  ASSERT_TRUE(pf::writePng(dir + "/three.png", px.data(), 30, 10));
  pf::autoMidHandle(false);  // frames handled at their top left corner
  pf::Image strip = loadAnimImageChecked(dir + "/three.png", 10, 10, 3);
  ASSERT_TRUE(strip);
  EXPECT_FALSE(loadImageChecked(dir + "/missing.png"));
  EXPECT_FALSE(loadAnimImageChecked(dir + "/missing.png", 10, 10, 3));

  struct Case {
    int frame, x;
    bool drawn;
  } cases[] = {{-1, 100, false}, {0, 200, true}, {2, 300, true}, {3, 400, false}, {40, 500, false}};
  for (const Case& k : cases) drawSpriteFrame(strip, float(k.x), 100, k.frame, 3);
  // Nothing is checked near x 600, so these null-image calls only have to return.
  drawSpriteFrame(nullptr, 600, 100, 0, 3);
  drawSprite(nullptr, 600, 100);
  drawSpriteRotScaled(nullptr, 600, 100, 10, 2, 2, 0);
  // Frame 3 of a three-frame strip is out of range here as well, which the check at 705 confirms.
  drawSpriteFrameRotScaled(strip, 700, 100, 3, 3, 0, 1, 1);
  Canvas c;
  for (const Case& k : cases)
    EXPECT_EQ(at(c, k.x + 5, 105) == 0xFFFF0000u, k.drawn) << "frame " << k.frame;
  EXPECT_NE(at(c, 705, 105), 0xFFFF0000u);
}

// Each rotated or scaled draw must put rotation back to 0 and scale back to 1, or every later draw
// would inherit them.
TEST_F(Sprites, RotatedAndScaledDrawingLeavesNeitherBehind) {
  pf::Image dot = loadImageChecked(testutil::solidPng(dir, "dot.png", 10, 10, 0xFF00FF00));
  ASSERT_TRUE(dot);
  drawSpriteRotScaled(dot, 300, 300, 45, 2, 3, 0);
  drawSpriteFrameRotScaled(dot, 500, 300, 0, 1, 30, 4, 4);
  float sx, sy;
  pf::getScale(sx, sy);
  EXPECT_EQ(pf::getRotation(), 0);
  EXPECT_EQ(sx, 1);
  EXPECT_EQ(sy, 1);
  Canvas c;
  // The probe lies 15 pixels right of and below 505, 305, past the unscaled 10-pixel image, so
  // green there shows the factor of 4 was applied.
  EXPECT_EQ(at(c, 505 + 15, 305 + 15), 0xFF00FF00u) << "drawn four times as large";
}

TEST(Backgrounds, SetFollowsThePlayersLevelInFiveSteps) {
  struct Case {
    int kind, number;
    bool player;
    int level, set;
  } cases[] = {
      {SCREEN_LEVEL, 0, false, 7, 1},  {SCREEN_LEVEL, 0, true, 7, 2},  {SCREEN_MENUS, 0, true, 5, 5},
      {SCREEN_LOADING, 0, true, 6, 1}, {SCREEN_MENUS, 0, true, 0, 1},  // before the first level
      {18, 4, true, 9, 4},             {SCREEN_RESORT, 0, true, 9, 0}, {18, 4, false, 9, 1},
      {SCREEN_LEVEL, 0, true, std::numeric_limits<int>::min(), 1},  // a damaged profile's level
      {SCREEN_LEVEL, 0, true, -7, 1},
  };
  // With a player, level 7 gives set 2, 5 gives 5 and 9 gives 4, matching (level - 1) mod 5 + 1;
  // the loading screen, no player, and levels 0 or below give 1, and the resort screen gives 0.
  for (const Case& k : cases)
    EXPECT_EQ(backgroundSetFor(k.kind, k.number, k.player, k.level), k.set)
        << "kind " << k.kind << " level " << k.level;
}

TEST_F(Sprites, LoadgamebgLoadsThePlayersSetAndDrawsItCentred) {
  // A data folder of our own with background set 2 in it.
  std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::create_directories(dir + "/data/bg/bg2");
  testutil::solidJpeg(dir + "/data/bg/bg2", "bg.jpg", 64, 32, 0, 0, 255);
  // loadgamebg reads a relative data/bg path, so the working folder must be the temp folder during
  // the call.
  std::filesystem::current_path(dir);
  int playerBefore = currentPlayer;
  currentPlayer = 1;
  profiles[1].currentLevel = 7;
  loadgamebg(SCREEN_LEVEL, 0);
  // The folder and player are restored before any assertion, so a failing check cannot leave them
  // changed for later tests.
  std::filesystem::current_path(previous);
  currentPlayer = playerBefore;

  EXPECT_EQ(backgroundNumber, 2);
  ASSERT_TRUE(gameBackground);
  EXPECT_EQ(pf::imageWidth(gameBackground), 64);

  // drawGameBackground resets this setting to 0 and must leave the caller's alpha of 0.5
  // unchanged.
  settingReserved10 = 7;
  screenCenterX = 960;
  screenCenterY = 540;
  pf::setAlpha(0.5f);
  drawGameBackground();
  EXPECT_FLOAT_EQ(pf::getAlpha(), 0.5f);
  EXPECT_EQ(settingReserved10, 0);
  Canvas c;
  // The 64-pixel-wide image centred on 960 spans 928 to 992, so 930 is blue and 920 stays black.
  EXPECT_GT(presenttest::blue(at(c, 960 - 30, 540)), 100) << "centred on the canvas";
  EXPECT_EQ(at(c, 960 - 40, 540), 0xFF000000u);
  pf::setAlpha(1);
}

TEST_F(Sprites, TiledBackdropLightensOnlyTheSpot) {
  // Tiles are loaded mid-handled so each one is centred on its grid point.
  pf::autoMidHandle(true);
  blackTile = loadImageChecked(testutil::solidPng(dir, "black.png", 20, 20, 0xFFFF0000));
  blackTile2 = loadImageChecked(testutil::solidPng(dir, "black2.png", 20, 20, 0xFF00FF00));
  pf::autoMidHandle(false);
  drawTiledBackdrop(900, 500);
  Canvas c;
  EXPECT_EQ(at(c, 900, 500), 0xFF00FF00u);
  EXPECT_EQ(at(c, 900 - 1600, 500), 0u) << "outside the canvas";
  for (int dx : {-800, -400, 400, 800})
    for (int dy : {-400, 400}) EXPECT_EQ(at(c, 900 + dx, 500 + dy), 0xFFFF0000u) << dx << ", " << dy;
  // Probes at multiples of 400 hit tile centres; 200 off falls in the gap between the 20-pixel
  // tiles.
  EXPECT_EQ(at(c, 900 + 200, 500), 0xFF000000u) << "tiles 400 units apart";
  // Both globals are cleared so later code sees no tiles from this test.
  blackTile = nullptr;
  blackTile2 = nullptr;
}

}  // namespace
