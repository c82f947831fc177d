// Palmora image generator: the fifteen trophy medals and the trophy room's row plate (the toast that
// announces a new trophy is rewards.cpp's).
//
// One idea per trophy: 1 a won level (cup), 2 broken wood (axe and crate), 3 a shock setting off a
// six-bomb (two storm orbs), 4 three bomb kinds at once, 5 three four-bombs, 6..9 the star sums
// (one to four stars, bronze to diamond), 10 three stars everywhere (crown), 11 pieces cleared (a heap
// of pieces), 12 halfway (flag on an island), 13 riches (money bag), 14 the last level (golden palm),
// 15 every trophy (laurel).
#include <cmath>
#include <string>

#include "draw.h"

namespace ig {
namespace {

constexpr double TAU = 2 * M_PI;

// Draws the shared medal base: two ribbon tails, a disc of radius 40 shaded from a light top-left
// to a dark bottom-right, and an inner face of radius 33 that each trophy symbol sits on. The
// centre is raised 2 above the frame centre, and trophy() uses the same offset so the symbols line
// up.
void medal(Frame& f, Rgb c) {
  cairo_t* cr = f.cr;
  double cx = f.cx(), cy = f.cy() - 2;
  // Ribbon tails.
  for (int s = -1; s <= 1; s += 2) {
    cairo_new_path(cr);
    cairo_move_to(cr, cx + s * 8, cy + 20);
    cairo_line_to(cr, cx + s * 26, cy + 48);
    cairo_line_to(cr, cx + s * 16, cy + 46);
    cairo_line_to(cr, cx + s * 12, cy + 50);
    cairo_line_to(cr, cx + s * 0, cy + 24);
    cairo_close_path(cr);
    setColour(cr, s < 0 ? CORAL : SEA);
    cairo_fill_preserve(cr);
    setColour(cr, INK);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
  }
  // The disc path is a lambda so the shadow and the fill are built from the same circle.
  auto disc = [&](cairo_t* k) { cairo_arc(k, cx, cy, 40, 0, TAU); };
  softShadow(f, disc, 1, 3, 3, 0.45);
  disc(cr);
  usePattern(cr, linear(cx - 40, cy - 40, cx + 40, cy + 40, {{0, lighten(c, 0.55)}, {0.5, c}, {1, darken(c, 0.35)}}));
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 3);
  setColour(cr, INK);
  cairo_stroke(cr);
  cairo_arc(cr, cx, cy, 33, 0, TAU);
  usePattern(cr, radial(cx - 10, cy - 12, 2, 40, {{0, hex(0x1C8AA0)}, {1, hex(0x063A50)}}));
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 2);
  setColour(cr, darken(c, 0.5));
  cairo_stroke(cr);
}

// Draws a board piece small inside the medal.
void pieceAt(Frame& f, int kind, double x, double y, double s) {
  // The box is 72 units wide, and its origin is moved back by 36 * s, half of 72 at scale s, so
  // the scaled piece lands centred on (x, y). At s = 0.42 that shift is 15.12.
  Frame sub = subFrame(f, x - 36 * s, y - 36 * s, 72, 72, s);
  paintPiece(sub, kind);
  endSubFrame(sub);
}

void goldStar(cairo_t* cr, double x, double y, double r) {
  softStar(cr, x, y, 5, r, r * 0.48);
  fillVertical(cr, hex(0xFFF7B0), hex(0xF29A10));
  setColour(cr, INK);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
}

