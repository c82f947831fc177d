// Obstacles on small compiled levels: ground layers hit one at a time, water flooding its
// neighbours, chocolate growing downward once per cell, ice and wood broken by neighbouring matches
// while stone is not, stone's three hits, side walls turning hits away, single and double chains,
// and a level whose only ground is the invisible code 5.
#include "match3/board_fixture.h"

#include <map>
#include <utility>

#include "effects/particles.h"
#include "match3/customers.h"
#include "match3/obstacles.h"
#include "support/support.h"

namespace {
const std::string FIXTURES = std::string(PALMORA_FIXTURES_DIR) + "/obstacles/";
constexpr int OFFSET = 240;  // boardOffsetX on the 1920 canvas
}  // namespace

class ObstacleTest : public BoardTest {
 protected:
  // Compiles one level of tests/fixtures/obstacles, starts it and runs it to the start of play.
  void play(int level) {
    char name[16];
    std::snprintf(name, sizeof name, "%03d.level", level);
    compile({name}, FIXTURES);
    clearParticles();
    start(level);
    runUntil(150);
    ASSERT_EQ(boardOffsetX, OFFSET);
    // The boards painted here leave no move, and the free four-bomb the game then gives would land
    // at random among the pieces a test has laid out.
    noMoveGiftUsed = 1;
  }

  // Colours 1..3 with no two alike side by side or one above the other, over the whole grid
  // (cells that do not exist are skipped), keeping every piece's chain.
  void paintBackground(int columns, int rows) {
    int chains[MAX_BOARD_PIECES + 1];
    for (int i = 1; i <= MAX_BOARD_PIECES; i++) chains[i] = boardPieces[i].chain;
    for (int r = 1; r <= rows; r++)
      for (int c = 1; c <= columns; c++) {
        const int s = pieceAt(c, r);
        if (!s || boardPieces[s].kind > KIND_LAST_COLOUR) continue;  // leave obstacles alone
        boardPieces[s].kind = 1 + (c + 2 * r) % 3;
      }
    for (int i = 1; i <= MAX_BOARD_PIECES; i++) boardPieces[i].chain = chains[i];
  }
  void setKind(int c, int r, int kind) {
    const int s = pieceAt(c, r);
    ASSERT_TRUE(s) << "no piece at " << c << "," << r;
    boardPieces[s].kind = kind;
  }
  // Runs until the next group is resolved; false if none came.
  bool matchNow(int cap = 5) {
    const int before = player().matches;
    for (int i = 0; i < cap; i++) {
      frame();
      if (player().matches > before) return true;
    }
    return false;
  }
  void settle() {
    for (int i = 0; i < 400 && (settleCooldown || matchCooldown); i++) frame();
  }
  BoardCell& cellAtGrid(int c, int r) { return boardCells[cellSlotAt(c, r)]; }
  int particlesOf(int kind) {
    int n = 0;
    for (int i = 1; i <= MAX_PARTICLES; i++) n += particles[i].kind == kind;
    return n;
  }
  void clearPending() {
    for (int& s : pendingSounds) s = -1;
    for (int& s : pendingBoardSoundX) s = -1;
  }
};

