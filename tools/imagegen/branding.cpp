// Palmora image generator: start-up and branding pictures: the animated game logo, the intro page,
// the publisher splash ("veno") with its animated label, the loading bar and its fill, the cursor and
// the window icon.
//
// Logo timeline (66 frames, the loading screen plays it at 25 per second and holds frame 63, the menu
// shows frame 65):
//   0..12   the sun rises behind the title
//   4..20   the sea rolls in under it
//   12..41  the letters drop in one after another and bounce into place
//   30..48  the palm grows up behind the "l"
//   48..60  a shine sweeps across the letters
//   61..65  at rest (frames 63, 64 and 65 are the resting logo)
#include <cmath>
#include <string>
#include <vector>

#include "draw.h"

namespace ig {
namespace {

constexpr double TAU = 2 * M_PI;
double clamp01(double v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
// Quadratic ease that slows toward the end: 0.5 maps to 0.75.
double easeOut(double t) { return 1 - (1 - t) * (1 - t); }
// Overshooting settle: 0 -> 1 with a small bounce.
double bounce(double t) {
  t = clamp01(t);
  // At t = 0 the product is 1, giving 0, and at t = 1 it gives 1. In between it overshoots where
  // the cosine is negative: at t = 0.4 it is 1 + e^-2 * 0.6 ≈ 1.08.
  return 1 - std::cos(t * M_PI * 2.5) * std::exp(-5 * t) * (1 - t);
}

// ---------------------------------------------------------------------------------------------------
// Game logo
// ---------------------------------------------------------------------------------------------------
struct Letter {
  std::string ch;
  double x;  // left of the letter's advance box at rest
};

void waves(cairo_t* cr, double x0, double x1, double y, double amp, Rgb c, double a, double phase) {
  cairo_new_path(cr);
  cairo_move_to(cr, x0, y + 40);
  for (double x = x0; x <= x1; x += 4) cairo_line_to(cr, x, y + amp * std::sin((x + phase) * 0.045));
  cairo_line_to(cr, x1, y + 40);
  cairo_close_path(cr);
  setColour(cr, c, a);
  cairo_fill(cr);
}

// The frame index i drives every element. Layers are drawn in order sun, palm, sea, letters,
// flower, so the sea band covers the palm's foot and the letters cover both.
void logo(Frame& f) {
  cairo_t* cr = f.cr;
  int i = f.index;
  const double size = 168, baseline = 292;
  const std::string word = "Palmora";
  // Lay the letters out at rest, centred.
  std::vector<Letter> letters;
  double total = 0;
  // Each advance is tightened by 4, and the sum centres the word. The same positions are used in
  // every frame, so animation only offsets from them.
  for (char c : word) total += textAdvance(cr, std::string(1, c), size) - 4;
  double x = f.cx() - total / 2;
  for (char c : word) {
    letters.push_back({std::string(1, c), x});
    x += textAdvance(cr, std::string(1, c), size) - 4;
  }
  // Sun
  double sunT = easeOut(clamp01(i / 12.0));
  // The sun rises 90 over frames 0–12 and then stays at y 160.
  double sunX = f.cx() + 150, sunY = 160 + 90 * (1 - sunT);
  if (sunT > 0) {
    glowBlob(cr, sunX, sunY, 190, GOLD, 0.45 * sunT);
    for (int r = 0; r < 12; ++r) {  // rays
      double a = TAU * r / 12 + 0.1;
      cairo_new_path(cr);
      cairo_move_to(cr, sunX + std::cos(a) * 96, sunY + std::sin(a) * 96);
      cairo_line_to(cr, sunX + std::cos(a - 0.07) * 150, sunY + std::sin(a - 0.07) * 150);
      cairo_line_to(cr, sunX + std::cos(a + 0.07) * 150, sunY + std::sin(a + 0.07) * 150);
      cairo_close_path(cr);
      usePattern(cr, radial(sunX, sunY, 90, 150, {{0, hex(0xFFD86A), 0.5 * sunT}, {1, hex(0xFFD86A), 0}}));
      cairo_fill(cr);
    }
    cairo_new_path(cr);
    cairo_arc(cr, sunX, sunY, 88, 0, TAU);
    usePattern(cr, radial(sunX - 25, sunY - 25, 5, 100, {{0, hex(0xFFF6C0), sunT}, {0.6, hex(0xFFB43A), sunT}, {1, hex(0xFF7A2A), sunT}}));
    cairo_fill(cr);
  }
  // Palm behind the "l" (third letter), growing from the sea line.
  double palmT = easeOut(clamp01((i - 30) / 18.0));
  if (palmT > 0) {
    // Index 2 of "Palmora" is the "l".
    double px = letters[2].x + 20;
    cairo_save(cr);
    cairo_translate(cr, px, 330);
    cairo_scale(cr, palmT, palmT);
    palmTree(cr, 0, 0, 230, -0.3, PALM, hex(0x9A6A3A), 0x9A1);
    cairo_restore(cr);
  }
  // Sea under the title.
  double seaT = easeOut(clamp01((i - 4) / 16.0));
  if (seaT > 0) {
    // The band's right edge sweeps from 60 to f.w - 60 and is clipped to the rounded rectangle.
    double x1 = 60 + (f.w - 120) * seaT;
    cairo_save(cr);
    roundRect(cr, 60, 300, f.w - 120, 110, 50);
    cairo_clip(cr);
    waves(cr, 60, x1, 330, 9, hex(0x7BE0F0), 0.95, 0);
    waves(cr, 60, x1, 346, 8, SEA, 1, 70);
    waves(cr, 60, x1, 364, 7, DEEP_SEA, 1, 20);
    cairo_restore(cr);
  }
  // Letters: one shadow, one outline and one fill for all that are visible.
  struct Placed {
    const Letter* l;
    double dy, s;
  };
  std::vector<Placed> placed;
  for (size_t k = 0; k < letters.size(); ++k) {
    // Letter k starts at frame 12 + 4k, so the seventh starts at 36. It falls from 220 above and
    // lands when t reaches 1/1.6 = 0.625.
    double start = 12 + 4.0 * k;
    double t = (i - start) / 10.0;
    if (t <= 0) continue;
    double b = bounce(t);
    // Width scale s follows the bounce from 0.6; height uses 2 - s capped at 1.25, so a letter
    // arrives tall and thin and flattens when the bounce overshoots.
    placed.push_back({&letters[k], -(1 - easeOut(clamp01(t * 1.6))) * 220, 0.6 + 0.4 * b});
  }
  // Builds one path holding every placed letter, each scaled about its centre on the baseline. The
  // same lambda feeds the shadow and the strokes and fill below.
  auto wordPath = [&](cairo_t* c) {
    for (const Placed& p : placed) {
      double adv = textAdvance(c, p.l->ch, size);
      cairo_save(c);
      cairo_translate(c, p.l->x + adv / 2, baseline + p.dy);
      cairo_scale(c, p.s, 2 - p.s > 1.25 ? 1.25 : 2 - p.s);
      cairo_move_to(c, -adv / 2, 0);
      useFont(c, size);
      cairo_text_path(c, p.l->ch.c_str());
      cairo_restore(c);
    }
  };
  if (!placed.empty()) {
    softShadow(f, wordPath, 4, 9, 8, 0.55);
    cairo_new_path(cr);
    wordPath(cr);
    // The wide white stroke, then a narrower ink stroke over it, leaves a white rim outside an ink
    // outline. preserve keeps the path for the gradient fill.
    cairo_set_line_width(cr, 22);
    setColour(cr, WHITE);
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 12);
    setColour(cr, INK);
    cairo_stroke_preserve(cr);
    usePattern(cr, linear(0, baseline - size * 0.75, 0, baseline + 10,
                          {{0, hex(0xFFF3A0)}, {0.45, hex(0xFFC93C)}, {0.8, hex(0xFF8A3D)}, {1, hex(0xF0602A)}}));
    cairo_fill_preserve(cr);
    cairo_save(cr);
    // Clips to the letters, so the gloss band over the upper 0.48 of the letter height and the
    // shine stay inside the glyphs.
    cairo_clip_preserve(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, baseline - size, f.w, size * 0.48);
    usePattern(cr, linear(0, baseline - size * 0.8, 0, baseline - size * 0.35, {{0, WHITE, 0.6}, {1, WHITE, 0.05}}));
    cairo_fill(cr);
    // The shine sweep.
    double sweep = (i - 48) / 12.0;
    if (sweep > 0 && sweep < 1) {
      double sx = -100 + (f.w + 200) * sweep;
      cairo_new_path(cr);
      cairo_move_to(cr, sx - 30, 0);
      cairo_line_to(cr, sx + 30, 0);
      cairo_line_to(cr, sx - 40, f.h);
      cairo_line_to(cr, sx - 100, f.h);
      cairo_close_path(cr);
      setColour(cr, WHITE, 0.7);
      cairo_fill(cr);
    }
    cairo_restore(cr);
    cairo_new_path(cr);
  }
  // A hibiscus on the "P" once everything has landed.
  double flowerT = bounce((i - 44) / 10.0);
  // The hibiscus is anchored to the "P" and opens with the bounce over frames 44–54.
  if (i > 44) {
    double fx = letters[0].x + 22, fy = baseline - size * 0.72;
    for (int p = 0; p < 5; ++p) {
      double a = TAU * p / 5 - M_PI / 2;
      cairo_new_path(cr);
      ellipse(cr, fx + std::cos(a) * 14 * flowerT, fy + std::sin(a) * 14 * flowerT, 14 * flowerT, 14 * flowerT);
      usePattern(cr, radial(fx, fy, 2, 30, {{0, hex(0xFFE0E8)}, {1, CORAL}}));
      cairo_fill_preserve(cr);
      setColour(cr, hex(0x8A1A2A));
      cairo_set_line_width(cr, 2);
      cairo_stroke(cr);
    }
    cairo_arc(cr, fx, fy, 6 * flowerT, 0, TAU);
    setColour(cr, GOLD);
    cairo_fill(cr);
  }
}

// ---------------------------------------------------------------------------------------------------
// Publisher splash: background and the animated label "veno"
// ---------------------------------------------------------------------------------------------------
void venoBackground(Frame& f) {
  cairo_t* cr = f.cr;
  cairo_rectangle(cr, 0, 0, f.w, f.h);
  // The offset (79, -41) from the centre is repeated for the gradient and every ray, so the rays
  // fan out from one point; change all of them together.
  usePattern(cr, radial(f.cx() + 79, f.cy() - 41, 40, 1200, {{0, hex(0x3A3A8A)}, {0.5, hex(0x1A1A4A)}, {1, hex(0x08081E)}}));
  cairo_fill(cr);
  // Bokeh positions follow the frame seed.
  Rng r(f.seed);
  for (int i = 0; i < 40; ++i) {  // soft bokeh lights
    double x = r.range(0, f.w), y = r.range(0, f.h), rr = r.range(20, 90);
    glowBlob(cr, x, y, rr, r.uni() < 0.5 ? hex(0x7A6AFF) : hex(0x3AD8F0), r.range(0.05, 0.18), 0.6);
  }
  for (int i = 0; i < 9; ++i) {  // rays from behind the label
    double a = TAU * i / 9 + 0.2;
    cairo_new_path(cr);
    cairo_move_to(cr, f.cx() + 79, f.cy() - 41);
    cairo_line_to(cr, f.cx() + 79 + std::cos(a - 0.08) * 1400, f.cy() - 41 + std::sin(a - 0.08) * 1400);
    cairo_line_to(cr, f.cx() + 79 + std::cos(a + 0.08) * 1400, f.cy() - 41 + std::sin(a + 0.08) * 1400);
    cairo_close_path(cr);
    usePattern(cr, radial(f.cx() + 79, f.cy() - 41, 0, 1100, {{0, WHITE, 0.10}, {1, WHITE, 0}}));
    cairo_fill(cr);
  }
}

void venoLogo(Frame& f) {
  cairo_t* cr = f.cr;
  int i = f.index;
  // The ring draws clockwise from the top over frames 0–16.
  double ringT = easeOut(clamp01(i / 16.0));
  double cx = 260, cy = f.cy();
  Rgb violet = hex(0x9A7AFF), aqua = hex(0x3AD8F0);
  // Emblem: a ring that draws itself, then a wave-shaped "v" inside.
  if (ringT > 0) {
    glowBlob(cr, cx, cy, 150, violet, 0.35 * ringT);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, 110, -M_PI / 2, -M_PI / 2 + TAU * ringT);
    cairo_set_line_width(cr, 18);
    usePattern(cr, linear(cx - 110, cy - 110, cx + 110, cy + 110, {{0, aqua}, {1, violet}}));
    cairo_stroke(cr);
  }
  // The "v" pops in from frame 12, scaled about the ring centre with the bounce.
  double vT = bounce((i - 12) / 12.0);
  if (i > 12) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, vT, vT);
    cairo_new_path(cr);
    cairo_move_to(cr, -58, -48);
    cairo_curve_to(cr, -30, -46, -18, 10, 0, 52);
    cairo_curve_to(cr, 18, 10, 30, -46, 58, -48);
    cairo_set_line_width(cr, 26);
    setColour(cr, WHITE);
    cairo_stroke(cr);
    cairo_restore(cr);
  }
  // Wordmark letters slide in from the right and fade up.
  const char* word[4] = {"v", "e", "n", "o"};
  double x = 420;
  for (int k = 0; k < 4; ++k) {
    // Letter k starts at frame 18 + 3k, slides 60 in from the right and fades up over 10 frames,
    // so the last one is at rest by frame 37.
    double t = clamp01((i - 18 - 3 * k) / 10.0);
    // The advance is measured even while a letter is hidden, so later letters keep their places.
    double adv = textAdvance(cr, word[k], 210);
    if (t > 0) {
      cairo_new_path(cr);
      textPath(cr, word[k], x + 60 * (1 - easeOut(t)), cy + 70, 210, 1);
      usePattern(cr, linear(0, cy - 80, 0, cy + 70, {{0, WHITE, t}, {1, hex(0xC8C0FF), t}}));
      cairo_fill(cr);
    }
    x += adv - 6;
  }
  // Shine across the wordmark.
  double sweep = (i - 38) / 12.0;
  if (sweep > 0 && sweep < 1) {
    double sx = 380 + 620 * sweep;
    cairo_save(cr);
    cairo_new_path(cr);
    double xx = 420;
    for (int k = 0; k < 4; ++k) {
      // Rebuilds the rest layout from 420 with advance - 6; it must match the loop above. Every
      // letter is at rest by the time the sweep starts at 38.
      textPath(cr, word[k], xx, cy + 70, 210, 1);
      xx += textAdvance(cr, word[k], 210) - 6;
    }
    cairo_clip(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, sx - 40, 0, 80, f.h);
    usePattern(cr, linear(sx - 40, 0, sx + 40, 0, {{0, aqua, 0}, {0.5, WHITE, 0.9}, {1, aqua, 0}}));
    cairo_fill(cr);
    cairo_restore(cr);
  }
  // The tagline fades in over frames 40–50.
  double tagT = clamp01((i - 40) / 10.0);
  if (tagT > 0) {
    cairo_new_path(cr);
    textPath(cr, "p u b l i s h i n g", 430, cy + 140, 38, 1);
    setColour(cr, aqua, tagT);
    cairo_fill(cr);
  }
}

