// Palmora match-three board: the data model of the board of cells and pieces.
//
// The board is not a grid of colours. It is two small tables: cells, the fixed places of a level's
// layout, and pieces, the things that lie in, fall through and are cleared from those cells. Pieces
// carry free board coordinates and fall a pixel at a time; a piece lies in a cell only when its
// coordinates equal the cell's. Adjacency is the exact-coordinate test (same x and y 72 apart, or
// same y and x 72 apart); there is no grid lookup.
//
// Geometry: cell (c, r) of the 20 x 15 layout sits at board coordinates (72c, 72r - 20), so x runs
// 72..1440 and y 52..1060, y growing downward. On screen the board is drawn at (x + boardOffsetX, y).
//
// Both tables have slots 1..200; slot 0 is never used. A cell slot is free when `active` is 0, a
// piece slot when `kind` is 0; allocation takes the lowest free slot. The player profile copies
// ground, fixed kind and chain of every cell slot and position, kind and chain of every piece slot
// into its snapshot when it is saved, so the slot numbers themselves are part of a saved game.
//
// The play state of the running board (selection, swap, group, cooldowns, hint, cascade sound) is
// declared here too, so the drawing, customer, special and obstacle code beside this file reads the
// same variables. prepare.cpp builds a level's board; play.cpp runs it frame by frame.
//
// Depends on: the level file format (player/levelformat.h: the grid size BOARD_COLUMNS x BOARD_ROWS,
// the slots and the piece kinds), the level catalogue, the current player's profile, the level
// counters of the frame state (core/frame.h).
#pragma once

// The geometry (CELL_SIZE, the 200 cell and piece slots) and the piece kinds are those of the level
// file format, which the level compiler shares.
#include "player/levelformat.h"

// Ground codes of a cell.
constexpr int GROUND_NONE = 0;
constexpr int GROUND_MOSS = 1;
constexpr int GROUND_WATER = 2;
constexpr int GROUND_CHOCOLATE = 3;
constexpr int GROUND_SAND = 4;
constexpr int GROUND_PLAIN_HIT = 5;  // carried by the level format: one hit clears it, nothing shows it

// Fixed-piece codes of a cell (`fixedKind`).
constexpr int FIXED_NONE = 0;
constexpr int FIXED_ICE = 1;
constexpr int FIXED_WOOD = 3;
constexpr int FIXED_STONE_1 = 6;
constexpr int FIXED_STONE_2 = 7;
constexpr int FIXED_STONE_3 = 8;

// Sides of a cell or piece, for `walls` and `wallWobble`.
constexpr int WALL_TOP = 1;
constexpr int WALL_RIGHT = 2;
constexpr int WALL_BOTTOM = 3;
constexpr int WALL_LEFT = 4;

// The six colours, the only kinds that form lines.
constexpr bool isColour(int kind) { return kind >= KIND_FIRST_COLOUR && kind <= KIND_LAST_COLOUR; }
// Collectables, from the layout (13..16) or from items files (17, 18).
constexpr bool isCollectable(int kind) { return kind >= KIND_FIRST_COLLECTABLE && kind <= KIND_LAST_COLLECTABLE; }
// The three bombs groups leave behind; the colour smasher is no bomb.
constexpr bool isBomb(int kind) { return kind == KIND_FIVE_BOMB || kind == KIND_FOUR_BOMB || kind == KIND_SIX_BOMB; }
// The obstacle pieces a hit breaks: ice, wood and the three stones.
constexpr bool isObstaclePiece(int kind) {
  return kind == KIND_ICE || kind == KIND_WOOD || kind == KIND_STONE_1 || kind == KIND_STONE_2 || kind == KIND_STONE_3;
}

// ---------------------------------------------------------------------------------------------------
// Cells
// ---------------------------------------------------------------------------------------------------
struct BoardCell {
  int active;        // 1 = the cell exists
  int x, y;          // board coordinates of the cell centre
  int ground;        // GROUND_*
  int chain;         // chain layers a piece created here receives, 0..3
  int collectSpawn;  // 0, or 11..14: the first piece made here becomes collectable kind collectSpawn + 2
  int fixedKind;     // FIXED_*
  int walls[5];      // 1..4: the piece created here gets a side wall on that side
  int isTop;         // 1 = no cell directly above: new pieces enter the board here
  int spawnTimer;    // frames since this top cell became empty
  int occupant;      // slot of the piece lying in the cell, 0 none; rebuilt every frame
  int waterTimer;    // 40 when created or restored with water
  int chocTimer;     // 40 when created with chocolate
  int hoverGlow, matchGlow, hintArrow;  // display state, 0 at creation
};

