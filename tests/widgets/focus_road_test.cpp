// The game's whole first road without a mouse, from an empty user folder: once with a game controller
// alone (its buttons and d-pad through a virtual pad that SDL opens as it opens a real one), once with
// the keyboard alone. The player looks at the screen as a person would: where the focus is, where the
// thing to press is, and presses the direction towards it. A new player named on the on-screen
// keyboard (the pad) or by typing (the keys), the pace, the resort's first scenes with the purchase of
// the first part, level 1 played to a win with the board's cursor, and level 2 opened from the map.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/app.h"
#include "app/headless.h"
#include "core/display.h"
#include "core/settings.h"
#include "level/level.h"
#include "level/win.h"
#include "match3/board.h"
#include "menus/menu.h"
#include "menus/players.h"
#include "platform/platform.h"
#include "player/levels.h"
#include "player/profile.h"
#include "present/texts.h"
#include "resort/resort.h"
#include "resort/story.h"
#include "support/game.h"
#include "support/level_bot.h"
#include "support/support.h"
#include "widgets/focus.h"
#include "widgets/popup.h"

namespace {

enum class Device { PAD, KEYS };

class FocusRoad : public ::testing::TestWithParam<Device> {
 protected:
  support::ScratchFolder user{"focus-road"};

  void SetUp() override {
    ASSERT_FALSE(user.path.empty());
    ASSERT_TRUE(startHeadless(user.path, 11, true)) << levelCatalogueError;
    if (pad()) {
      ASSERT_TRUE(pf::injectPadConnected(true));
    }
    pf::setDrawingEnabled(false);
  }
  void TearDown() override {
    pf::setDrawingEnabled(true);
    pf::injectPadConnected(false);
  }

  bool pad() const { return GetParam() == Device::PAD; }
  PlayerProfile& player() { return profiles[currentPlayer]; }
  void frames(int n) { runFrames(n); }
  template <typename Condition>
  bool waitFor(Condition done, int limit) { return support::framesUntil(done, limit); }

  // One press of a control on the device of this road: down for a frame, then up.
  void press(int navOrConfirm) {
    int button = -1, key = 0;
    switch (navOrConfirm) {
      case NAV_UP: button = pf::PAD_DPUP, key = pf::KEY_UP; break;
      case NAV_DOWN: button = pf::PAD_DPDOWN, key = pf::KEY_DOWN; break;
      case NAV_LEFT: button = pf::PAD_DPLEFT, key = pf::KEY_LEFT; break;
      case NAV_RIGHT: button = pf::PAD_DPRIGHT, key = pf::KEY_RIGHT; break;
      case CONFIRM: button = pf::PAD_A, key = pf::KEY_ENTER; break;
      case BACK: button = pf::PAD_B, key = pf::KEY_ESCAPE; break;
    }
    if (pad()) pf::injectPadButton(button, true);
    else pf::injectKey(key, true);
    frames(1);
    if (pad()) pf::injectPadButton(button, false);
    else pf::injectKey(key, false);
    frames(1);
  }
  static constexpr int CONFIRM = 10, BACK = 11;

  static const FocusTarget* target(const std::string& name) {
    for (int i = 0; i < focusTargetCount; i++)
      if (focusTargets[i].name == name && focusTargets[i].layer == activeInputLayer) return &focusTargets[i];
    return nullptr;
  }

  // Steps the focus onto the thing of that name, each press towards where it stands.
  void focusOnto(const std::string& name) {
    for (int i = 0; i < 40; i++) {
      if (focusShown && focusName == name) return;
      const FocusTarget* to = target(name);
      const FocusTarget* from = target(focusName);
      if (!to || !from || !focusShown) {
        press(NAV_DOWN);  // shows the focus; the steps begin once it and the thing are there
        continue;
      }
      const float dx = to->x - from->x, dy = to->y - from->y;
      press(std::abs(dx) > std::abs(dy) ? (dx > 0 ? NAV_RIGHT : NAV_LEFT) : (dy > 0 ? NAV_DOWN : NAV_UP));
    }
    FAIL() << "the focus did not reach " << name << ", it stays on " << focusName;
  }

  void choose(const std::string& name) {
    focusOnto(name);
    press(CONFIRM);
  }

  // Reads a story scene to its end (or to line stopAt) with Next.
  void followScene(int scene, int stopAt = 0) {
    ASSERT_TRUE(waitFor([&] { return storySceneIs(scene); }, 400)) << "scene " << scene << " did not start";
    while (storySceneIs(scene) && (stopAt == 0 || storyLine < stopAt)) {
      ASSERT_TRUE(waitFor([] { return storyFrames > 10 && panelY - panelTargetY < 1; }, 300));
      const int line = storyLine;
      choose(gameText(6, 13));  // Next
      ASSERT_TRUE(waitFor([&] { return storyLine != line; }, 30)) << "Next did not end line " << line;
      if (storyLine > storyLineCount) {
        ASSERT_TRUE(waitFor([&] { return !storySceneIs(scene); }, 60));
      }
    }
  }

