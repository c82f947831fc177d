// The zombies of a zombie level, aiming and firing, and the effect rules of the flying treats and
// the shot. See timemgmt.h.
//
// [SECTION] Table and releases
// [SECTION] Stepping, aiming and drawing
// [SECTION] Effect rules (treat delivery, trail, shot)
#include <algorithm>
#include <cmath>
#include <string>

#include "core/frame.h"
#include "core/display.h"
#include "core/dump.h"
#include "core/settings.h"
#include "effects/catalogue.h"
#include "effects/coins.h"
#include "effects/particles.h"
#include "player/profile.h"
#include "present/fonts.h"
#include "present/sound.h"
#include "present/sprites.h"
#include "present/texts.h"
#include "timemgmt/timemgmt.h"
#include "widgets/focus.h"

TmZombie tmZombies[TM_MAX_ZOMBIES + 1];
int tmLaneCount[TM_LANES + 1];
int tmAlive = 0;
int tmShotInFlight = 0, tmShotCount = 0;
int tmShotColours[TM_MAX_SLOTS + 1];

// What the dump writes of the zombies; a member missing from the zombie's list stops the build. The
// order is written by hand, as long as it is, and x beside walked.
static const StateField TM_ZOMBIE_STATE_FIELDS[] = {
    {"tmLaneCount", tmLaneCount, 1, TM_LANES},
    {"tmAlive", tmAlive},
    {"tmShotInFlight", tmShotInFlight},
    {"tmShotCount", tmShotCount},
    {"tmShotColours", tmShotColours, 1, TM_MAX_SLOTS},
};
constexpr RecordField TM_ZOMBIE_FIELDS[] = {
    RECORD_FIELD(TmZombie, image),        RECORD_FIELD(TmZombie, walked),
    RECORD_FIELD(TmZombie, lane),         RECORD_FIELD(TmZombie, laneY),
    RECORD_FIELD(TmZombie, speed),        RECORD_FIELD(TmZombie, stridePeriod),
    RECORD_FIELD(TmZombie, tick),         RECORD_FIELD(TmZombie, orderLength),
    byHand(RECORD_FIELD(TmZombie, order)), RECORD_FIELD(TmZombie, attackFrames),
    RECORD_FIELD(TmZombie, shake),        RECORD_FIELD(TmZombie, breakFrames),
};
static_assert(recordBytes(TM_ZOMBIE_FIELDS) == sizeof(TmZombie));

namespace {

constexpr float STRIDE_SPEED = 6;
constexpr float BROKEN_THROUGH_SPEED = 2;
constexpr int AIM_RADIUS = 150;

float sinDeg(float degrees) { return std::sin(degrees * float(M_PI) / 180.0f); }
float cosDeg(float degrees) { return std::cos(degrees * float(M_PI) / 180.0f); }


// Strides slow down harder on narrower canvases, so a zombie needs about as long to cross.
float strideDeceleration() { return 0.2f * (1 + float(1920 - screenWidth) * 0.0005208f); }

}  // namespace

// ---------------------------------------------------------------------------------------------------
// [SECTION] Table and releases
// ---------------------------------------------------------------------------------------------------
float tmZombieX(const TmZombie& z) { return float(screenWidth) - z.walked; }
int tmLaneY(int lane) { return screenCenterY + 300 * lane - 528; }

void removeTmZombie(int z) {
  if (z >= 1 && z <= TM_MAX_ZOMBIES) tmZombies[z].image = 0;
}

void removeAllTmZombies() {
  for (int z = 1; z <= TM_MAX_ZOMBIES; z++) tmZombies[z] = TmZombie{};
  for (int& c : tmLaneCount) c = 0;
  tmAlive = 0;
}

namespace {

int freeZombieSlot() {
  for (int z = 1; z < TM_MAX_ZOMBIES; z++)
    if (tmZombies[z].image == 0) return z;
  return 0;
}

void placeZombie(TmZombie& t, int lane) {
  if (tmLaneCount[lane] < 0) tmLaneCount[lane] = 0;
  tmLaneCount[lane]++;
  t.lane = lane;
  t.laneY = tmLaneY(lane);
  t.walked = -100;
  t.speed = STRIDE_SPEED;
  t.tick = 0;
  t.attackFrames = 0;
  t.shake = 0;
  t.breakFrames = 0;
}

}  // namespace

