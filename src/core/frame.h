// Palmora frame state: the top-level screen and its fade, the input snapshot and the frame globals
// that every module of the game reads.
//
// This is the bottom of the game above the platform layer: it includes nothing of the game, and the
// modules above it include this header rather than the dispatcher in app.h. requestScreen only
// starts a change; the dispatcher fires the target's enter routine when the fade has run out.
//
// Frame by frame after requestScreen (target T) on frame 0:
//   frame   1    2  ...  16   17                 18   19  ...  33
//   fade  240  224  ...   0  -16 -> T entered: 0  16   32  ...  255
#pragma once

#include <string>

#include "platform/platform.h"

// ---------------------------------------------------------------------------------------------------
// Top-level screens
// ---------------------------------------------------------------------------------------------------
constexpr int SCREEN_STARTING = -3;
constexpr int SCREEN_INTRO = -2;
constexpr int SCREEN_LOADING = -1;
constexpr int SCREEN_MENUS = 0;
constexpr int SCREEN_LEVEL = 12;
constexpr int SCREEN_RESORT = 22;
constexpr int SCREEN_QUIT = -999;  // a target, not a screen: requesting it ends the program

extern int topScreen;
extern int fadeLevel;       // grey level applied to all drawing; -16 on the frame a change fires
extern int fadeState;       // 2 while fading out towards nextScreen
extern int nextScreen;
extern int nextScreenArg;   // the intro's page number
extern int nextScreenArg2;  // stored, never read
extern int previousScreen;  // set by the enter routines of menus, resort and level play

// ---------------------------------------------------------------------------------------------------
// Input snapshot, rebuilt by pollInput at the start of every frame
// ---------------------------------------------------------------------------------------------------
extern int mouseX, mouseY, prevMouseX, prevMouseY;  // canvas units
// Hit: pressed since the last frame. Down: held now, or pressed since the last frame (a press and
// its release between two frames still reads as held for that one frame). Hold frames: 1 on the
// frame of a press, counting up while it stays down.
extern int mouseHitLeft, mouseHitRight, mouseDownLeft, mouseDownRight;
extern int mouseHoldFramesLeft, mouseHoldFramesRight;
extern int keyEnterDown, keyEscapeDown, keySpaceDown;
extern int keyF1Hit, keyF2Hit, keyF3Hit, keyF4Hit, keyF5Hit, keyF6Hit, keyF7Hit, keyF8Hit, keyF9Hit;
extern int keyF1HeldFrames, keyF3HeldFrames, keyF4HeldFrames;
extern int escapeFrames;  // 30 on the frame of the first Escape ever, then counts up
extern int mouseInputEnabled;
// The way back, held now: Escape, or the pad's B (and Start in a level). keyEscapeDown is the copy
// a routine may consume; this one stays as the devices report it.
extern int backHeld;
// Moving between the things a screen offers, from the arrow keys, the d-pad and the left stick: a
// step asked on this frame (a held direction asks again after a pause, then steadily), NAV_NONE
// otherwise. A routine that acts on it sets it back to NAV_NONE.
constexpr int NAV_NONE = 0, NAV_UP = 1, NAV_RIGHT = 2, NAV_DOWN = 3, NAV_LEFT = 4;
extern int navDirection;
extern int navConfirm;       // 1 on the frame A, Enter or Space (Start outside a level) was pressed
extern int navConfirmByKey;  // that confirm came from the keyboard (text entry keeps such keys)
extern int navPage;          // -1 on a press of the left shoulder, +1 of the right one
extern int lastDevice;       // pf::DEVICE_*: what the player used last

// ---------------------------------------------------------------------------------------------------
// Frame and application state
// ---------------------------------------------------------------------------------------------------
extern int frameCounter;
extern int frameRateHint;
extern int quitRequested;
extern int appSuspended;       // 0 active, 1 suspend seen, 2 suspend handled
extern int pausedByFocusLoss;  // 1 while the pause panel is up, else -1
extern int pausedByLostPad;    // 1 when that pause came from a pad pulled out during a level
extern int debugMode;
extern int currentChapter;
extern int buttonHoveredThisFrame;
extern int screenCenterX, screenCenterY;
extern int wideOffsetHalf, wideExtra;
extern std::string currentRoutine;
extern pf::Timer frameTimer, levelSecondsTimer, spareSecondsTimer;
extern pf::Image cursorImage;
extern int systemCursorShown, systemCursorShownBefore;

// ---------------------------------------------------------------------------------------------------
// What lies over the screen: the popup pass (widgets/popup.h) opens and fades its dialogs here, and
// every layer reads whether the screen below is covered.
// ---------------------------------------------------------------------------------------------------
extern int popupId;          // the open dialog, 0 none
extern int popupFade;        // 0..16, 0 when no popup shows
extern int popupFadeDir;     // 1 fading in or open, 2 fading out
extern int activeInputLayer; // 1 the screen's buttons react, 2 the popup's

// ---------------------------------------------------------------------------------------------------
// Level play: the counters the level screen shares with its game modes, the HUD and the dump. The
// level screen runs them; a game mode reads the clock and ends the level by setting levelEndTimer.
// ---------------------------------------------------------------------------------------------------
extern int levelNumber;       // the level being played
extern int levelFrame;        // frames since the level began; frozen while paused or a popup is open
extern int levelEndTimer;     // 0 while playing; counts the win or lose sequence
extern int levelEndKind;      // 1 lost, 3 won
extern int starsEarned;       // the stars of a won level, set by the game mode that won it
extern float levelFadeAlpha;  // the alpha of the board and pieces

// ---------------------------------------------------------------------------------------------------
// Routines
// ---------------------------------------------------------------------------------------------------
// Starts a change of screen; the change itself fires 17 frames later in the dispatcher's fade. Key
// hits pending now and this frame's left click belong to the old screen and are dropped.
void requestScreen(int target, int arg = 0, int arg2 = 0);
// The entered screen brightens from black over the next 16 frames.
void beginFadeIn();
// True while the game waits for a click after the window lost its focus.
bool gamePaused();
// True while no dialog is open or fading and the game is not paused for a lost focus: the screen
// below may run its clock, spread its obstacles and start its idle effects.
bool screenIsStill();
// True while no dialog is drawn over the screen and the game is not paused. Unlike screenIsStill it
// already holds on the frame after a dialog has faded out, before the popup pass lets go of popupId.
bool screenUncovered();
// True while the level is played on: no win or loss sequence, nothing drawn over it, no pause. The
// level clock, the spreading ground, the groups found and the player's menu button wait for it.
bool levelInPlay();
// The frame state under its own names, for the simulator's dump.
struct JsonWriter;
void dumpFrameState(JsonWriter& j);

// How the game meets its machine. The simulator changes these before startUp.
struct StartOptions {
  bool headless = false;
  bool seeded = false;         // seed the random generator with seed instead of the clock
  int seed = 0;
  int windowWidth = 0;         // a windowed size other than the desktop's rule, 0 for the rule
  int windowHeight = 0;
  bool skipIntro = false;      // a direct start (a level, the resort): the intro's pictures stay unloaded
};
extern StartOptions startOptions;
// Set when the game found its data unusable at start-up; the frame then only shows this and ends.
extern std::string startupError;
