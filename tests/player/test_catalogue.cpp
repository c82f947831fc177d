// Loading the level catalogue: where each number of the file lands, the +1 of the layers, the mode
// mapping, and the refusal of a missing or short file.
#include <gtest/gtest.h>

#include "core/dump.h"
#include "level/level.h"
#include "levels_fixture.h"
#include "player/levels.h"

using CatalogueLoad = DataFolder;

TEST_F(CatalogueLoad, LayersAreStoredPlusOneAtTheirColumnAndRow) {
  RawCatalogue raw;
  for (int c = 1; c <= BOARD_COLUMNS; c++)
    for (int r = 1; r <= BOARD_ROWS; r++)
      for (int k = 0; k < 4; k++) raw.layer(1, c, r, k) = -1;
  raw.layer(1, 1, 1, 0) = 0;      // a plain cell
  raw.layer(1, 3, 2, 0) = 204;    // a zombie guest with 5 wishes, column 3 row 2
  raw.layer(1, 2, 3, 0) = 6;      // sand, column 2 row 3: rows must not be swapped with columns
  raw.layer(1, 20, 15, 1) = 3;    // the last cell of the board: double chain
  raw.layer(1, 20, 15, 2) = 8;    // stone with three hits
  raw.layer(1, 20, 15, 3) = 1011; // walls top, right and left
  raw.layer(100, 7, 9, 2) = 12;   // last level: a collectable
  raw.write(cataloguePath());

  ASSERT_TRUE(loadLevelCatalogue());
  EXPECT_EQ(levelCatalogueError, "");
  const LevelDef& l = levels[1];
  EXPECT_EQ(l.cellLayer[1][1], 1);
  EXPECT_EQ(l.cellLayer[1][2], 0);  // -1 in the file
  EXPECT_EQ(l.cellLayer[3][2], 205);
  EXPECT_EQ(l.cellLayer[2][3], 7);
  EXPECT_EQ(l.cellLayer[3][3], 0);
  EXPECT_EQ(l.chainLayer[20][15], 4);
  EXPECT_EQ(l.contentLayer[20][15], 9);
  EXPECT_EQ(l.wallLayer[20][15], 1012);
  EXPECT_EQ(l.chainLayer[1][1], 0);
  EXPECT_EQ(levels[100].contentLayer[7][9], 13);
  EXPECT_EQ(levels[100].contentLayer[7][8], 1);  // 0 in the file
}

TEST_F(CatalogueLoad, NumbersAfterTheLayersLandInTheirFields) {
  RawCatalogue raw;
  for (int level : {1, 57, 100}) {
    for (int i = 0; i < 16; i++) raw.tail(level, i) = level * 100 + i;
    raw.tail(level, 4) = 2;  // mode
  }
  raw.write(cataloguePath());

  ASSERT_TRUE(loadLevelCatalogue());
  for (int level : {1, 57, 100}) {
    SCOPED_TRACE(level);
    const LevelDef& l = levels[level];
    int b = level * 100;
    EXPECT_EQ(l.threeStarMoves, b + 0);
    EXPECT_EQ(l.twoStarMoves, b + 1);
    EXPECT_EQ(l.reservedLvlA, b + 2);
    EXPECT_EQ(l.reservedLvlB, b + 3);
    EXPECT_EQ(l.mode, 2);
    EXPECT_EQ(l.customerTarget, b + 5);
    EXPECT_EQ(l.reservedLvlC, b + 6);
    EXPECT_EQ(l.reservedLvlD, b + 7);
    EXPECT_EQ(l.moveLimit, b + 8);
    EXPECT_EQ(l.tmParam1, b + 10);
    EXPECT_EQ(l.tmParam2, b + 11);
    EXPECT_EQ(l.tmParam3, b + 12);
    EXPECT_EQ(l.tmParam4, b + 13);
    EXPECT_EQ(l.colourCount, b + 14);
  }
}

// The file is outside input: layer codes and counts are held to what the game can use, so that
// the +1 and the difficulty's bonus cannot overflow.
TEST_F(CatalogueLoad, ExtremeValuesAreClampedAtTheReader) {
  RawCatalogue raw;
  raw.layer(1, 1, 1, 0) = INT32_MAX;
  raw.layer(1, 2, 1, 1) = INT32_MIN;
  raw.layer(1, 3, 1, 2) = 4711;
  raw.tail(1, 8) = INT32_MAX;  // move limit
  raw.tail(1, 0) = -5;         // three-star moves
  raw.tail(1, 14) = INT32_MIN; // colours
  raw.write(cataloguePath());
  ASSERT_TRUE(loadLevelCatalogue());
  EXPECT_EQ(levels[1].cellLayer[1][1], 99999);
  EXPECT_EQ(levels[1].chainLayer[2][1], 0);
  EXPECT_EQ(levels[1].contentLayer[3][1], 4712) << "ordinary codes are untouched";
  EXPECT_EQ(levels[1].moveLimit, 99999);
  EXPECT_EQ(levels[1].threeStarMoves, 0);
  EXPECT_EQ(levels[1].colourCount, 0);
}

