// Palmora match-three board preparation: a level's board from the catalogue, a saved level in
// progress and an optional items file, and the fill that removes ready-made lines of three.
//
// [SECTION] Preparation   preparelevelmatch3 and its steps
// [SECTION] Items         loadItemsLevel
// [SECTION] Lines         makeno3groups
//
// How slots fall out (the items files and the tutorials count on it): cells take slots in reading
// order; every cell first lays a floor one cell below itself, in piece slot = its cell slot; then each
// cell in turn frees the floor lying on it and takes the lowest free piece slot. So a cell under
// another gets the slot of the floor the upper cell laid, a top cell one above the floors, and a floor
// survives only below the lowest cell of every vertical run.
//
// Blocked runs: below ice, stone or a chained cell the rest of the run starts empty, and the pieces
// above rest on the blocker. A layout with two blockers in one run would lose the lower one's piece to
// the clearing from the upper one. Here the lower one keeps its piece and stops the clearing: it then
// clears its own part of the run when its turn comes. (The level compiler refuses such layouts; this
// keeps hand-made or older files sane.)
//
// Bad data: a saved board whose first ten piece kinds are not all set is thrown away ("Sülze in
// savegame") before anything is built, so the level then starts truly fresh with its customers and
// collectables. Snapshot values out of range, and kinds of a snapshot or an items file that no table
// holds, are dropped with a log line.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/frame.h"
#include "match3/board.h"

#include <algorithm>
#include "match3/customers.h"
#include "match3/tutorial.h"
#include "platform/platform.h"
#include "player/levels.h"
#include "player/profile.h"

// ---------------------------------------------------------------------------------------------------
// [SECTION] Preparation
// ---------------------------------------------------------------------------------------------------

