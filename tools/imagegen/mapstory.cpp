// Palmora image generator: the adventure map's pieces (pager, page marker, lock, screw, stars) and the
// story cast (eight portraits and the dialogue panel).
//
// The portraits share one drawing: a round medallion of sky and sea, a bust with a big friendly head,
// and a sand plaque across the bottom on which the game writes the speaker's name (its text top is
// 89 below the picture's middle). What tells the cast apart is hair, skin, clothes and one prop each.
//
// [SECTION] Map
// [SECTION] Portraits
// [SECTION] Dialogue panel
#include <cmath>
#include <string>

#include "draw.h"
#include "resort.h"

namespace ig {
namespace {

// Paints the adventure map's widgets, the eight story portraits and the dialogue panel with cairo,
// each painter drawing into the context of the Frame it is handed. addMapPainters and
// addStoryPainters register the painters against output paths, the stars and portraits through
// lambdas that bind a flag or a CAST index. A portrait runs portrait, which draws the medallion,
// clips to its circle, shifts and scales the context, then calls shoulders before head so the face
// and hair land over the clothes, and restores before the rim and plaque. Every part of the
// drawing a character differs in is read from its Look record.
constexpr double TAU = 2 * M_PI;

// ---------------------------------------------------------------------------------------------------
// [SECTION] Map
// ---------------------------------------------------------------------------------------------------
// The pager: a rope-bound plank holding the arrows (at +-350) and the eight page buttons (60 apart).
void pager(Frame& f) {
  cairo_t* cr = f.cr;
  double cx = f.cx(), cy = f.cy();
  cairo_new_path(cr);
  // Shadow of the plank: the same 76-high, radius-38 shape, pulled in 4 on each side and dropped 8
  // to cy - 32. It is drawn first so the plank covers all of it but its lower edge.
  roundRect(cr, 14, cy - 38 + 6, f.w - 28, 76, 38);
  setColour(cr, BLACK, 0.3);
  cairo_fill(cr);
  roundRect(cr, 10, cy - 40, f.w - 20, 76, 38);
  // The gradient spans exactly the plank's rows, cy - 40 to cy + 36, so all three stops show;
  // cairo_fill_preserve keeps the outline for the inkLine call after it.
  usePattern(cr, linear(0, cy - 40, 0, cy + 36, {{0, hex(0xE9B874)}, {0.5, hex(0xC98A48)}, {1, hex(0x8A5224)}}));
  cairo_fill_preserve(cr);
  inkLine(cr, 3);
  // The groove for the page buttons.
  roundRect(cr, cx - 250, cy - 22, 500, 42, 21);
  // The groove is 500 wide, cx - 250 to cx + 250, so the arrows at +-350 sit on bare plank outside
  // it; its rim is stroked on the preserved path.
  usePattern(cr, linear(0, cy - 22, 0, cy + 20, {{0, hex(0x06303F)}, {1, hex(0x0E5A70)}}));
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 2.5);
  setColour(cr, hex(0xFFE2A8), 0.8);
  cairo_stroke(cr);
  // A translucent strip 4 below the plank's top edge, inset 20 from each end, reads as a
  // highlight.
  roundRect(cr, 30, cy - 36, f.w - 60, 10, 5);
  setColour(cr, WHITE, 0.3);
  cairo_fill(cr);
  // Rope lashings at the ends.
  for (double x : {60.0, f.w - 60.0}) {
    // Four slanted cords per end, 7 apart, each running from x - 12 + 7k at the top edge to 6
    // further right at the bottom; for the left end, k = 3 goes from 69 to 75. All four go into
    // one path and are stroked together.
    for (int k = 0; k < 4; ++k) {
      cairo_move_to(cr, x - 12 + k * 7, cy - 40);
      cairo_line_to(cr, x - 6 + k * 7, cy + 36);
    }
    cairo_set_line_width(cr, 5);
    setColour(cr, hex(0xE8D0A0));
    cairo_stroke(cr);
  }
}

// The page marker: a golden ring with a shell that sits over the current page's button.
void hook(Frame& f) {
  cairo_t* cr = f.cr;
  // r leaves 6 of margin inside the frame; the hole is r - 8, so the band is 8 wide.
  double cx = f.cx(), cy = f.cy(), r = f.w * 0.5 - 6;
  cairo_new_path(cr);
  // The outer circle runs one way and the inner one, through cairo_arc_negative, the other, so
  // under cairo's default winding rule the middle stays empty and only the band is filled.
  cairo_arc(cr, cx, cy, r, 0, TAU);
  cairo_arc_negative(cr, cx, cy, r - 8, TAU, 0);
  usePattern(cr, linear(cx - r, cy - r, cx + r, cy + r, {{0, hex(0xFFF2A0)}, {0.5, GOLD}, {1, GOLD_DARK}}));
  cairo_fill_preserve(cr);
  inkLine(cr, 2);
  // The softStar is centred 1 below the ring's outer top, cy - r + 1, so it sits on the band; it
  // is then filled through fillVertical and inked on its own.
  softStar(cr, cx, cy - r + 1, 5, 9, 4);
  fillVertical(cr, hex(0xFFF7B0), hex(0xF29A10));
  inkLine(cr, 1.5);
}

// The padlock: it swings about (half its width, 30), where its shackle hangs on the screw.
void padlock(Frame& f) {
  cairo_t* cr = f.cr;
  double cx = f.cx();
  cairo_new_path(cr);
  // The shackle is drawn twice: a 12-wide ink stroke, then the path rebuilt (cairo_stroke consumed
  // it) and stroked 7 wide in metal on top, leaving 2.5 of ink on each side. cairo_arc_negative
  // from 0 to pi runs through the negative angles, which with cairo's downward y is the upper
  // half, so the arch tops out at y 24.
  cairo_arc_negative(cr, cx, 44, 20, 0, M_PI);
  // The arc ends at the left leg's top, so this line draws the left leg down to 56; the right leg
  // needs its own move_to.
  cairo_line_to(cr, cx - 20, 56);
  cairo_move_to(cr, cx + 20, 44);
  cairo_line_to(cr, cx + 20, 56);
  cairo_set_line_width(cr, 12);
  setColour(cr, INK);
  cairo_stroke(cr);
  cairo_new_path(cr);
  cairo_arc_negative(cr, cx, 44, 20, 0, M_PI);
  cairo_line_to(cr, cx - 20, 56);
  cairo_move_to(cr, cx + 20, 44);
  cairo_line_to(cr, cx + 20, 56);
  cairo_set_line_width(cr, 7);
  usePattern(cr, linear(cx - 20, 0, cx + 20, 0, {{0, hex(0xE8ECF0)}, {1, hex(0x8A96A4)}}));
  cairo_stroke(cr);
  // The body spans y 52 to 96, starting 4 above the legs' ends at 56 so the legs disappear under
  // it.
  roundRect(cr, cx - 30, 52, 60, 44, 10);
  usePattern(cr, linear(cx - 30, 52, cx + 30, 96, {{0, hex(0xFFF2A0)}, {0.5, GOLD}, {1, GOLD_DARK}}));
  cairo_fill_preserve(cr);
  inkLine(cr, 2.5);
  roundRect(cr, cx - 24, 56, 26, 8, 4);
  setColour(cr, WHITE, 0.5);
  cairo_fill(cr);
  cairo_new_path(cr);
  // Keyhole: a radius-6 circle at y 70 and a trapezoid from 72 to 86 widening from 6 to 8 across,
  // filled together in ink.
  cairo_arc(cr, cx, 70, 6, 0, TAU);
  cairo_move_to(cr, cx - 3, 72);
  cairo_line_to(cr, cx - 4, 86);
  cairo_line_to(cr, cx + 4, 86);
  cairo_line_to(cr, cx + 3, 72);
  cairo_close_path(cr);
  setColour(cr, INK);
  cairo_fill(cr);
}

void screw(Frame& f) {
  cairo_t* cr = f.cr;
  // r leaves 2 of margin; the radial gradient starts 0.3 r up and left of the centre and ends at
  // 1.3 r, past the far rim, so the highlight sits upper left.
  double cx = f.cx(), cy = f.cy(), r = f.w * 0.5 - 2;
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, r, 0, TAU);
  usePattern(cr, radial(cx - r * 0.3, cy - r * 0.3, 1, r * 1.3, {{0, WHITE}, {0.5, hex(0xB8C0C8)}, {1, hex(0x5A6470)}}));
  cairo_fill_preserve(cr);
  inkLine(cr, 1.8);
  // The slot is one line through the centre from (-0.6 r, +0.3 r) to (+0.6 r, -0.3 r), tilted up
  // to the right.
  cairo_move_to(cr, cx - r * 0.6, cy + r * 0.3);
  cairo_line_to(cr, cx + r * 0.6, cy - r * 0.3);
  inkLine(cr, 2.2);
}

