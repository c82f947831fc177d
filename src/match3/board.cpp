// Palmora match-three board: the two board tables. See board.h.
#include "match3/board.h"

BoardCell boardCells[MAX_BOARD_CELLS + 1];
BoardPiece boardPieces[MAX_BOARD_PIECES + 1];
int boardOffsetX = 0;