namespace {

// Generous bounds for a saved piece position: a piece can be anywhere from one cell above the top row
// (entering) to the floor below the bottom row.
constexpr int SNAP_MIN_X = 0, SNAP_MAX_X = CELL_SIZE * (BOARD_COLUMNS + 1);
constexpr int SNAP_MIN_Y = -CELL_SIZE * 2, SNAP_MAX_Y = CELL_SIZE * (BOARD_ROWS + 2);

// True for the kinds the piece tables know: 1..23 and the floor.
bool knownPieceKind(int kind) { return (kind >= 1 && kind <= KIND_LAST_IMAGE) || kind == KIND_FLOOR; }

bool validFixedCode(int code) {
  return code == FIXED_NONE || code == FIXED_ICE || code == FIXED_WOOD || code == FIXED_STONE_1 ||
         code == FIXED_STONE_2 || code == FIXED_STONE_3;
}

int groundFromLayout(int v) {
  switch (v) {
    case CELL_CODE_MOSS: return GROUND_MOSS;
    case CELL_CODE_WATER: return GROUND_WATER;
    case CELL_CODE_CHOCOLATE: return GROUND_CHOCOLATE;
    case CELL_CODE_SAND: return GROUND_SAND;
    case CELL_CODE_PLAIN_HIT: return GROUND_PLAIN_HIT;
    default: return GROUND_NONE;
  }
}

int fixedFromLayout(int v) {
  switch (v) {
    case CONTENT_ICE: return FIXED_ICE;
    case CONTENT_WOOD: return FIXED_WOOD;
    case CONTENT_STONE_1: return FIXED_STONE_1;
    case CONTENT_STONE_1 + 1: return FIXED_STONE_2;
    case CONTENT_STONE_3: return FIXED_STONE_3;
    default: return FIXED_NONE;
  }
}

int pieceKindOfFixed(int fixed) {
  switch (fixed) {
    case FIXED_ICE: return KIND_ICE;
    case FIXED_WOOD: return KIND_WOOD;
    case FIXED_STONE_1: return KIND_STONE_1;
    case FIXED_STONE_2: return KIND_STONE_2;
    case FIXED_STONE_3: return KIND_STONE_3;
    default: return 0;
  }
}

// Cells that hold their column: what lies below them cannot be refilled from above.
bool cellBlocksRun(const BoardCell& c) {
  return c.fixedKind == FIXED_ICE || c.fixedKind == FIXED_STONE_1 || c.fixedKind == FIXED_STONE_2 ||
         c.fixedKind == FIXED_STONE_3 || c.chain > 0;
}

// Empties the run below a blocking cell, nearest piece first, up to the first fixed piece (usually
// the floor under the run) or the next blocking cell, which keeps its piece.
void clearBelow(const BoardCell& blocker) {
  for (;;) {
    int next = 0;
    for (int i = 1; i <= MAX_BOARD_PIECES; i++) {
      const BoardPiece& p = boardPieces[i];
      if (p.kind == 0 || p.x != blocker.x || p.y <= blocker.y) continue;
      if (next == 0 || p.y < boardPieces[next].y) next = i;
    }
    if (next == 0 || isFixedKind(boardPieces[next].kind)) return;
    int under = cellAt(boardPieces[next].x, boardPieces[next].y);
    if (under && cellBlocksRun(boardCells[under])) return;
    freeBoardPiece(next);
  }
}

// The saved board is usable when its first ten piece kinds are all set.
bool savedBoardUsable(const PlayerProfile& pl) {
  for (int i = 1; i <= 10; i++)
    if (pl.snapPieceKind[i] < 1) return false;
  return true;
}

void clearCustomerSlots(PlayerProfile& pl) {
  for (int c = 1; c <= STORED_CUSTOMER_SLOTS; c++) {
    pl.customerCode[c] = pl.customerX[c] = pl.customerY[c] = pl.customerAge[c] = 0;
    pl.customerSpareA[c] = pl.customerSpareB[c] = pl.customerSpareC[c] = 0;
    pl.customerSpareD[c] = pl.customerSpareE[c] = pl.customerLook[c] = 0;
    for (int w = 0; w < CUSTOMER_WISHES + 3; w++)
      pl.wishKind[c][w] = pl.wishReserved[c][w] = pl.wishSpare[c][w] = pl.wishLevel[c][w] = 0;
  }
}

// A snapshot value inside [lo, hi], or fallback with a log line.
int checkedSnap(int value, int lo, int hi, int fallback, const char* what, int slot) {
  if (value >= lo && value <= hi) return value;
  pf::print("preparelevelmatch3: saved " + std::string(what) + " " + std::to_string(value) + " of slot " +
            std::to_string(slot) + " is out of range, using " + std::to_string(fallback));
  return fallback;
}

// A resumed level: the saved board replaces the pieces and the cells' ground, fixed kind and chain.
void restoreSavedBoard(const PlayerProfile& pl) {
  for (int i = 1; i <= MAX_BOARD_PIECES; i++) boardPieces[i] = BoardPiece{};
  for (int i = 1; i <= SNAPSHOT_SLOTS; i++) {
    BoardCell& c = boardCells[i];
    c.ground = checkedSnap(pl.snapCellGround[i], GROUND_NONE, GROUND_PLAIN_HIT, GROUND_NONE, "cell ground", i);
    c.fixedKind = pl.snapCellFixed[i];
    if (!validFixedCode(c.fixedKind)) {
      pf::print("preparelevelmatch3: saved fixed piece " + std::to_string(c.fixedKind) + " of cell " +
                std::to_string(i) + " is unknown, using 0");
      c.fixedKind = FIXED_NONE;
    }
    c.chain = checkedSnap(pl.snapCellChain[i], 0, 3, 0, "cell chain", i);
    if (c.ground == GROUND_WATER) c.waterTimer = 40;

    int kind = pl.snapPieceKind[i];
    if (kind == 0) continue;
    if (!knownPieceKind(kind)) {
      pf::print("preparelevelmatch3: saved piece " + std::to_string(i) + " has unknown kind " +
                std::to_string(kind) + ", ignored");
      continue;
    }
    int x = pl.snapPieceX[i], y = pl.snapPieceY[i];
    if (x < SNAP_MIN_X || x > SNAP_MAX_X || y < SNAP_MIN_Y || y > SNAP_MAX_Y) {
      pf::print("preparelevelmatch3: saved piece " + std::to_string(i) + " lies off the board at " +
                std::to_string(x) + "," + std::to_string(y) + ", ignored");
      continue;
    }
    BoardPiece& p = boardPieces[i];
    p.kind = kind;
    p.x = x;
    p.y = y;
    p.chain = checkedSnap(pl.snapPieceChain[i], 0, 3, 0, "piece chain", i);
  }
}

}  // namespace