// ---------------------------------------------------------------------------------------------------
// Pieces
// ---------------------------------------------------------------------------------------------------
struct BoardPiece {
  int kind;           // KIND_*, 0 = free slot
  int x, y;           // board coordinates; equal to a cell's while resting in it
  int falling;        // 1 while moving down this frame
  int cell;           // slot of the cell the piece rests in, 0 none; rebuilt every frame
  int chain;          // 0 none, 1 one chain, 2 the second chain image, 3 both; chained pieces never move
  int walls[5];       // side walls carried by the piece, sides 1..4
  int wallWobble[5];  // wall hit animation timers, sides 1..4
  int age;            // frames since creation
  int bounce, shake, hintPulse;  // display timers
  int inGroup;        // 1 while in the current match group
  int fired;          // 1 once its special effect has gone off
  int chainHitFrame;  // frame counter at the last chain hit
};

extern BoardCell boardCells[MAX_BOARD_CELLS + 1];
extern BoardPiece boardPieces[MAX_BOARD_PIECES + 1];
extern int boardOffsetX;  // screen x of board x 0; follows the canvas width, grows as the board slides away

// Canvas x of board x.
inline float screenX(int boardX) { return float(boardX + boardOffsetX); }
// 1..998: pieces, not free slots or floors.
constexpr bool onBoard(int kind) { return kind >= 1 && kind < KIND_FLOOR; }
// Pieces that gravity moves: everything but free slots, fixed kinds and chained pieces.
inline bool movable(const BoardPiece& p) { return p.kind != 0 && !isFixedKind(p.kind) && p.chain == 0; }
// Exactly one cell apart, side by side or one above the other.
inline bool neighbours(const BoardPiece& a, const BoardPiece& b) {
  return (a.y == b.y && (a.x - b.x == CELL_SIZE || b.x - a.x == CELL_SIZE)) ||
         (a.x == b.x && (a.y - b.y == CELL_SIZE || b.y - a.y == CELL_SIZE));
}
// Nothing swaps, falls or waits to resolve: the board would take the next move. What a player (or
// a bot playing like one) waits for before choosing.
bool boardAtRest();

// ---------------------------------------------------------------------------------------------------
// Match-three play state: one instance, reset by preparelevelmatch3
// ---------------------------------------------------------------------------------------------------
constexpr int MAX_GROUP = 200;
constexpr int PIECE_SCAN_FLOOR = 150;  // the level loop sets pieceScanLimit to this every frame
constexpr int PLAY_FROM_FRAME = 150;   // from level frame 151 on input, matching and hints run
constexpr int COOLDOWN_FRAMES = 50;    // what settleCooldown and matchCooldown start from
constexpr int SWAP_MIDDLE = 72;        // swapProgress when the two pieces have traded places

extern int pieceScanLimit;   // highest piece slot the scans visit; killitem raises it
extern int settleCooldown;   // 50 while anything falls, counts down
extern int matchCooldown;    // 50 after a resolved group, counts down
extern int specialCooldown;  // frames during which nothing falls, refills or takes input
extern int selectedPiece, swapPartner;
// The cell the pad's and the keys' cursor stands on (0: none yet, the middle of the board is taken),
// and whether the cursor was confirmed on this frame (the tutorials carry on with it as with a click).
extern int boardCursorCell;
extern int cursorConfirmed;
extern int swapProgress;  // 0 idle; 6, 12 .. 144 while a swap animates; 72 = the pieces traded places
extern int swapPhase;     // 1 swapping, 2 sliding back
extern int swapSelectedDX, swapSelectedDY, swapPartnerDX, swapPartnerDY;  // drawing offsets
extern int selectedZoom, partnerZoom;                                     // 0..10, drawing
extern int groupList[MAX_GROUP + 1];
extern int groupCount;
extern int groupPending;
extern int swapInGroupSelected, swapInGroupPartner;
extern int specialMade;
extern int idleFrames;
extern int hintPiece, hintTarget;
extern int hintDirection;  // the arrow 1..4 of the hint found last
extern int noMoveGiftUsed;
extern int chainSoundStep, chainSoundTimer;
extern int colourSmasherSwap;  // 1 while the swap in flight fires a colour smasher
extern int fourBombIdleFlag, shockIdleFlag, rocketIdleFlag;  // cleared by activity, set again each frame
extern int fourBombsThisFrame;
extern int bombRecord[4];  // kinds of the first three bombs of a burst of activity, 1..3
extern int woodDestroyed;  // wood destroyed since the last left click

// The limits in force for the level being played: the level's own, times RELAXED_MOVES_FACTOR at relaxed pace.
extern int moveLimit, twoStarMoves, threeStarMoves;
// Customers to serve, taken from the level at preparation.
extern int customerTarget;
// Collectables the level lays out, taken at preparation; above 0 the level shows their counter, and
// every one of them must be brought down to win.
extern int collectableTarget;
// Where the collectables sign hangs: its left edge this far left of the right panel's right edge, at
// the top; on the 1440-wide canvas at (x, y), below the coins.
constexpr int COLLECT_SIGN_FROM_PANEL = 905;
constexpr int COLLECT_SIGN_NARROW_X = 14, COLLECT_SIGN_NARROW_Y = 92;

