// Palmora level file format: the board geometry, the layout of the level catalogue "levels.lvl" and
// of the items files, the stored codes of the four board layers and the piece kinds an items file
// holds.
//
// The game's catalogue reader and board preparation and the level compiler (tools/levelc) both build
// on this header, so the file the compiler writes and the board the game makes of it cannot drift
// apart. It includes nothing and holds constants only.
//
// The catalogue is little-endian 32-bit integers: a header of four (magic, version, level count,
// integers per record), then one record per level 1..100:
//   208       the design tool's own data, written as 0 and skipped
//   1200      the four layers, for column 1..20, for row 1..15: cell, chain, content, wall
//   16        the tail (LevelTailField order)
// The tail's two last-but-kept places carry what the map and the zombie field need beyond the
// original record: the level's role on the map and the zombies that walk in alone at first.
// Layer values are stored one less than the codes below, so an empty place is -1 in the file.
//
// An items file "levels/items" N ".ite" is 200 integers: the piece kind of slots 1..200, 0 where
// the level makes its own piece.
#pragma once

// ---------------------------------------------------------------------------------------------------
// Board geometry
// ---------------------------------------------------------------------------------------------------
constexpr int BOARD_COLUMNS = 20;
constexpr int BOARD_ROWS = 15;
constexpr int CELL_SIZE = 72;
constexpr int MAX_BOARD_CELLS = 200;
constexpr int MAX_BOARD_PIECES = 200;
// Board coordinates of the centre of cell (column, row), both counted from 1.
constexpr int cellBoardX(int column) { return CELL_SIZE * column; }
constexpr int cellBoardY(int row) { return CELL_SIZE * row - 20; }

// ---------------------------------------------------------------------------------------------------
// Catalogue file
// ---------------------------------------------------------------------------------------------------
constexpr const char* LEVEL_FILE_NAME = "levels\\levels.lvl";
constexpr int LEVEL_FILE_MAGIC = 0x4c564c50;  // "PLVL"
constexpr int LEVEL_FILE_VERSION = 1;
constexpr int FILE_LEVELS = 100;  // levels the file defines
constexpr int LEVEL_FILE_HEADER_INTS = 4;
constexpr int LEVEL_DESIGN_INTS = 208;
constexpr int LEVEL_LAYER_INTS = BOARD_COLUMNS * BOARD_ROWS * 4;
constexpr int LEVEL_TAIL_INTS = 16;
constexpr int LEVEL_RECORD_INTS = LEVEL_DESIGN_INTS + LEVEL_LAYER_INTS + LEVEL_TAIL_INTS;  // 1424
constexpr int LEVEL_FILE_INTS = LEVEL_FILE_HEADER_INTS + FILE_LEVELS * LEVEL_RECORD_INTS;
constexpr long LEVEL_FILE_BYTES = LEVEL_FILE_INTS * 4L;

// The tail of a record, in file order.
enum LevelTailField {
  TAIL_THREE_STAR_MOVES, TAIL_TWO_STAR_MOVES, TAIL_RESERVED_A, TAIL_RESERVED_B, TAIL_MODE,
  TAIL_CUSTOMER_TARGET, TAIL_RESERVED_C, TAIL_RESERVED_D, TAIL_MOVE_LIMIT, TAIL_MAP_ROLE,
  TAIL_TM_PARAM_1, TAIL_TM_PARAM_2, TAIL_TM_PARAM_3, TAIL_TM_PARAM_4, TAIL_COLOURS, TAIL_TM_WARM_UP
};
static_assert(TAIL_TM_WARM_UP + 1 == LEVEL_TAIL_INTS);

// A level's role on the map: an ordinary level, or the campaign's finale, which the map announces.
constexpr int MAP_ROLE_ORDINARY = 0;
constexpr int MAP_ROLE_FINALE = 1;

// File modes (the game swaps 7 and 8 when it reads them).
constexpr int FILE_MODE_MATCH3 = 2;
constexpr int FILE_MODE_TIME_MANAGEMENT = 6;

// ---------------------------------------------------------------------------------------------------
// Stored layer codes (file value + 1)
// ---------------------------------------------------------------------------------------------------
// Cell layer: 0 no cell; 1..98 a cell, some with a ground layer; 100 and more a customer beside the
// board, whose code is the customer's.
constexpr int CELL_CODE_NONE = 0;
constexpr int CELL_CODE_PLAIN = 1;
constexpr int CELL_CODE_CHOCOLATE = 3;
constexpr int CELL_CODE_WATER = 4;
constexpr int CELL_CODE_MOSS = 5;
constexpr int CELL_CODE_PLAIN_HIT = 6;
constexpr int CELL_CODE_SAND = 7;
constexpr int CELL_CODE_LAST = 98;
constexpr int CUSTOMER_CODE_FIRST = 100;
constexpr bool isCellCode(int code) { return code >= CELL_CODE_PLAIN && code <= CELL_CODE_LAST; }
constexpr bool isCustomerCode(int code) { return code >= CUSTOMER_CODE_FIRST; }

