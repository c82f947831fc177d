// Palmora application frame: start-up, the 50 Hz main loop, the input snapshot and the screen switch.
//
// The game starts in a fixed order (title, single-instance guard, timers, user folder and settings,
// display, sounds, start-up loading) and then runs one loop iteration per frame: clear, poll input,
// run the frame, present, wait for the 50 Hz tick. Every screen change passes through the fade
// machine here: 16 frames darker, the target's enter routine on the 17th, 16 frames brighter.
//
// Depends on: the platform layer, the display and settings of this folder, and the screens' enter
// routines and frame handlers of the other subsystems.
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
extern int mouseHitLeft, mouseHitRight, mouseDownLeft, mouseDownRight;
extern int mouseHoldFramesLeft, mouseHoldFramesRight;
extern int keyEnterDown, keyEscapeDown, keySpaceDown;
extern int keyF1Hit, keyF2Hit, keyF3Hit, keyF4Hit, keyF5Hit, keyF6Hit, keyF7Hit, keyF8Hit, keyF9Hit;
extern int keyF1HeldFrames, keyF3HeldFrames, keyF4HeldFrames;
extern int escapeFrames;  // 30 on the frame of the first Escape ever, then counts up
extern int mouseInputEnabled;

// ---------------------------------------------------------------------------------------------------
// Frame and application state
// ---------------------------------------------------------------------------------------------------
extern int frameCounter;
extern int frameRateHint;
extern int quitRequested;
extern int appSuspended;       // 0 active, 1 suspend seen, 2 suspend handled
extern int pausedByFocusLoss;  // 1 while the pause panel is up, else -1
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
// Routines
// ---------------------------------------------------------------------------------------------------
void requestScreen(int target, int arg = 0, int arg2 = 0);
void beginFadeIn();
void updateScreenFade();
void pollInput();
void runFrame();

// The start-up sequence up to the first intro page. Returns false when another instance runs: the
// program then ends at once with exit code 0, before any window opens.
bool startUp();
// One iteration of the main loop: clear, poll, run, present, wait.
void mainLoopIteration();
// The whole program as the player starts it.
int runGame();

// How the game meets its machine. The simulator changes these before startUp.
struct StartOptions {
  bool headless = false;
  bool seeded = false;         // seed the random generator with seed instead of the clock
  int seed = 0;
  int windowWidth = 0;         // a windowed size other than the desktop's rule, 0 for the rule
  int windowHeight = 0;
};
extern StartOptions startOptions;
// Set when the game found its data unusable at start-up; the frame then only shows this and ends.
extern std::string startupError;
