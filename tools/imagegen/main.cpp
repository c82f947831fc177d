// Palmora image generator: entry point, manifest, painter runner and contact sheets.
//
//   imagegen generate MANIFEST FONT DATA_DIR GAME_DIR [--only TEXT]
//       paints every manifest entry into DATA_DIR, plus icon.ico, palmora.png and the desktop's
//       icons/hicolor/NxN/apps/palmora.png into GAME_DIR.
//   imagegen contact MANIFEST FONT DATA_DIR OUT_DIR
//       lays every generated image out on review sheets OUT_DIR/<area>-<n>.png.
//
// The manifest is the one list of what the data folder holds: "path width height frames [columns]".
// Every entry needs a painter and every painter an entry; a mismatch stops the build.
// Two threads paint; each image depends only on its own path, so the bytes never depend on the order.
//
// [SECTION] Manifest
// [SECTION] Painting
// [SECTION] Icons
// [SECTION] Contact sheets
// [SECTION] Main
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

#include "draw.h"
#include "imageio.h"
#include "resort.h"

namespace ig {
// renderIcon calls this painter for every icon size.
void paintIcon(Frame& f);  // branding.cpp
}

using namespace ig;

namespace {

// ---------------------------------------------------------------------------------------------------
// [SECTION] Manifest
// ---------------------------------------------------------------------------------------------------
struct Entry {
  std::string path;
  // fw and fh are the size of one frame; cols stays 0 unless the manifest gives a fifth field, and
  // 0 lets stripColumns choose.
  int fw = 0, fh = 0, frames = 1, cols = 0;
};

// Blank lines and lines starting with '#' are skipped, but n still counts them, so error messages
// carry the file's own line numbers. The first unreadable line aborts the whole read.
bool readManifest(const std::string& file, std::vector<Entry>& out) {
  std::ifstream in(file);
  if (!in) {
    std::fprintf(stderr, "imagegen: cannot read manifest %s\n", file.c_str());
    return false;
  }
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    ++n;
    if (line.empty() || line[0] == '#') continue;
    std::istringstream ls(line);
    Entry e;
    if (!(ls >> e.path >> e.fw >> e.fh >> e.frames) || e.fw < 1 || e.fh < 1 || e.frames < 1) {
      std::fprintf(stderr, "imagegen: manifest line %d unreadable: %s\n", n, line.c_str());
      return false;
    }
    // The column count is optional; when it is absent the extraction fails and cols keeps 0.
    ls >> e.cols;
    out.push_back(e);
  }
  return true;
}

// Columns of a strip: about square, at most 8192 pixels wide, unless the manifest fixes them.
int stripColumns(const Entry& e) {
  // A manifest column count is used as given, without checking it against frames.
  if (e.frames == 1) return 1;
  if (e.cols > 0) return e.cols;
  // The column count is chosen so that cols * fw is about rows * fh. For 16 square frames it gives
  // sqrt(16) = 4 columns. For 10 frames of 200 x 50 it gives sqrt(10 * 50 / 200) ≈ 1.58, rounded
  // to 2, which makes a 400 x 250 strip of 5 rows.
  int cols = int(std::lround(std::sqrt(double(e.frames) * e.fh / e.fw)));
  cols = std::clamp(cols, 1, e.frames);
  while (cols > 1 && cols * e.fw > 8192) --cols;
  return cols;
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Painting
// ---------------------------------------------------------------------------------------------------
cairo_surface_t* paintStrip(const Entry& e, const PaintFn& paint) {
  // rows rounds up, so a last row with fewer frames leaves the rest of the strip transparent, as a
  // new image surface starts cleared.
  int cols = stripColumns(e), rows = (e.frames + cols - 1) / cols;
  cairo_surface_t* strip = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cols * e.fw, rows * e.fh);
  cairo_t* sc = cairo_create(strip);
  // The seed is computed from the path alone. Each frame gets its own Rng from it, so frame i
  // draws the same numbers whichever thread paints it and whatever order the jobs run in.
  uint64_t seed = hashString(e.path);
  for (int i = 0; i < e.frames; ++i) {
    cairo_surface_t* fs = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, e.fw, e.fh);
    cairo_t* cr = cairo_create(fs);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    Frame f{cr, e.fw, e.fh, i, e.frames, Rng(seed ^ (uint64_t(i + 1) * 0x2545F4914F6CDD1Dull)), seed};
    paint(f);
    cairo_destroy(cr);
    // Frame i lands at column i % cols and row i / cols; with 3 columns, frame 4 sits at (fw, fh).
    cairo_set_source_surface(sc, fs, (i % cols) * e.fw, (i / cols) * e.fh);
    cairo_paint(sc);
    cairo_surface_destroy(fs);
  }
  cairo_destroy(sc);
  return strip;
}

// Same exact, case-sensitive ".jpg" test as readImageFile.
bool isJpeg(const std::string& path) { return path.size() > 4 && path.compare(path.size() - 4, 4, ".jpg") == 0; }

