// settings.txt in the user folder.
#include "core/settings.h"
#include "fuzz_util.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = (fuzzutil::quietLog(), true);
  (void)ready;
  userPath = fuzzutil::scratch();
  fuzzutil::put(userPath + "settings.txt", data, size);
  loadsettings();
  // currentPlayer read from the file must land in -1 to 15; anything outside aborts, which the
  // fuzzer reports as a crash.
  if (currentPlayer < -1 || currentPlayer > 15) std::abort();
  return 0;
}
