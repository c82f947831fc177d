// Palmora match-three drawing. See draw.h.
//
// [SECTION] Images      loadMatch3Images, loadMatch3LevelImages, releaseLevelImages
// [SECTION] Board       drawGround, drawPieces, drawSwapPieces, drawWalls
// [SECTION] Panels      drawMovesBar, drawSidePanels, drawMenuButton

#include "match3/draw.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/frame.h"
#include "core/display.h"
#include "core/dump.h"
#include "core/settings.h"
#include "effects/coins.h"
#include "effects/particles.h"
#include "match3/board.h"
#include "player/profile.h"
#include "present/fonts.h"
#include "present/sound.h"
#include "present/sprites.h"
#include "present/texts.h"
#include "widgets/popup.h"

Match3Images match3Images;
int shineSweepX = -720;
int groundCount = 0;
float movesBarFill = MOVES_BAR_WIDTH;

// What the dump writes of the board's drawing.
static const StateField BOARD_DRAWING_FIELDS[] = {
    {"shineSweepX", shineSweepX},
    {"groundCount", groundCount},
    {"movesBarFill", movesBarFill},
};

// ---------------------------------------------------------------------------------------------------
// [SECTION] Images
// ---------------------------------------------------------------------------------------------------
namespace {

pf::Image loadMatch3(const std::string& path) { return loadImageChecked("data/" + path); }

}  // namespace

void loadMatch3Images() {
  // Names the routine in currentRoutine before any image is loaded.
  currentRoutine = "loadMatch3Images()";
  // Every image loaded here gets a centred handle, so the board routines draw each picture around
  // the cell's centre.
  pf::autoMidHandle(true);
  Match3Images& m = match3Images;
  m.cell = loadMatch3("match3/cell.png");
  m.cellGlow = loadMatch3("match3/cellglow.png");
  m.water = loadMatch3("match3/water.png");
  m.sand = loadMatch3("match3/sand.png");
  m.moss = loadMatch3("match3/moss.png");
  m.choc = loadMatch3("match3/choc.png");
  m.chain = loadMatch3("match3/chain.png");
  m.chain2 = loadMatch3("match3/chain2.png");
  // The effects load the same piece pictures first; one copy in memory serves both.
  for (int k = 1; k <= PIECE_IMAGES; k++)
    m.piece[k] = pieceImage(k) ? pieceImage(k)
                               : loadMatch3("match3/item1-" + std::to_string(k) + ".png");
  for (int k = 1; k <= HINT_ARROWS; k++) m.arrow[k] = loadMatch3("match3/arrow" + std::to_string(k) + ".png");
  for (int k = 1; k <= 4; k++) m.side[k] = loadMatch3("match3/side" + std::to_string(k) + ".png");
  // The coin reuses the effects' copy when one is already loaded, the same sharing as the piece
  // pictures.
  m.coin = effectImages.coin ? effectImages.coin : loadMatch3("game/coin.png");
  m.niner = loadMatch3("ui/niner.png");
  m.border = loadMatch3("match3/border.png");
  m.cellMark = loadMatch3("match3/cellmark.png");
  m.helpMoves = loadMatch3("ui/helpmatch3moves.png");
  m.helpSand = loadMatch3("ui/helpsandexpl.png");
  m.helpChain = loadMatch3("ui/helpchainexpl.png");
  m.helpWood = loadMatch3("ui/helpwoodexpl.png");
  m.silver = loadMatch3("match3/silver.png");
  m.shadow = loadMatch3("match3/shadow.png");
  m.cellMask = loadMatch3("match3/cellmask.png");
}

