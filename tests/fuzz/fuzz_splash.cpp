// The intro's splash configuration, "data/branding/splashconfig.txt" below the working directory.
#include <unistd.h>

#include "menus/intro.h"
#include "fuzz_util.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = [] {
    fuzzutil::quietLog();
    // Moves the working directory to scratch once, so the relative data/branding path written
    // below resolves inside it; a failed chdir aborts.
    if (::chdir(fuzzutil::scratch().c_str()) != 0) std::abort();
    return true;
  }();
  (void)ready;
  fuzzutil::put(fuzzutil::scratch() + "data/branding/splashconfig.txt", data, size);
  readintrosettings();
  return 0;
}
