// levelc: the level compiler. Reads the readable level sources (one file per level, see README.md
// in the level sources folder), checks that every level is valid and sensible, and writes the
// game's level catalogue "levels/levels.lvl" plus an items file "levels/items" N ".ite" for every
// level that lays out its own pieces.
//
// Layer values are kept as the game stores them (the file holds one less); the compiler subtracts
// the 1 only when it writes.
#pragma once

#include <string>
#include <vector>

// The board geometry, the file layout, the layer codes and the piece kinds are the game's own.
#include "player/levelformat.h"

namespace levelc {

constexpr int COLUMNS = BOARD_COLUMNS;
constexpr int ROWS = BOARD_ROWS;
constexpr int LEVELS = FILE_LEVELS;
constexpr int MAX_CELLS = MAX_BOARD_CELLS;
constexpr int PIECE_SLOTS = MAX_BOARD_PIECES;

// Item map values: a concrete piece kind, or one of these.
constexpr int ITEM_AUTO = -1;    // what the level makes there: fixed piece, collectable or a random colour
constexpr int ITEM_RANDOM = -2;  // a random colour that forms no line

struct LevelSource {
  std::string file;
  int number = 0;
  int numberLine = 0;
  int mode = 2;  // as written into the file: 1..8
  int modeLine = 0;
  int colours = 0, coloursLine = 0;
  int moves = 0, movesLine = 0;
  int threeStar = 0, twoStar = 0, starsLine = 0;
  int customerTarget = 0, customersLine = 0;
  int tm[4] = {0, 0, 0, 0};
  int tmLine = 0;
  int reserved[4] = {0, 0, 0, 0};
  int mapRole = MAP_ROLE_ORDINARY, finaleLine = 0;  // "finale": the map announces the level
  int tmWarmUp = 0, warmUpLine = 0;                  // "warmup N": zombies that walk in alone at first
  // Stored codes per [column 1..20][row 1..15].
  int cells[COLUMNS + 1][ROWS + 1] = {};
  int chains[COLUMNS + 1][ROWS + 1] = {};
  int content[COLUMNS + 1][ROWS + 1] = {};
  int walls[COLUMNS + 1][ROWS + 1] = {};
  int items[COLUMNS + 1][ROWS + 1] = {};
  int rowLine[5][ROWS + 1] = {};  // source line of every layer row, 0 when the layer is absent
  bool hasLayer[5] = {};
  // The items file of this level, when it has an items layer: kinds of piece slots 1..200.
  std::vector<int> itemKinds;
};

enum Layer { LAYER_CELLS, LAYER_CHAINS, LAYER_CONTENT, LAYER_WALLS, LAYER_ITEMS };

struct Diagnostics {
  std::vector<std::string> errors;  // "file:line: reason"
  void error(const std::string& file, int line, const std::string& reason);
  bool ok() const { return errors.empty(); }
};

// Parses one source file; syntax errors go to diag. Returns false when the file could not be used.
bool parseLevelFile(const std::string& path, LevelSource& out, Diagnostics& diag);
// The rules every single level must pass (also builds itemKinds).
void checkLevel(LevelSource& level, Diagnostics& diag);
// The rules across the catalogue: every level 1..100 once, obstacles introduced on their help
// levels, the tutorial levels laid out for their tutorials.
void checkCatalogue(const std::vector<LevelSource>& levels, const std::string& folder, Diagnostics& diag);
// How alike two match-three boards are, 0..100 percent; the map's levels may be at most
// MAX_LAYOUT_LIKENESS alike, and no two of them may have the same footprint (the same cells).
constexpr int MAX_LAYOUT_LIKENESS = 70;
int layoutLikeness(const LevelSource& a, const LevelSource& b);
bool sameFootprint(const LevelSource& a, const LevelSource& b);
// The longest move limit of a match-three level: a counter that starts higher reads as no limit, and
// a lost attempt costs too long.
constexpr int MAX_MATCH3_MOVES = 60;

// What the board looks like after the game has prepared it: piece slot of every cell, 0 none.
struct PreparedBoard {
  int cellCount = 0;
  int kind[PIECE_SLOTS + 1] = {};
  int x[PIECE_SLOTS + 1] = {};
  int y[PIECE_SLOTS + 1] = {};
  int pieceAt[COLUMNS + 1][ROWS + 1] = {};  // slot of the piece resting in the cell, 0 none
};
void prepareBoard(const LevelSource& level, PreparedBoard& board);

// The catalogue file: 100 levels (missing ones written empty) and the items files.
bool writeCatalogue(const std::vector<LevelSource>& levels, const std::string& dataDir, std::string& err);

}  // namespace levelc
