// Palmora particle pools: tables, spawning, the effect pass with the rules of the simple kinds, and
// the glow bubbles.
//
// [SECTION] Tables and the kind rows   (effectRowOf, clearParticles, clearGlowBubbles)
// [SECTION] Images                     (loadEffectImages, loadLevelEffectImages, glowBallImage ...)
// [SECTION] Spawning                   (spawnParticle, burstParticles, spawnOilSplash, ...)
// [SECTION] Rules of the simple kinds  (one static routine per row)
// [SECTION] The effect pass            (setEffectRule, runEffectPass)
// [SECTION] Glow bubbles               (spawnGlowBubble, spawnGlowBubbles, drawGlowBubbles)
// [SECTION] Dump                       (dumpParticles)
//
// Everything is frame-locked: one call of runEffectPass is one step of every particle, whatever the
// machine's speed. Angles are degrees throughout; pf::sin and pf::cos take degrees.
#include "effects/particles.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/frame.h"
#include "core/display.h"
#include "core/dump.h"
#include "present/sprites.h"

// ===================================================================================================
// [SECTION] Tables and the kind rows
// ===================================================================================================
Particle particles[MAX_PARTICLES + 1];
GlowBubble glowBubbles[MAX_GLOW_BUBBLES + 1];
int glowsInFlight = 0;

// What the dump writes of a particle and a bubble; a member missing here stops the build.
constexpr RecordField PARTICLE_FIELDS[] = {
    RECORD_FIELD(Particle, kind),        RECORD_FIELD(Particle, x),           RECORD_FIELD(Particle, y),
    RECORD_FIELD(Particle, vx),          RECORD_FIELD(Particle, vy),          RECORD_FIELD(Particle, age),
    RECORD_FIELD(Particle, spin),        RECORD_FIELD(Particle, heading),     RECORD_FIELD(Particle, prevX),
    RECORD_FIELD(Particle, prevY),       RECORD_FIELD(Particle, colour),      RECORD_FIELD(Particle, target),
    RECORD_FIELD(Particle, customer),    RECORD_FIELD(Particle, requestSlot), RECORD_FIELD(Particle, duration),
    RECORD_FIELD(Particle, resultValue), RECORD_FIELD(Particle, resultSlot),
    byHand(RECORD_FIELD(Particle, orbitX)), byHand(RECORD_FIELD(Particle, orbitY)),  // shots only
};
static_assert(recordBytes(PARTICLE_FIELDS) == sizeof(Particle));
constexpr RecordField GLOW_BUBBLE_FIELDS[] = {
    RECORD_FIELD(GlowBubble, image), RECORD_FIELD(GlowBubble, x),    RECORD_FIELD(GlowBubble, y),
    RECORD_FIELD(GlowBubble, size),  RECORD_FIELD(GlowBubble, life), RECORD_FIELD(GlowBubble, age),
};
static_assert(recordBytes(GLOW_BUBBLE_FIELDS) == sizeof(GlowBubble));
static const StateField PARTICLE_POOL_FIELDS[] = {{"glowsInFlight", glowsInFlight}};

// The order is the order of the tests; the ranges do not overlap, but keeping the order means a
// future overlapping range behaves as the table says.
const EffectRowRange EFFECT_ROW_RANGES[EFFECT_ROWS] = {
    {0, -1},             // ROW_NONE
    {100, 149},          // falling glow
    {200, 299},          // fading glow
    {300, 399},          // large glow
    {839, 839},          // oil drop
    {40100, 40100},      // water drop
    {840, 849},          // star spark
    {968, 968},          // water splash
    {1000, 1099},        // dirt
    {1300, 1399},        // glow pulse
    {2100, 2200},        // collectible flight
    {10001, 10099},      // piece pop
    {10101, 10199},      // piece bloom
    {10401, 10499},      // customer glow
    {41200, 41299},      // colour pof
    {41100, 41199},      // colour trail
    {10577, 10577},      // bomb blast
    {11060, 11069},      // confetti
    {40004, 40004},      // shock start
    {40005, 40005},      // shock
    {42000, 42199},      // coin
    {40200, 40200},      // big blast
    {40400, 40499},      // rocket
    {40500, 40599},      // rocket spark
    {40600, 40600},      // rocket launch
    {40601, 40601},      // rocket blast
    {40800, 40800},      // smashed piece
    {40801, 40801},      // colour smasher
    {50000, 50000},      // wood part
    {50010, 50010},      // lightning
    {15100, 15199},      // time-management delivery
    {15200, 15299},      // time-management trail
    {15300, 15300},      // time-management shot
};