bool writeSurface(cairo_surface_t* s, const std::string& path) {
  Pixels p;
  p.w = cairo_image_surface_get_width(s);
  p.h = cairo_image_surface_get_height(s);
  p.rgba = straightRgba(s);
  if (isJpeg(path)) {
    for (size_t i = 0; i < p.rgba.size(); i += 4) {  // a JPEG has no alpha: flatten over black
      double a = p.rgba[i + 3] / 255.0;
      // Multiplying by alpha composites over black: (200, 100, 0) at alpha 128 becomes (100, 50,
      // 0).
      for (int c = 0; c < 3; ++c) p.rgba[i + c] = uint8_t(std::lround(p.rgba[i + c] * a));
    }
    return writeJpegFile(path, p, 90);
  }
  return writePngFile(path, p);
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Icons
// ---------------------------------------------------------------------------------------------------
Pixels renderIcon(int size) {
  // Each size is painted fresh at its own resolution rather than scaled from a larger one.
  Entry e{"icon", size, size, 1, 0};
  cairo_surface_t* s = paintStrip(e, paintIcon);
  Pixels p;
  p.w = p.h = size;
  p.rgba = straightRgba(s);
  cairo_surface_destroy(s);
  return p;
}

bool writeIcons(const std::string& gameDir) {
  // Largest first, the order writeIcoFile's callers are meant to keep.
  std::vector<Pixels> sizes = {renderIcon(64), renderIcon(48), renderIcon(32), renderIcon(16)};
  if (!writeIcoFile(gameDir + "/icon.ico", sizes)) return false;
  if (!writePngFile(gameDir + "/palmora.png", renderIcon(256))) return false;
  // The desktop's menu and docks take the same artwork from the hicolor theme, one file a size.
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
    // The hicolor theme's layout is NxN/apps; writePngFile would also create these folders.
    std::string dir = gameDir + "/icons/hicolor/" + std::to_string(size) + "x" + std::to_string(size) + "/apps";
    std::filesystem::create_directories(dir);
    if (!writePngFile(dir + "/palmora.png", renderIcon(size))) return false;
  }
  return true;
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Contact sheets
// ---------------------------------------------------------------------------------------------------
// Sheets group the entries by their first folder; each entry shows the file as laid out, frames
// outlined, scaled down to fit, over a checkerboard that shows transparency.
constexpr int SHEET_W = 1800, SHEET_MAX_H = 1500, MARGIN = 16, LABEL_H = 26;

// One open contact-sheet page: s is null while no page is open, (x, y) is the top-left of the next
// cell, and rowH is the tallest cell in the current row, label included.
struct Sheet {
  cairo_surface_t* s = nullptr;
  cairo_t* cr = nullptr;
  int x = MARGIN, y = MARGIN, rowH = 0;
};

// Alternating 12-pixel squares clipped to the cell, so partial squares at the right and bottom
// edges do not spill; save and restore undo the clip.
void checker(cairo_t* cr, double x, double y, double w, double h) {
  cairo_save(cr);
  cairo_rectangle(cr, x, y, w, h);
  cairo_clip(cr);
  for (int j = 0; j * 12 < h; ++j)
    for (int i = 0; i * 12 < w; ++i) {
      double v = ((i + j) % 2) ? 0.42 : 0.52;
      cairo_set_source_rgb(cr, v, v * 1.02, v * 1.05);
      cairo_rectangle(cr, x + i * 12, y + j * 12, 12, 12);
      cairo_fill(cr);
    }
  cairo_restore(cr);
}

// Pixels back into a Cairo surface (premultiplied).
cairo_surface_t* toSurface(const Pixels& px) {
  // The surface is flushed before its memory is written directly and marked dirty after, as Cairo
  // requires for direct access.
  cairo_surface_t* img = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, px.w, px.h);
  cairo_surface_flush(img);
  unsigned char* d = cairo_image_surface_get_data(img);
  int stride = cairo_image_surface_get_stride(img);
  for (int y = 0; y < px.h; ++y)
    for (int x = 0; x < px.w; ++x) {
      const uint8_t* s = &px.rgba[(size_t(y) * px.w + x) * 4];
      uint32_t a = s[3];
      // Premultiplies with truncating integer division, so colour 255 at alpha 128 becomes 255 *
      // 128 / 255 = 128. Alpha goes in the top byte of a native 32-bit word, the layout of
      // CAIRO_FORMAT_ARGB32.
      uint32_t v = (a << 24) | ((s[0] * a / 255) << 16) | ((s[1] * a / 255) << 8) | (s[2] * a / 255);
      *reinterpret_cast<uint32_t*>(d + y * stride + x * 4) = v;
    }
  cairo_surface_mark_dirty(img);
  return img;
}

// Previews: a few pictures put together roughly as the game lays them out, to judge them in place.
struct Stage {
  std::string dataDir;
  // Surfaces are owned by the cache and freed in the destructor. A failed read is cached as null
  // too, so a missing file is tried only once.
  std::map<std::string, cairo_surface_t*> cache;
  std::map<std::string, int> frameW;
  cairo_t* cr = nullptr;
  // The path is relative to dataDir.
  cairo_surface_t* get(const std::string& path) {
    auto it = cache.find(path);
    if (it != cache.end()) return it->second;
    Pixels px;
    cairo_surface_t* s = readImageFile(dataDir + "/" + path, px) ? toSurface(px) : nullptr;
    cache[path] = s;
    return s;
  }
  // Draws frame `frame` of a strip (fw x fh) with its centre (or top-left when corner) at (x, y).
  void draw(const std::string& path, double x, double y, int frame = 0, int fw = 0, int fh = 0, double scale = 1,
            double alpha = 1, bool corner = false) {
    cairo_surface_t* s = get(path);
    // A picture that could not be read is skipped silently, so the previews still render with
    // files missing.
    if (!s) return;
    int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    if (!fw) fw = w;
    if (!fh) fh = h;
    // With fw left at 0, the whole image is one frame and one column. A strip 4 frames wide puts
    // frame 5 at fx = fw, fy = fh.
    int cols = w / fw;
    int fx = (frame % cols) * fw, fy = (frame / cols) * fh;
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, scale, scale);
    // The centring shift comes after the scale, in frame units, so a scaled frame stays centred on
    // (x, y).
    if (!corner) cairo_translate(cr, -fw / 2.0, -fh / 2.0);
    cairo_rectangle(cr, 0, 0, fw, fh);
    // The clip keeps the neighbouring frames of the strip out.
    cairo_clip(cr);
    cairo_set_source_surface(cr, s, -fx, -fy);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
  }
  ~Stage() {
    for (auto& [k, s] : cache)
      if (s) cairo_surface_destroy(s);
  }
};

