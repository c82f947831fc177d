// A bot plays the first level of the real catalogue to a win: it looks at the board like a player
// looks at the screen, and acts only through the window's input (mouse moves and clicks).

#include <gtest/gtest.h>

#include <cstdio>

#include "app/app.h"
#include "core/display.h"
#include "core/settings.h"
#include "effects/coins.h"
#include "level/level.h"
#include "level/win.h"
#include "match3/board.h"
#include "match3/customers.h"
#include "platform/platform.h"
#include "player/levels.h"
#include "player/profile.h"
#include "present/texts.h"
#include "support/game.h"
#include "support/level_bot.h"
#include "widgets/popup.h"

namespace {

using namespace levelbot;

class Bot : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(support::startHeadlessGame("bot", 7)) << levelCatalogueError;
    support::startPlayer("Bot");
    playLevel = 1;
    profiles[1].currentLevel = 1;  // as the map records the level it starts
    instgame();
  }

  // A level played out is thousands of frames: one in ten is painted.
  void frames(int n) { support::runFramesPaintingEvery(n, 10); }
  void clickAt(float x, float y) { clickCanvas(x, y); }
  void click(int slot) { clickAt(float(boardPieces[slot].x + boardOffsetX), float(boardPieces[slot].y)); }

  // The level's opening: the help pages come up at level frame 35 and are closed, the pieces
  // fall into place and input opens at level frame 151.
  void playOpening() {
    frames(45);
    EXPECT_EQ(popupId, POPUP_HELP_BOOK) << "the first level explains its moves";
    clickAt(float(screenCenterX), float(screenCenterY + 330));  // the help book's Close
    frames(20);
    ASSERT_EQ(popupId, 0);
    while (levelFrame < 160) frames(1);
  }

  // Waits for the end panel's buttons to settle in place.
  void waitForEndButtons() {
    for (int f = 0; f < 1000 && (levelEndTimer < 720 || endPanelY > screenCenterY + 301); f++) frames(1);
  }
};

TEST_F(Bot, WinsTheFirstLevelThroughClicksAloneAndContinuesToTheResort) {
  playOpening();
  int moves = 0;
  for (int turn = 0; turn < 60 && levelEndTimer == 0; turn++) {
    for (int wait = 0; wait < 400 && !boardAtRest(); wait++) frames(1);
    frames(5);
    if (levelEndTimer != 0) break;
    Move m = bestMove(readBoard());
    ASSERT_GT(m.score, 0) << "no move on the board at turn " << turn;
    int usedBefore = profiles[1].movesUsed;
    click(m.fromSlot);
    click(m.toSlot);
    frames(30);
    if (profiles[1].movesUsed > usedBefore) moves++;
  }
  std::printf("bot: %d moves, level frame %d, end timer %d\n", moves, levelFrame, levelEndTimer);
  EXPECT_EQ(levelEndKind, 3) << "moves made: " << moves << ", customers served: "
                             << profiles[1].customersServed;
  EXPECT_GT(moves, 0);
  EXPECT_LE(profiles[1].movesUsed, levelDef(1).moveLimit);

  // The end sequence: stars with their coins, then the continue button opens the next level and
  // turns the coins picked up in the level into money.
  int money = profiles[1].money;
  waitForEndButtons();
  EXPECT_GE(profiles[1].levelStars[1], 1);
  EXPECT_EQ(profiles[1].money - money, starsEarned * priceValue(5, 1)) << "the stars' bonus";
  int coins = levelCoins;
  EXPECT_GT(coins, 0);
  money = profiles[1].money;
  clickAt(float(screenCenterX + 300), endPanelY);
  EXPECT_EQ(profiles[1].money - money, coins);
  EXPECT_NE(profiles[1].trophies[1], 0);
  frames(40);
  EXPECT_EQ(topScreen, SCREEN_RESORT);
  EXPECT_EQ(profiles[1].nextLevel, 2);
  EXPECT_EQ(profiles[1].levelOpen[2], 100);
}

TEST_F(Bot, LosesTheFirstLevelOnItsMoveLimitAndPlaysItAgain) {
  playOpening();
  profiles[1].movesUsed = levelDef(1).moveLimit;
  for (int f = 0; f < 200 && levelEndTimer == 0; f++) frames(1);
  ASSERT_EQ(levelEndKind, 1);
  waitForEndButtons();
  clickAt(float(screenCenterX - 300), endPanelY);  // Play again, on the left as on the won panel
  EXPECT_EQ(keepLevelGraphics, 1);
  frames(40);
  EXPECT_EQ(topScreen, SCREEN_LEVEL);
  EXPECT_EQ(levelEndTimer, 0) << "the level runs again";
  EXPECT_EQ(profiles[1].movesUsed, 0);
  EXPECT_EQ(profiles[1].nextLevel, 1);
  EXPECT_EQ(profiles[1].levelStars[1], 0);
}

}  // namespace
