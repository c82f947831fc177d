// Palmora image generator: the pictures of the layers that reward the player and show the next goal.
// The win panel's tally card and its "new best" ribbon, the small toast that announces a trophy in a
// level (and a notice on the resort), the "new" badge of the trophy room, the adventure map's path
// stones, the player's pennant, the zombie badge and the page-name plaque, and the build bar's price
// tag and the glow of a part the player can afford.
//
// They share the panels' look (ART.md): a sand-gold rim around a deep lagoon body, ink outlines, light
// from the top left.
//
// [SECTION] Panels    toast, tally card, ribbon, new badge
// [SECTION] Map       path stone, pennant, zombie badge, page plaque
// [SECTION] Build bar price tag, slot glow
#include <cmath>
#include <string>

#include "draw.h"
#include "resort.h"

namespace ig {
namespace {

constexpr double TAU = 2 * M_PI;
using Shape = std::function<void(cairo_t*)>;

// ---------------------------------------------------------------------------------------------------
// [SECTION] Panels
// ---------------------------------------------------------------------------------------------------

// The sand-gold rim and the lagoon body every small panel of these layers shares; bodyAlpha below 1
// lets the scene show through a little.
void rimmedPanel(Frame& f, double x, double y, double w, double h, double r, double bodyAlpha) {
  cairo_t* cr = f.cr;
  Shape outer = [&](cairo_t* c) { roundRect(c, x, y, w, h, r); };
  softShadow(f, outer, 0, 5, 7, 0.45);
  outer(cr);
  usePattern(cr, linear(0, y, 0, y + h, {{0, hex(0xFFE9B0)}, {0.5, hex(0xE9B864)}, {1, hex(0xB57E34)}}));
  cairo_fill_preserve(cr);
  inkLine(cr, 3);
  const double rim = 9;
  roundRect(cr, x + rim, y + rim, w - 2 * rim, h - 2 * rim, r - rim * 0.7);
  usePattern(cr, radial(x + w * 0.3, y + h * 0.1, 10, std::max(w, h) * 0.9,
                        {{0, hex(0x177C93), bodyAlpha}, {0.55, hex(0x0C5570), bodyAlpha}, {1, hex(0x062F44), bodyAlpha}}));
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 2);
  setColour(cr, hex(0x5A3A14));
  cairo_stroke(cr);
  // The sheen on the upper rim stays inside the rounded corners.
  roundRect(cr, x + r * 0.8, y + 3, w - r * 1.6, 6, 3);
  setColour(cr, WHITE, 0.3);
  cairo_fill(cr);
}

// The toast: 480 x 100, a round socket for the picture 58 from the left edge, the words from 112 on.
void toast(Frame& f) {
  cairo_t* cr = f.cr;
  rimmedPanel(f, 6, 6, f.w - 12, f.h - 16, 30, 0.97);
  double sx = 58, sy = f.cy() - 5;
  cairo_arc(cr, sx, sy, 36, 0, TAU);
  usePattern(cr, radial(sx, sy, 8, 38, {{0, hex(0x2A9AB0)}, {1, hex(0x073447)}}));
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 2.5);
  setColour(cr, GOLD, 0.85);
  cairo_stroke(cr);
  glowBlob(cr, sx, sy, 34, GOLD, 0.35);
}

// The tally card behind the win panel's figures: 700 x 360, drawn with its middle 65 below the screen's
// middle. The level line sits 40 from its top, the stars 165, the three rows 230, 270 and 310.
void tallyCard(Frame& f) {
  cairo_t* cr = f.cr;
  rimmedPanel(f, 8, 6, f.w - 16, f.h - 16, 38, 0.88);
  // A golden rule under the level line and a softer one above the rows.
  for (double y : {88.0, 212.0}) {
    cairo_move_to(cr, 70, y);
    cairo_line_to(cr, f.w - 70, y);
    usePattern(cr, linear(70, 0, f.w - 70, 0, {{0, GOLD, 0}, {0.5, GOLD, y < 100 ? 0.8 : 0.45}, {1, GOLD, 0}}));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
  }
  // Faint bands behind the rows, so each figure reads with its label.
  for (int k = 0; k < 3; ++k) {
    roundRect(cr, 40, 226 + 40 * k, f.w - 80, 34, 17);
    setColour(cr, WHITE, k % 2 ? 0.03 : 0.07);
    cairo_fill(cr);
  }
  // Starfish in the upper corners, beside the level line.
  for (int s = -1; s <= 1; s += 2) {
    double x = s < 0 ? 40 : f.w - 40, y = 38;
    softStar(cr, x, y, 5, 13, 6, s < 0 ? -80 : -100);
    fillVertical(cr, hex(0xFFB070), SUNSET);
    inkLine(cr, 1.8);
  }
}

