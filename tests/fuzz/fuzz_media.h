// The image, sound and font targets share one body: the input becomes a file with the extension the
// loader expects, and the loaded result is used the way the game uses it.
#pragma once

#include "fuzz_util.h"
#include "platform/platform.h"

namespace fuzzutil {

inline void openCanvas() {
  static bool open = [] {
    quietLog();
    pf::setHeadless(true);
    if (!pf::openHeadless(64, 64, 64, 64)) std::abort();
    return true;
  }();
  (void)open;
}

inline void loadAndDrawImage(const uint8_t* data, size_t size, const char* name) {
  openCanvas();
  const std::string path = scratch() + name;
  put(path, data, size);
  pf::Image image = pf::loadImage(path);
  if (image) pf::drawImage(image, 10, 10, 0);
  pf::Image strip = pf::loadAnimImage(path, 8, 8, 0, 4);
  if (strip) pf::drawImage(strip, 20, 20, 3);
}

}  // namespace fuzzutil
