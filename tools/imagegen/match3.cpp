// Palmora image generator: the match-three board (cell, grounds, chains, pieces, arrows, walls), its
// panels, moves bar, stars, coin, power-ups and tutorial pictures.
//
// Pieces: the six colours differ in shape as well as colour (white pearl, violet flower, red heart,
// orange starfish, green leaf, cyan drop) so the board reads without colour vision. Specials are
// objects of their own: a violet bomb with a lit fuse (four), a bundle of three rockets (five), a
// crackling storm orb (six) and a rainbow orb (colour smasher).
//
// [SECTION] Piece helpers
// [SECTION] Pieces
// [SECTION] Board cells, grounds, chains, walls, arrows
// [SECTION] Panels, moves bar, stars, coin
// [SECTION] Power-ups and tutorials
#include <cmath>
#include <string>

#include "draw.h"

namespace ig {
namespace {

constexpr double TAU = 2 * M_PI;
using Shape = std::function<void(cairo_t*)>;

// ---------------------------------------------------------------------------------------------------
// [SECTION] Piece helpers
// ---------------------------------------------------------------------------------------------------
// A solid body: soft shadow to the lower right, gradient lit from the top left, dark rim, sheen.
void body(Frame& f, const Shape& shape, Rgb light, Rgb dark, Rgb rim, double rimW = 2.5, double sheen = 0.55) {
  // Draws in layers over one shape: the shadow first so it lies beneath, then the gradient fill,
  // the rim and the sheen on the same path. The shape callback runs here and again inside
  // softShadow, so it must emit the same path each time. The gradient runs from the path's
  // top-left extent to a point 70% across at the bottom; for extents x 10..62 its end sits at
  // 0.7·62 + 0.3·10 = 46.4, which gives a diagonal light.
  cairo_t* cr = f.cr;
  softShadow(f, shape, 2, 3, 2.5, 0.45);
  cairo_new_path(cr);
  shape(cr);
  double x0, y0, x1, y1;
  cairo_path_extents(cr, &x0, &y0, &x1, &y1);
  // Three stops: light at the start, a 50/50 mix of light and dark at 0.55, and dark at the end.
  usePattern(cr, linear(x0, y0, x1 * 0.7 + x0 * 0.3, y1, {{0, light}, {0.55, mix(light, dark, 0.5)}, {1, dark}}));
  // The path is preserved so that the rim stroke and the gloss reuse the same outline.
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, rimW);
  setColour(cr, rim);
  cairo_stroke_preserve(cr);
  // A sheen of 0 or less skips the gloss layer entirely.
  if (sheen > 0) gloss(cr, sheen);
  // Clears the path so that whatever the caller draws next does not append to the body outline.
  cairo_new_path(cr);
}

void highlightDot(cairo_t* cr, double x, double y, double rx, double ry, double a = 0.85) {
  cairo_new_path(cr);
  ellipse(cr, x, y, rx, ry);
  // The gradient is round, with radius max(rx, ry), and goes from alpha a at the centre to 0 at
  // that radius. On a flattened ellipse the short axis is cut off before the fade ends: with rx 10
  // and ry 7 the edge sits at 7/10 of the radius.
  usePattern(cr, radial(x, y, 0, std::max(rx, ry), {{0, WHITE, a}, {1, WHITE, 0}}));
  cairo_fill(cr);
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Pieces
// ---------------------------------------------------------------------------------------------------
void pearl(Frame& f) {
  double cx = f.cx(), cy = f.cy();
  // A plain disc of radius 26. The lambda captures cx and cy by reference, so it stays valid only
  // while this function runs.
  Shape s = [&](cairo_t* c) { cairo_arc(c, cx, cy, 26, 0, TAU); };
  body(f, s, hex(0xFFFFFF), hex(0xB9B3D6), hex(0x6E6690), 2.5, 0.3);
  cairo_t* cr = f.cr;
  // Iridescent bands: pink at the lower left, aqua at the right.
  cairo_save(cr);
  // Clipping to the pearl keeps the two tinted glow blobs inside its outline. The restore that
  // follows drops the clip before the highlight dots are drawn.
  s(cr);
  cairo_clip(cr);
  cairo_new_path(cr);
  glowBlob(cr, cx - 12, cy + 14, 20, hex(0xFFB8DA), 0.55);
  glowBlob(cr, cx + 15, cy + 4, 16, hex(0x9FEAF5), 0.5);
  cairo_restore(cr);
  // One strong highlight at the upper left and a faint reflected one at the lower right.
  highlightDot(cr, cx - 9, cy - 11, 10, 7, 0.95);
  highlightDot(cr, cx + 10, cy + 13, 4, 3, 0.5);
}

void flower(Frame& f) {
  cairo_t* cr = f.cr;
  // The centre is shifted 1 px down, so the shadow and the top petal fit in the frame.
  double cx = f.cx(), cy = f.cy() + 1;
  // Five petals. Each is a unit circle scaled to 16×12.5 after moving 15 px out along angle a and
  // rotating, so its long axis points outward. The first petal, at a = -90°, sits on top.
  // cairo_new_sub_path stops each arc from being joined to the previous petal by a straight line.
  Shape petals = [&](cairo_t* c) {
    for (int i = 0; i < 5; ++i) {
      double a = -M_PI / 2 + TAU * i / 5;
      cairo_save(c);
      cairo_translate(c, cx + std::cos(a) * 15, cy + std::sin(a) * 15);
      cairo_rotate(c, a);
      cairo_new_sub_path(c);
      cairo_scale(c, 16, 12.5);
      cairo_arc(c, 0, 0, 1, 0, TAU);
      cairo_restore(c);
    }
  };
  softShadow(f, petals, 2, 3, 2.5, 0.45);
  Rgb light = hex(0xE8B8FF), dark = hex(0x7A2FC4);
  // The whole five-petal outline is stroked 5 px wide before any fill. Each petal fill in the loop
  // then covers the inner half of that stroke and the seams where petals overlap. Only a 2.5 px
  // rim is left on the outside.
  petals(cr);
  cairo_set_line_width(cr, 5);
  setColour(cr, hex(0x43197A));
  cairo_stroke(cr);
  for (int i = 0; i < 5; ++i) {  // each petal with its own shading towards the centre
    double a = -M_PI / 2 + TAU * i / 5;
    // Rebuilds the same petal as the lambda, one petal at a time, so each petal is filled on its
    // own.
    double px = cx + std::cos(a) * 15, py = cy + std::sin(a) * 15;
    cairo_save(cr);
    cairo_translate(cr, px, py);
    cairo_rotate(cr, a);
    cairo_scale(cr, 16, 12.5);
    cairo_arc(cr, 0, 0, 1, 0, TAU);
    cairo_restore(cr);
    // Every petal uses the same gradient, centred at (cx-8, cy-10), so the light runs continuously
    // across the flower instead of restarting on each petal.
    usePattern(cr, radial(cx - 8, cy - 10, 4, 34, {{0, light}, {0.6, mix(light, dark, 0.45)}, {1, dark}}));
    cairo_fill(cr);
    // Petal vein towards the centre.
    cairo_move_to(cr, px + std::cos(a) * 8, py + std::sin(a) * 8);
    // The vein runs from 23 px out (the petal centre at 15 plus 8) in to 6 px from the centre. Its
    // inner end is hidden under the 8 px centre disc drawn next.
    cairo_line_to(cr, cx + std::cos(a) * 6, cy + std::sin(a) * 6);
    cairo_set_line_width(cr, 1.5);
    setColour(cr, WHITE, 0.35);
    cairo_stroke(cr);
  }
  // The centre disc is drawn after all petals and veins, so it sits on top of them.
  cairo_arc(cr, cx, cy, 8, 0, TAU);
  usePattern(cr, radial(cx - 2, cy - 2, 0, 8, {{0, hex(0xFFF6A0)}, {1, hex(0xF2A81A)}}));
  cairo_fill_preserve(cr);
  setColour(cr, hex(0x8A4A00));
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  highlightDot(cr, cx - 12, cy - 18, 6, 4, 0.7);
}

void heartPiece(Frame& f) {
  // The heart helper is drawn at size 58, 2 px below the frame centre.
  Shape s = [&](cairo_t* c) { heart(c, f.cx(), f.cy() + 2, 58); };
  body(f, s, hex(0xFF8C8C), hex(0xC4122E), hex(0x6E0716), 2.5, 0.5);
  highlightDot(f.cr, f.cx() - 15, f.cy() - 12, 7, 5, 0.9);
}

void starfish(Frame& f) {
  cairo_t* cr = f.cr;
  // A rounded five-point star with outer radius 31 and inner radius 15, shifted 2 px down. The
  // dots and the centre below use the same +2 offset.
  Shape s = [&](cairo_t* c) { softStar(c, f.cx(), f.cy() + 2, 5, 31, 15); };
  body(f, s, hex(0xFFC46B), hex(0xE8641A), hex(0x7A2E05), 2.5, 0.45);
  // Bumpy dots along the arms.
  for (int i = 0; i < 5; ++i) {
    double a = -M_PI / 2 + TAU * i / 5;
    for (int k = 1; k <= 2; ++k) {
      // Each arm gets dots at distance 16 (k=1, radius 1.9) and 24 (k=2, radius 1.5), so the dots
      // shrink towards the tip.
      double d = 8 + k * 8;
      cairo_arc(cr, f.cx() + std::cos(a) * d, f.cy() + 2 + std::sin(a) * d, 2.3 - k * 0.4, 0, TAU);
      setColour(cr, hex(0xFFF0C8), 0.85);
      cairo_fill(cr);
    }
  }
  // A slightly more opaque dot marks the centre where the arms meet.
  cairo_arc(cr, f.cx(), f.cy() + 2, 3, 0, TAU);
  setColour(cr, hex(0xFFF0C8), 0.9);
  cairo_fill(cr);
}

void leaf(Frame& f) {
  cairo_t* cr = f.cr;
  double cx = f.cx(), cy = f.cy();
  // The outline is built in a frame rotated -45° about the centre. Two mirrored curves form
  // pointed ends at y -34 and y 32. The save/restore inside keeps the rotation from leaking into
  // the caller.
  Shape s = [&](cairo_t* c) {
    cairo_save(c);
    cairo_translate(c, cx, cy);
    cairo_rotate(c, -M_PI / 4);
    cairo_move_to(c, 0, -34);
    cairo_curve_to(c, 22, -18, 22, 18, 0, 32);
    cairo_curve_to(c, -22, 18, -22, -18, 0, -34);
    cairo_close_path(c);
    cairo_restore(c);
  };
  body(f, s, hex(0x9BEA6A), hex(0x23862F), hex(0x0E4A16), 2.5, 0.45);
  // Midrib and veins.
  cairo_save(cr);
  // Uses the same transform as the outline, so the midrib and veins line up with it. Five vein
  // pairs at 9 px steps each branch from the midrib. All of them are collected and stroked
  // together at 1.8 px.
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, -M_PI / 4);
  cairo_move_to(cr, 0, -28);
  cairo_line_to(cr, 0, 30);
  for (int i = -2; i <= 2; ++i) {
    double y = i * 9;
    cairo_move_to(cr, 0, y + 4);
    cairo_line_to(cr, -11, y - 4);
    cairo_move_to(cr, 0, y + 4);
    cairo_line_to(cr, 11, y - 4);
  }
  cairo_restore(cr);
  cairo_set_line_width(cr, 1.8);
  setColour(cr, hex(0xE8FFC8), 0.6);
  cairo_stroke(cr);
  // Stem at the lower left.
  cairo_move_to(cr, cx - 21, cy + 21);
  cairo_line_to(cr, cx - 29, cy + 29);
  cairo_set_line_width(cr, 4);
  setColour(cr, hex(0x0E4A16));
  cairo_stroke(cr);
}

void dropPiece(Frame& f) {
  // The drop helper is drawn at size 64, 1 px below the centre.
  Shape s = [&](cairo_t* c) { drop(c, f.cx(), f.cy() + 1, 64); };
  body(f, s, hex(0xB8F6FF), hex(0x0C8FB8), hex(0x04405A), 2.5, 0.3);
  cairo_t* cr = f.cr;
  // A curved light inside, as in a glass bead.
  cairo_new_path(cr);
  // Cairo angles run clockwise with y pointing down. The arc from 0.95π to 1.45π therefore sweeps
  // from the left side up to just short of the top of a 15 px circle, centred 10 px below the
  // frame centre.
  cairo_arc(cr, f.cx(), f.cy() + 10, 15, M_PI * 0.95, M_PI * 1.45);
  cairo_set_line_width(cr, 4);
  setColour(cr, WHITE, 0.8);
  cairo_stroke(cr);
  highlightDot(cr, f.cx() + 9, f.cy() + 17, 5, 3.5, 0.6);
}

void iceBlock(Frame& f) {
  cairo_t* cr = f.cr;
  // Coordinates are fixed (6..66) rather than taken from f.w and f.h. The block is filled with
  // alpha 0.6–0.85, so whatever lies beneath shows through the ice.
  Shape s = [&](cairo_t* c) { roundRect(c, 6, 6, 60, 60, 10); };
  softShadow(f, s, 1, 2, 2, 0.3);
  s(cr);
  usePattern(cr, linear(6, 6, 66, 66, {{0, hex(0xF4FFFF), 0.85}, {0.5, hex(0xA6E6F5), 0.6}, {1, hex(0x5BB8DA), 0.75}}));
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 2.5);
  setColour(cr, hex(0x2C7FA3));
  cairo_stroke(cr);
  // Facets and a crack.
  cairo_move_to(cr, 12, 22);
  cairo_line_to(cr, 24, 12);
  cairo_move_to(cr, 12, 34);
  cairo_line_to(cr, 36, 12);
  // Both facet glints share one 3 px white stroke.
  cairo_set_line_width(cr, 3);
  setColour(cr, WHITE, 0.8);
  cairo_stroke(cr);
  // The crack is a polyline rising from the bottom edge towards the right side, in the rim colour
  // at 0.6 alpha.
  cairo_move_to(cr, 44, 62);
  cairo_line_to(cr, 48, 48);
  cairo_line_to(cr, 56, 44);
  cairo_line_to(cr, 60, 36);
  cairo_set_line_width(cr, 1.5);
  setColour(cr, hex(0x2C7FA3), 0.6);
  cairo_stroke(cr);
  // An inner rim inset 4 px adds the thickness of the ice.
  roundRect(cr, 10, 10, 52, 52, 7);
  cairo_set_line_width(cr, 1.5);
  setColour(cr, WHITE, 0.5);
  cairo_stroke(cr);
}

