// Palmora effect catalogue: tint tables and the rules of the animating kinds. See catalogue.h.
//
// [SECTION] Tints  (glowTintOf, tmTintOf, applyEffectTint)
// [SECTION] Rules  (rocketSparkRule, rocketLaunchRule, rocketBlastRule, bigBlastRule, woodPartRule)
// [SECTION] Start  (registerEffectCatalogue)
//
// Lifetimes, in steps of the effect pass:
//   rocket spark   32 steps, full strength (at half alpha) for 22, then fading over 10
//   rocket launch  32 frames of "effects/rocketstart.png"
//   rocket blast   32 frames of "effects/rocketexplosion.png" at twice the size; the bang sounds on
//                  the second step
//   big blast      36 frames of "effects/bosskill.png", fading over the last 10
//   wood part      until it has fallen 30 units below the canvas
#include "effects/catalogue.h"

#include <algorithm>

#include "core/display.h"
#include "core/frame.h"
#include "effects/coins.h"
#include "effects/particles.h"
#include "present/fonts.h"
#include "present/sound.h"
#include "present/sprites.h"

// ===================================================================================================
// [SECTION] Tints
// ===================================================================================================
EffectTint glowTintOf(int c) {
  switch (c) {
    case 1: return {1, 0, 0};
    case 2: return {0, 1, 0};
    case 3: return {0, 0, 1};
    case 4: return {1, 0.8f, 0};
    case 5: return {0, 0.8f, 1};
    case 6: return {1, 0.5f, 0};
    case 7: return {1, 1, 1};
    case 9: return {1, 0, 1};
    default: return {0, 0, 0};  // 8 and anything else: drawn black
  }
}

EffectTint tmTintOf(int colour) {
  switch (colour) {
    case 1: return {0, 1, 0};
    case 2: return {1, 0.8f, 0};
    case 3: return {1, 0, 0};
    case 4: return {1, 0, 1};
    case 5: return {0, 0.8f, 1};
    case 6: return {1, 0.4f, 0};
    default: return {0, 0, 0};
  }
}

void applyEffectTint(const EffectTint& tint) {
  int r, g, b;
  pf::getColor(r, g, b);
  pf::setColor(int(float(r) * tint.red), int(float(g) * tint.green), int(float(b) * tint.blue));
}

// ===================================================================================================
// [SECTION] Rules
// ===================================================================================================
namespace {

// Strips run their frame counter one past the end on the step they die; drawSpriteFrame skips it.
void drawStripStep(const pf::Image& strip, const Particle& p, float scale) {
  drawSpriteFrameRotScaled(strip, p.x, p.y, p.age - 1, pf::imageFrames(strip), 0, scale, scale);
}

}  // namespace

// Sparks jitter in place and spin, odd slots one way and even slots the other.
void rocketSparkRule(int i, float /*baseAlpha*/) {
  Particle& p = particles[i];
  p.age += 1;
  setAlphaClamped(0.5f * (p.age < 23 ? 1.0f : float(32 - p.age) * 0.1f));
  p.x += 0.01f * float(pf::rand(-100, 100));
  p.y += 0.01f * float(pf::rand(-100, 100));
  float rotation = float((static_cast<long long>(p.age) * (5LL * i + 5)) % 360);
  if (i % 2 == 0) rotation = -rotation;
  const float s = 0.05f * float(i % 10 + 10);
  pf::setBlend(pf::BLEND_ADD);
  drawSpriteRotScaled(effectImages.sparkle, p.x, p.y, rotation, s, s, 0);
  if (p.age > 31) p.kind = 0;
}

void rocketLaunchRule(int i, float /*baseAlpha*/) {
  Particle& p = particles[i];
  p.age += 1;
  setAlphaClamped(1);
  drawStripStep(effectImages.rocketStart, p, 1);
  if (p.age > 31) p.kind = 0;
}

void rocketBlastRule(int i, float /*baseAlpha*/) {
  Particle& p = particles[i];
  // The bang waits one step, so it falls on the frame the blast is first seen at full size.
  if (p.age == 1) playSfx(SFX_MATCH3_ROCKETEXPLOSION, p.x);
  p.age += 1;
  setAlphaClamped(1);
  drawStripStep(effectImages.rocketExplosion, p, 2);
  if (p.age > 31) p.kind = 0;
}

// vx is not a speed here: it is the size the blast is drawn at.
void bigBlastRule(int i, float /*baseAlpha*/) {
  Particle& p = particles[i];
  p.age += 1;
  setAlphaClamped(p.age < 27 ? 1.0f : float(36 - p.age) * 0.1f);
  drawStripStep(effectImages.bossKill, p, p.vx);
  if (p.age > 35) p.kind = 0;
}

// Splinters fly out on a random heading on their first step, then tumble and fall off the canvas.
void woodPartRule(int i, float baseAlpha) {
  Particle& p = particles[i];
  p.age += 1;
  if (p.age == 1) {
    p.vx = 0.05f * float(pf::rand(-100, 100));
    p.vy = 0.05f * float(pf::rand(-100, 100));
  }
  p.vy += 0.3f;
  p.x += p.vx + 0.05f * float(pf::rand(-10, 10));
  p.y += p.vy + 0.05f * float(pf::rand(-10, 10));
  p.spin += 2;
  setAlphaClamped(baseAlpha);
  drawSpriteRotScaled(effectImages.woodPart[i % 3 + 1], p.x, p.y, float(p.spin), 1, 1, 0);
  if (p.y > float(screenHeight + 30)) p.kind = 0;
}

// ===================================================================================================
// [SECTION] Start
// ===================================================================================================
// A glyph of effect text throws a sparkle with a chance of 1 in 60 per frame while it pops in (its
// first 50 frames) and 1 in 400 after, but none while a popup is up or the game stands paused. The
// sparkle is a falling star spark whose colour is the font's variant: a sparkle has to be seen, and
// one that no effect rule steps would sit unseen in the particle table until the next level starts.
void throwGlyphSparkle(float x, float y, int age, int variant) {
  if (!screenIsStill()) return;
  if (pf::rand(1, age < 50 ? 60 : 400) != 1) return;
  int dx = pf::rand(-20, 20);
  int dy = pf::rand(-40, 40);
  spawnParticle(x + float(dx), y + float(dy), FX_STAR_SPARK + variant, 0, 0);
}

void registerEffectCatalogue() {
  setEffectRule(ROW_ROCKET_SPARK, rocketSparkRule);
  setEffectRule(ROW_ROCKET_LAUNCH, rocketLaunchRule);
  setEffectRule(ROW_ROCKET_BLAST, rocketBlastRule);
  setEffectRule(ROW_BIG_BLAST, bigBlastRule);
  setEffectRule(ROW_WOOD_PART, woodPartRule);
  initCoins();
  effectGlyphSparkle = throwGlyphSparkle;
}
