// Palmora match-three board: the two board tables, the play state, slot allocation and the dump.
// See board.h.
//
// [SECTION] State       boardCells, boardPieces, the play state
// [SECTION] Slots       addBoardCell, addBoardPiece, freeBoardPiece, randomPieceColour, cellOfPiece,
//                       cellAt, pieceInCell, countGroundLeft,
//                       countCollectablesLeft, boardAtRest
// [SECTION] Snapshot    storeBoardSnapshot
// [SECTION] Dump        dumpBoard
#include "match3/board.h"

#include <algorithm>

#include "core/dump.h"
#include "core/frame.h"
#include "platform/platform.h"
#include "core/settings.h"
#include "player/levels.h"
#include "player/profile.h"

// ---------------------------------------------------------------------------------------------------
// [SECTION] State
// ---------------------------------------------------------------------------------------------------
BoardCell boardCells[MAX_BOARD_CELLS + 1];
// Both tables are used from slot 1; slot 0 stays empty, so 0 can mean "no cell" or "no piece". A
// piece slot counts as free while its kind is 0. That is the test addBoardPiece uses to find a
// slot and dumpBoard uses to skip one.
BoardPiece boardPieces[MAX_BOARD_PIECES + 1];
int boardOffsetX = 0;

int pieceScanLimit = PIECE_SCAN_FLOOR;
int settleCooldown = 0;
int matchCooldown = 0;
int specialCooldown = 0;
int selectedPiece = 0, swapPartner = 0;
int boardCursorCell = 0;
int cursorConfirmed = 0;
int swapProgress = 0;
int swapPhase = 0;
int swapSelectedDX = 0, swapSelectedDY = 0, swapPartnerDX = 0, swapPartnerDY = 0;
int selectedZoom = 0, partnerZoom = 0;
int groupList[MAX_GROUP + 1];
int groupCount = 0;
int groupPending = 0;
int swapInGroupSelected = 0, swapInGroupPartner = 0;
int specialMade = 0;
int idleFrames = 0;
int hintPiece = 0, hintTarget = 0;
int hintDirection = 0;
int noMoveGiftUsed = 0;
int chainSoundStep = 0, chainSoundTimer = 0;
int colourSmasherSwap = 0;
int fourBombIdleFlag = 1, shockIdleFlag = 1, rocketIdleFlag = 1;
int fourBombsThisFrame = 0;
// Only indices 1 to 3 are dumped. Index 0 is never written to the dump.
int bombRecord[4];
int woodDestroyed = 0;
int moveLimit = 0, twoStarMoves = 0, threeStarMoves = 0;
int customerTarget = 0;
int collectableTarget = 0;
// Each entry starts at -1, and all three (0 to 2) are dumped.
int pendingBoardSoundX[3] = {-1, -1, -1};