// ---------------------------------------------------------------------------------------------------
// Intro page: the studio's card over the morning sea
// ---------------------------------------------------------------------------------------------------
void introPage(Frame& f) {
  // The morning sea is darkened by a translucent overlay. A medal with its shadow goes on top, and
  // the inner scene is clipped to radius 182, inside the 190 ring, so its art stays within the
  // border.
  paintOpenSea(f, 1);
  cairo_t* cr = f.cr;
  cairo_rectangle(cr, 0, 0, f.w, f.h);
  setColour(cr, hex(0x062F44), 0.35);
  cairo_fill(cr);
  double cx = f.cx(), cy = f.cy() - 40;
  auto medal = [&](cairo_t* c) { cairo_arc(c, cx, cy, 190, 0, TAU); };
  softShadow(f, medal, 0, 12, 16, 0.5);
  medal(cr);
  usePattern(cr, radial(cx - 60, cy - 70, 10, 220, {{0, hex(0x2AC8DC)}, {1, hex(0x0A4A66)}}));
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 16);
  setColour(cr, hex(0xF0C878));
  // A 16-wide gold ring with a 4-wide ink line down its middle.
  cairo_stroke_preserve(cr);
  cairo_set_line_width(cr, 4);
  setColour(cr, INK);
  cairo_stroke(cr);
  cairo_save(cr);
  cairo_arc(cr, cx, cy, 182, 0, TAU);
  cairo_clip(cr);
  glowBlob(cr, cx + 60, cy - 30, 120, GOLD, 0.7);
  cairo_arc(cr, cx + 60, cy - 30, 56, 0, TAU);
  setColour(cr, hex(0xFFD86A));
  cairo_fill(cr);
  waves(cr, cx - 200, cx + 200, cy + 70, 10, hex(0x7BE0F0), 1, 0);
  waves(cr, cx - 200, cx + 200, cy + 100, 9, SEA, 1, 60);
  waves(cr, cx - 200, cx + 200, cy + 130, 8, DEEP_SEA, 1, 20);
  palmTree(cr, cx - 50, cy + 90, 230, 0.2, PALM, hex(0x8A6A40), 0x1D7);
  cairo_restore(cr);
  displayText(f, "LAGOON LANE", cx, cy + 290, 86, hex(0xFFF3A0), hex(0xFF8A3D), 7);
  cairo_new_path(cr);
  textPath(cr, "g  a  m  e  s", cx, cy + 350, 40, 3);
  setColour(cr, WHITE, 0.9);
  cairo_fill(cr);
}

