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

void handleBoardInput() {
  PlayerProfile& pl = boardPlayer();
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
    // While the tutorials of levels 12 and 39 run only their own pieces can be picked.
    bool pickable = (isColour(p.kind) || (p.kind >= KIND_FIVE_BOMB && p.kind <= KIND_SIX_BOMB)) && p.chain == 0;
    if (tutorialRunning()) {
      if (tutorialStep == 1) pickable = i == 99 || i == 108;
      else if (tutorialStep == 2) pickable = i == 99;
      else pickable = false;
    }
    if (!pickable) continue;
    // The piece under the mouse glows; a click selects it, swaps it with the selected neighbour or fires it.
    const int sx = p.x + boardOffsetX;
    if (!(mouseX > sx - 36 && mouseX < sx + 36 && mouseY > p.y - 36 && mouseY < p.y + 36)) continue;
    if (levelFrame <= PLAY_FROM_FRAME) continue;
    if (validCellSlot(p.cell)) boardCells[p.cell].hoverGlow = 9;
    if (!mouseDownLeft) continue;
    idleFrames = 0;

    if (isBomb(p.kind)) {
      if (!pressedNow) continue;
      // A clicked bomb is resolved as a group of three holding only itself.
      groupCount = 3;
      groupList[3] = i;
      if (validCellSlot(p.cell)) boardCells[p.cell].matchGlow = 1;
      p.inGroup = 1;
      groupPending = 1;
      selectedPiece = 0;
      return;
    }
    if (selectedPiece == 0) {
      selectedPiece = i;
      selectedZoom = 0;
      return;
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
      return;
    }
    // Pressing anything else, the selected piece included, drops the selection.
    if (pressedNow) {
      selectedPiece = 0;
      return;
    }
  }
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