void mapStar(Frame& f, bool gold) {
  cairo_t* cr = f.cr;
  // The star is dropped 1 below the frame's middle, with a margin of 3 and an inner radius of 0.48
  // r.
  double cx = f.cx(), cy = f.cy() + 1, r = f.w * 0.5 - 3;
  softStar(cr, cx, cy, 5, r, r * 0.48);
  if (gold) {
    usePattern(cr, linear(0, cy - r, 0, cy + r, {{0, hex(0xFFF7B0)}, {0.55, GOLD}, {1, hex(0xF27A10)}}));
    cairo_fill_preserve(cr);
    inkLine(cr, 2.5);
    // The star's outline is built again so gloss gets it after the fill and inking, and the path
    // is cleared afterwards so nothing is left in the context.
    softStar(cr, cx, cy, 5, r, r * 0.48);
    gloss(cr, 0.55);
    cairo_new_path(cr);
  } else {
    // The empty slot has no gloss: a translucent fill and a light rim, stroked by cairo_stroke,
    // which clears the path itself.
    setColour(cr, hex(0x04283A), 0.55);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2.5);
    setColour(cr, hex(0xFFE2A8), 0.75);
    cairo_stroke(cr);
  }
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Portraits
// ---------------------------------------------------------------------------------------------------
enum Hair { HAIR_PONYTAIL, HAIR_SLICK, HAIR_CAP, HAIR_BUN, HAIR_CURLS_SCARF, HAIR_SHORT_CURLY, HAIR_SPIKY, HAIR_SUNHAT };
// Outfit picks the case of the switch in shoulders that draws the clothes' details over the plain
// body; every enumerator has a case there.
enum Outfit { OUT_SUNDRESS, OUT_SUIT, OUT_VEST, OUT_APRON, OUT_OVERALL, OUT_STRIPES, OUT_HAWAII, OUT_BLOUSE };

// The member order is the order of each brace in CAST's aggregate initialisers: four colours, hair
// style, outfit, the six flags from moustache to freckles, age and sky. head compares age against
// 0.5 for smile lines and 0.6 for lidded eyes and lowers the jaw curve by age * 6.
struct Look {
  Rgb skin, hair, cloth, accent;
  Hair hairStyle;
  Outfit outfit;
  bool moustache, beard, glasses, sunglasses, blush, freckles;
  double age;  // 0 young .. 1 old: softer jaw, lines at the eyes
  Rgb back;    // the medallion's sky
};

// Fills the current path with c, keeps it, and hands it to inkLine with width w, 2.5 unless given.
void fillInk(cairo_t* cr, Rgb c, double w = 2.5) {
  setColour(cr, c);
  cairo_fill_preserve(cr);
  inkLine(cr, w);
}

