// Palmora fonts and text drawing
//
// Two kinds of text. Ordinary text (menus, dialogs, story, counters) comes from one OpenType font,
// "texts/ZOD.otf", rasterised at the sizes of eight numbered styles; a style fixes size, black shadow
// and tint. Effect text (the big animated words of level play and the win screen) comes from two
// bitmap glyph strips: each glyph pops in after the one before it, wobbles while it settles, bobs,
// and fades out over the last 20 frames. A third strip holds the large digits of the adventure map.
//
// Depends on: the platform image fonts and images, the fade level and frame counter of the
// application frame, the sprite helpers.
//
// Styles (size, shadow, colour factors applied to the colour in force, normally the fade grey):
//   1: 30 shadow 1,1,1     2: 24 shadow 1,1,1     3: 30  .2,.1,0      4: 50  1,.8,.5
//   5: 24  .2,.1,0         6: 40  1,1,1           8: 35 shadow 1,.8,.5   9: 40 shadow 1,1,1
// Alignment: 1 left edge at x, 2 right edge at x, 3 centred on x; y is the top of the text.
//
// Effect text, frame by frame (start = s, step by length: 10 up to 6 letters, 7 up to 9, 4 up to 12,
// then 3): glyph j is hidden while now <= s + step x j, grows to full size over 10 frames and stops
// wobbling after 100; from end - 20 on the whole word fades; nothing is drawn unless s < now < end.
//
// Limits, kept safe rather than left to chance: a word wider than the wrap width is cut at the width;
// paragraphs of any number of lines are drawn whole; effect text longer than the 200 glyph slots is
// cut at 200 characters.
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"

// ---------------------------------------------------------------------------------------------------
// Ordinary text
// ---------------------------------------------------------------------------------------------------
constexpr int FONT_SLOTS = 20;  // slots 0..19; styles 1..6, 8 and 9 are loaded
constexpr int ALIGN_LEFT = 1;
constexpr int ALIGN_RIGHT = 2;
constexpr int ALIGN_CENTER = 3;

extern pf::ImageFont fontSlots[FONT_SLOTS];
extern std::string fontFile;  // "data/texts/ZOD.otf"; tests and tools may point it elsewhere

// Loads the eight style sizes from fontFile. A missing file gives the platform's built-in face.
void loadFonts();
// Draws text in a style; the colour and alpha in force are the same afterwards.
void drawText(const std::string& text, float x, float y, int align, int style);
// Width of text in a style, in canvas units, truncated.
int textWidthInStyle(const std::string& text, int style);
// The lines a paragraph breaks into at maxWidth, untrimmed (a later line begins with the space the
// line before it was cut on, as the width of that line is measured with it).
std::vector<std::string> wrapText(const std::string& text, int maxWidth, int style);
// Draws a paragraph, one trimmed line every lineHeight units from y.
void drawWrappedText(const std::string& text, float x, float y, int maxWidth, int lineHeight,
                     int align, int style);

// ---------------------------------------------------------------------------------------------------
// Effect text
// ---------------------------------------------------------------------------------------------------
constexpr int EFFECT_FONTS = 2;
constexpr int EFFECT_GLYPH_LIST = 111;   // slots of the glyph strips that may hold a character
constexpr int EFFECT_CODE_LIMIT = 1500;  // character codes indexed per font
constexpr int EFFECT_GLYPH_SLOTS = 200;  // characters of one effect text

struct EffectGlyph {
  int code = -1;  // -1 free
  int font = 0;
  int glyphSlot = 0;
  float x = 0, y = 0;
};

extern EffectGlyph effectGlyphs[EFFECT_GLYPH_SLOTS + 1];  // 1..200
extern int effectGlyphCursor;
extern int effectGlyphSlot[EFFECT_FONTS + 1][EFFECT_CODE_LIMIT];     // strip slot per code, 0 none
extern int effectGlyphAdvance[EFFECT_FONTS + 1][EFFECT_CODE_LIMIT];  // pen advance per code
extern pf::Image effectFontImages[EFFECT_FONTS + 1];
extern pf::Image bigDigitsImage;  // "texts/bignumbers.png": frames 0..9 are the digits

// Builds the glyph tables, frees the glyph slots and loads the two strips and the large digits.
void loadEffectFonts();
// Marks all 200 glyph slots free and puts the cursor back to the start.
void freeEffectTextSlots();
// Where and how one glyph stands on one frame.
struct EffectGlyphPose {
  float x, y;            // the glyph's handle
  float alpha;           // before the fade-out of the whole text is applied
  float scaleX, scaleY;  // pop-in with wobble
  int frame;             // frame of the strip
};
// Puts the characters of text into glyph slots 1..n (n at most 200, the rest is cut) with their
// pen positions; returns n. drawEffectText calls it every frame it draws.
int layoutEffectText(int font, const std::string& text, float x, float y, int align, float scale);
// The pose of glyph slot j of a laid-out text of n characters at frame now; false while the glyph
// has not appeared yet or has no picture in the strip.
bool effectGlyphPose(int j, int n, float scale, int now, int start, EffectGlyphPose& pose);
// Animated bitmap text; now, start and end are frames of the caller's own counter.
void drawEffectText(int font, const std::string& text, float x, float y, int align, float scale,
                    int now, int start, int end, float glow, float r, float g, float b);
// Called for every glyph drawEffectText draws, with the glyph's handle, its age since it appeared and
// the font's sparkle colour; the effects hand in the routine that throws their sparkles.
using EffectGlyphSparkle = void (*)(float x, float y, int age, int variant);
extern EffectGlyphSparkle effectGlyphSparkle;
// Sum of the glyph advances of text (upper-cased, as it is drawn), in font 1 or 2.
int effectTextWidth(const std::string& text, int font);
