// Palmora match-three gravity: pieces fall a pixel at a time, come to rest in cells, strays are
// removed, and empty top cells send new pieces in (killitem, once a frame from playmatch3).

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
constexpr int GRAVITY_FROM_FRAME = 50;  // level frames 1..50: nothing falls
constexpr int MAX_FALL_STEPS = 12;      // pixels a piece falls per frame: one cell in 6 frames
constexpr int FX_BUILD_FLASH = FX_LARGE_GLOW + 9;
}  // namespace

void killitem() {
  // The scans reach the highest piece slot in use.
  for (int i = MAX_BOARD_PIECES; i > pieceScanLimit; i--)
    if (boardPieces[i].kind > 0) {
      pieceScanLimit = i;
      break;
    }
  const int limit = std::min(pieceScanLimit, MAX_BOARD_PIECES);

  // Who lies where is worked out afresh every frame.
  for (int c = 1; c <= MAX_BOARD_CELLS; c++) boardCells[c].occupant = 0;
  for (int i = 1; i <= MAX_BOARD_PIECES; i++) boardPieces[i].cell = 0;

  // Every piece that may move is falling until it proves it rests.
  const bool gravity = specialCooldown == 0 && levelFrame > GRAVITY_FROM_FRAME;
  if (gravity)
    for (int i = 1; i <= MAX_BOARD_PIECES; i++)
      if (movable(boardPieces[i])) boardPieces[i].falling = 1;

  // Falling, a pixel at a time. Only the falling piece moves during its own steps, so the nearest
  // piece below it decides every step.
  if (gravity) {
    for (int i = 1; i <= limit; i++) {
      BoardPiece& p = boardPieces[i];
      if (!movable(p)) continue;
      int below = 0;
      for (int k = 1; k <= MAX_BOARD_PIECES; k++) {
        const BoardPiece& q = boardPieces[k];
        if (k == i || q.kind < 1 || q.x != p.x || q.y <= p.y) continue;
        if (below == 0 || q.y < boardPieces[below].y ||
            (q.y == boardPieces[below].y && q.kind == KIND_FLOOR))
          below = k;
      }
      for (int step = 0; step < MAX_FALL_STEPS; step++) {
        if (below && boardPieces[below].y - p.y <= CELL_SIZE) {
          if (boardPieces[below].kind == KIND_FLOOR && isCollectable(p.kind)) {
            // Brought down: the collectable leaves the board and counts.
            spawnParticle(screenX(p.x), float(p.y), FX_BUILD_FLASH, 0, 0);
            freeBoardPiece(i);
            boardPlayer().collected++;
            break;
          }
          p.falling = 0;
          if (p.bounce == -1) p.bounce = 6;
          break;
        }
        p.y++;
        p.bounce = -1;
      }
    }
  }

  // Registration; a fixed or wooden piece tells its cell what it is.
  for (int i = 1; i <= MAX_BOARD_PIECES; i++) {
    BoardPiece& p = boardPieces[i];
    if (!onBoard(p.kind)) continue;
    for (int c = 1; c <= MAX_BOARD_CELLS; c++) {
      BoardCell& cell = boardCells[c];
      if (!cell.active || cell.x != p.x || cell.y != p.y) continue;
      p.cell = c;
      cell.occupant = i;
      cell.spawnTimer = 0;
      switch (p.kind) {
        case KIND_ICE: cell.fixedKind = FIXED_ICE; break;
        case KIND_WOOD: cell.fixedKind = FIXED_WOOD; break;
        case KIND_STONE_1: cell.fixedKind = FIXED_STONE_1; break;
        case KIND_STONE_2: cell.fixedKind = FIXED_STONE_2; break;
        case KIND_STONE_3: cell.fixedKind = FIXED_STONE_3; break;
        default: break;
      }
      break;
    }
  }

  // Strays: resting outside every cell for a second.
  for (int i = 1; i <= MAX_BOARD_PIECES; i++) {
    BoardPiece& p = boardPieces[i];
    if (onBoard(p.kind) && !p.falling && p.cell == 0 && p.age > 49) {
      freeBoardPiece(i);
      pf::print("killitem - to much");
    }
  }

  // While a colour or a special still falls the board is not settled.
  for (int i = 1; i <= MAX_BOARD_PIECES; i++) {
    const BoardPiece& p = boardPieces[i];
    if (p.falling && (isColour(p.kind) || (p.kind >= KIND_WOOD && p.kind <= KIND_SIX_BOMB))) {
      settleCooldown = COOLDOWN_FRAMES;
      break;
    }
  }

  // Refill: an empty top cell sends a new piece in from one cell above.
  for (int c = 1; c <= MAX_BOARD_CELLS; c++) {
    BoardCell& cell = boardCells[c];
    if (!cell.active || !cell.isTop) continue;
    cell.spawnTimer++;
    if (specialCooldown == 0 && cell.spawnTimer > 5 && cell.occupant == 0) {
      cell.spawnTimer = -10;
      addBoardPiece(cell.x, cell.y - CELL_SIZE, randomPieceColour(), 0, 0);
    }
  }
}
