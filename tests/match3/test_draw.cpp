// Board drawing, panels and the moves bar, checked on a headless canvas: the board, its pieces and
// the panels really reach the screen, the moves bar's star markers lose their stars as moves are
// used, and a prepared level with customers is drawn whole (screenshot for review).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/app.h"
#include "support/contrast.h"
#include "core/display.h"
#include "core/settings.h"
#include "effects/particles.h"
#include "level/level.h"
#include "match3/board.h"
#include "match3/customers.h"
#include "match3/draw.h"
#include "match3/tutorial.h"
#include "platform/platform.h"
#include "player/levels.h"
#include "player/profile.h"
#include "present/fonts.h"
#include "present/sprites.h"
#include "present/texts.h"
#include "widgets/popup.h"

namespace {

constexpr int WINDOW_W = 960, WINDOW_H = 540;  // half the canvas: canvas point (x, y) is pixel (x/2, y/2)

struct Shot {
  std::vector<uint32_t> px;
  int w = 0, h = 0;
  Shot() { pf::readCanvas(px, w, h); }
  uint32_t at(int canvasX, int canvasY) const {
    int x = canvasX / 2, y = canvasY / 2;
    if (x < 0 || y < 0 || x >= w || y >= h) return 0;
    return px[size_t(y) * w + x] & 0xffffff;
  }
  bool dark(int canvasX, int canvasY) const {
    uint32_t c = at(canvasX, canvasY);
    return ((c >> 16) & 255) < 16 && ((c >> 8) & 255) < 16 && (c & 255) < 16;
  }
};

class BoardDrawing : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(pf::openHeadless(WINDOW_W, WINDOW_H, 1920, 1080));
    screenWidth = 1920;
    screenHeight = 1080;
    screenCenterX = 960;
    screenCenterY = 540;
    loadEffectImages();
    loadEffectStrips();
    loadMatch3Images();
    loadCustomerImages();
    loadInterfaceImages();
    loadFonts();
    loadLanguageChoice();
    reloadLanguage("EN");
    levelNumber = 7;
    loadMatch3LevelImages();
    ASSERT_TRUE(match3Images.cell) << "run the images target first";
  }

  void SetUp() override {
    pf::seedRnd(3);
    currentPlayer = 1;
    resetProfile(1);
    profiles[1].name = "Tester";
    profiles[1].difficulty = 1;
    for (int i = 0; i <= MAX_BOARD_CELLS; i++) boardCells[i] = BoardCell{};
    for (int i = 0; i <= MAX_BOARD_PIECES; i++) boardPieces[i] = BoardPiece{};
    selectedPiece = swapPartner = 0;
    swapPhase = swapProgress = 0;
    selectedZoom = partnerZoom = 0;
    boardOffsetX = 240;
    levelFrame = 300;
    levelEndTimer = 0;
    popupId = popupFade = 0;
    pausedByFocusLoss = -1;
    activeInputLayer = 1;
    keyEscapeDown = 0;
    mouseHitLeft = 0;
    clearParticles();
    pf::setAlpha(1);
    pf::setBlend(pf::BLEND_ALPHA);
    pf::setColor(255, 255, 255);
    pf::cls();
  }

  // A cell at grid (c, r), with a piece of kind on it when kind > 0; returns the piece slot.
  int cellWithPiece(int c, int r, int ground, int kind) {
    addBoardCell(72 * c, 72 * r - 20, ground, 0, 0, 0, 0);
    if (kind <= 0) return 0;
    int slot = addBoardPiece(72 * c, 72 * r - 20, kind, 0, 0);
    boardPieces[slot].age = 10;  // faded in
    return slot;
  }
};

TEST_F(BoardDrawing, GroundIsDrawnAndCounted) {
  // Grounds 0..5 side by side; moss, water, chocolate and sand count, code 5 neither shows nor counts.
  for (int g = 0; g <= 5; g++) cellWithPiece(2 + g, 5, g, 0);
  drawGround();
  EXPECT_EQ(groundCount, 4);
  Shot s;
  auto centre = [](int c) { return 240 + 72 * c; };
  int y = 72 * 5 - 20 + 20;  // below the centre, clear of the pictures' middles
  for (int g = 0; g <= 5; g++) EXPECT_FALSE(s.dark(centre(2 + g), y)) << "ground " << g;
  EXPECT_TRUE(s.dark(centre(9), y)) << "drawn where no cell is";
  EXPECT_NE(s.at(centre(2), y), s.at(centre(6), y)) << "sand looks like a bare cell";
  EXPECT_EQ(s.at(centre(2), y), s.at(centre(7), y)) << "ground code 5 must look like a bare cell";

  boardCells[2].ground = GROUND_NONE;  // clearing ground shows in the count on the next frame
  boardCells[4].ground = GROUND_NONE;
  drawGround();
  EXPECT_EQ(groundCount, 2);
}

