// levelbot: plays the game's levels headless, drawing off, as fast as the machine goes, through
// injected mouse input only, the way a player would: it closes the help pages, follows the lessons,
// picks swaps by a policy and clicks the pieces. The level designer reads its figures (win rate,
// moves, stars, coins, what was left on a loss) to balance the catalogue; one quick test holds a few
// levels winnable with it.
//
// Depends on the game's core library: it starts the real game (startUp) in a scratch user folder
// and drives the real frame (mainLoopIteration). It reads the board and the zombies as a player
// reads the screen, never writes them.
#pragma once

#include <string>

namespace levelbot {

enum Policy {
  POLICY_GREEDY,     // the swap that does most for the level's goals now
  POLICY_LOOKAHEAD,  // greedy, with the best follow-up on the settled board counted in
  POLICY_RANDOM,     // any legal swap or bomb, uniformly
  POLICY_NO_BOMB,    // greedy, but never clicks a bomb
  POLICY_CASUAL,     // a casual player: sees some of the matches, usually takes a good one of those
  POLICY_ASK,        // a person at the terminal: the board as text, each move typed in
  POLICY_COUNT
};
// "greedy", "lookahead", "random", "nobomb", "casual", "ask"; zombie levels play each policy its own
// way (greedy, look-ahead and casual load the nearest zombie's order, random a random zombie's; ask
// plays them as casual).
const char* policyName(int policy);
int policyByName(const std::string& name);  // -1 unknown

struct RunResult {
  bool won = false;
  int moves = 0;          // moves used (zombie levels: shots fired)
  int stars = 0;
  int bombsClicked = 0;
  int coins = 0;          // coins earned in the level
  int groundLeft = 0;     // on a loss: ground cells left
  int customersLeft = 0;  // on a loss: customers still to serve
  int collectablesLeft = 0;  // on a loss: collectables still on the board
  int zombiesLeft = 0;    // on a loss: zombies not defeated
  bool stuck = false;     // the policy found nothing to do
  int frames = 0;
  // How the choices (swaps and bomb clicks) compare with the goal-aware choice on the same board:
  // those that were as good as the best one, and those made while a bomb lay on the board (against
  // bombs clicked). The casual player is calibrated on these figures of a person's play (policy ask).
  int choices = 0;
  int bestMoves = 0;
  int movesWithBombInSight = 0;
};

// Starts the game from gameDir (the folder holding data/) with its players kept in userDir (empty:
// a fresh folder under the system's temporary folder, removed by stopGame). Once per process. err
// says why it failed.
bool startGame(const std::string& gameDir, const std::string& userDir, std::string& err);
void stopGame();
// Plays one level from its start for a fresh player at the difficulty (1..3) with the seed. A
// positive moveCap ends a match-three run at difficulty 3 (no limit) after that many moves, as lost:
// a report that only asks whether a run won within a limit need not play it further.
RunResult runLevel(int level, int difficulty, int seed, int policy, int moveCap = 0);

}  // namespace levelbot
