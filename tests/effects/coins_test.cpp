// Coins: the greedy split and its cap, the three credit modes, coins off the canvas, falling off or
// bouncing, the clink sounds, and the clickable coins of a running time-management level.
#include "effects_world.h"

namespace {

class Coins : public EffectsWorld {};

std::vector<int> coinValues() {
  std::vector<int> values;
  for (int kind : EffectsWorld::liveKinds())
    if (effectRowOf(kind) == ROW_COIN) values.push_back(kind - FX_COIN);
  return values;
}

// ---------------------------------------------------------------------------------------------------
// Paying out
// ---------------------------------------------------------------------------------------------------
TEST_F(Coins, AnAmountIsSplitGreedilyIntoAtMostAHundredCoins) {
  const std::vector<int> fifties(100, 50);
  const struct {
    int amount;
    std::vector<int> coins;
    int credited;
  } cases[] = {
      {176, {50, 50, 50, 25, 1}, 176},
      {300, {50, 50, 50, 50, 50, 50}, 300},
      {49, {25, 20, 3, 1}, 49},   // 30 has a label but the split never pays it
      {9, {5, 3, 1}, 9},
      {0, {}, 0},
      {-25, {}, 0},
      {5000, fifties, 5000},
      {5049, fifties, 5000},       // the rest beyond 100 coins is neither shown nor credited
  };
  for (const auto& c : cases) {
    clearParticles();
    levelCoins = 0;
    payCoins(c.amount, 900, 500, 1);
    EXPECT_EQ(coinValues(), c.coins) << "amount " << c.amount;
    EXPECT_EQ(levelCoins, c.credited) << "amount " << c.amount;
  }
}

TEST_F(Coins, TheCreditModeDecidesWhereTheValueGoes) {
  const struct {
    int mode;
    int levelCoins, money;
  } cases[] = {{1, 176, 0}, {2, 0, 176}, {3, 0, 0}};
  for (const auto& c : cases) {
    clearParticles();
    levelCoins = 0;
    profiles[1].money = 0;
    payCoins(176, 900, 500, c.mode);
    EXPECT_EQ(levelCoins, c.levelCoins) << "mode " << c.mode;
    EXPECT_EQ(profiles[1].money, c.money) << "mode " << c.mode;
    EXPECT_EQ(coinValues().size(), 5u) << "every mode shows its coins, mode " << c.mode;
  }
  // Without a player the level-end mode shows its coins and credits nobody.
  clearParticles();
  currentPlayer = -1;
  payCoins(10, 900, 500, 2);
  EXPECT_EQ(coinValues(), std::vector<int>{10});
}

TEST_F(Coins, ACoinJumpsUpAndSideways) {
  for (int n = 0; n < 200; n++) spawnCoin(1, 900, 500, 3);
  float left = 0, right = 0;
  for (int i = 1; i <= 200; i++) {
    const Particle& p = particles[i];
    ASSERT_EQ(p.kind, FX_COIN + 1);
    EXPECT_FLOAT_EQ(p.x, 900);
    EXPECT_FLOAT_EQ(p.y, 500);
    EXPECT_GE(p.vx, -7.5f);
    EXPECT_LE(p.vx, 7.5f);
    EXPECT_GE(p.vy, -5.0f);
    EXPECT_LE(p.vy, -2.5f);
    left = std::min(left, p.vx);
    right = std::max(right, p.vx);
  }
  EXPECT_LT(left, -5.0f);
  EXPECT_GT(right, 5.0f);
}

TEST_F(Coins, ACoinOffTheCanvasIsNeitherCreatedNorCredited) {
  const struct {
    int x, y;
    bool created;
  } cases[] = {
      {0, 500, false},    {1, 500, true},    {1919, 500, true}, {1920, 500, false},
      {900, 0, false},    {900, 1, true},    {900, 1079, true}, {900, 1080, false},
      {-40, -40, false},  {5000, 500, false},
  };
  for (const auto& c : cases) {
    clearParticles();
    levelCoins = 0;
    spawnCoin(5, c.x, c.y, 1);
    EXPECT_EQ(coinValues().size(), c.created ? 1u : 0u) << c.x << ", " << c.y;
    EXPECT_EQ(levelCoins, c.created ? 5 : 0) << c.x << ", " << c.y;
  }
}

// ---------------------------------------------------------------------------------------------------
// The coin in the effect pass
// ---------------------------------------------------------------------------------------------------
TEST_F(Coins, WithoutBouncingACoinFallsOffTheBottomAndIsGone) {
  spawnCoin(20, 900, 1000, 1);
  particles[1].vx = 6;
  float lowest = 0;
  int steps = 0;
  while (particles[1].kind && steps < 300) {
    lowest = std::max(lowest, particles[1].y);
    pass();
    steps++;
  }
  EXPECT_EQ(particles[1].kind, 0);
  EXPECT_LT(steps, 60) << "it does not wait for its age to run out";
  EXPECT_GT(lowest, 1080.0f) << "it left the canvas";
  EXPECT_EQ(levelCoins, 20) << "credited once, at spawn";
}

TEST_F(Coins, WithOptionToggle3CoinsBounceOffTheEdgesAndTheFloorUntilTheyFade) {
  optionToggle3 = 1;
  spawnCoin(10, 1900, 1040, 1);
  particles[1].vx = 7;  // straight at the right edge, low over the floor
  bool bouncedOffTheSide = false, clinked = false;
  int steps = 0;
  float previousX = 1900;
  while (particles[1].kind && steps < 400) {
    pass();
    steps++;
    const Particle& p = particles[1];
    if (!p.kind) break;
    EXPECT_LE(p.y, 1080.0f) << "step " << steps;
    EXPECT_GT(p.x, 0.0f) << "step " << steps;
    EXPECT_LT(p.x, 1920.0f + 8) << "step " << steps;
    if (p.x < previousX) bouncedOffTheSide = true;
    previousX = p.x;
    clinked |= sfxPlayedThisFrame[SFX_GAME_POINTS2] == 1;
    EXPECT_EQ(sfxPlayedThisFrame[SFX_GAME_POINTS1], 0) << "a coin of 10 clinks with the larger sound";
  }
  EXPECT_TRUE(bouncedOffTheSide);
  if (haveData) {
    EXPECT_TRUE(clinked);
  }
  EXPECT_EQ(steps, 200) << "it hops along the floor until its age runs out";
  EXPECT_EQ(levelCoins, 10) << "bouncing pays nothing more";
}

TEST_F(Coins, ACoinThatComesToRestStartsFadingAtOnce) {
  // Just above the floor (23 units over the bottom) and barely moving: the bounce sends it back up
  // at under half a unit a step, which is rest.
  for (int level : {0, TM_LEVEL}) {
    clearParticles();
    optionToggle3 = level == 0 ? 1 : 0;  // a running time-management level bounces by itself
    levelNumber = level;
    spawnCoin(5, 900, 1057, 3);
    particles[1].vx = 0;
    particles[1].vy = 0.5f;
    pass();
    EXPECT_EQ(particles[1].age, 180) << "level " << level;
    EXPECT_EQ(passesUntilFree(1, 100), 20) << "level " << level;
    EXPECT_EQ(levelCoins, 0) << "a mode-3 coin that fades is never paid, level " << level;
  }
}

TEST_F(Coins, ASmallCoinClinksWithTheSmallSound) {
  requireData();
  optionToggle3 = 1;
  spawnCoin(5, 900, 1050, 1);
  particles[1].vx = 0;
  particles[1].vy = 12;
  pass();  // reaches the floor at once
  EXPECT_EQ(sfxPlayedThisFrame[SFX_GAME_POINTS1], 1);
  EXPECT_EQ(sfxPlayedThisFrame[SFX_GAME_POINTS2], 0);
  EXPECT_LT(particles[1].vy, 0.0f) << "it comes back up";
}

// ---------------------------------------------------------------------------------------------------
// A running time-management level
// ---------------------------------------------------------------------------------------------------
TEST_F(Coins, InARunningTimeManagementLevelACoinAgesSlowlyAndWaitsOnTheFloor) {
  levelNumber = TM_LEVEL;
  spawnCoin(5, 900, 1040, 3);
  particles[1].vy = 0;
  for (int n = 0; n < 30; n++) pass();
  EXPECT_GE(particles[1].age, 9);
  EXPECT_LE(particles[1].age, 11) << "a third of the speed before age 100";
  // It lies on the floor, bouncing as time-management coins do even without the option, ages at
  // full speed from 100 on, and fades away unpaid.
  int steps = 0;
  while (particles[1].kind && steps < 1000) {
    EXPECT_LE(particles[1].y, 1080.0f);
    pass();
    steps++;
  }
  EXPECT_EQ(particles[1].kind, 0);
  EXPECT_NEAR(30 + steps, 300 + 100, 6) << "300 steps to age 100, then 100 more";
  EXPECT_EQ(levelCoins, 0);
}

TEST_F(Coins, AClickStrictlyWithinSixtyUnitsCollectsATimeManagementCoin) {
  levelNumber = TM_LEVEL;
  const struct {
    int dx, dy;
    bool collects;
  } cases[] = {{0, 0, true}, {59, -59, true}, {-59, 59, true}, {60, 0, false}, {-60, 0, false},
               {0, 60, false}, {0, -60, false}};
  for (const auto& c : cases) {
    clearParticles();
    levelCoins = 0;
    spawnCoin(25, 900, 500, 3);
    Particle& coin = particles[1];
    coin.vx = coin.vy = 0;
    // The click is tested after the coin moved this step: it stands still for a step with vy 0.
    mouseX = 900 + c.dx;
    mouseY = 500 + c.dy;
    mouseHitLeft = 1;
    pass();
    EXPECT_EQ(coin.kind == 0, c.collects) << c.dx << ", " << c.dy;
    EXPECT_EQ(levelCoins, c.collects ? 25 : 0) << c.dx << ", " << c.dy;
    if (c.collects) {
      EXPECT_EQ(kindCounts(), (std::map<int, int>{{FX_STAR_SPARK + 4, 5}, {FX_FALLING_GLOW + 4, 20}}))
          << "the burst of colour 4";
      if (haveData) {
        EXPECT_EQ(sfxPlayedThisFrame[SFX_TM_CASH2], 1);
      }
    }
  }
}

TEST_F(Coins, OnceTheLevelHasEndedTimeManagementCoinsAreOrdinaryCoins) {
  levelNumber = TM_LEVEL;
  levelEndTimer = 5;
  spawnCoin(25, 900, 500, 3);
  particles[1].vx = particles[1].vy = 0;
  mouseX = 900;
  mouseY = 500;
  mouseHitLeft = 1;
  for (int n = 0; n < 3; n++) pass();
  EXPECT_EQ(particles[1].kind, FX_COIN + 25) << "a click no longer collects";
  EXPECT_EQ(particles[1].age, 3) << "nor does it age slowly";
  EXPECT_EQ(levelCoins, 0);
  // Clicks do nothing in a match-three level either.
  levelNumber = 0;
  levelEndTimer = 0;
  pass();
  EXPECT_EQ(particles[1].kind, FX_COIN + 25);
}

// ---------------------------------------------------------------------------------------------------
// Pictures
// ---------------------------------------------------------------------------------------------------
TEST_F(Coins, ACoinOfTenIsDrawnSmallerInAMatchThreeLevelThanInATimeManagementLevel) {
  requireData();
  auto widthOfCoin = [](int level) {
    clearParticles();
    levelNumber = level;
    pf::cls();
    spawnCoin(10, 900, 500, 3);
    particles[1].vx = particles[1].vy = 0;
    pass();
    return inkWidth(380, 200, 520, 300);  // window pixels around (450, 250)
  };
  const int matchThree = widthOfCoin(0);
  const int timeManagement = widthOfCoin(TM_LEVEL);
  ASSERT_GT(timeManagement, 10);
  EXPECT_NEAR(float(matchThree) / float(timeManagement), 0.85f, 0.05f);
}

TEST_F(Coins, ACoinShowsItsValueLabel) {
  requireData();
  auto pictureOf = [](int value) {
    clearParticles();
    pf::cls();
    spawnCoin(value, 900, 500, 1);
    particles[1].vx = particles[1].vy = 0;
    pass();
    return testutil::Canvas();
  };
  const testutil::Canvas five = pictureOf(5), three = pictureOf(3);
  EXPECT_GT(changedPixels(five, three, 420, 220, 480, 280), 20) << "labels differ by value";
  // A value without a label is drawn at scale 0: nothing at all.
  pictureOf(31);
  EXPECT_EQ(inkWidth(380, 200, 520, 300), 0);
}

}  // namespace