// y is the top of the text, and the baseline is placed 0.8 * size below it. The shadow is the same
// text in black, one unit lower, filled first.
void label(cairo_t* cr, const std::string& text, double x, double y, double size, int align, Rgb c, bool shadow) {
  cairo_new_path(cr);
  if (shadow) {
    textPath(cr, text, x, y + 1 + size * 0.8, size, align);
    setColour(cr, BLACK);
    cairo_fill(cr);
  }
  textPath(cr, text, x, y + size * 0.8, size, align);
  setColour(cr, c);
  cairo_fill(cr);
}

// Cells sit 72 units apart, column c at x = 72c + 240. The fixed seed gives the same board on
// every run.
void previewBoard(const std::string& dataDir, const std::string& file) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1920, 1080);
  Stage st;
  st.dataDir = dataDir;
  st.cr = cairo_create(s);
  st.draw("bg/bg2/bg.jpg", 960, 540);
  Rng r(42);
  auto at = [](int c, int row) { return std::pair<double, double>{72.0 * c + 240, 72.0 * row - 20}; };
  for (int c = 4; c <= 15; ++c)
    for (int row = 3; row <= 13; ++row) {
      // The four corner cells of the 12 x 11 grid are left out.
      if ((c == 4 || c == 15) && (row == 3 || row == 13)) continue;
      auto [x, y] = at(c, row);
      st.draw("match3/cell.png", x, y);
      if (row >= 11 && c < 8) st.draw("match3/sand.png", x, y);
      if (row >= 11 && c > 11) st.draw("match3/moss.png", x, y);
      if (row == 3 && c > 11) st.draw("match3/water.png", x, y);
      if (row == 3 && c < 7) st.draw("match3/choc.png", x, y);
      // Each cell starts with a kind drawn from r, then particular cells are forced to fixed
      // kinds.
      int kind = r.irange(1, 6);
      if (row == 7 && c == 8) kind = 10;
      if (row == 7 && c == 9) kind = 9;
      if (row == 8 && c == 10) kind = 20;
      if (row == 9 && c == 6) kind = 19;
      if (row == 5 && c >= 12) kind = 21 + (c - 12) % 3;
      if (row == 10 && c == 12) kind = 7;
      if (row == 10 && c == 13) kind = 8;
      if (row == 4 && c == 6) kind = 13 + (r.irange(0, 5));
      st.draw("match3/item1-" + std::to_string(kind) + ".png", x, y);
      if (row == 6 && c == 5) st.draw("match3/chain.png", x, y);
      if (row == 6 && c == 6) {
        st.draw("match3/chain.png", x, y);
        st.draw("match3/chain2.png", x, y);
      }
      if (row == 9 && c == 13) st.draw("match3/side2.png", x, y);
      if (row == 9 && c == 14) st.draw("match3/side1.png", x, y);
    }
  auto [ax, ay] = at(8, 12);
  // Half a cell right of cell (8, 12), on the border between two cells.
  st.draw("match3/arrow1.png", ax + 36, ay);
  // A customer with two requests, standing outside the board.
  double cx = 72.0 * 17 + 240, cy = 72.0 * 6 - 20;
  st.draw("customers/2-2.png", cx, cy);
  for (int k = 0; k < 2; ++k) {
    // The bubbles sit 86 units from the customer at 72° and 108°. Cairo's y axis points down, so
    // both hang below it, about 82 units down and 27 units to either side.
    double a = (k ? 108 : 72) * M_PI / 180;
    double bx = cx + 86 * std::cos(a), by = cy + 86 * std::sin(a);
    st.draw("match3/item1-" + std::to_string(k ? 3 : 5) + ".png", bx, by, 0, 0, 0, 0.6);
    st.draw("customers/pofbubble.png", bx, by);
  }
  double cx2 = 72.0 * 2 + 240, cy2 = 72.0 * 9 - 20;
  st.draw("customers/5-3.png", cx2, cy2);
  // Panels, moves bar and its star markers.
  st.draw("game/uileft-match3.png", 0, 0, 0, 0, 0, 1, 1, true);
  cairo_surface_t* right = st.get("game/uiright-match3.png");
  // Aligned by its own width so the panel touches the right edge.
  if (right) st.draw("game/uiright-match3.png", 1920 - cairo_image_surface_get_width(right), 0, 0, 0, 0, 1, 1, true);
  double fill = 350 * 0.7;
  // The bar is drawn one pixel column at a time as frames 1 unit wide. The + 0.5 cancels the
  // half-width centring, so column px lands at x = 253 + px. At 70% full, columns 105 to 349 are
  // drawn.
  for (int px = int(350 - fill); px < 350; ++px) st.draw("game/movesbar.png", 253 + px + 0.5, 39, px, 1, 46);
  for (double k : {1.0, 0.45, 0.2}) {
    // Markers sit at 100%, 45% and 20% of the 350-wide bar: x = 603, 410.5 and 323.
    double mx = 253 + 350 * k;
    st.draw("game/cardline.png", mx, 36);
    st.draw("game/starempty.png", mx + 1, 86);
    st.draw("game/starfull.png", mx + 1, 86);
  }
  label(st.cr, "1250", 190, 20, 30, 2, WHITE, true);
  label(st.cr, "14 moves", 285, 20, 30, 1, WHITE, true);
  label(st.cr, "12", 1320, 20, 30, 2, WHITE, true);
  label(st.cr, "3", 1570, 20, 30, 2, WHITE, true);
  st.draw("ui/button7.png", 1920 - 150, 54);
  label(st.cr, "Menu", 1920 - 152, 54 - 7, 40, 3, WHITE, false);
  // Frame 14 of a strip of 256 x 256 frames, drawn at double size.
  st.draw("effects/bombexplosion.png", 72.0 * 8 + 240 - 70, 72.0 * 7 - 20 + 25, 14, 256, 256, 2);
  st.draw("ui/cursor.png", 900, 700, 0, 0, 0, 1, 1, true);
  cairo_destroy(st.cr);
  writeSurface(s, file);
  cairo_surface_destroy(s);
}

