// Level start and play loop. See level.h.

#include "level/level.h"
#include "level/save.h"

#include <algorithm>

#include "core/frame.h"
#include "core/display.h"
#include "core/dump.h"
#include "core/settings.h"
#include "effects/particles.h"
#include "effects/ripples.h"
#include "match3/board.h"
#include "effects/coins.h"
#include "match3/draw.h"
#include "match3/obstacles.h"
#include "match3/specials.h"
#include "match3/tutorial.h"
#include "player/levels.h"
#include "player/profile.h"
#include "present/fonts.h"
#include "present/sound.h"
#include "present/sprites.h"
#include "present/texts.h"
#include "level/win.h"
#include "timemgmt/timemgmt.h"
#include "widgets/popup.h"

int levelBackdropGrey = 255;
int levelEndGrey = 255;

// What the dump writes of the level screen; the counters it shares with the modes are frame state.
static const StateField LEVEL_SCREEN_FIELDS[] = {
    {"levelBackdropGrey", levelBackdropGrey},
    {"levelEndGrey", levelEndGrey},
};

namespace {
const int PENDING_SFX[PENDING_SOUNDS] = {SFX_MATCH3_ICE,     SFX_MATCH3_STONE, SFX_MATCH3_MOSS,
                                         SFX_MATCH3_WATEROUT, SFX_MATCH3_CHOCOUT, SFX_MATCH3_SAND,
                                         SFX_MATCH3_WOOD,    SFX_MATCH3_CHAIN};
int lastLevelSecondTick = 0;

// Images every match-three level shares, kept across replays of a level.
pf::Image cardLine, helpMovesImage, starEmpty, starFull, powerUpCross, powerUps[5];

int levelMode() { return levelDef(levelNumber).mode; }

void loadSharedLevelImages() {
  loadLevelEffectImages();
  cardLine = loadImageChecked("data/game/cardline.png");
  helpMovesImage = loadImageChecked("data/ui/helpmatch3moves.png");
  starEmpty = loadImageChecked("data/game/starempty.png");
  starFull = loadImageChecked("data/game/starfull.png");
  powerUpCross = loadImageChecked("data/pu/cross.png");
  for (int i = 1; i <= 4; i++)
    powerUps[i] = loadImageChecked("data/pu/pu" + std::to_string(i) + "/pu.png");
}

// Developer right click: the piece under the mouse becomes the next kind, skipping 12..18.
void debugStepPieceKindAt(int x, int y) {
  for (int i = 1; i <= MAX_BOARD_PIECES; i++) {
    BoardPiece& p = boardPieces[i];
    if (p.kind < 1 || p.kind > 23) continue;
    int left = p.x + boardOffsetX - CELL_SIZE / 2, top = p.y - CELL_SIZE / 2;
    if (x < left || x >= left + CELL_SIZE || y < top || y >= top + CELL_SIZE) continue;
    p.kind++;
    if (p.kind == 12) p.kind = 19;
    if (p.kind == 24) p.kind = 1;
    return;
  }
}

// The developer keys of level play; F2 works for everybody (it only primes a trophy).
void levelDeveloperKeys() {
  if (debugMode == 1 && keyF3Hit && levelEndTimer == 0 && levelFrame > 0) {
    levelEndTimer = 1;
    levelEndKind = 3;
    starsEarned = levelMode() == MODE_TIME_MANAGEMENT ? 1 : 3;
  }
  if (debugMode == 1 && keyF1Hit) awardTrophy(pf::rand(1, TROPHY_COUNT));
  if (debugMode == 1 && mouseHitRight == 1 && levelFrame > 150) debugStepPieceKindAt(mouseX, mouseY);
}

// Popup 550: finishing a zombie level early books it like a win and goes back to the resort.
void runFinishTmDialog() {
  if (confirmedOnRight(menuQuestion(17, 5, 2, 4)) && fadeState == 1) {
    winreset();
    requestScreen(SCREEN_RESORT);
  }
}

// The backdrop's grey: darker while the level ends, and while the zombie help explains the field.
int levelBackdropGreyNow(int mode) {
  if (levelEndTimer > 0)
    return int(fadeLevel * std::max(mode == MODE_TIME_MANAGEMENT ? 0.3f : 0.5f, 1 - 0.02f * levelEndTimer));
  if (mode == MODE_TIME_MANAGEMENT && tmHelpFrame > 0)
    return int(fadeLevel * std::max(0.3f, 1 - 0.02f * tmHelpFrame));
  return fadeLevel;
}
}  // namespace

