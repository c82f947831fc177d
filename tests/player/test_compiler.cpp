// The level compiler: broken sources are refused with file, line and reason; a good source reaches
// the catalogue with every layer code intact; the real catalogue passes all rules and loads.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "levelc.h"
#include "levels_fixture.h"
#include "player/levels.h"
#include "support/support.h"

#ifndef PALMORA_LEVELC
#error "the level tests need the path of levelc (tools/levelc/CMakeLists.txt provides it)"
#endif

namespace {
struct RunResult {
  int exitCode = -1;
  std::string output;
};

RunResult runLevelc(const std::string& args) {
  RunResult result;
  result.exitCode = support::runProgram(std::string(PALMORA_LEVELC) + " " + args, result.output);
  return result;
}

const std::string FIXTURES = std::string(PALMORA_FIXTURES_DIR) + "/levels/";
// The game's own level sources, parsed and each checked on its own.
void parseRealSources(std::vector<levelc::LevelSource>& real) {
  namespace fs = std::filesystem;
  levelc::Diagnostics parsed;
  std::vector<std::string> files;
  for (const auto& e : fs::directory_iterator(std::string(PALMORA_SOURCE_DIR) + "/content-src/levels"))
    if (e.path().extension() == ".level") files.push_back(e.path().string());
  std::sort(files.begin(), files.end());
  for (const std::string& f : files) {
    real.emplace_back();
    ASSERT_TRUE(levelc::parseLevelFile(f, real.back(), parsed));
    levelc::checkLevel(real.back(), parsed);
  }
  ASSERT_TRUE(parsed.ok()) << parsed.errors.front();
  ASSERT_EQ(real.size(), size_t(FILE_LEVELS));
}

// Level 1's cells for another level: all of them sand (nothing alike, the same footprint), or every
// sandEvery-th of them.
void onLevelOnesCells(std::vector<levelc::LevelSource>& all, levelc::LevelSource& l, int sandEvery) {
  int n = 0;
  for (int c = 1; c <= BOARD_COLUMNS; c++)
    for (int r = 1; r <= BOARD_ROWS; r++) {
      const int one = all[0].cells[c][r];
      l.cells[c][r] = one;
      l.chains[c][r] = l.content[c][r] = l.walls[c][r] = 0;
      if (isCellCode(one) && n++ % sandEvery == 0) l.cells[c][r] = CELL_CODE_SAND;
    }
}

// Lays a five-bomb out on the level's first cell, in chains if asked.
void layOutBomb(levelc::LevelSource& l, bool chained) {
  for (int r = 1; r <= BOARD_ROWS; r++)
    for (int c = 1; c <= BOARD_COLUMNS; c++)
      if (isCellCode(l.cells[c][r])) {
        l.hasLayer[levelc::LAYER_ITEMS] = true;
        l.items[c][r] = KIND_FIVE_BOMB;
        if (chained) l.chains[c][r] = CHAIN_CODE_FIRST;
        return;
      }
}

}  // namespace