TEST_F(CatalogueLoad, ModesSevenAndEightSwapAndOrdinalsCountPerFileMode) {
  struct Case {
    int level, fileMode, mode, ordinal;
  };
  const Case cases[] = {
      {1, 2, 2, 0}, {2, 3, 3, 1}, {3, 7, 8, 1}, {4, 8, 7, 1}, {5, 3, 3, 2}, {6, 6, 6, 0},
      {7, 8, 7, 2}, {8, 1, 1, 0}, {9, 7, 8, 2}, {10, 4, 4, 0}, {11, 5, 5, 0}, {100, 3, 3, 3},
  };
  RawCatalogue raw;
  for (const Case& c : cases) raw.tail(c.level, 4) = c.fileMode;
  raw.write(cataloguePath());

  ASSERT_TRUE(loadLevelCatalogue());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    EXPECT_EQ(levels[c.level].mode, c.mode);
    EXPECT_EQ(levels[c.level].modeOrdinal, c.ordinal);
    EXPECT_EQ(levelModeOf(c.level), c.mode);
  }
  // Room beyond the file stays empty, and numbers outside the tables are answered safely.
  EXPECT_EQ(levels[150].mode, 0);
  EXPECT_EQ(levelModeOf(200), 0);
  EXPECT_EQ(levelModeOf(201), 0);
  EXPECT_EQ(levelModeOf(-1), 0);
  EXPECT_EQ(levelDef(151).mode, 0);
  EXPECT_EQ(levelDef(-5).moveLimit, 0);
}

TEST_F(CatalogueLoad, MissingOrShortFileIsReportedAndLeavesNoLevels) {
  RawCatalogue good;
  good.tail(1, 4) = 2;
  good.tail(1, 8) = 25;
  good.write(cataloguePath());
  ASSERT_TRUE(loadLevelCatalogue());
  ASSERT_EQ(levels[1].moveLimit, 25);

  // One byte short: the last level would be half read.
  good.write(cataloguePath(), LEVEL_FILE_BYTES - 1);
  EXPECT_FALSE(loadLevelCatalogue());
  EXPECT_NE(levelCatalogueError.find("truncated"), std::string::npos) << levelCatalogueError;
  EXPECT_NE(levelCatalogueError.find("levels.lvl"), std::string::npos) << levelCatalogueError;
  EXPECT_NE(levelCatalogueError.find(std::to_string(LEVEL_FILE_BYTES - 1)), std::string::npos);
  EXPECT_EQ(levels[1].moveLimit, 0);
  EXPECT_EQ(levels[1].mode, 0);

  good.write(cataloguePath(), 0);
  EXPECT_FALSE(loadLevelCatalogue());
  EXPECT_NE(levelCatalogueError.find("truncated"), std::string::npos) << levelCatalogueError;

  std::filesystem::remove(cataloguePath());
  EXPECT_FALSE(loadLevelCatalogue());
  EXPECT_NE(levelCatalogueError.find("missing"), std::string::npos) << levelCatalogueError;
  EXPECT_NE(levelCatalogueError.find("levels.lvl"), std::string::npos) << levelCatalogueError;

  // A good file afterwards clears the error again.
  good.write(cataloguePath());
  EXPECT_TRUE(loadLevelCatalogue());
  EXPECT_EQ(levelCatalogueError, "");
}

TEST_F(CatalogueLoad, DumpShowsPlayLevelAndTheLevelInPlayUnderTheirNames) {
  RawCatalogue raw;
  raw.tail(3, 4) = 6;
  raw.tail(3, 10) = 12;  // tmParam1
  raw.layer(3, 2, 1, 0) = 104;
  raw.write(cataloguePath());
  ASSERT_TRUE(loadLevelCatalogue());
  playLevel = 4;
  levelNumber = 3;

  JsonWriter j;
  j.beginObject(nullptr);
  dumpLevelState(j);
  j.endObject();
  EXPECT_NE(j.out.find("\"playLevel\":4"), std::string::npos);
  EXPECT_NE(j.out.find("\"mode\":6"), std::string::npos);
  EXPECT_NE(j.out.find("\"tmParam1\":12"), std::string::npos);
  // cellLayer is [column][row], +1 as stored: column 2 starts with row 1's 105.
  EXPECT_NE(j.out.find("\"cellLayer\":[[1,1,1,1,1,1,1,1,1,1,1,1,1,1,1],[105,"), std::string::npos) << j.out.substr(0, 400);
  EXPECT_EQ(j.out.find(",,"), std::string::npos);
  EXPECT_EQ(j.out.find("[,"), std::string::npos);
}
