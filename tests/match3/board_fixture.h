// A match-three board in a test: level sources compiled with the level compiler into a scratch data
// folder, a player, the level loop's per-frame duties, scripted clicks, and painting of piece kinds.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/display.h"
#include "app/settings.h"
#include "level/level.h"
#include "match3/board.h"
#include "platform/platform.h"
#include "player/levels.h"
#include "player/profile.h"
#include "support/support.h"
#include "ui/popup.h"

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

  void SetUp() override {
    dir = support::makeScratchFolder("m3");
    ASSERT_FALSE(dir.empty());
    savedFolder = levelCatalogueFolder;
    levelCatalogueFolder = dir;
    registerLevelRoutines();  // the trophies the board earns go to the level's awardTrophy
    for (int l = 0; l <= MAX_LEVELS; l++) levels[l] = LevelDef{};
    resetProfile(1);
    profiles[1].name = "Tester";
    profiles[1].difficulty = 1;
    currentPlayer = 1;
    pf::seedRnd(12345);
    screenWidth = 1920;
    popupFade = 0;
    popupId = 0;
    pausedByFocusLoss = -1;
    fadeState = 0;
    levelEndTimer = levelEndKind = 0;
    mouseX = mouseY = 0;
    mouseDownLeft = mouseHitLeft = mouseHoldFramesLeft = 0;
  }
  void TearDown() override {
    levelCatalogueFolder = savedFolder;
    currentPlayer = -1;
    support::removeScratchFolder(dir);
  }

  PlayerProfile& player() { return profiles[1]; }

  // Compiles the named fixture sources (file names under tests/fixtures/match3) into the scratch
  // folder and loads the catalogue.
  void compile(const std::vector<std::string>& files) {
    const std::string src = dir + "src/";
    std::filesystem::create_directories(src);
    for (const std::string& f : files) std::filesystem::copy_file(M3_FIXTURES + f, src + f);
    const std::string command = LEVELC + " --partial " + src + " " + dir;
    std::string output;
    ASSERT_EQ(support::runProgram(command, output), 0) << command << "\n" << output;
    ASSERT_TRUE(loadLevelCatalogue()) << levelCatalogueError;
  }

  // Prepares the level as level start does, with the level frame at 0.
  void start(int level) {
    levelNumber = level;
    levelFrame = 0;
    levelEndTimer = 0;
    preparelevelmatch3();
  }

  // One frame of the level loop's duties around playmatch3.
  void frame() {
    levelFrame++;
    pieceScanLimit = PIECE_SCAN_FLOOR;
    if (levelFrame == 3) makeno3groups();
    playmatch3();
    if (mouseDownLeft) mouseHoldFramesLeft++;
    mouseHitLeft = 0;
  }
  void runUntil(int lastFrame) {
    while (levelFrame < lastFrame) frame();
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

  // Presses the left button on the piece in cell (c, r) for one frame, then lets go.
  void click(int c, int r) {
    mouseX = cellX(c) + boardOffsetX;
    mouseY = cellY(r);
    mouseDownLeft = 1;
    mouseHitLeft = 1;
    mouseHoldFramesLeft = 1;
    frame();
    mouseDownLeft = 0;
    mouseHoldFramesLeft = 0;
  }
  // Selects (c1, r1) and swaps it with (c2, r2).
  void swapPieces(int c1, int r1, int c2, int r2) {
    click(c1, r1);
    click(c2, r2);
  }
};