// What the dump writes of a cell, a piece and the play state; a member missing from a record's list
// stops the build. The group list is written by hand, as long as the group.
constexpr RecordField BOARD_CELL_FIELDS[] = {
    RECORD_FIELD(BoardCell, active),    RECORD_FIELD(BoardCell, x),           RECORD_FIELD(BoardCell, y),
    RECORD_FIELD(BoardCell, ground),    RECORD_FIELD(BoardCell, chain),       RECORD_FIELD(BoardCell, collectSpawn),
    RECORD_FIELD(BoardCell, fixedKind), RECORD_FIELD(BoardCell, walls),       RECORD_FIELD(BoardCell, isTop),
    RECORD_FIELD(BoardCell, spawnTimer), RECORD_FIELD(BoardCell, occupant),   RECORD_FIELD(BoardCell, waterTimer),
    RECORD_FIELD(BoardCell, chocTimer), RECORD_FIELD(BoardCell, hoverGlow),   RECORD_FIELD(BoardCell, matchGlow),
    RECORD_FIELD(BoardCell, hintArrow),
};
static_assert(recordBytes(BOARD_CELL_FIELDS) == sizeof(BoardCell));
constexpr RecordField BOARD_PIECE_FIELDS[] = {
    RECORD_FIELD(BoardPiece, kind),      RECORD_FIELD(BoardPiece, x),          RECORD_FIELD(BoardPiece, y),
    RECORD_FIELD(BoardPiece, falling),   RECORD_FIELD(BoardPiece, cell),       RECORD_FIELD(BoardPiece, chain),
    RECORD_FIELD(BoardPiece, walls),     RECORD_FIELD(BoardPiece, wallWobble), RECORD_FIELD(BoardPiece, age),
    RECORD_FIELD(BoardPiece, bounce),    RECORD_FIELD(BoardPiece, shake),      RECORD_FIELD(BoardPiece, hintPulse),
    RECORD_FIELD(BoardPiece, inGroup),   RECORD_FIELD(BoardPiece, fired),      RECORD_FIELD(BoardPiece, chainHitFrame),
};
static_assert(recordBytes(BOARD_PIECE_FIELDS) == sizeof(BoardPiece));
// Unlike the two record lists, no assert checks this list against the state above. A new state
// variable that is left out of it is simply missing from the dump.
static const StateField MATCH3_FIELDS[] = {
    {"boardOffsetX", boardOffsetX},
    {"pieceScanLimit", pieceScanLimit},
    {"settleCooldown", settleCooldown},
    {"matchCooldown", matchCooldown},
    {"specialCooldown", specialCooldown},
    {"selectedPiece", selectedPiece},
    {"boardCursorCell", boardCursorCell},
    {"cursorConfirmed", cursorConfirmed},
    {"swapPartner", swapPartner},
    {"swapProgress", swapProgress},
    {"swapPhase", swapPhase},
    {"swapSelectedDX", swapSelectedDX},
    {"swapSelectedDY", swapSelectedDY},
    {"swapPartnerDX", swapPartnerDX},
    {"swapPartnerDY", swapPartnerDY},
    {"selectedZoom", selectedZoom},
    {"partnerZoom", partnerZoom},
    {"groupCount", groupCount},
    {"groupPending", groupPending},
    {"swapInGroupSelected", swapInGroupSelected},
    {"swapInGroupPartner", swapInGroupPartner},
    {"specialMade", specialMade},
    {"idleFrames", idleFrames},
    {"hintPiece", hintPiece},
    {"hintTarget", hintTarget},
    {"hintDirection", hintDirection},
    {"noMoveGiftUsed", noMoveGiftUsed},
    {"chainSoundStep", chainSoundStep},
    {"chainSoundTimer", chainSoundTimer},
    {"colourSmasherSwap", colourSmasherSwap},
    {"fourBombIdleFlag", fourBombIdleFlag},
    {"shockIdleFlag", shockIdleFlag},
    {"rocketIdleFlag", rocketIdleFlag},
    {"fourBombsThisFrame", fourBombsThisFrame},
    {"bombRecord", bombRecord, 1, 3},
    {"woodDestroyed", woodDestroyed},
    {"moveLimit", moveLimit},
    {"twoStarMoves", twoStarMoves},
    {"threeStarMoves", threeStarMoves},
    {"customerTarget", customerTarget},
    {"collectableTarget", collectableTarget},
    {"pendingBoardSoundX", pendingBoardSoundX, 0, 2},
};

// ---------------------------------------------------------------------------------------------------
// [SECTION] Slots
// ---------------------------------------------------------------------------------------------------

bool validPieceSlot(int slot) { return slot >= 1 && slot <= MAX_BOARD_PIECES; }
bool validCellSlot(int slot) { return slot >= 1 && slot <= MAX_BOARD_CELLS; }

// Side walls from the layout's digit code: units top, tens right, hundreds bottom, 1000+ left. Only a
// digit of exactly 1 makes a wall.
static void wallsFromCode(int code, int walls[5]) {
  // Worked code 1011: units 1 gives top; 1011 / 10 % 10 = 1 gives right; 1011 / 100 % 10 = 0 gives
  // no bottom; 1011 >= 1000 gives left. A digit of 2 in any of the first three places gives no
  // wall.
  walls[WALL_TOP] = code % 10 == 1 ? 1 : 0;
  walls[WALL_RIGHT] = code / 10 % 10 == 1 ? 1 : 0;
  walls[WALL_BOTTOM] = code / 100 % 10 == 1 ? 1 : 0;
  walls[WALL_LEFT] = code >= 1000 ? 1 : 0;
}

