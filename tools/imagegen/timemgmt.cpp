// Palmora image generator: the zombie levels. A beach at dusk with the cannon's deck on the left and
// three sand lanes on the right, the rope, the treats the cannon fires, the six sunburnt tourist
// zombies with their order bubbles, the aim marker and the two halves of the top panel.
//
// Geometry the game relies on (1920 x 1080 canvas, centre y 540): item sources at x 100 (the treat
// at x 64), cannon slots at x 300, 72 apart; the rope at x 450; lanes at y 312, 612 and 912, a zombie
// drawn centred on its lane with its order bubble centred 110 below, its items 60 apart.
#include <cmath>
#include <string>

#include "draw.h"

namespace ig {
namespace {

constexpr double TAU = 2 * M_PI;
using Shape = std::function<void(cairo_t*)>;

const int LANE_Y[3] = {312, 612, 912};

void stroke(cairo_t* cr, double w, Rgb c = INK, double a = 1.0) {
  cairo_set_line_width(cr, w);
  setColour(cr, c, a);
  cairo_stroke(cr);
}

// A filled, outlined, glossed body: the usual look of every object in the game.
void body(cairo_t* cr, Rgb top, Rgb bottom, double outline = 2.5, double sheen = 0.45) {
  fillVertical(cr, top, bottom);
  cairo_set_line_width(cr, outline);
  setColour(cr, INK);
  cairo_stroke_preserve(cr);
  if (sheen > 0) gloss(cr, sheen);
  cairo_new_path(cr);
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] The beach at dusk
// ---------------------------------------------------------------------------------------------------
void tiki(cairo_t* cr, double x, double y, double h, Rng& r) {
  // A bamboo torch with its flame; the light pool is painted before it.
  glowBlob(cr, x, y - h, 120, hex(0xFFB050), 0.35);
  roundRect(cr, x - 6, y - h, 12, h, 4);
  body(cr, hex(0xC89A58), hex(0x6E4420), 2, 0);
  for (double k = 0.25; k < 1; k += 0.25) {
    cairo_move_to(cr, x - 6, y - h * k);
    cairo_line_to(cr, x + 6, y - h * k);
  }
  stroke(cr, 1.5, WOOD_DARK, 0.7);
  roundRect(cr, x - 11, y - h - 8, 22, 18, 4);
  body(cr, hex(0x9A6A3A), hex(0x5A3418), 2, 0);
  double fy = y - h - 10, lean = r.range(-4, 4);
  cairo_move_to(cr, x - 12, fy);
  cairo_curve_to(cr, x - 14, fy - 22, x + lean - 4, fy - 30, x + lean, fy - 52);
  cairo_curve_to(cr, x + lean + 6, fy - 30, x + 16, fy - 22, x + 12, fy);
  cairo_close_path(cr);
  usePattern(cr, linear(0, fy - 52, 0, fy, {{0, hex(0xFFF2A0)}, {0.5, hex(0xFFB030)}, {1, hex(0xFF5A1E)}}));
  cairo_fill(cr);
}

void tmBackground(Frame& f) {
  cairo_t* cr = f.cr;
  const double W = f.w, H = f.h, horizon = 190;
  // Sky: violet above, a warm band over the sea.
  cairo_rectangle(cr, 0, 0, W, horizon + 2);
  usePattern(cr, linear(0, 0, 0, horizon, {{0, hex(0x2E2460)}, {0.55, hex(0x8A4A8A)}, {1, hex(0xFFA060)}}));
  cairo_fill(cr);
  // The sun sinking behind the sea, right of the middle, clear of the panel's counters.
  glowBlob(cr, 1240, horizon, 260, hex(0xFFB060), 0.55);
  cairo_arc(cr, 1240, horizon + 8, 58, M_PI, TAU);
  usePattern(cr, linear(0, horizon - 50, 0, horizon, {{0, hex(0xFFF0A0)}, {1, hex(0xFF8A3D)}}));
  cairo_fill(cr);
  Rng r(f.seed);
  for (int i = 0; i < 7; ++i) {  // long dusk clouds
    double cx = r.range(100, W - 100), cy = r.range(40, horizon - 60), w = r.range(140, 320);
    ellipse(cr, cx, cy, w, r.range(8, 14));
    setColour(cr, hex(0xFFB49A), 0.25);
    cairo_fill(cr);
  }
  // Sea: a strip with the sun's glitter.
  const double shore = 250;
  cairo_rectangle(cr, 0, horizon, W, shore - horizon + 20);
  usePattern(cr, linear(0, horizon, 0, shore, {{0, hex(0x5A3A7A)}, {1, hex(0x1A6A86)}}));
  cairo_fill(cr);
  for (int i = 0; i < 60; ++i) {
    double y = r.range(horizon + 4, shore - 4);
    double spread = (y - horizon) * 2.2 + 30;
    double x = 1240 + r.range(-spread, spread);
    cairo_move_to(cr, x - 10, y);
    cairo_line_to(cr, x + 10, y);
    stroke(cr, 2, hex(0xFFD080), 0.5);
  }
  // Sand, warm in the dusk light, with a wet edge along the water.
  cairo_move_to(cr, 0, shore);
  for (double x = 0; x <= W; x += 40) cairo_line_to(cr, x, shore + 6 * std::sin(x * 0.01));
  cairo_line_to(cr, W, H);
  cairo_line_to(cr, 0, H);
  cairo_close_path(cr);
  usePattern(cr, linear(0, shore, 0, H, {{0, hex(0xC89070)}, {0.4, hex(0xD8A47A)}, {1, hex(0xB07A58)}}));
  cairo_fill(cr);
  cairo_move_to(cr, 0, shore + 2);
  for (double x = 0; x <= W; x += 40) cairo_line_to(cr, x, shore + 2 + 6 * std::sin(x * 0.01));
  stroke(cr, 6, hex(0xFFF0E0), 0.45);
  // Sand ripples and specks.
  for (int i = 0; i < 260; ++i) {
    double x = r.range(0, W), y = r.range(shore + 20, H), w = r.range(10, 40);
    cairo_move_to(cr, x - w, y);
    cairo_curve_to(cr, x - w / 2, y - 3, x + w / 2, y - 3, x + w, y);
    stroke(cr, 1.5, hex(0x8A5A40), 0.18);
  }
  // The three lanes: trodden paths of darker sand from the right edge to the rope, edged by shells.
  for (int l = 0; l < 3; ++l) {
    double y = LANE_Y[l] + 60;
    cairo_save(cr);
    cairo_push_group(cr);  // faded in from the rope, so the path has no hard end
    cairo_move_to(cr, 470, y - 40);
    cairo_line_to(cr, W, y - 52);
    cairo_line_to(cr, W, y + 52);
    cairo_line_to(cr, 470, y + 40);
    cairo_close_path(cr);
    usePattern(cr, linear(0, y - 50, 0, y + 50, {{0, hex(0x9A6A50), 0.0}, {0.3, hex(0x9A6A50), 0.45},
                                                  {0.7, hex(0x8A5A44), 0.45}, {1, hex(0x8A5A44), 0.0}}));
    cairo_fill(cr);
    cairo_pop_group_to_source(cr);
    cairo_pattern_t* fadeIn = linear(460, 0, 640, 0, {{0, WHITE, 0.0}, {1, WHITE, 1.0}});
    cairo_mask(cr, fadeIn);
    cairo_pattern_destroy(fadeIn);
    cairo_restore(cr);
    for (int k = 0; k < 40; ++k) {  // footprints, toes pointing left
      double x = 560 + k * 34 + r.range(-4, 4), fy = y + ((k & 1) ? -12 : 12);
      ellipse(cr, x, fy, 9, 5);
      setColour(cr, hex(0x6A4030), 0.25);
      cairo_fill(cr);
    }
  }
  // Beach things left between the lanes: shells, a starfish, a sandcastle and a ball.
  for (int k = 0; k < 26; ++k) {
    double x = r.range(520, W - 140), y = k % 2 ? r.range(470, 560) : r.range(770, 860);
    ellipse(cr, x, y, 7, 5);
    fillVertical(cr, hex(0xFFF4E8), hex(0xE8B8A0));
    stroke(cr, 1.2, hex(0x8A5A40), 0.8);
  }
  cairo_save(cr);
  softStar(cr, 760, 515, 5, 20, 9, -80);
  fillVertical(cr, hex(0xFF9A6A), hex(0xE0603A));
  stroke(cr, 2, INK);
  cairo_restore(cr);
  {  // sandcastle
    const double x = 1420, y = 540;
    cairo_move_to(cr, x - 60, y);
    cairo_line_to(cr, x - 52, y - 40);
    cairo_line_to(cr, x + 52, y - 40);
    cairo_line_to(cr, x + 60, y);
    cairo_close_path(cr);
    body(cr, hex(0xE8C090), hex(0xB8885A), 2, 0.2);
    for (int t = -1; t <= 1; ++t) {
      roundRect(cr, x + t * 36 - 14, y - 72 - (t == 0 ? 14 : 0), 28, 34 + (t == 0 ? 14 : 0), 4);
      body(cr, hex(0xF0CCA0), hex(0xC09060), 2, 0.2);
    }
    cairo_move_to(cr, x, y - 86);
    cairo_line_to(cr, x, y - 110);
    stroke(cr, 2);
    cairo_move_to(cr, x, y - 110);
    cairo_line_to(cr, x + 20, y - 103);
    cairo_line_to(cr, x, y - 96);
    cairo_close_path(cr);
    setColour(cr, CORAL);
    cairo_fill(cr);
  }
  {  // beach ball
    const double x = 1050, y = 820, rr = 24;
    ellipse(cr, x + 4, y + rr - 2, rr, 6);
    setColour(cr, BLACK, 0.25);
    cairo_fill(cr);
    const Rgb stripes[3] = {CORAL, GOLD, SEA};
    for (int k = 0; k < 6; ++k) {
      cairo_move_to(cr, x, y);
      cairo_arc(cr, x, y, rr, k * TAU / 6, (k + 1) * TAU / 6);
      cairo_close_path(cr);
      setColour(cr, k % 2 ? WHITE : stripes[k / 2]);
      cairo_fill(cr);
    }
    cairo_arc(cr, x, y, rr, 0, TAU);
    stroke(cr, 2);
    cairo_arc(cr, x - 7, y - 8, 6, 0, TAU);
    setColour(cr, WHITE, 0.5);
    cairo_fill(cr);
  }
  // Torches between the lanes, at the right edge, lighting the paths.
  for (double y : {290.0, 600.0, 900.0}) tiki(cr, W - 60, y, 110, r);
  // Palm silhouettes against the sky at the far right and behind the deck.
  palmTree(cr, W - 150, shore + 20, 230, -0.35, hex(0x2A3A2A), hex(0x3A2A20), f.seed + 3);
  palmTree(cr, 230, shore + 10, 200, 0.25, hex(0x2A3A2A), hex(0x3A2A20), f.seed + 4);
  // The deck of the cannon: weathered planks from the top of the sand down the left edge.
  const double deckR = 395;
  Shape deck = [&](cairo_t* c) { roundRect(c, -20, 270, deckR + 20, H - 250, 24); };
  softShadow(f, deck, 8, 6, 10, 0.5);
  deck(cr);
  usePattern(cr, linear(0, 0, deckR, 0, {{0, hex(0x8A5A34)}, {1, hex(0x6E4424)}}));
  cairo_fill(cr);
  cairo_save(cr);
  deck(cr);
  cairo_clip(cr);
  for (double y = 270; y < H; y += 46) {
    roundRect(cr, -10, y + 2, deckR + 10, 42, 6);
    fillVertical(cr, hex(0xB8824A), hex(0x8A5A30));
    stroke(cr, 2, WOOD_DARK, 0.8);
    for (int g = 0; g < 4; ++g) {
      double gx = r.range(0, deckR - 120), gy = y + r.range(10, 36);
      cairo_move_to(cr, gx, gy);
      cairo_curve_to(cr, gx + 40, gy - 2, gx + 80, gy + 2, gx + r.range(90, 160), gy);
    }
    stroke(cr, 1, WOOD_DARK, 0.35);
    for (double nx : {20.0, deckR - 24}) {
      cairo_arc(cr, nx, y + 23, 3, 0, TAU);
      setColour(cr, hex(0x3A2A20), 0.8);
      cairo_fill(cr);
    }
  }
  cairo_restore(cr);
  deck(cr);
  stroke(cr, 4, INK);
  // The cannon under the slot column: a short barrel pointing at the lanes.
  const double cy = 612;
  cairo_save(cr);
  cairo_translate(cr, 300, cy);
  Shape barrel = [&](cairo_t* c) { roundRect(c, 30, -34, 110, 68, 26); };
  softShadow(f, barrel, 4, 6, 6, 0.45);
  barrel(cr);
  body(cr, hex(0x6A7A8A), hex(0x2A3440), 3, 0.5);
  roundRect(cr, 124, -40, 26, 80, 10);
  body(cr, hex(0x8A9AAA), hex(0x3A4450), 3, 0.5);
  cairo_restore(cr);
  // The wave of the sea breeze softens everything a touch; some grain keeps the sand alive.
  grain(f, 0.05);
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Field, cells, line, rope, target
// ---------------------------------------------------------------------------------------------------
// A wooden crate the treats are taken from: its left side holds the treat, an arrow points right.
void sourceCell(Frame& f) {
  cairo_t* cr = f.cr;
  Shape s = [&](cairo_t* c) { roundRect(c, 5, 4, f.w - 10, f.h - 10, 14); };
  softShadow(f, s, 0, 3, 3, 0.5);
  s(cr);
  body(cr, hex(0xE0A868), hex(0x9A6230), 3, 0.35);
  roundRect(cr, 12, 10, 88, f.h - 22, 10);
  usePattern(cr, linear(0, 10, 0, f.h - 12, {{0, hex(0x06303F)}, {1, hex(0x0E5A70)}}));
  cairo_fill_preserve(cr);
  stroke(cr, 2, hex(0xFFE2A8), 0.8);
  double ax = 118, ay = f.h * 0.5 - 2;
  cairo_move_to(cr, ax - 10, ay - 12);
  cairo_line_to(cr, ax + 8, ay);
  cairo_line_to(cr, ax - 10, ay + 12);
  cairo_close_path(cr);
  setColour(cr, hex(0xFFF2D0));
  cairo_fill_preserve(cr);
  stroke(cr, 2.5);
}

// A cannon slot: a round socket in brass.
void slotCell(Frame& f) {
  cairo_t* cr = f.cr;
  Shape s = [&](cairo_t* c) { roundRect(c, 4, 3, f.w - 8, f.h - 8, 16); };
  softShadow(f, s, 0, 2, 3, 0.5);
  s(cr);
  body(cr, hex(0xFFD878), hex(0xB07A22), 3, 0.4);
  cairo_arc(cr, f.cx(), f.cy() - 1, f.w * 0.36, 0, TAU);
  usePattern(cr, radial(f.cx(), f.cy() - 4, 2, f.w * 0.36, {{0, hex(0x2A5A70)}, {1, hex(0x06202C)}}));
  cairo_fill_preserve(cr);
  stroke(cr, 2, INK);
}

// A warm rim light around a hovered crate; the middle stays almost clear so the treat shows.
void cellGlow(Frame& f) {
  cairo_t* cr = f.cr;
  Shape rim = [&](cairo_t* c) {
    roundRect(c, 10, 10, f.w - 20, f.h - 20, 20);
    cairo_new_sub_path(c);
    cairo_save(c);
    cairo_translate(c, f.w, 0);
    cairo_scale(c, -1, 1);  // the inner outline the other way round: a hole in the fill
    roundRect(c, 20, 20, f.w - 40, f.h - 40, 12);
    cairo_restore(c);
  };
  softGlow(f, rim, 6, hex(0xFFE080), 0.9);
  roundRect(cr, 13, 13, f.w - 26, f.h - 26, 16);
  stroke(cr, 3, hex(0xFFF6C8), 0.9);
  roundRect(cr, 16, 16, f.w - 32, f.h - 32, 14);
  setColour(cr, hex(0xFFF0A0), 0.12);
  cairo_fill(cr);
}

void cellMark(Frame& f) {
  cairo_t* cr = f.cr;
  roundRect(cr, 6, 6, f.w - 12, f.h - 12, 14);
  stroke(cr, 5, hex(0xFFF2A0), 0.9);
}

void fieldPanel(Frame& f) {
  cairo_t* cr = f.cr;
  Shape s = [&](cairo_t* c) { roundRect(c, 6, 6, f.w - 12, f.h - 12, 24); };
  s(cr);
  usePattern(cr, linear(0, 0, 0, f.h, {{0, NIGHT_SEA, 0.55}, {1, NIGHT_SEA, 0.75}}));
  cairo_fill_preserve(cr);
  stroke(cr, 3, SAND_DARK, 0.8);
}

void lanesLine(Frame& f) {
  cairo_t* cr = f.cr;
  for (double y = 0; y < f.h; y += 24) {
    cairo_move_to(cr, f.cx(), y);
    cairo_line_to(cr, f.cx(), y + 12);
  }
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  stroke(cr, 4, hex(0xFFF2D0), 0.7);
}

// The rope: a thick twisted cord sagging between four posts, from above the first lane to below
// the last. The image is as tall as the canvas, drawn centred on it.
void rope(Frame& f) {
  cairo_t* cr = f.cr;
  const double cx = f.cx();
  const double posts[4] = {230, 470, 770, 1060};
  for (int i = 0; i < 3; ++i) {
    double y0 = posts[i] + 10, y1 = posts[i + 1] + 10, sag = 14;
    auto cord = [&](double off) {
      cairo_move_to(cr, cx + off, y0);
      cairo_curve_to(cr, cx + off + sag, y0 + (y1 - y0) * 0.33, cx + off + sag, y0 + (y1 - y0) * 0.66, cx + off, y1);
    };
    cord(0);
    stroke(cr, 13, INK);
    cord(0);
    stroke(cr, 9, hex(0xD8B070));
    // The twist: short diagonal strokes along the cord.
    for (double t = 0.03; t < 1; t += 0.035) {
      double y = y0 + (y1 - y0) * t;
      double x = cx + sag * 3 * t * (1 - t) * 1.0;
      cairo_move_to(cr, x - 4, y - 3);
      cairo_line_to(cr, x + 4, y + 3);
    }
    stroke(cr, 2, hex(0x8A6A3A), 0.9);
  }
  for (double py : posts) {
    Shape post = [&](cairo_t* c) { roundRect(c, cx - 11, py - 40, 22, 70, 8); };
    softShadow(f, post, 4, 4, 4, 0.45);
    post(cr);
    body(cr, hex(0xB8824A), hex(0x6E3E1C), 2.5, 0.3);
    ellipse(cr, cx, py - 38, 11, 5);
    setColour(cr, hex(0xE8B878));
    cairo_fill_preserve(cr);
    stroke(cr, 2);
  }
}

// The aim marker: a golden ring with four notches, round enough to sit on any zombie.
void target(Frame& f) {
  cairo_t* cr = f.cr;
  const double cx = f.cx(), cy = f.cy(), r = f.w * 0.36;
  Shape ring = [&](cairo_t* c) { cairo_arc(c, cx, cy, r, 0, TAU); };
  softGlow(f, [&](cairo_t* c) {
    cairo_arc(c, cx, cy, r + 9, 0, TAU);
    cairo_new_sub_path(c);
    cairo_arc_negative(c, cx, cy, r - 9, TAU, 0);
  }, 8, hex(0xFF6040), 0.6);
  ring(cr);
  stroke(cr, 12, INK);
  ring(cr);
  stroke(cr, 7, hex(0xFFD040));
  for (int k = 0; k < 4; ++k) {
    double a = k * TAU / 4;
    double x0 = cx + std::cos(a) * (r - 26), y0 = cy + std::sin(a) * (r - 26);
    double x1 = cx + std::cos(a) * (r + 22), y1 = cy + std::sin(a) * (r + 22);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    stroke(cr, 12, INK);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    stroke(cr, 6, hex(0xFF5A3A));
  }
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Treats: six shapes in the six tint colours (green, gold, red, magenta, cyan, orange)
// ---------------------------------------------------------------------------------------------------
void treat(Frame& f, int n) {
  cairo_t* cr = f.cr;
  const double cx = f.cx(), cy = f.cy(), s = f.w / 64.0;
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, s, s);
  // The context is already moved to the treat's centre; the shadow helper follows its transform.
  auto shadowed = [&](const Shape& sh) { softShadow(f, sh, 2, 3, 3, 0.45); };
  switch (n) {
    case 1: {  // watermelon wedge: green rind, red flesh, dark seeds
      Shape w = [](cairo_t* c) {
        cairo_move_to(c, -28, -14);
        cairo_curve_to(c, -26, 30, 26, 30, 28, -14);
        cairo_close_path(c);
      };
      shadowed(w);
      w(cr);
      body(cr, hex(0x9BE05A), hex(0x2A8A2A), 2.5, 0.3);
      cairo_move_to(cr, -22, -14);
      cairo_curve_to(cr, -20, 20, 20, 20, 22, -14);
      cairo_close_path(cr);
      fillVertical(cr, hex(0xFF7A7A), hex(0xE03A4A));
      cairo_fill(cr);
      for (int k = -2; k <= 2; ++k) {
        ellipse(cr, k * 7, -1 - std::abs(k) * 2, 2, 3);
        setColour(cr, hex(0x2A1A10));
        cairo_fill(cr);
      }
      break;
    }
    case 2: {  // banana: a golden crescent
      cairo_scale(cr, 1.15, 1.15);
      Shape b = [](cairo_t* c) {
        cairo_move_to(c, -24, -18);
        cairo_curve_to(c, -20, 14, 10, 24, 26, 8);
        cairo_curve_to(c, 14, 14, -8, 6, -14, -18);
        cairo_close_path(c);
      };
      shadowed(b);
      b(cr);
      body(cr, hex(0xFFF07A), hex(0xE0A81E), 2.5, 0.5);
      roundRect(cr, -26, -24, 9, 9, 3);
      setColour(cr, hex(0x5A3A18));
      cairo_fill(cr);
      break;
    }
    case 3: {  // strawberry: a red heart with seeds and a green crown
      Shape h = [](cairo_t* c) {
        cairo_move_to(c, 0, 26);
        cairo_curve_to(c, -30, 4, -26, -20, -8, -18);
        cairo_curve_to(c, -3, -17, 3, -17, 8, -18);
        cairo_curve_to(c, 26, -20, 30, 4, 0, 26);
        cairo_close_path(c);
      };
      shadowed(h);
      h(cr);
      body(cr, hex(0xFF6A6A), hex(0xC81E2E), 2.5, 0.5);
      for (int k = 0; k < 9; ++k) {
        double x = -14 + (k % 3) * 14 + (k / 3 % 2) * 4, y = -8 + (k / 3) * 10;
        ellipse(cr, x, y, 1.6, 2.4);
        setColour(cr, hex(0xFFE27A));
        cairo_fill(cr);
      }
      for (int k = -2; k <= 2; ++k) {
        cairo_move_to(cr, 0, -18);
        cairo_line_to(cr, k * 7, -26 + std::abs(k) * 2);
        cairo_line_to(cr, k * 4 + 2, -18);
        cairo_close_path(cr);
      }
      setColour(cr, hex(0x3FA34D));
      cairo_fill_preserve(cr);
      stroke(cr, 1.5);
      break;
    }
    case 4: {  // doughnut: pink icing with sprinkles
      Shape d = [](cairo_t* c) {
        cairo_arc(c, 0, 0, 25, 0, TAU);
        cairo_new_sub_path(c);
        cairo_arc_negative(c, 0, 0, 8, TAU, 0);
      };
      shadowed(d);
      d(cr);
      body(cr, hex(0xF0C080), hex(0xB07A3A), 2.5, 0);
      cairo_move_to(cr, 22, 0);
      for (int k = 1; k <= 24; ++k) {
        double a = k * TAU / 24, rr = 21 + (k % 2 ? 2.5 : 0);
        cairo_line_to(cr, rr * std::cos(a), rr * std::sin(a));
      }
      cairo_close_path(cr);
      cairo_new_sub_path(cr);
      cairo_arc_negative(cr, 0, 0, 11, TAU, 0);
      cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
      fillVertical(cr, hex(0xFF8AE0), hex(0xD02AA8));
      cairo_fill_preserve(cr);
      stroke(cr, 1.5);
      cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
      Rng r(f.seed);
      const Rgb sprinkles[3] = {WHITE, hex(0xFFE27A), hex(0x7ADCE8)};
      for (int k = 0; k < 12; ++k) {
        double a = r.range(0, TAU), rr = r.range(13, 19), t = r.range(0, M_PI);
        double x = rr * std::cos(a), y = rr * std::sin(a);
        cairo_move_to(cr, x - 2.5 * std::cos(t), y - 2.5 * std::sin(t));
        cairo_line_to(cr, x + 2.5 * std::cos(t), y + 2.5 * std::sin(t));
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        stroke(cr, 2, sprinkles[k % 3]);
      }
      cairo_arc(cr, -8, -12, 5, 0, TAU);
      setColour(cr, WHITE, 0.45);
      cairo_fill(cr);
      break;
    }
    case 5: {  // blue cocktail: a glass triangle on a stem, a straw and a lime
      Shape g2 = [](cairo_t* c) {
        cairo_move_to(c, -24, -20);
        cairo_line_to(c, 24, -20);
        cairo_line_to(c, 3, 4);
        cairo_line_to(c, 3, 18);
        cairo_line_to(c, 13, 24);
        cairo_line_to(c, -13, 24);
        cairo_line_to(c, -3, 18);
        cairo_line_to(c, -3, 4);
        cairo_close_path(c);
      };
      shadowed(g2);
      cairo_move_to(cr, 8, -16);
      cairo_line_to(cr, 20, -30);
      stroke(cr, 6, INK);
      cairo_move_to(cr, 8, -16);
      cairo_line_to(cr, 20, -30);
      stroke(cr, 3, hex(0xFF6262));
      g2(cr);
      body(cr, hex(0xE8FAFF), hex(0xA8D8E8), 2.5, 0);
      cairo_move_to(cr, -19, -15);
      cairo_line_to(cr, 19, -15);
      cairo_line_to(cr, 1, 3);
      cairo_close_path(cr);
      fillVertical(cr, hex(0x7AF0FF), hex(0x1890D0));
      cairo_fill(cr);
      cairo_arc(cr, -20, -20, 8, 0, TAU);
      body(cr, hex(0xC8F07A), hex(0x5AA82A), 2, 0);
      break;
    }
    default: {  // orange: a round fruit cut to show its segments
      Shape o = [](cairo_t* c) { cairo_arc(c, 0, 0, 24, 0, TAU); };
      shadowed(o);
      o(cr);
      body(cr, hex(0xFFB050), hex(0xE05A10), 2.5, 0);
      cairo_arc(cr, 0, 0, 19, 0, TAU);
      setColour(cr, hex(0xFFE0A0));
      cairo_fill(cr);
      for (int k = 0; k < 8; ++k) {
        double a0 = k * TAU / 8 + 0.08, a1 = (k + 1) * TAU / 8 - 0.08;
        cairo_move_to(cr, 0, 0);
        cairo_arc(cr, 0, 0, 16, a0, a1);
        cairo_close_path(cr);
      }
      fillVertical(cr, hex(0xFFA030), hex(0xF07010));
      cairo_fill(cr);
      cairo_arc(cr, -7, -9, 6, 0, TAU);
      setColour(cr, WHITE, 0.4);
      cairo_fill(cr);
      break;
    }
  }
  cairo_restore(cr);
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Zombies: six sunburnt tourists, shuffling left with their arms out
// ---------------------------------------------------------------------------------------------------
struct ZombieLook {
  Rgb skin, shirt, pattern, shorts;
  int hat;  // 1 straw hat, 2 bucket hat, 3 snorkel mask, 4 towel turban, 5 sunglasses on the head, 6 cap
  double girth;
};
const ZombieLook ZOMBIES[7] = {{},
                               {hex(0xA8D08A), hex(0xFF7A4A), hex(0xFFE27A), hex(0x3A6AB0), 1, 1.0},
                               {hex(0xC8C27A), hex(0x3FB8C9), hex(0xFFFFFF), hex(0xE0B870), 2, 1.15},
                               {hex(0x9AC8A0), hex(0xFFD040), hex(0xFF6262), hex(0x3A8A4A), 3, 0.92},
                               {hex(0xB8D490), hex(0xB04BFF), hex(0xFFB6F0), hex(0xE8E8E8), 4, 1.05},
                               {hex(0xD0B88A), hex(0x3FA34D), hex(0xFFE27A), hex(0xFF8A3D), 5, 1.2},
                               {hex(0xA0C0A8), hex(0xFF6262), hex(0xFFFFFF), hex(0x2A3A6A), 6, 0.95}};

void zombie(Frame& f, int n) {
  cairo_t* cr = f.cr;
  const ZombieLook& z = ZOMBIES[n];
  // The feet stand 70 below the frame's centre (the lane's y), leaving room for the order bubble.
  const double cx = f.cx() + 8, foot = f.cy() + 70, g = z.girth;
  const Rgb sunburn = hex(0xFF7A5A);
  Rng r(f.seed);
  cairo_save(cr);
  cairo_translate(cr, cx, foot);
  cairo_scale(cr, 0.85, 0.85);
  cairo_translate(cr, -cx, -foot);
  // Ground shadow.
  ellipse(cr, cx, foot + 6, 52 * g, 10);
  setColour(cr, BLACK, 0.3);
  cairo_fill(cr);
  // Legs: one striding forward (left), flip-flops.
  for (int s = -1; s <= 1; s += 2) {
    double lx = cx + s * 16 * g, fx = lx + (s < 0 ? -12 : 6);
    cairo_move_to(cr, lx, foot - 66);
    cairo_line_to(cr, fx, foot - 4);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    stroke(cr, 20, INK);
    cairo_move_to(cr, lx, foot - 66);
    cairo_line_to(cr, fx, foot - 4);
    stroke(cr, 15, z.skin);
    ellipse(cr, fx - 6, foot, 17, 6);
    body(cr, s < 0 ? hex(0xFF6262) : hex(0x1FB8C9), darken(s < 0 ? hex(0xFF6262) : hex(0x1FB8C9), 0.35), 2, 0);
  }
  // Shorts.
  Shape shorts = [&](cairo_t* c) { roundRect(c, cx - 36 * g, foot - 92, 72 * g, 40, 10); };
  shorts(cr);
  body(cr, z.shorts, darken(z.shorts, 0.35), 2.5, 0.2);
  // Belly in the shirt: a round tourist body, the shirt open at the bottom.
  Shape torso = [&](cairo_t* c) {
    cairo_move_to(c, cx - 30 * g, foot - 150);
    cairo_curve_to(c, cx - 52 * g, foot - 120, cx - 46 * g, foot - 84, cx - 30 * g, foot - 80);
    cairo_line_to(c, cx + 34 * g, foot - 80);
    cairo_curve_to(c, cx + 50 * g, foot - 88, cx + 50 * g, foot - 124, cx + 30 * g, foot - 150);
    cairo_close_path(c);
  };
  torso(cr);
  body(cr, lighten(z.shirt, 0.15), darken(z.shirt, 0.3), 2.5, 0.3);
  // Shirt pattern: hibiscus blossoms.
  cairo_save(cr);
  torso(cr);
  cairo_clip(cr);
  for (int k = 0; k < 6; ++k) {
    double px = cx + r.range(-40, 40) * g, py = foot - r.range(86, 146);
    for (int p = 0; p < 5; ++p) {
      double a = p * TAU / 5;
      ellipse(cr, px + 5 * std::cos(a), py + 5 * std::sin(a), 4, 4);
    }
    setColour(cr, z.pattern, 0.85);
    cairo_fill(cr);
  }
  cairo_restore(cr);
  // Collar and buttons.
  cairo_move_to(cr, cx - 14, foot - 150);
  cairo_line_to(cr, cx, foot - 130);
  cairo_line_to(cr, cx + 14, foot - 150);
  stroke(cr, 2.5);
  // The back arm hangs, the front arms reach left towards the deck.
  for (int k = 0; k < 2; ++k) {
    double sy = foot - 138 + k * 8, sx = cx - 20 * g + k * 16;
    double hx = cx - 88 - k * 6, hy = foot - 132 + k * 14 + r.range(-4, 4);
    cairo_move_to(cr, sx, sy);
    cairo_line_to(cr, hx, hy);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    stroke(cr, 20, INK);
    cairo_move_to(cr, sx, sy);
    cairo_line_to(cr, hx, hy);
    stroke(cr, 15, k == 0 ? z.skin : mix(z.skin, sunburn, 0.35));
    // Sleeve.
    cairo_move_to(cr, sx, sy);
    cairo_line_to(cr, sx - 22, sy + 2);
    stroke(cr, 22, INK);
    cairo_move_to(cr, sx, sy);
    cairo_line_to(cr, sx - 22, sy + 2);
    stroke(cr, 17, z.shirt);
    // Hand with three fingers.
    for (int fi = -1; fi <= 1; ++fi) {
      cairo_move_to(cr, hx, hy);
      cairo_line_to(cr, hx - 10, hy + fi * 6);
      stroke(cr, 7, INK);
      cairo_move_to(cr, hx, hy);
      cairo_line_to(cr, hx - 10, hy + fi * 6);
      stroke(cr, 4, z.skin);
    }
  }
  // Head: green-grey skin with a sunburnt nose and cheeks; one eye bigger than the other.
  const double hx = cx - 6, hy = foot - 178, hr = 30;
  Shape head = [&](cairo_t* c) { ellipse(c, hx, hy, hr, hr * 1.05); };
  head(cr);
  body(cr, lighten(z.skin, 0.15), darken(z.skin, 0.2), 2.5, 0.35);
  ellipse(cr, hx - 14, hy + 8, 8, 5);
  setColour(cr, sunburn, 0.55);
  cairo_fill(cr);
  ellipse(cr, hx + 14, hy + 8, 7, 4);
  setColour(cr, sunburn, 0.45);
  cairo_fill(cr);
  // Eyes: one wide, one droopy; pupils looking left at the cannon.
  ellipse(cr, hx - 10, hy - 6, 10, 11);
  setColour(cr, hex(0xFFFDE0));
  cairo_fill_preserve(cr);
  stroke(cr, 2);
  cairo_arc(cr, hx - 13, hy - 5, 3.5, 0, TAU);
  setColour(cr, hex(0xC81E2E));
  cairo_fill(cr);
  ellipse(cr, hx + 11, hy - 4, 8, 7);
  setColour(cr, hex(0xFFFDE0));
  cairo_fill_preserve(cr);
  stroke(cr, 2);
  cairo_arc(cr, hx + 8, hy - 2, 3, 0, TAU);
  setColour(cr, hex(0xC81E2E));
  cairo_fill(cr);
  cairo_move_to(cr, hx + 2, hy - 11);  // the droopy lid
  cairo_line_to(cr, hx + 20, hy - 7);
  stroke(cr, 3);
  // Nose, and a groaning open mouth with one tooth.
  ellipse(cr, hx - 2, hy + 5, 5, 4);
  setColour(cr, sunburn);
  cairo_fill_preserve(cr);
  stroke(cr, 1.5);
  ellipse(cr, hx - 4, hy + 18, 11, 6);
  setColour(cr, hex(0x5A1A20));
  cairo_fill_preserve(cr);
  stroke(cr, 2);
  roundRect(cr, hx - 8, hy + 12, 5, 6, 1.5);
  setColour(cr, WHITE);
  cairo_fill(cr);
  // Headwear.
  switch (z.hat) {
    case 1:  // straw hat with a red band
      ellipse(cr, hx, hy - 22, 48, 11);
      body(cr, hex(0xFFE8A0), hex(0xD8B060), 2.5, 0);
      roundRect(cr, hx - 24, hy - 50, 48, 30, 12);
      body(cr, hex(0xFFE8A0), hex(0xD8B060), 2.5, 0.3);
      cairo_rectangle(cr, hx - 24, hy - 30, 48, 8);
      setColour(cr, hex(0xFF6262));
      cairo_fill(cr);
      break;
    case 2:  // bucket hat
      cairo_move_to(cr, hx - 40, hy - 18);
      cairo_line_to(cr, hx - 26, hy - 46);
      cairo_curve_to(cr, hx - 10, hy - 56, hx + 10, hy - 56, hx + 26, hy - 46);
      cairo_line_to(cr, hx + 40, hy - 18);
      cairo_close_path(cr);
      body(cr, hex(0xFFF4D8), hex(0xD8C8A0), 2.5, 0.3);
      break;
    case 3:  // snorkel mask and tube
      roundRect(cr, hx - 26, hy - 20, 52, 24, 10);
      setColour(cr, hex(0x9AE8F8), 0.55);
      cairo_fill_preserve(cr);
      stroke(cr, 4, hex(0xFF8A3D));
      cairo_move_to(cr, hx + 28, hy + 4);
      cairo_line_to(cr, hx + 34, hy - 48);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      stroke(cr, 9, INK);
      cairo_move_to(cr, hx + 28, hy + 4);
      cairo_line_to(cr, hx + 34, hy - 48);
      stroke(cr, 6, hex(0xFFD040));
      break;
    case 4:  // a towel wound into a turban
      ellipse(cr, hx, hy - 28, 34, 18);
      body(cr, hex(0xFFB6F0), hex(0xD07AC0), 2.5, 0.3);
      for (int k = -1; k <= 1; ++k) {
        cairo_move_to(cr, hx - 28, hy - 30 + k * 8);
        cairo_curve_to(cr, hx - 8, hy - 38 + k * 8, hx + 8, hy - 22 + k * 8, hx + 28, hy - 30 + k * 8);
      }
      stroke(cr, 1.5, WHITE, 0.7);
      break;
    case 5:  // sunglasses pushed up on a bald sunburnt head
      ellipse(cr, hx, hy - 22, 22, 8);
      setColour(cr, sunburn, 0.5);
      cairo_fill(cr);
      for (int s = -1; s <= 1; s += 2) {
        ellipse(cr, hx + s * 12, hy - 28, 10, 7);
        fillVertical(cr, hex(0x3A3A5A), hex(0x101020));
        stroke(cr, 2);
      }
      break;
    default:  // baseball cap, peak to the left
      cairo_arc(cr, hx, hy - 16, 30, M_PI, TAU);
      cairo_close_path(cr);
      body(cr, lighten(z.shirt, 0.1), darken(z.shirt, 0.3), 2.5, 0.3);
      ellipse(cr, hx - 36, hy - 16, 22, 6);
      body(cr, z.shirt, darken(z.shirt, 0.35), 2.5, 0);
      break;
  }
  cairo_restore(cr);
}

// The order bubble under a zombie: a cream speech bubble with room for n treats, 60 apart, its tail
// pointing up at the zombie.
void orderBubble(Frame& f, int n) {
  cairo_t* cr = f.cr;
  (void)n;
  const double x = 6, y = 10, w = f.w - 12, h = f.h - 16;
  Shape s = [&](cairo_t* c) {
    roundRect(c, x, y, w, h, 22);
    cairo_new_sub_path(c);
    cairo_move_to(c, f.cx() - 12, y + 2);
    cairo_line_to(c, f.cx(), 2);
    cairo_line_to(c, f.cx() + 12, y + 2);
    cairo_close_path(c);
  };
  softShadow(f, s, 0, 3, 3, 0.45);
  s(cr);
  fillVertical(cr, hex(0xFFFBEA), hex(0xF0DDB0));
  cairo_fill(cr);
  roundRect(cr, x, y, w, h, 22);
  stroke(cr, 3);
  cairo_move_to(cr, f.cx() - 12, y + 1);
  cairo_line_to(cr, f.cx(), 2);
  cairo_line_to(cr, f.cx() + 12, y + 1);
  setColour(cr, hex(0xFFFBEA));
  cairo_fill_preserve(cr);
  stroke(cr, 3);
  cairo_move_to(cr, f.cx() - 10, y + 2.5);
  cairo_line_to(cr, f.cx() + 10, y + 2.5);
  stroke(cr, 3, hex(0xFFFBEA));
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Top panel
// ---------------------------------------------------------------------------------------------------
// Wooden sign boards hanging from the top edge like the match-three panels: the left one holds the
// pearls collected (the count centred at x 187, y 19), the right one the zombies still to come (right-
// aligned 600 left of its right edge) and room for the two buttons at 400 and 150 left of that edge.
void tmPanel(Frame& f, bool left) {
  cairo_t* cr = f.cr;
  paintSignBoard(f, left, 24);
  const auto inlay = [cr](double x, double y, double iw, double ih) { counterInlay(cr, x, y, iw, ih); };
  if (left) {
    inlay(14, 12, 256, 46);
    cairo_arc(cr, 44, 35, 15, 0, TAU);  // a pearl
    usePattern(cr, radial(39, 30, 1, 16, {{0, WHITE}, {1, hex(0xC8D8E8)}}));
    cairo_fill_preserve(cr);
    stroke(cr, 2);
  } else {
    const double rx = f.w;
    inlay(rx - 740, 12, 170, 46);
    // A little zombie head beside the counter.
    double zx = rx - 720, zy = 35;
    cairo_arc(cr, zx, zy, 15, 0, TAU);
    body(cr, hex(0xB8E09A), hex(0x7AA868), 2, 0.3);
    cairo_arc(cr, zx - 5, zy - 3, 3.5, 0, TAU);
    cairo_arc(cr, zx + 6, zy - 2, 2.5, 0, TAU);
    setColour(cr, hex(0xC81E2E));
    cairo_fill(cr);
    cairo_move_to(cr, zx - 6, zy + 7);
    cairo_line_to(cr, zx + 6, zy + 7);
    stroke(cr, 2);
  }
}

}  // namespace

void addTimeManagementPainters(std::vector<Painter>& out) {
  out.push_back({"timemanagement/tmbg.jpg", tmBackground});
  out.push_back({"timemanagement/field.png", fieldPanel});
  out.push_back({"timemanagement/cell.png", sourceCell});
  out.push_back({"timemanagement/cell2.png", slotCell});
  out.push_back({"timemanagement/cellglow.png", cellGlow});
  out.push_back({"timemanagement/cellmark.png", cellMark});
  out.push_back({"timemanagement/line.png", lanesLine});
  out.push_back({"timemanagement/rope.png", rope});
  out.push_back({"timemanagement/target.png", target});
  for (int n = 1; n <= 6; ++n) {
    out.push_back({"timemanagement/item" + std::to_string(n) + ".png", [n](Frame& f) { treat(f, n); }});
    out.push_back({"timemanagement/z" + std::to_string(n) + ".png", [n](Frame& f) { zombie(f, n); }});
    out.push_back({"timemanagement/zcell" + std::to_string(n) + ".png", [n](Frame& f) { orderBubble(f, n); }});
  }
  out.push_back({"game/uileft-timemanagement.png", [](Frame& f) { tmPanel(f, true); }});
  out.push_back({"game/uiright-timemanagement.png", [](Frame& f) { tmPanel(f, false); }});
}

}  // namespace ig
