// levelbot: measures how the levels play. Usage: levelbot --help.

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "levelbot.h"
#include "player/levels.h"

using namespace levelbot;

namespace {

// Printed whole on --help, and after the error line when an option or a policy name is unknown, so
// a mistyped run shows the full option list.
const char* USAGE =
    "usage: levelbot [options]\n"
    "Plays levels of the catalogue headless through injected clicks and prints, per level and policy,\n"
    "the win rate, the moves used (median and 90th percentile), the share of 3-star wins, bombs clicked,\n"
    "coins earned and what was left on a loss; then a table per map page (12 levels a page).\n"
    "  --game-dir DIR       the folder holding data/ (default: the build's game folder)\n"
    "  --levels LIST        levels, e.g. 1-96 or 3,12,39 (default 1-96)\n"
    "  --seeds N            seeds per level (default 5)\n"
    "  --first-seed N       the first seed (default 1): fresh seeds check a balance made on others\n"
    "  --difficulty LIST    difficulties, e.g. 1 or 1,2 (default 1)\n"
    "  --policy LIST        greedy, lookahead, random, nobomb, casual, ask (default greedy,random)\n"
    "  --cap F              at difficulty 3 (no limit), end a match-three run as lost after F times the\n"
    "                       level's limit (default: three times the limit, at least 100 moves)\n"
    "  --csv FILE           one line per level, difficulty and policy\n"
    "  --runs FILE          one line per run (level, difficulty, policy, seed, won, moves, stars, ...)\n"
    "  --log FILE           the game's own log (default: none)\n"
    "casual plays as people do: it sees some of the matches and usually takes a good one of those.\n"
    "ask shows the board as text on standard error and reads each move from standard input, so a\n"
    "person can play; the summary tells how often the move was the goal-aware choice.\n"
    "Zombie levels: greedy, lookahead, nobomb and casual load the nearest zombie's order, random a\n"
    "random one's, each at a human pace.\n"
    "Run it with nice -n 15: a full campaign with two policies and five seeds takes half an hour of a core.\n";

// Splits at commas; each piece is either a range "a-b", expanded inclusively, or one number read
// by atoi. For example "1-3,7" gives 1, 2, 3, 7. Empty pieces, as after a trailing comma, add
// nothing, and a range whose end is below its start adds nothing either.
std::vector<int> parseList(const std::string& s) {
  std::vector<int> out;
  size_t i = 0;
  while (i < s.size()) {
    size_t j = s.find(',', i);
    if (j == std::string::npos) j = s.size();
    std::string part = s.substr(i, j - i);
    size_t dash = part.find('-');
    if (dash != std::string::npos) {
      int a = std::atoi(part.substr(0, dash).c_str()), b = std::atoi(part.substr(dash + 1).c_str());
      for (int v = a; v <= b; v++) out.push_back(v);
    } else if (!part.empty()) {
      out.push_back(std::atoi(part.c_str()));
    }
    // Steps past the comma; when no comma was found, j is the string's size and the loop ends.
    i = j + 1;
  }
  return out;
}

// Takes the vector by value, so sorting leaves the caller's tally in its order. The index is p
// percent of the count, clamped to the last element: for 10 values, p 50 picks index 5 and p 90
// picks index 9; for 5 values, p 90 picks index 4. An empty list gives 0.
int percentile(std::vector<int> v, int p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, v.size() * size_t(p) / 100)];
}

// Sums one level, difficulty and policy over its seeds; the same type also sums a map page, where
// only runs, wins, threeStars and coins are filled. winMoves holds the moves of won runs only, for
// the percentiles.
struct Tally {
  int runs = 0, wins = 0, threeStars = 0, bombs = 0, coins = 0, stuck = 0;
  int groundLeft = 0, customersLeft = 0, zombiesLeft = 0, collectablesLeft = 0;
  int choices = 0, bestMoves = 0, bombMoves = 0;
  std::vector<int> winMoves;
};

