// Palmora match-three play: one frame of the board, with gravity and refill, the player's swaps, the
// search for lines, their resolution, cascades, the hint, the free bomb when no move is left, and the
// win and loss tests.
//
// [SECTION] Helpers
// [SECTION] Frame        playmatch3
// [SECTION] Gravity      killitem
// [SECTION] Input        handleBoardInput, animateSwap
// [SECTION] Groups       findGroups, resolveGroup, playMatchSound, countMatchedPiece
// [SECTION] Hint         searchHint
//
// Nothing waits for the board to come to rest: a line is found as soon as its pieces have stopped,
// while other columns still fall, and the player may select and swap meanwhile. Only the end test
// waits for 50 quiet frames.
//
// A swap, frame by frame (the press on frame 0; findGroups runs after animateSwap in the same frame):
//   frame            0    1   ...  10   11                      12 ... 22
//   swapProgress     12   18  ...  66   72 -> commit: 0          (matched: done)
//                                       72 -> no line: phase 2   78 ... 138, 144 -> 0, move given back
//   offsets          ±12  ±18 ...  ±66  ±72                      ±66 ... ±6, 0
//
// Mended here:
// - At the relaxed difficulty (3) the level can never be lost, so input is never refused for having
//   used up the move limit: a Zen player is never stuck on a board they cannot finish.
// - A saved level (levelSaved, set by any save during play, such as the one on focus loss) holds the
//   win back only while the game is leaving the level; otherwise a player who once switched windows
//   could never win the level.
// - The customers are served with the size of the group just resolved (the group counter is cleared
//   before the delivery, which would have left picky guests unservable by matches).
// - A swap whose piece vanished on its way (caught by a cascade) is called off and gives back its move.
#include <algorithm>
#include <cmath>
#include <string>

#include "app/app.h"
#include "app/display.h"
#include "effects/coins.h"
#include "effects/particles.h"
#include "level/level.h"
#include "match3/board.h"
#include "match3/customers.h"
#include "match3/draw.h"
#include "match3/obstacles.h"
#include "match3/specials.h"
#include "match3/tutorial.h"
#include "platform/platform.h"
#include "player/levels.h"
#include "player/profile.h"
#include "present/sound.h"
#include "present/texts.h"
#include "present/sprites.h"
#include "ui/popup.h"

// Level-play state kept by the level screen.
extern int starsEarned;
extern float levelFadeAlpha;

// ---------------------------------------------------------------------------------------------------
// [SECTION] Helpers
// ---------------------------------------------------------------------------------------------------
namespace {

constexpr int GRAVITY_FROM_FRAME = 50;  // level frames 1..50: nothing falls
constexpr int PLAY_FROM_FRAME = 150;    // from frame 151 input, matching and hints run
constexpr int MAX_FALL_STEPS = 12;      // pixels a piece falls per frame: one cell in 6 frames
constexpr int COOLDOWN_FRAMES = 50;
constexpr int SWAP_STEP = 6;
constexpr int SWAP_MIDDLE = 72;  // the two pieces have traded places
constexpr int SWAP_END = 144;
constexpr int HINT_PERIOD = 150;
constexpr int HINT_IDLE_FRAMES = 400;
constexpr int GIFT_IDLE_FRAMES = 100;
constexpr int GIFT_DRAWS = 200;
constexpr int FX_SPARK_BLUE = FX_FALLING_GLOW + 9;  // 109
constexpr int FX_BUILD_FLASH = FX_LARGE_GLOW + 9;   // 309

bool gamePaused() { return pausedByFocusLoss == 1; }
bool isColour(int kind) { return kind >= KIND_FIRST_COLOUR && kind <= KIND_LAST_COLOUR; }
bool isCollectable(int kind) { return kind >= KIND_FIRST_COLLECTABLE && kind <= KIND_LAST_COLLECTABLE; }
bool isBomb(int kind) { return kind == KIND_FIVE_BOMB || kind == KIND_FOUR_BOMB || kind == KIND_SIX_BOMB; }
bool onBoard(int kind) { return kind >= 1 && kind < KIND_FLOOR; }  // 1..998: pieces, not floors

// Pieces that gravity moves: everything but free slots, fixed kinds and chained pieces.
bool movable(const BoardPiece& p) { return p.kind != 0 && !isFixedKind(p.kind) && p.chain == 0; }

// Exactly one cell apart, side by side or one above the other.
bool neighbours(const BoardPiece& a, const BoardPiece& b) {
  return (a.y == b.y && std::abs(a.x - b.x) == CELL_SIZE) || (a.x == b.x && std::abs(a.y - b.y) == CELL_SIZE);
}

float screenX(int boardX) { return float(boardX + boardOffsetX); }

void cancelSwap() {
  selectedPiece = swapPartner = 0;
  swapProgress = swapPhase = 0;
  selectedZoom = partnerZoom = 0;
  swapSelectedDX = swapSelectedDY = swapPartnerDX = swapPartnerDY = 0;
}

// Trades the kinds of the two swapped pieces in the table and ends the swap; the pieces keep their
// slots and positions.
void commitSwap() {
  std::swap(boardPieces[selectedPiece].kind, boardPieces[swapPartner].kind);
  swapProgress = swapPhase = 0;
  swapSelectedDX = swapSelectedDY = swapPartnerDX = swapPartnerDY = 0;
  selectedPiece = swapPartner = 0;
}

int offsetFromCanvas() {
  switch (screenWidth) {
    case 1920: return 240;
    case 1800: return 180;
    case 1728: return 144;
    case 1440: return 0;
    // Any other width centres the board the same way; an offset built on the last frame's would
    // grow every frame while the board slides away.
    default: return std::max(0, (screenWidth - 1440) / 2);
  }
}
}  // namespace

