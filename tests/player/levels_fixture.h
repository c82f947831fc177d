// Catalogue files written byte by byte, independent of the compiler, and a scratch data folder.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "player/levels.h"
#include "support/support.h"

// A whole catalogue as the integers of the file, with helpers that address a level's fields.
struct RawCatalogue {
  std::vector<int32_t> ints = std::vector<int32_t>(LEVEL_FILE_INTS, 0);

  static size_t levelBase(int level) { return LEVEL_FILE_HEADER_INTS + size_t(level - 1) * LEVEL_RECORD_INTS; }
  // Layer k (0 cell, 1 chain, 2 content, 3 wall) of (c, r), as the file holds it.
  int32_t& layer(int level, int c, int r, int k) {
    return ints[levelBase(level) + 208 + size_t((c - 1) * BOARD_ROWS + (r - 1)) * 4 + k];
  }
  // The numbers after the layers, in file order: 0 three-star moves .. 15 the last ignored integer.
  int32_t& tail(int level, int i) { return ints[levelBase(level) + 208 + 1200 + i]; }

  void write(const std::string& path, size_t bytes = LEVEL_FILE_BYTES) const {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::string out;
    for (int32_t v : ints) {
      uint32_t u = static_cast<uint32_t>(v);
      for (int b = 0; b < 4; b++) out.push_back(static_cast<char>((u >> (8 * b)) & 0xFF));
    }
    out.resize(bytes);
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(out.data(), std::streamsize(out.size()));
  }
};

class DataFolder : public ::testing::Test {
 protected:
  std::string dir;  // with trailing "/", as levelCatalogueFolder has it
  std::string savedFolder;

  void SetUp() override {
    dir = support::makeScratchFolder("levels");
    ASSERT_FALSE(dir.empty());
    savedFolder = levelCatalogueFolder;
    levelCatalogueFolder = dir;
  }
  void TearDown() override {
    levelCatalogueFolder = savedFolder;
    support::removeScratchFolder(dir);
  }
  std::string cataloguePath() const { return dir + "levels/levels.lvl"; }
};