void crate(Frame& f) {
  cairo_t* cr = f.cr;
  Shape s = [&](cairo_t* c) { roundRect(c, 6, 6, 60, 60, 7); };
  softShadow(f, s, 2, 3, 2.5, 0.45);
  s(cr);
  fillVertical(cr, hex(0xD9954E), hex(0x9A5A26));
  cairo_set_line_width(cr, 2.5);
  setColour(cr, WOOD_DARK);
  cairo_stroke(cr);
  // Planks with grain.
  for (int i = 1; i < 3; ++i) {
    // Two seams at y 26 and 46 split the 60 px face into three planks.
    cairo_move_to(cr, 8, 6 + i * 20);
    cairo_line_to(cr, 64, 6 + i * 20);
  }
  cairo_set_line_width(cr, 1.5);
  setColour(cr, WOOD_DARK, 0.7);
  cairo_stroke(cr);
  // Grain comes from the frame's seed, so the same seed always gives the same grain. Each of the 9
  // strokes starts at x 10..40 and is 14–22 px long.
  Rng r(f.seed);
  for (int i = 0; i < 9; ++i) {
    double y = r.range(10, 62), x = r.range(10, 40);
    cairo_move_to(cr, x, y);
    cairo_curve_to(cr, x + 6, y - 1.5, x + 12, y + 1.5, x + r.range(14, 22), y);
  }
  cairo_set_line_width(cr, 1);
  setColour(cr, WOOD_DARK, 0.35);
  cairo_stroke(cr);
  // Frame and diagonal brace.
  roundRect(cr, 6, 6, 60, 60, 7);
  // The two nested rectangles filled with the even-odd rule leave the inner square as a hole,
  // forming an 8 px frame. The fill rule is set back to winding right after, because cairo keeps
  // it for every later fill on this context.
  roundRect(cr, 14, 14, 44, 44, 3);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  fillVertical(cr, hex(0xE8A862), hex(0xA9652C));
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  setColour(cr, WOOD_DARK);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  // The brace is stroked 9 px dark and then 6 px light on the same line. That leaves a dark edge
  // of (9−6)/2 = 1.5 px on each side.
  cairo_move_to(cr, 16, 56);
  cairo_line_to(cr, 56, 16);
  cairo_set_line_width(cr, 9);
  setColour(cr, WOOD_DARK);
  cairo_stroke_preserve(cr);
  cairo_set_line_width(cr, 6);
  setColour(cr, hex(0xD08C48));
  cairo_stroke(cr);
  // Four nail heads sit in the corners of the frame, at 10 and 62 on each axis.
  for (auto [x, y] : {std::pair{10.0, 10.0}, {62.0, 10.0}, {10.0, 62.0}, {62.0, 62.0}}) {
    cairo_arc(cr, x, y, 2.2, 0, TAU);
    setColour(cr, hex(0x555A60));
    cairo_fill(cr);
  }
  // Gloss goes over the whole crate face last, so it lies on top of the frame and the brace.
  roundRect(cr, 6, 6, 60, 60, 7);
  gloss(cr, 0.3);
  cairo_new_path(cr);
}

void fuseSpark(cairo_t* cr, double x, double y, double r) {
  // Three layers around (x, y): an orange glow of 1.6·r, a pale six-point star with inner radius
  // 0.35·r, and a white core of 0.45·r.
  glowBlob(cr, x, y, r * 1.6, hex(0xFFB12E), 0.8, 0.1);
  star(cr, x, y, 6, r, r * 0.35, -90);
  setColour(cr, hex(0xFFF2A0));
  cairo_fill(cr);
  glowBlob(cr, x, y, r * 0.45, WHITE, 1, 0.4);
}

void fourBomb(Frame& f) {
  cairo_t* cr = f.cr;
  // The bomb is shifted 2 px left and 5 px down to leave room for the fuse and spark at the upper
  // right.
  double cx = f.cx() - 2, cy = f.cy() + 5;
  // Fuse first, behind the cap.
  cairo_move_to(cr, cx + 12, cy - 22);
  // The fuse curves from the cap at (cx+12, cy-22) out to (cx+25, cy-32). It is drawn before the
  // body, so the bomb hides its root. The spark at the end is centred at (cx+26, cy-33), just past
  // the fuse tip.
  cairo_curve_to(cr, cx + 16, cy - 30, cx + 24, cy - 28, cx + 25, cy - 32);
  cairo_set_line_width(cr, 3.5);
  setColour(cr, hex(0x5A3A1A));
  cairo_stroke(cr);
  Shape s = [&](cairo_t* c) { cairo_arc(c, cx, cy, 25, 0, TAU); };
  body(f, s, hex(0xB58CFF), hex(0x3A1670), hex(0x1E0A3C), 2.5, 0.25);
  // Cap
  cairo_save(cr);
  // The cap is centred where the fuse starts and rotated 45°, so the fuse seems to leave the cap.
  cairo_translate(cr, cx + 12, cy - 21);
  cairo_rotate(cr, M_PI / 4);
  roundRect(cr, -8, -5, 16, 10, 3);
  cairo_restore(cr);
  fillVertical(cr, hex(0xFFE27A), GOLD_DARK);
  setColour(cr, INK);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  highlightDot(cr, cx - 9, cy - 9, 9, 6, 0.9);
  // A golden star on the belly marks it as a four.
  star(cr, cx + 1, cy + 4, 4, 9, 3.5, -90);
  setColour(cr, hex(0xFFE27A), 0.9);
  cairo_fill(cr);
  // The spark is drawn last so it sits above everything else.
  fuseSpark(cr, cx + 26, cy - 33, 8);
}

