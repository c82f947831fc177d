// The focus of the pad and the keys: how it steps between the things of a frame, where it starts and
// comes back to, what shows and hides it, and a pad pulled out in the middle of a level.

#include "level/level.h"
#include "menus/dialogs.h"
#include "player/profile.h"
#include "present/texts.h"
#include "support/ui_world.h"
#include "widgets/focus.h"

namespace {

void padPress(int button) {
  pf::injectPadButton(button, true);
  frame();
  pf::injectPadButton(button, false);
  frame();
}

// One frame of the focus alone: the things registered as a screen would, then a step.
struct Thing {
  const char* name;
  float x, y;
  int layer;
};
void focusFrame(const std::vector<Thing>& things, int direction) {
  navDirection = direction;
  beginFocusFrame();
  for (const Thing& t : things) focusTarget(t.name, t.x, t.y, 60, 30, t.layer);
  endFocusFrame();
}

TEST(Focus, StepsToTheNearestThingInTheDirectionAndNeverToOneThatCannotBePressed) {
  startMenus("focus-steps");
  topScreen = 7;  // a screen of its own, so nothing of the menu's is remembered
  activeInputLayer = 1;
  lastDevice = pf::DEVICE_PAD;
  focusShown = 1;
  const std::vector<Thing> grid = {
      {"A", 300, 300, 1},  {"B", 700, 320, 1},   {"C", 300, 700, 1}, {"D", 700, 700, 1},
      {"dimmed", 500, 300, 0},  // a button on no layer: drawn, never pressed
      {"dialog", 1100, 300, 2},  // the layer below a dialog's, or above the screen's
      {"away", 2300, 300, 1},    // slid off the canvas
      {"far", 1500, 900, 1},
  };
  struct Step {
    int direction;
    const char* lands;
  } const road[] = {{NAV_NONE, "A"}, {NAV_RIGHT, "B"}, {NAV_DOWN, "D"},  {NAV_LEFT, "C"}, {NAV_UP, "A"},
                    {NAV_LEFT, "A"}, {NAV_UP, "A"},    {NAV_RIGHT, "B"}, {NAV_RIGHT, "far"}};
  for (const Step& s : road) {
    focusFrame(grid, s.direction);
    EXPECT_EQ(focusName, s.lands) << "after direction " << s.direction;
  }
  // A screen's first choice wins over the first thing registered.
  topScreen = 8;
  navDirection = NAV_NONE;
  beginFocusFrame();
  focusTarget("A", 300, 300, 60, 30, 1);
  focusStartsHere();
  focusTarget("C", 300, 700, 60, 30, 1);
  endFocusFrame();
  EXPECT_EQ(focusName, "C");
  topScreen = SCREEN_MENUS;
}

TEST(Focus, StartsOnPlayAndComesBackToOptionsWhenTheOptionsClose) {
  startMenus("focus-back");
  ASSERT_TRUE(pf::injectPadConnected(true));
  pf::injectMouseMove(1900, 20);  // the player last used the mouse
  frames(60);                     // while the main buttons glide in
  EXPECT_EQ(focusName, menuText(12, 6));
  EXPECT_EQ(focusShown, 0) << "nothing shows before the pad is used";
  padPress(pf::PAD_DPDOWN);
  EXPECT_EQ(focusShown, 1);
  EXPECT_EQ(focusName, menuText(12, 6)) << "the first press shows the focus where it is";
  padPress(pf::PAD_DPDOWN);
  EXPECT_EQ(focusName, menuText(12, 2));
  padPress(pf::PAD_A);
  frames(POPUP_FADE_FRAMES);
  ASSERT_EQ(popupId, POPUP_OPTIONS);
  EXPECT_EQ(focusName, "slider 1") << "a dialog starts on its first choice";

  // The knob takes left and right itself; up and down go on.
  const int music = musicVolume;
  padPress(pf::PAD_DPRIGHT);
  EXPECT_EQ(musicVolume, std::min(music + 20, VOLUME_MAX));
  EXPECT_EQ(focusName, "slider 1");
  padPress(pf::PAD_DPDOWN);
  EXPECT_EQ(focusName, "slider 2");

  padPress(pf::PAD_B);  // back closes the options as Escape does
  frames(POPUP_FADE_FRAMES + 20);
  ASSERT_EQ(popupId, 0);
  EXPECT_EQ(focusName, menuText(12, 2)) << "back on Options";

  // The mouse hides the focus; a pad button brings it back where it was, without a step.
  pf::injectMouseMove(200, 200);
  frame();
  EXPECT_EQ(focusShown, 0);
  padPress(pf::PAD_DPUP);
  EXPECT_EQ(focusShown, 1);
  EXPECT_EQ(focusName, menuText(12, 2));
  pf::injectPadConnected(false);
}

TEST(Focus, APadPulledOutDuringALevelPausesItUntilThePlayerGoesOn) {
  startGame("focus-lost-pad");
  ASSERT_TRUE(pf::injectPadConnected(true));
  resetProfile(1);
  profiles[1].name = "Pad";
  profiles[1].difficulty = 1;
  currentPlayer = 1;
  mouseInputEnabled = 1;
  playLevel = 1;
  instgame();
  frames(60);
  pf::injectPadConnected(false);
  frame();
  EXPECT_TRUE(gamePaused());
  EXPECT_EQ(pausedByLostPad, 1);
  frames(10);
  EXPECT_TRUE(gamePaused()) << "the level waits";

  // Plugged in again it stays paused until the player says so; then the level runs on.
  ASSERT_TRUE(pf::injectPadConnected(true));
  EXPECT_EQ(pf::padsConnected(), 1);
  frame();
  EXPECT_TRUE(gamePaused());
  padPress(pf::PAD_A);
  EXPECT_FALSE(gamePaused());
  EXPECT_EQ(pausedByLostPad, 0);
  pf::injectPadConnected(false);
  frame();
  pausedByFocusLoss = -1;
}

}  // namespace
