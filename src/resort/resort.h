// Palmora resort screen (screen 22): the holiday landscape in parallax layers, the build bar with its
// offers and their prices, the shop popup, the construction of bought parts, the money panel, the
// button bar, the short notices of what just came within reach, and the celebration when the resort
// is complete.
//
// The next goal stays in sight: every offered part shows its price, a part the money pays for glows,
// the play button names the level it starts, and a notice at the top says once when a win opened a
// new page of the map or when the money came to pay for an offered part.
//
// The player buys the 27 resort parts with the money earned in levels. Parts are offered five at a
// time in the order of `partList` (the price list's section 0); finishing all five parts of a stage
// brings the next five. Parts 26 and 27 are never offered: they come free with parts 20 and 25.
//
// A part's value in the profile's `buildingParts` only grows: 0 not bought, 1 on purchase, then +1 for
// every frame the resort screen draws it, up to 150; 100 and above counts as built. Frames spent on
// other screens do not count, so a construction cut short by leaving goes on at the next visit.
//
// Construction of a bought part, frame by frame on the resort screen (the part's value):
//   value    1..30   31               32..60   61..70         71..89   90             100     150
//   shows    -       hammer sound,    dust     part fades in  dust     dust ends,     built   counter
//                    dust starts,                             camera   camera free            stops
//                    camera turns to it
//
// A stage change, frame by frame (stageChangeFrames): 1 when buildStage differs from shownStage; the
// build bar slides out; at 100 the bar takes the new stage's offers and slides back in.
//
// Effects on this screen age twice per frame: the handler runs the effect pass twice.
//
// Depends on: the frame state and input snapshot, the popup pass and buttons, the sprite, text and
// sound helpers, the price list and game texts, the current player's profile, level selection
// (`go_to`), the adventure map with its building check, the trophy room, the effect pass and the story
// scenes, which play on top of the screen and are handed what they point at.
#pragma once

#include <string>

#include "platform/platform.h"

struct JsonWriter;

// ---------------------------------------------------------------------------------------------------
// Resort catalogue
// ---------------------------------------------------------------------------------------------------
constexpr int RESORT_PARTS = 27;       // parts 1..27 exist; the profile has room for 30
constexpr int OFFERED_PARTS = 25;      // partList 1..25, five stages of five
constexpr int STAGE_PARTS = 5;
constexpr int BUILD_STAGES = 5;
constexpr int PART_BUILT = 100;        // a value from here on counts as built
constexpr int PART_VALUE_LAST = 150;   // the construction counter stops here
constexpr int PART_SHOWN_AS_BOUGHT = 51;  // the shop says "already built" from this value on
constexpr int STAGE_CHANGE_FRAMES = 100;
constexpr int NO_BUILD_FOCUS = -9999;
constexpr int RESORT_CLOUDS = 20;
constexpr int CELEBRATION_FRAMES = 200;

extern int partList[OFFERED_PARTS + 1];          // 1..25: the part offered at each place
extern const int partX[RESORT_PARTS + 1];        // where each part stands in its layer
extern const int partY[RESORT_PARTS + 1];

// ---------------------------------------------------------------------------------------------------
// Resort screen state
// ---------------------------------------------------------------------------------------------------
extern int resortFrames;       // frames since the resort was entered
extern int buildStage;         // 1..5: the stage the player's parts have reached
extern int shownStage;         // the stage whose offers the build bar shows
extern int stageChangeFrames;  // 0, or frames since buildStage differed from shownStage
extern int offers[STAGE_PARTS + 1];  // 1..5: the parts in the build bar
extern int selectedPart, selectedSlot;  // what the shop shows
extern int controlsShown;      // 1 shown, -1 hidden (view mode)
extern float cameraX;          // the scene's pan
extern int focusX;             // the x the camera looks at
extern int buildFocusX;        // NO_BUILD_FOCUS, or the x of a part under construction
extern float buildBarX, buildBarTargetX;
extern int moneyPanelX;
extern float buttonBarY, buttonBarTargetY;

