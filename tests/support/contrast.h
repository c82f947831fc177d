// Contrast of a text against what it stands on, measured on read-back pixels the way contrast ratios
// are defined (relative luminance, (lighter + 0.05) / (darker + 0.05)).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace support {

// Relative luminance of an 0xRRGGBB pixel.
inline double luminance(uint32_t c) {
  auto lin = [](int v) {
    double s = v / 255.0;
    return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * lin((c >> 16) & 255) + 0.7152 * lin((c >> 8) & 255) + 0.0722 * lin(c & 255);
}

// A text drawn across x0..x1 with its letters in rows textTop..textBottom, standing on a backing that
// rows backRows (just above and below the letters, inside the backing) show. The worst case counts:
// for a light text the brightest pixel among the letters against the brightest of the backing, for
// a dark text the darkest against the darkest.
inline double textContrast(const std::function<uint32_t(int, int)>& pixel, int x0, int x1, int textTop,
                           int textBottom, const std::vector<int>& backRows, bool lightText) {
  double text = lightText ? 0 : 1, back = lightText ? 0 : 1;
  for (int x = x0; x < x1; x += 2) {
    for (int y = textTop; y < textBottom; y += 2)
      text = lightText ? std::max(text, luminance(pixel(x, y))) : std::min(text, luminance(pixel(x, y)));
    for (int y : backRows)
      back = lightText ? std::max(back, luminance(pixel(x, y))) : std::min(back, luminance(pixel(x, y)));
  }
  double hi = std::max(text, back), lo = std::min(text, back);
  return (hi + 0.05) / (lo + 0.05);
}

}  // namespace support
