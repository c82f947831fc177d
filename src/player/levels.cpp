// Level catalogue and progress. See levels.h.
//
// [SECTION] Catalogue: tables, loading
// [SECTION] Progress: per-level reset, go_to, stages
// [SECTION] Dump

#include "player/levels.h"

#include <algorithm>

#include <cstring>

#include "core/frame.h"
#include "core/dump.h"
#include "core/settings.h"
#include "platform/platform.h"
#include "player/profile.h"

LevelDef levels[MAX_LEVELS + 1];
int levelModes[MAX_MODE_LEVELS + 1];
int levelModeOrdinals[MAX_MODE_LEVELS + 1];
std::string levelCatalogueError;
std::string levelCatalogueFolder = "data/";
int playLevel = 0;

// Set by nothing in this game; level end consults it before it updates progress.
static int specialReplay = 0;

// ---------------------------------------------------------------------------------------------------
// [SECTION] Catalogue
// ---------------------------------------------------------------------------------------------------
static void clearCatalogue() {
  std::memset(levels, 0, sizeof levels);
  std::memset(levelModes, 0, sizeof levelModes);
  std::memset(levelModeOrdinals, 0, sizeof levelModeOrdinals);
}

// File modes 7 and 8 swap places in the game; everything else keeps its number.
static int mapFileMode(int fileMode) {
  if (fileMode == 7) return 8;
  if (fileMode == 8) return 7;
  return fileMode;
}

// The file is outside input: values are held to what the game can use, so that sums, products and
// the layers' +1 never overflow. A layer code keeps the file's value plus 1, the file's -1 being 0.
constexpr int MAX_LAYER_CODE = 99999;
constexpr int MAX_LEVEL_COUNT = 99999;  // moves, customers, zombies, item kinds
static int readLayerCode(const pf::Stream& in) { return std::clamp(pf::readInt(in), -1, MAX_LAYER_CODE - 1) + 1; }
static int readCount(const pf::Stream& in, int most) { return std::clamp(pf::readInt(in), 0, most); }

// The file is checked for its full length before a single level is read: a short file would
// otherwise leave a half-filled table that looks like levels. On any failure the table stays
// empty and levelCatalogueError says what is wrong, so the start-up code can show it and stop.
bool loadLevelCatalogue() {
  clearCatalogue();
  levelCatalogueError.clear();
  const std::string path = levelCatalogueFolder + LEVEL_FILE_NAME;
  pf::Stream in = pf::readFile(path);
  if (!in) {
    levelCatalogueError = "level file missing: " + path;
    pf::print(levelCatalogueError);
    return false;
  }
  long size = pf::bytesLeft(in);
  if (size < LEVEL_FILE_BYTES) {
    levelCatalogueError = "level file truncated: " + path + " has " + std::to_string(size) +
                          " bytes, needs " + std::to_string(LEVEL_FILE_BYTES);
    pf::print(levelCatalogueError);
    return false;
  }

  for (int i = 0; i < LEVEL_FILE_HEADER_INTS; i++) pf::readInt(in);
  int ordinalCount[9] = {};  // by file mode; only 3, 7 and 8 are counted
  for (int l = 1; l <= FILE_LEVELS; l++) {
    LevelDef& d = levels[l];
    for (int i = 0; i < LEVEL_DESIGN_INTS; i++) pf::readInt(in);  // the design tool's own data
    for (int c = 1; c <= BOARD_COLUMNS; c++) {
      for (int r = 1; r <= BOARD_ROWS; r++) {
        d.cellLayer[c][r] = readLayerCode(in);
        d.chainLayer[c][r] = readLayerCode(in);
        d.contentLayer[c][r] = readLayerCode(in);
        d.wallLayer[c][r] = readLayerCode(in);
      }
    }
    d.threeStarMoves = readCount(in, MAX_LEVEL_COUNT);
    d.twoStarMoves = readCount(in, MAX_LEVEL_COUNT);
    d.reservedLvlA = pf::readInt(in);
    d.reservedLvlB = pf::readInt(in);
    int fileMode = pf::readInt(in);
    d.mode = mapFileMode(fileMode);
    if (fileMode == 3 || fileMode == 7 || fileMode == 8) d.modeOrdinal = ++ordinalCount[fileMode];
    d.customerTarget = readCount(in, MAX_LEVEL_COUNT);
    d.reservedLvlC = pf::readInt(in);
    d.reservedLvlD = pf::readInt(in);
    d.moveLimit = readCount(in, MAX_LEVEL_COUNT);
    pf::readInt(in);
    d.tmParam1 = readCount(in, MAX_LEVEL_COUNT);
    d.tmParam2 = readCount(in, MAX_LEVEL_COUNT);
    d.tmParam3 = readCount(in, MAX_LEVEL_COUNT);
    d.tmParam4 = readCount(in, MAX_LEVEL_COUNT);
    d.colourCount = readCount(in, MAX_LEVEL_COUNT);
    pf::readInt(in);
    levelModes[l] = d.mode;
    levelModeOrdinals[l] = d.modeOrdinal;
  }
  return true;
}

