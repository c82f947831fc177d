// The level bot wins, through clicks alone, a level of each kind the catalogue teaches: guests,
// sand with moss, wood, side walls, ice and stone, the five-bomb lesson, chains, chocolate, the first
// zombie level with its help, picky guests, collectables, water, zombie guests, the colour smasher
// lesson, and collectables held up by ice or flooded by water.
// A level that a goal-aware player can no longer win fails here before a player meets it.
#include <gtest/gtest.h>

#include "levelbot.h"
#include "player/levels.h"
#include "support/support.h"

TEST(LevelBot, WinsALevelOfEveryMechanicThroughClicks) {
  support::ScratchFolder dir{"levelbot"};
  std::string err;
  ASSERT_TRUE(levelbot::startGame(PALMORA_GAME_DIR, dir.path, err)) << err;
  const int teaching[] = {1, 3, 5, 6, 8, 12, 13, 16, 18, 22, 25, 26, 32, 39, 73, 85};  // 18: the first zombie level
  for (int level : teaching) {
    SCOPED_TRACE("level " + std::to_string(level));
    // Two tries, as a player might need: the first seed's board may deal badly.
    levelbot::RunResult run;
    for (int seed = 1; seed <= 2 && !run.won; seed++) run = levelbot::runLevel(level, 1, seed, levelbot::POLICY_GREEDY);
    EXPECT_TRUE(run.won) << "moves " << run.moves << ", ground left " << run.groundLeft << ", guests left "
                         << run.customersLeft << ", collectables left " << run.collectablesLeft << ", zombies left " << run.zombiesLeft << (run.stuck ? ", stuck" : "");
    EXPECT_GE(run.stars, 1);
  }
  levelbot::stopGame();
}

// The three players bound and model the people who play: on the same boards the casual player needs
// more moves than the goal-aware one and fewer than the random one, and it takes the goal-aware
// choice on some moves but not on all.
TEST(LevelBot, TheCasualPlayerPlaysBetweenTheGoalAwareAndTheRandomOne) {
  support::ScratchFolder dir{"levelbot-casual"};
  std::string err;
  ASSERT_TRUE(levelbot::startGame(PALMORA_GAME_DIR, dir.path, err)) << err;
  const int level = 20;  // sand and moss over a whole diamond
  int moves[levelbot::POLICY_COUNT] = {}, best = 0, choices = 0;
  for (int policy : {levelbot::POLICY_GREEDY, levelbot::POLICY_CASUAL, levelbot::POLICY_RANDOM})
    for (int seed = 1; seed <= 3; seed++) {
      levelbot::RunResult run = levelbot::runLevel(level, 3, seed, policy);
      EXPECT_TRUE(run.won) << levelbot::policyName(policy) << " seed " << seed;
      moves[policy] += run.moves;
      if (policy == levelbot::POLICY_CASUAL) best += run.bestMoves, choices += run.choices;
    }
  EXPECT_LT(moves[levelbot::POLICY_GREEDY], moves[levelbot::POLICY_CASUAL]);
  EXPECT_LT(moves[levelbot::POLICY_CASUAL], moves[levelbot::POLICY_RANDOM]);
  EXPECT_GT(best, 0);
  EXPECT_LT(best, choices);
  levelbot::stopGame();
}

// A person who followed the zombie help wins the first zombie level: its zombies come alone at first.
TEST(LevelBot, TheFirstZombieLevelIsWonAtAPersonsPace) {
  support::ScratchFolder dir{"levelbot-zombies"};
  std::string err;
  ASSERT_TRUE(levelbot::startGame(PALMORA_GAME_DIR, dir.path, err)) << err;
  for (int seed = 1; seed <= 3; seed++) {
    levelbot::RunResult run = levelbot::runLevel(18, 1, seed, levelbot::POLICY_CASUAL);
    EXPECT_TRUE(run.won) << "seed " << seed << ", zombies left " << run.zombiesLeft;
  }
  levelbot::stopGame();
}
