// Palmora screen ripples: adding, drawing and clearing them. See ripples.h.
//
// [SECTION] Table and factors (ripples, recomputeRippleFactors)
// [SECTION] Adding and clearing (addRipple, clearRipples)
// [SECTION] Drawing (rippleRings, drawRipples)
// [SECTION] Dump (dumpRipples)
//
// A ripple of duration D added on frame F, frame by frame:
//   frame F        addRipple: age 1, nothing drawn yet
//   frame F (draw) drawRipples grabs (age 1 is odd), draws its rings at progress 1/D, age 2
//   ...            a small ripple (half width below 200) grabs again only at odd ages; its rings are
//                  redrawn every frame from the last snapshot
//   age D          the last frame drawn, at progress 1; then the slot is free
// Mode 1: the swing d = sin(540 p) swells and shrinks the picture one and a half times while
// e = 1 - sin(90 p) fades it out, so progress 1 always ends on the untouched picture.
#include "effects/ripples.h"

#include <algorithm>
#include <string>

#include "core/dump.h"
#include "core/display.h"
#include "core/settings.h"
#include "present/sprites.h"

// ===================================================================================================
// [SECTION] Table and factors
// ===================================================================================================
Ripple ripples[MAX_RIPPLES + 1];
float canvasPerPixelX = 1, canvasPerPixelY = 1, pixelPerCanvasX = 1, pixelPerCanvasY = 1;
int rippleRingsDrawn = 0;

// What the dump writes of a ripple and the module; a member missing from the record's list stops the
// build. The snapshot is an image: the dump says only whether there is one.
constexpr RecordField RIPPLE_FIELDS[] = {
    RECORD_FIELD(Ripple, age),        RECORD_FIELD(Ripple, duration),   RECORD_FIELD(Ripple, x),
    RECORD_FIELD(Ripple, y),          RECORD_FIELD(Ripple, halfWidth),  RECORD_FIELD(Ripple, halfHeight),
    RECORD_FIELD(Ripple, amplitude),  RECORD_FIELD(Ripple, mode),       byHand(RECORD_FIELD(Ripple, snapshot)),
};
static_assert(recordBytes(RIPPLE_FIELDS) == sizeof(Ripple));
static const StateField RIPPLE_STATE_FIELDS[] = {
    {"rippleRingsDrawn", rippleRingsDrawn},
    {"canvasPerPixelX", canvasPerPixelX},
    {"canvasPerPixelY", canvasPerPixelY},
    {"pixelPerCanvasX", pixelPerCanvasX},
    {"pixelPerCanvasY", pixelPerCanvasY},
};

namespace {

// The factors keep five decimals, computed in whole numbers first, so a ripple measures the same
// on every machine with the same window.
void recomputeRippleFactors() {
  // The picture, not the window: a letterboxed canvas is grabbed from its own pixels.
  const long long ww = pf::pictureWidth(), wh = pf::pictureHeight();
  const long long cw = screenWidth, ch = screenHeight;
  if (ww <= 0 || wh <= 0 || cw <= 0 || ch <= 0) return;  // no window yet: keep the last factors
  canvasPerPixelX = float(cw * 100000 / ww) * 0.00001f;
  canvasPerPixelY = float(ch * 100000 / wh) * 0.00001f;
  pixelPerCanvasX = float(ww * 100000 / cw) * 0.00001f;
  pixelPerCanvasY = float(wh * 100000 / ch) * 0.00001f;
}

// Copies the picture's pixels under the ripple into a fresh snapshot. The rectangle is 2 x half
// size pixels around the ripple's pixel position.
void takeSnapshot(Ripple& r) {
  recomputeRippleFactors();
  r.snapshot.reset();
  const int w = int(2 * r.halfWidth), h = int(2 * r.halfHeight);
  pf::Image image = pf::createImage(w, h, 1);
  if (!image) return;
  pf::grabImage(image, int(r.x * pixelPerCanvasX - r.halfWidth), int(r.y * pixelPerCanvasY - r.halfHeight), 0);
  pf::midHandleImage(image);
  r.snapshot = image;
}

}  // namespace

