// Palmora image generator: the interface (popup panels, dimming tiles, buttons, options controls,
// player list bars, name field, counters, help arrow, pearl, the 3 x 3 help board and the help
// explanation pictures).
//
// Panels are deep lagoon blue with a sandy gold rim, because the dialog texts are light (white and
// pale orange with a dark shadow). Buttons are glossy pills whose labels are white: turquoise for the
// usual choice, coral for the weighty one, sunset orange for Play.
//
// [SECTION] Panels and dimming
// [SECTION] Buttons
// [SECTION] Controls and small pieces
// [SECTION] Help pictures
#include <cmath>
#include <string>

#include "draw.h"

namespace ig {
namespace {

// Builds the painters for the game's interface pictures, each drawing with cairo into a Frame's
// context, and addUiPainters pairs each painter with the image path it produces. Most shapes are
// built once as a Shape lambda, so one outline can go to softShadow or softGlow and then be filled
// and stroked without being written twice. labelPlate, focusFrame and deviceGlyph read f.index to
// choose which slice or glyph of a larger layout lands in the frame. The help pictures compose
// smaller cells through paired subFrame and endSubFrame calls, painting the cell, ground, piece
// and chain in that order.
constexpr double TAU = 2 * M_PI;
using Shape = std::function<void(cairo_t*)>;

// ---------------------------------------------------------------------------------------------------
// [SECTION] Panels and dimming
// ---------------------------------------------------------------------------------------------------
void palmLeaf(cairo_t* cr, double x, double y, double len, double angle, Rgb c) {
  // Everything below is in leaf space: x runs along the rib from the base at 0 to the tip at len,
  // rotated by angle about (x, y); the restore at the end undoes the transform.
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_rotate(cr, angle);
  // Rib, then leaflets on both sides.
  for (int i = 1; i <= 9; ++i) {
    // Leaflet width follows a sine over the rib, widest at the middle and never below 4; for len
    // 120 at i = 5, t = 0.5, px = 60 and w = 120 * 0.28 * 1 + 4 = 37.6.
    double t = i / 10.0, px = len * t, w = len * 0.28 * std::sin(t * M_PI) + 4;
    // s = -1 then 1 mirrors each leaflet to both sides of the rib; all eighteen leaflets gather in
    // one path and are filled together.
    for (int s = -1; s <= 1; s += 2) {
      cairo_move_to(cr, px - 4, 0);
      cairo_curve_to(cr, px + 2, s * w * 0.5, px + 8, s * w * 0.9, px + 14, s * w);
      cairo_curve_to(cr, px + 10, s * w * 0.6, px + 6, s * w * 0.2, px + 4, 0);
      cairo_close_path(cr);
    }
  }
  // The gradient runs diagonally from the base to the tip, lighter at the base and darker toward
  // the tip.
  usePattern(cr, linear(0, -len * 0.3, len, len * 0.3, {{0, lighten(c, 0.3)}, {1, darken(c, 0.25)}}));
  // fill_preserve keeps the leaflet path so the following stroke outlines the same shapes.
  cairo_fill_preserve(cr);
  setColour(cr, darken(c, 0.55), 0.8);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  // The rib is drawn last, as its own path, so it lies over the leaflets.
  cairo_move_to(cr, 0, 0);
  cairo_curve_to(cr, len * 0.3, -3, len * 0.7, -2, len, 2);
  cairo_set_line_width(cr, 3);
  setColour(cr, darken(c, 0.5));
  cairo_stroke(cr);
  cairo_restore(cr);
}

// A dialog panel: rim and body fill the frame less a margin for the shadow. titleY > 0 adds a ribbon
// band for a title centred there.
void panel(Frame& f, double titleY, double titleW) {
  cairo_t* cr = f.cr;
  // The frame keeps an 18 px margin at left, right and top and 22 px at the bottom, leaving room
  // for the shadow; the radius 36 is shared by rim and body.
  double x = 18, y = 18, w = f.w - 36, h = f.h - 40, r = 36;
  Shape outer = [&](cairo_t* c) { roundRect(c, x, y, w, h, r); };
  // The shadow is painted before the rim, so the rim covers all of it except what spills outside
  // the outline.
  softShadow(f, outer, 0, 10, 12, 0.55);
  outer(cr);
  usePattern(cr, linear(0, y, 0, y + h, {{0, hex(0xFFE9B0)}, {0.5, hex(0xE9B864)}, {1, hex(0xB57E34)}}));
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 3);
  setColour(cr, INK);
  cairo_stroke(cr);
  // Body: deep lagoon, light from the top left.
  double b = 14;
  // The body sits 14 px inside the rim; its radius shrinks by 0.7 of that inset (36 becomes 26.2),
  // so the rim band stays a similar width around the corners.
  roundRect(cr, x + b, y + b, w - 2 * b, h - 2 * b, r - b * 0.7);
  // Radial centre near the top left at 30% across and 15% down; the outer radius is 95% of the
  // longer side, so the darkest stop reaches past the far corner.
  usePattern(cr, radial(x + w * 0.3, y + h * 0.15, 10, std::max(w, h) * 0.95,
                        {{0, hex(0x177C93)}, {0.45, hex(0x0C5570)}, {1, hex(0x062F44)}}));
  cairo_fill_preserve(cr);
  cairo_save(cr);
  // clip_preserve limits the wave lines to the body and keeps the body path for the stroke after
  // the restore.
  cairo_clip_preserve(cr);
  // Gentle wave lines in the body.
  for (double wy = y + 60; wy < y + h; wy += 46) {
    // new_path is needed because the preserved body path would otherwise join the first wave.
    cairo_new_path(cr);
    for (double wx = x; wx <= x + w; wx += 8) {
      double yy = wy + 5 * std::sin((wx + wy * 0.7) * 0.02);
      if (wx == x) cairo_move_to(cr, wx, yy);
      else cairo_line_to(cr, wx, yy);
    }
    cairo_set_line_width(cr, 2);
    setColour(cr, WHITE, 0.035);
    cairo_stroke(cr);
  }
  // Restoring drops the clip; the body path, which is not part of the saved state, is still
  // current and gets the dark outline below.
  cairo_restore(cr);
  cairo_set_line_width(cr, 3);
  setColour(cr, hex(0x5A3A14));
  cairo_stroke(cr);
  roundRect(cr, x + b + 4, y + b + 4, w - 2 * b - 8, h - 2 * b - 8, r - b);
  cairo_set_line_width(cr, 1.5);
  setColour(cr, hex(0x8FE8F5), 0.3);
  cairo_stroke(cr);
  // Sheen along the rim's top.
  roundRect(cr, x + 6, y + 4, w - 12, 14, 7);
  setColour(cr, WHITE, 0.3);
  cairo_fill(cr);
  if (titleY > 0) {
    // The band is titleW wide plus 30 px wings on each side, 70 px tall and centred on titleY; the
    // wings end in notches cut 12 px in at about mid-height.
    double bw = titleW, bh = 70, bx = f.cx() - bw / 2, by = titleY - bh / 2;
    Shape band = [&](cairo_t* c) {
      cairo_move_to(c, bx - 30, by + 8);
      cairo_line_to(c, bx + bw + 30, by + 8);
      cairo_line_to(c, bx + bw + 12, by + bh / 2 + 4);
      cairo_line_to(c, bx + bw + 30, by + bh);
      cairo_line_to(c, bx - 30, by + bh);
      cairo_line_to(c, bx - 12, by + bh / 2 + 4);
      cairo_close_path(c);
    };
    // The band gets its own smaller shadow so it stands above the panel body.
    softShadow(f, band, 0, 4, 5, 0.4);
    band(cr);
    fillVertical(cr, hex(0xFF9A70), hex(0xD8452E));
    setColour(cr, INK);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    // A pale sheen along the band's top, 20 px beyond its straight part on each side.
    roundRect(cr, bx - 20, by + 12, bw + 40, 12, 6);
    setColour(cr, WHITE, 0.25);
    cairo_fill(cr);
  }
  // Palm leaves peek over the top corners.
  palmLeaf(cr, x + 6, y + 26, 120, -0.35, PALM);
  palmLeaf(cr, x + 10, y + 30, 95, 0.25, PALM_DARK);
  palmLeaf(cr, x + w - 6, y + 26, 120, M_PI + 0.35, PALM);
  palmLeaf(cr, x + w - 10, y + 30, 95, M_PI - 0.25, PALM_DARK);
  // A hibiscus where the leaves meet.
  for (double hx : {x + 18, x + w - 18}) {
    // Five petals, one every fifth of a turn, starting straight up (-M_PI / 2), each a 9 px circle
    // set 9 px from the flower centre.
    for (int i = 0; i < 5; ++i) {
      double a = TAU * i / 5 - M_PI / 2;
      // new_path keeps cairo_arc inside ellipse from joining a line from the previous petal.
      cairo_new_path(cr);
      ellipse(cr, hx + std::cos(a) * 9, y + 22 + std::sin(a) * 9, 9, 9);
      usePattern(cr, radial(hx, y + 22, 2, 18, {{0, hex(0xFFD0D8)}, {1, CORAL}}));
      cairo_fill(cr);
    }
    // The gold centre is drawn after all petals so it lies on top.
    cairo_arc(cr, hx, y + 22, 4, 0, TAU);
    setColour(cr, GOLD);
    cairo_fill(cr);
  }
}

// hole = false gives an even dark wash over the whole frame; hole = true gives the same darkness
// only at the rim of a radial spotlight.
void blackTile(Frame& f, bool hole) {
  cairo_t* cr = f.cr;
  // a is the shared darkness; both variants end at this alpha.
  const double a = 0.62;
  Rgb c = hex(0x021018);
  if (!hole) {
    cairo_rectangle(cr, 0, 0, f.w, f.h);
    setColour(cr, c, a);
    cairo_fill(cr);
    return;
  }
  // The spotlight: clear in the middle, the tile's darkness at its edge, so the nine tiles join.
  cairo_rectangle(cr, 0, 0, f.w, f.h);
  // Fully clear inside radius 70, half darkness at the midpoint radius 133, and the full 0.62 at
  // radius 196 and beyond.
  usePattern(cr, radial(f.cx(), f.cy(), 70, 196, {{0, c, 0}, {0.5, c, a * 0.5}, {1, c, a}}));
  cairo_fill(cr);
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Buttons
// ---------------------------------------------------------------------------------------------------
void pill(Frame& f, Rgb top, Rgb bottom, double inset = 6) {
  cairo_t* cr = f.cr;
  // The pill sits 2 px above centre: with inset 6 in a 48 px high frame, y = 4, h = 36 and 8 px
  // stay free below.
  double x = inset, y = inset - 2, w = f.w - 2 * inset, h = f.h - 2 * inset;
  // Radius h / 2 makes the ends full semicircles.
  Shape s = [&](cairo_t* c) { roundRect(c, x, y, w, h, h / 2); };
  softShadow(f, s, 0, 3, 3, 0.5);
  s(cr);
  // Three stops: a lightened top, the plain top colour at the middle, then bottom.
  usePattern(cr, linear(0, y, 0, y + h, {{0, lighten(top, 0.25)}, {0.5, top}, {1, bottom}}));
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 2.5);
  setColour(cr, INK);
  cairo_stroke(cr);
  // Inner rim lit from above, shade below.
  roundRect(cr, x + 3, y + 3, w - 6, h - 6, (h - 6) / 2);
  cairo_set_line_width(cr, 2);
  usePattern(cr, linear(0, y, 0, y + h, {{0, WHITE, 0.7}, {0.5, WHITE, 0.1}, {1, BLACK, 0.2}}));
  cairo_stroke(cr);
  // The gloss cap starts 0.3 h in from each end and is 0.36 h tall; for h = 36 that is 10.8 px in
  // and 12.96 px tall.
  roundRect(cr, x + h * 0.3, y + 5, w - h * 0.6, h * 0.36, h * 0.18);
  usePattern(cr, linear(0, y + 5, 0, y + 5 + h * 0.36, {{0, WHITE, 0.55}, {1, WHITE, 0.08}}));
  cairo_fill(cr);
}

// A round glossy button; the circle's radius is half the frame width less 7, for example 41 in a
// 96 px frame.
void roundButton(Frame& f, Rgb top, Rgb bottom) {
  cairo_t* cr = f.cr;
  double r = f.w * 0.5 - 7;
  // The circle is raised 1 px; painters that draw icons on it use f.cy() - 1 to stay centred on
  // it.
  Shape s = [&](cairo_t* c) { cairo_arc(c, f.cx(), f.cy() - 1, r, 0, TAU); };
  softShadow(f, s, 0, 3, 3, 0.5);
  s(cr);
  usePattern(cr, linear(0, f.cy() - r, 0, f.cy() + r, {{0, lighten(top, 0.25)}, {0.5, top}, {1, bottom}}));
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 2.5);
  setColour(cr, INK);
  cairo_stroke(cr);
  // Clears the stroked path so the ellipse starts fresh.
  cairo_new_path(cr);
  // The highlight is an ellipse in the upper part, nudged slightly left, fading to almost clear by
  // the button's middle height.
  ellipse(cr, f.cx() - r * 0.1, f.cy() - r * 0.45, r * 0.62, r * 0.36);
  usePattern(cr, linear(0, f.cy() - r, 0, f.cy(), {{0, WHITE, 0.6}, {1, WHITE, 0.05}}));
  cairo_fill(cr);
}

