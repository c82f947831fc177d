// Palmora main menu (screen 0): the beach, the logo, a greeting with the player's name, and four big
// buttons (Play, Options, Players, Quit) that glide in from below and duck away while a dialog shows.
// Everything else on this screen happens in popups; the menu leaves only through a dialog (the
// resort, a level, the quit fade).
//
// Depends on: the frame state and screen switch, the sprite, text and sound helpers, the effect pass,
// the player profiles and settings, the popup pass and its buttons, the game and player dialogs.
//
// Main buttons, frame by frame after enterMenus (menuFrames counts the frames run):
//   menuFrames   1..19         20..50                51 on
//   alpha        0             1                     1
//   target y     below screen  below screen          cy + 110 i - 30 (i = 1..4), or below the
//                                                    screen again while a popup shows
//   each frame y moves a tenth of the way to its target.
//
// Game start paths (Play):
//   no player selected          -> name entry (slot 1) -> difficulty -> the resort
//   a player who started a level -> continue or start over -> the resort / difficulty -> the resort
//   a player who has not         -> difficulty -> the resort
#pragma once

struct JsonWriter;

constexpr int MENU_BUTTONS = 8;  // 1..4 are drawn

extern int menuFrames;                           // frames since the menus were entered
extern float menuButtonY[MENU_BUTTONS + 1];      // where each main button is
extern float menuButtonTargetY[MENU_BUTTONS + 1];  // where it is heading

void enterMenus();
void runMenuScreen();

// Registers the dialogs of the menus, the game dialogs, the player dialogs and the help book with the
// popup pass; the start-up sequence calls it once.
void registerMenuDialogs();

// The menu, options, player-list, name-entry and help-book state under their names, for the dump.
void dumpMenus(JsonWriter& j);
