// Palmora player management: the player list (103) ranked by money, the name entry (105) that makes
// a new player, and the delete confirmation (106). The selected player is currentPlayer, which the
// settings file keeps between runs.
//
// Depends on: the frame state, the settings and player profiles, the platform's typed-character
// queue, the sprite, text and sound helpers, the popup pass and its buttons.
//
// Saving: a confirmed name saves the settings and the new profile; a deletion saves the reset slot
// and the settings; closing the list saves the settings. A name entry that is cancelled puts the slot
// back exactly as it was before the entry opened, so no half-made player is left behind in memory or
// on disk.
//
// Names: at most 8 characters, and a character is taken only while the name is narrower than 140
// units in text style 1. Only characters a profile can store and the font can show are taken
// (printable Latin-1, 32..126 and 160..255); others are refused, never replaced. Names are shown in
// capitals and stored as typed.
#pragma once

#include <string>

struct JsonWriter;

constexpr int NAME_MAX_CHARS = 8;
constexpr int NAME_MAX_WIDTH = 140;  // style-1 units the name must stay under to take a character
constexpr int PLAYER_LIST_ROWS = 5;  // the new-player button is dimmed once this many are listed

extern int playerRank[16];     // 1..15: slot numbers by money, richest first; equal money keeps slot order
extern int nameLength;         // characters typed into the name being entered
extern int previousPlayer;     // the player selected before the name entry opened from the list, -1
extern int nameEntryFromMenu;  // 1 when the name entry was opened from the main menu, 2 from its Play
extern int nameKeyboardShown;  // 1 once the name entry showed its on-screen keys (a pad or a touch)

// The three pictures of the list and the name entry; the menus load them when they are entered.
void loadPlayerListImages();

void rankPlayers();
// An empty (or all-blank) name becomes the default player name. Returns 1.
int finishName();
// Ends a name entry: saves the settings and the new profile, closes the dialog.
void confirmName();
// Whether the name entry takes character code c into name.
bool nameAccepts(const std::string& name, int c);

// The main menu's way in when no player is selected: the first free slot takes the new name. When
// all fifteen slots hold players, the list opens instead.
void openNameEntryFromMenu(bool thenPlay);

void runPlayerListDialog();
void runNameEntryDialog();
void runDeletePlayerDialog();

void dumpPlayerDialogs(JsonWriter& j);
