// Palmora level play: entering a level, the per-frame handler of the level screen shared by both
// modes, and the state the end of a level keeps.
#pragma once

extern int levelNumber;     // the level being played
extern int levelFrame;      // frames since the level began
extern int levelEndTimer;   // frames of the win or lose sequence, 0 while playing
extern int levelEndKind;
extern int levelCoins;
extern int levelEndGrey;    // the grey level play keeps for its end screen

void instgame();
void runLevelScreen();