// ---------------------------------------------------------------------------------------------------
// Loading bar, cursor, icon
// ---------------------------------------------------------------------------------------------------
// The bar's trough is centred 12 above the frame centre, where the game lays the fill slices.
void loadBar(Frame& f) {
  // Three layers: a rim 52 tall, a trough inset 16 sideways and 6 down (40 tall), and a thin
  // highlight strip along the top.
  cairo_t* cr = f.cr;
  auto rim = [&](cairo_t* c) { roundRect(c, 10, 0, f.w - 20, 52, 26); };
  softShadow(f, rim, 0, 4, 4, 0.5);
  rim(cr);
  usePattern(cr, linear(0, 0, 0, 52, {{0, hex(0xFFE9B0)}, {0.5, hex(0xE9B864)}, {1, hex(0xB57E34)}}));
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 2.5);
  setColour(cr, INK);
  cairo_stroke(cr);
  roundRect(cr, 26, 6, f.w - 52, 40, 20);
  usePattern(cr, linear(0, 6, 0, 46, {{0, hex(0x021A24)}, {1, hex(0x0C5570)}}));
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 2);
  setColour(cr, hex(0x5A3A14));
  cairo_stroke(cr);
  roundRect(cr, 18, 3, f.w - 36, 8, 4);
  setColour(cr, WHITE, 0.35);
  cairo_fill(cr);
}

