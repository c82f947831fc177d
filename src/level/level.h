// Palmora level play: entering a level (screen 12), the per-frame handler shared by both modes, and
// the state the end of a level keeps.
//
// Timeline of a match-three level, in level frames (they stop while a popup is open):
//   3 ready-made lines removed   35 help pages   50..150 title   51 gravity starts
//   151 input starts             201 the level clock starts      500 the second ambience loop
#pragma once

#include <string>

// The counters this screen shares with the game modes (levelNumber, levelFrame, levelEndTimer,
// levelEndKind, starsEarned, levelFadeAlpha) are frame state, so the modes below can read them.
#include "core/frame.h"

struct JsonWriter;

// The level title shows between these level frames: from the board's first fall until it takes moves.
constexpr int LEVEL_TITLE_START = 50;
constexpr int LEVEL_TITLE_END = 150;

extern int levelBackdropGrey;
extern int levelEndGrey;      // the grey the cursor leaves behind for the next frame at the end

// The enter routine of screen 12: loads the images of the level in playLevel and builds its board or
// its zombie field.
void instgame();
void runLevelScreen();
void startLevelMusic();
// Starts decoding what entering level playLevel will load; called as the fade towards it begins.
void prepareLevelEntry();
void countLevelSecond();
void dumpLevelPlay(JsonWriter& j);
// Hands the level's part of the lower modules' work to them: the quit dialog's save, the trophies
// the board earns, the trophy room dialog. Start-up calls it once.
void registerLevelRoutines();

// ---------------------------------------------------------------------------------------------------
// Choosing a level, giving one up
// ---------------------------------------------------------------------------------------------------
// Gives up the current player's unfinished level: its counters and customers go; moves, money and
// the board snapshot stay.
void reset_player_data_for_new_level();
// Starts level play on level: it becomes playLevel and screen 12 is requested.
void go_to(int level);