void rocket(cairo_t* cr, double x, double y, double ang, Rgb body1) {
  // Draws in local coordinates with the origin at mid-body: the nose is at y -24 and the flame tip
  // at y 28. ang rotates the rocket about (x, y). The save/restore leaves the caller's transform
  // untouched, which the tutorial relies on when it draws rockets inside a scaled frame. The flame
  // and fins come first, so the body covers their roots.
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_rotate(cr, ang);
  // Flame
  cairo_move_to(cr, -4, 14);
  cairo_curve_to(cr, -4, 22, 0, 26, 0, 28);
  cairo_curve_to(cr, 0, 26, 4, 22, 4, 14);
  setColour(cr, hex(0xFFB12E));
  cairo_fill(cr);
  // Fins
  cairo_move_to(cr, -6, 6);
  cairo_line_to(cr, -11, 16);
  cairo_line_to(cr, -5, 14);
  cairo_move_to(cr, 6, 6);
  cairo_line_to(cr, 11, 16);
  cairo_line_to(cr, 5, 14);
  // Each fin is an open triangle. The fill closes both subpaths, and the stroke outlines them.
  setColour(cr, hex(0x1FB8C9));
  cairo_fill_preserve(cr);
  setColour(cr, INK);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  // Body with a pointed nose.
  cairo_move_to(cr, 0, -24);
  cairo_curve_to(cr, 7, -18, 7, -10, 7, -6);
  cairo_line_to(cr, 7, 14);
  cairo_line_to(cr, -7, 14);
  cairo_line_to(cr, -7, -6);
  cairo_curve_to(cr, -7, -10, -7, -18, 0, -24);
  cairo_close_path(cr);
  // A horizontal gradient from a lightened to a darkened body1 makes the body read as a cylinder.
  usePattern(cr, linear(-7, 0, 7, 0, {{0, lighten(body1, 0.5)}, {0.4, body1}, {1, darken(body1, 0.4)}}));
  cairo_fill_preserve(cr);
  setColour(cr, INK);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  // A white band across the body, then a porthole of radius 3 at y -9.
  cairo_rectangle(cr, -6, 0, 12, 4);
  setColour(cr, WHITE, 0.9);
  cairo_fill(cr);
  cairo_arc(cr, 0, -9, 3, 0, TAU);
  setColour(cr, hex(0xBFF6FF));
  cairo_fill_preserve(cr);
  setColour(cr, INK);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void fiveBomb(Frame& f) {
  cairo_t* cr = f.cr;
  // A gold glow behind the whole bundle.
  glowBlob(cr, f.cx(), f.cy(), 34, GOLD, 0.35);
  // A single round shadow under the bundle stands in for per-rocket shadows.
  softShadow(f, [&](cairo_t* c) { cairo_arc(c, f.cx(), f.cy() + 6, 22, 0, TAU); }, 2, 3, 4, 0.35);
  // The side rockets lean ±0.42 rad (about 24°). The centre rocket is drawn last, so it overlaps
  // both, and it sits 5 px higher than they do.
  rocket(cr, f.cx() - 14, f.cy() + 4, -0.42, hex(0xFF6262));
  rocket(cr, f.cx() + 14, f.cy() + 4, 0.42, hex(0xFFC93C));
  rocket(cr, f.cx(), f.cy() - 1, 0, hex(0xFF8A3D));
  // A ribbon ties the bundle.
  roundRect(cr, f.cx() - 15, f.cy() + 6, 30, 8, 3);
  fillVertical(cr, hex(0x7BE0FF), hex(0x1586A8));
  setColour(cr, INK);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
}

void stormOrb(Frame& f) {
  cairo_t* cr = f.cr;
  double cx = f.cx(), cy = f.cy();
  // The glow reaches radius 36, past the 24 px glass.
  glowBlob(cr, cx, cy, 36, hex(0x52E8FF), 0.55);
  Shape s = [&](cairo_t* c) { cairo_arc(c, cx, cy, 24, 0, TAU); };
  body(f, s, hex(0xE8FDFF), hex(0x1C6FD8), hex(0x0A2D6E), 2.5, 0.2);
  // Lightning inside the glass.
  cairo_move_to(cr, cx + 3, cy - 17);
  cairo_line_to(cr, cx - 7, cy + 1);
  cairo_line_to(cr, cx + 1, cy + 1);
  cairo_line_to(cr, cx - 4, cy + 17);
  cairo_line_to(cr, cx + 9, cy - 4);
  cairo_line_to(cr, cx + 1, cy - 4);
  // Closing the path turns the zigzag into a filled six-point bolt.
  cairo_close_path(cr);
  fillVertical(cr, hex(0xFFFBD0), hex(0xFFC93C));
  setColour(cr, hex(0x7A4A00));
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  // A golden ring around it, as a halo.
  ellipse(cr, cx, cy + 2, 33, 10);
  cairo_set_line_width(cr, 3.5);
  setColour(cr, GOLD, 0.9);
  cairo_stroke(cr);
  highlightDot(cr, cx - 9, cy - 11, 8, 5, 0.9);
  // Four sparkles at 0.5 rad plus quarter turns, placed on an ellipse of 31×28 around the centre.
  for (int i = 0; i < 4; ++i) {
    double a = TAU * i / 4 + 0.5;
    star(cr, cx + std::cos(a) * 31, cy + std::sin(a) * 28, 4, 5, 1.5, -90);
    setColour(cr, WHITE);
    cairo_fill(cr);
  }
}

void rainbowOrb(Frame& f) {
  cairo_t* cr = f.cr;
  double cx = f.cx(), cy = f.cy();
  glowBlob(cr, cx, cy, 36, WHITE, 0.4);
  softShadow(f, [&](cairo_t* c) { cairo_arc(c, cx, cy, 27, 0, TAU); }, 2, 3, 2.5, 0.45);
  // One colour per 60° wedge. The first wedge starts at angle 0 (to the right), and the wedges run
  // clockwise in cairo's y-down angles.
  static const uint32_t cols[6] = {0xFF4D4D, 0xFF9A2E, 0xFFE03C, 0x4CD964, 0x2FB8FF, 0xA65BFF};
  for (int i = 0; i < 6; ++i) {  // swirling segments
    double a0 = TAU * i / 6, a1 = TAU * (i + 1) / 6;
    // Each wedge is a pie slice: from the centre, along the arc, and closed back to the centre.
    cairo_move_to(cr, cx, cy);
    cairo_arc(cr, cx, cy, 27, a0, a1);
    cairo_close_path(cr);
    setColour(cr, hex(cols[i]));
    cairo_fill(cr);
  }
  cairo_arc(cr, cx, cy, 27, 0, TAU);
  // The overlay covers the flat wedges. It goes from a white highlight at the upper left to a 0.25
  // black tint at the rim, which shades the disc as a sphere.
  usePattern(cr, radial(cx - 8, cy - 8, 2, 30, {{0, WHITE, 0.85}, {0.4, WHITE, 0.15}, {1, BLACK, 0.25}}));
  cairo_fill_preserve(cr);
  setColour(cr, INK);
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  // A pale core of radius 9 sits over the wedges' meeting point.
  cairo_arc(cr, cx, cy, 9, 0, TAU);
  usePattern(cr, radial(cx - 2, cy - 2, 0, 9, {{0, WHITE}, {1, hex(0xE8E0FF)}}));
  cairo_fill_preserve(cr);
  setColour(cr, INK, 0.6);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  highlightDot(cr, cx - 11, cy - 12, 7, 4.5, 0.9);
}

void coconut(Frame& f) {
  cairo_t* cr = f.cr;
  Shape s = [&](cairo_t* c) { ellipse(c, f.cx(), f.cy() + 2, 26, 27); };
  body(f, s, hex(0xB6E36A), hex(0x3E7A22), hex(0x1C3A0C), 2.5, 0.4);
  // The stem end and three eyes.
  for (int i = 0; i < 3; ++i) {
    // Three eyes at -90°, 30° and 150° on a small 5×4 ellipse around (cx, cy-14), near the top of
    // the nut.
    double a = -M_PI / 2 + TAU * i / 3;
    cairo_arc(cr, f.cx() + std::cos(a) * 5, f.cy() - 14 + std::sin(a) * 4, 2.2, 0, TAU);
    setColour(cr, hex(0x2A4A12));
    cairo_fill(cr);
  }
  // A straw, for a holiday drink.
  cairo_move_to(cr, f.cx() + 4, f.cy() - 16);
  cairo_line_to(cr, f.cx() + 16, f.cy() - 32);
  // The straw is stroked 5 px in ink and then 3 px in coral on the same line, which leaves a 1 px
  // outline on each side.
  cairo_set_line_width(cr, 5);
  setColour(cr, INK);
  cairo_stroke_preserve(cr);
  cairo_set_line_width(cr, 3);
  setColour(cr, CORAL);
  cairo_stroke(cr);
}

void pineapple(Frame& f) {
  cairo_t* cr = f.cr;
  // The fruit sits 8 px below the centre to leave room for the crown.
  double cx = f.cx(), cy = f.cy() + 8;
  // Crown of leaves.
  for (int i = -2; i <= 2; ++i) {
    cairo_save(cr);
    // Five leaves fan out by i·0.35 rad from a point 18 px above the fruit's centre. Their tips
    // reach -20 + |i|·3, so the middle leaf is 20 px tall and the outer ones are 14 px. The crown
    // is drawn before the body, so the fruit covers the leaf bases.
    cairo_translate(cr, cx, cy - 18);
    cairo_rotate(cr, i * 0.35);
    cairo_move_to(cr, -4, 0);
    cairo_curve_to(cr, -4, -10, -1, -18, 0, -20 + std::abs(i) * 3);
    cairo_curve_to(cr, 1, -18, 4, -10, 4, 0);
    cairo_close_path(cr);
    cairo_restore(cr);
  }
  fillVertical(cr, hex(0x8BE06A), PALM_DARK);
  setColour(cr, hex(0x0E4A16));
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  Shape s = [&](cairo_t* c) { ellipse(c, cx, cy, 19, 24); };
  body(f, s, hex(0xFFF08A), hex(0xD98A0E), hex(0x6A3A00), 2.5, 0.45);
  cairo_save(cr);
  s(cr);
  cairo_clip(cr);
  // Crosshatch lines at ±45°, 9 px apart and 60 px long each way, are clipped to the fruit. The
  // restore removes the clip.
  for (int i = -4; i <= 4; ++i) {
    cairo_move_to(cr, cx + i * 9 - 30, cy - 30);
    cairo_line_to(cr, cx + i * 9 + 30, cy + 30);
    cairo_move_to(cr, cx + i * 9 + 30, cy - 30);
    cairo_line_to(cr, cx + i * 9 - 30, cy + 30);
  }
  cairo_set_line_width(cr, 1.3);
  setColour(cr, hex(0x9A5A00), 0.6);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void bottle(Frame& f) {
  cairo_t* cr = f.cr;
  double cx = f.cx(), cy = f.cy();
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, 0.5);
  // The glass and the neck are two rounded rectangles in a frame rotated 0.5 rad about the centre.
  // They are filled and stroked together as one shape.
  Shape s = [&](cairo_t* c) {
    cairo_save(c);
    cairo_translate(c, cx, cy);
    cairo_rotate(c, 0.5);
    roundRect(c, -13, -10, 26, 38, 10);
    roundRect(c, -6, -28, 12, 22, 4);
    cairo_restore(c);
  };
  cairo_restore(cr);
  softShadow(f, s, 2, 3, 2.5, 0.4);
  s(cr);
  // The gradient runs horizontally in unrotated space, so the light stays level while the bottle
  // is tilted.
  usePattern(cr, linear(cx - 14, 0, cx + 14, 0, {{0, hex(0xB8F0D8), 0.9}, {0.5, hex(0x5FB89A), 0.8}, {1, hex(0x2E7A60), 0.9}}));
  cairo_fill_preserve(cr);
  setColour(cr, hex(0x12402F));
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  cairo_save(cr);
  // Re-enters the same rotated frame, so the letter, cork and glint line up with the glass.
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, 0.5);
  // The rolled letter inside and the cork.
  roundRect(cr, -7, -4, 14, 26, 3);
  fillVertical(cr, hex(0xFFF6DC), hex(0xE8D0A0));
  setColour(cr, hex(0x9A6A30));
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  cairo_move_to(cr, -4, 4);
  cairo_line_to(cr, 4, 4);
  cairo_move_to(cr, -4, 9);
  cairo_line_to(cr, 3, 9);
  cairo_move_to(cr, -4, 14);
  cairo_line_to(cr, 4, 14);
  cairo_stroke(cr);
  // The cork spans y -33..-25, overlapping the neck's top at -28.
  roundRect(cr, -5, -33, 10, 8, 2);
  fillVertical(cr, hex(0xD9A060), hex(0x8A5A28));
  setColour(cr, INK);
  cairo_stroke(cr);
  // A translucent white strip down the left side serves as the glass glint.
  roundRect(cr, -10, -6, 5, 28, 2.5);
  setColour(cr, WHITE, 0.55);
  cairo_fill(cr);
  cairo_restore(cr);
}