int effectRowOf(int kind) {
  for (int row = 1; row < EFFECT_ROWS; row++)
    if (kind >= EFFECT_ROW_RANGES[row].first && kind <= EFFECT_ROW_RANGES[row].last) return row;
  return ROW_NONE;
}

void clearParticles() {
  for (int i = 1; i <= MAX_PARTICLES; i++) particles[i].kind = 0;
}

void clearGlowBubbles() {
  for (int i = 1; i <= MAX_GLOW_BUBBLES; i++) glowBubbles[i].image = 0;
}

// ===================================================================================================
// [SECTION] Images
// ===================================================================================================
EffectImages effectImages;

static const pf::Image NO_IMAGE;

// Families draw image 1 for a parameter above 9, and nothing for 0.
static const pf::Image& familyImage(const pf::Image* family, int c) {
  if (c <= 0) return NO_IMAGE;
  return family[c > 9 ? 1 : c];
}

const pf::Image& glowBallImage(int c) { return familyImage(effectImages.glowBall, c); }
const pf::Image& softGlowImage(int c) { return familyImage(effectImages.softGlow, c); }
const pf::Image& dirtImage(int c) { return familyImage(effectImages.dirt, c); }

const pf::Image& pieceImage(int k) {
  if (k < 1 || k > EFFECT_PIECE_KINDS) return NO_IMAGE;
  return effectImages.piece[k];
}

// Every effect is drawn around its centre, whatever the automatic handle setting is at the moment.
static pf::Image loadCentred(const std::string& path) {
  pf::Image image = loadImageChecked("data/" + path);
  pf::midHandleImage(image);
  return image;
}

static pf::Image loadStripCentred(const std::string& path, int width, int height, int count) {
  pf::Image image = loadAnimImageChecked("data/" + path, width, height, count);
  pf::midHandleImage(image);
  return image;
}

void loadEffectImages() {
  EffectImages& im = effectImages;
  for (int n = 1; n <= 9; n++) {
    const std::string num = std::to_string(n);
    im.glowBall[n] = loadCentred("effects/glb" + num + ".png");
    im.softGlow[n] = loadCentred("effects/glo" + num + ".png");
    im.dirt[n] = loadCentred("effects/dirt" + num + ".png");
    im.star[n] = loadCentred("effects/star" + num + ".png");
    im.confetti[n] = loadCentred("effects\\konfetti" + num + ".png");
  }
  im.sparkle = loadCentred("effects/sparkle.png");
  im.oilSplat = loadCentred("effects/oilsplat.png");
  im.orangeSplat = loadCentred("effects/orangesplat.png");
  im.waterSplat = loadCentred("effects/watersplat.png");
  im.glower2 = loadCentred("effects/glower2.png");
  im.bigStar = loadCentred("effects/star.png");
  im.coin = loadCentred("game/coin.png");
  for (int n = 1; n <= 3; n++)
    im.woodPart[n] = loadCentred("effects/sidewoodpart" + std::to_string(n) + ".png");
  static const int COIN_LABEL_VALUES[10] = {0, 1, 2, 3, 5, 10, 20, 25, 30, 50};
  for (int n = 1; n <= 9; n++)
    im.coinLabel[n] = loadCentred("texts\\n" + std::to_string(COIN_LABEL_VALUES[n]) + ".png");
  // The same files the board draws its pieces from; pops and blooms must look like the piece that
  // just left the board.
  for (int k = 1; k <= EFFECT_PIECE_KINDS; k++)
    im.piece[k] = loadCentred("match3/item1-" + std::to_string(k) + ".png");
}

// The strips are the bulk of the effects' memory (some 30 MB decoded) and no screen before a level
// draws them. They decode beside the game while the level fades in: none is drawn before the
// player's first move, and the level's first frame does not wait for them.
void loadEffectStrips() {
  EffectImages& im = effectImages;
  auto strip = [](pf::Image& slot, const std::string& path, int width, int height, int count) {
    if (slot) return;
    slot = loadAnimImageBesideChecked("data/" + path, width, height, count);
    pf::midHandleImage(slot);
  };
  strip(im.pofHit, "effects/pofhit.png", 90, 90, 32);
  strip(im.pofTrace, "effects/poftrace.png", 64, 64, 32);
  strip(im.water, "effects/water.png", 80, 120, 44);
  strip(im.laserCentre, "effects/laser-center2.png", 350, 300, 25);
  strip(im.laser, "effects/laser.png", 128, 128, 12);
  strip(im.bossKill, "effects/bosskill.png", 150, 150, 36);
  if (!im.blitz) {
    strip(im.blitz, "effects/blitz.png", 256, 256, 3);
    // The bolt is stretched from the smasher towards its piece, so it hangs from its left edge.
    pf::setImageHandle(im.blitz, 0, 128);
  }
  strip(im.rocketStart, "effects/rocketstart.png", 256, 256, 32);
  strip(im.rocketExplosion, "effects/rocketexplosion.png", 256, 256, 32);
}