void iconStroke(cairo_t* cr, double w = 7) {
  cairo_set_line_width(cr, w + 4);
  setColour(cr, INK);
  cairo_stroke_preserve(cr);
  cairo_set_line_width(cr, w);
  setColour(cr, WHITE);
  cairo_stroke(cr);
}

// Outlines and fills the current path; the 4 px stroke comes first so the fill covers its inner
// half, leaving a 2 px outline outside the shape.
void iconFill(cairo_t* cr, Rgb c = WHITE) {
  cairo_set_line_width(cr, 4);
  setColour(cr, INK);
  cairo_stroke_preserve(cr);
  setColour(cr, c);
  cairo_fill(cr);
}

// An arrow of size s centred on (cx, cy), pointing right for dir = 1 and mirrored to the left for
// dir = -1.
void arrowIcon(cairo_t* cr, double cx, double cy, double s, int dir) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  // Scaling x by dir mirrors the outline; the path keeps its device-space points after the restore
  // below, since cairo does not save the path with the state.
  cairo_scale(cr, dir, 1);
  // The tail is at -0.45 s and the tip at 0.5 s; the shaft is 0.36 s thick and the head 0.96 s;
  // for s = 44 the tip lies 22 px from cx.
  cairo_move_to(cr, -s * 0.45, -s * 0.18);
  cairo_line_to(cr, s * 0.02, -s * 0.18);
  cairo_line_to(cr, s * 0.02, -s * 0.48);
  cairo_line_to(cr, s * 0.5, 0);
  cairo_line_to(cr, s * 0.02, s * 0.48);
  cairo_line_to(cr, s * 0.02, s * 0.18);
  cairo_line_to(cr, -s * 0.45, s * 0.18);
  cairo_close_path(cr);
  cairo_restore(cr);
  iconFill(cr);
}