TEST(LevelCompiler, RefusesBrokenSourcesWithFileLineAndReason) {
  struct Case {
    const char* file;
    int line;
    const char* reason;
  };
  const Case cases[] = {
      {"unknown_code", 9, "unknown cells code 'x' at column 9"},
      {"stars_order", 5, "three-star moves <= two-star moves"},
      {"short_map", 7, "needs 15 rows"},
      {"second_blocker", 43, "second ice, stone or chain"},
      {"collectable_stone", 24, "no way down"},
      {"guests_missing", 6, "no customer stands on the board"},
      {"items_line", 25, "line of three at column 7, row 2"},
      {"tm_types", 3, "item types must be 3..6"},
      {"no_goal", 2, "nothing to do"},
      {"wall_off_board", 26, "has no cell under it"},
      {"bad_legend", 7, "a customer code is 100 or more"},
      {"chain_unreachable", 29, "the cell at column 9, row 5 can never receive a piece"},
      {"moves_over_60", 4, "moves must be 5..60"},
      {"no_one_star", 5, "a slow win earns one star"},
      {"warmup_too_long", 4, "warmup must be 0..half the zombies"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::string path = FIXTURES + "bad/" + c.file + ".level";
    RunResult r = runLevelc("--check " + path);
    EXPECT_EQ(r.exitCode, 1);
    std::string expected = path + ":" + std::to_string(c.line) + ": ";
    EXPECT_NE(r.output.find(expected), std::string::npos) << r.output;
    EXPECT_NE(r.output.find(c.reason), std::string::npos) << r.output;
  }
}

class CompiledFixture : public DataFolder {};

TEST_F(CompiledFixture, EveryLayerCodeReachesTheCatalogue) {
  RunResult r = runLevelc("--partial " + FIXTURES + "good " + dir);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  ASSERT_TRUE(loadLevelCatalogue()) << levelCatalogueError;

  const LevelDef& l = levels[1];
  EXPECT_EQ(l.mode, 2);
  EXPECT_EQ(l.colourCount, 5);
  EXPECT_EQ(l.moveLimit, 30);
  EXPECT_EQ(l.threeStarMoves, 12);
  EXPECT_EQ(l.twoStarMoves, 20);
  EXPECT_EQ(l.customerTarget, 4);
  EXPECT_EQ(l.reservedLvlA + l.reservedLvlB + l.reservedLvlC + l.reservedLvlD, 11 + 12 + 13 + 14);
  EXPECT_TRUE(levelIsFinale(1));
  EXPECT_FALSE(levelIsFinale(97));
  EXPECT_EQ(levels[98].tmParam1, 8);
  EXPECT_EQ(levels[98].tmWarmUp, 2);
  struct Code {
    const char* what;
    int value, expected;
  };
  const Code codes[] = {
      {"no cell", l.cellLayer[1][1], 0},
      {"plain cell", l.cellLayer[7][1], 1},
      {"zombie guest", l.cellLayer[5][2], 205},
      {"picky guest", l.cellLayer[14][2], 303},
      {"sand", l.cellLayer[8][3], 7},
      {"moss", l.cellLayer[9][3], 5},
      {"chocolate", l.cellLayer[10][3], 3},
      {"water", l.cellLayer[11][3], 4},
      {"ground 5", l.cellLayer[8][4], 6},
      {"double chain", l.chainLayer[7][5], 4},
      {"no chain", l.chainLayer[8][5], 0},
      {"collectable", l.contentLayer[8][1], 10},
      {"ice", l.contentLayer[8][6], 2},
      {"stone 2", l.contentLayer[9][6], 8},
      {"wood", l.contentLayer[10][6], 4},
      {"stone 1", l.contentLayer[11][6], 7},
      {"walls top right left", l.wallLayer[8][6], 1012},
      {"no wall", l.wallLayer[9][6], 0},
  };
  for (const Code& c : codes) EXPECT_EQ(c.value, c.expected) << c.what;

  // A raw file mode 7 is the game's 8; unlisted levels are empty.
  EXPECT_EQ(levels[97].mode, 8);
  EXPECT_EQ(levels[97].modeOrdinal, 1);
  EXPECT_EQ(levels[97].tmParam1, 10);
  EXPECT_EQ(levels[2].mode, 0);
  EXPECT_EQ(levels[2].cellLayer[7][1], 0);

  // The items file names pieces by the slots the game gives them: the smasher on the first piece,
  // the collectable's kind on its top cell (a new top-row slot), floors under the lowest cells, and
  // nothing under the chain, where the game empties the run.
  std::ifstream f(dir + "levels/items1.ite", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  ASSERT_EQ(bytes.size(), 800u);
  auto kind = [&](int slot) {
    uint32_t u = 0;
    for (int b = 0; b < 4; b++) u |= uint32_t(uint8_t(bytes[4 * (slot - 1) + b])) << (8 * b);
    return int32_t(u);
  };
  EXPECT_EQ(kind(1), 19);
  EXPECT_EQ(kind(32), 13);
  EXPECT_EQ(kind(21), 0);
  EXPECT_EQ(kind(26), 999);
  EXPECT_EQ(kind(36), 0);
  for (int s = 2; s <= 20; s++) EXPECT_TRUE(kind(s) >= 1 && kind(s) <= 5) << "slot " << s;
}

TEST_F(CompiledFixture, AnIncompleteCatalogueIsRefused) {
  RunResult r = runLevelc(FIXTURES + "good " + dir);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.output.find("level 2 is missing"), std::string::npos) << r.output;
  EXPECT_FALSE(std::filesystem::exists(cataloguePath()));
}

// The hundred levels of the game: every rule holds (the compiler's own check, re-run from the sources)
// and the built catalogue loads with modes and numbers the level code can play.
TEST(RealCatalogue, PassesTheRulesAndLoads) {
  std::string scratch = std::filesystem::temp_directory_path() / "palmora-levels-real";
  RunResult r = runLevelc(std::string(PALMORA_SOURCE_DIR) + "/content-src/levels " + scratch);
  EXPECT_EQ(r.exitCode, 0) << r.output;
  std::filesystem::remove_all(scratch);

  ASSERT_TRUE(loadLevelCatalogue()) << levelCatalogueError;  // the game folder's data/levels
  int timeManagement = 0;
  for (int n = 1; n <= FILE_LEVELS; n++) {
    SCOPED_TRACE(n);
    const LevelDef& l = levels[n];
    ASSERT_TRUE(l.mode == MODE_MATCH3 || l.mode == MODE_TIME_MANAGEMENT);
    if (l.mode == MODE_TIME_MANAGEMENT) {
      timeManagement++;
      EXPECT_GT(n, 12);
      EXPECT_TRUE(l.tmParam2 >= 3 && l.tmParam2 <= 6);
      EXPECT_TRUE(l.tmParam4 >= 3 && l.tmParam4 <= 10);
      EXPECT_TRUE(l.tmParam3 >= 1 && l.tmParam3 <= l.tmParam4);
      EXPECT_GE(l.tmParam1, 1);
      continue;
    }
    int cells = 0;
    for (int c = 1; c <= BOARD_COLUMNS; c++)
      for (int row = 1; row <= BOARD_ROWS; row++) cells += l.cellLayer[c][row] >= 1 && l.cellLayer[c][row] <= 98;
    EXPECT_TRUE(cells >= 9 && cells <= 200) << cells;
    EXPECT_TRUE(l.colourCount >= 3 && l.colourCount <= 6);
    EXPECT_TRUE(l.threeStarMoves >= 1 && l.threeStarMoves <= l.twoStarMoves && l.twoStarMoves <= l.moveLimit);
  }
  EXPECT_GE(timeManagement, 4);
  // Limits a player feels: none reads as "no limit", a slow win still earns a star, and the map ends
  // on its finale.
  int limits = 0, match3 = 0;
  for (int n = 1; n <= 96; n++) {
    if (levels[n].mode != MODE_MATCH3) continue;
    EXPECT_LE(levels[n].moveLimit, 60) << n;
    EXPECT_LT(levels[n].twoStarMoves, levels[n].moveLimit) << n;
    limits += levels[n].moveLimit;
    match3++;
  }
  EXPECT_GE(limits, 25 * match3);
  EXPECT_LE(limits, 45 * match3);
  EXPECT_TRUE(levelIsFinale(96));
  // Gentle start: the first levels are short, small and use few colours.
  for (int n = 1; n <= 2; n++) {
    EXPECT_LE(levels[n].colourCount, 4);
    EXPECT_LE(levels[n].moveLimit, 25);
  }
  for (int n : {12, 39}) EXPECT_TRUE(std::filesystem::exists("data/levels/items" + std::to_string(n) + ".ite")) << n;
}

// The rules across the map's levels, run on the real sources with one level changed as a designer
// might slip: a piece under the panels or the pace button cannot be seen or clicked, and a board that
// repeats another's plays the same.
TEST(LevelCompiler, RefusesMapBoardsUnderTheControlsAndTwinBoards) {
  std::vector<levelc::LevelSource> real;
  ASSERT_NO_FATAL_FAILURE(parseRealSources(real));
  levelc::Diagnostics clean;
  levelc::checkCatalogue(real, "levels", clean);
  ASSERT_TRUE(clean.ok()) << clean.errors.front();

  // Level 7 (a board of rows 3..10, no help of its own) with one more cell, or with level 1's board.
  struct Case {
    const char* what;
    int column, row;  // a plain cell added there, 0 for level 1's whole board
    const char* reason;
  };
  const Case cases[] = {
      {"under the pace button", 10, 14, "the cell at column 10, row 14 lies under the pace label and its button"},
      {"on the bottom row, half off the screen", 18, 15, "lies under the bottom edge of the screen"},
      {"under the moves bar", 4, 1, "lies under the left top panel with the moves bar"},
      {"under the menu button", 18, 1, "lies under the right top panel with the menu button"},
      {"under the narrow canvas's menu button", 11, 1, "lies under the menu button (on the 1440-wide canvas)"},
      {"a copy of level 1's board", 0, 0, "% like level 1's"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<levelc::LevelSource> levels = real;
    levelc::LevelSource& seven = levels[6];
    ASSERT_EQ(seven.number, 7);
    if (c.column) {
      seven.cells[c.column][c.row] = CELL_CODE_PLAIN;
    } else {
      const levelc::LevelSource& one = levels[0];
      for (int col = 1; col <= BOARD_COLUMNS; col++)
        for (int row = 1; row <= BOARD_ROWS; row++) {
          seven.cells[col][row] = one.cells[col][row];
          seven.chains[col][row] = one.chains[col][row];
          seven.content[col][row] = one.content[col][row];
        }
    }
    levelc::Diagnostics diag;
    levelc::checkCatalogue(levels, "levels", diag);
    std::string where = seven.file + ":" + std::to_string(seven.rowLine[levelc::LAYER_CELLS][c.column ? c.row : 1]) + ": ";
    ASSERT_EQ(diag.errors.size(), 1u) << (diag.errors.empty() ? "no refusal" : diag.errors.back());
    EXPECT_EQ(diag.errors[0].rfind(where, 0), 0u) << diag.errors[0];
    EXPECT_NE(diag.errors[0].find(c.reason), std::string::npos) << diag.errors[0];
  }
}

// The campaign keeps surprising: no board repeats another's footprint or comes close to its layout,
// and only the map's last level is its finale. The real sources with one level changed.
TEST(LevelCompiler, RefusesTwinFootprintsNearTwinsAndAFinaleOffTheEnd) {
  std::vector<levelc::LevelSource> real;
  ASSERT_NO_FATAL_FAILURE(parseRealSources(real));
  struct Case {
    const char* what;
    int level;
    void (*change)(std::vector<levelc::LevelSource>&, levelc::LevelSource&);
    const char* reason;
  };
  const Case cases[] = {
      {"level 1's footprint in sand", 7, [](auto& all, auto& l) { onLevelOnesCells(all, l, 1); }, "the same footprint as level 1's"},
      {"level 1's board a quarter sand", 7, [](auto& all, auto& l) { onLevelOnesCells(all, l, 4); }, "% like level 1's ("},
      {"a finale half-way", 50, [](auto&, auto& l) { l.mapRole = MAP_ROLE_FINALE; }, "only the map's last level, 96, is the finale"},
      {"an unannounced last level", 96, [](auto&, auto& l) { l.mapRole = MAP_ROLE_ORDINARY; }, "level 96 ends the map: mark it 'finale'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<levelc::LevelSource> levels = real;
    levelc::LevelSource& changed = levels[c.level - 1];
    ASSERT_EQ(changed.number, c.level);
    c.change(levels, changed);
    levelc::Diagnostics diag;
    levelc::checkCatalogue(levels, "levels", diag);
    ASSERT_EQ(diag.errors.size(), 1u) << (diag.errors.empty() ? "no refusal" : diag.errors.back());
    EXPECT_EQ(diag.errors[0].rfind(changed.file + ":", 0), 0u) << diag.errors[0];
    EXPECT_NE(diag.errors[0].find(c.reason), std::string::npos) << diag.errors[0];
  }
}

TEST(LevelCompiler, LikenessCountsTheSamePlacesOverThePlacesEitherUses) {
  levelc::LevelSource a, b;
  for (int c = 1; c <= 10; c++) a.cells[c][3] = b.cells[c][3] = CELL_CODE_PLAIN;
  EXPECT_EQ(levelc::layoutLikeness(a, b), 100);
  b.cells[10][3] = CELL_CODE_SAND;  // 9 of 10 places the same
  EXPECT_EQ(levelc::layoutLikeness(a, b), 90);
  b.cells[11][3] = CELL_CODE_PLAIN;  // a place only b uses: 9 of 11
  EXPECT_EQ(levelc::layoutLikeness(a, b), 81);
  b.content[1][3] = CONTENT_ICE;  // 8 of 11
  EXPECT_EQ(levelc::layoutLikeness(a, b), 72);
}

// Collectables are a goal of their own, and every new thing waits for the level that introduces it:
// the real sources with one level changed as a designer might slip.
TEST(LevelCompiler, CollectablesAreAGoalAndEachNewThingWaitsForItsLevel) {
  RunResult alone = runLevelc("--check " + FIXTURES + "collectables_only.level");
  EXPECT_EQ(alone.exitCode, 0) << alone.output;

  std::vector<levelc::LevelSource> real;
  ASSERT_NO_FATAL_FAILURE(parseRealSources(real));
  struct Case {
    const char* what;
    int level;
    void (*change)(levelc::LevelSource&);
    const char* reason;
  };
  const Case cases[] = {
      {"a treasure on page 1", 7, [](levelc::LevelSource& l) { l.content[8][3] = CONTENT_FIRST_COLLECTABLE; },
       "collectables appear before level 25, whose help explains them"},
      {"a chain on page 1", 7, [](levelc::LevelSource& l) { l.chains[8][10] = CHAIN_CODE_FIRST; },
       "chains appear before level 13"},
      {"a double chain on page 2", 13, [](levelc::LevelSource& l) {
         for (int c = 1; c <= BOARD_COLUMNS; c++)
           for (int r = 1; r <= BOARD_ROWS; r++)
             if (isChainCode(l.chains[c][r])) l.chains[c][r] = CHAIN_CODE_LAST;
       }, "double chains appear before level 49, which teaches them"},
      {"six colours on page 5", 50, [](levelc::LevelSource& l) { l.colours = 6; }, "six colours appear before level 61"},
      {"the teaching level without its twist", 61, [](levelc::LevelSource& l) { l.colours = 5; },
       "level 61 teaches six colours but has none"},
      {"a board under the treasure sign", 25, [](levelc::LevelSource& l) { l.cells[12][1] = CELL_CODE_PLAIN; },
       "lies under the collectables counter"},
      {"a bomb laid out on page 6", 62, [](levelc::LevelSource& l) { layOutBomb(l, false); },
       "bombs laid out on the board appear before level 74, which teaches them"},
      {"a chained bomb on page 7", 80, [](levelc::LevelSource& l) { layOutBomb(l, true); },
       "chained bombs appear before level 86, which teaches them"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<levelc::LevelSource> levels = real;
    levelc::LevelSource& changed = levels[c.level - 1];
    ASSERT_EQ(changed.number, c.level);
    c.change(changed);
    levelc::Diagnostics diag;
    levelc::checkCatalogue(levels, "levels", diag);
    ASSERT_EQ(diag.errors.size(), 1u) << (diag.errors.empty() ? "no refusal" : diag.errors.back());
    EXPECT_EQ(diag.errors[0].rfind(changed.file + ":", 0), 0u) << diag.errors[0];
    EXPECT_NE(diag.errors[0].find(c.reason), std::string::npos) << diag.errors[0];
  }
}