void loadLevelEffectImages() {
  effectImages.bombExplosion = loadStripCentred("effects/bombexplosion.png", 256, 256, 64);
  // "effects/fireball-explosion.png" belongs to this set too, but no effect draws it: decoded it
  // would be four megabytes kept for nothing, so it stays on disk.
}

void releaseLevelEffectImages() {
  EffectImages& im = effectImages;
  im.bombExplosion.reset();
  im.fireballExplosion.reset();
  for (pf::Image* strip : {&im.pofHit, &im.pofTrace, &im.water, &im.laserCentre, &im.laser, &im.bossKill,
                           &im.blitz, &im.rocketStart, &im.rocketExplosion})
    strip->reset();
}

// ===================================================================================================
// [SECTION] Spawning
// ===================================================================================================
int spawnParticle(float x, float y, int kind, float vx, float vy) {
  if (kind == FX_NONE) return 0;
  // Slot 1000 is taken whether or not it is free: a full table sacrifices its last particle rather
  // than the newest one.
  int i = 1;
  while (i < MAX_PARTICLES && particles[i].kind != 0) i++;
  Particle& p = particles[i];
  p.kind = kind;
  p.x = x;
  p.y = y;
  p.vx = vx;
  p.vy = vy;
  p.age = 0;
  p.target = 0;
  p.customer = 0;
  p.requestSlot = 0;
  p.resultValue = 0;
  p.resultSlot = 0;
  p.spin = pf::rand(1, 360);
  // Glows start part-way through their life so a burst does not fade out in one beat.
  if (kind < 200) p.age = pf::rand(0, 50);
  return i;
}

void burstParticles(int x, int y, int c) {
  for (int n = 1; n <= 5; n++) {
    int dx = pf::rand(-20, 20);
    int dy = pf::rand(-20, 6);
    spawnParticle(float(x + dx), float(y + dy), FX_STAR_SPARK + c, 0.3f * float(dx), 0.3f * float(dy));
  }
  for (int n = 1; n <= 20; n++) {
    int dx = pf::rand(-20, 20);
    int dy = pf::rand(-20, 6);
    spawnParticle(float(x + dx), float(y + dy), FX_FALLING_GLOW + c, 0.3f * float(dx), 0.3f * float(dy));
  }
}

// Glows of one colour that drift with the splash, then drops that fly out on their own heading.
static void splash(int x, int y, int glowColour, int glows, int dropKind, int drops) {
  for (int n = 1; n <= glows; n++) {
    int dx = pf::rand(-20, 20);
    int dy = pf::rand(-20, 10);
    spawnParticle(float(x + dx), float(y + dy), FX_FALLING_GLOW + glowColour, 0.1f * float(dx),
                  0.1f * float(dy));
  }
  for (int n = 1; n <= drops; n++) {
    int dx = pf::rand(-20, 20);
    int dy = pf::rand(-20, 10);
    spawnParticle(float(x + dx), float(y + dy), dropKind, 0, 0);
  }
}

void spawnOilSplash(int x, int y) { splash(x, y, 8, 20, FX_OIL_DROP, 5); }

void spawnWaterSplash(int x, int y) { splash(x, y, 3, 5, FX_WATER_DROP, 15); }

// ===================================================================================================
// [SECTION] Rules of the simple kinds
// ===================================================================================================
// Each rule steps particle i and draws it; "dies at age > n" frees the slot after the drawing of that
// step. The pass restores the drawing state after every rule, so the rules only set what they need.

static float jitter(float j) { return float(pf::rand(-10, 10)) * j; }

