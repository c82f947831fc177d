// The level compiler's parser, rules and writer. See levelc.h and the README beside the sources.
//
// [SECTION] Diagnostics and small helpers
// [SECTION] Legends: what a map character stands for, per layer
// [SECTION] Parsing
// [SECTION] Board preparation as the game does it (piece slots)
// [SECTION] Cells that can be filled
// [SECTION] Rules of one level
// [SECTION] Rules of the catalogue
// [SECTION] Writing

#include "levelc.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace levelc {

// ---------------------------------------------------------------------------------------------------
// [SECTION] Diagnostics and small helpers
// ---------------------------------------------------------------------------------------------------
void Diagnostics::error(const std::string& file, int line, const std::string& reason) {
  errors.push_back(file + ":" + std::to_string(line) + ": " + reason);
}

static std::vector<std::string> splitWords(const std::string& s) {
  std::vector<std::string> words;
  std::istringstream in(s);
  std::string w;
  while (in >> w) words.push_back(w);
  return words;
}

// Accepts an optional leading minus and then digits only, so "+5", "-", "" and "1e3" fail. The
// limit of 9 characters keeps the value within int: the largest is 999999999.
static bool parseInt(const std::string& s, int& v) {
  if (s.empty() || s.size() > 9) return false;
  size_t i = 0;
  bool neg = false;
  if (s[0] == '-') neg = true, i = 1;
  if (i >= s.size()) return false;
  long r = 0;
  for (; i < s.size(); i++) {
    if (s[i] < '0' || s[i] > '9') return false;
    r = r * 10 + (s[i] - '0');
  }
  v = static_cast<int>(neg ? -r : r);
  return true;
}

// Indexed by layer number; each name is also the keyword that opens that layer's map, and it names
// the layer in messages.
static const char* LAYER_NAMES[5] = {"cells", "chains", "content", "walls", "items"};

// Returns -1 for a word that names no layer, which parseLevelFile uses to tell a map header from
// other keywords.
static int layerByName(const std::string& name) {
  for (int i = 0; i < 5; i++)
    if (name == LAYER_NAMES[i]) return i;
  return -1;
}

static std::string at(int c, int r) {
  return "column " + std::to_string(c) + ", row " + std::to_string(r);
}

