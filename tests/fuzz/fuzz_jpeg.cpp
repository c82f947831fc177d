// JPEG images.
#include "fuzz_media.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Named image.jpg so the loader treats the input as JPEG.
  fuzzutil::loadAndDrawImage(data, size, "image.jpg");
  return 0;
}
