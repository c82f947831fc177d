// Palmora level catalogue and progress: the levels file, the level table, the level chosen to play
// and the stage functions. Giving up a level and starting one (reset_player_data_for_new_level,
// go_to) belong to level play (level/level.h).
//
// All levels live in one file of little-endian integers, "levels\levels.lvl" in the data folder,
// read once at start-up (and again in debug mode before a restart). The file holds levels 1..100;
// the table has room for 1..150 and the mode tables for 1..200, and what the file does not fill
// stays 0. The four board layers keep the file's value plus 1, so a stored 0 is the file's -1.
//
// Depends on: the platform file streams, the player profiles.
//
// Limitations: the game cannot run without the whole file. A missing or short file leaves the
// table empty and sets levelCatalogueError, which the start-up code shows on screen before it ends.
#pragma once

#include <string>

#include "player/levelformat.h"

struct JsonWriter;

// ---------------------------------------------------------------------------------------------------
// Sizes
// ---------------------------------------------------------------------------------------------------
constexpr int MAX_LEVELS = 150;        // levels table: 0..150, the game uses 1..150
constexpr int MAX_MODE_LEVELS = 200;   // mode tables: 0..200
// The file's layout, sizes and codes are in levelformat.h, shared with the level compiler.

constexpr int MODE_MATCH3 = 2;
constexpr int MODE_TIME_MANAGEMENT = 6;

// ---------------------------------------------------------------------------------------------------
// Level catalogue
// ---------------------------------------------------------------------------------------------------
struct LevelDef {
  // [column 1..20][row 1..15], file value + 1
  int cellLayer[BOARD_COLUMNS + 1][BOARD_ROWS + 1];
  int chainLayer[BOARD_COLUMNS + 1][BOARD_ROWS + 1];
  int contentLayer[BOARD_COLUMNS + 1][BOARD_ROWS + 1];
  int wallLayer[BOARD_COLUMNS + 1][BOARD_ROWS + 1];
  int threeStarMoves;
  int twoStarMoves;
  int reservedLvlA, reservedLvlB;
  int mode;         // 2 match-three, 6 time-management; file modes 7 and 8 are swapped on load
  int modeOrdinal;  // running number among the levels of its mode, modes 3, 7 and 8 only
  int customerTarget;
  int reservedLvlC, reservedLvlD;
  int moveLimit;
  int tmParam1;  // zombies to defeat
  int tmParam2;  // item types, 1..6
  int tmParam3;  // shortest order
  int tmParam4;  // longest order and cannon slots, 1..10
  int colourCount;
};

extern LevelDef levels[MAX_LEVELS + 1];
// The mode and its ordinal for levels 0..200; beyond the levels table these stay 0.
extern int levelModes[MAX_MODE_LEVELS + 1];
extern int levelModeOrdinals[MAX_MODE_LEVELS + 1];

// Empty when the catalogue loaded; otherwise what is wrong with the file, for the screen.
extern std::string levelCatalogueError;

// Where the catalogue is read from; tests point it at a fixture.
extern std::string levelCatalogueFolder;  // "data/" by default

// ---------------------------------------------------------------------------------------------------
// Level selection
// ---------------------------------------------------------------------------------------------------
extern int playLevel;  // the level picked on the map or by a dialog; go_to (level/level.h) plays it

// ---------------------------------------------------------------------------------------------------
// Routines
// ---------------------------------------------------------------------------------------------------
// Reads the whole catalogue. Returns false (and sets levelCatalogueError) on a missing or short file.
bool loadLevelCatalogue();
// nextLevel / 12 + 1 of the current player; 0 without a player.
int stageOfPlayer();
// The current player's nextLevel; 0 without a player.
int frontierOfPlayer();
// level / 12 + 1; 0 without a player.
int stageOfLevel(int level);
// The adventure map shows levels 1..96, twelve to a page.
constexpr int MAP_PAGE_LEVELS = 12;
constexpr int MAP_LAST_LEVEL = 96;
// The map page a level stands on, 1..8; 0 for a level off the map.
int mapPageOfLevel(int level);
// The catalogue entry of a level, or an all-zero entry for a number outside 0..150.
const LevelDef& levelDef(int level);
// The mode of a level 0..200, 0 outside.
int levelModeOf(int level);

// The simulator dump: playLevel and the catalogue entry of the level being played.
void dumpLevelState(JsonWriter& j);
