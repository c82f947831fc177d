// Palmora started headless inside another program: the tests that run whole frames of the game and
// the level bot (tools/levelbot) start it the same way, so what a test proves of the game holds for
// the bot's figures too.
//
// Depends on: the platform (user folder, lock folder, desktop), the start options of the frame
// state and the start-up of the screen dispatch.
#pragma once

#include <string>

// Starts the game headless on a 1920 x 1080 desktop, its players kept in userDir, the random
// generator seeded with seed; windowed at 1920 x 1080 when fullWindow is set (canvas units and
// window pixels then agree). False when the start-up failed or the level catalogue did not load.
bool startHeadless(const std::string& userDir, int seed, bool fullWindow);
// n iterations of the main loop, fewer when the game asks to quit. Returns the frames run.
int runFrames(int n);
// A click as the window reports it at canvas point (x, y): the pointer moves there, the left button
// goes down for one frame and comes up for the next. Returns the frames run.
int clickCanvas(float x, float y);
// A tap at canvas point (x, y): the pointer moves there and the left button goes down and up again
// before the next frame, as a touchpad tap or a quick click arrives. Runs that one frame.
int tapCanvas(float x, float y);