TEST_F(BoardDrawing, PiecesAndTheSwapPairDraw) {
  int plain = cellWithPiece(3, 4, 0, 1);
  int chosen = cellWithPiece(4, 4, 0, 2);
  cellWithPiece(5, 4, 0, 0);
  drawGround();
  Shot cellsOnly;

  selectedPiece = chosen;
  swapSelectedDX = 36;  // half-way towards the empty cell on its right
  drawPieces();
  Shot pieces;
  int y = 72 * 4 - 20;
  EXPECT_NE(pieces.at(240 + 72 * 3, y), cellsOnly.at(240 + 72 * 3, y)) << "piece not drawn";
  EXPECT_EQ(pieces.at(240 + 72 * 4, y), cellsOnly.at(240 + 72 * 4, y))
      << "the selected piece belongs to the swap drawing";
  EXPECT_EQ(boardPieces[plain].age, 11);

  drawSwapPieces();
  Shot swapped;
  EXPECT_NE(swapped.at(240 + 72 * 4 + 36, y), cellsOnly.at(240 + 72 * 4 + 36, y));
  EXPECT_EQ(selectedZoom, 1);
}

TEST_F(BoardDrawing, PieceDisplayTimersRunDown) {
  int a = cellWithPiece(3, 3, 0, 3);
  boardPieces[a].shake = 5;
  boardPieces[a].bounce = 3;
  boardPieces[a].hintPulse = 71;
  int fresh = cellWithPiece(4, 3, 0, 4);
  boardPieces[fresh].age = 0;
  boardPieces[a].walls[WALL_RIGHT] = 1;
  boardPieces[a].wallWobble[WALL_RIGHT] = 19;
  drawPieces();
  drawWalls();
  EXPECT_EQ(boardPieces[a].shake, 4);
  EXPECT_EQ(boardPieces[a].bounce, 2);
  EXPECT_EQ(boardPieces[a].hintPulse, 0);  // a pulse ends at 72
  EXPECT_EQ(boardPieces[a].wallWobble[WALL_RIGHT], 0);  // the wobble ends after 19
  EXPECT_EQ(boardPieces[fresh].age, 1);
}