// A hammer tilted by -0.7 rad; the handle is filled first so the head, painted after, covers its
// top end.
void hammerIcon(cairo_t* cr, double cx, double cy, double s) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, -0.7);
  // The handle runs from -0.15 s to 0.47 s along the tilted axis, 0.14 s wide.
  roundRect(cr, -s * 0.07, -s * 0.15, s * 0.14, s * 0.62, s * 0.05);
  iconFill(cr, hex(0xE8A862));
  // The head spans -0.40 s to -0.14 s, overlapping the handle's top by 0.01 s so no gap shows
  // between them.
  roundRect(cr, -s * 0.32, -s * 0.40, s * 0.64, s * 0.26, s * 0.06);
  iconFill(cr, hex(0xDDE4EC));
  cairo_restore(cr);
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Controls and small pieces
// ---------------------------------------------------------------------------------------------------
void ribbonBanner(Frame& f) {
  cairo_t* cr = f.cr;
  double w = f.w;
  // Folded tails behind the banner.
  for (int s = -1; s <= 1; s += 2) {
    // ex is the outer end of each tail, 10 px from the frame edge; ix the inner end, 110 px in,
    // hidden under the band.
    double ex = s < 0 ? 10 : w - 10, ix = s < 0 ? 110 : w - 110;
    Shape tail = [&](cairo_t* c) {
      cairo_move_to(c, ix, 48);
      cairo_line_to(c, ex, 48);
      cairo_line_to(c, ex - s * -40, 83);
      cairo_line_to(c, ex, 118);
      cairo_line_to(c, ix, 118);
      cairo_close_path(c);
    };
    // Each tail gets its own shadow and is filled before the band, so the band covers the tails'
    // inner ends.
    softShadow(f, tail, 0, 4, 5, 0.4);
    tail(cr);
    fillVertical(cr, hex(0xD8452E), hex(0x8A1E14));
    setColour(cr, INK);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
  }
  // The band runs from x 70 to w - 70, y 22 to 106, with top and bottom bowed upward by curves.
  Shape band = [&](cairo_t* c) {
    cairo_move_to(c, 70, 22);
    cairo_curve_to(c, w * 0.35, 8, w * 0.65, 8, w - 70, 22);
    cairo_line_to(c, w - 70, 106);
    cairo_curve_to(c, w * 0.65, 92, w * 0.35, 92, 70, 106);
    cairo_close_path(c);
  };
  softShadow(f, band, 0, 6, 7, 0.5);
  band(cr);
  fillVertical(cr, hex(0xFFA070), hex(0xE04A30));
  setColour(cr, INK);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  // The gloss is clipped to the band and fades over its top 40 px.
  cairo_save(cr);
  band(cr);
  cairo_clip(cr);
  cairo_rectangle(cr, 0, 0, w, 40);
  usePattern(cr, linear(0, 10, 0, 44, {{0, WHITE, 0.4}, {1, WHITE, 0}}));
  cairo_fill(cr);
  // Stitched edges.
  cairo_move_to(cr, 80, 32);
  cairo_curve_to(cr, w * 0.35, 19, w * 0.65, 19, w - 80, 32);
  cairo_move_to(cr, 80, 96);
  cairo_curve_to(cr, w * 0.35, 83, w * 0.65, 83, w - 80, 96);
  double dash[2] = {10, 7};
  cairo_set_dash(cr, dash, 2, 0);
  cairo_set_line_width(cr, 2);
  setColour(cr, hex(0xFFE2C8), 0.8);
  cairo_stroke(cr);
  // The dash is switched off before more strokes follow.
  cairo_set_dash(cr, nullptr, 0, 0);
  cairo_restore(cr);
  // Stars at the ends.
  for (double sx : {110.0, w - 110}) {
    softStar(cr, sx, 62, 5, 18, 8);
    fillVertical(cr, hex(0xFFF7B0), hex(0xF29A10));
    setColour(cr, INK);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
  }
}

// A pill bar for the player list; selected swaps the teal face for a warm one and adds a star.
void playerBar(Frame& f, bool selected) {
  cairo_t* cr = f.cr;
  double x = 6, y = 5, w = f.w - 12, h = f.h - 12;
  Shape s = [&](cairo_t* c) { roundRect(c, x, y, w, h, h / 2); };
  softShadow(f, s, 0, 3, 3, 0.4);
  s(cr);
  // Unselected bars are filled at 0.9 alpha and rimmed with a pale line at half alpha; selected
  // bars are opaque with an INK rim.
  if (selected) usePattern(cr, linear(0, y, 0, y + h, {{0, hex(0xFFB15A)}, {1, hex(0xD8602A)}}));
  else usePattern(cr, linear(0, y, 0, y + h, {{0, hex(0x1C7890), 0.9}, {1, hex(0x0A4258), 0.9}}));
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 2.5);
  setColour(cr, selected ? INK : hex(0x8FE8F5), selected ? 1 : 0.5);
  cairo_stroke(cr);
  // The gloss strip is brighter when selected (0.35 against 0.12).
  roundRect(cr, x + h * 0.3, y + 4, w - h * 0.6, h * 0.35, h * 0.17);
  setColour(cr, WHITE, selected ? 0.35 : 0.12);
  cairo_fill(cr);
  if (selected) {
    // The star sits 24 px in from the bar's right end, on its vertical middle.
    softStar(cr, x + w - 24, y + h / 2, 5, 12, 5.5);
    fillVertical(cr, hex(0xFFF7B0), hex(0xF2C010));
    setColour(cr, INK);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
  }
}

void nameField(Frame& f) {
  cairo_t* cr = f.cr;
  // A framed text field: a gold rim shape, then a dark well 7 px inside it.
  double x = 8, y = 6, w = f.w - 16, h = f.h - 14;
  Shape s = [&](cairo_t* c) { roundRect(c, x, y, w, h, 16); };
  softShadow(f, s, 0, 3, 3, 0.4);
  s(cr);
  usePattern(cr, linear(0, y, 0, y + h, {{0, hex(0xE9B864)}, {1, hex(0xB57E34)}}));
  cairo_fill_preserve(cr);
  setColour(cr, INK);
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  roundRect(cr, x + 7, y + 7, w - 14, h - 14, 11);
  usePattern(cr, linear(0, y, 0, y + h, {{0, hex(0x042230)}, {1, hex(0x0C5570)}}));
  cairo_fill(cr);
  // A pencil at the right end.
  cairo_save(cr);
  cairo_translate(cr, x + w - 36, y + h / 2);
  cairo_rotate(cr, -0.8);
  roundRect(cr, -5, -14, 10, 24, 2);
  fillVertical(cr, GOLD, SUNSET);
  cairo_move_to(cr, -5, 10);
  cairo_line_to(cr, 0, 18);
  cairo_line_to(cr, 5, 10);
  cairo_close_path(cr);
  setColour(cr, SAND);
  cairo_fill(cr);
  cairo_restore(cr);
}

