// A match-three board in a test: level sources compiled with the level compiler into a scratch data
// folder, played in the real game started headless: a level is entered as the game enters it, every
// frame is one iteration of the game's main loop (the level screen with its effects, popups and end
// sequence), clicks arrive through the window's input. Piece kinds can be painted onto the board.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/app.h"
#include "core/display.h"
#include "core/settings.h"
#include "level/level.h"
#include "level/win.h"
#include "match3/board.h"
#include "platform/platform.h"
#include "player/levels.h"
#include "player/profile.h"
#include "support/game.h"
#include "support/support.h"
#include "widgets/popup.h"

#ifdef PALMORA_LEVELC
inline const std::string LEVELC = PALMORA_LEVELC;
#else
// The compiler is built beside the game folder.
inline const std::string LEVELC = std::string(PALMORA_GAME_DIR) + "/../tools/levelc/levelc";
#endif

inline const std::string M3_FIXTURES = std::string(PALMORA_FIXTURES_DIR) + "/match3/";

// Board position of grid cell (c, r).
inline int cellX(int c) { return CELL_SIZE * c; }
inline int cellY(int r) { return CELL_SIZE * r - 20; }

class BoardTest : public ::testing::Test {
 protected:
  std::string dir;  // scratch data folder, with trailing "/"
  std::string savedFolder;

  // The game starts once for the whole program; every test then enters its own levels.
  static bool gameStarted() {
    static const bool started = support::startHeadlessGame("m3", 12345);
    return started;
  }

  void SetUp() override {
    ASSERT_TRUE(gameStarted()) << levelCatalogueError;
    dir = support::makeScratchFolder("m3");
    ASSERT_FALSE(dir.empty());
    savedFolder = levelCatalogueFolder;
    levelCatalogueFolder = dir;
    for (int l = 0; l <= MAX_LEVELS; l++) levels[l] = LevelDef{};
    support::startPlayer("Tester");
    pf::seedRnd(12345);
    debugMode = 0;
    keepLevelGraphics = 0;
    fadeState = 1;
    fadeLevel = 255;
    levelEndTimer = levelEndKind = 0;
    // Nothing here looks at pixels: the frames run the whole game but paint nothing.
    pf::setDrawingEnabled(false);
  }
  void TearDown() override {
    pf::injectMouseButton(1, false);
    pf::setDrawingEnabled(true);
    levelCatalogueFolder = savedFolder;
    support::removeScratchFolder(dir);
  }

  PlayerProfile& player() { return profiles[1]; }

  // Compiles the named fixture sources (file names under from, tests/fixtures/match3 by default)
  // into the scratch folder, beside what was compiled there before, and loads the catalogue.
  void compile(const std::vector<std::string>& files, const std::string& from = M3_FIXTURES) {
    const std::string src = dir + "src/";
    std::filesystem::create_directories(src);
    for (const std::string& f : files)
      std::filesystem::copy_file(from + f, src + f, std::filesystem::copy_options::overwrite_existing);
    const std::string command = LEVELC + " --partial " + src + " " + dir;
    std::string output;
    ASSERT_EQ(support::runProgram(command, output), 0) << command << "\n" << output;
    ASSERT_TRUE(loadLevelCatalogue()) << levelCatalogueError;
  }

  // Enters the level as the game does when the fade to level play runs out: the board prepared, the
  // level frame at 0.
  void start(int level) {
    playLevel = level;
    player().currentLevel = level;
    instgame();
    fadeLevel = 255;  // the fade-in only darkens the picture, and nothing here is painted
  }

  // One iteration of the game's main loop.
  void frame() { mainLoopIteration(); }
  void runUntil(int lastFrame) {
    for (int guard = 0; levelFrame < lastFrame && guard < 10 * lastFrame + 100; guard++) frame();
    ASSERT_GE(levelFrame, lastFrame) << "the level frame stopped (a popup open?)";
  }
  void run(int frames) {
    for (int i = 0; i < frames; i++) frame();
  }

