// Text styles, alignment and paragraphs drawn with the game font on a headless canvas, and the
// timing and layout of the animated effect text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "present/fonts.h"
#include "present/present_util.h"

namespace {

using presenttest::Box;
using presenttest::inkBox;
using testutil::at;
using testutil::Canvas;

class Fonts : public ::testing::Test {
 protected:
  void SetUp() override {
    presenttest::openCanvas();
    presenttest::loadGameFonts();
    ASSERT_TRUE(fontSlots[1]) << "no font at " << fontFile;
  }
};

// Brightest pixel of a rectangle: where the glyphs cover their pixels fully.
uint32_t brightest(const Canvas& c, int x0, int y0, int x1, int y1) {
  uint32_t best = 0;
  int bestSum = -1;
  for (int y = y0; y < y1; y++)
    for (int x = x0; x < x1; x++) {
      uint32_t p = at(c, x, y);
      int sum = presenttest::red(p) + presenttest::green(p) + presenttest::blue(p);
      if (sum > bestSum) {
        bestSum = sum;
        best = p;
      }
    }
  return best;
}

int darkPixels(const Canvas& c, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; y++)
    for (int x = x0; x < x1; x++)
      if (testutil::near(at(c, x, y), 0xFF000000, 12)) n++;
  return n;
}

TEST_F(Fonts, StylesTintTheColourInForceAndSomeCastAShadow) {
  struct Case {
    int style, grey;  // the colour in force, as the screen fade sets it
    int r, g, b;      // the text's colour
    bool shadow;
  } cases[] = {
      {1, 255, 255, 255, 255, true}, {2, 255, 255, 255, 255, true}, {3, 255, 51, 25, 0, false},
      {4, 128, 128, 102, 64, false},  {5, 200, 40, 20, 0, false},    {6, 255, 255, 255, 255, false},
      {8, 255, 255, 204, 127, true},  {9, 100, 100, 100, 100, true},
  };
  std::string dir = testutil::tempDir("styles");
  pf::Image grey = pf::loadImage(testutil::solidPng(dir, "grey.png", 600, 100, 0xFF808080));
  ASSERT_TRUE(grey);
  for (const Case& k : cases) {
    pf::cls();
    pf::setColor(255, 255, 255);
    pf::drawImage(grey, 900, 100, 0);
    pf::setColor(k.grey, k.grey, k.grey);
    drawText("HHHH", 100, 100, ALIGN_LEFT, k.style);  // on black: the tint
    pf::setColor(255, 255, 255);
    drawText("HHHH", 950, 110, ALIGN_LEFT, k.style);  // on grey: the shadow
    Canvas c;
    uint32_t tint = brightest(c, 90, 90, 500, 200);
    EXPECT_NEAR(presenttest::red(tint), k.r, 2) << "style " << k.style;
    EXPECT_NEAR(presenttest::green(tint), k.g, 2) << "style " << k.style;
    EXPECT_NEAR(presenttest::blue(tint), k.b, 2) << "style " << k.style;
    if (k.r > 100) {  // dark text on grey would look like a shadow anyway
      EXPECT_EQ(darkPixels(c, 900, 100, 1500, 200) > 0, k.shadow) << "style " << k.style;
    }

    pf::setColor(k.grey, 7, 9);
    pf::setAlpha(0.75f);
    drawText("HHHH", 100, 2000, ALIGN_LEFT, k.style);
    int r, g, b;
    pf::getColor(r, g, b);
    EXPECT_TRUE(r == k.grey && g == 7 && b == 9) << "style " << k.style << " gives the colour back";
    EXPECT_FLOAT_EQ(pf::getAlpha(), 0.75f) << "style " << k.style;
    pf::setAlpha(1);
  }
}

TEST_F(Fonts, AlignmentMovesTheTextByItsWidth) {
  const std::string text = "Palmora Bay";
  const int w = textWidthInStyle(text, 6);
  ASSERT_GT(w, 100);
  drawText(text, 960, 100, ALIGN_LEFT, 6);
  drawText(text, 960, 300, ALIGN_RIGHT, 6);
  drawText(text, 960, 500, ALIGN_CENTER, 6);
  Canvas c;
  Box left = inkBox(c, 0, 90, 1920, 200, 0xFF000000);
  Box right = inkBox(c, 0, 290, 1920, 400, 0xFF000000);
  Box centre = inkBox(c, 0, 490, 1920, 600, 0xFF000000);
  ASSERT_FALSE(left.empty());
  EXPECT_NEAR(left.left, 960, 6) << "left edge at x";
  EXPECT_NEAR(left.left - right.left, w, 1);
  EXPECT_NEAR(left.left - centre.left, w / 2, 1);
  EXPECT_NEAR(right.right, 960, 8) << "right edge at x";
  EXPECT_NEAR(left.top, 100, 12) << "y is the top of the text";
}

