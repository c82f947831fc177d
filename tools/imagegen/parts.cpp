// Palmora image generator: the 27 resort parts, their shop pictures and their build-bar icons.
//
// Each part is painted at the size its place in the bay allows: the game centres the picture on the
// part's position, and the part's feet stand on its layer's ground there. Where parts stand close
// together the building is drawn off the picture's centre, toward its free side, so that neighbours
// keep their doors, signs and roofs in view. The same painter makes the shop picture (on a little
// island of lawn) and the icon (the part alone), scaled to fit.
//
// Light comes from the top left: front faces are lit, right-hand sides are shaded, shadows fall to the
// lower right on the ground.
//
// [SECTION] Building kit
// [SECTION] The parts
// [SECTION] Shop pictures and icons
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "draw.h"
#include "resort.h"

namespace ig {

namespace {

constexpr double TAU = 2 * M_PI;

// ---------------------------------------------------------------------------------------------------
// [SECTION] Building kit
// ---------------------------------------------------------------------------------------------------
const Rgb WALL_WHITE = hex(0xFBF3E4);
const Rgb WALL_PEACH = hex(0xFFD8B0);
const Rgb WALL_MINT = hex(0xCDEFD8);
const Rgb WALL_SKY = hex(0xCFE8F6);
const Rgb THATCH = hex(0xDDAA55);
const Rgb TERRACOTTA = hex(0xE0784A);
const Rgb TEAL_ROOF = hex(0x2FA6B8);
const Rgb PLANK = hex(0xC98A48);

// A box seen from the front left: lit front face and a shaded side face going back to the right.
void block(cairo_t* cr, double x, double base, double w, double h, double d, Rgb c) {
  double y = base - h;
  cairo_new_path(cr);
  cairo_move_to(cr, x + w, y);
  cairo_line_to(cr, x + w + d, y - d * 0.5);
  cairo_line_to(cr, x + w + d, base - d * 0.5);
  cairo_line_to(cr, x + w, base);
  cairo_close_path(cr);
  setColour(cr, darken(c, 0.22));
  cairo_fill_preserve(cr);
  inkLine(cr, 2.5);
  cairo_rectangle(cr, x, y, w, h);
  usePattern(cr, linear(0, y, 0, base, {{0, lighten(c, 0.35)}, {1, darken(c, 0.06)}}));
  cairo_fill_preserve(cr);
  inkLine(cr, 2.5);
}

// A hip roof over a block: eaves overhang by o, the ridge rises by rise.
void roof(cairo_t* cr, double x, double top, double w, double d, double rise, Rgb c, bool thatch, double o = 14) {
  double lx = x - o, rx = x + w + d + o, ey = top + 6;
  double ridgeL = x + w * 0.3, ridgeR = x + w * 0.7 + d;
  double ry = top - rise - d * 0.25;
  // Back-right slope (shaded), then the front slope (lit).
  cairo_new_path(cr);
  cairo_move_to(cr, ridgeR, ry);
  cairo_line_to(cr, rx, ey - d * 0.5);
  cairo_line_to(cr, x + w + o * 0.5, ey);
  cairo_close_path(cr);
  setColour(cr, darken(c, 0.28));
  cairo_fill_preserve(cr);
  inkLine(cr, 2.5);
  cairo_new_path(cr);
  cairo_move_to(cr, lx, ey);
  cairo_line_to(cr, ridgeL, ry);
  cairo_line_to(cr, ridgeR, ry);
  cairo_line_to(cr, x + w + o * 0.5, ey);
  cairo_close_path(cr);
  usePattern(cr, linear(0, ry, 0, ey, {{0, lighten(c, 0.25)}, {1, darken(c, 0.1)}}));
  cairo_fill_preserve(cr);
  if (thatch) {
    cairo_save(cr);
    cairo_clip_preserve(cr);
    for (double sx = lx; sx < x + w + o; sx += 7) {
      double t = (sx - lx) / (x + w + o - lx);
      cairo_move_to(cr, sx, ey + 2);
      cairo_line_to(cr, ridgeL + (ridgeR - ridgeL) * t, ry);
    }
    cairo_set_line_width(cr, 1.2);
    setColour(cr, darken(c, 0.35), 0.5);
    cairo_stroke(cr);
    for (int k = 1; k <= 3; ++k) {  // straw layers
      double yy = ry + (ey - ry) * k / 3.4;
      cairo_move_to(cr, lx + (ridgeL - lx) * (1 - k / 3.4), yy);
      cairo_line_to(cr, x + w + o * 0.5 + (ridgeR - x - w - o * 0.5) * (1 - k / 3.4), yy);
    }
    cairo_set_line_width(cr, 2);
    setColour(cr, darken(c, 0.3), 0.5);
    cairo_stroke(cr);
    cairo_restore(cr);
  } else {
    cairo_save(cr);
    cairo_clip_preserve(cr);
    for (double yy = ry + 9; yy < ey; yy += 9) {  // tile rows
      cairo_move_to(cr, lx, yy);
      cairo_line_to(cr, rx, yy);
    }
    cairo_set_line_width(cr, 1.5);
    setColour(cr, darken(c, 0.3), 0.45);
    cairo_stroke(cr);
    cairo_restore(cr);
  }
  inkLine(cr, 2.5);
  // Eave shadow line.
  cairo_move_to(cr, lx + 4, ey + 2);
  cairo_line_to(cr, x + w + o * 0.5, ey + 2);
  cairo_set_line_width(cr, 3);
  setColour(cr, BLACK, 0.15);
  cairo_stroke(cr);
}

void pane(cairo_t* cr, double x, double y, double w, double h) {
  cairo_rectangle(cr, x, y, w, h);
  usePattern(cr, linear(x, y, x + w, y + h, {{0, hex(0xBFEFFF)}, {0.5, hex(0x4FB4D8)}, {1, hex(0x1E6E94)}}));
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 3);
  setColour(cr, WHITE);
  cairo_stroke_preserve(cr);
  inkLine(cr, 1.2);
  cairo_move_to(cr, x + w * 0.2, y + h * 0.7);
  cairo_line_to(cr, x + w * 0.6, y + h * 0.15);
  cairo_set_line_width(cr, std::max(1.5, w * 0.12));
  setColour(cr, WHITE, 0.45);
  cairo_stroke(cr);
}

void doorway(cairo_t* cr, double cx, double base, double w, double h, Rgb c) {
  cairo_new_path(cr);
  cairo_move_to(cr, cx - w / 2, base);
  cairo_line_to(cr, cx - w / 2, base - h + w / 2);
  cairo_arc(cr, cx, base - h + w / 2, w / 2, M_PI, TAU);
  cairo_line_to(cr, cx + w / 2, base);
  cairo_close_path(cr);
  usePattern(cr, linear(0, base - h, 0, base, {{0, lighten(c, 0.15)}, {1, darken(c, 0.25)}}));
  cairo_fill_preserve(cr);
  inkLine(cr, 2);
  cairo_new_path(cr);
  cairo_arc(cr, cx + w * 0.25, base - h * 0.45, 2, 0, TAU);
  setColour(cr, GOLD);
  cairo_fill(cr);
}

// A scalloped striped awning from x to x + w, hanging from y.
void awning(cairo_t* cr, double x, double y, double w, double h, Rgb a, Rgb b) {
  int n = std::max(3, int(w / 22));
  double sw = w / n;
  for (int i = 0; i < n; ++i) {
    double sx = x + i * sw;
    cairo_new_path(cr);
    cairo_move_to(cr, sx, y);
    cairo_line_to(cr, sx + sw, y);
    cairo_line_to(cr, sx + sw, y + h);
    cairo_arc_negative(cr, sx + sw / 2, y + h, sw / 2, 0, M_PI);
    cairo_close_path(cr);
    usePattern(cr, linear(0, y, 0, y + h + sw / 2, {{0, lighten(i % 2 ? a : b, 0.2)}, {1, darken(i % 2 ? a : b, 0.1)}}));
    cairo_fill_preserve(cr);
    inkLine(cr, 1.8);
  }
}

// A beach umbrella whose pole stands at (x, base).
void parasol(cairo_t* cr, double x, double base, double h, double r, Rgb a, Rgb b) {
  cairo_move_to(cr, x, base);
  cairo_line_to(cr, x, base - h);
  cairo_set_line_width(cr, 5);
  setColour(cr, INK);
  cairo_stroke_preserve(cr);
  cairo_set_line_width(cr, 2.5);
  setColour(cr, hex(0xF4F0E8));
  cairo_stroke(cr);
  double top = base - h;
  int n = 6;
  for (int i = 0; i < n; ++i) {
    double x0 = x - r + 2 * r * i / n, x1 = x - r + 2 * r * (i + 1) / n;
    cairo_new_path(cr);
    cairo_move_to(cr, x, top - r * 0.45);
    cairo_line_to(cr, x0, top + r * 0.12);
    cairo_curve_to(cr, x0 + (x1 - x0) * 0.3, top + r * 0.2, x0 + (x1 - x0) * 0.7, top + r * 0.2, x1, top + r * 0.12);
    cairo_close_path(cr);
    setColour(cr, i % 2 ? a : b);
    cairo_fill_preserve(cr);
    inkLine(cr, 1.8);
  }
  cairo_new_path(cr);
  cairo_move_to(cr, x - r * 0.7, top - r * 0.05);
  cairo_curve_to(cr, x - r * 0.4, top - r * 0.35, x - r * 0.1, top - r * 0.42, x, top - r * 0.45);
  cairo_set_line_width(cr, 3);
  setColour(cr, WHITE, 0.4);
  cairo_stroke(cr);
}

void lounger(cairo_t* cr, double x, double base, double w, Rgb c) {
  cairo_new_path(cr);
  cairo_move_to(cr, x, base - 10);
  cairo_line_to(cr, x + w * 0.7, base - 10);
  cairo_line_to(cr, x + w, base - 24);
  cairo_line_to(cr, x + w + 4, base - 18);
  cairo_line_to(cr, x + w * 0.72, base - 3);
  cairo_line_to(cr, x, base - 3);
  cairo_close_path(cr);
  setColour(cr, c);
  cairo_fill_preserve(cr);
  inkLine(cr, 2);
  for (double lx : {x + 4, x + w * 0.65}) {
    cairo_move_to(cr, lx, base - 3);
    cairo_line_to(cr, lx, base + 2);
  }
  inkLine(cr, 2.5);
}

// Posts under a deck: from y down to base, every `step`.
void posts(cairo_t* cr, double x0, double x1, double y, double base, double step) {
  for (double x = x0; x <= x1 + 0.1; x += step) {
    cairo_rectangle(cr, x - 4, y, 8, base - y);
    fillVertical(cr, hex(0xA86E3A), hex(0x6E3E1C));
    inkLine(cr, 1.8);
  }
}

// A plank deck seen slightly from above: its top is a parallelogram of boards.
void deck(cairo_t* cr, double x, double y, double w, double d, Rgb c = PLANK) {
  cairo_new_path(cr);
  cairo_move_to(cr, x, y);
  cairo_line_to(cr, x + w, y);
  cairo_line_to(cr, x + w + d * 0.6, y - d);
  cairo_line_to(cr, x + d * 0.6, y - d);
  cairo_close_path(cr);
  usePattern(cr, linear(0, y - d, 0, y, {{0, lighten(c, 0.2)}, {1, c}}));
  cairo_fill_preserve(cr);
  cairo_save(cr);
  cairo_clip_preserve(cr);
  for (double k = 1; k < d / 8; ++k) {
    cairo_move_to(cr, x + k * 8 * 0.6, y - k * 8);
    cairo_line_to(cr, x + w + k * 8 * 0.6, y - k * 8);
  }
  cairo_set_line_width(cr, 1.2);
  setColour(cr, darken(c, 0.4), 0.5);
  cairo_stroke(cr);
  cairo_restore(cr);
  inkLine(cr, 2.2);
  cairo_rectangle(cr, x, y, w, 7);
  setColour(cr, darken(c, 0.25));
  cairo_fill_preserve(cr);
  inkLine(cr, 2);
}

void pennant(cairo_t* cr, double x, double top, double h, Rgb c) {
  cairo_move_to(cr, x, top + h);
  cairo_line_to(cr, x, top);
  inkLine(cr, 2.5);
  cairo_move_to(cr, x + 1, top);
  cairo_curve_to(cr, x + 12, top + 2, x + 18, top + 10, x + 28, top + 8);
  cairo_line_to(cr, x + 1, top + 16);
  cairo_close_path(cr);
  setColour(cr, c);
  cairo_fill_preserve(cr);
  inkLine(cr, 1.8);
}

// A string of little flags between two points.
void bunting(cairo_t* cr, double x0, double y0, double x1, double y1, double sag) {
  cairo_move_to(cr, x0, y0);
  cairo_curve_to(cr, x0 + (x1 - x0) * 0.3, y0 + sag, x0 + (x1 - x0) * 0.7, y1 + sag, x1, y1);
  cairo_set_line_width(cr, 1.5);
  setColour(cr, INK);
  cairo_stroke(cr);
  const Rgb cols[] = {CORAL, GOLD, SEA, PALM, SUNSET};
  int n = int(std::hypot(x1 - x0, y1 - y0) / 16);
  for (int i = 1; i < n; ++i) {
    double t = double(i) / n, u = 1 - t;
    double px = u * u * u * x0 + 3 * u * u * t * (x0 + (x1 - x0) * 0.3) + 3 * u * t * t * (x0 + (x1 - x0) * 0.7) + t * t * t * x1;
    double py = u * u * u * y0 + 3 * u * u * t * (y0 + sag) + 3 * u * t * t * (y1 + sag) + t * t * t * y1;
    cairo_move_to(cr, px - 5, py);
    cairo_line_to(cr, px + 5, py);
    cairo_line_to(cr, px, py + 10);
    cairo_close_path(cr);
    setColour(cr, cols[i % 5]);
    cairo_fill(cr);
  }
}

void signBoard(cairo_t* cr, double cx, double y, double w, double h, Rgb c) {
  roundRect(cr, cx - w / 2, y, w, h, h * 0.3);
  fillVertical(cr, lighten(c, 0.2), darken(c, 0.15));
  inkLine(cr, 2);
}

void flowerPot(cairo_t* cr, double x, double base, double r, uint64_t seed) {
  Rng q(seed);
  bush(cr, x, base - r * 0.6, r, hex(0x4FA845), q, true);
  cairo_new_path(cr);
  cairo_move_to(cr, x - r * 0.6, base - r * 0.7);
  cairo_line_to(cr, x + r * 0.6, base - r * 0.7);
  cairo_line_to(cr, x + r * 0.45, base);
  cairo_line_to(cr, x - r * 0.45, base);
  cairo_close_path(cr);
  setColour(cr, TERRACOTTA);
  cairo_fill_preserve(cr);
  inkLine(cr, 1.8);
}

void stars(cairo_t* cr, double x, double y, double r, Rgb c) {
  softStar(cr, x, y, 5, r, r * 0.45);
  setColour(cr, c);
  cairo_fill_preserve(cr);
  inkLine(cr, 1.5);
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] The parts
// ---------------------------------------------------------------------------------------------------
// 1 Welcome Hut: the reception, a thatched hut with a key board, a sign and flowers. Drawn left of its
// centre, clear of the hotel tower behind it.
void welcomeHut(Frame& f) {
  cairo_t* cr = f.cr;
  double b = f.h - 12, x = 22, w = 130, d = 34;
  groundShadow(cr, x + 85, b, 110, 16);
  deck(cr, x - 12, b, w + 40, 14);
  block(cr, x, b - 10, w, 82, d, WALL_PEACH);
  doorway(cr, x + 40, b - 10, 34, 60, hex(0x9A5A26));
  pane(cr, x + 74, b - 70, 40, 30);
  roof(cr, x, b - 92, w, d, 52, THATCH, true, 16);
  signBoard(cr, x + 66, b - 170, 110, 30, SEA);
  cairo_rectangle(cr, x + 50, b - 140, 4, 14);
  cairo_rectangle(cr, x + 80, b - 140, 4, 14);
  setColour(cr, INK);
  cairo_fill(cr);
  // A golden key on the sign.
  cairo_new_path(cr);
  cairo_arc(cr, x + 40, b - 155, 7, 0, TAU);
  cairo_move_to(cr, x + 47, b - 155);
  cairo_line_to(cr, x + 92, b - 155);
  cairo_move_to(cr, x + 84, b - 155);
  cairo_line_to(cr, x + 84, b - 148);
  cairo_move_to(cr, x + 90, b - 155);
  cairo_line_to(cr, x + 90, b - 149);
  cairo_set_line_width(cr, 4);
  setColour(cr, GOLD);
  cairo_stroke(cr);
  flowerPot(cr, x - 4, b + 2, 16, 11);
  flowerPot(cr, x + w + 14, b + 2, 14, 12);
}

// 2 Beach Bar: a counter under a palm-leaf roof with stools, bottles and a shell lamp.
void beachBar(Frame& f) {
  cairo_t* cr = f.cr;
  double b = f.h - 42, x = 96, w = 150;
  groundShadow(cr, x + 80, b, 120, 14);
  // Back shelf with bottles.
  cairo_rectangle(cr, x + 10, b - 120, w - 20, 50);
  setColour(cr, hex(0x8A5224));
  cairo_fill_preserve(cr);
  inkLine(cr, 2);
  const Rgb bottle[] = {hex(0x3FA34D), CORAL, GOLD, SEA, hex(0x8A5CF0), SUNSET};
  for (int i = 0; i < 9; ++i) {
    double bx = x + 20 + i * 14;
    roundRect(cr, bx, b - 112, 9, 22, 3);
    setColour(cr, bottle[i % 6]);
    cairo_fill_preserve(cr);
    inkLine(cr, 1.2);
  }
  // Posts and the leaf roof.
  for (double px : {x + 4.0, x + w - 4.0}) {
    cairo_rectangle(cr, px - 4, b - 150, 8, 150);
    fillVertical(cr, hex(0xC98A48), hex(0x6E3E1C));
    inkLine(cr, 1.8);
  }
  roof(cr, x, b - 140, w, 20, 36, hex(0x7CC050), true, 22);
  // The counter with bamboo front.
  cairo_rectangle(cr, x - 6, b - 56, w + 12, 56);
  fillVertical(cr, hex(0xE9C27A), hex(0xB8843E));
  inkLine(cr, 2.5);
  for (double sx = x + 4; sx < x + w; sx += 14) {
    cairo_move_to(cr, sx, b - 52);
    cairo_line_to(cr, sx, b - 2);
  }
  cairo_set_line_width(cr, 1.5);
  setColour(cr, hex(0x8A5A26), 0.6);
  cairo_stroke(cr);
  roundRect(cr, x - 12, b - 62, w + 24, 10, 4);
  fillVertical(cr, hex(0xFFD98A), hex(0xC98A48));
  inkLine(cr, 2);
  // A coconut drink and a shell on the counter.
  cairo_new_path(cr);
  cairo_arc(cr, x + 40, b - 70, 9, 0, TAU);
  setColour(cr, hex(0x8A5A36));
  cairo_fill_preserve(cr);
  inkLine(cr, 1.5);
  cairo_move_to(cr, x + 42, b - 78);
  cairo_line_to(cr, x + 50, b - 92);
  cairo_set_line_width(cr, 2);
  setColour(cr, CORAL);
  cairo_stroke(cr);
  // Stools.
  for (double sx : {x + 20.0, x + 75.0, x + 130.0}) {
    cairo_move_to(cr, sx, b + 6);
    cairo_line_to(cr, sx, b - 18);
    inkLine(cr, 3);
    cairo_new_path(cr);
    ellipse(cr, sx, b - 20, 12, 5);
    setColour(cr, CORAL);
    cairo_fill_preserve(cr);
    inkLine(cr, 1.8);
  }
  signBoard(cr, x + w / 2, b - 196, 100, 26, SUNSET);
  for (int i = 0; i < 3; ++i) {  // a cocktail glass icon on the sign
    cairo_move_to(cr, x + w / 2 - 8 + i, b - 190);
    cairo_line_to(cr, x + w / 2 + 8 - i, b - 190);
  }
  cairo_move_to(cr, x + w / 2, b - 190);
  cairo_line_to(cr, x + w / 2, b - 176);
  cairo_set_line_width(cr, 2.5);
  setColour(cr, WHITE);
  cairo_stroke(cr);
}

}  // namespace