void previewMenu(const std::string& dataDir, const std::string& file, bool popup) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1920, 1080);
  Stage st;
  st.dataDir = dataDir;
  st.cr = cairo_create(s);
  st.draw("bg/bg1/bg.jpg", 960, 540);
  st.draw("logo/logo.png", 960, 230, 65, 800, 450);
  label(st.cr, "Hello PLAYER", 960, 437, 35, 3, Rgb{1, 0.8, 0.5}, true);
  const char* captions[4] = {"Play", "Options", "Players", "Quit"};
  for (int i = 1; i <= 4; ++i) {
    double y = 540 + 110 * i - 30;
    std::string img = i == 1 ? "ui/buttonmain1.png" : i == 4 ? "ui/buttonmain3.png" : "ui/buttonmain2.png";
    st.draw(img, 960, y);
    label(st.cr, captions[i - 1], 958, y - 25, 40, 3, WHITE, true);
  }
  if (popup) {
    for (int i = 0; i < 6; ++i)
      for (int j = 0; j < 4; ++j) st.draw("ui/black.png", 200 + 400 * i, 200 + 400 * j);
    st.draw("ui/popupsmall.png", 965, 540);
    label(st.cr, "Do you really want", 960, 540 - 70, 35, 3, Rgb{1, 0.8, 0.5}, true);
    label(st.cr, "to leave the island?", 960, 540 - 30, 35, 3, Rgb{1, 0.8, 0.5}, true);
    st.draw("ui/button3.png", 820, 700);
    label(st.cr, "Stay", 818, 700 - 17, 30, 3, WHITE, true);
    st.draw("ui/button2.png", 1100, 700);
    label(st.cr, "Quit", 1098, 700 - 17, 30, 3, WHITE, true);
    st.draw("ui/button-exit.png", 960 + 360, 540 - 230);
  }
  cairo_destroy(st.cr);
  writeSurface(s, file);
  cairo_surface_destroy(s);
}

