// Palmora image generator: the customers (six holiday guests in three sizes), their request bubble
// and its glow, and the flares.
//
// A guest is a round portrait in a ring; the ring's colour tells the size (turquoise, sunset, gold),
// and the size grows with the number of requests the guest brings.
#include <cmath>
#include <string>

#include "draw.h"

namespace ig {
namespace {

// Paints the customer art into frames handed out by addCustomerPainters: eighteen guest portraits
// (six looks by three sizes), a glass request bubble, its glow and two flares. guest draws in a
// fixed 190-unit square scaled to the frame, layering a background disc, a clipped body and face,
// the look's headwear and finally the size ring, taking per-look colours from LOOKS. The small
// helpers stroke, eyes, sunglasses and flowerAt add parts to the current path and leave it empty
// when they return. Painters share no mutable state, and random details come from Rng seeded
// either with fixed values or with the frame's seed.
constexpr double TAU = 2 * M_PI;

// Skin fills the face, ears and neck; hair fills the long hair, curls, headband, moustache and
// beard; shirt fills the shoulders and tints their print.
struct Look {
  Rgb skin, hair, shirt;
};
// Entry 0 keeps default colours so look numbers 1 to 6 can index the table directly.
const Look LOOKS[7] = {{},
                       {hex(0xF6D2B4), hex(0x8A4A22), hex(0xFF7EB6)},
                       {hex(0xB97A4E), hex(0x2A1A10), hex(0x1FB8C9)},
                       {hex(0xFBDCC0), hex(0xF2C64A), hex(0xFFC93C)},
                       {hex(0xEFC9A8), hex(0xE8E8E8), hex(0x3FA34D)},
                       {hex(0x7A4A2E), hex(0x1A1010), hex(0xB04BFF)},
                       {hex(0xDDA880), hex(0x5A3418), hex(0xFF8A3D)}};

// Strokes and clears the current path, setting width and colour on every call so no call inherits
// an earlier line width.
void stroke(cairo_t* cr, double w, Rgb c = INK) {
  cairo_set_line_width(cr, w);
  setColour(cr, c);
  cairo_stroke(cr);
}

// Eyes sit 17 units either side of cx as s takes -1 then 1. Each eye is a white ellipse, a dark
// pupil nudged down and right, and a small white highlight up and left; glasses add 12-unit rims
// and a bridge from cx-5 to cx+5.
void eyes(cairo_t* cr, double cx, double cy, bool glasses) {
  for (int s = -1; s <= 1; s += 2) {
    double ex = cx + s * 17;
    cairo_new_path(cr);
    ellipse(cr, ex, cy, 7, 8.5);
    setColour(cr, WHITE);
    cairo_fill_preserve(cr);
    stroke(cr, 2);
    cairo_arc(cr, ex + 1.5, cy + 1, 4, 0, TAU);
    setColour(cr, hex(0x2A1A10));
    cairo_fill(cr);
    cairo_arc(cr, ex + 0.5, cy - 1.5, 1.5, 0, TAU);
    setColour(cr, WHITE);
    cairo_fill(cr);
  }
  if (glasses) {
    for (int s = -1; s <= 1; s += 2) {
      cairo_new_path(cr);
      cairo_arc(cr, cx + s * 17, cy, 12, 0, TAU);
      stroke(cr, 3, hex(0x3A2A1A));
    }
    cairo_move_to(cr, cx - 5, cy - 1);
    cairo_line_to(cr, cx + 5, cy - 1);
    stroke(cr, 3, hex(0x3A2A1A));
  }
}

// Two 28 by 18 rounded lenses centred 17 units out, shaded top to bottom, each with a short white
// glint in its upper left, joined by a bridge at cy-3.
void sunglasses(cairo_t* cr, double cx, double cy) {
  for (int s = -1; s <= 1; s += 2) {
    cairo_new_path(cr);
    roundRect(cr, cx + s * 17 - 14, cy - 9, 28, 18, 8);
    usePattern(cr, linear(0, cy - 9, 0, cy + 9, {{0, hex(0x3A6A8A)}, {1, hex(0x0A1A2A)}}));
    cairo_fill_preserve(cr);
    stroke(cr, 2.5);
    cairo_move_to(cr, cx + s * 17 - 8, cy - 4);
    cairo_line_to(cr, cx + s * 17 - 2, cy - 4);
    stroke(cr, 2, WHITE);
  }
  cairo_move_to(cr, cx - 4, cy - 3);
  cairo_line_to(cr, cx + 4, cy - 3);
  stroke(cr, 3);
}

// Five petals of radius r set r from the centre, the first straight up at -pi/2 and the rest 72
// degrees apart; the gold centre of 0.45r goes last so it covers the petal bases.
void flowerAt(cairo_t* cr, double x, double y, double r, Rgb c) {
  for (int p = 0; p < 5; ++p) {
    double a = TAU * p / 5 - M_PI / 2;
    cairo_new_path(cr);
    ellipse(cr, x + std::cos(a) * r, y + std::sin(a) * r, r, r);
    usePattern(cr, radial(x, y, 1, r * 2, {{0, lighten(c, 0.7)}, {1, c}}));
    cairo_fill_preserve(cr);
    stroke(cr, 1.5, darken(c, 0.5));
  }
  cairo_arc(cr, x, y, r * 0.45, 0, TAU);
  setColour(cr, GOLD);
  cairo_fill(cr);
}

// Draws one portrait: look picks the LOOKS entry and the headwear case, and size picks the ring
// colour from rings, which addCustomerPainters indexes with 1 to 3.
void guest(Frame& f, int look, int size) {
  cairo_t* cr = f.cr;
  // Every coordinate below is in a 190-unit square; for a 380-pixel frame k is 2, so the centre
  // (95, 95) lands on pixel (190, 190).
  double k = f.w / 190.0;
  cairo_scale(cr, k, k);
  const Look& L = LOOKS[look];
  double cx = 95, cy = 95;
  static const uint32_t rings[4] = {0, 0x1FB8C9, 0xFF8A3D, 0xFFC93C};
  Rgb ring = hex(rings[size]);
  Frame big = f;
  big.w = big.h = 190;
  // softShadow paints in device pixels, so offset and blur are multiplied by k to stay in
  // proportion; with k = 2 the shadow sits 6 px right and 12 px down with a 12 px blur.
  softShadow(big, [&](cairo_t* c) { cairo_arc(c, cx, cy, 86, 0, TAU); }, 3 * k, 6 * k, 6 * k, 0.5);
  cairo_arc(cr, cx, cy, 86, 0, TAU);
  usePattern(cr, linear(0, 10, 0, 180, {{0, hex(0xBFF0FF)}, {0.7, hex(0xFFF3D6)}, {1, hex(0xF6E3B4)}}));
  cairo_fill(cr);
  // Everything up to the restore is clipped to radius 80; the ring drawn later at radius 83 with
  // width 12 covers 77 to 89, hiding both the clip edge and the rim of the radius-86 disc.
  cairo_save(cr);
  cairo_arc(cr, cx, cy, 80, 0, TAU);
  cairo_clip(cr);
  // Shoulders and shirt.
  cairo_new_path(cr);
  // Centred at y 200 with vertical radius 56, the ellipse tops out at y 144 and the clip ends at
  // 175, so only a band of shoulders shows.
  ellipse(cr, cx, 200, 70, 56);
  setColour(cr, L.shirt);
  cairo_fill_preserve(cr);
  stroke(cr, 3);
  // Seeded by look alone, so all three sizes of a guest carry the same print, on every run.
  Rng r(0x5417 + look);
  for (int i = 0; i < 8; ++i) {  // a holiday print
    double x = cx + r.range(-60, 60), y = r.range(155, 185);
    flowerAt(cr, x, y, 4, lighten(L.shirt, 0.6));
  }
  // Long hair behind the face.
  if (look == 1 || look == 5) {
    // Drawn before the face so the face covers its middle and hair shows around it.
    cairo_new_path(cr);
    ellipse(cr, cx, 112, 56, 58);
    setColour(cr, L.hair);
    cairo_fill_preserve(cr);
    stroke(cr, 3);
  }
  // Neck and face.
  cairo_rectangle(cr, cx - 14, 130, 28, 20);
  setColour(cr, darken(L.skin, 0.12));
  cairo_fill(cr);
  // Ears at cx plus or minus 45 come before the face ellipse, whose horizontal radius of 45 then
  // covers their inner halves.
  for (int s = -1; s <= 1; s += 2) {
    cairo_new_path(cr);
    cairo_arc(cr, cx + s * 45, 102, 9, 0, TAU);
    setColour(cr, L.skin);
    cairo_fill_preserve(cr);
    stroke(cr, 2.5);
  }
  cairo_new_path(cr);
  ellipse(cr, cx, 98, 45, 47);
  usePattern(cr, radial(cx - 14, 80, 4, 60, {{0, lighten(L.skin, 0.25)}, {1, darken(L.skin, 0.1)}}));
  cairo_fill_preserve(cr);
  stroke(cr, 3);
  // Cheeks and smile.
  for (int s = -1; s <= 1; s += 2) {
    cairo_new_path(cr);
    ellipse(cr, cx + s * 26, 112, 8, 5);
    setColour(cr, CORAL, 0.35);
    cairo_fill(cr);
  }
  cairo_new_path(cr);
  // A closed arc from 0.25 to pi-0.25 radians lies below the centre because y grows downward: the
  // chord runs near y 114 and the lowest point is y 126, giving an open smile.
  cairo_arc(cr, cx, 110, 16, 0.25, M_PI - 0.25);
  cairo_close_path(cr);
  setColour(cr, hex(0x8A2A1A));
  cairo_fill_preserve(cr);
  stroke(cr, 2.5);
  cairo_new_path(cr);
  ellipse(cr, cx, 124, 7, 3);
  setColour(cr, hex(0xFF8A8A));
  cairo_fill(cr);
  // Eyes, and what each guest wears.
  switch (look) {
    case 1: {  // sun hat with a flower
      eyes(cr, cx, 92, false);
      cairo_new_path(cr);
      ellipse(cr, cx, 62, 78, 20);
      fillVertical(cr, hex(0xFFE8A8), hex(0xD9B060));
      stroke(cr, 3);
      cairo_new_path(cr);
      cairo_move_to(cr, cx - 40, 62);
      cairo_curve_to(cr, cx - 40, 20, cx + 40, 20, cx + 40, 62);
      cairo_close_path(cr);
      fillVertical(cr, hex(0xFFF0C0), hex(0xE0B868));
      stroke(cr, 3);
      cairo_rectangle(cr, cx - 40, 50, 80, 10);
      setColour(cr, hex(0xFF7EB6));
      cairo_fill(cr);
      flowerAt(cr, cx + 30, 52, 7, CORAL);
      break;
    }
    case 2: {  // cap and sunglasses
      sunglasses(cr, cx, 92);
      cairo_new_path(cr);
      cairo_move_to(cr, cx - 46, 72);
      cairo_curve_to(cr, cx - 46, 30, cx + 46, 30, cx + 46, 72);
      cairo_close_path(cr);
      fillVertical(cr, hex(0x3ACFE0), hex(0x0B6A86));
      stroke(cr, 3);
      cairo_new_path(cr);
      // The brim ellipse is shifted 34 units right of centre so the peak sticks out to one side.
      ellipse(cr, cx + 34, 72, 36, 9);
      fillVertical(cr, hex(0x3ACFE0), hex(0x0B6A86));
      stroke(cr, 3);
      cairo_arc(cr, cx, 36, 4, 0, TAU);
      setColour(cr, WHITE);
      cairo_fill(cr);
      break;
    }
    case 3: {  // snorkel mask on the forehead
      eyes(cr, cx, 96, false);
      cairo_new_path(cr);
      cairo_move_to(cr, cx - 44, 78);
      cairo_curve_to(cr, cx - 40, 44, cx + 40, 44, cx + 44, 78);
      cairo_curve_to(cr, cx + 30, 66, cx - 30, 66, cx - 44, 78);
      setColour(cr, L.hair);
      cairo_fill_preserve(cr);
      stroke(cr, 3);
      roundRect(cr, cx - 34, 48, 68, 24, 10);
      // The lens gradient has alpha 0.9, so the hair band beneath shows faintly through it.
      usePattern(cr, linear(0, 48, 0, 72, {{0, hex(0xCFF8FF), 0.9}, {1, hex(0x3AB8E0), 0.9}}));
      cairo_fill_preserve(cr);
      stroke(cr, 4, hex(0xFF6262));
      roundRect(cr, cx + 40, 30, 9, 46, 4);
      setColour(cr, hex(0xFFC93C));
      cairo_fill_preserve(cr);
      stroke(cr, 2.5);
      // Fixed seed 3 keeps the six freckles identical on every run; the first three fall between
      // cx-26 and cx-18, the rest between cx+20 and cx+28, all at y 104 to 110.
      Rng fr(3);
      for (int i = 0; i < 6; ++i) {  // freckles
        cairo_arc(cr, cx + (i < 3 ? -26 : 20) + fr.range(0, 8), 104 + fr.range(0, 6), 1.3, 0, TAU);
        setColour(cr, hex(0xC07A4A));
        cairo_fill(cr);
      }
      break;
    }
    case 4: {  // bucket hat, glasses, moustache
      eyes(cr, cx, 92, true);
      cairo_new_path(cr);
      cairo_move_to(cr, cx - 20, 112);
      cairo_curve_to(cr, cx - 10, 102, cx + 10, 102, cx + 20, 112);
      cairo_curve_to(cr, cx + 8, 108, cx - 8, 108, cx - 20, 112);
      setColour(cr, L.hair);
      cairo_fill_preserve(cr);
      stroke(cr, 2);
      cairo_new_path(cr);
      cairo_move_to(cr, cx - 56, 70);
      cairo_line_to(cr, cx - 38, 40);
      cairo_curve_to(cr, cx - 20, 30, cx + 20, 30, cx + 38, 40);
      cairo_line_to(cr, cx + 56, 70);
      cairo_close_path(cr);
      fillVertical(cr, hex(0x8FD0A0), hex(0x3E8A5A));
      stroke(cr, 3);
      cairo_rectangle(cr, cx - 42, 54, 84, 8);
      setColour(cr, hex(0xFFE9B0));
      cairo_fill(cr);
      break;
    }
    case 5: {  // curls and a hibiscus
      eyes(cr, cx, 94, false);
      for (int i = 0; i < 9; ++i) {
        // Angles run from pi to 2pi in nine steps of pi/8, tracing the upper half of a radius-40
        // circle around (cx, 82): from (cx-40, 82) over the top at (cx, 42) to (cx+40, 82).
        double a = M_PI + M_PI * i / 8;
        cairo_new_path(cr);
        cairo_arc(cr, cx + std::cos(a) * 40, 82 + std::sin(a) * 40, 14, 0, TAU);
        setColour(cr, L.hair);
        cairo_fill(cr);
      }
      flowerAt(cr, cx - 36, 58, 9, CORAL);
      // Lashes.
      for (int s = -1; s <= 1; s += 2) {
        // Each lash starts 6 units outward from its eye centre and ends 10 out and 4 up;
        // multiplying by s mirrors it to the outer corner of either eye.
        cairo_move_to(cr, cx + s * 17 + s * 6, 86);
        cairo_line_to(cr, cx + s * 17 + s * 10, 82);
        stroke(cr, 2);
      }
      break;
    }
    default: {  // straw fedora and a beard
      eyes(cr, cx, 94, false);
      cairo_new_path(cr);
      // The outer curve dips to about y 140.5 below the chin and the return curve only to about
      // 122.5, leaving a crescent of beard.
      cairo_move_to(cr, cx - 42, 112);
      cairo_curve_to(cr, cx - 40, 150, cx + 40, 150, cx + 42, 112);
      cairo_curve_to(cr, cx + 20, 126, cx - 20, 126, cx - 42, 112);
      setColour(cr, L.hair);
      cairo_fill_preserve(cr);
      stroke(cr, 2.5);
      cairo_new_path(cr);
      ellipse(cr, cx, 64, 66, 14);
      fillVertical(cr, hex(0xFFE8A8), hex(0xC9A050));
      stroke(cr, 3);
      roundRect(cr, cx - 36, 26, 72, 40, 14);
      fillVertical(cr, hex(0xFFF0C0), hex(0xD9B060));
      stroke(cr, 3);
      cairo_rectangle(cr, cx - 36, 52, 72, 9);
      setColour(cr, hex(0x3A2A1A));
      cairo_fill(cr);
      break;
    }
  }
  // Restoring drops the clip so the ring can reach beyond radius 80.
  cairo_restore(cr);
  // The ring.
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, 83, 0, TAU);
  cairo_set_line_width(cr, 12);
  // The ring's gradient runs from y 10 to 180, lighter at the top and darker at the bottom; thin
  // dark outlines at radii 89 and 77 then mark its outer and inner edges.
  usePattern(cr, linear(0, 10, 0, 180, {{0, lighten(ring, 0.4)}, {1, darken(ring, 0.25)}}));
  cairo_stroke(cr);
  cairo_arc(cr, cx, cy, 89, 0, TAU);
  stroke(cr, 3);
  cairo_arc(cr, cx, cy, 77, 0, TAU);
  stroke(cr, 2, darken(ring, 0.5));
  cairo_new_path(cr);
  // From 1.1pi to 1.45pi the arc lies on the upper left of the ring.
  cairo_arc(cr, cx, cy, 83, M_PI * 1.1, M_PI * 1.45);
  cairo_set_line_width(cr, 4);
  setColour(cr, WHITE, 0.6);
  cairo_stroke(cr);
}

void bubble(Frame& f) {
  cairo_t* cr = f.cr;
  double cx = f.cx(), cy = f.cy(), r = f.w * 0.5 - 4;
  // Glass: clear in the middle so the wanted piece shows, a bright rim and a window highlight.
  cairo_arc(cr, cx, cy, r, 0, TAU);
  // The gradient runs between radii 0.55r and r, and cairo pads the inside of 0.55r with the
  // first, fully transparent stop. The 0.8 stop falls at 0.55r + 0.8 x 0.45r = 0.91r.
  usePattern(cr, radial(cx, cy, r * 0.55, r, {{0, WHITE, 0.0}, {0.8, hex(0xCFF8FF), 0.35}, {1, WHITE, 0.8}}));
  cairo_fill(cr);
  cairo_arc(cr, cx, cy, r, 0, TAU);
  cairo_set_line_width(cr, 3);
  setColour(cr, WHITE, 0.95);
  cairo_stroke(cr);
  cairo_arc(cr, cx, cy, r + 1.5, 0, TAU);
  cairo_set_line_width(cr, 1.5);
  setColour(cr, DEEP_SEA, 0.8);
  cairo_stroke(cr);
  cairo_new_path(cr);
  // Highlight arc on the upper left at 0.72r, with a small dot placed low on the right to match.
  cairo_arc(cr, cx, cy, r * 0.72, M_PI * 1.1, M_PI * 1.4);
  cairo_set_line_width(cr, 4);
  setColour(cr, WHITE, 0.85);
  cairo_stroke(cr);
  cairo_arc(cr, cx + r * 0.45, cy + r * 0.45, 2.5, 0, TAU);
  setColour(cr, WHITE, 0.8);
  cairo_fill(cr);
}

// Golden halo: transparent inside 0.28w, strongest at 0.28w + 0.35 x 0.22w, about 0.357w, fading
// to nothing at 0.5w, with eight white sparkles on a ring of radius 0.4w.
void bubbleGlow(Frame& f) {
  cairo_t* cr = f.cr;
  double cx = f.cx(), cy = f.cy();
  cairo_arc(cr, cx, cy, f.w * 0.5, 0, TAU);
  usePattern(cr, radial(cx, cy, f.w * 0.28, f.w * 0.5, {{0, GOLD, 0.0}, {0.35, GOLD, 0.9}, {1, SUNSET, 0}}));
  cairo_fill(cr);
  for (int i = 0; i < 8; ++i) {
    double a = TAU * i / 8;
    // Four points, tips 5 and valleys 1.5, rotated -90 degrees so one tip points straight up.
    star(cr, cx + std::cos(a) * f.w * 0.4, cy + std::sin(a) * f.w * 0.4, 4, 5, 1.5, -90);
    setColour(cr, WHITE, 0.9);
    cairo_fill(cr);
  }
}

// A spiky flare: an angry red-orange blaze over a guest who has waited too long.
void flare(Frame& f, Rgb inner, Rgb outer) {
  // Colours come from the caller: inner for the spike roots and the core, outer for the halo and
  // the spike tips.
  cairo_t* cr = f.cr;
  double cx = f.cx(), cy = f.cy();
  // Seeded from the frame, so the spike jitter is fixed for a given seed.
  Rng r(f.seed);
  glowBlob(cr, cx, cy, f.w * 0.5, outer, 0.6, 0.2);
  for (int i = 0; i < 14; ++i) {
    // Fourteen spikes about 25.7 degrees apart, each jittered by up to 0.1 rad; a spike's base
    // corners sit 0.16 rad either side of its angle at radius 0.18w and its tip at 0.36w to 0.5w.
    double a = TAU * i / 14 + r.range(-0.1, 0.1), len = f.w * r.range(0.36, 0.5);
    cairo_new_path(cr);
    cairo_move_to(cr, cx + std::cos(a - 0.16) * f.w * 0.18, cy + std::sin(a - 0.16) * f.w * 0.18);
    cairo_line_to(cr, cx + std::cos(a) * len, cy + std::sin(a) * len);
    cairo_line_to(cr, cx + std::cos(a + 0.16) * f.w * 0.18, cy + std::sin(a + 0.16) * f.w * 0.18);
    cairo_close_path(cr);
    // Each spike fades from inner at 0.1w to a transparent outer at its own tip length.
    usePattern(cr, radial(cx, cy, f.w * 0.1, len, {{0, inner, 0.9}, {1, outer, 0}}));
    cairo_fill(cr);
  }
  // The core blob goes last so it covers the spike roots.
  glowBlob(cr, cx, cy, f.w * 0.22, inner, 0.5, 0.3);
}

}  // namespace

// Appends 22 painters: 18 guests named customers/<look>-<size>.png (look 2 with size 3 gives
// customers/2-3.png), then the bubble, its glow and two flares. The guest lambda captures look and
// size by value; capturing them by reference would leave every painter reading the loop variables
// after the loops have ended.
void addCustomerPainters(std::vector<Painter>& out) {
  for (int look = 1; look <= 6; ++look)
    for (int size = 1; size <= 3; ++size)
      out.push_back({"customers/" + std::to_string(look) + "-" + std::to_string(size) + ".png",
                     [look, size](Frame& f) { guest(f, look, size); }});
  out.push_back({"customers/pofbubble.png", bubble});
  out.push_back({"customers/pofbubbleglow.png", bubbleGlow});
  out.push_back({"customers/zombieflare.png", [](Frame& f) { flare(f, hex(0xFFE27A), hex(0xFF3A1A)); }});
  out.push_back({"customers/echoflare.png", [](Frame& f) { flare(f, WHITE, hex(0x3AD8F0)); }});
}

}  // namespace ig