TEST_F(BoardDrawing, MovesBarLosesStarsAsMovesAreUsed) {
  EXPECT_EQ(movesBarTarget(30, 0), 350);
  EXPECT_EQ(movesBarTarget(30, 15), 175);
  EXPECT_EQ(movesBarTarget(30, 31), 0);
  EXPECT_EQ(movesBarTarget(0, 3), 0);

  // Limit 30, two stars up to 20 moves, three up to 15: markers at 0, 10 and 15 moves left.
  struct Case { int used; int timers[4]; };
  const Case cases[] = {{0, {0, 20, 20, 20}}, {15, {0, 20, 20, 20}}, {16, {0, 20, 20, 0}},
                        {21, {0, 20, 0, 0}}, {30, {0, 20, 0, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.used);
    for (int k = 1; k <= 3; k++) profiles[1].starMarkerTimers[k] = 20;
    for (int f = 0; f < 25; f++) drawMovesBar(253, 39, 30, 20, 15, c.used);
    for (int k = 1; k <= 3; k++) EXPECT_EQ(profiles[1].starMarkerTimers[k], c.timers[k]) << k;
  }

  // Half the moves used: the left half of the bar is gone, the right half shows.
  movesBarFill = 175;
  pf::cls();
  drawMovesBar(253, 39, 30, 20, 15, 15);
  Shot s;
  EXPECT_TRUE(s.dark(253 + 100, 39));
  EXPECT_FALSE(s.dark(253 + 250, 39));
  EXPECT_FALSE(s.dark(253 + 350 * 15 / 30, 30)) << "star marker line";
}

// The moves count stays readable whatever the bar shows under it: full, half eaten, nearly empty.
// Measured on the read-back pixels: the text's white against the brightest background pixel in
// the rows just above and below its letters, across the text's width.
TEST_F(BoardDrawing, MovesCountReadsAtFourAndAHalfToOneOverEveryStateOfTheBar) {
  moveLimit = 30;
  twoStarMoves = 20;
  threeStarMoves = 15;
  for (int used : {0, 8, 15, 24, 29}) {
    SCOPED_TRACE("moves used " + std::to_string(used));
    profiles[1].movesUsed = used;
    movesBarFill = float(movesBarTarget(moveLimit, used));
    pf::cls();
    drawSidePanels();
    Shot s;
    const int left = moveLimit - used;
    std::string text = std::to_string(left) + " " + gameText(3, countIsSingular(left) ? 16 : 14);
    int right = 285 + textWidthInStyle(text, 1);
    double contrast = support::textContrast([&](int x, int y) { return s.at(x, y); }, 285, right, 26, 46,
                                            {21, 53}, true);
    EXPECT_GE(contrast, 4.5);
  }
}

// The pace under the board stands on the bright sand: its plate keeps it readable in every language.
TEST_F(BoardDrawing, PaceLabelReadsAtFourAndAHalfToOne) {
  for (int difficulty = 1; difficulty <= 3; difficulty++) {
    SCOPED_TRACE("pace " + std::to_string(difficulty));
    profiles[1].difficulty = difficulty;
    pf::cls();
    drawGameBackground();
    drawMenuButton();
    Shot s;
    std::string pace = gameText(3, 18 + difficulty);
    int right = screenCenterX - 36, left = right - textWidthInStyle(pace, 9);
    int top = screenHeight - 82;
    double contrast = support::textContrast([&](int x, int y) { return s.at(x, y); }, left, right, top + 6,
                                            top + 40, {screenHeight - 84, screenHeight - 38}, true);
    EXPECT_GE(contrast, 4.5);
  }
  profiles[1].difficulty = 1;
}

TEST_F(BoardDrawing, PanelsDrawAndEscapeOpensTheLevelMenu) {
  moveLimit = 30;
  twoStarMoves = 20;
  threeStarMoves = 15;
  drawSidePanels();
  Shot s;
  EXPECT_FALSE(s.dark(100, 80)) << "left panel";
  // The money counter shows a pearl, as the resort's does: pale and bluish, not a gold coin.
  const uint32_t icon = s.at(40, 35);
  EXPECT_GE(int(icon & 255), int((icon >> 16) & 255)) << "blue at least as strong as red";
  EXPECT_GT(int(icon & 255), 150) << "a pale pearl";
  EXPECT_FALSE(s.dark(1920 - 100, 80)) << "right panel";
  EXPECT_FALSE(s.dark(1920 - 150, 54)) << "menu button";
  EXPECT_EQ(popupId, 0);

  // Escape opens the level menu only while the level owns the input.
  struct Case { int popupFade, paused, endTimer, layer; bool opens; };
  const Case cases[] = {{0, -1, 0, 1, true}, {3, -1, 0, 1, false}, {0, 1, 0, 1, false},
                        {0, -1, 5, 1, false}, {0, -1, 0, 2, false}};
  for (const Case& c : cases) {
    popupId = 0;
    popupFade = c.popupFade;
    pausedByFocusLoss = c.paused;
    levelEndTimer = c.endTimer;
    activeInputLayer = c.layer;
    keyEscapeDown = 1;
    drawSidePanels();
    EXPECT_EQ(popupId == POPUP_LEVEL_MENU, c.opens)
        << c.popupFade << " " << c.paused << " " << c.endTimer << " " << c.layer;
  }
}

TEST_F(BoardDrawing, PreparedLevelWithCustomersScreenshot) {
  // Level 7 of the real catalogue: ground, wood and three guests beside the board.
  levelCatalogueFolder = "data/";
  ASSERT_TRUE(loadLevelCatalogue());
  playLevel = levelNumber = 7;
  profiles[1].currentLevel = 7;
  preparelevelmatch3();
  makeno3groups();
  moveLimit = levels[7].moveLimit;
  twoStarMoves = levels[7].twoStarMoves;
  threeStarMoves = levels[7].threeStarMoves;
  profiles[1].movesUsed = 9;
  profiles[1].money = 1250;
  loadgamebg(12, 0);

  // Let the guests arrive and the bar settle, as the level's first seconds would.
  levelFrame = 101;
  auto drawFrame = [] {
    updateCustomers();
    drawGround();
    drawPieces();
    drawSwapPieces();
    drawWalls();
    drawMenuButton();
    drawSidePanels();
  };
  for (int f = 0; f < 70; f++) {
    pf::cls();
    levelFrame++;
    frameCounter++;
    drawFrame();
  }
  pf::cls();
  drawGameBackground();
  Shot backdrop;

  pf::cls();
  drawGameBackground();
  drawFrame();
  Shot board;
  std::filesystem::create_directories(PALMORA_GAME_DIR "/../screenshots");
  EXPECT_TRUE(pf::saveCanvasPng(PALMORA_GAME_DIR "/../screenshots/match3draw-level7.png"));

  int guests = 0;
  for (int c = 1; c <= CUSTOMER_LAST_SLOT; c++) {
    if (!profiles[1].customerCode[c]) continue;
    guests++;
    EXPECT_GT(profiles[1].customerAge[c], 0);
    int x = profiles[1].customerX[c] + boardOffsetX, y = profiles[1].customerY[c];
    EXPECT_NE(board.at(x, y), backdrop.at(x, y)) << "guest " << c << " not drawn";
    EXPECT_NE(board.at(int(wishScreenX[c][1]), int(wishScreenY[c][1])),
              backdrop.at(int(wishScreenX[c][1]), int(wishScreenY[c][1])))
        << "request of guest " << c << " not drawn";
  }
  EXPECT_EQ(guests, 3);
  int cells = 0, differ = 0;
  for (int i = 1; i <= MAX_BOARD_CELLS; i++) {
    if (!boardCells[i].active) continue;
    cells++;
    int x = boardCells[i].x + boardOffsetX + 20, y = boardCells[i].y + 20;
    if (board.at(x, y) != backdrop.at(x, y)) differ++;
  }
  EXPECT_GT(cells, 50);
  EXPECT_EQ(differ, cells);
  EXPECT_EQ(groundCount, countGroundLeft());
  EXPECT_GT(groundCount, 0);
}

}  // namespace