void optionsTrack(Frame& f) {
  cairo_t* cr = f.cr;
  // The track is 18 px tall, centred on f.cy(), and has no shadow.
  double y = f.cy() - 9, h = 18;
  Shape s = [&](cairo_t* c) { roundRect(c, 8, y, f.w - 16, h, h / 2); };
  s(cr);
  usePattern(cr, linear(0, y, 0, y + h, {{0, hex(0x021A24)}, {1, hex(0x1C7890)}}));
  cairo_fill_preserve(cr);
  setColour(cr, hex(0xFFE2A8), 0.9);
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  // Eleven ticks spaced evenly from x = 30 to f.w - 30; with f.w = 460 they fall every 40 px. All
  // are stroked at once after the loop.
  for (int i = 0; i <= 10; ++i) {  // tick marks
    double x = 30 + (f.w - 60) * i / 10.0;
    cairo_move_to(cr, x, y + 5);
    cairo_line_to(cr, x, y + h - 5);
  }
  cairo_set_line_width(cr, 1.5);
  setColour(cr, WHITE, 0.25);
  cairo_stroke(cr);
}

void checkBox(Frame& f) {
  cairo_t* cr = f.cr;
  // The box is 10 px in from the left, 9 from the top, and leaves 10 at the right and 11 at the
  // bottom.
  Shape s = [&](cairo_t* c) { roundRect(c, 10, 9, f.w - 20, f.h - 20, 10); };
  softShadow(f, s, 0, 2, 3, 0.4);
  s(cr);
  // The gradient's end y = f.h - 11 matches the box bottom, so the gradient spans the box exactly.
  usePattern(cr, linear(0, 9, 0, f.h - 11, {{0, hex(0x042230)}, {1, hex(0x0E5A70)}}));
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 3);
  setColour(cr, hex(0xFFE2A8));
  cairo_stroke(cr);
}

// A check mark in fixed coordinates (x 14 to 52, y 13 to 45), whatever the frame size.
void tick(Frame& f) {
  cairo_t* cr = f.cr;
  Shape s = [&](cairo_t* c) {
    cairo_move_to(c, 14, 32);
    cairo_line_to(c, 27, 45);
    cairo_line_to(c, 52, 13);
  };
  // Round caps and joins matter because the mark is stroked twice: first 13 px dark, then 8 px
  // with the gradient, leaving a 2.5 px dark border all round.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  s(cr);
  cairo_set_line_width(cr, 13);
  setColour(cr, INK);
  cairo_stroke(cr);
  s(cr);
  cairo_set_line_width(cr, 8);
  usePattern(cr, linear(0, 10, 0, 46, {{0, hex(0xC8FF8A)}, {1, hex(0x2E9A2E)}}));
  cairo_stroke(cr);
}

// The plate that texts over busy or pale pictures stand on (the moves count, the pace, the menu's
// greeting): the counters' dark teal inlay with its golden rim, cut into a left cap, a middle slice
// the game stretches to the text's width, and a right cap.
void labelPlate(Frame& f) {
  cairo_t* cr = f.cr;
  cairo_save(cr);
  // Each frame is one third of a plate 3 * f.w wide; shifting by f.w * f.index shows index 0 as
  // the left cap, 1 as the middle and 2 as the right cap. With f.w = 40 and index 1 the frame
  // shows plate x 40 to 80.
  cairo_translate(cr, -double(f.w * f.index), 0);
  const double w = 3.0 * f.w, h = f.h;
  // The end radius is (h - 4) / 2, so each curve ends at x = h / 2; the middle slice is straight
  // only while f.h is at most 2 * f.w.
  roundRect(cr, 2, 2, w - 4, h - 4, (h - 4) / 2);
  usePattern(cr, linear(0, 2, 0, h - 2, {{0, hex(0x0B4152)}, {1, hex(0x06303F)}}));
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 2.5);
  setColour(cr, hex(0xFFE2A8), 0.85);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void counterBadge(Frame& f) {
  // A circle of radius f.w / 2 - 4, reused for the shadow and the painted badge.
  Shape s = [&](cairo_t* c) { cairo_arc(c, f.cx(), f.cy(), f.w * 0.5 - 4, 0, TAU); };
  softShadow(f, s, 0, 2, 2, 0.45);
  cairo_t* cr = f.cr;
  s(cr);
  fillVertical(cr, hex(0xFF8A8A), hex(0xD81E2E));
  cairo_set_line_width(cr, 3);
  setColour(cr, WHITE);
  // Both strokes follow the same path: a 3 px white ring and a 1.2 px INK line along its middle.
  cairo_stroke_preserve(cr);
  cairo_set_line_width(cr, 1.2);
  setColour(cr, INK);
  cairo_stroke(cr);
}

// A downward arrow: a 48 px wide shaft from y 8 to 110 and a 104 px head tapering to its tip at y
// 188.
void helpArrow(Frame& f) {
  cairo_t* cr = f.cr;
  double cx = f.cx();
  Shape s = [&](cairo_t* c) {
    cairo_move_to(c, cx - 24, 8);
    cairo_line_to(c, cx + 24, 8);
    cairo_line_to(c, cx + 24, 110);
    cairo_line_to(c, cx + 52, 110);
    cairo_line_to(c, cx, 188);
    cairo_line_to(c, cx - 52, 110);
    cairo_line_to(c, cx - 24, 110);
    cairo_close_path(c);
  };
  // The glow is painted first, from the same outline, so the arrow body covers its inner part.
  softGlow(f, s, 8, GOLD, 0.7);
  s(cr);
  usePattern(cr, linear(0, 0, 0, f.h, {{0, hex(0xFFF7B0)}, {0.6, hex(0xFFC93C)}, {1, hex(0xF27A10)}}));
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 4);
  setColour(cr, INK);
  // stroke_preserve keeps the outline for gloss; new_path then drops it so later drawing starts
  // clean.
  cairo_stroke_preserve(cr);
  gloss(cr, 0.5);
  cairo_new_path(cr);
}

