// Keyboard, mouse, window events and image fonts, driven through the harness as a window would.

#include <gtest/gtest.h>

#include "platform/harness_util.h"
#include "platform/platform.h"

namespace {

using testutil::at;
using testutil::Canvas;

// Each test starts from empty input. SetUp opens a headless window, then drains pending events,
// key state and the event queue. Reading appTerminate also clears a close request, since a second
// read returns false.
class Input : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(pf::openHeadless(1200, 674, 1920, 1080));
    pf::pumpEvents();
    pf::flushKeys();
    while (pf::pollEvent()) {
    }
    pf::appTerminate();
  }
};

// F3 is pressed twice, so keyHit reports 2. The Escape release arrives in the same frame as its
// press, so keyDown still reports it until flip ends that frame.
TEST_F(Input, KeysCountHitsAndHoldUntilReleased) {
  pf::injectKey(pf::KEY_ESCAPE, true);
  pf::injectKey(pf::KEY_F3, true);
  pf::injectKey(pf::KEY_F3, false);
  pf::injectKey(pf::KEY_F3, true);
  EXPECT_EQ(pf::keyDown(pf::KEY_ESCAPE), 1);
  EXPECT_EQ(pf::keyHit(pf::KEY_F3), 2);
  EXPECT_EQ(pf::keyHit(pf::KEY_F3), 0) << "reading a hit resets it";
  EXPECT_EQ(pf::keyHit(pf::KEY_ESCAPE), 1);
  pf::injectKey(pf::KEY_ESCAPE, false);
  EXPECT_EQ(pf::keyDown(pf::KEY_ESCAPE), 1) << "a key tapped within one frame is held for that frame";
  pf::flip(0);
  EXPECT_EQ(pf::keyDown(pf::KEY_ESCAPE), 0);
  pf::injectKey(pf::KEY_ESCAPE, true);
  pf::flip(0);
  pf::injectKey(pf::KEY_ESCAPE, false);
  EXPECT_EQ(pf::keyDown(pf::KEY_ESCAPE), 0) << "held over a frame, it is let go at once";

  // Letters, Enter, Space and a function key each report one hit and a held state while down.
  struct { int code; } letters[] = {{pf::KEY_D}, {pf::KEY_E}, {pf::KEY_F}, {pf::KEY_ENTER},
                                    {pf::KEY_SPACE}, {pf::KEY_F9}};
  for (auto k : letters) {
    pf::injectKey(k.code, true);
    EXPECT_EQ(pf::keyDown(k.code), 1) << k.code;
    EXPECT_EQ(pf::keyHit(k.code), 1) << k.code;
    pf::injectKey(k.code, false);
  }
}

// Text and special keys share one queue in arrival order. Backspace comes out as 8 after the typed
// text, and getChar returns 0 once the queue is empty. flushKeys empties both the character queue
// and the hit counts.
TEST_F(Input, TypedCharactersQueueAsLatin1AndFlush) {
  pf::injectText("Zo\xE9");
  pf::injectKey(pf::KEY_BACKSPACE, true);
  EXPECT_EQ(pf::getChar(), 'Z');
  EXPECT_EQ(pf::getChar(), 'o');
  EXPECT_EQ(pf::getChar(), 0xE9);
  EXPECT_EQ(pf::getChar(), 8);
  EXPECT_EQ(pf::getChar(), 0);
  pf::injectText("ab");
  pf::injectKey(pf::KEY_ENTER, true);
  pf::flushKeys();
  EXPECT_EQ(pf::getChar(), 0);
  EXPECT_EQ(pf::keyHit(pf::KEY_ENTER), 0);
}

// Scripts are text anyone writes: a character followed by 45 continuation bytes once ran past the
// 32 bytes of SDL's text event. Each character is as long as UTF-8 allows and stray bytes go.
TEST_F(Input, TypedTextKeepsEachCharacterWithinItsEvent) {
  // Traced: the 45 bytes after 'a' are dropped; C3 A9 decodes to 0xE9; the 40 BF bytes and the
  // lone 80 are dropped; 'z' ends the queue.
  pf::injectTextUtf8("a" + std::string(45, '\x80') + "b\xC3\xA9" + std::string(40, '\xBF') + "\x80z");
  EXPECT_EQ(pf::getChar(), 'a');
  EXPECT_EQ(pf::getChar(), 'b');
  EXPECT_EQ(pf::getChar(), 0xE9);
  EXPECT_EQ(pf::getChar(), 'z');
  EXPECT_EQ(pf::getChar(), 0);
}

// Mouse hits count presses the way key hits do and reset when read. Button 1 was pressed twice, so
// it reports 2, then 0 on the next read.
TEST_F(Input, MouseStaysInWindowPixels) {
  pf::injectMouseMove(600, 337);
  EXPECT_EQ(pf::mouseX(), 600);
  EXPECT_EQ(pf::mouseY(), 337);
  pf::injectMouseButton(1, true);
  EXPECT_EQ(pf::mouseDown(1), 1);
  pf::injectMouseButton(1, false);
  pf::injectMouseButton(1, true);
  pf::injectMouseButton(2, true);
  EXPECT_EQ(pf::mouseHit(1), 2);
  EXPECT_EQ(pf::mouseHit(1), 0);
  EXPECT_EQ(pf::mouseHit(2), 1);
  EXPECT_EQ(pf::mouseDown(1), 1);
  pf::injectMouseButton(1, false);
  EXPECT_EQ(pf::mouseDown(1), 0);
}