// The resort as the game lays it out on a 1920 x 1080 canvas, with the camera's pan value c (288 looks
// to the far left, -288 to the far right) and either no part or every part built.
void previewResort(const std::string& dataDir, const std::string& file, double c, bool built) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1920, 1080);
  Stage st;
  st.dataDir = dataDir;
  st.cr = cairo_create(s);
  auto height = [&](const std::string& p) {
    cairo_surface_t* img = st.get(p);
    return img ? cairo_image_surface_get_height(img) : 0;
  };
  auto width = [&](const std::string& p) {
    cairo_surface_t* img = st.get(p);
    return img ? cairo_image_surface_get_width(img) : 0;
  };
  auto bottomLeft = [&](const std::string& p, double x) { st.draw(p, x, 1080 - height(p), 0, 0, 0, 1, 1, true); };
  const std::vector<ResortPart>& parts = resortParts();
  auto part = [&](int n, double L) {
    if (!built) return;
    const ResortPart& p = parts[n];
    // y is truncated toward zero, never rounded.
    double x = L + p.x, y = std::trunc(p.y);
    if (n == 8)
      for (int i = 1; i <= 170; ++i) st.draw("build/balloons.png", x + 110, y - 425 + 2 * i, i - 1, 132, 2, 1, 1, true);
    if (n == 19) st.draw("build/building19-2.png", x + 786, y - 156);
    std::string img = "build/building" + std::to_string(n) + ".png";
    st.draw(img, x, y);
    if (n == 3 || n == 17) {
      // The water is added onto the building to brighten it, and the operator is set back to OVER
      // so later drawing composites normally.
      cairo_set_operator(st.cr, CAIRO_OPERATOR_ADD);
      if (n == 3) st.draw("build/water1.png", x, y, 0, 256, 256, 3.26, 0.5);
      else st.draw("build/water2.png", x - 5, y + 95, 0, 128, 128, 3.0938);
      cairo_set_operator(st.cr, CAIRO_OPERATOR_OVER);
    }
  };
  // The game draws at whole pixels, so the tiles of a layer meet exactly.
  double L = std::round(-1300 + 3 * c);
  for (int i = 0; i <= 8; ++i) st.draw("build/part1.jpg", L + 500 * i, 0, i, 500, 500, 1, 1, true);
  Rng r(7);
  for (int i = 1; i <= 20; ++i) {
    // Cloud positions come from a fixed seed, so every preview shows the same sky.
    double x = r.irange(1, 4000), y = r.irange(1, 120) + 70;
    st.draw("build/cloud" + std::to_string((i % 7) + 1) + ".png", L + x, y);
  }
  L = std::round(-1400 + 3.5 * c);
  for (int i = 0; i <= 4; ++i) st.draw("build/part2.png", L + 900 * i, 0, i, 900, 1000, 1, 1, true);
  for (int n : {15, 16, 18, 23}) part(n, L);
  L = std::round(-300 + 3.8 * c);
  for (int k = 1; k <= 4; ++k) bottomLeft("build/part3-" + std::to_string(k) + ".png", L + 1000 * (k - 1));
  // The list order is the drawing order; later parts cover earlier ones.
  for (int n : {14, 4, 13, 1, 17, 24, 3, 5, 21, 9, 27, 2, 19, 7, 10, 11, 25, 12, 22}) part(n, L);
  L = std::round(-1220 + 4.2 * c);
  part(26, L);
  bottomLeft("build/part4-1.png", L);
  for (int i = 0; i <= 4; ++i) {
    st.draw("build/part4-2.png", L + 1000 + 200 * i, 880, i, 200, 200, 1, 1, true);
    st.draw("build/part4-3.png", L + 2000 + 200 * i, 880, i, 200, 200, 1, 1, true);
  }
  bottomLeft("build/part4-4.png", L + 3000);
  bottomLeft("build/part4-5.png", L + 4000);
  for (int n : {6, 8, 20}) part(n, L);
  for (int i = 1; i <= 40; ++i) {
    // Each 10-unit band of the top frames is shifted sideways by round(sin(0.5i°) * (20 - 0.5i)):
    // 0 at i = 1, about 2 at i = 20, and 0 again at i = 40.
    double w = std::round(std::sin((0.5 * i) * M_PI / 180) * (20 - 0.5 * i));
    st.draw("build/part5-1.png", L + w, 10 * i - 10, i - 1, 596, 10, 1, 1, true);
    st.draw("build/part5-2.png", L + 3853 + w, 10 * i - 10, i - 1, 612, 10, 1, 1, true);
  }
  L = std::round(4.4 * c);
  // Centred on x = 1500 + L and standing on the bottom edge.
  st.draw("build/part6.png", 1500 + L - width("build/part6.png") / 2.0, 1080 - height("build/part6.png"), 0, 0, 0, 1, 1, true);
  bottomLeft("build/part7.png", -1270 + L);
  bottomLeft("build/part8.png", 3200 + L - width("build/part8.png"));
  // The controls as the player first sees them.
  st.draw("build/builderuiup.png", 0, 0, 0, 0, 0, 1, 1, true);
  st.draw("build/build-button-push.png", 65, 60);
  label(st.cr, "Pearls", 265, 25, 24, 3, hex(0x3A2212), false);
  label(st.cr, "1250", 265, 55, 24, 3, hex(0x3A2212), false);
  bottomLeft("build/buildbar.png", 0);
  for (int i = 1; i <= 5; ++i) {
    double gx = 180 * i - 30;
    st.draw("build/building-button.png", gx, 1000);
    // The empty resort shows the buttons of buildings 1 to 5, the built one those of 21 to 25.
    st.draw("build/building" + std::to_string(built ? 20 + i : i) + "-button.png", gx, 1000);
    if (built) st.draw("build/h.png", gx + 50, 1050);
  }
  cairo_destroy(st.cr);
  writeSurface(s, file);
  cairo_surface_destroy(s);
}

