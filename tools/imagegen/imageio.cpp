// Palmora image generator: PNG, JPEG and ICO files (see imageio.h).
#include "imageio.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

namespace ig {

void makeParentDirs(const std::string& path) {
  std::filesystem::path p(path);
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
}

// libpng's simplified API takes the whole buffer in one call; a row stride of 0 means rows packed
// w * 4 bytes apart, so p.rgba must hold at least w * h * 4 bytes. On failure, libpng's own
// message is printed beside the path.
bool writePngFile(const std::string& path, const Pixels& p) {
  makeParentDirs(path);
  png_image img;
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  img.width = p.w;
  img.height = p.h;
  img.format = PNG_FORMAT_RGBA;
  if (!png_image_write_to_file(&img, path.c_str(), 0, p.rgba.data(), 0, nullptr)) {
    std::fprintf(stderr, "imagegen: cannot write %s: %s\n", path.c_str(), img.message);
    return false;
  }
  return true;
}

bool readPngFile(const std::string& path, Pixels& out) {
  png_image img;
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&img, path.c_str())) return false;
  // The format is set after the header is read so libpng converts whatever the file holds (grey,
  // palette, RGB) to 8-bit RGBA, which makes PNG_IMAGE_SIZE exactly w * h * 4.
  img.format = PNG_FORMAT_RGBA;
  out.w = int(img.width);
  out.h = int(img.height);
  out.rgba.assign(PNG_IMAGE_SIZE(img), 0);
  if (!png_image_finish_read(&img, nullptr, out.rgba.data(), 0, nullptr)) {
    png_image_free(&img);
    return false;
  }
  return true;
}

// Alpha is dropped here: each RGBA pixel is copied into a 3-byte RGB row, one scanline at a time,
// so a caller must flatten transparency before calling.
bool writeJpegFile(const std::string& path, const Pixels& p, int quality) {
  makeParentDirs(path);
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  jpeg_stdio_dest(&c, f);
  // in_color_space must be set before jpeg_set_defaults, which reads it, and quality only after,
  // since the defaults would overwrite it.
  c.image_width = p.w;
  c.image_height = p.h;
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, quality, TRUE);
  c.optimize_coding = TRUE;
  jpeg_start_compress(&c, TRUE);
  std::vector<uint8_t> row(size_t(p.w) * 3);
  while (c.next_scanline < c.image_height) {
    // next_scanline counts the rows already written, so it doubles as the source row; row 2 of a
    // 10-wide image starts at byte 2 * 10 * 4 = 80.
    const uint8_t* src = &p.rgba[size_t(c.next_scanline) * p.w * 4];
    for (int x = 0; x < p.w; ++x) std::memcpy(&row[x * 3], &src[x * 4], 3);
    JSAMPROW r = row.data();
    jpeg_write_scanlines(&c, &r, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  std::fclose(f);
  return true;
}

bool readJpegFile(const std::string& path, Pixels& out) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  jpeg_decompress_struct d;
  jpeg_error_mgr err;
  d.err = jpeg_std_error(&err);
  jpeg_create_decompress(&d);
  jpeg_stdio_src(&d, f);
  jpeg_read_header(&d, TRUE);
  // Forcing RGB output makes greyscale files decode to 3 bytes a pixel as well, matching the row
  // buffer.
  d.out_color_space = JCS_RGB;
  jpeg_start_decompress(&d);
  out.w = int(d.output_width);
  out.h = int(d.output_height);
  // Pre-filling with 255 makes every pixel opaque; the loop below overwrites only the first three
  // bytes of each pixel.
  out.rgba.assign(size_t(out.w) * out.h * 4, 255);
  std::vector<uint8_t> row(size_t(out.w) * 3);
  while (d.output_scanline < d.output_height) {
    // Taken before jpeg_read_scanlines, which advances output_scanline.
    int y = int(d.output_scanline);
    JSAMPROW r = row.data();
    jpeg_read_scanlines(&d, &r, 1);
    for (int x = 0; x < out.w; ++x) std::memcpy(&out.rgba[(size_t(y) * out.w + x) * 4], &row[x * 3], 3);
  }
  jpeg_finish_decompress(&d);
  jpeg_destroy_decompress(&d);
  std::fclose(f);
  return true;
}

