// Palmora control glyphs: where the game teaches a control (the help pages, the tutorials, the
// focus's hint line, the pause panel), it shows the control of the device in use: the generic face
// buttons, d-pad, shoulders and start of a pad, a key of the keyboard on a plate with its name, the
// mouse's left button, or a finger's tap.
//
// Depends on: the input snapshot (which device was used last), the sprite and text helpers, the menu
// texts (the keys' names and the hint words, section 46).
#pragma once

#include <string>

// What a glyph stands for.
constexpr int CONTROL_CONFIRM = 1;  // press the focused thing: A, Enter, the left button, a tap
constexpr int CONTROL_BACK = 2;     // B, Escape
constexpr int CONTROL_MOVE = 3;     // the d-pad, the arrow keys
constexpr int CONTROL_PAGE = 4;     // the shoulders, Page Up and Page Down
constexpr int CONTROL_MENU = 5;     // Start, Escape

// Words of the hints, menu text section 46.
constexpr int CONTROL_WORD_SELECT = 1;
constexpr int CONTROL_WORD_GO_ON = 15;

// The device the glyphs show: the pad, the keyboard, the mouse or the touch screen, whichever the
// player used last (pf::DEVICE_*).
int glyphDevice();
// Width of the control's glyph for the device in use, in canvas units, at the given height.
float controlGlyphWidth(int control, float height = 48);
// Draws it with its left edge at x, centred on y; returns its width.
float drawControlGlyph(int control, float x, float y, float height = 48);
// A glyph followed by a word ("Ⓐ Select"), in text style 2; returns the width of both.
float controlHintWidth(int control, const std::string& word);
float drawControlHint(int control, const std::string& word, float x, float y);
// The same centred on x: the line under a lesson that teaches a control (a tutorial, the zombie help).
void drawControlHintCentred(int control, const std::string& word, float x, float y);

void loadGlyphImages();
