// The effect catalogue's animating kinds: how long each lives and that it draws its picture, the
// rocket blast's bang on its second step, the big blast's size from vx, falling wood parts, and the
// two tint tables.
#include "effects_world.h"

namespace {

class Catalogue : public EffectsWorld {};

// Ink (pixels brighter than black) in the window around canvas point (x, y), half-size h units.
int inkAround(int x, int y, int h) {
  testutil::Canvas c;
  int ink = 0;
  for (int py = (y - h) / 2; py < (y + h) / 2; py++)
    for (int px = (x - h) / 2; px < (x + h) / 2; px++) {
      uint32_t p = testutil::at(c, px, py);
      ink += std::max({(p >> 16) & 255u, (p >> 8) & 255u, p & 255u}) >= 24;
    }
  return ink;
}

struct KindCase {
  const char* name;
  int kind;
  float vx;   // a big blast keeps its scale here
  int steps;  // passes until it frees itself
};

const KindCase TIMED_KINDS[] = {
    {"rocket spark", FX_ROCKET_SPARK + 7, 0, 32},
    {"rocket launch", FX_ROCKET_LAUNCH, 0, 32},
    {"rocket blast", FX_ROCKET_BLAST, 0, 32},
    {"big blast", FX_BIG_BLAST, 3, 36},
};

TEST_F(Catalogue, EachTimedKindLivesItsStepsAndStaysWhereItWas) {
  for (const KindCase& c : TIMED_KINDS) {
    clearParticles();
    const int slot = spawnParticle(700, 400, c.kind, c.vx, 0);
    EXPECT_EQ(passesUntilFree(slot, 100), c.steps) << c.name;
    // Only the sparks wander, by at most a unit a step.
    EXPECT_NEAR(particles[slot].x, 700, c.kind == FX_ROCKET_SPARK + 7 ? 32 : 0) << c.name;
  }
}

TEST_F(Catalogue, EachKindDrawsItsPicture) {
  requireData();
  const struct {
    const char* name;
    int kind;
    float vx;
    int age;  // set before the pass, to show a frame from the middle of a strip
  } cases[] = {
      {"rocket spark", FX_ROCKET_SPARK + 7, 0, 5}, {"rocket launch", FX_ROCKET_LAUNCH, 0, 8},
      {"rocket blast", FX_ROCKET_BLAST, 0, 8},     {"big blast", FX_BIG_BLAST, 1, 8},
      {"wood part", FX_WOOD_PART, 0, 3},
  };
  for (const auto& c : cases) {
    clearParticles();
    pf::cls();
    const int slot = spawnParticle(800, 500, c.kind, c.vx, 0);
    particles[slot].age = c.age;
    pass();
    ASSERT_NE(particles[slot].kind, 0) << c.name;
    EXPECT_GT(inkAround(int(particles[slot].x), int(particles[slot].y), 60), 20) << c.name;
  }
}

TEST_F(Catalogue, ABigBlastIsDrawnAtTheScaleInItsVx) {
  requireData();
  auto width = [](float scale) {
    clearParticles();
    pf::cls();
    const int slot = spawnParticle(960, 540, FX_BIG_BLAST, scale, 0);
    particles[slot].age = 10;
    pass();
    return inkWidth(0, 0, 960, 540);
  };
  const int one = width(1), three = width(3);
  ASSERT_GT(one, 10);
  EXPECT_NEAR(float(three) / float(one), 3.0f, 0.4f);
}

TEST_F(Catalogue, TheRocketBlastBangsOnItsSecondStep) {
  requireData();
  spawnParticle(700, 400, FX_ROCKET_BLAST, 0, 0);
  std::vector<int> bangs;
  for (int step = 1; step <= 32; step++) {
    pass();
    if (sfxPlayedThisFrame[SFX_MATCH3_ROCKETEXPLOSION]) bangs.push_back(step);
  }
  EXPECT_EQ(bangs, std::vector<int>{2});
}

TEST_F(Catalogue, AWoodPartFliesOutTumblesAndFallsOffTheCanvas) {
  bool someLeft = false, someRight = false;
  for (int n = 0; n < 20; n++) {
    clearParticles();
    const int slot = spawnParticle(900, 500, FX_WOOD_PART, 0, 0);
    const int spin = particles[slot].spin;
    pass();
    const Particle& p = particles[slot];
    EXPECT_GE(p.vx, -5.0f);
    EXPECT_LE(p.vx, 5.0f);
    EXPECT_EQ(p.spin, spin + 2);
    someLeft |= p.vx < -1;
    someRight |= p.vx > 1;
    int steps = 1;
    float lastY = p.y;
    while (p.kind && steps < 500) {
      lastY = p.y;
      pass();
      steps++;
    }
    ASSERT_EQ(p.kind, 0) << "it falls off the bottom";
    EXPECT_LE(lastY, 1110.0f) << "not before it is 30 units below the canvas";
    EXPECT_GT(p.y, 1110.0f);
  }
  EXPECT_TRUE(someLeft && someRight);
}

TEST_F(Catalogue, TintTablesMultiplyTheDrawingColour) {
  const struct {
    EffectTint tint;
    int r, g, b;
  } cases[] = {
      {glowTintOf(1), 200, 0, 0},   {glowTintOf(4), 200, 80, 0},  {glowTintOf(5), 0, 80, 50},
      {glowTintOf(6), 200, 50, 0},  {glowTintOf(7), 200, 100, 50}, {glowTintOf(8), 0, 0, 0},
      {glowTintOf(9), 200, 0, 50},  {glowTintOf(0), 0, 0, 0},
      {tmTintOf(1), 0, 100, 0},     {tmTintOf(2), 200, 80, 0},    {tmTintOf(3), 200, 0, 0},
      {tmTintOf(4), 200, 0, 50},    {tmTintOf(6), 200, 40, 0},    {tmTintOf(7), 0, 0, 0},
  };
  for (const auto& c : cases) {
    pf::setColor(200, 100, 50);
    applyEffectTint(c.tint);
    int r, g, b;
    pf::getColor(r, g, b);
    EXPECT_EQ(r, c.r);
    EXPECT_EQ(g, c.g);
    EXPECT_EQ(b, c.b);
  }
  pf::setColor(255, 255, 255);
}

}  // namespace
