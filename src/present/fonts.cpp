// Palmora fonts and text drawing: the style table, paragraphs, and the animated effect text.
//
// [SECTION] State          font slots, style table, glyph list and tables, glyph slots
// [SECTION] Ordinary text  loadFonts, drawText, textWidthInStyle, wrapText, drawWrappedText
// [SECTION] Effect text    loadEffectFonts, freeEffectTextSlots, effectTextWidth, drawEffectText
#include "present/fonts.h"

#include <algorithm>

#include "core/frame.h"
#include "core/display.h"
#include "present/sprites.h"

// ---------------------------------------------------------------------------------------------------
// [SECTION] State
// ---------------------------------------------------------------------------------------------------
pf::ImageFont fontSlots[FONT_SLOTS];
std::string fontFile = "data/texts/ZOD.otf";

namespace {

struct TextStyle {
  int size;  // 0: no such style
  bool shadow;
  double r, g, b;  // factors on the colour in force
};

// Indexed by style number; 0 and 7 are unused.
const TextStyle TEXT_STYLES[10] = {
    {0, false, 1, 1, 1},      {30, true, 1, 1, 1},     {24, true, 1, 1, 1},
    {30, false, 0.2, 0.1, 0}, {50, false, 1, 0.8, 0.5}, {24, false, 0.2, 0.1, 0},
    {40, false, 1, 1, 1},     {0, false, 1, 1, 1},      {35, true, 1, 0.8, 0.5},
    {40, true, 1, 1, 1}};

constexpr int FALLBACK_STYLE = 1;
constexpr int FONT_STYLE_FLAG = 4;

// A style the table does not know draws as style 1; said once per style so a bad caller is seen
// without filling the log every frame.
int knownStyle(int style) {
  static bool reported[256];
  if (style >= 1 && style <= 9 && TEXT_STYLES[style].size > 0) return style;
  int key = style & 255;
  if (!reported[key]) {
    reported[key] = true;
    pf::print("drawText: no text style " + std::to_string(style) + ", using style 1");
  }
  return FALLBACK_STYLE;
}

// The strips' glyph list: strip slot, character code, width in font 1. Slots 42, 80, 94 and 99 hold
// no character; the typographic quotes, the bullet and the angle quotes lie above the indexed codes.
struct GlyphEntry {
  int slot, code, width;
};
const GlyphEntry GLYPH_LIST[] = {
    {1, 65, 58}, {2, 66, 65}, {3, 67, 56}, {4, 68, 65}, {5, 69, 56}, {6, 70, 56}, {7, 71, 61}, {8, 72, 62},
    {9, 73, 35}, {10, 74, 39}, {11, 75, 62}, {12, 76, 52}, {13, 77, 82}, {14, 78, 65}, {15, 79, 65}, {16, 80, 61},
    {17, 81, 72}, {18, 82, 65}, {19, 83, 54}, {20, 84, 63}, {21, 85, 69}, {22, 86, 69}, {23, 87, 86}, {24, 88, 77},
    {25, 89, 72}, {26, 90, 56}, {27, 196, 58}, {28, 214, 65}, {29, 220, 69}, {30, 48, 65}, {31, 49, 41}, {32, 50, 62},
    {33, 51, 62}, {34, 52, 62}, {35, 53, 62}, {36, 54, 62}, {37, 55, 62}, {38, 56, 62}, {39, 57, 62}, {40, 223, 65},
    {41, 33, 35}, {43, 37, 90}, {44, 38, 70}, {45, 47, 55}, {46, 40, 45}, {47, 41, 45}, {48, 61, 87}, {49, 63, 57},
    {50, 44, 32}, {51, 46, 32}, {52, 45, 47}, {53, 43, 88}, {54, 58, 32}, {55, 42, 55}, {56, 32, 55}, {57, 170, 55},
    {58, 186, 55}, {59, 180, 60}, {60, 193, 60}, {61, 201, 53}, {62, 205, 35}, {63, 211, 65}, {64, 218, 69}, {65, 221, 72},
    {66, 352, 54}, {67, 199, 56}, {68, 168, 64}, {69, 203, 53}, {70, 207, 35}, {71, 376, 72}, {72, 192, 60}, {73, 200, 53},
    {74, 204, 35}, {75, 210, 65}, {76, 217, 69}, {77, 198, 82}, {78, 338, 82}, {79, 175, 64}, {81, 305, 35}, {82, 197, 60},
    {83, 216, 65}, {84, 195, 60}, {85, 209, 65}, {86, 213, 65}, {87, 194, 60}, {88, 202, 53}, {89, 206, 35}, {90, 212, 65},
    {91, 219, 69}, {92, 161, 33}, {93, 191, 58}, {95, 171, 68}, {96, 187, 68}, {97, 8216, 34}, {98, 8217, 34}, {100, 8220, 47},
    {101, 8221, 57}, {102, 8222, 59}, {103, 8226, 76}, {104, 8249, 43}, {105, 8250, 43}, {106, 164, 92}, {107, 162, 62}, {108, 222, 62},
    {109, 208, 65}, {110, 383, 67}, {111, 39, 60}};

struct EffectFontDef {
  const char* path;
  int cellWidth, cellHeight, frames;
  float handleX, handleY;
  float penShiftX;  // font 2 starts its pen further left
  float bob;        // height of the bobbing, units
  int sparkleVariant;
};
const EffectFontDef EFFECT_FONT_DEFS[EFFECT_FONTS + 1] = {
    {"", 0, 0, 0, 0, 0, 0, 0, 0},
    {"data/texts/efftext3.png", 92, 166, 120, 30, 80, 0, 5, 2},
    {"data/texts/efftext2.png", 46, 83, 120, 15, 40, 20, 2, 1}};

constexpr int EFFECT_STRIP_LAST_SLOT = 119;
constexpr int EFFECT_FADE_FRAMES = 20;
constexpr float EFFECT_SCREEN_MARGIN = 100;

}  // namespace