// Breaking paragraphs: maxWidth is the width of a reference text in the same style, so the cases
// hold whatever the font's exact widths.
TEST_F(Fonts, ParagraphsBreakAtSpacesAndLongWordsAreCut) {
  struct Case {
    const char* name;
    std::string text;
    std::string widthOf;
    std::vector<std::string> lines;  // empty: only check that the lines rebuild the text
  } cases[] = {
      {"fits on one line", "Sun and sea", "Sun and sea", {"Sun and sea"}},
      // "abc d" fits, "abc de" does not: the first word keeps its space, the second line starts on it.
      {"cut on the space", "abc def", "abc d", {"abc ", " def"}},
      // The carried space alone makes the word too wide: it is measured without it, no empty line.
      {"word fits without the carried space", "ab wordword", "wordword", {"ab ", "wordword"}},
      {"empty text", "", "x", {}},
      {"word wider than the width is cut", "Wonderfulness", "Wond", {}},
      {"long word after a short one", "ab Wonderfulness", "Wond", {}},
  };
  for (const Case& k : cases) {
    int maxWidth = textWidthInStyle(k.widthOf, 6);
    std::vector<std::string> lines = wrapText(k.text, maxWidth, 6);
    if (!k.lines.empty() || k.text.empty()) {
      EXPECT_EQ(lines, k.lines) << k.name;
      continue;
    }
    ASSERT_GT(lines.size(), 2u) << k.name;
    std::string rebuilt;
    for (const std::string& line : lines) {
      EXPECT_LE(textWidthInStyle(pf::trim(line), 6), maxWidth) << k.name << ": " << line;
      EXPECT_FALSE(pf::trim(line).empty()) << k.name;
      rebuilt += line;
    }
    std::string squeezed;
    for (char ch : k.text)
      if (ch != ' ') squeezed += ch;
    std::string rebuiltSqueezed;
    for (char ch : rebuilt)
      if (ch != ' ') rebuiltSqueezed += ch;
    EXPECT_EQ(rebuiltSqueezed, squeezed) << k.name << ": no letter lost or doubled";
  }
}

TEST_F(Fonts, WrappedLinesAreDrawnTrimmedOneBelowTheOtherAllOfThem) {
  const int lineHeight = 50;
  int maxWidth = textWidthInStyle("abc d", 6);
  drawWrappedText("abc def", 300, 100, maxWidth, lineHeight, ALIGN_LEFT, 6);
  drawText("def", 1300, 100 + lineHeight, ALIGN_LEFT, 6);
  Canvas c;
  Box first = inkBox(c, 250, 90, 900, 145, 0xFF000000);
  Box second = inkBox(c, 250, 145, 900, 200, 0xFF000000);
  Box alone = inkBox(c, 1250, 145, 1900, 200, 0xFF000000);
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(second.empty());
  EXPECT_EQ(second.left - 300, alone.left - 1300) << "the second line starts at x, not a space later";
  EXPECT_EQ(second.top, alone.top) << "one line height below the first";

  // Fifteen lines: every one is drawn.
  pf::cls();
  std::string many;
  for (int i = 0; i < 15; i++) many += i ? " palm" : "palm";
  std::vector<std::string> lines = wrapText(many, textWidthInStyle("palm", 6), 6);
  ASSERT_EQ(lines.size(), 15u);
  drawWrappedText(many, 100, 20, textWidthInStyle("palm", 6), 60, ALIGN_LEFT, 6);
  Canvas c2;
  EXPECT_FALSE(inkBox(c2, 0, 20 + 14 * 60, 600, 20 + 15 * 60, 0xFF000000).empty()) << "line 15";
  EXPECT_TRUE(inkBox(c2, 0, 20 + 15 * 60 + 5, 600, 1080, 0xFF000000).empty()) << "nothing past it";
}