// The resort's screen buttons, laid out in one place (buttonBarSlot) for every canvas width.
constexpr int BAR_PLAY = 1, BAR_MAP = 2, BAR_TROPHIES = 3, BAR_MENU = 4;
constexpr int BAR_BUTTON_WIDTH = 260, BAR_BUTTON_HEIGHT = 76;  // button image 3 at scale 1
constexpr int BAR_BUTTON_GAP = 20;
constexpr float MIN_BAR_BUTTON_SCALE = 0.85f;
constexpr float BUILD_BAR_RIGHT_END = 940;  // the build bar's board, from the left edge
struct ButtonBarSlot {
  float x, y, scale;
};
// Where button BAR_... stands this frame (it follows buttonBarY as the bar slides in and out).
ButtonBarSlot buttonBarSlot(int button);
extern int slotGlow[STAGE_PARTS + 1];  // 0..10 hover glow of the bar's slots
extern int fireworkFrames;     // 0, or frames of the celebration
extern int slotAffordable[STAGE_PARTS + 1];  // 1 while the slot's part is unbought and the money pays it

// Notices: a short line at the top, one at a time, each shown once.
constexpr int RESORT_NOTICES = 4;
constexpr int NOTICE_MAP_PAGE = 1;   // subject: the page a win opened
constexpr int NOTICE_AFFORDABLE = 2;  // subject: the part the money now pays for
constexpr int NOTICE_STAY_FRAMES = 240;
struct ResortNotice {
  int kind;     // 0 free
  int subject;
};
extern ResortNotice resortNotices[RESORT_NOTICES + 1];  // 1..4 in order; 1 is the one showing
extern int noticeFrames;  // frames the first notice has been in view
extern float noticeY;
// The money the notices last measured the prices against: on entering, the money before the win
// that led here; then the money of the last frame. A price above it that the money now pays has
// just come within reach.
extern int noticeMoneySeen;

struct ResortCloud {
  float x, y, speed;
};
extern ResortCloud clouds[RESORT_CLOUDS + 1];  // 1..20

// ---------------------------------------------------------------------------------------------------
// Routines
// ---------------------------------------------------------------------------------------------------
// The enter routine of screen 22.
void enterResort();
// The per-frame handler of screen 22.
void runResortScreen();
// The five parallax layers with the parts, their construction dust and the clouds.
void drawResortScene();
// One part in the layer whose left edge is layerX; advances its construction counter.
void drawPart(int part, float layerX);
// The dust cloud of a part under construction; holds the camera on it.
void drawBuildDust(int part, float layerX);
// The build bar with its five offers; a click on one opens the shop.
void runBuildBar();
// The stage the player's parts have reached, and the bar's switch to its offers.
void updateBuildStage();
// Main menu, map, trophy room and play buttons.
void runButtonBar();
// The play button's caption: "Play level 12", or the plain "Play" when the texts give no pattern.
std::string playCaption(int level);
// Queues a notice unless the same one is waiting already.
void queueNotice(int kind, int subject);
// The notices at the top, and the watch for parts that come within the money's reach.
void runNotices();
// Popup 1111: one part with its description, its price and the buy button.
void runShopPopup();
// The price of an offer slot 1..5 in a stage 1..5, from the price list; never negative.
int offerPrice(int stage, int slot);
// partList from the price list; an entry that names no part falls back to its own place.
void fillPartList();
// The part that comes free with part, or 0: 26 with 20 and 27 with 25. Neither is ever offered; each
// is bought and built together with its partner.
int freePartWith(int part);
// Hands the shop to the popup pass; once at start-up.
void registerResortRoutines();
// The resort's images are big; the menus and level play let them go.
void releaseResortImages();

// The resort state under its own names, for the simulator's dump.
void dumpResort(JsonWriter& j);