EffectGlyph effectGlyphs[EFFECT_GLYPH_SLOTS + 1];
int effectGlyphCursor = 0;
int effectGlyphSlot[EFFECT_FONTS + 1][EFFECT_CODE_LIMIT];
int effectGlyphAdvance[EFFECT_FONTS + 1][EFFECT_CODE_LIMIT];
pf::Image effectFontImages[EFFECT_FONTS + 1];
pf::Image bigDigitsImage;

// ---------------------------------------------------------------------------------------------------
// [SECTION] Ordinary text
// ---------------------------------------------------------------------------------------------------

// Without the font file every text would be invisible, the message that says so included: the
// platform's plain built-in face stands in.
void loadFonts() {
  bool missing = false;
  for (int style = 1; style <= 9; style++) {
    if (TEXT_STYLES[style].size == 0) continue;
    fontSlots[style] = pf::loadImageFont(fontFile, float(TEXT_STYLES[style].size), FONT_STYLE_FLAG);
    if (fontSlots[style]) continue;
    missing = true;
    fontSlots[style] = pf::builtinFont(float(TEXT_STYLES[style].size));
  }
  if (missing) pf::print(fontFile);
}

void drawText(const std::string& text, float x, float y, int align, int style) {
  style = knownStyle(style);
  const TextStyle& st = TEXT_STYLES[style];
  int r, g, b;
  pf::getColor(r, g, b);
  float alpha = pf::getAlpha();

  pf::setImageFont(fontSlots[style]);
  int w = int(pf::textWidth(text));
  if (align == ALIGN_RIGHT) x -= float(w);
  if (align == ALIGN_CENTER) x -= float(w / 2);

  if (st.shadow) {
    pf::setAlpha(alpha);
    pf::setColor(0, 0, 0);
    pf::drawText(text, x, y + 1);
  }
  pf::setColor(int(r * st.r), int(g * st.g), int(b * st.b));
  pf::drawText(text, x, y);

  pf::setColor(r, g, b);
  pf::setAlpha(alpha);
}

int textWidthInStyle(const std::string& text, int style) {
  pf::setImageFont(fontSlots[knownStyle(style)]);
  return int(pf::textWidth(text));
}

// True when text[from, to) holds anything but spaces.
static bool hasInk(const std::string& text, size_t from, size_t to) {
  for (size_t i = from; i < to; i++)
    if (text[i] != ' ') return true;
  return false;
}