void fish(Frame& f) {
  cairo_t* cr = f.cr;
  // The body is shifted 3 px right, so body and tail together sit centred.
  double cx = f.cx() + 3, cy = f.cy();
  // Two closed subpaths: a lens-shaped body from x -22 to +20 and a tail with a concave back edge.
  // Passing both as one shape lets body() shade and rim them together.
  Shape s = [&](cairo_t* c) {
    cairo_move_to(c, cx - 22, cy);
    cairo_curve_to(c, cx - 12, cy - 20, cx + 12, cy - 20, cx + 20, cy);
    cairo_curve_to(c, cx + 12, cy + 20, cx - 12, cy + 20, cx - 22, cy);
    cairo_close_path(c);
    cairo_move_to(c, cx - 18, cy);
    cairo_line_to(c, cx - 33, cy - 14);
    cairo_curve_to(c, cx - 29, cy - 4, cx - 29, cy + 4, cx - 33, cy + 14);
    cairo_close_path(c);
  };
  body(f, s, hex(0xFFD06A), hex(0xF06A12), hex(0x7A2A00), 2.5, 0.45);
  // The eye white comes first, then a pupil shifted 1 px forward so the fish looks ahead.
  cairo_arc(cr, cx + 10, cy - 5, 4.5, 0, TAU);
  setColour(cr, WHITE);
  cairo_fill_preserve(cr);
  setColour(cr, INK);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  cairo_arc(cr, cx + 11, cy - 5, 2.2, 0, TAU);
  setColour(cr, INK);
  cairo_fill(cr);
  // A pale curve behind the head marks the gill.
  cairo_move_to(cr, cx - 4, cy - 12);
  cairo_curve_to(cr, cx, cy - 4, cx, cy + 4, cx - 4, cy + 12);
  cairo_set_line_width(cr, 2);
  setColour(cr, WHITE, 0.6);
  cairo_stroke(cr);
}

void chest(Frame& f) {
  cairo_t* cr = f.cr;
  Shape s = [&](cairo_t* c) {
    // A box from y 30 to 60 plus a domed lid, which curves from y 32 up through controls at y 12.
    roundRect(c, 9, 30, 54, 30, 4);
    cairo_move_to(c, 9, 32);
    cairo_curve_to(c, 9, 12, 63, 12, 63, 32);
    cairo_close_path(c);
  };
  body(f, s, hex(0xD9954E), hex(0x7A4218), WOOD_DARK, 2.5, 0.3);
  // Gold bands and lock.
  for (double x : {18.0, 54.0}) {
    // Two vertical bands at x 18 and 54 run from the lid top (17) to the box bottom (60).
    cairo_rectangle(cr, x - 3, 17, 6, 43);
    fillVertical(cr, hex(0xFFE27A), GOLD_DARK);
    setColour(cr, INK, 0.8);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
  }
  // A gold strap along the lid seam, at y 30..35.
  cairo_rectangle(cr, 9, 30, 54, 5);
  fillVertical(cr, hex(0xFFE27A), GOLD_DARK);
  cairo_new_path(cr);
  // The lock is centred at x 36, the middle of the 9..63 chest. Its keyhole is at (36, 38).
  roundRect(cr, 30, 32, 12, 14, 3);
  fillVertical(cr, hex(0xFFF0A0), GOLD_DARK);
  setColour(cr, INK);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  cairo_arc(cr, 36, 38, 2, 0, TAU);
  setColour(cr, INK);
  cairo_fill(cr);
  // A small white sparkle on the lid.
  star(cr, 50, 18, 4, 6, 1.5, -90);
  setColour(cr, WHITE, 0.9);
  cairo_fill(cr);
}

void crab(Frame& f) {
  cairo_t* cr = f.cr;
  double cx = f.cx(), cy = f.cy() + 6;
  // One dark red is shared by legs, rims, stalks and mouth.
  Rgb rim = hex(0x6E0716);
  // Legs
  for (int side = -1; side <= 1; side += 2)
    for (int i = 0; i < 3; ++i) {
      // Three legs per side; side -1 mirrors the x offsets to the left. All six legs are stroked
      // together before the body, so the body hides their roots.
      cairo_move_to(cr, cx + side * 14, cy + 2 + i * 4);
      cairo_line_to(cr, cx + side * 26, cy + 6 + i * 6);
      cairo_line_to(cr, cx + side * 29, cy + 14 + i * 5);
    }
  cairo_set_line_width(cr, 3.5);
  setColour(cr, rim);
  cairo_stroke(cr);
  // Claws
  for (int side = -1; side <= 1; side += 2) {
    // The claw lambda captures side by reference. This is valid because body() calls it before the
    // iteration ends.
    Shape claw = [&](cairo_t* c) {
      cairo_new_sub_path(c);
      cairo_arc(c, cx + side * 22, cy - 20, 9, 0, TAU);
    };
    body(f, claw, hex(0xFF9A8A), hex(0xD81E2E), rim, 2.2, 0.4);
    // Per claw: a stroke from the claw centre outward for the pincer cut, then a short arm towards
    // the body.
    cairo_move_to(cr, cx + side * 22, cy - 20);
    cairo_line_to(cr, cx + side * 22 + side * 8, cy - 28);
    cairo_set_line_width(cr, 4);
    setColour(cr, rim);
    cairo_stroke(cr);
    cairo_move_to(cr, cx + side * 16, cy - 13);
    cairo_line_to(cr, cx + side * 12, cy - 6);
    cairo_stroke(cr);
  }
  Shape s = [&](cairo_t* c) { ellipse(c, cx, cy, 20, 14); };
  // The body is drawn after the claws, so it overlaps their arms.
  body(f, s, hex(0xFF9A8A), hex(0xD81E2E), rim, 2.5, 0.45);
  for (int side = -1; side <= 1; side += 2) {
    cairo_move_to(cr, cx + side * 6, cy - 10);
    cairo_line_to(cr, cx + side * 7, cy - 18);
    cairo_set_line_width(cr, 2);
    setColour(cr, rim);
    cairo_stroke(cr);
    // Eyes on stalks: a white ball of radius 3.5 with a pupil 0.5 px lower.
    cairo_arc(cr, cx + side * 7, cy - 20, 3.5, 0, TAU);
    setColour(cr, WHITE);
    cairo_fill_preserve(cr);
    setColour(cr, INK);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    cairo_arc(cr, cx + side * 7, cy - 19.5, 1.6, 0, TAU);
    cairo_fill(cr);
  }
  // An arc from 0.2 to π−0.2 is the lower half of a circle in y-down angles, so it reads as a
  // smile.
  cairo_arc(cr, cx, cy + 2, 6, 0.2, M_PI - 0.2);
  cairo_set_line_width(cr, 1.8);
  setColour(cr, rim);
  cairo_stroke(cr);
}

void scallop(Frame& f) {
  cairo_t* cr = f.cr;
  double cx = f.cx(), cy = f.cy() + 4;
  // A hinge trapezoid at the bottom, then seven rim points from 0.1π to 0.9π at radius 28 around
  // (cx, cy+4). y subtracts the sine, so the fan opens upward. Between neighbours, a curve with
  // both controls at radius 33 on the mid angle bulges outward. For i=1 the end angle is
  // 0.1π+0.8π/6 ≈ 0.233π and the control angle is ≈ 0.167π.
  Shape s = [&](cairo_t* c) {
    cairo_move_to(c, cx - 6, cy + 22);
    cairo_line_to(c, cx - 12, cy + 26);
    cairo_line_to(c, cx + 12, cy + 26);
    cairo_line_to(c, cx + 6, cy + 22);
    for (int i = 0; i <= 6; ++i) {
      double a = M_PI * 0.1 + M_PI * 0.8 * i / 6;
      double x = cx + std::cos(a) * 28, y = cy + 4 - std::sin(a) * 28;
      // The first rim point is reached by a straight line from the hinge, which forms the shell's
      // side.
      if (i == 0) cairo_line_to(c, x, y);
      else {
        double am = M_PI * 0.1 + M_PI * 0.8 * (i - 0.5) / 6;
        cairo_curve_to(c, cx + std::cos(am) * 33, cy + 4 - std::sin(am) * 33, cx + std::cos(am) * 33,
                       cy + 4 - std::sin(am) * 33, x, y);
      }
    }
    cairo_close_path(c);
  };
  body(f, s, hex(0xFFFFFF), hex(0xF0B8A8), hex(0x8A4A3A), 2.5, 0.4);
  // Ribs run from the hinge point to radius 25 at the same seven angles, short of the rim.
  for (int i = 0; i <= 6; ++i) {
    double a = M_PI * 0.1 + M_PI * 0.8 * i / 6;
    cairo_move_to(cr, cx, cy + 22);
    cairo_line_to(cr, cx + std::cos(a) * 25, cy + 4 - std::sin(a) * 25);
  }
  cairo_set_line_width(cr, 1.6);
  setColour(cr, hex(0xD88A78), 0.8);
  cairo_stroke(cr);
}

void anchor(Frame& f) {
  cairo_t* cr = f.cr;
  double cx = f.cx(), cy = f.cy();
  // The ring is an outer arc plus a reversed inner arc. Under cairo's default nonzero rule the
  // opposite direction leaves a hole. The arms work the same way: an outer arc forward, an inner
  // arc backwards, joined and closed into a curved band.
  Shape s = [&](cairo_t* c) {
    cairo_new_sub_path(c);
    cairo_arc(c, cx, cy - 22, 7, 0, TAU);
    cairo_new_sub_path(c);
    cairo_arc_negative(c, cx, cy - 22, 3.5, TAU, 0);
    // The shank runs from below the ring down to y+22, and the stock crosses it near the top.
    roundRect(c, cx - 4, cy - 16, 8, 38, 3);
    roundRect(c, cx - 16, cy - 12, 32, 7, 3);
    cairo_new_sub_path(c);
    cairo_arc(c, cx, cy + 6, 22, 0.1, M_PI - 0.1);
    cairo_arc_negative(c, cx, cy + 6, 15, M_PI - 0.15, 0.15);
    cairo_close_path(c);
  };
  softShadow(f, s, 2, 3, 2.5, 0.45);
  s(cr);
  usePattern(cr, linear(cx - 20, cy - 25, cx + 20, cy + 25, {{0, hex(0xFFFFFF)}, {0.5, hex(0xC8D4E0)}, {1, hex(0x7A8A9C)}}));
  cairo_fill_preserve(cr);
  setColour(cr, hex(0x2A3A4C));
  cairo_set_line_width(cr, 2.2);
  cairo_stroke(cr);
  // A fluke at each arm end: a three-point star rotated -150° on the left and -30° on the right.
  for (int side = -1; side <= 1; side += 2) {
    star(cr, cx + side * 21, cy + 10, 3, 6, 3, side < 0 ? -150 : -30);
    setColour(cr, hex(0xC8D4E0));
    cairo_fill_preserve(cr);
    setColour(cr, hex(0x2A3A4C));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
  }
}

