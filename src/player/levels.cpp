// Level catalogue and progress. See levels.h.
//
// [SECTION] Catalogue: tables, loading
// [SECTION] Progress: stages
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

// What the dump writes of a catalogue entry; a member missing here stops the build. The four layers
// are written by hand, as columns of rows.
constexpr RecordField LEVEL_DEF_FIELDS[] = {
    byHand(RECORD_FIELD(LevelDef, cellLayer)),    byHand(RECORD_FIELD(LevelDef, chainLayer)),
    byHand(RECORD_FIELD(LevelDef, contentLayer)), byHand(RECORD_FIELD(LevelDef, wallLayer)),
    RECORD_FIELD(LevelDef, threeStarMoves),       RECORD_FIELD(LevelDef, twoStarMoves),
    RECORD_FIELD(LevelDef, reservedLvlA),         RECORD_FIELD(LevelDef, reservedLvlB),
    RECORD_FIELD(LevelDef, mode),                 RECORD_FIELD(LevelDef, modeOrdinal),
    RECORD_FIELD(LevelDef, customerTarget),       RECORD_FIELD(LevelDef, reservedLvlC),
    RECORD_FIELD(LevelDef, reservedLvlD),         RECORD_FIELD(LevelDef, moveLimit),
    RECORD_FIELD(LevelDef, tmParam1),             RECORD_FIELD(LevelDef, tmParam2),
    RECORD_FIELD(LevelDef, tmParam3),             RECORD_FIELD(LevelDef, tmParam4),
    RECORD_FIELD(LevelDef, colourCount),
};
static_assert(recordBytes(LEVEL_DEF_FIELDS) == sizeof(LevelDef));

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
  j.record(LEVEL_DEF_FIELDS, d);
  dumpLayer(j, "cellLayer", d.cellLayer);
  dumpLayer(j, "chainLayer", d.chainLayer);
  dumpLayer(j, "contentLayer", d.contentLayer);
  dumpLayer(j, "wallLayer", d.wallLayer);
  j.endObject();
}