// Draws the body with y as the neckline: the shoulders run from y + 4 at the middle out to ±120 at
// y + 140, the neck rises to y - 20, and the outfit's details go on top of both.
void shoulders(cairo_t* cr, const Look& L, double cx, double y) {
  cairo_new_path(cr);
  cairo_move_to(cr, cx - 120, y + 140);
  cairo_curve_to(cr, cx - 118, y + 40, cx - 70, y + 8, cx, y + 4);
  cairo_curve_to(cr, cx + 70, y + 8, cx + 118, y + 40, cx + 120, y + 140);
  cairo_close_path(cr);
  // The cloth gradient runs diagonally from L.cloth lightened by 0.2 at the upper left to darkened
  // by 0.2 at the lower right.
  usePattern(cr, linear(cx - 100, y, cx + 100, y + 120, {{0, lighten(L.cloth, 0.2)}, {1, darken(L.cloth, 0.2)}}));
  cairo_fill_preserve(cr);
  inkLine(cr, 3);
  // Neck.
  cairo_new_path(cr);
  cairo_move_to(cr, cx - 22, y - 20);
  cairo_line_to(cr, cx - 24, y + 16);
  cairo_curve_to(cr, cx - 10, y + 26, cx + 10, y + 26, cx + 24, y + 16);
  cairo_line_to(cr, cx + 22, y - 20);
  cairo_close_path(cr);
  // The neck is a shade darker than the skin and drawn after the body, so it lies over the
  // neckline.
  fillInk(cr, darken(L.skin, 0.12));
  switch (L.outfit) {
    case OUT_SUNDRESS:  // straps and a flower print
      // Two straps, narrowing from ±40 to ±34 as they go down to y + 60, stroked together.
      for (int s = -1; s <= 1; s += 2) {
        cairo_move_to(cr, cx + s * 40, y + 10);
        cairo_line_to(cr, cx + s * 34, y + 60);
      }
      cairo_set_line_width(cr, 8);
      setColour(cr, darken(L.cloth, 0.25));
      cairo_stroke(cr);
      for (int i = 0; i < 6; ++i) {
        // Six flowers 36 apart, x from cx - 90 to cx + 90, alternating between y + 70 and y + 96;
        // i = 3 sits at (cx + 18, y + 96). Each is five radius-4 petals set 5 from its centre.
        double fx = cx - 90 + i * 36, fy = y + 70 + (i % 2) * 26;
        for (int k = 0; k < 5; ++k) {
          cairo_new_path(cr);
          cairo_arc(cr, fx + std::cos(k * TAU / 5) * 5, fy + std::sin(k * TAU / 5) * 5, 4, 0, TAU);
          setColour(cr, WHITE, 0.85);
          cairo_fill(cr);
        }
      }
      break;
    case OUT_SUIT: {  // jacket lapels, white shirt, bow tie
      // The shirt front is a V from ±30 at the neckline to a point at y + 80; the lapels drawn
      // next overlap its sides.
      cairo_new_path(cr);
      cairo_move_to(cr, cx - 30, y + 8);
      cairo_line_to(cr, cx, y + 80);
      cairo_line_to(cr, cx + 30, y + 8);
      cairo_close_path(cr);
      fillInk(cr, WHITE, 2);
      // Each lapel is a triangle from the shirt's corner down to 4 off the middle at y + 84 and
      // out to ±50 at y + 40.
      for (int s = -1; s <= 1; s += 2) {
        cairo_move_to(cr, cx + s * 30, y + 8);
        cairo_line_to(cr, cx + s * 4, y + 84);
        cairo_line_to(cr, cx + s * 50, y + 40);
        cairo_close_path(cr);
        fillInk(cr, darken(L.cloth, 0.2), 2);
      }
      cairo_new_path(cr);
      // The bow tie is two triangles meeting at (cx, y + 26), each 20 tall at its outer end,
      // filled as one path.
      cairo_move_to(cr, cx, y + 26);
      cairo_line_to(cr, cx - 16, y + 16);
      cairo_line_to(cr, cx - 16, y + 36);
      cairo_close_path(cr);
      cairo_move_to(cr, cx, y + 26);
      cairo_line_to(cr, cx + 16, y + 16);
      cairo_line_to(cr, cx + 16, y + 36);
      cairo_close_path(cr);
      fillInk(cr, L.accent, 1.8);
      cairo_new_path(cr);
      softStar(cr, cx - 70, y + 52, 5, 8, 3.5);  // a gold pin: the investor
      fillInk(cr, GOLD, 1.5);
      break;
    }
    case OUT_VEST:  // orange safety vest with reflective bands over a shirt
      // Each half of the vest runs from the neckline at ±26 out over the shoulder and down to the
      // hem, leaving 36 of shirt showing between the halves at the bottom.
      for (int s = -1; s <= 1; s += 2) {
        cairo_new_path(cr);
        cairo_move_to(cr, cx + s * 26, y + 10);
        cairo_line_to(cr, cx + s * 110, y + 60);
        cairo_line_to(cr, cx + s * 118, y + 140);
        cairo_line_to(cr, cx + s * 18, y + 140);
        cairo_close_path(cr);
        fillInk(cr, L.accent, 2);
        // The left band spans cx - 100 to cx - 22 and the right cx + 22 to cx + 100, mirror
        // images.
        cairo_rectangle(cr, cx + (s < 0 ? -100 : 22), y + 96, 78, 12);
        setColour(cr, hex(0xF4F4E0));
        cairo_fill(cr);
      }
      break;
    case OUT_APRON:  // white apron with a pocket and a frill
      cairo_new_path(cr);
      // The bib widens from ±50 under the neckline to ±60 at the hem, y + 140; its top edge bows
      // up through a curve with controls at y + 30.
      cairo_move_to(cr, cx - 50, y + 40);
      cairo_curve_to(cr, cx - 40, y + 30, cx + 40, y + 30, cx + 50, y + 40);
      cairo_line_to(cr, cx + 60, y + 140);
      cairo_line_to(cr, cx - 60, y + 140);
      cairo_close_path(cr);
      fillInk(cr, WHITE, 2);
      // A 44 by 30 pocket sits on the bib's middle at y + 80, in the accent lightened by 0.4.
      roundRect(cr, cx - 22, y + 80, 44, 30, 6);
      fillInk(cr, lighten(L.accent, 0.4), 1.5);
      // Two white neck straps go from the bib's top corners up to ±36 at y + 8, stroked together.
      cairo_move_to(cr, cx - 50, y + 40);
      cairo_line_to(cr, cx - 36, y + 8);
      cairo_move_to(cr, cx + 50, y + 40);
      cairo_line_to(cr, cx + 36, y + 8);
      cairo_set_line_width(cr, 5);
      setColour(cr, WHITE);
      cairo_stroke(cr);
      break;
    case OUT_OVERALL:  // overall with a bucket-and-mop badge
      cairo_new_path(cr);
      // The bib is 88 wide and 90 tall, from y + 50 down to the body's bottom edge at y + 140.
      cairo_rectangle(cr, cx - 44, y + 50, 88, 90);
      fillInk(cr, L.accent, 2);
      for (int s = -1; s <= 1; s += 2) {
        // Straps run from the bib's top at ±40 up to ±52 at y + 10, 10 wide; the buttons come
        // after so they sit on the straps' ends.
        cairo_move_to(cr, cx + s * 40, y + 54);
        cairo_line_to(cr, cx + s * 52, y + 10);
      }
      cairo_set_line_width(cr, 10);
      setColour(cr, L.accent);
      cairo_stroke(cr);
      for (int s = -1; s <= 1; s += 2) {
        cairo_new_path(cr);
        cairo_arc(cr, cx + s * 38, y + 58, 5, 0, TAU);
        fillInk(cr, GOLD, 1.5);
      }
      cairo_new_path(cr);
      // The badge is four radius-7 circles at x offsets -15, -5, 5 and 15, their y alternating
      // between y + 92 and y + 97, filled together.
      for (int k = 0; k < 4; ++k) cairo_arc(cr, cx + (k - 1.5) * 10, y + 92 + (k % 2) * 5, 7, 0, TAU);
      setColour(cr, WHITE, 0.9);
      cairo_fill(cr);
      break;
    case OUT_STRIPES:  // sailor stripes and a red neckerchief
      // Clipped to the body's own outline so the stripes, drawn 260 wide, stop at its edge; the
      // restore drops the clip before the neckerchief.
      cairo_save(cr);
      cairo_new_path(cr);
      cairo_move_to(cr, cx - 120, y + 140);
      cairo_curve_to(cr, cx - 118, y + 40, cx - 70, y + 8, cx, y + 4);
      cairo_curve_to(cr, cx + 70, y + 8, cx + 118, y + 40, cx + 120, y + 140);
      cairo_close_path(cr);
      cairo_clip(cr);
      // Stripes 9 tall every 20 from y + 30 while below y + 140: six of them, the last at y + 130.
      for (double sy = y + 30; sy < y + 140; sy += 20) cairo_rectangle(cr, cx - 130, sy, 260, 9);
      setColour(cr, hex(0x1F5FA8));
      cairo_fill(cr);
      cairo_restore(cr);
      cairo_new_path(cr);
      // The neckerchief is a triangle 60 wide at the neckline, pointing down to y + 50.
      cairo_move_to(cr, cx - 30, y + 12);
      cairo_line_to(cr, cx + 30, y + 12);
      cairo_line_to(cr, cx, y + 50);
      cairo_close_path(cr);
      fillInk(cr, L.accent, 2);
      break;
    case OUT_HAWAII:  // shirt with hibiscus print and an open collar
      for (int i = 0; i < 7; ++i) {
        // Seven flowers 32 apart from cx - 100 to cx + 92, cycling through rows at y + 50, 78 and
        // 106 by i % 3, so i = 4 lands on (cx + 28, y + 78). Each has five radius-6 petals 7 from
        // its centre and a gold centre dot.
        double fx = cx - 100 + i * 32, fy = y + 50 + (i % 3) * 28;
        for (int k = 0; k < 5; ++k) {
          cairo_new_path(cr);
          cairo_arc(cr, fx + std::cos(k * TAU / 5) * 7, fy + std::sin(k * TAU / 5) * 7, 6, 0, TAU);
          setColour(cr, L.accent);
          cairo_fill(cr);
        }
        cairo_new_path(cr);
        cairo_arc(cr, fx, fy, 3, 0, TAU);
        setColour(cr, GOLD);
        cairo_fill(cr);
      }
      for (int s = -1; s <= 1; s += 2) {
        // The collar flaps go on after the print so they cover any flowers under them.
        cairo_new_path(cr);
        cairo_move_to(cr, cx + s * 24, y + 8);
        cairo_line_to(cr, cx + s * 4, y + 50);
        cairo_line_to(cr, cx + s * 44, y + 30);
        cairo_close_path(cr);
        fillInk(cr, lighten(L.cloth, 0.15), 2);
      }
      break;
    case OUT_BLOUSE: {  // a flower lei over a blouse
      for (int i = 0; i < 13; ++i) {
        // Thirteen flowers along the lower half of an ellipse 58 across and 46 deep: the angle
        // runs from 0.1 pi to 0.9 pi, so i = 0 sits near (cx - 55, y + 24) and i = 6 at the
        // bottom, (cx, y + 56). Colours cycle by i % 3.
        double t = i / 12.0, a = M_PI * (0.1 + 0.8 * t);
        double lx = cx - std::cos(a) * 58, ly = y + 10 + std::sin(a) * 46;
        cairo_new_path(cr);
        cairo_arc(cr, lx, ly, 9, 0, TAU);
        fillInk(cr, i % 3 == 0 ? CORAL : i % 3 == 1 ? GOLD : hex(0xFF9AE0), 1.5);
      }
      break;
    }
  }
}