// Stone with 1, 2 or 3 hits left: the fewer hits, the more cracked.
void stone(Frame& f, int hits) {
  cairo_t* cr = f.cr;
  double cx = f.cx(), cy = f.cy();
  // A fixed seed gives the same outline for every hit count; only the shade, cracks and highlight
  // change.
  Rng r(hashString("stone"));
  std::vector<std::pair<double, double>> pts;
  for (int i = 0; i < 9; ++i) {
    // Nine points at radius 27–32, squashed to 0.92 vertically.
    double a = TAU * i / 9, d = r.range(27, 32);
    pts.push_back({cx + std::cos(a) * d, cy + std::sin(a) * d * 0.92});
  }
  // A smooth closed outline. It starts at the midpoint of p0–p1, and each later point serves as
  // both controls of a curve to the next midpoint. The final curve bends through p0 back to the
  // start, so nine points give nine rounded bumps.
  Shape s = [&](cairo_t* c) {
    cairo_new_sub_path(c);
    for (size_t i = 0; i < pts.size(); ++i) {
      auto [x, y] = pts[i];
      auto [nx, ny] = pts[(i + 1) % pts.size()];
      if (i == 0) cairo_move_to(c, (x + nx) / 2, (y + ny) / 2);
      else cairo_curve_to(c, x, y, x, y, (x + nx) / 2, (y + ny) / 2);
    }
    auto [x, y] = pts[0];
    auto [nx, ny] = pts[1];
    cairo_curve_to(c, x, y, x, y, (x + nx) / 2, (y + ny) / 2);
    cairo_close_path(c);
  };
  // The stone is a little lighter for each remaining hit: 3 is lightest, and 1 and any other value
  // get the darkest light tone.
  Rgb light = hits == 3 ? hex(0xC9C4BC) : hits == 2 ? hex(0xBDB6AC) : hex(0xB0A89C);
  body(f, s, light, hex(0x5E5850), hex(0x2E2A26), 2.5, 0.35);
  // Speckles
  Rng sp(hashString("speckle"));
  for (int i = 0; i < 14; ++i) {
    cairo_arc(cr, cx + sp.range(-20, 20), cy + sp.range(-18, 18), sp.range(0.8, 1.8), 0, TAU);
    setColour(cr, sp.uni() < 0.5 ? hex(0x3E3A34) : WHITE, 0.35);
    cairo_fill(cr);
  }
  // The helper draws a polyline offset from the centre. It is stroked 1.5 px wider in translucent
  // white, then in near-black on top, so each crack has a light edge.
  auto crack = [&](std::initializer_list<std::pair<double, double>> line, double w) {
    bool first = true;
    for (auto [x, y] : line) {
      if (first) cairo_move_to(cr, cx + x, cy + y);
      else cairo_line_to(cr, cx + x, cy + y);
      first = false;
    }
    cairo_set_line_width(cr, w + 1.5);
    setColour(cr, WHITE, 0.35);
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, w);
    setColour(cr, hex(0x1E1A16));
    cairo_stroke(cr);
  };
  // hits 2 draws two cracks, hits 1 adds five more, and hits 3 or higher draws none. Later cracks
  // branch from points of earlier ones, such as (4, 8) and (-12, -4).
  if (hits <= 2) {
    crack({{-24, -8}, {-12, -4}, {-6, 6}, {4, 8}}, 2);
    crack({{-6, 6}, {-8, 18}}, 1.5);
  }
  if (hits <= 1) {
    crack({{4, 8}, {14, 2}, {26, 6}}, 2.5);
    crack({{-12, -4}, {-4, -16}, {6, -26}}, 2.2);
    crack({{14, 2}, {18, 18}, {12, 26}}, 2);
    crack({{4, 8}, {6, 22}}, 1.5);
    crack({{-4, -16}, {10, -14}}, 1.5);
  }
  // Only the untouched stone gets a shine.
  if (hits == 3) highlightDot(cr, cx - 10, cy - 12, 8, 5, 0.5);
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Board cells, grounds, chains, walls, arrows
// ---------------------------------------------------------------------------------------------------
void cell(Frame& f) {
  cairo_t* cr = f.cr;
  // Inset 1.5 px, so the 1.5 px edge stroke stays inside the frame. The fill's 0.72–0.78 alpha
  // lets the scene behind show through.
  roundRect(cr, 1.5, 1.5, f.w - 3, f.h - 3, 9);
  usePattern(cr, linear(0, 0, f.w, f.h, {{0, hex(0x1E7F96), 0.72}, {1, hex(0x0A3F55), 0.78}}));
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 1.5);
  setColour(cr, hex(0xBFF6FF), 0.28);
  cairo_stroke(cr);
  // A faint inner sheen from the top left.
  roundRect(cr, 4, 4, f.w - 8, f.h * 0.45, 7);
  usePattern(cr, linear(0, 4, 0, f.h * 0.5, {{0, WHITE, 0.10}, {1, WHITE, 0}}));
  cairo_fill(cr);
}

void cellGlow(Frame& f) {
  cairo_t* cr = f.cr;
  // The glow traces a rectangle inset 10 px, and a white wash inset 8 px lies over it.
  softGlow(f, [&](cairo_t* c) { roundRect(c, 10, 10, f.w - 20, f.h - 20, 10); }, 5, hex(0xFFF3B0), 0.9);
  roundRect(cr, 8, 8, f.w - 16, f.h - 16, 10);
  setColour(cr, WHITE, 0.25);
  cairo_fill(cr);
}

void sandGround(Frame& f) {
  cairo_t* cr = f.cr;
  roundRect(cr, 2, 2, f.w - 4, f.h - 4, 8);
  fillVertical(cr, hex(0xFCEBC2), hex(0xE2BE7E), 0.97);
  // Clipping to the tile keeps the full-width ripples and the grains inside the rounded shape. The
  // clip consumes the path, so the outline is rebuilt after the restore to stroke the border.
  cairo_save(cr);
  cairo_clip(cr);
  // Ripples left by the wind.
  for (int i = 0; i < 4; ++i) {
    double y = 14 + i * 15;
    cairo_move_to(cr, 0, y);
    cairo_curve_to(cr, 20, y - 6, 40, y + 6, 72, y - 2);
  }
  cairo_set_line_width(cr, 2);
  setColour(cr, hex(0xC99A58), 0.45);
  cairo_stroke(cr);
  // 40 grains at positions seeded by the frame, each randomly dark or white.
  Rng r(f.seed);
  for (int i = 0; i < 40; ++i) {
    cairo_arc(cr, r.range(2, 70), r.range(2, 70), r.range(0.5, 1.2), 0, TAU);
    setColour(cr, r.uni() < 0.5 ? hex(0xA87A3A) : WHITE, 0.5);
    cairo_fill(cr);
  }
  cairo_restore(cr);
  roundRect(cr, 2, 2, f.w - 4, f.h - 4, 8);
  setColour(cr, hex(0xB88A4A), 0.8);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
}

