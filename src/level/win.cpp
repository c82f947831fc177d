// The end of a level, its rewards and the trophies. See win.h.
//
// [SECTION] State and images
// [SECTION] Trophies and their toasts
// [SECTION] The win's tally
// [SECTION] The end sequence
// [SECTION] Bookkeeping after a level
// [SECTION] Trophy room
// [SECTION] Level help

#include "level/win.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "core/frame.h"
#include "core/display.h"
#include "core/dump.h"
#include "core/settings.h"
#include "effects/coins.h"
#include "effects/particles.h"
#include "player/levels.h"
#include "player/profile.h"
#include "present/fonts.h"
#include "present/sound.h"
#include "present/sprites.h"
#include "present/texts.h"
#include "level/helpbook.h"
#include "level/save.h"
#include "match3/board.h"
#include "widgets/focus.h"
#include "widgets/popup.h"

// ---------------------------------------------------------------------------------------------------
// [SECTION] State and images
// ---------------------------------------------------------------------------------------------------

TrophyBanner trophyBanners[TROPHY_BANNERS + 1];
float endPanelY = 0;
float starAnchorX = -500;
int endTextFrame = 0;
int trophyPage = 1;
int firstHelpPage = 0, lastHelpPage = 0, helpPage = 0;
// Coins picked up during a level reach the player's money one for one when the level is won.
float coinConversionFactor = 1;
int keepLevelGraphics = 0;
WinTally winTally;
int levelOpenedByWin = 0;
int trophyNewInRoom[TROPHY_COUNT + 1];

// What the dump writes of the end of a level; the banners are written by hand, only those showing.
static const StateField WIN_FIELDS[] = {
    {"endPanelY", endPanelY},
    {"starAnchorX", starAnchorX},
    {"endTextFrame", endTextFrame},
    {"trophyPage", trophyPage},
    {"helpPage", helpPage},
    {"firstHelpPage", firstHelpPage},
    {"lastHelpPage", lastHelpPage},
    {"coinConversionFactor", coinConversionFactor},
    {"keepLevelGraphics", keepLevelGraphics},
    {"levelOpenedByWin", levelOpenedByWin},
    {"trophyNewInRoom", trophyNewInRoom, 1, TROPHY_COUNT},
};
constexpr RecordField WIN_TALLY_FIELDS[] = {
    RECORD_FIELD(WinTally, level),       RECORD_FIELD(WinTally, movesLeft),    RECORD_FIELD(WinTally, pearls),
    RECORD_FIELD(WinTally, starBonus),   RECORD_FIELD(WinTally, stars),        RECORD_FIELD(WinTally, earlierStars),
    RECORD_FIELD(WinTally, newBest),     RECORD_FIELD(WinTally, praise),       RECORD_FIELD(WinTally, skipped),
    RECORD_FIELD(WinTally, booked),      RECORD_FIELD(WinTally, shownMoves),   RECORD_FIELD(WinTally, shownPearls),
    RECORD_FIELD(WinTally, shownBonus),
};
static_assert(recordBytes(WIN_TALLY_FIELDS) == sizeof(WinTally));

// What the dump writes of what a lost level still wanted; a member missing here stops the build.
constexpr RecordField LOSS_NOTE_FIELDS[] = {
    RECORD_FIELD(LossNote, movesOut), RECORD_FIELD(LossNote, zombieThrough), RECORD_FIELD(LossNote, ground),
    RECORD_FIELD(LossNote, guests),   RECORD_FIELD(LossNote, treasures),     RECORD_FIELD(LossNote, pearlsLost),
};
static_assert(recordBytes(LOSS_NOTE_FIELDS) == sizeof(LossNote));

namespace {

pf::Image trophyImages[TROPHY_COUNT + 1];
pf::Image trophyLineImage;
pf::Image toastImage, tallyCardImage, ribbonImage, newBadgeImage, pearlIcon;
pf::Image endStarEmpty, endStarFull;
bool endStarsLoaded = false;

// Effect texts end far beyond any timer the end sequence reaches, so they never fade out.
constexpr int NEVER_ENDS = INT_MAX / 2;

// The end panel is the only user of the star images outside the moves bar; the level screen loads
// the same files, so these handles share its pictures.
void ensureEndStars() {
  if (endStarsLoaded) return;
  endStarEmpty = loadImageChecked("data/game/starempty.png");
  endStarFull = loadImageChecked("data/game/starfull.png");
  endStarsLoaded = true;
}

}  // namespace

