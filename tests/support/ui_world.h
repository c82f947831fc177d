// The real game headless on a 1920 x 1080 window, driven frame by frame with injected input: shared
// by the popup, menu, player and help-book tests.
#pragma once

#include <gtest/gtest.h>
#include <filesystem>
#include <functional>

#include "app/app.h"
#include "core/display.h"
#include "core/settings.h"
#include "effects/particles.h"
#include "platform/harness_util.h"
#include "platform/platform.h"
#include "present/sound.h"
#include "present/sprites.h"
#include "support/game.h"
#include "menus/menu.h"
#include "widgets/popup.h"

namespace uitest {

namespace fs = std::filesystem;

inline std::string freshFolder(const std::string& name) { return support::freshProgramFolder("ui-" + name); }

// The real game on a 1920 x 1080 window, so canvas units and window pixels are the same.
inline void startGame(const std::string& name) {
  ASSERT_TRUE(support::startHeadlessGame("ui-" + name, 1));
  ASSERT_FLOAT_EQ(mouseScaleX, 1.0f);
}

// One frame of the screen below with the popup pass after it.
inline void frame(const std::function<void()>& screen = {}) {
  pf::cls();
  pollInput();
  runFrame();
  if (screen) screen();
  if (popupPassFrame != frameCounter) runPopups();  // screens with their own pass already ran it
  pf::flip(1);
}

inline void frames(int n, const std::function<void()>& screen = {}) {
  for (int i = 0; i < n; i++) frame(screen);
}

// The game on its menus with the screen fade over.
inline void startMenus(const std::string& name) {
  startGame(name);
  enterMenus();
  frames(20);
  ASSERT_EQ(fadeState, 1);
  ASSERT_EQ(fadeLevel, 255);
}

inline void click(int x, int y, const std::function<void()>& screen = {}) {
  pf::injectMouseMove(x, y);
  pf::injectMouseButton(1, true);
  frame(screen);
  pf::injectMouseButton(1, false);
}

inline int brightness(uint32_t argb) { return int((argb >> 16) & 255) + int((argb >> 8) & 255) + int(argb & 255); }

inline int brightnessAt(int x, int y) {
  testutil::Canvas c;
  return brightness(testutil::at(c, x, y));
}

// Solid fixture buttons of known sizes, so the hit boxes do not depend on the artwork.
inline void useFixtureButtons(uint32_t argb) {
  std::string dir = testutil::tempDir("ui-buttons");
  struct { int index, w, h; } const sizes[] = {{3, 100, 40}, {5, 40, 40}, {21, 100, 40}};
  for (const auto& s : sizes) {
    buttonImages[s.index] = loadImageChecked(
        testutil::solidPng(dir, "b" + std::to_string(s.index) + ".png", s.w, s.h, argb));
    pf::midHandleImage(buttonImages[s.index]);
  }
  buttonImages[20] = nullptr;
}

// A button drawn directly with the input snapshot set by hand.
struct Pointer {
  int x, y;
  int hit = 0, down = 0;
};
inline int buttonAt(const Pointer& p, float bx, float by, int image, int layer = 1) {
  mouseX = p.x;
  mouseY = p.y;
  mouseHitLeft = p.hit;
  mouseDownLeft = p.down;
  return drawButton(bx, by, image, layer, "", 1);
}

}  // namespace uitest

using namespace uitest;