// The pool's outline: a lagoon shape, wider on the left, around (cx, cy).
void poolBasinPath(cairo_t* cr, double cx, double cy, double s) {
  cairo_new_path(cr);
  cairo_move_to(cr, cx - 280 * s, cy + 10 * s);
  cairo_curve_to(cr, cx - 290 * s, cy - 60 * s, cx - 150 * s, cy - 82 * s, cx - 20 * s, cy - 70 * s);
  cairo_curve_to(cr, cx + 80 * s, cy - 62 * s, cx + 150 * s, cy - 90 * s, cx + 240 * s, cy - 60 * s);
  cairo_curve_to(cr, cx + 300 * s, cy - 40 * s, cx + 300 * s, cy + 40 * s, cx + 220 * s, cy + 62 * s);
  cairo_curve_to(cr, cx + 120 * s, cy + 90 * s, cx - 60 * s, cy + 84 * s, cx - 160 * s, cy + 72 * s);
  cairo_curve_to(cr, cx - 240 * s, cy + 62 * s, cx - 275 * s, cy + 40 * s, cx - 280 * s, cy + 10 * s);
  cairo_close_path(cr);
}

namespace {

// 3 Lagoon Pool: a free-form pool with a stone rim, steps and a little palm island. Its caustics
// (water1) are drawn over it by the game.
void lagoonPool(Frame& f) {
  cairo_t* cr = f.cr;
  double cx = f.cx(), cy = f.cy();
  // Deck of sand stones around it.
  cairo_save(cr);
  cairo_translate(cr, cx, cy + 4);
  cairo_scale(cr, 1.1, 1.25);
  poolBasinPath(cr, 0, 0, 1);
  cairo_restore(cr);
  usePattern(cr, linear(0, cy - 110, 0, cy + 110, {{0, hex(0xFBEFD0)}, {1, hex(0xDCC08A)}}));
  cairo_fill_preserve(cr);
  inkLine(cr, 2.5);
  poolBasinPath(cr, cx, cy, 1);
  usePattern(cr, linear(0, cy - 80, 0, cy + 85, {{0, hex(0x1E9FC0)}, {0.5, hex(0x3CC8DC)}, {1, hex(0x8AE8EE)}}));
  cairo_fill_preserve(cr);
  cairo_save(cr);
  cairo_clip_preserve(cr);
  cairo_set_line_width(cr, 10);
  setColour(cr, hex(0x0E6E8A), 0.5);
  cairo_stroke(cr);
  Rng r(0x9009);
  for (int i = 0; i < 40; ++i) {  // ripples
    double x = cx + r.range(-260, 260), y = cy + r.range(-60, 70), l = r.range(10, 26);
    cairo_move_to(cr, x - l, y);
    cairo_curve_to(cr, x - l / 2, y - 3, x + l / 2, y - 3, x + l, y);
  }
  cairo_set_line_width(cr, 2);
  setColour(cr, WHITE, 0.45);
  cairo_stroke(cr);
  // Shallow steps at the left end.
  for (int k = 0; k < 3; ++k) {
    cairo_new_path(cr);
    cairo_arc(cr, cx - 230, cy + 10, 30 + k * 18, -1.3, 1.3);
    cairo_set_line_width(cr, 3);
    setColour(cr, WHITE, 0.5 - k * 0.12);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
  poolBasinPath(cr, cx, cy, 1);
  inkLine(cr, 3);
  // The palm island.
  cairo_new_path(cr);
  ellipse(cr, cx + 110, cy - 10, 44, 16);
  fillVertical(cr, hex(0xFBEFD0), hex(0xD9B77A));
  inkLine(cr, 2);
  palmTree(cr, cx + 108, cy - 14, 84, 0.18, PALM, hex(0xA77A4E), 303);
  // A rubber ring floating.
  cairo_new_path(cr);
  ellipse(cr, cx - 60, cy + 30, 20, 9);
  ellipse(cr, cx - 60, cy + 30, 9, 4);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  setColour(cr, CORAL);
  cairo_fill_preserve(cr);
  inkLine(cr, 1.8);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

// 4 Sun Terrace: a wooden deck with loungers; it reaches behind the welcome hut on its right.
void sunTerrace(Frame& f) {
  cairo_t* cr = f.cr;
  double b = f.h - 32;
  groundShadow(cr, 110, b + 2, 120, 10);
  posts(cr, 14, 200, b - 20, b, 31);
  deck(cr, 6, b - 20, 200, 40);
  lounger(cr, 26, b - 32, 50, WHITE);
  lounger(cr, 92, b - 32, 50, hex(0xFFE27A));
  parasol(cr, 150, b - 36, 70, 34, CORAL, WHITE);
  // Railing at the back.
  cairo_move_to(cr, 30, b - 60);
  cairo_line_to(cr, 230, b - 60);
  for (double x = 30; x <= 230; x += 25) {
    cairo_move_to(cr, x, b - 60);
    cairo_line_to(cr, x, b - 42);
  }
  cairo_set_line_width(cr, 3);
  setColour(cr, hex(0x8A5224));
  cairo_stroke(cr);
}

// 5 Parasols: striped umbrellas over loungers and towels, beside the pool.
void parasols(Frame& f) {
  cairo_t* cr = f.cr;
  double b = f.h - 27;
  const struct {
    double x, dy;
    uint32_t a, bc;
  } us[] = {{110, -36, 0xFF6262, 0xFFFFFF}, {200, -22, 0x1FB8C9, 0xFFFFFF}, {270, -44, 0xFFC93C, 0xFF8A3D}, {160, 0, 0x3FA34D, 0xFFF0A0}};
  for (auto& u : us) {
    groundShadow(cr, u.x + 20, b + u.dy, 60, 12);
    lounger(cr, u.x - 30, b + u.dy - 2, 52, u.dy == 0 ? hex(0xFFE27A) : WHITE);
  }
  for (auto& u : us) parasol(cr, u.x, b + u.dy - 6, 92, 46, hex(u.a), hex(u.bc));
  // Beach towels.
  roundRect(cr, 60, b - 12, 40, 14, 3);
  setColour(cr, hex(0x8A5CF0));
  cairo_fill_preserve(cr);
  inkLine(cr, 1.5);
}

// 6 Boat Jetty: a long pier into the shallows with a moored boat and a lamp post.
void boatJetty(Frame& f) {
  cairo_t* cr = f.cr;
  double deckY = f.h - 92;
  // Water rings around the posts.
  for (double x = 40; x <= 380; x += 48) {
    cairo_new_path(cr);
    ellipse(cr, x + 4, f.h - 30, 14, 4);
    setColour(cr, WHITE, 0.6);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
  }
  posts(cr, 40, 380, deckY, f.h - 30, 48);
  deck(cr, 10, deckY, 380, 30);
  // The boat alongside.
  double bx = 250, by = f.h - 44;
  cairo_new_path(cr);
  cairo_move_to(cr, bx - 100, by - 30);
  cairo_line_to(cr, bx + 90, by - 30);
  cairo_curve_to(cr, bx + 120, by - 30, bx + 120, by - 24, bx + 110, by - 14);
  cairo_curve_to(cr, bx + 90, by + 4, bx - 60, by + 4, bx - 90, by - 8);
  cairo_close_path(cr);
  fillVertical(cr, WHITE, hex(0xB8D8E8));
  inkLine(cr, 2.5);
  cairo_rectangle(cr, bx - 96, by - 22, 206, 6);
  setColour(cr, CORAL);
  cairo_fill(cr);
  block(cr, bx - 30, by - 30, 60, 32, 14, WALL_SKY);
  pane(cr, bx - 22, by - 56, 18, 16);
  pane(cr, bx + 4, by - 56, 18, 16);
  roof(cr, bx - 30, by - 62, 60, 14, 8, hex(0x1FB8C9), false, 8);
  // Lamp post and bollards.
  cairo_move_to(cr, 30, deckY - 28);
  cairo_line_to(cr, 30, deckY - 130);
  inkLine(cr, 4);
  cairo_new_path(cr);
  cairo_arc(cr, 30, deckY - 138, 11, 0, TAU);
  setColour(cr, hex(0xFFF0A0));
  cairo_fill_preserve(cr);
  inkLine(cr, 2);
  glowBlob(cr, 30, deckY - 138, 30, hex(0xFFF0A0), 0.4);
  for (double x : {90.0, 190.0, 350.0}) {
    roundRect(cr, x - 6, deckY - 42, 12, 16, 4);
    setColour(cr, hex(0x3A2212));
    cairo_fill(cr);
  }
  // A life ring on the post.
  cairo_new_path(cr);
  cairo_arc(cr, 30, deckY - 70, 14, 0, TAU);
  cairo_arc_negative(cr, 30, deckY - 70, 7, TAU, 0);
  setColour(cr, CORAL);
  cairo_fill_preserve(cr);
  inkLine(cr, 1.5);
}

// 7 Bungalows: two huts on stilts with hammocks on their porches, to the right of the palace.
void bungalows(Frame& f) {
  cairo_t* cr = f.cr;
  double b = f.h - 12;
  for (int i = 0; i < 2; ++i) {
    double x = 130 + i * 80, base = b - 40 + i * 34;
    if (i == 1) base = b;
    double hx = x - (i == 0 ? 0 : 10);
    groundShadow(cr, hx + 45, base, 60, 9);
    posts(cr, hx + 4, hx + 84, base - 30, base, 26);
    deck(cr, hx - 6, base - 30, 100, 16);
    block(cr, hx + 8, base - 44, 64, 56, 20, i ? WALL_MINT : WALL_SKY);
    doorway(cr, hx + 26, base - 44, 20, 40, hex(0x9A5A26));
    pane(cr, hx + 46, base - 86, 18, 18);
    roof(cr, hx + 8, base - 100, 64, 20, 40, THATCH, true, 12);
    // The hammock between the porch posts.
    cairo_move_to(cr, hx - 4, base - 70);
    cairo_curve_to(cr, hx + 2, base - 46, hx + 8, base - 46, hx + 10, base - 60);
    cairo_set_line_width(cr, 5);
    setColour(cr, i ? CORAL : GOLD);
    cairo_stroke(cr);
  }
}

// 8 Balloon Rides: a striped hot-air balloon tethered over its launch deck; the ticket post on the
// right holds the bunch of party balloons the game draws (tied at (+176, -85) from the centre).
void balloonRides(Frame& f) {
  cairo_t* cr = f.cr;
  double b = f.h - 12, cx = 160;
  groundShadow(cr, cx + 40, b, 150, 16);
  deck(cr, 30, b - 6, 300, 30, hex(0xD9A060));
  // Tether ropes.
  cairo_move_to(cr, cx - 30, b - 100);
  cairo_line_to(cr, 50, b - 30);
  cairo_move_to(cr, cx + 30, b - 100);
  cairo_line_to(cr, 270, b - 30);
  cairo_set_line_width(cr, 2);
  setColour(cr, hex(0x8A6A4A));
  cairo_stroke(cr);
  // The basket.
  double by = b - 150;
  roundRect(cr, cx - 28, by, 56, 42, 6);
  fillVertical(cr, hex(0xD9A060), hex(0x8A5224));
  inkLine(cr, 2.2);
  for (double yy = by + 10; yy < by + 40; yy += 10) {
    cairo_move_to(cr, cx - 26, yy);
    cairo_line_to(cr, cx + 26, yy);
  }
  cairo_set_line_width(cr, 1.2);
  setColour(cr, WOOD_DARK, 0.6);
  cairo_stroke(cr);
  // Cords from basket to envelope.
  double ey = by - 170, er = 120;
  for (int s = -1; s <= 1; s += 2) {
    cairo_move_to(cr, cx + s * 24, by);
    cairo_line_to(cr, cx + s * 40, ey + er * 0.95);
  }
  inkLine(cr, 2);
  // The envelope: stripes in the sunny palette.
  const Rgb cols[] = {CORAL, GOLD, SEA, SUNSET, hex(0x8A5CF0), PALM};
  auto envelope = [&](cairo_t* c) {
    cairo_new_path(c);
    cairo_move_to(c, cx - 40, ey + er * 0.95);
    cairo_curve_to(c, cx - er * 0.9, ey + er * 0.55, cx - er * 1.05, ey - er * 0.2, cx - er * 0.8, ey - er * 0.65);
    cairo_curve_to(c, cx - er * 0.5, ey - er * 1.05, cx + er * 0.5, ey - er * 1.05, cx + er * 0.8, ey - er * 0.65);
    cairo_curve_to(c, cx + er * 1.05, ey - er * 0.2, cx + er * 0.9, ey + er * 0.55, cx + 40, ey + er * 0.95);
    cairo_close_path(c);
  };
  envelope(cr);
  cairo_save(cr);
  cairo_clip(cr);
  for (int i = 0; i < 8; ++i) {
    double x0 = cx - er * 1.1 + i * er * 2.2 / 8;
    cairo_rectangle(cr, x0, ey - er * 1.1, er * 2.2 / 8 + 1, er * 2.2);
    setColour(cr, cols[i % 6]);
    cairo_fill(cr);
  }
  cairo_rectangle(cr, cx - er * 1.1, ey - er * 1.1, er * 2.2, er * 2.2);
  usePattern(cr, linear(cx - er, ey - er, cx + er, ey + er, {{0, WHITE, 0.35}, {0.45, WHITE, 0}, {1, BLACK, 0.3}}));
  cairo_fill(cr);
  cairo_restore(cr);
  envelope(cr);
  inkLine(cr, 3);
  cairo_new_path(cr);
  ellipse(cr, cx - er * 0.45, ey - er * 0.5, er * 0.18, er * 0.3);
  setColour(cr, WHITE, 0.35);
  cairo_fill(cr);
  // The ticket post with its sign; the party balloons are tied to its top.
  double px = 356, py = 195;
  cairo_rectangle(cr, px - 5, py, 10, b - py);
  fillVertical(cr, hex(0xC98A48), hex(0x6E3E1C));
  inkLine(cr, 2);
  signBoard(cr, px - 38, py + 50, 64, 34, CORAL);
  cairo_new_path(cr);
  ellipse(cr, px - 38, py + 67, 10, 11);
  setColour(cr, WHITE);
  cairo_fill(cr);
}

// 9 Coconut Restaurant: an open terrace restaurant under a big palm roof with lanterns and tables.
void restaurant(Frame& f) {
  cairo_t* cr = f.cr;
  double b = f.h - 27, x = 20, w = 150;
  groundShadow(cr, x + 90, b, 120, 14);
  deck(cr, x - 10, b, w + 50, 16);
  block(cr, x + 10, b - 14, w - 20, 70, 30, WALL_WHITE);
  pane(cr, x + 24, b - 70, 30, 30);
  pane(cr, x + 86, b - 70, 30, 30);
  doorway(cr, x + 70, b - 14, 22, 46, hex(0x9A5A26));
  roof(cr, x, b - 84, w, 30, 56, THATCH, true, 22);
  // A coconut on the ridge: the restaurant's emblem.
  cairo_new_path(cr);
  cairo_arc(cr, x + w * 0.5 + 15, b - 168, 14, 0, TAU);
  fillVertical(cr, hex(0x9A6A42), hex(0x5A3A22));
  inkLine(cr, 2);
  for (int s = -1; s <= 1; s += 2) {
    cairo_move_to(cr, x + w * 0.5 + 15, b - 178);
    cairo_curve_to(cr, x + w * 0.5 + 15 + s * 14, b - 196, x + w * 0.5 + 15 + s * 30, b - 190, x + w * 0.5 + 15 + s * 38, b - 180);
    cairo_set_line_width(cr, 5);
    setColour(cr, PALM);
    cairo_stroke(cr);
  }
  // Tables with parasols in front.
  for (double tx : {x + 10.0, x + 150.0}) {
    cairo_new_path(cr);
    ellipse(cr, tx, b - 24, 18, 6);
    setColour(cr, WHITE);
    cairo_fill_preserve(cr);
    inkLine(cr, 1.8);
    cairo_move_to(cr, tx, b - 18);
    cairo_line_to(cr, tx, b - 2);
    inkLine(cr, 2.5);
  }
  // Lanterns along the eave.
  for (int i = 0; i < 5; ++i) {
    double lx = x - 6 + i * 40, ly = b - 72;
    cairo_new_path(cr);
    ellipse(cr, lx, ly, 6, 8);
    setColour(cr, i % 2 ? hex(0xFFC93C) : CORAL);
    cairo_fill(cr);
  }
}

// 10 Volleyball Court: a sand court with lines, a net between posts and a ball in the air.
void volleyball(Frame& f) {
  cairo_t* cr = f.cr;
  double b = f.h - 12;
  double x0 = 80, x1 = 310, depth = 70;
  cairo_new_path(cr);
  cairo_move_to(cr, x0, b);
  cairo_line_to(cr, x1, b);
  cairo_line_to(cr, x1 - 30, b - depth);
  cairo_line_to(cr, x0 + 40, b - depth);
  cairo_close_path(cr);
  fillVertical(cr, hex(0xFBEBC4), hex(0xE8CC8A));
  cairo_set_line_width(cr, 3);
  setColour(cr, WHITE);
  cairo_stroke(cr);
  // Centre line across the court and the net above it, between two posts.
  double ny = b - depth / 2, nl = x0 + 20, nr = x1 - 15;
  cairo_move_to(cr, nl, ny);
  cairo_line_to(cr, nr, ny);
  cairo_set_line_width(cr, 2.5);
  setColour(cr, WHITE);
  cairo_stroke(cr);
  cairo_rectangle(cr, nl, ny - 70, nr - nl, 32);
  setColour(cr, WHITE, 0.3);
  cairo_fill_preserve(cr);
  cairo_save(cr);
  cairo_clip(cr);
  for (double gx = nl; gx <= nr; gx += 8) {
    cairo_move_to(cr, gx, ny - 72);
    cairo_line_to(cr, gx, ny - 36);
  }
  for (double gy = ny - 70; gy <= ny - 38; gy += 8) {
    cairo_move_to(cr, nl, gy);
    cairo_line_to(cr, nr, gy);
  }
  cairo_set_line_width(cr, 1);
  setColour(cr, INK, 0.7);
  cairo_stroke(cr);
  cairo_restore(cr);
  cairo_rectangle(cr, nl, ny - 72, nr - nl, 6);
  setColour(cr, WHITE);
  cairo_fill_preserve(cr);
  inkLine(cr, 1.5);
  for (double px : {nl, nr}) {
    cairo_move_to(cr, px, ny + 4);
    cairo_line_to(cr, px, ny - 80);
    inkLine(cr, 5);
  }
  double nx0 = (x0 + x1) / 2;
  // The ball.
  cairo_new_path(cr);
  cairo_arc(cr, nx0 + 50, b - 128, 13, 0, TAU);
  usePattern(cr, radial(nx0 + 46, b - 134, 2, 14, {{0, WHITE}, {1, hex(0xFFE27A)}}));
  cairo_fill_preserve(cr);
  inkLine(cr, 2);
  cairo_move_to(cr, nx0 + 38, b - 134);
  cairo_curve_to(cr, nx0 + 46, b - 128, nx0 + 54, b - 128, nx0 + 62, b - 134);
  inkLine(cr, 1.2);
  // A bench for the fans.
  cairo_rectangle(cr, x1 - 10, b - 26, 44, 8);
  fillVertical(cr, hex(0x22B2C8), hex(0x0B6A86));
  inkLine(cr, 1.8);
}

// 11 Palm Spa: a calm pavilion with a lotus pool and stones, under two palms; drawn left of centre.
void palmSpa(Frame& f) {
  cairo_t* cr = f.cr;
  double b = f.h - 12, x = 40, w = 120;
  palmTree(cr, x + 10, b - 20, 112, -0.2, PALM, hex(0xA77A4E), 1101);
  groundShadow(cr, x + 70, b, 100, 12);
  deck(cr, x - 20, b, w + 60, 14, hex(0xE8D8B8));
  block(cr, x, b - 14, w, 62, 26, WALL_MINT);
  // Open front with curtains.
  cairo_rectangle(cr, x + 14, b - 66, w - 28, 48);
  setColour(cr, hex(0x2E6E62));
  cairo_fill_preserve(cr);
  inkLine(cr, 1.8);
  for (int s = 0; s < 2; ++s) {
    double cx = s ? x + w - 14 : x + 14;
    cairo_move_to(cr, cx, b - 66);
    cairo_curve_to(cr, cx + (s ? -30 : 30), b - 50, cx + (s ? -14 : 14), b - 30, cx, b - 18);
    cairo_line_to(cr, cx, b - 66);
    setColour(cr, WHITE);
    cairo_fill_preserve(cr);
    inkLine(cr, 1.5);
  }
  roof(cr, x, b - 76, w, 26, 28, TEAL_ROOF, false, 16);
  // Stacked stones and a lotus bowl.
  for (int i = 0; i < 3; ++i) {
    cairo_new_path(cr);
    ellipse(cr, x + w + 40, b - 8 - i * 11, 16 - i * 3, 6);
    setColour(cr, mix(hex(0x6E6E6E), hex(0xB8B8B8), i / 2.0));
    cairo_fill_preserve(cr);
    inkLine(cr, 1.5);
  }
  cairo_new_path(cr);
  ellipse(cr, x - 10, b - 6, 24, 8);
  setColour(cr, hex(0x5FD8E8));
  cairo_fill_preserve(cr);
  inkLine(cr, 1.8);
  for (int i = 0; i < 5; ++i) {
    double a = -M_PI / 2 + (i - 2) * 0.5;
    cairo_new_path(cr);
    ellipse(cr, x - 10 + std::cos(a) * 6, b - 12 + std::sin(a) * 5, 4, 7);
    setColour(cr, hex(0xFFB0C8));
    cairo_fill(cr);
  }
}

// 12 Gelato Parlour: Gino's kiosk with a striped awning and a giant cone on its roof; drawn left of
// centre so the palace beside it keeps its doors.
void gelato(Frame& f) {
  cairo_t* cr = f.cr;
  double b = f.h - 27, x = 14, w = 100;
  groundShadow(cr, x + 60, b, 80, 12);
  block(cr, x, b, w, 70, 22, hex(0xFFE4EC));
  cairo_rectangle(cr, x + 10, b - 56, w - 20, 30);
  setColour(cr, hex(0x7A3A2A));
  cairo_fill_preserve(cr);
  inkLine(cr, 1.5);
  // Tubs of ice cream in the counter.
  const Rgb tubs[] = {hex(0xFFB0C8), hex(0xFFF0A0), hex(0x9AE07A), hex(0x8A5A36)};
  for (int i = 0; i < 4; ++i) {
    cairo_new_path(cr);
    ellipse(cr, x + 22 + i * 19, b - 36, 8, 5);
    setColour(cr, tubs[i]);
    cairo_fill(cr);
  }
  awning(cr, x - 6, b - 84, w + 28, 16, hex(0xFF78A0), WHITE);
  cairo_rectangle(cr, x - 4, b - 96, w + 26, 14);
  fillVertical(cr, hex(0xFFB0C8), hex(0xE05A80));
  inkLine(cr, 2);
  // The giant cone.
  double cx = x + w / 2 + 10, cy = b - 110;
  cairo_new_path(cr);
  cairo_move_to(cr, cx - 20, cy - 10);
  cairo_line_to(cr, cx, cy + 20);
  cairo_line_to(cr, cx + 20, cy - 10);
  cairo_close_path(cr);
  fillVertical(cr, hex(0xF0C070), hex(0xC08030));
  inkLine(cr, 2);
  const Rgb scoops[] = {hex(0x9AE07A), hex(0xFFB0C8), hex(0xFFF0A0)};
  for (int i = 0; i < 3; ++i) {
    cairo_new_path(cr);
    cairo_arc(cr, cx + (i == 1 ? 0 : (i ? 8 : -8)), cy - 16 - i * 14, 15 - i * 2, 0, TAU);
    setColour(cr, scoops[i]);
    cairo_fill_preserve(cr);
    inkLine(cr, 2);
  }
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy - 60, 5, 0, TAU);
  setColour(cr, CORAL);
  cairo_fill_preserve(cr);
  inkLine(cr, 1.5);
  // A little table with a chair.
  cairo_new_path(cr);
  ellipse(cr, x + w + 50, b - 26, 16, 5);
  setColour(cr, WHITE);
  cairo_fill_preserve(cr);
  inkLine(cr, 1.5);
  cairo_move_to(cr, x + w + 50, b - 21);
  cairo_line_to(cr, x + w + 50, b);
  inkLine(cr, 2.5);
}

// 13 Hotel Tower: a slim white tower with sunset balconies, drawn right of centre so the welcome hut
// in front leaves its storeys in view.
void hotelTower(Frame& f) {
  cairo_t* cr = f.cr;
  double b = f.h - 12, x = 60, w = 80, d = 26, h = 396;
  groundShadow(cr, x + 60, b, 80, 12);
  block(cr, x, b, w, h, d, WALL_WHITE);
  for (int k = 0; k < 9; ++k) {
    double y = b - h + 24 + k * 42;
    pane(cr, x + 12, y, 22, 24);
    pane(cr, x + 46, y, 22, 24);
    // Balcony rail.
    roundRect(cr, x - 4, y + 26, w + 8, 6, 2);
    setColour(cr, k % 2 ? SUNSET : SEA);
    cairo_fill_preserve(cr);
    inkLine(cr, 1.5);
  }
  doorway(cr, x + w / 2, b, 24, 34, hex(0x9A5A26));
  roof(cr, x, b - h, w, d, 30, TERRACOTTA, false, 10);
  pennant(cr, x + w / 2 + 12, b - h - 80, 46, CORAL);
}

// 14 Palm Garden: three palms, flower beds and a bench around a winding path.
void palmGarden(Frame& f) {
  cairo_t* cr = f.cr;
  double b = f.h - 52;  // the tall picture leaves room for the crowns; the feet stay at 511
  groundShadow(cr, 110, b, 110, 14);
  cairo_new_path(cr);
  ellipse(cr, 110, b - 14, 105, 20);
  fillVertical(cr, hex(0x9ADA70), hex(0x5EAA48));
  inkLine(cr, 2);
  cairo_move_to(cr, 20, b - 8);
  cairo_curve_to(cr, 80, b - 30, 130, b, 200, b - 20);
  cairo_set_line_width(cr, 10);
  setColour(cr, hex(0xF0DCA8));
  cairo_stroke(cr);
  palmTree(cr, 72, b - 24, 122, -0.15, PALM, hex(0xA77A4E), 1401);
  palmTree(cr, 150, b - 26, 138, 0.1, hex(0x4CB85A), hex(0x9A7048), 1402);
  palmTree(cr, 108, b - 10, 100, 0.05, PALM_DARK, hex(0xA77A4E), 1403);
  Rng q(1404);
  bush(cr, 40, b - 8, 18, hex(0x4FA845), q, true);
  bush(cr, 190, b - 12, 16, hex(0x3F9A48), q, true);
  cairo_rectangle(cr, 90, b - 22, 40, 6);
  fillVertical(cr, hex(0xC98A48), hex(0x8A5224));
  inkLine(cr, 1.5);
}

// 15 Hilltop Villas: two elegant villas with terracotta roofs and a cypress, on the green hill.
void hilltopVillas(Frame& f) {
  cairo_t* cr = f.cr;
  double b = f.h - 12;
  for (int i = 0; i < 2; ++i) {
    double x = 60 + i * 120, base = b - (i ? 24 : 0);
    if (i == 1) {
      groundShadow(cr, x + 50, base, 70, 10);
      block(cr, x, base, 86, 60, 30, WALL_PEACH);
      pane(cr, x + 12, base - 46, 20, 22);
      pane(cr, x + 52, base - 46, 20, 22);
      roof(cr, x, base - 60, 86, 30, 30, TERRACOTTA, false);
    }
  }
  double x = 50, base = b;
  groundShadow(cr, x + 60, base, 80, 10);
  block(cr, x, base, 110, 72, 34, WALL_WHITE);
  for (int k = 0; k < 3; ++k) pane(cr, x + 12 + k * 32, base - 58, 20, 22);
  doorway(cr, x + 55, base, 18, 26, hex(0x2FA6B8));
  roof(cr, x, base - 72, 110, 34, 34, TERRACOTTA, false);
  // Cypresses and a little pool terrace.
  for (double cx : {30.0, 270.0}) {
    cairo_new_path(cr);
    cairo_move_to(cr, cx, b - 4);
    cairo_curve_to(cr, cx - 16, b - 40, cx - 8, b - 90, cx, b - 110);
    cairo_curve_to(cr, cx + 8, b - 90, cx + 16, b - 40, cx, b - 4);
    fillVertical(cr, hex(0x4E9A4C), hex(0x1F5A2E));
    inkLine(cr, 2);
  }
  roundRect(cr, 170, b - 12, 70, 12, 5);
  setColour(cr, hex(0x5FD8E8));
  cairo_fill_preserve(cr);
  inkLine(cr, 1.5);
}

// 16 Wedding Pavilion: a white round pavilion with a dome, garlands and a heart.
void weddingPavilion(Frame& f) {
  cairo_t* cr = f.cr;
  double b = f.h - 12, cx = f.cx();
  groundShadow(cr, cx + 10, b, 90, 12);
  cairo_new_path(cr);
  ellipse(cr, cx, b - 8, 80, 14);
  fillVertical(cr, WHITE, hex(0xD8D0C0));
  inkLine(cr, 2);
  for (int i = 0; i < 5; ++i) {
    double px = cx - 60 + i * 30;
    cairo_rectangle(cr, px - 5, b - 108, 10, 100);
    usePattern(cr, linear(px - 5, 0, px + 5, 0, {{0, WHITE}, {1, hex(0xD0C8B8)}}));
    cairo_fill_preserve(cr);
    inkLine(cr, 1.8);
  }
  cairo_new_path(cr);
  ellipse(cr, cx, b - 110, 78, 12);
  fillVertical(cr, WHITE, hex(0xD8D0C0));
  inkLine(cr, 2);
  cairo_new_path(cr);
  cairo_move_to(cr, cx - 72, b - 114);
  cairo_curve_to(cr, cx - 66, b - 170, cx + 66, b - 170, cx + 72, b - 114);
  cairo_close_path(cr);
  usePattern(cr, linear(cx - 70, b - 170, cx + 70, b - 110, {{0, WHITE}, {1, hex(0xC8D8E0)}}));
  cairo_fill_preserve(cr);
  inkLine(cr, 2.2);
  // Garlands and a heart.
  for (int i = 0; i < 4; ++i) {
    double x0 = cx - 60 + i * 30;
    cairo_move_to(cr, x0, b - 100);
    cairo_curve_to(cr, x0 + 8, b - 86, x0 + 22, b - 86, x0 + 30, b - 100);
  }
  cairo_set_line_width(cr, 4);
  setColour(cr, hex(0xFF9AB8));
  cairo_stroke(cr);
  heart(cr, cx, b - 168, 22);
  setColour(cr, CORAL);
  cairo_fill_preserve(cr);
  inkLine(cr, 2);
}

// 17 Fountain Square: a round basin with a two-tier fountain; its jets (water2) are drawn over it,
// centred 95 below the picture's middle and 5 to its left.
void fountain(Frame& f) {
  cairo_t* cr = f.cr;
  double cx = f.cx() - 5, by = f.cy() + 95 + 25;  // basin middle
  groundShadow(cr, cx + 10, by + 30, 170, 26);
  // The square's paving.
  cairo_new_path(cr);
  ellipse(cr, cx, by + 8, 165, 56);
  fillVertical(cr, hex(0xF4E4C0), hex(0xD2B686));
  inkLine(cr, 2);
  // Basin wall and water.
  cairo_new_path(cr);
  ellipse(cr, cx, by, 130, 40);
  setColour(cr, hex(0xE8E0D0));
  cairo_fill_preserve(cr);
  inkLine(cr, 2.5);
  cairo_rectangle(cr, cx - 130, by, 260, 26);
  fillVertical(cr, hex(0xE8E0D0), hex(0xB8A890));
  cairo_fill(cr);
  cairo_save(cr);
  cairo_translate(cr, cx, by + 26);
  cairo_scale(cr, 1, 40.0 / 130);
  cairo_new_path(cr);
  cairo_arc(cr, 0, 0, 130, 0, M_PI);
  cairo_restore(cr);
  inkLine(cr, 2.5);
  cairo_move_to(cr, cx - 130, by);
  cairo_line_to(cr, cx - 130, by + 26);
  cairo_move_to(cr, cx + 130, by);
  cairo_line_to(cr, cx + 130, by + 26);
  inkLine(cr, 2.5);
  cairo_new_path(cr);
  ellipse(cr, cx, by, 116, 32);
  usePattern(cr, linear(0, by - 32, 0, by + 32, {{0, hex(0x2AAFC8)}, {1, hex(0x7FE0EA)}}));
  cairo_fill(cr);
  // The column and its bowls.
  cairo_rectangle(cr, cx - 9, by - 130, 18, 130);
  usePattern(cr, linear(cx - 9, 0, cx + 9, 0, {{0, WHITE}, {1, hex(0xB8B0A0)}}));
  cairo_fill_preserve(cr);
  inkLine(cr, 2);
  for (auto [yy, r] : {std::pair<double, double>{by - 60, 54}, {by - 130, 30}}) {
    cairo_new_path(cr);
    cairo_move_to(cr, cx - r, yy);
    cairo_curve_to(cr, cx - r * 0.8, yy + r * 0.35, cx + r * 0.8, yy + r * 0.35, cx + r, yy);
    cairo_close_path(cr);
    fillVertical(cr, WHITE, hex(0xC8C0B0));
    inkLine(cr, 2);
    cairo_new_path(cr);
    ellipse(cr, cx, yy, r, r * 0.22);
    setColour(cr, hex(0x7FE0EA));
    cairo_fill_preserve(cr);
    inkLine(cr, 1.8);
  }
  // Still streams falling from the lower bowl.
  for (int s = -1; s <= 1; s += 2) {
    cairo_move_to(cr, cx + s * 50, by - 58);
    cairo_curve_to(cr, cx + s * 66, by - 50, cx + s * 72, by - 30, cx + s * 74, by - 4);
  }
  cairo_set_line_width(cr, 4);
  setColour(cr, hex(0xCFF6FF), 0.8);
  cairo_stroke(cr);
  // Benches and lamps around the square.
  for (int s = -1; s <= 1; s += 2) {
    cairo_move_to(cr, cx + s * 160, by + 10);
    cairo_line_to(cr, cx + s * 160, by - 80);
    inkLine(cr, 4);
    cairo_new_path(cr);
    cairo_arc(cr, cx + s * 160, by - 88, 9, 0, TAU);
    setColour(cr, hex(0xFFF0A0));
    cairo_fill_preserve(cr);
    inkLine(cr, 2);
  }
  Rng q(1701);
  bush(cr, cx - 120, by + 50, 20, hex(0x4FA845), q, true);
  bush(cr, cx + 124, by + 48, 18, hex(0x3F9A48), q, true);
}

// 18 Windmill: a whitewashed mill with sails on the ridge of the hill; drawn right of centre.
void windmill(Frame& f) {
  cairo_t* cr = f.cr;
  double b = f.h - 12, cx = f.cx() + 14;
  groundShadow(cr, cx + 10, b, 60, 10);
  cairo_new_path(cr);
  cairo_move_to(cr, cx - 40, b);
  cairo_line_to(cr, cx - 28, b - 150);
  cairo_line_to(cr, cx + 28, b - 150);
  cairo_line_to(cr, cx + 40, b);
  cairo_close_path(cr);
  usePattern(cr, linear(cx - 40, 0, cx + 40, 0, {{0, WHITE}, {0.6, hex(0xF2ECE0)}, {1, hex(0xC8C0B0)}}));
  cairo_fill_preserve(cr);
  inkLine(cr, 2.5);
  doorway(cr, cx, b, 20, 34, hex(0x2FA6B8));
  pane(cr, cx - 8, b - 110, 16, 18);
  // Cap.
  cairo_new_path(cr);
  cairo_move_to(cr, cx - 34, b - 148);
  cairo_curve_to(cr, cx - 30, b - 196, cx + 30, b - 196, cx + 34, b - 148);
  cairo_close_path(cr);
  fillVertical(cr, hex(0x3FC0D8), hex(0x1E7A94));
  inkLine(cr, 2.5);
  // Sails.
  double hx = cx, hy = b - 160;
  for (int i = 0; i < 4; ++i) {
    double a = 0.5 + i * M_PI / 2;
    cairo_save(cr);
    cairo_translate(cr, hx, hy);
    cairo_rotate(cr, a);
    cairo_rectangle(cr, 8, -3, 92, 6);
    setColour(cr, hex(0x8A5224));
    cairo_fill_preserve(cr);
    inkLine(cr, 1.5);
    cairo_rectangle(cr, 24, 3, 72, 22);
    setColour(cr, hex(0xFFF8EC));
    cairo_fill_preserve(cr);
    inkLine(cr, 1.8);
    for (double k = 40; k < 96; k += 16) {
      cairo_move_to(cr, k, 3);
      cairo_line_to(cr, k, 25);
    }
    cairo_set_line_width(cr, 1);
    setColour(cr, INK, 0.5);
    cairo_stroke(cr);
    cairo_restore(cr);
  }
  cairo_new_path(cr);
  cairo_arc(cr, hx, hy, 8, 0, TAU);
  setColour(cr, hex(0x6E3E1C));
  cairo_fill_preserve(cr);
  inkLine(cr, 2);
}

// 19 Water Slide: a tower on the right whose blue tube twists down into a splash pool on the left.
void waterSlide(Frame& f) {
  cairo_t* cr = f.cr;
  double b = f.h - 12;
  groundShadow(cr, 160, b, 150, 16);
  // Splash pool.
  cairo_new_path(cr);
  ellipse(cr, 90, b - 26, 80, 24);
  setColour(cr, hex(0xE8E0D0));
  cairo_fill_preserve(cr);
  inkLine(cr, 2.5);
  cairo_new_path(cr);
  ellipse(cr, 90, b - 26, 68, 18);
  usePattern(cr, linear(0, b - 44, 0, b - 8, {{0, hex(0x2AAFC8)}, {1, hex(0x8AE8EE)}}));
  cairo_fill(cr);
  // Tower of the slide.
  double tx = 250, top = b - 230;
  for (double px : {tx - 26, tx + 26}) {
    cairo_rectangle(cr, px - 5, top, 10, b - top);
    fillVertical(cr, hex(0xFFC93C), hex(0xC98A12));
    inkLine(cr, 1.8);
  }
  for (double y = top + 40; y < b; y += 40) {
    cairo_move_to(cr, tx - 26, y);
    cairo_line_to(cr, tx + 26, y - 20);
  }
  cairo_set_line_width(cr, 3);
  setColour(cr, hex(0xC98A12));
  cairo_stroke(cr);
  deck(cr, tx - 40, top, 80, 18, hex(0xFF8A3D));
  roof(cr, tx - 30, top - 50, 60, 14, 20, CORAL, false, 10);
  for (double px : {tx - 28, tx + 28}) {
    cairo_move_to(cr, px, top - 18);
    cairo_line_to(cr, px, top - 48);
    inkLine(cr, 2.5);
  }
  // The tube: a fat stroke with a lighter core, twisting down.
  auto tube = [&](cairo_t* c) {
    cairo_new_path(c);
    cairo_move_to(c, tx - 30, top + 4);
    cairo_curve_to(c, tx - 110, top + 10, tx - 120, top + 80, tx - 40, top + 100);
    cairo_curve_to(c, tx + 30, top + 120, tx + 20, top + 170, tx - 60, top + 175);
    cairo_curve_to(c, tx - 120, top + 180, tx - 150, b - 40, 110, b - 34);
  };
  tube(cr);
  cairo_set_line_width(cr, 30);
  setColour(cr, INK);
  cairo_stroke(cr);
  tube(cr);
  cairo_set_line_width(cr, 25);
  setColour(cr, hex(0x1F8AD0));
  cairo_stroke(cr);
  tube(cr);
  cairo_set_line_width(cr, 10);
  setColour(cr, hex(0x8ADCFF));
  cairo_stroke(cr);
  // Splash.
  for (int i = 0; i < 7; ++i) {
    double a = -M_PI + i * M_PI / 6;
    cairo_new_path(cr);
    cairo_arc(cr, 100 + std::cos(a) * 30, b - 40 + std::sin(a) * 22, 5, 0, TAU);
    setColour(cr, WHITE, 0.85);
    cairo_fill(cr);
  }
}

// 19-2 The slide's little sister: a short yellow chute at the back corner of the lagoon pool, drawn
// behind the main slide.
void kiddieSlide(Frame& f) {
  cairo_t* cr = f.cr;
  double b = f.h - 40;
  // Ladder tower.
  double tx = 110, top = b - 120;
  for (double px : {tx - 14, tx + 14}) {
    cairo_rectangle(cr, px - 4, top, 8, b - top);
    fillVertical(cr, hex(0x3FC0D8), hex(0x1E7A94));
    inkLine(cr, 1.5);
  }
  for (double y = top + 16; y < b; y += 18) {
    cairo_move_to(cr, tx - 12, y);
    cairo_line_to(cr, tx + 12, y);
  }
  cairo_set_line_width(cr, 3);
  setColour(cr, WHITE);
  cairo_stroke(cr);
  deck(cr, tx - 22, top, 44, 10, hex(0x3FC0D8));
  // The chute curling down to the left into the water.
  auto chute = [&](cairo_t* c) {
    cairo_new_path(c);
    cairo_move_to(c, tx - 18, top + 2);
    cairo_curve_to(c, tx - 60, top + 10, tx - 30, b - 20, tx - 90, b + 24);
  };
  chute(cr);
  cairo_set_line_width(cr, 22);
  setColour(cr, INK);
  cairo_stroke(cr);
  chute(cr);
  cairo_set_line_width(cr, 17);
  setColour(cr, hex(0xFFC93C));
  cairo_stroke(cr);
  chute(cr);
  cairo_set_line_width(cr, 6);
  setColour(cr, hex(0xFFF0A0));
  cairo_stroke(cr);
  pennant(cr, tx, top - 40, 40, SEA);
}

// 20 Beach Stage: a wooden stage with a shell-shaped back wall, lights and speakers.
void beachStage(Frame& f) {
  cairo_t* cr = f.cr;
  double b = f.h - 12, cx = f.cx();
  groundShadow(cr, cx + 10, b, 170, 16);
  // The shell.
  cairo_new_path(cr);
  cairo_move_to(cr, cx - 130, b - 60);
  cairo_curve_to(cr, cx - 140, b - 200, cx + 140, b - 200, cx + 130, b - 60);
  cairo_close_path(cr);
  usePattern(cr, radial(cx, b - 60, 10, 150, {{0, hex(0xFFE9D0)}, {0.7, hex(0xFFB08A)}, {1, hex(0xE0784A)}}));
  cairo_fill_preserve(cr);
  inkLine(cr, 2.5);
  for (int i = 1; i < 7; ++i) {
    double a = M_PI + i * M_PI / 7;
    cairo_move_to(cr, cx, b - 60);
    cairo_line_to(cr, cx + std::cos(a) * 135, b - 60 + std::sin(a) * 130);
  }
  cairo_set_line_width(cr, 2);
  setColour(cr, hex(0xC8603A), 0.6);
  cairo_stroke(cr);
  // The stage floor.
  deck(cr, cx - 150, b - 20, 280, 50);
  cairo_rectangle(cr, cx - 150, b - 13, 280, 13);
  fillVertical(cr, hex(0x8A5224), hex(0x5A3216));
  inkLine(cr, 2);
  // Speakers, a microphone and lights.
  for (int s = -1; s <= 1; s += 2) {
    roundRect(cr, cx + s * 116 - 16, b - 110, 32, 48, 4);
    setColour(cr, hex(0x2A2A34));
    cairo_fill_preserve(cr);
    inkLine(cr, 2);
    for (int k = 0; k < 2; ++k) {
      cairo_new_path(cr);
      cairo_arc(cr, cx + s * 116, b - 98 + k * 22, 7 - k * 2, 0, TAU);
      setColour(cr, hex(0x6E6E7A));
      cairo_fill(cr);
    }
  }
  cairo_move_to(cr, cx, b - 44);
  cairo_line_to(cr, cx, b - 100);
  inkLine(cr, 3);
  cairo_new_path(cr);
  cairo_arc(cr, cx, b - 104, 6, 0, TAU);
  setColour(cr, hex(0x6E6E7A));
  cairo_fill_preserve(cr);
  inkLine(cr, 1.5);
  const Rgb lights[] = {CORAL, GOLD, SEA, hex(0x8A5CF0), PALM};
  for (int i = 0; i < 5; ++i) {
    double a = M_PI + (i + 1) * M_PI / 6;
    double lx = cx + std::cos(a) * 118, ly = b - 60 + std::sin(a) * 118;
    glowBlob(cr, lx, ly, 18, lights[i], 0.6);
    cairo_new_path(cr);
    cairo_arc(cr, lx, ly, 6, 0, TAU);
    setColour(cr, lighten(lights[i], 0.4));
    cairo_fill_preserve(cr);
    inkLine(cr, 1.5);
  }
  stars(cr, cx, b - 170, 14, GOLD);
}

// 21 Mini Golf: a little course of lawn islands with a bridge, a flag and a sneaky crab.
void miniGolf(Frame& f) {
  cairo_t* cr = f.cr;
  double b = f.h - 12;
  groundShadow(cr, 160, b, 130, 12);
  // Two greens linked by a bridge over a blue channel.
  cairo_new_path(cr);
  ellipse(cr, 160, b - 26, 130, 26);
  setColour(cr, hex(0x5FD8E8));
  cairo_fill_preserve(cr);
  inkLine(cr, 2);
  for (auto [x, rx] : {std::pair<double, double>{90, 64}, {238, 54}}) {
    cairo_new_path(cr);
    ellipse(cr, x, b - 28, rx, 22);
    fillVertical(cr, hex(0xA8E878), hex(0x5EB848));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 4);
    setColour(cr, WHITE);
    cairo_stroke_preserve(cr);
    inkLine(cr, 1.5);
  }
  cairo_move_to(cr, 140, b - 30);
  cairo_curve_to(cr, 155, b - 46, 175, b - 46, 190, b - 30);
  cairo_set_line_width(cr, 12);
  setColour(cr, hex(0xC98A48));
  cairo_stroke(cr);
  // Hole, flag and ball.
  cairo_new_path(cr);
  ellipse(cr, 250, b - 28, 6, 3);
  setColour(cr, INK);
  cairo_fill(cr);
  cairo_move_to(cr, 250, b - 28);
  cairo_line_to(cr, 250, b - 96);
  inkLine(cr, 2.5);
  cairo_move_to(cr, 251, b - 96);
  cairo_line_to(cr, 280, b - 86);
  cairo_line_to(cr, 251, b - 76);
  cairo_close_path(cr);
  setColour(cr, CORAL);
  cairo_fill_preserve(cr);
  inkLine(cr, 1.5);
  cairo_new_path(cr);
  cairo_arc(cr, 70, b - 32, 5, 0, TAU);
  setColour(cr, WHITE);
  cairo_fill_preserve(cr);
  inkLine(cr, 1.2);
  // The crab.
  double kx = 120, ky = b - 10;
  cairo_new_path(cr);
  ellipse(cr, kx, ky, 12, 8);
  setColour(cr, hex(0xFF5A3A));
  cairo_fill_preserve(cr);
  inkLine(cr, 1.5);
  for (int s = -1; s <= 1; s += 2) {
    cairo_new_path(cr);
    cairo_arc(cr, kx + s * 16, ky - 8, 5, 0, TAU);
    setColour(cr, hex(0xFF5A3A));
    cairo_fill_preserve(cr);
    inkLine(cr, 1.2);
    cairo_new_path(cr);
    cairo_arc(cr, kx + s * 4, ky - 10, 2.5, 0, TAU);
    setColour(cr, WHITE);
    cairo_fill_preserve(cr);
    inkLine(cr, 1);
  }
}

// 22 Diving School: a blue hut with a flag, oxygen tanks, fins and a surfboard rack near the shore.
void divingSchool(Frame& f) {
  cairo_t* cr = f.cr;
  double b = f.h - 12, x = 50, w = 120;
  groundShadow(cr, x + 80, b, 110, 14);
  deck(cr, x - 16, b, w + 60, 14);
  block(cr, x, b - 14, w, 74, 28, WALL_SKY);
  pane(cr, x + 14, b - 72, 30, 26);
  doorway(cr, x + 84, b - 14, 26, 50, hex(0x1E6E94));
  roof(cr, x, b - 88, w, 28, 30, TEAL_ROOF, false, 16);
  // Dive flag: red with a white diagonal.
  double fx = x + w + 46;
  cairo_move_to(cr, fx, b);
  cairo_line_to(cr, fx, b - 150);
  inkLine(cr, 3);
  cairo_rectangle(cr, fx + 1, b - 150, 40, 28);
  setColour(cr, hex(0xE8342A));
  cairo_fill_preserve(cr);
  inkLine(cr, 1.5);
  cairo_move_to(cr, fx + 2, b - 149);
  cairo_line_to(cr, fx + 40, b - 123);
  cairo_set_line_width(cr, 6);
  setColour(cr, WHITE);
  cairo_stroke(cr);
  // Tanks and a surfboard.
  for (int i = 0; i < 3; ++i) {
    roundRect(cr, x - 30 + i * 14, b - 42, 12, 40, 6);
    setColour(cr, i % 2 ? GOLD : SUNSET);
    cairo_fill_preserve(cr);
    inkLine(cr, 1.5);
  }
  cairo_save(cr);
  cairo_translate(cr, x + w + 20, b - 50);
  cairo_rotate(cr, 0.2);
  cairo_new_path(cr);
  ellipse(cr, 0, 0, 11, 50);
  fillVertical(cr, hex(0xFFF0A0), hex(0xFF8A3D));
  inkLine(cr, 2);
  cairo_restore(cr);
  // Fins on the deck.
  for (int i = 0; i < 2; ++i) {
    cairo_new_path(cr);
    cairo_move_to(cr, x + 20 + i * 20, b - 10);
    cairo_line_to(cr, x + 34 + i * 20, b - 10);
    cairo_line_to(cr, x + 40 + i * 20, b - 2);
    cairo_line_to(cr, x + 16 + i * 20, b - 2);
    cairo_close_path(cr);
    setColour(cr, hex(0x1FB8C9));
    cairo_fill_preserve(cr);
    inkLine(cr, 1.2);
  }
}

// 23 Lighthouse: a red and white tower with a lamp room on the headland.
void lighthouse(Frame& f) {
  cairo_t* cr = f.cr;
  double b = f.h - 12, cx = f.cx();
  groundShadow(cr, cx + 8, b, 50, 8);
  double top = b - 230;
  cairo_new_path(cr);
  cairo_move_to(cr, cx - 34, b);
  cairo_line_to(cr, cx - 22, top);
  cairo_line_to(cr, cx + 22, top);
  cairo_line_to(cr, cx + 34, b);
  cairo_close_path(cr);
  cairo_save(cr);
  cairo_clip_preserve(cr);
  for (int k = 0; k < 5; ++k) {
    cairo_rectangle(cr, cx - 40, top + k * 46, 80, 46);
    setColour(cr, k % 2 ? WHITE : hex(0xE8423A));
    cairo_fill(cr);
  }
  cairo_rectangle(cr, cx - 40, top, 80, b - top);
  usePattern(cr, linear(cx - 34, 0, cx + 34, 0, {{0, WHITE, 0.3}, {0.5, WHITE, 0}, {1, BLACK, 0.3}}));
  cairo_fill(cr);
  cairo_restore(cr);
  inkLine(cr, 2.5);
  doorway(cr, cx, b, 16, 26, hex(0x2FA6B8));
  // Gallery, lamp room and cap.
  roundRect(cr, cx - 32, top - 8, 64, 10, 3);
  setColour(cr, hex(0x3A3A44));
  cairo_fill_preserve(cr);
  inkLine(cr, 1.5);
  glowBlob(cr, cx, top - 30, 60, hex(0xFFF6C0), 0.55);
  cairo_rectangle(cr, cx - 18, top - 46, 36, 38);
  setColour(cr, hex(0xFFF6C0));
  cairo_fill_preserve(cr);
  inkLine(cr, 2);
  cairo_move_to(cr, cx, top - 46);
  cairo_line_to(cr, cx, top - 8);
  inkLine(cr, 1.5);
  cairo_new_path(cr);
  cairo_move_to(cr, cx - 24, top - 46);
  cairo_curve_to(cr, cx - 20, top - 76, cx + 20, top - 76, cx + 24, top - 46);
  cairo_close_path(cr);
  fillVertical(cr, hex(0xE8423A), hex(0x9A2A22));
  inkLine(cr, 2);
  // Beams of light.
  for (int s = -1; s <= 1; s += 2) {
    cairo_new_path(cr);
    cairo_move_to(cr, cx, top - 28);
    cairo_line_to(cr, cx + s * 66, top - 46);
    cairo_line_to(cr, cx + s * 66, top - 12);
    cairo_close_path(cr);
    usePattern(cr, linear(cx, 0, cx + s * 66, 0, {{0, hex(0xFFF6C0), 0.6}, {1, hex(0xFFF6C0), 0}}));
    cairo_fill(cr);
  }
}

// 24 Market Street: a row of three stalls with striped awnings, hats and necklaces; drawn right of
// centre, clear of the spa.
void marketStreet(Frame& f) {
  cairo_t* cr = f.cr;
  double b = f.h - 12;
  const struct {
    Rgb a, c;
  } st[] = {{CORAL, WALL_WHITE}, {SEA, WALL_PEACH}, {hex(0x3FA34D), WALL_WHITE}};
  for (int i = 0; i < 3; ++i) {
    double x = 80 + i * 78;
    groundShadow(cr, x + 36, b, 50, 8);
    block(cr, x, b, 66, 56, 10, st[i].c);
    cairo_rectangle(cr, x + 8, b - 44, 50, 24);
    setColour(cr, hex(0x7A4A2A));
    cairo_fill_preserve(cr);
    inkLine(cr, 1.5);
    awning(cr, x - 6, b - 80, 80, 16, st[i].a, WHITE);
    // Wares on the counter.
    for (int k = 0; k < 3; ++k) {
      cairo_new_path(cr);
      double wx = x + 16 + k * 16;
      if (i == 0) ellipse(cr, wx, b - 26, 7, 4);                    // straw hats
      else if (i == 1) cairo_arc(cr, wx, b - 26, 5, 0, TAU);         // shells
      else roundRect(cr, wx - 5, b - 32, 10, 12, 2);                 // fruit crates
      setColour(cr, i == 0 ? hex(0xF0D080) : i == 1 ? hex(0xFFE4E0) : hex(0xFF8A3D));
      cairo_fill_preserve(cr);
      inkLine(cr, 1.2);
    }
  }
  bunting(cr, 76, b - 112, 304, b - 112, 14);
  cairo_move_to(cr, 76, b - 80);
  cairo_line_to(cr, 76, b - 116);
  cairo_move_to(cr, 304, b - 80);
  cairo_line_to(cr, 304, b - 116);
  inkLine(cr, 2.5);
}

// 25 Sunset Palace: the grand hotel, three wings and a golden dome; drawn left of centre so the
// bungalows beside it stay in view.
void sunsetPalace(Frame& f) {
  cairo_t* cr = f.cr;
  double b = f.h - 12, x = 44;
  groundShadow(cr, x + 150, b, 170, 16);
  deck(cr, x - 10, b, 290, 10, hex(0xF4E4C0));
  // Wings.
  block(cr, x, b - 10, 74, 110, 20, WALL_PEACH);
  block(cr, x + 200, b - 10, 70, 110, 20, WALL_PEACH);
  for (int k = 0; k < 3; ++k) {
    pane(cr, x + 10, b - 108 + k * 32, 20, 20);
    pane(cr, x + 44, b - 108 + k * 32, 20, 20);
    pane(cr, x + 210, b - 108 + k * 32, 20, 20);
    pane(cr, x + 242, b - 108 + k * 32, 20, 20);
  }
  roof(cr, x, b - 120, 74, 20, 20, TERRACOTTA, false, 8);
  roof(cr, x + 200, b - 120, 70, 20, 20, TERRACOTTA, false, 8);
  // Main hall.
  block(cr, x + 70, b - 10, 132, 150, 26, WALL_WHITE);
  for (int k = 0; k < 4; ++k) {  // columns
    double cx = x + 86 + k * 33;
    cairo_rectangle(cr, cx - 5, b - 90, 10, 80);
    usePattern(cr, linear(cx - 5, 0, cx + 5, 0, {{0, WHITE}, {1, hex(0xD0C8B8)}}));
    cairo_fill_preserve(cr);
    inkLine(cr, 1.5);
  }
  for (int k = 0; k < 3; ++k) pane(cr, x + 90 + k * 36, b - 140, 18, 34);
  doorway(cr, x + 136, b - 10, 30, 56, hex(0x9A5A26));
  // The golden dome and its flag.
  double dx = x + 136, dy = b - 160;
  cairo_new_path(cr);
  cairo_move_to(cr, dx - 46, dy);
  cairo_curve_to(cr, dx - 46, dy - 62, dx + 46, dy - 62, dx + 46, dy);
  cairo_close_path(cr);
  usePattern(cr, linear(dx - 46, dy - 60, dx + 46, dy, {{0, hex(0xFFF2A0)}, {0.5, GOLD}, {1, GOLD_DARK}}));
  cairo_fill_preserve(cr);
  inkLine(cr, 2.5);
  cairo_rectangle(cr, dx - 52, dy - 4, 104, 10);
  setColour(cr, WALL_WHITE);
  cairo_fill_preserve(cr);
  inkLine(cr, 2);
  pennant(cr, dx, dy - 96, 50, CORAL);
  bunting(cr, x + 10, b - 124, x + 76, b - 150, 10);
  bunting(cr, x + 200, b - 150, x + 266, b - 124, 10);
  flowerPot(cr, x + 100, b - 6, 12, 2501);
  flowerPot(cr, x + 172, b - 6, 12, 2502);
}

// 26 Dance Floor: a chequered wooden floor with coloured lamps on poles, beside the stage.
void danceFloor(Frame& f) {
  cairo_t* cr = f.cr;
  double b = f.h - 27, x = 40, w = 180, d = 40;
  groundShadow(cr, x + w / 2 + 10, b, w * 0.6, 10);
  cairo_new_path(cr);
  cairo_move_to(cr, x, b);
  cairo_line_to(cr, x + w, b);
  cairo_line_to(cr, x + w + d * 0.6, b - d);
  cairo_line_to(cr, x + d * 0.6, b - d);
  cairo_close_path(cr);
  setColour(cr, hex(0xC98A48));
  cairo_fill_preserve(cr);
  cairo_save(cr);
  cairo_clip_preserve(cr);
  cairo_new_path(cr);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 9; ++c) {
      if ((r + c) % 2) continue;
      double y0 = b - r * d / 4, y1 = b - (r + 1) * d / 4;
      double xa = x + r * d / 4 * 0.6 + c * w / 9, xb = x + (r + 1) * d / 4 * 0.6 + c * w / 9;
      cairo_move_to(cr, xa, y0);
      cairo_line_to(cr, xa + w / 9, y0);
      cairo_line_to(cr, xb + w / 9, y1);
      cairo_line_to(cr, xb, y1);
      cairo_close_path(cr);
    }
  setColour(cr, hex(0xF0C888));
  cairo_fill(cr);
  cairo_restore(cr);
  cairo_move_to(cr, x, b);
  cairo_line_to(cr, x + w, b);
  cairo_line_to(cr, x + w + d * 0.6, b - d);
  cairo_line_to(cr, x + d * 0.6, b - d);
  cairo_close_path(cr);
  inkLine(cr, 2);
  cairo_rectangle(cr, x, b, w, 6);
  setColour(cr, hex(0x8A5224));
  cairo_fill_preserve(cr);
  inkLine(cr, 1.5);
  const Rgb lamps[] = {CORAL, GOLD, SEA, hex(0x8A5CF0)};
  double poles[2] = {x + 6, x + w + d * 0.6 - 6};
  for (int i = 0; i < 2; ++i) {
    cairo_move_to(cr, poles[i], b - (i ? d : 0));
    cairo_line_to(cr, poles[i], b - (i ? d : 0) - 70);
    inkLine(cr, 3);
  }
  cairo_move_to(cr, poles[0], b - 70);
  cairo_curve_to(cr, poles[0] + 60, b - 50, poles[1] - 60, b - d - 50, poles[1], b - d - 70);
  cairo_set_line_width(cr, 1.5);
  setColour(cr, INK);
  cairo_stroke(cr);
  for (int i = 1; i < 8; ++i) {
    double t = i / 8.0;
    double lx = poles[0] + (poles[1] - poles[0]) * t, ly = b - 70 - d * t + 16 * std::sin(t * M_PI);
    glowBlob(cr, lx, ly + 4, 12, lamps[i % 4], 0.5);
    cairo_new_path(cr);
    cairo_arc(cr, lx, ly + 4, 4.5, 0, TAU);
    setColour(cr, lighten(lamps[i % 4], 0.3));
    cairo_fill_preserve(cr);
    inkLine(cr, 1.2);
  }
}