// Draws one eye at (x, y) scaled by s: a white of 9 s by 11 s, an iris and pupil sharing a centre
// 1.5 s down and right, then a highlight up and left. With lidded, a lid from y - 2 s arching up
// through controls at y - 13 s is drawn last, covering the iris top and most of the highlight, in
// one fixed colour whatever the Look's skin.
void eye(cairo_t* cr, double x, double y, double s, Rgb iris, bool lidded) {
  cairo_new_path(cr);
  ellipse(cr, x, y, 9 * s, 11 * s);
  fillInk(cr, WHITE, 2);
  cairo_new_path(cr);
  cairo_arc(cr, x + 1.5 * s, y + 1.5 * s, 6 * s, 0, TAU);
  setColour(cr, iris);
  cairo_fill(cr);
  cairo_new_path(cr);
  cairo_arc(cr, x + 1.5 * s, y + 1.5 * s, 3.2 * s, 0, TAU);
  setColour(cr, hex(0x1A1008));
  cairo_fill(cr);
  cairo_new_path(cr);
  cairo_arc(cr, x - 1 * s, y - 2.5 * s, 2.2 * s, 0, TAU);
  setColour(cr, WHITE);
  cairo_fill(cr);
  if (lidded) {  // a relaxed lid for the older faces
    cairo_new_path(cr);
    cairo_move_to(cr, x - 10 * s, y - 2 * s);
    cairo_curve_to(cr, x - 6 * s, y - 13 * s, x + 6 * s, y - 13 * s, x + 10 * s, y - 2 * s);
    cairo_close_path(cr);
    fillInk(cr, hex(0xE8B890), 1.5);
  }
}