// A handheld's 1280 x 800 screen shows the 1728-unit canvas at 0.74: the smallest letters of every
// style (the lower-case ones without stems) must still be 9 pixels tall on the screen's own pixels.
// A row counts as ink where the letter covers at least half a pixel of it, as the eye reads it.
TEST_F(Fonts, EveryStylesSmallestLetterIsNinePixelsTallOnAHandheld) {
  ASSERT_TRUE(pf::openHeadless(1280, 800, 1728, 1080));
  pf::cls();
  pf::setColor(255, 255, 255);
  const std::string smallLetters = "acemnorsuvwxz";
  for (int style : {1, 2, 3, 4, 5, 6, 8, 9}) {
    int smallest = 1 << 30;
    char which = 0;
    for (char letter : smallLetters) {
      pf::cls();
      drawText(std::string(1, letter), 400, 300, ALIGN_LEFT, style);
      Canvas c;
      int peak = 0;
      for (int y = 150; y < 400; y++)
        for (int x = 250; x < 400; x++) peak = std::max(peak, presenttest::red(at(c, x, y)));
      ASSERT_GT(peak, 0) << "style " << style << " draws '" << letter << "'";
      int top = -1, bottom = -1;
      for (int y = 150; y < 400; y++)
        for (int x = 250; x < 400; x++)
          if (presenttest::red(at(c, x, y)) * 2 >= peak) {
            if (top < 0) top = y;
            bottom = y;
            break;
          }
      if (bottom - top + 1 < smallest) smallest = bottom - top + 1, which = letter;
    }
    EXPECT_GE(smallest, 9) << "style " << style << ": '" << which << "' is " << smallest << " pixels";
  }
}

// ---------------------------------------------------------------------------------------------------
// Effect text
// ---------------------------------------------------------------------------------------------------

class EffectText : public ::testing::Test {
 protected:
  void SetUp() override {
    presenttest::openCanvas();
    loadEffectFonts();
    // A strip of white 92 x 166 cells stands in for the painted glyphs.
    std::string dir = testutil::tempDir("efftext");
    std::string path = testutil::solidPng(dir, "strip.png", 920, 166 * 12, 0xFFFFFFFF);
    pf::autoMidHandle(false);
    effectFontImages[1] = pf::loadAnimImage(path, 92, 166, 0, 120);
    ASSERT_TRUE(effectFontImages[1]);
    pf::setImageHandle(effectFontImages[1], 30, 80);
    frameCounter = 0;
  }
};

TEST_F(EffectText, LettersAppearOneAfterAnotherAndSettle) {
  int n = layoutEffectText(1, "Palma", 400, 500, ALIGN_LEFT, 1);
  ASSERT_EQ(n, 5);
  for (int j = 1; j <= 5; j++) {
    EffectGlyphPose pose;
    EXPECT_FALSE(effectGlyphPose(j, n, 1, 10 * j, 0, pose)) << "letter " << j << " at " << 10 * j;
    ASSERT_TRUE(effectGlyphPose(j, n, 1, 10 * j + 1, 0, pose)) << "letter " << j;
    EXPECT_NEAR(pose.alpha, 0.1f, 1e-5) << "pops in faint";
    ASSERT_TRUE(effectGlyphPose(j, n, 1, 10 * j + 100, 0, pose));
    EXPECT_FLOAT_EQ(pose.alpha, 1);
    EXPECT_FLOAT_EQ(pose.scaleX, 1) << "no wobble once settled";
    EXPECT_FLOAT_EQ(pose.scaleY, 1);
    EXPECT_NEAR(pose.y, 460, 5.01f) << "bobs around the pen line";
  }
}

TEST_F(EffectText, LongerTextsAppearFaster) {
  struct Case {
    int length, step;
  } cases[] = {{1, 10}, {6, 10}, {7, 7}, {9, 7}, {10, 4}, {12, 4}, {13, 3}, {60, 3}};
  const int start = 100;
  for (const Case& k : cases) {
    int n = layoutEffectText(1, std::string(size_t(k.length), 'A'), 400, 500, ALIGN_LEFT, 1);
    EffectGlyphPose pose;
    int last = k.length;
    EXPECT_FALSE(effectGlyphPose(last, n, 1, start + last * k.step, start, pose)) << k.length;
    EXPECT_TRUE(effectGlyphPose(last, n, 1, start + last * k.step + 1, start, pose)) << k.length;
  }
}

