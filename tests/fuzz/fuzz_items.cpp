// An items file of a single level, "levels/items1.ite".
#include "fuzz_util.h"
#include "level/level.h"
#include "match3/board.h"
#include "player/levels.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Runs once per process: silences logging and points the catalogue folder at scratch, which
  // every later input reuses.
  static bool ready = [] {
    fuzzutil::quietLog();
    levelCatalogueFolder = fuzzutil::scratch();
    return true;
  }();
  (void)ready;
  fuzzutil::put(levelCatalogueFolder + "levels/items1.ite", data, size);
  // Level 1 matches the items1.ite name the input is written under.
  levelNumber = 1;
  loadItemsLevel();
  return 0;
}