// Draws the head about (cx, cy) back to front: hair behind, ears, face, cheeks, eyes and brows,
// nose, mouth, then beard, moustache, glasses and the hair or hat in front. Moving a step changes
// what covers what.
void head(cairo_t* cr, const Look& L, double cx, double cy) {
  // Hair behind the head.
  switch (L.hairStyle) {
    case HAIR_PONYTAIL:
      cairo_new_path(cr);
      cairo_move_to(cr, cx + 44, cy - 40);
      cairo_curve_to(cr, cx + 100, cy - 30, cx + 96, cy + 40, cx + 70, cy + 80);
      cairo_curve_to(cr, cx + 70, cy + 30, cx + 60, cy - 10, cx + 40, cy - 20);
      cairo_close_path(cr);
      fillInk(cr, L.hair);
      break;
    case HAIR_BUN:
      cairo_new_path(cr);
      cairo_arc(cr, cx, cy - 78, 26, 0, TAU);
      fillInk(cr, L.hair);
      break;
    case HAIR_CURLS_SCARF:
    case HAIR_SHORT_CURLY:
      cairo_new_path(cr);
      for (int i = 0; i < 11; ++i) {
        // Eleven curls on an arc from 0.85 pi to 2.15 pi around a point 6 above the centre, 56
        // across and 58 up; i = 5 gives 1.5 pi, the top at (cx, cy - 64). cairo_new_sub_path keeps
        // cairo_arc from joining each curl to the last with a line.
        double a = M_PI * 0.85 + i * M_PI * 1.3 / 10;
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx + std::cos(a) * 56, cy - 6 + std::sin(a) * 58, L.hairStyle == HAIR_CURLS_SCARF ? 22 : 16, 0, TAU);
      }
      fillInk(cr, L.hair);
      break;
    default:
      break;
  }
  // Ears and face.
  for (int s = -1; s <= 1; s += 2) {
    cairo_new_path(cr);
    // Ears go in before the face so the face covers their inner halves.
    ellipse(cr, cx + s * 56, cy + 6, 11, 15);
    fillInk(cr, darken(L.skin, 0.05));
  }
  cairo_new_path(cr);
  cairo_move_to(cr, cx - 56, cy - 10);
  cairo_curve_to(cr, cx - 58, cy - 70, cx + 58, cy - 70, cx + 56, cy - 10);
  // The jaw's control points drop by age * 6, so age 0.8 puts them at cy + 44.8 instead of cy +
  // 40.
  cairo_curve_to(cr, cx + 54, cy + 40 + L.age * 6, cx + 30, cy + 66, cx, cy + 68);
  cairo_curve_to(cr, cx - 30, cy + 66, cx - 54, cy + 40 + L.age * 6, cx - 56, cy - 10);
  cairo_close_path(cr);
  usePattern(cr, radial(cx - 18, cy - 22, 6, 90, {{0, lighten(L.skin, 0.25)}, {0.7, L.skin}, {1, darken(L.skin, 0.15)}}));
  cairo_fill_preserve(cr);
  inkLine(cr, 3);
  if (L.blush)
    for (int s = -1; s <= 1; s += 2) glowBlob(cr, cx + s * 32, cy + 22, 14, hex(0xFF7A7A), 0.45);
  if (L.freckles)
    for (int s = -1; s <= 1; s += 2)
      for (int k = 0; k < 4; ++k) {
        cairo_new_path(cr);
        cairo_arc(cr, cx + s * (24 + k * 5), cy + 14 + (k % 2) * 5, 1.6, 0, TAU);
        setColour(cr, darken(L.skin, 0.35));
        cairo_fill(cr);
      }
  // Eyes, brows, nose and a smile.
  Rgb iris = L.hairStyle == HAIR_PONYTAIL ? hex(0x3FA34D) : hex(0x6E4A2A);
  // Lidded when age is over 0.6: in CAST that is entries 4 and 8, at 0.8 and 0.85.
  eye(cr, cx - 22, cy - 2, 1, iris, L.age > 0.6);
  eye(cr, cx + 22, cy - 2, 1, iris, L.age > 0.6);
  for (int s = -1; s <= 1; s += 2) {
    cairo_move_to(cr, cx + s * 12, cy - 22);
    cairo_curve_to(cr, cx + s * 18, cy - 28, cx + s * 28, cy - 28, cx + s * 33, cy - 22);
    cairo_set_line_width(cr, 4);
    setColour(cr, darken(L.hair, 0.2));
    cairo_stroke(cr);
    // Smile lines need age over 0.5: entries 2, 4 and 8 in CAST.
    if (L.age > 0.5) {  // smile lines
      cairo_move_to(cr, cx + s * 36, cy - 6);
      cairo_line_to(cr, cx + s * 42, cy - 8);
      cairo_move_to(cr, cx + s * 36, cy);
      cairo_line_to(cr, cx + s * 42, cy + 1);
      cairo_set_line_width(cr, 1.5);
      setColour(cr, darken(L.skin, 0.35));
      cairo_stroke(cr);
    }
  }
  cairo_move_to(cr, cx - 3, cy + 10);
  cairo_curve_to(cr, cx - 6, cy + 20, cx + 2, cy + 24, cx + 6, cy + 20);
  cairo_set_line_width(cr, 2.5);
  setColour(cr, darken(L.skin, 0.35));
  cairo_stroke(cr);
  cairo_new_path(cr);
  // The open smile lies between an upper lip curving through controls at cy + 38 and a lower curve
  // through cy + 50, both from ±18 at cy + 34; the teeth band fits inside at ±12.
  cairo_move_to(cr, cx - 18, cy + 34);
  cairo_curve_to(cr, cx - 10, cy + 50, cx + 10, cy + 50, cx + 18, cy + 34);
  cairo_curve_to(cr, cx + 6, cy + 38, cx - 6, cy + 38, cx - 18, cy + 34);
  cairo_close_path(cr);
  fillInk(cr, hex(0xB8383A), 2);
  cairo_new_path(cr);
  cairo_move_to(cr, cx - 12, cy + 36.5);
  cairo_curve_to(cr, cx - 4, cy + 39, cx + 4, cy + 39, cx + 12, cy + 36.5);
  cairo_line_to(cr, cx + 10, cy + 40);
  cairo_curve_to(cr, cx + 4, cy + 42, cx - 4, cy + 42, cx - 10, cy + 40);
  cairo_close_path(cr);
  setColour(cr, WHITE);
  cairo_fill(cr);
  if (L.beard) {
    cairo_new_path(cr);
    // The beard is an outer shape round the jaw down to cy + 86 plus a mouth-shaped subpath. The
    // even-odd rule turns that subpath into a hole so the smile drawn before shows through;
    // winding is put back afterwards because the fill rule stays set on the context for every
    // later fill.
    cairo_move_to(cr, cx - 54, cy + 4);
    cairo_curve_to(cr, cx - 52, cy + 60, cx - 26, cy + 84, cx, cy + 86);
    cairo_curve_to(cr, cx + 26, cy + 84, cx + 52, cy + 60, cx + 54, cy + 4);
    cairo_curve_to(cr, cx + 44, cy + 40, cx + 24, cy + 30, cx, cy + 30);
    cairo_curve_to(cr, cx - 24, cy + 30, cx - 44, cy + 40, cx - 54, cy + 4);
    cairo_close_path(cr);
    cairo_move_to(cr, cx - 14, cy + 37);
    cairo_curve_to(cr, cx - 6, cy + 48, cx + 6, cy + 48, cx + 14, cy + 37);
    cairo_curve_to(cr, cx + 6, cy + 40, cx - 6, cy + 40, cx - 14, cy + 37);
    cairo_close_path(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    fillInk(cr, L.hair, 2.5);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  }
  if (L.moustache) {
    cairo_new_path(cr);
    // Both moustache wings start at (cx, cy + 28) and go into one path, filled and inked together
    // in the hair colour darkened by 0.1.
    for (int s = -1; s <= 1; s += 2) {
      cairo_move_to(cr, cx, cy + 28);
      cairo_curve_to(cr, cx + s * 12, cy + 20, cx + s * 26, cy + 22, cx + s * 32, cy + 34);
      cairo_curve_to(cr, cx + s * 22, cy + 30, cx + s * 12, cy + 34, cx, cy + 32);
      cairo_close_path(cr);
    }
    fillInk(cr, darken(L.hair, 0.1), 2);
  }
  if (L.glasses) {
    // Round frames of radius 15 around each eye centre at ±22; the bridge stroke reuses the width
    // and colour the last ring left set.
    for (int s = -1; s <= 1; s += 2) {
      cairo_new_path(cr);
      cairo_arc(cr, cx + s * 22, cy - 2, 15, 0, TAU);
      cairo_set_line_width(cr, 3.5);
      setColour(cr, hex(0x8A2A4A));
      cairo_stroke(cr);
    }
    cairo_move_to(cr, cx - 7, cy - 4);
    cairo_line_to(cr, cx + 7, cy - 4);
    cairo_stroke(cr);
  }
  if (L.sunglasses) {
    cairo_new_path(cr);
    // Both lenses, 34 by 24 around the eye centres, go in one path so one gradient spans them; a
    // translucent glint on the left lens comes last.
    for (int s = -1; s <= 1; s += 2) roundRect(cr, cx + s * 22 - 17, cy - 14, 34, 24, 9);
    usePattern(cr, linear(0, cy - 14, 0, cy + 10, {{0, hex(0x2A6EA8)}, {1, hex(0x0A1A3A)}}));
    cairo_fill_preserve(cr);
    inkLine(cr, 2.5);
    cairo_move_to(cr, cx - 5, cy - 6);
    cairo_line_to(cr, cx + 5, cy - 6);
    inkLine(cr, 3);
    cairo_move_to(cr, cx - 30, cy - 8);
    cairo_line_to(cr, cx - 20, cy - 10);
    cairo_set_line_width(cr, 3);
    setColour(cr, WHITE, 0.6);
    cairo_stroke(cr);
  }
  // Hair and hats in front.
  cairo_new_path(cr);
  switch (L.hairStyle) {
    case HAIR_PONYTAIL:
      cairo_move_to(cr, cx - 60, cy - 2);
      cairo_curve_to(cr, cx - 70, cy - 80, cx + 50, cy - 96, cx + 62, cy - 20);
      cairo_curve_to(cr, cx + 30, cy - 40, cx - 10, cy - 50, cx - 26, cy - 60);
      cairo_curve_to(cr, cx - 30, cy - 40, cx - 44, cy - 26, cx - 60, cy - 2);
      cairo_close_path(cr);
      fillInk(cr, L.hair);
      // A hibiscus in her hair.
      for (int i = 0; i < 5; ++i) {
        // Five radius-9 petals 10 from (cx - 50, cy - 50), then a gold centre dot.
        double a = TAU * i / 5;
        cairo_new_path(cr);
        cairo_arc(cr, cx - 50 + std::cos(a) * 10, cy - 50 + std::sin(a) * 10, 9, 0, TAU);
        fillInk(cr, CORAL, 1.5);
      }
      cairo_new_path(cr);
      cairo_arc(cr, cx - 50, cy - 50, 5, 0, TAU);
      setColour(cr, GOLD);
      cairo_fill(cr);
      break;
    case HAIR_SLICK:
      cairo_move_to(cr, cx - 58, cy - 6);
      cairo_curve_to(cr, cx - 66, cy - 84, cx + 66, cy - 84, cx + 58, cy - 6);
      cairo_curve_to(cr, cx + 50, cy - 40, cx + 30, cy - 46, cx - 14, cy - 46);
      cairo_curve_to(cr, cx - 40, cy - 40, cx - 50, cy - 30, cx - 58, cy - 6);
      cairo_close_path(cr);
      fillInk(cr, L.hair);
      // A translucent stroke across the top reads as shine on the slicked hair.
      cairo_move_to(cr, cx - 30, cy - 62);
      cairo_curve_to(cr, cx - 6, cy - 70, cx + 20, cy - 70, cx + 40, cy - 56);
      cairo_set_line_width(cr, 2);
      setColour(cr, WHITE, 0.5);
      cairo_stroke(cr);
      break;
    case HAIR_CAP:  // a yellow hard hat
      // The hard hat covers the top of the head and draws nothing in L.hair; for the builder that
      // colour still shows in the brows and the beard.
      cairo_move_to(cr, cx - 66, cy - 30);
      cairo_curve_to(cr, cx - 64, cy - 104, cx + 64, cy - 104, cx + 66, cy - 30);
      cairo_close_path(cr);
      usePattern(cr, linear(cx - 60, cy - 100, cx + 60, cy - 30, {{0, hex(0xFFF08A)}, {0.5, GOLD}, {1, GOLD_DARK}}));
      cairo_fill_preserve(cr);
      inkLine(cr, 3);
      // Brim 152 wide at cy - 36, then a translucent ridge 12 wide from cy - 98 down to the brim.
      roundRect(cr, cx - 76, cy - 36, 152, 14, 7);
      fillInk(cr, GOLD, 2.5);
      cairo_rectangle(cr, cx - 6, cy - 98, 12, 64);
      setColour(cr, GOLD_DARK, 0.6);
      cairo_fill(cr);
      break;
    case HAIR_BUN:
      // The front hair is a cap from the temples at cy - 4; the bun drawn behind sits above it at
      // cy - 78.
      cairo_move_to(cr, cx - 58, cy - 4);
      cairo_curve_to(cr, cx - 66, cy - 84, cx + 66, cy - 84, cx + 58, cy - 4);
      cairo_curve_to(cr, cx + 40, cy - 44, cx - 40, cy - 44, cx - 58, cy - 4);
      cairo_close_path(cr);
      fillInk(cr, L.hair);
      break;
    case HAIR_CURLS_SCARF:  // a bandana knotted on top
      cairo_move_to(cr, cx - 62, cy - 24);
      cairo_curve_to(cr, cx - 62, cy - 90, cx + 62, cy - 90, cx + 62, cy - 24);
      cairo_curve_to(cr, cx + 30, cy - 42, cx - 30, cy - 42, cx - 62, cy - 24);
      cairo_close_path(cr);
      fillInk(cr, L.accent);
      // Nine white dots 11 apart along a wave, x from cx - 44 to cx + 44 and y = cy - 52 - 8 sin(i
      // pi / 8), so the middle one, i = 4, rises to cy - 60.
      for (int i = 0; i < 9; ++i) {
        cairo_new_path(cr);
        cairo_arc(cr, cx - 44 + i * 11, cy - 52 - 8 * std::sin(i * M_PI / 8), 3, 0, TAU);
        setColour(cr, WHITE);
        cairo_fill(cr);
      }
      cairo_new_path(cr);
      // The knot is a loop at the band's upper right.
      cairo_move_to(cr, cx + 30, cy - 78);
      cairo_curve_to(cr, cx + 44, cy - 106, cx + 60, cy - 100, cx + 52, cy - 80);
      cairo_close_path(cr);
      fillInk(cr, L.accent, 2);
      break;
    case HAIR_SHORT_CURLY: {  // and a striped paper hat
      cairo_new_path(cr);
      cairo_move_to(cr, cx - 50, cy - 40);
      cairo_line_to(cr, cx - 40, cy - 96);
      cairo_line_to(cr, cx + 40, cy - 96);
      cairo_line_to(cr, cx + 50, cy - 40);
      cairo_close_path(cr);
      fillInk(cr, WHITE);
      // The hat's trapezoid is built three times: filled white, used as the clip for the stripes,
      // and outlined again after cairo_restore so the stripes don't hide its ink edge.
      cairo_save(cr);
      cairo_move_to(cr, cx - 50, cy - 40);
      cairo_line_to(cr, cx - 40, cy - 96);
      cairo_line_to(cr, cx + 40, cy - 96);
      cairo_line_to(cr, cx + 50, cy - 40);
      cairo_close_path(cr);
      cairo_clip(cr);
      // Five stripes 10 wide every 22, from cx - 50 to cx + 48, each 70 tall so they run past the
      // hat's top at cy - 96 and bottom at cy - 40; the clip trims them to the hat.
      for (int k = 0; k < 5; ++k) cairo_rectangle(cr, cx - 50 + k * 22, cy - 100, 10, 70);
      setColour(cr, L.accent);
      cairo_fill(cr);
      cairo_restore(cr);
      cairo_move_to(cr, cx - 50, cy - 40);
      cairo_line_to(cr, cx - 40, cy - 96);
      cairo_line_to(cr, cx + 40, cy - 96);
      cairo_line_to(cr, cx + 50, cy - 40);
      cairo_close_path(cr);
      inkLine(cr, 2.5);
      break;
    }
    case HAIR_SPIKY:
      cairo_move_to(cr, cx - 58, cy - 10);
      // Nine points on the upper half of an ellipse about (cx, cy - 20), the radius 64 at even i
      // and 78 at odd i, so the four odd points are the spikes; i = 1 lands near (cx - 66.3, cy -
      // 46.9). The closing curve through controls at cy - 40 makes the fringe's lower edge.
      for (int i = 0; i <= 8; ++i) {
        double a = M_PI + i * M_PI / 8;
        double r = i % 2 ? 78 : 64;
        cairo_line_to(cr, cx + std::cos(a) * r * 0.92, cy - 20 + std::sin(a) * r * 0.9);
      }
      cairo_line_to(cr, cx + 58, cy - 10);
      cairo_curve_to(cr, cx + 30, cy - 40, cx - 30, cy - 40, cx - 58, cy - 10);
      cairo_close_path(cr);
      fillInk(cr, L.hair);
      break;
    case HAIR_SUNHAT:  // a wide straw hat with a ribbon
      // L.hair shows as a strip between the temples at cy - 6 and cy - 30; then the brim ellipse
      // at cy - 46, the crown and the ribbon each cover the one before.
      cairo_move_to(cr, cx - 56, cy - 6);
      cairo_curve_to(cr, cx - 60, cy - 40, cx + 60, cy - 40, cx + 56, cy - 6);
      cairo_line_to(cr, cx + 40, cy - 30);
      cairo_line_to(cr, cx - 40, cy - 30);
      cairo_close_path(cr);
      fillInk(cr, L.hair);
      cairo_new_path(cr);
      ellipse(cr, cx, cy - 46, 110, 22);
      fillInk(cr, hex(0xF4D890));
      cairo_new_path(cr);
      cairo_move_to(cr, cx - 52, cy - 50);
      cairo_curve_to(cr, cx - 50, cy - 108, cx + 50, cy - 108, cx + 52, cy - 50);
      cairo_close_path(cr);
      fillInk(cr, hex(0xF8E0A0));
      cairo_rectangle(cr, cx - 52, cy - 66, 104, 14);
      fillInk(cr, L.accent, 2);
      // Three small flowers at the ribbon's right end, 6 apart, the middle one gold and set 6
      // lower.
      for (int i = 0; i < 3; ++i) {
        cairo_new_path(cr);
        cairo_arc(cr, cx + 44 + i * 6, cy - 62 + (i % 2) * 6, 7, 0, TAU);
        fillInk(cr, i == 1 ? GOLD : CORAL, 1.5);
      }
      break;
  }
}

