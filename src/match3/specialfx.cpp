// Palmora match-three specials: the particles that carry them across the board. Their rules run in
// the effect pass (particles.h); each is handed in with setEffectRule.
//
// [SECTION] Rockets        FX_ROCKET
// [SECTION] Shocks         FX_SHOCK_START, FX_SHOCK, drawShockCentres
// [SECTION] Colour smasher FX_SMASHED_PIECE, FX_COLOUR_SMASHER, FX_LIGHTNING
// [SECTION] Collectables   FX_COLLECTIBLE_FLIGHT
// [SECTION] Registration   registerSpecialEffects
//
// Positions are canvas units (board x + boardOffsetX), except the shock, which keeps board x and adds
// the offset when it draws, so a shock stays on its cell while the board slides.
//
// A shock, step by step (the origin spawned by the shock start on the start's second step):
//   age 1     drawn; age 2: spreads into the neighbour cells in its direction (all four at the origin)
//   age 1..35 fades in to full; 36..39 fades out; age 40: strikes its cell and ends
// so a neighbour is entered two steps after its predecessor and struck 40 steps after that.
// A rocket flies 30 + Rand(1, 40) steps on a swinging path, homes in over its last ten steps, blows up
// and strikes its cell.
//
// A smashed piece and the smasher leave the board only if their slot still holds what was
// marked. A match or a blast may take the piece during the delay, and its slot may be handed to a new
// piece that must not vanish in its place.
#include <algorithm>
#include <cmath>

#include "core/frame.h"
#include "effects/particles.h"
#include "match3/board.h"
#include "match3/specials.h"
#include "platform/platform.h"
#include "player/profile.h"
#include "present/sound.h"
#include "present/sprites.h"

