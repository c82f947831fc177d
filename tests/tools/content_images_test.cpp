// The generated pictures: every manifest entry is in the data folder, decodes, and has the geometry
// the game cuts it with; the glyph strips keep their ink inside the advance widths; the window icon
// parses; the generator gives the same bytes twice.
#include <gtest/gtest.h>
#include <png.h>

#include <unistd.h>

#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "support/support.h"

namespace {

const std::string MANIFEST = std::string(PALMORA_SOURCE_DIR) + "/tools/imagegen/manifest.txt";
const std::string DATA = std::string(PALMORA_GAME_DIR) + "/data/";

struct Entry {
  std::string path;
  int fw = 0, fh = 0, frames = 0, cols = 0;
};

std::vector<Entry> readManifest(std::string& error) {
  std::vector<Entry> out;
  std::ifstream in(MANIFEST);
  if (!in) {
    error = "cannot open " + MANIFEST;
    return out;
  }
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream ls(line);
    Entry e;
    if (!(ls >> e.path >> e.fw >> e.fh >> e.frames)) {
      error = "unreadable manifest line: " + line;
      return {};
    }
    ls >> e.cols;
    out.push_back(e);
  }
  return out;
}

struct Picture {
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;
  uint8_t alpha(int x, int y) const { return rgba[(size_t(y) * w + x) * 4 + 3]; }
};

bool readPng(const std::string& path, Picture& p) {
  png_image img;
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&img, path.c_str())) return false;
  img.format = PNG_FORMAT_RGBA;
  p.w = int(img.width);
  p.h = int(img.height);
  p.rgba.assign(PNG_IMAGE_SIZE(img), 0);
  if (!png_image_finish_read(&img, nullptr, p.rgba.data(), 0, nullptr)) {
    png_image_free(&img);
    return false;
  }
  return true;
}

// libjpeg reports corrupt data through its error manager, which must not return: jump back out.
struct JpegError {
  jpeg_error_mgr mgr;
  jmp_buf back;
};

bool readJpegSize(const std::string& path, int& w, int& h, std::vector<uint8_t>* rgba = nullptr) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  jpeg_decompress_struct d;
  JpegError err;
  d.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = [](j_common_ptr c) { longjmp(reinterpret_cast<JpegError*>(c->err)->back, 1); };
  if (setjmp(err.back)) {
    jpeg_destroy_decompress(&d);
    std::fclose(f);
    return false;
  }
  jpeg_create_decompress(&d);
  jpeg_stdio_src(&d, f);
  jpeg_read_header(&d, TRUE);
  jpeg_start_decompress(&d);
  w = int(d.output_width);
  h = int(d.output_height);
  std::vector<uint8_t> row(size_t(w) * d.output_components);
  if (rgba) rgba->clear();
  while (d.output_scanline < d.output_height) {
    JSAMPROW r = row.data();
    jpeg_read_scanlines(&d, &r, 1);
    if (!rgba) continue;
    for (int x = 0; x < w; ++x) {
      for (int c = 0; c < 3; ++c) rgba->push_back(row[size_t(x) * d.output_components + (d.output_components == 3 ? c : 0)]);
      rgba->push_back(255);
    }
  }
  jpeg_finish_decompress(&d);
  jpeg_destroy_decompress(&d);
  std::fclose(f);
  return true;
}

bool isJpeg(const std::string& p) { return p.size() > 4 && p.compare(p.size() - 4, 4, ".jpg") == 0; }

bool readPicture(const std::string& path, Picture& p) {
  if (isJpeg(path)) return readJpegSize(path, p.w, p.h, &p.rgba);
  return readPng(path, p);
}

// A line of a picture's pixels (RGBA, alpha-weighted): n pixels from (x, y) stepping by (dx, dy).
std::vector<double> pixelLine(const Picture& p, int x, int y, int dx, int dy, int n) {
  std::vector<double> out;
  for (int i = 0; i < n; ++i, x += dx, y += dy) {
    const uint8_t* px = &p.rgba[(size_t(y) * p.w + x) * 4];
    for (int c = 0; c < 3; ++c) out.push_back(px[c] * px[3] / 255.0);
    out.push_back(px[3]);
  }
  return out;
}

