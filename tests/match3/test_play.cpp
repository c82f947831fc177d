// Board play on a plain 5 x 8 level: swaps that match and swaps that slide back, groups, clicked
// bombs, cascades and their sounds, falling and refilling, collectables, input while pieces fall,
// the move limits of the three difficulties, the end test, the hint and the free bomb.
#include "board_fixture.h"
#include "present/sound.h"
#include "present/texts.h"

namespace {
constexpr int COLUMNS = 5, ROWS = 8;
}

class PlayTest : public BoardTest {
 protected:
  void SetUp() override {
    BoardTest::SetUp();
    compile({"020.level"});
    restart();
  }
  void restart() { restartOnPlainBackground(20, COLUMNS, ROWS); }
  void fill(char ch) { paint(std::vector<std::string>(ROWS, std::string(COLUMNS, ch))); }
  // Runs until a group is resolved (or the cap), returning the frames taken.
  int runUntilMatch(int cap = 40) {
    const int before = player().matches;
    for (int i = 1; i <= cap; i++) {
      frame();
      if (player().matches > before) return i;
    }
    return -1;
  }
  bool anyFalling() {
    for (int i = 1; i <= MAX_BOARD_PIECES; i++)
      if (boardPieces[i].kind >= 1 && boardPieces[i].kind <= 6 && boardPieces[i].falling) return true;
    return false;
  }
};

TEST_F(PlayTest, SwapsThatMakeLinesResolveOneGroupAndCostAMove) {
  struct Case {
    const char* what;
    std::vector<std::string> rows;  // rows 7 and 8
    int members;
    int special;  // what the group leaves on one of the swapped pieces, 0 for nothing
  };
  const Case cases[] = {
      {"three", {"..4..", "44..."}, 3, 0},
      {"four leaves a four-bomb", {"..4..", "44.4."}, 4, KIND_FOUR_BOMB},
      {"two lines are one group of six and leave a six-bomb", {"..455", "445.."}, 6, KIND_SIX_BOMB},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restart();
    std::vector<std::string> rows(6, "");
    rows.insert(rows.end(), c.rows.begin(), c.rows.end());
    paint(rows);
    const int moved = pieceAt(3, 7), other = pieceAt(3, 8);

    swapPieces(3, 7, 3, 8);
    EXPECT_EQ(player().movesUsed, 1);
    EXPECT_EQ(swapProgress, 12);
    ASSERT_GT(runUntilMatch(), 0);
    // Committed on the frame the pieces met: kinds traded, slots and places kept; the special stays
    // on a swapped piece and is not counted as cleared.
    EXPECT_EQ(pieceAt(3, 7), moved);
    if (c.special) {
      EXPECT_TRUE(boardPieces[moved].kind == c.special || boardPieces[other].kind == c.special);
    }
    EXPECT_EQ(player().matches, 1);
    EXPECT_EQ(player().piecesCleared, c.members - (c.special ? 1 : 0));
    EXPECT_EQ(player().levelStats[11], c.members);
    EXPECT_EQ(player().movesUsed, 1);
    EXPECT_EQ(swapProgress, 0);
    EXPECT_EQ(selectedPiece, 0);
    EXPECT_EQ(groupCount, 0);
  }
}

// Trophy 11 counts the pieces cleared in one level; the piece that reaches the price list's count
// earns it in the middle of the group.
TEST_F(PlayTest, ThePieceThatReachesThePriceListsCountEarnsTrophy11) {
  const int needed = priceValue(4, 16);
  ASSERT_GT(needed, 3);
  for (int before : {needed - 4, needed - 2}) {
    SCOPED_TRACE(before);
    restart();
    paint({"", "", "", "", "", "", "..4..", "44..."});
    player().levelStats[11] = before;
    player().trophies[11] = 0;
    swapPieces(3, 7, 3, 8);
    ASSERT_GT(runUntilMatch(), 0);
    EXPECT_EQ(player().levelStats[11], before + 3);
    EXPECT_EQ(player().trophies[11] != 0, before + 3 >= needed);
  }
}

