// Palmora match-three hint: the search for a move that makes a line, the arrow shown after eight
// quiet seconds, and the free four-bomb when no move is left.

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
constexpr int HINT_PERIOD = 150;
constexpr int HINT_IDLE_FRAMES = 400;
constexpr int GIFT_IDLE_FRAMES = 100;
constexpr int GIFT_DRAWS = 200;
constexpr int FX_SPARK_BLUE = FX_FALLING_GLOW + 9;
constexpr int FX_BUILD_FLASH = FX_LARGE_GLOW + 9;
}  // namespace

namespace {

// Kinds the hint may propose to move. Colour 6, the four-bomb and the layout's collectables are left
// out, as the hint has always done.
bool hintCandidate(const BoardPiece& p) {
  const int k = p.kind;
  if (p.chain != 0) return false;
  if (k == -1 || k == 0 || k == 6 || k == KIND_ICE || k == KIND_WOOD || k == KIND_FOUR_BOMB || k == KIND_FLOOR) return false;
  if (k >= 13 && k <= 16) return false;
  if (k >= KIND_STONE_1 && k <= KIND_STONE_3) return false;
  return true;
}

// The kind at (x, y) with the kinds of j and b traded, 0 when nothing lies there.
int tradedKindAt(int x, int y, int j, int b, int limit) {
  for (int s = 1; s <= limit; s++) {
    const BoardPiece& p = boardPieces[s];
    if (p.kind == 0 || p.x != x || p.y != y) continue;
    if (s == j) return boardPieces[b].kind;
    if (s == b) return boardPieces[j].kind;
    return p.kind;
  }
  return 0;
}

// Would moving b into j's place complete a line through j's place? Only lines where the moved piece
// ends in the middle or at the top (vertical) or in the middle or on the left (horizontal) are seen.
bool completesLine(int j, int b, int limit) {
  const int K = boardPieces[b].kind;
  const int x = boardPieces[j].x, y = boardPieces[j].y;
  auto at = [&](int dx, int dy) { return tradedKindAt(x + dx, y + dy, j, b, limit) == K; };
  if (at(0, CELL_SIZE) && (at(0, -CELL_SIZE) || at(0, 2 * CELL_SIZE))) return true;
  if (at(CELL_SIZE, 0) && (at(-CELL_SIZE, 0) || at(2 * CELL_SIZE, 0))) return true;
  return false;
}

}  // namespace

void searchHint() {
  const int limit = std::min(pieceScanLimit, MAX_BOARD_PIECES);
  const bool tick = levelFrame % HINT_PERIOD == 1;
  const bool running = levelInPlay();

  // Search.
  if (tick && running) {
    hintPiece = hintTarget = 0;
    static const int DX[5] = {0, -CELL_SIZE, CELL_SIZE, 0, 0};
    static const int DY[5] = {0, 0, 0, -CELL_SIZE, CELL_SIZE};
    for (int d = 1; d <= 4 && !hintPiece; d++) {
      for (int j = 1; j <= limit && !hintPiece; j++) {
        const BoardPiece& pj = boardPieces[j];
        if (!hintCandidate(pj)) continue;
        int b = 0;
        for (int s = 1; s <= limit; s++) {
          const BoardPiece& ps = boardPieces[s];
          if (s != j && ps.x == pj.x + DX[d] && ps.y == pj.y + DY[d] && hintCandidate(ps)) {
            b = s;
            break;
          }
        }
        if (b && completesLine(j, b, limit)) {
          hintPiece = b;
          hintTarget = j;
          hintDirection = d;
        }
      }
    }
  }

  // Show it after eight quiet seconds.
  idleFrames++;
  if (hintPiece && idleFrames > HINT_IDLE_FRAMES && tick && levelEndTimer == 0 && !gamePaused()) {
    idleFrames = 0;
    if (validPieceSlot(hintPiece)) boardPieces[hintPiece].hintPulse = 1;
    if (validPieceSlot(hintTarget)) boardPieces[hintTarget].hintPulse = 1;
    if (validPieceSlot(hintPiece) && validCellSlot(boardPieces[hintPiece].cell))
      boardCells[boardPieces[hintPiece].cell].hintArrow = hintDirection;
    playSfx(SFX_MATCH3_HINT, screenX(validPieceSlot(hintPiece) ? boardPieces[hintPiece].x : 0));
  }

  // No move left: one free four-bomb per level (again after any bomb went off). No reshuffle.
  if (noMoveGiftUsed == 0 && hintPiece == 0 && tick && idleFrames > GIFT_IDLE_FRAMES && running) {
    int gift = 0;
    for (int draw = 1; draw < GIFT_DRAWS && !gift; draw++) {
      const int s = pf::rand(1, std::max(1, limit));
      if (isColour(boardPieces[s].kind) && boardPieces[s].chain == 0) gift = s;
    }
    if (gift) {
      BoardPiece& p = boardPieces[gift];
      p.kind = KIND_FOUR_BOMB;
      playSfx(SFX_MATCH3_BOMBBUILD, screenX(p.x));
      noMoveGiftUsed = 1;
      for (int k = 0; k < 50; k++)
        spawnParticle(screenX(p.x), float(p.y), FX_SPARK_BLUE, pf::rnd(-7, 7), pf::rnd(-7, 7));
      spawnParticle(screenX(p.x), float(p.y), FX_BUILD_FLASH, 0, 0);
    }
  }
}
