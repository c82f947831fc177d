// Frame state shared by every module. See frame.h.

#include "core/frame.h"

#include "core/dump.h"

// ---------------------------------------------------------------------------------------------------
// [SECTION] State
// ---------------------------------------------------------------------------------------------------
int topScreen = SCREEN_STARTING;
// requestScreen sets fadeState 2 with fadeLevel 256, and beginFadeIn sets fadeState 1 with
// fadeLevel 0; what the other values mean is decided by the code that reads them.
int fadeLevel = 0, fadeState = 0;
// requestScreen stores the target screen and its two arguments here until the screen change is
// carried out.
int nextScreen = 0, nextScreenArg = 0, nextScreenArg2 = 0;
int previousScreen = 0;

// The mouse position is in canvas units.
int mouseX = 0, mouseY = 0, prevMouseX = 0, prevMouseY = 0;
int mouseHitLeft = 0, mouseHitRight = 0, mouseDownLeft = 0, mouseDownRight = 0;
int mouseHoldFramesLeft = 0, mouseHoldFramesRight = 0;
int keyEnterDown = 0, keyEscapeDown = 0, keySpaceDown = 0;
int keyF1Hit = 0, keyF2Hit = 0, keyF3Hit = 0, keyF4Hit = 0, keyF5Hit = 0, keyF6Hit = 0, keyF7Hit = 0,
    keyF8Hit = 0, keyF9Hit = 0;
int keyF1HeldFrames = 0, keyF3HeldFrames = 0, keyF4HeldFrames = 0;
int escapeFrames = 0;
int mouseInputEnabled = 0;
int backHeld = 0;
int navDirection = NAV_NONE;
int navConfirm = 0;
int navConfirmByKey = 0;
int navPage = 0;
int lastDevice = pf::DEVICE_MOUSE;

int frameCounter = 0;
int frameRateHint = 50;
int quitRequested = 0;
int appSuspended = 0;
// Starts at -1, and gamePaused counts only the value 1 as paused, so both -1 and 0 leave the game
// running.
int pausedByFocusLoss = -1;
int pausedByLostPad = 0;
int debugMode = 0;
int currentChapter = 1;
int buttonHoveredThisFrame = 0;
// Half of the 1920 x 1080 canvas, which is the default until the display opens.
int screenCenterX = 960, screenCenterY = 540;
int wideOffsetHalf = 0, wideExtra = 480;
// Each display routine stores its own name and arguments here before it does any work, and the
// dump writes it under currentRoutine.
std::string currentRoutine;
pf::Timer frameTimer, levelSecondsTimer, spareSecondsTimer;
pf::Image cursorImage;
int systemCursorShown = 0, systemCursorShownBefore = 0;

int popupId = 0;
int popupFade = 0;
int popupFadeDir = 0;
int activeInputLayer = 1;

int levelNumber = 0;
int levelFrame = 0;
int levelEndTimer = 0;
int levelEndKind = 0;
int starsEarned = 0;
float levelFadeAlpha = 1;

// openWindowed reads windowWidth and windowHeight from here, and a window size is used only when
// both of them are positive.
StartOptions startOptions;
std::string startupError;