// The scale of a growing or shrinking particle, snapped so the sprite spans a whole number of window
// pixels: particles of one size then share one resampled copy in the compositor, where free sizes
// would resample every draw anew. The change is below half a pixel.
static float snapScale(const pf::Image& image, float s) {
  int w = pf::imageWidth(image);
  float perUnit = pf::virtualWidth() > 0 ? float(pf::pictureWidth()) / float(pf::virtualWidth()) : 0;
  if (w <= 0 || perUnit <= 0 || s <= 0) return s;
  float pixels = std::round(float(w) * s * perUnit);
  return pixels < 1 ? s : pixels / (float(w) * perUnit);
}

static void drawSnapped(const pf::Image& image, float x, float y, float s) {
  s = snapScale(image, s);
  drawSpriteRotScaled(image, x, y, 0, s, s, 0);
}

// Ages by n, and with a chance of 3 in 10 by n once more.
static void ageBy(Particle& p, int n) {
  p.age += n;
  if (pf::rand(1, 10) < 4) p.age += n;
}

// An angle that grows with the frame count, kept small so the sine stays exact however long the
// game has run.
static float frameAngle(long long factor) {
  return float((static_cast<long long>(frameCounter) * factor) % 360);
}

static void ruleFallingGlow(int i, float base) {
  Particle& p = particles[i];
  ageBy(p, 2);
  p.vy += 0.3f;
  p.x += p.vx + jitter(0.05f);
  p.y += p.vy + jitter(0.05f);
  setAlphaClamped(p.age > 4 ? base * 0.3f : base * (0.2f * float(p.age)) * 0.3f);
  float s = (1 - 0.01f * float(p.age)) * 1.2f;
  drawSnapped(glowBallImage(p.kind - FX_FALLING_GLOW), p.x, p.y, s);
  if (p.age > 99) p.kind = 0;
}

// Fading and large glows stand still and shrink over 25 steps.
static void softGlowStep(int i, float base, int family, float size) {
  Particle& p = particles[i];
  p.age += 4;
  setAlphaClamped(base);
  float s = (1 - 0.01f * float(p.age)) * size;
  drawSnapped(softGlowImage(p.kind - family), p.x, p.y, s);
  if (p.age > 99) p.kind = 0;
}

static void ruleFadingGlow(int i, float base) { softGlowStep(i, base, FX_FADING_GLOW, 0.9f); }
static void ruleLargeGlow(int i, float base) { softGlowStep(i, base, FX_LARGE_GLOW, 1.5f); }

// A drop flies out at 6 units a step on a heading that bends towards straight down (450 degrees).
static void dropStep(int i, float base, const pf::Image& image, float size, float wobble) {
  Particle& p = particles[i];
  if (p.age == 1) p.spin = pf::rand(-180, 180) + 450;
  p.spin = int(float(p.spin) - float(p.spin - 450) * 0.05f);
  p.vx = 6 * pf::cos(float(p.spin));
  p.vy = 6 * pf::sin(float(p.spin));
  p.x += p.vx;
  p.y += p.vy;
  p.age += 1;
  float s = size + wobble * pf::sin(0.5f * float(i));
  setAlphaClamped(p.age < 26 ? base : base * std::max(0.0f, float(50 - p.age) * 0.04f));
  drawSpriteRotScaled(image, p.x, p.y, float(p.spin), s, s, 0);
  if (p.age > 50) p.kind = 0;
}

static void ruleOilDrop(int i, float base) {
  dropStep(i, base, effectImages.oilSplat, 0.75f, 0.25f);
}
static void ruleWaterDrop(int i, float base) {
  dropStep(i, base, effectImages.waterSplat, 0.5f, 0.125f);
}

// Sparks fall until they leave the bottom of the canvas; odd slots are stars, even slots glows.
static void ruleStarSpark(int i, float base) {
  Particle& p = particles[i];
  const int c = p.kind - FX_STAR_SPARK;
  p.x += p.vx;
  p.y += p.vy;
  p.vy += 0.3f;
  setAlphaClamped(base);
  float r = frameAngle(i % 20 + 20);
  float s = 0.5f + 0.4f * pf::sin(float((55LL * i) % 360));
  const pf::Image& image = i % 2 == 1 ? familyImage(effectImages.star, c) : glowBallImage(c);
  drawSpriteRotScaled(image, p.x, p.y, r, s, s, 0);
  if (p.y > float(screenHeight + 20)) p.kind = 0;
}

static void ruleWaterSplash(int i, float base) {
  Particle& p = particles[i];
  p.age += 1;
  setAlphaClamped(base);
  drawSpriteFrame(effectImages.water, p.x - 5, p.y - 15, p.age / 2, 44);
  if (p.age > 88) p.kind = 0;
}

