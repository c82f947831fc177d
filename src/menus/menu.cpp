// Main menu screen. See menu.h.
//
// [SECTION] State
// [SECTION] Entering the menus
// [SECTION] The menu frame
// [SECTION] Registration and dump

#include "menus/menu.h"

#include <algorithm>

#include "core/frame.h"
#include "core/dump.h"
#include "core/display.h"
#include "menus/intro.h"
#include "core/settings.h"
#include "effects/particles.h"
#include "effects/ripples.h"
#include "level/level.h"
#include "level/win.h"
#include "player/levels.h"
#include "player/profile.h"
#include "present/fonts.h"
#include "present/sound.h"
#include "present/sprites.h"
#include "present/texts.h"
#include "menus/dialogs.h"
#include "level/helpbook.h"
#include "menus/players.h"
#include "widgets/popup.h"

// ---------------------------------------------------------------------------------------------------
// [SECTION] State
// ---------------------------------------------------------------------------------------------------

int menuFrames = 0;
float menuButtonY[MENU_BUTTONS + 1];
float menuButtonTargetY[MENU_BUTTONS + 1];

// What the dump writes of the menu screen: the four buttons drawn.
static const StateField MENU_FIELDS[] = {
    {"menuFrames", menuFrames},
    {"menuButtonY", menuButtonY, 1, 4},
    {"menuButtonTargetY", menuButtonTargetY, 1, 4},
};

// ---------------------------------------------------------------------------------------------------
// [SECTION] Entering the menus
// ---------------------------------------------------------------------------------------------------

// Enters the menus: the loading screen hands over without a fade, everything else fades in.
void enterMenus() {
  previousScreen = topScreen;
  currentChapter = validPlayerSlot(currentPlayer) ? stageOfPlayer() : 1;
  clearRipples();
  if (cursorMode == -1) pf::showMouse();
  releaseLoadingGraphics();
  loadPlayerListImages();
  mouseInputEnabled = 1;

  helpPage = 1;
  popupFade = 0;
  popupId = 0;
  pausedByFocusLoss = -1;
  menuFrames = 0;

  loadgamebg(SCREEN_MENUS, 0);
  // Coming back from the resort the title music simply goes on.
  if (previousScreen != SCREEN_RESORT) playMusicFile("music/title.ogg");
  for (int i = 1; i <= MENU_BUTTONS; i++) {
    menuButtonTargetY[i] = float(screenHeight + 150 + 50 * i);
    menuButtonY[i] = menuButtonTargetY[i];
  }
  levelEndTimer = 0;
  for (int c = 1; c <= AMBIENCE_CHANNELS; c++) stopAmbience(c);
  topScreen = SCREEN_MENUS;
  if (previousScreen != SCREEN_LOADING) beginFadeIn();
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] The menu frame
// ---------------------------------------------------------------------------------------------------

namespace {

void drawGreeting() {
  float cx = float(screenCenterX);
  float alpha = std::min(float(menuFrames) * 0.025f, 1.0f) - float(popupFade) * 0.0625f;
  std::string who = validPlayerSlot(currentPlayer) && !profiles[currentPlayer].name.empty()
                        ? pf::upper(profiles[currentPlayer].name)
                        : menuText(8, 3);
  setAlphaClamped(alpha);
  // The greeting stands where the sky is palest: on a plate it reads over any of the backgrounds.
  std::string greeting = menuText(8, 2) + " " + who;
  float plateW = float(textWidthInStyle(greeting, 8) + 60);
  drawLabelPlate(cx, 437 + 20, plateW, 58);
  drawText(greeting, cx, 437, ALIGN_CENTER, 8);
  pf::setAlpha(1);
}

void moveMenuButtons() {
  float cy = float(screenCenterY);
  for (int i = 1; i <= 5; i++) {
    if (menuFrames > 50) menuButtonTargetY[i] = cy + float(110 * i) - 30;
    if (activeInputLayer == 2) menuButtonTargetY[i] = float(screenHeight + 150 + 60 * i);
    menuButtonY[i] -= (menuButtonY[i] - menuButtonTargetY[i]) * 0.1f;
  }
}

void clickPlay() {
  if (!validPlayerSlot(currentPlayer)) {
    pf::print("3");
    openNameEntryFromMenu(true);
    return;
  }
  if (profiles[currentPlayer].currentLevel != 0) {
    pf::print("2");
    pop(POPUP_CONTINUE);
    return;
  }
  pop(POPUP_DIFFICULTY);
  pf::print("1");
}

void clickPlayers() {
  if (validPlayerSlot(currentPlayer)) {
    pop(POPUP_PLAYER_LIST);
    return;
  }
  playSfx(SFX_MENU_CLICK, float(screenCenterX));
  openNameEntryFromMenu(false);
}

}  // namespace

void runMenuScreen() {
  pf::setColor(fadeLevel, fadeLevel, fadeLevel);
  pf::setBlend(pf::BLEND_ALPHA);
  pf::setAlpha(1);
  drawGameBackground();
  drawLogo();
  runEffectPass();

  drawGreeting();
  menuFrames++;
  activeInputLayer = popupFade > 0 ? 2 : 1;

  // Invisible for the first 19 frames, then at once at full strength.
  pf::setAlpha(std::min(float(int(float(menuFrames) * 0.05f)), 1.0f));
  moveMenuButtons();
  float cx = float(screenCenterX);
  if (drawButton(cx, menuButtonY[1], 7, 1, menuText(12, 6), 1) == BUTTON_CLICKED) clickPlay();
  if (drawButton(cx, menuButtonY[2], 8, 1, menuText(12, 2), 1) == BUTTON_CLICKED) pop(POPUP_OPTIONS);
  if (drawButton(cx, menuButtonY[3], 8, 1, menuText(12, 5), 1) == BUTTON_CLICKED) clickPlayers();
  if (drawButton(cx, menuButtonY[4], 9, 1, menuText(12, 1), 1) == BUTTON_CLICKED) pop(POPUP_QUIT);
  // Escape leads one step back everywhere; from the main menu that step is the way out, asked first.
  if (popupFade == 0 && fadeState != 2 && menuFrames > 20 && escapeHit()) pop(POPUP_QUIT);

  pf::setAlpha(1);
  runCursorSparkles(menuFrames);
  drawGlowBubbles(1);
  runPopups();
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Registration and dump
// ---------------------------------------------------------------------------------------------------

void registerMenuDialogs() {
  setPopupDialog(POPUP_OPTIONS, runOptionsDialog);
  setPopupDialog(POPUP_INFO, runInfoDialog);
  setPopupDialog(POPUP_CONTINUE, runContinueDialog);
  setPopupDialog(POPUP_START_OVER, runStartOverDialog);
  setPopupDialog(POPUP_DIFFICULTY, runDifficultyDialog);
  setPopupDialog(POPUP_LEVEL_MENU, runLevelMenuDialog);
  setPopupDialog(POPUP_RESTART_LEVEL, runRestartLevelDialog);
  setPopupDialog(POPUP_PLAYER_LIST, runPlayerListDialog);
  setPopupDialog(POPUP_NEW_PLAYER, runNameEntryDialog);
  setPopupDialog(POPUP_DELETE_PLAYER, runDeletePlayerDialog);
  setPopupDialog(POPUP_HELP_BOOK, runHelpBook);
}

void dumpMenus(JsonWriter& j) {
  j.fields(MENU_FIELDS);
  dumpOptions(j);
  dumpPlayerDialogs(j);
  dumpHelpBook(j);
}