void preparelevelmatch3() {
  PlayerProfile& pl = boardPlayer();
  pf::print("preparelevelmatch3() - adload: " + std::to_string(pl.levelSaved));

  // A broken save is dropped before anything is built, so the fresh board gets its customers and
  // collectables like any other.
  if (pl.levelSaved != 0 && !savedBoardUsable(pl)) {
    pl.levelSaved = 0;
    pf::print("Sülze in savegame");
    pf::print("preparelevelmatch3: the saved board of level " + std::to_string(levelNumber) +
              " lacks a piece in slots 1..10; the level starts afresh");
  }
  const bool restoring = pl.levelSaved != 0;

  // Play state, then empty tables.
  specialCooldown = settleCooldown = matchCooldown = 0;
  colourSmasherSwap = 0;
  noMoveGiftUsed = 0;
  fourBombIdleFlag = shockIdleFlag = rocketIdleFlag = 1;
  fourBombsThisFrame = 0;
  pieceScanLimit = PIECE_SCAN_FLOOR;
  chainSoundStep = chainSoundTimer = 0;
  hintPiece = hintTarget = hintDirection = 0;
  resetTutorial();
  highestCustomerSlot = 0;
  for (int i = 0; i <= MAX_BOARD_PIECES; i++) boardPieces[i] = BoardPiece{};
  for (int i = 0; i <= MAX_BOARD_CELLS; i++) boardCells[i].active = 0;

  // The level's own numbers.
  const LevelDef& level = levelDef(levelNumber);
  customerTarget = level.customerTarget;
  // From the layout, not from the pieces: a restored level shows the goal it started with.
  collectableTarget = 0;
  for (int c = 1; c <= BOARD_COLUMNS; c++)
    for (int r = 1; r <= BOARD_ROWS; r++)
      if (isCellCode(level.cellLayer[c][r]) && isCollectableContent(level.contentLayer[c][r])) collectableTarget++;

  // The level state the profile keeps for this mode.
  if (!restoring) {
    pl.levelStats[11] = 0;
    pl.movesUsed = 0;
    clearCustomerSlots(pl);
    pl.customersServed = 0;
  } else {
    if (pl.movesUsed < 0) {
      pf::print("preparelevelmatch3: saved moves " + std::to_string(pl.movesUsed) + " below 0, using 0");
      pl.movesUsed = 0;
    }
    for (int c = 1; c <= STORED_CUSTOMER_SLOTS; c++)
      if (pl.customerCode[c] != 0) highestCustomerSlot = c;
  }

  // Cells in reading order; customers where the layout says so.
  for (int r = 1; r <= BOARD_ROWS; r++) {
    for (int c = 1; c <= BOARD_COLUMNS; c++) {
      const int x = cellBoardX(c), y = cellBoardY(r);
      const int v = level.cellLayer[c][r];
      if (isCellCode(v)) {
        const int chainCode = level.chainLayer[c][r];
        const int chain = isChainCode(chainCode) ? chainCode - 1 : 0;
        const int content = level.contentLayer[c][r];
        // collectSpawn + 2 is the kind pieceKindOfContent gives the content.
        const int collect = !restoring && isCollectableContent(content) ? content + 1 : 0;
        const int wallCode = level.wallLayer[c][r] >= 2 ? level.wallLayer[c][r] - 1 : 0;
        addBoardCell(x, y, groundFromLayout(v), collect, fixedFromLayout(content), chain, wallCode);
      } else if (isCustomerCode(v) && !restoring) {
        createCustomer(x, y, v, 0);
      }
    }
  }

  // Top cells: nothing directly above.
  for (int i = 1; i <= MAX_BOARD_CELLS; i++) {
    BoardCell& c = boardCells[i];
    if (!c.active) continue;
    c.isTop = cellAt(c.x, c.y - CELL_SIZE) ? 0 : 1;
  }

  // A floor under every cell; the colours below take back those that lie on a cell.
  for (int i = 1; i <= MAX_BOARD_CELLS; i++)
    if (boardCells[i].active) addBoardPiece(boardCells[i].x, boardCells[i].y + CELL_SIZE, KIND_FLOOR, 0, 0);

  // A random colour in every cell.
  for (int i = 1; i <= MAX_BOARD_CELLS; i++) {
    const BoardCell& c = boardCells[i];
    if (!c.active) continue;
    for (int k = 1; k <= MAX_BOARD_PIECES; k++)
      if (boardPieces[k].kind == KIND_FLOOR && boardPieces[k].x == c.x && boardPieces[k].y == c.y) freeBoardPiece(k);
    addBoardPiece(c.x, c.y, randomPieceColour(), 0, i);
  }

  // Collectables and fixed pieces take their cells; blockers empty the run below them.
  for (int i = 1; i <= MAX_BOARD_CELLS; i++) {
    const BoardCell& c = boardCells[i];
    if (!c.active) continue;
    for (int k = 1; k <= MAX_BOARD_PIECES; k++) {
      BoardPiece& p = boardPieces[k];
      if (p.kind == 0 || p.kind >= 100 || p.x != c.x || p.y != c.y) continue;
      if (c.collectSpawn > 0) p.kind = c.collectSpawn + 2;
      if (c.fixedKind > 0) p.kind = pieceKindOfFixed(c.fixedKind);
      if (c.fixedKind == FIXED_ICE || c.fixedKind == FIXED_STONE_1 || c.fixedKind == FIXED_STONE_2 ||
          c.fixedKind == FIXED_STONE_3)
        clearBelow(c);
      if (c.chain > 0) clearBelow(c);
    }
  }

  // A saved level puts its pieces and ground back over the fresh layout.
  if (restoring) restoreSavedBoard(pl);

  // Per-level bookkeeping.
  levelEndTimer = 0;
  swapInGroupSelected = swapInGroupPartner = 0;
  for (int i = 0; i <= MAX_GROUP; i++) groupList[i] = 0;
  groupCount = groupPending = specialMade = 0;
  for (int i = 1; i <= MAX_BOARD_PIECES; i++) boardPieces[i].cell = 0;
  for (int i = 1; i <= MAX_BOARD_CELLS; i++) {
    boardCells[i].occupant = 0;
    if (boardCells[i].ground == GROUND_CHOCOLATE) boardCells[i].chocTimer = 40;
  }
  selectedPiece = swapPartner = 0;
  boardCursorCell = cursorConfirmed = 0;
  swapProgress = swapPhase = 0;
  swapSelectedDX = swapSelectedDY = swapPartnerDX = swapPartnerDY = 0;
  selectedZoom = partnerZoom = 0;

  // A saved level is used once.
  pl.levelSaved = 0;

  // Deliveries in flight died with the last session.
  for (int c = 1; c <= STORED_CUSTOMER_SLOTS; c++)
    for (int w = 0; w < CUSTOMER_WISHES + 3; w++) pl.wishReserved[c][w] = 0;

  // Trophy trackers.
  woodDestroyed = 0;
  bombRecord[1] = bombRecord[2] = bombRecord[3] = 0;

  // A level that lays out its own pieces gets them last, over the random colours.
  loadItemsLevel();
  // An items file may hold collectables of its own.
  collectableTarget = std::max(collectableTarget, countCollectablesLeft());
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Items
// ---------------------------------------------------------------------------------------------------

// The file is 200 kinds, one per piece slot, and overwrites kinds only: a designer places pieces by
// slot, floors (999) and empty slots (0) included. A kind no table holds leaves its slot as built.
void loadItemsLevel() {
  const std::string path = levelCatalogueFolder + "levels/items" + std::to_string(levelNumber) + ".ite";
  if (pf::fileType(path) != 1) return;
  pf::Stream in = pf::readFile(path);
  if (!in) return;
  if (pf::bytesLeft(in) < long(MAX_BOARD_PIECES) * 4) {
    pf::print("load items level: " + path + " holds fewer than 200 pieces, ignored");
    pf::closeFile(in);
    return;
  }
  for (int i = 1; i <= MAX_BOARD_PIECES; i++) {
    const int kind = pf::readInt(in);
    if (kind != 0 && !knownPieceKind(kind)) {
      pf::print("load items level: slot " + std::to_string(i) + " has unknown kind " + std::to_string(kind) +
                ", ignored");
      continue;
    }
    boardPieces[i].kind = kind;
  }
  pf::closeFile(in);
  pf::print("load items level: " + std::to_string(levelNumber));
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Lines
// ---------------------------------------------------------------------------------------------------

namespace {

// The colour pieces by the place they lie at. Recolouring changes kinds, never places, so the index
// is made once and a neighbour is found in one look instead of a scan of every slot: a board of 200
// pieces took a frame's worth of time per pass of the full scans.
struct PiecesByPlace {
  std::unordered_map<uint64_t, std::vector<int>> slots;

  static uint64_t key(int x, int y) { return uint64_t(uint32_t(x)) << 32 | uint32_t(y); }

  PiecesByPlace() {
    for (int k = 1; k <= MAX_BOARD_PIECES; k++)
      if (isColourKind(boardPieces[k].kind)) slots[key(boardPieces[k].x, boardPieces[k].y)].push_back(k);
  }

  // A piece of this colour lying exactly at (x, y)? Only colour pieces are ever asked for, and only
  // colour pieces change their kind, so the others need no place in the index.
  bool kindAt(int kind, int x, int y) const {
    auto it = slots.find(key(x, y));
    if (it == slots.end()) return false;
    for (int k : it->second)
      if (boardPieces[k].kind == kind) return true;
    return false;
  }

  static bool isColourKind(int kind) { return kind >= KIND_FIRST_COLOUR && kind <= KIND_LAST_COLOUR; }
};

}  // namespace

// Runs on level frame 3, when the level loop has just set the scan limit back to 150. The pass looks
// at every used slot anyway: on a board of more than 150 pieces the top row lies above slot 150, and
// its lines would otherwise survive into play.
void makeno3groups() {
  pf::print("makeno3groups()");
  int limit = pieceScanLimit;
  for (int i = MAX_BOARD_PIECES; i > limit; i--)
    if (boardPieces[i].kind != 0) {
      limit = i;
      break;
    }
  if (limit > MAX_BOARD_PIECES) limit = MAX_BOARD_PIECES;
  const PiecesByPlace byPlace;
  auto kindAt = [&](int kind, int x, int y) { return byPlace.kindAt(kind, x, y); };

  constexpr int MAX_PASSES = 1000;  // random recolouring ends long before; this only guards a hang
  for (int pass = 1; pass <= MAX_PASSES; pass++) {
    bool changed = false;
    for (int i = 1; i <= limit; i++) {
      BoardPiece& p = boardPieces[i];
      if (p.kind < KIND_FIRST_COLOUR || p.kind > KIND_LAST_COLOUR) continue;
      if (kindAt(p.kind, p.x, p.y + CELL_SIZE) && kindAt(p.kind, p.x, p.y - CELL_SIZE)) {
        p.kind = randomPieceColour();
        changed = true;
      }
    }
    for (int i = 1; i <= limit; i++) {
      BoardPiece& p = boardPieces[i];
      if (p.kind < KIND_FIRST_COLOUR || p.kind > KIND_LAST_COLOUR) continue;
      if (kindAt(p.kind, p.x + CELL_SIZE, p.y) && kindAt(p.kind, p.x - CELL_SIZE, p.y)) {
        p.kind = randomPieceColour();
        changed = true;
      }
    }
    if (!changed) return;
  }
  pf::print("makeno3groups(): lines left after " + std::to_string(MAX_PASSES) + " passes");
}