const LevelDef& levelDef(int level) {
  static const LevelDef empty{};
  if (level < 0 || level > MAX_LEVELS) return empty;
  return levels[level];
}

int levelModeOf(int level) {
  if (level < 0 || level > MAX_MODE_LEVELS) return 0;
  return levelModes[level];
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Progress
// ---------------------------------------------------------------------------------------------------
// Gives up an unfinished level: its counters and customers go, moves and money stay.
void reset_player_data_for_new_level() {
  pf::print("reset_player_data_for_new_level()");
  PlayerProfile* p = currentProfile();
  if (p) {
    p->groundCountB = 0;
    p->levelSaved = 0;
    p->levelSeconds = 0;
    p->groundCountA = 0;
    for (int c = 1; c <= CUSTOMER_SLOTS; c++) {
      p->customerCode[c] = 0;
      for (int w = 1; w <= CUSTOMER_WISHES; w++) {
        p->wishKind[c][w] = 0;
        p->wishReserved[c][w] = 0;
        p->wishSpare[c][w] = 0;
        p->wishLevel[c][w] = 0;
      }
      p->customerSpareA[c] = 0;
      p->customerSpareB[c] = 0;
      p->customerSpareC[c] = 0;
      p->customerLook[c] = 0;
      p->customerSpareD[c] = 0;
      p->customerX[c] = 0;
      p->customerY[c] = 0;
    }
    p->customersServed = 0;
    p->levelSeconds = 0;
  }
  levelEndKind = 0;
}

void go_to(int level) {
  (void)level;  // the caller has put it in playLevel
  specialReplay = 0;
  pf::print("go_to(): solitaire_special=" + std::to_string(specialReplay) + " ,level: " +
            std::to_string(playLevel));
  requestScreen(SCREEN_LEVEL, 0, 0);
}

int stageOfPlayer() {
  const PlayerProfile* p = currentProfile();
  return p ? p->nextLevel / 12 + 1 : 0;
}

int frontierOfPlayer() {
  const PlayerProfile* p = currentProfile();
  return p ? p->nextLevel : 0;
}

int stageOfLevel(int level) {
  if (!currentProfile()) return 0;
  return level / 12 + 1;
}

int mapPageOfLevel(int level) {
  if (level < 1 || level > MAP_LAST_LEVEL) return 0;
  return (level - 1) / MAP_PAGE_LEVELS + 1;
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Dump
// ---------------------------------------------------------------------------------------------------
static void dumpLayer(JsonWriter& j, const char* name, const int (&layer)[BOARD_COLUMNS + 1][BOARD_ROWS + 1]) {
  j.beginArray(name);
  for (int c = 1; c <= BOARD_COLUMNS; c++) {
    if (c > 1) j.out += ',';
    j.out += '[';
    for (int r = 1; r <= BOARD_ROWS; r++) {
      if (r > 1) j.out += ',';
      j.out += std::to_string(layer[c][r]);
    }
    j.out += ']';
  }
  j.endArray();
}

void dumpLevelState(JsonWriter& j) {
  j.field("playLevel", playLevel);
  if (!levelCatalogueError.empty()) j.field("levelCatalogueError", levelCatalogueError);
  const LevelDef& d = levelDef(levelNumber);
  j.beginObject("level");
  j.field("number", levelNumber);
  j.field("threeStarMoves", d.threeStarMoves);
  j.field("twoStarMoves", d.twoStarMoves);
  j.field("reservedLvlA", d.reservedLvlA);
  j.field("reservedLvlB", d.reservedLvlB);
  j.field("mode", d.mode);
  j.field("modeOrdinal", d.modeOrdinal);
  j.field("customerTarget", d.customerTarget);
  j.field("reservedLvlC", d.reservedLvlC);
  j.field("reservedLvlD", d.reservedLvlD);
  j.field("moveLimit", d.moveLimit);
  j.field("tmParam1", d.tmParam1);
  j.field("tmParam2", d.tmParam2);
  j.field("tmParam3", d.tmParam3);
  j.field("tmParam4", d.tmParam4);
  j.field("colourCount", d.colourCount);
  dumpLayer(j, "cellLayer", d.cellLayer);
  dumpLayer(j, "chainLayer", d.chainLayer);
  dumpLayer(j, "contentLayer", d.contentLayer);
  dumpLayer(j, "wallLayer", d.wallLayer);
  j.endObject();
}