// Enters screen 12 with the level in playLevel.
void instgame() {
  pf::print("instgame step 1");
  previousScreen = topScreen;
  levelNumber = playLevel;
  int mode = levelMode();
  pf::print("instgame: level " + std::to_string(levelNumber) +
            (mode == MODE_MATCH3 ? ", match-three" : mode == MODE_TIME_MANAGEMENT ? ", zombies" : ", no such level") +
            ", from screen " + std::to_string(previousScreen));
  pf::print("instgame step 2");
  if (!keepLevelGraphics && previousScreen != SCREEN_LEVEL && mode != MODE_TIME_MANAGEMENT)
    loadSharedLevelImages();
  keepLevelGraphics = 0;
  loadEffectStrips();
  if (mode == MODE_MATCH3) loadMatch3LevelImages();
  if (mode == MODE_TIME_MANAGEMENT) loadTmImages();
  pf::print("instgame step 3");
  if (mode == MODE_MATCH3) preparelevelmatch3();
  if (mode == MODE_TIME_MANAGEMENT) startTmLevel();
  for (int c = 1; c <= 3; c++) stopAmbience(c);
  levelCoins = 0;
  starsEarned = 0;
  hintPiece = 0;
  idleFrames = 0;
  starAnchorX = -500;
  clearGlowBubbles();
  loadgamebg(SCREEN_LEVEL, 0);
  clearRipples();
  clearParticles();
  shineSweepX = -720;
  resetPopups();
  pausedByFocusLoss = -1;
  levelEndTimer = 0;
  levelEndKind = 0;
  startLevelMusic();
  endPanelY = float(screenHeight + 100);
  endTextFrame = 0;
  levelFrame = 0;
  clearTrophyBanners();
  clearWinTally();
  lastLevelSecondTick = pf::timerTicks(levelSecondsTimer);
  topScreen = SCREEN_LEVEL;
  beginFadeIn();
}

static std::string levelMusicFile(int level) {
  int mode = levelDef(level).mode;
  if (mode == MODE_MATCH3) return "match3-" + std::to_string(level % 4 + 1) + ".ogg";
  if (mode == MODE_TIME_MANAGEMENT) return "tm.ogg";
  return "";
}

void startLevelMusic() {
  std::string file = levelMusicFile(levelNumber);
  if (!file.empty()) playLevelMusic(file, 1);
}

// While the screen before fades out, the level's background and music are read and decoded beside
// the game, so the frame that enters the level does not wait for them.
void prepareLevelEntry() {
  pf::prefetchImages({gameBackgroundPath(SCREEN_LEVEL, 0)});
  std::string file = levelMusicFile(playLevel);
  if (!file.empty()) prepareLevelMusic(file, 1);
}

// The level clock: one more second for the player each time the seconds timer ticks on.
void countLevelSecond() {
  int ticks = pf::timerTicks(levelSecondsTimer);
  if (ticks == lastLevelSecondTick) return;
  lastLevelSecondTick = ticks;
  if (levelEndTimer == 0 && playerSelected()) profiles[currentPlayer].levelSeconds++;
}

