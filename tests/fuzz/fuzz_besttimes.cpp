// besttimes.ppp in the user folder.
#include "core/settings.h"
#include "fuzz_util.h"
#include "player/besttimes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = (fuzzutil::quietLog(), true);
  (void)ready;
  // The input becomes the best-times file in the scratch user folder; logging is silenced once, by
  // the static.
  userPath = fuzzutil::scratch();
  fuzzutil::put(bestTimesPath(), data, size);
  loadBestTimes(0);
  return 0;
}
