// Palmora match-three specials. See specials.h.
//
// [SECTION] Helpers
// [SECTION] Making       createSpecial
// [SECTION] Firing       fireFourBomb, fireFiveBomb, chooseRocketTargets, fireFlash, fireColourSmasher
// [SECTION] Strikes      strikeCell
//
// Guards, and why:
// - A group member that its own chain already took off the board is not turned into a special: the
//   special would stand in a freed slot and come back to life.
// - A strike hits a fixed piece only when the struck piece is ice, wood or stone. Wood falls and leaves
//   its cell's fixed code behind, so testing the cell alone would count any piece struck there as
//   destroyed wood.
// - A struck cell's occupant is believed only while that piece still lies there: pieces smashed or
//   popped earlier in the frame leave the cell's record stale until gravity rebuilds it.
#include "match3/specials.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "effects/particles.h"
#include "effects/ripples.h"
#include "core/frame.h"
#include "match3/board.h"
#include "match3/customers.h"
#include "match3/obstacles.h"
#include "match3/tutorial.h"
#include "platform/platform.h"
#include "player/profile.h"
#include "present/sound.h"
#include "present/texts.h"

// ===================================================================================================
// [SECTION] Helpers
// ===================================================================================================
namespace {

constexpr int FX_SPARK_BLUE = FX_FALLING_GLOW + 9;   // 109: four-bomb build sparks
constexpr int FX_SPARK_CYAN = FX_FALLING_GLOW + 3;   // 103: five- and six-bomb build sparks
constexpr int FX_FLASH_BLUE = FX_LARGE_GLOW + 9;     // 309
constexpr int FX_FLASH_CYAN = FX_LARGE_GLOW + 3;     // 303
constexpr int BUILD_SPARKS = 30;
constexpr int BOMB_BUBBLES = 11;
constexpr int BOMB_BUBBLE_IMAGE = 9;
constexpr int TOP_ROW_Y = 60;  // cells at y 52 are out of the four-bomb's reach
constexpr int EDGE_X = 30;
constexpr int RANDOM_TARGET_SWEEPS = 101;
constexpr int RANDOM_TARGET_CHANCE = 30;

bool isLayoutCollectable(int kind) { return kind >= 13 && kind <= 16; }
bool isFixedPiece(int kind) { return kind == KIND_ICE || kind == KIND_WOOD || kind > KIND_SIX_BOMB; }

void sparks(int x, int y, int kind, int flash) {
  for (int n = 0; n < BUILD_SPARKS; n++)
    spawnParticle(screenX(x), float(y), kind, float(pf::rand(-7, 7)), float(pf::rand(-7, 7)));
  spawnParticle(screenX(x), float(y), flash, 0, 0);
}

// A piece popped off the board by a blast or strike: gone, counted, its cell emptied.
void popPiece(int piece, int cell, float popX, float popY) {
  BoardPiece& p = boardPieces[piece];
  spawnParticle(popX, popY, FX_PIECE_POP + p.kind, 0, 0);
  boardPlayer().piecesCleared++;
  freeBoardPiece(piece);
  if (validCellSlot(cell)) boardCells[cell].occupant = 0;
  countMatchedPiece();
}

void bombBubbles(int x, int y) { spawnGlowBubbles(screenX(x), float(y), BOMB_BUBBLES, BOMB_BUBBLE_IMAGE); }

}  // namespace

void (*awardTrophyRoutine)(int n) = nullptr;

// Every trophy the specials earn passes here.
static void earnTrophy(int n) {
  if (awardTrophyRoutine) awardTrophyRoutine(n);
}

void trackSpecialTrophies(bool leftClick) {
  if (woodDestroyed > 0 && woodDestroyed >= priceValue(4, 15)) earnTrophy(2);
  const bool threeKinds = bombRecord[1] && bombRecord[2] && bombRecord[3] && bombRecord[1] != bombRecord[2] &&
                          bombRecord[2] != bombRecord[3] && bombRecord[1] != bombRecord[3];
  if (threeKinds) earnTrophy(4);
  if (leftClick) woodDestroyed = 0;
  const int quiet = fourBombIdleFlag + shockIdleFlag + rocketIdleFlag;
  if (quiet == 3) bombRecord[1] = bombRecord[2] = bombRecord[3] = 0;
  if (quiet == 0) {
    pf::print("nonono" + std::to_string(bombRecord[1]) + "," + std::to_string(bombRecord[2]) + "," +
              std::to_string(bombRecord[3]));
    earnTrophy(4);
  }
  fourBombIdleFlag = shockIdleFlag = rocketIdleFlag = 1;
  if (fourBombsThisFrame > 2) earnTrophy(5);
}

void recordBomb(int kind) {
  for (int n = 1; n <= 3; n++)
    if (bombRecord[n] == 0) {
      bombRecord[n] = kind;
      return;
    }
}

