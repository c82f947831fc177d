// Palmora image generator: the effect-text glyph strips and the big digits.
//
// The glyph strips hold one golden display letter per cell, slot s at column (s-1) mod 10 and row
// (s-1)/10. The game advances the pen by each glyph's width minus 2, so every letter's ink, outline
// included, is squeezed (never stretched) into that width from the cell's left edge. Letters share one
// baseline so a word sits on a line; accents rise above the caps, descenders hang below.
#include <cmath>
#include <cstdio>
#include <string>

#include "draw.h"

namespace ig {
namespace {

struct Glyph {
  int slot;
  uint32_t code;  // Unicode; 0 = empty slot
  int width;      // ink width for the large strip; the small strip uses half
};

// The glyph list: slot, character, width.
const Glyph GLYPHS[] = {
    {1, 'A', 58},    {2, 'B', 65},    {3, 'C', 56},    {4, 'D', 65},    {5, 'E', 56},    {6, 'F', 56},
    {7, 'G', 61},    {8, 'H', 62},    {9, 'I', 35},    {10, 'J', 39},   {11, 'K', 62},   {12, 'L', 52},
    {13, 'M', 82},   {14, 'N', 65},   {15, 'O', 65},   {16, 'P', 61},   {17, 'Q', 72},   {18, 'R', 65},
    {19, 'S', 54},   {20, 'T', 63},   {21, 'U', 69},   {22, 'V', 69},   {23, 'W', 86},   {24, 'X', 77},
    {25, 'Y', 72},   {26, 'Z', 56},   {27, 196, 58},   {28, 214, 65},   {29, 220, 69},   {30, '0', 65},
    {31, '1', 41},   {32, '2', 62},   {33, '3', 62},   {34, '4', 62},   {35, '5', 62},   {36, '6', 62},
    {37, '7', 62},   {38, '8', 62},   {39, '9', 62},   {40, 223, 65},   {41, '!', 35},   {43, '%', 90},
    {44, '&', 70},   {45, '/', 55},   {46, '(', 45},   {47, ')', 45},   {48, '=', 87},   {49, '?', 57},
    {50, ',', 32},   {51, '.', 32},   {52, '-', 47},   {53, '+', 88},   {54, ':', 32},   {55, '*', 55},
    {56, ' ', 55},   {57, 170, 55},   {58, 186, 55},   {59, 180, 60},   {60, 193, 60},   {61, 201, 53},
    {62, 205, 35},   {63, 211, 65},   {64, 218, 69},   {65, 221, 72},   {66, 352, 54},   {67, 199, 56},
    {68, 168, 64},   {69, 203, 53},   {70, 207, 35},   {71, 376, 72},   {72, 192, 60},   {73, 200, 53},
    {74, 204, 35},   {75, 210, 65},   {76, 217, 69},   {77, 198, 82},   {78, 338, 82},   {79, 175, 64},
    {81, 305, 35},   {82, 197, 60},   {83, 216, 65},   {84, 195, 60},   {85, 209, 65},   {86, 213, 65},
    {87, 194, 60},   {88, 202, 53},   {89, 206, 35},   {90, 212, 65},   {91, 219, 69},   {92, 161, 33},
    {93, 191, 58},   {95, 171, 68},   {96, 187, 68},   {97, 8216, 34},  {98, 8217, 34},  {100, 8220, 47},
    {101, 8221, 57}, {102, 8222, 59}, {103, 8226, 76}, {104, 8249, 43}, {105, 8250, 43}, {106, 164, 92},
    {107, 162, 62},  {108, 222, 62},  {109, 208, 65},  {110, 383, 67},  {111, '\'', 60},
};

std::string utf8(uint32_t c) {
  std::string s;
  if (c < 0x80) {
    s += char(c);
  } else if (c < 0x800) {
    s += char(0xC0 | (c >> 6));
    s += char(0x80 | (c & 0x3F));
  } else {
    s += char(0xE0 | (c >> 12));
    s += char(0x80 | ((c >> 6) & 0x3F));
    s += char(0x80 | (c & 0x3F));
  }
  return s;
}

// Golden display glyph: ink from x0 to x0 + width, baseline at y, cap height capH.
void goldGlyph(Frame& f, const std::string& ch, double x0, double width, double baseline, double capH,
               double outline) {
  cairo_t* cr = f.cr;
  // The font's cap height decides the size; Comfortaa's capitals stand about 0.78 em.
  double size = capH / 0.78;
  useFont(cr, size);
  cairo_text_extents_t e;
  cairo_text_extents(cr, ch.c_str(), &e);
  if (e.width <= 0) return;
  double room = width - 2 * outline - 2;
  double sx = std::min(1.0, room / e.width);
  double inkW = e.width * sx;
  double left = x0 + outline + 1 + (room - inkW) * 0.5;
  auto path = [&](cairo_t* c) {
    cairo_save(c);
    cairo_translate(c, left - e.x_bearing * sx, baseline);
    cairo_scale(c, sx, 1);
    useFont(c, size);
    cairo_move_to(c, 0, 0);
    cairo_text_path(c, ch.c_str());
    cairo_restore(c);
  };
  softShadow(f, path, outline * 0.3, outline * 0.6, outline * 0.7, 0.45);
  cairo_new_path(cr);
  path(cr);
  cairo_set_line_width(cr, outline * 2);
  setColour(cr, INK);
  cairo_stroke_preserve(cr);
  usePattern(cr, linear(0, baseline - capH, 0, baseline,
                        {{0, hex(0xFFF6B0)}, {0.45, hex(0xFFD23F)}, {0.75, hex(0xF7A21B)}, {1, hex(0xE07A10)}}));
  cairo_fill_preserve(cr);
  // Sheen on the upper half, lit from the top left.
  cairo_save(cr);
  cairo_clip(cr);
  cairo_rectangle(cr, x0, baseline - capH * 1.6, width, capH * 1.05);
  usePattern(cr, linear(x0, baseline - capH, x0 + width * 0.5, baseline - capH * 0.45,
                        {{0, WHITE, 0.55}, {1, WHITE, 0.0}}));
  cairo_fill(cr);
  cairo_restore(cr);
  // A thin warm inner rim keeps the letter crisp against the dark outline.
  cairo_new_path(cr);
  path(cr);
  cairo_set_line_width(cr, std::max(1.0, outline * 0.35));
  setColour(cr, hex(0xFFF8D8), 0.35);
  cairo_stroke(cr);
}

void glyphStrip(Frame& f, int font) {
  int s = f.index + 1;
  const Glyph* g = nullptr;
  for (const Glyph& k : GLYPHS)
    if (k.slot == s) g = &k;
  if (!g || g->code == ' ') return;
  if (!fontHasChar(g->code)) {
    if (f.index >= 0) std::fprintf(stderr, "imagegen: the font has no glyph for U+%04X (slot %d)\n", g->code, s);
    return;
  }
  double k = font == 1 ? 1.0 : 0.5;
  double width = font == 1 ? g->width : int(g->width * 0.5);
  goldGlyph(f, utf8(g->code), 0, width, 122 * k, 80 * k, 5 * k);
}

void bigDigit(Frame& f) {
  static const char* chars[12] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "/", "-"};
  goldGlyph(f, chars[f.index], 0, f.w, 50, 40, 3.5);
}

}  // namespace

void addTextPainters(std::vector<Painter>& out) {
  out.push_back({"texts/efftext3.png", [](Frame& f) { glyphStrip(f, 1); }});
  out.push_back({"texts/efftext2.png", [](Frame& f) { glyphStrip(f, 2); }});
  out.push_back({"texts/bignumbers.png", bigDigit});
}

}  // namespace ig