// The ground layers that make the level's goal (the plain one-hit code counts for nothing).
static bool isGroundCode(int code) {
  return code == CELL_CODE_CHOCOLATE || code == CELL_CODE_WATER || code == CELL_CODE_MOSS || code == CELL_CODE_SAND;
}
// A cell blocks its column run when it holds ice or stone or is chained.
static bool isBlocker(const LevelSource& l, int c, int r) {
  return isIceOrStoneContent(l.content[c][r]) || isChainCode(l.chains[c][r]);
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Legends
// ---------------------------------------------------------------------------------------------------
using Legend = std::map<char, int>;

// These are the characters a map may use before any 'legend' line changes them. In the cells
// layer, digits 1..9 stand for the customer codes 101..109, so '3' is 103. Wall letters are a
// side's value plus one: 'l' is 1000 + 1 = 1001, the same code that legendValue gives for "walls
// left".
static Legend defaultLegend(int layer) {
  Legend g;
  switch (layer) {
    case LAYER_CELLS:
      g = {{'.', 0}, {'o', 1}, {'c', 3}, {'w', 4}, {'m', 5}, {'g', 6}, {'s', 7}};
      for (int n = 1; n <= 9; n++) g['0' + n] = 100 + n;
      break;
    case LAYER_CHAINS:
      g = {{'.', 0}, {'1', 2}, {'2', 3}, {'3', 4}};
      break;
    case LAYER_CONTENT:
      g = {{'.', 0}, {'i', 2}, {'w', 4}, {'1', 7}, {'2', 8}, {'3', 9},
           {'A', 10}, {'B', 11}, {'C', 12}, {'D', 13}};
      break;
    case LAYER_WALLS:
      g = {{'.', 0}, {'t', 2}, {'r', 11}, {'b', 101}, {'l', 1001}};
      break;
    case LAYER_ITEMS:
      g = {{'.', ITEM_AUTO}, {'?', ITEM_RANDOM}, {'F', 10}, {'V', 9}, {'X', 20}, {'S', 19}};
      for (int n = 1; n <= 6; n++) g['0' + n] = n;
      break;
  }
  return g;
}

// Reads a legend value ("moss", "customer 205", "walls top left", "raw 12"...) into a stored code.
static bool legendValue(int layer, const std::vector<std::string>& w, size_t first, int& code,
                        std::string& why) {
  if (first >= w.size()) {
    why = "legend entry without a value";
    return false;
  }
  const std::string& name = w[first];
  int n = 0;
  bool hasNumber = first + 1 < w.size() && parseInt(w[first + 1], n);
  // count is the number of words from the name on: 1 for the name alone, 2 for the name and its
  // number.
  auto exactly = [&](size_t count) {
    if (w.size() - first != count) {
      why = "'" + name + "' takes " + (count == 1 ? "no number" : "one number");
      return false;
    }
    return true;
  };
  if (name == "raw") {
    // The comma expression sets the message and returns false in one statement, replacing any
    // message exactly() may have set.
    if (!hasNumber || !exactly(2)) return why = "raw needs one number", false;
    code = n;
    return true;
  }
  // 'none' stores 0 on every layer except items, where the blank value is auto or random instead.
  if (name == "none" && layer != LAYER_ITEMS) return exactly(1) && (code = 0, true);
  switch (layer) {
    case LAYER_CELLS: {
      static const std::map<std::string, int> names = {
          {"cell", 1}, {"chocolate", 3}, {"water", 4}, {"moss", 5}, {"ground5", 6}, {"sand", 7}};
      if (names.count(name)) return exactly(1) && (code = names.at(name), true);
      if (name == "customer") {
        if (!hasNumber || !exactly(2)) return why = "customer needs its code", false;
        if (n < 100) return why = "a customer code is 100 or more", false;
        code = n;
        return true;
      }
      break;
    }
    case LAYER_CHAINS:
      if (name == "chain") {
        if (!hasNumber || !exactly(2) || n < 1 || n > 3) return why = "chain takes 1, 2 or 3", false;
        code = n + 1;
        return true;
      }
      break;
    case LAYER_CONTENT:
      if (name == "ice") return exactly(1) && (code = 2, true);
      if (name == "wood") return exactly(1) && (code = 4, true);
      if (name == "stone") {
        if (!hasNumber || !exactly(2) || n < 1 || n > 3) return why = "stone takes 1, 2 or 3 hits", false;
        code = n + 6;
        return true;
      }
      if (name == "collectable") {
        if (!hasNumber || !exactly(2) || n < 13 || n > 16)
          return why = "collectable takes a kind 13..16", false;
        code = n - 3;
        return true;
      }
      break;
    case LAYER_WALLS:
      if (name == "walls") {
        static const std::map<std::string, int> sides = {
            {"top", 1}, {"right", 10}, {"bottom", 100}, {"left", 1000}};
        int v = 0;
        for (size_t i = first + 1; i < w.size(); i++) {
          if (!sides.count(w[i])) return why = "unknown wall side '" + w[i] + "'", false;
          // A side's decimal digit already set means it was named twice: after "left", v is 1000,
          // and a second "left" finds 1000 / 1000 % 10 = 1.
          if (v / sides.at(w[i]) % 10) return why = "wall side '" + w[i] + "' given twice", false;
          v += sides.at(w[i]);
        }
        if (v == 0) return why = "walls needs at least one side", false;
        // One is added so that code 0 keeps meaning no walls at all.
        code = v + 1;
        return true;
      }
      break;
    case LAYER_ITEMS:
      if (name == "auto") return exactly(1) && (code = ITEM_AUTO, true);
      if (name == "random") return exactly(1) && (code = ITEM_RANDOM, true);
      if (name == "colour") {
        if (!hasNumber || !exactly(2) || n < 1 || n > 6) return why = "colour takes 1..6", false;
        code = n;
        return true;
      }
      if (name == "kind") {
        if (!hasNumber || !exactly(2) || !((n >= 0 && n <= KIND_LAST_IMAGE) || n == KIND_FLOOR))
          return why = "kind takes 0..23 or 999", false;
        code = n;
        return true;
      }
      break;
  }
  why = "unknown " + std::string(LAYER_NAMES[layer]) + " value '" + name + "'";
  return false;
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Parsing
// ---------------------------------------------------------------------------------------------------
struct RawRow {
  std::string text;
  int line;
};

// Works in two passes. The first reads keywords, collects legends and keeps each map's 15 raw
// rows. The second turns the rows into codes through the legends, so a legend may come after the
// map it serves. Returns true only when this file added no error to diag.
bool parseLevelFile(const std::string& path, LevelSource& out, Diagnostics& diag) {
  out = LevelSource{};
  out.file = path;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    diag.error(path, 0, "cannot open the file");
    return false;
  }
  std::vector<std::string> lines;
  for (std::string s; std::getline(in, s);) {
    // Lines ending in CR LF are read like lines ending in LF.
    if (!s.empty() && s.back() == '\r') s.pop_back();
    lines.push_back(s);
  }

  Legend legends[5];
  for (int i = 0; i < 5; i++) legends[i] = defaultLegend(i);
  std::vector<RawRow> rows[5];
  // One flag per keyword index, so a repeated keyword is reported; the array has room to spare for
  // the 12 keywords.
  bool seen[16] = {};
  // diag may already hold errors from other files; success is judged only on the errors this call
  // adds.
  size_t errorsBefore = diag.errors.size();
  auto fail = [&](int line, const std::string& why) { diag.error(path, line, why); };

  for (size_t i = 0; i < lines.size(); i++) {
    int line = static_cast<int>(i) + 1;
    std::string text = lines[i];
    // '#' starts a comment on keyword lines, so it can never be a legend character. Map rows are
    // read raw, below, without this stripping.
    size_t hash = text.find('#');
    if (hash != std::string::npos) text = text.substr(0, hash);
    std::vector<std::string> w = splitWords(text);
    if (w.empty()) continue;
    const std::string& key = w[0];

    int layer = layerByName(key);
    if (layer >= 0) {
      if (w.size() != 1) {
        fail(line, "'" + key + "' stands alone on its line; its map follows on the next 15 lines");
        continue;
      }
      // A second map of the same layer is reported, and then replaces the first one's rows.
      if (out.hasLayer[layer]) fail(line, "the " + key + " map is given twice");
      out.hasLayer[layer] = true;
      rows[layer].clear();
      // The 15 lines after the layer keyword are taken as the map whatever they hold; only
      // trailing spaces and tabs are dropped.
      for (int r = 0; r < ROWS; r++) {
        size_t li = i + 1 + r;
        if (li >= lines.size()) {
          fail(line, "the " + key + " map needs 15 rows, the file ends after " + std::to_string(r));
          break;
        }
        std::string row = lines[li];
        while (!row.empty() && (row.back() == ' ' || row.back() == '\t')) row.pop_back();
        rows[layer].push_back({row, static_cast<int>(li) + 1});
      }
      // Skips the map rows; the loop's own increment then moves past the last of them.
      i += rows[layer].size();
      continue;
    }

    auto numbers = [&](size_t count, int* dst) {
      if (w.size() != count + 1) {
        fail(line, "'" + key + "' takes " + std::to_string(count) + (count == 1 ? " number" : " numbers"));
        return false;
      }
      for (size_t k = 0; k < count; k++) {
        if (!parseInt(w[k + 1], dst[k])) {
          fail(line, "'" + w[k + 1] + "' is not a whole number");
          return false;
        }
      }
      return true;
    };
    static const char* KEYS[] = {"level", "name", "mode", "colours", "moves", "stars",
                                 "customers", "tm", "reserved", "legend", "finale", "warmup"};
    int keyIndex = -1;
    for (int k = 0; k < 12; k++)
      if (key == KEYS[k]) keyIndex = k;
    if (keyIndex < 0) {
      fail(line, "unknown keyword '" + key + "'");
      continue;
    }
    // 'legend' (index 9) may repeat; every other keyword may appear once.
    if (keyIndex != 9) {
      if (seen[keyIndex]) fail(line, "'" + key + "' is given twice");
      seen[keyIndex] = true;
    }
    switch (keyIndex) {
      case 0:
        if (numbers(1, &out.number)) out.numberLine = line;
        break;
      case 1:
        break;  // the designer's name for the level; the game has no use for it
      case 2:
        out.modeLine = line;
        // The two words map to the file modes 2 and 6, and a bare number 1..8 is also accepted.
        // The later rules test mode 2 as match three and mode 6 as time management.
        if (w.size() == 2 && w[1] == "match3") out.mode = 2;
        else if (w.size() == 2 && w[1] == "timemanagement") out.mode = 6;
        else if (numbers(1, &out.mode) && (out.mode < 1 || out.mode > 8))
          fail(line, "mode is match3, timemanagement or a file mode 1..8");
        break;
      case 3:
        if (numbers(1, &out.colours)) out.coloursLine = line;
        break;
      case 4:
        if (numbers(1, &out.moves)) out.movesLine = line;
        break;
      case 5: {
        int v[2];
        if (numbers(2, v)) out.threeStar = v[0], out.twoStar = v[1], out.starsLine = line;
        break;
      }
      case 6:
        if (numbers(1, &out.customerTarget)) out.customersLine = line;
        break;
      case 7:
        if (numbers(4, out.tm)) out.tmLine = line;
        break;
      case 8:
        // The reserved numbers are kept for the file but have no line of their own to point at.
        numbers(4, out.reserved);
        break;
      case 10:
        if (w.size() != 1) fail(line, "'finale' takes no value");
        out.mapRole = MAP_ROLE_FINALE;
        out.finaleLine = line;
        break;
      case 11:
        if (numbers(1, &out.tmWarmUp)) out.warmUpLine = line;
        break;
      case 9: {
        int lay = w.size() > 1 ? layerByName(w[1]) : -1;
        if (w.size() < 4 || lay < 0 || w[2].size() != 1) {
          fail(line, "legend takes a layer (cells, chains, content, walls, items), one character and a value");
          break;
        }
        char ch = w[2][0];
        // Only printable ASCII from 33 to 126 is allowed, so neither a space nor a control
        // character can be redefined.
        if (ch == '#' || ch < 33 || ch > 126) {
          fail(line, "legend character must be printable and not '#'");
          break;
        }
        int code = 0;
        std::string why;
        if (!legendValue(lay, w, 3, code, why)) fail(line, why);
        else legends[lay][ch] = code;
        break;
      }
    }
  }

  if (!out.numberLine) fail(1, "the level number is missing ('level N')");
  else if (out.number < 1 || out.number > LEVELS) fail(out.numberLine, "level number must be 1..100");
  if (!out.modeLine) fail(1, "the mode is missing ('mode match3' or 'mode timemanagement')");

  // Each layer is a [COLUMNS + 1][ROWS + 1] array walked as one flat block, so place (c, r) sits
  // at c × (ROWS + 1) + r. Index 0 of each dimension stays blank.
  int* layers[5] = {&out.cells[0][0], &out.chains[0][0], &out.content[0][0], &out.walls[0][0],
                    &out.items[0][0]};
  for (int lay = 0; lay < 5; lay++) {
    int* dst = layers[lay];
    // Places the map does not cover stay blank: ITEM_AUTO in the items layer, 0 in the others.
    int blank = lay == LAYER_ITEMS ? ITEM_AUTO : 0;
    for (int k = 0; k < (COLUMNS + 1) * (ROWS + 1); k++) dst[k] = blank;
    for (size_t r = 0; r < rows[lay].size(); r++) {
      const RawRow& row = rows[lay][r];
      // Remembering each row's file line lets later rules point their errors at the map row
      // concerned.
      out.rowLine[lay][r + 1] = row.line;
      // A row that is too wide is skipped whole; a short row leaves the rest of its places blank.
      if (row.text.size() > static_cast<size_t>(COLUMNS)) {
        fail(row.line, std::string(LAYER_NAMES[lay]) + " row is " + std::to_string(row.text.size()) +
                           " characters wide, the board has 20 columns");
        continue;
      }
      for (size_t c = 0; c < row.text.size(); c++) {
        char ch = row.text[c];
        if (ch == ' ') ch = '.';
        auto it = legends[lay].find(ch);
        if (it == legends[lay].end()) {
          fail(row.line, "unknown " + std::string(LAYER_NAMES[lay]) + " code '" + std::string(1, ch) +
                             "' at column " + std::to_string(c + 1) + " (define it with 'legend')");
          continue;
        }
        // Characters are 0-based and places 1-based: the third character of the first map row
        // lands at column 3, row 1.
        dst[(c + 1) * (ROWS + 1) + (r + 1)] = it->second;
      }
    }
  }
  return diag.errors.size() == errorsBefore;
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Board preparation as the game does it
// ---------------------------------------------------------------------------------------------------
// Cells take slots in reading order; each cell first lays a floor one cell below itself; then every
// cell, in slot order, frees the floor lying on it and takes the lowest free slot for its piece. Fixed
// pieces, chains and collectables are then applied, and below every ice, stone or chain the rest of
// the run is emptied. Item files and the tutorials name pieces by these slots.
void prepareBoard(const LevelSource& l, PreparedBoard& b) {
  b = PreparedBoard{};
  struct Cell {
    int c, r, x, y;
  };
  std::vector<Cell> cells;
  for (int r = 1; r <= ROWS; r++)
    for (int c = 1; c <= COLUMNS; c++)
      if (isCellCode(l.cells[c][r]) && cells.size() < MAX_CELLS) cells.push_back({c, r, cellBoardX(c), cellBoardY(r)});
  b.cellCount = static_cast<int>(cells.size());
  // Gives the lowest empty slot, so the slot numbers depend only on the order of the calls; it
  // returns 0 when every slot is taken.
  auto take = [&](int x, int y, int kind) {
    for (int s = 1; s <= PIECE_SLOTS; s++)
      if (b.kind[s] == 0) {
        b.kind[s] = kind, b.x[s] = x, b.y[s] = y;
        return s;
      }
    return 0;
  };
  // Each cell's floor lies one CELL_SIZE below it, where the next cell down in the column, if
  // there is one, will free it.
  for (const Cell& cell : cells) take(cell.x, cell.y + CELL_SIZE, KIND_FLOOR);
  for (const Cell& cell : cells) {
    // The floor freed here is the one the cell above laid on this cell's place; freeing it first
    // lets this cell's piece reuse its lower slot.
    for (int s = 1; s <= PIECE_SLOTS; s++)
      if (b.kind[s] == KIND_FLOOR && b.x[s] == cell.x && b.y[s] == cell.y) b.kind[s] = 0;
    take(cell.x, cell.y, KIND_FIRST_COLOUR);  // a colour; which one is the game's dice
  }
  for (const Cell& cell : cells) {
    for (int s = 1; s <= PIECE_SLOTS; s++) {
      // Only slots on this cell with a kind below 100 take the content's piece.
      if (b.kind[s] == 0 || b.kind[s] >= 100 || b.x[s] != cell.x || b.y[s] != cell.y) continue;
      int content = l.content[cell.c][cell.r];
      if (pieceKindOfContent(content)) b.kind[s] = pieceKindOfContent(content);
      // From this cell down the column, every piece is cleared until a fixed kind is met. This is
      // the emptied run the rules below rely on.
      if (isIceOrStoneContent(content) || isChainCode(l.chains[cell.c][cell.r])) {
        for (int t = 1; t <= PIECE_SLOTS; t++) {
          if (b.kind[t] == 0 || b.x[t] != cell.x || b.y[t] <= cell.y) continue;
          if (isFixedKind(b.kind[t])) break;
          b.kind[t] = 0;
        }
      }
    }
  }
  for (int s = 1; s <= PIECE_SLOTS; s++) {
    if (b.kind[s] == 0 || b.kind[s] == KIND_FLOOR) continue;
    // Turns a slot's board position back into the cell it lies on; floors are left out, so pieceAt
    // holds pieces only.
    int c = b.x[s] / CELL_SIZE, r = (b.y[s] - cellBoardY(0)) / CELL_SIZE;
    if (c >= 1 && c <= COLUMNS && r >= 1 && r <= ROWS) b.pieceAt[c][r] = s;
  }
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Cells that can be filled
// ---------------------------------------------------------------------------------------------------
// The board starts without pieces in the run below an ice, stone or chain, and pieces only ever fall
// straight down from the run's top, so those cells fill once the blocker above them is broken. A
// blocker breaks by play when a match can reach it: a chain when a line of three can form through
// its piece, an ice or stone when a neighbour without a wall between can hold a matching piece. This
// spreads: cells that fill let further blockers break. A cell still empty when nothing more can
// break can never receive a piece, so neither can the ground on it be cleared.
static void checkCellsFillable(const LevelSource& l, Diagnostics& diag) {
  // inRun marks cells; a place without a cell ends a column run. filled starts true above each
  // run's first blocker and on that blocker itself.
  bool inRun[COLUMNS + 2][ROWS + 2] = {};
  bool filled[COLUMNS + 2][ROWS + 2] = {};
  int blockerOf[COLUMNS + 2][ROWS + 2] = {};  // row of the blocker that empties the cell, 0 none
  for (int c = 1; c <= COLUMNS; c++) {
    int blockerRow = 0;
    for (int r = 1; r <= ROWS; r++) {
      if (!isCellCode(l.cells[c][r])) {
        blockerRow = 0;
        continue;
      }
      inRun[c][r] = true;
      // blockerOf holds the row of the run's first blocker for every cell below it, and 0 for the
      // blocker itself and the cells above it.
      blockerOf[c][r] = blockerRow;
      filled[c][r] = blockerRow == 0;
      // Only the first blocker of a run counts here; checkLevel reports a second one separately.
      if (!blockerRow && isBlocker(l, c, r)) blockerRow = r;
    }
  }
  // A piece that can take part in a line: a colour, chained or not, resting in a filled cell.
  auto colour = [&](int c, int r) {
    if (c < 1 || c > COLUMNS || r < 1 || r > ROWS || !inRun[c][r] || !filled[c][r]) return false;
    int content = l.content[c][r];
    return !(isIceOrStoneContent(content) || content == CONTENT_WOOD || isCollectableContent(content));
  };
  // Tries the three windows of three through (c, r), across and down; every place in a window, the
  // chained place included, must hold a colour in a filled cell.
  auto chainBreaks = [&](int c, int r) {
    for (int from = -2; from <= 0; from++) {
      if (colour(c + from, r) && colour(c + from + 1, r) && colour(c + from + 2, r)) return true;
      if (colour(c, r + from) && colour(c, r + from + 1) && colour(c, r + from + 2)) return true;
    }
    return false;
  };
  // Walls are stored as one plus decimal digits, top 1, right 10, bottom 100, left 1000. Code 1002
  // gives v 1001: walls on the top and the left, so only the right and bottom neighbours can break
  // the blocker.
  auto fixedBreaks = [&](int c, int r) {
    int v = l.walls[c][r] - 1;
    bool wall[5] = {false, v >= 0 && v % 10 == 1, v >= 0 && v / 10 % 10 == 1,
                    v >= 0 && v / 100 % 10 == 1, v >= 1000};
    const int dc[5] = {0, 0, 1, 0, -1}, dr[5] = {0, -1, 0, 1, 0};  // top, right, bottom, left
    for (int side = 1; side <= 4; side++)
      if (!wall[side] && colour(c + dc[side], r + dr[side])) return true;
    return false;
  };
  // Repeats until a whole pass fills nothing, because each run that fills can give colours that
  // break another blocker.
  for (bool changed = true; changed;) {
    changed = false;
    for (int c = 1; c <= COLUMNS; c++)
      for (int r = 1; r < ROWS; r++) {
        // Only a run's first blocker is tried, since its own cell is filled and a blocker under it
        // is handled when its own run fills.
        if (!inRun[c][r] || !isBlocker(l, c, r) || blockerOf[c][r]) continue;
        if (!inRun[c][r + 1] || filled[c][r + 1]) continue;
        bool breaks = isIceOrStoneContent(l.content[c][r]) ? fixedBreaks(c, r) : chainBreaks(c, r);
        if (!breaks) continue;
        // Fills the whole run below the broken blocker, down to where the run ends.
        for (int rr = r + 1; rr <= ROWS && inRun[c][rr]; rr++) filled[c][rr] = true;
        changed = true;
      }
  }
  for (int c = 1; c <= COLUMNS; c++)
    for (int r = 1; r <= ROWS; r++)
      if (inRun[c][r] && !filled[c][r]) {
        int b = blockerOf[c][r];
        // A blocker that holds ice or stone and is also chained is named as ice or stone, and is
        // reported on the content map's row.
        bool chain = isChainCode(l.chains[c][b]) && !isIceOrStoneContent(l.content[c][b]);
        diag.error(l.file, l.rowLine[chain ? LAYER_CHAINS : LAYER_CONTENT][b],
                   "the cell at " + at(c, r) + " can never receive a piece: no match can reach the " +
                       (chain ? "chain" : "ice or stone") + " at row " + std::to_string(b) + " above it");
      }
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Rules of one level
// ---------------------------------------------------------------------------------------------------
// The cells of a line of three of colour k through (c, r), given the colours known so far.
static bool formsLine(const int (&col)[COLUMNS + 3][ROWS + 3], int c, int r, int k) {
  // The place (c, r) itself is skipped, so the test asks whether putting colour k there would
  // complete a line with two neighbours. With colour 2 at (4, 5) and (5, 5), putting 2 at (6, 5)
  // passes through d = -2.
  auto same = [&](int cc, int rr) { return cc >= 1 && cc <= COLUMNS && rr >= 1 && rr <= ROWS && col[cc][rr] == k; };
  for (int d = -2; d <= 0; d++) {
    bool h = true, v = true;
    for (int e = 0; e < 3; e++) {
      if (d + e == 0) continue;
      h = h && same(c + d + e, r);
      v = v && same(c, r + d + e);
    }
    if (h || v) return true;
  }
  return false;
}

// Sets itemKinds, which holds one kind per piece slot: floors stay floors, fixed pieces and
// collectables come from the layout, explicit items are copied, and auto or random places receive
// a colour. Errors are reported on the items map row.
static void checkItems(LevelSource& l, Diagnostics& diag) {
  PreparedBoard b;
  prepareBoard(l, b);
  const int* lines = l.rowLine[LAYER_ITEMS];
  int col[COLUMNS + 3][ROWS + 3] = {};  // colour 1..6 per cell, 0 unknown or not a colour
  std::vector<std::pair<int, int>> randomCells;
  // Slot 0 is unused, so the vector has PIECE_SLOTS + 1 entries and slot s sits at index s.
  l.itemKinds.assign(PIECE_SLOTS + 1, 0);
  for (int s = 1; s <= PIECE_SLOTS; s++) l.itemKinds[s] = b.kind[s] == KIND_FLOOR ? KIND_FLOOR : 0;

  for (int r = 1; r <= ROWS; r++) {
    for (int c = 1; c <= COLUMNS; c++) {
      int v = l.items[c][r];
      int s = b.pieceAt[c][r];
      if (!s) {
        if (v == ITEM_AUTO) continue;
        if (isCellCode(l.cells[c][r]))
          diag.error(l.file, lines[r], "items at " + at(c, r) + ": the game empties this cell below an ice, stone or chain; leave it '.'");
        else
          diag.error(l.file, lines[r], "items at " + at(c, r) + ": there is no cell here");
        continue;
      }
      int prepared = b.kind[s];
      if (prepared != KIND_FIRST_COLOUR) {  // fixed piece or collectable: the layout decides
        if (v != ITEM_AUTO)
          diag.error(l.file, lines[r], "items at " + at(c, r) + ": the cell holds a fixed piece or collectable; leave it '.'");
        l.itemKinds[s] = prepared;
        continue;
      }
      // Auto and random both get a colour chosen below, after every explicit colour is known, so
      // the chosen colours can avoid lines with them.
      if (v == ITEM_AUTO || v == ITEM_RANDOM) {
        randomCells.push_back({c, r});
        continue;
      }
      if (v >= 1 && v <= 6 && v > l.colours)
        diag.error(l.file, lines[r], "items at " + at(c, r) + ": colour " + std::to_string(v) + " but the level has " + std::to_string(l.colours) + " colours");
      // A kind that belongs in the content layer is reported but still stored, so the checks of
      // the places after it go on.
      if (v == 0 || v == KIND_FLOOR || v == KIND_ICE || v == KIND_WOOD || v >= KIND_STONE_1)
        diag.error(l.file, lines[r], "items at " + at(c, r) + ": kind " + std::to_string(v) + " belongs in the content layer");
      l.itemKinds[s] = v;
      if (v >= 1 && v <= 6) col[c][r] = v;
    }
  }
  // The explicit colours are checked for lines first; since formsLine looks only at neighbours,
  // each cell of a line finds it, and the first in reading order is reported.
  for (int r = 1; r <= ROWS; r++)
    for (int c = 1; c <= COLUMNS; c++)
      if (col[c][r] && formsLine(col, c, r, col[c][r])) {
        diag.error(l.file, lines[r], "items form a line of three at " + at(c, r) + "; the game would recolour it");
        return;
      }
  // A fixed little generator, so the same source always gives the same items file.
  uint32_t seed = 2654435761u * static_cast<uint32_t>(l.number + 1);
  auto next = [&]() { return (seed = seed * 1664525u + 1013904223u) >> 8; };
  // Clamped to 2..6, so the modulo below never divides by zero even when 'colours' was missing or
  // out of range.
  int colours = l.colours < 2 ? 2 : l.colours > 6 ? 6 : l.colours;
  // Places are taken in reading order, and each one sees the colours already chosen for those
  // before it.
  for (auto [c, r] : randomCells) {
    int start = static_cast<int>(next() % colours);
    int chosen = 0;
    // Tries the colours in turn from a random start: with 4 colours and a start of 2, the order is
    // 3, 4, 1, 2. The first colour that completes no line is kept.
    for (int k = 0; k < colours && !chosen; k++) {
      int colour = (start + k) % colours + 1;
      if (!formsLine(col, c, r, colour)) chosen = colour;
    }
    if (!chosen) {
      diag.error(l.file, lines[r], "items at " + at(c, r) + ": every colour would complete a line of three");
      return;
    }
    col[c][r] = chosen;
    l.itemKinds[b.pieceAt[c][r]] = chosen;
  }
}

// Time-management levels are checked and returned from early; match-three levels get the full
// rules; other modes get only the warmup check. The fillability and item checks run last, and only
// while diag holds no error.
void checkLevel(LevelSource& l, Diagnostics& diag) {
  const std::string& f = l.file;
  if (l.number >= 1 && l.number <= 96 && l.mode != 2 && l.mode != 6)
    diag.error(f, l.modeLine, "levels 1..96 are played on the map: the mode must be match3 or timemanagement");

  int cellCount = 0;
  for (int c = 1; c <= COLUMNS; c++)
    for (int r = 1; r <= ROWS; r++) cellCount += isCellCode(l.cells[c][r]);

  if (l.mode == 6) {
    if (cellCount || l.hasLayer[LAYER_ITEMS])
      diag.error(f, l.rowLine[LAYER_CELLS][1] ? l.rowLine[LAYER_CELLS][1] : l.modeLine, "a time-management level has no board");
    // Returns at once, because the bounds below read tm, which has no values without that line.
    if (!l.tmLine) return diag.error(f, l.modeLine, "a time-management level needs 'tm zombies types shortest longest'");
    const int* t = l.tm;
    if (t[0] < 1 || t[0] > 50) diag.error(f, l.tmLine, "zombies must be 1..50");
    if (t[1] < 3 || t[1] > 6) diag.error(f, l.tmLine, "item types must be 3..6 (the help's first order uses three)");
    if (t[3] < 3 || t[3] > 6) diag.error(f, l.tmLine, "the longest order (and the cannon slots) must be 3..6: there are order bubbles for 1..6 items");
    if (t[2] < 1 || t[2] > t[3]) diag.error(f, l.tmLine, "the shortest order must be 1..longest");
    // Twice the warmup may not exceed the zombies: 10 zombies allow a warmup of up to 5.
    if (l.tmWarmUp < 0 || 2 * l.tmWarmUp > t[0])
      diag.error(f, l.warmUpLine, "warmup must be 0..half the zombies: that many walk in alone, as many again two at a time");
    return;
  }
  if (l.warmUpLine) diag.error(f, l.warmUpLine, "'warmup' is for time-management levels");
  if (l.mode != 2) return;  // other modes start no board; nothing more to check

  if (cellCount == 0) return diag.error(f, l.modeLine, "a match-three level needs cells");
  if (cellCount > MAX_CELLS)
    diag.error(f, l.rowLine[LAYER_CELLS][1], std::to_string(cellCount) + " cells, the board holds 200");
  if (!l.coloursLine) diag.error(f, l.modeLine, "'colours' is missing");
  else if (l.colours < 3 || l.colours > 6) diag.error(f, l.coloursLine, "colours must be 3..6");
  if (!l.movesLine) diag.error(f, l.modeLine, "'moves' is missing");
  else if (l.moves < 5 || l.moves > MAX_MATCH3_MOVES)
    diag.error(f, l.movesLine, "moves must be 5.." + std::to_string(MAX_MATCH3_MOVES) + ": a longer counter reads as no limit");
  if (!l.starsLine) diag.error(f, l.modeLine, "'stars' is missing");
  else if (l.threeStar < 1 || l.threeStar > l.twoStar || l.twoStar >= l.moves)
    diag.error(f, l.starsLine, "stars need 1 <= three-star moves <= two-star moves < moves (a slow win earns one star)");

  int ground = 0, customers = 0, collectables = 0;
  for (int r = 1; r <= ROWS; r++) {
    for (int c = 1; c <= COLUMNS; c++) {
      int cell = l.cells[c][r];
      int line = l.rowLine[LAYER_CELLS][r];
      if (isCustomerCode(cell)) {
        customers++;
        // A customer code keeps its wish count in its last two digits: 205 has 5. Codes from 400
        // up, and wish counts outside 1..18, are rejected.
        int wishes = cell % 100;
        if (cell >= 400 || wishes < 1 || wishes > 18)
          diag.error(f, line, "customer code " + std::to_string(cell) + " at " + at(c, r) +
                                  ": codes are 101..118, 201..218 (zombies) or 301..318 (groups of four)");
      } else if (cell == 99 || cell < 0) {
        diag.error(f, line, "cells code " + std::to_string(cell) + " at " + at(c, r) + " means nothing");
      }
      ground += isGroundCode(cell);
      collectables += isCellCode(cell) && isCollectableContent(l.content[c][r]);
      // Each place's other layers are tested for a known code, and for sitting on a cell whenever
      // their code is above 1.
      struct {
        int layer, code;
        bool valid;
      } extra[3] = {
          {LAYER_CHAINS, l.chains[c][r], l.chains[c][r] >= 0 && l.chains[c][r] <= 4},
          {LAYER_CONTENT, l.content[c][r],
           l.content[c][r] == 0 || l.content[c][r] == 1 || l.content[c][r] == 2 || l.content[c][r] == 4 ||
               (l.content[c][r] >= 7 && l.content[c][r] <= 13)},
          {LAYER_WALLS, l.walls[c][r], false},
      };
      int v = l.walls[c][r] - 1;
      // The wall code 0 (v = -1) is valid, and so is any code whose four decimal digits are each 0
      // or 1: 1012 gives v 1011 and passes, while 3 gives v 2 and fails.
      extra[2].valid = v >= -1 && v <= 1111 && v / 1000 <= 1 && v / 100 % 10 <= 1 && v / 10 % 10 <= 1 && v % 10 <= 1;
      for (auto& e : extra) {
        int eline = l.rowLine[e.layer][r];
        if (!e.valid)
          diag.error(f, eline, std::string(LAYER_NAMES[e.layer]) + " code " + std::to_string(e.code) + " at " + at(c, r) + " means nothing");
        else if (e.code > 1 && !isCellCode(cell))
          diag.error(f, eline, std::string(LAYER_NAMES[e.layer]) + " at " + at(c, r) + " has no cell under it");
      }
      if (isCollectableContent(l.content[c][r]) && isChainCode(l.chains[c][r]))
        diag.error(f, l.rowLine[LAYER_CHAINS][r], "a collectable at " + at(c, r) + " cannot be chained: it would never fall");
    }
  }
  if (customers > 16) diag.error(f, l.rowLine[LAYER_CELLS][1], std::to_string(customers) + " customers, at most 16 fit beside a board");
  if (l.customerTarget < 0 || l.customerTarget > 99)
    diag.error(f, l.customersLine, "customers must be 0..99");
  else if (l.customerTarget > 0 && customers == 0)
    diag.error(f, l.customersLine, "customers to serve, but no customer stands on the board");
  else if (customers > 0 && l.customerTarget < customers)
    diag.error(f, l.customersLine ? l.customersLine : l.modeLine,
               std::to_string(customers) + " customers stand on the board: serve at least that many");
  // A match-three level needs at least one goal: ground to clear, customers to serve or
  // collectables to bring down.
  if (ground == 0 && l.customerTarget == 0 && collectables == 0)
    diag.error(f, l.modeLine, "nothing to do: the level has no ground to clear, customers to serve or collectables to bring down");

  // Column runs: the game empties the run below an ice, stone or chain, so a second blocker there
  // would start without its piece, and a collectable there would never appear.
  for (int c = 1; c <= COLUMNS; c++) {
    // Tracks the first blocker of the current run, and resets where a place without a cell ends
    // the run.
    int blockerRow = 0;
    for (int r = 1; r <= ROWS; r++) {
      if (!isCellCode(l.cells[c][r])) {
        blockerRow = 0;
        continue;
      }
      int content = l.content[c][r];
      if (blockerRow && isBlocker(l, c, r))
        diag.error(f, l.rowLine[isChainCode(l.chains[c][r]) ? LAYER_CHAINS : LAYER_CONTENT][r],
                   "a second ice, stone or chain below row " + std::to_string(blockerRow) + " in " + at(c, r) +
                       ": the game empties the run below the first, so this one starts without its piece");
      if (blockerRow && isCollectableContent(content))
        diag.error(f, l.rowLine[LAYER_CONTENT][r], "the collectable at " + at(c, r) + " lies below an ice, stone or chain and would never appear");
      if (isCollectableContent(content)) {
        // Any stone (content 7..9) further down the collectable's run is reported, however far
        // below it lies.
        for (int rr = r + 1; rr <= ROWS && isCellCode(l.cells[c][rr]); rr++)
          if (l.content[c][rr] >= 7 && l.content[c][rr] <= 9)
            diag.error(f, l.rowLine[LAYER_CONTENT][r], "the collectable at " + at(c, r) + " has no way down: stone at row " + std::to_string(rr));
      }
      // Set after the checks above, so the first blocker is not counted as lying below itself.
      if (isBlocker(l, c, r) && !blockerRow) blockerRow = r;
    }
  }

  // The deeper checks run only while diag holds no error, since they rely on codes the rules above
  // have accepted.
  if (diag.ok()) checkCellsFillable(l, diag);
  // Only a level with an items map gets itemKinds; writeCatalogue writes an items file for exactly
  // those levels.
  if (l.hasLayer[LAYER_ITEMS] && diag.ok()) checkItems(l, diag);
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Rules of the catalogue
// ---------------------------------------------------------------------------------------------------
// Where each obstacle or twist is first met: the level whose help pages explain it, or the small
// level built to teach a twist the player already half knows. Each map page brings something new.
struct Feature {
  const char* name;
  int level;
  bool (*uses)(const LevelSource&);
  bool twist = false;  // taught by its level's board alone, without a help page
};

// Only match-three levels have a board to search; any other mode uses no cell feature.
template <typename Test>
static bool anyCell(const LevelSource& l, Test test) {
  if (l.mode != 2) return false;
  for (int c = 1; c <= COLUMNS; c++)
    for (int r = 1; r <= ROWS; r++)
      if (test(c, r)) return true;
  return false;
}

static bool usesCode(const LevelSource& l, bool (*test)(const LevelSource&, int, int)) {
  return anyCell(l, [&](int c, int r) { return test(l, c, r); });
}

static bool usesCollectables(const LevelSource& l) {
  return usesCode(l, [](const LevelSource& s, int c, int r) { return isCollectableContent(s.content[c][r]); });
}

// A collectable with ice further down its column run: it cannot land before the ice breaks.
static bool iceUnderCollectable(const LevelSource& l, int c, int r) {
  if (!isCollectableContent(l.content[c][r])) return false;
  for (int rr = r + 1; rr <= ROWS && isCellCode(l.cells[c][rr]); rr++)
    if (l.content[c][rr] == CONTENT_ICE) return true;
  return false;
}

// Reads itemKinds, so it finds a smasher only after checkItems has run; kind 19 is what the
// default items legend writes as 'S'.
static bool usesSmasher(const LevelSource& l) {
  for (int k : l.itemKinds)
    if (k == 19) return true;
  return false;
}

// A bomb the items map lays out, waiting on the board when the level opens.
static bool laidOutBomb(const LevelSource& l, int c, int r) {
  int k = l.items[c][r];
  return l.hasLayer[LAYER_ITEMS] && (k == KIND_FOUR_BOMB || k == KIND_FIVE_BOMB || k == KIND_SIX_BOMB);
}

// Level 0: no help page explains it yet, so the catalogue does not use it.
static const Feature FEATURES[] = {
    {"guests", 1, [](const LevelSource& l) { return usesCode(l, [](const LevelSource& s, int c, int r) { return s.cells[c][r] >= 100 && s.cells[c][r] < 200; }); }},
    {"sand", 3, [](const LevelSource& l) { return usesCode(l, [](const LevelSource& s, int c, int r) { return s.cells[c][r] == 7; }); }},
    {"moss", 3, [](const LevelSource& l) { return usesCode(l, [](const LevelSource& s, int c, int r) { return s.cells[c][r] == 5; }); }},
    {"chains", 13, [](const LevelSource& l) { return usesCode(l, [](const LevelSource& s, int c, int r) { return isChainCode(s.chains[c][r]); }); }},
    {"wood", 5, [](const LevelSource& l) { return usesCode(l, [](const LevelSource& s, int c, int r) { return s.content[c][r] == 4; }); }},
    {"side walls", 6, [](const LevelSource& l) { return usesCode(l, [](const LevelSource& s, int c, int r) { return s.walls[c][r] > 1; }); }},
    {"ice", 8, [](const LevelSource& l) { return usesCode(l, [](const LevelSource& s, int c, int r) { return s.content[c][r] == 2; }); }},
    {"stone", 8, [](const LevelSource& l) { return usesCode(l, [](const LevelSource& s, int c, int r) { return s.content[c][r] >= 7 && s.content[c][r] <= 9; }); }},
    {"chocolate", 16, [](const LevelSource& l) { return usesCode(l, [](const LevelSource& s, int c, int r) { return s.cells[c][r] == 3; }); }},
    {"picky guests", 22, [](const LevelSource& l) { return usesCode(l, [](const LevelSource& s, int c, int r) { return s.cells[c][r] >= 300; }); }},
    {"water", 26, [](const LevelSource& l) { return usesCode(l, [](const LevelSource& s, int c, int r) { return s.cells[c][r] == 4; }); }},
    {"zombie guests", 32, [](const LevelSource& l) { return usesCode(l, [](const LevelSource& s, int c, int r) { return s.cells[c][r] >= 200 && s.cells[c][r] < 300; }); }},
    {"the colour smasher", 39, usesSmasher},
    {"collectables", 25, usesCollectables},
    {"double chains", 49, [](const LevelSource& l) { return usesCode(l, [](const LevelSource& s, int c, int r) { return s.chains[c][r] == CHAIN_CODE_LAST; }); }, true},
    {"six colours", 61, [](const LevelSource& l) { return l.mode == 2 && l.colours == 6; }, true},
    {"collectables held up by ice", 73, [](const LevelSource& l) { return usesCode(l, iceUnderCollectable); }, true},
    {"collectables in water", 85, [](const LevelSource& l) { return usesCollectables(l) && usesCode(l, [](const LevelSource& s, int c, int r) { return s.cells[c][r] == CELL_CODE_WATER; }); }, true},
    {"bombs laid out on the board", 74, [](const LevelSource& l) { return usesCode(l, laidOutBomb); }, true},
    {"chained bombs", 86, [](const LevelSource& l) { return usesCode(l, [](const LevelSource& s, int c, int r) { return laidOutBomb(s, c, r) && isChainCode(s.chains[c][r]); }); }, true},
};

// Level 12 teaches the five-bomb: the player swaps piece 99 with piece 108 right below it, which
// must complete a line of exactly five through 99's place, so that 99 becomes the bomb the second
// step lets the player click.
static void checkRocketTutorial(const LevelSource& l, Diagnostics& diag) {
  if (l.mode != 2 || l.itemKinds.empty())
    return diag.error(l.file, l.modeLine, "level 12 runs the five-bomb tutorial: it needs a match3 board with an items map");
  PreparedBoard b;
  prepareBoard(l, b);
  int top = 0, low = 0;
  for (int c = 1; c <= COLUMNS; c++)
    for (int r = 1; r <= ROWS; r++) {
      if (b.pieceAt[c][r] == 99) top = c * 100 + r;
      if (b.pieceAt[c][r] == 108) low = c * 100 + r;
    }
  // An encoded place is never 0, since columns start at 1; 0 means the slot was not found on the
  // board.
  if (!top || !low || low != top + 1)
    return diag.error(l.file, l.rowLine[LAYER_CELLS][1], "level 12: piece 108 must lie directly below piece 99 (see levelc --slots)");
  int col[COLUMNS + 3][ROWS + 3] = {};
  for (int c = 1; c <= COLUMNS; c++)
    for (int r = 1; r <= ROWS; r++) {
      int s = b.pieceAt[c][r];
      int k = s ? l.itemKinds[s] : 0;
      col[c][r] = k >= 1 && k <= 6 ? k : 0;
    }
  int tc = top / 100, tr = top % 100;
  // 108 lies at row tr + 1, so this swaps the two colours as the player's move would.
  std::swap(col[tc][tr], col[tc][tr + 1]);
  std::set<int> marked;
  for (int c = 1; c <= COLUMNS; c++)
    for (int r = 1; r <= ROWS; r++) {
      int k = col[c][r];
      if (!k) continue;
      // Each cell is tried as the middle of a line, so a run of five marks its cells through three
      // overlapping threes.
      if (r > 1 && r < ROWS && col[c][r - 1] == k && col[c][r + 1] == k)
        marked.insert({c * 100 + r - 1, c * 100 + r, c * 100 + r + 1});
      if (c > 1 && c < COLUMNS && col[c - 1][r] == k && col[c + 1][r] == k)
        marked.insert({(c - 1) * 100 + r, c * 100 + r, (c + 1) * 100 + r});
    }
  if (marked.size() != 5 || !marked.count(top) || marked.count(low))
    diag.error(l.file, l.rowLine[LAYER_ITEMS][tr],
               "level 12: swapping pieces 99 and 108 must make a line of exactly five through piece 99 (it makes a group of " +
                   std::to_string(marked.size()) + ")");
}

// What the level screen draws over the board, in canvas units, for each canvas width the display
// may choose: the two top panels with the money, the moves bar and the menu button (drawn from the
// top corners, opaque down to about y 100), and the pace label with its button centred at the
// bottom. A piece under them could not be seen, and a click there would open a dialog instead.
enum CoverAnchor { FROM_LEFT, FROM_RIGHT_PANEL, FROM_CENTRE, FROM_RIGHT_EDGE };
struct ScreenCover {
  const char* what;
  CoverAnchor anchor;
  int x0, y0, x1, y1;  // x relative to the anchor
  int onlyWidth;       // 0 on every canvas, else on that canvas width only
  bool collectablesOnly = false;  // drawn only on levels with collectables
};
static const ScreenCover SCREEN_COVERS[] = {
    {"the left top panel with the moves bar", FROM_LEFT, 0, 0, 680, 100, 0},
    {"the right top panel with the menu button", FROM_RIGHT_PANEL, -700, 0, 0, 100, 0},
    {"the menu button", FROM_RIGHT_EDGE, -645 - 110, 0, -645 + 110, 100, 1440},
    {"the pace label and its button", FROM_CENTRE, -300, 986, 210, 1080, 0},
    {"the bottom edge of the screen", FROM_LEFT, 0, 1080, 10000, 1200, 0},
    // The collectables sign: left of the right panel, or below the coins on the narrow canvas.
    {"the collectables counter", FROM_RIGHT_PANEL, -905, 0, -905 + 220, 90, 1920, true},
    {"the collectables counter", FROM_RIGHT_PANEL, -905, 0, -905 + 220, 90, 1800, true},
    {"the collectables counter", FROM_RIGHT_PANEL, -905, 0, -905 + 220, 90, 1728, true},
    {"the collectables counter", FROM_LEFT, 14, 92, 14 + 220, 92 + 90, 1440, true},
};
struct CanvasLayout {
  int width, boardOffset, rightPanelEnd;  // rightPanelEnd: where the right panel's right edge sits
};
// On the 1440-wide canvas the board has no offset and the right panel ends at 1750, past the
// canvas's own width.
static const CanvasLayout CANVAS_LAYOUTS[] = {{1920, 240, 1920}, {1800, 180, 1800}, {1728, 144, 1728}, {1440, 0, 1750}};

// FROM_LEFT and any other anchor measure from x 0.
static int coverBase(const ScreenCover& cover, const CanvasLayout& canvas) {
  switch (cover.anchor) {
    case FROM_RIGHT_PANEL: return canvas.rightPanelEnd;
    case FROM_CENTRE: return canvas.width / 2;
    case FROM_RIGHT_EDGE: return canvas.width;
    default: return 0;
  }
}

// The first cover a board place (a cell or a guest) lies under on any canvas, nullptr for none. The
// place counts by its middle part (the piece's picture, 48 units square), so a cell may touch a
// panel's soft edge.
static const ScreenCover* coverOver(int c, int r, bool collectables, int& canvasWidth) {
  for (const CanvasLayout& canvas : CANVAS_LAYOUTS) {
    int px0 = cellBoardX(c) + canvas.boardOffset - 24, px1 = px0 + 48;
    int py0 = cellBoardY(r) - 24, py1 = py0 + 48;
    for (const ScreenCover& cover : SCREEN_COVERS) {
      if (cover.onlyWidth && cover.onlyWidth != canvas.width) continue;
      if (cover.collectablesOnly && !collectables) continue;
      int base = coverBase(cover, canvas);
      int x0 = base + cover.x0, x1 = base + cover.x1;
      if (px0 < x1 && px1 > x0 && py0 < cover.y1 && py1 > cover.y0) {
        canvasWidth = canvas.width;
        return &cover;
      }
    }
  }
  return nullptr;
}

// Reports every cell and guest that lies under a cover; places with no cell and codes that are
// neither cell nor customer are skipped.
static void checkScreenCover(const LevelSource& l, Diagnostics& diag) {
  const bool collectables = usesCollectables(l);
  for (int r = 1; r <= ROWS; r++)
    for (int c = 1; c <= COLUMNS; c++) {
      int cell = l.cells[c][r];
      if (cell == CELL_CODE_NONE || (!isCellCode(cell) && !isCustomerCode(cell))) continue;
      int width = 0;
      if (const ScreenCover* cover = coverOver(c, r, collectables, width))
        diag.error(l.file, l.rowLine[LAYER_CELLS][r],
                   std::string(isCustomerCode(cell) ? "the guest" : "the cell") + " at " + at(c, r) + " lies under " +
                       cover->what + " (on the " + std::to_string(width) + "-wide canvas)");
    }
}

// How alike two boards are, in percent: the places where both have the same cell, guest, chain and
// content, over the places where either has a cell or a guest. A level that repeats another's board
// with a few cells changed plays the same; the map should not offer it twice.
int layoutLikeness(const LevelSource& a, const LevelSource& b) {
  // For example, 95 equal places out of 100 held by either board give 95. Two boards with no cells
  // at all count as 100 % alike.
  int same = 0, either = 0;
  for (int c = 1; c <= COLUMNS; c++)
    for (int r = 1; r <= ROWS; r++) {
      bool inA = a.cells[c][r] != CELL_CODE_NONE, inB = b.cells[c][r] != CELL_CODE_NONE;
      if (!inA && !inB) continue;
      either++;
      same += inA && inB && a.cells[c][r] == b.cells[c][r] && a.chains[c][r] == b.chains[c][r] &&
              a.content[c][r] == b.content[c][r];
    }
  return either ? same * 100 / either : 100;
}

// Compares only where the cells are; guests, chains and content are ignored.
bool sameFootprint(const LevelSource& a, const LevelSource& b) {
  for (int c = 1; c <= COLUMNS; c++)
    for (int r = 1; r <= ROWS; r++)
      if (isCellCode(a.cells[c][r]) != isCellCode(b.cells[c][r])) return false;
  return true;
}

// Levels are indexed by number first. Duplicates and gaps stop the check, because every later rule
// reads each of the numbers 1..LEVELS.
void checkCatalogue(const std::vector<LevelSource>& levels, const std::string& folder, Diagnostics& diag) {
  const LevelSource* byNumber[LEVELS + 1] = {};
  for (const LevelSource& l : levels) {
    if (l.number < 1 || l.number > LEVELS) continue;
    if (byNumber[l.number])
      diag.error(l.file, l.numberLine, "level " + std::to_string(l.number) + " is also defined in " + byNumber[l.number]->file);
    else byNumber[l.number] = &l;
  }
  for (int n = 1; n <= LEVELS; n++)
    if (!byNumber[n]) diag.error(folder, 0, "level " + std::to_string(n) + " is missing");
  // Also returns when earlier per-level checks left errors in diag.
  if (!diag.ok()) return;

  for (const Feature& feature : FEATURES) {
    // A feature of level 0 may appear nowhere in the catalogue.
    if (feature.level == 0) {
      for (int n = 1; n <= LEVELS; n++)
        if (feature.uses(*byNumber[n]))
          diag.error(byNumber[n]->file, byNumber[n]->modeLine, std::string("no help page explains ") + feature.name + " yet");
      continue;
    }
    const LevelSource& home = *byNumber[feature.level];
    const std::string teacher = feature.twist ? "which teaches them" : "whose help explains them";
    if (!feature.uses(home))
      diag.error(home.file, home.modeLine, std::string("level ") + std::to_string(feature.level) +
                                               (feature.twist ? " teaches " : " shows the help for ") + feature.name + " but has none");
    // A feature used by any level before its home level is reported there, along with the home
    // level that introduces it.
    for (int n = 1; n < feature.level; n++)
      if (feature.uses(*byNumber[n]))
        diag.error(byNumber[n]->file, byNumber[n]->modeLine,
                   std::string(feature.name) + " appear before level " + std::to_string(feature.level) + ", " + teacher);
  }
  for (int n = 1; n <= 12; n++)
    if (byNumber[n]->mode == 6)
      diag.error(byNumber[n]->file, byNumber[n]->modeLine, "time-management levels start on the second map page (level 13)");
  for (int n = 1; n <= 96; n++)
    if (byNumber[n]->mode == 2) checkScreenCover(*byNumber[n], diag);
  // Each pair is compared once, and the later level is blamed. The footprint is checked only when
  // the likeness is within the limit, so each pair gets at most one message.
  for (int n = 2; n <= 96; n++)
    for (int m = 1; m < n; m++) {
      const LevelSource& a = *byNumber[m];
      const LevelSource& b = *byNumber[n];
      if (a.mode != 2 || b.mode != 2) continue;
      int likeness = layoutLikeness(a, b);
      int line = b.rowLine[LAYER_CELLS][1] ? b.rowLine[LAYER_CELLS][1] : b.modeLine;
      if (likeness > MAX_LAYOUT_LIKENESS)
        diag.error(b.file, line,
                   "the board is " + std::to_string(likeness) + " % like level " + std::to_string(m) + "'s (" + a.file +
                       "); at most " + std::to_string(MAX_LAYOUT_LIKENESS) + " % is allowed");
      else if (sameFootprint(a, b))
        diag.error(b.file, line,
                   "the board has the same footprint as level " + std::to_string(m) + "'s (" + a.file +
                       "): give it a shape of its own");
    }
  // The map ends on a finale it announces: level 96, and no other.
  for (int n = 1; n <= LEVELS; n++)
    if (n != 96 && byNumber[n]->mapRole == MAP_ROLE_FINALE)
      diag.error(byNumber[n]->file, byNumber[n]->finaleLine, "only the map's last level, 96, is the finale");
  if (byNumber[96]->mapRole != MAP_ROLE_FINALE)
    diag.error(byNumber[96]->file, byNumber[96]->modeLine, "level 96 ends the map: mark it 'finale'");
  checkRocketTutorial(*byNumber[12], diag);
  if (!usesSmasher(*byNumber[39]))
    diag.error(byNumber[39]->file, byNumber[39]->modeLine, "level 39 runs the colour smasher tutorial: its items need a smasher");
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Writing
// ---------------------------------------------------------------------------------------------------
static void putInt(std::string& out, int v) {
  // Writes four bytes, low byte first; negative values go as their two's complement, so -1 becomes
  // four 0xff bytes.
  uint32_t u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; i++) out += static_cast<char>((u >> (8 * i)) & 0xff);
}

// Writes the bytes to a sibling .tmp file and renames it over the target, so the target is never
// left half written. On failure the .tmp file may remain.
static bool writeWhole(const std::filesystem::path& path, const std::string& bytes, std::string& err) {
  std::filesystem::path tmp = path;
  tmp += ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) return err = "cannot write " + tmp.string(), false;
  }
  std::error_code ec;
  std::filesystem::rename(tmp, path, ec);
  if (ec) return err = "cannot rename " + tmp.string() + ": " + ec.message(), false;
  return true;
}

// The file holds four header ints, then one record per level 1..LEVELS. A level with no source
// gets an empty default record with mode 0. Items files follow, one per level with itemKinds, and
// stale ones are then removed.
bool writeCatalogue(const std::vector<LevelSource>& levels, const std::string& dataDir, std::string& err) {
  namespace fs = std::filesystem;
  const LevelSource* byNumber[LEVELS + 1] = {};
  for (const LevelSource& l : levels)
    if (l.number >= 1 && l.number <= LEVELS) byNumber[l.number] = &l;
  fs::path dir = fs::path(dataDir) / "levels";
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) return err = "cannot create " + dir.string() + ": " + ec.message(), false;

  std::string out;
  out.reserve(LEVEL_FILE_BYTES);
  putInt(out, LEVEL_FILE_MAGIC);
  putInt(out, LEVEL_FILE_VERSION);
  putInt(out, LEVELS);
  putInt(out, LEVEL_RECORD_INTS);
  static const LevelSource empty{};
  for (int n = 1; n <= LEVELS; n++) {
    const LevelSource& l = byNumber[n] ? *byNumber[n] : empty;
    // The record opens with LEVEL_DESIGN_INTS zeros.
    for (int i = 0; i < LEVEL_DESIGN_INTS; i++) putInt(out, 0);
    for (int c = 1; c <= COLUMNS; c++)
      for (int r = 1; r <= ROWS; r++) {
        // Each place is written column by column as four ints, each code less one, so a source
        // code of 0 is written as -1.
        putInt(out, l.cells[c][r] - 1);
        putInt(out, l.chains[c][r] - 1);
        putInt(out, l.content[c][r] - 1);
        putInt(out, l.walls[c][r] - 1);
      }
    putInt(out, l.threeStar);
    putInt(out, l.twoStar);
    putInt(out, l.reserved[0]);
    putInt(out, l.reserved[1]);
    putInt(out, byNumber[n] ? l.mode : 0);
    putInt(out, l.customerTarget);
    putInt(out, l.reserved[2]);
    putInt(out, l.reserved[3]);
    putInt(out, l.moves);
    putInt(out, l.mapRole);
    // Writes the four tm numbers in source order: zombies, types, shortest and longest.
    for (int t : l.tm) putInt(out, t);
    putInt(out, l.colours);
    putInt(out, l.tmWarmUp);
  }
  if (!writeWhole(dir / "levels.lvl", out, err)) return false;

  std::set<std::string> written;
  for (const LevelSource& l : levels) {
    if (l.itemKinds.empty()) continue;
    std::string items;
    // Writes slots 1..PIECE_SLOTS; the unused index 0 is left out.
    for (int s = 1; s <= PIECE_SLOTS; s++) putInt(items, l.itemKinds[s]);
    std::string name = "items" + std::to_string(l.number) + ".ite";
    if (!writeWhole(dir / name, items, err)) return false;
    written.insert(name);
  }
  // An items file left from a level that no longer lays out its pieces would still be loaded.
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    std::string name = entry.path().filename().string();
    if (name.rfind("items", 0) == 0 && name.size() > 9 && name.substr(name.size() - 4) == ".ite" &&
        !written.count(name))
      fs::remove(entry.path(), ec);
  }
  return true;
}

}  // namespace levelc