// A board of 3 x 3 cells on a rounded gold plate.
void niner(Frame& f) {
  cairo_t* cr = f.cr;
  Shape s = [&](cairo_t* c) { roundRect(c, 4, 4, f.w - 8, f.h - 8, 20); };
  softShadow(f, s, 0, 4, 5, 0.5);
  s(cr);
  fillVertical(cr, hex(0xE9B864), hex(0xA86E2A));
  setColour(cr, INK);
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  // Cells are 72 px, so the grid is 216 px wide, centred on f.cx(), f.cy(): offsets -108, -36 and
  // 36 for columns and rows 0, 1 and 2.
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      // Each subFrame is closed by its endSubFrame before the next opens.
      Frame sub = subFrame(f, f.cx() - 108 + 72 * c, f.cy() - 108 + 72 * r, 72, 72);
      paintCell(sub);
      endSubFrame(sub);
    }
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Help pictures
// ---------------------------------------------------------------------------------------------------
// A small tile with a ground and/or piece, s the scale of a 72 cell.
void tile(Frame& f, double cx, double cy, double s, int ground, int piece, int chainDir = 0) {
  // The scaled cell is 72 * s wide, so subtracting 36 * s places its middle on (cx, cy); s = 0.62
  // gives a 44.64 px cell.
  Frame sub = subFrame(f, cx - 36 * s, cy - 36 * s, 72, 72, s);
  paintCell(sub);
  // Layers go cell, ground, piece, chain; a zero ground, piece or chainDir skips that layer.
  if (ground) paintGround(sub, ground);
  if (piece) paintPiece(sub, piece);
  if (chainDir) {
    cairo_save(sub.cr);
    // The chain is painted in a 76 px frame moved 2 px up and left, so it overhangs the 72 px cell
    // by 2 px on every side.
    cairo_translate(sub.cr, -2, -2);
    Frame c = sub;
    c.w = c.h = 76;
    paintChain(c, chainDir);
    cairo_restore(sub.cr);
  }
  endSubFrame(sub);
}

// A right-pointing arrow centred on (cx, cy): shaft 16 px thick, head 36 px tall, 46 px from tail
// to tip.
void explainArrow(cairo_t* cr, double cx, double cy) {
  cairo_move_to(cr, cx - 22, cy - 8);
  cairo_line_to(cr, cx + 4, cy - 8);
  cairo_line_to(cr, cx + 4, cy - 18);
  cairo_line_to(cr, cx + 24, cy);
  cairo_line_to(cr, cx + 4, cy + 18);
  cairo_line_to(cr, cx + 4, cy + 8);
  cairo_line_to(cr, cx - 22, cy + 8);
  cairo_close_path(cr);
  cairo_set_line_width(cr, 3);
  setColour(cr, INK);
  // The outline is stroked before the fill, so the fill covers its inner half.
  cairo_stroke_preserve(cr);
  fillVertical(cr, hex(0xFFF7B0), hex(0xFFB12E));
  cairo_new_path(cr);
}

void explainPlate(Frame& f) {
  cairo_t* cr = f.cr;
  roundRect(cr, 4, 4, f.w - 8, f.h - 8, 18);
  // The plate is filled at 0.75 alpha, so the picture behind it shows through faintly.
  usePattern(cr, linear(0, 0, 0, f.h, {{0, hex(0x0C5570), 0.75}, {1, hex(0x062F44), 0.75}}));
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 2);
  setColour(cr, hex(0xFFE2A8), 0.7);
  cairo_stroke(cr);
}

// Before and after: a group of three clears the ground (or breaks the obstacle) beside it.
void explainGround(Frame& f, int ground, int obstacle, int chainDir) {
  explainPlate(f);
  // Tiles are at scale 0.62, so step = 44.64 px is both the column spacing and the offset between
  // the two rows around y.
  double s = 0.62, step = 72 * s, y = f.cy();
  // Before: three hearts in a row, the middle one on the ground (or under the chain, next to the crate).
  double x0 = 40;
  // Columns of the before half start at x0 = 40: 40, 84.64 and 129.28. Ground and chain go only
  // under the middle tile of the upper row.
  for (int i = 0; i < 3; ++i) {
    int g = (i == 1) ? ground : 0;
    tile(f, x0 + i * step, y - step / 2, s, g, 3, (i == 1) ? chainDir : 0);
    // The lower row holds the obstacle in the middle between pieces 4 when one is given; otherwise
    // it alternates pieces 4, 5, 4.
    tile(f, x0 + i * step, y + step / 2, s, 0, obstacle ? (i == 1 ? obstacle : 4) : 4 + (i % 2));
  }
  explainArrow(f.cr, f.cx(), y);
  // The after half mirrors the before half: its last column lands at f.w - 40.
  double x1 = f.w - 40 - 2 * step;
  for (int i = 0; i < 3; ++i) {
    // The upper row is empty after the change, with no ground, piece or chain.
    tile(f, x1 + i * step, y - step / 2, s, 0, 0);
    // Only the obstacle's tile empties; without an obstacle the lower row matches the before half.
    tile(f, x1 + i * step, y + step / 2, s, 0, obstacle ? (i == 1 ? 0 : 4) : 4 + (i % 2));
  }
  // Sparkles over the cleared row.
  for (int i = 0; i < 3; ++i) {
    // One sparkle on each emptied upper tile's centre.
    double sx = x1 + i * step, sy = y - step / 2;
    star(f.cr, sx, sy, 4, 10, 2.5, -90);
    setColour(f.cr, WHITE, 0.95);
    cairo_fill(f.cr);
  }
}

// Spreading: water or chocolate creeps onto a neighbour when no group touches it.
void explainSpread(Frame& f, int ground) {
  explainPlate(f);
  double s = 0.62, step = 72 * s, y = f.cy();
  double x0 = 40;
  // Before: ground only under the first upper tile; pieces 1, 2, 3 above and 4, 5, 4 below.
  for (int i = 0; i < 3; ++i) {
    tile(f, x0 + i * step, y - step / 2, s, i == 0 ? ground : 0, 1 + i);
    tile(f, x0 + i * step, y + step / 2, s, 0, 4 + i % 2);
  }
  explainArrow(f.cr, f.cx(), y);
  double x1 = f.w - 40 - 2 * step;
  for (int i = 0; i < 3; ++i) {
    // After: the ground has also reached the second upper tile and the first lower tile, while
    // every piece stays where it was.
    tile(f, x1 + i * step, y - step / 2, s, i <= 1 ? ground : 0, 1 + i);
    tile(f, x1 + i * step, y + step / 2, s, i == 0 ? ground : 0, 4 + i % 2);
  }
}

void explainMoves(Frame& f) {
  explainPlate(f);
  cairo_t* cr = f.cr;
  // A little moves bar with its three star markers.
  double x = 40, y = 70, w = f.w - 80, h = 34;
  roundRect(cr, x, y, w, h, h / 2);
  usePattern(cr, linear(0, y, 0, y + h, {{0, hex(0x06303F)}, {1, hex(0x0E5A70)}}));
  cairo_fill_preserve(cr);
  setColour(cr, hex(0xFFE2A8));
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  // As in a level: the moves used eat the bar from the left (here 7 of 20); a star whose marker the
  // bar's end has passed is lost. The help book writes the moves each marker keeps under its star.
  const double used = 0.35;
  // The remaining part starts at the used fraction of the inner width (w - 8); with used = 0.35
  // and w = 380 it starts 130.2 px past x + 4.
  roundRect(cr, x + 4 + (w - 8) * used, y + 4, (w - 8) * (1 - used), h - 8, (h - 8) / 2);
  // A horizontal gradient across the whole bar, so the colour seen depends on how far the
  // remaining part reaches.
  usePattern(cr, linear(x, 0, x + w, 0, {{0, hex(0xFF6262)}, {0.5, hex(0xFFD23F)}, {1, hex(0x7BE05A)}}));
  cairo_fill(cr);
  for (double k : {0.2, 0.5, 1.0}) {
    // The marker for k = 1.0 is pulled in to 98.5% so it stays over the bar's rounded end.
    double mx = x + w * (k == 1.0 ? 0.985 : k);
    roundRect(cr, mx - 3, y - 8, 6, h + 16, 3);
    setColour(cr, WHITE);
    cairo_fill_preserve(cr);
    setColour(cr, INK);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    // A 64 px star frame scaled 0.7 is 44.8 px wide; starting at mx - 22 centres it under the
    // marker.
    Frame sub = subFrame(f, mx - 22, y + h + 6, 64, 64, 0.7);
    // Only the 0.2 marker lies before the bar's start at 0.35, so it gets the false star and the
    // other two get true.
    paintStar(sub, k > 0.3);
    endSubFrame(sub);
  }
  // A hand-drawn arrow showing the bar shrink from the left, towards the next marker.
  cairo_move_to(cr, x + 10, y - 26);
  cairo_curve_to(cr, x + w * 0.12, y - 40, x + w * 0.26, y - 40, x + w * 0.34, y - 22);
  cairo_set_line_width(cr, 4);
  setColour(cr, WHITE, 0.9);
  cairo_stroke(cr);
  // Two strokes meeting at the curve's end form the arrowhead.
  cairo_move_to(cr, x + w * 0.34 - 10, y - 30);
  cairo_line_to(cr, x + w * 0.34, y - 18);
  cairo_line_to(cr, x + w * 0.34 + 8, y - 32);
  cairo_stroke(cr);
}


