// Shared set-up of the presentation tests: a headless 1920 x 1080 canvas, the game font (or the
// packaged face it is made from when the game folder has none yet), and read-back helpers.
#pragma once

#include <filesystem>
#include <string>

#include "app/app.h"
#include "platform/harness_util.h"
#include "platform/platform.h"
#include "present/fonts.h"

namespace presenttest {

// The font the build puts into the data folder; a test that needs it fails without it.
inline std::string gameFontPath() { return std::string(PALMORA_GAME_DIR) + "/data/texts/ZOD.otf"; }

// A fresh black canvas with the screen at full brightness and the drawing state the platform starts
// with, whatever an earlier test of the same program left behind (loading the fonts, for one, leaves
// images handled in the middle).
inline void openCanvas() {
  ASSERT_TRUE(pf::openHeadless(1920, 1080, 1920, 1080));
  pf::autoMidHandle(false);
  pf::cls();
  pf::setBlend(pf::BLEND_ALPHA);
  pf::setAlpha(1);
  pf::setScale(1, 1);
  pf::setRotation(0);
  fadeLevel = 255;
  pf::setColor(255, 255, 255);
}

inline void loadGameFonts() {
  fontFile = gameFontPath();
  loadFonts();
}

// Bounding box of the pixels in a rectangle that differ from the background by more than tolerance.
struct Box {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  bool empty() const { return right < 0; }
};

inline Box inkBox(const testutil::Canvas& c, int x0, int y0, int x1, int y1, uint32_t background,
                  int tolerance = 24) {
  Box b;
  for (int y = y0; y < y1; y++)
    for (int x = x0; x < x1; x++) {
      if (testutil::near(testutil::at(c, x, y), background, tolerance)) continue;
      b.left = std::min(b.left, x);
      b.right = std::max(b.right, x);
      b.top = std::min(b.top, y);
      b.bottom = std::max(b.bottom, y);
    }
  return b;
}

inline int red(uint32_t p) { return int((p >> 16) & 255); }
inline int green(uint32_t p) { return int((p >> 8) & 255); }
inline int blue(uint32_t p) { return int(p & 255); }

}  // namespace presenttest