// 27 Fireworks Terrace: a stone terrace with rocket racks, and a little firework bursting above it;
// drawn right of centre, clear of the restaurant.
void fireworksTerrace(Frame& f) {
  cairo_t* cr = f.cr;
  double b = f.h - 12, x = 110;
  groundShadow(cr, x + 70, b, 90, 12);
  deck(cr, x, b, 120, 26, hex(0xD8C8A8));
  cairo_rectangle(cr, x, b, 120, 10);
  fillVertical(cr, hex(0xB8A890), hex(0x8A7A64));
  inkLine(cr, 1.5);
  // The rocket rack.
  for (int i = 0; i < 4; ++i) {
    double rx = x + 24 + i * 22, ry = b - 20;
    cairo_rectangle(cr, rx - 4, ry - 38, 8, 30);
    setColour(cr, i % 2 ? CORAL : SEA);
    cairo_fill_preserve(cr);
    inkLine(cr, 1.5);
    cairo_move_to(cr, rx - 5, ry - 38);
    cairo_line_to(cr, rx, ry - 50);
    cairo_line_to(cr, rx + 5, ry - 38);
    cairo_close_path(cr);
    setColour(cr, GOLD);
    cairo_fill_preserve(cr);
    inkLine(cr, 1.2);
    cairo_move_to(cr, rx, ry - 8);
    cairo_line_to(cr, rx, ry + 4);
    inkLine(cr, 1.5);
  }
  // One rocket on its way, trailing sparks, and its burst.
  double sx = x + 84, sy = b - 120;
  cairo_move_to(cr, x + 70, b - 60);
  cairo_curve_to(cr, x + 76, b - 90, x + 82, b - 120, sx, sy + 16);
  cairo_set_line_width(cr, 3);
  setColour(cr, hex(0xFFE27A), 0.8);
  cairo_stroke(cr);
  glowBlob(cr, sx, sy - 30, 56, hex(0xFFE0A0), 0.35);
  const Rgb cols[] = {CORAL, GOLD, hex(0x8ADCFF), hex(0xFF9AE0)};
  for (int i = 0; i < 16; ++i) {
    double a = TAU * i / 16, r0 = 12, r1 = 40 + (i % 2) * 8;
    cairo_move_to(cr, sx + std::cos(a) * r0, sy - 30 + std::sin(a) * r0);
    cairo_line_to(cr, sx + std::cos(a) * r1, sy - 30 + std::sin(a) * r1);
    cairo_set_line_width(cr, 3);
    setColour(cr, cols[i % 4]);
    cairo_stroke(cr);
    stars(cr, sx + std::cos(a) * (r1 + 6), sy - 30 + std::sin(a) * (r1 + 6), 4, cols[i % 4]);
  }
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Shop pictures and icons
// ---------------------------------------------------------------------------------------------------
// The shop picture: the part on a little island of lawn, scaled to fit the window.
void preview(Frame& f, const ResortPart& p) {
  cairo_t* cr = f.cr;
  double cx = f.cx(), gy = f.h - 60;
  cairo_new_path(cr);
  ellipse(cr, cx, gy, f.w * 0.44, 42);
  fillVertical(cr, hex(0x9ADA70), hex(0x4E9A4C));
  inkLine(cr, 2.5);
  cairo_new_path(cr);
  ellipse(cr, cx, gy + 18, f.w * 0.44, 30);
  cairo_new_path(cr);
  cairo_save(cr);
  cairo_translate(cr, cx, gy);
  cairo_scale(cr, 1, 42 / (f.w * 0.44));
  cairo_arc(cr, 0, 0, f.w * 0.44, 0, M_PI);
  cairo_restore(cr);
  cairo_line_to(cr, cx - f.w * 0.44, gy + 16);
  cairo_save(cr);
  cairo_translate(cr, cx, gy + 16);
  cairo_scale(cr, 1, 42 / (f.w * 0.44));
  cairo_arc_negative(cr, 0, 0, f.w * 0.44, M_PI, 0);
  cairo_restore(cr);
  cairo_close_path(cr);
  fillVertical(cr, hex(0xE8CC8A), hex(0xB8945A));
  inkLine(cr, 2.5);
  double s = std::min({(f.w - 40.0) / p.w, (f.h - 50.0) / p.h, 1.4});
  Frame sub = subFrame(f, cx - p.w * s / 2, gy + 10 - p.h * s, p.w, p.h, s);
  p.paint(sub);
  endSubFrame(sub);
}

void icon(Frame& f, const ResortPart& p) {
  double s = std::min((f.w - 8.0) / p.w, (f.h - 8.0) / p.h);
  Frame sub = subFrame(f, f.cx() - p.w * s / 2, f.cy() - p.h * s / 2, p.w, p.h, s);
  p.paint(sub);
  endSubFrame(sub);
}

}  // namespace