bool readImageFile(const std::string& path, Pixels& out) {
  // The match is exact and case-sensitive: only ".jpg" goes to the JPEG reader, while ".jpeg",
  // ".JPG" and every other name are read as PNG.
  if (path.size() > 4 && path.compare(path.size() - 4, 4, ".jpg") == 0) return readJpegFile(path, out);
  return readPngFile(path, out);
}

// Low byte first, the little-endian order that ICO and BMP headers use.
static void put16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
static void put32(std::vector<uint8_t>& b, uint32_t v) {
  put16(b, v & 0xFFFF);
  put16(b, v >> 16);
}

bool writeIcoFile(const std::string& path, const std::vector<Pixels>& sizes) {
  // Classic bitmap entries (BITMAPINFOHEADER, bottom-up BGRA, then a 1-bit AND mask): every icon
  // reader understands them, unlike PNG entries.
  std::vector<std::vector<uint8_t>> bodies;
  for (const Pixels& p : sizes) {
    std::vector<uint8_t> b;
    put32(b, 40);
    put32(b, uint32_t(p.w));
    // The header height covers the colour rows plus the same number of mask rows, so a 16 x 16
    // entry declares 32.
    put32(b, uint32_t(p.h * 2));  // colour rows plus mask rows
    put16(b, 1);
    put16(b, 32);
    put32(b, 0);
    // Mask rows are padded to whole 32-bit words: width 16 gives ((16 + 31) / 32) * 4 = 4 bytes,
    // width 48 gives 8.
    int maskStride = ((p.w + 31) / 32) * 4;
    // The image-size field counts pixel bytes plus mask bytes; for 16 x 16 that is 1024 + 64 =
    // 1088.
    put32(b, uint32_t(p.w * p.h * 4 + maskStride * p.h));
    put32(b, 0);
    put32(b, 0);
    put32(b, 0);
    put32(b, 0);
    // Rows go bottom-up, and each pixel is reordered from RGBA to BGRA.
    for (int y = p.h - 1; y >= 0; --y)
      for (int x = 0; x < p.w; ++x) {
        const uint8_t* s = &p.rgba[(size_t(y) * p.w + x) * 4];
        b.push_back(s[2]);
        b.push_back(s[1]);
        b.push_back(s[0]);
        b.push_back(s[3]);
      }
    for (int y = p.h - 1; y >= 0; --y) {
      std::vector<uint8_t> row(maskStride, 0);
      for (int x = 0; x < p.w; ++x)
        if (p.rgba[(size_t(y) * p.w + x) * 4 + 3] == 0) row[x / 8] |= uint8_t(0x80 >> (x % 8));
      b.insert(b.end(), row.begin(), row.end());
    }
    bodies.push_back(std::move(b));
  }
  std::vector<uint8_t> out;
  // Directory header: reserved 0, type 1, then the entry count.
  put16(out, 0);
  put16(out, 1);
  put16(out, uint16_t(sizes.size()));
  // The first body follows the 6-byte header and the 16-byte entries; with four sizes it starts at
  // 6 + 64 = 70.
  uint32_t offset = 6 + 16 * uint32_t(sizes.size());
  for (size_t i = 0; i < sizes.size(); ++i) {
    // The one-byte size fields cannot hold 256, so 256 and above are written as 0.
    out.push_back(uint8_t(sizes[i].w >= 256 ? 0 : sizes[i].w));
    out.push_back(uint8_t(sizes[i].h >= 256 ? 0 : sizes[i].h));
    out.push_back(0);
    out.push_back(0);
    put16(out, 1);
    put16(out, 32);
    put32(out, uint32_t(bodies[i].size()));
    put32(out, offset);
    offset += uint32_t(bodies[i].size());
  }
  for (const auto& b : bodies) out.insert(out.end(), b.begin(), b.end());
  // Nothing is opened until the whole file is built in memory, and it is written in a single
  // block.
  makeParentDirs(path);
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
  std::fclose(f);
  return ok;
}

}  // namespace ig
