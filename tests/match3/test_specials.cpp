// Special pieces on a plain 9 x 8 board: which group makes which special and where, the four-bomb's
// blast with its chain reaction, spared top row and collectables, the five-bomb's rocket targets and
// strikes, the six-bomb's shock along row and column, the colour smasher, the trophies the specials
// count, and the level-12 lesson on the real catalogue.
#include <cstdlib>
#include <set>

#include "match3/board_fixture.h"
#include "effects/particles.h"
#include "level/win.h"
#include "match3/customers.h"
#include "match3/obstacles.h"
#include "match3/specials.h"
#include "match3/tutorial.h"
#include "present/texts.h"
#include "support/support.h"

namespace {
constexpr int COLUMNS = 9, ROWS = 8;
const std::string SPECIAL_FIXTURES = std::string(PALMORA_FIXTURES_DIR) + "/specials/";
}  // namespace

class SpecialsTest : public BoardTest {
 protected:
  void SetUp() override {
    BoardTest::SetUp();
    compile({"070.level"}, SPECIAL_FIXTURES);
    restart();
  }
  void restart() {
    restartOnPlainBackground(70, COLUMNS, ROWS);
    // The background leaves no move, and the free four-bomb the game then gives would land at random
    // among the pieces a test has laid out.
    noMoveGiftUsed = 1;
  }
  // The first guest beside the board, once it has arrived.
  int guest() {
    run(5);
    for (int s = 1; s <= CUSTOMER_LAST_SLOT; s++)
      if (player().customerCode[s] && player().customerAge[s] > 0) return s;
    return 0;
  }
  // Selects (c1, r1), presses on (c2, r2) and lets the swap run to its middle, where it commits.
  void swapPieces(int c1, int r1, int c2, int r2) {
    click(c1, r1);
    click(c2, r2);
    for (int i = 0; i < 12 && swapProgress > 0; i++) frame();
  }
  void paintBackground() { paintPlainBackground(COLUMNS, ROWS); }
  void setKind(int c, int r, int kind) {
    const int s = pieceAt(c, r);
    ASSERT_NE(s, 0) << c << "," << r;
    boardPieces[s].kind = kind;
  }
  void setAllGround(int ground) {
    for (int i = 1; i <= MAX_BOARD_CELLS; i++)
      if (boardCells[i].active) boardCells[i].ground = ground;
  }
  int groundAt(int c, int r) { return boardCells[cellSlotAt(c, r)].ground; }
  int countKind(int kind) {
    int n = 0;
    for (int i = 1; i <= MAX_BOARD_PIECES; i++) n += boardPieces[i].kind == kind;
    return n;
  }
};

// ---------------------------------------------------------------------------------------------------
// Making
// ---------------------------------------------------------------------------------------------------

TEST_F(SpecialsTest, ASwapLeavesTheSpecialOfItsGroupSizeOnTheSwappedPieceInTheGroup) {
  struct Case {
    const char* what;
    std::vector<std::string> rows;  // rows 6..8 over the background; '5' is a colour found nowhere else
    int c1, r1, c2, r2;             // selected, then pressed
    int kind, atC, atR;
  };
  const Case cases[] = {
      {"line of four", {".", "..4", "4454"}, 3, 7, 3, 8, KIND_FOUR_BOMB, 3, 8},
      {"line of five", {".", "..4", "44544"}, 3, 7, 3, 8, KIND_FIVE_BOMB, 3, 8},
      {"L of five", {"..4", "..4", "4454"}, 4, 8, 3, 8, KIND_FIVE_BOMB, 3, 8},
      // Both swapped pieces complete a line of three: six pieces, and the lower slot keeps the bomb.
      {"two lines of three", {".", "664", "446"}, 3, 7, 3, 8, KIND_SIX_BOMB, 3, 7},
      {"line of three", {".", "..4", "4451"}, 3, 7, 3, 8, 0, 3, 8},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    restart();
    std::vector<std::string> rows(5, ".");
    rows.insert(rows.end(), k.rows.begin(), k.rows.end());
    paint(rows);
    const int matchesBefore = player().matches;
    swapPieces(k.c1, k.r1, k.c2, k.r2);
    ASSERT_EQ(player().matches, matchesBefore + 1);
    EXPECT_EQ(countKind(KIND_FOUR_BOMB) + countKind(KIND_FIVE_BOMB) + countKind(KIND_SIX_BOMB), k.kind ? 1 : 0);
    if (k.kind) {
      EXPECT_EQ(kindAt(k.atC, k.atR), k.kind);
    }
    EXPECT_EQ(fiveBombSeen, k.kind == KIND_FIVE_BOMB ? 1 : 0);
  }
}

