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