// What the dump writes of the frame state, in the order of the definitions above.
static const StateField FRAME_FIELDS[] = {
    {"topScreen", topScreen},
    {"fadeLevel", fadeLevel},
    {"fadeState", fadeState},
    {"nextScreen", nextScreen},
    {"nextScreenArg", nextScreenArg},
    {"nextScreenArg2", nextScreenArg2},
    {"previousScreen", previousScreen},
    {"mouseX", mouseX},
    {"mouseY", mouseY},
    {"prevMouseX", prevMouseX},
    {"prevMouseY", prevMouseY},
    {"mouseHitLeft", mouseHitLeft},
    {"mouseHitRight", mouseHitRight},
    {"mouseDownLeft", mouseDownLeft},
    {"mouseDownRight", mouseDownRight},
    {"mouseHoldFramesLeft", mouseHoldFramesLeft},
    {"mouseHoldFramesRight", mouseHoldFramesRight},
    {"keyEnterDown", keyEnterDown},
    {"keyEscapeDown", keyEscapeDown},
    {"keySpaceDown", keySpaceDown},
    {"keyF1Hit", keyF1Hit},
    {"keyF2Hit", keyF2Hit},
    {"keyF3Hit", keyF3Hit},
    {"keyF4Hit", keyF4Hit},
    {"keyF5Hit", keyF5Hit},
    {"keyF6Hit", keyF6Hit},
    {"keyF7Hit", keyF7Hit},
    {"keyF8Hit", keyF8Hit},
    {"keyF9Hit", keyF9Hit},
    {"keyF1HeldFrames", keyF1HeldFrames},
    {"keyF3HeldFrames", keyF3HeldFrames},
    {"keyF4HeldFrames", keyF4HeldFrames},
    {"escapeFrames", escapeFrames},
    {"mouseInputEnabled", mouseInputEnabled},
    {"backHeld", backHeld},
    {"navDirection", navDirection},
    {"navConfirm", navConfirm},
    {"navConfirmByKey", navConfirmByKey},
    {"navPage", navPage},
    {"lastDevice", lastDevice},
    {"frameCounter", frameCounter},
    {"frameRateHint", frameRateHint},
    {"quitRequested", quitRequested},
    {"appSuspended", appSuspended},
    {"pausedByFocusLoss", pausedByFocusLoss},
    {"pausedByLostPad", pausedByLostPad},
    {"debugMode", debugMode},
    {"currentChapter", currentChapter},
    {"buttonHoveredThisFrame", buttonHoveredThisFrame},
    {"screenCenterX", screenCenterX},
    {"screenCenterY", screenCenterY},
    {"wideOffsetHalf", wideOffsetHalf},
    {"wideExtra", wideExtra},
    {"currentRoutine", currentRoutine},
    {"systemCursorShown", systemCursorShown},
    {"systemCursorShownBefore", systemCursorShownBefore},
    {"popupId", popupId},
    {"popupFade", popupFade},
    {"popupFadeDir", popupFadeDir},
    {"activeInputLayer", activeInputLayer},
    {"levelNumber", levelNumber},
    {"levelFrame", levelFrame},
    {"levelEndTimer", levelEndTimer},
    {"levelEndKind", levelEndKind},
    {"starsEarned", starsEarned},
    {"levelFadeAlpha", levelFadeAlpha},
    {"startupError", startupError},
};

// ---------------------------------------------------------------------------------------------------
// [SECTION] Screen changes
// ---------------------------------------------------------------------------------------------------

void requestScreen(int target, int arg, int arg2) {
  // The target and its arguments are stored before the fade starts, so whatever ends the fade can
  // find them.
  nextScreen = target;
  nextScreenArg = arg;
  nextScreenArg2 = arg2;
  // State 2 at level 256, which is the pair beginFadeIn later replaces with state 1 at level 0.
  fadeState = 2;
  fadeLevel = 256;
  // The click or keys that asked for the change are dropped here, so later code in the same frame
  // or the next screen cannot act on them again.
  mouseHitLeft = 0;
  pf::flushKeys();
}

void beginFadeIn() {
  fadeLevel = 0;
  fadeState = 1;
}

// Only a loss of focus pauses the game here, and pausedByLostPad has no effect on this result.
bool gamePaused() { return pausedByFocusLoss == 1; }

// A screen is still only with no popup, no popup fade and no pause. For example, popupId 0 with
// popupFade 128 gives false while a popup is still fading.
bool screenIsStill() { return popupId == 0 && popupFade == 0 && !gamePaused(); }

// Unlike screenIsStill, this ignores popupId, so an open popup whose fade is at 0 still counts as
// uncovered.
bool screenUncovered() { return popupFade == 0 && !gamePaused(); }

// A level is in play until levelEndTimer leaves 0, and it must also be uncovered, so a fading
// popup or a pause holds it still.
bool levelInPlay() { return levelEndTimer == 0 && screenUncovered(); }

// ---------------------------------------------------------------------------------------------------
// [SECTION] Dump
// ---------------------------------------------------------------------------------------------------

void dumpFrameState(JsonWriter& j) { j.fields(FRAME_FIELDS); }
