// A bot that plays match-three the way a player looks at the screen: it reads the pieces at rest and
// picks the swap that makes the longest line. The level tests and the road through the whole game
// share it.
#pragma once

#include <algorithm>

#include "match3/board.h"

namespace levelbot {

constexpr int COLS = 21, ROWS = 16;

struct Grid {
  int kind[COLS][ROWS] = {};
  int slot[COLS][ROWS] = {};
};

// The pieces at rest, by grid position; chained pieces cannot be moved and count as walls here.
inline Grid readBoard() {
  Grid g;
  for (int i = 1; i <= MAX_BOARD_PIECES; i++) {
    const BoardPiece& p = boardPieces[i];
    if (p.kind < 1 || p.cell == 0) continue;
    int c = p.x / CELL_SIZE, r = (p.y + 20) / CELL_SIZE;
    if (c < 0 || c >= COLS || r < 0 || r >= ROWS) continue;
    g.kind[c][r] = p.chain ? -1 : p.kind;
    g.slot[c][r] = i;
  }
  return g;
}

inline int colourAt(const Grid& g, int c, int r) {
  if (c < 0 || c >= COLS || r < 0 || r >= ROWS) return 0;
  int k = g.kind[c][r];
  return k >= 1 && k <= 6 ? k : 0;
}

// Length of the longest line through (c, r) in its colour.
inline int lineThrough(const Grid& g, int c, int r) {
  int k = colourAt(g, c, r);
  if (!k) return 0;
  int h = 1, v = 1;
  for (int x = c - 1; colourAt(g, x, r) == k; x--) h++;
  for (int x = c + 1; colourAt(g, x, r) == k; x++) h++;
  for (int y = r - 1; colourAt(g, c, y) == k; y--) v++;
  for (int y = r + 1; colourAt(g, c, y) == k; y++) v++;
  return std::max(h, v);
}

struct Move {
  int fromSlot = 0, toSlot = 0, score = 0;
};

// The swap that makes the longest line, preferring colours the guests ask for.
inline Move bestMove(Grid g) {
  Move best;
  const int dc[2] = {1, 0}, dr[2] = {0, 1};
  for (int c = 0; c < COLS; c++)
    for (int r = 0; r < ROWS; r++)
      for (int d = 0; d < 2; d++) {
        int c2 = c + dc[d], r2 = r + dr[d];
        if (c2 >= COLS || r2 >= ROWS || !colourAt(g, c, r) || !colourAt(g, c2, r2)) continue;
        std::swap(g.kind[c][r], g.kind[c2][r2]);
        int a = lineThrough(g, c, r), b = lineThrough(g, c2, r2);
        std::swap(g.kind[c][r], g.kind[c2][r2]);
        int score = std::max(a >= 3 ? a : 0, b >= 3 ? b : 0);
        if (score > best.score) best = {g.slot[c][r], g.slot[c2][r2], score};
      }
  return best;
}

}  // namespace levelbot