const std::vector<ResortPart>& resortParts() {
  static const std::vector<ResortPart> parts = {
      {0, 0, 0, 0, 0, nullptr},
      {230, 200, 3, 1884, 467, welcomeHut},
      {280, 260, 3, 2197, 763, beachBar},
      {640, 260, 3, 1354, 812, lagoonPool},
      {250, 160, 3, 1790, 482, sunTerrace},
      {300, 200, 3, 1464, 870, parasols},
      {440, 300, 4, 4050, 835, boatJetty},
      {320, 220, 3, 1033, 551, bungalows},
      {360, 560, 4, 288, 618, balloonRides},
      {270, 230, 3, 2146, 464, restaurant},
      {320, 160, 3, 308, 766, volleyball},
      {250, 190, 3, 1514, 487, palmSpa},
      {210, 210, 3, 702, 611, gelato},
      {190, 500, 3, 1972, 300, hotelTower},
      {240, 300, 3, 1744, 413, palmGarden},
      {300, 170, 2, 1187, 642, hilltopVillas},
      {210, 200, 2, 1650, 550, weddingPavilion},
      {400, 400, 3, 2024, 760, fountain},
      {240, 360, 2, 939, 398, windmill},
      {320, 320, 3, 864, 836, waterSlide},
      {340, 230, 4, 714, 867, beachStage},
      {300, 150, 3, 1278, 648, miniGolf},
      {270, 210, 3, 2699, 636, divingSchool},
      {150, 340, 2, 3695, 169, lighthouse},
      {320, 170, 3, 1744, 580, marketStreet},
      {360, 300, 3, 880, 532, sunsetPalace},
      {260, 140, 4, 1000, 800, danceFloor},
      {250, 260, 3, 2260, 542, fireworksTerrace},
  };
  return parts;
}

void addResortPartPainters(std::vector<Painter>& out) {
  for (int n = 1; n <= 27; ++n) {
    std::string base = "build/building" + std::to_string(n);
    out.push_back({base + ".png", [n](Frame& f) {
                     const ResortPart& p = resortParts()[n];
                     if (f.w != p.w || f.h != p.h)
                       std::fprintf(stderr, "imagegen: building%d is %d x %d in the manifest but drawn for %d x %d\n", n,
                                    f.w, f.h, p.w, p.h);
                     p.paint(f);
                   }});
    out.push_back({base + "-preview.png", [n](Frame& f) { preview(f, resortParts()[n]); }});
    out.push_back({base + "-button.png", [n](Frame& f) { icon(f, resortParts()[n]); }});
  }
  out.push_back({"build/building19-2.png", kiddieSlide});
}

}  // namespace ig