namespace {

constexpr int ROCKET_GLOW_COLOUR = 7;
constexpr int SHOCK_SPREAD_AGE = 2;
constexpr int SHOCK_STRIKE_AGE = 39;   // strikes once older than this
constexpr int SHOCK_START_LIFE = 139;
constexpr int SHOCK_FRAMES = 11;       // the laser strip has 12 frames; the shock cycles through 11
constexpr int SHOCK_CENTRE_FRAMES = 25;
constexpr int HEADING_UP = 1, HEADING_DOWN = 2, HEADING_LEFT = 3, HEADING_RIGHT = 4;

bool liveCell(int c) {
  return validCellSlot(c) && boardCells[c].active != 0 && boardCells[c].active != -1 && boardCells[c].active != 999;
}

// ===================================================================================================
// [SECTION] Rockets
// ===================================================================================================
void rocketRule(int i, float /*base*/) {
  Particle& r = particles[i];
  rocketIdleFlag = 0;
  const int q = r.target;
  if (!validCellSlot(q)) {
    r.kind = 0;
    return;
  }
  r.age++;
  float tx = screenX(boardCells[q].x), ty = float(boardCells[q].y);
  if (r.age == 1) {
    r.duration = 30 + pf::rand(1, 40);
    r.vx = (tx - r.x) / float(r.duration);
    r.vy = (ty - r.y) / float(r.duration);
    r.kind = FX_ROCKET + ROCKET_GLOW_COLOUR;
  }
  const float w = 30 * pf::sin(3.6f * float(i % 3 + 1) * float(r.age));
  r.x += r.vx;
  r.y += r.vy;
  if (r.age > r.duration - 10) {
    // The board may have slid: home in on where the cell is now.
    tx = screenX(boardCells[q].x);
    ty = float(boardCells[q].y);
    r.x -= (r.x - tx) * 0.1f;
    r.y -= (r.y - ty) * 0.1f;
  }
  const float dx = r.x + pf::cos(3.6f * float(r.age)) * w, dy = r.y + pf::sin(3.6f * float(r.age)) * w;
  spawnParticle(dx, dy, r.kind + (FX_ROCKET_SPARK - FX_ROCKET), 0, 0);
  drawSpriteRotScaled(glowBallImage(r.kind - FX_ROCKET), dx, dy, 0, 0.6f + 0.1f * float(pf::rand(0, 8)),
                      0.6f + 0.1f * float(pf::rand(0, 8)), 0);
  if (r.age < r.duration) return;
  r.kind = 0;
  spawnParticle(tx, ty, FX_ROCKET_BLAST, 0, 0);
  strikeCell(q, STRIKE_BY_ROCKET);
}

// ===================================================================================================
// [SECTION] Shocks
// ===================================================================================================
void shockStartRule(int i, float /*base*/) {
  Particle& s = particles[i];
  const int q = s.target;
  if (!validCellSlot(q)) {
    s.kind = 0;
    return;
  }
  if (s.age == 1) {
    s.x = screenX(boardCells[q].x);
    s.y = float(boardCells[q].y);
    playSfx(SFX_MATCH3_LASER_START, s.x);
    const int n = spawnParticle(float(boardCells[q].x), float(boardCells[q].y), FX_SHOCK, 0, 0);
    if (n > 0) {
      particles[n].target = q;
      particles[n].heading = 0;
    }
  }
  s.age++;
  if (s.age > SHOCK_START_LIFE) s.kind = 0;
}

// A shock entering cell j in direction h, unless the piece there has a wall facing it: that wall
// wobbles instead.
void spreadShock(int j, int heading, int facingWall) {
  const int d = boardCells[j].occupant;
  if (validPieceSlot(d) && boardPieces[d].kind != 0 && boardPieces[d].walls[facingWall]) {
    boardPieces[d].wallWobble[facingWall] = 1;
    return;
  }
  const int n = spawnParticle(float(boardCells[j].x), float(boardCells[j].y), FX_SHOCK, 0, 0);
  if (n > 0) {
    particles[n].target = j;
    particles[n].heading = float(heading);
  }
}

void shockRule(int i, float /*base*/) {
  Particle& s = particles[i];
  const int q = s.target;
  if (!validCellSlot(q)) {
    s.kind = 0;
    return;
  }
  const BoardCell& cell = boardCells[q];
  const int h = int(s.heading);
  // A live shock keeps the shock trophy's flag down and fades in and out over its life.
  shockIdleFlag = 0;
  s.age++;
  setAlphaClamped(s.age < 36 ? 0.2f * float(s.age) : float(40 - s.age) * 0.2f);
  // A stone cell swallows the shock: it is struck but shows no beam and sends nothing on.
  const bool open = cell.fixedKind < FIXED_STONE_1;
  if (open && h > 0) {
    static const float ROTATION[5] = {0, 0, 180, 90, 270};
    drawSpriteFrameRotScaled(effectImages.laser, s.x + float(boardOffsetX), s.y, (s.age / 2) % SHOCK_FRAMES,
                             pf::imageFrames(effectImages.laser), ROTATION[std::clamp(h, 1, 4)], 0.7f, 0.7f);
  }
  // The shock carries on to the next cell in each of its headings.
  if (open && s.age == SHOCK_SPREAD_AGE) {
    for (int j = 1; j <= MAX_BOARD_CELLS; j++) {
      if (!liveCell(j)) continue;
      const BoardCell& n = boardCells[j];
      if ((h == 0 || h == HEADING_UP) && n.x == cell.x && cell.y == n.y + CELL_SIZE) spreadShock(j, HEADING_UP, WALL_BOTTOM);
      if ((h == 0 || h == HEADING_DOWN) && n.x == cell.x && n.y == cell.y + CELL_SIZE) spreadShock(j, HEADING_DOWN, WALL_TOP);
      if ((h == 0 || h == HEADING_LEFT) && n.y == cell.y && cell.x == n.x + CELL_SIZE) spreadShock(j, HEADING_LEFT, WALL_RIGHT);
      if ((h == 0 || h == HEADING_RIGHT) && n.y == cell.y && n.x == cell.x + CELL_SIZE) spreadShock(j, HEADING_RIGHT, WALL_LEFT);
    }
  }
  // A few bubbles rise from the cell.
  if (pf::rand(1, 8) == 1) spawnGlowBubbles(screenX(cell.x), float(cell.y), 1, 9);
  // The shock strikes its cell and is gone.
  if (s.age > SHOCK_STRIKE_AGE) {
    s.kind = 0;
    strikeCell(q, STRIKE_BY_SHOCK);
  }
}

// ===================================================================================================
// [SECTION] Colour smasher
// ===================================================================================================
void smashedPieceRule(int i, float /*base*/) {
  Particle& s = particles[i];
  const int k = s.colour;
  s.age++;
  if (s.age <= 0) return;
  if (s.age <= 36) {
    pf::setBlend(pf::BLEND_ADD);
    setAlphaClamped(std::min(0.025f * float(s.age), 0.5f));
    const float sc = 1 + 0.002f * float(s.age);
    drawSpriteRotScaled(pieceImage(k), s.x, s.y, 0, sc, sc, 0);
    drawSpriteRotScaled(pieceImage(k), s.x, s.y, 0, sc, sc, 0);
  }
  if (s.age == 36) {
    static const int BURST[7] = {0, 7, 9, 1, 4, 2, 5};
    playSfx(SFX_MATCH3_COLORSMASHER, s.x);
    burstParticles(int(s.x), int(s.y), k >= 1 && k <= 6 ? BURST[k] : 0);
  }
  // The piece goes only if it is still the one marked: a match may have taken it meanwhile.
  if (s.age == 37 && validPieceSlot(s.target) && boardPieces[s.target].kind == k && k != 0) {
    boardPlayer().piecesCleared++;
    boardPieces[s.target].kind = 0;
  }
  if (s.age > 59) s.kind = 0;
}

void colourSmasherRule(int i, float /*base*/) {
  Particle& s = particles[i];
  if (frameCounter % 2 == 1) s.age++;
  if (s.age > 0) {
    pf::setBlend(pf::BLEND_ADD);
    setAlphaClamped(0.05f * float(s.age));
    const float sc = 1 + 0.004f * float(s.age);
    drawSpriteRotScaled(pieceImage(KIND_COLOUR_SMASHER), s.x, s.y, 0, sc, sc, 0);
    drawSpriteRotScaled(pieceImage(KIND_COLOUR_SMASHER), s.x, s.y, 0, sc, sc, 0);
  }
  if (s.age <= 31) return;
  spawnParticle(s.x, s.y, FX_PIECE_BLOOM + KIND_COLOUR_SMASHER, 0, 0);
  if (validPieceSlot(s.target) && boardPieces[s.target].kind == KIND_COLOUR_SMASHER) {
    boardPlayer().piecesCleared++;
    boardPieces[s.target].kind = 0;
  }
  s.kind = 0;
}

void lightningRule(int i, float /*base*/) {
  Particle& s = particles[i];
  s.age++;
  const float length = float(distanceBetween(s.x, s.y, s.vx, s.vy)) * 0.004446f;
  const float width = 0.01f * float(pf::rand(-100, 100));
  drawSpriteFrameRotScaled(effectImages.blitz, s.x, s.y, pf::rand(0, 2), 3, angleBetween(s.x, s.y, s.vx, s.vy),
                           length, width);
  if (s.age > 32) s.kind = 0;
}

// ===================================================================================================
// [SECTION] Collectables
// ===================================================================================================
void collectibleFlightRule(int i, float base) {
  Particle& s = particles[i];
  const int m = s.kind - FX_COLLECTIBLE_FLIGHT;
  s.age++;
  if (s.age == 1) {
    s.vx = 0.01f * s.x;
    s.vy = 0.01f * s.y;
  }
  s.x -= s.vx;
  s.y -= s.vy;
  const float a = 1.8f * float(s.age);
  const float r = 150 * pf::sin(a);
  const float phi = 2 * float(s.age) + 180 * float(i % 2);
  const float dx = s.x + pf::cos(phi) * r, dy = s.y + pf::sin(phi) * r;
  const float sc = s.age <= 50 ? 1 + 0.5f * pf::sin(a) : 0.7f + 0.8f * pf::sin(a);
  setAlphaClamped(base);
  drawSpriteRotScaled(pieceImage(s.kind - 2088), dx, dy, 3.6f * float(s.age), sc, sc, 0);
  if ((s.age == 2 || s.age == 100) && !gamePaused()) {
    static const int BURST[5] = {0, 4, 3, 2, 1};
    burstParticles(int(s.x), int(s.y), m >= 1 && m <= 4 ? BURST[m] : 0);
    playSfx(s.age == 2 ? SFX_PEARLADD : SFX_MATCH3_PUADD, s.x);
  }
  if (s.age <= 99) return;
  s.kind = 0;
  // Every collectible's stage is capped at 0 in this game, so the entry stays where it is.
  if (m >= 1 && m <= PROFILE_EFFECT_KINDS) {
    int& stage = boardPlayer().effectStage[m];
    stage = std::min(stage + 1, 0);
  }
}

}  // namespace