// Draws the cup in its own unit space around (0, 0); save, translate and scale are undone by the
// restore at the end, so s = 1.1 only enlarges the cup.
void cup(cairo_t* cr, double cx, double cy, double s) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, s, s);
  // Each handle ring is stroked twice: first thick in INK, then thinner in GOLD over the same
  // preserved path, which leaves a dark outline around a gold band.
  for (int side = -1; side <= 1; side += 2) {
    cairo_new_path(cr);
    cairo_arc(cr, side * 15, -8, 7, 0, TAU);
    cairo_set_line_width(cr, 3.5);
    setColour(cr, INK);
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 2);
    setColour(cr, GOLD);
    cairo_stroke(cr);
  }
  // The bowl, stem and base are added to one path, so a single gradient fill and a single stroke
  // cover all three.
  cairo_new_path(cr);
  cairo_move_to(cr, -16, -18);
  cairo_line_to(cr, 16, -18);
  cairo_curve_to(cr, 16, 2, 8, 8, 0, 8);
  cairo_curve_to(cr, -8, 8, -16, 2, -16, -18);
  cairo_close_path(cr);
  roundRect(cr, -4, 6, 8, 10, 1);
  roundRect(cr, -12, 15, 24, 6, 2);
  usePattern(cr, linear(-16, 0, 16, 0, {{0, hex(0xFFF3A0)}, {0.5, GOLD}, {1, GOLD_DARK}}));
  cairo_fill_preserve(cr);
  setColour(cr, INK);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void trophy(Frame& f, int n) {
  cairo_t* cr = f.cr;
  // Rim colour per trophy number. Entry 0 is never used, so n must be 1 to 15 to stay inside the
  // table.
  static const uint32_t rims[16] = {0,        0xFFC93C, 0xD9954E, 0x52E8FF, 0xFF8A3D, 0xB58CFF, 0xD08A50,
                                    0xC8D4E0, 0xFFC93C, 0x9FEAF5, 0xFFC93C, 0x3FA34D, 0x1FB8C9, 0xFFC93C,
                                    0xFFC93C, 0xFF6262};
  medal(f, hex(rims[n]));
  double cx = f.cx(), cy = f.cy() - 2;
  switch (n) {
    case 1: cup(cr, cx, cy, 1.1); break;
    case 2: {
      pieceAt(f, 8, cx + 6, cy + 6, 0.42);
      cairo_save(cr);
      cairo_translate(cr, cx - 6, cy - 4);
      cairo_rotate(cr, -0.7);
      roundRect(cr, -2.5, -4, 5, 30, 2);
      fillVertical(cr, hex(0xE8A862), WOOD_DARK);
      cairo_move_to(cr, -2, -4);
      cairo_curve_to(cr, -14, -8, -14, -18, -2, -16);
      cairo_close_path(cr);
      fillVertical(cr, WHITE, hex(0x8A9AAA));
      setColour(cr, INK);
      cairo_set_line_width(cr, 1.5);
      cairo_stroke(cr);
      cairo_restore(cr);
      break;
    }
    case 3:
      pieceAt(f, 20, cx - 10, cy + 5, 0.42);
      pieceAt(f, 20, cx + 11, cy - 7, 0.42);
      break;
    case 4:
      pieceAt(f, 10, cx - 13, cy + 8, 0.36);
      pieceAt(f, 9, cx + 13, cy + 8, 0.36);
      pieceAt(f, 20, cx, cy - 11, 0.36);
      break;
    case 5:
      pieceAt(f, 10, cx - 13, cy + 8, 0.36);
      pieceAt(f, 10, cx + 13, cy + 8, 0.36);
      pieceAt(f, 10, cx, cy - 11, 0.36);
      break;
    case 6: case 7: case 8: case 9: {
      // The star count is n - 5, so 6 to 9 give one to four stars. One star sits at the centre
      // with radius 20. Otherwise the stars go on a ring of radius 12, starting straight up; with
      // n = 8, three stars are spaced 2π/3 apart.
      int stars = n - 5;
      for (int i = 0; i < stars; ++i) {
        double a = -M_PI / 2 + TAU * i / stars;
        double d = stars == 1 ? 0 : 12;
        goldStar(cr, cx + std::cos(a) * d, cy + std::sin(a) * d, stars == 1 ? 20 : 12);
      }
      break;
    }
    case 10: {
      // Crown outline with three peaks, at cx - 22, cx and cx + 22, and a row of three small stars
      // below it at cy + 20.
      cairo_new_path(cr);
      cairo_move_to(cr, cx - 20, cy + 12);
      cairo_line_to(cr, cx - 22, cy - 10);
      cairo_line_to(cr, cx - 10, cy);
      cairo_line_to(cr, cx, cy - 16);
      cairo_line_to(cr, cx + 10, cy);
      cairo_line_to(cr, cx + 22, cy - 10);
      cairo_line_to(cr, cx + 20, cy + 12);
      cairo_close_path(cr);
      fillVertical(cr, hex(0xFFF3A0), GOLD_DARK);
      setColour(cr, INK);
      cairo_set_line_width(cr, 2);
      cairo_stroke(cr);
      for (int i = -1; i <= 1; ++i) goldStar(cr, cx + i * 12, cy + 20, 6);
      break;
    }
    case 11:
      // A heap of six pieces: three on the bottom row at cy + 10, two above them, and one smaller
      // piece on top.
      pieceAt(f, 3, cx - 12, cy + 10, 0.34);
      pieceAt(f, 5, cx + 12, cy + 10, 0.34);
      pieceAt(f, 2, cx, cy + 10, 0.34);
      pieceAt(f, 6, cx - 6, cy - 6, 0.34);
      pieceAt(f, 4, cx + 8, cy - 6, 0.34);
      pieceAt(f, 1, cx + 1, cy - 19, 0.3);
      break;
    case 12: {
      // A sand island, then a white pole from cy + 14 up to cy - 22, with a triangular flag that
      // points right from the top of the pole.
      cairo_new_path(cr);
      ellipse(cr, cx, cy + 16, 24, 8);
      setColour(cr, SAND);
      cairo_fill(cr);
      cairo_move_to(cr, cx - 4, cy + 14);
      cairo_line_to(cr, cx - 4, cy - 22);
      cairo_set_line_width(cr, 3);
      setColour(cr, WHITE);
      cairo_stroke(cr);
      cairo_move_to(cr, cx - 3, cy - 22);
      cairo_line_to(cr, cx + 20, cy - 14);
      cairo_line_to(cr, cx - 3, cy - 6);
      cairo_close_path(cr);
      fillVertical(cr, hex(0xFF9A8A), hex(0xD81E2E));
      setColour(cr, INK);
      cairo_set_line_width(cr, 1.5);
      cairo_stroke(cr);
      break;
    }
    case 13: {
      cairo_new_path(cr);
      cairo_move_to(cr, cx - 8, cy - 14);
      cairo_curve_to(cr, cx - 30, cy + 4, cx - 24, cy + 24, cx, cy + 24);
      cairo_curve_to(cr, cx + 24, cy + 24, cx + 30, cy + 4, cx + 8, cy - 14);
      cairo_close_path(cr);
      fillVertical(cr, hex(0xE8C890), hex(0x9A6A30));
      setColour(cr, INK);
      cairo_set_line_width(cr, 2);
      cairo_stroke(cr);
      cairo_move_to(cr, cx - 10, cy - 14);
      cairo_line_to(cr, cx, cy - 22);
      cairo_line_to(cr, cx + 10, cy - 14);
      cairo_close_path(cr);
      fillVertical(cr, hex(0xE8C890), hex(0x9A6A30));
      cairo_stroke(cr);
      cairo_new_path(cr);
      // The money sign is placed at cy + 16, on the lower, rounder part of the bag body.
      textPath(cr, "$", cx, cy + 16, 26, 3);
      setColour(cr, GOLD);
      cairo_fill(cr);
      break;
    }
    case 14:
      palmTree(cr, cx, cy + 22, 50, 0.1, hex(0xFFC93C), hex(0xC98A12), 0x14);
      break;
    default: {  // laurel around a star
      // Six leaves on each side, on a circle of radius 24 about the centre. The angle starts at
      // π/2, straight down in cairo's y-down space, and moves 0.5 to 2.3 radians to each side, so
      // the two branches curve up around the star.
      for (int s = -1; s <= 1; s += 2)
        for (int i = 0; i < 6; ++i) {
          double a = M_PI / 2 + s * (0.5 + i * 0.36);
          cairo_save(cr);
          cairo_translate(cr, cx + std::cos(a) * 24, cy + std::sin(a) * 24);
          cairo_rotate(cr, a + s * 1.2);
          ellipse(cr, 0, 0, 7, 3.5);
          // The ellipse is built in the rotated space, and cairo keeps the current path across the
          // restore, so the fill and stroke below are applied with the translation and rotation
          // undone.
          cairo_restore(cr);
          setColour(cr, hex(0x8BE06A));
          cairo_fill_preserve(cr);
          setColour(cr, INK);
          cairo_set_line_width(cr, 1.2);
          cairo_stroke(cr);
        }
      goldStar(cr, cx, cy, 16);
      break;
    }
  }
  // Sparkle on the rim, from the top left.
  star(cr, cx - 28, cy - 28, 4, 7, 1.8, -90);
  setColour(cr, WHITE, 0.9);
  cairo_fill(cr);
}