// ---------------------------------------------------------------------------------------------------
// Ground
// ---------------------------------------------------------------------------------------------------
TEST_F(ObstacleTest, EachGroundHitTakesOneLayerWithItsSoundParticlesAndStatistics) {
  play(41);
  struct Case {
    const char* what;
    int column;
    int afterOne, afterTwo;
    int sound;  // pending level sound, -1 none
    int glow, dirt;
    int a, b, all;  // statistics added by the first hit
  };
  const Case cases[] = {
      {"moss turns to sand", 1, GROUND_SAND, GROUND_NONE, LEVEL_SOUND_MOSS, 302, 1002, 1, 0, 1},
      {"sand", 2, GROUND_NONE, GROUND_NONE, LEVEL_SOUND_SAND, 304, 1004, 1, 0, 1},
      {"water", 3, GROUND_NONE, GROUND_NONE, LEVEL_SOUND_WATER, 301, 0, 0, 1, 1},
      {"chocolate", 4, GROUND_NONE, GROUND_NONE, LEVEL_SOUND_CHOCOLATE, 308, 1008, 0, 1, 1},
      {"code 5", 5, GROUND_NONE, GROUND_NONE, LEVEL_SOUND_MOSS, 307, 1007, 1, 0, 1},
      {"no ground", 6, GROUND_NONE, GROUND_NONE, -1, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int cell = cellSlotAt(c.column, 1);
    ASSERT_TRUE(cell);
    PlayerProfile before = player();
    clearParticles();
    clearPending();

    hitGround(cell);
    EXPECT_EQ(boardCells[cell].ground, c.afterOne);
    for (int s = 0; s < PENDING_SOUNDS; s++)
      EXPECT_EQ(pendingSounds[s], s == c.sound ? cellX(c.column) + OFFSET : -1) << "sound " << s;
    EXPECT_EQ(pendingBoardSoundX[PENDING_SAND], c.sound == LEVEL_SOUND_SAND ? cellX(c.column) + OFFSET : -1);
    if (c.glow) {
      EXPECT_EQ(particlesOf(c.glow), 1);
    }
    if (c.dirt) {
      EXPECT_EQ(particlesOf(c.dirt), 20);
    }
    EXPECT_EQ(player().groundCountA - before.groundCountA, c.a);
    EXPECT_EQ(player().groundCountB - before.groundCountB, c.b);
    EXPECT_EQ(player().groundCountAll - before.groundCountAll, c.all);
    EXPECT_EQ(player().groundCountC, before.groundCountC);

    hitGround(cell);
    EXPECT_EQ(boardCells[cell].ground, c.afterTwo);
  }
  EXPECT_EQ(cellAtGrid(3, 1).waterTimer, 0) << "a blast stops the water's fountain";
  // What is left of the goal: nothing; code 5 never counted.
  EXPECT_EQ(countGroundLeft(), 0);

  // Under a matched piece chocolate counts apart, and water keeps its timer.
  play(41);
  PlayerProfile before = player();
  hitGroundUnderPiece(pieceAt(4, 1));
  hitGroundUnderPiece(pieceAt(3, 1));
  EXPECT_EQ(cellAtGrid(4, 1).ground, GROUND_NONE);
  EXPECT_EQ(cellAtGrid(3, 1).ground, GROUND_NONE);
  EXPECT_EQ(player().groundCountC - before.groundCountC, 1);
  EXPECT_EQ(player().groundCountB - before.groundCountB, 2);
  EXPECT_EQ(player().groundCountAll - before.groundCountAll, 1);  // the water only
  EXPECT_GT(cellAtGrid(3, 1).waterTimer, 0);

  // Bad slots are ignored.
  hitGround(0);
  hitGround(MAX_BOARD_CELLS + 1);
  hitGroundUnderPiece(-3);
}

TEST_F(ObstacleTest, MatchesOnMossLeaveSandThenClearIt) {
  play(42);
  paintBackground(5, 6);
  for (int c = 1; c <= 3; c++) setKind(c, 6, 4);
  ASSERT_TRUE(matchNow());
  for (int c = 1; c <= 3; c++) EXPECT_EQ(cellAtGrid(c, 6).ground, GROUND_SAND) << c;
  EXPECT_EQ(countGroundLeft(), 3);

  settle();
  paintBackground(5, 6);
  for (int c = 1; c <= 3; c++) ASSERT_EQ(cellAtGrid(c, 6).ground, GROUND_SAND);
  for (int c = 1; c <= 3; c++) setKind(c, 6, 5);
  ASSERT_TRUE(matchNow());
  for (int c = 1; c <= 3; c++) EXPECT_EQ(cellAtGrid(c, 6).ground, GROUND_NONE) << c;
  EXPECT_EQ(countGroundLeft(), 0);
}

// ---------------------------------------------------------------------------------------------------
// Growth
// ---------------------------------------------------------------------------------------------------
TEST_F(ObstacleTest, WaterFloodsQualifyingNeighboursOneInSevenNTimes) {
  play(43);
  paintBackground(5, 5);
  setKind(3, 2, KIND_FIRST_COLLECTABLE);  // on moss: a collectable is flooded all the same
  levelFrame = 200;
  BoardCell& water = cellAtGrid(3, 3);
  ASSERT_EQ(water.ground, GROUND_WATER);
  ASSERT_EQ(water.waterTimer, 40);

  // Attempts every 60 frames, the first 60 frames after growth starts.
  for (int i = 1; i < 60; i++) spreadGround();
  EXPECT_EQ(water.waterTimer, 99);
  spreadGround();
  EXPECT_EQ(water.waterTimer, 40);

  // Counts floods per neighbour over many attempts, drying every flooded cell at once so the water
  // count stays as it was.
  auto floods = [&](int attempts, std::map<std::pair<int, int>, int>& count) {
    for (int i = 0; i < attempts * 60; i++) {
      spreadGround();
      for (int c = 1; c <= 5; c++)
        for (int r = 1; r <= 5; r++) {
          if (!cellSlotAt(c, r) || (c == 3 && r == 3) || (c == 5 && r == 5)) continue;
          BoardCell& cell = cellAtGrid(c, r);
          if (cell.ground != GROUND_WATER) continue;
          count[{c, r}]++;
          cell.ground = (c == 3 && r == 2) ? GROUND_MOSS : GROUND_NONE;
          cell.waterTimer = 0;
        }
    }
  };
  auto at = [](std::map<std::pair<int, int>, int>& m, int c, int r) { return m[{c, r}]; };
  std::map<std::pair<int, int>, int> one;
  floods(1400, one);
  EXPECT_NEAR(at(one, 2, 3), 200, 50) << "plain neighbour";
  EXPECT_NEAR(at(one, 3, 2), 200, 50) << "collectable";
  EXPECT_EQ(at(one, 4, 3), 0) << "sand neighbour";
  EXPECT_EQ(at(one, 3, 4), 0) << "ice neighbour";
  int flooded = 0;
  for (auto& [place, n] : one) flooded += n > 0;
  EXPECT_EQ(flooded, 2) << "only the two neighbours that qualify";

  // A second water cell far off, fenced in by ground: the chance per attempt halves.
  cellAtGrid(5, 5).ground = GROUND_WATER;
  cellAtGrid(5, 5).waterTimer = 40;
  cellAtGrid(4, 5).ground = GROUND_SAND;
  cellAtGrid(5, 4).ground = GROUND_SAND;
  std::map<std::pair<int, int>, int> two;
  floods(1400, two);
  EXPECT_NEAR(at(two, 2, 3), 100, 35);
  EXPECT_LT(at(two, 2, 3) + at(two, 3, 2), at(one, 2, 3) + at(one, 3, 2) - 100);

  // Cleared water stops spreading.
  hitGround(cellSlotAt(3, 3));
  hitGround(cellSlotAt(5, 5));
  std::map<std::pair<int, int>, int> none;
  floods(20, none);
  EXPECT_TRUE(none.empty());
  EXPECT_EQ(waterCellsCounted(), 0);
}

TEST_F(ObstacleTest, ChocolateGrowsOnlyDownwardAndOnlyOncePerCell) {
  play(44);
  levelFrame = 200;
  BoardCell& choc = cellAtGrid(2, 2);
  BoardCell& below = cellAtGrid(2, 3);
  ASSERT_EQ(choc.ground, GROUND_CHOCOLATE);
  ASSERT_EQ(choc.chocTimer, 40);

  for (int i = 0; i < 160; i++) spreadGround();
  EXPECT_EQ(below.ground, GROUND_NONE) << "not ready before 161 frames";

  int frames = 0;
  while (below.ground != GROUND_CHOCOLATE && frames < 20000) spreadGround(), frames++;
  ASSERT_EQ(below.ground, GROUND_CHOCOLATE);
  EXPECT_GE(below.chocTimer, 1);  // 1, or 2 when its own turn came later in the same pass
  EXPECT_LE(below.chocTimer, 2);
  const std::pair<int, int> others[] = {{2, 1}, {1, 2}, {3, 2}, {2, 4}};
  for (auto [c, r] : others)
    EXPECT_EQ(cellAtGrid(c, r).ground, GROUND_NONE) << c << "," << r;

  // Cleared, the cell is never covered again, though the chocolate above keeps trying.
  hitGround(cellSlotAt(2, 3));
  for (int i = 0; i < 20000; i++) spreadGround();
  EXPECT_EQ(below.ground, GROUND_NONE);
  EXPECT_EQ(cellAtGrid(2, 4).ground, GROUND_NONE);
  EXPECT_EQ(choc.ground, GROUND_CHOCOLATE);

  // Nothing grows while a popup fades or before play starts.
  play(44);
  popupFade = 5;
  levelFrame = 200;
  for (int i = 0; i < 3000; i++) spreadGround();
  EXPECT_EQ(cellAtGrid(2, 2).chocTimer, 40);
  popupFade = 0;
  levelFrame = 150;
  spreadGround();
  EXPECT_EQ(cellAtGrid(2, 2).chocTimer, 40);
}

// ---------------------------------------------------------------------------------------------------
// Fixed pieces
// ---------------------------------------------------------------------------------------------------
TEST_F(ObstacleTest, NeighbouringMatchesBreakIceAndWoodButNotStoneOrGround) {
  play(45);
  const int ice = pieceAt(1, 4), wood = pieceAt(3, 4), stone = pieceAt(5, 4);
  ASSERT_EQ(boardPieces[ice].kind, KIND_ICE);
  ASSERT_EQ(boardPieces[wood].kind, KIND_WOOD);
  ASSERT_EQ(boardPieces[stone].kind, KIND_STONE_3);
  paintBackground(6, 4);
  for (int c = 1; c <= 3; c++) setKind(c, 3, 4);
  clearPending();
  ASSERT_TRUE(matchNow());
  EXPECT_EQ(boardPieces[ice].kind, 0);
  EXPECT_EQ(boardPieces[wood].kind, 0);
  EXPECT_EQ(cellAtGrid(1, 4).fixedKind, FIXED_NONE);
  EXPECT_EQ(cellAtGrid(3, 4).fixedKind, FIXED_NONE);
  EXPECT_EQ(woodDestroyed, 1);
  EXPECT_EQ(player().piecesCleared, 5);
  EXPECT_EQ(pendingSounds[LEVEL_SOUND_ICE], cellX(1) + OFFSET);
  EXPECT_EQ(pendingSounds[LEVEL_SOUND_WOOD], cellX(3) + OFFSET);
  EXPECT_EQ(pendingBoardSoundX[PENDING_WOOD], cellX(3) + OFFSET);

  settle();
  paintBackground(6, 4);
  for (int c = 4; c <= 6; c++) setKind(c, 3, 5);
  ASSERT_TRUE(matchNow());
  EXPECT_EQ(boardPieces[stone].kind, KIND_STONE_3);
  EXPECT_EQ(cellAtGrid(5, 4).fixedKind, FIXED_STONE_3);
  EXPECT_EQ(cellAtGrid(4, 4).ground, GROUND_MOSS) << "ground is only hit from above it";
}

TEST_F(ObstacleTest, StoneTakesThreeHits) {
  play(45);
  const int stone = pieceAt(5, 4), source = pieceAt(5, 3);
  const int cell = cellSlotAt(5, 4);
  struct Step { int kind, fixed; };
  const Step steps[] = {{KIND_STONE_2, FIXED_STONE_2}, {KIND_STONE_1, FIXED_STONE_1}, {0, FIXED_NONE}};
  const int cleared = player().piecesCleared;
  for (const Step& s : steps) {
    clearPending();
    EXPECT_EQ(hitFixedPiece(stone, source), 0);
    EXPECT_EQ(boardPieces[stone].kind, s.kind);
    EXPECT_EQ(boardCells[cell].fixedKind, s.fixed);
    EXPECT_EQ(fixedPieceChanged, 1);
    EXPECT_EQ(pendingSounds[LEVEL_SOUND_STONE], cellX(5) + OFFSET);
  }
  EXPECT_EQ(boardCells[cell].occupant, 0);
  EXPECT_EQ(player().piecesCleared, cleared + 1);
  EXPECT_EQ(hitFixedPiece(stone, source), 0);  // nothing left to hit
  EXPECT_EQ(fixedPieceChanged, 0);

  // A colour piece in a cell that still remembers fallen wood is no wood.
  const int piece = pieceAt(2, 4);
  boardCells[cellSlotAt(2, 4)].fixedKind = FIXED_WOOD;
  const int kind = boardPieces[piece].kind;
  EXPECT_EQ(hitFixedPiece(piece, -1), 0);
  EXPECT_EQ(boardPieces[piece].kind, kind);
  EXPECT_EQ(woodDestroyed, 0);
}

TEST_F(ObstacleTest, SideWallsTurnAwayHitsFromTheirSideOnly) {
  play(46);
  const int ice = pieceAt(3, 4);
  const int cell = cellSlotAt(3, 4);
  ASSERT_EQ(boardPieces[ice].walls[WALL_LEFT], 1);
  // Sources on each side: above, right, below (the floor under the run), left.
  const int sources[5] = {0, pieceAt(3, 3), pieceAt(4, 4), floorAt(3, 5), pieceAt(2, 4)};
  for (int wall = WALL_TOP; wall <= WALL_LEFT; wall++)
    for (int from = WALL_TOP; from <= WALL_LEFT; from++) {
      SCOPED_TRACE("wall " + std::to_string(wall) + ", hit from side " + std::to_string(from));
      BoardPiece& p = boardPieces[ice];
      p.kind = KIND_ICE;
      boardCells[cell].fixedKind = FIXED_ICE;
      for (int s = 1; s <= 4; s++) p.walls[s] = p.wallWobble[s] = 0;
      p.walls[wall] = 1;
      clearParticles();
      const int turned = hitFixedPiece(ice, sources[from]);
      EXPECT_EQ(turned, wall == from ? 1 : 0);
      if (turned) {
        EXPECT_EQ(p.kind, KIND_ICE);
        EXPECT_EQ(p.walls[wall], 1);
        EXPECT_EQ(p.wallWobble[wall], 1);
        EXPECT_EQ(particlesOf(FX_WOOD_PART), 0);
      } else {
        EXPECT_EQ(p.kind, 0);
        EXPECT_EQ(p.walls[wall], 0) << "the wall goes with the ice";
        EXPECT_EQ(particlesOf(FX_WOOD_PART), 5);
      }
    }
  // A strike ignores walls.
  BoardPiece& p = boardPieces[ice];
  p.kind = KIND_ICE;
  boardCells[cell].fixedKind = FIXED_ICE;
  for (int s = 1; s <= 4; s++) p.walls[s] = 1;
  clearParticles();
  EXPECT_EQ(hitFixedPiece(ice, -1), 0);
  EXPECT_EQ(p.kind, 0);
  EXPECT_EQ(particlesOf(FX_WOOD_PART), 20);
}

TEST_F(ObstacleTest, AWalledIceSurvivesAMatchOnItsWallSideAndFallsToTheNext) {
  play(46);
  const int ice = pieceAt(3, 4);
  paintBackground(5, 4);
  for (int r = 2; r <= 4; r++) setKind(2, r, 4);  // a column on the ice's left
  ASSERT_TRUE(matchNow());
  EXPECT_EQ(boardPieces[ice].kind, KIND_ICE);
  EXPECT_EQ(boardPieces[ice].walls[WALL_LEFT], 1);
  EXPECT_GT(boardPieces[ice].wallWobble[WALL_LEFT], 0) << "the wall wobbles";

  settle();
  paintBackground(5, 4);
  clearParticles();
  for (int c = 2; c <= 4; c++) setKind(c, 3, 5);  // a row over it
  ASSERT_TRUE(matchNow());
  EXPECT_EQ(boardPieces[ice].kind, 0);
  EXPECT_EQ(boardPieces[ice].walls[WALL_LEFT], 0);
  EXPECT_EQ(particlesOf(FX_WOOD_PART), 5);
  EXPECT_EQ(cellAtGrid(3, 4).fixedKind, FIXED_NONE);
}

// ---------------------------------------------------------------------------------------------------
// Chains
// ---------------------------------------------------------------------------------------------------
TEST_F(ObstacleTest, ASingleChainGoesWithItsPieceADoubleChainTakesTwoMatches) {
  play(47);
  const int single = pieceAt(2, 4), twice = pieceAt(5, 4);
  ASSERT_EQ(boardPieces[single].chain, 1);
  ASSERT_EQ(boardPieces[twice].chain, 3);
  paintBackground(6, 4);
  for (int c = 1; c <= 3; c++) setKind(c, 4, 4);
  clearPending();
  ASSERT_TRUE(matchNow());
  EXPECT_EQ(boardPieces[single].kind, 0);
  EXPECT_EQ(pieceAt(2, 4), 0);
  EXPECT_EQ(player().piecesCleared, 3);
  EXPECT_EQ(pendingSounds[LEVEL_SOUND_CHAIN], cellX(2) + OFFSET);

  settle();
  paintBackground(6, 4);
  for (int c = 4; c <= 6; c++) setKind(c, 4, 5);
  ASSERT_TRUE(matchNow());
  EXPECT_EQ(pieceAt(5, 4), twice) << "one chain left holds it";
  EXPECT_EQ(boardPieces[twice].kind, 5);
  EXPECT_EQ(boardPieces[twice].chain, 2);
  EXPECT_EQ(boardPieces[twice].chainHitFrame, frameCounter) << "the frame of the hit";
  EXPECT_EQ(player().piecesCleared, 5);

  settle();
  EXPECT_EQ(pieceAt(5, 4), twice) << "a chained piece never falls";
  paintBackground(6, 4);
  for (int c = 4; c <= 6; c++) setKind(c, 4, 6);
  ASSERT_TRUE(matchNow());
  EXPECT_EQ(boardPieces[twice].kind, 0);
  EXPECT_EQ(player().piecesCleared, 8);
}

// ---------------------------------------------------------------------------------------------------
// Code 5
// ---------------------------------------------------------------------------------------------------
TEST_F(ObstacleTest, ALevelWhoseOnlyGroundIsCodeFiveIsWonByItsGuestAlone) {
  registerCustomerEffects();
  play(48);
  PlayerProfile& pl = player();
  int guest = 0;
  for (int s = 1; s <= CUSTOMER_SLOTS && !guest; s++)
    if (pl.customerCode[s] > 0) guest = s;
  ASSERT_TRUE(guest);
  for (int i = 0; i < 300 && pl.customerAge[guest] <= 0; i++) frame();
  ASSERT_GT(pl.customerAge[guest], 0);
  const int wish = pl.wishKind[guest][1];
  ASSERT_GE(wish, 1);
  ASSERT_LE(wish, 3);
  EXPECT_EQ(countGroundLeft(), 0) << "code 5 is no goal";
  EXPECT_EQ(levelEndTimer, 0) << "the guest still waits";

  paintBackground(6, 4);
  for (int c = 2; c <= 4; c++) setKind(c, 4, wish);
  setKind(5, 4, wish % 3 + 1);
  setKind(6, 4, (wish + 1) % 3 + 1);
  ASSERT_TRUE(matchNow());
  for (int c = 2; c <= 4; c++) EXPECT_EQ(cellAtGrid(c, 4).ground, GROUND_NONE);
  EXPECT_EQ(pl.groundCountA, 3);

  for (int i = 0; i < 400 && levelEndTimer == 0; i++) frame();
  EXPECT_EQ(pl.customersServed, 1);
  EXPECT_EQ(levelEndTimer, 350) << "the win sequence begins on the frame the level is won";
  EXPECT_EQ(levelEndKind, 3);
  int codeFiveLeft = 0;
  for (int c = 2; c <= 6; c++) codeFiveLeft += cellAtGrid(c, 4).ground == GROUND_PLAIN_HIT;
  EXPECT_GT(codeFiveLeft, 0);
}