// Chain layer: 2, 3, 4 lay one, the second or both chains on the piece made in the cell.
constexpr int CHAIN_CODE_FIRST = 2;
constexpr int CHAIN_CODE_LAST = 4;
constexpr bool isChainCode(int code) { return code >= CHAIN_CODE_FIRST && code <= CHAIN_CODE_LAST; }

// Content layer: a fixed piece or a collectable in the cell.
constexpr int CONTENT_ICE = 2;
constexpr int CONTENT_WOOD = 4;
constexpr int CONTENT_STONE_1 = 7;  // 7, 8, 9: stone with 1, 2, 3 hits left
constexpr int CONTENT_STONE_3 = 9;
constexpr int CONTENT_FIRST_COLLECTABLE = 10;  // 10..13 make collectable kinds 13..16
constexpr int CONTENT_LAST_COLLECTABLE = 13;
constexpr int CONTENT_TO_COLLECTABLE_KIND = 3;
constexpr bool isCollectableContent(int code) {
  return code >= CONTENT_FIRST_COLLECTABLE && code <= CONTENT_LAST_COLLECTABLE;
}
// Ice and stone hold their column: below them the run starts empty.
constexpr bool isIceOrStoneContent(int code) {
  return code == CONTENT_ICE || (code >= CONTENT_STONE_1 && code <= CONTENT_STONE_3);
}

// Wall layer: a digit code, units top, tens right, hundreds bottom, thousands left (each digit 1 when
// the side has a wall; the stored code adds the 1 of every layer).

// ---------------------------------------------------------------------------------------------------
// Piece kinds. 1..6 are the colours; each kind 1..23 has its image "match3/item1-" kind ".png".
// ---------------------------------------------------------------------------------------------------
constexpr int KIND_FIRST_COLOUR = 1;
constexpr int KIND_LAST_COLOUR = 6;
constexpr int KIND_ICE = 7;               // fixed, one hit
constexpr int KIND_WOOD = 8;              // one hit, counted for the wood goal
constexpr int KIND_FIVE_BOMB = 9;         // left by a group of five
constexpr int KIND_FOUR_BOMB = 10;        // left by a group of four, or given when no move exists
constexpr int KIND_FIRST_INERT = 11;      // 11, 12: movable, never match; only items files place them
constexpr int KIND_LAST_INERT = 12;
constexpr int KIND_FIRST_COLLECTABLE = 13;  // 13..16 from the level layout, 17 and 18 from items files
constexpr int KIND_LAST_COLLECTABLE = 18;
constexpr int KIND_COLOUR_SMASHER = 19;   // fired by swapping it; only items files place it
constexpr int KIND_SIX_BOMB = 20;         // left by a group of six or more
constexpr int KIND_STONE_1 = 21;          // fixed stone with 1, 2, 3 hits left
constexpr int KIND_STONE_2 = 22;
constexpr int KIND_STONE_3 = 23;
constexpr int KIND_LAST_IMAGE = 23;       // the highest kind with a picture of its own
constexpr int KIND_FLOOR = 999;           // invisible floor one cell below the lowest cell of a run

// True for the kinds that never move: ice, stone and the floor. (A piece with chain > 0 never moves
// either, whatever its kind.)
constexpr bool isFixedKind(int kind) {
  return kind == KIND_ICE || kind == KIND_STONE_1 || kind == KIND_STONE_2 || kind == KIND_STONE_3 ||
         kind == KIND_FLOOR;
}

// The piece kind a content code makes, 0 for none (the cell then gets a colour).
constexpr int pieceKindOfContent(int code) {
  if (isCollectableContent(code)) return code + CONTENT_TO_COLLECTABLE_KIND;
  switch (code) {
    case CONTENT_ICE: return KIND_ICE;
    case CONTENT_WOOD: return KIND_WOOD;
    case CONTENT_STONE_1: return KIND_STONE_1;
    case CONTENT_STONE_1 + 1: return KIND_STONE_2;
    case CONTENT_STONE_3: return KIND_STONE_3;
    default: return 0;
  }
}
