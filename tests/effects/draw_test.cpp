// Particle pools with a picture: every simple kind really draws its generated image, families pick
// their images by parameter, glow bubbles light up, and effect texts throw sparkles only when
// nothing covers the game. Needs the built data folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <unistd.h>

#include "app/app.h"
#include "core/display.h"
#include "effects/catalogue.h"
#include "effects/particles.h"
#include "platform/harness_util.h"
#include "platform/platform.h"
#include "present/fonts.h"
#include "widgets/popup.h"

namespace {

const std::string GAME_DIR = PALMORA_GAME_DIR;

class EffectPicture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_EQ(::chdir(GAME_DIR.c_str()), 0);
    ASSERT_TRUE(pf::openHeadless(960, 540, 1920, 1080));
    loadEffectImages();
    loadEffectStrips();
    loadLevelEffectImages();
  }
  void SetUp() override {
    ASSERT_TRUE(effectImages.glowBall[1]) << "the data folder is not built";
    clearParticles();
    clearGlowBubbles();
    pf::seedRnd(99);
    screenWidth = 1920;
    screenHeight = 1080;
    frameCounter = 5;
    pf::cls();
    pf::setAlpha(1);
    pf::setBlend(pf::BLEND_ALPHA);
    pf::setColor(255, 255, 255);
  }
};

struct Ink {
  int pixels = 0;       // pixels brighter than the black background
  long red = 0, green = 0, blue = 0;
};

// Ink within a square of half-size h canvas units around (x, y); the window is half the canvas.
Ink inkAround(int x, int y, int h) {
  testutil::Canvas c;
  Ink ink;
  for (int py = (y - h) / 2; py < (y + h) / 2; py++)
    for (int px = (x - h) / 2; px < (x + h) / 2; px++) {
      uint32_t p = testutil::at(c, px, py);
      int r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
      if (std::max({r, g, b}) < 24) continue;
      ink.pixels++;
      ink.red += r;
      ink.green += g;
      ink.blue += b;
    }
  return ink;
}

TEST_F(EffectPicture, EverySimpleKindDrawsItsImage) {
  const struct {
    const char* name;
    int kind;
    int age;  // set before the pass, so strips show a frame from the middle of their run
  } cases[] = {
      {"falling glow", FX_FALLING_GLOW + 4, 10}, {"fading glow", FX_FADING_GLOW + 2, 0},
      {"large glow", FX_LARGE_GLOW + 5, 0},      {"oil drop", FX_OIL_DROP, 5},
      {"water drop", FX_WATER_DROP, 5},          {"star spark, odd slot", FX_STAR_SPARK + 6, 0},
      {"water splash", FX_WATER_SPLASH, 20},     {"dirt", FX_DIRT + 7, 5},
      {"glow pulse", FX_GLOW_PULSE + 7, 8},      {"piece pop", FX_PIECE_POP + 1, 0},
      {"piece bloom", FX_PIECE_BLOOM + 2, 0},    {"bomb blast", FX_BOMB_BLAST, 12},
      {"confetti", FX_CONFETTI + 1, 10},
  };
  for (const auto& c : cases) {
    pf::cls();
    clearParticles();
    int slot = spawnParticle(960, 540, c.kind, 0, 0);
    particles[slot].age = c.age;
    runEffectPass();
    EXPECT_GT(inkAround(960, 540, 200).pixels, 20) << c.name;
  }
}

TEST_F(EffectPicture, FamiliesPickTheirImageByParameter) {
  // Glow 1 is red and glow 3 blue; a parameter above 9 falls back to image 1, colour 0 to none.
  const struct { int kind; bool drawn; bool redder; } cases[] = {
      {FX_FADING_GLOW + 1, true, true},
      {FX_FADING_GLOW + 3, true, false},
      {FX_FALLING_GLOW + 13, true, true},
      {FX_FALLING_GLOW, false, false},
      {FX_STAR_SPARK + 13, false, false},  // no rule knows 853
  };
  for (const auto& c : cases) {
    pf::cls();
    clearParticles();
    int slot = spawnParticle(960, 540, c.kind, 0, 0);
    particles[slot].age = 10;
    runEffectPass();
    Ink ink = inkAround(960, 540, 200);
    EXPECT_EQ(ink.pixels > 20, c.drawn) << c.kind;
    if (c.drawn) {
      EXPECT_EQ(ink.red > ink.blue, c.redder) << c.kind;
    }
  }
}

TEST_F(EffectPicture, GlowBubblesLightUpOnceFadedIn) {
  spawnGlowBubbles(960, 540, 1, 3);
  glowBubbles[1].age = 0;  // fade factor 0: nothing yet
  glowBubbles[1].size = 30;
  glowBubbles[1].life = 150;
  drawGlowBubbles(1);
  EXPECT_EQ(inkAround(960, 540, 200).pixels, 0);
  glowBubbles[1].age = 12;
  drawGlowBubbles(1);
  Ink ink = inkAround(960, 540, 200);
  EXPECT_GT(ink.pixels, 5);
  EXPECT_GT(ink.blue, ink.red);
}

TEST_F(EffectPicture, WhatThePassDrawsIsLayeredBySlot) {
  // A red glow in slot 1 under a blue one in slot 2: the centre ends up bluer than red.
  spawnParticle(960, 540, FX_FADING_GLOW + 1, 0, 0);
  spawnParticle(960, 540, FX_FADING_GLOW + 3, 0, 0);
  runEffectPass();
  testutil::Canvas c;
  uint32_t centre = testutil::at(c, 480, 270);
  EXPECT_GT(centre & 255, (centre >> 16) & 255);
  pf::saveCanvasPng(GAME_DIR + "/../effects-layers.png");
}

// ---------------------------------------------------------------------------------------------------
// Sparkles of the effect texts
// ---------------------------------------------------------------------------------------------------
int sparklesThrown(int frames) {
  int thrown = 0;
  for (int now = 1; now <= frames; now++) {
    drawEffectText(1, "PALMORA", 960, 500, ALIGN_CENTER, 1, now, 0, 100000, 0, 1, 1, 1);
    for (int i = 1; i <= MAX_PARTICLES; i++)
      if (particles[i].kind) {
        EXPECT_EQ(particles[i].kind, FX_STAR_SPARK + 2) << "font 1 throws sparks of colour 2";
        EXPECT_NEAR(particles[i].y, 500 - 40, 40.001f);
        thrown++;
        particles[i].kind = 0;
      }
  }
  return thrown;
}

TEST_F(EffectPicture, EffectTextsThrowSparklesOnlyWhenNothingCoversTheGame) {
  registerEffectCatalogue();  // the effects hand their sparkles to the effect text
  loadEffectFonts();
  ASSERT_TRUE(effectFontImages[1]);
  pausedByFocusLoss = -1;
  popupId = 0;
  popupFade = 0;
  EXPECT_GT(sparklesThrown(300), 0);
  popupId = 100;
  popupFade = 16;
  EXPECT_EQ(sparklesThrown(300), 0);
  popupId = 0;
  popupFade = 0;
  pausedByFocusLoss = 1;
  EXPECT_EQ(sparklesThrown(300), 0);
  pausedByFocusLoss = -1;
}

}  // namespace