// ===================================================================================================
// [SECTION] Making
// ===================================================================================================
int createSpecial(int listPos, int piece) {
  if (specialMade || !validPieceSlot(piece)) return 0;
  int kind = 0;
  if (groupCount == 4) kind = KIND_FOUR_BOMB;
  else if (groupCount == 5) kind = KIND_FIVE_BOMB;
  else if (groupCount >= 6) kind = KIND_SIX_BOMB;
  if (kind == 0) return 0;

  // The swapped piece that made the line keeps the special; a cascade leaves it on the last member.
  const bool swapped = swapInGroupSelected != 0 || swapInGroupPartner != 0;
  const bool chosen = swapped ? (piece == swapInGroupSelected || piece == swapInGroupPartner) : listPos == groupCount;
  if (!chosen) return 0;
  BoardPiece& p = boardPieces[piece];
  if (p.kind == 0) return 0;

  p.kind = kind;
  p.fired = 0;
  specialMade = 1;
  switch (kind) {
    case KIND_FOUR_BOMB:
      playSfx(SFX_MATCH3_BOMBBUILD, screenX(p.x));
      sparks(p.x, p.y, FX_SPARK_BLUE, FX_FLASH_BLUE);
      break;
    case KIND_FIVE_BOMB:
      fiveBombSeen = 1;
      playSfx(SFX_MATCH3_BOMBBUILD2, screenX(p.x));
      sparks(p.x, p.y, FX_SPARK_CYAN, FX_FLASH_CYAN);
      break;
    default:
      playSfx(SFX_MATCH3_BOMBBUILD4, screenX(p.x));
      sparks(p.x, p.y, FX_SPARK_CYAN, FX_FLASH_CYAN);
      break;
  }
  return 1;
}

// ===================================================================================================
// [SECTION] Firing
// ===================================================================================================
void fireFourBomb(int piece, int source, int radiusStep) {
  (void)source;
  if (!validPieceSlot(piece) || boardPieces[piece].kind != KIND_FOUR_BOMB || boardPieces[piece].fired) return;
  BoardPiece& bomb = boardPieces[piece];
  // Bookkeeping: the log line, the activity flags, the bomb record.
  pf::print("Vierer-Bombe!");
  fourBombIdleFlag = 0;
  fourBombsThisFrame++;
  recordBomb(KIND_FOUR_BOMB);
  noMoveGiftUsed = 0;
  bomb.fired = 1;

  // The centre is the bomb's cell, or where it is when it lies between cells.
  const int centreCell = cellOfPiece(piece);
  const int cx = centreCell ? boardCells[centreCell].x : bomb.x;
  const int cy = centreCell ? boardCells[centreCell].y : bomb.y;
  addRipple(screenX(cx), float(cy), 200, 200, 20, 1, 1);
  playSfx(SFX_MATCH3_BOMB, screenX(cx));
  bombBubbles(cx, cy);
  spawnParticle(screenX(cx), float(cy), FX_BOMB_BLAST, 0, 0);

  // The blast, cell by cell in slot order. A special caught here fires at once, inside the loop.
  const int radius = radiusStep == 2 ? FOUR_BOMB_RADIUS : 90 * radiusStep;
  int count[KIND_LAST_IMAGE + 1] = {};
  int lastX[KIND_LAST_IMAGE + 1] = {}, lastY[KIND_LAST_IMAGE + 1] = {};
  for (int c = 1; c <= MAX_BOARD_CELLS; c++) {
    BoardCell& cell = boardCells[c];
    if (!cell.active || cell.x <= EDGE_X || cell.y <= TOP_ROW_Y) continue;
    const int d = int(std::sqrt(double(cell.x - cx) * (cell.x - cx) + double(cell.y - cy) * (cell.y - cy)));
    int occ = pieceInCell(c);
    if (occ) boardPieces[occ].shake = std::clamp(int(30 - 0.05 * d), 0, 30);
    if (d >= radius) continue;
    // 1
    if (occ) {
      const int k = boardPieces[occ].kind;
      if (k != KIND_FIVE_BOMB && k != KIND_FOUR_BOMB && k != KIND_COLOUR_SMASHER && k != KIND_SIX_BOMB &&
          k >= 1 && k <= KIND_LAST_IMAGE) {
        count[k]++;
        lastX[k] = boardPieces[occ].x;
        lastY[k] = boardPieces[occ].y;
      }
    }
    // 2
    hitGround(c);
    if (!occ) continue;
    // 3
    if (!boardPieces[occ].fired) {
      fireFourBomb(occ, piece, 2);
      fireFiveBomb(occ, piece);
      fireFlash(occ);
    }
    // 4, 3.5
    fixedPieceChanged = 0;
    int turnedAway = 0;
    if (boardPieces[occ].kind != 0 && isFixedPiece(boardPieces[occ].kind)) turnedAway = hitFixedPiece(occ, piece);
    if (boardPieces[occ].kind != 0 && boardPieces[occ].chain > 0) hitChain(occ);
    // 6
    if (fixedPieceChanged) continue;
    occ = pieceInCell(c);
    if (!occ) continue;
    // 7
    const int k = boardPieces[occ].kind;
    if ((turnedAway && isFixedPiece(k)) || isLayoutCollectable(k) || k == KIND_COLOUR_SMASHER) continue;
    // 8
    popPiece(occ, c, screenX(cell.x), float(cell.y));
  }

  // The colours destroyed go to the guests like a group of that size.
  for (int k = 1; k <= KIND_COLOUR_SMASHER; k++)
    if (count[k] > 0) serveCustomer(lastX[k], lastY[k], k, count[k]);
}

