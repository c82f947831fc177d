// levelbot: the playing side. See levelbot.h.
//
// [SECTION] Reading the board: Grid, readBoard, goals
// [SECTION] Judging a move: matchesAfterSwap, scoreCells, candidate moves, look-ahead
// [SECTION] Acting: frames, clicks, the opening, lessons and popups
// [SECTION] Playing a match-three level, playing a zombie level, runLevel

#include "levelbot.h"

#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <vector>

#include "app/app.h"
#include "core/display.h"
#include "app/headless.h"
#include "core/settings.h"
#include "effects/coins.h"
#include "effects/particles.h"
#include "level/level.h"
#include "level/win.h"
#include "match3/board.h"
#include "match3/customers.h"
#include "match3/tutorial.h"
#include "platform/platform.h"
#include "player/levels.h"
#include "player/profile.h"
#include "timemgmt/timemgmt.h"
#include "widgets/popup.h"

namespace levelbot {

namespace {

constexpr int GC = BOARD_COLUMNS + 2, GR = BOARD_ROWS + 2;  // grid with a border of nothing
constexpr int IMMOVABLE = -1;

// ---------------------------------------------------------------------------------------------------
// [SECTION] Reading the board
// ---------------------------------------------------------------------------------------------------
struct Grid {
  int kind[GC][GR] = {};    // piece kind at rest, IMMOVABLE for chained or fixed pieces, 0 none
  int slot[GC][GR] = {};
  bool cell[GC][GR] = {};
  bool ground[GC][GR] = {};  // a ground layer the goal wants cleared
  int wanted[KIND_LAST_COLOUR + 1] = {};   // open requests per colour
  bool wantsFour[KIND_LAST_COLOUR + 1] = {};
  int groundLeft = 0;
};

bool gridPos(int x, int y, int& c, int& r) {
  if (x % CELL_SIZE != 0 || (y + 20) % CELL_SIZE != 0) return false;
  c = x / CELL_SIZE;
  r = (y + 20) / CELL_SIZE;
  return c >= 1 && c <= BOARD_COLUMNS && r >= 1 && r <= BOARD_ROWS;
}

bool movable(int kind) { return isColour(kind) || (kind >= KIND_FIVE_BOMB && kind <= KIND_SIX_BOMB); }

Grid readBoard() {
  Grid g;
  for (int i = 1; i <= MAX_BOARD_CELLS; i++) {
    const BoardCell& b = boardCells[i];
    int c, r;
    if (!b.active || !gridPos(b.x, b.y, c, r)) continue;
    g.cell[c][r] = true;
    g.ground[c][r] = b.ground >= GROUND_MOSS && b.ground <= GROUND_SAND;
    g.groundLeft += g.ground[c][r];
  }
  for (int i = 1; i <= MAX_BOARD_PIECES; i++) {
    const BoardPiece& p = boardPieces[i];
    int c, r;
    if (p.kind < 1 || p.kind == KIND_FLOOR || p.cell == 0 || !gridPos(p.x, p.y, c, r)) continue;
    g.kind[c][r] = (p.chain || !movable(p.kind)) && !isCollectable(p.kind) ? IMMOVABLE : p.kind;
    if (p.chain) g.kind[c][r] = IMMOVABLE;
    g.slot[c][r] = i;
  }
  const PlayerProfile& pl = profiles[currentPlayer];
  for (int s = 1; s <= std::min(highestCustomerSlot, CUSTOMER_LAST_SLOT); s++) {
    if (pl.customerCode[s] == 0) continue;
    for (int w = 1; w <= CUSTOMER_REQUESTS; w++) {
      int k = pl.wishKind[s][w];
      if (k < KIND_FIRST_COLOUR || k > KIND_LAST_COLOUR || pl.wishReserved[s][w]) continue;
      g.wanted[k]++;
      if (pl.wishLevel[s][w] >= 4) g.wantsFour[k] = true;
    }
  }
  return g;
}

int colourAt(const Grid& g, int c, int r) {
  if (c < 0 || c >= GC || r < 0 || r >= GR) return 0;
  int k = g.kind[c][r];
  return isColour(k) ? k : 0;
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Judging a move
// ---------------------------------------------------------------------------------------------------
struct Move {
  int c1 = 0, r1 = 0, c2 = 0, r2 = 0;  // a swap; c2 == 0: a click on the bomb at (c1, r1)
  double score = 0;
  bool goal = false;  // it clears ground, serves a guest or brings a collectable down
};

// Marks the cells of every line of three or more through (c, r); returns the longest line.
int markLines(const Grid& g, int c, int r, bool mark[GC][GR]) {
  int k = colourAt(g, c, r);
  if (!k) return 0;
  int x0 = c, x1 = c, y0 = r, y1 = r;
  while (colourAt(g, x0 - 1, r) == k) x0--;
  while (colourAt(g, x1 + 1, r) == k) x1++;
  while (colourAt(g, c, y0 - 1) == k) y0--;
  while (colourAt(g, c, y1 + 1) == k) y1++;
  int best = 0;
  if (x1 - x0 >= 2) {
    for (int x = x0; x <= x1; x++) mark[x][r] = true;
    best = x1 - x0 + 1;
  }
  if (y1 - y0 >= 2) {
    for (int y = y0; y <= y1; y++) mark[c][y] = true;
    best = std::max(best, y1 - y0 + 1);
  }
  return best;
}

// What clearing the marked cells does for the goals; goal is set when it does something for them.
double scoreCells(const Grid& g, bool mark[GC][GR], int longest, int colour, bool& goal) {
  double s = 0;
  bool obstacleHit[GC][GR] = {};
  for (int c = 1; c <= BOARD_COLUMNS; c++)
    for (int r = 1; r <= BOARD_ROWS; r++) {
      if (!mark[c][r]) continue;
      s += 1 + 0.02 * r;  // low groups stir more of the board
      if (g.ground[c][r]) s += 6, goal = true;
      const int dc[4] = {1, -1, 0, 0}, dr[4] = {0, 0, 1, -1};
      for (int d = 0; d < 4; d++) {
        int x = c + dc[d], y = r + dr[d];
        if (g.kind[x][y] == IMMOVABLE && !obstacleHit[x][y]) {
          obstacleHit[x][y] = true;
          s += 2.5;
        }
      }
      // Every cleared cell under a collectable lets it fall a row nearer the bottom.
      for (int y = r - 1; y >= 1; y--)
        if (isCollectable(g.kind[c][y])) s += 4, goal = true;
    }
  if (colour >= 1 && colour <= KIND_LAST_COLOUR && g.wanted[colour] && (longest >= 4 || !g.wantsFour[colour]))
    s += 5, goal = true;
  if (longest == 4) s += 5;
  if (longest >= 5) s += 10;
  return s;
}

// The score of swapping (c1, r1) with (c2, r2), 0 when the swap makes nothing.
double scoreSwap(Grid& g, int c1, int r1, int c2, int r2, bool& goal) {
  int a = g.kind[c1][r1], b = g.kind[c2][r2];
  if (a <= 0 || b <= 0) return 0;
  bool mark[GC][GR] = {};
  if (a == KIND_COLOUR_SMASHER || b == KIND_COLOUR_SMASHER) {
    int k = a == KIND_COLOUR_SMASHER ? b : a;
    if (!isColour(k)) return 0;
    for (int c = 1; c <= BOARD_COLUMNS; c++)
      for (int r = 1; r <= BOARD_ROWS; r++) mark[c][r] = g.kind[c][r] == k;
    return scoreCells(g, mark, 3, k, goal) + 4;
  }
  if (!isColour(a) && !isColour(b)) return 0;
  std::swap(g.kind[c1][r1], g.kind[c2][r2]);
  int la = markLines(g, c1, r1, mark), lb = markLines(g, c2, r2, mark);
  double s = 0;
  if (la >= 3) s += scoreCells(g, mark, la, g.kind[c1][r1], goal);
  if (lb >= 3) {
    if (la >= 3) {  // two groups: score the second on its own cells
      bool only[GC][GR] = {};
      markLines(g, c2, r2, only);
      s += scoreCells(g, only, lb, g.kind[c2][r2], goal);
    } else {
      s += scoreCells(g, mark, lb, g.kind[c2][r2], goal);
    }
  }
  std::swap(g.kind[c1][r1], g.kind[c2][r2]);
  return s;
}

// What a bomb click reaches, roughly: a four-bomb its neighbours, a six-bomb its row and column, a
// five-bomb's rockets seek out ground.
double scoreBomb(const Grid& g, int c, int r, bool& goal) {
  bool mark[GC][GR] = {};
  int kind = g.kind[c][r];
  if (kind == KIND_FOUR_BOMB) {
    for (int x = c - 1; x <= c + 1; x++)
      for (int y = r - 1; y <= r + 1; y++) mark[x][y] = g.cell[x][y];
  } else if (kind == KIND_SIX_BOMB) {
    for (int x = 1; x <= BOARD_COLUMNS; x++) mark[x][r] = g.cell[x][r];
    for (int y = 1; y <= BOARD_ROWS; y++) mark[c][y] = g.cell[c][y];
  } else {
    mark[c][r] = true;
    goal = goal || g.groundLeft > 0;
    return scoreCells(g, mark, 3, 0, goal) + 6.0 * std::min(3, g.groundLeft) + 4;
  }
  return scoreCells(g, mark, 3, 0, goal) + 2;
}

std::vector<Move> candidateMoves(Grid& g, bool bombs) {
  std::vector<Move> moves;
  for (int c = 1; c <= BOARD_COLUMNS; c++)
    for (int r = 1; r <= BOARD_ROWS; r++) {
      int k = g.kind[c][r];
      if (k <= 0) continue;
      if (bombs && isBomb(k)) {
        bool goal = false;
        double s = scoreBomb(g, c, r, goal);
        moves.push_back({c, r, 0, 0, s, goal});
      }
      const int dc[2] = {1, 0}, dr[2] = {0, 1};
      for (int d = 0; d < 2; d++) {
        int c2 = c + dc[d], r2 = r + dr[d];
        if (g.kind[c2][r2] <= 0) continue;
        bool goal = false;
        double s = scoreSwap(g, c, r, c2, r2, goal);
        if (s > 0) moves.push_back({c, r, c2, r2, s, goal});
      }
    }
  return moves;
}

// The board after the move's groups are gone and what is left has fallen; unknown refills are empty.
Grid afterMove(const Grid& g, const Move& m) {
  Grid n = g;
  bool mark[GC][GR] = {};
  if (m.c2 == 0) {
    mark[m.c1][m.r1] = true;
  } else {
    std::swap(n.kind[m.c1][m.r1], n.kind[m.c2][m.r2]);
    markLines(n, m.c1, m.r1, mark);
    markLines(n, m.c2, m.r2, mark);
  }
  for (int c = 1; c <= BOARD_COLUMNS; c++)
    for (int r = 1; r <= BOARD_ROWS; r++)
      if (mark[c][r]) {
        n.kind[c][r] = 0;
        if (n.ground[c][r]) n.groundLeft--;
        n.ground[c][r] = false;
      }
  for (int c = 1; c <= BOARD_COLUMNS; c++)
    for (int r = BOARD_ROWS; r >= 1; r--) {
      if (!n.cell[c][r] || n.kind[c][r] != 0) continue;
      for (int y = r - 1; y >= 1 && n.cell[c][y]; y--) {
        if (n.kind[c][y] == IMMOVABLE) break;
        if (n.kind[c][y] > 0) {
          n.kind[c][r] = n.kind[c][y];
          n.kind[c][y] = 0;
          break;
        }
      }
    }
  return n;
}

// A casual player, as people play: they scan the board and see only some of the matches on it (the
// eye goes to the goal first, and a bomb's glow catches it more often than three plain pieces), and
// of those they usually take the one that looks best for the goal, misjudging close calls, but now
// and then just the first that caught the eye. When nothing was seen at all they keep looking until
// a match turns up: some match, not the best one. The figures were calibrated on a person's play of
// the same boards (policy ask, see README.md): the moves a win took and how often the move was the
// goal-aware choice.
struct CasualEye {
  double seeMatch = 0.20;   // the chance to notice a given match that does nothing for the goal
  double seeGoal = 0.45;    // the chance to notice a match on the goal (ground, a guest's colour, treasure)
  double seeBomb = 0.55;    // the chance to notice a given bomb
  double whim = 0.20;       // the chance to take a noticed move without weighing it
  double misjudge = 0.35;   // spread of the judged worth (log-normal), so close calls go either way
};
constexpr CasualEye CASUAL_EYE;

Move casualMove(const std::vector<Move>& moves, std::mt19937& rng) {
  std::uniform_real_distribution<double> chance(0.0, 1.0);
  std::vector<Move> seen;
  for (const Move& m : moves)
    if (chance(rng) < (m.c2 == 0 ? CASUAL_EYE.seeBomb : m.goal ? CASUAL_EYE.seeGoal : CASUAL_EYE.seeMatch)) seen.push_back(m);
  if (seen.empty()) return moves[std::uniform_int_distribution<size_t>(0, moves.size() - 1)(rng)];
  if (chance(rng) < CASUAL_EYE.whim) return seen[std::uniform_int_distribution<size_t>(0, seen.size() - 1)(rng)];
  std::lognormal_distribution<double> judged(0.0, CASUAL_EYE.misjudge);
  Move best = seen[0];
  double bestWorth = -1;
  for (const Move& m : seen) {
    double worth = m.score * judged(rng);
    if (worth > bestWorth) {
      bestWorth = worth;
      best = m;
    }
  }
  return best;
}

// The board as text for a person at the terminal: a piece's colour 1..6, F V X the four-, five- and
// six-bomb, S the colour smasher, T a collectable, # a piece that cannot move; a '*' after it marks
// ground still to clear. Then the goals, and the prompt.
void printBoard(const Grid& g, int movesUsed) {
  int c0 = BOARD_COLUMNS, c1 = 1, r0 = BOARD_ROWS, r1 = 1;
  for (int c = 1; c <= BOARD_COLUMNS; c++)
    for (int r = 1; r <= BOARD_ROWS; r++)
      if (g.cell[c][r]) c0 = std::min(c0, c), c1 = std::max(c1, c), r0 = std::min(r0, r), r1 = std::max(r1, r);
  std::string out = "\n    ";
  for (int c = c0; c <= c1; c++) out += (c < 10 ? " " : "") + std::to_string(c) + " ";
  out += "\n";
  for (int r = r0; r <= r1; r++) {
    out += (r < 10 ? "  " : " ") + std::to_string(r) + " ";
    for (int c = c0; c <= c1; c++) {
      int k = g.kind[c][r];
      char ch = ' ';
      if (!g.cell[c][r]) ch = ' ';
      else if (isColour(k)) ch = char('0' + k);
      else if (k == KIND_FOUR_BOMB) ch = 'F';
      else if (k == KIND_FIVE_BOMB) ch = 'V';
      else if (k == KIND_SIX_BOMB) ch = 'X';
      else if (k == KIND_COLOUR_SMASHER) ch = 'S';
      else if (isCollectable(k)) ch = 'T';
      else if (k == IMMOVABLE) ch = '#';
      else ch = '.';
      out += std::string(" ") + ch + (g.ground[c][r] ? '*' : ' ');
    }
    out += "\n";
  }
  out += "moves used " + std::to_string(movesUsed) + ", ground left " + std::to_string(g.groundLeft) + ", guests want:";
  for (int k = KIND_FIRST_COLOUR; k <= KIND_LAST_COLOUR; k++)
    if (g.wanted[k]) out += " " + std::to_string(k) + "x" + std::to_string(g.wanted[k]) + (g.wantsFour[k] ? " (fours)" : "");
  out += "\nyour move (column row column row, or column row to fire a bomb, q to give up): ";
  std::fputs(out.c_str(), stderr);
  std::fflush(stderr);
}

// A move typed by the person at the terminal, one of the legal ones; {} when they give up.
Move askMove(const Grid& g, const std::vector<Move>& moves, int movesUsed) {
  for (;;) {
    printBoard(g, movesUsed);
    std::string line;
    if (!std::getline(std::cin, line) || line == "q") return {};
    int v[4] = {0, 0, 0, 0};
    int n = std::sscanf(line.c_str(), "%d %d %d %d", &v[0], &v[1], &v[2], &v[3]);
    for (const Move& m : moves) {
      bool bomb = n == 2 && m.c2 == 0 && m.c1 == v[0] && m.r1 == v[1];
      bool swap = n == 4 && m.c2 != 0 &&
                  ((m.c1 == v[0] && m.r1 == v[1] && m.c2 == v[2] && m.r2 == v[3]) ||
                   (m.c1 == v[2] && m.r1 == v[3] && m.c2 == v[0] && m.r2 == v[1]));
      if (bomb || swap) return m;
    }
    std::fputs("that makes no match\n", stderr);
  }
}

Move chooseMove(Grid& g, int policy, std::mt19937& rng, const std::vector<Move>& refused, int movesUsed) {
  std::vector<Move> moves = candidateMoves(g, policy != POLICY_NO_BOMB);
  auto wasRefused = [&](const Move& m) {
    for (const Move& x : refused)
      if (x.c1 == m.c1 && x.r1 == m.r1 && x.c2 == m.c2 && x.r2 == m.r2) return true;
    return false;
  };
  moves.erase(std::remove_if(moves.begin(), moves.end(), wasRefused), moves.end());
  if (moves.empty()) return {};
  if (policy == POLICY_RANDOM) return moves[std::uniform_int_distribution<size_t>(0, moves.size() - 1)(rng)];
  if (policy == POLICY_CASUAL) return casualMove(moves, rng);
  if (policy == POLICY_ASK) return askMove(g, moves, movesUsed);
  if (policy == POLICY_LOOKAHEAD) {
    std::sort(moves.begin(), moves.end(), [](const Move& a, const Move& b) { return a.score > b.score; });
    if (moves.size() > 8) moves.resize(8);
    for (Move& m : moves) {
      Grid n = afterMove(g, m);
      double follow = 0;
      for (const Move& f : candidateMoves(n, true)) follow = std::max(follow, f.score);
      m.score += 0.7 * follow;
    }
  }
  // Ties go to a random one, so seeds differ for the greedy players too.
  double best = -1;
  std::vector<Move> top;
  for (const Move& m : moves) {
    if (m.score > best + 1e-9) {
      best = m.score;
      top.clear();
    }
    if (m.score > best - 1e-9) top.push_back(m);
  }
  return top[std::uniform_int_distribution<size_t>(0, top.size() - 1)(rng)];
}

// Whether the move is as good as the goal-aware choice on this board, and whether a bomb lay there.
void compareWithBest(Grid& g, const Move& m, RunResult& res) {
  double best = 0, mine = 0;
  bool bomb = false;
  for (const Move& x : candidateMoves(g, true)) {
    best = std::max(best, x.score);
    bomb = bomb || x.c2 == 0;
    if (x.c1 == m.c1 && x.r1 == m.r1 && x.c2 == m.c2 && x.r2 == m.r2) mine = x.score;
  }
  res.choices++;
  res.bestMoves += mine >= best - 1e-9;
  res.movesWithBombInSight += bomb;
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Acting
// ---------------------------------------------------------------------------------------------------
int framesRun = 0;

void frames(int n) { framesRun += runFrames(n); }

// A click as the window reports it: move there, press, release on the next frame.
void clickAt(float x, float y) { framesRun += clickCanvas(x, y); }
void clickPiece(int slot) {
  clickAt(float(boardPieces[slot].x + boardOffsetX), float(boardPieces[slot].y));
}

// Whatever stands between the player and the board: help pages are read and closed, a lesson is
// followed. Returns true when it acted.
bool handleInterruptions() {
  if (popupId == POPUP_HELP_BOOK || popupId == POPUP_HELP_MODE6 || popupId == POPUP_HELP_MODE1) {
    if (popupFade < POPUP_FADE_FRAMES) {
      frames(1);
      return true;
    }
    clickAt(float(screenCenterX), float(screenCenterY + 330));  // Close
    frames(20);
    return true;
  }
  if (popupId != 0) {
    pf::print("levelbot: closing an unexpected dialog " + std::to_string(popupId));
    pf::injectKey(27, true);
    frames(1);
    pf::injectKey(27, false);
    frames(20);
    return true;
  }
  if (tutorialRunning() && tutorialCloseTimer == 0) {
    if (tutorialTimer < 60) {  // let the picture come up, as a reader would
      frames(1);
      return true;
    }
    if (levelNumber == 12 && tutorialStep == 1) {
      clickPiece(108);
      clickPiece(99);
      frames(60);
    } else if (levelNumber == 12 && tutorialStep == 2) {
      clickPiece(99);
      frames(60);
    } else {
      clickPiece(1);  // nothing is pickable but the lesson's pieces: the click only closes it
      frames(25);
    }
    return true;
  }
  return false;
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Playing
// ---------------------------------------------------------------------------------------------------
void playMatch3(int policy, std::mt19937& rng, RunResult& res, int frameBudget, int moveCap) {
  const PlayerProfile& pl = profiles[currentPlayer];
  while (levelFrame <= PLAY_FROM_FRAME + 5 && framesRun < frameBudget) {
    if (!handleInterruptions()) frames(1);
  }
  std::vector<Move> refused;
  while (levelEndTimer == 0 && framesRun < frameBudget && pl.movesUsed < moveCap) {
    if (handleInterruptions()) continue;
    for (int wait = 0; wait < 600 && !boardAtRest() && levelEndTimer == 0; wait++) frames(1);
    frames(3);
    if (levelEndTimer != 0) break;
    if (handleInterruptions()) continue;
    Grid g = readBoard();
    Move m = chooseMove(g, policy, rng, refused, pl.movesUsed);
    if (m.c1 == 0 && policy == POLICY_ASK) {
      res.stuck = true;  // the person gave up
      break;
    }
    if (m.c1 == 0) {
      // Nothing to do: a player waits for the board to offer something (the game's gift comes
      // after two seconds of quiet), then gives up.
      for (int wait = 0; wait < 10 && m.c1 == 0 && levelEndTimer == 0; wait++) {
        frames(25);
        g = readBoard();
        m = chooseMove(g, policy, rng, refused, pl.movesUsed);
      }
      if (m.c1 == 0) {
        res.stuck = true;
        break;
      }
    }
    compareWithBest(g, m, res);
    int before = pl.movesUsed;
    if (selectedPiece) clickPiece(selectedPiece);  // a left-over selection is let go first
    if (m.c2 == 0) {
      res.bombsClicked++;
      clickPiece(g.slot[m.c1][m.r1]);
    } else {
      clickPiece(g.slot[m.c1][m.r1]);
      clickPiece(g.slot[m.c2][m.r2]);
    }
    frames(20);
    for (int wait = 0; wait < 600 && !boardAtRest() && levelEndTimer == 0; wait++) frames(1);
    if (pl.movesUsed == before && levelEndTimer == 0) {
      refused.push_back(m);
      if (refused.size() > 40) {
        res.stuck = true;
        break;
      }
    } else {
      refused.clear();
    }
  }
  // The end test runs once the board is quiet.
  for (int f = 0; f < 300 && levelEndTimer == 0; f++) frames(1);
  res.groundLeft = countGroundLeft();
  res.customersLeft = std::max(0, customerTarget - pl.customersServed);
  res.collectablesLeft = countCollectablesLeft();
}

int aliveZombies() {
  int n = 0;
  for (int z = 1; z <= TM_MAX_ZOMBIES; z++) n += tmZombies[z].image > 0;
  return n;
}

// Pearls are picked up where they will be on the next step.
void clickCoins() {
  for (int i = 1; i <= MAX_PARTICLES; i++) {
    const Particle& p = particles[i];
    if (p.kind > FX_COIN && p.kind < FX_COIN + 200 && p.y + p.vy < screenHeight - 10)
      clickAt(p.x + p.vx, p.y + p.vy + 1);
  }
}

// A player's hand on a zombie level: a click about every 0.3 s (the field asks for many quick clicks,
// and a bot that clicks every frame beats any zombie however fast it walks).
constexpr int ZOMBIE_CLICK_FRAMES = 15;

void handClick(float x, float y) {
  clickAt(x, y);
  frames(ZOMBIE_CLICK_FRAMES - 2);
}

// A human's pace on the zombie field, per policy: the frames between seeing a zombie and the first
// click of its order; the frames spent finding each treat among the sources, per kind of treat the
// level has; and the chance in a thousand, per treat, to pick a wrong one, notice it once the order
// is loaded, empty the cannon and load it again. So long orders of many kinds take longer and go
// wrong more often. Without a pace any policy beats any zombie level.
struct HumanPace {
  int reactionFrames;
  int searchFramesPerKind;
  int slipPerMille;
};
constexpr HumanPace ZOMBIE_PACE[POLICY_COUNT] = {
    {30, 3, 25},  // greedy: an attentive player
    {20, 2, 10},  // look-ahead: a quick, sure one
    {45, 5, 70},  // random: a hurried or distracted one
    {30, 3, 25},  // no bomb: as greedy
    {40, 4, 40},  // casual: between the attentive and the hurried one
    {40, 4, 40},  // ask: a person at the terminal plays zombie levels as casual
};

void playZombies(int policy, std::mt19937& rng, RunResult& res, int frameBudget) {
  const HumanPace pace = ZOMBIE_PACE[std::clamp(policy, 0, POLICY_COUNT - 1)];
  while (levelEndTimer == 0 && framesRun < frameBudget) {
    if (popupId != 0 && handleInterruptions()) continue;
    clickCoins();
    if (tmHelpStep == 3) clickAt(float(tmRopeX + 430), float(screenCenterY + 150));  // "Got it"
    std::vector<int> inSight;
    for (int z = 1; z <= TM_MAX_ZOMBIES; z++)
      if (tmZombies[z].image && tmZombieX(tmZombies[z]) <= screenWidth - 40) inSight.push_back(z);
    if (inSight.empty() || tmInputEnabled == 0 || tmShotInFlight) {
      frames(1);
      continue;
    }
    int target = inSight[0];
    if (policy == POLICY_RANDOM) {
      target = inSight[std::uniform_int_distribution<size_t>(0, inSight.size() - 1)(rng)];
    } else {
      for (int z : inSight)
        if (tmZombieX(tmZombies[z]) < tmZombieX(tmZombies[target])) target = z;
    }
    frames(pace.reactionFrames);
    if (!tmZombies[target].image) continue;
    if (tmLoaded != 0) handClick(TM_SLOT_X, float(tmBinY + 2));  // the bin
    const TmZombie& t = tmZombies[target];
    std::vector<int> order(t.order + 1, t.order + 1 + std::clamp(t.orderLength, 0, TM_MAX_SLOTS));
    const int types = std::max(1, tmItemTypes);
    auto load = [&](const std::vector<int>& treats) {
      for (int k : treats) {
        frames(pace.searchFramesPerKind * types);
        if (k >= 1 && k <= TM_MAX_SLOTS) handClick(TM_SOURCE_X, float(tmSourceY[k]));
      }
    };
    std::vector<int> slipped = order;
    bool slip = false;
    for (int& k : slipped)
      if (std::uniform_int_distribution<int>(1, 1000)(rng) <= pace.slipPerMille) {
        k = k % types + 1;
        slip = true;
      }
    if (slip) {
      load(slipped);
      frames(pace.reactionFrames);  // the slip is seen, and the cannon emptied
      handClick(TM_SLOT_X, float(tmBinY + 2));
    }
    load(order);
    frames(12);  // the treats fly ten steps
    if (!tmZombies[target].image) continue;
    handClick(tmZombieX(tmZombies[target]), float(tmZombies[target].laneY));
    if (tmShotInFlight) res.moves++;
    frames(1);
  }
  res.zombiesLeft = aliveZombies() + std::max(0, tmZombiesTotal - profiles[currentPlayer].tmCounter);
}

std::string scratchDir;

// The game turns an interrupt into a close request for its window, which a bot never answers: the
// tool stops at once instead, and leaves its scratch folder to the system's temporary-file cleaning.
void stopAtOnce(int) { _exit(130); }

}  // namespace

const char* policyName(int policy) {
  static const char* names[POLICY_COUNT] = {"greedy", "lookahead", "random", "nobomb", "casual", "ask"};
  return policy >= 0 && policy < POLICY_COUNT ? names[policy] : "?";
}

int policyByName(const std::string& name) {
  for (int p = 0; p < POLICY_COUNT; p++)
    if (name == policyName(p)) return p;
  return -1;
}

bool startGame(const std::string& gameDir, const std::string& userDir, std::string& err) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  std::error_code ec;
  std::filesystem::current_path(gameDir, ec);
  if (ec) {
    err = "cannot enter the game folder " + gameDir + ": " + ec.message();
    return false;
  }
  if (!std::filesystem::is_directory("data")) {
    err = "no data folder in " + gameDir;
    return false;
  }
  std::string dir = userDir;
  if (dir.empty()) {
    dir = scratchDir = std::filesystem::temp_directory_path().string() + "/palmora-levelbot-" + std::to_string(::getpid());
    std::filesystem::remove_all(scratchDir, ec);
  }
  if (!startHeadless(dir, 1, false)) {
    err = levelCatalogueError.empty() ? "the game did not start" : levelCatalogueError;
    return false;
  }
  pf::setDrawingEnabled(false);
  std::signal(SIGINT, stopAtOnce);
  std::signal(SIGTERM, stopAtOnce);
  return true;
}

void stopGame() {
  pf::shutdown();
  std::error_code ec;
  if (!scratchDir.empty()) std::filesystem::remove_all(scratchDir, ec);
}

RunResult runLevel(int level, int difficulty, int seed, int policy, int moveCap) {
  RunResult res;
  pf::seedRnd(seed);
  std::mt19937 rng(unsigned(seed * 7919 + policy * 104729 + level));
  resetProfile(1);
  PlayerProfile& pl = profiles[1];
  pl.name = "Bot";
  pl.difficulty = std::clamp(difficulty, 1, 3);
  pl.nextLevel = level;
  pl.levelOpen[level] = 100;
  pl.currentLevel = level;
  currentPlayer = 1;
  mouseInputEnabled = 1;
  playLevel = level;
  framesRun = 0;
  instgame();
  int coinsBefore = levelCoins;
  const bool zombies = levelModeOf(level) == MODE_TIME_MANAGEMENT;
  const int budget = zombies ? 60000 : 4000 + 900 * std::max(levelDef(level).moveLimit, 10) * 3;
  if (zombies) playZombies(policy, rng, res, budget);
  else {
    // The relaxed pace has no limit: a run there stops at the cap it was given, or at three times
    // the level's limit.
    int cap = std::max(moveLimit * 3, 100);
    if (moveCap > 0 && pl.difficulty == 3) cap = moveCap;
    playMatch3(policy, rng, res, budget, cap);
  }
  if (!zombies) res.moves = pl.movesUsed;
  res.won = levelEndKind == 3 && levelEndTimer != 0;
  res.stars = res.won ? starsEarned : 0;
  res.coins = levelCoins - coinsBefore;
  if (res.coins < 0) res.coins = levelCoins;
  res.frames = framesRun;
  return res;
}

}  // namespace levelbot
