// Palmora level play: entering a level (screen 12), the per-frame handler shared by both modes, and
// the state the end of a level keeps.
//
// Timeline of a match-three level, in level frames (they stop while a popup is open):
//   3 ready-made lines removed   35 help pages   50..250 title   51 gravity starts
//   151 input starts             201 the level clock starts      500 the second ambience loop
#pragma once

#include <string>

struct JsonWriter;

constexpr int PENDING_SOUNDS = 8;
// The level title shows between these level frames: from the board's first fall until it takes moves.
constexpr int LEVEL_TITLE_START = 50;
constexpr int LEVEL_TITLE_END = 150;
// Pending sounds of the board, played once at the end of a frame however often they were asked for.
enum PendingLevelSound { LEVEL_SOUND_ICE, LEVEL_SOUND_STONE, LEVEL_SOUND_MOSS, LEVEL_SOUND_WATER,
                         LEVEL_SOUND_CHOCOLATE, LEVEL_SOUND_SAND, LEVEL_SOUND_WOOD, LEVEL_SOUND_CHAIN };

extern int levelNumber;      // the level being played
extern int levelFrame;       // frames since the level began; frozen while paused or a popup is open
extern int levelEndTimer;    // 0 while playing; counts the win or lose sequence
extern int levelEndKind;     // 1 lost, 3 won
extern int starsEarned;
extern int levelCoins;
extern float levelFadeAlpha;  // the alpha of the board and pieces
extern int levelBackdropGrey;
extern int levelEndGrey;      // the grey the cursor leaves behind for the next frame at the end
extern int shineSweepX;
extern int keepLevelGraphics;
extern int pendingSounds[PENDING_SOUNDS];

void instgame();
void runLevelScreen();
void startLevelMusic();
void countLevelSecond();
void dumpLevelPlay(JsonWriter& j);
