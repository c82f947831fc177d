// Palmora match-three tutorials: the scripted lessons of level 12 (the five-bomb and its rockets)
// and level 39 (the colour smasher).
//
// A lesson starts once, 150 frames into its level, lays its picture over the board and talks the
// player through a few steps. On level 12 the pieces the player must swap pulse and an arrow points
// the way; the swap code lets only those pieces be picked while a lesson runs (step 1: slots 99 and
// 108, step 2: slot 99, step 3: none). The specials code advances a step by setting fiveBombSeen to
// 1: the texts then fade out over 20 frames and the next step begins.
//
// Depends on: the board tables, the level frame, the input snapshot, the text tables and text
// drawing, the tutorial picture of the level's images.
//
// Timers, frame by frame, once the level frame passes 150:
//   tutorialTimer      1, 2, 3 ...          picture fades in over 50 frames
//   fiveBombSeen       1 .. 20 -> 0         step text fades out, then tutorialStep + 1
//   tutorialFrames     counts from the start of the step; 400 (level 12, step 3) or 900 (level 39)
//                      or a left click starts the closing
//   tutorialCloseTimer 1 .. 20              picture fades out, then the lesson is over for good
#pragma once

constexpr int TUTORIAL_OFF = 0;    // not started yet
constexpr int TUTORIAL_DONE = -1;  // shown and closed: it does not start again in this level

extern int tutorialTimer;       // 0 not started, -1 over, otherwise frames since the start
extern int tutorialStep;        // 1..3
extern int tutorialCloseTimer;  // 0, or 1..20 while the lesson closes
extern int tutorialFrames;      // frames since the current step began
extern int fiveBombSeen;        // set to 1 by the specials to advance a step

// True while a lesson is on screen (the swap code limits the pieces that can be picked).
bool tutorialRunning();
// Puts the lesson back to its start; the board preparation calls it.
void resetTutorial();
void runTutorial12();
void runTutorial39();