void portrait(Frame& f, const Look& L) {
  cairo_t* cr = f.cr;
  // The medallion is centred 128 down with radius 122, so its sky spans y 6 to 250.
  double cx = f.cx(), my = 128, r = 122;
  // The medallion: sky over the sea, a sand rim.
  cairo_new_path(cr);
  // The shadow is offset 3 right and 6 down and has the sand rim's full radius, r + 8.
  cairo_arc(cr, cx + 3, my + 6, r + 8, 0, TAU);
  setColour(cr, BLACK, 0.3);
  cairo_fill(cr);
  cairo_new_path(cr);
  cairo_arc(cr, cx, my, r + 8, 0, TAU);
  usePattern(cr, linear(0, my - r, 0, my + r, {{0, hex(0xFFE9B0)}, {0.5, hex(0xE9B864)}, {1, hex(0xB57E34)}}));
  cairo_fill_preserve(cr);
  inkLine(cr, 3);
  // The save covers both the clip to the inner circle and the translate and scale below; the one
  // cairo_restore drops them together, so the rim stroke and plaque use the frame's own
  // coordinates.
  cairo_save(cr);
  cairo_new_path(cr);
  cairo_arc(cr, cx, my, r, 0, TAU);
  cairo_clip(cr);
  // Filling the whole frame is enough because the clip limits it to the circle.
  cairo_rectangle(cr, 0, 0, f.w, f.h);
  // The hard step from 0.62 to 0.63 is the horizon: 6 + 0.62 * 244, about y 157.
  usePattern(cr, linear(0, my - r, 0, my + r, {{0, L.back}, {0.62, lighten(L.back, 0.5)}, {0.63, hex(0x5FD0E0)}, {1, hex(0x1FA0BC)}}));
  cairo_fill(cr);
  glowBlob(cr, cx + 60, my - 60, 50, hex(0xFFF6D0), 0.6);
  palmTree(cr, cx - 110, my + 70, 120, 0.2, hex(0x3FA34D), hex(0x9A7048), 77);
  // The bust, a little smaller than life in the frame so that the clothes show above the plaque.
  cairo_translate(cr, cx, my + 10);
  cairo_scale(cr, 0.8, 0.8);
  shoulders(cr, L, 0, 56);
  head(cr, L, 0, -40);
  cairo_restore(cr);
  cairo_new_path(cr);
  // The inner rim is stroked after the restore so it lies over the bust's clipped edges.
  cairo_arc(cr, cx, my, r, 0, TAU);
  cairo_set_line_width(cr, 3);
  setColour(cr, hex(0x5A3A14));
  cairo_stroke(cr);
  // The name plaque (the name's text top is at 249).
  double py = 244, ph = 50;
  cairo_new_path(cr);
  cairo_move_to(cr, cx - 140, py);
  cairo_line_to(cr, cx + 140, py);
  cairo_line_to(cr, cx + 126, py + ph / 2);
  cairo_line_to(cr, cx + 140, py + ph);
  cairo_line_to(cr, cx - 140, py + ph);
  cairo_line_to(cr, cx - 126, py + ph / 2);
  cairo_close_path(cr);
  usePattern(cr, linear(0, py, 0, py + ph, {{0, hex(0x1C7890)}, {1, hex(0x0A4258)}}));
  cairo_fill_preserve(cr);
  inkLine(cr, 2.5);
  // The highlight strip starts at py + 5, the name's text top.
  roundRect(cr, cx - 124, py + 5, 248, 8, 4);
  setColour(cr, WHITE, 0.25);
  cairo_fill(cr);
}

