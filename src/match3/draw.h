// Palmora match-three drawing: the board (cells, ground layers, pieces, chains, walls, hint arrows,
// the two pieces of a swap), the side panels with the level's counters, the moves bar with its star
// markers, and the menu button under the board.
//
// The board is drawn every frame inside the match-three frame, everything at board x + boardOffsetX
// and in the level's fade alpha, which the level screen has put in force before the board is drawn
// (each routine takes the alpha it finds as that fade and leaves it so); the side panels are drawn by the level screen at full alpha. The
// drawing routines also run the display timers of cells and pieces (glows, shake, landing bounce,
// hint pulse, fade-in, zoom, wall wobble), so a frame that is not drawn does not age them.
//
// Depends on: the board tables and the match-three play state (selection and swap), the level-play
// state (fade alpha, shine sweep, level number), the player profile, the level catalogue, the
// sprite, text and sound helpers, the popup pass and its buttons.
//
// Images: the board's images are loaded once at start-up (loadMatch3Images); the panels, the moves
// bar, the star markers and the tutorial picture belong to a level and are released when the menus
// or the resort take over (releaseLevelImages).
//
// Moves bar, left to right: the used moves eat the bar from its left end; the star markers stand at
// the move counts that still earn three and two stars and at the limit, and a marker the used part
// has passed lets its star fade over 20 frames.
#pragma once

#include "platform/platform.h"

// ---------------------------------------------------------------------------------------------------
// Images
// ---------------------------------------------------------------------------------------------------
constexpr int PIECE_IMAGES = 23;   // "match3/item1-" k ".png", k = 1..23
constexpr int HINT_ARROWS = 8;
constexpr int MOVES_BAR_WIDTH = 350;

struct Match3Images {
  pf::Image cell, cellGlow, water, sand, moss, choc, chain, chain2;
  pf::Image piece[PIECE_IMAGES + 1];
  pf::Image arrow[HINT_ARROWS + 1];
  pf::Image side[5];  // walls 1 top, 2 right, 3 bottom, 4 left
  pf::Image coin;
  // For the help book.
  pf::Image niner, border, cellMark, helpMoves, helpSand, helpChain, helpWood;
  // Loaded and never drawn.
  pf::Image silver, shadow, cellMask;
  // A level's own images.
  pf::Image tutorial;                 // level 12 or 39 only
  pf::Image panelLeft, panelRight;    // handles top-left and top-right
  pf::Image collectSign;               // the collectables counter beside the right panel, handle top-left
  pf::Image movesBarFine;             // 1 x 46, 350 frames
  pf::Image movesBarCoarse;           // 10 x 46, 35 frames
  pf::Image bombExplosion;            // 256 x 256 x 64, shared with the effect images
  pf::Image cardLine, starEmpty, starFull;
};
extern Match3Images match3Images;

// ---------------------------------------------------------------------------------------------------
// State
// ---------------------------------------------------------------------------------------------------
extern int groundCount;      // cells with moss, water, chocolate or sand, recounted as the ground is drawn
extern float movesBarFill;   // the fill the moves bar shows, 0..350, easing towards the moves left
extern int shineSweepX;      // board x of the shine sweeping over the ground; the level screen moves it

// ---------------------------------------------------------------------------------------------------
// Loading
// ---------------------------------------------------------------------------------------------------
void loadMatch3Images();
void loadMatch3LevelImages();
void releaseLevelImages();

// ---------------------------------------------------------------------------------------------------
// Board
// ---------------------------------------------------------------------------------------------------
// Cells, ground layers and their glows; recounts groundCount.
void drawGround();
// Every piece but the two of a selection or swap, then the hint arrows.
void drawPieces();
// The selected piece and its swap partner, zoomed and glowing, at their swap offsets.
void drawSwapPieces();
// Side walls, wobbling after a hit.
void drawWalls();

// ---------------------------------------------------------------------------------------------------
// Panels
// ---------------------------------------------------------------------------------------------------
// The fill a moves bar aims at: 350 for no move used, 0 at the limit.
int movesBarTarget(int limit, int used);
// The moves bar at (x, y) with its three star markers; nothing without the bar's image.
void drawMovesBar(int x, int y, int limit, int twoStar, int threeStar, int used);
// Both panels with coins, ground, guests and moves; the menu button; Escape opens the level menu.
void drawSidePanels();
// The pace label and its Change button under the board.
void drawMenuButton();
// The board drawing's state under its own names, for the simulator's dump.
struct JsonWriter;
void dumpBoardDrawing(JsonWriter& j);
