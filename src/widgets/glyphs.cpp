// Control glyphs. See glyphs.h.

#include "widgets/glyphs.h"

#include <algorithm>

#include "core/frame.h"
#include "platform/platform.h"
#include "present/fonts.h"
#include "present/sprites.h"
#include "present/texts.h"

namespace {

pf::Image glyphImage;  // the strip of ui/glyphs.png
// Nine cells in the strip, one for each GLYPH_ index from 0 to 8.
constexpr int GLYPH_FRAMES = 9;
constexpr float GLYPH_CELL = 64;
constexpr int GLYPH_PAD_CONFIRM = 0, GLYPH_PAD_BACK = 1, GLYPH_DPAD = 2, GLYPH_LEFT_SHOULDER = 3,
              GLYPH_RIGHT_SHOULDER = 4, GLYPH_START = 5, GLYPH_MOUSE = 6, GLYPH_TAP = 7, GLYPH_ARROWS = 8;

// Key names of the menu texts, section 46.
constexpr int CONTROL_SECTION = 46;
constexpr int KEY_NAME_ENTER = 6, KEY_NAME_ESCAPE = 7, KEY_NAME_PAGE = 9;

// What the control is on the device in use: glyph frames (up to two), or a key's name on a plate.
struct Shown {
  // -1 marks no frame; a non-empty key means a plate with the key's name is drawn instead of
  // frames.
  int frames[2] = {-1, -1};
  std::string key;
};

// A pad gets pad glyphs; otherwise confirm shows the tap glyph on touch or the mouse glyph on a
// mouse, and the keyboard gets key names, with the arrows glyph for moving. A control not listed
// leaves both frames at -1 and no key.
Shown shownFor(int control) {
  Shown s;
  const int device = glyphDevice();
  if (device == pf::DEVICE_PAD) {
    switch (control) {
      case CONTROL_CONFIRM: s.frames[0] = GLYPH_PAD_CONFIRM; break;
      case CONTROL_BACK: s.frames[0] = GLYPH_PAD_BACK; break;
      case CONTROL_MOVE: s.frames[0] = GLYPH_DPAD; break;
      case CONTROL_PAGE: s.frames[0] = GLYPH_LEFT_SHOULDER, s.frames[1] = GLYPH_RIGHT_SHOULDER; break;
      case CONTROL_MENU: s.frames[0] = GLYPH_START; break;
      default: break;
    }
    return s;
  }
  if (control == CONTROL_CONFIRM && device != pf::DEVICE_KEYBOARD) {
    s.frames[0] = device == pf::DEVICE_TOUCH ? GLYPH_TAP : GLYPH_MOUSE;
    return s;
  }
  switch (control) {
    case CONTROL_CONFIRM: s.key = menuText(CONTROL_SECTION, KEY_NAME_ENTER); break;
    // Back and menu share one key name on the keyboard.
    case CONTROL_BACK:
    case CONTROL_MENU: s.key = menuText(CONTROL_SECTION, KEY_NAME_ESCAPE); break;
    case CONTROL_MOVE: s.frames[0] = GLYPH_ARROWS; break;
    case CONTROL_PAGE: s.key = menuText(CONTROL_SECTION, KEY_NAME_PAGE); break;
    default: break;
  }
  return s;
}

constexpr int KEY_STYLE = 2;      // the keys' names on their plates, and the hints' words
constexpr float STYLE2_RISE = 15;  // from the middle of a line of style 2 to its top

// At least square: at height 44, a word 30 wide gives max(44, 30 + 26.4) = 56.4.
float keyPlateWidth(const std::string& key, float height) {
  return std::max(height, float(textWidthInStyle(key, KEY_STYLE)) + height * 0.6f);
}

}  // namespace

int glyphDevice() { return lastDevice; }

void loadGlyphImages() {
  glyphImage = loadAnimImageChecked("data/ui/glyphs.png", int(GLYPH_CELL), int(GLYPH_CELL), GLYPH_FRAMES);
  if (glyphImage) pf::midHandleImage(glyphImage);
}

float controlGlyphWidth(int control, float height) {
  Shown s = shownFor(control);
  if (!s.key.empty()) return keyPlateWidth(s.key, height);
  return s.frames[1] >= 0 ? 2 * height : height;
}

float drawControlGlyph(int control, float x, float y, float height) {
  Shown s = shownFor(control);
  if (!s.key.empty()) {
    const float w = keyPlateWidth(s.key, height);
    drawLabelPlate(x + w / 2, y, w, height);
    drawText(s.key, x + w / 2, y - STYLE2_RISE, ALIGN_CENTER, KEY_STYLE);
    return w;
  }
  // The 64-unit cell is scaled by height / 60, so at height 44 the scale is about 0.733.
  const float scale = height / (GLYPH_CELL - 4);
  float w = 0;
  for (int frame : s.frames) {
    if (frame < 0) continue;
    // Glyphs sit side by side, each centred half a height into its slot, so two frames take twice
    // the height.
    drawSpriteFrameRotScaled(glyphImage, x + w + height / 2, y, frame, GLYPH_FRAMES, 0, scale, scale);
    w += height;
  }
  return w;
}

float controlHintWidth(int control, const std::string& word) {
  // The glyph height of 44 and the gap of 10 must match drawControlHint, or the plate that
  // drawFocusHint sizes from this width will not fit what is drawn.
  return controlGlyphWidth(control, 44) + 10 + float(textWidthInStyle(word, KEY_STYLE));
}

float drawControlHint(int control, const std::string& word, float x, float y) {
  float w = drawControlGlyph(control, x, y, 44) + 10;
  drawText(word, x + w, y - STYLE2_RISE, ALIGN_LEFT, KEY_STYLE);
  return w + float(textWidthInStyle(word, KEY_STYLE));
}

// Measures first, so x is the middle of glyph, gap and word together.
void drawControlHintCentred(int control, const std::string& word, float x, float y) {
  drawControlHint(control, word, x - controlHintWidth(control, word) / 2, y);
}