static void ruleDirt(int i, float base) {
  Particle& p = particles[i];
  ageBy(p, 1);
  p.vx *= 0.95f;
  p.vy += 0.23f;
  p.x += p.vx + jitter(0.05f);
  p.y += p.vy + jitter(0.05f);
  setAlphaClamped(base * 0.7f);
  float r = float(((static_cast<long long>(i) + p.age) * (i % 4 + 4)) % 360);
  float s = 1 - 0.01f * float(p.age);
  drawSpriteRotScaled(dirtImage(p.kind - FX_DIRT), p.x, p.y, r, s, s, 0);
  if (p.age > 99) p.kind = 0;
}

static void ruleGlowPulse(int i, float base) {
  Particle& p = particles[i];
  p.age += 1;
  setAlphaClamped(base * 0.7f);
  float s = 1.2f * pf::sin(9.0f * float(p.age));
  drawSnapped(softGlowImage(p.kind - FX_GLOW_PULSE), p.x, p.y, s);
  if (p.age > 19) p.kind = 0;
}

// A removed piece shrinks away in ten steps.
static void rulePiecePop(int i, float base) {
  Particle& p = particles[i];
  p.age += 1;
  setAlphaClamped(base);
  float s = (1 - 0.1f * float(p.age)) * 0.7f;
  drawSnapped(pieceImage(p.kind - FX_PIECE_POP), p.x, p.y, s);
  if (p.age > 9) p.kind = 0;
}

// A piece that blooms out and fades; its alpha ignores the pass's base on purpose.
static void rulePieceBloom(int i, float /*base*/) {
  Particle& p = particles[i];
  p.age += 1;
  setAlphaClamped(1 - 0.05f * float(p.age));
  float s = (1 + 0.1f * float(p.age)) * 0.7f;
  drawSnapped(pieceImage(p.kind - FX_PIECE_BLOOM), p.x, p.y, s);
  if (p.age > 19) p.kind = 0;
}

static void ruleBombBlast(int i, float base) {
  Particle& p = particles[i];
  p.age += 1;
  setAlphaClamped(base);
  drawSpriteFrameRotScaled(effectImages.bombExplosion, p.x - 70, p.y + 25, p.age - 1, 64, 0, 2, 2);
  if (p.age > 63) p.kind = 0;
}

// Confetti flips as it turns (the horizontal scale runs through the sine) and drifts down slowly.
static void ruleConfetti(int i, float /*base*/) {
  Particle& p = particles[i];
  ageBy(p, 2);
  p.vx *= 0.95f;
  p.vy *= 0.95f;
  p.vy += 0.3f + 0.01f * float(i % 10);
  p.x += p.vx;
  p.y += p.vy;
  float sx = pf::sin(frameAngle(i % 10 + 10));
  float r = frameAngle(i % 20 + 10);
  setAlphaClamped(p.age > 4 ? 1.0f : 0.2f * float(p.age));
  drawSpriteRotScaled(effectImages.confetti[i % 4 + 1], p.x, p.y, r, sx, 1, 0);
  if (p.age > 599) p.kind = 0;
}

// ===================================================================================================
// [SECTION] The effect pass
// ===================================================================================================
// Rows stepped here; the other rows are handed in by the subsystems they act on.
static const EffectRule BUILT_IN_RULES[EFFECT_ROWS] = {
    nullptr,          ruleFallingGlow, ruleFadingGlow, ruleLargeGlow,  ruleOilDrop,
    ruleWaterDrop,    ruleStarSpark,   ruleWaterSplash, ruleDirt,      ruleGlowPulse,
    nullptr,          rulePiecePop,    rulePieceBloom, nullptr,        nullptr,
    nullptr,          ruleBombBlast,   ruleConfetti,   nullptr,        nullptr,
    nullptr,          nullptr,         nullptr,        nullptr,        nullptr,
    nullptr,          nullptr,         nullptr,        nullptr,        nullptr,
    nullptr,          nullptr,         nullptr,
};

static EffectRule handedInRules[EFFECT_ROWS] = {};

void setEffectRule(int row, EffectRule rule) {
  if (row <= ROW_NONE || row >= EFFECT_ROWS || BUILT_IN_RULES[row]) {
    pf::print("setEffectRule: row " + std::to_string(row) + " cannot take a rule");
    return;
  }
  handedInRules[row] = rule;
}