double meanDifference(const std::vector<double>& a, const std::vector<double>& b) {
  double sum = 0;
  for (size_t i = 0; i < a.size(); ++i) sum += std::fabs(a[i] - b[i]);
  return sum / double(a.size());
}

std::vector<uint8_t> fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

uint32_t le32(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (uint32_t(b[at + 3]) << 24);
}
uint16_t le16(const std::vector<uint8_t>& b, size_t at) { return uint16_t(b[at] | (b[at + 1] << 8)); }

}  // namespace

// The geometry the game's loaders cut these files with; the manifest must not drift from it.
TEST(ContentImages, ManifestKeepsTheGeometryTheGameLoads) {
  std::string error;
  std::vector<Entry> entries = readManifest(error);
  ASSERT_TRUE(error.empty()) << error;
  std::map<std::string, Entry> byPath;
  for (const Entry& e : entries) {
    EXPECT_EQ(byPath.count(e.path), 0u) << e.path << " is listed twice";
    byPath[e.path] = e;
  }
  struct Case {
    const char* path;
    int fw, fh, frames;
  } cases[] = {
      {"logo/logo.png", 800, 450, 66},
      {"branding/venopublish/logo.png", 1000, 450, 56},
      {"ui/loadfill.png", 2, 36, 152},
      {"texts/efftext3.png", 92, 166, 120},
      {"texts/efftext2.png", 46, 83, 120},
      {"texts/bignumbers.png", 40, 60, 12},
      {"effects/bombexplosion.png", 256, 256, 64},
      {"effects/fireball-explosion.png", 128, 128, 64},
      {"effects/pofhit.png", 90, 90, 32},
      {"effects/poftrace.png", 64, 64, 32},
      {"effects/water.png", 80, 120, 44},
      {"effects/laser-center2.png", 350, 300, 25},
      {"effects/laser.png", 128, 128, 12},
      {"effects/bosskill.png", 150, 150, 36},
      {"effects/blitz.png", 256, 256, 3},
      {"effects/rocketstart.png", 256, 256, 32},
      {"effects/rocketexplosion.png", 256, 256, 32},
      {"bg/bg1/bg.jpg", 1920, 1080, 1},
      {"bg/bg5/bg.jpg", 1920, 1080, 1},
      {"branding/venopublish/bg.jpg", 1920, 1080, 1},
      {"ui/black.png", 400, 400, 1},
      {"ui/black2.png", 400, 400, 1},
      // Cut both as 1 x 46 x 350 and as 10 x 46 x 35: only a 350 x 46 picture serves both.
      {"game/movesbar.png", 350, 46, 1},
      // The resort lays these side by side or row by row at fixed steps.
      {"build/part1.jpg", 500, 500, 9},
      {"build/part2.png", 900, 1000, 5},
      {"build/part4-2.png", 200, 200, 5},
      {"build/part4-3.png", 200, 200, 5},
      {"build/part5-1.png", 596, 10, 40},
      {"build/part5-2.png", 612, 10, 40},
      {"build/balloons.png", 132, 2, 170},
      {"build/water1.png", 256, 256, 64},
      {"build/water2.png", 128, 128, 64},
      {"build/buildsmoke.png", 512, 512, 25},
      // Zombie levels: the backdrop fills the canvas and the rope spans it from top to bottom.
      {"timemanagement/tmbg.jpg", 1920, 1080, 1},
      {"timemanagement/rope.png", 60, 1080, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    ASSERT_EQ(byPath.count(c.path), 1u);
    const Entry& e = byPath[c.path];
    EXPECT_EQ(e.fw, c.fw);
    EXPECT_EQ(e.fh, c.fh);
    EXPECT_EQ(e.frames, c.frames);
  }
  // Glyph slot s sits at column (s - 1) mod 10: the glyph strips hold ten cells a row.
  EXPECT_EQ(byPath["texts/efftext3.png"].cols, 10);
  EXPECT_EQ(byPath["texts/efftext2.png"].cols, 10);
  // Families the game loads by number.
  for (int k = 1; k <= 23; ++k) EXPECT_EQ(byPath.count("match3/item1-" + std::to_string(k) + ".png"), 1u) << k;
  for (int n = 1; n <= 15; ++n) EXPECT_EQ(byPath.count("trophies/" + std::to_string(n) + ".png"), 1u) << n;
  for (const char* fam : {"effects/glb", "effects/glo", "effects/dirt", "effects/star", "effects/konfetti"})
    for (int n = 1; n <= 9; ++n) EXPECT_EQ(byPath.count(fam + std::to_string(n) + ".png"), 1u) << fam << n;
  for (int look = 1; look <= 6; ++look)
    for (int size = 1; size <= 3; ++size)
      EXPECT_EQ(byPath.count("customers/" + std::to_string(look) + "-" + std::to_string(size) + ".png"), 1u);
  for (int n = 1; n <= 27; ++n)
    for (const char* suffix : {".png", "-preview.png", "-button.png"})
      EXPECT_EQ(byPath.count("build/building" + std::to_string(n) + suffix), 1u) << n << suffix;
  for (int k = 1; k <= 7; ++k) EXPECT_EQ(byPath.count("build/cloud" + std::to_string(k) + ".png"), 1u) << k;
  for (int n = 1; n <= 8; ++n) EXPECT_EQ(byPath.count("story/char" + std::to_string(n) + ".png"), 1u) << n;
  // The middle ground's four pieces and the front's first piece stand 1000 apart on the bottom edge.
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(byPath["build/part3-" + std::to_string(k) + ".png"].fw, 1000) << k;
  EXPECT_EQ(byPath["build/part4-1.png"].fw, 1000);
  EXPECT_EQ(byPath["build/part4-4.png"].fw, 1000);
  for (const char* p : {"build/building19-2.png", "build/part4-5.png", "build/part6.png", "build/part7.png", "build/part8.png",
                        "build/h.png", "build/building-glow.png", "build/building-button.png", "build/buildbar.png",
                        "build/build-popup.png", "build/builderuiup.png", "map/pager.png", "map/hook.png", "map/lock.png",
                        "map/screw.png", "map/starempty.png", "map/stargold.png", "story/textfield.png"})
    EXPECT_EQ(byPath.count(p), 1u) << p;
  // Zombie levels: six treats, six zombies and a bubble for each order length, wide enough for its
  // treats 60 apart.
  for (int n = 1; n <= 6; ++n) {
    const std::string k = std::to_string(n);
    EXPECT_EQ(byPath.count("timemanagement/item" + k + ".png"), 1u) << n;
    EXPECT_EQ(byPath.count("timemanagement/z" + k + ".png"), 1u) << n;
    ASSERT_EQ(byPath.count("timemanagement/zcell" + k + ".png"), 1u) << n;
    EXPECT_GE(byPath["timemanagement/zcell" + k + ".png"].fw, 60 * n + 20) << n;
  }
  for (const char* path : {"timemanagement/cell.png", "timemanagement/cell2.png", "timemanagement/cellglow.png",
                           "timemanagement/cellmark.png", "timemanagement/field.png", "timemanagement/line.png",
                           "timemanagement/target.png", "game/uileft-timemanagement.png",
                           "game/uiright-timemanagement.png"})
    EXPECT_EQ(byPath.count(path), 1u) << path;
}

TEST(ContentImages, EveryEntryIsGeneratedWithItsGeometry) {
  std::string error;
  std::vector<Entry> entries = readManifest(error);
  ASSERT_TRUE(error.empty()) << error;
  ASSERT_GT(entries.size(), 100u);
  std::vector<std::string> faults;
  for (const Entry& e : entries) {
    std::string file = DATA + e.path;
    int w = 0, h = 0;
    if (isJpeg(e.path)) {
      if (!readJpegSize(file, w, h)) {
        faults.push_back(e.path + ": missing or not a JPEG");
        continue;
      }
    } else {
      Picture p;
      if (!readPng(file, p)) {
        faults.push_back(e.path + ": missing or not a PNG");
        continue;
      }
      w = p.w;
      h = p.h;
    }
    std::string size = std::to_string(w) + " x " + std::to_string(h);
    if (e.frames == 1) {
      if (w != e.fw || h != e.fh) faults.push_back(e.path + ": " + size + " is not the listed size");
      continue;
    }
    if (w % e.fw || h % e.fh) {
      faults.push_back(e.path + ": " + size + " does not divide into frames");
      continue;
    }
    if ((w / e.fw) * (h / e.fh) < e.frames) faults.push_back(e.path + ": " + size + " holds too few frames");
    if (e.cols && w / e.fw != e.cols) faults.push_back(e.path + ": " + size + " has the wrong frames per row");
  }
  std::string all;
  for (const std::string& f : faults) all += "\n  " + f;
  EXPECT_TRUE(faults.empty()) << faults.size() << " faults:" << all;
}

// The game advances by each glyph's width minus 2, so a glyph's ink must end within its width, and
// each listed glyph must have ink at all (a silent font fallback would leave the cell empty).
// The resort's layers are cut into tiles and files that the game lays edge to edge (rows, for the
// waterfall strips). Across each join the picture must change no more than it does between two
// neighbouring lines inside a tile, or the player sees a seam.
TEST(ContentImages, ResortLayersJoinWithoutSeams) {
  struct Tile {
    const char* file;
    int frame, fw, fh;  // fw 0: the whole file
  };
  struct Join {
    Tile a, b;
    bool vertical;  // b below a; otherwise b right of a, bottom edges aligned
  };
  std::vector<Join> joins;
  for (int i = 0; i < 8; ++i) joins.push_back({{"build/part1.jpg", i, 500, 500}, {"build/part1.jpg", i + 1, 500, 500}, false});
  for (int i = 0; i < 4; ++i) joins.push_back({{"build/part2.png", i, 900, 1000}, {"build/part2.png", i + 1, 900, 1000}, false});
  const char* middle[] = {"build/part3-1.png", "build/part3-2.png", "build/part3-3.png", "build/part3-4.png"};
  for (int k = 0; k < 3; ++k) joins.push_back({{middle[k], 0, 0, 0}, {middle[k + 1], 0, 0, 0}, false});
  joins.push_back({{"build/part4-1.png", 0, 0, 0}, {"build/part4-2.png", 0, 200, 200}, false});
  for (int i = 0; i < 4; ++i) joins.push_back({{"build/part4-2.png", i, 200, 200}, {"build/part4-2.png", i + 1, 200, 200}, false});
  joins.push_back({{"build/part4-2.png", 4, 200, 200}, {"build/part4-3.png", 0, 200, 200}, false});
  for (int i = 0; i < 4; ++i) joins.push_back({{"build/part4-3.png", i, 200, 200}, {"build/part4-3.png", i + 1, 200, 200}, false});
  joins.push_back({{"build/part4-3.png", 4, 200, 200}, {"build/part4-4.png", 0, 0, 0}, false});
  joins.push_back({{"build/part4-4.png", 0, 0, 0}, {"build/part4-5.png", 0, 0, 0}, false});
  for (int i = 0; i < 39; ++i) {
    joins.push_back({{"build/part5-1.png", i, 596, 10}, {"build/part5-1.png", i + 1, 596, 10}, true});
    joins.push_back({{"build/part5-2.png", i, 612, 10}, {"build/part5-2.png", i + 1, 612, 10}, true});
  }
  std::map<std::string, Picture> pictures;
  auto picture = [&](const char* file) -> const Picture& {
    auto it = pictures.find(file);
    if (it == pictures.end()) {
      Picture p;
      readPicture(DATA + file, p);
      it = pictures.emplace(file, p).first;
    }
    return it->second;
  };
  for (const Join& j : joins) {
    SCOPED_TRACE(std::string(j.a.file) + " frame " + std::to_string(j.a.frame) + " | " + j.b.file + " frame " +
                 std::to_string(j.b.frame));
    const Picture& pa = picture(j.a.file);
    const Picture& pb = picture(j.b.file);
    ASSERT_GT(pa.w, 0);
    ASSERT_GT(pb.w, 0);
    // Where each tile sits in its file, and its size.
    auto place = [](const Tile& t, const Picture& p, int& x0, int& y0, int& w, int& h) {
      w = t.fw ? t.fw : p.w;
      h = t.fh ? t.fh : p.h;
      int cols = p.w / w;
      x0 = (t.frame % cols) * w;
      y0 = (t.frame / cols) * h;
    };
    int ax, ay, aw, ah, bx, by, bw, bh;
    place(j.a, pa, ax, ay, aw, ah);
    place(j.b, pb, bx, by, bw, bh);
    double jump, inner;
    if (j.vertical) {
      int n = std::min(aw, bw);
      auto aLast = pixelLine(pa, ax, ay + ah - 1, 1, 0, n), aPrev = pixelLine(pa, ax, ay + ah - 2, 1, 0, n);
      auto bFirst = pixelLine(pb, bx, by, 1, 0, n), bNext = pixelLine(pb, bx, by + 1, 1, 0, n);
      jump = meanDifference(aLast, bFirst);
      inner = (meanDifference(aLast, aPrev) + meanDifference(bFirst, bNext)) / 2;
    } else {
      int n = std::min(ah, bh);
      auto aLast = pixelLine(pa, ax + aw - 1, ay + ah - n, 0, 1, n), aPrev = pixelLine(pa, ax + aw - 2, ay + ah - n, 0, 1, n);
      auto bFirst = pixelLine(pb, bx, by + bh - n, 0, 1, n), bNext = pixelLine(pb, bx + 1, by + bh - n, 0, 1, n);
      jump = meanDifference(aLast, bFirst);
      inner = (meanDifference(aLast, aPrev) + meanDifference(bFirst, bNext)) / 2;
    }
    EXPECT_LE(jump, 3 * inner + 3) << "jump " << jump << ", inside " << inner;
  }
}

TEST(ContentImages, GlyphInkFitsTheAdvanceWidths) {
  struct Case {
    int slot, width;
  } cases[] = {{1, 58}, {9, 35}, {13, 82}, {23, 86}, {31, 41}, {43, 90}, {50, 32}, {51, 32},
               {27, 58}, {40, 65}, {66, 54}, {71, 72}, {78, 82}, {92, 33}, {110, 67}, {111, 60}};
  for (int font = 1; font <= 2; ++font) {
    Picture p;
    std::string file = DATA + (font == 1 ? "texts/efftext3.png" : "texts/efftext2.png");
    ASSERT_TRUE(readPng(file, p)) << file;
    int cw = font == 1 ? 92 : 46, ch = font == 1 ? 166 : 83;
    for (const Case& c : cases) {
      SCOPED_TRACE("font " + std::to_string(font) + " slot " + std::to_string(c.slot));
      int width = font == 1 ? c.width : c.width / 2;
      int x0 = ((c.slot - 1) % 10) * cw, y0 = ((c.slot - 1) / 10) * ch;
      int inkInside = 0, inkOutside = 0;
      for (int y = 0; y < ch; ++y)
        for (int x = 0; x < cw; ++x) {
          if (p.alpha(x0 + x, y0 + y) < 40) continue;
          (x < width ? inkInside : inkOutside)++;
        }
      EXPECT_GT(inkInside, 0);
      EXPECT_EQ(inkOutside, 0);
    }
    // The space and the empty slots draw nothing.
    for (int slot : {42, 56, 80, 94, 99}) {
      int x0 = ((slot - 1) % 10) * cw, y0 = ((slot - 1) / 10) * ch, ink = 0;
      for (int y = 0; y < ch; ++y)
        for (int x = 0; x < cw; ++x) ink += p.alpha(x0 + x, y0 + y) > 0;
      EXPECT_EQ(ink, 0) << "slot " << slot;
    }
  }
}

TEST(ContentImages, WindowIconParses) {
  std::vector<uint8_t> b = fileBytes(std::string(PALMORA_GAME_DIR) + "/icon.ico");
  ASSERT_GE(b.size(), 6u + 16u);
  EXPECT_EQ(le16(b, 0), 0);
  EXPECT_EQ(le16(b, 2), 1);  // an icon, not a cursor
  int count = le16(b, 4);
  ASSERT_GE(count, 1);
  ASSERT_GE(b.size(), 6u + 16u * count);
  for (int i = 0; i < count; ++i) {
    SCOPED_TRACE("entry " + std::to_string(i));
    size_t dir = 6 + 16 * size_t(i);
    int w = b[dir] ? b[dir] : 256;
    uint32_t size = le32(b, dir + 8), offset = le32(b, dir + 12);
    ASSERT_LE(size_t(offset) + size, b.size());
    // A bitmap entry: its header's width matches and its height counts the mask rows too.
    ASSERT_GE(size, 40u);
    EXPECT_EQ(le32(b, offset), 40u);
    EXPECT_EQ(int(le32(b, offset + 4)), w);
    EXPECT_EQ(int(le32(b, offset + 8)), 2 * w);
    EXPECT_EQ(le16(b, offset + 14), 32);
  }
  Picture png;
  EXPECT_TRUE(readPng(std::string(PALMORA_GAME_DIR) + "/palmora.png", png));
}

TEST(ContentImages, FontAndLicenceAreInPlace) {
  std::vector<uint8_t> font = fileBytes(DATA + "texts/ZOD.otf");
  ASSERT_GE(font.size(), 4u);
  uint32_t tag = (uint32_t(font[0]) << 24) | (font[1] << 16) | (font[2] << 8) | font[3];
  EXPECT_TRUE(tag == 0x00010000u || tag == 0x4F54544Fu) << "neither TrueType nor CFF";
  EXPECT_GT(fileBytes(DATA + "texts/ZOD-copyright.txt").size(), 100u);
}

// This build's generator paints again, byte for byte, what it put in the data folder. A build whose
// data folder is copied from another (the checking build takes the release build's) runs one painter
// of every kind under its sanitizers, but cannot hold the bytes: gcc and clang round some pixels
// differently.
TEST(ContentImages, GeneratorPaintsTheDataFolderAgainByteForByte) {
  namespace fs = std::filesystem;
  fs::path bin = fs::path(PALMORA_GAME_DIR).parent_path() / "tools/imagegen/imagegen";
  ASSERT_TRUE(fs::exists(bin)) << "generator not built at " << bin;
  support::ScratchFolder out("imagegen");
  ASSERT_FALSE(out.path.empty());
  const std::vector<std::string> picked = {
      "ui/cursor.png",       "bg/bg1/bg.jpg",         "build/part4-2.png",  "build/building19-2.png",
      "story/char3.png",     "map/screw.png",         "texts/efftext2.png", "trophies/trophyline.png",
      "customers/pofbubble.png", "effects/water.png", "ui/popupsmall.png",  "timemanagement/cell.png",
      "match3/item1-2.png"};
  for (const std::string& p : picked) {
    std::string cmd = "'" + bin.string() + "' generate '" + MANIFEST + "' '" + DATA + "texts/ZOD.otf' '" + out.path +
                      "' '" + out.path + "' --only " + p + " > /dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::vector<uint8_t> bytes = fileBytes(out.path + p);
    ASSERT_FALSE(bytes.empty()) << p;
    if (!PALMORA_DATA_COPIED) {
      EXPECT_TRUE(bytes == fileBytes(DATA + p)) << p << " differs from the data folder's";
    }
  }
}