// The fill as one 304 x 36 picture; each frame is a 2-pixel slice of it.
void loadFill(Frame& f) {
  cairo_t* cr = f.cr;
  // Shifts the picture left by 2 per frame, so frame 10 shows x 20 to 22.
  cairo_translate(cr, -2.0 * f.index, 0);
  roundRect(cr, 2, 1, 300, 34, 17);
  // The clip stays in force for the rest of the function, so the stripes and the highlight bar are
  // cut to the rounded shape too.
  cairo_clip_preserve(cr);
  usePattern(cr, linear(0, 1, 0, 35, {{0, hex(0xFFE27A)}, {0.45, hex(0xFFB12E)}, {1, hex(0xE0561E)}}));
  cairo_fill(cr);
  // All the stripe parallelograms build up in one path and are filled once.
  for (int x = -10; x < 320; x += 22) {  // candy stripes
    cairo_move_to(cr, x, 36);
    cairo_line_to(cr, x + 14, 0);
    cairo_line_to(cr, x + 24, 0);
    cairo_line_to(cr, x + 10, 36);
    cairo_close_path(cr);
  }
  setColour(cr, WHITE, 0.16);
  cairo_fill(cr);
  cairo_rectangle(cr, 0, 3, 310, 10);
  usePattern(cr, linear(0, 3, 0, 13, {{0, WHITE, 0.6}, {1, WHITE, 0.05}}));
  cairo_fill(cr);
}

