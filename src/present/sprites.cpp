// Palmora sprite drawing and image loading helpers.
//
// [SECTION] Loading      loadImageChecked, loadAnimImageChecked, loadAnimImageBesideChecked,
//                        loadStreamedStripChecked
// [SECTION] Drawing      drawSprite, drawSpriteFrame, drawSpriteRotScaled, drawSpriteFrameRotScaled,
//                        setAlphaClamped, clampToOne, clampToZero
// [SECTION] Backgrounds  backgroundSetFor, loadgamebg, drawGameBackground, drawTiledBackdrop,
//                        drawLabelPlate
// [SECTION] Geometry     angleBetween, distanceBetween
#include "present/sprites.h"

#include <algorithm>
#include <cmath>

#include "core/frame.h"
#include "core/settings.h"
#include "player/profile.h"

// ---------------------------------------------------------------------------------------------------
// [SECTION] Loading
// ---------------------------------------------------------------------------------------------------

pf::Image loadImageChecked(const std::string& path) {
  // A failed load writes the path to the log and still returns the null image, so the caller keeps
  // a handle that every drawing routine here skips.
  pf::Image image = pf::loadImage(path);
  if (!image) pf::print(path);
  return image;
}

pf::Image loadAnimImageChecked(const std::string& path, int cellWidth, int cellHeight, int count) {
  // The 0 is the first frame cut from the strip, so the frames come out numbered 0..count-1.
  pf::Image image = pf::loadAnimImage(path, cellWidth, cellHeight, 0, count);
  if (!image) pf::print(path);
  return image;
}

pf::Image loadAnimImageBesideChecked(const std::string& path, int cellWidth, int cellHeight, int count) {
  pf::Image image = pf::loadAnimImageBeside(path, cellWidth, cellHeight, count);
  if (!image) pf::print(path);
  return image;
}