// ===================================================================================================
// [SECTION] Shock centres
// ===================================================================================================
void drawShockCentres() {
  const float alpha = pf::getAlpha();
  for (int i = 1; i <= MAX_PARTICLES; i++) {
    const Particle& s = particles[i];
    if (s.kind != FX_SHOCK || s.heading > 0 || s.age / 2 >= SHOCK_CENTRE_FRAMES || s.age < 0) continue;
    drawSpriteFrame(effectImages.laserCentre, s.x + float(boardOffsetX), s.y, s.age / 2,
                    pf::imageFrames(effectImages.laserCentre));
  }
  setAlphaClamped(alpha);
  pf::setBlend(pf::BLEND_ALPHA);
}

// ===================================================================================================
// [SECTION] Registration
// ===================================================================================================
void registerSpecialEffects() {
  static bool done = false;
  if (done) return;
  done = true;
  setEffectRule(ROW_ROCKET, rocketRule);
  setEffectRule(ROW_SHOCK_START, shockStartRule);
  setEffectRule(ROW_SHOCK, shockRule);
  setEffectRule(ROW_SMASHED_PIECE, smashedPieceRule);
  setEffectRule(ROW_COLOUR_SMASHER, colourSmasherRule);
  setEffectRule(ROW_LIGHTNING, lightningRule);
  setEffectRule(ROW_COLLECTIBLE_FLIGHT, collectibleFlightRule);
}
