// Palmora screen ripples: a lens-like wobble of a rectangle of the picture.
//
// The part of the frame already drawn around a point is grabbed into a snapshot and drawn back over
// itself as a stack of nested, slightly magnified rectangles whose magnification swings over time, so
// the board seems to shake outwards in rings. The four-bomb starts one where it explodes. Ripples live
// in a table of 100 slots and level play draws them once per frame, after the board and its panels and
// before popups and the effect pass.
//
// Depends on: the platform's frame grab (createImage, grabImage), viewport and drawing state; the
// settings' optionToggle4 (-1 switches ripples off); the window and canvas sizes.
//
// Limitations: the snapshot is in window pixels, so it is drawn back scaled by canvas units per pixel;
// a ripple reaching past the window's edge grabs only what lies inside.
#pragma once

#include "platform/platform.h"

struct JsonWriter;

constexpr int MAX_RIPPLES = 100;  // slots 1..100

struct Ripple {
  int age = 0;  // 0 = free; 1 when added, +1 per frame
  int duration = 0;
  float x = 0, y = 0;
  float halfWidth = 0, halfHeight = 0;
  float amplitude = 0;  // window pixels per canvas unit times the strength asked for
  int mode = 0;         // 1 swell and shrink one and a half times, fading; 2 one swell and back
  pf::Image snapshot;
};
extern Ripple ripples[MAX_RIPPLES + 1];

// Shared factors between canvas units and window pixels, recomputed on each add and grab.
extern float canvasPerPixelX, canvasPerPixelY, pixelPerCanvasX, pixelPerCanvasY;

// Starts a ripple; nothing when ripples are switched off or all 100 slots are busy.
void addRipple(float x, float y, float halfWidth, float halfHeight, int duration, float strength, int mode);
// Steps and draws every ripple once over the frame drawn so far.
void drawRipples();
// Frees every slot and its snapshot.
void clearRipples();
// The rings a ripple of these half sizes draws each frame: their insets l (1, 1, 4, 4, 9, 9, ...,
// each square twice, while the rectangle inset by l is still there) written to insets[0..], at most
// max of them; returns how many there are. drawRipples walks the same list.
int rippleRings(float halfWidth, float halfHeight, int* insets, int max);
// Snapshot draws made by the last drawRipples (one per ring of every ripple that had a snapshot).
extern int rippleRingsDrawn;

// The ripples in use, for the simulator's dump.
void dumpRipples(JsonWriter& j);
