// A bot plays the first level of the real catalogue to a win: it looks at the board like a player
// looks at the screen, and acts only through the window's input (mouse moves and clicks).

#include <gtest/gtest.h>

#include <cstdio>

#include "app/app.h"
#include "app/display.h"
#include "app/settings.h"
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
#include "ui/popup.h"

namespace {

constexpr int COLS = 21, ROWS = 16;

struct Grid {
  int kind[COLS][ROWS] = {};
  int slot[COLS][ROWS] = {};
};

// The pieces at rest, by grid position; chained pieces cannot be moved and count as walls here.
Grid readBoard() {
  Grid g;
  for (int i = 1; i <= MAX_BOARD_PIECES; i++) {
    const BoardPiece& p = boardPieces[i];
    if (p.kind < 1 || p.cell == 0) continue;
    int c = p.x / CELL_SIZE, r = (p.y + 20) / CELL_SIZE;
    if (c < 0 || c >= COLS || r < 0 || r >= ROWS) continue;
    g.kind[c][r] = p.chain ? -1 : p.kind;
    g.slot[c][r] = i;
  }
  return g;
}

int colourAt(const Grid& g, int c, int r) {
  if (c < 0 || c >= COLS || r < 0 || r >= ROWS) return 0;
  int k = g.kind[c][r];
  return k >= 1 && k <= 6 ? k : 0;
}

// Length of the longest line through (c, r) in its colour.
int lineThrough(const Grid& g, int c, int r) {
  int k = colourAt(g, c, r);
  if (!k) return 0;
  int h = 1, v = 1;
  for (int x = c - 1; colourAt(g, x, r) == k; x--) h++;
  for (int x = c + 1; colourAt(g, x, r) == k; x++) h++;
  for (int y = r - 1; colourAt(g, c, y) == k; y--) v++;
  for (int y = r + 1; colourAt(g, c, y) == k; y++) v++;
  return std::max(h, v);
}

struct Move {
  int fromSlot = 0, toSlot = 0, score = 0;
};

// The swap that makes the longest line, preferring colours the guests ask for.
Move bestMove(Grid g) {
  Move best;
  const int dc[2] = {1, 0}, dr[2] = {0, 1};
  for (int c = 0; c < COLS; c++)
    for (int r = 0; r < ROWS; r++)
      for (int d = 0; d < 2; d++) {
        int c2 = c + dc[d], r2 = r + dr[d];
        if (c2 >= COLS || r2 >= ROWS || !colourAt(g, c, r) || !colourAt(g, c2, r2)) continue;
        std::swap(g.kind[c][r], g.kind[c2][r2]);
        int a = lineThrough(g, c, r), b = lineThrough(g, c2, r2);
        std::swap(g.kind[c][r], g.kind[c2][r2]);
        int score = std::max(a >= 3 ? a : 0, b >= 3 ? b : 0);
        if (score > best.score) best = {g.slot[c][r], g.slot[c2][r2], score};
      }
  return best;
}

class Bot : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(support::startHeadlessGame("bot", 7)) << levelCatalogueError;
    support::startPlayer("Bot");
    playLevel = 1;
    profiles[1].currentLevel = 1;  // as the map records the level it starts
    instgame();
  }

  void frames(int n) {
    for (int i = 0; i < n && quitRequested != 1; i++) mainLoopIteration();
  }

  // A click as the window reports it: move there, press, release on the next frame.
  void clickAt(float x, float y) {
    pf::injectMouseMove(int(x * mouseScaleX), int(y * mouseScaleY));
    pf::injectMouseButton(1, true);
    frames(1);
    pf::injectMouseButton(1, false);
    frames(1);
  }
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

  bool boardAtRest() {
    if (swapProgress != 0 || groupPending || settleCooldown > 0 || matchCooldown > 0 || specialCooldown > 0)
      return false;
    for (int i = 1; i <= MAX_BOARD_PIECES; i++)
      if (boardPieces[i].kind > 0 && boardPieces[i].falling) return false;
    return true;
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
  clickAt(float(screenCenterX + 300), endPanelY);
  EXPECT_EQ(keepLevelGraphics, 1);
  frames(40);
  EXPECT_EQ(topScreen, SCREEN_LEVEL);
  EXPECT_EQ(levelEndTimer, 0) << "the level runs again";
  EXPECT_EQ(profiles[1].movesUsed, 0);
  EXPECT_EQ(profiles[1].nextLevel, 1);
  EXPECT_EQ(profiles[1].levelStars[1], 0);
}

}  // namespace
