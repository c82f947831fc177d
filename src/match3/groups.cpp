// Palmora match-three groups: the search for lines of three or more at rest, the commit or return of
// a swap at its midpoint, and the resolution of a group with its specials, deliveries, coins and
// cascade sound.
//
// The customers are served with the size of the group just resolved, before the group counter is
// cleared, as some guests ask for a group of a certain size. A swap whose piece vanished on its way
// (caught by a cascade) is called off and gives back its move.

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
struct Snapshot {
  int kind[MAX_BOARD_PIECES + 1];
  int x[MAX_BOARD_PIECES + 1];
  int y[MAX_BOARD_PIECES + 1];
  int falling[MAX_BOARD_PIECES + 1];
  int mark[MAX_BOARD_PIECES + 1];
};
Snapshot snap;
}  // namespace

void findGroups() {
  PlayerProfile& pl = boardPlayer();
  const int n = std::min(pieceScanLimit, MAX_BOARD_PIECES);
  // A snapshot of the pieces the search looks at.
  for (int i = 1; i <= n; i++) {
    snap.kind[i] = boardPieces[i].kind;
    snap.x[i] = boardPieces[i].x;
    snap.y[i] = boardPieces[i].y;
    snap.falling[i] = boardPieces[i].falling;
    snap.mark[i] = 0;
  }

  // At the middle of a swap the search sees the two kinds traded.
  bool atMiddle = swapProgress == SWAP_MIDDLE && swapPhase == 1;
  if (atMiddle && (!validPieceSlot(selectedPiece) || !validPieceSlot(swapPartner) ||
                   boardPieces[selectedPiece].kind == 0 || boardPieces[swapPartner].kind == 0)) {
    // A cascade took one of the pair on its way.
    cancelSwap();
    pl.movesUsed--;
    atMiddle = false;
  }
  if (atMiddle) {
    if (selectedPiece <= n && swapPartner <= n) std::swap(snap.kind[selectedPiece], snap.kind[swapPartner]);
    if (boardPieces[selectedPiece].kind == KIND_COLOUR_SMASHER || boardPieces[swapPartner].kind == KIND_COLOUR_SMASHER) {
      // The colour smasher fires against the kind it was swapped with.
      const int a = selectedPiece, b = swapPartner;
      commitSwap();
      if (boardPieces[a].kind == KIND_COLOUR_SMASHER) fireColourSmasher(a, boardPieces[b].kind);
      if (boardPieces[b].kind == KIND_COLOUR_SMASHER) fireColourSmasher(b, boardPieces[a].kind);
      return;
    }
  }

  // Every run of three or more marks all of its pieces; crossing and separate runs join one group.
  bool any = false;
  for (int i = 1; i <= n; i++) {
    const int k = snap.kind[i];
    if (!isColour(k) || snap.falling[i]) continue;
    int up = 0, down = 0, left = 0, right = 0;
    for (int j = 1; j <= n; j++) {
      if (j == i || snap.kind[j] != k || snap.falling[j]) continue;
      if (snap.x[j] == snap.x[i]) {
        if (snap.y[j] == snap.y[i] + CELL_SIZE) down = j;
        else if (snap.y[j] == snap.y[i] - CELL_SIZE) up = j;
      } else if (snap.y[j] == snap.y[i]) {
        if (snap.x[j] == snap.x[i] + CELL_SIZE) right = j;
        else if (snap.x[j] == snap.x[i] - CELL_SIZE) left = j;
      }
    }
    if (up && down) snap.mark[i] = snap.mark[up] = snap.mark[down] = 1, any = true;
    if (left && right) snap.mark[i] = snap.mark[left] = snap.mark[right] = 1, any = true;
  }

  // The marked pieces become the group.
  if (any) {
    groupCount = 0;
    for (int i = 1; i <= n && groupCount < MAX_GROUP; i++) {
      if (!snap.mark[i]) continue;
      groupList[++groupCount] = i;
      BoardPiece& p = boardPieces[i];
      if (validCellSlot(p.cell)) boardCells[p.cell].matchGlow = 1;
      p.inGroup = 1;
      if (i == selectedPiece) swapInGroupSelected = i;
      if (i == swapPartner) swapInGroupPartner = i;
    }
    groupPending = 1;
    if (atMiddle) commitSwap();
    return;
  }
  // Nothing: the pair slides back and the move is given back.
  if (atMiddle) {
    swapPhase = 2;
    pl.movesUsed--;
  }
}