// The shop over the resort, the map's pieces on a page, and a story line: the dialogs in place.
void previewResortDialogs(const std::string& dataDir, const std::string& file) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1920, 1080);
  Stage st;
  st.dataDir = dataDir;
  st.cr = cairo_create(s);
  cairo_set_source_rgb(st.cr, 0.3, 0.6, 0.75);
  cairo_paint(st.cr);
  double cx = 960, e = 540 - 40;
  st.draw("build/build-popup.png", cx + 10, e);
  label(st.cr, "WELCOME HUT", cx, e - 357, 40, 3, WHITE, true);
  // Wrapped to 460 units as the game does, four lines centred on e - 150.
  const char* lines[] = {"The heart of every", "holiday: keys, maps, cool", "towels and a friendly", "smile for every guest."};
  for (int i = 0; i < 4; ++i) label(st.cr, lines[i], cx - 30, e - 230 + 40 * i, 35, 1, Rgb{1, 0.8, 0.5}, true);
  label(st.cr, "Grandma always said a smile is the best welcome.", cx, e + 150, 40, 3, WHITE, false);
  st.draw("build/building-glow.png", cx - 250, e - 50);
  st.draw("build/building1-preview.png", cx - 250, e - 50);
  label(st.cr, "100", cx - 250, e + 80, 40, 3, WHITE, true);
  st.draw("ui/pearl.png", cx - 310, e + 105);
  st.draw("ui/button3.png", cx - 180, e + 280);
  label(st.cr, "Back", cx - 182, e + 280 - 17, 30, 3, WHITE, true);
  st.draw("ui/button2.png", cx + 180, e + 280);
  label(st.cr, "Buy", cx + 178, e + 280 - 17, 30, 3, WHITE, true);
  cairo_destroy(st.cr);
  writeSurface(s, file);
  cairo_surface_destroy(s);

  // A new surface needs a new context; the old one was destroyed above.
  s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1920, 1080);
  st.cr = cairo_create(s);
  st.draw("bg/bg2/bg.jpg", 960, 540);
  double py = 980;
  st.draw("map/pager.png", cx, py);
  st.draw("map/arrow-left.png", cx - 350, py);
  st.draw("map/arrow-right.png", cx + 350, py);
  for (int i = 1; i <= 8; ++i) st.draw("map/checkbox.png", cx + 60 * i - 270, py);
  st.draw("map/hook.png", cx + 60 * 2 - 270, py);
  for (int k = 1; k <= 3; ++k)
    for (int l = 1; l <= 4; ++l) {
      // n runs from 1 to 12. Digits are frames of a strip of 40 x 60 frames, so n = 12 draws frame
      // 1 at x - 13 and frame 2 at x + 11.
      int n = 4 * (k - 1) + l;
      double x = 300 * l - 34 + 240, y = 280 * k - 70;
      st.draw("map/level.png", x, y);
      if (n < 10) st.draw("texts/bignumbers.png", x, y + 2, n, 40, 60);
      else {
        st.draw("texts/bignumbers.png", x - 13, y + 2, n / 10, 40, 60);
        st.draw("texts/bignumbers.png", x + 11, y + 2, n % 10, 40, 60);
      }
      if (n <= 7)
        for (int j = 1; j <= 3; ++j) {
          st.draw("map/starempty.png", x - 45 * (2 - j), y + 70);
          // n % 4 stars are gold: n = 4 shows none, n = 7 shows all three.
          if (j <= (n % 4)) st.draw("map/stargold.png", x - 45 * (2 - j), y + 70);
        }
      else {
        // The lock hangs from its swing point (half its width, 30), where the screw sits.
        cairo_surface_t* lock = st.get("map/lock.png");
        // Drawn by its top-left corner, so its swing point lands on the screw at (x, y + 70).
        if (lock) st.draw("map/lock.png", x - cairo_image_surface_get_width(lock) / 2.0, y + 70 - 30, 0, 0, 0, 1, 1, true);
        st.draw("map/screw.png", x, y + 70);
      }
    }
  st.draw("ui/button3.png", cx - 580, py);
  label(st.cr, "Resort", cx - 582, py - 17, 30, 3, WHITE, true);
  st.draw("ui/button3.png", cx + 580, py);
  label(st.cr, "Play", cx + 578, py - 17, 30, 3, WHITE, true);
  cairo_destroy(st.cr);
  // Drops the last four characters, the ".png" of preview-shop.png, to make preview-shop-map.png.
  std::string mapFile = file.substr(0, file.size() - 4) + "-map.png";
  writeSurface(s, mapFile);
  cairo_surface_destroy(s);

  s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1920, 1080);
  st.cr = cairo_create(s);
  st.draw("bg/bg1/bg.jpg", 960, 540);
  double y = 1080 - 320;
  st.draw("story/char1.png", cx - 500, y);
  label(st.cr, "Lucy", cx - 500, y + 89, 30, 3, WHITE, true);
  st.draw("story/textfield.png", cx + 80, y);
  label(st.cr, "Welcome to Palmora! This little bay", cx - 200, y - 120, 30, 1, WHITE, true);
  label(st.cr, "will be the finest resort of the islands.", cx - 200, y - 80, 30, 1, WHITE, true);
  st.draw("ui/buttonstory.png", cx + 270, y + 220);
  label(st.cr, "Next", cx + 268, y + 200, 30, 3, WHITE, true);
  st.draw("ui/buttonstory.png", cx, y + 220);
  label(st.cr, "Close", cx - 2, y + 200, 30, 3, WHITE, true);
  for (int n = 2; n <= 8; ++n) st.draw("story/char" + std::to_string(n) + ".png", 180 + (n - 2) * 260, 200, 0, 0, 0, 0.8);
  cairo_destroy(st.cr);
  writeSurface(s, file.substr(0, file.size() - 4) + "-story.png");
  cairo_surface_destroy(s);
}