TEST_F(EffectText, LayoutUpperCasesSkipsMissingGlyphsAndAligns) {
  // A and B are 58 and 65 wide in font 1, half that in font 2; each advances 2 less.
  EXPECT_EQ(effectTextWidth("a~b", 1), 56 + 63);
  EXPECT_EQ(effectTextWidth("AB", 2), 27 + 30);
  EXPECT_EQ(effectTextWidth("\xE4\xDF", 1), 56 + 63) << "ä draws as Ä, ß as itself";

  layoutEffectText(1, "a~b", 500, 300, ALIGN_LEFT, 1);
  EXPECT_EQ(effectGlyphs[1].glyphSlot, 1);
  EXPECT_FLOAT_EQ(effectGlyphs[1].x, 530);
  EXPECT_FLOAT_EQ(effectGlyphs[1].y, 260);
  EXPECT_EQ(effectGlyphs[2].glyphSlot, 0) << "~ has no glyph";
  EffectGlyphPose pose;
  EXPECT_FALSE(effectGlyphPose(2, 3, 1, 1000, 0, pose)) << "and draws nothing";
  EXPECT_FLOAT_EQ(effectGlyphs[3].x, 530 + 56) << "and takes no room";

  layoutEffectText(1, "a~b", 500, 300, ALIGN_RIGHT, 1);
  EXPECT_FLOAT_EQ(effectGlyphs[1].x, 530 - 119);
  layoutEffectText(1, "a~b", 500, 300, ALIGN_CENTER, 1);
  EXPECT_FLOAT_EQ(effectGlyphs[1].x, 530 - 59);
  layoutEffectText(2, "AB", 500, 300, ALIGN_LEFT, 1);
  EXPECT_FLOAT_EQ(effectGlyphs[2].x, 500 + 30 - 20 + 27) << "half-size font";
}

TEST_F(EffectText, TextLongerThanTheSlotTableIsCut) {
  std::string text(250, 'A');
  EXPECT_EQ(layoutEffectText(1, text, 960, 500, ALIGN_CENTER, 1), EFFECT_GLYPH_SLOTS);
  EXPECT_EQ(effectGlyphs[EFFECT_GLYPH_SLOTS].code, 'A');
  EXPECT_FLOAT_EQ(effectGlyphs[1].x, 960 + 30 - 200 * 56 / 2) << "centred on what is drawn";
  drawEffectText(1, text, 960, 500, ALIGN_CENTER, 1, 2000, 0, 3000, 0.3f, 1, 1, 1);
  EXPECT_EQ(effectGlyphs[1].code, -1) << "slots are free after drawing";
}

TEST_F(EffectText, DrawnOnlyBetweenStartAndEndAndFadesOut) {
  // "I" at (400, 500): its cell spans x 400..491 and y about 380..546.
  auto brightnessAt = [](int now) {
    pf::cls();
    drawEffectText(1, "I", 400, 500, ALIGN_LEFT, 1, now, 0, 300, 0, 1, 1, 1);
    Canvas c;
    return presenttest::red(at(c, 440, 470));
  };
  EXPECT_EQ(brightnessAt(0), 0) << "not at start";
  EXPECT_EQ(brightnessAt(200), 255);
  // Half alpha over the last 20 frames, drawn twice: 1 - 0.5 x 0.5 of white.
  EXPECT_NEAR(brightnessAt(290), 191, 4);
  EXPECT_LT(brightnessAt(299), 40);
  EXPECT_EQ(brightnessAt(300), 0) << "not at end";

  fadeLevel = 128;
  pf::setAlpha(0.6f);
  drawEffectText(1, "I", 400, 500, ALIGN_LEFT, 1, 200, 0, 300, 0.3f, 1, 1, 1);
  int r, g, b;
  pf::getColor(r, g, b);
  EXPECT_EQ(r, 128) << "leaves the fade grey in force";
  EXPECT_FLOAT_EQ(pf::getAlpha(), 0.6f);
  float sx, sy;
  pf::getScale(sx, sy);
  EXPECT_EQ(sx, 1);
  EXPECT_EQ(pf::getBlend(), pf::BLEND_ALPHA);
}

}  // namespace