// A line grows one character at a time until it is too wide or the text ends; a line that got too
// wide goes back to its last space, which it keeps, and the next line starts on that space. Where no
// space leaves anything on the line, the space carried over from the line before is dropped and the
// word measured alone; a word that still does not fit is cut at the width (one character at least),
// so every turn of the loop moves on.
std::vector<std::string> wrapText(const std::string& text, int maxWidth, int style) {
  std::vector<std::string> lines;
  const size_t length = text.size();
  size_t start = 0;
  while (start < length) {
    size_t n = 1;
    bool tooWide = false;
    for (;;) {
      if (textWidthInStyle(text.substr(start, n), style) > maxWidth) {
        tooWide = true;
        break;
      }
      if (start + n >= length) break;
      n++;
    }
    if (!tooWide) {
      lines.push_back(text.substr(start, n));
      break;
    }
    size_t cut = 0;
    for (size_t i = n - 1; i >= 1; i--) {
      if (text[start + i] == ' ' && hasInk(text, start, start + i)) {
        cut = i;
        break;
      }
    }
    if (cut > 0) {
      lines.push_back(text.substr(start, cut + 1));
      start += cut;
      continue;
    }
    if (text[start] == ' ') {
      start++;
      continue;
    }
    size_t keep = std::max<size_t>(n - 1, 1);
    lines.push_back(text.substr(start, keep));
    start += keep;
  }
  return lines;
}