  // The cursor to the cell of a piece, one step at a time.
  void cursorTo(int piece) {
    for (int i = 0; i < 40; i++) {
      if (!focusShown) {
        press(NAV_DOWN);
        continue;
      }
      const BoardCell& c = boardCells[boardCursorCell];
      const BoardPiece& p = boardPieces[piece];
      if (c.x == p.x && c.y == p.y) return;
      press(p.x > c.x ? NAV_RIGHT : p.x < c.x ? NAV_LEFT : p.y > c.y ? NAV_DOWN : NAV_UP);
    }
    FAIL() << "the cursor did not reach piece " << piece;
  }
};

TEST_P(FocusRoad, ANewPlayerReachesLevelTwoWithoutAMouse) {
  ASSERT_TRUE(waitFor([] { return topScreen == SCREEN_MENUS && menuButtonY[1] < float(screenCenterY + 81); }, 1500));
  EXPECT_EQ(focusName, menuText(12, 6)) << "the focus starts on Play";

  // Play: no player yet, so the name entry opens; a pad gets the on-screen keys, the keyboard types.
  press(CONFIRM);
  ASSERT_TRUE(waitFor([] { return popupId == POPUP_NEW_PLAYER && popupFade == POPUP_FADE_FRAMES; }, 60));
  if (pad()) {
    ASSERT_EQ(nameKeyboardShown, 1);
    for (const char* letter : {"R", "O", "A", "D"}) choose(std::string("key ") + letter);
    choose(menuText(5, 3));  // OK
  } else {
    EXPECT_EQ(nameKeyboardShown, 0) << "a keyboard player types";
    pf::injectText("Road");
    frames(2);
    press(CONFIRM);
  }
  ASSERT_TRUE(waitFor([] { return popupId != POPUP_NEW_PLAYER; }, 60));
  ASSERT_EQ(popupId, POPUP_DIFFICULTY);
  EXPECT_EQ(player().name, "Road");

  // The pace: Relaxed, the middle one.
  frames(POPUP_FADE_FRAMES);
  choose(menuText(18, 8));
  ASSERT_TRUE(waitFor([] { return topScreen == SCREEN_RESORT && fadeState == 1; }, 100));
  EXPECT_EQ(player().difficulty, 2);

  // The welcome, then the lesson: the first offer of the build bar, and Buy in its shop.
  followScene(1);
  followScene(2, 3);
  ASSERT_TRUE(waitFor([] { return buildBarX > -2; }, 200));
  choose("offer 1");
  ASSERT_TRUE(waitFor([] { return popupId == POPUP_SHOP && popupFade == POPUP_FADE_FRAMES; }, 60));
  EXPECT_EQ(focusName, gameText(6, 4)) << "the shop's focus starts on Buy";
  press(CONFIRM);
  EXPECT_EQ(player().money, 0);
  EXPECT_GT(player().buildingParts[1], 0);

  // The Welcome Hut stands; the next lesson points at Play.
  followScene(3, 2);
  ASSERT_TRUE(waitFor([&] { return player().buildingParts[1] >= PART_BUILT; }, 100));
  ASSERT_TRUE(waitFor([] { return buttonBarY < float(screenHeight - 59) && popupFade == 0; }, 300));
  choose(playCaption(1));
  ASSERT_TRUE(waitFor([] { return topScreen == SCREEN_LEVEL && popupId == POPUP_HELP_BOOK; }, 200));

  // Level 1: the help book goes with Back, then every move with the board's cursor: to the piece,
  // confirm, and the direction of its partner.
  ASSERT_EQ(levelNumber, 1);
  frames(POPUP_FADE_FRAMES);
  press(BACK);
  ASSERT_TRUE(waitFor([] { return popupId == 0 && levelFrame >= 160; }, 300));
  EXPECT_EQ(focusName, "board");
  int moves = 0;
  for (int turn = 0; turn < 60 && levelEndTimer == 0; turn++) {
    waitFor([] { return boardAtRest(); }, 400);
    frames(5);
    if (levelEndTimer != 0) break;
    levelbot::Move m = levelbot::bestMove(levelbot::readBoard());
    ASSERT_GT(m.score, 0) << "no move on the board at turn " << turn;
    cursorTo(m.fromSlot);
    press(CONFIRM);
    ASSERT_EQ(selectedPiece, m.fromSlot);
    const BoardPiece &a = boardPieces[m.fromSlot], &b = boardPieces[m.toSlot];
    press(b.x > a.x ? NAV_RIGHT : b.x < a.x ? NAV_LEFT : b.y > a.y ? NAV_DOWN : NAV_UP);
    ASSERT_GT(swapProgress, 0) << "the direction swapped the picked piece at turn " << turn;
    moves++;
    frames(30);
  }
  ASSERT_EQ(levelEndKind, 3) << "level 1 was not won";
  EXPECT_EQ(player().movesUsed, moves);
  ASSERT_TRUE(waitFor([] { return levelEndTimer >= 420; }, 600));
  press(CONFIRM);
  EXPECT_GE(levelEndTimer, 700) << "confirm runs the win's count to its end, as a click does";
  ASSERT_TRUE(waitFor([] { return levelEndTimer >= 720 && endPanelY <= screenCenterY + 301; }, 1000));
  EXPECT_EQ(focusName, gameText(8, 5)) << "after a win the focus waits on Continue";
  press(CONFIRM);
  ASSERT_TRUE(waitFor([] { return topScreen == SCREEN_RESORT && fadeState == 1; }, 100));
  EXPECT_EQ(player().nextLevel, 2);

  // The map from the button bar: its focus starts on the newest level, and confirm opens it.
  ASSERT_TRUE(waitFor([] { return buttonBarY < float(screenHeight - 59) && popupFade == 0; }, 300));
  choose(gameText(6, 9));
  ASSERT_TRUE(waitFor([] { return popupId == POPUP_MAP && popupFade == POPUP_FADE_FRAMES; }, 60));
  frames(40);
  EXPECT_EQ(focusName, "level 2");
  press(CONFIRM);
  EXPECT_EQ(nextScreen, SCREEN_LEVEL);
  EXPECT_EQ(playLevel, 2);
}
INSTANTIATE_TEST_SUITE_P(Devices, FocusRoad, ::testing::Values(Device::PAD, Device::KEYS),
                         [](const auto& info) { return info.param == Device::PAD ? "Pad" : "Keyboard"; });

}  // namespace