TEST_F(PlayTest, ASwapWithoutLineSlidesBackAndGivesTheMoveBack) {
  std::vector<int> kinds(MAX_BOARD_PIECES + 1);
  for (int i = 1; i <= MAX_BOARD_PIECES; i++) kinds[i] = boardPieces[i].kind;
  swapPieces(2, 4, 3, 4);
  EXPECT_EQ(player().movesUsed, 1);
  run(10);  // the pieces meet, find nothing and turn back
  EXPECT_EQ(swapPhase, 2);
  EXPECT_EQ(swapProgress, 72);
  EXPECT_EQ(player().movesUsed, 0);
  run(11);
  EXPECT_GT(swapProgress, 0);
  run(1);
  EXPECT_EQ(swapProgress, 0);
  EXPECT_EQ(selectedPiece, 0);
  EXPECT_EQ(swapSelectedDX, 0);
  for (int i = 1; i <= MAX_BOARD_PIECES; i++) EXPECT_EQ(boardPieces[i].kind, kinds[i]) << "slot " << i;
  EXPECT_EQ(player().matches, 0);
}

TEST_F(PlayTest, SelectionFollowsPressesAndAClickedBombFiresForFree) {
  // A press on a piece that is not a neighbour drops the selection; so does pressing it again.
  click(1, 1);
  EXPECT_EQ(selectedPiece, pieceAt(1, 1));
  click(3, 3);
  EXPECT_EQ(selectedPiece, 0);
  click(3, 3);
  click(3, 3);
  EXPECT_EQ(selectedPiece, 0);

  paint({".", ".", ".", ".", ".", ".", ".", "..B"});
  click(3, 8);
  EXPECT_EQ(player().matches, 1);
  EXPECT_EQ(kindAt(3, 8), 0);
  EXPECT_EQ(player().movesUsed, 0);
}

TEST_F(PlayTest, TapsWhosePressAndReleaseFallBetweenTwoFramesSelectAndSwap) {
  // A touchpad tap or a quick click: the button goes down and up again before the frame reads it.
  auto tap = [&](int c, int r) {
    tapCanvas(float(cellX(c) + boardOffsetX), float(cellY(r)));
    frame();  // a frame with nothing pressed between taps, as a hand gives
  };
  paint({".", ".", ".", ".", ".", ".", "..4..", "44..."});
  tap(1, 1);
  EXPECT_EQ(selectedPiece, pieceAt(1, 1)) << "a tap selects";
  tap(1, 1);
  EXPECT_EQ(selectedPiece, 0) << "a second tap on it lets go";
  tap(3, 7);
  tap(3, 8);
  EXPECT_EQ(player().movesUsed, 1) << "a tap on a neighbour swaps";
  EXPECT_GT(runUntilMatch(), 0);
  EXPECT_EQ(player().matches, 1);

  paint({".", ".", ".", ".", ".", ".", ".", "..B"});
  tap(3, 8);
  EXPECT_EQ(kindAt(3, 8), 0) << "a tapped bomb fires";
}