// Takes the first inactive slot and resets it to defaults, so a reused slot keeps nothing from its
// earlier cell. When every slot is active it returns MAX_BOARD_CELLS + 1, which fails
// validCellSlot, so callers must check the result before indexing with it.
int addBoardCell(int x, int y, int ground, int collectSpawn, int fixedKind, int chain, int wallCode) {
  int slot = 1;
  while (slot <= MAX_BOARD_CELLS && boardCells[slot].active) slot++;
  if (slot > MAX_BOARD_CELLS) return slot;
  BoardCell& c = boardCells[slot];
  c = BoardCell{};
  c.active = 1;
  c.x = x;
  c.y = y;
  c.ground = ground;
  c.collectSpawn = collectSpawn;
  c.fixedKind = fixedKind;
  c.chain = chain;
  wallsFromCode(wallCode, c.walls);
  // Water ground starts its waterTimer at 40; every other ground keeps the default from
  // BoardCell{}.
  if (ground == GROUND_WATER) c.waterTimer = 40;
  return slot;
}

// Same scheme as addBoardCell, but a free slot is one whose kind is 0. A full table returns
// MAX_BOARD_PIECES + 1.
int addBoardPiece(int x, int y, int kind, int falling, int fromCell) {
  int slot = 1;
  while (slot <= MAX_BOARD_PIECES && boardPieces[slot].kind != 0) slot++;
  if (slot > MAX_BOARD_PIECES) return slot;
  BoardPiece& p = boardPieces[slot];
  p = BoardPiece{};
  p.x = x;
  p.y = y;
  p.kind = kind;
  p.falling = falling;
  // A fromCell of 0 or out of range skips this block. Otherwise the new piece takes the chain of
  // its source cell and copies walls 1 to 4 from it; index 0 of walls is left alone.
  if (validCellSlot(fromCell)) {
    const BoardCell& c = boardCells[fromCell];
    // Only a positive chain is copied. A cell chain of 0 or below leaves the piece's default.
    if (c.chain > 0) p.chain = c.chain;
    for (int side = 1; side <= 4; side++) p.walls[side] = c.walls[side];
  }
  return slot;
}

// Clears only kind and cell. That is enough to make the slot reusable, because addBoardPiece
// overwrites every field when it takes the slot again. Out-of-range slots are ignored.
void freeBoardPiece(int slot) {
  if (!validPieceSlot(slot)) return;
  boardPieces[slot].kind = 0;
  boardPieces[slot].cell = 0;
}

// Without a valid current player this returns a function-local static profile, so callers can read
// and write without checking. Writes made there belong to no player, and they stay in that static
// across calls.
PlayerProfile& boardPlayer() {
  static PlayerProfile scratch;
  if (validPlayerSlot(currentPlayer)) return profiles[currentPlayer];
  return scratch;
}

// std::max raises a level's colourCount of 0 or 1 to 2. Such a level still draws from pf::rand(1,
// 2), never from a one-value range.
int randomPieceColour() { return pf::rand(1, std::max(2, levelDef(levelNumber).colourCount)); }

// Linear scan over every slot, returning the first active cell at that position. It returns 0 when
// no active cell is there.
int cellAt(int x, int y) {
  for (int c = 1; c <= MAX_BOARD_CELLS; c++)
    if (boardCells[c].active && boardCells[c].x == x && boardCells[c].y == y) return c;
  return 0;
}

int cellOfPiece(int piece) {
  if (!validPieceSlot(piece)) return 0;
  const BoardPiece& p = boardPieces[piece];
  // The cached cell is trusted only while that cell is active and stands at the piece's
  // coordinates. Otherwise the position is searched again, so a piece moved without updating cell
  // still resolves, at the cost of a scan.
  if (validCellSlot(p.cell) && boardCells[p.cell].active && boardCells[p.cell].x == p.x && boardCells[p.cell].y == p.y)
    return p.cell;
  return cellAt(p.x, p.y);
}