void drawWrappedText(const std::string& text, float x, float y, int maxWidth, int lineHeight,
                     int align, int style) {
  std::vector<std::string> lines = wrapText(text, maxWidth, style);
  for (size_t j = 0; j < lines.size(); j++)
    drawText(pf::trim(lines[j]), x, y + float(j) * float(lineHeight), align, style);
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Effect text
// ---------------------------------------------------------------------------------------------------

void freeEffectTextSlots() {
  for (int i = 0; i <= EFFECT_GLYPH_SLOTS; i++) effectGlyphs[i] = EffectGlyph();
  effectGlyphCursor = 0;
}

void loadEffectFonts() {
  for (int f = 1; f <= EFFECT_FONTS; f++) {
    for (int c = 0; c < EFFECT_CODE_LIMIT; c++) {
      effectGlyphSlot[f][c] = 0;
      effectGlyphAdvance[f][c] = 0;
    }
    for (const GlyphEntry& e : GLYPH_LIST) {
      if (e.code >= EFFECT_CODE_LIMIT) continue;
      int width = f == 1 ? e.width : int(e.width * 0.5);
      effectGlyphSlot[f][e.code] = e.slot;
      effectGlyphAdvance[f][e.code] = width - 2;
    }
  }
  freeEffectTextSlots();

  pf::autoMidHandle(false);
  for (int f = 1; f <= EFFECT_FONTS; f++) {
    const EffectFontDef& d = EFFECT_FONT_DEFS[f];
    effectFontImages[f] = loadAnimImageChecked(d.path, d.cellWidth, d.cellHeight, d.frames);
    if (effectFontImages[f]) pf::setImageHandle(effectFontImages[f], d.handleX, d.handleY);
  }
  bigDigitsImage = loadAnimImageChecked("data/texts/bignumbers.png", 40, 60, 12);
  if (bigDigitsImage) pf::midHandleImage(bigDigitsImage);
  pf::autoMidHandle(true);  // every later load wants its handle in the middle again
}

static int effectFontOf(int font) {
  if (font == 1 || font == 2) return font;
  pf::print("drawEffectText: no effect font " + std::to_string(font) + ", using font 1");
  return 1;
}

// Character code as the strips index it: upper case, Latin-1.
static int effectCode(char c) { return int(static_cast<unsigned char>(pf::upper(std::string(1, c))[0])); }

int effectTextWidth(const std::string& text, int font) {
  font = effectFontOf(font);
  int width = 0;
  for (char c : text) width += effectGlyphAdvance[font][effectCode(c)];
  return width;
}

EffectGlyphSparkle effectGlyphSparkle = nullptr;

// Glyphs appear one after another, faster for longer texts.
static int appearStep(int n) { return n <= 6 ? 10 : n <= 9 ? 7 : n <= 12 ? 4 : 3; }

int layoutEffectText(int font, const std::string& text, float x, float y, int align, float scale) {
  font = effectFontOf(font);
  const EffectFontDef& def = EFFECT_FONT_DEFS[font];
  // The slot table holds 200 glyphs; the rest of a longer text is cut rather than written past it.
  const std::string kept = text.substr(0, EFFECT_GLYPH_SLOTS);

  freeEffectTextSlots();
  int total = int(scale * float(effectTextWidth(kept, font)));
  float px = x + scale * 30 - def.penShiftX;
  float py = y - scale * 40;
  int offset = 0;
  for (char c : kept) {
    int code = effectCode(c);
    EffectGlyph& gl = effectGlyphs[++effectGlyphCursor];
    gl.code = code;
    gl.font = font;
    gl.glyphSlot = effectGlyphSlot[font][code];
    gl.x = px + float(offset);
    if (align == ALIGN_RIGHT) gl.x -= float(total);
    if (align == ALIGN_CENTER) gl.x -= float(total / 2);
    gl.y = py;
    offset = int(scale * float(effectGlyphAdvance[font][code]) + float(offset));
  }
  return int(kept.size());
}

bool effectGlyphPose(int j, int n, float scale, int now, int start, EffectGlyphPose& pose) {
  if (j < 1 || j > EFFECT_GLYPH_SLOTS) return false;
  const EffectGlyph& gl = effectGlyphs[j];
  if (gl.code < 0 || gl.glyphSlot < 1 || gl.glyphSlot > EFFECT_STRIP_LAST_SLOT) return false;
  int appear = start + appearStep(n) * j;
  if (now <= appear) return false;
  int age = now - appear;
  float grow = std::min(float(age) * 0.1f, 1.0f);
  float settle = std::min(float(age) * 0.01f, 1.0f);
  float wobble = (1 - settle) * 0.2f;
  float angle = float(frameCounter * 12 + j * 24);
  float bob = EFFECT_FONT_DEFS[gl.font == 2 ? 2 : 1].bob;
  pose.x = gl.x;
  pose.y = gl.y + scale * pf::sin(float(frameCounter * 2 + j * 50)) * bob;
  pose.alpha = grow;
  pose.scaleX = scale * grow + pf::cos(angle) * wobble;
  pose.scaleY = scale * grow + pf::sin(angle) * wobble;
  pose.frame = gl.glyphSlot - 1;
  return true;
}

void drawEffectText(int font, const std::string& text, float x, float y, int align, float scale,
                    int now, int start, int end, float glow, float r, float g, float b) {
  if (!(start < now && now < end)) return;
  font = effectFontOf(font);
  const int n = layoutEffectText(font, text, x, y, align, scale);

  const float entryAlpha = pf::getAlpha();
  const float base = now > end - EFFECT_FADE_FRAMES ? float(end - now) * 0.05f : entryAlpha;
  const pf::Image& strip = effectFontImages[font];
  if (strip) {
    for (int j = 1; j <= EFFECT_GLYPH_SLOTS; j++) {
      EffectGlyphPose pose;
      if (!effectGlyphPose(j, n, scale, now, start, pose)) continue;
      if (!(pose.x > -EFFECT_SCREEN_MARGIN && pose.x < float(screenWidth) + EFFECT_SCREEN_MARGIN))
        continue;
      if (effectGlyphSparkle)
        effectGlyphSparkle(effectGlyphs[j].x, effectGlyphs[j].y, now - (start + appearStep(n) * j),
                           EFFECT_FONT_DEFS[font].sparkleVariant);
      float alpha = base * pose.alpha;
      pf::setAlpha(alpha);
      pf::setScale(pose.scaleX, pose.scaleY);
      pf::drawImage(strip, pose.x, pose.y, pose.frame);
      pf::setColor(int(r * float(fadeLevel)), int(g * float(fadeLevel)), int(b * float(fadeLevel)));
      pf::drawImage(strip, pose.x, pose.y, pose.frame);
      if (glow > 0.01f) {
        pf::setBlend(pf::BLEND_ADD);
        pf::setAlpha(glow * alpha);
        pf::drawImage(strip, pose.x, pose.y, pose.frame);
        pf::setAlpha(alpha);
        pf::setBlend(pf::BLEND_ALPHA);
      }
    }
  }

  freeEffectTextSlots();
  pf::setAlpha(entryAlpha);
  pf::setScale(1, 1);
  pf::setColor(fadeLevel, fadeLevel, fadeLevel);
}
