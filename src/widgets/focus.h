// Palmora focus: the one way every screen and dialog is played without a mouse.
//
// Immediate mode, like the buttons: every frame each thing a player can press says where it is by
// calling focusTarget (drawButton does it for every button; the board, the map, the resort and the
// zombie field add their own things). The focus rests on one of them, on the active input layer
// only, and a soft glowing frame shows it while the player uses a pad or the keys: the arrow keys,
// the d-pad and the left stick move it to the nearest thing in that direction, confirm (A, Enter,
// Space) presses it, and the mouse hides the frame again. A thing that moves its own cursor (the
// board's cells, the map's levels) takes the direction itself while it has the focus.
//
// Where it starts: on the first thing a screen or dialog registers (Play on the main menu), or on the
// one a screen marks with focusStartsHere. When a dialog closes, or the player returns to a dialog
// left for another (the options' page of information), the focus comes back to where it was there.
//
// Depends on: the input snapshot and the popup state of the frame (core/frame.h), the sprite and
// text helpers and the menu texts (the hint line), the glyphs of the input devices.
//
// A press with the focus, frame by frame (confirm pressed between frames N-1 and N):
//   frame N   pollInput sets navConfirm; the focused thing's focusTarget (or drawButton) reports
//             FOCUS_PRESSED once and clears navConfirm, so nothing else on the frame sees it.
// A step, frame by frame (a direction pressed between frames N-1 and N):
//   frame N   pollInput sets navDirection; a thing with its own cursor may take it while it is
//             drawn; at the end of the frame (endFocusFrame) a direction still pending moves the
//             focus to the nearest thing that way among those registered on frame N. The frame is
//             drawn there the same frame; a confirm on frame N+1 presses the new thing.
#pragma once

#include <string>

struct JsonWriter;

constexpr int FOCUS_TARGETS = 200;  // things one frame can offer; more are not focusable

struct FocusTarget {
  unsigned id;          // the name's hash and how many things of that name came before on the frame
  int layer;            // the input layer it belongs to (1 the screen, 2 a dialog)
  float x, y;           // centre, canvas units
  float halfW, halfH;   // the frame drawn round it
  std::string name;     // "Play", "level 12", "board 3,5"
};

extern FocusTarget focusTargets[FOCUS_TARGETS];
extern int focusTargetCount;  // registered so far on this frame
extern int focusShown;        // 1 while the focus frame shows: a pad or a key moved it since the mouse
extern std::string focusName; // the focused thing's name, "" when nothing can have the focus

// What focusTarget reports.
constexpr int FOCUS_OFF = 0;      // not focused
constexpr int FOCUS_ON = 1;       // focused (the frame shows only while focusShown)
constexpr int FOCUS_PRESSED = 2;  // focused and confirmed on this frame; the confirm is used up

// Registers a thing the focus can rest on for this frame: its name, its centre and half size in
// canvas units, and its input layer. Things of another layer than the active one are registered but
// never focused.
int focusTarget(const std::string& name, float x, float y, float halfW, float halfH, int layer);
// A part of a screen that comes up over the rest (the end panel of a level): a new place for the
// focus, which starts on its first choice there. Said every frame the part shows.
void focusSection(int section);
// The next focusTarget (or drawButton) is the screen's first choice, where the focus starts.
void focusStartsHere();
// The next drawButton is no choice of the focus (a locked level, a picture that only looks like a
// button) or goes by this name instead of its caption.
void focusSkipNext();
void focusNameNext(const std::string& name);
// The direction asked on this frame when the thing registered last holds the focus, else NAV_NONE.
// A thing with its own cursor that acts on it calls takeFocusDirection, so the focus stays.
int focusDirectionHere();
void takeFocusDirection();
// The hint line's words for the thing registered last, when confirm does more than select there:
// glyph and word (an entry of menu text section 46) twice, a control of 0 for none.
void focusHint(int control1, int word1, int control2 = 0, int word2 = 0);
// Moves the focus to the thing of that name at the end of this frame (the map's next level).
void moveFocusTo(const std::string& name);
// A name is being typed: Space and Enter from the keyboard type, they do not press the focus.
void focusTextEntry();

// The dispatcher's part: the frame begins (the last frame's things go, the mouse may hide the
// focus), and it ends (the focus settles, steps, and its frame and hint line are drawn).
void beginFocusFrame();
void endFocusFrame();
// Forgets every screen's remembered focus: a new screen starts on its first choice.
void resetFocus();
// The frame image and the device glyphs of the main graphics.
void loadFocusImages();

// The focus under its own names, for the simulator's dump ("focus": the focused thing's name).
void dumpFocus(JsonWriter& j);
