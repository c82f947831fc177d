// Zombie levels on the real catalogue, headless: loading and firing, the bin, the slots, releases on
// the lanes, the rope and the loss, the win, the help once per player, and a bot that wins a level
// through the window's input alone.
//
// Set PALMORA_SHOTS=DIR to keep screenshots of the help, mid-play, the win and the loss in DIR.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <vector>

#include "app/app.h"
#include "core/display.h"
#include "core/settings.h"
#include "effects/coins.h"
#include "effects/particles.h"
#include "level/level.h"
#include "level/win.h"
#include "platform/platform.h"
#include "player/levels.h"
#include "player/profile.h"
#include "present/texts.h"
#include "timemgmt/timemgmt.h"
#include "support/game.h"
#include "widgets/popup.h"

namespace {

int firstZombieLevel() {
  for (int l = 1; l <= MAX_LEVELS; l++)
    if (levelModeOf(l) == MODE_TIME_MANAGEMENT) return l;
  return 0;
}

void keepShot(const char* name) {
  if (const char* dir = std::getenv("PALMORA_SHOTS")) pf::saveCanvasPng(std::string(dir) + "/" + name);
}

class ZombieLevel : public ::testing::Test {
 protected:
  int level = 0;

  void SetUp() override {
    ASSERT_TRUE(support::startHeadlessGame("tm", 5)) << levelCatalogueError;
    level = firstZombieLevel();
    ASSERT_GT(level, 0) << "the catalogue has no zombie level";
    support::startPlayer("Zed");
  }

  // Starts the level for a player who has (or has not) seen the help.
  void start(int tmFlag) {
    profiles[1].tmFlag = tmFlag;
    playLevel = level;
    profiles[1].currentLevel = level;
    instgame();
  }

  // Starts the level with the help done and the field open for clicks. No zombie comes unless a
  // test asks for one: the level's count is taken as released already.
  void startOpen(int zombiesTotal = 40) {
    start(1);
    tmZombiesTotal = zombiesTotal;
    profiles[1].tmCounter = zombiesTotal;
    placeZombie({1}, 1600);  // keeps the win test quiet
    frames(20);              // the screen fade-in
    tmFrames = TM_INPUT_OPENS - 2;
    frames(3);
    ASSERT_EQ(tmInputEnabled, 1);
  }

  // One frame in ten is painted (a level played out is thousands of frames), every frame while
  // screenshots are kept.
  void frames(int n) { support::runFramesPaintingEvery(n, std::getenv("PALMORA_SHOTS") ? 1 : 10); }

  void moveTo(float x, float y) { pf::injectMouseMove(int(x * mouseScaleX), int(y * mouseScaleY)); }
  void clickAt(float x, float y) { clickCanvas(x, y); }

  // A zombie standing still at x with the given order; returns its slot.
  int placeZombie(const std::vector<int>& order, float x) {
    int z = releaseTmZombie();
    EXPECT_GT(z, 0);
    TmZombie& t = tmZombies[z];
    t.walked = float(screenWidth) - x;
    t.speed = 0;
    t.tick = 1;
    t.stridePeriod = 1000000;  // no new stride
    t.orderLength = int(order.size());
    for (size_t j = 0; j < order.size(); j++) t.order[j + 1] = order[j];
    return z;
  }

  void clickSource(int type) { clickAt(TM_SOURCE_X, float(tmSourceY[type])); }
  void load(const std::vector<int>& treats) {
    for (int t : treats) clickSource(t);
    frames(12);  // the treats fly ten steps
  }
  void clickZombie(int z) { clickAt(tmZombieX(tmZombies[z]), float(tmZombies[z].laneY)); }
  void clickBin() { clickAt(TM_SLOT_X, float(tmBinY + 2)); }
  // Clicks every pearl where it will be on the next step.
  void clickCoins() {
    for (int i = 1; i <= MAX_PARTICLES; i++) {
      const Particle& p = particles[i];
      if (p.kind > FX_COIN && p.kind < FX_COIN + 200 && p.y + p.vy < screenHeight - 10)
        clickAt(p.x + p.vx, p.y + p.vy + 1);
    }
  }