TEST_F(PlayTest, CascadesClimbTheMatchSoundsAndPiecesFallTwelvePixelsAFrame) {
  // Stones on top stop the refill, so only the planted lines can form: A in row 8, then B once
  // columns 1..3 have dropped, then C once columns 3..5 have dropped.
  paint({"SSSSS", ".", ".", ".", ".", "..6", "665", "44455"});
  const int dropping = pieceAt(1, 7);
  std::vector<int> steps, frames;
  for (int i = 0; i < 60 && steps.size() < 3; i++) {
    const int before = player().matches;
    frame();
    if (player().matches > before) steps.push_back(chainSoundStep), frames.push_back(levelFrame);
    if (steps.size() == 1 && levelFrame <= frames[0] + 6 && levelFrame > frames[0]) {
      EXPECT_EQ(boardPieces[dropping].y, cellY(7) + 12 * (levelFrame - frames[0]));
    }
  }
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_EQ(steps, (std::vector<int>{1, 2, 3}));
  EXPECT_LT(frames[2] - frames[0], 50);
  EXPECT_EQ(player().piecesCleared, 9);

  // After a quiet second the scale starts again. The cascade cleared the level's only sand, which
  // won it; hold the win back with a guest nobody serves, the scale is what is tested here.
  customerTarget = 99;
  levelEndTimer = 0;
  levelEndKind = 0;
  run(60);
  paint({".", ".", ".", ".", ".", ".", ".", "444"});
  ASSERT_GT(runUntilMatch(), 0);
  EXPECT_EQ(chainSoundStep, 1);

  const int sounds[] = {SFX_MATCH3_M4, SFX_MATCH3_M5, SFX_MATCH3_M6, SFX_MATCH3_M7, SFX_MATCH3_M8, SFX_MATCH3_M8};
  for (int s : sounds) EXPECT_EQ(playMatchSound(0), s);
}

TEST_F(PlayTest, OnlyPiecesWithRoomBelowFallAndNothingFallsBeforeFrame51) {
  // Column 3: ice above a gap. Column 4: a chained piece above a gap. Column 5: a gap in row 5.
  paint({".", ".", ".", ".", "..I._", "..__."});
  boardPieces[pieceAt(4, 5)].chain = 1;
  const int falls = pieceAt(5, 4);
  struct Still {
    int slot, y;
  };
  const Still still[] = {{pieceAt(3, 5), cellY(5)}, {pieceAt(3, 4), cellY(4)}, {pieceAt(4, 5), cellY(5)},
                         {pieceAt(4, 4), cellY(4)}, {pieceAt(3, 7), cellY(7)}};
  for (int f = 1; f <= 6; f++) {
    frame();
    EXPECT_EQ(boardPieces[falls].y, cellY(4) + 12 * f) << "frame " << f;
  }
  frame();
  EXPECT_EQ(boardPieces[falls].falling, 0);
  EXPECT_GT(boardPieces[falls].bounce, 0);  // landed
  for (const Still& p : still) {
    EXPECT_EQ(boardPieces[p.slot].y, p.y) << p.slot;
    EXPECT_EQ(boardPieces[p.slot].falling, 0) << p.slot;
  }
  // The top cell of column 5 has sent a new piece in: the column is full again.
  run(20);
  for (int r = 1; r <= ROWS; r++) EXPECT_NE(pieceAt(5, r), 0) << "row " << r;

  // A fresh level: frames 1..50 hold everything in place.
  start(20);
  runUntil(10);
  paint({".", ".", ".", ".", "...._"});
  const int waiting = pieceAt(5, 4);
  runUntil(50);
  EXPECT_EQ(boardPieces[waiting].y, cellY(4));
  frame();
  EXPECT_EQ(boardPieces[waiting].y, cellY(4) + 12);
}

TEST_F(PlayTest, ACollectableLeavesAtTheBottomWhileOthersStillFall) {
  paint({".", ".", ".", ".", ".", ".", ".C", "._"});
  const int before = player().collected;
  int frames = 0;
  while (player().collected == before && frames < 20) frame(), frames++;
  EXPECT_EQ(player().collected, before + 1);
  EXPECT_LE(frames, 8);
  EXPECT_TRUE(anyFalling());  // column 2 is still coming down
  for (int i = 1; i <= MAX_BOARD_PIECES; i++) EXPECT_NE(boardPieces[i].kind, KIND_FIRST_COLLECTABLE);
}