// ---------------------------------------------------------------------------------------------------
// [SECTION] Frame
// ---------------------------------------------------------------------------------------------------

void playmatch3() {
  PlayerProfile& pl = boardPlayer();
  const LevelDef& level = levelDef(levelNumber);

  // 1. Limits; the middle difficulty grants a quarter more.
  moveLimit = level.moveLimit;
  twoStarMoves = level.twoStarMoves;
  threeStarMoves = level.threeStarMoves;
  if (pl.difficulty == 2) {
    moveLimit = int(moveLimit * 1.25);
    twoStarMoves = int(twoStarMoves * 1.25);
    threeStarMoves = int(threeStarMoves * 1.25);
  }

  // 2., 3.
  fourBombsThisFrame = 0;
  pendingBoardSoundX[PENDING_SAND] = pendingBoardSoundX[PENDING_WOOD] = pendingBoardSoundX[PENDING_STONE] = -1;
  if (specialCooldown > 0) specialCooldown--;

  // 4. The board follows the canvas and slides away once the level has ended.
  boardOffsetX = offsetFromCanvas();
  // After 100 frames of sliding the board is far past the right edge; going further would only
  // overflow the square on a long end screen.
  if (levelEndTimer > 1) {
    const int slide = std::min(levelEndTimer, 100);
    if (levelEndKind == 1) boardOffsetX += slide * slide;
    else if (levelEndKind == 3 && levelEndTimer > 350) {
      const int late = std::min(levelEndTimer - 350, 100);
      boardOffsetX += late * late;
    }
  }

  // 5.
  spreadGround();

  // 6.
  if (levelEndTimer == 0) {
    killitem();
    if (pl.playPhase == 3) {
      handleBoardInput();
      searchHint();
      animateSwap();
    }
    if (levelFrame > PLAY_FROM_FRAME) findGroups();
  }

  // 7. A swap cannot survive a change of play phase.
  if (swapProgress > 0 && pl.playPhase == 2) {
    cancelSwap();
    pf::print("sicherung! Wenn Spiel stockt, war ein bug");
  }

  // 8.
  if (popupFade == 0 && !gamePaused() && levelEndTimer == 0) resolveGroup();

  // 9. Drawing. (The developer's piece cycling of the level screen would sit after the walls.)
  updateCustomers();
  drawGround();
  drawPieces();
  drawSwapPieces();
  drawWalls();
  drawMenuButton();
  if (levelNumber == 12) runTutorial12();
  if (levelNumber == 39) runTutorial39();
  setAlphaClamped(levelFadeAlpha);

  // 10.
  if (pendingBoardSoundX[PENDING_SAND] >= 0) playSfx(SFX_MATCH3_SAND, float(pendingBoardSoundX[PENDING_SAND]));
  if (pendingBoardSoundX[PENDING_WOOD] >= 0) playSfx(SFX_MATCH3_WOOD, float(pendingBoardSoundX[PENDING_WOOD]));
  if (pendingBoardSoundX[PENDING_STONE] >= 0) playSfx(SFX_MATCH3_STONE, float(pendingBoardSoundX[PENDING_STONE]));

  // 11. End test, once everything is quiet. A win is tested first, so a last move that also meets the
  // goals wins.
  if (levelEndTimer == 0 && settleCooldown == 0 && swapProgress == 0 && matchCooldown == 0) {
    const bool leaving = fadeState == 2;
    if (countGroundLeft() <= 0 && pl.customersServed >= customerTarget && (pl.levelSaved == 0 || !leaving)) {
      levelEndTimer = 1;
      levelEndKind = 3;
      int stars = 1;
      if (pl.movesUsed <= twoStarMoves) stars = 2;
      if (pl.movesUsed <= threeStarMoves) stars = 3;
      starsEarned = stars;
    } else if (pl.difficulty < 3 && pl.movesUsed >= moveLimit) {
      levelEndTimer = 1;
      levelEndKind = 1;
      pf::print("playmatch3() - lose auslösen");
    }
  }

  // 12. Trophies 2, 4 and 5, and the activity flags of the bombs, rockets and shocks.
  trackSpecialTrophies(mouseHitLeft != 0);

  // 13.
  if (matchCooldown > 0) matchCooldown--;
  if (settleCooldown > 0) settleCooldown--;

  // 14. The cascade sound climbs while resolutions come less than 50 frames apart.
  if (levelFrame == 2) {
    chainSoundStep = 0;
    chainSoundTimer = 0;
  } else if (chainSoundTimer > 0) {
    if (chainSoundTimer == 1) chainSoundStep = 0;
    chainSoundTimer--;
  }
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Gravity
// ---------------------------------------------------------------------------------------------------

void killitem() {
  // 1.
  for (int i = MAX_BOARD_PIECES; i > pieceScanLimit; i--)
    if (boardPieces[i].kind > 0) {
      pieceScanLimit = i;
      break;
    }
  const int limit = std::min(pieceScanLimit, MAX_BOARD_PIECES);

  // 2.
  for (int c = 1; c <= MAX_BOARD_CELLS; c++) boardCells[c].occupant = 0;
  for (int i = 1; i <= MAX_BOARD_PIECES; i++) boardPieces[i].cell = 0;

  // 3.
  const bool gravity = specialCooldown == 0 && levelFrame > GRAVITY_FROM_FRAME;
  if (gravity)
    for (int i = 1; i <= MAX_BOARD_PIECES; i++)
      if (movable(boardPieces[i])) boardPieces[i].falling = 1;

  // 4. Falling, a pixel at a time. Only the falling piece moves during its own steps, so the nearest
  // piece below it decides every step.
  if (gravity) {
    for (int i = 1; i <= limit; i++) {
      BoardPiece& p = boardPieces[i];
      if (!movable(p)) continue;
      int below = 0;
      for (int k = 1; k <= MAX_BOARD_PIECES; k++) {
        const BoardPiece& q = boardPieces[k];
        if (k == i || q.kind < 1 || q.x != p.x || q.y <= p.y) continue;
        if (below == 0 || q.y < boardPieces[below].y ||
            (q.y == boardPieces[below].y && q.kind == KIND_FLOOR))
          below = k;
      }
      for (int step = 0; step < MAX_FALL_STEPS; step++) {
        if (below && boardPieces[below].y - p.y <= CELL_SIZE) {
          if (boardPieces[below].kind == KIND_FLOOR && isCollectable(p.kind)) {
            // Brought down: the collectable leaves the board and counts.
            spawnParticle(screenX(p.x), float(p.y), FX_BUILD_FLASH, 0, 0);
            freeBoardPiece(i);
            boardPlayer().collected++;
            break;
          }
          p.falling = 0;
          if (p.bounce == -1) p.bounce = 6;
          break;
        }
        p.y++;
        p.bounce = -1;
      }
    }
  }

  // 5. Registration; a fixed or wooden piece tells its cell what it is.
  for (int i = 1; i <= MAX_BOARD_PIECES; i++) {
    BoardPiece& p = boardPieces[i];
    if (!onBoard(p.kind)) continue;
    for (int c = 1; c <= MAX_BOARD_CELLS; c++) {
      BoardCell& cell = boardCells[c];
      if (!cell.active || cell.x != p.x || cell.y != p.y) continue;
      p.cell = c;
      cell.occupant = i;
      cell.spawnTimer = 0;
      switch (p.kind) {
        case KIND_ICE: cell.fixedKind = FIXED_ICE; break;
        case KIND_WOOD: cell.fixedKind = FIXED_WOOD; break;
        case KIND_STONE_1: cell.fixedKind = FIXED_STONE_1; break;
        case KIND_STONE_2: cell.fixedKind = FIXED_STONE_2; break;
        case KIND_STONE_3: cell.fixedKind = FIXED_STONE_3; break;
        default: break;
      }
      break;
    }
  }

  // 6. Strays: resting outside every cell for a second.
  for (int i = 1; i <= MAX_BOARD_PIECES; i++) {
    BoardPiece& p = boardPieces[i];
    if (onBoard(p.kind) && !p.falling && p.cell == 0 && p.age > 49) {
      freeBoardPiece(i);
      pf::print("killitem - to much");
    }
  }

  // 7.
  for (int i = 1; i <= MAX_BOARD_PIECES; i++) {
    const BoardPiece& p = boardPieces[i];
    if (p.falling && (isColour(p.kind) || (p.kind >= KIND_WOOD && p.kind <= KIND_SIX_BOMB))) {
      settleCooldown = COOLDOWN_FRAMES;
      break;
    }
  }

  // 8. Refill: an empty top cell sends a new piece in from one cell above.
  for (int c = 1; c <= MAX_BOARD_CELLS; c++) {
    BoardCell& cell = boardCells[c];
    if (!cell.active || !cell.isTop) continue;
    cell.spawnTimer++;
    if (specialCooldown == 0 && cell.spawnTimer > 5 && cell.occupant == 0) {
      cell.spawnTimer = -10;
      addBoardPiece(cell.x, cell.y - CELL_SIZE, randomPieceColour(), 0, 0);
    }
  }
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Input
// ---------------------------------------------------------------------------------------------------

void handleBoardInput() {
  PlayerProfile& pl = boardPlayer();
  // 1.
  groupPending = 0;
  // 2. Falling pieces elsewhere do not hold input back. (No refusal at the relaxed difficulty for the
  // move limit: see the file comment.)
  if (specialCooldown != 0 || levelEndTimer != 0 || popupFade > 0 || swapProgress > 0) return;

  // A selected piece that a cascade took is no longer selected.
  if (selectedPiece && (!validPieceSlot(selectedPiece) || boardPieces[selectedPiece].kind == 0)) selectedPiece = 0;

  const int limit = std::min(pieceScanLimit, MAX_BOARD_PIECES);
  const bool pressedNow = mouseDownLeft && mouseHoldFramesLeft == 1;
  for (int i = 1; i <= limit; i++) {
    BoardPiece& p = boardPieces[i];
    // 3. While the tutorials of levels 12 and 39 run only their own pieces can be picked.
    bool pickable = (isColour(p.kind) || (p.kind >= KIND_FIVE_BOMB && p.kind <= KIND_SIX_BOMB)) && p.chain == 0;
    if (tutorialRunning()) {
      if (tutorialStep == 1) pickable = i == 99 || i == 108;
      else if (tutorialStep == 2) pickable = i == 99;
      else pickable = false;
    }
    if (!pickable) continue;
    // 4.
    const int sx = p.x + boardOffsetX;
    if (!(mouseX > sx - 36 && mouseX < sx + 36 && mouseY > p.y - 36 && mouseY < p.y + 36)) continue;
    if (levelFrame <= PLAY_FROM_FRAME) continue;
    if (validCellSlot(p.cell)) boardCells[p.cell].hoverGlow = 9;
    if (!mouseDownLeft) continue;
    idleFrames = 0;

    if (isBomb(p.kind)) {
      if (!pressedNow) continue;
      // A clicked bomb is resolved as a group of three holding only itself.
      groupCount = 3;
      groupList[3] = i;
      if (validCellSlot(p.cell)) boardCells[p.cell].matchGlow = 1;
      p.inGroup = 1;
      groupPending = 1;
      selectedPiece = 0;
      return;
    }
    if (selectedPiece == 0) {
      selectedPiece = i;
      selectedZoom = 0;
      return;
    }
    const BoardPiece& s = boardPieces[selectedPiece];
    if (i != selectedPiece && neighbours(s, p)) {
      swapPartner = i;
      partnerZoom = 0;
      swapProgress = SWAP_STEP;
      swapPhase = 1;
      playSfx(SFX_MENU_TURNUP, screenX(s.x));
      pl.movesUsed++;
      swapSelectedDX = swapSelectedDY = swapPartnerDX = swapPartnerDY = 0;
      if (p.x > s.x) swapSelectedDX = SWAP_STEP, swapPartnerDX = -SWAP_STEP;
      else if (p.x < s.x) swapSelectedDX = -SWAP_STEP, swapPartnerDX = SWAP_STEP;
      else if (p.y > s.y) swapSelectedDY = SWAP_STEP, swapPartnerDY = -SWAP_STEP;
      else swapSelectedDY = -SWAP_STEP, swapPartnerDY = SWAP_STEP;
      return;
    }
    // Pressing anything else, the selected piece included, drops the selection.
    if (pressedNow) {
      selectedPiece = 0;
      return;
    }
  }
}

static int towards(int v, int step) { return v > 0 ? v + step : v < 0 ? v - step : 0; }

void animateSwap() {
  if (swapProgress <= 0) return;
  if (swapPhase == 1) {
    if (swapProgress >= SWAP_MIDDLE) return;  // waits there for findGroups
    swapProgress += SWAP_STEP;
    swapSelectedDX = towards(swapSelectedDX, SWAP_STEP);
    swapSelectedDY = towards(swapSelectedDY, SWAP_STEP);
    swapPartnerDX = towards(swapPartnerDX, SWAP_STEP);
    swapPartnerDY = towards(swapPartnerDY, SWAP_STEP);
  } else if (swapPhase == 2) {
    swapProgress += SWAP_STEP;
    swapSelectedDX = towards(swapSelectedDX, -SWAP_STEP);
    swapSelectedDY = towards(swapSelectedDY, -SWAP_STEP);
    swapPartnerDX = towards(swapPartnerDX, -SWAP_STEP);
    swapPartnerDY = towards(swapPartnerDY, -SWAP_STEP);
    if (swapProgress >= SWAP_END) {
      swapProgress = swapPhase = 0;
      selectedPiece = swapPartner = 0;
    }
  }
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Groups
// ---------------------------------------------------------------------------------------------------

namespace {
struct Snapshot {
  int kind[MAX_BOARD_PIECES + 1];
  int x[MAX_BOARD_PIECES + 1];
  int y[MAX_BOARD_PIECES + 1];
  int falling[MAX_BOARD_PIECES + 1];
  int mark[MAX_BOARD_PIECES + 1];
};
Snapshot snap;
}  // namespace

void findGroups() {
  PlayerProfile& pl = boardPlayer();
  const int n = std::min(pieceScanLimit, MAX_BOARD_PIECES);
  // 1.
  for (int i = 1; i <= n; i++) {
    snap.kind[i] = boardPieces[i].kind;
    snap.x[i] = boardPieces[i].x;
    snap.y[i] = boardPieces[i].y;
    snap.falling[i] = boardPieces[i].falling;
    snap.mark[i] = 0;
  }

  // 2. At the middle of a swap the search sees the two kinds traded.
  bool atMiddle = swapProgress == SWAP_MIDDLE && swapPhase == 1;
  if (atMiddle && (!validPieceSlot(selectedPiece) || !validPieceSlot(swapPartner) ||
                   boardPieces[selectedPiece].kind == 0 || boardPieces[swapPartner].kind == 0)) {
    // A cascade took one of the pair on its way.
    cancelSwap();
    pl.movesUsed--;
    atMiddle = false;
  }
  if (atMiddle) {
    if (selectedPiece <= n && swapPartner <= n) std::swap(snap.kind[selectedPiece], snap.kind[swapPartner]);
    if (boardPieces[selectedPiece].kind == KIND_COLOUR_SMASHER || boardPieces[swapPartner].kind == KIND_COLOUR_SMASHER) {
      // 6. The colour smasher fires against the kind it was swapped with.
      const int a = selectedPiece, b = swapPartner;
      commitSwap();
      if (boardPieces[a].kind == KIND_COLOUR_SMASHER) fireColourSmasher(a, boardPieces[b].kind);
      if (boardPieces[b].kind == KIND_COLOUR_SMASHER) fireColourSmasher(b, boardPieces[a].kind);
      return;
    }
  }

  // 3. Every run of three or more marks all of its pieces; crossing and separate runs join one group.
  bool any = false;
  for (int i = 1; i <= n; i++) {
    const int k = snap.kind[i];
    if (!isColour(k) || snap.falling[i]) continue;
    int up = 0, down = 0, left = 0, right = 0;
    for (int j = 1; j <= n; j++) {
      if (j == i || snap.kind[j] != k || snap.falling[j]) continue;
      if (snap.x[j] == snap.x[i]) {
        if (snap.y[j] == snap.y[i] + CELL_SIZE) down = j;
        else if (snap.y[j] == snap.y[i] - CELL_SIZE) up = j;
      } else if (snap.y[j] == snap.y[i]) {
        if (snap.x[j] == snap.x[i] + CELL_SIZE) right = j;
        else if (snap.x[j] == snap.x[i] - CELL_SIZE) left = j;
      }
    }
    if (up && down) snap.mark[i] = snap.mark[up] = snap.mark[down] = 1, any = true;
    if (left && right) snap.mark[i] = snap.mark[left] = snap.mark[right] = 1, any = true;
  }

  // 4.
  if (any) {
    groupCount = 0;
    for (int i = 1; i <= n && groupCount < MAX_GROUP; i++) {
      if (!snap.mark[i]) continue;
      groupList[++groupCount] = i;
      BoardPiece& p = boardPieces[i];
      if (validCellSlot(p.cell)) boardCells[p.cell].matchGlow = 1;
      p.inGroup = 1;
      if (i == selectedPiece) swapInGroupSelected = i;
      if (i == swapPartner) swapInGroupPartner = i;
    }
    groupPending = 1;
    if (atMiddle) commitSwap();
    return;
  }
  // 5. Nothing: the pair slides back and the move is given back.
  if (atMiddle) {
    swapPhase = 2;
    pl.movesUsed--;
  }
}

void countMatchedPiece() {
  PlayerProfile& pl = boardPlayer();
  pl.levelStats[11]++;
  // Trophy 11 when pl.levelStats[11] reaches priceValue(4, 16), once awardTrophy is in.
}

int playMatchSound(int x) {
  static const int SOUNDS[] = {SFX_MATCH3_M3, SFX_MATCH3_M4, SFX_MATCH3_M5, SFX_MATCH3_M6, SFX_MATCH3_M7, SFX_MATCH3_M8};
  chainSoundStep++;
  const int sound = SOUNDS[std::clamp(chainSoundStep, 1, 6) - 1];
  playSfx(sound, float(x));
  chainSoundTimer = COOLDOWN_FRAMES;
  return sound;
}

void resolveGroup() {
  if (!groupPending) return;
  PlayerProfile& pl = boardPlayer();
  // 1.
  const int n = std::min(pieceScanLimit, MAX_BOARD_PIECES);
  for (int i = 1; i <= n; i++) {
    BoardPiece& p = boardPieces[i];
    if (!onBoard(p.kind)) continue;
    if (validCellSlot(p.cell)) boardCells[p.cell].hintArrow = boardCells[p.cell].matchGlow = 0;
    p.inGroup = 0;
  }

  // 2.
  if (groupCount > 2) {
    const int size = groupCount;
    int firstSlot = 0;
    for (int j = 1; j <= MAX_GROUP && !firstSlot; j++)
      if (validPieceSlot(groupList[j])) firstSlot = groupList[j];
    matchCooldown = COOLDOWN_FRAMES;
    const int soundX = firstSlot ? boardPieces[firstSlot].x + boardOffsetX : boardOffsetX;
    playSfx(SFX_MENU_TURNUP, float(soundX));
    playMatchSound(soundX);
    pl.matches++;

    bool haveFirst = false;
    int firstKind = 0, firstX = 0, firstY = 0;
    int secondKind = 0, secondX = 0, secondY = 0;
    long coinX = 0, coinY = 0;
    int cleared = 0;
    for (int j = 1; j <= MAX_GROUP; j++) {
      const int t = groupList[j];
      if (!validPieceSlot(t)) continue;
      BoardPiece& p = boardPieces[t];
      countMatchedPiece();
      // A member's colour still counts for the customers when its last chain took it.
      const int memberKind = p.kind;
      for (int k = 1; k <= MAX_BOARD_PIECES; k++)
        if ((boardPieces[k].kind == KIND_ICE || boardPieces[k].kind == KIND_WOOD) && neighbours(boardPieces[k], p))
          hitFixedPiece(k, t);
      hitGroundUnderPiece(t);
      chainMerelyReduced = 0;
      hitChain(t);
      const bool keptChain = chainMerelyReduced == 1;
      fireFourBomb(t, 0, 2);
      fireFiveBomb(t, 0);
      fireFlash(t);
      if (!haveFirst) {
        haveFirst = true;
        firstKind = memberKind, firstX = p.x, firstY = p.y;
      } else if (memberKind != firstKind) {
        secondKind = memberKind, secondX = p.x, secondY = p.y;
      }
      const bool madeSpecial = createSpecial(j, t) == 1;
      if (p.kind == 0 || keptChain || madeSpecial) continue;
      spawnParticle(screenX(p.x), float(p.y), FX_PIECE_POP + p.kind, 0, 0);
      pl.piecesCleared++;
      coinX += p.x + boardOffsetX - 5;
      coinY += p.y;
      cleared++;
      if (validCellSlot(p.cell)) boardCells[p.cell].occupant = 0;
      spawnGlowBubbles(screenX(p.x), float(p.y), 2, pieceEffectColour(p.kind));
      freeBoardPiece(t);
    }

    // 3.
    specialMade = 0;
    groupCount = 0;
    swapInGroupSelected = swapInGroupPartner = 0;
    for (int j = 0; j <= MAX_GROUP; j++) groupList[j] = 0;

    // 4. The first colour and the last different one go to the customers.
    serveCustomer(firstX, firstY, firstKind, size);
    if (secondKind) serveCustomer(secondX, secondY, secondKind, size);

    // 5.
    if (cleared >= 1) payCoins(priceValue(4, 1) * cleared, int(coinX / cleared), int(coinY / cleared), 1);
  }
  // 3.
  groupPending = 0;
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Hint
// ---------------------------------------------------------------------------------------------------

namespace {

// Kinds the hint may propose to move. Colour 6, the four-bomb and the layout's collectables are left
// out, as the hint has always done.
bool hintCandidate(const BoardPiece& p) {
  const int k = p.kind;
  if (p.chain != 0) return false;
  if (k == -1 || k == 0 || k == 6 || k == KIND_ICE || k == KIND_WOOD || k == KIND_FOUR_BOMB || k == KIND_FLOOR) return false;
  if (k >= 13 && k <= 16) return false;
  if (k >= KIND_STONE_1 && k <= KIND_STONE_3) return false;
  return true;
}

// The kind at (x, y) with the kinds of j and b traded, 0 when nothing lies there.
int tradedKindAt(int x, int y, int j, int b, int limit) {
  for (int s = 1; s <= limit; s++) {
    const BoardPiece& p = boardPieces[s];
    if (p.kind == 0 || p.x != x || p.y != y) continue;
    if (s == j) return boardPieces[b].kind;
    if (s == b) return boardPieces[j].kind;
    return p.kind;
  }
  return 0;
}

// Would moving b into j's place complete a line through j's place? Only lines where the moved piece
// ends in the middle or at the top (vertical) or in the middle or on the left (horizontal) are seen.
bool completesLine(int j, int b, int limit) {
  const int K = boardPieces[b].kind;
  const int x = boardPieces[j].x, y = boardPieces[j].y;
  auto at = [&](int dx, int dy) { return tradedKindAt(x + dx, y + dy, j, b, limit) == K; };
  if (at(0, CELL_SIZE) && (at(0, -CELL_SIZE) || at(0, 2 * CELL_SIZE))) return true;
  if (at(CELL_SIZE, 0) && (at(-CELL_SIZE, 0) || at(2 * CELL_SIZE, 0))) return true;
  return false;
}

}  // namespace

void searchHint() {
  const int limit = std::min(pieceScanLimit, MAX_BOARD_PIECES);
  const bool tick = levelFrame % HINT_PERIOD == 1;
  const bool running = levelEndTimer == 0 && popupFade == 0 && !gamePaused();

  // 1. Search.
  if (tick && running) {
    hintPiece = hintTarget = 0;
    static const int DX[5] = {0, -CELL_SIZE, CELL_SIZE, 0, 0};
    static const int DY[5] = {0, 0, 0, -CELL_SIZE, CELL_SIZE};
    for (int d = 1; d <= 4 && !hintPiece; d++) {
      for (int j = 1; j <= limit && !hintPiece; j++) {
        const BoardPiece& pj = boardPieces[j];
        if (!hintCandidate(pj)) continue;
        int b = 0;
        for (int s = 1; s <= limit; s++) {
          const BoardPiece& ps = boardPieces[s];
          if (s != j && ps.x == pj.x + DX[d] && ps.y == pj.y + DY[d] && hintCandidate(ps)) {
            b = s;
            break;
          }
        }
        if (b && completesLine(j, b, limit)) {
          hintPiece = b;
          hintTarget = j;
          hintDirection = d;
        }
      }
    }
  }

  // 2. Show it after eight quiet seconds.
  idleFrames++;
  if (hintPiece && idleFrames > HINT_IDLE_FRAMES && tick && levelEndTimer == 0 && !gamePaused()) {
    idleFrames = 0;
    if (validPieceSlot(hintPiece)) boardPieces[hintPiece].hintPulse = 1;
    if (validPieceSlot(hintTarget)) boardPieces[hintTarget].hintPulse = 1;
    if (validPieceSlot(hintPiece) && validCellSlot(boardPieces[hintPiece].cell))
      boardCells[boardPieces[hintPiece].cell].hintArrow = hintDirection;
    playSfx(SFX_MATCH3_HINT, screenX(validPieceSlot(hintPiece) ? boardPieces[hintPiece].x : 0));
  }

  // 3. No move left: one free four-bomb per level (again after any bomb went off). No reshuffle.
  if (noMoveGiftUsed == 0 && hintPiece == 0 && tick && idleFrames > GIFT_IDLE_FRAMES && running) {
    int gift = 0;
    for (int draw = 1; draw < GIFT_DRAWS && !gift; draw++) {
      const int s = pf::rand(1, std::max(1, limit));
      if (isColour(boardPieces[s].kind) && boardPieces[s].chain == 0) gift = s;
    }
    if (gift) {
      BoardPiece& p = boardPieces[gift];
      p.kind = KIND_FOUR_BOMB;
      playSfx(SFX_MATCH3_BOMBBUILD, screenX(p.x));
      noMoveGiftUsed = 1;
      for (int k = 0; k < 50; k++)
        spawnParticle(screenX(p.x), float(p.y), FX_SPARK_BLUE, pf::rnd(-7, 7), pf::rnd(-7, 7));
      spawnParticle(screenX(p.x), float(p.y), FX_BUILD_FLASH, 0, 0);
    }
  }
}