void trophyLine(Frame& f) {
  cairo_t* cr = f.cr;
  // A plate inset 8 on each side, with a corner radius of half its height, so its ends are fully
  // round. It is a lambda so the shadow uses the same shape.
  auto plate = [&](cairo_t* c) { roundRect(c, 8, 8, f.w - 16, f.h - 18, (f.h - 18) / 2.0); };
  softShadow(f, plate, 0, 3, 4, 0.4);
  plate(cr);
  usePattern(cr, linear(0, 8, 0, f.h - 10, {{0, hex(0x1C7890), 0.92}, {1, hex(0x083A52), 0.92}}));
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 2.5);
  setColour(cr, hex(0xFFE2A8), 0.8);
  cairo_stroke(cr);
  // A socket where the medal sits (at the left, 380 left of the centre).
  double mx = f.cx() - 380;
  cairo_arc(cr, mx, f.cy() - 1, 50, 0, TAU);
  usePattern(cr, radial(mx, f.cy(), 20, 52, {{0, hex(0x042230)}, {1, hex(0x0C5570)}}));
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 2);
  setColour(cr, GOLD, 0.8);
  cairo_stroke(cr);
}

}  // namespace

void addTrophyPainters(std::vector<Painter>& out) {
  // n is captured by value, so each painter draws its own trophy number and writes it to the file
  // of that number, 1.png to 15.png.
  for (int n = 1; n <= 15; ++n)
    out.push_back({"trophies/" + std::to_string(n) + ".png", [n](Frame& f) { trophy(f, n); }});
  out.push_back({"trophies/trophyline.png", trophyLine});
}

}  // namespace ig