int releaseTmZombie() {
  const int z = freeZombieSlot();
  if (z == 0) return 0;
  // One zombie per lane: with fewer than three alive a free lane exists, but a lane count that
  // drifted (a zombie cleared without its count) must not hang the game, so the draw is bounded
  // and falls back to the emptiest lane.
  int lane = 0;
  for (int tries = 0; tries < 64 && lane == 0; tries++) {
    int a = pf::rand(1, TM_LANES);
    if (tmLaneCount[a] <= 0) lane = a;
  }
  if (lane == 0) {
    lane = 1;
    for (int a = 2; a <= TM_LANES; a++)
      if (tmLaneCount[a] < tmLaneCount[lane]) lane = a;
  }
  TmZombie& t = tmZombies[z];
  t = TmZombie{};
  t.image = pf::rand(1, TM_ZOMBIE_LOOKS);
  placeZombie(t, lane);
  t.stridePeriod = pf::rand(40, 100);
  t.orderLength = std::clamp(pf::rand(tmMinOrder, tmMaxOrder), 1, TM_MAX_SLOTS);
  for (int j = 1; j <= t.orderLength; j++) t.order[j] = pf::rand(1, std::max(1, tmItemTypes));
  return z;
}

int releaseTutorialZombie() {
  const int z = freeZombieSlot();
  if (z == 0) return 0;
  TmZombie& t = tmZombies[z];
  t = TmZombie{};
  t.image = 1;
  placeZombie(t, 2);
  t.stridePeriod = 100;
  // The order the help walks the player through: treats 2, 1, 3.
  t.orderLength = std::min(3, tmSlotCount);
  const int order[4] = {0, 2, 1, 3};
  for (int j = 1; j <= t.orderLength; j++) t.order[j] = std::min(order[j], std::max(1, tmItemTypes));
  return z;
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Stepping, aiming and drawing
// ---------------------------------------------------------------------------------------------------
namespace {

bool orderMatchesCannon(const TmZombie& t) {
  if (t.orderLength != tmLoaded) return false;
  for (int i = 1; i <= tmLoaded && i <= TM_MAX_SLOTS; i++)
    if (t.order[i] != tmSlots[i]) return false;
  return true;
}

void fireAt(int z) {
  tmShotInFlight = 1;
  int k = spawnParticle(float(tmCannonX), float(tmCannonY), FX_TM_SHOT, 0, 0);
  if (k > 0) particles[k].target = z;
  tmShotCount = tmLoaded;
  for (int j = 1; j <= TM_MAX_SLOTS; j++) {
    tmShotColours[j] = j <= tmSlotCount ? tmSlots[j] : 0;
    tmSlots[j] = 0;
  }
  tmLoaded = 0;
  playSfx(SFX_TM_FIRE, float(mouseX));
  tmFirstShotFired = 1;
}

void stepZombie(int z) {
  TmZombie& t = tmZombies[z];
  float ox = 0, oy = 0;
  float x = tmZombieX(t);
  if (t.attackFrames > 0) {
    if (t.shake > 0) t.shake--;
    if (t.shake == 0 && pf::rand(1, 100) == 1) t.shake = pf::rand(30, 50);
    t.attackFrames++;
    t.speed = t.breakFrames > 0 ? BROKEN_THROUGH_SPEED : (x - float(tmRopeX + 100)) * 0.1f;
    ox = 0.1f * float(t.shake) * sinDeg(50.0f * float(t.shake));
    oy = 0.05f * float(t.shake) * cosDeg(50.0f * float(t.shake));
    if (t.breakFrames == 0 && t.attackFrames > 199) t.breakFrames = 1;
    if (t.breakFrames > 0) {
      t.breakFrames++;
      if (levelEndTimer == 0 && t.breakFrames > 49) {
        levelEndTimer = 1;
        levelEndKind = 1;
      }
    }
  } else if (tmInputEnabled == 1) {
    const float m = strideDeceleration();
    if (t.speed > m) t.speed -= m;
    if (t.stridePeriod > 0 && t.tick % t.stridePeriod == 0) {
      t.speed = tmHelpFrame >= 1 && x < float(screenWidth - 200) ? 0 : STRIDE_SPEED;
      int groan = pf::rand(1, 10);
      if (groan == 1) playSfx(SFX_TM_ZOMBIE1, x);
      if (groan == 2) playSfx(SFX_TM_ZOMBIE2, x);
    }
  }
  if (tmInputEnabled == 1) t.walked += t.speed;
  x = tmZombieX(t);
  const float y = float(t.laneY);
  if (t.attackFrames == 0 && x < float(tmRopeX + 60)) {
    t.attackFrames = 1;
    t.shake = 40;
    playSfx(SFX_TM_ATTACK, x);
  }
  t.tick++;

  bool aimed = false;
  // Each zombie on the field is a place for the focus; confirm fires at it as a click does.
  const int focus = tmInputEnabled == 1 ? focusTarget("zombie " + std::to_string(z), x, y, 60, 80, 1) : FOCUS_OFF;
  const bool ready = tmInputEnabled == 1 && tmShotInFlight == 0 && levelEndTimer == 0 && orderMatchesCannon(t);
  if (ready) {
    const int dx = int(float(mouseX) - x), dy = int(float(mouseY) - y);
    aimed = int(std::sqrt(float(dx * dx + dy * dy))) < AIM_RADIUS;
  }
  if (aimed || (ready && focus != FOCUS_OFF && focusShown)) {
    drawSprite(tmImages.target, x + ox, y + oy);
    if ((aimed && mouseHitLeft == 1) || focus == FOCUS_PRESSED) fireAt(z);
  }

  int r, g, b;
  pf::getColor(r, g, b);
  if (t.attackFrames > 0) {
    if (levelEndTimer == 0 && pf::rand(1, 100) == 1) playSfx(SFX_TM_ATTACK, x);
    const float pulse = 0.5f + 0.5f * cosDeg(10.0f * float(t.attackFrames));
    pf::setColor(r, int(float(g) * pulse), int(float(b) * pulse));
  }
  if (t.image >= 1 && t.image <= TM_ZOMBIE_LOOKS) drawSprite(tmImages.zombie[t.image], x + ox, y + oy);
  pf::setColor(r, g, b);
  if (t.orderLength >= 1 && t.orderLength <= TM_ZOMBIE_LOOKS) drawSprite(tmImages.bubble[t.orderLength], x, y + 110);
  const int n = std::clamp(t.orderLength, 0, TM_MAX_SLOTS);
  for (int j = 1; j <= n; j++)
    if (t.order[j] >= 1 && t.order[j] <= TM_ITEM_TYPES)
      drawSpriteRotScaled(tmImages.item[t.order[j]], x + float(60 * j - 30 * n - 30), y + 108, 0, 0.82f, 0.82f, 0);
  if (tmHelpFrame >= 1) {
    const float h = float(30 * n - 30);
    drawText("1", x + h - 120, y + 150, ALIGN_CENTER, 9);
    drawText("2", x + h - 60, y + 150, ALIGN_CENTER, 9);
    drawText("3", x + h, y + 150, ALIGN_CENTER, 9);
    tmHelpTargetX = int(x);
    tmHelpTargetY = int(y);
  }
}

}  // namespace

void updateTmZombies() {
  tmAlive = 0;
  for (int z = 1; z <= TM_MAX_ZOMBIES; z++) {
    if (tmZombies[z].image <= 0) continue;
    stepZombie(z);
    tmAlive++;
  }
  PlayerProfile* p = currentProfile();
  if (!p) return;
  // A level that teaches sends its first zombies alone, with time to load and fire at each, then
  // two at a time, and only then the three lanes' worth.
  const int maxAlive = p->tmCounter < tmWarmUp ? 1 : p->tmCounter < 2 * tmWarmUp ? 2 : TM_MAX_ALIVE;
  if (p->tmFlag == 1 && tmAlive < maxAlive && p->tmCounter < tmZombiesTotal && levelEndTimer == 0) {
    if (releaseTmZombie() > 0) p->tmCounter++;
  }
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Effect rules
// ---------------------------------------------------------------------------------------------------
namespace {

void drawTinted(const pf::Image& strip, float x, float y, int frame, float rotation, float sx, float sy, int colour) {
  applyEffectTint(tmTintOf(colour));
  drawSpriteFrameRotScaled(strip, x, y, frame, pf::imageFrames(strip), rotation, sx, sy);
}

// A treat flying from its source to its slot; it fills the slot when it arrives, ten steps on.
void deliveryRule(int i, float baseAlpha) {
  Particle& p = particles[i];
  const int c = p.kind - FX_TM_DELIVERY;
  p.age += 1;
  p.duration = 10;
  p.x += p.vx;
  p.y += p.vy;
  const float a = angleBetween(p.x, p.y, p.prevX, p.prevY);
  p.prevX = p.x;
  p.prevY = p.y;
  int trail = spawnParticle(p.x, p.y, p.kind + 100, 0, 0);
  if (trail > 0) particles[trail].heading = a + 90;
  setAlphaClamped(baseAlpha);
  const float sx = 0.6f + 0.1f * float(pf::rand(0, 8)), sy = 0.6f + 0.1f * float(pf::rand(0, 8));
  drawTinted(effectImages.pofTrace, p.x, p.y, 0, 0, sx, sy, c);
  if (p.age >= 10) {
    if (p.resultSlot >= 1 && p.resultSlot <= TM_MAX_SLOTS) tmSlots[p.resultSlot] = p.resultValue;
    p.kind = 0;
  }
}

void trailRule(int i, float /*baseAlpha*/) {
  Particle& p = particles[i];
  const int c = p.kind - FX_TM_TRAIL;
  p.age += 1;
  setAlphaClamped(p.age < 23 ? 1.0f : float(32 - p.age) * 0.1f);
  p.x += 0.01f * float(pf::rand(-100, 100));
  p.y += 0.01f * float(pf::rand(-100, 100));
  pf::setBlend(pf::BLEND_ADD);
  drawTinted(effectImages.pofTrace, p.x, p.y, p.age - 1, p.heading, 0.7f, 2, c);
  if (p.age > 31) p.kind = 0;
}

// The treats fired together swing round the shot in widening and closing circles on their way.
void shotRule(int i, float /*baseAlpha*/) {
  Particle& p = particles[i];
  const int a = p.target;
  const bool targetAlive = a >= 1 && a <= TM_MAX_ZOMBIES && tmZombies[a].image > 0;
  // The zombie keeps moving: its point is read anew each step (kept where it was if it has gone).
  if (targetAlive) {
    p.orbitX[0] = float(int(tmZombieX(tmZombies[a])));
    p.orbitY[0] = float(tmZombies[a].laneY);
  }
  const float tx = p.orbitX[0], ty = p.orbitY[0];
  if (p.age == 0) {
    if (!targetAlive) {
      tmShotInFlight = 0;
      p.kind = 0;
      return;
    }
    // The flight is planned on the first step: about one step per 20 units of distance.
    p.duration = std::max(1, int(float(int(std::fabs(p.x - tx))) * 0.05f));
    const float q = float(10000 / p.duration) * 0.0001f;
    p.vx = q * (tx - p.x);
    p.vy = q * (ty - p.y);
  }
  if (p.age < p.duration - 5) {
    p.x += p.vx;
    p.y += p.vy;
  } else {
    p.x -= (p.x - tx) * 0.2f;
    p.y -= (p.y - ty) * 0.2f;
  }
  p.age += 1;
  pf::setBlend(pf::BLEND_ADD);
  const int duration = std::max(1, p.duration);
  const float r = 50 * sinDeg(float(p.age) * float(720000 / duration) * 0.001f);
  for (int k = 1; k <= std::clamp(tmShotCount, 0, TM_MAX_SLOTS); k++) {
    const float bx = p.x + cosDeg(float(k * p.age)) * r, by = p.y + sinDeg(float(k * p.age)) * r;
    int r0, g0, b0;
    pf::getColor(r0, g0, b0);
    applyEffectTint(tmTintOf(tmShotColours[k]));
    drawSprite(glowBallImage(7), bx, by);
    pf::setColor(r0, g0, b0);
    const float heading = angleBetween(bx, by, p.orbitX[k], p.orbitY[k]);
    p.orbitX[k] = bx;
    p.orbitY[k] = by;
    int trail = spawnParticle(bx, by, FX_TM_TRAIL + tmShotColours[k], 0, 0);
    if (trail > 0) particles[trail].heading = heading + 90;
  }
  if (p.age >= p.duration) {
    int blast = spawnParticle(tx, ty, FX_BIG_BLAST, 3, 0);
    (void)blast;
    burstParticles(int(tx), int(ty), 7);
    tmShotInFlight = 0;
    playSfx(SFX_TM_KILLZOMBIE, tx);
    playSfx(SFX_TM_EXPLOSION, tx);
    payCoins(priceValue(6, 1), int(tx), int(ty), 3);
    if (targetAlive) {
      const int lane = tmZombies[a].lane;
      if (lane >= 1 && lane <= TM_LANES) tmLaneCount[lane]--;
      removeTmZombie(a);
    }
    p.kind = 0;
    if (tmHelpFrame >= 1) tmHelpStep = 2;
  }
}

}  // namespace

void registerTmEffects() {
  setEffectRule(ROW_TM_DELIVERY, deliveryRule);
  setEffectRule(ROW_TM_TRAIL, trailRule);
  setEffectRule(ROW_TM_SHOT, shotRule);
}

void dumpTmZombies(JsonWriter& j) {
  j.fields(TM_ZOMBIE_STATE_FIELDS);
  j.beginArray("tmZombies");
  for (int z = 1; z <= TM_MAX_ZOMBIES; z++) {
    const TmZombie& t = tmZombies[z];
    if (t.image == 0) continue;
    j.beginObject(nullptr);
    j.field("slot", z);
    j.record(TM_ZOMBIE_FIELDS, t);
    j.field("x", tmZombieX(t));
    j.table("order", t.order, 1, std::clamp(t.orderLength, 1, TM_MAX_SLOTS));
    j.endObject();
  }
  j.endArray();
}
