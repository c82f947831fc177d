// The level compiler against the game, over every shipped level: each source passes the compiler's
// checks, and the board the game prepares from the compiled catalogue has the cells, piece slots,
// positions and kinds the compiler's model of that preparation predicts. The items files and the
// tutorials name pieces by those slots, so a drift between the two would put pieces in wrong places.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/frame.h"
#include "core/settings.h"
#include "levelc.h"
#include "match3/board.h"
#include "player/levels.h"
#include "player/profile.h"

namespace {

std::vector<std::string> shippedSources() {
  std::vector<std::string> files;
  const std::filesystem::path dir = std::filesystem::path(PALMORA_SOURCE_DIR) / "content-src" / "levels";
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().extension() == ".level") files.push_back(e.path().string());
  std::sort(files.begin(), files.end());
  return files;
}

// What differs between the compiler's prepared board and the game's, "" when they agree.
std::string difference(const levelc::LevelSource& l, const levelc::PreparedBoard& b) {
  int cells = 0;
  for (int c = 1; c <= MAX_BOARD_CELLS; c++) cells += boardCells[c].active ? 1 : 0;
  if (cells != b.cellCount)
    return std::to_string(cells) + " cells in the game, " + std::to_string(b.cellCount) + " in the compiler";
  for (int s = 1; s <= MAX_BOARD_PIECES; s++) {
    const BoardPiece& p = boardPieces[s];
    const int want = b.kind[s];
    const std::string slot = "slot " + std::to_string(s) + ": ";
    if (want == 0) {
      if (p.kind != 0) return slot + "the game has kind " + std::to_string(p.kind) + ", the compiler none";
      continue;
    }
    if (p.x != b.x[s] || p.y != b.y[s])
      return slot + "the game has (" + std::to_string(p.x) + ", " + std::to_string(p.y) + "), the compiler (" +
             std::to_string(b.x[s]) + ", " + std::to_string(b.y[s]) + ")";
    const int item = l.itemKinds.empty() ? 0 : l.itemKinds[s];
    bool agree = want != KIND_FIRST_COLOUR ? p.kind == want : item > 0 ? p.kind == item : isColour(p.kind);
    if (!agree)
      return slot + "the game has kind " + std::to_string(p.kind) + ", the compiler " + std::to_string(want) +
             (item > 0 ? " with item " + std::to_string(item) : "");
  }
  return "";
}

TEST(LevelFormat, EveryShippedLevelIsPreparedAlikeByTheGameAndTheCompiler) {
  const std::vector<std::string> files = shippedSources();
  ASSERT_GE(files.size(), size_t(FILE_LEVELS));

  const std::string savedFolder = levelCatalogueFolder;
  levelCatalogueFolder = std::string(PALMORA_GAME_DIR) + "/data/";
  ASSERT_TRUE(loadLevelCatalogue()) << levelCatalogueError;
  resetProfile(1);
  profiles[1].name = "Tester";
  profiles[1].difficulty = 1;
  currentPlayer = 1;

  int boards = 0;
  for (const std::string& f : files) {
    levelc::Diagnostics diag;
    levelc::LevelSource l;
    ASSERT_TRUE(levelc::parseLevelFile(f, l, diag)) << f;
    levelc::checkLevel(l, diag);
    EXPECT_TRUE(diag.ok()) << diag.errors.front();
    if (l.mode != FILE_MODE_MATCH3) continue;

    levelc::PreparedBoard b;
    levelc::prepareBoard(l, b);
    levelNumber = l.number;
    profiles[1].levelSaved = 0;
    preparelevelmatch3();
    EXPECT_EQ(difference(l, b), "") << f;
    boards++;
  }
  EXPECT_GE(boards, FILE_LEVELS / 2) << "the match-three levels were compared";

  levelCatalogueFolder = savedFolder;
  currentPlayer = -1;
}

}  // namespace
