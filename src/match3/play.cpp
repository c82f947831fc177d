// Palmora match-three play: one frame of the board (playmatch3), which runs gravity and refill, the
// player's swaps, the search for lines and their resolution, the hint, and the win and loss tests.
// The parts live beside this file: gravity.cpp, swap.cpp, groups.cpp, hint.cpp.
//
// Nothing waits for the board to come to rest: a line is found as soon as its pieces have stopped,
// while other columns still fall, and the player may select and swap meanwhile. Only the end test
// waits for 50 quiet frames.
//
// A saved level (levelSaved, set by any save during play, such as the one on focus loss) holds the
// win back only while the game is leaving the level; otherwise a player who once switched windows
// could never win the level.

#include <algorithm>
#include <cmath>
#include <string>

#include "core/frame.h"
#include "core/display.h"
#include "effects/coins.h"
#include "effects/particles.h"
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
#include "widgets/popup.h"

namespace {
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

void playmatch3() {
  PlayerProfile& pl = boardPlayer();
  const LevelDef& level = levelDef(levelNumber);

  // Limits; the relaxed pace grants a quarter more.
  moveLimit = level.moveLimit;
  twoStarMoves = level.twoStarMoves;
  threeStarMoves = level.threeStarMoves;
  if (pl.difficulty == DIFFICULTY_RELAXED) {
    moveLimit = int(moveLimit * RELAXED_MOVES_FACTOR);
    twoStarMoves = int(twoStarMoves * RELAXED_MOVES_FACTOR);
    threeStarMoves = int(threeStarMoves * RELAXED_MOVES_FACTOR);
  }

  // Per-frame counters and the cooldown of a special.
  fourBombsThisFrame = 0;
  pendingBoardSoundX[PENDING_SAND] = pendingBoardSoundX[PENDING_WOOD] = pendingBoardSoundX[PENDING_STONE] = -1;
  if (specialCooldown > 0) specialCooldown--;

  // The board follows the canvas and slides away once the level has ended.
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

  // Water and chocolate grow.
  spreadGround();

  // Gravity, then input and the swap while the level is in play.
  if (levelEndTimer == 0) {
    killitem();
    runBoardCursor();
    if (pl.playPhase == 3) {
      handleBoardInput();
      searchHint();
      animateSwap();
    }
    if (levelFrame > PLAY_FROM_FRAME) findGroups();
  }

  // A swap cannot survive a change of play phase.
  if (swapProgress > 0 && pl.playPhase == 2) {
    cancelSwap();
    pf::print("sicherung! Wenn Spiel stockt, war ein bug");
  }

  // A group found this frame is cleared.
  if (levelInPlay()) resolveGroup();

  // Drawing. (The developer's piece cycling of the level screen would sit after the walls.)
  updateCustomers();
  drawGround();
  drawPieces();
  drawSwapPieces();
  drawWalls();
  drawMenuButton();
  if (levelNumber == 12) runTutorial12();
  if (levelNumber == 39) runTutorial39();
  setAlphaClamped(levelFadeAlpha);

  // The obstacle sounds queued this frame, each once.
  if (pendingBoardSoundX[PENDING_SAND] >= 0) playSfx(SFX_MATCH3_SAND, float(pendingBoardSoundX[PENDING_SAND]));
  if (pendingBoardSoundX[PENDING_WOOD] >= 0) playSfx(SFX_MATCH3_WOOD, float(pendingBoardSoundX[PENDING_WOOD]));
  if (pendingBoardSoundX[PENDING_STONE] >= 0) playSfx(SFX_MATCH3_STONE, float(pendingBoardSoundX[PENDING_STONE]));

  // End test, once everything is quiet. A win is tested first, so a last move that also meets the
  // goals wins.
  if (levelEndTimer == 0 && settleCooldown == 0 && swapProgress == 0 && matchCooldown == 0) {
    const bool leaving = fadeState == 2;
    if (countGroundLeft() <= 0 && countCollectablesLeft() <= 0 && pl.customersServed >= customerTarget &&
        (pl.levelSaved == 0 || !leaving)) {
      levelEndTimer = 1;
      levelEndKind = 3;
      int stars = 1;
      if (pl.movesUsed <= twoStarMoves) stars = 2;
      if (pl.movesUsed <= threeStarMoves) stars = 3;
      starsEarned = stars;
    } else if (pl.difficulty < DIFFICULTY_ZEN && pl.movesUsed >= moveLimit) {
      levelEndTimer = 1;
      levelEndKind = 1;
      pf::print("playmatch3() - lose auslösen");
    }
  }

  // Trophies 2, 4 and 5, and the activity flags of the bombs, rockets and shocks.
  trackSpecialTrophies(mouseHitLeft != 0);

  // The cooldowns run down.
  if (matchCooldown > 0) matchCooldown--;
  if (settleCooldown > 0) settleCooldown--;

  // The cascade sound climbs while resolutions come less than 50 frames apart.
  if (levelFrame == 2) {
    chainSoundStep = 0;
    chainSoundTimer = 0;
  } else if (chainSoundTimer > 0) {
    if (chainSoundTimer == 1) chainSoundStep = 0;
    chainSoundTimer--;
  }
}