void mossGround(Frame& f) {
  cairo_t* cr = f.cr;
  // The generator feeds only the tufts; the outline uses sin and stays the same for every seed.
  Rng r(f.seed);
  Shape s = [&](cairo_t* c) {
    // Seventeen points; the last repeats the first angle. The radius 34 + 2.5·sin(i·2.7), times
    // 1.02, ranges about 32.1–37.2. Clamping to 2..w−2 flattens bumps that would leave the frame:
    // on a 72 px frame centred at 36, x = 36+37.2 becomes 70.
    int n = 16;
    for (int i = 0; i <= n; ++i) {  // a bumpy rounded square
      double a = TAU * i / n;
      double rr = 34 + 2.5 * std::sin(i * 2.7);
      double x = f.cx() + std::cos(a) * rr * 1.02, y = f.cy() + std::sin(a) * rr * 1.02;
      x = std::clamp(x, 2.0, f.w - 2.0);
      y = std::clamp(y, 2.0, f.h - 2.0);
      if (i == 0) cairo_move_to(c, x, y);
      else cairo_line_to(c, x, y);
    }
    cairo_close_path(c);
  };
  // The outline is used once for the fill and stroke, and rebuilt afterwards as the clip for the
  // tufts.
  s(cr);
  fillVertical(cr, hex(0x8FD655), hex(0x3E8A2A), 0.95);
  cairo_set_line_width(cr, 2);
  setColour(cr, hex(0x1F5A16), 0.9);
  cairo_stroke(cr);
  cairo_save(cr);
  s(cr);
  cairo_clip(cr);
  for (int i = 0; i < 26; ++i) {  // tufts
    double x = r.range(6, 66), y = r.range(6, 66), rr = r.range(3, 6);
    cairo_arc(cr, x, y, rr, 0, TAU);
    setColour(cr, r.uni() < 0.5 ? hex(0xB8F07A) : hex(0x2E6E1E), 0.45);
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

void waterGround(Frame& f) {
  cairo_t* cr = f.cr;
  roundRect(cr, 2, 2, f.w - 4, f.h - 4, 10);
  usePattern(cr, linear(0, 0, 0, f.h, {{0, hex(0x8AF0FF), 0.75}, {1, hex(0x1C9CC8), 0.8}}));
  cairo_fill_preserve(cr);
  cairo_save(cr);
  cairo_clip(cr);
  // Four wave lines at y 14, 30, 46 and 62. Each is two S-curves spanning x 6..68, stroked
  // together and clipped to the tile.
  for (int i = 0; i < 4; ++i) {
    double y = 14 + i * 16;
    cairo_move_to(cr, 6, y);
    cairo_curve_to(cr, 18, y - 5, 28, y + 5, 40, y);
    cairo_curve_to(cr, 50, y - 5, 60, y + 5, 68, y);
  }
  cairo_set_line_width(cr, 2.2);
  setColour(cr, WHITE, 0.45);
  cairo_stroke(cr);
  cairo_restore(cr);
  roundRect(cr, 2, 2, f.w - 4, f.h - 4, 10);
  cairo_set_line_width(cr, 2);
  setColour(cr, hex(0xDFFBFF), 0.7);
  cairo_stroke(cr);
}

void chocGround(Frame& f) {
  cairo_t* cr = f.cr;
  // A fixed outline whose bottom edge dips to y 70 near x 50, forming the drip.
  Shape s = [&](cairo_t* c) {
    cairo_move_to(c, 4, 10);
    cairo_curve_to(c, 4, 4, 10, 3, 16, 3);
    cairo_line_to(c, 58, 3);
    cairo_curve_to(c, 66, 3, 69, 8, 69, 14);
    cairo_line_to(c, 69, 54);
    cairo_curve_to(c, 69, 62, 66, 68, 60, 66);  // a drip at the lower right
    cairo_curve_to(c, 56, 66, 56, 70, 50, 70);
    cairo_curve_to(c, 44, 70, 44, 64, 38, 66);
    cairo_line_to(c, 14, 68);
    cairo_curve_to(c, 6, 68, 3, 62, 3, 56);
    cairo_close_path(c);
  };
  s(cr);
  fillVertical(cr, hex(0x8A4E26), hex(0x4A2410), 0.97);
  cairo_set_line_width(cr, 2);
  setColour(cr, hex(0x2A1206));
  cairo_stroke(cr);
  // Glossy swirls.
  cairo_arc(cr, 26, 24, 12, M_PI * 1.1, M_PI * 1.8);
  cairo_set_line_width(cr, 4);
  setColour(cr, hex(0xE8B888), 0.55);
  cairo_stroke(cr);
  cairo_arc(cr, 48, 46, 9, M_PI * 0.1, M_PI * 0.7);
  cairo_set_line_width(cr, 3);
  setColour(cr, hex(0xC88858), 0.35);
  cairo_stroke(cr);
  highlightDot(cr, 18, 14, 6, 3, 0.5);
}

// A chain of oval links along a diagonal; dir +1 runs top-left to bottom-right.
void chain(Frame& f, int dir) {
  cairo_t* cr = f.cr;
  int links = 6;
  // Two passes: every link's shadow first, then every link. This way no shadow falls on a link
  // that is already drawn.
  for (int pass = 0; pass < 2; ++pass)
    for (int i = 0; i < links; ++i) {
      // Six links spaced evenly along the diagonal, inset 4 px. With k = (i+0.5)/6 on a 72 px
      // frame, x runs from 9.33 to 62.67 in steps of 10.67. dir < 0 runs y from the bottom up.
      double k = (i + 0.5) / links;
      double x = 4 + k * (f.w - 8), y = dir > 0 ? 4 + k * (f.h - 8) : f.h - 4 - k * (f.h - 8);
      if (pass == 0) {
        softShadow(
            f,
            [&](cairo_t* c) {
              cairo_save(c);
              cairo_translate(c, x, y);
              // Links follow the diagonal at dir·45°. Odd links turn a further 90°, so neighbours
              // interlock.
              cairo_rotate(c, dir * M_PI / 4 + ((i % 2) ? M_PI / 2 : 0));
              ellipse(c, 0, 0, 9, 5.5);
              cairo_restore(c);
            },
            1.5, 2.5, 2, 0.35);
        continue;
      }
      cairo_save(cr);
      cairo_translate(cr, x, y);
      cairo_rotate(cr, dir * M_PI / 4 + ((i % 2) ? M_PI / 2 : 0));
      // Odd links are thinner, 3.2 against 5.5, so they read as links seen edge-on.
      double rx = (i % 2) ? 9 : 9, ry = (i % 2) ? 3.2 : 5.5;
      cairo_new_path(cr);
      ellipse(cr, 0, 0, rx, ry);
      // A 5.5 px dark stroke under a 3.5 px gradient stroke leaves a 1 px dark edge on each side
      // of the link.
      cairo_set_line_width(cr, 5.5);
      setColour(cr, hex(0x2A3038));
      cairo_stroke_preserve(cr);
      cairo_set_line_width(cr, 3.5);
      usePattern(cr, linear(-rx, -ry, rx, ry, {{0, hex(0xF4F8FC)}, {0.5, hex(0xA8B4C0)}, {1, hex(0x5A6672)}}));
      cairo_stroke(cr);
      cairo_restore(cr);
    }
  // A padlock in the middle of the first chain.
  if (dir > 0) {
    // The padlock is drawn only when dir > 0, in the frame centre, on top of the links.
    double cx = f.cx(), cy = f.cy();
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy - 6, 6, M_PI, 0);
    cairo_set_line_width(cr, 3);
    setColour(cr, hex(0x5A6672));
    cairo_stroke(cr);
    roundRect(cr, cx - 9, cy - 6, 18, 15, 3);
    fillVertical(cr, hex(0xFFE27A), GOLD_DARK);
    setColour(cr, INK);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    cairo_arc(cr, cx, cy + 1, 2, 0, TAU);
    setColour(cr, INK);
    cairo_fill(cr);
  }
}

// A bamboo pole along one side of an 84-pixel frame drawn at the piece centre; side 1 top, 2 right,
// 3 bottom, 4 left. The cell edge lies 36 from the centre.
void bambooWall(Frame& f, int side) {
  cairo_t* cr = f.cr;
  cairo_save(cr);
  cairo_translate(cr, f.cx(), f.cy());
  cairo_rotate(cr, (side - 1) * M_PI / 2);
  auto pole = [&](cairo_t* c) { roundRect(c, -40, -42, 80, 12, 6); };
  cairo_restore(cr);
  // The pole lies in a frame rotated about the centre. Side 1 is unrotated (top), and each step
  // turns 90° clockwise in y-down, so 2 is right, 3 is bottom and 4 is left. The pole spans y
  // -42..-30, straddling the cell edge at 36.
  cairo_save(cr);
  cairo_translate(cr, f.cx(), f.cy());
  cairo_rotate(cr, (side - 1) * M_PI / 2);
  pole(cr);
  usePattern(cr, linear(0, -42, 0, -30, {{0, hex(0xF0E08A)}, {0.35, hex(0xC8B84A)}, {1, hex(0x7A6A1A)}}));
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 2);
  setColour(cr, hex(0x3E3208));
  cairo_stroke(cr);
  for (double x : {-22.0, 2.0, 26.0}) {  // nodes
    cairo_move_to(cr, x, -42);
    cairo_line_to(cr, x, -30);
  }
  cairo_set_line_width(cr, 2.5);
  setColour(cr, hex(0x5A4A10));
  cairo_stroke(cr);
  // A highlight line along the upper part of the pole.
  cairo_move_to(cr, -36, -39);
  cairo_line_to(cr, 36, -39);
  cairo_set_line_width(cr, 2);
  setColour(cr, WHITE, 0.5);
  cairo_stroke(cr);
  // Rope ties at the ends.
  for (double x : {-34.0, 34.0}) {
    // Rope ties sit 34 px either side of the middle and are slightly taller than the pole.
    cairo_rectangle(cr, x - 3, -43, 6, 14);
    setColour(cr, hex(0xC89A5A));
    cairo_fill_preserve(cr);
    setColour(cr, INK, 0.6);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

// Hint arrows: 1 right, 2 left, 3 down, 4 up, 5 down-right, 6 up-right, 7 up-left, 8 down-left.
void hintArrow(Frame& f, int k) {
  // Slot 0 is padding, so k indexes the table directly. The angles are in degrees and run
  // clockwise in y-down, so 90 points down and 270 points up from the base arrow, which points
  // right.
  static const double angles[9] = {0, 0, 180, 90, 270, 45, 315, 225, 135};
  cairo_t* cr = f.cr;
  // A shaft 12 px thick from x -16 to 2, and a head 28 px tall with its tip at x 19.
  Shape s = [&](cairo_t* c) {
    cairo_save(c);
    cairo_translate(c, f.cx(), f.cy());
    cairo_rotate(c, angles[k] * M_PI / 180);
    cairo_move_to(c, -16, -6);
    cairo_line_to(c, 2, -6);
    cairo_line_to(c, 2, -14);
    cairo_line_to(c, 19, 0);
    cairo_line_to(c, 2, 14);
    cairo_line_to(c, 2, 6);
    cairo_line_to(c, -16, 6);
    cairo_close_path(c);
    cairo_restore(c);
  };
  // The glow is drawn first, so the arrow sits on top of it.
  softGlow(f, s, 4, GOLD, 0.8);
  // Round joins keep the rim stroke from spiking at the arrowhead corners. The setting stays on cr
  // after this call.
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  body(f, s, hex(0xFFFBE0), hex(0xFFB12E), INK, 2.5, 0.3);
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// [SECTION] Panels, moves bar, stars, coin
// ---------------------------------------------------------------------------------------------------

void paintSignBoard(Frame& f, bool left, int grainStrokes) {
  // A board hanging from the top edge. With left set, the top-left corner is square and the right
  // end curves down into a bottom edge that tapers from h at x 0 to h−24. The right board mirrors
  // this with x → w−x.
  double w = f.w, h = f.h;
  Shape s = [&](cairo_t* c) {
    if (left) {
      cairo_move_to(c, 0, 0);
      cairo_line_to(c, w - 8, 0);
      cairo_curve_to(c, w - 8, 40, w - 20, h - 30, w - 50, h - 24);
      cairo_line_to(c, 40, h - 12);
      cairo_curve_to(c, 16, h - 12, 0, h - 4, 0, h);
    } else {
      cairo_move_to(c, w, 0);
      cairo_line_to(c, 8, 0);
      cairo_curve_to(c, 8, 40, 20, h - 30, 50, h - 24);
      cairo_line_to(c, w - 40, h - 12);
      cairo_curve_to(c, w - 16, h - 12, w, h - 4, w, h);
    }
    cairo_close_path(c);
  };
  paintWoodShape(f, s, grainStrokes);
}

void paintWoodShape(Frame& f, const Shape& s, int grainStrokes) {
  cairo_t* cr = f.cr;
  double w = f.w, h = f.h;
  // A shadow 4 px below the board, then a vertical wood gradient.
  softShadow(f, s, 0, 4, 5, 0.5);
  s(cr);
  fillVertical(cr, hex(0xD99A58), hex(0x8A5224));
  cairo_save(cr);
  cairo_clip_preserve(cr);
  // Grain is seeded by the frame and clipped to the board. Each stroke starts at x 0..w−60 and
  // runs 70–160 px.
  Rng r(f.seed);
  for (int i = 0; i < grainStrokes; ++i) {  // wood grain
    double y = r.range(4, h - 10), x = r.range(0, w - 60);
    cairo_move_to(cr, x, y);
    cairo_curve_to(cr, x + 30, y - 2, x + 60, y + 2, x + r.range(70, 160), y);
  }
  cairo_set_line_width(cr, 1.2);
  setColour(cr, WOOD_DARK, 0.3);
  cairo_stroke(cr);
  cairo_restore(cr);
  cairo_set_line_width(cr, 3);
  setColour(cr, WOOD_DARK);
  cairo_stroke(cr);
}

void counterInlay(cairo_t* cr, double x, double y, double w, double h) {
  // A corner radius of h/2 makes the inlay a pill.
  roundRect(cr, x, y, w, h, h / 2);
  usePattern(cr, linear(0, y, 0, y + h, {{0, hex(0x06303F)}, {1, hex(0x0E5A70)}}));
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 2.5);
  setColour(cr, hex(0xFFE2A8), 0.8);
  cairo_stroke(cr);
}

namespace {

// The match-three top panels: the sign board with inlays behind the counters, the coin slot and the
// moves bar on the left, ground and customers on the right.
void topPanel(Frame& f, bool left) {
  cairo_t* cr = f.cr;
  const double w = f.w;
  paintSignBoard(f, left, 30);
  // Binds cr, so the inlay positions below can be written as plain rectangles.
  const auto inlay = [cr](double x, double y, double iw, double ih) { counterInlay(cr, x, y, iw, ih); };
  if (left) {
    inlay(14, 12, 196, 46);   // money, right-aligned at 190
    inlay(246, 12, 364, 54);  // moves bar 253..603
    // The money is pearls, in the level as in the resort: a pearl at the inlay's left.
    cairo_arc(cr, 40, 35, 15, 0, TAU);
    usePattern(cr, radial(35, 30, 1, 16, {{0, WHITE}, {1, hex(0xC8D8E8)}}));
    cairo_fill_preserve(cr);
    setColour(cr, INK);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
  } else {
    double rx = w;  // the panel's right edge is the screen's
    inlay(rx - 690, 12, 200, 46);  // ground left, right-aligned at rx - 600
    inlay(rx - 470, 12, 200, 46);  // customers, right-aligned at rx - 350
    // Icons: a ground tile and a customer's bubble.
    roundRect(cr, rx - 590, 22, 26, 26, 5);
    fillVertical(cr, hex(0xFCEBC2), hex(0xD2AE6E));
    setColour(cr, INK);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_arc(cr, rx - 326, 35, 13, 0, TAU);
    fillVertical(cr, hex(0xFFFFFF), hex(0xB8E8F0));
    setColour(cr, INK);
    cairo_stroke(cr);
    heart(cr, rx - 326, 36, 14);
    setColour(cr, CORAL);
    cairo_fill(cr);
  }
  // Ropes from which the board hangs.
  const double ropes[2] = {120, w - 120};
  for (double x : ropes) {
    cairo_move_to(cr, x, 0);
    cairo_line_to(cr, x, 8);
    cairo_set_line_width(cr, 5);
    setColour(cr, hex(0xC89A5A));
    cairo_stroke(cr);
  }
}

// The sign that hangs beside the right panel on levels with collectables: a board of the panels'
// wood with one inlay; the game puts the count and a collectable piece on it.
void collectSign(Frame& f) {
  cairo_t* cr = f.cr;
  const double w = f.w, h = f.h;
  // Straight sides with the bottom corners rounded over 22 px. The bottom edge lies at h−22.
  Shape s = [&](cairo_t* c) {
    cairo_move_to(c, 4, 0);
    cairo_line_to(c, w - 4, 0);
    cairo_line_to(c, w - 4, h - 44);
    cairo_curve_to(c, w - 4, h - 26, w - 14, h - 22, w - 30, h - 22);
    cairo_line_to(c, 30, h - 22);
    cairo_curve_to(c, 14, h - 22, 4, h - 26, 4, h - 44);
    cairo_close_path(c);
  };
  paintWoodShape(f, s, 10);
  // The inlay spans the board's width less 14 px on each side.
  counterInlay(cr, 14, 12, w - 28, 46);  // the count, right-aligned at w - 30
}

void movesBar(Frame& f) {
  cairo_t* cr = f.cr;
  // Clips to a pill inset 3 px top and bottom. The clip is never released here, so the gradient,
  // the shading and the stripes below are all trimmed to it.
  roundRect(cr, 0, 3, f.w, f.h - 6, (f.h - 6) / 2.0);
  cairo_clip(cr);
  cairo_rectangle(cr, 0, 0, f.w, f.h);
  // Colour runs red at the left, through orange and yellow, to green at the right.
  usePattern(cr, linear(0, 0, f.w, 0, {{0, hex(0xFF6262)}, {0.3, hex(0xFF9A3D)}, {0.6, hex(0xFFD23F)}, {1, hex(0x7BE05A)}}));
  cairo_fill(cr);
  cairo_rectangle(cr, 0, 0, f.w, f.h);
  // A top-light, bottom-dark overlay gives the flat gradient depth.
  usePattern(cr, linear(0, 3, 0, f.h - 3, {{0, WHITE, 0.55}, {0.4, WHITE, 0.1}, {0.6, BLACK, 0.0}, {1, BLACK, 0.3}}));
  cairo_fill(cr);
  // Parallelograms 8 px wide every 20 px, leaning right by 12 px. They are collected and filled
  // once at 0.12 white.
  for (int x = 6; x < f.w; x += 20) {  // diagonal candy stripes
    cairo_move_to(cr, x, f.h);
    cairo_line_to(cr, x + 12, 0);
    cairo_line_to(cr, x + 20, 0);
    cairo_line_to(cr, x + 8, f.h);
    cairo_close_path(cr);
  }
  setColour(cr, WHITE, 0.12);
  cairo_fill(cr);
}

void starImage(Frame& f, bool full) {
  cairo_t* cr = f.cr;
  // A rounded five-point star, outer 30 and inner 14.5, shifted 2 px down.
  Shape s = [&](cairo_t* c) { softStar(c, f.cx(), f.cy() + 2, 5, 30, 14.5); };
  if (full) {
    glowBlob(cr, f.cx(), f.cy(), 32, GOLD, 0.5);
    body(f, s, hex(0xFFF7B0), hex(0xF29A10), INK, 3, 0.6);
  } else {
    // The empty star has no sheen and no glow: a dark translucent fill with a pale outline.
    softShadow(f, s, 1, 2, 2, 0.3);
    s(cr);
    usePattern(cr, linear(0, 0, 0, f.h, {{0, hex(0x3A6C7A), 0.85}, {1, hex(0x12323E), 0.9}}));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 3);
    setColour(cr, hex(0xBFEAF2), 0.8);
    cairo_stroke(cr);
  }
}

void coin(Frame& f) {
  cairo_t* cr = f.cr;
  // Radius 23. The inner disc at r−5 reverses the gradient's direction so the face looks recessed
  // inside the rim.
  double cx = f.cx(), cy = f.cy(), r = 23;
  softShadow(f, [&](cairo_t* c) { cairo_arc(c, cx, cy, r, 0, TAU); }, 1, 2, 2, 0.4);
  cairo_arc(cr, cx, cy, r, 0, TAU);
  usePattern(cr, linear(cx - r, cy - r, cx + r, cy + r, {{0, hex(0xFFF3A0)}, {0.5, hex(0xFFC93C)}, {1, hex(0xC07A0A)}}));
  cairo_fill_preserve(cr);
  setColour(cr, hex(0x6A3A00));
  cairo_set_line_width(cr, 2.2);
  cairo_stroke(cr);
  cairo_arc(cr, cx, cy, r - 5, 0, TAU);
  usePattern(cr, linear(cx + r, cy + r, cx - r, cy - r, {{0, hex(0xFFF3A0)}, {0.5, hex(0xFFC93C)}, {1, hex(0xD08A14)}}));
  cairo_fill_preserve(cr);
  setColour(cr, hex(0xA8680A), 0.8);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  highlightDot(cr, cx - 8, cy - 10, 7, 4, 0.8);
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Power-ups and tutorials
// ---------------------------------------------------------------------------------------------------
void puBadge(Frame& f, Rgb c) {
  // A disc of radius 42 shaded from lightened to darkened c, with a faint white ring at 35.
  Shape s = [&](cairo_t* k) { cairo_arc(k, f.cx(), f.cy(), 42, 0, TAU); };
  body(f, s, lighten(c, 0.45), darken(c, 0.3), INK, 3, 0.4);
  cairo_arc(f.cr, f.cx(), f.cy(), 35, 0, TAU);
  setColour(f.cr, WHITE, 0.35);
  cairo_set_line_width(f.cr, 2);
  cairo_stroke(f.cr);
}

void powerUp(Frame& f, int i) {
  cairo_t* cr = f.cr;
  // Indexed by i directly; slot 0 is padding. addMatch3Painters passes 1..4.
  static const uint32_t cols[5] = {0, 0xFF8A3D, 0x1FB8C9, 0xB04BFF, 0x3FA34D};
  puBadge(f, hex(cols[i]));
  double cx = f.cx(), cy = f.cy();
  if (i == 1) {  // hammer
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // The handle and the head share a frame rotated -0.6 rad, so the hammer leans.
    cairo_rotate(cr, -0.6);
    roundRect(cr, -4, -6, 8, 34, 3);
    fillVertical(cr, hex(0xE8A862), WOOD_DARK);
    setColour(cr, INK);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    roundRect(cr, -18, -20, 36, 16, 4);
    fillVertical(cr, hex(0xF0F4F8), hex(0x6A7A8A));
    setColour(cr, INK);
    cairo_stroke(cr);
    cairo_restore(cr);
  } else if (i == 2) {  // shuffle arrows
    // Two arrows half a turn apart. Each is an arc from 1.1π to 1.85π, stroked 9 px in ink and
    // then 5 px in white.
    for (int k = 0; k < 2; ++k) {
      cairo_save(cr);
      cairo_translate(cr, cx, cy);
      cairo_rotate(cr, k * M_PI);
      cairo_new_path(cr);
      cairo_arc(cr, 0, 0, 20, M_PI * 1.1, M_PI * 1.85);
      cairo_set_line_width(cr, 9);
      setColour(cr, INK);
      cairo_stroke_preserve(cr);
      cairo_set_line_width(cr, 5);
      setColour(cr, WHITE);
      cairo_stroke(cr);
      // The arrowhead sits at the arc's end: 20·cos(1.85π) ≈ 17.8 and 20·sin(1.85π) ≈ −9.1.
      double ax = std::cos(M_PI * 1.85) * 20, ay = std::sin(M_PI * 1.85) * 20;
      cairo_move_to(cr, ax - 2, ay - 10);
      cairo_line_to(cr, ax + 12, ay + 2);
      cairo_line_to(cr, ax - 6, ay + 8);
      cairo_close_path(cr);
      setColour(cr, WHITE);
      cairo_fill_preserve(cr);
      setColour(cr, INK);
      cairo_set_line_width(cr, 2);
      cairo_stroke(cr);
      cairo_restore(cr);
    }
  } else if (i == 3) {  // magic wand
    // The wand runs from the lower left to just short of the star, which covers its tip.
    cairo_move_to(cr, cx - 20, cy + 20);
    cairo_line_to(cr, cx + 8, cy - 8);
    cairo_set_line_width(cr, 8);
    setColour(cr, INK);
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 5);
    setColour(cr, hex(0x2A1A40));
    cairo_stroke(cr);
    softStar(cr, cx + 10, cy - 10, 5, 16, 7);
    fillVertical(cr, hex(0xFFF7B0), hex(0xF29A10));
    setColour(cr, INK);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
  } else {  // extra moves: a plus five
    cairo_new_path(cr);
    // The text outline is stroked 6 px first; the fill then covers the inner half, leaving a 3 px
    // ink border.
    textPath(cr, "+5", cx, cy + 14, 40, 3);
    cairo_set_line_width(cr, 6);
    setColour(cr, INK);
    cairo_stroke_preserve(cr);
    fillVertical(cr, WHITE, hex(0xFFE27A));
    cairo_new_path(cr);
  }
}

void puCross(Frame& f) {
  cairo_t* cr = f.cr;
  // Two rounded bars in a frame rotated 45° form an X. The stroke comes before the fill, so the
  // fill covers the inner half of the 5 px stroke and the lines where the bars cross.
  Shape s = [&](cairo_t* c) {
    cairo_save(c);
    cairo_translate(c, f.cx(), f.cy());
    cairo_rotate(c, M_PI / 4);
    roundRect(c, -34, -10, 68, 20, 8);
    roundRect(c, -10, -34, 20, 68, 8);
    cairo_restore(c);
  };
  softShadow(f, s, 2, 3, 3, 0.4);
  s(cr);
  cairo_set_line_width(cr, 5);
  setColour(cr, hex(0x6E0716));
  cairo_stroke_preserve(cr);
  fillVertical(cr, hex(0xFF9A8A), hex(0xD81E2E));
  cairo_new_path(cr);
}

// Tutorial pictures are drawn four times enlarged over the board: soft dark plates where the texts
// go, with a little illustration, so the words read over any background.
void tutorialPlate(cairo_t* cr, double cx, double cy, double w, double h) {
  // The plate is centred on (cx, cy) with 12 px corners and a thin gold edge.
  roundRect(cr, cx - w / 2, cy - h / 2, w, h, 12);
  usePattern(cr, linear(0, cy - h / 2, 0, cy + h / 2, {{0, hex(0x083A52), 0.92}, {1, hex(0x052636), 0.92}}));
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 1.5);
  setColour(cr, GOLD, 0.9);
  cairo_stroke(cr);
}

void rocketTutorial(Frame& f) {
  // Texts at (centre, +280) 630 wide and (centre - 540, -160) 400 wide, a quarter of that here.
  cairo_t* cr = f.cr;
  // Plates are placed relative to the picture centre (240, 135).
  tutorialPlate(cr, 240, 135 + 78, 170, 44);
  tutorialPlate(cr, 240 - 135, 135 - 33, 112, 60);
  // Five pieces in a row merging into rockets.
  for (int i = 0; i < 5; ++i) {
    // Five orange dots from x 58 to 110 in a row, then a short arrow at 124..136 pointing to the
    // rockets.
    double x = 58 + i * 13, y = 150;
    cairo_arc(cr, x, y, 5, 0, TAU);
    fillVertical(cr, hex(0xFFC46B), hex(0xE8641A));
    setColour(cr, INK);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  }
  cairo_move_to(cr, 124, 150);
  cairo_line_to(cr, 136, 150);
  cairo_set_line_width(cr, 2);
  setColour(cr, WHITE);
  cairo_stroke(cr);
  cairo_save(cr);
  // Scaling by 0.35 about (150, 150) reuses fiveBomb's rocket offsets and tilts at a smaller size.
  cairo_translate(cr, 150, 150);
  cairo_scale(cr, 0.35, 0.35);
  rocket(cr, -14, 4, -0.42, hex(0xFF6262));
  rocket(cr, 14, 4, 0.42, hex(0xFFC93C));
  rocket(cr, 0, -1, 0, hex(0xFF8A3D));
  cairo_restore(cr);
}

void level39Tutorial(Frame& f) {
  // Texts at (centre, -120) and (centre, +70), 630 wide.
  cairo_t* cr = f.cr;
  tutorialPlate(cr, 240, 135 - 24, 170, 46);
  tutorialPlate(cr, 240, 135 + 24, 170, 46);
  cairo_save(cr);
  // At 0.4 scale the smasher's 27 px radius becomes 10.8 px, centred at (140, 133) between the two
  // plates.
  cairo_translate(cr, 240 - 100, 135 - 2);
  cairo_scale(cr, 0.4, 0.4);
  // A little colour smasher between the two plates.
  for (int i = 0; i < 6; ++i) {
    static const uint32_t cols[6] = {0xFF4D4D, 0xFF9A2E, 0xFFE03C, 0x4CD964, 0x2FB8FF, 0xA65BFF};
    cairo_move_to(cr, 0, 0);
    cairo_arc(cr, 0, 0, 27, TAU * i / 6, TAU * (i + 1) / 6);
    cairo_close_path(cr);
    setColour(cr, hex(cols[i]));
    cairo_fill(cr);
  }
  cairo_arc(cr, 0, 0, 27, 0, TAU);
  setColour(cr, INK);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  cairo_restore(cr);
}

}  // namespace