void chooseRocketTargets(int targets[FIVE_BOMB_ROCKETS + 1]) {
  auto taken = [&](int c, int upTo) {
    for (int n = 1; n < upTo; n++)
      if (targets[n] == c) return true;
    return false;
  };
  for (int r = 1; r <= FIVE_BOMB_ROCKETS; r++) {
    int found = 0;
    // 1. Ground, 2. chained layout cells, 3. fixed pieces without a side wall.
    for (int c = 1; c <= MAX_BOARD_CELLS && !found; c++)
      if (boardCells[c].active && boardCells[c].ground > 0 && !taken(c, r)) found = c;
    for (int c = 1; c <= MAX_BOARD_CELLS && !found; c++)
      if (boardCells[c].active && boardCells[c].chain > 0 && !taken(c, r)) found = c;
    for (int c = 1; c <= MAX_BOARD_CELLS && !found; c++) {
      const BoardCell& cell = boardCells[c];
      if (!cell.active || cell.fixedKind <= 0 || taken(c, r)) continue;
      const int occ = pieceInCell(c);
      bool walled = false;
      for (int side = 1; occ && side <= 4; side++) walled = walled || boardPieces[occ].walls[side] != 0;
      if (!walled) found = c;
    }
    // 4. A random coloured piece: sweeps over the cells, each taking a cell with chance 1 in 30.
    for (int sweep = 1; sweep <= RANDOM_TARGET_SWEEPS && !found; sweep++)
      for (int c = 1; c <= MAX_BOARD_CELLS && !found; c++) {
        if (!boardCells[c].active || taken(c, r)) continue;
        const int occ = pieceInCell(c);
        if (!occ || !isColour(boardPieces[occ].kind)) continue;
        if (pf::rand(1, RANDOM_TARGET_CHANCE) == 1) found = c;
      }
    targets[r] = found;
  }
}

void fireFiveBomb(int piece, int source) {
  (void)source;
  if (!validPieceSlot(piece) || boardPieces[piece].kind != KIND_FIVE_BOMB || boardPieces[piece].fired) return;
  registerSpecialEffects();
  BoardPiece& bomb = boardPieces[piece];
  // Bookkeeping: the log line, the tutorial step, the bomb leaves the board.
  pf::print("Fuenfer-Bombe!");
  if (tutorialRunning() && tutorialStep == 1) tutorialStep = 2;
  fiveBombSeen = 1;
  selectedPiece = swapPartner = 0;
  swapProgress = swapPhase = 0;
  selectedZoom = partnerZoom = 0;
  swapSelectedDX = swapSelectedDY = swapPartnerDX = swapPartnerDY = 0;
  specialCooldown = FIVE_BOMB_COOLDOWN;
  recordBomb(KIND_FIVE_BOMB);
  noMoveGiftUsed = 0;
  bomb.fired = 1;

  // The launch: sound, bubbles and the flash, then the three rockets.
  const float bx = screenX(bomb.x), by = float(bomb.y);
  playSfx(SFX_MATCH3_BOMB, bx);
  bombBubbles(bomb.x, bomb.y);
  spawnParticle(bx, by, FX_ROCKET_LAUNCH, 0, 0);
  playSfx(SFX_MATCH3_ROCKETLAUNCH, bx);

  // The rockets strike when they land (specialfx.cpp).
  int targets[FIVE_BOMB_ROCKETS + 1] = {};
  chooseRocketTargets(targets);
  for (int r = 1; r <= FIVE_BOMB_ROCKETS; r++) {
    if (!targets[r]) continue;
    const int s = spawnParticle(bx, by, FX_ROCKET, 0, 0);
    if (s > 0) particles[s].target = targets[r];
  }
}