void runEffectPass() {
  const float base = pf::getAlpha();
  int red, green, blue;
  pf::getColor(red, green, blue);
  glowsInFlight = 0;
  // A particle that a rule spawns into a higher slot is met later in this same loop and takes its
  // first step in this pass; one spawned into a lower slot waits for the next pass.
  for (int i = 1; i <= MAX_PARTICLES; i++) {
    const int kind = particles[i].kind;
    if (kind == 0) continue;
    const int row = effectRowOf(kind);
    EffectRule rule = BUILT_IN_RULES[row] ? BUILT_IN_RULES[row] : handedInRules[row];
    if (!rule) continue;
    rule(i, base);
    pf::setAlpha(base);
    pf::setRotation(0);
    pf::setScale(1, 1);
    pf::setBlend(pf::BLEND_ALPHA);
    pf::setColor(red, green, blue);
  }
  pf::setAlpha(base);
  pf::setBlend(pf::BLEND_ALPHA);
}

// ===================================================================================================
// [SECTION] Glow bubbles
// ===================================================================================================
void spawnGlowBubble(int x, int y, int maxLife, int image) {
  if (image < 1 || image > 9) return;
  int i = 1;
  while (i < MAX_GLOW_BUBBLES && glowBubbles[i].image != 0) i++;
  // Slot 1000 stays empty even when it is free: a full table refuses the bubble.
  if (i == MAX_GLOW_BUBBLES) return;
  GlowBubble& b = glowBubbles[i];
  b.image = image;
  b.x = float(x);
  b.y = float(y);
  b.size = pf::rand(10, 30);
  b.life = pf::rand(int(0.3f * float(maxLife)), maxLife);
  b.age = 0;
}

void spawnGlowBubbles(float x, float y, int count, int image) {
  for (int n = 1; n <= count; n++) spawnGlowBubble(int(x), int(y), 200, image);
}

// Each bubble is a faint streak under a ball; both fade in over 10 steps and out over the last 50.
void drawGlowBubbles(float alpha) {
  pf::setBlend(pf::BLEND_ADD);
  for (int i = 1; i <= MAX_GLOW_BUBBLES; i++) {
    GlowBubble& b = glowBubbles[i];
    if (b.image == 0) continue;
    float f = 1;
    if (b.life < 50) f = 0.02f * float(b.life);
    if (b.age < 10) f = 0.1f * float(b.age);
    const float size = float(b.size);
    const float q = alpha * size * 0.033f * f;
    const float g = f * size * 0.033f * 0.2f;
    const pf::Image& image = glowBallImage(b.image);
    setAlphaClamped(0.1f * q);
    float streakRotation = float(pf::rand(1, 180));
    float streakLength = g * 10 * float(pf::rand(1, 100)) * 0.01f;
    drawSpriteRotScaled(image, b.x, b.y, streakRotation, g, streakLength, 0);
    setAlphaClamped(q);
    drawSnapped(image, b.x, b.y, g);
    b.x += 0.01f * pf::sin(float((static_cast<long long>(frameCounter) + 33LL * i) % 360)) * size;
    b.y -= std::max(0.002f * float(b.life), 0.05f) * 0.05f * size;
    if (b.y < -40) {
      b.image = 0;
      continue;
    }
    b.life -= 1;
    if (b.life < 1) {
      b.image = 0;
      continue;
    }
    b.age += 1;
  }
  setAlphaClamped(alpha);
  pf::setBlend(pf::BLEND_ALPHA);
}

// ===================================================================================================
// [SECTION] Dump
// ===================================================================================================
void dumpParticles(JsonWriter& j) {
  j.beginArray("particles");
  for (int i = 1; i <= MAX_PARTICLES; i++) {
    const Particle& p = particles[i];
    if (p.kind == 0) continue;
    j.beginObject(nullptr);
    j.field("slot", i);
    j.record(PARTICLE_FIELDS, p);
    if (effectRowOf(p.kind) == ROW_TM_SHOT) {
      j.table("orbitX", p.orbitX, 1, PARTICLE_ORBITS);
      j.table("orbitY", p.orbitY, 1, PARTICLE_ORBITS);
    }
    j.endObject();
  }
  j.endArray();
  j.beginArray("glowBubbles");
  for (int i = 1; i <= MAX_GLOW_BUBBLES; i++) {
    const GlowBubble& b = glowBubbles[i];
    if (b.image == 0) continue;
    j.beginObject(nullptr);
    j.field("slot", i);
    j.record(GLOW_BUBBLE_FIELDS, b);
    j.endObject();
  }
  j.endArray();
  j.fields(PARTICLE_POOL_FIELDS);
}