void loadTrophyImages() {
  for (int n = 1; n <= TROPHY_COUNT; n++)
    trophyImages[n] = loadImageChecked("data/trophies/" + std::to_string(n) + ".png");
  trophyLineImage = loadImageChecked("data/trophies/trophyline.png");
  // The toast, the tally card and their badges are small and shown in every level's end and the
  // trophy room, so they stay with the trophies for the whole run.
  toastImage = loadImageChecked("data/ui/toast.png");
  tallyCardImage = loadImageChecked("data/ui/tally.png");
  ribbonImage = loadImageChecked("data/ui/ribbon.png");
  newBadgeImage = loadImageChecked("data/ui/newbadge.png");
  pearlIcon = loadImageChecked("data/ui/pearl.png");
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Trophies and their toasts
// ---------------------------------------------------------------------------------------------------

namespace {
// The toast is 480 x 100 and stands 10 from the left edge; the lowest one keeps clear of the end
// panel's buttons and of the pace line under the board on every canvas width.
constexpr float TOAST_HALF_WIDTH = 240;
constexpr float TOAST_X = 10 + TOAST_HALF_WIDTH;
constexpr int TOAST_LOWEST_FROM_BOTTOM = 150;
constexpr int TOAST_STEP = 100;
constexpr int TOAST_LEAVES_AT = 301;
}  // namespace

void awardTrophy(int n) {
  PlayerProfile* pl = currentProfile();
  if (!pl) return;
  if (n < 1 || n > TROPHY_COUNT) {
    pf::print("awardTrophy: no trophy " + std::to_string(n));
    return;
  }
  if (pl->trophies[n] != 0) return;
  pl->trophies[n] = 1;
  for (int k = 1; k <= TROPHY_BANNERS; k++) {
    TrophyBanner& b = trophyBanners[k];
    if (b.timer != 0) continue;
    b.trophy = n;
    b.timer = 1;
    b.x = b.targetX = -TOAST_HALF_WIDTH;
    b.y = float(screenHeight - TOAST_LOWEST_FROM_BOTTOM - TOAST_STEP * (k - 1));
    break;
  }
  playSfx(SFX_GAME_WINTROPHY, 300);
}

bool holdsTrophies(int first, int last) {
  PlayerProfile* pl = currentProfile();
  if (!pl) return false;
  for (int n = std::max(first, 1); n <= std::min(last, PROFILE_TROPHIES); n++)
    if (pl->trophies[n] == 0) return false;
  return true;
}

void clearTrophyBanners() {
  for (TrophyBanner& b : trophyBanners) b = {0, 0, -TOAST_HALF_WIDTH, -TOAST_HALF_WIDTH, 0};
}

// A toast's first frame is the frame its trophy is earned on: it moves a quarter of the way in at
// once, so its right end already shows while play goes on.
void drawTrophyBanners() {
  for (int k = 1; k <= TROPHY_BANNERS; k++) {
    TrophyBanner& b = trophyBanners[k];
    if (b.timer == 0) continue;
    int n = std::clamp(b.trophy, 1, TROPHY_COUNT);
    b.targetX = b.timer >= TOAST_LEAVES_AT ? -TOAST_HALF_WIDTH - 20 : TOAST_X;
    b.timer++;
    b.x += (b.targetX - b.x) * 0.25f;
    float left = b.x - TOAST_HALF_WIDTH;
    pf::setAlpha(1);
    drawSprite(toastImage, b.x, b.y);
    drawSpriteRotScaled(trophyImages[n], left + 58, b.y - 5, 0, 0.62f, 0.62f, 0);
    drawText(gameText(27, 4), left + 112, b.y - 32, ALIGN_LEFT, 2);
    drawText(menuText(24, 9 + 2 * n), left + 112, b.y - 4, ALIGN_LEFT, 1);
    if (b.timer >= TROPHY_TOAST_FRAMES) b.timer = 0;
  }
}

namespace {

int starSum(const PlayerProfile& pl) {
  int sum = 0;
  for (int l = 1; l <= std::min(pl.nextLevel, PROFILE_LEVELS); l++) sum += pl.levelStars[l];
  return sum;
}

// Every puzzle level of the map (1..96) with three stars; false while the catalogue has none.
bool allPuzzleLevelsPerfect(const PlayerProfile& pl) {
  int puzzles = 0;
  for (int l = 1; l <= 96; l++) {
    if (levelModeOf(l) != MODE_MATCH3) continue;
    puzzles++;
    if (pl.levelStars[l] <= 2) return false;
  }
  return puzzles > 0;
}

}  // namespace

void recordWonStars() {
  PlayerProfile* pl = currentProfile();
  if (!pl) return;
  if (levelNumber >= 1 && levelNumber <= PROFILE_LEVELS)
    pl->levelStars[levelNumber] = std::max(pl->levelStars[levelNumber], starsEarned);
  int sum = starSum(*pl);
  const int thresholds[4] = {50, 120, 200, 280};
  for (int t = 0; t < 4; t++)
    if (sum >= thresholds[t]) awardTrophy(6 + t);
  if (allPuzzleLevelsPerfect(*pl)) awardTrophy(10);
  // The last trophy follows at once when a win completes the other fourteen.
  if (holdsTrophies(1, 14)) awardTrophy(15);
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] The win's tally
// ---------------------------------------------------------------------------------------------------

int starBonusPerStar() {
  return playerSelected() && profiles[currentPlayer].difficulty == DIFFICULTY_CLASSIC ? priceValue(5, 1)
                                                                                       : priceValue(5, 2);
}

void clearWinTally() { winTally = WinTally{}; }

namespace {

// The tally's moments, in frames of levelEndTimer (see win.h).
constexpr int TALLY_CARD_FROM = 440;
constexpr int TALLY_MOVES_FROM = 470;
constexpr int TALLY_PEARLS_FROM = 510;
constexpr int TALLY_COUNT_FRAMES = 40;
constexpr int TALLY_STAR_COUNT_FRAMES = 20;
constexpr int TALLY_NEW_BEST_AT = 680;
constexpr int TALLY_SKIP_FROM = 400;  // the board has gone: a click now is meant for the panel
constexpr int TALLY_SKIP_TO = 700;
constexpr int PRAISE_FIRST = 11;      // four praises per star count: 11..14, 15..18, 19..22
constexpr int PRAISES_PER_STARS = 4;

int starLandsAt(int i) { return 520 + 40 * i; }

// The coins a won level books into money, as winreset counts them.
int bookedPearls(int coins) { return int(float(coins) * coinConversionFactor); }

// The moment a win starts: what the level brought and how it compares with the player's earlier result.
void beginWinTally(int mode) {
  const PlayerProfile* pl = currentProfile();
  WinTally& t = winTally;
  t = WinTally{};
  t.level = std::max(1, levelNumber);
  t.stars = std::clamp(starsEarned, 0, 3);
  bool inTable = levelNumber >= 1 && levelNumber <= PROFILE_LEVELS;
  t.earlierStars = pl && inTable ? std::clamp(pl->levelStars[levelNumber], 0, 3) : 0;
  // A first win has nothing to beat; a win of a level won before beats it with more stars.
  t.newBest = t.earlierStars > 0 && t.stars > t.earlierStars ? 1 : 0;
  bool limited = mode == MODE_MATCH3 && pl && pl->difficulty != DIFFICULTY_ZEN;
  t.movesLeft = limited ? std::max(0, moveLimit - pl->movesUsed) : -1;
  t.pearls = bookedPearls(levelCoins);
  t.starBonus = t.stars * starBonusPerStar();
  t.praise = PRAISE_FIRST + PRAISES_PER_STARS * (std::max(t.stars, 1) - 1) + pf::rand(0, PRAISES_PER_STARS - 1);
}

// A figure counting from 0 to its target over [from, from + frames): nothing before, the target after.
int countedFigure(int target, int from, int frames) {
  if (levelEndTimer < from) return -1;
  if (levelEndTimer >= from + frames || target <= 0) return std::max(target, 0);
  float p = float(levelEndTimer - from) / float(frames);
  return int(float(target) * (1 - (1 - p) * (1 - p)));
}

// The star bonus grows by one star's share as each star lands.
int countedStarBonus() {
  const WinTally& t = winTally;
  if (t.stars < 1) return levelEndTimer >= starLandsAt(1) ? 0 : -1;
  int perStar = t.starBonus / t.stars, shown = -1;
  for (int i = 1; i <= t.stars; i++) {
    if (levelEndTimer < starLandsAt(i)) break;
    shown = perStar * (i - 1) + countedFigure(perStar, starLandsAt(i), TALLY_STAR_COUNT_FRAMES);
  }
  return shown;
}

// Advances the shown figures; a tick sounds every third frame while one of them rises.
void countWinTally() {
  WinTally& t = winTally;
  // A coin still in the air when the level ended is in before the pearls count; from then on the
  // figure stands, while the buttons book or drop the level's coins.
  if (levelEndTimer < TALLY_PEARLS_FROM) t.pearls = bookedPearls(levelCoins);
  int moves = t.movesLeft >= 0 ? countedFigure(t.movesLeft, TALLY_MOVES_FROM, TALLY_COUNT_FRAMES) : -1;
  int pearls = countedFigure(t.pearls, TALLY_PEARLS_FROM, TALLY_COUNT_FRAMES);
  int bonus = countedStarBonus();
  bool rose = moves > t.shownMoves || pearls > t.shownPearls || bonus > t.shownBonus;
  if (rose && levelEndTimer % 3 == 0) playSfx(SFX_POINTSADD, float(screenCenterX));
  if (levelEndTimer == TALLY_NEW_BEST_AT && t.newBest) playSfx(SFX_WINANDLOSE_WINPOINTS, float(screenCenterX));
  t.shownMoves = moves;
  t.shownPearls = pearls;
  t.shownBonus = bonus;
}

void drawTallyRow(int row, const std::string& label, int value, bool pearl) {
  float cx = float(screenCenterX), y = float(screenCenterY + 128 + 40 * row);
  drawText(label, cx - 290, y - 17, ALIGN_LEFT, 1);
  float right = pearl ? cx + 245 : cx + 285;
  drawText(std::to_string(value), right, y - 19, ALIGN_RIGHT, 8);
  if (pearl) drawSpriteRotScaled(pearlIcon, cx + 277, y, 0, 0.8f, 0.8f, 0);
}

// The card under the stars: the level's number and page, then moves, pearls and star bonus.
void drawWinTally() {
  const WinTally& t = winTally;
  if (levelEndTimer < TALLY_CARD_FROM || t.level == 0) return;
  float cx = float(screenCenterX), cy = float(screenCenterY);
  float fade = std::min(1.0f, float(levelEndTimer - TALLY_CARD_FROM) / 20.0f);
  pf::setAlpha(fade);
  drawSprite(tallyCardImage, cx, cy + 65);
  std::string line = gameText(25, 1) + " " + std::to_string(t.level);
  if (int page = mapPageOfLevel(t.level)) line += " \xB7 " + gameText(26, page);
  drawText(line, cx, cy - 94, ALIGN_CENTER, 8);

  int row = 0;
  if (t.shownMoves >= 0) drawTallyRow(row, gameText(25, 2), t.shownMoves, false);
  if (t.movesLeft >= 0) row++;
  if (t.shownPearls >= 0) drawTallyRow(row, gameText(25, 3), t.shownPearls, true);
  row++;
  if (t.shownBonus >= 0) drawTallyRow(row, gameText(25, 4), t.shownBonus, true);

  if (t.newBest && levelEndTimer >= TALLY_NEW_BEST_AT) {
    // The ribbon lands on the card beside the stars like a sticker slapped on.
    float e = std::min(1.0f, float(levelEndTimer - TALLY_NEW_BEST_AT) / 8.0f);
    float scale = 1.6f - 0.6f * e;
    pf::setAlpha(e * fade);
    drawSpriteRotScaled(ribbonImage, cx + 330, cy + 40, 0, scale, scale, 0);
    drawText(gameText(25, 5), cx + 330, cy + 40 - 27, ALIGN_CENTER, 1);
  }
  pf::setAlpha(1);
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// [SECTION] The end sequence
// ---------------------------------------------------------------------------------------------------

namespace {

const int STAR_SOUNDS[4] = {0, SFX_WINANDLOSE_WINSTAR1, SFX_WINANDLOSE_WINSTAR2, SFX_WINANDLOSE_WINSTAR3};

float endStarX(int i) { return starAnchorX - 220 + 110 * float(i); }

// Star i lands: a burst, its sound and its bonus as coins straight into the player's money.
void landStar(int i, float x, float y, bool withSound) {
  burstParticles(int(x), int(y), 4);
  if (withSound) playSfx(STAR_SOUNDS[i], x);
  payCoins(starBonusPerStar(), int(x), int(y), 2);
}

// A click during the count: the stars still to come land at once and the tally shows its end.
void skipWinTally() {
  starAnchorX = float(screenCenterX);
  float y = float(screenCenterY + 50);
  int last = 0;
  for (int i = 1; i <= starsEarned && i <= 3; i++)
    if (levelEndTimer < starLandsAt(i)) {
      landStar(i, endStarX(i), y, false);
      last = i;
    }
  if (last > 0) playSfx(STAR_SOUNDS[last], endStarX(last));
  if (winTally.newBest && levelEndTimer < TALLY_NEW_BEST_AT) playSfx(SFX_WINANDLOSE_WINPOINTS, float(screenCenterX));
  levelEndTimer = TALLY_SKIP_TO;
  winTally.skipped = 1;
}

void easeEndPanel() { endPanelY += (float(screenCenterY + 300) - endPanelY) * 0.1f; }

void replayLevel() {
  losereset();
  keepLevelGraphics = 1;
  requestScreen(SCREEN_LEVEL);
}

// The buttons under a finished level, won or lost, from this one list: the same choice always in the
// same place, play again on the left and on to the resort on the right.
struct EndButton {
  int choice;
  int textEntry;  // of game text section 8
  float dx;       // from the screen centre
};
const EndButton END_BUTTONS[] = {{END_PLAY_AGAIN, 4, -300}, {END_TO_RESORT, 5, 300}};

// What the player had still to do when the level was lost, taken on the frame it was lost.
void noteWhatWasMissing(int mode) {
  lossNote = {};
  if (mode == MODE_TIME_MANAGEMENT) {
    lossNote.zombieThrough = 1;
  } else {
    const PlayerProfile* pl = currentProfile();
    lossNote.movesOut = 1;
    lossNote.ground = std::max(0, countGroundLeft());
    lossNote.guests = std::max(0, customerTarget - (pl ? pl->customersServed : 0));
    lossNote.treasures = std::max(0, countCollectablesLeft());
  }
  lossNote.pearlsLost = std::max(0, levelCoins);
}

}  // namespace

int lossLines(std::string lines[LOSS_LINES]) {
  int n = 0;
  auto counted = [&](int count, int one, int many) {
    if (count > 0 && n < LOSS_LINES) lines[n++] = withCount(gameText(8, countIsSingular(count) ? one : many), count);
  };
  if (lossNote.zombieThrough) lines[n++] = gameText(8, 3);
  if (lossNote.movesOut) lines[n++] = gameText(8, 2);
  counted(lossNote.ground, 7, 8);
  counted(lossNote.guests, 9, 10);
  counted(lossNote.treasures, 11, 12);
  counted(lossNote.pearlsLost, 13, 14);
  return n;
}

namespace {

// The reasons on a panel of their own, so they read over whatever the board shows.
void drawLossPanel(float cx, float cy, float alpha) {
  std::string lines[LOSS_LINES];
  int n = lossLines(lines);
  if (n == 0) return;
  setAlphaClamped(alpha);
  const float panelY = cy - 30;
  drawSmallPanel(cx, panelY);
  float lineGap = 56, top = panelY - lineGap * float(n - 1) / 2 - 18;
  for (int i = 0; i < n; i++) drawText(lines[i], cx, top + lineGap * float(i), ALIGN_CENTER, 8);
}

void makelost(int mode) {
  bool paused = gamePaused();
  float cx = float(screenCenterX), cy = float(screenCenterY);
  pf::setAlpha(1);
  if (levelEndTimer == 1) noteWhatWasMissing(mode);
  if (levelEndTimer == 1 && !paused) {
    stopMusic();
    playSfx(SFX_WINANDLOSE_LOSE, cx);
  }
  endTextFrame++;
  if (levelEndTimer < 1500) levelEndTimer++;  // like the win screen: the player may leave it open for hours
  std::string message = pf::upper(pf::trim(gameText(8, 6)));
  drawEffectText(1, message, cx - 10, cy - 390, ALIGN_CENTER, 1, levelEndTimer, 0, NEVER_ENDS, 0, 1, 1,
                 1);
  if (levelEndTimer < 60) return;
  drawLossPanel(cx, cy, (levelEndTimer - 60) * 0.05f);
  if (levelEndTimer < 150) return;
  setAlphaClamped((levelEndTimer - 150) * 0.05f);
  easeEndPanel();
  int choice = drawEndButtons();
  if (choice == END_TO_RESORT) {
    losereset();
    requestScreen(SCREEN_RESORT);
  }
  if (choice == END_PLAY_AGAIN) replayLevel();
  pf::setAlpha(1);
}

void drawEndStars() {
  float cx = float(screenCenterX), y = float(screenCenterY + 50);
  starAnchorX += (cx - starAnchorX) * 0.07f;
  for (int i = 1; i <= 3; i++) {
    float x = endStarX(i);
    pf::setAlpha(1);
    drawSprite(endStarEmpty, x, y);
    if (i > starsEarned) continue;
    if (levelEndTimer == starLandsAt(i)) landStar(i, x, y, true);
    int from = 500 + 40 * i;
    if (levelEndTimer >= from) {
      float e = std::min(1.0f, (levelEndTimer - from) * 0.05f);
      float dx = i == 1 ? -100 + 100 * e : i == 3 ? 100 - 100 * e : 0;
      pf::setAlpha(e);
      drawSpriteRotScaled(endStarFull, x + dx, y - 50 + 50 * e, 0, 2 - e, 2 - e, 0);
    }
    if (starsEarned >= 3 && levelEndTimer == 701) {
      burstParticles(int(x), int(y), 4);
      if (i == 1) playSfx(SFX_WINANDLOSE_WINSTRIKE, cx);
    }
  }
  pf::setAlpha(1);
}

void makewon(int mode) {
  bool paused = gamePaused();
  float cx = float(screenCenterX), cy = float(screenCenterY);
  const bool firstFrame = levelEndTimer == 1 && !paused;
  if (firstFrame) {
    stopMusic();
    playSfx(SFX_WINANDLOSE_WIN, cx);
    awardTrophy(1);
    if (levelNumber >= 48) awardTrophy(12);
    if (levelNumber >= 96) awardTrophy(14);
  }
  if (!paused) {
    if (levelEndTimer < 1500) levelEndTimer++;
    endTextFrame++;
    if (levelEndTimer < 450) {
      if (mode == MODE_TIME_MANAGEMENT) starsEarned = 3;
      levelEndTimer = std::max(levelEndTimer, 350);
    }
    // The earlier result is read before this win's stars are recorded below.
    if (firstFrame) beginWinTally(mode);
    pf::setBlend(pf::BLEND_ALPHA);
    pf::setAlpha(1);
    pf::setRotation(0);
    const std::string& praise = gameText(25, winTally.praise);
    drawEffectText(1, winTally.praise > 0 && !praise.empty() ? praise : gameText(8, 1), cx, cy - 170,
                   ALIGN_CENTER, 1, endTextFrame, 0, NEVER_ENDS, 0.3f, 1, 1, 1);
    // A click or a tap anywhere runs the count to its end; the end panel's buttons are not out yet.
    // For the pad and the keys the count is a place of its own for the focus, which comes to it (not
    // to the pace button left below), so confirm does the same.
    if (levelEndTimer >= TALLY_SKIP_FROM && levelEndTimer < TALLY_SKIP_TO) {
      focusSection(2);
      focusStartsHere();
      const bool confirmed = focusTarget("tally", cx, cy + 65, 350, 180, 1) == FOCUS_PRESSED;
      if (mouseHitLeft == 1 || confirmed) {
        mouseHitLeft = 0;
        skipWinTally();
      }
    }
    countWinTally();
    drawWinTally();
    if (levelEndTimer > 450) {
      ensureEndStars();
      drawEndStars();
    }
    recordWonStars();
  }
  if (levelEndTimer < 701) return;
  easeEndPanel();
  setAlphaClamped((levelEndTimer - 700) * 0.05f);
  int choice = drawEndButtons();
  if (choice == END_PLAY_AGAIN) replayLevel();
  if (choice == END_TO_RESORT) {
    levelEndTimer = 1500;
    winreset();
    requestScreen(SCREEN_RESORT);
  }
  pf::setAlpha(1);
}

}  // namespace

LossNote lossNote;

int drawEndButtons() {
  int chosen = 0;
  // The end panel is a new place for the focus, which starts on going on after a win and on trying
  // again after a loss.
  focusSection(1);
  for (const EndButton& b : END_BUTTONS) {
    if (b.choice == (levelEndKind == 3 ? END_TO_RESORT : END_PLAY_AGAIN)) focusStartsHere();
    if (drawButton(float(screenCenterX) + b.dx, endPanelY, 3, 1, gameText(8, b.textEntry)) == BUTTON_CLICKED)
      chosen = b.choice;
  }
  return chosen;
}

void makewin(int mode) {
  if (levelEndTimer == 0) return;
  if (levelEndKind == 1)
    makelost(mode);
  else
    makewon(mode);
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Bookkeeping after a level
// ---------------------------------------------------------------------------------------------------

namespace {

// What a win and a loss both clear: the running level's clock, its save and the moves bar.
void clearLevelRun(PlayerProfile& pl) {
  pl.levelSeconds = 0;
  pl.reservedC = 0;
  pl.levelSaved = 0;
  pl.savedScore = 0;
  pl.levelStats[12] = 0;
  for (int s = 1; s <= 3; s++) pl.starMarkerTimers[s] = 0;
}

}  // namespace

void losereset() {
  levelCoins = 0;
  PlayerProfile* pl = currentProfile();
  if (!pl) return;
  clearLevelRun(*pl);
  saveCurrentPlayer();
}

void winreset() {
  pf::print("winreset()-------------------------------------------------------------------");
  PlayerProfile* pl = currentProfile();
  if (!pl) {
    levelCoins = 0;
    return;
  }
  clearLevelRun(*pl);
  pl->savedCoins = 0;
  pl->money = int(float(pl->money) + float(levelCoins) * coinConversionFactor);
  levelCoins = 0;
  if (winTally.level != 0) winTally.booked = 1;
  pf::print("winreset: MATCH3");
  if (pl->currentLevel == pl->nextLevel && pl->nextLevel < PROFILE_LEVELS) {
    playLevel++;
    pl->currentLevel++;
    pl->nextLevel++;
    pl->levelOpen[pl->nextLevel] = 100;
    levelOpenedByWin = pl->nextLevel;
  }
  saveCurrentPlayer();
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Trophy room
// ---------------------------------------------------------------------------------------------------

namespace {
constexpr int TROPHY_TEXT_WIDTH = 460;
// A trophy's value stays 1 from the moment it is earned until the trophy room first shows it: the
// room counts it up from there, so 1 means "not seen yet" without a field of its own.
constexpr int TROPHY_EARNED_UNSEEN = 1;
}

void prepareTrophyRoom() {
  const PlayerProfile* pl = currentProfile();
  int firstNew = 0;
  for (int n = 1; n <= TROPHY_COUNT; n++) {
    trophyNewInRoom[n] = pl && pl->trophies[n] == TROPHY_EARNED_UNSEEN ? 1 : 0;
    if (trophyNewInRoom[n] && firstNew == 0) firstNew = n;
  }
  if (firstNew > 0) trophyPage = (firstNew - 1) / 4 + 1;
}

void showTrophyRoom() {
  PlayerProfile* pl = currentProfile();
  float cx = float(screenCenterX), cy = float(screenCenterY);
  float alpha = pf::getAlpha();
  trophyPage = std::clamp(trophyPage, 1, TROPHY_ROOM_PAGES);

  // The money shows in the resort's money panel, which stays in place over this dialog and is drawn
  // after it, so a collected reward shows in the same frame.
  drawBigPanel(cx, cy, menuText(24, 2));
  drawWrappedText(menuText(24, 10), cx, cy - 300, 950, 30, ALIGN_CENTER, 2);

  for (int row = 1; row <= 4; row++) {
    int n = 4 * (trophyPage - 1) + row;
    if (n > TROPHY_COUNT) break;
    float y = cy - 180 + 125 * (row - 1);
    int value = pl ? pl->trophies[n] : 0;
    pf::setAlpha(alpha);
    drawSprite(trophyLineImage, cx, y);
    pf::setAlpha(value == 0 ? alpha * 0.5f : alpha);
    drawSprite(trophyImages[n], cx - 380, y);
    pf::setAlpha(alpha);
    if (trophyNewInRoom[n]) {
      // Earned since the room last showed it: the badge stays for the whole visit.
      float pulse = 1 + 0.06f * pf::sin(float(frameCounter) * 8);
      drawSpriteRotScaled(newBadgeImage, cx - 380, y + 42, 0, pulse * 0.8f, pulse * 0.8f, 0);
      drawText(gameText(27, 5), cx - 380, y + 42 - 17, ALIGN_CENTER, 2);
    }
    // Title and text sit a little high so that a text of two lines, kept clear of the reward button at
    // the right end of the row, still fits inside the row.
    drawText(pf::upper(menuText(24, 9 + 2 * n)), cx - 300, y - 44, ALIGN_LEFT, 1);
    drawWrappedText(menuText(24, 10 + 2 * n), cx - 300, y - 11, TROPHY_TEXT_WIDTH, 26, ALIGN_LEFT, 2);
    if (!pl) continue;
    if (value >= 1 && value <= 99) {
      std::string label = std::to_string(priceValue(7, n)) + " " + menuText(24, 8);
      if (drawButton(cx + 300, y, 3, 2, label) == BUTTON_CLICKED) {
        pl->trophies[n] = 101;
        pl->money += priceValue(7, n);
        playSfx(SFX_BUILD_CASH, float(mouseX));
        burstParticles(int(cx - 80), int(y), 4);
      }
    } else if (value >= 101) {
      pf::setAlpha(alpha * std::min(1.0f, float(value - 100) / 20));
      drawText(menuText(24, 9), cx + 300, y - 2, ALIGN_CENTER, 1);
      pf::setAlpha(alpha);
    }
    int& counter = pl->trophies[n];
    if ((counter >= 1 && counter < 99) || (counter >= 101 && counter < 199)) counter++;
  }

  // A page button that cannot turn sits on a layer that never reacts, so it shows greyed.
  float by = cy + 320;
  if (drawButton(cx - 320, by, 3, trophyPage > 1 ? 2 : 0, menuText(24, 5)) == BUTTON_CLICKED) trophyPage--;
  if (drawButton(cx + 320, by, 3, trophyPage < TROPHY_ROOM_PAGES ? 2 : 0, menuText(24, 6)) == BUTTON_CLICKED)
    trophyPage++;
  if (drawButton(cx, by, 3, 2, menuText(24, 3)) == BUTTON_CLICKED || keyEscapeDown == 1) {
    keyEscapeDown = 0;
    popupFadeDir = 2;
  }
  if (keyF2Hit && pl && pl->trophies[1] == 0) pl->trophies[1] = 1;
  pf::setAlpha(alpha);
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Level help
// ---------------------------------------------------------------------------------------------------

namespace {

struct HelpPages {
  int level, first, last;
};
const HelpPages LEVEL_HELP[] = {{1, 1, 2},    {2, 3, 5},    {3, 6, 6},    {5, 8, 8},
                                {6, 9, 9},    {8, 10, 10},  {13, 7, 7},   {16, 11, 11},
                                {22, 12, 12}, {25, 15, 15}, {26, 13, 13}, {32, 14, 14}};

}  // namespace

void levelhelp() {
  if (levelFrame != 35) return;
  levelFrame = 36;
  pf::print("levelhelps");
  for (const HelpPages& h : LEVEL_HELP) {
    if (h.level != levelNumber) continue;
    firstHelpPage = h.first;
    lastHelpPage = h.last;
    helpPage = h.first;
    helpBrowseAll = 0;
    int mode = levelModeOf(levelNumber);
    if (mode == 1) pop(POPUP_HELP_MODE1);
    if (mode == MODE_MATCH3) pop(POPUP_HELP_BOOK);
    if (mode == MODE_TIME_MANAGEMENT) pop(POPUP_HELP_MODE6);
    return;
  }
}

void dumpWinState(JsonWriter& j) {
  j.fields(WIN_FIELDS);
  int trophies[TROPHY_BANNERS + 1] = {}, timers[TROPHY_BANNERS + 1] = {};
  for (int k = 1; k <= TROPHY_BANNERS; k++) {
    trophies[k] = trophyBanners[k].timer ? trophyBanners[k].trophy : 0;
    timers[k] = trophyBanners[k].timer;
  }
  j.table("bannerTrophy", trophies, 1, TROPHY_BANNERS);
  j.table("bannerTimer", timers, 1, TROPHY_BANNERS);
  j.beginObject("winTally");
  j.record(WIN_TALLY_FIELDS, winTally);
  j.endObject();
  j.beginObject("lossNote");
  j.record(LOSS_NOTE_FIELDS, lossNote);
  j.endObject();
}