pf::Image loadStreamedStripChecked(const std::string& path, int cellWidth, int cellHeight, int count) {
  pf::Image image = pf::loadAnimImageStreamed(path, cellWidth, cellHeight, count);
  if (!image) pf::print(path);
  return image;
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Drawing
// ---------------------------------------------------------------------------------------------------

void drawSprite(const pf::Image& image, float x, float y) {
  if (image) pf::drawImage(image, x, y, 0);
}

void drawSpriteFrame(const pf::Image& image, float x, float y, int frame, int frameCount) {
  // Frames outside the strip are dropped. For example, with frameCount 12, frames 12 and -1 draw
  // nothing.
  if (!image || frame < 0 || frame >= frameCount) return;
  pf::drawImage(image, x, y, frame);
}

void drawSpriteRotScaled(const pf::Image& image, float x, float y, float rotation, float scaleX,
                         float scaleY, int frame) {
  if (!image) return;
  // Rotation and scale are global drawing state. They are set back to 0 and 1, 1 afterwards, not
  // to whatever was in force before, so later plain draws come out unrotated and unscaled.
  pf::setRotation(rotation);
  pf::setScale(scaleX, scaleY);
  pf::drawImage(image, x, y, frame);
  pf::setRotation(0);
  pf::setScale(1, 1);
}

void drawSpriteFrameRotScaled(const pf::Image& image, float x, float y, int frame, int frameCount,
                              float rotation, float scaleX, float scaleY) {
  // The null check is left to drawSpriteRotScaled.
  if (frame < 0 || frame >= frameCount) return;
  drawSpriteRotScaled(image, x, y, rotation, scaleX, scaleY, frame);
}

void setAlphaClamped(float alpha) {
  if (!(alpha > 0)) alpha = 0;  // catches NaN as well
  if (alpha > 1) alpha = 1;
  pf::setAlpha(alpha);
}

// Only the upper bound is applied. A value that is not a number fails the test and passes through
// unchanged.
float clampToOne(float value) { return value > 1 ? 1 : value; }

// A value that is not a number fails the test and becomes 0.
float clampToZero(float value) { return value >= 0 ? value : 0; }

// ---------------------------------------------------------------------------------------------------
// [SECTION] Backgrounds
// ---------------------------------------------------------------------------------------------------
pf::Image gameBackground;
// This is set before the file is decoded, so it names the chosen set even when the load fails.
int backgroundNumber = 0;

constexpr int BACKGROUND_SETS = 5;
constexpr int BACKGROUND_BY_NUMBER_KIND = 18;
constexpr int BACKDROP_TILE_SPACING = 400;

int backgroundSetFor(int kind, int number, bool playerSelected, int playerLevel) {
  if (!playerSelected) return 1;
  if (kind == SCREEN_LOADING || kind == SCREEN_MENUS || kind == SCREEN_LEVEL) {
    if (playerLevel < 1) return 1;
    // Levels cycle through the sets. Level 5 gives 5, level 6 gives 1 and level 7 gives
    // ((7-1)%5)+1 = 2.
    return ((playerLevel - 1) % BACKGROUND_SETS) + 1;
  }
  // The number is passed through as given, without a range check.
  if (kind == BACKGROUND_BY_NUMBER_KIND) return number;
  return 0;
}

static int gameBackgroundSet(int kind, int number) {
  bool playerSelected = validPlayerSlot(currentPlayer);
  // Without a player the level is 0, but backgroundSetFor returns 1 first in that case.
  int level = playerSelected ? profiles[currentPlayer].currentLevel : 0;
  return backgroundSetFor(kind, number, playerSelected, level);
}

// For example, set 2 gives "data/bg/bg2/bg.jpg".
static std::string gameBackgroundFile(int set) { return "data/bg/bg" + std::to_string(set) + "/bg.jpg"; }

void loadgamebg(int kind, int number) {
  int set = gameBackgroundSet(kind, number);
  if (validPlayerSlot(currentPlayer) && (kind == SCREEN_LOADING || kind == SCREEN_MENUS || kind == SCREEN_LEVEL))
    pf::print("loadgamebg: " + std::to_string(set));

  // This is switched on before the load so the new image is decoded with it in force; nothing here
  // switches it off again.
  pf::autoMidHandle(true);
  gameBackground = nullptr;  // the old picture goes before the new one is decoded
  backgroundNumber = set;
  gameBackground = loadImageChecked(gameBackgroundFile(set));
}

// This takes the same path as loadgamebg but neither loads the file nor changes backgroundNumber.
std::string gameBackgroundPath(int kind, int number) { return gameBackgroundFile(gameBackgroundSet(kind, number)); }

void drawGameBackground() {
  // The alpha in force is put back after the background is drawn.
  float alpha = pf::getAlpha();
  drawSprite(gameBackground, float(screenCenterX), float(screenCenterY));
  pf::setAlpha(alpha);
  settingReserved10 = 0;
}

void drawTiledBackdrop(float x, float y) {
  // Columns -4..4 and rows -3..2 span x-1600..x+1600 and y-1200..y+800, so the grid reaches
  // further above the point than below it.
  for (int col = -4; col <= 4; col++) {
    for (int row = -3; row <= 2; row++) {
      const pf::Image& tile = col == 0 && row == 0 ? blackTile2 : blackTile;
      drawSprite(tile, x + float(col * BACKDROP_TILE_SPACING), y + float(row * BACKDROP_TILE_SPACING));
    }
  }
}

// ---------------------------------------------------------------------------------------------------

pf::Image blackTile, blackTile2;
pf::Image labelPlate;

void drawLabelPlate(float x, float y, float w, float h) {
  if (!labelPlate) return;
  constexpr float CAP = 32, PLATE_H = 56;
  // For example, h 28 gives s 0.5 and cap 16.
  const float s = h / PLATE_H, cap = CAP * s;
  // The plate is never narrower than its two caps; with cap 16, a w of 20 becomes 32.
  w = std::max(w, 2 * cap);
  drawSpriteFrameRotScaled(labelPlate, x - w / 2 + cap / 2, y, 0, 3, 0, s, s);
  // The middle slice overlaps the caps by a unit so no seam shows between them.
  drawSpriteFrameRotScaled(labelPlate, x, y, 1, 3, 0, (w - 2 * cap + 2) / CAP, s);
  drawSpriteFrameRotScaled(labelPlate, x + w / 2 - cap / 2, y, 2, 3, 0, s, s);
}
// [SECTION] Geometry
// ---------------------------------------------------------------------------------------------------

// The arc tangent of the slope, turned into the quadrant the points lie in. A vertical line has no
// slope: straight down is 90, straight up 270, and two equal points count as pointing right (360),
// the same as any point level with and right of the first.
float angleBetween(float x1, float y1, float x2, float y2) {
  float dx = x2 - x1, dy = y2 - y1;
  if (dx == 0) return dy > 0 ? 90.0f : dy < 0 ? 270.0f : 360.0f;
  // For example, dx 1 and dy 1 give 45. dx -1 and dy 1 give -45+180 = 135. dx 1 and dy -1 give
  // -45+360 = 315. dx 1 and dy 0 give 360.
  float a = pf::atan(dy / dx);
  if (x2 < x1) return a + 180;
  if (y2 <= y1) return a + 360;
  return a;
}

int distanceBetween(float x1, float y1, float x2, float y2) {
  // The differences are taken in double. The int cast truncates, so (0,0) to (3,4) gives 5, and
  // (0,0) to (1,1) gives 1, not 1.41.
  double dx = double(x2) - x1, dy = double(y2) - y1;
  return int(std::sqrt(dx * dx + dy * dy));
}
