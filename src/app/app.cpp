// Start-up, main loop, input snapshot and screen switch. See app.h.
//
// [SECTION] Screen changes
// [SECTION] Input snapshot
// [SECTION] The frame
// [SECTION] Start-up and the loop

#include "app/app.h"

#include <algorithm>
#include <cstdlib>

#include "core/display.h"
#include "menus/intro.h"
#include "core/settings.h"
#include "effects/catalogue.h"
#include "effects/ripples.h"
#include "level/level.h"
#include "level/save.h"
#include "match3/draw.h"
#include "player/levels.h"
#include "player/besttimes.h"
#include "player/profile.h"
#include "present/fonts.h"
#include "present/sound.h"
#include "present/sprites.h"
#include "present/texts.h"
#include "resort/resort.h"
#include "menus/menu.h"
#include "widgets/focus.h"
#include "widgets/glyphs.h"
#include "widgets/popup.h"

// ---------------------------------------------------------------------------------------------------
// [SECTION] Screen changes
// ---------------------------------------------------------------------------------------------------

// Runs the fade of requestScreen and, when the screen is black, enters the target screen.
void updateScreenFade() {
  if (fadeState == 2) {
    if (fadeLevel == 256 && nextScreen == SCREEN_LEVEL) prepareLevelEntry();  // the fade's first frame
    if (fadeLevel >= -15) fadeLevel -= 16;
    if (fadeLevel == -16) {
      switch (nextScreen) {
        case SCREEN_MENUS:
          // The menus share no image with level play or the resort; what those loaded goes now.
          releaseLevelImages();
          releaseResortImages();
          enterMenus();
          break;
        case SCREEN_LEVEL:
          releaseResortImages();
          instgame();
          break;
        case SCREEN_RESORT: enterResort(); break;
        case SCREEN_INTRO: instintro(nextScreenArg); break;
        case SCREEN_LOADING: enterLoadingScreen(); break;
        case SCREEN_QUIT: quitRequested = 1; break;
        default: break;
      }
    }
  } else if (fadeLevel < 255) {
    fadeLevel += 16;
  }
  if (fadeLevel >= 256) fadeLevel = 255;
  pf::setColor(fadeLevel, fadeLevel, fadeLevel);
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Input snapshot
// ---------------------------------------------------------------------------------------------------

static int heldFrames(int hit, int held) { return hit ? held + 1 : 0; }

// A held direction steps once, then again after a pause, then steadily, as a held key types.
constexpr int NAV_REPEAT_AFTER = 20;
constexpr int NAV_REPEAT_EVERY = 6;
constexpr int STICK_STEP = 16000;  // how far the stick leans before it counts as a direction
static int navHeldDirection = NAV_NONE;
static int navHeldFrames = 0;

// The direction the arrow keys, the d-pad or the stick lean to now, and the one tapped since the
// last frame (a tap may have come and gone between two frames).
static void readNavigation(bool startBacks) {
  struct Way {
    int direction, key, pad;
  } const ways[4] = {{NAV_UP, pf::KEY_UP, pf::PAD_DPUP},
                     {NAV_RIGHT, pf::KEY_RIGHT, pf::PAD_DPRIGHT},
                     {NAV_DOWN, pf::KEY_DOWN, pf::PAD_DPDOWN},
                     {NAV_LEFT, pf::KEY_LEFT, pf::PAD_DPLEFT}};
  int tapped = NAV_NONE, held = NAV_NONE;
  for (const Way& w : ways) {
    // Both counts are read every frame, so a tap is never left over for a later frame.
    int hits = pf::keyHit(w.key) + pf::padHit(w.pad);
    if (hits > 0 && tapped == NAV_NONE) tapped = w.direction;
    if (held == NAV_NONE && (pf::keyDown(w.key) || pf::padDown(w.pad))) held = w.direction;
  }
  const int sx = pf::padAxis(pf::PAD_LEFTX), sy = pf::padAxis(pf::PAD_LEFTY);
  if (held == NAV_NONE && std::max(std::abs(sx), std::abs(sy)) > STICK_STEP)
    held = std::abs(sx) > std::abs(sy) ? (sx > 0 ? NAV_RIGHT : NAV_LEFT) : (sy > 0 ? NAV_DOWN : NAV_UP);

  navDirection = NAV_NONE;
  if (tapped != NAV_NONE) {
    navDirection = tapped;
    navHeldDirection = tapped;
    navHeldFrames = 0;
  } else if (held != NAV_NONE && held != navHeldDirection) {
    navDirection = held;
    navHeldDirection = held;
    navHeldFrames = 0;
  } else if (held != NAV_NONE) {
    navHeldFrames++;
    if (navHeldFrames >= NAV_REPEAT_AFTER && (navHeldFrames - NAV_REPEAT_AFTER) % NAV_REPEAT_EVERY == 0)
      navDirection = held;
  } else {
    navHeldDirection = NAV_NONE;
  }

  const int keys = pf::keyHit(pf::KEY_ENTER) + pf::keyHit(pf::KEY_SPACE);
  const int pads = pf::padHit(pf::PAD_A) + (startBacks ? 0 : pf::padHit(pf::PAD_START));
  if (startBacks) pf::padHit(pf::PAD_START);  // counted as a way back above
  navConfirm = keys + pads > 0 ? 1 : 0;
  navConfirmByKey = keys > 0 && pads == 0 ? 1 : 0;
  const int pageHits[2] = {pf::padHit(pf::PAD_LEFTSHOULDER) + pf::keyHit(pf::KEY_PAGEUP),
                           pf::padHit(pf::PAD_RIGHTSHOULDER) + pf::keyHit(pf::KEY_PAGEDOWN)};
  navPage = pageHits[1] > 0 ? 1 : pageHits[0] > 0 ? -1 : 0;
  lastDevice = pf::lastInputDevice();
}

// Focus lost: keep what a player would not want to lose, get out of the way, and go quiet.
static void pauseForFocusLoss() {
  appSuspended = 2;
  pausedByFocusLoss = 1;
  pausedByLostPad = 0;
  if (topScreen <= SCREEN_MENUS || topScreen == SCREEN_LEVEL) saveCurrentPlayer();
  savesettings(0);
  pf::minimizeWindow();
  pauseMusicAndAmbience();
}

// A pad pulled out (or out of battery) in the middle of a level: the level waits, as it does for a
// minimised window, with a notice that says why; the window stays where it is.
static void pauseForLostPad() {
  pausedByFocusLoss = 1;
  pausedByLostPad = 1;
  saveCurrentPlayer();
  pauseMusicAndAmbience();
}

void pollInput() {
  mouseHitLeft = mouseHitRight = mouseDownLeft = mouseDownRight = 0;
  keyEnterDown = keyEscapeDown = keySpaceDown = 0;
  keyF1Hit = keyF2Hit = keyF3Hit = keyF4Hit = keyF5Hit = keyF6Hit = keyF7Hit = keyF8Hit = keyF9Hit = 0;

  if (mouseInputEnabled == 1) {
    prevMouseX = mouseX;
    prevMouseY = mouseY;
    mouseX = int(pf::mouseX() * 1.0 / mouseScaleX);
    mouseY = int(pf::mouseY() * 1.0 / mouseScaleY);
    mouseHitLeft = std::min(pf::mouseHit(1), 1);
    mouseHitRight = std::min(pf::mouseHit(2), 1);
    // A tap whose press and release both fall between two frames (a touchpad, a quick click) is
    // still a press: the button counts as held on this frame, so what reads the held state (the
    // board, a drag) sees it as well as what reads the hit. A fresh press starts the hold anew.
    mouseDownLeft = pf::mouseDown(1) || mouseHitLeft;
    mouseDownRight = pf::mouseDown(2) || mouseHitRight;
    mouseHoldFramesLeft = mouseHitLeft ? 1 : mouseDownLeft ? mouseHoldFramesLeft + 1 : 0;
    mouseHoldFramesRight = mouseHitRight ? 1 : mouseDownRight ? mouseHoldFramesRight + 1 : 0;
  }

  keyEnterDown = pf::keyDown(pf::KEY_ENTER);
  if (escapeFrames > 0) escapeFrames++;
  // Start opens the level's menu as Escape does; elsewhere it goes ahead, as A does.
  const bool startBacks = topScreen == SCREEN_LEVEL;
  backHeld = pf::keyDown(pf::KEY_ESCAPE) || pf::padDown(pf::PAD_B) || (startBacks && pf::padDown(pf::PAD_START));
  keyEscapeDown = backHeld;
  if (keyEscapeDown && escapeFrames == 0) escapeFrames = 30;
  keySpaceDown = pf::keyDown(pf::KEY_SPACE);
  readNavigation(startBacks);

  int* const fkeys[9] = {&keyF1Hit, &keyF2Hit, &keyF3Hit, &keyF4Hit, &keyF5Hit,
                         &keyF6Hit, &keyF7Hit, &keyF8Hit, &keyF9Hit};
  for (int i = 0; i < 9; i++) *fkeys[i] = pf::keyHit(pf::KEY_F1 + i) > 0 ? 1 : 0;
  keyF1HeldFrames = heldFrames(keyF1Hit, keyF1HeldFrames);
  keyF3HeldFrames = heldFrames(keyF3Hit, keyF3HeldFrames);
  keyF4HeldFrames = heldFrames(keyF4Hit, keyF4HeldFrames);

  if (keyF7Hit) reloadTexts();
  if (pf::appTerminate()) openQuitDialog();
  if (pf::appKilled()) {
    // The system is ending the game: keep what the player has, then go without asking.
    pf::print("terminated by the system");
    saveCurrentPlayer();
    savesettings(0);
    quitRequested = 1;
  }

  for (int e = pf::pollEvent(); e != 0; e = pf::pollEvent()) {
    if (e == pf::EVENT_SUSPEND) appSuspended = 1;
    if (e == pf::EVENT_RESUME) appSuspended = 0;
    if (e == pf::EVENT_PAD_REMOVED && topScreen == SCREEN_LEVEL && !gamePaused()) pauseForLostPad();
  }
  if (appSuspended == 1 && !gamePaused()) pauseForFocusLoss();
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] The frame
// ---------------------------------------------------------------------------------------------------

// The game cannot run without its data: say what is missing, then leave on a key, a click or by
// itself after half a minute.
static void showStartupError() {
  static int shownFrames = 0;
  shownFrames++;
  drawText("Palmora cannot start", float(screenCenterX), float(screenCenterY - 80), 3, 9);
  drawText(startupError, float(screenCenterX), float(screenCenterY), 3, 8);
  drawText("Please reinstall the game.", float(screenCenterX), float(screenCenterY + 60), 3, 8);
  bool asked = pf::mouseHit(1) > 0 || pf::keyHit(pf::KEY_ESCAPE) > 0 || pf::keyHit(pf::KEY_ENTER) > 0 ||
               pf::keyHit(pf::KEY_SPACE) > 0;
  if (fadeState != 2 && (asked || shownFrames >= 1500)) requestScreen(SCREEN_QUIT);
}

static void runScreenHandler() {
  if (!startupError.empty()) {
    showStartupError();
    return;
  }
  switch (topScreen) {
    case SCREEN_INTRO: showintro(); break;
    case SCREEN_LOADING:
      if (showLoadingScreen()) enterMenus();
      break;
    case SCREEN_MENUS: runMenuScreen(); break;
    case SCREEN_LEVEL: runLevelScreen(); break;
    case SCREEN_RESORT: runResortScreen(); break;
    default: break;
  }
}

// The panel that waits for a click after the player came back to the game.
static void drawFocusLossOverlay() {
  if (!(appSuspended == 0 && gamePaused() && topScreen != SCREEN_LOADING &&
        topScreen != SCREEN_INTRO))
    return;
  drawSprite(smallPanel, float(screenCenterX + 5), float(screenCenterY));
  const bool padLost = pausedByLostPad == 1;
  drawText(menuText(10, padLost ? 5 : 1), float(screenCenterX), float(screenCenterY - 60), 3, 9);
  if (padLost) drawText(menuText(10, 6), float(screenCenterX), float(screenCenterY - 5), 3, 8);
  // How to go on, with the control of the device in use: a click, a tap, Enter or the pad's A.
  if (glyphDevice() == pf::DEVICE_MOUSE) {
    drawText(menuText(10, 2), float(screenCenterX), float(screenCenterY + (padLost ? 60 : 40)), 3, 8);
  } else {
    const std::string goOn = menuText(46, CONTROL_WORD_GO_ON);
    const float w = controlHintWidth(CONTROL_CONFIRM, goOn);
    drawControlHint(CONTROL_CONFIRM, goOn, float(screenCenterX) - w / 2, float(screenCenterY + (padLost ? 90 : 60)));
  }
  if (mouseHitLeft == 1 || navConfirm == 1) {
    mouseHitLeft = 0;
    navConfirm = navConfirmByKey = 0;
    pausedByFocusLoss = -1;
    pausedByLostPad = 0;
    if (topScreen == SCREEN_LEVEL && levelFrame > 50) resumeLevelAfterSave();
  }
}

// The first save that fails in a run (a full disk, a folder made read-only) gets a notice over
// whatever screen is up, for five seconds, fading in and out; play goes on and later failures only
// reach the log.
constexpr int SAVE_NOTICE_FRAMES = 250;
static int saveNoticeFrames = 0;
static bool saveNoticeShown = false;

static void drawSaveFailureNotice() {
  if (!saveNoticeShown && (saveFailureNoticeDue || settingsSaveFailed)) {
    saveNoticeShown = true;
    saveNoticeFrames = SAVE_NOTICE_FRAMES;
  }
  saveFailureNoticeDue = false;
  if (saveNoticeFrames <= 0) return;
  saveNoticeFrames--;
  int shown = SAVE_NOTICE_FRAMES - saveNoticeFrames;
  float alpha = std::min({1.0f, shown * 0.05f, saveNoticeFrames * 0.05f});
  float x = float(screenCenterX), y = 130;
  pf::setAlpha(alpha);
  drawSpriteRotScaled(smallPanel, x + 5, y, 0, 0.95f, 0.36f, 0);
  drawText(menuText(10, 3), x, y - 52, 3, 8);
  drawText(menuText(10, 4), x, y + 6, 3, 2);
  pf::setAlpha(1);
}

// The drawn cursor, or the system one once a dialog first needs it.
static void drawCursor() {
  if (!cursorImage) return;
  int draw = 1;
  systemCursorShownBefore = systemCursorShown;
  // A player on the pad or the keys follows the focus: the pointer stays out of the way.
  if (cursorMode == -1 || topScreen == SCREEN_LOADING || topScreen == SCREEN_INTRO || focusShown) draw = 0;
  if (systemCursorShown == 0 && popupFade > 0) systemCursorShown = 1;
  if (systemCursorShown == 0 && levelEndTimer > 290) systemCursorShown = 1;
  if (systemCursorShownBefore == 0 && systemCursorShown == 1 && cursorMode == -1) pf::showMouse();
  if (systemCursorShownBefore == 1 && systemCursorShown == 0 && cursorMode == -1) pf::hideMouse();
  float alpha = 1;
  if (previousScreen == SCREEN_LOADING && topScreen == SCREEN_MENUS && menuFrames < 20) {
    alpha = menuFrames * 0.05f;
    mouseX = screenCenterX;
    mouseY = screenHeight - 100;
  }
  pf::setAlpha(alpha);
  pf::setColor(fadeLevel, fadeLevel, fadeLevel);
  if (draw) pf::drawImage(cursorImage, float(mouseX), float(mouseY), 0);
  pf::setAlpha(1);
  if (levelEndTimer > 0) pf::setColor(levelEndGrey, levelEndGrey, levelEndGrey);
}

void runFrame() {
  followWindowSize();
  pf::setViewport(0, 0, screenWidth, screenHeight);
  buttonHoveredThisFrame = 0;
  screenCenterX = screenWidth / 2;
  screenCenterY = screenHeight / 2;
  wideOffsetHalf = int((screenWidth - 1920) * 0.5);
  wideExtra = screenWidth - 1440;
  if (topScreen == SCREEN_LEVEL && levelModeOf(levelNumber) == 1) wideExtra = int(wideExtra * 0.5 + 5);

  if (debugMode == 1) {  // developer language keys, tested in this order
    if (pf::keyDown(pf::KEY_D)) reloadLanguage("DE");
    if (pf::keyDown(pf::KEY_E)) reloadLanguage("EN");
    if (pf::keyDown(pf::KEY_F)) reloadLanguage("FR");
  }

  frameRateHint = 50;
  frameCounter++;
  updateScreenFade();
  currentChapter = playerSelected() ? stageOfPlayer() : 1;
  beginFocusFrame();
  runScreenHandler();
  endFocusFrame();
  if (frameCounter > 30) updateAudioMix();
  drawFocusLossOverlay();
  drawSaveFailureNotice();
  // F11, or Alt+Enter, which the platform reports as F11: the desktop's keys for full screen.
  if (pf::keyHit(pf::KEY_F11) > 0) toggleFullscreen();
  if (debugMode == 1) {
    if (keyF8Hit) togglescreensize(5, 1);
    if (keyF9Hit) togglescreensize(3, 1);
  }
  drawCursor();
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Start-up and the loop
// ---------------------------------------------------------------------------------------------------

int startFailureExitCode = 0;

// The data folder's own list of its files, written by the build: every file the game reads.
static const char* const DATA_FILE_LIST = "data/files.txt";

// The first file of the data folder's list that is missing or cannot be read, as the message the
// "cannot start" screen shows; empty when all are there. Without them the game would start with
// blank spots, buttons that cannot be clicked (their hit boxes are their images) or no text at all.
static std::string checkDataFiles() {
  pf::Stream list = pf::readFile(DATA_FILE_LIST);
  if (!list) return std::string(pf::fileType(DATA_FILE_LIST) == 0 ? "missing file: " : "unreadable file: ") +
                    DATA_FILE_LIST;
  while (!pf::eof(list)) {
    std::string name = pf::trim(pf::readLine(list));
    if (name.empty() || name[0] == '#') continue;
    std::string path = "data/" + name;
    if (pf::fileType(path) == 0) return "missing file: " + path;
    if (!pf::fileReadable(path)) return "unreadable file: " + path;
  }
  return "";
}

// The start cannot go on: the frame shows startupError until the player leaves; the log and whoever
// started the game from a terminal read it too.
static bool cannotStart() {
  pf::printError("Palmora cannot start: " + startupError);
  beginFadeIn();
  return true;
}

// Ends the start before the window, saying why on standard error as well as in the log.
static bool startFails(const std::string& why, int exitCode) {
  pf::printError(why);
  startFailureExitCode = exitCode;
  return false;
}

bool startUp() {
  pf::appTitle("Palmora");
  startupError.clear();
  // The single-instance lock lives in the user folder it protects, so the folder comes first.
  makepath();
  if (!pf::singleInstance(userPath)) {
    // Without a word the player would only see nothing happen and try again; nothing failed, though.
    return startFails("Palmora is already running.", 0);
  }
  pf::setHeadless(startOptions.headless);
  if (!pf::init()) return startFails("Palmora cannot start: " + pf::lastError(), 1);
  registerLevelRoutines();
  registerResortRoutines();
  // The global tables are fixed arrays, made when the program loads.
  frameTimer = pf::createTimer(50);
  levelSecondsTimer = pf::createTimer(1);
  spareSecondsTimer = pf::createTimer(1);
  currentRoutine = "root";
  saveNoticeShown = false;
  settingsSaveFailed = false;
  saveNoticeFrames = 0;
  if (firstRun == 1) savesettings(1);
  loadsettings();
  // The music and ambience start at the loaded volumes rather than ramping up from silence.
  musicVolumeCurrent = musicVolume;
  ambienceVolumeCurrent = ambienceVolume;
  loadProfiles(firstRun == 1 ? 9999 : 0);
  loadBestTimes(firstRun == 1 ? 9999 : 0);
  checkvideo();
  instgraphic();
  if (pf::windowWidth() <= 0) return startFails("Palmora cannot start: no window could be opened: " + pf::lastError(), 1);
  initsound();

  // A start after an earlier run in the same process (the level bot, the tests) begins as the first
  // one did: no quit, suspend or fade carried over from the run before.
  quitRequested = 0;
  appSuspended = 0;
  fadeState = 0;
  pausedByFocusLoss = -1;
  frameCounter = 0;
  mouseInputEnabled = 0;
  debugMode = 0;  // only F3 on the intro turns the developer keys on, each run anew
  pf::seedRnd(startOptions.seeded ? startOptions.seed : pf::milliSecs());
  freeEffectTextSlots();
  fadeLevel = 0;
  escapeFrames = 0;
  keyF1HeldFrames = 0;
  keyF3HeldFrames = 0;
  resetPopups();
  registerMenuDialogs();
  topScreen = SCREEN_STARTING;
  pf::autoMidHandle(true);
  startupError = checkDataFiles();
  if (!startupError.empty()) {
    loadFonts();  // for the message; the platform's own face stands in when the font is what is missing
    return cannotStart();
  }
  loadmaingraphics();
  if (!loadLevelCatalogue()) {
    startupError = levelCatalogueError;
    return cannotStart();
  }
  registerEffectCatalogue();
  clearRipples();
  readintrosettings();
  if (!startOptions.skipIntro) instintro(1);
  return true;
}

void mainLoopIteration() {
  pf::cls();
  pollInput();
  runFrame();
  if (!pf::flip(1)) {
    pf::print("presenting the frame failed: " + pf::lastError());
    quitRequested = 1;
  }
  pf::waitTimer(frameTimer);
}

int runGame() {
  // The game as a player starts it must be seen: no running on a driver that draws into nothing.
  pf::requireDisplay(true);
  if (!startUp()) return startFailureExitCode;
  while (quitRequested != 1) mainLoopIteration();
  pf::shutdown();
  return startupError.empty() ? 0 : 1;
}
