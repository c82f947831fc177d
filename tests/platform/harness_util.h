// Small helpers shared by the platform tests: read-back canvas, colour comparison, fixture images.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "platform/platform.h"
#include "support/support.h"

namespace testutil {

// A copy of the canvas read back once through pf::readCanvas when constructed; later draws are not
// seen, so a test builds a new Canvas after drawing.
struct Canvas {
  std::vector<uint32_t> px;
  int width = 0, height = 0;
  Canvas() { pf::readCanvas(px, width, height); }
};

// Any coordinate outside the canvas reads as 0, so a scan may run past the edges and sees those
// pixels as unlit. The index is row-major, y * width + x, widened to size_t before multiplying.
inline uint32_t at(const Canvas& c, int x, int y) {
  if (x < 0 || y < 0 || x >= c.width || y >= c.height) return 0;
  return c.px[size_t(y) * c.width + x];
}

// Compares all four 8-bit channels, alpha included, one at a time. With tolerance 1, 0xFF102030
// against 0xFF112030 passes, but against 0xFF122030 fails.
inline bool near(uint32_t a, uint32_t b, int tolerance) {
  for (int shift = 0; shift < 32; shift += 8) {
    int d = int((a >> shift) & 255) - int((b >> shift) & 255);
    if (d > tolerance || d < -tolerance) return false;
  }
  return true;
}

// A folder of the test program's own, removed when it ends.
inline std::string tempDir(const std::string& name) { return support::programFolder("test-" + name); }

// Writes a w x h image of one ARGB colour through pf::writePng and returns the full path, ready
// for pf::loadImage.
inline std::string solidPng(const std::string& dir, const std::string& name, int w, int h,
                            uint32_t argb) {
  std::vector<uint32_t> px(size_t(w) * h, argb);
  std::string path = dir + "/" + name;
  pf::writePng(path, px.data(), w, h);
  return path;
}

// Encodes through libjpeg at quality 95. JPEG is lossy, so the decoded pixels may not equal r, g,
// b exactly.
inline std::string solidJpeg(const std::string& dir, const std::string& name, int w, int h, int r,
                             int g, int b) {
  std::string path = dir + "/" + name;
  FILE* f = std::fopen(path.c_str(), "wb");
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  jpeg_stdio_dest(&c, f);
  c.image_width = JDIMENSION(w);
  c.image_height = JDIMENSION(h);
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 95, TRUE);
  jpeg_start_compress(&c, TRUE);
  // Every row of a solid image is the same, so one RGB row is built once and handed to libjpeg for
  // each scanline.
  std::vector<unsigned char> row(size_t(w) * 3);
  for (int x = 0; x < w; x++) {
    row[x * 3] = (unsigned char)r;
    row[x * 3 + 1] = (unsigned char)g;
    row[x * 3 + 2] = (unsigned char)b;
  }
  // jpeg_write_scanlines advances next_scanline, so the loop writes exactly image_height rows.
  while (c.next_scanline < c.image_height) {
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&c, rows, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  std::fclose(f);
  return path;
}

}  // namespace testutil