TEST_F(SpecialsTest, ACascadeGroupOfFourLeavesItsBombOnTheMemberWithTheHighestSlot) {
  paint({".", ".", ".", ".", ".", ".", ".", "4444"});
  int highest = 0;
  for (int c = 1; c <= 4; c++) highest = std::max(highest, pieceAt(c, 8));
  frame();
  EXPECT_EQ(boardPieces[highest].kind, KIND_FOUR_BOMB);
  EXPECT_EQ(countKind(KIND_FOUR_BOMB), 1);
  EXPECT_EQ(countKind(4), 0);
}

// ---------------------------------------------------------------------------------------------------
// Four-bomb
// ---------------------------------------------------------------------------------------------------

TEST_F(SpecialsTest, FourBombBlastsWithin180UnitsSetsOffItsNeighbourOnceAndSparesTopRowAndCollectables) {
  // The clicked bomb at (5, 5); a second one at (5, 3) lies in a lower cell slot, so its own blast comes
  // back over the first while that still lies there. A collectable at (4, 4), a guest wanting colour 2.
  setKind(5, 5, KIND_FOUR_BOMB);
  setKind(5, 3, KIND_FOUR_BOMB);
  setKind(4, 4, KIND_FIRST_COLLECTABLE);
  PlayerProfile& pl = player();
  const int g = guest();
  ASSERT_NE(g, 0);
  pl.wishKind[g][1] = 2;
  const int clearedBefore = pl.piecesCleared;

  click(5, 5);

  EXPECT_EQ(fourBombsThisFrame, 2);
  EXPECT_EQ(bombRecord[1], KIND_FOUR_BOMB);
  EXPECT_EQ(bombRecord[2], KIND_FOUR_BOMB);
  EXPECT_EQ(bombRecord[3], 0);
  auto within = [](int c, int r, int bc, int br) {
    const int dx = CELL_SIZE * (c - bc), dy = CELL_SIZE * (r - br);
    return dx * dx + dy * dy < 180 * 180;
  };
  int blasted = 0;
  for (int r = 1; r <= ROWS; r++)
    for (int c = 1; c <= COLUMNS; c++) {
      SCOPED_TRACE(testing::Message() << "cell " << c << "," << r);
      const bool hit = r > 1 && (within(c, r, 5, 5) || within(c, r, 5, 3));
      if (c == 4 && r == 4) {
        EXPECT_EQ(kindAt(c, r), KIND_FIRST_COLLECTABLE);
      } else if (hit) {
        EXPECT_EQ(pieceAt(c, r), 0);
      } else {
        EXPECT_NE(pieceAt(c, r), 0);
      }
      blasted += hit && !(c == 4 && r == 4);
    }
  EXPECT_EQ(pl.piecesCleared - clearedBefore, blasted);
  EXPECT_EQ(pl.wishReserved[g][1], 1) << "the blast's twos go to the guest";
  EXPECT_EQ(noMoveGiftUsed, 0);
}