// Draws piece kind k (1..23) into a frame; the help pictures and customers reuse it.
void paintPiece(Frame& f, int k) {
  // 9 draws the five bomb and 10 the four bomb. 21–23 draw the stone with 1–3 hits left. Any other
  // k draws nothing.
  switch (k) {
    case 1: pearl(f); break;
    case 2: flower(f); break;
    case 3: heartPiece(f); break;
    case 4: starfish(f); break;
    case 5: leaf(f); break;
    case 6: dropPiece(f); break;
    case 7: iceBlock(f); break;
    case 8: crate(f); break;
    case 9: fiveBomb(f); break;
    case 10: fourBomb(f); break;
    case 11: coconut(f); break;
    case 12: pineapple(f); break;
    case 13: bottle(f); break;
    case 14: fish(f); break;
    case 15: chest(f); break;
    case 16: crab(f); break;
    case 17: scallop(f); break;
    case 18: anchor(f); break;
    case 19: rainbowOrb(f); break;
    case 20: stormOrb(f); break;
    case 21: stone(f, 1); break;
    case 22: stone(f, 2); break;
    case 23: stone(f, 3); break;
    default: break;
  }
}
void paintGround(Frame& f, int g) {  // 1 sand, 2 water, 3 chocolate, 4 moss
  // Each value is tested on its own; values outside 1..4 draw nothing.
  if (g == 1) sandGround(f);
  if (g == 2) waterGround(f);
  if (g == 3) chocGround(f);
  if (g == 4) mossGround(f);
}
void paintCell(Frame& f) { cell(f); }
void paintChain(Frame& f, int dir) { chain(f, dir); }
void paintWall(Frame& f, int side) { bambooWall(f, side); }
void paintStar(Frame& f, bool full) { starImage(f, full); }