  int particlesOf(int first, int last) {
    int n = 0;
    for (int i = 1; i <= MAX_PARTICLES; i++) n += particles[i].kind >= first && particles[i].kind <= last;
    return n;
  }
  bool shotFlying() { return particlesOf(FX_TM_SHOT, FX_TM_SHOT) > 0; }
  void waitForShot() {
    for (int f = 0; f < 200 && (tmShotInFlight || shotFlying()); f++) frames(1);
  }
  int aliveZombies() {
    int n = 0;
    for (int z = 1; z <= TM_MAX_ZOMBIES; z++) n += tmZombies[z].image > 0;
    return n;
  }
};

TEST_F(ZombieLevel, FiresOnlyWhenTheSlotsHoldTheOrderExactlyAndInOrder) {
  struct Case {
    std::vector<int> order, loaded;
    bool fires;
  } cases[] = {
      {{1, 2}, {1, 2}, true},
      {{1, 2}, {2, 1}, false},     // the right treats in the wrong order
      {{1, 2}, {1, 2, 3}, false},  // one too many
      {{1, 2, 3}, {1, 2}, false},  // one too few
      {{3}, {3}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "order of " << c.order.size() << ", loaded " << c.loaded.size());
    startOpen();
    int z = placeZombie(c.order, 1100);
    load(c.loaded);
    int coins = levelCoins;
    clickZombie(z);
    EXPECT_EQ(shotFlying(), c.fires);
    if (!c.fires) {
      EXPECT_EQ(tmLoaded, int(c.loaded.size())) << "a refused click keeps the slots";
      EXPECT_EQ(tmSlots[1], c.loaded[0]);
      frames(60);
      EXPECT_GT(tmZombies[z].image, 0) << "nothing was fired";
      continue;
    }
    EXPECT_EQ(tmLoaded, 0);
    for (int j = 1; j <= TM_MAX_SLOTS; j++) EXPECT_EQ(tmSlots[j], 0) << "slot " << j;
    EXPECT_EQ(tmShotCount, int(c.loaded.size()));
    EXPECT_EQ(tmShotColours[1], c.loaded[0]);
    const int lane = tmZombies[z].lane, laneCount = tmLaneCount[lane];
    waitForShot();
    EXPECT_EQ(tmZombies[z].image, 0) << "the shot defeated the zombie";
    EXPECT_EQ(tmLaneCount[lane], laneCount - 1);
    // Its pearls lie on the floor until clicked; only then do they count.
    ASSERT_EQ(particlesOf(FX_COIN + priceValue(6, 1), FX_COIN + priceValue(6, 1)), 1);
    frames(30);
    EXPECT_EQ(levelCoins, coins);
    clickCoins();
    EXPECT_EQ(levelCoins, coins + priceValue(6, 1));
  }
}

TEST_F(ZombieLevel, TapsWhosePressAndReleaseFallBetweenTwoFramesLoadAndFire) {
  startOpen();
  int z = placeZombie({1, 2}, 1100);
  auto tap = [&](float x, float y) {
    tapCanvas(x, y);
    frames(1);
  };
  tap(TM_SOURCE_X, float(tmSourceY[1]));
  tap(TM_SOURCE_X, float(tmSourceY[2]));
  EXPECT_EQ(tmLoaded, 2) << "each tap on a treat loads it";
  frames(12);
  tap(tmZombieX(tmZombies[z]), float(tmZombies[z].laneY));
  EXPECT_TRUE(shotFlying() || tmShotInFlight) << "a tap on the zombie fires";
}

TEST_F(ZombieLevel, AWrongLoadIsFixedWithTheBin) {
  startOpen();
  int z = placeZombie({1, 2}, 1100);
  load({1, 2, 3});
  clickZombie(z);
  EXPECT_FALSE(shotFlying());
  clickBin();
  EXPECT_EQ(tmLoaded, 0);
  for (int j = 1; j <= TM_MAX_SLOTS; j++) EXPECT_EQ(tmSlots[j], 0);
  load({1, 2});
  clickZombie(z);
  EXPECT_TRUE(shotFlying());
}

TEST_F(ZombieLevel, BinEmptiesTheSlotsAndTreatsStillFlyingLandAfterwards) {
  startOpen();
  load({2});
  clickSource(3);  // flying to slot 2 while the bin is emptied
  clickBin();
  EXPECT_EQ(tmLoaded, 0);
  EXPECT_EQ(tmSlots[1], 0);
  frames(12);
  EXPECT_EQ(tmSlots[2], 3) << "the treat in flight landed in its slot";
  EXPECT_EQ(tmLoaded, 0);
  load({1});
  EXPECT_EQ(tmSlots[1], 1) << "the next click loads slot 1 again";
  EXPECT_EQ(tmLoaded, 1);
}

TEST_F(ZombieLevel, SlotsNeverOverflow) {
  // The catalogue's own slot count, and one beyond the ten the tables hold (clamped at the start).
  for (int asked : {levelDef(level).tmParam4, 14}) {
    SCOPED_TRACE(asked);
    levels[level].tmParam4 = asked;
    startOpen();
    const int slots = tmSlotCount;
    EXPECT_EQ(slots, std::min(asked, TM_MAX_SLOTS));
    for (int k = 0; k < slots + 4; k++) clickSource(1 + k % tmItemTypes);
    EXPECT_EQ(tmLoaded, slots);
    EXPECT_LE(particlesOf(FX_TM_DELIVERY, FX_TM_DELIVERY + 99), slots);
    frames(12);
    for (int j = 1; j <= slots; j++) EXPECT_GT(tmSlots[j], 0) << "slot " << j;
    for (int j = slots + 1; j <= TM_MAX_SLOTS; j++) EXPECT_EQ(tmSlots[j], 0) << "slot " << j;
  }
  loadLevelCatalogue();
}

TEST_F(ZombieLevel, InputOpensOnFrame250AndZombiesStandUntilThen) {
  start(1);
  frames(30);
  ASSERT_EQ(aliveZombies(), TM_MAX_ALIVE) << "released one a frame from the start";
  float walked = tmZombies[1].walked;
  while (tmFrames < TM_INPUT_OPENS - 10) frames(1);
  clickSource(1);
  moveTo(TM_SOURCE_X, float(tmSourceY[2]));
  frames(3);
  EXPECT_EQ(tmLoaded, 0) << "clicks before frame 250 do nothing";
  EXPECT_EQ(tmSourceGlow[2], 0) << "nor does hovering";
  EXPECT_EQ(tmZombies[1].walked, walked);
  while (tmFrames < TM_INPUT_OPENS + 5) frames(1);
  EXPECT_GT(tmSourceGlow[2], 0);
  EXPECT_GT(tmZombies[1].walked, walked);
}

TEST_F(ZombieLevel, ReleasesTakeTheFreeLaneOneZombieALane) {
  start(1);
  tmZombiesTotal = 30;
  frames(5);
  ASSERT_EQ(aliveZombies(), TM_MAX_ALIVE);
  std::set<int> lanes;
  for (int z = 1; z <= TM_MAX_ZOMBIES; z++)
    if (tmZombies[z].image) lanes.insert(tmZombies[z].lane);
  EXPECT_EQ(lanes, (std::set<int>{1, 2, 3}));
  EXPECT_EQ(profiles[1].tmCounter, 3);
  // Each time a zombie falls, the next one takes the lane it left, with an order the level allows.
  for (int round = 0; round < 20; round++) {
    int z = 1 + round % 3;
    while (!tmZombies[z].image) z = z % 3 + 1;
    const int lane = tmZombies[z].lane;
    removeTmZombie(z);
    tmLaneCount[lane]--;
    frames(1);
    ASSERT_EQ(aliveZombies(), TM_MAX_ALIVE);
    for (int a = 1; a <= TM_LANES; a++) EXPECT_EQ(tmLaneCount[a], 1) << "lane " << a;
    EXPECT_EQ(tmZombies[z].lane, lane);
    EXPECT_EQ(tmZombies[z].laneY, tmLaneY(lane));
    EXPECT_GE(tmZombies[z].orderLength, tmMinOrder);
    EXPECT_LE(tmZombies[z].orderLength, tmMaxOrder);
    for (int j = 1; j <= tmZombies[z].orderLength; j++) {
      EXPECT_GE(tmZombies[z].order[j], 1);
      EXPECT_LE(tmZombies[z].order[j], tmItemTypes);
    }
  }
  EXPECT_EQ(profiles[1].tmCounter, 23);
}

TEST_F(ZombieLevel, AZombieAtTheRopeBreaksThroughAndTheLevelIsLost) {
  startOpen();
  for (int z = 1; z <= TM_MAX_ZOMBIES; z++) removeTmZombie(z);
  int z = placeZombie({1}, 540);
  tmZombies[z].speed = 6;
  int reached = -1;
  for (int f = 0; f < 30 && reached < 0; f++) {
    frames(1);
    if (tmZombies[z].attackFrames > 0) reached = f;
  }
  ASSERT_GE(reached, 0) << "the zombie reached the rope";
  EXPECT_LT(tmZombieX(tmZombies[z]), TM_ROPE_X + 60);
  frames(100);
  EXPECT_NEAR(tmZombieX(tmZombies[z]), TM_ROPE_X + 100, 3) << "it settles just right of the rope";
  EXPECT_EQ(tmZombies[z].breakFrames, 0);
  EXPECT_EQ(levelEndTimer, 0);
  int frame = 100;
  while (levelEndTimer == 0 && frame < 400) {
    frames(1);
    frame++;
  }
  keepShot("tm-breakthrough.png");
  EXPECT_EQ(levelEndKind, 1);
  EXPECT_GE(frame, 245);
  EXPECT_LE(frame, 255) << "lost about five seconds after reaching the rope";
  EXPECT_LT(tmZombieX(tmZombies[z]), TM_ROPE_X + 60) << "it walked on through";
  // The lose panel offers the level again.
  for (int f = 0; f < 300 && (levelEndTimer < 200 || endPanelY > screenCenterY + 301); f++) frames(1);
  keepShot("tm-loss.png");
  clickAt(float(screenCenterX - 300), endPanelY);  // Play again, on the left as on the won panel
  frames(40);
  EXPECT_EQ(topScreen, SCREEN_LEVEL);
  EXPECT_EQ(levelEndTimer, 0);
  EXPECT_LT(tmFrames, 40) << "a fresh start";
}

TEST_F(ZombieLevel, WonTheFrameAfterTheLastZombieFallsAndNotBefore) {
  start(1);
  tmZombiesTotal = 1;
  frames(1);
  EXPECT_EQ(profiles[1].tmCounter, 1);
  EXPECT_EQ(levelEndTimer, 0) << "the last zombie just came in: nothing is won yet";
  tmZombiesTotal = 2;
  frames(20);
  tmFrames = TM_INPUT_OPENS;
  ASSERT_EQ(aliveZombies(), 2);
  for (int z = 1; z <= 2; z++) {
    TmZombie& t = tmZombies[z];
    t.walked = 900;
    t.speed = 0;
    t.stridePeriod = 1000000;
    t.orderLength = 1;
    t.order[1] = z;
  }
  load({1});
  clickZombie(1);
  waitForShot();
  frames(2);
  EXPECT_EQ(levelEndTimer, 0) << "one zombie is still alive";
  load({2});
  clickZombie(2);
  for (int f = 0; f < 200 && tmZombies[2].image; f++) frames(1);
  ASSERT_EQ(tmZombies[2].image, 0);
  EXPECT_EQ(levelEndTimer, 0);
  frames(1);
  EXPECT_EQ(levelEndKind, 3);
  EXPECT_GT(levelEndTimer, 0);
}

TEST_F(ZombieLevel, TheHelpRunsOncePerPlayerAndTeachesTheFirstShot) {
  start(0);
  while (levelFrame < 50) frames(1);
  frames(1);
  ASSERT_GE(tmHelpFrame, 1);
  EXPECT_EQ(aliveZombies(), 0) << "no zombie before the tutorial one";
  while (tmHelpFrame < 101) frames(1);
  ASSERT_EQ(aliveZombies(), 1);
  const TmZombie& tutor = tmZombies[1];
  EXPECT_EQ(tutor.lane, 2);
  EXPECT_EQ(tutor.orderLength, 3);
  EXPECT_EQ(tutor.order[1], 2);
  EXPECT_EQ(tutor.order[2], 1);
  EXPECT_EQ(tutor.order[3], 3);
  while (tmFrames < TM_INPUT_OPENS + 250) frames(1);
  EXPECT_GE(tmZombieX(tutor), screenWidth - 320) << "the tutorial zombie waits near the edge";
  EXPECT_EQ(profiles[1].tmCounter, 0) << "nothing else comes while the help shows";
  EXPECT_EQ(tmHelpStep, 1);
  keepShot("tm-help.png");

  load({2, 1, 3});
  clickZombie(1);
  ASSERT_TRUE(shotFlying());
  waitForShot();
  EXPECT_EQ(tmHelpStep, 2);
  frames(20);
  clickCoins();
  EXPECT_EQ(tmHelpStep, 3) << "collecting the pearls moves on to the rope";
  frames(2);
  clickAt(float(tmRopeX + 430), float(screenCenterY + 150));  // "Got it"
  EXPECT_EQ(tmHelpStep, 4);
  for (int f = 0; f < 400 && tmHelpFrame; f++) frames(1);
  EXPECT_EQ(tmHelpFrame, 0);
  EXPECT_EQ(profiles[1].tmFlag, 1);
  frames(2);
  EXPECT_GT(profiles[1].tmCounter, 0) << "zombies come once the help is done";
  EXPECT_EQ(levelEndTimer, 0);

  // The same player's next zombie level: no help, zombies from the start.
  start(profiles[1].tmFlag);
  frames(120);
  EXPECT_EQ(tmHelpFrame, 0);
  EXPECT_EQ(profiles[1].tmCounter, TM_MAX_ALIVE);
}

// The in-level menu can call the help back mid-level: the zombies it clears come again later.
TEST_F(ZombieLevel, HelpCalledBackMidLevelReleasesTheClearedZombiesAgain) {
  start(1);
  frames(60);
  ASSERT_EQ(profiles[1].tmCounter, TM_MAX_ALIVE);
  profiles[1].tmFlag = 0;
  frames(2);
  ASSERT_GE(tmHelpFrame, 1);
  EXPECT_EQ(aliveZombies(), 0);
  EXPECT_EQ(profiles[1].tmCounter, 0);
}

TEST_F(ZombieLevel, SkippingTheHelpCountsAsSeen) {
  start(0);
  while (tmHelpButtonFrames < 30) frames(1);
  frames(20);  // the screen has faded in long since; the button fades in over 20 frames
  clickAt(float(screenWidth - 150), 160);
  for (int f = 0; f < 40 && tmHelpFrame; f++) frames(1);
  EXPECT_EQ(tmHelpFrame, 0);
  EXPECT_EQ(profiles[1].tmFlag, 1);
}

// ---------------------------------------------------------------------------------------------------
// A bot plays the first zombie level of the catalogue as a new player: it looks at the zombies and
// their orders as a player sees them and acts only through mouse moves and clicks.
// ---------------------------------------------------------------------------------------------------
TEST_F(ZombieLevel, BotWinsTheFirstZombieLevelThroughClicksAlone) {
  profiles[1].nextLevel = level;
  profiles[1].levelOpen[level] = 1;
  start(0);
  int shots = 0;
  bool midPlayKept = false;
  for (int f = 0; f < 12000 && levelEndTimer == 0; f++) {
    // Pearls first: they fade if left.
    clickCoins();
    if (tmHelpStep == 3) clickAt(float(tmRopeX + 430), float(screenCenterY + 150));
    // The most urgent zombie in sight.
    int target = 0;
    for (int z = 1; z <= TM_MAX_ZOMBIES; z++) {
      const TmZombie& t = tmZombies[z];
      if (!t.image || tmZombieX(t) > screenWidth - 40) continue;
      if (!target || tmZombieX(t) < tmZombieX(tmZombies[target])) target = z;
    }
    if (!target || tmInputEnabled == 0 || tmShotInFlight) {
      frames(1);
      continue;
    }
    if (tmLoaded != 0) clickBin();
    const TmZombie& t = tmZombies[target];
    std::vector<int> order(t.order + 1, t.order + 1 + t.orderLength);
    load(order);
    if (!midPlayKept && aliveZombies() >= 2) {
      keepShot("tm-midplay.png");
      midPlayKept = true;
    }
    if (!tmZombies[target].image) continue;
    clickZombie(target);
    if (tmShotInFlight) shots++;
    frames(1);
  }
  std::printf("bot: %d shots, level frame %d, zombies released %d\n", shots, levelFrame, profiles[1].tmCounter);
  ASSERT_EQ(levelEndKind, 3) << "shots: " << shots;
  EXPECT_GE(shots, levelDef(level).tmParam1);
  EXPECT_EQ(profiles[1].tmFlag, 1);

  // The end sequence as for a puzzle level: three stars, then continue to the resort.
  int money = profiles[1].money;
  for (int f = 0; f < 1200 && (levelEndTimer < 720 || endPanelY > screenCenterY + 301); f++) frames(1);
  keepShot("tm-win.png");
  EXPECT_EQ(starsEarned, 3);
  EXPECT_EQ(profiles[1].levelStars[level], 3);
  EXPECT_EQ(profiles[1].money - money, 3 * priceValue(5, 1));
  clickAt(float(screenCenterX + 300), endPanelY);
  frames(40);
  EXPECT_EQ(topScreen, SCREEN_RESORT);
  EXPECT_EQ(profiles[1].nextLevel, level + 1);
}

TEST_F(ZombieLevel, FinishDialogBooksTheLevelAndReturnsToTheResort) {
  profiles[1].nextLevel = level;
  profiles[1].levelOpen[level] = 1;
  startOpen();
  clickAt(float(screenWidth - 400), 54);
  frames(20);
  ASSERT_EQ(popupId, POPUP_FINISH_TM);
  clickAt(float(screenCenterX - 140), float(screenCenterY + 160));  // keep playing
  frames(20);
  EXPECT_EQ(popupId, 0);
  EXPECT_EQ(topScreen, SCREEN_LEVEL);
  clickAt(float(screenWidth - 400), 54);
  frames(20);
  clickAt(float(screenCenterX + 140), float(screenCenterY + 160));
  frames(40);
  EXPECT_EQ(topScreen, SCREEN_RESORT);
  EXPECT_EQ(profiles[1].nextLevel, level + 1);
}

// The simulator starts a zombie level directly and its dump names the field, slots and zombies.
TEST(ZombieLevelSimulator, StartsTheLevelAndDumpsTheField) {
  support::ScratchFolder dir("tm-sim");
  // The catalogue's first zombie level, read the way the game reads it.
  ASSERT_TRUE(loadLevelCatalogue()) << levelCatalogueError;
  const int level = firstZombieLevel();
  ASSERT_GT(level, 0);
  std::string out;
  ASSERT_EQ(support::runProgram(std::string(PALMORA_GAME_DIR) + "/palmora-sim --game-dir " + PALMORA_GAME_DIR +
                                    " --user-dir " + dir.path + "user --seed 3 --player Zed --level " +
                                    std::to_string(level) + " --frames 60 --dump 60:" + dir.path + "d.json",
                                out),
            0)
      << out;
  const std::string d = support::readRaw(dir.path + "d.json");
  for (const char* name : {"\"timeManagement\":{", "\"tmSlots\":[", "\"tmLoaded\":0", "\"tmSourceY\":[",
                           "\"tmZombies\":[", "\"tmLaneCount\":["})
    EXPECT_NE(d.find(name), std::string::npos) << name;
  EXPECT_NE(d.find("\"tmZombiesTotal\":" + std::to_string(levelDef(level).tmParam1)), std::string::npos);
  EXPECT_NE(d.find("\"tmHelpFrame\":"), std::string::npos);
  EXPECT_EQ(d.find("\"tmHelpFrame\":0,"), std::string::npos) << "a new player meets the help from level frame 50";
}

}  // namespace
