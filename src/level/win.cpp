// The end of a level, its rewards and the trophies. See win.h.
//
// [SECTION] State and images
// [SECTION] Trophies and banners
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
#include "level/level.h"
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
};

// What the dump writes of what a lost level still wanted; a member missing here stops the build.
constexpr RecordField LOSS_NOTE_FIELDS[] = {
    RECORD_FIELD(LossNote, movesOut), RECORD_FIELD(LossNote, zombieThrough), RECORD_FIELD(LossNote, ground),
    RECORD_FIELD(LossNote, guests),   RECORD_FIELD(LossNote, treasures),     RECORD_FIELD(LossNote, pearlsLost),
};
static_assert(recordBytes(LOSS_NOTE_FIELDS) == sizeof(LossNote));

namespace {

pf::Image trophyImages[TROPHY_COUNT + 1];
pf::Image trophyWinImage, trophyLineImage;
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
  trophyWinImage = loadImageChecked("data/ui/trophywin.png");
  trophyLineImage = loadImageChecked("data/trophies/trophyline.png");
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Trophies and banners
// ---------------------------------------------------------------------------------------------------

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
    b.targetX = -300;
    b.y = float(screenHeight - 270 * k + 135);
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
  for (TrophyBanner& b : trophyBanners) b = {0, 0, -300, -300, 0};
}

void drawTrophyBanners() {
  for (int k = 1; k <= TROPHY_BANNERS; k++) {
    TrophyBanner& b = trophyBanners[k];
    if (b.timer == 0) continue;
    int n = std::clamp(b.trophy, 1, TROPHY_COUNT);
    b.targetX = 250;
    b.timer++;
    if (b.timer >= 301) b.targetX = -300;
    b.x += (b.targetX - b.x) * 0.1f;
    drawSprite(trophyWinImage, b.x, b.y);
    drawSprite(trophyImages[n], b.x, b.y - 8);
    drawText(pf::upper(menuText(24, 9 + 2 * n)), b.x, b.y - 90, ALIGN_CENTER, 1);
    const std::string& text = menuText(24, 10 + 2 * n);
    float textY = textWidthInStyle(text, 1) > 390 ? b.y + 30 : b.y + 45;
    drawWrappedText(text, b.x, textY, 400, 30, ALIGN_CENTER, 1);
    if (b.timer >= 600) b.timer = 0;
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
// [SECTION] The end sequence
// ---------------------------------------------------------------------------------------------------

namespace {

const int STAR_SOUNDS[4] = {0, SFX_WINANDLOSE_WINSTAR1, SFX_WINANDLOSE_WINSTAR2, SFX_WINANDLOSE_WINSTAR3};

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
    float x = starAnchorX - 220 + 110 * i;
    pf::setAlpha(1);
    drawSprite(endStarEmpty, x, y);
    if (i > starsEarned) continue;
    if (levelEndTimer == 520 + 40 * i) {
      burstParticles(int(x), int(y), 4);
      playSfx(STAR_SOUNDS[i], x);
      int bonus = playerSelected() && profiles[currentPlayer].difficulty == DIFFICULTY_CLASSIC ? priceValue(5, 1)
                                                                                                : priceValue(5, 2);
      payCoins(bonus, int(x), int(y), 2);
    }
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
  if (levelEndTimer == 1 && !paused) {
    stopMusic();
    playSfx(SFX_WINANDLOSE_WIN, cx);
    awardTrophy(1);
    if (levelNumber >= 48) awardTrophy(12);
    if (levelNumber >= 96) awardTrophy(14);
  }
  if (!paused) {
    if (levelEndTimer < 1500) levelEndTimer++;
    endTextFrame++;
    pf::setBlend(pf::BLEND_ALPHA);
    pf::setAlpha(1);
    pf::setRotation(0);
    drawEffectText(1, gameText(8, 1), cx, cy - 170, ALIGN_CENTER, 1, endTextFrame, 0, NEVER_ENDS, 0.3f,
                   1, 1, 1);
    if (levelEndTimer < 450) {
      if (mode == MODE_TIME_MANAGEMENT) starsEarned = 3;
      levelEndTimer = std::max(levelEndTimer, 350);
    }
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
  pf::print("winreset: MATCH3");
  if (pl->currentLevel == pl->nextLevel && pl->nextLevel < PROFILE_LEVELS) {
    playLevel++;
    pl->currentLevel++;
    pl->nextLevel++;
    pl->levelOpen[pl->nextLevel] = 100;
  }
  saveCurrentPlayer();
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Trophy room
// ---------------------------------------------------------------------------------------------------

namespace {
constexpr int TROPHY_TEXT_WIDTH = 460;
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
  j.beginObject("lossNote");
  j.record(LOSS_NOTE_FIELDS, lossNote);
  j.endObject();
}