TEST_F(SpecialsTest, FourBombHitsGroundAndObstaclesButAWallFacingItTurnsTheBlastAway) {
  setAllGround(GROUND_MOSS);
  setKind(5, 3, KIND_FOUR_BOMB);
  setKind(4, 3, KIND_ICE);  // wall on its right, facing the bomb
  boardPieces[pieceAt(4, 3)].walls[WALL_RIGHT] = 1;
  setKind(6, 3, KIND_ICE);  // wall on its right, turned away from the bomb
  boardPieces[pieceAt(6, 3)].walls[WALL_RIGHT] = 1;
  setKind(5, 4, KIND_STONE_3);
  frame();  // the cells learn their fixed pieces
  boardPieces[pieceAt(5, 2)].chain = 3;
  click(5, 3);
  EXPECT_EQ(kindAt(4, 3), KIND_ICE);
  EXPECT_EQ(kindAt(6, 3), 0);
  EXPECT_EQ(kindAt(5, 4), KIND_STONE_2);
  EXPECT_EQ(pieceAt(5, 2), 0) << "a double chain loses a layer and its piece goes with the blast";
  EXPECT_EQ(groundAt(5, 5), GROUND_SAND);
  EXPECT_EQ(groundAt(5, 6), GROUND_MOSS) << "216 units away";
  EXPECT_EQ(groundAt(5, 1), GROUND_MOSS) << "top row";
}

// ---------------------------------------------------------------------------------------------------
// Five-bomb
// ---------------------------------------------------------------------------------------------------

