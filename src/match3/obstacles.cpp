// Palmora match-three obstacles: how ground, fixed pieces, chains and side walls take their hits, how
// water and chocolate grow, and the sounds, particles and statistics of every hit.
//
// [SECTION] Helpers
// [SECTION] Ground       hitGround, hitGroundUnderPiece
// [SECTION] Fixed pieces hitFixedPiece, wallsTurnAway, removeWall
// [SECTION] Chains       hitChain
// [SECTION] Growth       spreadGround
// [SECTION] Dump         dumpObstacles
//
// Hits take one layer at a time: moss turns to sand and the same hit leaves the sand, a stone loses
// one of its three levels, a double chain one of its two. Every routine here may be handed a slot
// from a bomb's scan or a particle's target, so slots are checked and a bad one does nothing.
//
// Sounds: most hits queue their sound for the end of the frame (one play however many hits), in the
// pendingSounds; sand, wood and stone are also queued for the end of playmatch3.
//
// Growth, in frames of spreadGround (which runs from level frame 151 while nothing is paused):
//   water cell   timer 40 at start -> attempt at 100 -> back to 40 -> attempt every 60 frames
//   new water    timer 1, fountain drops while below 40, first attempt at 100
//   chocolate    timer 40 at start, above 200 (161 frames later) each frame 1 in 400 to grow down
//
// Guards, and why:
// - hitFixedPiece acts only on a piece that is ice, wood or stone. A cell keeps fixed kind 3 after its
//   wood has fallen on, so a colour piece that later lands there would otherwise break as wood when a
//   strike hits it, and count toward the wood trophy.
// - The last hit on a stone sounds and throws its splinters like the two before it, so the player
//   sees and hears the stone go.
#include "match3/obstacles.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "core/frame.h"
#include "core/dump.h"
#include "effects/particles.h"
#include "match3/board.h"
#include "platform/platform.h"
#include "player/profile.h"
#include "present/sound.h"
#include "widgets/popup.h"

int pendingSounds[PENDING_SOUNDS];
int fixedPieceChanged = 0;
int chainMerelyReduced = 0;