void cursor(Frame& f) {
  cairo_t* cr = f.cr;
  // The arrow's tip is at (2, 2). The same outline feeds the shadow, fill and stroke.
  auto arrow = [&](cairo_t* c) {
    cairo_move_to(c, 2, 2);
    cairo_line_to(c, 2, 36);
    cairo_line_to(c, 11, 28);
    cairo_line_to(c, 18, 42);
    cairo_line_to(c, 25, 39);
    cairo_line_to(c, 18, 25);
    cairo_line_to(c, 30, 24);
    cairo_close_path(c);
  };
  softShadow(f, arrow, 2, 3, 2.5, 0.5);
  arrow(cr);
  usePattern(cr, linear(0, 0, 20, 40, {{0, hex(0xFFFBE0)}, {0.6, hex(0xFFD23F)}, {1, hex(0xF29A10)}}));
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 2.5);
  setColour(cr, INK);
  cairo_stroke(cr);
}

}  // namespace

void paintIcon(Frame& f) {
  cairo_t* cr = f.cr;
  // Drawn in a 256-unit box scaled to the frame width. The gradient steps sharply between 0.55 and
  // 0.56, which gives a horizon line.
  double s = f.w / 256.0;
  cairo_scale(cr, s, s);
  roundRect(cr, 8, 8, 240, 240, 52);
  usePattern(cr, linear(0, 8, 0, 248, {{0, hex(0x7AD0F0)}, {0.55, hex(0xFFE9B0)}, {0.56, SEA}, {1, DEEP_SEA}}));
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 10);
  setColour(cr, INK);
  cairo_stroke(cr);
  cairo_save(cr);
  // Clipped 5 inside the outer shape, so the sun, sand and palm stay within the border stroke.
  roundRect(cr, 13, 13, 230, 230, 48);
  cairo_clip(cr);
  cairo_arc(cr, 170, 100, 40, 0, TAU);
  setColour(cr, hex(0xFFB43A));
  cairo_fill(cr);
  cairo_new_path(cr);
  ellipse(cr, 110, 210, 90, 30);
  setColour(cr, SAND);
  cairo_fill(cr);
  palmTree(cr, 95, 205, 170, 0.3, PALM, hex(0x8A6A40), 0x1C0);
  cairo_restore(cr);
}

void addBrandingPainters(std::vector<Painter>& out) {
  // Each entry pairs an output path with the function that paints it.
  out.push_back({"logo/logo.png", logo});
  out.push_back({"branding/intro.jpg", introPage});
  out.push_back({"branding/venopublish/bg.jpg", venoBackground});
  out.push_back({"branding/venopublish/logo.png", venoLogo});
  out.push_back({"ui/loadbar.png", loadBar});
  out.push_back({"ui/loadfill.png", loadFill});
  out.push_back({"ui/cursor.png", cursor});
}

}  // namespace ig
