// The OpenType font, rasterised at a text style's size and drawn.
#include "fuzz_media.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzutil::openCanvas();
  const std::string path = fuzzutil::scratch() + "font.otf";
  fuzzutil::put(path, data, size);
  pf::ImageFont font = pf::loadImageFont(path, 20, 0);
  if (!font) return 0;
  pf::setImageFont(font);
  std::string text = "Palmora \xE4\xF6\xFC 0123";
  if (pf::textWidth(text) < 0) std::abort();
  pf::drawText(text, 5, 30);
  return 0;
}