// The focus frame of the pad and the keys: a soft golden glow round a warm white line, painted as
// one 120 x 120 picture and cut into nine 40 x 40 cells. The line runs through the middle of the
// outer cells, so the game puts the corners on the corners of the focused thing and stretches the
// edges between them. No blur: concentric strokes fade out, so nothing is cut at the cells' edges.
void focusFrame(Frame& f) {
  cairo_t* cr = f.cr;
  cairo_save(cr);
  // index % 3 picks the column and index / 3 the row of the 3 x 3 layout; index 5 gives column 2,
  // row 1, shifting by 80 and 40 for 40 px cells.
  cairo_translate(cr, -double(f.w * (f.index % 3)), -double(f.h * (f.index / 3)));
  // The ring runs from 20 to 100, the middle of the outer cells in a 120 px layout.
  auto ring = [&] { roundRect(cr, 20, 20, 80, 80, 14); };
  ring();
  cairo_set_line_width(cr, 9);
  setColour(cr, INK, 0.22);  // a dark edge keeps the glow readable on pale sand
  cairo_stroke(cr);
  // The glow is stroked widest and faintest first, narrowing and brightening inward; the widest,
  // 19 px, reaches 9.5 px to each side of the line.
  const double widths[] = {19, 15, 11, 8};
  const double alphas[] = {0.07, 0.12, 0.2, 0.32};
  for (int i = 0; i < 4; i++) {
    ring();
    cairo_set_line_width(cr, widths[i]);
    setColour(cr, GOLD, alphas[i]);
    cairo_stroke(cr);
  }
  // The final 4.5 px warm white line is drawn last, on top of the glow.
  ring();
  cairo_set_line_width(cr, 4.5);
  setColour(cr, hex(0xFFF4D2));
  cairo_stroke(cr);
  cairo_restore(cr);
}

// The glyphs of the devices, where the game teaches a control: the pad's generic face buttons
// (the bottom one lit for confirm, the right one for back), the d-pad, the shoulders, the start
// button, the mouse's left button, a finger's tap and the arrow keys. Each stands on a dark round
// backdrop so it reads over any picture.
void glyphBackdrop(cairo_t* cr, double cx, double cy, double r) {
  // The backdrop is filled at 0.88 alpha and rimmed with a thin pale line.
  cairo_arc(cr, cx, cy, r, 0, TAU);
  setColour(cr, NIGHT_SEA, 0.88);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 2);
  setColour(cr, hex(0xFFE2A8), 0.8);
  cairo_stroke(cr);
}

void glyphKey(cairo_t* cr, double x, double y, double w, double h, bool lit) {
  // The corner radius is 30% of the shorter side: 5.4 px for an 18 px key.
  roundRect(cr, x, y, w, h, std::min(w, h) * 0.3);
  if (lit) fillVertical(cr, hex(0xFFE27A), GOLD_DARK);
  else fillVertical(cr, WHITE, hex(0xD8E4EA));
  cairo_set_line_width(cr, 1.6);
  setColour(cr, INK);
  cairo_stroke(cr);
}

