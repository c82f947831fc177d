// Palmora match-three swaps: selecting a piece, swapping it with a neighbour, firing a clicked bomb,
// and the swap animation. groups.cpp commits a swap at its midpoint or sends it back.
//
// A swap, frame by frame (the press on frame 0; findGroups runs after animateSwap in the same frame):
//   frame            0    1   ...  10   11                      12 ... 22
//   swapProgress     12   18  ...  66   72 -> commit: 0          (matched: done)
//                                       72 -> no line: phase 2   78 ... 138, 144 -> 0, move given back
//   offsets          ±12  ±18 ...  ±66  ±72                      ±66 ... ±6, 0
//
// At zen pace (DIFFICULTY_ZEN) the level can never be lost, so input is never refused for having
// used up the move limit: a Zen player is never stuck on a board they cannot finish.

#include <algorithm>
#include <cmath>
#include <string>

#include "core/frame.h"
#include "core/display.h"
#include "effects/coins.h"
#include "effects/particles.h"
#include "match3/board.h"
#include "match3/customers.h"
#include "match3/draw.h"
#include "match3/obstacles.h"
#include "match3/specials.h"
#include "match3/tutorial.h"
#include "platform/platform.h"
#include "player/levels.h"
#include "player/profile.h"
#include "present/sound.h"
#include "present/texts.h"
#include "present/sprites.h"
#include "widgets/focus.h"
#include "widgets/glyphs.h"
#include "widgets/popup.h"

namespace {
constexpr int SWAP_STEP = 6;
constexpr int SWAP_END = 144;
}  // namespace

void cancelSwap() {
  selectedPiece = swapPartner = 0;
  swapProgress = swapPhase = 0;
  selectedZoom = partnerZoom = 0;
  swapSelectedDX = swapSelectedDY = swapPartnerDX = swapPartnerDY = 0;
}

void commitSwap() {
  std::swap(boardPieces[selectedPiece].kind, boardPieces[swapPartner].kind);
  swapProgress = swapPhase = 0;
  swapSelectedDX = swapSelectedDY = swapPartnerDX = swapPartnerDY = 0;
  selectedPiece = swapPartner = 0;
}

namespace {

// Whether the player may pick piece i now: colours and the bombs that are no chain's; while the
// tutorials of levels 12 and 39 run, only their own pieces.
bool pickablePiece(int i) {
  const BoardPiece& p = boardPieces[i];
  bool pickable = (isColour(p.kind) || (p.kind >= KIND_FIVE_BOMB && p.kind <= KIND_SIX_BOMB)) && p.chain == 0;
  if (tutorialRunning()) {
    if (tutorialStep == 1) pickable = i == 99 || i == 108;
    else if (tutorialStep == 2) pickable = i == 99;
    else pickable = false;
  }
  return pickable;
}

// The board takes a press now: no special going off, no swap under way, nothing over it, the level
// under way and not over.
bool boardTakesInput() {
  return specialCooldown == 0 && levelEndTimer == 0 && popupFade == 0 && swapProgress == 0 &&
         levelFrame > PLAY_FROM_FRAME && boardPlayer().playPhase == 3;
}

// A press on piece i held down (pressedNow: it went down on this frame): fires a bomb, selects the
// piece, swaps it with the selected neighbour, or drops the selection. False when it did none of
// these (a bomb or another piece held since an earlier frame).
bool pressPiece(int i, bool pressedNow) {
  PlayerProfile& pl = boardPlayer();
  BoardPiece& p = boardPieces[i];
  idleFrames = 0;

  if (isBomb(p.kind)) {
    if (!pressedNow) return false;
    // A clicked bomb is resolved as a group of three holding only itself.
    groupCount = 3;
    groupList[3] = i;
    if (validCellSlot(p.cell)) boardCells[p.cell].matchGlow = 1;
    p.inGroup = 1;
    groupPending = 1;
    selectedPiece = 0;
    return true;
  }
  if (selectedPiece == 0) {
    selectedPiece = i;
    selectedZoom = 0;
    return true;
  }
  const BoardPiece& s = boardPieces[selectedPiece];
  if (i != selectedPiece && neighbours(s, p)) {
    swapPartner = i;
    partnerZoom = 0;
    swapProgress = SWAP_STEP;
    swapPhase = 1;
    playSfx(SFX_MENU_TURNUP, screenX(s.x));
    pl.movesUsed++;
    swapSelectedDX = swapSelectedDY = swapPartnerDX = swapPartnerDY = 0;
    if (p.x > s.x) swapSelectedDX = SWAP_STEP, swapPartnerDX = -SWAP_STEP;
    else if (p.x < s.x) swapSelectedDX = -SWAP_STEP, swapPartnerDX = SWAP_STEP;
    else if (p.y > s.y) swapSelectedDY = SWAP_STEP, swapPartnerDY = -SWAP_STEP;
    else swapSelectedDY = -SWAP_STEP, swapPartnerDY = SWAP_STEP;
    return true;
  }
  // Pressing anything else, the selected piece included, drops the selection.
  if (!pressedNow) return false;
  selectedPiece = 0;
  return true;
}

}  // namespace