// Obstacle sounds waiting for the end of playmatch3: the x to play them at, or -1.
constexpr int PENDING_SAND = 0;
constexpr int PENDING_WOOD = 1;
constexpr int PENDING_STONE = 2;
extern int pendingBoardSoundX[3];

// ---------------------------------------------------------------------------------------------------
// Board tables (board.cpp)
// ---------------------------------------------------------------------------------------------------
// Takes the lowest free cell slot. Returns a number above MAX_BOARD_CELLS and creates nothing when
// the table is full. wallCode is the layout's digit code: units top, tens right, hundreds bottom,
// 1000 and more left.
int addBoardCell(int x, int y, int ground, int collectSpawn, int fixedKind, int chain, int wallCode);
// Takes the lowest free piece slot; above MAX_BOARD_PIECES and nothing made when full. fromCell > 0
// hands that cell's chain and walls to the piece.
int addBoardPiece(int x, int y, int kind, int falling, int fromCell);
// A colour 1..max(2, colourCount) of the level being played.
int randomPieceColour();
// Frees a piece slot; the position stays, as a freed slot's always has.
void freeBoardPiece(int slot);
// True for 1..MAX_BOARD_PIECES / 1..MAX_BOARD_CELLS.
bool validPieceSlot(int slot);
bool validCellSlot(int slot);
// Active cells with moss, water, chocolate or sand: what is left of the ground goal.
int countGroundLeft();
// Collectables still on the board: what is left of the collectables goal. A level that lays out
// none has nothing to bring down.
int countCollectablesLeft();
// The active cell lying exactly at board (x, y), 0 none.
int cellAt(int x, int y);
// The cell the piece rests in: its registered cell when that is active and the piece lies exactly on
// it, otherwise the active cell at its exact position; 0 when it lies between cells or the slot is bad.
int cellOfPiece(int piece);
// The piece lying exactly in the cell now (its occupant, floors excluded), 0 none or a bad slot.
int pieceInCell(int cell);

struct PlayerProfile;
// Copies the board into the profile's snapshot: ground, fixed kind and chain of every cell slot, and
// position, kind and chain of every piece slot. Level play takes it at each of its save points,
// whatever levelSaved says; only a resume looks at the flag.
void storeBoardSnapshot(PlayerProfile& p);
// The current player's profile, whose counters and level state the board writes; a scratch profile
// when no player is selected, so a board without a player never writes into a stranger's slot.
PlayerProfile& boardPlayer();

struct JsonWriter;
// The used cell and piece slots with their fields, and the play state, for the simulator.
void dumpBoard(JsonWriter& j);

// ---------------------------------------------------------------------------------------------------
// Preparation (prepare.cpp)
// ---------------------------------------------------------------------------------------------------
// Builds the board of levelNumber from the catalogue, a saved level and the items file.
void preparelevelmatch3();
// Reads "levels/items" L ".ite" beside the catalogue, if there is one.
void loadItemsLevel();
// Recolours the middle piece of every ready-made line of three until none is left.
void makeno3groups();

// ---------------------------------------------------------------------------------------------------
// Play (play.cpp, gravity.cpp, swap.cpp, groups.cpp, hint.cpp)
// ---------------------------------------------------------------------------------------------------
// One frame of the match-three mode.
void playmatch3();
// Gravity, registration of pieces in cells, strays, settling and refill. It kills only the strays;
// the name is the one the log ("killitem - to much") has always used.
void killitem();
// Selection, swap start, firing a clicked bomb.
void handleBoardInput();
// The board as a place of the focus: a cursor that walks the cells with the pad or the arrow keys;
// confirm selects the piece under it, swaps it with the selected neighbour or fires a bomb, and a
// direction with a piece selected swaps it with that neighbour. playmatch3 runs it every frame the
// level is played, so the focus stays on the board through swaps and cascades.
void runBoardCursor();
// Advances the swap animation.
void animateSwap();
// Ends the swap in flight without trading anything.
void cancelSwap();
// Trades the kinds of the two swapped pieces in the table and ends the swap; the pieces keep their
// slots and positions.
void commitSwap();
// Marks every line of three or more at rest; commits or sends back a swap at its midpoint.
void findGroups();
// Clears the current group.
void resolveGroup();
// Hint search and display, and the free bomb when no move exists.
void searchHint();
// The cascade sound: each call within 50 frames of the last climbs one step. Returns the effect.
int playMatchSound(int x);
// One more matched piece for the current player; trophy 11 at the price list's count.
void countMatchedPiece();
