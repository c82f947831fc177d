// Palmora image generator: shared drawing helpers.
//
// Every picture of the data folder is painted by a small routine (a "painter") onto a Cairo context.
// This header holds what the painters share: the palette of ART.md, a seeded random generator, the
// frame record a painter receives, path shapes, gradients, soft shadows and glows (box blur), noise,
// and lettering with the game's own font through cairo-ft.
//
// Depends on: Cairo (image surfaces, paths, gradients), FreeType (the font file), cairo-ft.
// Limitations: everything is drawn in sRGB without colour management; blur is a three-pass box blur.
// Determinism: painters draw only from their Frame's Rng, which is seeded from the image path, so the
// same source always gives the same bytes whatever thread runs the painter.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ig {

// ---------------------------------------------------------------------------------------------------
// Colours: the palette of ART.md
// ---------------------------------------------------------------------------------------------------
struct Rgb {
  double r, g, b;
};
constexpr Rgb hex(uint32_t v) { return {((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0}; }
Rgb mix(Rgb a, Rgb b, double t);
Rgb lighten(Rgb c, double t);  // towards white
Rgb darken(Rgb c, double t);   // towards black

constexpr Rgb SEA = hex(0x1FB8C9);        // turquoise lagoon
constexpr Rgb DEEP_SEA = hex(0x0B6A86);   // the reef edge
constexpr Rgb NIGHT_SEA = hex(0x083A52);  // panel bodies, deep water
constexpr Rgb SAND = hex(0xF6E3B4);
constexpr Rgb SAND_DARK = hex(0xD9B77A);
constexpr Rgb PALM = hex(0x3FA34D);
constexpr Rgb PALM_DARK = hex(0x1F6B35);
constexpr Rgb SUNSET = hex(0xFF8A3D);
constexpr Rgb CORAL = hex(0xFF6262);
constexpr Rgb GOLD = hex(0xFFC93C);
constexpr Rgb GOLD_DARK = hex(0xC98A12);
constexpr Rgb WOOD = hex(0xB8733A);
constexpr Rgb WOOD_DARK = hex(0x6E3E1C);
constexpr Rgb INK = hex(0x3A2212);  // outlines: warm dark brown, never pure black
constexpr Rgb WHITE = {1, 1, 1};
constexpr Rgb BLACK = {0, 0, 0};

// The nine effect colours: 1 red, 2 green, 3 blue, 4 gold, 5 cyan, 6 orange, 7 white, 8 brown, 9 violet.
Rgb effectColour(int c);

void setColour(cairo_t* cr, Rgb c, double a = 1.0);

// ---------------------------------------------------------------------------------------------------
// Random numbers: splitmix64, seeded per image
// ---------------------------------------------------------------------------------------------------
struct Rng {
  uint64_t s;
  explicit Rng(uint64_t seed = 1) : s(seed) {}
  uint64_t next();
  double uni();                       // [0, 1)
  double range(double a, double b);   // [a, b)
  int irange(int a, int b);           // a..b inclusive
};
uint64_t hashString(const std::string& s);

// ---------------------------------------------------------------------------------------------------
// The frame a painter draws
// ---------------------------------------------------------------------------------------------------
struct Frame {
  cairo_t* cr;
  int w, h;        // frame size in pixels; (0, 0) is the frame's top-left corner
  int index;       // 0 .. count-1
  int count;
  Rng rng;         // seeded from the path and the frame index
  uint64_t seed;   // the path's seed alone, for things that must stay put across frames
  double t() const { return count > 1 ? double(index) / (count - 1) : 0.0; }
  double cx() const { return w * 0.5; }
  double cy() const { return h * 0.5; }
};
using PaintFn = std::function<void(Frame&)>;

// One file of the data folder: its path and its painter. The geometry comes from the manifest.
struct Painter {
  std::string path;
  PaintFn paint;
};

// The areas of the data folder, one file each; a later area only needs a new add* routine.
void addBrandingPainters(std::vector<Painter>& out);
void addBackgroundPainters(std::vector<Painter>& out);
void addUiPainters(std::vector<Painter>& out);
void addMatch3Painters(std::vector<Painter>& out);
void addCustomerPainters(std::vector<Painter>& out);
void addTrophyPainters(std::vector<Painter>& out);
void addEffectPainters(std::vector<Painter>& out);
void addTextPainters(std::vector<Painter>& out);
void addMapPainters(std::vector<Painter>& out);
void addStoryPainters(std::vector<Painter>& out);
void addTimeManagementPainters(std::vector<Painter>& out);
void addRewardPainters(std::vector<Painter>& out);

// Pictures that several areas share (match3.cpp): piece kind 1..23, ground 1 sand 2 water 3 chocolate
// 4 moss, the empty cell, a chain (+1 or -1 diagonal), a side wall 1..4, a star. Each draws into a
// 72 x 72 frame (walls 84 x 84, stars 64 x 64) at the frame's origin under the current transform.
void paintPiece(Frame& f, int kind);
void paintGround(Frame& f, int ground);
void paintCell(Frame& f);
void paintChain(Frame& f, int dir);
void paintWall(Frame& f, int side);
void paintStar(Frame& f, bool full);
// The wooden sign board the top panels of both game modes hang from the top edge (match3.cpp): the
// frame's whole size, the notch at the inner corner, grainStrokes lines of wood grain and the
// outline. The counters' inlays are painted on it with counterInlay.
void paintSignBoard(Frame& f, bool left, int grainStrokes);
// A board of that wood in any outline: shadow, fill, grain and a dark edge.
void paintWoodShape(Frame& f, const std::function<void(cairo_t*)>& outline, int grainStrokes);
// A sea-blue rounded inlay with a sand rim, behind a counter on a sign board.
void counterInlay(cairo_t* cr, double x, double y, double w, double h);
// A palm tree standing at (x, y) (the foot of its trunk), lean > 0 bending right (backgrounds.cpp).
void palmTree(cairo_t* cr, double x, double y, double height, double lean, Rgb leaf, Rgb trunk, uint64_t seed);
// Sky, sea and a far island without foreground: 1 morning, 4 sunset (backgrounds.cpp).
void paintOpenSea(Frame& f, int variant);
// A sub-frame of w x h at (x, y) of f, scaled by s: the same context, transformed.
Frame subFrame(Frame& f, double x, double y, int w, int h, double s = 1.0);
void endSubFrame(Frame& sub);

// ---------------------------------------------------------------------------------------------------
// Paths and fills
// ---------------------------------------------------------------------------------------------------
void roundRect(cairo_t* cr, double x, double y, double w, double h, double r);
void star(cairo_t* cr, double cx, double cy, int points, double rOuter, double rInner, double rotDeg = -90);
// A star with rounded tips (soft and friendly), built from curves.
void softStar(cairo_t* cr, double cx, double cy, int points, double rOuter, double rInner, double rotDeg = -90);
void heart(cairo_t* cr, double cx, double cy, double size);
void drop(cairo_t* cr, double cx, double cy, double size);  // tip up
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);

struct Stop {
  double at;
  Rgb c;
  double a = 1.0;
};
cairo_pattern_t* linear(double x0, double y0, double x1, double y1, const std::vector<Stop>& stops);
cairo_pattern_t* radial(double cx, double cy, double r0, double r1, const std::vector<Stop>& stops,
                        double fx = -1e9, double fy = -1e9);
// Sets the pattern as source and releases our reference.
void usePattern(cairo_t* cr, cairo_pattern_t* p);
// Vertical gradient over the current path's extents, top colour to bottom colour; keeps the path.
void fillVertical(cairo_t* cr, Rgb top, Rgb bottom, double a = 1.0);

// The light comes from the top left: a soft white sheen over the upper part of the current path.
// Keeps the path.
void gloss(cairo_t* cr, double strength = 0.55);

// Soft shadow of a shape: shape() builds a path; the shadow is drawn offset and blurred under it.
void softShadow(Frame& f, const std::function<void(cairo_t*)>& shape, double dx, double dy, double blur,
                double alpha, Rgb colour = INK);
// Soft outer glow of a shape (additive look, drawn with normal blending).
void softGlow(Frame& f, const std::function<void(cairo_t*)>& shape, double blur, Rgb colour, double alpha);
// Box blur (three passes) of an ARGB32 surface in place.
void blurSurface(cairo_surface_t* s, double radius);

// Radial glow blob: full colour in the middle, fading to nothing at radius r.
void glowBlob(cairo_t* cr, double cx, double cy, double r, Rgb c, double a = 1.0, double core = 0.0);

// ---------------------------------------------------------------------------------------------------
// Noise and texture
// ---------------------------------------------------------------------------------------------------
// Smooth value noise in 0..1 with octaves; period-free.
double noise2(uint64_t seed, double x, double y);
double fbm(uint64_t seed, double x, double y, int octaves);
// Adds grain to the current surface inside the current clip: light and dark specks at strength s.
void grain(Frame& f, double s, double scale = 1.0);

// ---------------------------------------------------------------------------------------------------
// Lettering with the game's font
// ---------------------------------------------------------------------------------------------------
// Path to the font file given on the command line; each thread opens its own face.
void setFontPath(const std::string& path);
void useFont(cairo_t* cr, double size);
bool fontHasChar(uint32_t codepoint);
// Adds the text's outline to the path; align 1 left, 2 right, 3 centre; y is the baseline.
void textPath(cairo_t* cr, const std::string& utf8, double x, double y, double size, int align = 3);
double textAdvance(cairo_t* cr, const std::string& utf8, double size);
// Display lettering: dark outline, colour gradient body, sheen; y is the baseline.
void displayText(Frame& f, const std::string& utf8, double x, double y, double size, Rgb top, Rgb bottom,
                 double outline, int align = 3);

// ---------------------------------------------------------------------------------------------------
// Pixels
// ---------------------------------------------------------------------------------------------------
// Straight (not premultiplied) RGBA bytes of a surface, row by row.
std::vector<uint8_t> straightRgba(cairo_surface_t* s);

}  // namespace ig
