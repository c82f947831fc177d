// Board preparation: cells, ground, walls, top cells and floors from compiled levels; blocked runs;
// items files; saved boards restored, range-checked or thrown away; the fill without ready-made lines.
#include <fstream>

#include "board_fixture.h"
#include "match3/customers.h"

namespace {

int countKind(int kind) {
  int n = 0;
  for (int i = 1; i <= MAX_BOARD_PIECES; i++) n += boardPieces[i].kind == kind;
  return n;
}

int activeCells() {
  int n = 0;
  for (int i = 1; i <= MAX_BOARD_CELLS; i++) n += boardCells[i].active;
  return n;
}

}  // namespace

TEST_F(BoardTest, CellsGroundWallsTopCellsAndFloorsFollowTheLayout) {
  compile({"010.level"});
  start(10);

  // Cells take slots in reading order: 4 + 4 + 4 + 3 + 4.
  ASSERT_EQ(activeCells(), 19);
  EXPECT_EQ(cellSlotAt(1, 1), 1);
  EXPECT_EQ(cellSlotAt(4, 1), 4);
  EXPECT_EQ(cellSlotAt(1, 2), 5);
  EXPECT_EQ(boardCells[1].x, 72);
  EXPECT_EQ(boardCells[1].y, 52);

  struct GroundCase {
    int c, r, ground;
  };
  const GroundCase grounds[] = {{2, 2, GROUND_SAND}, {3, 2, GROUND_MOSS}, {2, 3, GROUND_WATER},
                                {3, 3, GROUND_CHOCOLATE}, {3, 5, GROUND_PLAIN_HIT}, {1, 1, GROUND_NONE}};
  for (const GroundCase& g : grounds) EXPECT_EQ(boardCells[cellSlotAt(g.c, g.r)].ground, g.ground) << g.c << "," << g.r;
  EXPECT_EQ(boardCells[cellSlotAt(2, 3)].waterTimer, 40);
  EXPECT_EQ(boardCells[cellSlotAt(3, 3)].chocTimer, 40);

  // Walls from the digit codes: top right left; right only; bottom only.
  const int* w = boardCells[cellSlotAt(2, 1)].walls;
  EXPECT_EQ(w[WALL_TOP] + 2 * w[WALL_RIGHT] + 4 * w[WALL_BOTTOM] + 8 * w[WALL_LEFT], 1 + 2 + 8);
  EXPECT_EQ(boardCells[cellSlotAt(3, 2)].walls[WALL_RIGHT], 1);
  EXPECT_EQ(boardCells[cellSlotAt(3, 2)].walls[WALL_TOP], 0);
  EXPECT_EQ(boardCells[cellSlotAt(4, 3)].walls[WALL_BOTTOM], 1);
  // The piece made in a walled cell carries its walls.
  EXPECT_EQ(boardPieces[pieceAt(2, 1)].walls[WALL_LEFT], 1);

  // Column 1 has two runs (rows 1..3 and row 5): both tops spawn, a floor lies under each.
  EXPECT_EQ(boardCells[cellSlotAt(1, 1)].isTop, 1);
  EXPECT_EQ(boardCells[cellSlotAt(1, 2)].isTop, 0);
  EXPECT_EQ(boardCells[cellSlotAt(1, 5)].isTop, 1);
  EXPECT_EQ(boardCells[cellSlotAt(2, 4)].isTop, 0);
  EXPECT_NE(floorAt(1, 4), 0);
  EXPECT_NE(floorAt(1, 6), 0);
  EXPECT_EQ(floorAt(1, 3), 0);
  EXPECT_EQ(countKind(KIND_FLOOR), 5);  // one per run: column 1 twice, columns 2..4 once

  // Every cell holds one colour of the level's four.
  for (int i = 1; i <= MAX_BOARD_CELLS; i++) {
    const BoardCell& c = boardCells[i];
    if (!c.active) continue;
    int s = 0;
    for (int k = 1; k <= MAX_BOARD_PIECES; k++)
      if (boardPieces[k].kind != 0 && boardPieces[k].x == c.x && boardPieces[k].y == c.y) {
        EXPECT_EQ(s, 0) << "two pieces in cell " << i;
        s = k;
      }
    ASSERT_NE(s, 0) << "cell " << i;
    EXPECT_GE(boardPieces[s].kind, 1);
    EXPECT_LE(boardPieces[s].kind, 4);
  }

  // The guest standing at (5, 2) wants two colours; the level state is fresh.
  EXPECT_EQ(player().customerCode[1], 102);
  EXPECT_EQ(player().customerX[1], cellX(5));
  EXPECT_EQ(customerTarget, 2);
  EXPECT_EQ(player().movesUsed, 0);
}

