// Per-player progress: the stage functions, the per-level reset and the hand-over to level play.
#include <gtest/gtest.h>

#include "app/app.h"
#include "core/settings.h"
#include "level/level.h"
#include "player/levels.h"
#include "player/profile.h"

namespace {
// Selects a player slot for one test and restores the previous selection on destruction, so no
// test leaks its slot into the next; a valid slot also starts from a reset profile.
struct SelectedPlayer {
  // Captured before the constructor body runs, because member initialisers come first.
  int saved = currentPlayer;
  explicit SelectedPlayer(int slot) {
    currentPlayer = slot;
    // Invalid slots such as -1 are still selected so the no-player paths can be tested, but they
    // have no profile to reset.
    if (validPlayerSlot(slot)) resetProfile(slot);
  }
  ~SelectedPlayer() { currentPlayer = saved; }
};
}  // namespace

TEST(Stages, StageOfLevelChangesAtMultiplesOfTwelve) {
  SelectedPlayer player(3);
  // Pairs of level and expected stage: level 12 opens stage 2, and level 96 gives 96 / 12 + 1 = 9.
  const int cases[][2] = {{1, 1}, {11, 1}, {12, 2}, {23, 2}, {24, 3}, {35, 3}, {36, 4}, {96, 9}};
  for (const auto& c : cases) EXPECT_EQ(stageOfLevel(c[0]), c[1]) << "level " << c[0];
}

TEST(Stages, PlayerStageAndFrontierFollowNextLevel) {
  SelectedPlayer player(15);
  const int cases[][2] = {{1, 1}, {11, 1}, {12, 2}, {13, 2}, {48, 5}, {97, 9}};
  for (const auto& c : cases) {
    // The frontier is the stored next level itself, and the stage follows from it: 97 gives stage
    // 9, like 96.
    profiles[15].nextLevel = c[0];
    EXPECT_EQ(frontierOfPlayer(), c[0]);
    EXPECT_EQ(stageOfPlayer(), c[1]) << "nextLevel " << c[0];
  }
}

TEST(Stages, WithoutAPlayerAllThreeAreZero) {
  // -1, zero and 16 all count as no player here.
  for (int none : {-1, 0, 16}) {
    SelectedPlayer player(none);
    EXPECT_EQ(stageOfPlayer(), 0);
    EXPECT_EQ(frontierOfPlayer(), 0);
    EXPECT_EQ(stageOfLevel(30), 0);
  }
}

TEST(LevelReset, ClearsTheLevelStateAndKeepsMovesMoneyAndAges) {
  SelectedPlayer player(2);
  PlayerProfile& p = profiles[2];
  p.groundCountA = 4, p.groundCountB = 5, p.levelSaved = 1, p.levelSeconds = 77;
  p.customersServed = 3, p.movesUsed = 12, p.money = 900, p.levelStars[4] = 2;
  // Two distant customers and both ends of the wish table check that every row is cleared, not
  // only the first.
  for (int c : {1, 20, 22}) {
    p.customerCode[c] = 103, p.customerX[c] = 72, p.customerY[c] = 52, p.customerLook[c] = 4;
    p.customerSpareA[c] = p.customerSpareB[c] = p.customerSpareC[c] = p.customerSpareD[c] = 1;
    p.customerAge[c] = 40, p.customerSpareE[c] = 6;
    for (int w : {1, 18}) p.wishKind[c][w] = 3, p.wishReserved[c][w] = 1, p.wishSpare[c][w] = 1, p.wishLevel[c][w] = 4;
  }
  p.snapPieceKind[5] = 3;
  levelEndKind = 3;

  reset_player_data_for_new_level();

  EXPECT_EQ(p.groundCountA, 0);
  EXPECT_EQ(p.groundCountB, 0);
  EXPECT_EQ(p.levelSaved, 0);
  EXPECT_EQ(p.levelSeconds, 0);
  EXPECT_EQ(p.customersServed, 0);
  EXPECT_EQ(levelEndKind, 0);
  for (int c : {1, 20, 22}) {
    SCOPED_TRACE(c);
    EXPECT_EQ(p.customerCode[c], 0);
    EXPECT_EQ(p.customerX[c] + p.customerY[c] + p.customerLook[c], 0);
    EXPECT_EQ(p.customerSpareA[c] + p.customerSpareB[c] + p.customerSpareC[c] + p.customerSpareD[c], 0);
    for (int w : {1, 18}) EXPECT_EQ(p.wishKind[c][w] + p.wishReserved[c][w] + p.wishSpare[c][w] + p.wishLevel[c][w], 0);
    // Age and the fifth spare survive the reset, unlike every other customer field checked above.
    EXPECT_EQ(p.customerAge[c], 40);
    EXPECT_EQ(p.customerSpareE[c], 6);
  }
  EXPECT_EQ(p.movesUsed, 12);
  EXPECT_EQ(p.money, 900);
  EXPECT_EQ(p.levelStars[4], 2);
  EXPECT_EQ(p.snapPieceKind[5], 3);
}

TEST(LevelReset, WithoutAPlayerOnlyTheEndKindIsCleared) {
  // With no player selected, only the global end kind is reset.
  SelectedPlayer player(-1);
  levelEndKind = 1;
  reset_player_data_for_new_level();
  EXPECT_EQ(levelEndKind, 0);
}

TEST(GoTo, RequestsTheLevelScreen) {
  nextScreen = 0;
  playLevel = 7;
  // Only the requested screen is checked, not the level passed in.
  go_to(playLevel);
  EXPECT_EQ(nextScreen, SCREEN_LEVEL);
}