void loadMatch3LevelImages() {
  Match3Images& m = match3Images;
  pf::autoMidHandle(true);
  // The tutorial picture is cleared for every level and loaded again only for levels 12 and 39, so
  // one from an earlier level never shows.
  m.tutorial = nullptr;
  if (levelNumber == 12) m.tutorial = loadMatch3("game/rockettut.png");
  if (levelNumber == 39) m.tutorial = loadMatch3("game/level39tut.png");
  // Centred handles are turned off so the panels, the sign and the bar can each get their own
  // handle below.
  pf::autoMidHandle(false);
  m.panelLeft = loadMatch3("game/uileft-match3.png");
  pf::setImageHandle(m.panelLeft, 0, 0);
  m.panelRight = loadMatch3("game/uiright-match3.png");
  // The right panel's handle sits on its right edge, so drawing it at rightX lines up its right
  // edge with that x.
  pf::setImageHandle(m.panelRight, float(pf::imageWidth(m.panelRight)), 0);
  m.collectSign = loadMatch3("game/uicollect-match3.png");
  pf::setImageHandle(m.collectSign, 0, 0);
  // The bar is cut twice: single columns for the ragged end, ten-wide strips for the rest.
  m.movesBarFine = loadAnimImageChecked("data/game/movesbar.png", 1, 46, MOVES_BAR_WIDTH);
  pf::setImageHandle(m.movesBarFine, 0, 23);
  // The same sheet cut into 35 strips ten wide: frame p / 10 covers columns p..p+9.
  m.movesBarCoarse = loadAnimImageChecked("data/game/movesbar.png", 10, 46, MOVES_BAR_WIDTH / 10);
  pf::setImageHandle(m.movesBarCoarse, 0, 23);
  // Centred handles come back on for the images loaded after this point.
  pf::autoMidHandle(true);
  // The level start may have loaded the blast sheet into the effects already; share it.
  if (!effectImages.bombExplosion)
    effectImages.bombExplosion = loadAnimImageChecked("data/effects/bombexplosion.png", 256, 256, 64);
  m.bombExplosion = effectImages.bombExplosion;
  // The marker line and the stars are loaded once and are not cleared by releaseLevelImages, so
  // later levels keep them.
  if (!m.cardLine) m.cardLine = loadMatch3("game/cardline.png");
  if (!m.starEmpty) m.starEmpty = loadMatch3("game/starempty.png");
  if (!m.starFull) m.starFull = loadMatch3("game/starfull.png");
  // Each level starts with a full bar, which then eases down to the moves left.
  movesBarFill = MOVES_BAR_WIDTH;
}