TEST_F(BoardTest, IceStoneAndChainsEmptyTheRestOfTheirRunWoodDoesNot) {
  compile({"011.level"});
  start(11);

  // Column 1: ice at row 2 empties rows 3 and 4 and stops at the floor; the run below the gap keeps
  // its pieces. Column 2: stone. Column 4: a chained piece in row 1.
  EXPECT_EQ(kindAt(1, 2), KIND_ICE);
  EXPECT_EQ(boardCells[cellSlotAt(1, 2)].fixedKind, FIXED_ICE);
  EXPECT_EQ(pieceAt(1, 3), 0);
  EXPECT_EQ(pieceAt(1, 4), 0);
  EXPECT_NE(floorAt(1, 5), 0);
  EXPECT_NE(pieceAt(1, 6), 0);
  EXPECT_NE(pieceAt(1, 7), 0);
  EXPECT_EQ(kindAt(2, 2), KIND_STONE_2);
  EXPECT_EQ(pieceAt(2, 3), 0);
  EXPECT_EQ(boardPieces[pieceAt(4, 1)].chain, 1);
  for (int r = 2; r <= 5; r++) EXPECT_EQ(pieceAt(4, r), 0) << "row " << r;
  // Above a blocker and in the wood column every cell keeps its piece.
  EXPECT_NE(pieceAt(1, 1), 0);
  EXPECT_EQ(kindAt(5, 2), KIND_WOOD);
  for (int r = 1; r <= 5; r++) EXPECT_NE(pieceAt(5, r), 0) << "row " << r;
  // The collectable takes its cell.
  EXPECT_EQ(kindAt(6, 1), 13);
  // The slots agree with what the level compiler lays out for items files.
  EXPECT_EQ(pieceAt(3, 2), 3);
  EXPECT_EQ(pieceAt(1, 7), 30);
  EXPECT_EQ(pieceAt(1, 6), 38);
}

TEST_F(BoardTest, TheLowerOfTwoBlockersInOneRunKeepsItsPiece) {
  // The compiler refuses such layouts, so the catalogue entry is written by hand: one column of six
  // cells with ice in row 2 and a chain in row 4.
  levels[5].mode = MODE_MATCH3;
  levels[5].colourCount = 4;
  for (int r = 1; r <= 6; r++) levels[5].cellLayer[3][r] = 1;
  levels[5].contentLayer[3][2] = 2;
  levels[5].chainLayer[3][4] = 2;
  start(5);

  EXPECT_EQ(kindAt(3, 2), KIND_ICE);
  EXPECT_EQ(pieceAt(3, 3), 0);
  ASSERT_NE(pieceAt(3, 4), 0);
  EXPECT_EQ(boardPieces[pieceAt(3, 4)].chain, 1);
  EXPECT_EQ(pieceAt(3, 5), 0);
  EXPECT_EQ(pieceAt(3, 6), 0);
  EXPECT_NE(floorAt(3, 7), 0);
}

TEST_F(BoardTest, ItemsFileSetsKindsBySlotAndIgnoresUnknownKinds) {
  compile({"013.level"});
  start(13);
  // Slot 13 is the first top-row piece, slot 16 the last (see levelc --slots).
  EXPECT_EQ(kindAt(1, 1), KIND_FOUR_BOMB);
  EXPECT_EQ(kindAt(4, 1), KIND_COLOUR_SMASHER);
  EXPECT_EQ(countKind(KIND_FLOOR), 4);

  // A designer file with a kind no table holds: that slot stays as built, the rest applies.
  const std::string path = dir + "levels/items13.ite";
  std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
  const char bad[4] = {77, 0, 0, 0};
  f.seekp(4 * (13 - 1));
  f.write(bad, 4);
  f.close();
  start(13);
  EXPECT_GE(kindAt(1, 1), 1);
  EXPECT_LE(kindAt(1, 1), 4);
  EXPECT_EQ(kindAt(4, 1), KIND_COLOUR_SMASHER);

  // A short file is ignored whole.
  std::filesystem::resize_file(path, 400);
  start(13);
  EXPECT_NE(kindAt(4, 1), KIND_COLOUR_SMASHER);
}

