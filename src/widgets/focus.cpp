// The focus. See focus.h.
//
// [SECTION] State
// [SECTION] Registering things
// [SECTION] The frame: where the focus is, where it steps
// [SECTION] Drawing the focus
// [SECTION] Dump

#include "widgets/focus.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/display.h"
#include "core/dump.h"
#include "core/frame.h"
#include "platform/platform.h"
#include "present/sprites.h"
#include "present/texts.h"
#include "widgets/glyphs.h"
#include "widgets/popup.h"

// ---------------------------------------------------------------------------------------------------
// [SECTION] State
// ---------------------------------------------------------------------------------------------------

FocusTarget focusTargets[FOCUS_TARGETS];
int focusTargetCount = 0;
int focusShown = 0;
std::string focusName;

namespace {

unsigned focusedId = 0;         // what holds the focus, from the end of the last frame
float focusedX = 0, focusedY = 0;  // where it was: a thing that went away is looked for there
int lastRegistered = -1;        // index of the thing registered last on this frame
unsigned preferredId = 0;       // the screen's first choice on this frame, 0 none
bool preferNext = false, skipNext = false;
std::string nextName;
std::string requestedName;      // moveFocusTo: waits until that thing is there
int requestFrames = 0;          // frames the request has waited
int focusTouched = 0;
int sectionThisFrame = 0;       // focusSection on this frame
int missingFrames = 0;          // frames the focused thing has not been there
constexpr int MISSING_GRACE_FRAMES = 25;           // the player moved or used the focus since this screen or dialog began
int contextKey = -1;            // the screen and dialog whose things the focus walks
int frameScreen = SCREEN_STARTING;
int lastPointerX = 0, lastPointerY = 0;

// Dialogs left for another (options -> information) and the screen under an open dialog: where
// the focus was there, to give it back on the way back.
struct Remembered {
  int context;
  unsigned id;
  std::string name;
};
std::vector<Remembered> contextStack;

// What the dump writes of the focus: "focus" is the focused thing's name.
const StateField FOCUS_FIELDS[] = {
    {"focus", focusName},
    {"focusShown", focusShown},
    {"focusTargetCount", focusTargetCount},
    {"focusedX", focusedX},
    {"focusedY", focusedY},
    {"lastRegistered", lastRegistered},
    {"nextName", nextName},
    {"requestedName", requestedName},
    {"requestFrames", requestFrames},
    {"focusTouched", focusTouched},
    {"sectionThisFrame", sectionThisFrame},
    {"missingFrames", missingFrames},
    {"contextKey", contextKey},
    {"frameScreen", frameScreen},
    {"lastPointerX", lastPointerX},
    {"lastPointerY", lastPointerY},
};

// The hint line's words, when the focused thing says them itself (the board).
struct Hint {
  int control;
  int word;  // of menu text section 46
};
Hint hintOverride[2];
unsigned hintFor = 0;

pf::Image frameImage;  // nine cells: corners, edges and the middle of a soft glowing frame
constexpr float FRAME_CELL = 40;
constexpr float FRAME_MARGIN = 6;  // between the thing and the glow's line

unsigned hashName(const std::string& name) {
  unsigned h = 2166136261u;
  for (unsigned char c : name) h = (h ^ c) * 16777619u;
  return h | 1u;  // 0 means nothing
}

bool activeTarget(const FocusTarget& t) { return t.layer == activeInputLayer; }

// The focus acts where buttons act: on the active layer, the screen not fading out, not paused.
bool screenTakesInput() { return fadeState == 1 && !gamePaused(); }

int contextNow() { return topScreen * 100000 + sectionThisFrame * 10000 + (activeInputLayer == 2 ? popupId : 0); }

const FocusTarget* targetWithId(unsigned id) {
  for (int i = 0; i < focusTargetCount; i++)
    if (focusTargets[i].id == id && activeTarget(focusTargets[i])) return &focusTargets[i];
  return nullptr;
}

const FocusTarget* firstTarget() {
  if (preferredId) {
    if (const FocusTarget* t = targetWithId(preferredId)) return t;
  }
  for (int i = 0; i < focusTargetCount; i++)
    if (activeTarget(focusTargets[i])) return &focusTargets[i];
  return nullptr;
}

const FocusTarget* nearestTo(float x, float y) {
  const FocusTarget* best = nullptr;
  float bestD = 0;
  for (int i = 0; i < focusTargetCount; i++) {
    const FocusTarget& t = focusTargets[i];
    if (!activeTarget(t)) continue;
    float d = (t.x - x) * (t.x - x) + (t.y - y) * (t.y - y);
    if (!best || d < bestD) best = &t, bestD = d;
  }
  return best;
}

// The thing whose box holds the point (the mouse when the focus shows again), else null.
const FocusTarget* targetAt(float x, float y) {
  for (int i = 0; i < focusTargetCount; i++) {
    const FocusTarget& t = focusTargets[i];
    if (activeTarget(t) && std::fabs(t.x - x) < t.halfW && std::fabs(t.y - y) < t.halfH) return &t;
  }
  return nullptr;
}

// The nearest thing in the direction: first among those that share a row (or column) with the
// focused one, else the nearest ahead with the sideways distance counted twice.
const FocusTarget* stepFrom(const FocusTarget& from, int direction) {
  const bool horizontal = direction == NAV_LEFT || direction == NAV_RIGHT;
  const float sign = direction == NAV_RIGHT || direction == NAV_DOWN ? 1.0f : -1.0f;
  const FocusTarget* best = nullptr;
  float bestScore = 0;
  for (int i = 0; i < focusTargetCount; i++) {
    const FocusTarget& t = focusTargets[i];
    if (!activeTarget(t) || t.id == from.id) continue;
    float ahead = sign * (horizontal ? t.x - from.x : t.y - from.y);
    float aside = std::fabs(horizontal ? t.y - from.y : t.x - from.x);
    if (ahead <= 1) continue;
    float reach = horizontal ? from.halfH + t.halfH : from.halfW + t.halfW;
    bool inLine = aside < reach;
    float score = inLine ? ahead + aside * 0.25f : 100000 + ahead + 2 * aside;
    if (!best || score < bestScore) best = &t, bestScore = score;
  }
  return best;
}

void drawFocusFrame(const FocusTarget& t);
void drawFocusHint(const FocusTarget& t);

void focusOn(const FocusTarget* t) {
  if (!t) return;
  focusedId = t->id;
  focusedX = t->x;
  focusedY = t->y;
  focusName = t->name;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// [SECTION] Registering things
// ---------------------------------------------------------------------------------------------------

int focusTarget(const std::string& givenName, float x, float y, float halfW, float halfH, int layer) {
  const std::string name = nextName.empty() ? givenName : nextName;
  nextName.clear();
  const bool preferred = preferNext;
  preferNext = false;
  // A thing out of sight (a bar slid away, a page of the map scrolled off) is no choice.
  const bool outOfSight = x < 0 || y < 0 || x > float(screenWidth) || y > float(screenHeight);
  if (skipNext || focusTargetCount >= FOCUS_TARGETS || layer < 1 || outOfSight) {
    skipNext = false;
    lastRegistered = -1;
    return FOCUS_OFF;
  }
  // Things of one name (the map's nodes, a row of crosses) are told apart by their order.
  unsigned id = hashName(name);
  int same = 0;
  for (int i = 0; i < focusTargetCount; i++)
    if (focusTargets[i].name == name) same++;
  id = (id + unsigned(same) * 2654435761u) | 1u;
  FocusTarget& t = focusTargets[focusTargetCount];
  t.id = id;
  t.layer = layer;
  t.x = x;
  t.y = y;
  t.halfW = std::max(halfW, 8.0f);
  t.halfH = std::max(halfH, 8.0f);
  t.name = name;
  lastRegistered = focusTargetCount++;
  if (preferred && !preferredId && layer == activeInputLayer) preferredId = id;

  if (id != focusedId || layer != activeInputLayer) return FOCUS_OFF;
  if (navConfirm && screenTakesInput()) {
    navConfirm = 0;
    navConfirmByKey = 0;
    focusShown = 1;
    focusTouched = 1;
    return FOCUS_PRESSED;
  }
  return FOCUS_ON;
}

void focusSection(int section) { sectionThisFrame = section; }

void focusHint(int control1, int word1, int control2, int word2) {
  if (lastRegistered < 0) return;
  hintFor = focusTargets[lastRegistered].id;
  hintOverride[0] = {control1, word1};
  hintOverride[1] = {control2, word2};
}
void focusStartsHere() { preferNext = true; }
void focusSkipNext() { skipNext = true; }
void focusNameNext(const std::string& name) { nextName = name; }

int focusDirectionHere() {
  if (lastRegistered < 0 || navDirection == NAV_NONE || !focusShown || !screenTakesInput()) return NAV_NONE;
  const FocusTarget& t = focusTargets[lastRegistered];
  return t.id == focusedId && activeTarget(t) ? navDirection : NAV_NONE;
}

void takeFocusDirection() {
  navDirection = NAV_NONE;
  focusTouched = 1;
}

void moveFocusTo(const std::string& name) {
  focusTouched = 1;
  requestedName = name;
  requestFrames = 0;
}

void focusTextEntry() {
  if (navConfirmByKey) navConfirm = navConfirmByKey = 0;
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] The frame: where the focus is, where it steps
// ---------------------------------------------------------------------------------------------------

void resetFocus() {
  requestedName.clear();
  contextStack.clear();
  contextKey = -1;
  focusedId = 0;
  focusName.clear();
}

void beginFocusFrame() {
  focusTargetCount = 0;
  sectionThisFrame = 0;
  hintFor = 0;
  lastRegistered = -1;
  preferredId = 0;
  preferNext = skipNext = false;
  nextName.clear();
  if (topScreen != frameScreen) {
    frameScreen = topScreen;
    resetFocus();
  }
  // The pointer moved or pressed by the mouse or a finger hides the frame; the pad, the arrow keys and
  // confirm bring it back.
  const bool pointerMoved = mouseX != lastPointerX || mouseY != lastPointerY;
  lastPointerX = mouseX;
  lastPointerY = mouseY;
  const bool pointing = lastDevice == pf::DEVICE_MOUSE || lastDevice == pf::DEVICE_TOUCH;
  if (pointing && (pointerMoved || mouseHitLeft || mouseHitRight)) focusShown = 0;
  if (lastDevice == pf::DEVICE_PAD && !pointing) {
    if (!focusShown && navDirection != NAV_NONE) navDirection = NAV_NONE;  // the first step only shows it
    focusShown = 1;
  }
  if (navDirection != NAV_NONE && !focusShown) {
    focusShown = 1;
    navDirection = NAV_NONE;
    if (const FocusTarget* under = targetAt(float(mouseX), float(mouseY))) {
      focusOn(under);
      focusTouched = 1;
    }
  }
}

void endFocusFrame() {
  // A new dialog or screen: back to where the focus was if the player is returning to it, else its
  // first choice.
  const int context = contextNow();
  if (context != contextKey) {
    auto back = std::find_if(contextStack.begin(), contextStack.end(),
                             [&](const Remembered& r) { return r.context == context; });
    unsigned restore = 0;
    std::string restoreName;
    if (back != contextStack.end()) {
      restore = back->id;
      restoreName = back->name;
      contextStack.erase(back, contextStack.end());
    } else if (contextKey != -1 && focusedId) {
      contextStack.push_back({contextKey, focusedId, focusName});
      if (contextStack.size() > 8) contextStack.erase(contextStack.begin());
    }
    contextKey = context;
    missingFrames = 0;
    if (restore) {
      // What the player left may still be sliding back into sight (the main menu's buttons): the
      // focus waits for it below.
      focusedId = restore;
      focusName = restoreName;
      focusTouched = 1;
    } else {
      focusedId = 0;
      focusTouched = 0;
      focusOn(firstTarget());
    }
  }
  // Until the player uses it, the focus keeps to the first choice, which may come into sight a few
  // frames after the screen (a bar that slides in).
  if (!focusTouched) {
    if (const FocusTarget* first = firstTarget()) focusOn(first);
  }

  // A thing asked for by name may come into sight only a few frames later (a page of the map that
  // slides in): the request waits for it, for a second at most.
  if (!requestedName.empty()) {
    for (int i = 0; i < focusTargetCount; i++)
      if (focusTargets[i].name == requestedName && activeTarget(focusTargets[i])) {
        focusOn(&focusTargets[i]);
        requestedName.clear();
        break;
      }
    if (!requestedName.empty() && ++requestFrames > 50) requestedName.clear();
  }

  // The focused thing went (a button of a state that passed): after a moment in which it may come
  // back into sight, the nearest one takes over.
  const FocusTarget* current = targetWithId(focusedId);
  if (current) missingFrames = 0;
  if (!current && focusTargetCount > 0 && (!focusedId || ++missingFrames > MISSING_GRACE_FRAMES)) {
    current = focusedId ? nearestTo(focusedX, focusedY) : firstTarget();
    if (current) focusOn(current);
  }
  if (!current) {
    navDirection = NAV_NONE;
    return;
  }
  focusOn(current);

  if (navDirection != NAV_NONE && focusShown && screenTakesInput()) {
    if (const FocusTarget* next = stepFrom(*current, navDirection)) {
      focusOn(next);
      current = next;
    }
    focusTouched = 1;
    navDirection = NAV_NONE;
  }
  if (focusShown) {
    drawFocusFrame(*current);
    drawFocusHint(*current);
  }
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Drawing the focus
// ---------------------------------------------------------------------------------------------------

void loadFocusImages() {
  frameImage = loadAnimImageChecked("data/ui/focusframe.png", int(FRAME_CELL), int(FRAME_CELL), 9);
  if (frameImage) pf::midHandleImage(frameImage);
  loadGlyphImages();
}

namespace {

// The glow's line runs through the middle of its cells: corners sit on the corners of the box, the
// edges stretch between them.
void drawFocusFrame(const FocusTarget& t) {
  if (!frameImage) return;
  int r, g, b;
  pf::getColor(r, g, b);
  const float alpha = pf::getAlpha();
  const int blend = pf::getBlend();
  const float left = t.x - t.halfW - FRAME_MARGIN, right = t.x + t.halfW + FRAME_MARGIN;
  const float top = t.y - t.halfH - FRAME_MARGIN, bottom = t.y + t.halfH + FRAME_MARGIN;
  const float w = std::max(right - left - FRAME_CELL, 0.0f), h = std::max(bottom - top - FRAME_CELL, 0.0f);
  const float cx = (left + right) / 2, cy = (top + bottom) / 2;
  const float fade = t.layer == 2 && popupFade > 0 ? float(popupFade) / float(POPUP_FADE_FRAMES) : 1.0f;
  pf::setBlend(pf::BLEND_ALPHA);
  pf::setColor(fadeLevel, fadeLevel, fadeLevel);
  // A slow breath, so the eye finds it without it flickering.
  setAlphaClamped(fade * (0.8f + 0.2f * pf::sin(float(frameCounter) * 6.0f)));
  struct Cell {
    int frame;
    float x, y, sx, sy;
  } const cells[8] = {
      {0, left, top, 1, 1},       {2, right, top, 1, 1},
      {6, left, bottom, 1, 1},                  {8, right, bottom, 1, 1},
      {1, cx, top, w / FRAME_CELL, 1},          {7, cx, bottom, w / FRAME_CELL, 1},
      {3, left, cy, 1, h / FRAME_CELL},         {5, right, cy, 1, h / FRAME_CELL},
  };
  for (const Cell& c : cells) {
    if (c.sx <= 0 || c.sy <= 0) continue;
    drawSpriteFrameRotScaled(frameImage, c.x, c.y, c.frame, 9, 0, c.sx + (c.sx != 1 ? 0.05f : 0), c.sy + (c.sy != 1 ? 0.05f : 0));
  }
  pf::setBlend(blend);
  pf::setAlpha(alpha);
  pf::setColor(r, g, b);
}

// The hint line under the focused thing (over it near the bottom): what confirm does there, and the
// way back or to the level's menu, with the glyphs of the device in use.
void drawFocusHint(const FocusTarget& t) {
  Hint hints[2];
  int n = 0;
  if (hintFor == t.id) {
    for (const Hint& h : hintOverride)
      if (h.control) hints[n++] = h;
  } else {
    hints[n++] = {CONTROL_CONFIRM, 1};
    if (t.layer == 2) hints[n++] = {CONTROL_BACK, 2};
    else if (topScreen == SCREEN_LEVEL) hints[n++] = {CONTROL_MENU, 4};
  }
  constexpr float GAP = 28, PAD = 18, HEIGHT = 52, AWAY = FRAME_MARGIN + 14;
  float w = 0;
  for (int i = 0; i < n; i++) w += controlHintWidth(hints[i].control, menuText(46, hints[i].word)) + (i ? GAP : 0);
  // Beside the thing, where the line covers no other choice: right, left, below, above.
  const float plateW = w + 2 * PAD;
  // Failing those (a keyboard of keys all round), at the foot or the head of the screen.
  const float places[6][2] = {{t.x + t.halfW + AWAY + plateW / 2, t.y},
                              {t.x - t.halfW - AWAY - plateW / 2, t.y},
                              {t.x, t.y + t.halfH + AWAY + HEIGHT / 2},
                              {t.x, t.y - t.halfH - AWAY - HEIGHT / 2},
                              {float(screenCenterX), float(screenHeight) - HEIGHT / 2 - 10},
                              {float(screenCenterX), HEIGHT / 2 + 10}};
  float cx = -1, y = 0;
  for (const auto& place : places) {
    const float px = place[0], py = place[1];
    bool free = px - plateW / 2 >= 0 && px + plateW / 2 <= float(screenWidth) && py - HEIGHT / 2 >= 0 &&
                py + HEIGHT / 2 <= float(screenHeight);
    for (int i = 0; i < focusTargetCount && free; i++) {
      const FocusTarget& o = focusTargets[i];
      free = !(activeTarget(o) && std::fabs(o.x - px) < o.halfW + plateW / 2 && std::fabs(o.y - py) < o.halfH + HEIGHT / 2);
    }
    if (free) {
      cx = px, y = py;
      break;
    }
  }
  if (cx < 0) return;
  float x = cx - w / 2;
  const float alpha = pf::getAlpha();
  int r, g, b;
  pf::getColor(r, g, b);
  pf::setColor(fadeLevel, fadeLevel, fadeLevel);
  setAlphaClamped(t.layer == 2 && popupFade > 0 ? float(popupFade) / float(POPUP_FADE_FRAMES) : 1.0f);
  drawLabelPlate(x + w / 2, y, w + 2 * PAD, HEIGHT);
  for (int i = 0; i < n; i++) x += drawControlHint(hints[i].control, menuText(46, hints[i].word), x, y) + GAP;
  pf::setAlpha(alpha);
  pf::setColor(r, g, b);
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// [SECTION] Dump
// ---------------------------------------------------------------------------------------------------

void dumpFocus(JsonWriter& j) { j.fields(FOCUS_FIELDS); }