void releaseLevelImages() {
  Match3Images& m = match3Images;
  // Only the level's own handles are cleared; the board images and the marker and star images stay
  // loaded.
  m.tutorial = nullptr;
  m.panelLeft = nullptr;
  m.panelRight = nullptr;
  m.collectSign = nullptr;
  m.movesBarFine = nullptr;
  m.movesBarCoarse = nullptr;
  m.bombExplosion = nullptr;
  releaseLevelEffectImages();
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Board
// ---------------------------------------------------------------------------------------------------
namespace {

float boardX(int x) { return float(x + boardOffsetX); }

// Sets the clamped alpha first, because every call may draw at a different strength.
void drawAt(const pf::Image& image, float x, float y, float alpha) {
  setAlphaClamped(alpha);
  drawSprite(image, x, y);
}

// The ground picture of a cell's layer, or nothing for none and the invisible code 5.
const pf::Image* groundImage(int ground) {
  // Water is drawn in its own pass of drawGround, so it falls through to nothing here, like any
  // unknown code.
  switch (ground) {
    case GROUND_SAND: return &match3Images.sand;
    case GROUND_MOSS: return &match3Images.moss;
    case GROUND_CHOCOLATE: return &match3Images.choc;
    default: return nullptr;
  }
}

}  // namespace

void drawGround() {
  // The alpha in force is taken as the level's fade; each pass scales by it, and the last line
  // puts it back.
  float level = pf::getAlpha();
  pf::setBlend(pf::BLEND_ALPHA);
  for (int i = 1; i <= MAX_BOARD_CELLS; i++) {
    const BoardCell& c = boardCells[i];
    if (c.active) drawAt(match3Images.cell, boardX(c.x), float(c.y), level);
  }
  for (int i = 1; i <= MAX_BOARD_CELLS; i++) {
    const BoardCell& c = boardCells[i];
    if (!c.active || c.ground != GROUND_WATER) continue;
    // Water fades in at 0.025 per tick of waterTimer and is full from 40 on. The additive pass
    // below pulses between 0 and 0.6 of that, offset by the cell's x so that columns do not pulse
    // together.
    float a = level * std::min(1.0f, 0.025f * c.waterTimer);
    drawAt(match3Images.water, boardX(c.x), float(c.y), a);
    pf::setBlend(pf::BLEND_ADD);
    drawAt(match3Images.water, boardX(c.x), float(c.y),
           a * (0.3f + 0.3f * pf::sin(5.0f * frameCounter + c.x)));
    pf::setBlend(pf::BLEND_ALPHA);
  }
  for (int i = 1; i <= MAX_BOARD_CELLS; i++) {
    BoardCell& c = boardCells[i];
    if (!c.active) continue;
    const pf::Image* image = groundImage(c.ground);
    if (!image) continue;
    float a = level;
    // Chocolate fades in on its own timer with the same 40-step ramp as water.
    if (c.ground == GROUND_CHOCOLATE) a *= std::min(1.0f, 0.025f * c.chocTimer);
    drawAt(*image, boardX(c.x), float(c.y), a);
    // Each cell whose x matches the sweep gets an 18-frame glow, so the shine moves column by
    // column as the level screen moves shineSweepX.
    if (c.x == shineSweepX) c.hoverGlow = 18;  // the shine sweeping over the ground
  }
  for (int i = 1; i <= MAX_BOARD_CELLS; i++) {
    BoardCell& c = boardCells[i];
    if (!c.active) continue;
    if (c.hoverGlow > 0) {
      // The glow counts down from 17 to 0. Its alpha follows a sine of the frames left, so it
      // rises and falls once more before it ends.
      c.hoverGlow--;
      pf::setBlend(pf::BLEND_ADD);
      drawAt(match3Images.cellGlow, boardX(c.x) - 1, float(c.y), level * pf::sin(10.0f * c.hoverGlow));
      pf::setBlend(pf::BLEND_ALPHA);
    }
    if (c.matchGlow > 0) {
      // A match glow, once started, climbs one step per drawn frame up to 5, so its alpha reaches
      // 0.2 * 5 = full level.
      c.matchGlow = std::min(c.matchGlow + 1, 5);
      drawAt(match3Images.cellGlow, boardX(c.x) - 1, float(c.y), level * 0.2f * c.matchGlow);
    }
  }
  setAlphaClamped(level);
  // The panels show this count, so it only changes on frames when the ground is drawn.
  groundCount = countGroundLeft();
}

namespace {

const pf::Image& pieceImageOf(int kind) {
  // Kinds outside 1..23 get an empty image, so callers always receive a reference they can draw.
  static const pf::Image none;
  if (kind < 1 || kind > PIECE_IMAGES) return none;
  return match3Images.piece[kind];
}

void drawChains(int chain, float x, float y) {
  // A chain of 1 draws the first chain, 2 the second, and 3 both.
  if (chain == 1 || chain == 3) drawSprite(match3Images.chain, x, y);
  if (chain == 2 || chain == 3) drawSprite(match3Images.chain2, x, y);
}

// Where the arrow of each hint direction sits, from the cell's centre.
constexpr int ARROW_DX[HINT_ARROWS + 1] = {0, 36, -36, 0, 0, 36, 36, -36, -36};
constexpr int ARROW_DY[HINT_ARROWS + 1] = {0, 0, 0, 36, -36, 36, -36, -36, 36};

}  // namespace

void drawPieces() {
  float level = pf::getAlpha();
  for (int i = 1; i <= MAX_BOARD_PIECES; i++) {
    BoardPiece& p = boardPieces[i];
    // Empty slots and KIND_FLOOR and above are not drawn as pieces.
    if (p.kind < 1 || p.kind >= KIND_FLOOR) continue;
    // The selected piece and its partner are left to drawSwapPieces, which draws them at their
    // swap offsets.
    if (i == selectedPiece || i == swapPartner) continue;
    float x = boardX(p.x), y = float(p.y);
    if (p.shake > 0) {
      p.shake--;
      // The shake is counted down before it is used. For example, shake 10 becomes 9, giving r =
      // 1.8, and the truncated jitter is -1, 0 or 1 pixel on each axis.
      float r = 0.2f * p.shake;
      x += std::trunc(pf::rnd(-r, r));
      y += std::trunc(pf::rnd(-r, r));
    }
    float scaleY = 1;
    if (p.bounce > 0) {
      p.bounce--;
      // After landing, the piece sits 2 pixels lower for each bounce frame left and is squashed
      // vertically by up to 15%.
      y += p.bounce * 2;
      scaleY = 1 - 0.15f * pf::sin(15.0f * p.bounce);
    }
    float rotation = 0;
    if (p.hintPulse > 0) {
      // A hint pulse counts up and stops at 72, rocking the piece up to 10 degrees either way.
      p.hintPulse++;
      if (p.hintPulse >= 72) p.hintPulse = 0;
      rotation = 10 * pf::sin(10.0f * p.hintPulse);
    }
    p.age++;
    // Pieces fade in over five drawn frames (age 1 gives 0.2, age 5 gives full). Age only grows
    // here, yet killitem's stray rule waits for age above 49, so pieces that are not drawn never
    // become strays.
    setAlphaClamped(0.2f * p.age * level);
    drawSpriteRotScaled(pieceImageOf(p.kind), x, y, rotation, 1, scaleY, 0);
    drawChains(p.chain, x, y);
  }
  setAlphaClamped(level);
  for (int i = 1; i <= MAX_BOARD_CELLS; i++) {
    const BoardCell& c = boardCells[i];
    int k = c.hintArrow;
    // Only active cells with an arrow code of 1..8 show an arrow; it sits 36 units from the centre
    // along the offsets in the tables.
    if (!c.active || k < 1 || k > HINT_ARROWS) continue;
    drawSprite(match3Images.arrow[k], boardX(c.x) + ARROW_DX[k], float(c.y + ARROW_DY[k]));
  }
}

void drawSwapPieces() {
  float level = pf::getAlpha();
  struct Member { int slot; int* zoom; int dx, dy; };
  Member members[2] = {{selectedPiece, &selectedZoom, swapSelectedDX, swapSelectedDY},
                       {swapPartner, &partnerZoom, swapPartnerDX, swapPartnerDY}};
  for (Member& m : members) {
    // A selection or partner slot that is not valid is skipped, so one missing member still lets
    // the other draw.
    if (!validPieceSlot(m.slot)) continue;
    const BoardPiece& p = boardPieces[m.slot];
    if (p.kind < 1 || p.kind >= KIND_FLOOR) continue;
    // The zoom grows to 10 (scale 1.2) while swapPhase is below 2 and shrinks back to 0 after it.
    if (swapPhase < 2) *m.zoom = std::min(*m.zoom + 1, 10);
    else *m.zoom = std::max(*m.zoom - 1, 0);
    float x = boardX(p.x + m.dx), y = float(p.y + m.dy);
    float scale = 1 + 0.02f * *m.zoom;
    setAlphaClamped(level);
    drawSpriteRotScaled(pieceImageOf(p.kind), x, y, 0, scale, scale, 0);
    pf::setBlend(pf::BLEND_ADD);
    // The piece is drawn a second time with additive blending, pulsing between 0.2 and 0.6 of the
    // level.
    setAlphaClamped(level * (0.4f + 0.2f * pf::sin(10.0f * frameCounter)));
    drawSpriteRotScaled(pieceImageOf(p.kind), x, y, 0, scale, scale, 0);
    pf::setBlend(pf::BLEND_ALPHA);
  }
  setAlphaClamped(level);
}

void drawWalls() {
  for (int i = 1; i <= MAX_BOARD_PIECES; i++) {
    BoardPiece& p = boardPieces[i];
    if (p.kind == 0) continue;
    for (int side = WALL_TOP; side <= WALL_LEFT; side++) {
      if (!p.walls[side]) continue;
      float dx = 0, dy = 0;
      if (p.wallWobble[side] > 0) {
        // The wobble counts up from its start value and ends after the frame where t passes 19.
        // The amplitude 0.4 * (20 - t) shrinks to nothing, and opposite sides get opposite signs.
        int t = ++p.wallWobble[side];
        float m = 0.4f * (20 - t) * pf::sin(12.0f * t);
        if (side == WALL_TOP) dy = m;
        if (side == WALL_RIGHT) dx = -m;
        if (side == WALL_BOTTOM) dy = -m;
        if (side == WALL_LEFT) dx = m;
        if (t > 19) p.wallWobble[side] = 0;
      }
      drawSprite(match3Images.side[side], boardX(p.x) + dx, float(p.y) + dy);
    }
  }
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Panels
// ---------------------------------------------------------------------------------------------------
int movesBarTarget(int limit, int used) {
  if (limit <= 0) return 0;
  // Integer arithmetic: limit 20 with 5 used gives 350 - 1750 / 20 = 350 - 87 = 263. The clamp
  // keeps overdrawn or negative counts within 0..350.
  int target = MOVES_BAR_WIDTH - MOVES_BAR_WIDTH * used / limit;
  return std::clamp(target, 0, MOVES_BAR_WIDTH);
}

void drawMovesBar(int x, int y, int limit, int twoStar, int threeStar, int used) {
  Match3Images& m = match3Images;
  // Outside a level the bar images are cleared, so nothing is drawn and the fill is left as it is.
  if (!m.movesBarFine || !m.movesBarCoarse) return;
  int target = movesBarTarget(limit, used);
  // The fill eases 10% of the gap each frame. On every fifth frame it also steps one unit, or
  // snaps when within 1, so it reaches the target exactly instead of creeping forever.
  movesBarFill += (target - movesBarFill) * 0.1f;
  if (frameCounter % 5 == 0) {
    if (movesBarFill < target - 1) movesBarFill += 1;
    else if (movesBarFill > target + 1) movesBarFill -= 1;
    else movesBarFill = float(target);
  }
  movesBarFill = std::clamp(movesBarFill, 0.0f, float(MOVES_BAR_WIDTH));
  // The star markers hang behind the bar, so their strings never run through the moves count.
  const int markerMoves[4] = {0, limit, twoStar, threeStar};
  // For example, x 253, limit 20 and twoStar 15 put the two-star marker at 253 + 5250 / 20 = 515.
  // Division by limit happens only behind the limit > 0 guards.
  auto markerX = [&](int k) { return x + MOVES_BAR_WIDTH * markerMoves[k] / limit; };
  if (limit > 0)
    for (int k = 1; k <= 3; k++) drawSprite(m.cardLine, float(markerX(k)), 36);
  // The used moves eat the bar from the left: single columns up to the next tenth, then strips.
  int p = MOVES_BAR_WIDTH - int(movesBarFill);
  // A fill of 333 gives p = 17: fine columns 17, 18 and 19, then coarse strips from 20 to 340
  // (frames 2..34).
  for (; p < MOVES_BAR_WIDTH && p % 10 != 0; p++)
    drawSpriteFrame(m.movesBarFine, float(x + p), float(y), p, MOVES_BAR_WIDTH);
  for (; p < MOVES_BAR_WIDTH; p += 10)
    drawSpriteFrame(m.movesBarCoarse, float(x + p), float(y), p / 10, MOVES_BAR_WIDTH / 10);

  if (limit <= 0) return;
  PlayerProfile* player = currentProfile();
  float alpha = pf::getAlpha();
  for (int k = 1; k <= 3; k++) {
    int mx = markerX(k);
    int timer = 20;
    if (player) {
      int& t = player->starMarkerTimers[k];
      // Once the used moves pass a marker, its timer runs down from 20 and the full star fades at
      // 0.05 per step. The sound plays once, at 18, and is kept quiet during the first 100 level
      // frames.
      if (used > markerMoves[k]) {
        if (t > 0) t--;
        if (t == 18 && levelFrame > 100) playSfx(SFX_GAME_STARDISAPPEAR, float(mx));
      } else {
        // The star comes back full as soon as the used moves are at or below its marker again.
        t = 20;
      }
      timer = t;
    }
    drawSprite(m.starEmpty, float(mx + 1), 86);
    setAlphaClamped(alpha * 0.05f * timer);
    drawSprite(m.starFull, float(mx + 1), 86);
    setAlphaClamped(alpha);
    // The label gives the moves left at each marker: 0 at the limit, and limit - moves for the
    // star markers.
    std::string label = k == 1 ? "0" : std::to_string(limit - markerMoves[k]);
    // Dark figures: white ones vanish into the yellow star they sit on.
    drawText(label, float(mx - 1), 74, ALIGN_CENTER, 5);
  }
}

void drawSidePanels() {
  Match3Images& m = match3Images;
  PlayerProfile* player = currentProfile();
  // A screen width of 1440 selects the narrow layout for the sign, the right panel and the menu
  // button.
  bool narrow = screenWidth == 1440;
  int rightX = narrow ? screenWidth + 310 : screenWidth;
  drawSprite(m.panelLeft, 0, 0);
  // The collectables sign hangs left of the right panel, which overlaps its edge; on the narrow
  // canvas the menu button stands there, so it hangs below the coins instead.
  if (collectableTarget > 0) {
    float signX = narrow ? float(COLLECT_SIGN_NARROW_X) : float(rightX - COLLECT_SIGN_FROM_PANEL);
    float signY = narrow ? float(COLLECT_SIGN_NARROW_Y) : 0.0f;
    drawSprite(m.collectSign, signX, signY);
    drawSpriteRotScaled(pieceImageOf(KIND_FIRST_COLLECTABLE), signX + 44, signY + 35, 0, 0.5f, 0.5f, 0);
    drawText(std::to_string(countCollectablesLeft()), signX + 190, signY + 20, ALIGN_RIGHT, 1);
  }
  drawSprite(m.panelRight, float(rightX), 0);
  int money = player ? player->money : 0;
  // The coin count shows the profile's money plus the coins earned in this level.
  drawText(std::to_string(money + levelCoins), 190, 20, ALIGN_RIGHT, 1);
  drawText(std::to_string(groundCount), float(rightX - 600), 20, ALIGN_RIGHT, 1);
  int served = player ? player->customersServed : 0;
  // The guests still needed never go below 0 once more guests have been served than the target.
  int stillNeeded = customerTarget - std::min(served, customerTarget);
  drawText(std::to_string(stillNeeded), float(rightX - 350), 20, ALIGN_RIGHT, 1);

  int difficulty = player ? player->difficulty : DIFFICULTY_CLASSIC;
  if (difficulty == DIFFICULTY_ZEN) {
    drawText(gameText(3, 15), 432, 20, ALIGN_CENTER, 1);
  } else {
    int used = player ? player->movesUsed : 0;
    drawMovesBar(253, 39, moveLimit, twoStarMoves, threeStarMoves, used);
    int left = std::max(0, moveLimit - used);
    // Text 16 is used when the count is singular and text 14 otherwise.
    std::string movesText = std::to_string(left) + " " + gameText(3, countIsSingular(left) ? 16 : 14);
    // White on the bright bar is hard to read: the count stands on a plate of the panel's own dark
    // inlay, which keeps it readable over every colour the bar shows.
    float plateW = float(textWidthInStyle(movesText, 1) + 36);
    // The plate starts 18 units left of the text at x 285 and is 36 wider than the text, leaving
    // 18 units on each side.
    drawLabelPlate(285 - 18 + plateW / 2, 37, plateW, 40);
    drawText(movesText, 285, 20, ALIGN_LEFT, 1);
  }

  float bx = narrow ? float(screenWidth - 645) : float(screenWidth - 150);
  float by = narrow ? 40.0f : 54.0f;
  int clicked = drawButton(bx, by, 11, 1, gameText(3, 3), 1);
  // A click or Escape opens the level menu only while the level is in play and input layer 1 is
  // active.
  bool levelOwnsInput = levelInPlay() && activeInputLayer == 1;
  if (levelOwnsInput && (clicked == BUTTON_CLICKED || keyEscapeDown)) pop(POPUP_LEVEL_MENU);
}

void drawMenuButton() {
  PlayerProfile* player = currentProfile();
  int difficulty = DIFFICULTY_CLASSIC;
  // The difficulty is clamped so that text 18 + difficulty stays among the pace texts.
  if (player) difficulty = std::clamp(player->difficulty, int(DIFFICULTY_CLASSIC), int(DIFFICULTY_ZEN));
  std::string pace = gameText(3, 18 + difficulty);
  // The pace stands on the bright sand: the same plate as the moves count keeps it readable.
  // The plate ends short of the Change button, whose left edge is 10 units left of the centre.
  float plateW = float(textWidthInStyle(pace, 9) + 44);
  // The plate's right edge is at screenCenterX - 14. The right-aligned text ends at screenCenterX
  // - 36, and the 44 extra units give a 22-unit margin on each side.
  drawLabelPlate(float(screenCenterX - 14) - plateW / 2, float(screenHeight - 60), plateW, 56);
  drawText(pace, float(screenCenterX - 36), float(screenHeight - 82), ALIGN_RIGHT, 9);
  // The narrower button keeps clear of a long pace label and its plate, which end left of the centre.
  if (drawButton(float(screenCenterX + 100), float(screenHeight - 60), 4, 1, gameText(3, 22), 1) ==
      BUTTON_CLICKED)
    pop(POPUP_DIFFICULTY);
}

// Writes shineSweepX, groundCount and movesBarFill under those names.
void dumpBoardDrawing(JsonWriter& j) { j.fields(BOARD_DRAWING_FIELDS); }