namespace {

TEST_F(BoardDrawing, Level12LessonStepsAndCloses) {
  resetTutorial();
  // Pieces 99 and 108 are the lesson's pair; give them cells so the arrow has a place.
  for (int i = 1; i <= 108; i++) boardPieces[i].kind = KIND_FLOOR;
  boardPieces[99] = BoardPiece{};
  boardPieces[99].kind = 1;
  boardPieces[99].x = 72 * 5;
  boardPieces[99].y = 72 * 6 - 20;
  boardPieces[108] = boardPieces[99];
  boardPieces[108].x = 72 * 6;
  addBoardCell(72 * 5, 72 * 6 - 20, 0, 0, 0, 0, 0);
  int arrowCell = addBoardCell(72 * 6, 72 * 6 - 20, 0, 0, 0, 0, 0);

  levelFrame = 150;
  runTutorial12();
  EXPECT_FALSE(tutorialRunning()) << "starts only after frame 150";
  levelFrame = 151;
  runTutorial12();
  EXPECT_TRUE(tutorialRunning());
  EXPECT_EQ(tutorialStep, 1);
  EXPECT_GT(boardPieces[99].hintPulse, 0);
  EXPECT_GT(boardPieces[108].hintPulse, 0);
  EXPECT_EQ(boardCells[arrowCell].hintArrow, 4);

  // The five-bomb made: the text fades for 20 frames, then step 2; its firing leads to step 3.
  for (int step = 2; step <= 3; step++) {
    fiveBombSeen = 1;
    for (int f = 0; f < 18; f++) runTutorial12();
    EXPECT_EQ(tutorialStep, step - 1);
    runTutorial12();
    EXPECT_EQ(tutorialStep, step);
    EXPECT_EQ(fiveBombSeen, 0);
    EXPECT_EQ(tutorialFrames, 0);
  }

  mouseHitLeft = 1;  // a click in step 3 closes the lesson over 20 frames
  runTutorial12();
  mouseHitLeft = 0;
  for (int f = 0; f < 18; f++) runTutorial12();
  EXPECT_TRUE(tutorialRunning());
  runTutorial12();
  EXPECT_FALSE(tutorialRunning());
  for (int f = 0; f < 5; f++) runTutorial12();
  EXPECT_FALSE(tutorialRunning()) << "a closed lesson does not start again";
}

TEST_F(BoardDrawing, Level39LessonClosesAfterItsTime) {
  resetTutorial();
  levelFrame = 200;
  for (int f = 0; f < 899; f++) runTutorial39();
  EXPECT_TRUE(tutorialRunning());
  EXPECT_EQ(tutorialCloseTimer, 0);
  runTutorial39();  // frame 900 of the step
  EXPECT_EQ(tutorialCloseTimer, 1);
  for (int f = 0; f < 19; f++) runTutorial39();
  EXPECT_FALSE(tutorialRunning());
}

}  // namespace
