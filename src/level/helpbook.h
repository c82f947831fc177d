// Palmora match-three help book (popup 505): fourteen illustrated pages, each a title, one to three
// paragraphs and small pictures, mostly miniature 3 x 3 boards drawn from the board's own images. The
// level help opens it at a level's first page and lets the player browse only that level's pages; the
// in-level menu opens it at page 1 with every page open.
//
// Depends on: the frame state, the text tables (menu-text sections 31..44, one per page: entry 1 the
// title, entries 2.. the paragraphs), the match-three, effect and customer images, the popup pass and
// its buttons, and the level help's page range (helpPage, firstHelpPage, lastHelpPage).
//
// A page fades in over 10 frames after it is turned to; helpPageFrames also drives the small
// animations on it (the pointer's nudge, the rocket sparkles, the flash frames).
#pragma once

struct JsonWriter;

constexpr int HELP_PAGES = 15;

extern int helpBrowseAll;    // 1: every page may be browsed (in-level menu); 0: the level's pages only
extern int helpPageFrames;   // frames since the page shown was turned to

// Switches the open popup to the help book at page 1 with every page open (the in-level menu).
void openHelpBookAll();
// The dialog routine of popup 505.
void runHelpBook();

// A 3 x 3 board centred at (x, y), cells 72 units apart, the k-th value of each nine-value argument
// for cell k in reading order (top row first). grounds: 1 sand, 2 water, 3 chocolate, 4 moss,
// 11..19 glow 1..9; pieces: the piece kind; marks: 1 draws the cell mark; walls: the twelve inner
// edges in reading order (two in the top row, three below it, ...), k draws side wall k on that edge;
// pointer: 1..9 puts the cursor on that cell, 0 none.
void drawMiniBoard(float x, float y, const int pieces[9], const int marks[9], const int grounds[9],
                   const int walls[12], int pointer);

void dumpHelpBook(JsonWriter& j);
