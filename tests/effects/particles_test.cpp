// Particle pools without a picture: slot allocation, the rule of every simple kind step by step,
// bursts and splashes, the rows the pass dispatches on, handed-in rules, glow bubbles and clearing.
// No window is open for most of these, so the drawing calls do nothing and only the logic runs.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <iterator>
#include <map>

#include "app/app.h"
#include "core/display.h"
#include "core/dump.h"
#include "effects/particles.h"
#include "platform/platform.h"

namespace {

constexpr int HELD_KIND = 5;  // a kind no row knows: the pass never touches it

// Every test starts from empty particle and bubble tables, seed 4711, a 1920 x 1080 canvas, frame
// 7 and alpha 1, so random spawn values repeat from run to run.
class Particles : public ::testing::Test {
 protected:
  void SetUp() override {
    clearParticles();
    clearGlowBubbles();
    pf::seedRnd(4711);
    screenWidth = 1920;
    screenHeight = 1080;
    frameCounter = 7;
    pf::setAlpha(1);
  }
  // Handed-in rules are global, so the two rows these tests hand rules to are emptied again;
  // otherwise a later test's passes would still call them.
  void TearDown() override {
    setEffectRule(ROW_CUSTOMER_GLOW, nullptr);
    setEffectRule(ROW_COIN, nullptr);
  }
};

// Passes until the particle in slot frees itself; limit + 1 when it never does.
int stepsUntilFree(int slot, int limit) {
  // Counts from 1, so the result includes the pass that freed the slot; a kind of 0 marks a free
  // slot.
  for (int n = 1; n <= limit; n++) {
    runEffectPass();
    if (particles[slot].kind == 0) return n;
  }
  return limit + 1;
}

// Tallies live particles by kind over slots 1 to MAX_PARTICLES, skipping free slots, so an empty
// table gives an empty map.
std::map<int, int> kindCounts() {
  std::map<int, int> counts;
  for (int i = 1; i <= MAX_PARTICLES; i++)
    if (particles[i].kind) counts[particles[i].kind]++;
  return counts;
}

// Occupies the slots with a kind no row steps, so they stay taken through any number of passes.
void fillSlots(int first, int last) {
  for (int i = first; i <= last; i++) particles[i].kind = HELD_KIND;
}

// ---------------------------------------------------------------------------------------------------
// Slot allocation
// ---------------------------------------------------------------------------------------------------
TEST_F(Particles, SpawnTakesTheLowestFreeSlot) {
  EXPECT_EQ(spawnParticle(1, 1, FX_FADING_GLOW + 1, 0, 0), 1);
  EXPECT_EQ(spawnParticle(2, 2, FX_FADING_GLOW + 2, 0, 0), 2);
  EXPECT_EQ(spawnParticle(3, 3, FX_FADING_GLOW + 3, 0, 0), 3);
  // Zeroing the kind frees slot 2, so the next spawn takes it ahead of the untouched slot 4.
  particles[2].kind = 0;
  EXPECT_EQ(spawnParticle(4, 4, FX_DIRT + 1, 0, 0), 2);
  EXPECT_EQ(spawnParticle(5, 5, FX_DIRT + 1, 0, 0), 4);
}

TEST_F(Particles, SpawnResetsItsFieldsButLeavesTheHomingOnes) {
  Particle& p = particles[1];
  p.target = p.customer = p.requestSlot = p.resultValue = p.resultSlot = 9;
  p.heading = 77;
  p.prevX = 12;
  p.colour = 3;
  p.duration = 40;
  ASSERT_EQ(spawnParticle(10.5f, 20.25f, FX_WATER_SPLASH, 1.5f, -2), 1);
  EXPECT_EQ(p.kind, FX_WATER_SPLASH);
  EXPECT_FLOAT_EQ(p.x, 10.5f);
  EXPECT_FLOAT_EQ(p.y, 20.25f);
  EXPECT_FLOAT_EQ(p.vx, 1.5f);
  EXPECT_FLOAT_EQ(p.vy, -2);
  EXPECT_EQ(p.age, 0);
  EXPECT_EQ(p.target + p.customer + p.requestSlot + p.resultValue + p.resultSlot, 0);
  EXPECT_GE(p.spin, 1);
  EXPECT_LE(p.spin, 360);
  EXPECT_FLOAT_EQ(p.heading, 77);  // the kinds that use these set them themselves
  EXPECT_FLOAT_EQ(p.prevX, 12);
  EXPECT_EQ(p.colour, 3);
  EXPECT_EQ(p.duration, 40);
}

TEST_F(Particles, GlowKindsStartPartWayThroughTheirLife) {
  bool someLater = false;
  // Forty spawns, each expected to get a head start from 0 to 50; with the fixed seed the draws
  // repeat, and at least one must be above 0.
  for (int n = 0; n < 40; n++) {
    int slot = spawnParticle(0, 0, FX_FALLING_GLOW + 1, 0, 0);
    EXPECT_GE(particles[slot].age, 0);
    EXPECT_LE(particles[slot].age, 50);
    someLater |= particles[slot].age > 0;
    // 200 is no longer a glow kind for this purpose
    EXPECT_EQ(particles[spawnParticle(0, 0, FX_FADING_GLOW, 0, 0)].age, 0);
  }
  EXPECT_TRUE(someLater);
}

TEST_F(Particles, KindNoneCreatesNothing) {
  spawnParticle(1, 1, FX_DIRT + 2, 0, 0);
  particles[2].x = 0;  // a free slot keeps what its last particle left there
  // FX_NONE returns slot 0 and writes nothing, so the free slot 2 keeps its x of 0 instead of
  // taking 5.
  EXPECT_EQ(spawnParticle(5, 5, FX_NONE, 1, 1), 0);
  EXPECT_EQ(kindCounts(), (std::map<int, int>{{FX_DIRT + 2, 1}}));
  EXPECT_FLOAT_EQ(particles[2].x, 0);
}

TEST_F(Particles, AFullTableGivesEveryNewParticleTheOverflowSlot) {
  // With slots 1 to 999 held, each new spawn lands in slot 1000 and overwrites the particle
  // already there, so the second spawn's x of 2 is what remains.
  fillSlots(1, 999);
  EXPECT_EQ(spawnParticle(1, 1, FX_DIRT + 1, 0, 0), 1000);
  EXPECT_EQ(spawnParticle(2, 2, FX_PIECE_POP + 3, 0, 0), 1000);
  EXPECT_EQ(particles[1000].kind, FX_PIECE_POP + 3);  // the first of the two is lost
  EXPECT_FLOAT_EQ(particles[1000].x, 2);
}

// ---------------------------------------------------------------------------------------------------
// The rows the pass dispatches on
// ---------------------------------------------------------------------------------------------------
TEST_F(Particles, RangeEndsAreExact) {
  // Pairs on each side of a row's bounds: for example 99 has no row, 100 and 149 are falling
  // glows, and 150 again has none.
  const struct { int kind, row; } cases[] = {
      {99, ROW_NONE},        {100, ROW_FALLING_GLOW},  {149, ROW_FALLING_GLOW}, {150, ROW_NONE},
      {839, ROW_OIL_DROP},   {840, ROW_STAR_SPARK},    {849, ROW_STAR_SPARK},   {853, ROW_NONE},
      {2100, ROW_COLLECTIBLE_FLIGHT}, {2200, ROW_COLLECTIBLE_FLIGHT}, {2201, ROW_NONE},
      {10000, ROW_NONE},     {10001, ROW_PIECE_POP},   {10099, ROW_PIECE_POP},  {10100, ROW_NONE},
      {10101, ROW_PIECE_BLOOM}, {10400, ROW_NONE},     {10401, ROW_CUSTOMER_GLOW},
      {41100, ROW_COLOUR_TRAIL}, {41299, ROW_COLOUR_POF}, {10577, ROW_BOMB_BLAST},
      {11069, ROW_CONFETTI}, {11070, ROW_NONE},        {40100, ROW_WATER_DROP}, {42199, ROW_COIN},
      {42200, ROW_NONE},     {40601, ROW_ROCKET_BLAST}, {50010, ROW_LIGHTNING}, {15300, ROW_TM_SHOT},
      {FX_NONE, ROW_NONE},   {3, ROW_NONE},            {-100, ROW_NONE},
  };
  for (const auto& c : cases) EXPECT_EQ(effectRowOf(c.kind), c.row) << "kind " << c.kind;
}

TEST_F(Particles, KindsWithoutARuleHoldTheirSlotUntilTheTableIsCleared) {
  // No row at all, and rows whose rule no subsystem has handed in yet.
  const int kinds[] = {3, 853, 10000, 10100, 2201, FX_CUSTOMER_GLOW + 2, FX_COIN + 5, FX_SHOCK};
  int ages[std::size(kinds) + 1] = {};
  for (int kind : kinds) {
    // The table is empty, so the eight kinds take slots 1 to 8 in order, which the checks below
    // rely on.
    int slot = spawnParticle(100, 200, kind, 3, 4);
    // Keeps the age as spawned, so the check after 300 passes proves it never changed, whatever
    // start it was given.
    ages[slot] = particles[slot].age;
  }
  for (int n = 0; n < 300; n++) runEffectPass();
  for (int slot = 1; slot <= int(std::size(kinds)); slot++) {
    EXPECT_EQ(particles[slot].kind, kinds[slot - 1]);
    EXPECT_EQ(particles[slot].age, ages[slot]);
    EXPECT_FLOAT_EQ(particles[slot].x, 100);
  }
  clearParticles();
  EXPECT_TRUE(kindCounts().empty());
}

// ---------------------------------------------------------------------------------------------------
// The simple kinds: how long they live, and whether they stay put
// ---------------------------------------------------------------------------------------------------
struct LifeCase {
  const char* name;
  int kind;
  int minSteps, maxSteps;  // passes until the particle frees itself
  bool moves;
};

class SimpleKindLife : public Particles, public ::testing::WithParamInterface<LifeCase> {};

TEST_P(SimpleKindLife, LivesItsStepsAndFreesItsSlot) {
  const LifeCase& c = GetParam();
  // A star spark at rest moves before gravity adds 0.3, so after n passes it sits at 1000 + 0.15 *
  // n * (n - 1): 1097.5 after 26 and 1105.3 after 27, past 1080 + 20.
  const float y = c.kind == FX_STAR_SPARK + 5 ? 1000.0f : 300.0f;
  int slot = spawnParticle(500, y, c.kind, 0, 0);
  particles[slot].age = 0;  // the random head start of the glows would blur the count
  runEffectPass();
  runEffectPass();
  EXPECT_NE(particles[slot].kind, 0) << "gone after two steps";
  const bool moved = particles[slot].x != 500 || particles[slot].y != y;
  EXPECT_EQ(moved, c.moves);
  // Adds the two passes already run; a particle that never frees itself gives 1003, above every
  // maxSteps.
  int steps = 2 + stepsUntilFree(slot, 1000);
  EXPECT_GE(steps, c.minSteps);
  EXPECT_LE(steps, c.maxSteps);
}

// FadingGlow's 25 passes match its age rising by 4 a pass, seen in
// RowsSteppedHereCannotBeReplaced: 4 * 25 = 100 is the first value past 99. Each case's name
// becomes its test name.
INSTANTIATE_TEST_SUITE_P(
    Kinds, SimpleKindLife,
    ::testing::Values(
        // +2 a step, +4 with a chance of 3 in 10, until the age passes 99
        LifeCase{"FallingGlow", FX_FALLING_GLOW + 1, 25, 50, true},
        LifeCase{"FadingGlow", FX_FADING_GLOW + 4, 25, 25, false},
        LifeCase{"LargeGlow", FX_LARGE_GLOW + 9, 25, 25, false},
        LifeCase{"OilDrop", FX_OIL_DROP, 51, 51, true},
        LifeCase{"WaterDrop", FX_WATER_DROP, 51, 51, true},
        // falls from 1000 with gravity 0.3 until below 1080 + 20
        LifeCase{"StarSpark", FX_STAR_SPARK + 5, 27, 27, true},
        LifeCase{"WaterSplash", FX_WATER_SPLASH, 89, 89, false},
        LifeCase{"Dirt", FX_DIRT + 2, 50, 100, true},
        LifeCase{"GlowPulse", FX_GLOW_PULSE + 3, 20, 20, false},
        LifeCase{"PiecePop", FX_PIECE_POP + 4, 10, 10, false},
        LifeCase{"PieceBloom", FX_PIECE_BLOOM + 19, 20, 20, false},
        LifeCase{"BombBlast", FX_BOMB_BLAST, 64, 64, false},
        LifeCase{"Confetti", FX_CONFETTI + 3, 150, 300, true}),
    [](const ::testing::TestParamInfo<LifeCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------------
// The simple kinds: how they move
// ---------------------------------------------------------------------------------------------------
TEST_F(Particles, FallingGlowGainsSpeedDownwardsAndJittersAFraction) {
  // The age is zeroed after spawning so the random head start plays no part in the motion checked
  // below.
  int slot = spawnParticle(500, 300, FX_FALLING_GLOW + 2, 2, -3);
  particles[slot].age = 0;
  float x = 500;
  for (int n = 1; n <= 10; n++) {
    runEffectPass();
    // vy grows by exactly 0.3 a pass from -3, so after 10 passes it is 0.
    EXPECT_NEAR(particles[slot].vy, -3 + 0.3f * float(n), 1e-4);
    EXPECT_NEAR(particles[slot].x, x + 2, 0.5f + 1e-4);  // jitter is at most 10 * 0.05
    // Following x pass by pass keeps the jitter bound per step instead of letting it add up over
    // ten steps.
    x = particles[slot].x;
  }
}

TEST_F(Particles, DropsFlySixUnitsAStepAndBendDownwards) {
  for (int kind : {FX_OIL_DROP, FX_WATER_DROP}) {
    clearParticles();
    int slot = spawnParticle(500, 300, kind, 0, 0);
    float x = 500, y = 300;
    for (int n = 1; n <= 50; n++) {
      runEffectPass();
      const Particle& p = particles[slot];
      EXPECT_NEAR(std::hypot(p.x - x, p.y - y), 6, 1e-3) << kind << " step " << n;
      x = p.x;
      y = p.y;
      if (n >= 2) {  // the heading is drawn on the second step, within half a turn of straight down
        EXPECT_GE(p.spin, 270);
        EXPECT_LE(p.spin, 630);
      }
    }
    EXPECT_GT(particles[slot].vy, 5) << kind;  // by now it falls nearly straight down
  }
}

TEST_F(Particles, StarSparkMovesBeforeItsGravity) {
  // One pass moves by (1.5, -2) first and only then adds 0.3 to vy: 300 - 2 = 298 with vy -1.7,
  // and the next pass gives 298 - 1.7 = 296.3.
  int slot = spawnParticle(500, 300, FX_STAR_SPARK + 2, 1.5f, -2);
  runEffectPass();
  EXPECT_FLOAT_EQ(particles[slot].x, 501.5f);
  EXPECT_FLOAT_EQ(particles[slot].y, 298);
  EXPECT_FLOAT_EQ(particles[slot].vy, -1.7f);
  runEffectPass();
  EXPECT_FLOAT_EQ(particles[slot].y, 296.3f);
}

TEST_F(Particles, StarSparkDiesBelowTheCanvasWhateverItsHeight) {
  // A smaller canvas: from y 690 with vy 5 the spark reaches 695, past 674 + 20 = 694, and is
  // freed in its first pass.
  screenHeight = 674;
  int slot = spawnParticle(500, 690, FX_STAR_SPARK + 1, 0, 5);
  runEffectPass();
  EXPECT_EQ(particles[slot].kind, 0);
}

TEST_F(Particles, DirtAndConfettiSlowDown) {
  int dirt = spawnParticle(500, 300, FX_DIRT + 1, 4, 0);
  int confetti = spawnParticle(500, 300, FX_CONFETTI, 4, -6);
  runEffectPass();
  EXPECT_FLOAT_EQ(particles[dirt].vx, 3.8f);
  EXPECT_FLOAT_EQ(particles[dirt].vy, 0.23f);
  EXPECT_FLOAT_EQ(particles[confetti].vx, 3.8f);
  // damped, then pulled down by 0.3 plus a hundredth per slot digit
  EXPECT_FLOAT_EQ(particles[confetti].vy, -6 * 0.95f + 0.3f + 0.01f * float(confetti % 10));
  // x ends at 503.8, not 504, so the damping is applied before the move.
  EXPECT_FLOAT_EQ(particles[confetti].x, 503.8f);
}

// ---------------------------------------------------------------------------------------------------
// Bursts and splashes
// ---------------------------------------------------------------------------------------------------
TEST_F(Particles, BurstIsFiveSparksThenTwentyGlowsFlyingOutwards) {
  burstParticles(500, 400, 9);
  // Slots 1 to 5 hold sparks and 6 to 25 glows; each starts within 20 units left, right or above
  // the centre but at most 6 below, moving at 0.3 times its offset, away from the centre.
  for (int slot = 1; slot <= 25; slot++) {
    const Particle& p = particles[slot];
    EXPECT_EQ(p.kind, slot <= 5 ? FX_STAR_SPARK + 9 : FX_FALLING_GLOW + 9) << slot;
    const float dx = p.x - 500, dy = p.y - 400;
    EXPECT_GE(dx, -20);
    EXPECT_LE(dx, 20);
    EXPECT_GE(dy, -20);
    EXPECT_LE(dy, 6);
    EXPECT_FLOAT_EQ(p.vx, 0.3f * dx);
    EXPECT_FLOAT_EQ(p.vy, 0.3f * dy);
  }
  EXPECT_EQ(particles[26].kind, 0);
  for (int n = 0; n < 200; n++) runEffectPass();
  EXPECT_TRUE(kindCounts().empty()) << "colour 9 sparks fall off the canvas like the others";
}

TEST_F(Particles, BurstOfACollectableLeavesSparksNoRuleKnows) {
  // Colour 13 makes the sparks FX_STAR_SPARK + 13, which no row steps, so after 200 passes the
  // glows are gone and only the five sparks hold their slots.
  burstParticles(500, 400, 13);
  for (int n = 0; n < 200; n++) runEffectPass();
  EXPECT_EQ(kindCounts(), (std::map<int, int>{{FX_STAR_SPARK + 13, 5}}));
}

TEST_F(Particles, Splashes) {
  const struct {
    const char* name;
    void (*spawn)(int, int);
    int glowKind, glows, dropKind, drops;
  } cases[] = {
      {"oil", spawnOilSplash, FX_FALLING_GLOW + 8, 20, FX_OIL_DROP, 5},
      {"water", spawnWaterSplash, FX_FALLING_GLOW + 3, 5, FX_WATER_DROP, 15},
  };
  // Oil gives 20 glows then 5 drops, water 5 glows then 15 drops; glows fly out at 0.1 times their
  // offset while drops start at rest, and the slot after the last stays free.
  for (const auto& c : cases) {
    clearParticles();
    c.spawn(300, 200);
    for (int slot = 1; slot <= c.glows + c.drops; slot++) {
      const Particle& p = particles[slot];
      const bool glow = slot <= c.glows;
      EXPECT_EQ(p.kind, glow ? c.glowKind : c.dropKind) << c.name << " " << slot;
      const float dx = p.x - 300, dy = p.y - 200;
      EXPECT_TRUE(dx >= -20 && dx <= 20 && dy >= -20 && dy <= 10) << c.name << " " << slot;
      EXPECT_FLOAT_EQ(p.vx, glow ? 0.1f * dx : 0) << c.name;
      EXPECT_FLOAT_EQ(p.vy, glow ? 0.1f * dy : 0) << c.name;
    }
    EXPECT_EQ(particles[c.glows + c.drops + 1].kind, 0) << c.name;
  }
}

// ---------------------------------------------------------------------------------------------------
// The pass: handed-in rules, drawing state, order within a pass
// ---------------------------------------------------------------------------------------------------
int ruleCalls = 0;
float ruleBase = -1;

// Bumps the age and leaves every drawing setting changed, so the test can see which settings the
// pass puts back.
void messyRule(int i, float base) {
  ruleCalls++;
  ruleBase = base;
  particles[i].age++;
  pf::setAlpha(0.1f);
  pf::setRotation(33);
  pf::setScale(2, 3);
  pf::setBlend(pf::BLEND_ADD);
  pf::setColor(10, 20, 30);
}

TEST_F(Particles, AHandedInRuleRunsOncePerPassAndTheDrawingStateComesBack) {
  ruleCalls = 0;
  setEffectRule(ROW_CUSTOMER_GLOW, messyRule);
  spawnParticle(0, 0, FX_CUSTOMER_GLOW + 3, 0, 0);
  spawnParticle(0, 0, FX_CUSTOMER_GLOW + 7, 0, 0);
  // Alpha 0.6 and this colour are what the pass must hand to the rule as base and restore
  // afterwards.
  pf::setAlpha(0.6f);
  pf::setColor(200, 210, 220);
  runEffectPass();
  EXPECT_EQ(ruleCalls, 2);
  EXPECT_FLOAT_EQ(ruleBase, 0.6f);
  EXPECT_FLOAT_EQ(pf::getAlpha(), 0.6f);
  EXPECT_FLOAT_EQ(pf::getRotation(), 0);
  float sx, sy;
  pf::getScale(sx, sy);
  EXPECT_FLOAT_EQ(sx, 1);
  EXPECT_FLOAT_EQ(sy, 1);
  EXPECT_EQ(pf::getBlend(), pf::BLEND_ALPHA);
  int r, g, b;
  pf::getColor(r, g, b);
  EXPECT_EQ((std::array<int, 3>{r, g, b}), (std::array<int, 3>{200, 210, 220}));
  // SetUp resets alpha but not the colour, so white is put back here for the tests that follow.
  pf::setColor(255, 255, 255);
}

TEST_F(Particles, RowsSteppedHereCannotBeReplaced) {
  ruleCalls = 0;
  // Rules offered for a row the pass steps itself, for ROW_NONE and for EFFECT_ROWS are ignored:
  // none is called, and the fading glow's own rule takes its age from 0 to 4.
  setEffectRule(ROW_FADING_GLOW, messyRule);
  setEffectRule(ROW_NONE, messyRule);
  setEffectRule(EFFECT_ROWS, messyRule);
  int slot = spawnParticle(0, 0, FX_FADING_GLOW + 1, 0, 0);
  spawnParticle(0, 0, HELD_KIND, 0, 0);
  runEffectPass();
  EXPECT_EQ(ruleCalls, 0);
  EXPECT_EQ(particles[slot].age, 4);
}

void spawningRule(int i, float /*base*/) {
  particles[i].age++;
  // Spawns only on the rule's first call, so the two glows appear once.
  if (particles[i].age == 1) {
    spawnParticle(0, 0, FX_FADING_GLOW + 1, 0, 0);  // into the free slot below
    spawnParticle(0, 0, FX_FADING_GLOW + 1, 0, 0);  // into the first free slot above
  }
}

TEST_F(Particles, ASpawnAboveTheRunningSlotStepsInTheSamePass) {
  setEffectRule(ROW_COIN, spawningRule);
  // The coin in slot 3 spawns into free slot 2 below and slot 4 above; the pass is already past
  // slot 2, so that glow keeps age 0, while slot 4's glow is stepped later in the same pass and
  // reaches 4.
  particles[1].kind = HELD_KIND;
  particles[3].kind = FX_COIN + 5;
  particles[3].age = 0;
  runEffectPass();
  EXPECT_EQ(particles[2].kind, FX_FADING_GLOW + 1);
  EXPECT_EQ(particles[2].age, 0);
  EXPECT_EQ(particles[4].kind, FX_FADING_GLOW + 1);
  EXPECT_EQ(particles[4].age, 4);
}

void countingGlowRule(int i, float /*base*/) {
  glowsInFlight += 1;
  particles[i].age++;
}

TEST_F(Particles, GlowsInFlightAreCountedAnewByEveryPass) {
  glowsInFlight = 5;
  runEffectPass();
  EXPECT_EQ(glowsInFlight, 0);
  setEffectRule(ROW_CUSTOMER_GLOW, countingGlowRule);
  spawnParticle(0, 0, FX_CUSTOMER_GLOW + 1, 0, 0);
  spawnParticle(0, 0, FX_CUSTOMER_GLOW + 2, 0, 0);
  runEffectPass();
  runEffectPass();
  // Two glows over two passes give 2, not 4: each pass starts the count again.
  EXPECT_EQ(glowsInFlight, 2);
}

// ---------------------------------------------------------------------------------------------------
// Glow bubbles
// ---------------------------------------------------------------------------------------------------
int bubbleCount() {
  // A bubble slot is in use while its image is nonzero; slots run from 1 to MAX_GLOW_BUBBLES.
  int n = 0;
  for (int i = 1; i <= MAX_GLOW_BUBBLES; i++) n += glowBubbles[i].image != 0;
  return n;
}

TEST_F(Particles, GlowBubblesSpawnOnlyWithAGlowImage) {
  spawnGlowBubble(10, 10, 200, 0);
  spawnGlowBubble(10, 10, 200, 10);
  EXPECT_EQ(bubbleCount(), 0);
  spawnGlowBubbles(10.9f, 20.7f, 30, 9);
  ASSERT_EQ(bubbleCount(), 30);
  for (int i = 1; i <= 30; i++) {
    const GlowBubble& b = glowBubbles[i];
    EXPECT_EQ(b.image, 9);
    // Positions are cut to whole numbers: 10.9 becomes 10 and 20.7 becomes 20.
    EXPECT_FLOAT_EQ(b.x, 10);
    EXPECT_FLOAT_EQ(b.y, 20);
    EXPECT_TRUE(b.size >= 10 && b.size <= 30) << b.size;
    EXPECT_TRUE(b.life >= 60 && b.life <= 200) << b.life;
    EXPECT_EQ(b.age, 0);
  }
}

TEST_F(Particles, AFullBubbleTableRefusesEvenThoughItsLastSlotIsFree) {
  // Unlike the particle table there is no overflow slot: with 1 to 999 taken the spawn is refused
  // and slot 1000 stays empty.
  for (int i = 1; i <= 999; i++) glowBubbles[i].image = 1;
  spawnGlowBubble(10, 10, 200, 4);
  EXPECT_EQ(glowBubbles[1000].image, 0);
  EXPECT_EQ(bubbleCount(), 999);
}

TEST_F(Particles, BubblesRiseAndEndWithTheirLifeOrAboveTheCanvas) {
  auto place = [](int slot, float y, int size, int life) {
    GlowBubble& b = glowBubbles[slot];
    b.image = 5;
    b.x = 100;
    b.y = y;
    b.size = size;
    b.life = life;
    b.age = 0;
  };
  place(1, 500, 20, 100);  // rises by max(0.002 * life, 0.05) * 0.05 * size
  place(2, 500, 20, 1);    // last step of its life
  place(3, -39, 30, 500);  // rises past -40
  place(4, 500, 20, 10);   // slow near the end: 0.05 * 0.05 * 20
  drawGlowBubbles(1);
  // Bubble 1: max(0.002 * 100, 0.05) * 0.05 * 20 = 0.2, so 500 becomes 499.8; its life counts down
  // by one and its age up by one.
  EXPECT_NEAR(glowBubbles[1].y, 499.8f, 1e-3);
  EXPECT_EQ(glowBubbles[1].life, 99);
  EXPECT_EQ(glowBubbles[1].age, 1);
  EXPECT_NEAR(glowBubbles[1].x, 100, 0.2f + 1e-4);  // sway of at most 0.01 * size
  // Bubble 2 had one step of life left, and bubble 3 rose by max(1, 0.05) * 0.05 * 30 = 1.5 to
  // -40.5, past -40; both slots are freed.
  EXPECT_EQ(glowBubbles[2].image, 0);
  EXPECT_EQ(glowBubbles[3].image, 0);
  // Bubble 4: max(0.02, 0.05) picks 0.05, so it rises only 0.05.
  EXPECT_NEAR(glowBubbles[4].y, 499.95f, 1e-3);
  clearGlowBubbles();
  EXPECT_EQ(bubbleCount(), 0);
}

TEST_F(Particles, BubblesLeaveTheirAlphaAndAlphaBlending) {
  spawnGlowBubbles(100, 100, 5, 2);
  pf::setAlpha(0.2f);
  // The bubbles leave alpha at the value passed in, 0.75, not the 0.2 set before, and blending
  // back at alpha.
  drawGlowBubbles(0.75f);
  EXPECT_FLOAT_EQ(pf::getAlpha(), 0.75f);
  EXPECT_EQ(pf::getBlend(), pf::BLEND_ALPHA);
  pf::setAlpha(1);
}

// ---------------------------------------------------------------------------------------------------
// Dump
// ---------------------------------------------------------------------------------------------------
TEST_F(Particles, DumpListsOnlyTheSlotsInUse) {
  particles[7].kind = FX_PIECE_POP + 2;
  particles[7].x = 12.5f;
  glowBubbles[3].image = 4;
  // dumpParticles writes named lists, so it runs inside an object the test opens and closes.
  JsonWriter j;
  j.beginObject(nullptr);
  dumpParticles(j);
  j.endObject();
  EXPECT_NE(j.out.find("\"particles\":[{\"slot\":7,\"kind\":10002,\"x\":12.5,"), std::string::npos)
      << j.out;
  // Free slot 1 gets no entry: only slots with a kind appear.
  EXPECT_EQ(j.out.find("\"slot\":1,"), std::string::npos);
  EXPECT_NE(j.out.find("\"glowBubbles\":[{\"slot\":3,\"image\":4,"), std::string::npos) << j.out;
}

}  // namespace