TEST_F(SpecialsTest, RocketTargetsTakeGroundThenChainsThenUnwalledFixedPiecesThenRandomColours) {
  auto cell = [&](int c, int r) { return cellSlotAt(c, r); };
  // Each case lays its obstacles on the cells, listed in cell-slot order.
  struct Case {
    const char* what;
    std::vector<std::array<int, 3>> ground, chained;  // (c, r, value)
    std::vector<std::array<int, 3>> fixed;            // (c, r, walled)
    std::vector<std::array<int, 2>> expect;           // (c, r) per rocket; (0, 0) random
  };
  const Case cases[] = {
      {"four ground cells", {{2, 7, 4}, {3, 2, 1}, {9, 8, 2}, {1, 8, 3}}, {}, {}, {{3, 2}, {2, 7}, {1, 8}}},
      {"two ground, a chain", {{6, 6, 5}, {2, 3, 4}}, {{1, 1, 1}}, {}, {{2, 3}, {6, 6}, {1, 1}}},
      {"walled fixed piece skipped", {{4, 4, 4}}, {{8, 8, 2}}, {{2, 2, 1}, {7, 7, 0}}, {{4, 4}, {8, 8}, {7, 7}}},
      {"nothing: random colours", {}, {}, {}, {{0, 0}, {0, 0}, {0, 0}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    paintBackground();
    frame();
    for (int i = 1; i <= MAX_BOARD_CELLS; i++) boardCells[i].ground = boardCells[i].chain = boardCells[i].fixedKind = 0;
    for (auto [c, r, v] : k.ground) boardCells[cell(c, r)].ground = v;
    for (auto [c, r, v] : k.chained) boardCells[cell(c, r)].chain = v;
    for (auto [c, r, walled] : k.fixed) {
      boardCells[cell(c, r)].fixedKind = FIXED_ICE;
      boardPieces[pieceAt(c, r)].walls[WALL_TOP] = walled;
    }
    int targets[FIVE_BOMB_ROCKETS + 1] = {};
    chooseRocketTargets(targets);
    std::set<int> distinct;
    for (int n = 1; n <= FIVE_BOMB_ROCKETS; n++) {
      const auto [c, r] = k.expect[n - 1];
      if (c) {
        EXPECT_EQ(targets[n], cell(c, r)) << "rocket " << n;
      } else {
        ASSERT_TRUE(validCellSlot(targets[n]));
        const int occ = boardCells[targets[n]].occupant;
        EXPECT_TRUE(boardPieces[occ].kind >= 1 && boardPieces[occ].kind <= 6);
      }
      distinct.insert(targets[n]);
    }
    EXPECT_EQ(distinct.size(), 3u);
  }
}

TEST_F(SpecialsTest, FiveBombRocketsStrikeTheThreeLowestGroundCellsAndHoldTheBoardMeanwhile) {
  const int g[3][2] = {{2, 2}, {8, 3}, {1, 7}};
  for (auto [c, r] : g) boardCells[cellSlotAt(c, r)].ground = GROUND_SAND;
  setKind(5, 8, KIND_FIVE_BOMB);
  const int clearedBefore = player().piecesCleared;
  click(5, 8);
  EXPECT_EQ(specialCooldown, FIVE_BOMB_COOLDOWN);
  EXPECT_EQ(fiveBombSeen, 1);
  int rockets = 0;
  for (int i = 1; i <= MAX_PARTICLES; i++) rockets += effectRowOf(particles[i].kind) == ROW_ROCKET;
  EXPECT_EQ(rockets, 3);
  // Rockets land after 31..70 steps.
  run(29);
  for (auto [c, r] : g) EXPECT_EQ(groundAt(c, r), GROUND_SAND);
  run(42);
  for (auto [c, r] : g) EXPECT_EQ(groundAt(c, r), GROUND_NONE) << c << "," << r;
  // The bomb itself and the three struck pieces.
  EXPECT_EQ(player().piecesCleared - clearedBefore, 4);
}

// ---------------------------------------------------------------------------------------------------
// Six-bomb
// ---------------------------------------------------------------------------------------------------

TEST_F(SpecialsTest, ShockRunsAlongRowAndColumnUntilAWallOrAStone) {
  setAllGround(GROUND_SAND);
  setKind(5, 4, KIND_SIX_BOMB);
  boardPieces[pieceAt(8, 4)].walls[WALL_LEFT] = 1;  // faces the shock coming from the left
  boardPieces[pieceAt(5, 2)].walls[WALL_LEFT] = 1;  // sideways to the shock going up
  setKind(5, 7, KIND_STONE_3);
  frame();
  click(5, 4);
  EXPECT_EQ(specialCooldown, FLASH_COOLDOWN);
  run(58);  // every strike done, the board still held
  std::set<std::pair<int, int>> struck = {{1, 4}, {2, 4}, {3, 4}, {4, 4}, {5, 4}, {6, 4}, {7, 4},
                                          {5, 1}, {5, 2}, {5, 3}, {5, 5}, {5, 6}, {5, 7}};
  for (int r = 1; r <= ROWS; r++)
    for (int c = 1; c <= COLUMNS; c++)
      EXPECT_EQ(groundAt(c, r), struck.count({c, r}) ? GROUND_NONE : GROUND_SAND) << c << "," << r;
  EXPECT_EQ(kindAt(5, 7), KIND_STONE_2) << "entered and hit once";
  EXPECT_NE(pieceAt(8, 4), 0);
  EXPECT_EQ(boardPieces[pieceAt(8, 4)].walls[WALL_LEFT], 1);
  EXPECT_EQ(pieceAt(7, 4), 0);
  EXPECT_EQ(pieceAt(5, 2), 0);
}

TEST_F(SpecialsTest, AShockSettingOffAnotherSixBombEarnsTrophy3) {
  setKind(5, 4, KIND_SIX_BOMB);
  setKind(2, 4, KIND_SIX_BOMB);
  click(5, 4);
  run(20);
  EXPECT_EQ(player().trophies[3], 0);
  run(40);
  EXPECT_EQ(kindAt(2, 4), 0);
  EXPECT_GE(player().trophies[3], 1);
}

// ---------------------------------------------------------------------------------------------------
// Colour smasher
// ---------------------------------------------------------------------------------------------------

TEST_F(SpecialsTest, ColourSmasherTakesTheFirstSixPiecesOfTheColourSkippingChainedCells) {
  // Nine 4s apart from one another, two of them in chained cells; the smasher swaps with a 4.
  const int fours[9][2] = {{1, 1}, {4, 1}, {7, 2}, {2, 3}, {5, 3}, {8, 5}, {3, 6}, {6, 8}, {1, 8}};
  for (auto [c, r] : fours) setKind(c, r, 4);
  boardCells[cellSlotAt(4, 1)].chain = 1;
  boardCells[cellSlotAt(2, 3)].chain = 1;
  setKind(5, 8, KIND_COLOUR_SMASHER);
  swapPieces(5, 8, 6, 8);
  ASSERT_EQ(swapProgress, 0);
  // The smasher now lies at (6, 8); the 4 it swapped with at (5, 8).
  std::vector<int> candidates;
  for (int i = 1; i <= MAX_BOARD_PIECES; i++)
    if (boardPieces[i].kind == 4 && boardCells[boardPieces[i].cell].chain == 0) candidates.push_back(i);
  ASSERT_EQ(candidates.size(), 7u);
  EXPECT_EQ(specialCooldown, SMASHER_COOLDOWN);
  run(57);
  for (size_t n = 0; n < candidates.size(); n++)
    EXPECT_EQ(boardPieces[candidates[n]].kind, n < SMASHER_MAX_PIECES ? 0 : 4) << "slot " << candidates[n];
  EXPECT_EQ(kindAt(4, 1), 4);
  EXPECT_EQ(kindAt(2, 3), 4);
  run(10);
  EXPECT_EQ(countKind(KIND_COLOUR_SMASHER), 0);
}

// ---------------------------------------------------------------------------------------------------
// Strikes and trophies
// ---------------------------------------------------------------------------------------------------

TEST_F(SpecialsTest, AStrikeServesAnyGuestAndTakesCollectablesAndSpecialsAlong) {
  PlayerProfile& pl = player();
  const int g = guest();
  ASSERT_NE(g, 0);
  pl.wishKind[g][1] = kindAt(3, 3);
  pl.wishLevel[g][1] = 4;  // picky: only groups of four, bombs and strikes
  strikeCell(cellSlotAt(3, 3));
  EXPECT_EQ(pl.wishReserved[g][1], 1);
  EXPECT_EQ(pieceAt(3, 3), 0);

  setKind(6, 6, KIND_FIRST_COLLECTABLE);
  strikeCell(cellSlotAt(6, 6));
  EXPECT_EQ(pieceAt(6, 6), 0);
  int flights = 0;
  for (int i = 1; i <= MAX_PARTICLES; i++) flights += particles[i].kind == FX_COLLECTIBLE_FLIGHT + 1;
  EXPECT_EQ(flights, 1);

  setKind(7, 3, KIND_FOUR_BOMB);
  strikeCell(cellSlotAt(7, 3));
  EXPECT_EQ(fourBombsThisFrame, 1);
  EXPECT_EQ(pieceAt(7, 2), 0) << "the struck bomb's blast";

  strikeCell(0);
  strikeCell(MAX_BOARD_CELLS + 1);
}

TEST_F(SpecialsTest, TrophiesCountBombKindsActivityFourBombsAndWood) {
  loadPriceTexts();
  parsePrices();
  const int woodGoal = priceValue(4, 15);
  ASSERT_GT(woodGoal, 0);
  struct Case {
    const char* what;
    int record[3];
    int idle[3];  // four-bomb, shock, rocket flags
    int fourBombs, wood;
    bool click;
    int trophy;       // earned, 0 none
    bool recordKept;  // the bomb record survives the frame
  };
  const Case cases[] = {
      {"three kinds", {10, 9, 20}, {0, 1, 1}, 1, 0, false, 4, true},
      {"two kinds", {10, 10, 9}, {0, 1, 1}, 1, 0, false, 0, true},
      {"bomb, shock and rocket at once", {10, 0, 0}, {0, 0, 0}, 1, 0, false, 4, true},
      {"a quiet frame forgets", {10, 9, 0}, {1, 1, 1}, 0, 0, false, 0, false},
      {"three four-bombs", {10, 0, 0}, {0, 1, 1}, 3, 0, false, 5, true},
      {"two four-bombs", {10, 0, 0}, {0, 1, 1}, 2, 0, false, 0, true},
      {"wood reached", {0, 0, 0}, {1, 1, 1}, 0, woodGoal, true, 2, false},
      {"wood short", {0, 0, 0}, {1, 1, 1}, 0, woodGoal - 1, false, 0, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    for (int n = 1; n <= TROPHY_COUNT; n++) player().trophies[n] = 0;
    for (int n = 1; n <= 3; n++) bombRecord[n] = k.record[n - 1];
    fourBombIdleFlag = k.idle[0], shockIdleFlag = k.idle[1], rocketIdleFlag = k.idle[2];
    fourBombsThisFrame = k.fourBombs;
    woodDestroyed = k.wood;
    trackSpecialTrophies(k.click);
    for (int n = 1; n <= TROPHY_COUNT; n++) EXPECT_EQ(player().trophies[n] != 0, n == k.trophy) << "trophy " << n;
    EXPECT_EQ(bombRecord[1] != 0, k.recordKept && k.record[0] != 0);
    EXPECT_EQ(fourBombIdleFlag + shockIdleFlag + rocketIdleFlag, 3);
    EXPECT_EQ(woodDestroyed, k.click ? 0 : k.wood);
  }
}

TEST_F(SpecialsTest, RecordKeepsTheFirstThreeBombs) {
  bombRecord[1] = bombRecord[2] = bombRecord[3] = 0;
  for (int kind : {KIND_FOUR_BOMB, KIND_SIX_BOMB, KIND_FOUR_BOMB, KIND_FIVE_BOMB}) recordBomb(kind);
  EXPECT_EQ(bombRecord[1], KIND_FOUR_BOMB);
  EXPECT_EQ(bombRecord[2], KIND_SIX_BOMB);
  EXPECT_EQ(bombRecord[3], KIND_FOUR_BOMB);
}

// ---------------------------------------------------------------------------------------------------
// The level-12 lesson on the real catalogue
// ---------------------------------------------------------------------------------------------------

class LessonTest : public BoardTest {};

TEST_F(LessonTest, Level12LeadsFromTheSwapOfSlots99And108ToAFiveBombAndItsRockets) {
  levelCatalogueFolder = "data/";
  ASSERT_TRUE(loadLevelCatalogue()) << levelCatalogueError;
  clearParticles();
  start(12);
  runUntil(152);
  ASSERT_TRUE(tutorialRunning());
  ASSERT_EQ(tutorialStep, 1);
  auto press = [&](int slot) { pressAt(boardPieces[slot].x + boardOffsetX, boardPieces[slot].y); };
  press(108);
  press(99);
  for (int i = 0; i < 12 && swapProgress > 0; i++) frame();
  EXPECT_EQ(boardPieces[99].kind, KIND_FIVE_BOMB);
  for (int i = 0; i < 25; i++) frame();
  EXPECT_EQ(tutorialStep, 2);
  // Only the bomb can be picked now; it fires and the lesson moves on to its last step.
  int ground[FIVE_BOMB_ROCKETS + 1] = {};
  int found = 0;
  for (int c = 1; c <= MAX_BOARD_CELLS && found < FIVE_BOMB_ROCKETS; c++)
    if (boardCells[c].active && boardCells[c].ground > 0) ground[++found] = c;
  press(99);
  EXPECT_EQ(boardPieces[99].kind, 0);
  for (int i = 0; i < 25; i++) frame();
  EXPECT_EQ(tutorialStep, 3);
  for (int i = 0; i < 50; i++) frame();
  for (int n = 1; n <= FIVE_BOMB_ROCKETS; n++) EXPECT_EQ(boardCells[ground[n]].ground, GROUND_NONE) << "cell " << ground[n];
}
