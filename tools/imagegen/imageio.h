// Palmora image generator: reading and writing PNG, JPEG and ICO files with libpng and libjpeg.
//
// Pixels are straight (not premultiplied) RGBA, row by row, 4 bytes a pixel.
// Limitations: JPEG files are written without alpha (alpha is dropped, the painter paints opaque).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ig {

struct Pixels {
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;
};

bool writePngFile(const std::string& path, const Pixels& p);
bool writeJpegFile(const std::string& path, const Pixels& p, int quality);
// An icon file of 32-bit bitmap entries, largest first.
bool writeIcoFile(const std::string& path, const std::vector<Pixels>& sizes);

bool readPngFile(const std::string& path, Pixels& out);
bool readJpegFile(const std::string& path, Pixels& out);
// Either of the two, by extension.
bool readImageFile(const std::string& path, Pixels& out);

// Creates the folders leading to path.
void makeParentDirs(const std::string& path);

}  // namespace ig