// A coral ribbon with folded tails for "new best": 340 x 70, the words on its middle.
void ribbon(Frame& f) {
  cairo_t* cr = f.cr;
  double w = f.w, h = f.h;
  for (int s = -1; s <= 1; s += 2) {
    double ex = s < 0 ? 4 : w - 4, ix = s < 0 ? 46 : w - 46;
    Shape tail = [&](cairo_t* c) {
      cairo_move_to(c, ix, 22);
      cairo_line_to(c, ex, 22);
      cairo_line_to(c, ex + s * -16, 42);
      cairo_line_to(c, ex, h - 6);
      cairo_line_to(c, ix, h - 6);
      cairo_close_path(c);
    };
    tail(cr);
    fillVertical(cr, hex(0xD8452E), hex(0x8A1E14));
    inkLine(cr, 2);
  }
  Shape band = [&](cairo_t* c) {
    cairo_move_to(c, 26, 10);
    cairo_curve_to(c, w * 0.35, 2, w * 0.65, 2, w - 26, 10);
    cairo_line_to(c, w - 26, h - 16);
    cairo_curve_to(c, w * 0.65, h - 24, w * 0.35, h - 24, 26, h - 16);
    cairo_close_path(c);
  };
  softShadow(f, band, 0, 4, 5, 0.45);
  band(cr);
  fillVertical(cr, hex(0xFF8A70), hex(0xD8352A));
  cairo_set_line_width(cr, 2.5);
  setColour(cr, INK);
  cairo_stroke_preserve(cr);
  gloss(cr, 0.4);
  cairo_new_path(cr);
  // Stitches along both edges.
  cairo_save(cr);
  const double dash[2] = {6, 5};
  cairo_set_dash(cr, dash, 2, 0);
  cairo_move_to(cr, 34, 17);
  cairo_curve_to(cr, w * 0.35, 10, w * 0.65, 10, w - 34, 17);
  cairo_move_to(cr, 34, h - 23);
  cairo_curve_to(cr, w * 0.35, h - 31, w * 0.65, h - 31, w - 34, h - 23);
  cairo_set_line_width(cr, 1.5);
  setColour(cr, hex(0xFFE2C8), 0.8);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// The trophy room's "new" badge: a coral pill, 140 x 44, the word on it.
void newBadge(Frame& f) {
  cairo_t* cr = f.cr;
  Shape s = [&](cairo_t* c) { roundRect(c, 4, 4, f.w - 8, f.h - 10, (f.h - 10) / 2.0); };
  softShadow(f, s, 0, 2, 2, 0.45);
  s(cr);
  fillVertical(cr, hex(0xFF8A8A), hex(0xD81E2E));
  cairo_set_line_width(cr, 3);
  setColour(cr, WHITE);
  cairo_stroke_preserve(cr);
  cairo_set_line_width(cr, 1.2);
  setColour(cr, INK);
  cairo_stroke_preserve(cr);
  gloss(cr, 0.45);
  cairo_new_path(cr);
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Map
// ---------------------------------------------------------------------------------------------------

// One stepping stone of the path between two level nodes: a flat sand pebble.
void pathStone(Frame& f) {
  cairo_t* cr = f.cr;
  double cx = f.cx(), cy = f.cy();
  ellipse(cr, cx + 1, cy + 2.5, 9.5, 6.5);
  setColour(cr, BLACK, 0.3);
  cairo_fill(cr);
  ellipse(cr, cx, cy, 9.5, 6.8);
  usePattern(cr, linear(cx - 8, cy - 6, cx + 8, cy + 6, {{0, hex(0xFFF6DC)}, {0.5, SAND}, {1, SAND_DARK}}));
  cairo_fill_preserve(cr);
  inkLine(cr, 1.6);
  ellipse(cr, cx - 2.5, cy - 2.5, 4, 2);
  setColour(cr, WHITE, 0.55);
  cairo_fill(cr);
}

// The player's pennant, 72 x 104: the pole's foot stands 20 from the left edge, 98 from the top (the
// game places it there); a coral flag with a golden star flies to the right.
void pennant(Frame& f) {
  cairo_t* cr = f.cr;
  const double px = 20, foot = 98, top = 12;
  ellipse(cr, px + 2, foot, 14, 4);
  setColour(cr, BLACK, 0.3);
  cairo_fill(cr);
  Shape flag = [&](cairo_t* c) {
    cairo_move_to(c, px + 2, top + 4);
    cairo_curve_to(c, px + 20, top - 2, px + 36, top + 10, f.w - 6, top + 12);
    cairo_curve_to(c, px + 46, top + 24, px + 38, top + 38, px + 54, top + 48);
    cairo_curve_to(c, px + 36, top + 50, px + 20, top + 40, px + 2, top + 46);
    cairo_close_path(c);
  };
  softShadow(f, flag, 2, 3, 3, 0.4);
  flag(cr);
  fillVertical(cr, hex(0xFF8A70), hex(0xC8341E));
  cairo_set_line_width(cr, 2.5);
  setColour(cr, INK);
  cairo_stroke_preserve(cr);
  gloss(cr, 0.35);
  cairo_new_path(cr);
  softStar(cr, px + 24, top + 24, 5, 10, 4.5);
  fillVertical(cr, hex(0xFFF7B0), hex(0xF29A10));
  inkLine(cr, 1.4);
  // The pole and the golden knob on top.
  roundRect(cr, px - 3, top - 2, 6, foot - top + 2, 3);
  fillVertical(cr, hex(0xE9B874), hex(0x8A5224));
  inkLine(cr, 1.8);
  cairo_arc(cr, px, top - 4, 6, 0, TAU);
  usePattern(cr, radial(px - 2, top - 6, 1, 7, {{0, hex(0xFFF7B0)}, {1, GOLD_DARK}}));
  cairo_fill_preserve(cr);
  inkLine(cr, 1.6);
}

// The badge of a zombie level, 48 x 48: a friendly green zombie face on a dark round badge.
void zombieBadge(Frame& f) {
  cairo_t* cr = f.cr;
  double cx = f.cx(), cy = f.cy();
  Shape s = [&](cairo_t* c) { cairo_arc(c, cx, cy, 21, 0, TAU); };
  softShadow(f, s, 0, 2, 2, 0.45);
  s(cr);
  usePattern(cr, radial(cx - 6, cy - 6, 2, 24, {{0, hex(0x3A5A6A)}, {1, hex(0x122430)}}));
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 3);
  setColour(cr, CORAL);
  cairo_stroke_preserve(cr);
  inkLine(cr, 1.2);
  // The face: a green head, one round eye and one stitched shut, a crooked grin.
  ellipse(cr, cx, cy + 1, 13, 14);
  fillVertical(cr, hex(0xB4E07A), hex(0x5E9A3A));
  inkLine(cr, 1.6);
  cairo_arc(cr, cx - 5, cy - 2, 3.6, 0, TAU);
  setColour(cr, WHITE);
  cairo_fill_preserve(cr);
  inkLine(cr, 1);
  cairo_arc(cr, cx - 4.4, cy - 1.6, 1.5, 0, TAU);
  setColour(cr, INK);
  cairo_fill(cr);
  cairo_move_to(cr, cx + 2, cy - 5);
  cairo_line_to(cr, cx + 9, cy + 1);
  cairo_move_to(cr, cx + 9, cy - 5);
  cairo_line_to(cr, cx + 2, cy + 1);
  inkLine(cr, 1.6);
  cairo_move_to(cr, cx - 7, cy + 7);
  cairo_curve_to(cr, cx - 3, cy + 10, cx + 3, cy + 5, cx + 8, cy + 8);
  inkLine(cr, 1.8);
  for (double x : {-4.0, 0.0, 4.0}) {
    cairo_move_to(cr, cx + x, cy + 5.5);
    cairo_line_to(cr, cx + x, cy + 10);
  }
  inkLine(cr, 1);
  // A tuft of hair.
  cairo_move_to(cr, cx - 4, cy - 12);
  cairo_curve_to(cr, cx - 2, cy - 18, cx + 2, cy - 16, cx + 1, cy - 12);
  inkLine(cr, 1.6);
}

// The plaque the page's name is written on, hanging under the pager: 460 x 54 of sign-board wood.
void pagePlaque(Frame& f) {
  Shape s = [&](cairo_t* c) { roundRect(c, 8, 6, f.w - 16, f.h - 16, 20); };
  paintWoodShape(f, s, 14);
  cairo_t* cr = f.cr;
  roundRect(cr, 22, 14, f.w - 44, f.h - 32, 14);
  usePattern(cr, linear(0, 14, 0, f.h - 18, {{0, BLACK, 0.18}, {1, BLACK, 0.05}}));
  cairo_fill(cr);
  for (int s2 = -1; s2 <= 1; s2 += 2) {  // nails
    double x = s2 < 0 ? 22 : f.w - 22;
    cairo_arc(cr, x, f.cy() - 5, 4, 0, TAU);
    usePattern(cr, radial(x - 1, f.cy() - 6, 0.5, 4, {{0, hex(0xF0F0F0)}, {1, hex(0x7A7A82)}}));
    cairo_fill_preserve(cr);
    inkLine(cr, 1.2);
  }
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Build bar
// ---------------------------------------------------------------------------------------------------

// The price under an offered part: a lagoon pill, 120 x 40, the pearl at its left end.
void priceTag(Frame& f) {
  cairo_t* cr = f.cr;
  Shape s = [&](cairo_t* c) { roundRect(c, 4, 4, f.w - 8, f.h - 10, (f.h - 10) / 2.0); };
  softShadow(f, s, 0, 2, 2, 0.45);
  s(cr);
  usePattern(cr, linear(0, 4, 0, f.h - 6, {{0, hex(0x177C93)}, {1, hex(0x062F44)}}));
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 3);
  setColour(cr, hex(0xE9B864));
  cairo_stroke_preserve(cr);
  inkLine(cr, 1.2);
}

// The light around a slot the player can afford: a golden ring with soft rays, drawn additively.
void slotGlow(Frame& f) {
  cairo_t* cr = f.cr;
  double cx = f.cx(), cy = f.cy(), r = f.w * 0.5;
  for (int i = 0; i < 20; ++i) {
    double a = TAU * i / 20;
    cairo_move_to(cr, cx, cy);
    cairo_arc(cr, cx, cy, r, a - 0.05, a + 0.05);
    cairo_close_path(cr);
  }
  usePattern(cr, radial(cx, cy, r * 0.55, r, {{0, hex(0xFFE89A), 0.55}, {1, hex(0xFFC93C), 0}}));
  cairo_fill(cr);
  cairo_arc(cr, cx, cy, r, 0, TAU);
  usePattern(cr, radial(cx, cy, r * 0.5, r, {{0, GOLD, 0}, {0.35, hex(0xFFE27A), 0.95}, {0.6, GOLD, 0.45}, {1, GOLD, 0}}));
  cairo_fill(cr);
}

}  // namespace

void addRewardPainters(std::vector<Painter>& out) {
  out.push_back({"ui/toast.png", toast});
  out.push_back({"ui/tally.png", tallyCard});
  out.push_back({"ui/ribbon.png", ribbon});
  out.push_back({"ui/newbadge.png", newBadge});
  out.push_back({"map/path.png", pathStone});
  out.push_back({"map/marker.png", pennant});
  out.push_back({"map/zombie.png", zombieBadge});
  out.push_back({"map/pagename.png", pagePlaque});
  out.push_back({"build/pricetag.png", priceTag});
  out.push_back({"build/slotglow.png", slotGlow});
}

}  // namespace ig