// ===================================================================================================
// [SECTION] Adding and clearing
// ===================================================================================================
void addRipple(float x, float y, float halfWidth, float halfHeight, int duration, float strength, int mode) {
  if (optionToggle4 == -1) return;
  int i = 1;
  while (i <= MAX_RIPPLES && ripples[i].age > 0) i++;
  if (i > MAX_RIPPLES) return;
  recomputeRippleFactors();
  Ripple& r = ripples[i];
  r.amplitude = strength * pixelPerCanvasX;
  r.mode = mode;
  r.x = x;
  r.y = y;
  r.halfWidth = halfWidth;
  r.halfHeight = halfHeight;
  r.duration = duration;
  r.age = 1;
}

void clearRipples() {
  for (int i = 1; i <= MAX_RIPPLES; i++) {
    ripples[i].age = 0;
    ripples[i].snapshot.reset();
  }
  rippleRingsDrawn = 0;
}

// ===================================================================================================
// [SECTION] Drawing
// ===================================================================================================
int rippleRings(float halfWidth, float halfHeight, int* insets, int max) {
  const int g = int(std::min(halfWidth, halfHeight));
  int count = 0;
  int l = 0;
  // l runs 1, 1, 4, 4, 9, 9, ...; the walk ends with the first l that reaches the smaller half.
  for (int n = 1;; n++) {
    if (n % 2 == 1) l += n;
    if (halfWidth - float(l) > 0 && halfHeight - float(l) > 0 && count < max) insets[count++] = l;
    if (l >= g) break;
  }
  return count;
}

void drawRipples() {
  // A 200 x 200 ripple has 28 rings; the largest ripple the grab allows stays below this.
  constexpr int MAX_RINGS = 256;
  int insets[MAX_RINGS];
  rippleRingsDrawn = 0;
  for (int i = 1; i <= MAX_RIPPLES; i++) {
    Ripple& r = ripples[i];
    if (r.age <= 0) continue;
    if (r.halfWidth >= 200 || r.age % 2 == 1) takeSnapshot(r);
    const int g = int(std::min(r.halfWidth, r.halfHeight));
    const int rings = r.snapshot ? rippleRings(r.halfWidth, r.halfHeight, insets, MAX_RINGS) : 0;
    const float p = r.duration > 0 ? float(static_cast<long long>(r.age) * 10000 / r.duration) * 0.0001f : 1;
    float d = 0, e = 0;
    if (r.mode == 1) {
      d = pf::sin(540 * p);
      e = 1 - pf::sin(90 * p);
    } else if (r.mode == 2) {
      d = pf::sin(180 * p);
      e = 1;
    }
    for (int n = 0; n < rings; n++) {
      const int l = insets[n];
      const float dw = r.halfWidth - float(l), dh = r.halfHeight - float(l);
      // Inner rings take a larger share of the swing, so the middle moves most.
      const float share = float(static_cast<long long>(l) * 10000 / g) * 0.0001f;
      const float s = 1 + r.amplitude * share * d * e;
      pf::setViewport(int(r.x - dw + float(l)), int(r.y - dh + float(l)), int(2 * dw - float(l)),
                      int(2 * dh - float(l)));
      drawSpriteRotScaled(r.snapshot, r.x, r.y, 0, s * canvasPerPixelX, s * canvasPerPixelY, 0);
      rippleRingsDrawn++;
    }
    r.age += 1;
    if (r.age > r.duration) r.age = 0;  // the snapshot stays until the slot is reused or cleared
  }
  pf::setViewport(0, 0, screenWidth, screenHeight);
  pf::setScale(1, 1);
  pf::setRotation(0);
}

// ===================================================================================================
// [SECTION] Dump
// ===================================================================================================
void dumpRipples(JsonWriter& j) {
  j.beginArray("ripples");
  for (int i = 1; i <= MAX_RIPPLES; i++) {
    const Ripple& r = ripples[i];
    if (r.age <= 0) continue;
    j.beginObject(nullptr);
    j.field("slot", i);
    j.record(RIPPLE_FIELDS, r);
    j.field("snapshot", r.snapshot ? 1 : 0);
    j.endObject();
  }
  j.endArray();
  j.fields(RIPPLE_STATE_FIELDS);
}