bool contactSheets(const std::vector<Entry>& entries, const std::string& dataDir, const std::string& outDir) {
  std::map<std::string, std::vector<const Entry*>> areas;
  // A handful of sheets: folders are grouped by what they show.
  static const std::map<std::string, std::string> group = {
      {"logo", "branding"}, {"branding", "branding"}, {"bg", "backgrounds"},     {"ui", "interface"},
      {"build", "resort"},    {"map", "mapstory"},    {"story", "mapstory"},   {"timemanagement", "interface"}, {"match3", "board"},
      {"game", "board"},      {"pu", "board"},        {"customers", "board"},    {"trophies", "board"},
      {"effects", "effects"}, {"texts", "effects"}};
  for (const Entry& e : entries) {
    // A path without '/' makes find return npos, so the whole path is its own folder.
    std::string folder = e.path.substr(0, e.path.find('/'));
    auto g = group.find(folder);
    // Folders missing from group get a sheet under their own name. areas is a std::map, so the
    // areas are processed in name order.
    areas[g == group.end() ? folder : g->second].push_back(&e);
  }
  for (auto& [areaKey, list] : areas) {
    const std::string& area = areaKey;  // clang 14 cannot capture a structured binding in a lambda
    int page = 0;
    std::vector<std::pair<cairo_surface_t*, std::string>> placed;
    Sheet sh;
    auto flush = [&]() {
      // Does nothing while no page is open, so the final call after the loop never writes an empty
      // page.
      if (!sh.s) return;
      std::string file = outDir + "/" + area + "-" + std::to_string(++page) + ".png";
      cairo_destroy(sh.cr);
      // Crop the page to what was used.
      int usedH = std::min(SHEET_MAX_H, sh.y + sh.rowH + MARGIN);
      cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, SHEET_W, usedH);
      cairo_t* oc = cairo_create(out);
      cairo_set_source_surface(oc, sh.s, 0, 0);
      cairo_paint(oc);
      cairo_destroy(oc);
      writeSurface(out, file);
      cairo_surface_destroy(out);
      cairo_surface_destroy(sh.s);
      // Resetting to a fresh Sheet closes the page and puts the cursor back at the margins.
      sh = Sheet();
    };
    auto fresh = [&]() {
      sh.s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, SHEET_W, SHEET_MAX_H);
      sh.cr = cairo_create(sh.s);
      cairo_set_source_rgb(sh.cr, 0.16, 0.17, 0.20);
      cairo_paint(sh.cr);
    };
    for (const Entry* e : list) {
      Pixels px;
      if (!readImageFile(dataDir + "/" + e->path, px)) {
        std::fprintf(stderr, "imagegen: contact sheet cannot read %s\n", e->path.c_str());
        continue;
      }
      double maxW = SHEET_W - 2 * MARGIN, maxH = SHEET_MAX_H - 2 * MARGIN - LABEL_H;
      // Pictures are only ever shrunk, by whichever limit is tighter: maxW is 1768 and maxH is
      // 1442, so a 3600 x 500 strip is drawn at 1768 / 3600 ≈ 0.49.
      double scale = std::min({1.0, maxW / px.w, maxH / px.h});
      // Pictures up to 32 x 32 are shown at twice their size.
      if (px.w * 2 <= 64 && px.h * 2 <= 64) scale = 2;  // tiny pictures are shown doubled
      double dw = std::ceil(px.w * scale), dh = std::ceil(px.h * scale);
      if (!sh.s) fresh();
      // The row wraps before a cell would cross the right margin; the new row starts below the
      // tallest cell of the last one.
      if (sh.x + dw > SHEET_W - MARGIN) {
        sh.x = MARGIN;
        sh.y += sh.rowH + MARGIN;
        sh.rowH = 0;
      }
      // When the cell and its label no longer fit above the bottom margin, the page is written and
      // a blank one begun.
      if (sh.y + dh + LABEL_H > SHEET_MAX_H - MARGIN) {
        flush();
        fresh();
      }
      cairo_t* cr = sh.cr;
      checker(cr, sh.x, sh.y, dw, dh);
      cairo_surface_t* img = toSurface(px);
      cairo_save(cr);
      cairo_translate(cr, sh.x, sh.y);
      cairo_scale(cr, scale, scale);
      cairo_set_source_surface(cr, img, 0, 0);
      // Scaled pictures use the smoother GOOD filter instead of the default.
      cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
      cairo_paint(cr);
      cairo_restore(cr);
      cairo_surface_destroy(img);
      if (e->frames > 1) {  // frame grid
        cairo_set_source_rgba(cr, 1, 0.3, 0.8, 0.55);
        cairo_set_line_width(cr, 1);
        // Grid lines fall every fw and fh image pixels, scaled like the picture. The 0.5 offset
        // centres each 1-unit line on a pixel so it stays sharp.
        for (double gx = 0; gx <= px.w; gx += e->fw) {
          cairo_move_to(cr, sh.x + gx * scale + 0.5, sh.y);
          cairo_line_to(cr, sh.x + gx * scale + 0.5, sh.y + dh);
        }
        for (double gy = 0; gy <= px.h; gy += e->fh) {
          cairo_move_to(cr, sh.x, sh.y + gy * scale + 0.5);
          cairo_line_to(cr, sh.x + dw, sh.y + gy * scale + 0.5);
        }
        cairo_stroke(cr);
      }
      // The label drops the first folder, which the sheet's name already gives.
      std::string label = e->path.substr(e->path.find('/') + 1);
      if (e->frames > 1) label += " x" + std::to_string(e->frames);
      useFont(cr, 15);
      cairo_set_source_rgb(cr, 0.85, 0.9, 0.95);
      cairo_move_to(cr, sh.x, sh.y + dh + 18);
      cairo_show_text(cr, label.c_str());
      double labelW = textAdvance(cr, label, 15);
      // The cursor moves past whichever is wider, the picture or its label.
      sh.x += int(std::max(dw, labelW)) + MARGIN;
      sh.rowH = std::max(sh.rowH, int(dh) + LABEL_H);
    }
    flush();
    std::printf("contact sheets for %s: %d\n", area.c_str(), page);
  }
  previewBoard(dataDir, outDir + "/preview-board.png");
  previewMenu(dataDir, outDir + "/preview-menu.png", false);
  previewMenu(dataDir, outDir + "/preview-popup.png", true);
  // Six resort previews: empty and built, each panned left, to the middle and right.
  for (bool built : {false, true})
    for (auto [c, at] : {std::pair<double, const char*>{288, "left"}, {0, "middle"}, {-288, "right"}})
      previewResort(dataDir, outDir + "/preview-resort-" + (built ? "built-" : "empty-") + at + ".png", c, built);
  previewResortDialogs(dataDir, outDir + "/preview-shop.png");
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// [SECTION] Main
// ---------------------------------------------------------------------------------------------------
int main(int argc, char** argv) {
  // All five positional arguments are required in both modes.
  if (argc < 6) {
    std::fprintf(stderr, "usage: imagegen generate|contact MANIFEST FONT DATA_DIR GAME_DIR|OUT_DIR [--only TEXT]\n");
    return 2;
  }
  std::string mode = argv[1], manifest = argv[2], font = argv[3], dataDir = argv[4], otherDir = argv[5];
  // --only is recognised only as the sixth argument, followed by its text.
  std::string only = (argc >= 8 && std::strcmp(argv[6], "--only") == 0) ? argv[7] : "";
  setFontPath(font);
  std::vector<Entry> entries;
  if (!readManifest(manifest, entries)) return 1;
  if (mode == "contact") {
    // The output folder is emptied first, so the sheets written are exactly those of this run.
    std::filesystem::remove_all(otherDir);  // sheets of an earlier grouping must not linger
    std::filesystem::create_directories(otherDir);
    return contactSheets(entries, dataDir, otherDir) ? 0 : 1;
  }
  // An unknown mode exits with the same code as the usage error.
  if (mode != "generate") return 2;

  std::vector<Painter> painters;
  addBrandingPainters(painters);
  addBackgroundPainters(painters);
  addUiPainters(painters);
  addMatch3Painters(painters);
  addCustomerPainters(painters);
  addTrophyPainters(painters);
  addEffectPainters(painters);
  addTextPainters(painters);
  addResortScenePainters(painters);
  addResortPartPainters(painters);
  addMapPainters(painters);
  addStoryPainters(painters);
  addTimeManagementPainters(painters);
  addRewardPainters(painters);
  // Points into painters, which is not changed after this, so the pointers stay valid for the
  // whole run.
  std::map<std::string, const PaintFn*> byPath;
  bool ok = true;
  for (const Painter& p : painters) {
    // When two painters share a path the later one replaces the earlier, but the run still stops
    // before painting.
    if (byPath.count(p.path)) {
      std::fprintf(stderr, "imagegen: two painters for %s\n", p.path.c_str());
      ok = false;
    }
    byPath[p.path] = &p.paint;
  }
  std::map<std::string, int> inManifest;
  for (const Entry& e : entries) {
    // Postfix ++ returns the count before this entry, so only the second and later listings of a
    // path are reported.
    if (inManifest[e.path]++) {
      std::fprintf(stderr, "imagegen: %s is listed twice in the manifest\n", e.path.c_str());
      ok = false;
    }
    if (!byPath.count(e.path)) {
      std::fprintf(stderr, "imagegen: no painter for %s\n", e.path.c_str());
      ok = false;
    }
  }
  // All three checks run before stopping, so every mismatch is printed in one run.
  for (const Painter& p : painters)
    if (!inManifest.count(p.path)) {
      std::fprintf(stderr, "imagegen: %s is painted but not in the manifest\n", p.path.c_str());
      ok = false;
    }
  if (!ok) return 1;

  auto start = std::chrono::steady_clock::now();
  std::vector<const Entry*> jobs;
  for (const Entry& e : entries)
    if (only.empty() || e.path.find(only) != std::string::npos) jobs.push_back(&e);
  // Biggest first, so the two threads finish together.
  std::stable_sort(jobs.begin(), jobs.end(), [](const Entry* a, const Entry* b) {
    return double(a->fw) * a->fh * a->frames > double(b->fw) * b->fh * b->frames;
  });
  std::atomic<size_t> nextJob{0};
  std::atomic<bool> failed{false};
  auto worker = [&]() {
    for (;;) {
      // The atomic post-increment gives every index to exactly one thread.
      size_t j = nextJob++;
      if (j >= jobs.size()) return;
      const Entry& e = *jobs[j];
      // Every job's path was checked against byPath above, so operator[] only finds here and never
      // inserts while both threads read the map.
      cairo_surface_t* s = paintStrip(e, *byPath[e.path]);
      // A failed write is recorded, and the remaining jobs still get painted.
      if (!writeSurface(s, dataDir + "/" + e.path)) failed = true;
      cairo_surface_destroy(s);
    }
  };
  // The main thread works as the second painter, and join waits for both before the icons are
  // drawn.
  std::thread second(worker);
  worker();
  second.join();
  if (only.empty() && !writeIcons(otherDir)) failed = true;
  double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("imagegen: %zu images in %.1f s\n", jobs.size(), secs);
  return failed ? 1 : 0;
}