void runLevelScreen() {
  int mode = levelMode();
  bool paused = gamePaused();
  pf::setColor(fadeLevel, fadeLevel, fadeLevel);
  if (levelEndTimer > 0 || (mode == MODE_TIME_MANAGEMENT && tmHelpFrame > 0)) {
    levelBackdropGrey = levelBackdropGreyNow(mode);
    pf::setColor(levelBackdropGrey, levelBackdropGrey, levelBackdropGrey);
  }
  pf::setBlend(pf::BLEND_ALPHA);
  if (mode == MODE_TIME_MANAGEMENT)
    drawTmBackdrop();
  else
    drawGameBackground();
  scheduleAmbience(levelFrame);
  pf::setAlpha(1);
  bool clockRuns = levelFrame > 200 && levelInPlay();
  for (int& s : pendingSounds) s = -1;
  if (!paused && popupId == 0) levelFrame++;
  activeInputLayer = 1;
  pieceScanLimit = 150;
  levelhelp();
  if (mode == MODE_MATCH3 && levelFrame == 3) makeno3groups();
  if (clockRuns) countLevelSecond();
  if (popupId > 0) activeInputLayer = 2;
  levelDeveloperKeys();

  levelFadeAlpha = 1;
  if (levelEndTimer > 0)
    levelFadeAlpha = levelEndKind == 3 ? 1 - (levelEndTimer - 350) * 0.025f : 1 - levelEndTimer * 0.025f;
  levelFadeAlpha = std::clamp(levelFadeAlpha, 0.0f, 1.0f);
  pf::setAlpha(levelFadeAlpha);
  if (levelEndTimer < 520 && !paused && mode == MODE_MATCH3) playmatch3();
  if (levelEndTimer < 520 && !paused && mode == MODE_TIME_MANAGEMENT) playTmFrame();
  pf::setAlpha(1);
  if (mode == MODE_MATCH3) drawSidePanels();
  if (mode == MODE_TIME_MANAGEMENT) drawTmPanel();
  makewin(mode);

  pf::setAlpha(1);
  // The title greets the board before it takes moves and is gone when play begins: left longer it
  // sits over the pieces the player is looking at and over a tutorial's first words. A zombie level
  // shows it once its help has been seen.
  bool tmTitle = mode == MODE_TIME_MANAGEMENT && playerSelected() && profiles[currentPlayer].tmFlag == 1;
  if (((mode == MODE_MATCH3 && !tutorialRunning()) || tmTitle) && levelFrame < LEVEL_TITLE_END) {
    std::string title = pf::trim(gameText(2, mode));
    if (!title.empty())
      drawEffectText(1, pf::upper(title), float(screenCenterX), float(screenCenterY), 3, 0.7f,
                     levelFrame, LEVEL_TITLE_START, LEVEL_TITLE_END, 1, 1, 1, 1);
  }
  pf::setColor(fadeLevel, fadeLevel, fadeLevel);
  pf::setAlpha(1);
  pf::setScale(1, 1);
  if (playerSelected() && profiles[currentPlayer].money + levelCoins > 15000) awardTrophy(13);

  // Checked before the toasts are drawn, so the last trophy's toast shows on the frame it is earned.
  if (frameCounter % 100 == 0 && holdsTrophies(1, 14)) awardTrophy(15);

  drawRipples();
  runPopups();
  drawTrophyBanners();
  runEffectPass();
  drawShockCentres();
  drawGlowBubbles(1);
  pf::setAlpha(1);
  for (int i = 0; i < PENDING_SOUNDS; i++)
    if (pendingSounds[i] >= 0) playSfx(PENDING_SFX[i], float(pendingSounds[i]));
  shineSweepX += 36;
  if (shineSweepX > 5000) shineSweepX = -720;
  if (keyF2Hit && playerSelected()) profiles[currentPlayer].levelStats[11] = 9990;
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Choosing a level, giving one up, saving in one
// ---------------------------------------------------------------------------------------------------

// Set by nothing in this game; level end consults it before it updates progress. The log calls it
// "solitaire_special".
static int specialReplay = 0;

void reset_player_data_for_new_level() {
  pf::print("reset_player_data_for_new_level()");
  PlayerProfile* p = currentProfile();
  if (p) {
    p->groundCountB = 0;
    p->levelSaved = 0;
    p->levelSeconds = 0;
    p->groundCountA = 0;
    for (int c = 1; c <= CUSTOMER_SLOTS; c++) {
      p->customerCode[c] = 0;
      for (int w = 1; w <= CUSTOMER_WISHES; w++) {
        p->wishKind[c][w] = 0;
        p->wishReserved[c][w] = 0;
        p->wishSpare[c][w] = 0;
        p->wishLevel[c][w] = 0;
      }
      p->customerSpareA[c] = 0;
      p->customerSpareB[c] = 0;
      p->customerSpareC[c] = 0;
      p->customerLook[c] = 0;
      p->customerSpareD[c] = 0;
      p->customerX[c] = 0;
      p->customerY[c] = 0;
    }
    p->customersServed = 0;
    p->levelSeconds = 0;
  }
  levelEndKind = 0;
}

void go_to(int level) {
  playLevel = level;
  specialReplay = 0;
  pf::print("go_to(): solitaire_special=" + std::to_string(specialReplay) + " ,level: " +
            std::to_string(playLevel));
  requestScreen(SCREEN_LEVEL, 0, 0);
}

void registerLevelRoutines() {
  quitSavesPlayer = saveCurrentPlayer;
  awardTrophyRoutine = awardTrophy;
  setPopupDialog(POPUP_TROPHY_ROOM, showTrophyRoom);
  setPopupPreparation(POPUP_TROPHY_ROOM, prepareTrophyRoom);
  setPopupDialog(POPUP_FINISH_TM, runFinishTmDialog);
}

void dumpLevelPlay(JsonWriter& j) {
  j.fields(LEVEL_SCREEN_FIELDS);
}