void addMatch3Painters(std::vector<Painter>& out) {
  // Each entry pairs an output path with the painter that draws it.
  out.push_back({"match3/cell.png", cell});
  out.push_back({"match3/cellglow.png", cellGlow});
  out.push_back({"match3/water.png", waterGround});
  out.push_back({"match3/sand.png", sandGround});
  out.push_back({"match3/moss.png", mossGround});
  out.push_back({"match3/choc.png", chocGround});
  out.push_back({"match3/chain.png", [](Frame& f) { chain(f, 1); }});
  out.push_back({"match3/chain2.png", [](Frame& f) { chain(f, -1); }});
  for (int k = 1; k <= 23; ++k)
    out.push_back({"match3/item1-" + std::to_string(k) + ".png", [k](Frame& f) { paintPiece(f, k); }});
  for (int k = 1; k <= 8; ++k)
    out.push_back({"match3/arrow" + std::to_string(k) + ".png", [k](Frame& f) { hintArrow(f, k); }});
  for (int k = 1; k <= 4; ++k)
    out.push_back({"match3/side" + std::to_string(k) + ".png", [k](Frame& f) { bambooWall(f, k); }});
  out.push_back({"match3/border.png", [](Frame& f) {
                   // A gold frame 5 px wide with a 2 px white line on top of it.
                   roundRect(f.cr, 3, 3, f.w - 6, f.h - 6, 12);
                   cairo_set_line_width(f.cr, 5);
                   setColour(f.cr, GOLD, 0.9);
                   cairo_stroke_preserve(f.cr);
                   cairo_set_line_width(f.cr, 2);
                   setColour(f.cr, WHITE, 0.8);
                   cairo_stroke(f.cr);
                 }});
  out.push_back({"match3/cellmark.png", [](Frame& f) {
                   // A gold glow and a pale translucent fill marking a cell.
                   softGlow(f, [&](cairo_t* c) { roundRect(c, 6, 6, f.w - 12, f.h - 12, 9); }, 4, GOLD, 0.7);
                   roundRect(f.cr, 5, 5, f.w - 10, f.h - 10, 9);
                   setColour(f.cr, hex(0xFFF3B0), 0.35);
                   cairo_fill_preserve(f.cr);
                   cairo_set_line_width(f.cr, 3);
                   setColour(f.cr, GOLD);
                   cairo_stroke(f.cr);
                 }});
  out.push_back({"match3/silver.png", [](Frame& f) {
                   roundRect(f.cr, 2, 2, f.w - 4, f.h - 4, 9);
                   usePattern(f.cr, linear(0, 0, f.w, f.h, {{0, WHITE, 0.7}, {0.5, hex(0xC8D4E0), 0.5}, {1, hex(0x7A8A9C), 0.6}}));
                   cairo_fill(f.cr);
                 }});
  out.push_back({"match3/shadow.png", [](Frame& f) {
                   // An oval shadow offset 2 px right and 6 px down, fading from 0.45 ink to
                   // nothing.
                   ellipse(f.cr, f.cx() + 2, f.cy() + 6, 28, 24);
                   usePattern(f.cr, radial(f.cx() + 2, f.cy() + 6, 0, 28, {{0, INK, 0.45}, {1, INK, 0}}));
                   cairo_fill(f.cr);
                 }});
  out.push_back({"match3/cellmask.png", [](Frame& f) {
                   // Same rounded rectangle as the cell background (inset 1.5, radius 9) but solid
                   // white, so it matches the cell's outline exactly.
                   roundRect(f.cr, 1.5, 1.5, f.w - 3, f.h - 3, 9);
                   setColour(f.cr, WHITE);
                   cairo_fill(f.cr);
                 }});
  out.push_back({"game/uileft-match3.png", [](Frame& f) { topPanel(f, true); }});
  out.push_back({"game/uiright-match3.png", [](Frame& f) { topPanel(f, false); }});
  out.push_back({"game/uicollect-match3.png", collectSign});
  out.push_back({"game/movesbar.png", movesBar});
  out.push_back({"game/starempty.png", [](Frame& f) { starImage(f, false); }});
  out.push_back({"game/starfull.png", [](Frame& f) { starImage(f, true); }});
  // A narrow rounded vertical bar running the frame's height.
  out.push_back({"game/cardline.png", [](Frame& f) {
                   roundRect(f.cr, 3, 2, 6, f.h - 4, 3);
                   fillVertical(f.cr, WHITE, hex(0xBFEAF2));
                   setColour(f.cr, INK);
                   cairo_set_line_width(f.cr, 1.5);
                   cairo_stroke(f.cr);
                 }});
  out.push_back({"game/coin.png", coin});
  out.push_back({"game/rockettut.png", rocketTutorial});
  out.push_back({"game/level39tut.png", level39Tutorial});
  out.push_back({"pu/cross.png", puCross});
  for (int i = 1; i <= 4; ++i)
    out.push_back({"pu/pu" + std::to_string(i) + "/pu.png", [i](Frame& f) { powerUp(f, i); }});
}

}  // namespace ig