// The cast: 1 Lucy, 2 Rich, 3 the builder, 4 the housekeeper, 5 the cleaner, 6 the ice-cream seller,
// 7 and 8 two guests.
const Look CAST[8] = {
    {hex(0xFFD7B5), hex(0xC8552A), hex(0xFF7A6A), CORAL, HAIR_PONYTAIL, OUT_SUNDRESS, false, false, false, false, true, true, 0.0, hex(0x6EC0EC)},
    {hex(0xF0C8A0), hex(0x4A4A52), hex(0x2E4A7A), CORAL, HAIR_SLICK, OUT_SUIT, true, false, false, false, false, false, 0.55, hex(0x8AB8E0)},
    {hex(0xC68A5A), hex(0x3A2212), hex(0x4A8AD0), hex(0xFF8A3D), HAIR_CAP, OUT_VEST, false, true, false, false, false, false, 0.35, hex(0x7CC4EA)},
    {hex(0xFFDCC0), hex(0xC8C8D0), hex(0x8A5CF0), hex(0x8A5CF0), HAIR_BUN, OUT_APRON, false, false, true, false, true, false, 0.8, hex(0xB8A8F0)},
    {hex(0x8A5A3A), hex(0x2A1A12), hex(0xF4F0E8), hex(0x1FB8C9), HAIR_CURLS_SCARF, OUT_OVERALL, false, false, false, false, true, false, 0.1, hex(0x6ED0C8)},
    {hex(0xF2C49A), hex(0x2A1A12), hex(0xF4F0E8), hex(0xFF78A0), HAIR_SHORT_CURLY, OUT_STRIPES, true, false, false, false, true, false, 0.45, hex(0xFFB0C8)},
    {hex(0xFFB49A), hex(0xD89A3A), hex(0x1FB8C9), hex(0xFF6262), HAIR_SPIKY, OUT_HAWAII, false, false, false, true, true, true, 0.2, hex(0x5AB8F0)},
    {hex(0xB8805A), hex(0xE8E8F0), hex(0x3FA34D), hex(0x1FB8C9), HAIR_SUNHAT, OUT_BLOUSE, false, false, false, false, true, false, 0.85, hex(0xFFC08A)},
};

