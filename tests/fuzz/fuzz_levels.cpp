// The level catalogue, and a match-three board built from it. The input is the start of the file;
// the rest of its fixed length is filled with the file's "nothing here" (-1), so that short inputs
// reach the level records instead of stopping at the length check.
#include <algorithm>
#include <vector>

#include "core/settings.h"
#include "fuzz_util.h"
#include "level/level.h"
#include "match3/board.h"
#include "player/levels.h"
#include "player/profile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = [] {
    fuzzutil::quietLog();
    userPath = fuzzutil::scratch();
    levelCatalogueFolder = fuzzutil::scratch();
    return true;
  }();
  (void)ready;
  std::vector<uint8_t> file(data, data + std::min<size_t>(size, size_t(LEVEL_FILE_BYTES)));
  file.resize(size_t(LEVEL_FILE_BYTES), 0xFF);
  fuzzutil::put(levelCatalogueFolder + LEVEL_FILE_NAME, file.data(), file.size());
  if (!loadLevelCatalogue()) return 0;
  resetProfile(1);
  currentPlayer = 1;
  profiles[1].difficulty = 1 + (size % 3);
  levelNumber = 1 + int(size % 3);
  preparelevelmatch3();
  return 0;
}