// Opens a CSV table with its header line when a path was given; false when it cannot be written.
bool openTable(const std::string& path, FILE*& file, const char* header) {
  // Without a path there is no table: the FILE stays null, and callers test it before each write.
  if (path.empty()) return true;
  file = std::fopen(path.c_str(), "w");
  if (!file) {
    std::fprintf(stderr, "levelbot: cannot write %s\n", path.c_str());
    return false;
  }
  std::fputs(header, file);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // The game's log goes to /dev/null unless --log names a file; the other paths stay empty, so
  // their tables are off by default.
  std::string gameDir = PALMORA_GAME_DIR, csvPath, runsPath, logPath = "/dev/null";
  std::vector<int> levelList = parseList("1-96"), difficulties = {1};
  std::vector<int> policies = {POLICY_GREEDY, POLICY_RANDOM};
  int seeds = 5, firstSeed = 1;
  double capFactor = 0;
  for (int i = 1; i < argc; i++) {
    std::string a = argv[i];
    // Consumes the option's value by advancing i, so the outer loop skips it; a missing value ends
    // the program with status 2.
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "levelbot: %s needs a value\n", a.c_str());
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--help" || a == "-h") {
      std::printf("%s", USAGE);
      return 0;
    } else if (a == "--game-dir") {
      gameDir = value();
    } else if (a == "--levels") {
      levelList = parseList(value());
    } else if (a == "--seeds") {
      // Clamped to at least 1, so a non-number (atoi gives 0) still plays one seed and each tally
      // has at least one run to divide by.
      seeds = std::max(1, std::atoi(value().c_str()));
    } else if (a == "--first-seed") {
      firstSeed = std::max(1, std::atoi(value().c_str()));
    } else if (a == "--difficulty") {
      difficulties = parseList(value());
    } else if (a == "--policy") {
      // The list replaces the default greedy,random pair rather than adding to it.
      policies.clear();
      std::string list = value();
      size_t p = 0;
      // The test is <= so that the last piece, which runs to the end of the list, is still read;
      // every piece, even an empty one, goes through policyByName.
      while (p <= list.size()) {
        size_t q = list.find(',', p);
        if (q == std::string::npos) q = list.size();
        int pol = policyByName(list.substr(p, q - p));
        if (pol < 0) {
          std::fprintf(stderr, "levelbot: unknown policy in %s\n%s", list.c_str(), USAGE);
          return 2;
        }
        policies.push_back(pol);
        p = q + 1;
      }
    } else if (a == "--cap") {
      // A factor of 0, from no --cap or a value that is not a number, passes a move cap of 0 to
      // runLevel.
      capFactor = std::atof(value().c_str());
    } else if (a == "--runs") {
      runsPath = value();
    } else if (a == "--log") {
      logPath = value();
    } else if (a == "--csv") {
      csvPath = value();
    } else {
      std::fprintf(stderr, "levelbot: unknown option %s\n%s", a.c_str(), USAGE);
      return 2;
    }
  }
  // Checked after all options are read, so the options may come in any order.
  for (int l : levelList)
    if (l < 1 || l > FILE_LEVELS) {
      std::fprintf(stderr, "levelbot: level %d is not in the catalogue (1..%d)\n", l, FILE_LEVELS);
      return 2;
    }
  for (int d : difficulties)
    if (d < 1 || d > 3) {
      std::fprintf(stderr, "levelbot: difficulty %d is not 1, 2 or 3\n", d);
      return 2;
    }

  // The game logs to standard output; the figures go there alone, the game's log to --log or nowhere.
  std::fflush(stdout);
  // The duplicate of descriptor 1 must be taken before freopen points stdout at the log; the table
  // then still writes to the original standard output.
  FILE* table = fdopen(dup(1), "w");
  if (!table || !std::freopen(logPath.c_str(), "w", stdout)) {
    std::fprintf(stderr, "levelbot: cannot write the game's log to %s\n", logPath.c_str());
    return 1;
  }
  std::string err;
  if (!startGame(gameDir, "", err)) {
    std::fprintf(stderr, "levelbot: %s\n", err.c_str());
    return 1;
  }
  FILE* csv = nullptr;
  FILE* runs = nullptr;
  if (!openTable(csvPath, csv,
                 "level,mode,difficulty,policy,runs,wins,win_rate,three_star_rate,moves_p50,moves_p90,"
                 "move_limit,three_star_moves,two_star_moves,bombs_per_run,coins_per_run,stuck,"
                 "ground_left_per_loss,customers_left_per_loss,zombies_left_per_loss,collectables_left_per_loss\n") ||
      !openTable(runsPath, runs,
                 "level,difficulty,policy,seed,won,moves,stars,bombs,coins,ground_left,customers_left,zombies_left,stuck,frames,"
                 "collectables_left,choices,best_choices,choices_with_bomb\n"))
    return 1;
  // The elapsed time printed at the end is measured from here, so startup time is not counted.
  auto t0 = std::chrono::steady_clock::now();
  // page tallies [difficulty][policy][page]
  std::vector<Tally> pages(4 * POLICY_COUNT * 10);
  std::fprintf(table, "%5s %4s %3s %-9s %5s %5s %6s %6s %5s %5s %6s %6s  %s\n", "level", "mode", "dif", "policy", "win%",
              "3st%", "p50", "p90", "limit", "3st/2st", "bombs", "coins", "left on a loss (ground/guests/zombies/collectables)");
  for (int level : levelList)
    for (int d : difficulties)
      for (int pol : policies) {
        Tally t;
        // Seeds are consecutive, starting at firstSeed.
        for (int s = firstSeed; s < firstSeed + seeds; s++) {
          // The cap is the factor times the level's limit, rounded up: factor 2.5 with a limit of
          // 23 gives 58. It is computed for every level.
          int cap = capFactor > 0 ? int(std::ceil(capFactor * levelDef(level).moveLimit)) : 0;
          RunResult r = runLevel(level, d, s, pol, cap);
          if (runs) {
            std::fprintf(runs, "%d,%d,%s,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d\n", level, d, policyName(pol), s, r.won,
                         r.moves, r.stars, r.bombsClicked, r.coins, r.groundLeft, r.customersLeft, r.zombiesLeft, r.stuck,
                         r.frames, r.collectablesLeft, r.choices, r.bestMoves, r.movesWithBombInSight);
            // Flushed after each run, so a long campaign can be followed, or its runs kept if it
            // is stopped.
            std::fflush(runs);
          }
          t.runs++;
          t.bombs += r.bombsClicked;
          t.coins += r.coins;
          t.stuck += r.stuck;
          // The choice figures are summed only for levels whose mode is not time management.
          if (levelModeOf(level) != MODE_TIME_MANAGEMENT) {
            t.choices += r.choices;
            t.bestMoves += r.bestMoves;
            t.bombMoves += r.movesWithBombInSight;
          }
          if (r.won) {
            t.wins++;
            // Three-star wins are counted among wins only, so the three-star rate below is a share
            // of wins, not of runs.
            t.threeStars += r.stars == 3;
            t.winMoves.push_back(r.moves);
          } else {
            // What was left is summed only on losses and later divided by the number of losses.
            t.groundLeft += r.groundLeft;
            t.customersLeft += r.customersLeft;
            t.zombiesLeft += r.zombiesLeft;
            t.collectablesLeft += r.collectablesLeft;
          }
        }
        const LevelDef& def = levelDef(level);
        bool zombie = def.mode == MODE_TIME_MANAGEMENT;
        int losses = t.runs - t.wins;
        // There is always at least one run, since seeds is at least 1; max(1, wins) keeps the
        // three-star rate at 0 when nothing was won.
        double winRate = 100.0 * t.wins / t.runs, threeRate = 100.0 * t.threeStars / std::max(1, t.wins);
        // Optional notes follow the figures: the count of stuck runs, and the share of best
        // choices as a whole percent (37 best of 50 choices prints 74 %).
        std::fprintf(table, "%5d %4s %3d %-9s %5.0f %5.0f %6d %6d %5d %3d/%-3d %6.1f %6.0f  %.1f/%.1f/%.1f/%.1f%s\n", level,
                    zombie ? "tm" : "m3", d, policyName(pol), winRate, threeRate, percentile(t.winMoves, 50),
                    percentile(t.winMoves, 90), def.moveLimit, def.threeStarMoves, def.twoStarMoves,
                    double(t.bombs) / t.runs, double(t.coins) / t.runs, losses ? double(t.groundLeft) / losses : 0.0,
                    losses ? double(t.customersLeft) / losses : 0.0, losses ? double(t.zombiesLeft) / losses : 0.0,
                    losses ? double(t.collectablesLeft) / losses : 0.0,
                    (std::string(t.stuck ? " stuck " + std::to_string(t.stuck) : "") +
                     (t.choices ? "  best choice " + std::to_string(100 * t.bestMoves / t.choices) + " %" : ""))
                        .c_str());
        // Flushed per row, so the table grows as levels finish.
        std::fflush(table);
        if (csv)
          std::fprintf(csv, "%d,%s,%d,%s,%d,%d,%.3f,%.3f,%d,%d,%d,%d,%d,%.2f,%.1f,%d,%.2f,%.2f,%.2f,%.2f\n", level,
                       zombie ? "tm" : "m3", d, policyName(pol), t.runs, t.wins, winRate / 100, threeRate / 100,
                       percentile(t.winMoves, 50), percentile(t.winMoves, 90), def.moveLimit, def.threeStarMoves,
                       def.twoStarMoves, double(t.bombs) / t.runs, double(t.coins) / t.runs, t.stuck,
                       losses ? double(t.groundLeft) / losses : 0.0, losses ? double(t.customersLeft) / losses : 0.0,
                       losses ? double(t.zombiesLeft) / losses : 0.0, losses ? double(t.collectablesLeft) / losses : 0.0);
        // Only levels 1..96 go into map pages, 12 a page: level 13 falls on page 2, and level 96
        // on page 8.
        if (level >= 1 && level <= 96) {
          Tally& p = pages[(d * POLICY_COUNT + pol) * 10 + (level - 1) / 12 + 1];
          p.runs += t.runs;
          p.wins += t.wins;
          p.threeStars += t.threeStars;
          p.coins += t.coins;
        }
      }
  std::fprintf(table, "\nper map page: win %% / 3-star %% of wins / coins per run\n%3s %-9s", "dif", "policy");
  for (int page = 1; page <= 8; page++) std::fprintf(table, "   page %d       ", page);
  std::fprintf(table, "\n");
  for (int d : difficulties)
    for (int pol : policies) {
      std::fprintf(table, "%3d %-9s", d, policyName(pol));
      for (int page = 1; page <= 8; page++) {
        const Tally& p = pages[(d * POLICY_COUNT + pol) * 10 + page];
        // A page that none of the chosen levels reached prints a dash instead of dividing by zero.
        if (p.runs == 0) std::fprintf(table, "   %-13s", "-");
        else
          std::fprintf(table, "   %3.0f/%3.0f/%4.0f ", 100.0 * p.wins / p.runs, 100.0 * p.threeStars / std::max(1, p.wins),
                      double(p.coins) / p.runs);
      }
      std::fprintf(table, "\n");
    }
  double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  std::fprintf(table, "\n%.1f s\n", secs);
  if (csv) std::fclose(csv);
  if (runs) std::fclose(runs);
  std::fclose(table);
  stopGame();
  return 0;
}