// ---------------------------------------------------------------------------------------------------
// [SECTION] Dialogue panel
// ---------------------------------------------------------------------------------------------------
// The game writes the lines from 280 left of the panel's middle, 650 wide, from 120 above it, and puts
// its two buttons 220 below the middle, on the lower rim.
void textField(Frame& f) {
  cairo_t* cr = f.cr;
  // The panel is inset 14 on three sides and ends 20 short of the bottom, so its shadow, dropped
  // 10, stays inside the frame.
  double x = 14, y = 14, w = f.w - 28, h = f.h - 34;
  cairo_new_path(cr);
  roundRect(cr, x + 4, y + 10, w, h, 34);
  setColour(cr, BLACK, 0.3);
  cairo_fill(cr);
  roundRect(cr, x, y, w, h, 34);
  usePattern(cr, linear(0, y, 0, y + h, {{0, hex(0xFFE9B0)}, {0.5, hex(0xE9B864)}, {1, hex(0xB57E34)}}));
  cairo_fill_preserve(cr);
  inkLine(cr, 3);
  // The inner sheet is inset 14 from the rim, with radius 24 against the rim's 34, and is edged
  // with a stroke on the preserved path.
  roundRect(cr, x + 14, y + 14, w - 28, h - 28, 24);
  usePattern(cr, radial(x + w * 0.3, y + h * 0.1, 10, w * 0.9, {{0, hex(0x177C93), 0.96}, {0.5, hex(0x0C5570), 0.96}, {1, hex(0x062F44), 0.96}}));
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 3);
  setColour(cr, hex(0x5A3A14));
  cairo_stroke(cr);
  // A translucent strip along the top rim as a highlight.
  roundRect(cr, x + 6, y + 4, w - 12, 12, 6);
  setColour(cr, WHITE, 0.3);
  cairo_fill(cr);
  // A speech tail toward the portrait on the left.
  cairo_new_path(cr);
  // The tail is a triangle on the panel's left edge, 50 tall from cy - 30 to cy + 20, its tip 12
  // outside the rim at x = 2, still inside the frame.
  cairo_move_to(cr, x + 2, f.cy() - 30);
  cairo_line_to(cr, x - 12, f.cy());
  cairo_line_to(cr, x + 2, f.cy() + 20);
  cairo_close_path(cr);
  usePattern(cr, linear(0, f.cy() - 30, 0, f.cy() + 20, {{0, hex(0xE9B864)}, {1, hex(0xB57E34)}}));
  cairo_fill_preserve(cr);
  inkLine(cr, 2.5);
  // A shell and a starfish in the corners.
  softStar(cr, x + w - 30, y + h - 28, 5, 16, 7, -70);
  fillVertical(cr, hex(0xFFB070), SUNSET);
  inkLine(cr, 2);
  cairo_new_path(cr);
  cairo_move_to(cr, x + 30, y + 44);
  cairo_curve_to(cr, x + 14, y + 24, x + 34, y + 8, x + 48, y + 22);
  cairo_curve_to(cr, x + 56, y + 34, x + 44, y + 48, x + 30, y + 44);
  cairo_close_path(cr);
  fillVertical(cr, hex(0xFFF0E8), hex(0xFFB8B0));
  inkLine(cr, 2);
}

}  // namespace

// Each entry pairs an output path with its painter; the two star images share mapStar through
// lambdas that fix the gold flag.
void addMapPainters(std::vector<Painter>& out) {
  out.push_back({"map/pager.png", pager});
  out.push_back({"map/hook.png", hook});
  out.push_back({"map/lock.png", padlock});
  out.push_back({"map/screw.png", screw});
  out.push_back({"map/starempty.png", [](Frame& f) { mapStar(f, false); }});
  out.push_back({"map/stargold.png", [](Frame& f) { mapStar(f, true); }});
}

void addStoryPainters(std::vector<Painter>& out) {
  // n is captured by value so each lambda keeps its own number; charN.png paints CAST[N - 1], so
  // char1 is the first entry and char8 the last.
  for (int n = 1; n <= 8; ++n)
    out.push_back({"story/char" + std::to_string(n) + ".png", [n](Frame& f) { portrait(f, CAST[n - 1]); }});
  out.push_back({"story/textfield.png", textField});
}

}  // namespace ig
