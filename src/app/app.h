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
// The state all of these share (screen, fade, input snapshot, frame globals) lives in frame.h below
// every module; this header adds the routines only the top of the game calls.
#pragma once

#include "core/frame.h"

// ---------------------------------------------------------------------------------------------------
// Routines
// ---------------------------------------------------------------------------------------------------
void updateScreenFade();
void pollInput();
void runFrame();

// The start-up sequence up to the first intro page. Returns false, before any window opens, when
// another instance runs on the same user folder or the game cannot start at all (no display, SDL
// fails, no window); it has said why on standard error, and startFailureExitCode is the program's
// exit code (0 for another instance: nothing failed). Unusable data is not such a failure: the start
// goes on to the "cannot start" screen (startupError), and the program ends with code 1 after it.
bool startUp();
extern int startFailureExitCode;
// One iteration of the main loop: clear, poll, run, present, wait.
void mainLoopIteration();
// The whole program as the player starts it.
int runGame();