void countMatchedPiece() {
  PlayerProfile& pl = boardPlayer();
  pl.levelStats[11]++;
  const int needed = priceValue(4, 16);
  if (needed > 0 && pl.levelStats[11] >= needed && awardTrophyRoutine) awardTrophyRoutine(11);
}

int playMatchSound(int x) {
  static const int SOUNDS[] = {SFX_MATCH3_M3, SFX_MATCH3_M4, SFX_MATCH3_M5, SFX_MATCH3_M6, SFX_MATCH3_M7, SFX_MATCH3_M8};
  chainSoundStep++;
  const int sound = SOUNDS[std::clamp(chainSoundStep, 1, 6) - 1];
  playSfx(sound, float(x));
  chainSoundTimer = COOLDOWN_FRAMES;
  return sound;
}

void resolveGroup() {
  if (!groupPending) return;
  PlayerProfile& pl = boardPlayer();
  // The group's pieces are flagged.
  const int n = std::min(pieceScanLimit, MAX_BOARD_PIECES);
  for (int i = 1; i <= n; i++) {
    BoardPiece& p = boardPieces[i];
    if (!onBoard(p.kind)) continue;
    if (validCellSlot(p.cell)) boardCells[p.cell].hintArrow = boardCells[p.cell].matchGlow = 0;
    p.inGroup = 0;
  }

  // A group of three or more: sound, specials, obstacles, particles and the pieces go.
  if (groupCount > 2) {
    const int size = groupCount;
    int firstSlot = 0;
    for (int j = 1; j <= MAX_GROUP && !firstSlot; j++)
      if (validPieceSlot(groupList[j])) firstSlot = groupList[j];
    matchCooldown = COOLDOWN_FRAMES;
    const int soundX = firstSlot ? boardPieces[firstSlot].x + boardOffsetX : boardOffsetX;
    playSfx(SFX_MENU_TURNUP, float(soundX));
    playMatchSound(soundX);
    pl.matches++;

    bool haveFirst = false;
    int firstKind = 0, firstX = 0, firstY = 0;
    int secondKind = 0, secondX = 0, secondY = 0;
    long coinX = 0, coinY = 0;
    int cleared = 0;
    for (int j = 1; j <= MAX_GROUP; j++) {
      const int t = groupList[j];
      if (!validPieceSlot(t)) continue;
      BoardPiece& p = boardPieces[t];
      countMatchedPiece();
      // A member's colour still counts for the customers when its last chain took it.
      const int memberKind = p.kind;
      for (int k = 1; k <= MAX_BOARD_PIECES; k++)
        if ((boardPieces[k].kind == KIND_ICE || boardPieces[k].kind == KIND_WOOD) && neighbours(boardPieces[k], p))
          hitFixedPiece(k, t);
      hitGroundUnderPiece(t);
      chainMerelyReduced = 0;
      hitChain(t);
      const bool keptChain = chainMerelyReduced == 1;
      fireFourBomb(t, 0, 2);
      fireFiveBomb(t, 0);
      fireFlash(t);
      if (!haveFirst) {
        haveFirst = true;
        firstKind = memberKind, firstX = p.x, firstY = p.y;
      } else if (memberKind != firstKind) {
        secondKind = memberKind, secondX = p.x, secondY = p.y;
      }
      const bool madeSpecial = createSpecial(j, t) == 1;
      if (p.kind == 0 || keptChain || madeSpecial) continue;
      spawnParticle(screenX(p.x), float(p.y), FX_PIECE_POP + p.kind, 0, 0);
      pl.piecesCleared++;
      coinX += p.x + boardOffsetX - 5;
      coinY += p.y;
      cleared++;
      if (validCellSlot(p.cell)) boardCells[p.cell].occupant = 0;
      spawnGlowBubbles(screenX(p.x), float(p.y), 2, pieceEffectColour(p.kind));
      freeBoardPiece(t);
    }

    // The group is done with.
    specialMade = 0;
    groupCount = 0;
    swapInGroupSelected = swapInGroupPartner = 0;
    for (int j = 0; j <= MAX_GROUP; j++) groupList[j] = 0;

    // The first colour and the last different one go to the customers.
    serveCustomer(firstX, firstY, firstKind, size);
    if (secondKind) serveCustomer(secondX, secondY, secondKind, size);

    // Coins for every piece cleared, from the middle of the group.
    if (cleared >= 1) payCoins(priceValue(4, 1) * cleared, int(coinX / cleared), int(coinY / cleared), 1);
  }
  // Nothing is pending any more.
  groupPending = 0;
}