int pieceInCell(int cell) {
  if (!validCellSlot(cell)) return 0;
  const BoardCell& c = boardCells[cell];
  const int s = c.occupant;
  if (!validPieceSlot(s)) return 0;
  const BoardPiece& p = boardPieces[s];
  // A stale occupant yields 0: a free slot, a floor piece, or a piece that has moved away from the
  // cell's coordinates.
  if (p.kind <= 0 || p.kind == KIND_FLOOR || p.x != c.x || p.y != c.y) return 0;
  return s;
}

int countGroundLeft() {
  int n = 0;
  for (int c = 1; c <= MAX_BOARD_CELLS; c++)
    if (boardCells[c].active && boardCells[c].ground >= GROUND_MOSS && boardCells[c].ground <= GROUND_SAND) n++;
  return n;
}

bool boardAtRest() {
  // Any swap in progress, a pending group or a running cooldown means the board is busy. After
  // that, any live piece still falling also does.
  if (swapProgress != 0 || groupPending || settleCooldown > 0 || matchCooldown > 0 || specialCooldown > 0)
    return false;
  for (int i = 1; i <= MAX_BOARD_PIECES; i++)
    if (boardPieces[i].kind > 0 && boardPieces[i].falling) return false;
  return true;
}

// Counted from the pieces rather than kept as a tally, so a restored level and a collectable that a
// strike took off the board need no bookkeeping of their own.
int countCollectablesLeft() {
  int n = 0;
  for (int i = 1; i <= MAX_BOARD_PIECES; i++)
    if (isCollectable(boardPieces[i].kind)) n++;
  return n;
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Snapshot
// ---------------------------------------------------------------------------------------------------

void storeBoardSnapshot(PlayerProfile& p) {
  // Copies slots 1..SNAPSHOT_SLOTS of both tables index for index, including inactive cells and
  // free pieces of kind 0. Walls, occupants, timers and the play state are not stored, nor are
  // slots above SNAPSHOT_SLOTS.
  for (int i = 1; i <= SNAPSHOT_SLOTS; i++) {
    p.snapCellGround[i] = boardCells[i].ground;
    p.snapCellFixed[i] = boardCells[i].fixedKind;
    p.snapCellChain[i] = boardCells[i].chain;
    p.snapPieceX[i] = boardPieces[i].x;
    p.snapPieceY[i] = boardPieces[i].y;
    p.snapPieceKind[i] = boardPieces[i].kind;
    p.snapPieceChain[i] = boardPieces[i].chain;
  }
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Dump
// ---------------------------------------------------------------------------------------------------

void dumpBoard(JsonWriter& j) {
  j.beginArray("boardCells");
  // Only active cells are written. Each carries its slot number, so gaps between slots show in the
  // dump.
  for (int i = 1; i <= MAX_BOARD_CELLS; i++) {
    const BoardCell& c = boardCells[i];
    if (!c.active) continue;
    j.beginObject(nullptr);
    j.field("slot", i);
    j.record(BOARD_CELL_FIELDS, c);
    j.endObject();
  }
  j.endArray();
  j.beginArray("boardPieces");
  // Free slots (kind 0) are skipped. A piece with a negative kind is still written.
  for (int i = 1; i <= MAX_BOARD_PIECES; i++) {
    const BoardPiece& p = boardPieces[i];
    if (p.kind == 0) continue;
    j.beginObject(nullptr);
    j.field("slot", i);
    j.record(BOARD_PIECE_FIELDS, p);
    j.endObject();
  }
  j.endArray();
  j.beginObject("match3");
  j.fields(MATCH3_FIELDS);
  // The group list is written from entry 1 to groupCount, clamped to 1..MAX_GROUP. With groupCount
  // 0, entry 1 is still written; a count above MAX_GROUP is capped so the table is never read past
  // its end.
  j.table("groupList", groupList, 1, std::clamp(groupCount, 1, MAX_GROUP));
  // Computed at dump time from the cells rather than read from a stored tally.
  j.field("groundLeft", countGroundLeft());
  j.endObject();
}