void handleBoardInput() {
  // A new click starts no group of its own.
  groupPending = 0;
  // Falling pieces elsewhere do not hold input back. (No refusal at zen pace for the move limit: see
  // the file comment.)
  if (specialCooldown != 0 || levelEndTimer != 0 || popupFade > 0 || swapProgress > 0) return;

  // A selected piece that a cascade took is no longer selected.
  if (selectedPiece && (!validPieceSlot(selectedPiece) || boardPieces[selectedPiece].kind == 0)) selectedPiece = 0;

  const int limit = std::min(pieceScanLimit, MAX_BOARD_PIECES);
  const bool pressedNow = mouseDownLeft && mouseHoldFramesLeft == 1;
  for (int i = 1; i <= limit; i++) {
    BoardPiece& p = boardPieces[i];
    if (!pickablePiece(i)) continue;
    // The piece under the mouse glows; a click selects it, swaps it with the selected neighbour or fires it.
    const int sx = p.x + boardOffsetX;
    if (!(mouseX > sx - 36 && mouseX < sx + 36 && mouseY > p.y - 36 && mouseY < p.y + 36)) continue;
    if (levelFrame <= PLAY_FROM_FRAME) continue;
    if (validCellSlot(p.cell)) boardCells[p.cell].hoverGlow = 9;
    if (!mouseDownLeft) continue;
    if (pressPiece(i, pressedNow)) return;
  }
}

namespace {

// The hint line's words (menu texts, section 46).
constexpr int HINT_MENU = 4, HINT_SWAP = 13, HINT_PICK = 14;

// The active cell nearest the middle of the board's cells: where the cursor starts.
int middleCell() {
  long sumX = 0, sumY = 0, n = 0;
  for (int c = 1; c <= MAX_BOARD_CELLS; c++)
    if (boardCells[c].active) sumX += boardCells[c].x, sumY += boardCells[c].y, n++;
  if (n == 0) return 0;
  int best = 0;
  long bestD = 0;
  for (int c = 1; c <= MAX_BOARD_CELLS; c++) {
    if (!boardCells[c].active) continue;
    long dx = boardCells[c].x * n - sumX, dy = boardCells[c].y * n - sumY;
    long d = dx * dx + dy * dy;
    if (!best || d < bestD) best = c, bestD = d;
  }
  return best;
}

// The next active cell from cell in a direction, over holes in the layout; 0 at the board's edge.
int cellTowards(int cell, int direction) {
  const int dx = direction == NAV_RIGHT ? CELL_SIZE : direction == NAV_LEFT ? -CELL_SIZE : 0;
  const int dy = direction == NAV_DOWN ? CELL_SIZE : direction == NAV_UP ? -CELL_SIZE : 0;
  for (int step = 1; step <= BOARD_COLUMNS; step++)
    if (int next = cellAt(boardCells[cell].x + dx * step, boardCells[cell].y + dy * step)) return next;
  return 0;
}

}  // namespace

void runBoardCursor() {
  cursorConfirmed = 0;
  if (!validCellSlot(boardCursorCell) || !boardCells[boardCursorCell].active) boardCursorCell = middleCell();
  if (boardCursorCell == 0) return;
  const BoardCell& cell = boardCells[boardCursorCell];
  // The board is the level's first choice: the focus starts on it, not on the Menu button.
  focusStartsHere();
  const int focus = focusTarget("board", screenX(cell.x), float(cell.y), CELL_SIZE / 2 - 2, CELL_SIZE / 2 - 2, 1);
  if (focus == FOCUS_OFF) return;
  if (selectedPiece && (!validPieceSlot(selectedPiece) || boardPieces[selectedPiece].kind == 0)) selectedPiece = 0;
  // Pick (or fire) under the cursor; with a piece picked, a direction swaps it.
  if (selectedPiece) focusHint(CONTROL_MOVE, HINT_SWAP, CONTROL_MENU, HINT_MENU);
  else focusHint(CONTROL_CONFIRM, HINT_PICK, CONTROL_MENU, HINT_MENU);

  if (const int way = focusDirectionHere()) {
    const int next = cellTowards(boardCursorCell, way);
    if (selectedPiece) {
      // A direction with a piece selected swaps it with that neighbour; at the edge it stays put.
      takeFocusDirection();
      const int partner = next ? pieceInCell(next) : 0;
      if (boardTakesInput() && partner && pickablePiece(partner) && neighbours(boardPieces[selectedPiece], boardPieces[partner])) {
        pressPiece(partner, true);
        boardCursorCell = next;
      }
    } else if (next) {
      takeFocusDirection();
      boardCursorCell = next;
    }
  }
  if (focus != FOCUS_PRESSED) return;
  cursorConfirmed = 1;
  const int piece = pieceInCell(boardCursorCell);
  if (boardTakesInput() && piece && pickablePiece(piece)) pressPiece(piece, true);
}

static int towards(int v, int step) { return v > 0 ? v + step : v < 0 ? v - step : 0; }

void animateSwap() {
  if (swapProgress <= 0) return;
  if (swapPhase == 1) {
    if (swapProgress >= SWAP_MIDDLE) return;  // waits there for findGroups
    swapProgress += SWAP_STEP;
    swapSelectedDX = towards(swapSelectedDX, SWAP_STEP);
    swapSelectedDY = towards(swapSelectedDY, SWAP_STEP);
    swapPartnerDX = towards(swapPartnerDX, SWAP_STEP);
    swapPartnerDY = towards(swapPartnerDY, SWAP_STEP);
  } else if (swapPhase == 2) {
    swapProgress += SWAP_STEP;
    swapSelectedDX = towards(swapSelectedDX, -SWAP_STEP);
    swapSelectedDY = towards(swapSelectedDY, -SWAP_STEP);
    swapPartnerDX = towards(swapPartnerDX, -SWAP_STEP);
    swapPartnerDY = towards(swapPartnerDY, -SWAP_STEP);
    if (swapProgress >= SWAP_END) {
      swapProgress = swapPhase = 0;
      selectedPiece = swapPartner = 0;
    }
  }
}