  // Slot of the piece resting exactly in cell (c, r), floors excluded; 0 none.
  int pieceAt(int c, int r) {
    for (int i = 1; i <= MAX_BOARD_PIECES; i++) {
      const BoardPiece& p = boardPieces[i];
      if (p.kind != 0 && p.kind != KIND_FLOOR && p.x == cellX(c) && p.y == cellY(r)) return i;
    }
    return 0;
  }
  int kindAt(int c, int r) {
    int s = pieceAt(c, r);
    return s ? boardPieces[s].kind : 0;
  }
  int cellSlotAt(int c, int r) {
    for (int i = 1; i <= MAX_BOARD_CELLS; i++)
      if (boardCells[i].active && boardCells[i].x == cellX(c) && boardCells[i].y == cellY(r)) return i;
    return 0;
  }
  int floorAt(int c, int r) {
    for (int i = 1; i <= MAX_BOARD_PIECES; i++)
      if (boardPieces[i].kind == KIND_FLOOR && boardPieces[i].x == cellX(c) && boardPieces[i].y == cellY(r)) return i;
    return 0;
  }

  // Sets piece kinds row by row from grid cell (1, 1): '1'..'9' a kind, 'I' ice, 'S' stone with one
  // hit, 'B' a four-bomb, 'C' collectable 13, '_' an empty cell, ' ' or '.' leaves the cell alone.
  void paint(const std::vector<std::string>& rows) {
    for (size_t r = 0; r < rows.size(); r++)
      for (size_t c = 0; c < rows[r].size(); c++) {
        const char ch = rows[r][c];
        if (ch == ' ' || ch == '.') continue;
        const int col = int(c) + 1, row = int(r) + 1;
        int slot = pieceAt(col, row);
        if (ch == '_') {
          if (slot) boardPieces[slot].kind = 0;
          continue;
        }
        if (!slot) slot = addBoardPiece(cellX(col), cellY(row), 1, 0, 0);
        ASSERT_TRUE(validPieceSlot(slot));
        BoardPiece& p = boardPieces[slot];
        p.chain = 0;
        switch (ch) {
          case 'I': p.kind = KIND_ICE; break;
          case 'S': p.kind = KIND_STONE_1; break;
          case 'B': p.kind = KIND_FOUR_BOMB; break;
          case 'C': p.kind = KIND_FIRST_COLLECTABLE; break;
          default: p.kind = ch - '0'; break;
        }
      }
  }

  // Three colours over the whole grid from (1, 1) with no two alike side by side or one above the
  // other: no line and no move anywhere.
  void paintPlainBackground(int columns, int rows) {
    std::vector<std::string> lines;
    for (int r = 1; r <= rows; r++) {
      std::string line;
      for (int c = 1; c <= columns; c++) line += char('1' + (c + 2 * r) % 3);
      lines.push_back(line);
    }
    paint(lines);
  }
  // The level entered afresh by a new player on the classic difficulty and run to frame 150, where
  // its pieces have fallen in, with the plain background painted over its grid.
  void restartOnPlainBackground(int level, int columns, int rows) {
    support::startPlayer("Tester");
    start(level);
    runUntil(150);
    paintPlainBackground(columns, rows);
  }

  // Presses the left button at canvas point (x, y) for one frame; it is let go on the next. A press
  // right after another waits a frame with the button up first, as no hand clicks faster: a button
  // held on from the last press would be a hold, not a new press.
  void pressAt(int x, int y) {
    if (mouseDownLeft) frame();
    pf::injectMouseMove(int(float(x) * mouseScaleX), int(float(y) * mouseScaleY));
    pf::injectMouseButton(1, true);
    frame();
    pf::injectMouseButton(1, false);
  }
  // Presses on the piece in cell (c, r).
  void click(int c, int r) { pressAt(cellX(c) + boardOffsetX, cellY(r)); }
  // Selects (c1, r1) and swaps it with (c2, r2).
  void swapPieces(int c1, int r1, int c2, int r2) {
    click(c1, r1);
    click(c2, r2);
  }
};