void deviceGlyph(Frame& f) {
  cairo_t* cr = f.cr;
  const double cx = f.cx(), cy = f.cy();
  // f.index picks the glyph; indices 0 to 8 have drawings, and any other index gets only the
  // backdrop.
  const int k = f.index;
  // The arrow keys (8) are drawn without a backdrop.
  if (k != 8) glyphBackdrop(cr, cx, cy, 30);
  switch (k) {
    case 0:
    case 1: {  // face buttons: south lit (confirm), east lit (back)
      // Offsets for the four buttons: top, right, bottom and left, each 17 px from the centre.
      const double at[4][2] = {{0, -17}, {17, 0}, {0, 17}, {-17, 0}};
      for (int b = 0; b < 4; b++) {
        // Glyph 0 lights button 2 (bottom), glyph 1 lights button 1 (right); lit buttons are drawn
        // larger, radius 9.5 against 7.5.
        bool lit = (k == 0 && b == 2) || (k == 1 && b == 1);
        cairo_arc(cr, cx + at[b][0], cy + at[b][1], lit ? 9.5 : 7.5, 0, TAU);
        if (lit) fillVertical(cr, hex(0xFFE27A), GOLD_DARK);
        else setColour(cr, WHITE, 0.55);
        if (!lit) cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 1.6);
        setColour(cr, INK, lit ? 1 : 0.6);
        cairo_stroke(cr);
      }
      break;
    }
    case 2: {  // d-pad
      // a is half the arm thickness and l the arm length from the centre, giving a cross 44 px
      // across with 16 px arms.
      const double a = 8, l = 22;
      cairo_move_to(cr, cx - a, cy - l);
      cairo_line_to(cr, cx + a, cy - l);
      cairo_line_to(cr, cx + a, cy - a);
      cairo_line_to(cr, cx + l, cy - a);
      cairo_line_to(cr, cx + l, cy + a);
      cairo_line_to(cr, cx + a, cy + a);
      cairo_line_to(cr, cx + a, cy + l);
      cairo_line_to(cr, cx - a, cy + l);
      cairo_line_to(cr, cx - a, cy + a);
      cairo_line_to(cr, cx - l, cy + a);
      cairo_line_to(cr, cx - l, cy - a);
      cairo_line_to(cr, cx - a, cy - a);
      cairo_close_path(cr);
      fillVertical(cr, WHITE, hex(0xD8E4EA));
      cairo_set_line_width(cr, 1.6);
      setColour(cr, INK);
      cairo_stroke(cr);
      // Four small triangles, each a quarter turn from the last, with tips 19 px from the centre
      // on each arm.
      for (int d = 0; d < 4; d++) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, d * TAU / 4);
        cairo_move_to(cr, 0, -19);
        cairo_line_to(cr, 4.5, -13);
        cairo_line_to(cr, -4.5, -13);
        cairo_close_path(cr);
        setColour(cr, INK);
        cairo_fill(cr);
        cairo_restore(cr);
      }
      break;
    }
    case 3:
    case 4: {  // a shoulder button, left or right, with its letter
      // The curves' inner control points move 8 px toward the button's own side, so the top of the
      // shape slopes differently for left and right.
      const bool left = k == 3;
      cairo_move_to(cr, cx - 20, cy + 10);
      cairo_line_to(cr, cx - 20, cy - 4);
      cairo_curve_to(cr, cx - 20, cy - 14, left ? cx - 10 : cx - 2, cy - 16, cx, cy - 16);
      cairo_curve_to(cr, left ? cx + 2 : cx + 10, cy - 16, cx + 20, cy - 14, cx + 20, cy - 4);
      cairo_line_to(cr, cx + 20, cy + 10);
      cairo_close_path(cr);
      fillVertical(cr, hex(0xFFE27A), GOLD_DARK);
      cairo_set_line_width(cr, 1.6);
      setColour(cr, INK);
      cairo_stroke(cr);
      textPath(cr, left ? "L" : "R", cx, cy + 8, 20);
      setColour(cr, INK);
      cairo_fill(cr);
      break;
    }
    case 5: {  // start: a small pill with three lines
      glyphKey(cr, cx - 16, cy - 11, 32, 22, true);
      // Three bars at -5, 0 and 5 px from the key's middle.
      for (int l = -1; l <= 1; l++) {
        cairo_rectangle(cr, cx - 8, cy + 5 * l - 1, 16, 2.2);
        setColour(cr, INK);
        cairo_fill(cr);
      }
      break;
    }
    case 6: {  // the mouse, its left button lit
      ellipse(cr, cx, cy + 2, 14, 21);
      fillVertical(cr, WHITE, hex(0xD8E4EA));
      cairo_set_line_width(cr, 1.6);
      setColour(cr, INK);
      cairo_stroke(cr);
      // The lit left button is a rectangle over the body's upper left, clipped to the body ellipse
      // so it follows the curve.
      cairo_save(cr);
      ellipse(cr, cx, cy + 2, 14, 21);
      cairo_clip(cr);
      cairo_rectangle(cr, cx - 15, cy - 20, 15, 18);
      fillVertical(cr, hex(0xFFE27A), GOLD_DARK);
      cairo_restore(cr);
      // One line splits the two buttons and another marks their bottom edge at cy - 2.
      cairo_move_to(cr, cx, cy - 19);
      cairo_line_to(cr, cx, cy - 2);
      cairo_move_to(cr, cx - 14, cy - 2);
      cairo_line_to(cr, cx + 14, cy - 2);
      cairo_set_line_width(cr, 1.4);
      setColour(cr, INK);
      cairo_stroke(cr);
      break;
    }
    case 7: {  // a finger's tap: a dot with two rings
      // Rings at radius 13 and 20, the outer one fainter (0.45 against 0.8 alpha).
      for (int r = 0; r < 2; r++) {
        cairo_arc(cr, cx, cy, 13 + 7 * r, 0, TAU);
        cairo_set_line_width(cr, 2);
        setColour(cr, hex(0xFFE27A), 0.8 - 0.35 * r);
        cairo_stroke(cr);
      }
      cairo_arc(cr, cx, cy, 8, 0, TAU);
      fillVertical(cr, hex(0xFFE27A), GOLD_DARK);
      cairo_set_line_width(cr, 1.6);
      setColour(cr, INK);
      cairo_stroke(cr);
      break;
    }
    case 8: {  // the arrow keys in their inverted T
      const double s = 18, g = 2;
      // Keys are 18 px with 2 px gaps: one above the centre and a row of three below it, the
      // middle one under the top key.
      const double keys[4][2] = {{cx - s / 2, cy - s - g / 2}, {cx - s / 2 - s - g, cy + g / 2},
                                 {cx - s / 2, cy + g / 2}, {cx + s / 2 + g, cy + g / 2}};
      // Quarter turns for each key's triangle, which points up before rotating: up 0, left -1,
      // down 2, right 1.
      const double turn[4] = {0, -1, 2, 1};
      for (int i = 0; i < 4; i++) {
        glyphKey(cr, keys[i][0], keys[i][1], s, s, false);
        cairo_save(cr);
        cairo_translate(cr, keys[i][0] + s / 2, keys[i][1] + s / 2);
        cairo_rotate(cr, turn[i] * TAU / 4);
        cairo_move_to(cr, 0, -5);
        cairo_line_to(cr, 4.5, 3);
        cairo_line_to(cr, -4.5, 3);
        cairo_close_path(cr);
        setColour(cr, INK);
        cairo_fill(cr);
        cairo_restore(cr);
      }
      break;
    }
    default: break;
  }
}
}  // namespace