TEST_F(BoardTest, SavedBoardIsRestoredWithBadValuesDropped) {
  compile({"010.level"});
  start(10);
  PlayerProfile& p = player();
  // The player got somewhere: moves used, a guest half served, the sand cleared.
  boardCells[cellSlotAt(2, 2)].ground = GROUND_NONE;
  boardPieces[pieceAt(4, 4)].kind = 6;
  storeBoardSnapshot(p);
  p.movesUsed = 7;
  p.customersServed = 1;
  p.wishReserved[1][1] = 1;
  const int guestAge = p.customerAge[1] = 333;
  // Damage: an unknown kind, a piece far off the board, a ground code that does not exist.
  const int unknown = pieceAt(1, 1), offBoard = pieceAt(2, 1);
  p.snapPieceKind[unknown] = 55;
  p.snapPieceY[offBoard] = 99999;
  p.snapCellGround[cellSlotAt(4, 1)] = 9;
  p.levelSaved = 1;

  start(10);
  EXPECT_EQ(p.levelSaved, 0);
  EXPECT_EQ(p.movesUsed, 7);
  EXPECT_EQ(p.customersServed, 1);
  EXPECT_EQ(p.customerAge[1], guestAge);  // the guest was kept, not made again
  EXPECT_EQ(p.wishReserved[1][1], 0);     // deliveries in flight are forgotten
  EXPECT_EQ(boardCells[cellSlotAt(2, 2)].ground, GROUND_NONE);
  EXPECT_EQ(boardCells[cellSlotAt(2, 3)].waterTimer, 40);
  EXPECT_EQ(boardCells[cellSlotAt(4, 1)].ground, GROUND_NONE);
  EXPECT_EQ(kindAt(4, 4), 6);
  EXPECT_EQ(boardPieces[unknown].kind, 0);
  EXPECT_EQ(boardPieces[offBoard].kind, 0);
  for (int i = 1; i <= SNAPSHOT_SLOTS; i++) {
    if (i == unknown || i == offBoard) continue;
    EXPECT_EQ(boardPieces[i].kind, p.snapPieceKind[i]) << "slot " << i;
    EXPECT_EQ(boardPieces[i].y, p.snapPieceKind[i] ? p.snapPieceY[i] : 0) << "slot " << i;
  }
}

TEST_F(BoardTest, BrokenSaveIsDiscardedAndTheLevelStartsFresh) {
  compile({"010.level"});
  start(10);
  PlayerProfile& p = player();
  storeBoardSnapshot(p);
  p.snapPieceKind[3] = 0;  // the first ten kinds must all be set
  p.movesUsed = 9;
  p.customerCode[1] = 0;
  p.levelSaved = 1;

  start(10);
  EXPECT_EQ(p.levelSaved, 0);
  EXPECT_EQ(p.movesUsed, 0);
  EXPECT_EQ(p.customerCode[1], 102);  // the guest of the layout stands again
  EXPECT_GE(kindAt(1, 1), 1);
  EXPECT_LE(kindAt(1, 1), 4);
}

TEST_F(BoardTest, Makeno3groupsRecoloursOnlyMiddlesOfColourLines) {
  compile({"020.level"});
  start(20);
  // Lines of three, a vertical line of four in column 5, a line of five-bombs and pairs.
  paint({"11121",
         "23132",
         "21213",
         "33312",
         "12132",
         "99912",
         "12312",
         "22143"});
  std::vector<int> before(MAX_BOARD_PIECES + 1);
  for (int i = 1; i <= MAX_BOARD_PIECES; i++) before[i] = boardPieces[i].kind;
  makeno3groups();

  auto line = [&](int c, int r, int dc, int dr) {
    const int k = kindAt(c, r);
    return k >= 1 && k <= 6 && kindAt(c + dc, r + dr) == k && kindAt(c - dc, r - dr) == k;
  };
  for (int r = 1; r <= 8; r++)
    for (int c = 1; c <= 5; c++) {
      EXPECT_FALSE(line(c, r, 1, 0)) << c << "," << r;
      EXPECT_FALSE(line(c, r, 0, 1)) << c << "," << r;
    }
  // Line ends and pieces outside lines keep their colours; the bombs stay.
  EXPECT_EQ(kindAt(1, 1), 1);
  EXPECT_EQ(kindAt(3, 1), 1);
  EXPECT_EQ(kindAt(1, 4), 3);
  EXPECT_EQ(kindAt(3, 4), 3);
  for (int c = 1; c <= 3; c++) EXPECT_EQ(kindAt(c, 6), 9) << c;
  EXPECT_EQ(kindAt(1, 8), 2);
  EXPECT_EQ(kindAt(2, 8), 2);
  EXPECT_EQ(kindAt(5, 4), 2);
  EXPECT_EQ(kindAt(5, 7), 2);
}

TEST_F(BoardTest, RandomColoursStayWithinTheLevelsColoursAndNeverBelowTwo) {
  const int cases[][2] = {{0, 2}, {1, 2}, {4, 4}, {6, 6}};
  levelNumber = 7;
  for (const auto& c : cases) {
    levels[7].colourCount = c[0];
    int lo = 99, hi = 0;
    for (int i = 0; i < 400; i++) {
      const int k = randomPieceColour();
      lo = std::min(lo, k), hi = std::max(hi, k);
    }
    EXPECT_EQ(lo, 1) << c[0];
    EXPECT_EQ(hi, c[1]) << c[0];
  }
}
