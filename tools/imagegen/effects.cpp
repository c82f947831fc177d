// Palmora image generator: the effect images (glows, sparks, splats, confetti, coin labels) and the
// animated strips (explosions, rocket launch and blast, pof hit and trace, splash, shock, lightning).
//
// Animated strips are built from particles whose paths are fixed by the image's seed, sampled at the
// frame's time, so a strip plays as one continuous motion: it starts, peaks and fades.
// Strips that the game tints (pofhit, poftrace) are white so that the tint gives the colour.
#include <cmath>
#include <string>

#include "draw.h"

namespace ig {
namespace {

// Angles below are in radians, so TAU is one full turn; cairo_arc from 0 to TAU closes a whole
// circle.
constexpr double TAU = 2 * M_PI;

// ---------------------------------------------------------------------------------------------------
// Still images
// ---------------------------------------------------------------------------------------------------
void glowBall(Frame& f, int c) {
  // The circle's radius is half the frame width. The radial gradient runs from an opaque white
  // core, through a lightened tint, to the effect colour fading out to alpha 0 at the rim, so the
  // ball has no hard edge.
  Rgb col = effectColour(c);
  double r = f.w * 0.5;
  cairo_t* cr = f.cr;
  cairo_arc(cr, f.cx(), f.cy(), r, 0, TAU);
  usePattern(cr, radial(f.cx(), f.cy(), 0, r,
                        {{0, WHITE, 1}, {0.16, lighten(col, 0.6), 1}, {0.32, col, 0.85}, {0.55, col, 0.35},
                         {0.8, col, 0.1}, {1, col, 0}}));
  cairo_fill(cr);
}

// Like glowBall but with no white core: the centre is the colour lightened by 0.45 at alpha 0.95,
// so the glow reads softer and fainter.
void softGlowImage(Frame& f, int c) {
  Rgb col = effectColour(c);
  double r = f.w * 0.5;
  cairo_arc(f.cr, f.cx(), f.cy(), r, 0, TAU);
  usePattern(f.cr, radial(f.cx(), f.cy(), 0, r,
                          {{0, lighten(col, 0.45), 0.95}, {0.25, col, 0.7}, {0.55, col, 0.28}, {0.8, col, 0.07},
                           {1, col, 0}}));
  cairo_fill(f.cr);
}

// The base colour is the effect colour pulled 35% towards dark wood, so every chip looks like
// earth with a tint.
void dirtChip(Frame& f, int c) {
  Rgb col = mix(effectColour(c), WOOD_DARK, 0.35);
  cairo_t* cr = f.cr;
  // The chip is seeded from the path alone, so its shape is the same in every frame.
  Rng r(f.seed);
  int n = 7;
  for (int i = 0; i < n; ++i) {
    // Seven corners go round the centre, each turned by up to ±0.25 rad from an even spacing and
    // set 0.28 to 0.45 of the width out. The first cairo_line_to has no current point, so Cairo
    // treats it as the move_to.
    double a = TAU * i / n + r.range(-0.25, 0.25), d = f.w * r.range(0.28, 0.45);
    cairo_line_to(cr, f.cx() + std::cos(a) * d, f.cy() + std::sin(a) * d);
  }
  cairo_close_path(cr);
  fillVertical(cr, lighten(col, 0.25), darken(col, 0.3));
  setColour(cr, darken(col, 0.55), 0.8);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
}

// thin is the inner radius as a fraction of r. The default 0.16 gives narrow four-point rays;
// sparkle.png passes 0.12 for even sharper ones.
void sparkleStar(cairo_t* cr, double cx, double cy, double r, Rgb col, double thin = 0.16) {
  glowBlob(cr, cx, cy, r * 0.75, col, 0.55);
  // Clears any path left by the glow before the star outline is built, so only the star gets
  // filled.
  cairo_new_path(cr);
  star(cr, cx, cy, 4, r, r * thin, -90);
  usePattern(cr, radial(cx, cy, 0, r, {{0, WHITE}, {0.35, lighten(col, 0.4)}, {1, col, 0.7}}));
  cairo_fill(cr);
  glowBlob(cr, cx, cy, r * 0.22, WHITE, 1, 0.4);
}

void colourStar(Frame& f, int c) { sparkleStar(f.cr, f.cx(), f.cy(), f.w * 0.48, effectColour(c)); }

// c indexes the table directly. The registration loop passes 1..9, so entry 0 is never read from
// there.
void confetti(Frame& f, int c) {
  static const uint32_t cols[10] = {0, 0xFF6262, 0x1FB8C9, 0xFFC93C, 0x3FA34D, 0xFF8A3D, 0xB04BFF, 0xFF7EB6,
                                    0x7BE0FF, 0xFFFFFF};
  Rgb col = hex(cols[c]);
  // The inset of 1 keeps the rounded piece inside the frame. The strip at y = 3 adds a highlight
  // band near the top edge.
  roundRect(f.cr, 1, 1, f.w - 2, f.h - 2, 3);
  fillVertical(f.cr, lighten(col, 0.3), darken(col, 0.15));
  cairo_new_path(f.cr);
  cairo_rectangle(f.cr, 2, 3, f.w - 4, 2);
  setColour(f.cr, WHITE, 0.5);
  cairo_fill(f.cr);
}

// A splat drop moving towards +x (the game turns it to its heading): round head right, tail left.
void splatDrop(Frame& f, Rgb col) {
  cairo_t* cr = f.cr;
  // The head's centre sits 4 px right of the frame centre with radius 0.3 of the height. The
  // tail's tip is at x = 2 on the centre line.
  double cx = f.cx() + 4, cy = f.cy(), r = f.h * 0.3;
  cairo_move_to(cr, 2, cy);
  cairo_curve_to(cr, cx - r * 1.2, cy - r * 0.3, cx - r * 0.6, cy - r, cx, cy - r);
  // In Cairo's y-down space, an arc from -π/2 to π/2 sweeps through angle 0. It therefore traces
  // the right half of the head, from top to bottom.
  cairo_arc(cr, cx, cy, r, -M_PI / 2, M_PI / 2);
  cairo_curve_to(cr, cx - r * 0.6, cy + r, cx - r * 1.2, cy + r * 0.3, 2, cy);
  cairo_close_path(cr);
  fillVertical(cr, lighten(col, 0.2), darken(col, 0.25));
  cairo_new_path(cr);
  ellipse(cr, cx + r * 0.15, cy - r * 0.45, r * 0.35, r * 0.2);
  setColour(cr, WHITE, 0.7);
  cairo_fill(cr);
}

void woodSplinter(Frame& f, int n) {
  cairo_t* cr = f.cr;
  Rng r(f.seed);
  // The splinter grows with n: n = 1 spans 0.8 of the width and n = 3 the full width. It is
  // centred in both directions.
  double len = f.w * (0.7 + 0.1 * n), h = f.h * 0.55;
  double x0 = (f.w - len) / 2, y0 = (f.h - h) / 2;
  cairo_move_to(cr, x0, y0 + h * 0.3);
  // The top edge has five points pushed down by up to 0.3 of the height. The bottom edge, walked
  // back right to left, has five points pulled up by up to 0.25. Together they make a ragged,
  // closed sliver.
  for (int i = 1; i <= 5; ++i) cairo_line_to(cr, x0 + len * i / 5, y0 + r.range(0, h * 0.3));
  cairo_line_to(cr, x0 + len, y0 + h * 0.8);
  for (int i = 4; i >= 0; --i) cairo_line_to(cr, x0 + len * i / 5, y0 + h - r.range(0, h * 0.25));
  cairo_close_path(cr);
  fillVertical(cr, lighten(WOOD, 0.3), WOOD_DARK);
  setColour(cr, INK, 0.6);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

void coinLabel(Frame& f, int v) {
  std::string s = std::to_string(v);
  // Multi-digit values use 24 px so that numbers like 50 fit. Single digits use 27 px.
  double size = s.size() > 1 ? 24 : 27;
  cairo_t* cr = f.cr;
  cairo_new_path(cr);
  // The baseline is set 0.36 of the size below the centre, which puts the digits roughly in the
  // middle. Align 3 centres them horizontally.
  textPath(cr, s, f.cx(), f.cy() + size * 0.36, size, 3);
  cairo_set_line_width(cr, 4.5);
  setColour(cr, hex(0xFFF4C8));
  // The 4.5 px light stroke is drawn first and the path is kept. The dark fill then covers its
  // inner half, leaving a light rim about 2.25 px wide outside the glyphs.
  cairo_stroke_preserve(cr);
  setColour(cr, hex(0x6B3A0C));
  cairo_fill(cr);
}

// ---------------------------------------------------------------------------------------------------
// Animated strips
// ---------------------------------------------------------------------------------------------------
double easeOut(double t) { return 1 - (1 - t) * (1 - t); }
// easeOut is a quadratic ease that starts fast and settles, e.g. t = 0.5 gives 0.75. clamp01
// limits a value to 0..1.
double clamp01(double v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// Pof hit: a white ring that bursts out with a few dots; the game tints it.
void pofHit(Frame& f) {
  cairo_t* cr = f.cr;
  double t = f.t(), e = easeOut(t);
  // Fully opaque until t = 0.6, then linear down to 0 at t = 1.
  double fade = t < 0.6 ? 1 : 1 - (t - 0.6) / 0.4;
  // The ring grows from radius 8 to 42. Its line thins from 11.5 to 1.5 px as the ease completes.
  double r = 8 + 34 * e;
  glowBlob(cr, f.cx(), f.cy(), r * 1.1, WHITE, 0.5 * (1 - t));
  cairo_new_path(cr);
  cairo_arc(cr, f.cx(), f.cy(), r, 0, TAU);
  cairo_set_line_width(cr, 10 * (1 - e) + 1.5);
  setColour(cr, WHITE, fade);
  cairo_stroke(cr);
  // The dots draw from a generator seeded by the path alone, so each frame replays the same angles
  // and speeds. Each dot therefore travels along one fixed ray. Adding or reordering p calls
  // changes every later dot.
  Rng p(f.seed);
  for (int i = 0; i < 10; ++i) {
    double a = TAU * i / 10 + p.range(-0.2, 0.2), sp = p.range(0.7, 1.0);
    // The distance reaches its full 6 + 38·sp already at t ≈ 0.83, because t is scaled by 1.2. The
    // dot size (1 - t) shrinks to 0 by the last frame.
    double d = 6 + 38 * easeOut(std::min(1.0, t * 1.2)) * sp;
    double s = (1 - t) * p.range(3, 5);
    glowBlob(cr, f.cx() + std::cos(a) * d, f.cy() + std::sin(a) * d, s * 1.8, WHITE, fade);
  }
}

// Pof trace: a soft streak that thins and fades.
void pofTrace(Frame& f) {
  cairo_t* cr = f.cr;
  double t = f.t();
  double w = f.w * 0.22 * (1 - t * 0.7), h = f.h * 0.46 * (1 - t * 0.3);
  // The unit circle is added under a translate and scale. Cairo keeps the path in device space, so
  // after the restore it remains an ellipse. The gradient is then set up in plain, unscaled
  // coordinates.
  cairo_save(cr);
  cairo_translate(cr, f.cx(), f.cy());
  cairo_scale(cr, w, h);
  cairo_arc(cr, 0, 0, 1, 0, TAU);
  cairo_restore(cr);
  // The gradient radius stays at the starting half-height, while the ellipse shrinks to 0.066 of
  // the width and 0.322 of the height at t = 1. The streak therefore thins and dims together.
  usePattern(cr, radial(f.cx(), f.cy(), 0, f.h * 0.46,
                        {{0, WHITE, 1 - t * 0.8}, {0.4, WHITE, 0.6 * (1 - t)}, {1, WHITE, 0}}));
  cairo_fill(cr);
}

// Water splash: a crown of water rises, throws drops and falls back.
void waterSplash(Frame& f) {
  cairo_t* cr = f.cr;
  double t = f.t();
  double base = f.h * 0.78;
  Rgb water = hex(0x6FE0F0), deep = hex(0x1FA0C8);
  // The crown rises and falls as half a sine over t·1.6: it peaks at t ≈ 0.31 and is flat again
  // from t = 0.625 on.
  double rise = std::sin(std::min(1.0, t * 1.6) * M_PI);
  double fade = t < 0.7 ? 1 : 1 - (t - 0.7) / 0.3;
  // Crown
  double hgt = f.h * 0.55 * rise, wid = f.w * 0.22 + f.w * 0.18 * t;
  cairo_move_to(cr, f.cx() - wid, base);
  // Three curves make two peaks at ±0.25 of the width, reaching 0.85 of the crown height. Between
  // them is a dip at 0.6, and the two outer flanks meet the baseline.
  cairo_curve_to(cr, f.cx() - wid * 0.7, base - hgt * 0.6, f.cx() - wid * 0.5, base - hgt, f.cx() - wid * 0.25,
                 base - hgt * 0.85);
  cairo_curve_to(cr, f.cx() - wid * 0.1, base - hgt * 0.6, f.cx() + wid * 0.1, base - hgt * 0.6,
                 f.cx() + wid * 0.25, base - hgt * 0.85);
  cairo_curve_to(cr, f.cx() + wid * 0.5, base - hgt, f.cx() + wid * 0.7, base - hgt * 0.6, f.cx() + wid, base);
  cairo_close_path(cr);
  usePattern(cr, linear(0, base - hgt, 0, base, {{0, WHITE, 0.9 * fade}, {0.5, water, 0.75 * fade}, {1, deep, 0.5 * fade}}));
  cairo_fill(cr);
  // Ripple on the ground
  cairo_new_path(cr);
  ellipse(cr, f.cx(), base, f.w * 0.2 + f.w * 0.28 * t, 5 + 6 * t);
  cairo_set_line_width(cr, 2.5);
  setColour(cr, water, 0.8 * fade);
  cairo_stroke(cr);
  // Drops on ballistic paths
  Rng p(f.seed);
  for (int i = 0; i < 12; ++i) {
    // Each drop keeps a seeded sideways speed, upward speed and start delay of up to 0.15. A
    // drop's own time tt runs 0..1 over 0.75 of the strip.
    double vx = p.range(-1, 1) * f.w * 0.45, vy = p.range(0.8, 1.3) * f.h * 1.5, delay = p.range(0, 0.15);
    double tt = clamp01((t - delay) / 0.75);
    if (tt <= 0 || tt >= 1) continue;
    // This is a parabola with gravity 1.6·h. For example, a drop with vy = 1.2·h returns to the
    // base at tt = 0.75. Drops with vy ≥ 1.6·h are still in the air when tt reaches 1.
    double x = f.cx() + vx * tt, y = base - vy * tt + f.h * 1.6 * tt * tt;
    if (y > base) continue;
    double s = p.range(2.5, 4.5) * (1 - tt * 0.4);
    cairo_new_path(cr);
    cairo_arc(cr, x, y, s, 0, TAU);
    setColour(cr, lighten(water, 0.3), 0.9 * fade);
    cairo_fill(cr);
  }
}

// Electric shock beam, vertical, filling the frame from top to bottom so neighbouring cells join.
void jaggedLine(cairo_t* cr, Rng& r, double x0, double y0, double x1, double y1, double amp, int segs) {
  cairo_move_to(cr, x0, y0);
  double dx = x1 - x0, dy = y1 - y0, len = std::hypot(dx, dy);
  // (nx, ny) is the unit normal of the segment. Each of the segs - 1 inner points is pushed
  // sideways along it by a random amount within ±amp, while the ends stay exact.
  double nx = -dy / len, ny = dx / len;
  for (int i = 1; i < segs; ++i) {
    double k = double(i) / segs, o = r.range(-amp, amp);
    cairo_line_to(cr, x0 + dx * k + nx * o, y0 + dy * k + ny * o);
  }
  cairo_line_to(cr, x1, y1);
}

void boltStroke(cairo_t* cr, Rng& r, double x0, double y0, double x1, double y1, double amp, int segs, Rgb glow,
                double width, double alpha) {
  // Each pass rewinds the generator to the saved state, so the wide faint glow, the middle glow
  // and the white core all trace the same zigzag. After the loop, r is left advanced, so the next
  // bolt from the same generator takes a different path.
  uint64_t keep = r.s;
  for (int pass = 0; pass < 3; ++pass) {
    r.s = keep;
    cairo_new_path(cr);
    jaggedLine(cr, r, x0, y0, x1, y1, amp, segs);
    // Pass widths are 4×, 2× and 0.8× width, with alphas 0.25, 0.6 and 1. Only the last, thinnest
    // pass is white.
    double w = pass == 0 ? width * 4 : pass == 1 ? width * 2 : width * 0.8;
    Rgb c = pass == 2 ? WHITE : glow;
    double a = pass == 0 ? 0.25 : pass == 1 ? 0.6 : 1;
    cairo_set_line_width(cr, w);
    setColour(cr, c, a * alpha);
    cairo_stroke(cr);
  }
}

void laserBeam(Frame& f) {
  cairo_t* cr = f.cr;
  Rgb glow = hex(0x52E8FF);
  // A steady glowing core along the beam.
  cairo_rectangle(cr, f.cx() - 16, 0, 32, f.h);
  // Across 32 px, the gradient runs transparent → glow → white at the middle → glow → transparent.
  // The core stays the same in every frame.
  usePattern(cr, linear(f.cx() - 16, 0, f.cx() + 16, 0,
                        {{0, glow, 0}, {0.35, glow, 0.35}, {0.5, WHITE, 0.8}, {0.65, glow, 0.35}, {1, glow, 0}}));
  cairo_fill(cr);
  // The bolts use a copy of the frame's generator, which is seeded per frame index, so the zigzags
  // change from frame to frame and the beam flickers. The second bolt is 1 px thinner and, because
  // boltStroke advances r, follows another path.
  Rng r = f.rng;
  for (int k = 0; k < 2; ++k) boltStroke(cr, r, f.cx(), 0, f.cx(), f.h, 14, 8, glow, 2.6 - k, 1);
}

// The burst at the heart of a six-bomb's flash.
void laserCentre(Frame& f) {
  cairo_t* cr = f.cr;
  double t = f.t();
  // The growth completes at t = 0.4. The fade holds at 1 until t = 0.5, then falls linearly to 0.
  double grow = easeOut(std::min(1.0, t * 2.5)), fade = t < 0.5 ? 1 : 1 - (t - 0.5) / 0.5;
  Rgb glow = hex(0x52E8FF), violet = hex(0xB98CFF);
  glowBlob(cr, f.cx(), f.cy(), 150 * grow, violet, 0.45 * fade);
  glowBlob(cr, f.cx(), f.cy(), 80 * grow, glow, 0.8 * fade);
  glowBlob(cr, f.cx(), f.cy(), 34 * grow + 6, WHITE, fade, 0.3);
  Rng r = f.rng;
  // Bolt directions come from the path seed, so they stay put across frames apart from a slow turn
  // of 0.6·t rad. Lengths and zigzags come from the per-frame generator and flicker.
  Rng dir(f.seed);
  for (int i = 0; i < 8; ++i) {
    double a = TAU * i / 8 + dir.range(-0.2, 0.2) + t * 0.6;
    double len = (60 + r.range(20, 90)) * grow;
    // The vertical reach is scaled by 0.86, like the ring below, so the burst is slightly
    // flattened. Colours alternate between cyan and violet.
    boltStroke(cr, r, f.cx(), f.cy(), f.cx() + std::cos(a) * len, f.cy() + std::sin(a) * len * 0.86, 9, 6,
               i % 2 ? glow : violet, 2.2, fade);
  }
  // An expanding ring.
  cairo_new_path(cr);
  ellipse(cr, f.cx(), f.cy(), 40 + 120 * grow, (40 + 120 * grow) * 0.86);
  cairo_set_line_width(cr, 6 * (1 - t) + 1);
  setColour(cr, WHITE, 0.6 * fade);
  cairo_stroke(cr);
}

// Lightning bolt from the left edge (the handle) to x = 225, the length the game scales from.
void lightning(Frame& f) {
  cairo_t* cr = f.cr;
  Rgb glow = hex(0xC78CFF);
  Rng r = f.rng;
  // The main bolt spans x = 2 to 225 on the centre line. Because it draws from f.rng, its shape
  // changes every frame.
  boltStroke(cr, r, 2, f.cy(), 225, f.cy(), 22, 12, glow, 3.5, 1);
  for (int b = 0; b < 3; ++b) {  // side branches
    // The three branches start between x = 40 and 180, within ±12 px of the centre line. Each
    // reaches 30–60 px right and up to 50 px up or down.
    double x = r.range(40, 180), y = f.cy() + r.range(-12, 12);
    boltStroke(cr, r, x, y, x + r.range(30, 60), y + r.range(-50, 50), 8, 4, glow, 1.6, 0.8);
  }
  glowBlob(cr, 225, f.cy(), 18, WHITE, 0.8);
  glowBlob(cr, 4, f.cy(), 14, WHITE, 0.8);
}

// Fire and smoke explosion: flash, fireball, smoke, sparks. (cx, cy) is the blast centre.
void explosion(Frame& f, double cx, double cy, double scale, bool long_) {
  cairo_t* cr = f.cr;
  double t = f.t();
  Rng p(f.seed);
  // The flash is gone by t = 0.125 when long_ is set, or by t ≈ 0.167 otherwise. The fire reaches
  // full size at t = 1/3 or 0.4.
  double flash = std::max(0.0, 1 - t * (long_ ? 8 : 6));
  double fire = easeOut(clamp01(t * (long_ ? 3 : 2.5)));
  // The fire holds until t = 0.25 and is gone at 0.7. The smoke holds until 0.55 and is gone at 1.
  // The smoke alpha is also multiplied by clamp01(4t), so it fades in over the first quarter.
  double fireFade = clamp01(1 - (t - 0.25) / 0.45);
  double smokeFade = clamp01(1 - (t - 0.55) / 0.45);
  Rgb smoke = hex(0x8A8078);
  // Smoke puffs drift out and up.
  for (int i = 0; i < 14; ++i) {
    double a = p.range(0, TAU), sp = p.range(0.4, 1), sz = p.range(0.5, 1);
    double d = scale * (20 + 70 * easeOut(t) * sp);
    // Puffs spread along seeded directions, squashed to 0.8 vertically, and rise by 30·scale over
    // the strip. They swell from 14 to 40 units times their seeded size.
    double x = cx + std::cos(a) * d, y = cy + std::sin(a) * d * 0.8 - scale * 30 * t;
    double rr = scale * sz * (14 + 26 * t);
    glowBlob(cr, x, y, rr, mix(smoke, hex(0x5A4A40), p.uni()), 0.55 * smokeFade * clamp01(t * 4), 0.35);
  }
  // Fireball: layered blobs.
  for (int i = 0; i < 10; ++i) {
    double a = p.range(0, TAU), d = scale * p.range(0, 34) * fire, rr = scale * p.range(18, 34) * (0.5 + fire * 0.7);
    Rgb c = mix(hex(0xFF5A1F), hex(0xFFB12E), p.uni());
    glowBlob(cr, cx + std::cos(a) * d, cy + std::sin(a) * d, rr, c, 0.85 * fireFade, 0.4);
  }
  glowBlob(cr, cx, cy, scale * 40 * (0.6 + fire * 0.5), hex(0xFFE27A), 0.9 * fireFade, 0.35);
  // Flash
  glowBlob(cr, cx, cy, scale * (40 + 60 * (1 - flash)), WHITE, flash, 0.3);
  // Ring
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, scale * (20 + 100 * easeOut(clamp01(t * 2.5))), 0, TAU);
  // Once t ≥ 0.4 the ring's width term is 0. The +0.01 keeps the line width above zero while the
  // alpha is also 0.
  cairo_set_line_width(cr, scale * 6 * (1 - clamp01(t * 2.5)) + 0.01);
  setColour(cr, hex(0xFFF3C0), 0.7 * (1 - clamp01(t * 2.5)));
  cairo_stroke(cr);
  // Sparks on ballistic arcs.
  for (int i = 0; i < 24; ++i) {
    double a = p.range(0, TAU), sp = p.range(60, 115) * scale;
    // tt is shared by all sparks, so they fade together and are skipped once t ≥ 0.625. The seeded
    // draws come before the skip, so later values keep their order.
    double tt = clamp01(t * 1.6);
    double x = cx + std::cos(a) * sp * easeOut(tt), y = cy + std::sin(a) * sp * easeOut(tt) + 40 * scale * tt * tt;
    double alpha = clamp01(1 - tt);
    if (alpha <= 0) continue;
    glowBlob(cr, x, y, scale * 5, hex(0xFFD25A), alpha, 0.3);
  }
}

// Colourful firework blast of a rocket.
void rocketBlast(Frame& f) {
  cairo_t* cr = f.cr;
  double t = f.t();
  Rng p(f.seed);
  double cx = f.cx(), cy = f.cy();
  // The white flash lasts until t ≈ 0.14. The orange burst grows to 60 px by t = 1/3 and fades out
  // by t = 0.5.
  double flash = std::max(0.0, 1 - t * 7);
  glowBlob(cr, cx, cy, 40 + 50 * (1 - flash), WHITE, flash, 0.3);
  glowBlob(cr, cx, cy, 60 * easeOut(clamp01(t * 3)), hex(0xFFB12E), 0.6 * clamp01(1 - t * 2), 0.2);
  static const uint32_t cols[] = {0xFFC93C, 0xFF6262, 0x52E8FF, 0xFFFFFF, 0xFF8A3D};
  for (int i = 0; i < 30; ++i) {
    // The thirty sparks are spread evenly, each turned up to ±0.1 rad, with seeded speeds of 55–95
    // px. Gravity adds 18·t² px of drop.
    double a = TAU * i / 30 + p.range(-0.1, 0.1), sp = p.range(55, 95);
    double e = easeOut(clamp01(t * 1.4));
    double x = cx + std::cos(a) * sp * e, y = cy + std::sin(a) * sp * e + 18 * t * t;
    // Sparks stay fully opaque until t ≈ 0.15 and vanish at t ≈ 0.92.
    double alpha = clamp01(1.2 - t * 1.3);
    Rgb c = hex(cols[i % 5]);
    // Streak behind each spark.
    double bx = cx + std::cos(a) * sp * e * 0.7, by = cy + std::sin(a) * sp * e * 0.7 + 18 * t * t * 0.7;
    cairo_new_path(cr);
    cairo_move_to(cr, bx, by);
    cairo_line_to(cr, x, y);
    cairo_set_line_width(cr, 3);
    setColour(cr, c, alpha * 0.6);
    cairo_stroke(cr);
    glowBlob(cr, x, y, 5, c, alpha, 0.3);
  }
}

// Rocket launch: a bright muzzle flash and a ring of smoke puffs with sparks.
void rocketLaunch(Frame& f) {
  cairo_t* cr = f.cr;
  double t = f.t();
  Rng p(f.seed);
  double cx = f.cx(), cy = f.cy();
  // The flash is gone by t = 0.25. The smoke ring's alpha ramps in over t < 1/6 and back out to 0
  // at t = 1.
  double flash = clamp01(1 - t * 4);
  for (int i = 0; i < 12; ++i) {
    double a = TAU * i / 12 + p.range(-0.2, 0.2);
    double d = 20 + 80 * easeOut(t);
    double rr = 12 + 26 * t;
    glowBlob(cr, cx + std::cos(a) * d, cy + std::sin(a) * d, rr, hex(0xEFE6DA), 0.6 * clamp01(1 - t) * clamp01(t * 6),
             0.35);
  }
  glowBlob(cr, cx, cy, 70 * (0.5 + t), hex(0xFFB12E), 0.7 * flash, 0.2);
  glowBlob(cr, cx, cy, 36, WHITE, flash, 0.3);
  for (int i = 0; i < 3; ++i) {  // three trails leaving upward
    // The three trails point straight up and 0.6 rad to either side. They reach 110 px by t = 2/3
    // and thin to 0 width at the end.
    double a = -M_PI / 2 + (i - 1) * 0.6;
    double d = 110 * easeOut(clamp01(t * 1.5));
    cairo_new_path(cr);
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx + std::cos(a) * d, cy + std::sin(a) * d);
    cairo_set_line_width(cr, 8 * (1 - t));
    setColour(cr, hex(0xFFE27A), 0.8 * clamp01(1 - t * 1.2));
    cairo_stroke(cr);
  }
}

// Big blast: a rainbow-tinged shockwave with a bright core and stars.
void bigBlast(Frame& f) {
  cairo_t* cr = f.cr;
  double t = f.t(), e = easeOut(t);
  Rng p(f.seed);
  double cx = f.cx(), cy = f.cy();
  glowBlob(cr, cx, cy, 70 * e + 10, GOLD, 0.7 * (1 - t), 0.2);
  glowBlob(cr, cx, cy, 30 * (1 - t) + 4, WHITE, 1 - t, 0.3);
  static const uint32_t ring[] = {0xFF6262, 0xFFC93C, 0x52E8FF};
  for (int k = 0; k < 3; ++k) {
    cairo_new_path(cr);
    // Each ring starts 0.08 later in eased time than the one before, so red, gold and cyan expand
    // in a slight stagger to radius 68.
    cairo_arc(cr, cx, cy, 10 + 58 * easeOut(clamp01(t * 1.3 - k * 0.08)), 0, TAU);
    cairo_set_line_width(cr, 7 * (1 - t) + 0.5);
    setColour(cr, hex(ring[k]), 0.8 * (1 - t));
    cairo_stroke(cr);
  }
  for (int i = 0; i < 10; ++i) {
    double a = TAU * i / 10 + p.range(-0.2, 0.2), d = 62 * e * p.range(0.7, 1.05);
    // The stars shrink from radius 11 to 1 as they fly out to 62·(0.7..1.05) px.
    sparkleStar(cr, cx + std::cos(a) * d, cy + std::sin(a) * d, 10 * (1 - t) + 1, GOLD);
  }
}

}  // namespace

void addEffectPainters(std::vector<Painter>& out) {
  // Each number 1..9 yields five images, one per effect colour. The lambdas capture n by value, so
  // every painter keeps its own number after the loop.
  for (int n = 1; n <= 9; ++n) {
    std::string s = std::to_string(n);
    out.push_back({"effects/glb" + s + ".png", [n](Frame& f) { glowBall(f, n); }});
    out.push_back({"effects/glo" + s + ".png", [n](Frame& f) { softGlowImage(f, n); }});
    out.push_back({"effects/dirt" + s + ".png", [n](Frame& f) { dirtChip(f, n); }});
    out.push_back({"effects/star" + s + ".png", [n](Frame& f) { colourStar(f, n); }});
    out.push_back({"effects/konfetti" + s + ".png", [n](Frame& f) { confetti(f, n); }});
  }
  out.push_back({"effects/pofhit.png", pofHit});
  out.push_back({"effects/poftrace.png", pofTrace});
  out.push_back({"effects/sparkle.png", [](Frame& f) { sparkleStar(f.cr, f.cx(), f.cy(), f.w * 0.48, WHITE, 0.12); }});
  out.push_back({"effects/oilsplat.png", [](Frame& f) { splatDrop(f, hex(0x6B3A1C)); }});
  out.push_back({"effects/orangesplat.png", [](Frame& f) { splatDrop(f, SUNSET); }});
  out.push_back({"effects/watersplat.png", [](Frame& f) { splatDrop(f, hex(0x5FD6EE)); }});
  out.push_back({"effects/glower2.png", [](Frame& f) {
                   glowBlob(f.cr, f.cx(), f.cy(), f.w * 0.5, GOLD, 0.8, 0.1);
                   glowBlob(f.cr, f.cx(), f.cy(), f.w * 0.2, WHITE, 0.9, 0.2);
                 }});
  out.push_back({"effects/star.png", [](Frame& f) {
                   // The shadow lambda captures f by reference and is called inside softShadow.
                   // The star is then rebuilt, because fillVertical and gloss keep the path, which
                   // lets the outline stroke follow the same star.
                   softShadow(f, [&](cairo_t* c) { softStar(c, f.cx(), f.cy(), 5, f.w * 0.46, f.w * 0.22); }, 1, 2,
                              2, 0.4);
                   softStar(f.cr, f.cx(), f.cy(), 5, f.w * 0.46, f.w * 0.22);
                   fillVertical(f.cr, hex(0xFFF08A), GOLD_DARK);
                   gloss(f.cr, 0.6);
                   setColour(f.cr, INK, 0.7);
                   cairo_set_line_width(f.cr, 2);
                   cairo_stroke(f.cr);
                 }});
  out.push_back({"effects/water.png", waterSplash});
  out.push_back({"effects/laser-center2.png", laserCentre});
  out.push_back({"effects/laser.png", laserBeam});
  out.push_back({"effects/bosskill.png", bigBlast});
  out.push_back({"effects/blitz.png", lightning});
  out.push_back({"effects/rocketstart.png", rocketLaunch});
  out.push_back({"effects/rocketexplosion.png", rocketBlast});
  // The game draws the bomb blast 70 left of and 25 below the bomb at double size, so the blast's
  // heart sits 35 right of and 12 above the frame centre.
  out.push_back({"effects/bombexplosion.png", [](Frame& f) { explosion(f, f.cx() + 35, f.cy() - 12, 1.0, true); }});
  // Both blasts use the long timing. The fireball version is drawn at half scale around the exact
  // frame centre.
  out.push_back({"effects/fireball-explosion.png", [](Frame& f) { explosion(f, f.cx(), f.cy(), 0.5, true); }});
  for (int n = 1; n <= 3; ++n)
    out.push_back({"effects/sidewoodpart" + std::to_string(n) + ".png", [n](Frame& f) { woodSplinter(f, n); }});
  // The coin labels go to the texts folder even though they are painted here. Their numbers are
  // fixed by this list.
  for (int v : {1, 2, 3, 5, 10, 20, 25, 30, 50})
    out.push_back({"texts/n" + std::to_string(v) + ".png", [v](Frame& f) { coinLabel(f, v); }});
}

}  // namespace ig
