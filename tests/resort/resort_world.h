// The resort screen inside the real game headless, shared by the resort's tests: frames run through
// the main loop, clicks arrive through the window's input, and the texts, prices and images are the
// game's own. The player has seen every story scene, so the scenes never cover the controls; the
// story's own tests clear that.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/app.h"
#include "core/display.h"
#include "core/settings.h"
#include "app/sim.h"
#include "effects/particles.h"
#include "level/win.h"
#include "platform/platform.h"
#include "player/levels.h"
#include "player/profile.h"
#include "present/sound.h"
#include "present/texts.h"
#include "resort/resort.h"
#include "resort/story.h"
#include "support/game.h"
#include "widgets/popup.h"

class Resort : public ::testing::Test {
 public:
  static void SetUpTestSuite() { started = support::startHeadlessGame("resort", 5); }

  void SetUp() override {
    ASSERT_TRUE(started);
    startBuilder("Builder");
    enterResort();
  }

  // Slot 1 as a new player with level 1 next who has seen every story scene: the scenes have their
  // own tests, and here they would cover the controls.
  PlayerProfile& startBuilder(const std::string& name) {
    PlayerProfile& p = support::startPlayer(name);
    p.nextLevel = 1;
    for (int n = 1; n <= 8; n++) p.storyParts[n] = 1;
    debugMode = 0;
    return p;
  }

  PlayerProfile& pl() { return profiles[1]; }

  // Frames run the whole game but paint nothing: the landscape is big, and only the scene test looks
  // at pixels.
  void frames(int n) {
    pf::setDrawingEnabled(false);
    for (int i = 0; i < n && quitRequested != 1; i++) mainLoopIteration();
    pf::setDrawingEnabled(true);
  }
  void moveTo(float x, float y) { pf::injectMouseMove(int(x * mouseScaleX), int(y * mouseScaleY)); }
  // A click as the window reports it: move there, press, release on the next frame.
  void clickAt(float x, float y) {
    moveTo(x, y);
    pf::injectMouseButton(1, true);
    frames(1);
    pf::injectMouseButton(1, false);
    frames(1);
  }

  float slotX(int slot) const { return buildBarX + float(180 * slot - 30); }
  float slotY() const { return float(screenHeight - 80); }
  float buyX() const { return float(screenCenterX + 180); }
  float shopButtonY() const { return float(screenCenterY - 40 + 280); }

  // Waits until the build bar has slid in with its offers.
  void waitForBar() {
    for (int f = 0; f < 400 && (stageChangeFrames != 0 || buildBarX < -2 || popupFade != 0); f++) frames(1);
    ASSERT_GE(buildBarX, -2) << "the build bar never came in";
  }
  // Waits until the bar and the buttons stand still in place.
  void settle() {
    waitForBar();
    for (int f = 0; f < 400 && buttonBarY > float(screenHeight - 59); f++) frames(1);
    ASSERT_LE(buttonBarY, float(screenHeight - 59)) << "the button bar never came in";
  }
  void waitForPopupClosed() {
    for (int f = 0; f < 60 && popupFade != 0; f++) frames(1);
  }
  // Opens the shop of a bar slot and clicks its buy button.
  void buySlot(int slot) {
    waitForBar();
    clickAt(slotX(slot), slotY());
    ASSERT_EQ(popupId, POPUP_SHOP);
    frames(POPUP_FADE_FRAMES);
    clickAt(buyX(), shopButtonY());
    waitForPopupClosed();
  }
  void leaveAndComeBack(int framesAway) {
    requestScreen(SCREEN_MENUS);
    frames(40 + framesAway);
    ASSERT_EQ(topScreen, SCREEN_MENUS);
    requestScreen(SCREEN_RESORT);
    frames(17);
    ASSERT_EQ(topScreen, SCREEN_RESORT);
  }

  static inline bool started = false;
};