void addUiPainters(std::vector<Painter>& out) {
  // Panels: the medium panel's title stands 395 above its centre, the big one's 410 (text tops).
  out.push_back({"ui/popupsmall.png", [](Frame& f) { panel(f, 0, 0); }});
  out.push_back({"ui/popupmedium.png", [](Frame& f) { panel(f, f.cy() - 395 + 22, 460); }});
  out.push_back({"ui/popupbig.png", [](Frame& f) { panel(f, f.cy() - 410 + 22, 560); }});
  out.push_back({"ui/black.png", [](Frame& f) { blackTile(f, false); }});
  out.push_back({"ui/black2.png", [](Frame& f) { blackTile(f, true); }});
  // Buttons (labels are drawn by the game).
  out.push_back({"ui/button2.png", [](Frame& f) { pill(f, hex(0xFF7A5C), hex(0xC8341E)); }});
  out.push_back({"ui/button3.png", [](Frame& f) { pill(f, hex(0x22B2C8), hex(0x0B6A86)); }});
  out.push_back({"ui/button4.png", [](Frame& f) { pill(f, hex(0x4CBF5A), hex(0x1F7A30)); }});
  out.push_back({"ui/button5.png", [](Frame& f) {
                   // A round button with a dark dot at its centre, using the same f.cy() - 1 that
                   // roundButton uses.
                   roundButton(f, hex(0xFFD86A), hex(0xD88A10));
                   cairo_arc(f.cr, f.cx(), f.cy() - 1, 8, 0, TAU);
                   setColour(f.cr, hex(0x8A4A00), 0.6);
                   cairo_fill(f.cr);
                 }});
  out.push_back({"ui/buttonstory.png", [](Frame& f) { pill(f, hex(0x22B2C8), hex(0x0B6A86), 8); }});
  out.push_back({"ui/buttonmain1.png", [](Frame& f) { pill(f, hex(0xFFA040), hex(0xE0561E), 8); }});
  out.push_back({"ui/buttonmain2.png", [](Frame& f) { pill(f, hex(0x22B2C8), hex(0x0B6A86), 8); }});
  out.push_back({"ui/buttonmain3.png", [](Frame& f) { pill(f, hex(0xFF7A7A), hex(0xC02A3A), 8); }});
  out.push_back({"ui/button-exit.png", [](Frame& f) {
                   roundButton(f, hex(0xFF7A5C), hex(0xC8341E));
                   // Two diagonals with half size d = 13 form a cross on the button's raised
                   // centre.
                   double c = f.cx(), d = 13;
                   cairo_move_to(f.cr, c - d, f.cy() - 1 - d);
                   cairo_line_to(f.cr, c + d, f.cy() - 1 + d);
                   cairo_move_to(f.cr, c + d, f.cy() - 1 - d);
                   cairo_line_to(f.cr, c - d, f.cy() - 1 + d);
                   iconStroke(f.cr, 7);
                 }});
  out.push_back({"ui/button7.png", [](Frame& f) { pill(f, hex(0xFFA040), hex(0xE0561E), 10); }});
  out.push_back({"ui/button-left.png", [](Frame& f) {
                   roundButton(f, hex(0x22B2C8), hex(0x0B6A86));
                   // The left and right arrows are moved 2 px toward their tips.
                   arrowIcon(f.cr, f.cx() - 2, f.cy() - 1, 44, -1);
                 }});
  out.push_back({"ui/button-right.png", [](Frame& f) {
                   roundButton(f, hex(0x22B2C8), hex(0x0B6A86));
                   arrowIcon(f.cr, f.cx() + 2, f.cy() - 1, 44, 1);
                 }});
  out.push_back({"ui/buttonsell.png", [](Frame& f) { pill(f, hex(0xFFC93C), hex(0xC98A12), 8); }});
  out.push_back({"build/build-button.png", [](Frame& f) {
                   roundButton(f, hex(0xE9A860), hex(0x9A5A26));
                   hammerIcon(f.cr, f.cx(), f.cy(), 56);
                 }});
  out.push_back({"build/build-button-push.png", [](Frame& f) {
                   roundButton(f, hex(0xFFA040), hex(0xE0561E));
                   hammerIcon(f.cr, f.cx(), f.cy(), 56);
                 }});
  for (int dir : {-1, 1})
    out.push_back({dir < 0 ? "map/arrow-left.png" : "map/arrow-right.png", [dir](Frame& f) {
                     // The outline is built under a mirroring transform inside save and restore,
                     // so the same lambda serves the shadow and the fill.
                     Shape s = [&](cairo_t* c) {
                       cairo_save(c);
                       cairo_translate(c, f.cx(), f.cy());
                       cairo_scale(c, dir, 1);
                       cairo_move_to(c, -38, -16);
                       cairo_line_to(c, 6, -16);
                       cairo_line_to(c, 6, -34);
                       cairo_line_to(c, 42, 0);
                       cairo_line_to(c, 6, 34);
                       cairo_line_to(c, 6, 16);
                       cairo_line_to(c, -38, 16);
                       cairo_close_path(c);
                       cairo_restore(c);
                     };
                     softShadow(f, s, 0, 3, 3, 0.45);
                     s(f.cr);
                     fillVertical(f.cr, hex(0xE9B864), hex(0x9A5A26));
                     cairo_set_line_width(f.cr, 3);
                     setColour(f.cr, INK);
                     cairo_stroke_preserve(f.cr);
                     gloss(f.cr, 0.5);
                     cairo_new_path(f.cr);
                   }});
  out.push_back({"map/checkbox.png", [](Frame& f) {
                   // A 16 px radius circle centred in the frame.
                   Shape s = [&](cairo_t* c) { cairo_arc(c, f.cx(), f.cy(), 16, 0, TAU); };
                   softShadow(f, s, 0, 2, 2, 0.4);
                   s(f.cr);
                   fillVertical(f.cr, hex(0xFFFFFF), hex(0xB8E8F0));
                   cairo_set_line_width(f.cr, 2.5);
                   setColour(f.cr, INK);
                   cairo_stroke(f.cr);
                 }});
  out.push_back({"map/level.png", [](Frame& f) {
                   roundButton(f, hex(0xFF8A6A), hex(0xC8341E));
                   // A ring of radius 30 drawn inside the round button, on the same raised centre.
                   cairo_arc(f.cr, f.cx(), f.cy() - 1, 30, 0, TAU);
                   cairo_set_line_width(f.cr, 3);
                   setColour(f.cr, hex(0xFFE27A));
                   cairo_stroke(f.cr);
                 }});
  out.push_back({"timemanagement/deletebutton.png", [](Frame& f) {
                   pill(f, hex(0xFF7A5C), hex(0xC8341E));
                   cairo_t* cr = f.cr;
                   double cx = f.cx(), cy = f.cy() - 2;
                   // A trapezoid narrowing toward the bottom, then a bar above it; each is
                   // outlined and filled by its own iconFill.
                   cairo_move_to(cr, cx - 13, cy - 8);
                   cairo_line_to(cr, cx - 10, cy + 16);
                   cairo_line_to(cr, cx + 10, cy + 16);
                   cairo_line_to(cr, cx + 13, cy - 8);
                   cairo_close_path(cr);
                   iconFill(cr);
                   roundRect(cr, cx - 17, cy - 15, 34, 6, 2);
                   iconFill(cr);
                 }});
  out.push_back({"timemanagement/firebutton.png", [](Frame& f) {
                   pill(f, hex(0xFFA040), hex(0xE0561E));
                   cairo_t* cr = f.cr;
                   double cx = f.cx(), cy = f.cy();
                   // A symmetric shape from cy - 20 to cy + 16, built from two mirrored curves.
                   cairo_move_to(cr, cx, cy - 20);
                   cairo_curve_to(cr, cx + 16, cy - 4, cx + 14, cy + 14, cx, cy + 16);
                   cairo_curve_to(cr, cx - 14, cy + 14, cx - 16, cy - 4, cx, cy - 20);
                   cairo_close_path(cr);
                   iconFill(cr, hex(0xFFE27A));
                 }});
  out.push_back({"ui/optionstrack.png", optionsTrack});
  out.push_back({"ui/cboptions.png", checkBox});
  out.push_back({"ui/hoptions.png", tick});
  out.push_back({"ui/diffihead.png", ribbonBanner});
  out.push_back({"ui/bar.png", [](Frame& f) { playerBar(f, false); }});
  out.push_back({"ui/bar2.png", [](Frame& f) { playerBar(f, true); }});
  out.push_back({"ui/createplayer.png", nameField});
  out.push_back({"ui/counter.png", counterBadge});
  out.push_back({"ui/labelplate.png", labelPlate});
  out.push_back({"ui/focusframe.png", focusFrame});
  out.push_back({"ui/glyphs.png", deviceGlyph});
  out.push_back({"ui/helparrow.png", helpArrow});
  out.push_back({"ui/pearl.png", [](Frame& f) {
                   // A 72 px piece frame at scale 0.78 is 56.16 px wide, so subtracting 36 * 0.78
                   // centres it.
                   Frame sub = subFrame(f, f.cx() - 36 * 0.78, f.cy() - 36 * 0.78, 72, 72, 0.78);
                   paintPiece(sub, 1);
                   endSubFrame(sub);
                 }});
  out.push_back({"ui/niner.png", niner});
  out.push_back({"ui/helpmatch3moves.png", explainMoves});
  // explainGround takes ground, obstacle and chain direction; each of these three painters sets
  // only one of them.
  out.push_back({"ui/helpsandexpl.png", [](Frame& f) { explainGround(f, 1, 0, 0); }});
  out.push_back({"ui/helpchainexpl.png", [](Frame& f) { explainGround(f, 0, 0, 1); }});
  out.push_back({"ui/helpwoodexpl.png", [](Frame& f) { explainGround(f, 0, 8, 0); }});
  out.push_back({"ui/helpoilexpl.png", [](Frame& f) { explainSpread(f, 3); }});
  out.push_back({"ui/helpwaterexpl.png", [](Frame& f) { explainSpread(f, 2); }});
}

}  // namespace ig