// ---------------------------------------------------------------------------------------------------
// [SECTION] Helpers
// ---------------------------------------------------------------------------------------------------
namespace {

constexpr int SPREAD_FROM_FRAME = 150;  // growth waits for the start of play
constexpr int WATER_FOUNTAIN_UNTIL = 40;
constexpr int WATER_ATTEMPT_AT = 100;
constexpr int WATER_FLOOD_ODDS = 7;  // 1 in 7n per neighbour, n the water cells of the last frame
constexpr int CHOC_READY_AFTER = 200;
constexpr int CHOC_GROW_ODDS = 400;
constexpr int SPLINTERS = 20;         // dirt flying out of a ground hit
constexpr int FIXED_SPLINTERS = 30;   // around a broken fixed piece
constexpr int CHAIN_LINKS = 15;       // pairs of link particles of a chain hit
constexpr int WALL_PARTS = 5;

// Glow and dirt colours of each obstacle.
constexpr int COLOUR_WATER = 1;
constexpr int COLOUR_MOSS = 2;
constexpr int COLOUR_SAND = 4;
constexpr int COLOUR_PLAIN = 7;  // also ice, wood, stone and chains
constexpr int COLOUR_CHOC = 8;
constexpr int COLOUR_LINK = 9;

int waterCount = 0;  // water cells of the last spreadGround pass

// What the dump writes of the obstacles: the sound queue at the top, the rest in its own object, with
// the board's queue of sand, wood and stone beside it.
const StateField OBSTACLE_SOUND_FIELDS[] = {{"pendingSounds", pendingSounds, 0, PENDING_SOUNDS - 1}};
const StateField OBSTACLE_FIELDS[] = {
    {"waterCells", waterCount},
    {"fixedPieceChanged", fixedPieceChanged},
    {"chainMerelyReduced", chainMerelyReduced},
    {"pendingBoardSoundX", pendingBoardSoundX, 0, 2},
};

// Queues an obstacle sound at board x for the end of the frame.
void queueSound(PendingLevelSound sound, int boardX) { pendingSounds[sound] = boardX + boardOffsetX; }
void queueBoardSound(int which, int boardX) { pendingBoardSoundX[which] = boardX + boardOffsetX; }

// count particles of one kind flying out from a board point at 36, 72, ... degrees, 1..7 fast.
void spray(int boardX, int boardY, int kind, int count) {
  for (int k = 1; k <= count; k++) {
    const double a = (36.0 * k) * std::numbers::pi / 180.0;
    const int speed = pf::rand(1, 7);
    spawnParticle(screenX(boardX), float(boardY), kind, float(std::cos(a) * speed), float(std::sin(a) * speed));
  }
}

// Frees a broken obstacle piece and its place in the cell.
void clearPiece(int piece, int cell) {
  if (validCellSlot(cell) && boardCells[cell].occupant == piece) boardCells[cell].occupant = 0;
  boardPieces[piece].cell = 0;
  freeBoardPiece(piece);
  boardPlayer().piecesCleared++;
}

// One ground layer off a cell. underPiece: the hit comes from a matched piece lying on it.
void hitGroundOf(int cell, bool underPiece) {
  if (!validCellSlot(cell)) return;
  BoardCell& c = boardCells[cell];
  if (!c.active) return;
  PlayerProfile& pl = boardPlayer();
  const float sx = screenX(c.x), sy = float(c.y);
  switch (c.ground) {
    case GROUND_MOSS:
      c.ground = GROUND_SAND;
      queueSound(LEVEL_SOUND_MOSS, c.x);
      spawnParticle(sx, sy, FX_LARGE_GLOW + COLOUR_MOSS, 0, 0);
      spray(c.x, c.y, FX_DIRT + COLOUR_MOSS, SPLINTERS);
      pl.groundCountA++;
      pl.groundCountAll++;
      break;
    case GROUND_SAND:
      c.ground = GROUND_NONE;
      queueSound(LEVEL_SOUND_SAND, c.x);
      queueBoardSound(PENDING_SAND, c.x);
      spawnParticle(sx, sy, FX_LARGE_GLOW + COLOUR_SAND, 0, 0);
      spray(c.x, c.y, FX_DIRT + COLOUR_SAND, SPLINTERS);
      pl.groundCountA++;
      pl.groundCountAll++;
      break;
    case GROUND_WATER:
      c.ground = GROUND_NONE;
      if (!underPiece) c.waterTimer = 0;
      queueSound(LEVEL_SOUND_WATER, c.x);
      spawnParticle(sx, sy, FX_LARGE_GLOW + COLOUR_WATER, 0, 0);
      spawnWaterSplash(int(sx), c.y);
      pl.groundCountAll++;
      pl.groundCountB++;
      break;
    case GROUND_CHOCOLATE:
      c.ground = GROUND_NONE;
      queueSound(LEVEL_SOUND_CHOCOLATE, c.x);
      spawnParticle(sx, sy, FX_LARGE_GLOW + COLOUR_CHOC, 0, 0);
      spray(c.x, c.y, FX_DIRT + COLOUR_CHOC, SPLINTERS);
      if (underPiece) pl.groundCountC++;
      else pl.groundCountAll++;
      pl.groundCountB++;
      break;
    case GROUND_PLAIN_HIT:
      c.ground = GROUND_NONE;
      queueSound(LEVEL_SOUND_MOSS, c.x);
      spawnParticle(sx, sy, FX_LARGE_GLOW + COLOUR_PLAIN, 0, 0);
      spray(c.x, c.y, FX_DIRT + COLOUR_PLAIN, SPLINTERS);
      pl.groundCountA++;
      pl.groundCountAll++;
      break;
    default:
      break;
  }
}

bool isWater(const BoardCell& c) { return c.active && c.ground == GROUND_WATER; }

// A neighbour that water may flood: a collectable always; otherwise bare ground without ice or wood.
bool floodable(const BoardCell& c) {
  const int kind = validPieceSlot(c.occupant) ? boardPieces[c.occupant].kind : 0;
  if (isCollectable(kind)) return true;
  return c.ground == GROUND_NONE && kind != KIND_ICE && kind != KIND_WOOD;
}

void flood(int cell) {
  BoardCell& c = boardCells[cell];
  c.ground = GROUND_WATER;
  c.waterTimer = 1;
  playSfx(SFX_MATCH3_WATERAPPEAR, screenX(c.x));
  spawnParticle(screenX(c.x) + 3, float(c.y + 30), FX_WATER_SPLASH, pf::rand(-100, 100) * 0.02f,
                pf::rand(-100, 100) * 0.02f);
}

void growWater(int n) {
  static const int DX[4] = {-CELL_SIZE, CELL_SIZE, 0, 0};
  static const int DY[4] = {0, 0, -CELL_SIZE, CELL_SIZE};
  const int odds = WATER_FLOOD_ODDS * std::max(1, n);
  for (int i = 1; i <= MAX_BOARD_CELLS; i++) {
    BoardCell& c = boardCells[i];
    if (!isWater(c)) continue;
    waterCount++;
    c.waterTimer++;
    if (c.waterTimer < WATER_FOUNTAIN_UNTIL)
      spawnParticle(screenX(c.x), float(c.y), FX_FALLING_GLOW + 1, pf::rand(-100, 100) * 0.02f,
                    pf::rand(-180, 20) * 0.02f);
    if (c.waterTimer < WATER_ATTEMPT_AT) continue;
    c.waterTimer = WATER_FOUNTAIN_UNTIL;
    for (int d = 0; d < 4; d++) {
      const int nb = cellAt(c.x + DX[d], c.y + DY[d]);
      if (!nb || !floodable(boardCells[nb])) continue;
      if (pf::rand(1, odds) == 1) flood(nb);
    }
  }
}

void growChocolate() {
  for (int i = 1; i <= MAX_BOARD_CELLS; i++) {
    BoardCell& c = boardCells[i];
    if (!c.active || c.ground != GROUND_CHOCOLATE) continue;
    c.chocTimer++;
    if (c.chocTimer <= CHOC_READY_AFTER || pf::rand(1, CHOC_GROW_ODDS) != 1) continue;
    const int below = cellAt(c.x, c.y + CELL_SIZE);
    // A cell that once held chocolate keeps its timer, so it is never covered a second time.
    if (!below || boardCells[below].chocTimer >= 1) continue;
    BoardCell& b = boardCells[below];
    b.ground = GROUND_CHOCOLATE;
    b.chocTimer = 1;
    spawnOilSplash(int(screenX(b.x)), b.y);
    playSfx(SFX_MATCH3_CHOCAPPEAR, screenX(b.x));
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// [SECTION] Ground
// ---------------------------------------------------------------------------------------------------
void hitGround(int cell) { hitGroundOf(cell, false); }

void hitGroundUnderPiece(int piece) {
  if (!validPieceSlot(piece) || boardPieces[piece].kind == 0) return;
  hitGroundOf(cellOfPiece(piece), true);
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Fixed pieces
// ---------------------------------------------------------------------------------------------------
bool wallsTurnAway(int piece, int fromX, int fromY) {
  if (!validPieceSlot(piece)) return false;
  BoardPiece& p = boardPieces[piece];
  const bool facing[5] = {false, fromY < p.y, fromX > p.x, fromY > p.y, fromX < p.x};
  bool turned = false;
  for (int side = WALL_TOP; side <= WALL_LEFT; side++) {
    if (!p.walls[side] || !facing[side]) continue;
    p.wallWobble[side] = 1;
    playSfx(SFX_MATCH3_SIDEFAIL, screenX(p.x));
    turned = true;
  }
  return turned;
}

int hitFixedPiece(int piece, int source) {
  fixedPieceChanged = 0;
  if (!validPieceSlot(piece)) return 0;
  BoardPiece& p = boardPieces[piece];
  if (!isObstaclePiece(p.kind)) return 0;
  const int cell = cellOfPiece(piece);
  if (!cell || boardCells[cell].fixedKind <= 0) return 0;
  BoardCell& c = boardCells[cell];

  // The wall test compares the source with the obstacle's cell; a strike (-1) ignores walls.
  if (source >= 0 && validPieceSlot(source) && wallsTurnAway(piece, boardPieces[source].x, boardPieces[source].y))
    return 1;

  for (int side = WALL_TOP; side <= WALL_LEFT; side++)
    if (p.walls[side]) removeWall(piece, side);

  const int x = p.x, y = p.y;
  auto splinters = [&] {
    spawnParticle(screenX(x), float(y), FX_LARGE_GLOW + COLOUR_PLAIN, 0, 0);
    spray(x, y, FX_DIRT + COLOUR_PLAIN, FIXED_SPLINTERS);
  };
  switch (c.fixedKind) {
    case FIXED_ICE:
      queueSound(LEVEL_SOUND_ICE, x);
      c.fixedKind = FIXED_NONE;
      splinters();
      clearPiece(piece, cell);
      break;
    case FIXED_WOOD:
      queueSound(LEVEL_SOUND_WOOD, x);
      queueBoardSound(PENDING_WOOD, x);
      woodDestroyed++;
      c.fixedKind = FIXED_NONE;
      splinters();
      clearPiece(piece, cell);
      break;
    case FIXED_STONE_3:
    case FIXED_STONE_2:
      queueSound(LEVEL_SOUND_STONE, x);
      queueBoardSound(PENDING_STONE, x);
      c.fixedKind = c.fixedKind == FIXED_STONE_3 ? FIXED_STONE_2 : FIXED_STONE_1;
      p.kind = c.fixedKind == FIXED_STONE_2 ? KIND_STONE_2 : KIND_STONE_1;
      splinters();
      fixedPieceChanged = 1;
      break;
    case FIXED_STONE_1:
      queueSound(LEVEL_SOUND_STONE, x);
      queueBoardSound(PENDING_STONE, x);
      c.fixedKind = FIXED_NONE;
      splinters();
      clearPiece(piece, cell);
      fixedPieceChanged = 1;
      break;
    default:
      pf::print("hitFixedPiece: unknown fixed kind " + std::to_string(c.fixedKind));
      break;
  }
  return 0;
}

void removeWall(int piece, int side) {
  if (!validPieceSlot(piece) || side < WALL_TOP || side > WALL_LEFT) return;
  BoardPiece& p = boardPieces[piece];
  p.walls[side] = 0;
  const float x = screenX(p.x), y = float(p.y);
  playSfx(SFX_MATCH3_SIDE, x);
  // Five splinters along the broken side, 18 apart from its start.
  for (int k = 0; k < WALL_PARTS; k++) {
    const float along = -18.0f + 18.0f * k;
    switch (side) {
      case WALL_TOP: spawnParticle(x + along, y - 36, FX_WOOD_PART, 0, 0); break;
      case WALL_RIGHT: spawnParticle(x + 36, y + along, FX_WOOD_PART, 0, 0); break;
      case WALL_BOTTOM: spawnParticle(x + along, y + 36, FX_WOOD_PART, 0, 0); break;
      default: spawnParticle(x - 36, y + along, FX_WOOD_PART, 0, 0); break;
    }
  }
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Chains
// ---------------------------------------------------------------------------------------------------
void hitChain(int piece) {
  if (!validPieceSlot(piece)) return;
  BoardPiece& p = boardPieces[piece];
  if (p.kind == 0 || p.chain <= 0) return;
  p.chainHitFrame = frameCounter;
  queueSound(LEVEL_SOUND_CHAIN, p.x);
  chainMerelyReduced = 0;
  if (p.chain == 3) {
    p.chain = 2;
    chainMerelyReduced = 1;
  } else {
    p.chain = 0;
  }

  const float x = screenX(p.x), y = float(p.y);
  spawnParticle(x, y, FX_LARGE_GLOW + COLOUR_PLAIN, 0, 0);
  for (int k = 1; k <= CHAIN_LINKS; k++) {
    const double a = (36.0 * k) * std::numbers::pi / 180.0;
    const int speed = pf::rand(1, 7);
    const float vx = float(std::cos(a) * speed), vy = float(std::sin(a) * speed);
    spawnParticle(x, y, FX_DIRT + COLOUR_CHOC, vx, vy);
    spawnParticle(x, y, FX_DIRT + COLOUR_LINK, vx, vy);
  }
  if (p.kind >= 1 && p.kind <= KIND_LAST_IMAGE) spawnParticle(x, y, FX_PIECE_POP + p.kind, 0, 0);
  playSfx(SFX_MATCH3_CHAIN, x);

  // The piece goes with its last chain.
  if (p.chain == 0) clearPiece(piece, cellOfPiece(piece));
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Growth
// ---------------------------------------------------------------------------------------------------
void spreadGround() {
  if (!levelInPlay() || levelFrame <= SPREAD_FROM_FRAME) return;
  const int n = waterCount;
  waterCount = 0;
  growWater(n);
  growChocolate();
}

int waterCellsCounted() { return waterCount; }

// ---------------------------------------------------------------------------------------------------
// [SECTION] Dump
// ---------------------------------------------------------------------------------------------------
void dumpObstacles(JsonWriter& j) {
  j.fields(OBSTACLE_SOUND_FIELDS);
  j.beginObject("obstacles");
  j.fields(OBSTACLE_FIELDS);
  j.endObject();
}