// Losing and regaining focus queue SUSPEND then RESUME. peekEvent leaves the event in place for
// pollEvent, and a close request is reported by appTerminate once.
TEST_F(Input, CloseAndFocusReachTheGameOnce) {
  pf::injectFocus(false);
  pf::injectFocus(true);
  EXPECT_EQ(pf::peekEvent(), pf::EVENT_SUSPEND);
  EXPECT_EQ(pf::pollEvent(), pf::EVENT_SUSPEND);
  EXPECT_EQ(pf::pollEvent(), pf::EVENT_RESUME);
  EXPECT_EQ(pf::pollEvent(), 0);
  EXPECT_FALSE(pf::appTerminate());
  pf::injectClose();
  EXPECT_TRUE(pf::appTerminate());
  EXPECT_FALSE(pf::appTerminate());
}

// The window and the virtual resolution are both 1920 x 1080, so a canvas unit is one window pixel
// here. SetUp also sets white, fully opaque, unscaled alpha drawing on a cleared canvas.
class Font : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(pf::openHeadless(1920, 1080, 1920, 1080));
    pf::setVirtualResolution(1920, 1080);
    pf::setColor(255, 255, 255);
    pf::setAlpha(1);
    pf::setScale(1, 1);
    pf::setBlend(pf::BLEND_ALPHA);
    pf::cls();
    path = std::string(PALMORA_GAME_DIR) + "/data/texts/ZOD.otf";
  }
  std::string path;

  // Bounding box of lit pixels in a window-pixel rectangle.
  static void ink(const Canvas& c, int x0, int y0, int x1, int y1, int& l, int& t, int& r, int& b) {
    // l and t start beyond any coordinate and r and b start at -1. If nothing in the rectangle is
    // lit, r stays -1, which the tests check.
    l = t = 1 << 30;
    r = b = -1;
    for (int y = y0; y < y1; y++)
      for (int x = x0; x < x1; x++)
        if ((at(c, x, y) & 0xFFFFFF) != 0) {
          l = std::min(l, x);
          r = std::max(r, x);
          t = std::min(t, y);
          b = std::max(b, y);
        }
  }
};

// Widths are plain sums of advances: "WaW" measures 2w + a exactly. The 20-size font measures half
// the 40-size one, so "Palmora" at 20, doubled, matches the 40 width to within 0.01.
TEST_F(Font, WidthsAreSumsOfAdvancesInCanvasUnits) {
  pf::ImageFont f40 = pf::loadImageFont(path, 40, 4);
  pf::ImageFont f20 = pf::loadImageFont(path, 20, 4);
  ASSERT_TRUE(f40 && f20) << path;
  EXPECT_FALSE(pf::loadImageFont("data/texts/none.otf", 20, 4));
  pf::setImageFont(f40);
  float w = pf::textWidth("W"), a = pf::textWidth("a");
  EXPECT_GT(w, 10);
  EXPECT_FLOAT_EQ(pf::textWidth("WaW"), 2 * w + a);
  EXPECT_GT(pf::textWidth("\xC9t\xE9"), 0) << "Latin-1 letters have widths";
  EXPECT_EQ(pf::textWidth(""), 0);
  float wide = pf::textWidth("Palmora");
  pf::setImageFont(f20);
  EXPECT_NEAR(pf::textWidth("Palmora") * 2, wide, 0.01f);

  // The width does not depend on the window: the same text measures the same on a small window.
  ASSERT_TRUE(pf::graphics(960, 540, 0, 60, 0));
  pf::setVirtualResolution(1920, 1080);
  pf::setImageFont(f40);
  EXPECT_FLOAT_EQ(pf::textWidth("Palmora"), wide);
}

TEST_F(Font, TextIsDrawnInsideItsBoxInColourAndOnScaledCanvases) {
  pf::ImageFont f = pf::loadImageFont(path, 60, 4);
  ASSERT_TRUE(f) << path;
  pf::setImageFont(f);
  float w = pf::textWidth("Hello"), h = pf::fontHeight();
  pf::setColor(255, 0, 0);
  pf::drawText("Hello", 200, 300);
  Canvas c;
  int l, t, r, b;
  ink(c, 0, 0, 1920, 1080, l, t, r, b);
  ASSERT_GE(r, 0) << "nothing drawn";
  // Two pixels of slack are allowed on each side. The right edge must also reach at least 80% of
  // the measured width, so a clipped or empty draw fails.
  EXPECT_GE(l, 198);
  EXPECT_LE(r, 200 + w + 2);
  EXPECT_GT(r, 200 + w * 0.8);
  EXPECT_GE(t, 299);
  EXPECT_LE(b, 300 + h + 2);
  // Only an exact 0xFFFF0000 counts, which a fully covered glyph pixel gives. Edge pixels are
  // blended with black and would not match.
  uint32_t red = 0;
  for (int x = l; x <= r && !red; x++)
    for (int y = t; y <= b; y++)
      if (at(c, x, y) == 0xFFFF0000u) red = 1;
  EXPECT_TRUE(red) << "solid glyph pixels take the colour";

  // On a 960 x 540 window the same text lands at the same canvas place, half the pixels.
  ASSERT_TRUE(pf::graphics(960, 540, 0, 60, 0));
  pf::setVirtualResolution(1920, 1080);
  pf::cls();
  pf::setColor(255, 255, 255);
  pf::drawText("Hello", 200, 300);
  Canvas half;
  int l2, t2, r2, b2;
  ink(half, 0, 0, 960, 540, l2, t2, r2, b2);
  EXPECT_NEAR(l2, l / 2.0, 2);
  EXPECT_NEAR(r2, r / 2.0, 2);
  EXPECT_NEAR(t2, t / 2.0, 2);
}

}  // namespace