TEST_F(PlayTest, LinesResolveAndSwapsStartWhileOtherColumnsFall) {
  paint({".", ".", ".", ".", ".", ".", ".", "444._"});
  frame();
  EXPECT_EQ(player().matches, 1);  // resolved although column 5 is falling
  EXPECT_TRUE(anyFalling());
  swapPieces(4, 2, 4, 3);
  EXPECT_TRUE(anyFalling());
  EXPECT_EQ(swapProgress, 12);
  EXPECT_EQ(swapPartner, pieceAt(4, 3));
}

TEST_F(PlayTest, MoveLimitsByDifficulty) {
  struct Case {
    int difficulty, used, limit;
    bool lost;
  };
  const Case cases[] = {
      {1, 29, 30, false}, {1, 30, 30, true}, {2, 36, 37, false},
      {2, 37, 37, true},  {3, 30, 30, false}, {3, 500, 30, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty << ", used " << c.used);
    player().difficulty = c.difficulty;
    player().movesUsed = c.used;
    levelEndTimer = levelEndKind = 0;
    frame();
    EXPECT_EQ(moveLimit, c.limit);
    EXPECT_EQ(levelEndKind, c.lost ? 1 : 0);
  }
  EXPECT_EQ(twoStarMoves, 20);  // the last case ran at difficulty 3: no bonus
  player().difficulty = 2;
  frame();
  EXPECT_EQ(twoStarMoves, 25);
  EXPECT_EQ(threeStarMoves, 12);

  // The relaxed difficulty cannot be lost, so it never stops taking moves.
  player().difficulty = 3;
  player().movesUsed = 500;
  levelEndTimer = levelEndKind = 0;
  swapPieces(2, 4, 3, 4);
  EXPECT_EQ(swapProgress, 12);
  EXPECT_EQ(player().movesUsed, 501);
}

// The board's offset follows the canvas width, and the slide away at the end of a level stays a
// number however long the end screen is left open.
TEST_F(PlayTest, BoardOffsetFollowsTheCanvasAndTheEndSlideStaysBounded) {
  struct Case {
    int width, endKind, endTimer, offset;
  } cases[] = {
      {1920, 0, 0, 240},        {1440, 0, 0, 0},          {1600, 0, 0, 80},
      {1600, 1, 10, 80 + 100},  {1920, 1, 50000, 240 + 100 * 100},
      {1920, 3, 400, 240 + 2500}, {1920, 3, 90000, 240 + 100 * 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "width " << c.width << ", end " << c.endKind << " at " << c.endTimer);
    screenWidth = c.width;
    levelEndKind = c.endKind;
    levelEndTimer = c.endTimer;
    for (int i = 0; i < 3; i++) playmatch3();  // the same every frame: nothing accumulates
    EXPECT_EQ(boardOffsetX, c.offset);
  }
  screenWidth = 1920;
  levelEndTimer = levelEndKind = 0;
}

TEST_F(PlayTest, AWinIsTestedBeforeALossAndEarnsStarsByMoves) {
  struct Case {
    int used, stars, levelSaved;
  };
  const Case cases[] = {{10, 3, 0}, {11, 2, 0}, {20, 2, 0}, {21, 1, 0}, {30, 1, 0}, {12, 2, 1}};
  boardCells[cellSlotAt(5, 8)].ground = GROUND_NONE;  // the level's only ground
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "used " << c.used);
    player().movesUsed = c.used;
    player().levelSaved = c.levelSaved;
    levelEndTimer = levelEndKind = 0;
    starsEarned = 0;
    frame();
    EXPECT_EQ(levelEndTimer, 350) << "the win sequence begins on the frame the board is won";
    EXPECT_EQ(levelEndKind, 3);
    EXPECT_EQ(starsEarned, c.stars);
  }
  // Nothing ends while a group's cooldown runs.
  levelEndTimer = levelEndKind = 0;
  matchCooldown = 5;
  frame();
  EXPECT_EQ(levelEndTimer, 0);
}