int fireFlash(int piece) {
  if (!validPieceSlot(piece) || boardPieces[piece].kind != KIND_SIX_BOMB || boardPieces[piece].fired) return 0;
  registerSpecialEffects();
  BoardPiece& bomb = boardPieces[piece];
  // Bookkeeping: the log line, the cooldown, the bomb record.
  pf::print("Kaskade-Bombe!=Flash");
  specialCooldown = FLASH_COOLDOWN;
  recordBomb(KIND_SIX_BOMB);
  noMoveGiftUsed = 0;
  bomb.fired = 1;

  // The shock runs from the bomb's cell (specialfx.cpp); a bomb between cells sends none.
  const int cell = cellOfPiece(piece);
  if (cell) {
    const int s = spawnParticle(screenX(boardCells[cell].x), float(boardCells[cell].y), FX_SHOCK_START, 0, 0);
    if (s > 0) particles[s].target = cell;
  }
  bombBubbles(bomb.x, bomb.y);
  burstParticles(bomb.x + boardOffsetX, bomb.y, 3);
  return 1;
}

void fireColourSmasher(int piece, int colour) {
  if (!validPieceSlot(piece) || boardPieces[piece].kind != KIND_COLOUR_SMASHER || boardPieces[piece].fired) return;
  registerSpecialEffects();
  BoardPiece& smasher = boardPieces[piece];
  // Bookkeeping: the log line, the cooldown; the smasher fires once.
  pf::print("Sechser-Bombe!=colorsmasher-color=" + std::to_string(colour));
  specialCooldown = SMASHER_COOLDOWN;
  noMoveGiftUsed = 0;
  smasher.fired = 1;

  // Pieces in a chained cell of the layout are spared.
  const float sx = screenX(smasher.x), sy = float(smasher.y);
  int taken = 0;
  for (int i = 1; i <= MAX_BOARD_PIECES && taken < SMASHER_MAX_PIECES; i++) {
    const BoardPiece& p = boardPieces[i];
    if (p.kind != colour || p.kind == 0) continue;
    const int cell = cellOfPiece(i);
    if (cell && boardCells[cell].chain > 0) continue;
    taken++;
    const int s = spawnParticle(screenX(p.x), float(p.y), FX_SMASHED_PIECE, 0, 0);
    if (s > 0) {
      particles[s].target = i;
      particles[s].colour = colour;
      particles[s].age = -pf::rand(1, 20);
    }
    spawnParticle(sx, sy, FX_LIGHTNING, screenX(p.x), float(p.y));
  }

  // The smasher itself goes with its own glow.
  playSfx(SFX_MATCH3_COLORSMASHER_FLASH, sx);
  bombBubbles(smasher.x, smasher.y);
  const int s = spawnParticle(sx, sy, FX_COLOUR_SMASHER, 0, 0);
  if (s > 0) {
    particles[s].target = piece;
    particles[s].colour = colour;
  }
}

// ===================================================================================================
// [SECTION] Strikes
// ===================================================================================================
void strikeCell(int cell, int striker) {
  if (!validCellSlot(cell) || !boardCells[cell].active) return;
  registerSpecialEffects();  // a struck collectable flies off
  const BoardCell& q = boardCells[cell];
  const bool shock = striker == STRIKE_BY_SHOCK;
  int occ = pieceInCell(cell);
  if (shock) playSfx(SFX_MENU_TURNUP, screenX(q.x));
  // The piece struck is offered to the guests first.
  if (occ) serveCustomer(boardPieces[occ].x, boardPieces[occ].y, boardPieces[occ].kind, STRIKE_GROUP_SIZE);
  // The strike hits the ground of the cell, with or without a piece.
  hitGround(cell);
  if (!occ) return;
  // A special lying here goes off; a flash set off by a shock is worth a trophy.
  fireFourBomb(occ, 0, 2);
  fireFiveBomb(occ, 0);
  if (fireFlash(occ) && shock) earnTrophy(3);
  fixedPieceChanged = 0;
  if (boardPieces[occ].kind != 0 && isFixedPiece(boardPieces[occ].kind)) hitFixedPiece(occ, -1);
  if (boardPieces[occ].kind != 0 && boardPieces[occ].chain > 0) hitChain(occ);
  // Whatever is left pops, collectables included.
  if (fixedPieceChanged) return;
  occ = pieceInCell(cell);
  if (!occ) return;
  const BoardPiece& p = boardPieces[occ];
  const int k = p.kind;
  const float cx = screenX(q.x), cy = float(q.y);
  if (isLayoutCollectable(k)) spawnParticle(cx, cy, FX_COLLECTIBLE_FLIGHT - 12 + k, 0, 0);
  if (shock) {
    spawnGlowBubbles(cx, cy, 3, k);
    burstParticles(int(cx), int(cy), k);
    spawnGlowBubbles(cx, cy, 2, 9);
    popPiece(occ, cell, cx, cy);
  } else {
    popPiece(occ, cell, screenX(p.x), float(p.y));
  }
}