TEST_F(PlayTest, TheHintSeesOnlyMiddleTopAndLeftCompletions) {
  struct Case {
    const char* what;
    std::vector<std::string> rows;
    int fromC, fromR, toC, toR;  // the piece to move and where it goes; 0 = no hint
  };
  const Case cases[] = {
      {"vertical middle", {"IIIII", "II1II", "I12II", "II1II", "IIIII"}, 2, 3, 3, 3},
      {"vertical top", {"IIIII", "IIIII", "I12II", "II1II", "II1II"}, 2, 3, 3, 3},
      {"vertical bottom", {"II1II", "II1II", "I12II", "IIIII", "IIIII"}, 0, 0, 0, 0},
      {"horizontal middle", {"IIIII", "II1II", "I121I", "IIIII"}, 3, 2, 3, 3},
      {"horizontal left", {"IIIII", "II1II", "II211", "IIIII"}, 3, 2, 3, 3},
      {"horizontal right", {"IIIII", "II1II", "112II", "IIIII"}, 0, 0, 0, 0},
      {"colour 6 is never moved", {"IIIII", "II6II", "I62II", "II6II", "IIIII"}, 0, 0, 0, 0},
      {"a four-bomb is never moved", {"IIIII", "IIBII", "IB2II", "IIBII", "IIIII"}, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fill('I');
    paint(c.rows);
    levelFrame = 151;
    idleFrames = 0;
    noMoveGiftUsed = 1;  // keeps the free bomb out of this
    searchHint();
    EXPECT_EQ(hintPiece, c.fromC ? pieceAt(c.fromC, c.fromR) : 0);
    EXPECT_EQ(hintTarget, c.toC ? pieceAt(c.toC, c.toR) : 0);
  }

  // Shown after 400 idle frames, on the next 150-frame tick.
  fill('I');
  paint(cases[0].rows);
  levelFrame = 151;
  searchHint();
  const int from = pieceAt(2, 3), to = pieceAt(3, 3);
  EXPECT_EQ(boardPieces[from].hintPulse, 0);
  levelFrame = 301;
  idleFrames = 400;
  searchHint();
  EXPECT_EQ(boardPieces[from].hintPulse, 1);
  EXPECT_EQ(boardPieces[to].hintPulse, 1);
  EXPECT_EQ(boardCells[cellSlotAt(2, 3)].hintArrow, 1);
  EXPECT_EQ(idleFrames, 0);
}

TEST_F(PlayTest, WithoutAMoveOneFreeFourBombIsGiven) {
  auto bombs = [] {
    int n = 0;
    for (int i = 1; i <= MAX_BOARD_PIECES; i++) n += boardPieces[i].kind == KIND_FOUR_BOMB;
    return n;
  };
  // A board of ice alone: nothing to turn into a bomb, and nothing happens.
  fill('I');
  levelFrame = 151;
  idleFrames = 101;
  noMoveGiftUsed = 0;
  searchHint();
  EXPECT_EQ(noMoveGiftUsed, 0);

  // Lone colours and no move: one of them becomes a four-bomb, once.
  const std::vector<std::string> lone = {"1I2I3", "IIIII", "I4I5I", "IIIII", "1I2I3", "IIIII", "I4I5I"};
  paint(lone);
  levelFrame = 301;
  idleFrames = 101;
  searchHint();
  EXPECT_EQ(hintPiece, 0);
  EXPECT_EQ(noMoveGiftUsed, 1);
  EXPECT_EQ(bombs(), 1);
  paint(lone);
  levelFrame = 451;
  idleFrames = 101;
  searchHint();
  EXPECT_EQ(bombs(), 0);

  // With a move on the board the hint is found and no bomb is given.
  fill('I');
  paint({"IIIII", "II1II", "I12II", "II1II"});
  noMoveGiftUsed = 0;
  levelFrame = 601;
  idleFrames = 101;
  searchHint();
  EXPECT_NE(hintPiece, 0);
  EXPECT_EQ(noMoveGiftUsed, 0);
}
