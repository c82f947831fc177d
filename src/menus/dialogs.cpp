// Game dialogs. See dialogs.h.
//
// [SECTION] Images
// [SECTION] Options and the information page
// [SECTION] Continue, start over and the difficulty
// [SECTION] In-level menu and restart
// [SECTION] Dump

#include "menus/dialogs.h"

#include <algorithm>

#include "core/frame.h"
#include "core/display.h"
#include "core/dump.h"
#include "core/settings.h"
#include "level/level.h"
#include "level/save.h"
#include "level/win.h"
#include "player/levels.h"
#include "player/profile.h"
#include "present/fonts.h"
#include "present/sound.h"
#include "present/sprites.h"
#include "present/texts.h"
#include "level/helpbook.h"
#include "widgets/focus.h"
#include "widgets/popup.h"

// Slot 0 is never used, so slots 1 to 3 line up with the slider numbers k in runSliders. A slot is
// set while its knob is held and cleared for all three once the left button is up or the options
// close.
int sliderDrag[OPTION_SLIDERS + 1] = {};
// Set by the start-over confirmation. Cleared by chooseDifficulty once it has acted on it, or by
// the difficulty dialog's close button, so a later difficulty change never restarts the profile.
int startOverPending = 0;

// What the dump writes of the dialogs.
static const StateField DIALOG_FIELDS[] = {
    {"sliderDrag", sliderDrag, 1, OPTION_SLIDERS},
    {"startOverPending", startOverPending},
};

// ---------------------------------------------------------------------------------------------------
// [SECTION] Images
// ---------------------------------------------------------------------------------------------------

namespace {

// Holds the dialog images, with a flag that makes them load only once.
struct DialogImages {
  bool loaded = false;
  pf::Image track, box, tick, difficultyHead;
};
DialogImages images;

// The dialogs' own pictures, loaded the first time a dialog needs them and kept for the run.
const DialogImages& dialogImages() {
  // The flag is set before the loads, so they run once even when an image comes back empty.
  if (!images.loaded) {
    images.loaded = true;
    images.track = loadImageChecked("data/ui/optionstrack.png");
    images.box = loadImageChecked("data/ui/cboptions.png");
    images.tick = loadImageChecked("data/ui/hoptions.png");
    images.difficultyHead = loadImageChecked("data/ui/diffihead.png");
    // Sets the handle of each image that did load and skips the empty ones.
    for (const pf::Image* i : {&images.track, &images.box, &images.tick, &images.difficultyHead})
      if (*i) pf::midHandleImage(*i);
  }
  return images;
}

float centreX() { return float(screenCenterX); }
float centreY() { return float(screenCenterY); }

}  // namespace

// ---------------------------------------------------------------------------------------------------
// [SECTION] Options and the information page
// ---------------------------------------------------------------------------------------------------

namespace {

constexpr int LANGUAGE_COUNT = 3;
const char* const LANGUAGE_CODES[LANGUAGE_COUNT] = {"en", "de", "fr"};
const int LANGUAGE_BOX_DX[LANGUAGE_COUNT] = {-320, -80, 160};

int lastSampleFrame = 0;
int lastSampleVolume = -1;

// The effects have no loop to follow the slider, so a click is played now and then while it moves.
void sampleEffectsVolume() {
  // Plays at most one click per 8 frames, and only when the volume has changed since the last one.
  // A steady drag clicks on frames 0, 8, 16 and so on; a knob held still stays silent.
  if (sfxVolume == lastSampleVolume || frameCounter - lastSampleFrame < 8) return;
  lastSampleFrame = frameCounter;
  lastSampleVolume = sfxVolume;
  playSfx(SFX_MENU_CLICK, centreX());
}

// The option sliders, each with a track, a label and a knob that the mouse drags or left and right
// step.
void runSliders() {
  const DialogImages& im = dialogImages();
  float cx = centreX(), cy = centreY();
  // In a Slider, t is the track's vertical offset from the centre and value points at the volume
  // it edits. Entry 0 is a blank, so k matches sliderDrag.
  struct Slider {
    int t;
    int* value;
  } const sliders[OPTION_SLIDERS + 1] = {{0, nullptr}, {-250, &musicVolume}, {-150, &sfxVolume},
                                          {-50, &ambienceVolume}};
  for (int k = 1; k <= OPTION_SLIDERS; k++) {
    const Slider& s = sliders[k];
    drawSprite(im.track, cx, cy + float(s.t));
    drawText(menuText(7, 1 + k), cx, cy + float(s.t - 65), ALIGN_CENTER, 8);
    *s.value = std::clamp(*s.value, 0, VOLUME_MAX);
    // For the focus the slider is its whole track: left and right move the knob a step, up and down
    // go on to the next thing.
    focusSkipNext();
    // The knob sits at cx + value - 170, so value 0 is 170 px left of centre and VOLUME_MAX (340)
    // is 170 px right.
    int knob = drawButton(cx + float(*s.value) - 170, cy + float(s.t - 3), BUTTON_KNOB, 2, "", 1);
    focusTarget("slider " + std::to_string(k), cx, cy + float(s.t - 3), 190, 24, 2);
    const int way = focusDirectionHere();
    // Each step is 20 and is clamped at once. From 330, right gives 340, not 350.
    if (way == NAV_LEFT || way == NAV_RIGHT) {
      takeFocusDirection();
      *s.value = std::clamp(*s.value + (way == NAV_RIGHT ? 20 : -20), 0, VOLUME_MAX);
      if (k == 2) sampleEffectsVolume();
    }
    // This is recomputed for each slider. A drag that slider 1 starts this frame already stops
    // sliders 2 and 3 from taking one.
    bool anyDrag = sliderDrag[1] || sliderDrag[2] || sliderDrag[3];
    if (knob == BUTTON_HELD && !anyDrag) sliderDrag[k] = 1;
    // This is the inverse of the knob position. With mouseX = cx + 30, value = 200.
    if (sliderDrag[k]) *s.value = mouseX - int(cx) + 170;
  }
  // Dragging the effects slider sounds the click at the throttled rate. The music and ambience
  // need no sample.
  if (sliderDrag[2]) sampleEffectsVolume();
  if (mouseDownLeft == 0) sliderDrag[1] = sliderDrag[2] = sliderDrag[3] = 0;
}

// Box numbers match runCheckBoxes, in the order 1 full screen, 2 cursor, 3 and 4 the other
// toggles. Box 3 switches between 1 and 0, and box 4 between 1 and -1. Any value other than 1
// becomes 1.
void toggleOption(int box) {
  switch (box) {
    case 1: toggleFullscreen(); break;
    case 2: {
      // A settings file may hold 0 here (a short file): count it as the drawn cursor, so the box
      // always switches between the two.
      bool wasDrawn = cursorMode != -1;
      // -1 shows the system pointer; 1 hides it, and this is the state drawn as ticked.
      cursorMode = wasDrawn ? -1 : 1;
      if (wasDrawn) pf::showMouse();
      else pf::hideMouse();
      break;
    }
    case 3: optionToggle3 = optionToggle3 == 1 ? 0 : 1; break;
    case 4: optionToggle4 = optionToggle4 == 1 ? -1 : 1; break;
    default: break;
  }
}

// Four check boxes in a 2 by 2 grid below the sliders.
void runCheckBoxes() {
  const DialogImages& im = dialogImages();
  float cx = centreX(), cy = centreY();
  struct Box {
    float dx, dy;
  } const boxes[4] = {{-250, 40}, {90, 40}, {-250, 120}, {90, 120}};
  // While a slider is being dragged, no box reacts to the mouse, so a drag across a box does not
  // toggle it.
  bool dragging = sliderDrag[1] || sliderDrag[2] || sliderDrag[3];
  for (int b = 1; b <= 4; b++) {
    float x = cx + boxes[b - 1].dx, y = cy + boxes[b - 1].dy;
    drawSprite(im.box, x, y);
    drawText(menuText(7, 5 + b), x + 45, y - 26, ALIGN_LEFT, 8);
    bool ticked = (b == 1 && fullscreen == 1) || (b == 2 && cursorMode == 1) ||
                  (b == 3 && optionToggle3 == 1) || (b == 4 && optionToggle4 == 1);
    // The mouse area is 120 by 100 around the box. It counts only on input layer 2 with no fade
    // running (fadeState 1).
    bool hovered = !dragging && activeInputLayer == 2 && fadeState == 1 && x - 60 < float(mouseX) &&
                   float(mouseX) < x + 60 && y - 50 < float(mouseY) && float(mouseY) < y + 50;
    const int focus = focusTarget("option " + std::to_string(b), x + 40, y, 90, 40, 2);
    if (focus == FOCUS_PRESSED) {
      playSfx(SFX_MENU_CLICK, x);
      toggleOption(b);
    }
    const bool mouseOver = hovered;
    hovered = hovered || (focus == FOCUS_ON && focusShown);
    // The tick is drawn before the additive highlight so that the highlight lays over it.
    if (ticked) drawSprite(im.tick, x, y - 1);
    if (!hovered) continue;
    float alpha = pf::getAlpha();
    // Drawing the box again in additive blend brightens it. The tick is added at half alpha so it
    // stays readable.
    pf::setBlend(pf::BLEND_ADD);
    drawSprite(im.box, x, y);
    if (ticked) {
      pf::setAlpha(alpha * 0.5f);
      drawSprite(im.tick, x, y - 1);
      pf::setAlpha(alpha);
    }
    pf::setBlend(pf::BLEND_ALPHA);
    // Only a real mouse-over click toggles here; keyboard focus toggles through FOCUS_PRESSED
    // above. Clearing mouseHitLeft keeps the same click from reaching later boxes or the buttons
    // drawn after them.
    if (mouseOver && mouseHitLeft == 1) {
      mouseHitLeft = 0;
      playSfx(SFX_MENU_CLICK, x);
      toggleOption(b);
    }
  }
}

// The language row: one box per language, each named in its own language, the one in effect ticked.
// A click switches every text at once and keeps the choice for the next start.
void runLanguageBoxes() {
  const DialogImages& im = dialogImages();
  float cx = centreX(), cy = centreY();
  drawText(menuText(7, 5), cx, cy + 170, ALIGN_CENTER, 8);
  bool dragging = sliderDrag[1] || sliderDrag[2] || sliderDrag[3];
  for (int k = 0; k < LANGUAGE_COUNT; k++) {
    float x = cx + float(LANGUAGE_BOX_DX[k]), y = cy + 245;
    drawSprite(im.box, x, y);
    drawText(menuText(7, 12 + k), x + 45, y - 26, ALIGN_LEFT, 8);
    bool ticked = languageInEffect() == LANGUAGE_CODES[k];
    if (ticked) drawSprite(im.tick, x, y - 1);
    // The mouse area and the focus frame cover the box plus the width of the language's own name,
    // so longer names get wider targets.
    const float labelW = float(textWidthInStyle(menuText(7, 12 + k), 8));
    bool hovered = !dragging && activeInputLayer == 2 && fadeState == 1 && x - 40 < float(mouseX) &&
                   float(mouseX) < x + 45 + labelW && y - 40 < float(mouseY) && float(mouseY) < y + 40;
    const int focus = focusTarget(std::string("language ") + LANGUAGE_CODES[k], x + labelW / 2, y, labelW / 2 + 40, 36, 2);
    if (focus == FOCUS_PRESSED) {
      playSfx(SFX_MENU_CLICK, x);
      chooseLanguage(LANGUAGE_CODES[k]);
    }
    const bool mouseOver = hovered;
    hovered = hovered || (focus == FOCUS_ON && focusShown);
    if (!hovered) continue;
    pf::setBlend(pf::BLEND_ADD);
    drawSprite(im.box, x, y);
    pf::setBlend(pf::BLEND_ALPHA);
    if (mouseOver && mouseHitLeft == 1) {
      mouseHitLeft = 0;
      playSfx(SFX_MENU_CLICK, x);
      chooseLanguage(LANGUAGE_CODES[k]);
    }
  }
}

}  // namespace

// The sliders run first, so the boxes and language row in the same frame see any drag they start.
void runOptionsDialog() {
  float cx = centreX(), cy = centreY();
  drawMediumPanel(cx, cy, menuText(7, 1));
  runSliders();
  runCheckBoxes();
  runLanguageBoxes();
  // The information page is offered only from the main menus. Opening it swaps the popup without
  // saving; the settings are written when the options finally close.
  if (topScreen == SCREEN_MENUS &&
      drawButton(cx, cy + 345, 3, 2, menuText(7, 11), 1) == BUTTON_CLICKED) {
    popupId = POPUP_INFO;
    return;
  }
  // Closing drops any drag, writes the settings file and starts the popup's fade-out (popupFadeDir
  // 2).
  if (drawButton(cx + 370, cy - 350, BUTTON_CLOSE, 2, "", 1) == BUTTON_CLICKED || escapeHit()) {
    sliderDrag[1] = sliderDrag[2] = sliderDrag[3] = 0;
    savesettings(0);
    popupFadeDir = 2;
  }
}

void runInfoDialog() {
  float cx = centreX(), cy = centreY();
  drawMediumPanel(cx, cy, menuText(15, 1));
  drawText(menuText(15, 2), cx, cy - 220, ALIGN_CENTER, 9);
  const struct {
    int entry, dy;
  } lines[] = {{3, -165}, {4, -110}, {5, -80}, {6, -25}, {7, 5},    {9, 60},
               {10, 90},  {11, 145}, {12, 175}, {13, 230}, {14, 260}};
  for (const auto& l : lines) drawText(menuText(15, l.entry), cx, cy + float(l.dy), ALIGN_CENTER, 8);
  // The page was opened from the options: closing it goes back there, as it came, without a fade.
  if (drawButton(cx + 370, cy - 350, BUTTON_CLOSE, 2, "", 1) == BUTTON_CLICKED || escapeHit())
    popupId = POPUP_OPTIONS;
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Continue, start over and the difficulty
// ---------------------------------------------------------------------------------------------------

void runContinueDialog() {
  ConfirmDialog d = menuQuestion(2, 6, 3, 4);
  d.line1Y = -80;
  d.line2Y = -40;
  d.closeCross = true;
  d.crossX = 360;
  d.crossY = -230;
  switch (drawConfirmDialog(d)) {
    case CONFIRM_LEFT: popupId = POPUP_START_OVER; break;
    case CONFIRM_RIGHT:
      // With no current profile, playLevel keeps its value and the resort screen still opens.
      if (PlayerProfile* p = currentProfile()) playLevel = p->currentLevel;
      popupFadeDir = 2;
      requestScreen(SCREEN_RESORT);
      break;
    // Cancel only fades out and leaves the profile and level as they were.
    case CONFIRM_CANCEL: popupFadeDir = 2; break;
    default: break;
  }
}

// Asked a second time because it cannot be undone. The pointer still rests where the first dialog's
// Start over button was (left): that place now says Go back, and the confirming button stands on the
// other side in the destructive colour, as Delete and Quit do.
void runStartOverDialog() {
  ConfirmDialog d = menuQuestion(3, 5, BUTTON_DESTRUCTIVE, 4);
  switch (drawConfirmDialog(d)) {
    // Confirming restarts nothing yet. It marks the start-over as pending and hands over to the
    // difficulty choice.
    case CONFIRM_RIGHT:
      startOverPending = 1;
      popupId = POPUP_DIFFICULTY;
      break;
    case CONFIRM_LEFT:
    case CONFIRM_CANCEL: popupId = POPUP_CONTINUE; break;
    default: break;
  }
}

namespace {

// The sound and fade-out happen even when there is no profile. The restart and the new difficulty
// are applied only with one.
void chooseDifficulty(Difficulty difficulty) {
  playSfx(SFX_MENU_DIFFISTART, float(mouseX));
  popupFadeDir = 2;
  PlayerProfile* p = currentProfile();
  if (!p) return;
  if (startOverPending) restartProfile(currentPlayer);
  startOverPending = 0;
  p->difficulty = difficulty;
  saveCurrentPlayer();
  // Chosen from inside a level, the level's data is reset and the level starts again under the new
  // difficulty. Otherwise the game goes on to the resort screen.
  if (topScreen == SCREEN_LEVEL) {
    reset_player_data_for_new_level();
    requestScreen(SCREEN_LEVEL);
  } else {
    requestScreen(SCREEN_RESORT);
  }
}

}  // namespace

void runDifficultyDialog() {
  const DialogImages& im = dialogImages();
  float cx = centreX();
  drawSprite(im.difficultyHead, cx, 110);
  drawText(menuText(18, 1), cx, 80, ALIGN_CENTER, 9);
  // Uses text 6 when called from a level and text 5 elsewhere.
  drawWrappedText(menuText(18, topScreen == SCREEN_LEVEL ? 6 : 5), cx, 290, 900, 40, ALIGN_CENTER, 9);
  // Indexed by the Difficulty value itself, which gives each column's horizontal offset.
  const float offsets[4] = {0, -560, -60, 440};
  Difficulty chosen = DIFFICULTY_NONE;
  for (int i = DIFFICULTY_CLASSIC; i <= DIFFICULTY_ZEN; i++) {
    float e = offsets[i];
    drawText(menuText(18, i + 6), cx + e - 120, 450, ALIGN_LEFT, 4);
    drawWrappedText(menuText(18, i + 1), cx + e - 120, 550, 400, 40, ALIGN_LEFT, 9);
    if (drawButton(cx + e + 20, 800, 9, 2, menuText(18, i + 6), 1) == BUTTON_CLICKED) chosen = Difficulty(i);
  }
  // A choice returns at once, so the close button is not drawn or tested in that frame.
  if (chosen) {
    chooseDifficulty(chosen);
    return;
  }
  if (drawButton(float(screenWidth - 100), 120, BUTTON_CLOSE, 2, "", 1) == BUTTON_CLICKED ||
      escapeHit()) {
    // Closing without a choice cancels a pending start-over, so the profile is never restarted.
    startOverPending = 0;
    popupFadeDir = 2;
  }
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] In-level menu and restart
// ---------------------------------------------------------------------------------------------------

namespace {

// Match-three levels open the whole help book. The other modes reset the help paging and pick
// their own help popup. Any mode not listed leaves the menu open.
void openLevelHelp() {
  int mode = levelModeOf(levelNumber);
  if (mode == MODE_MATCH3) {
    openHelpBookAll();
    return;
  }
  helpPage = 1;
  helpBrowseAll = 1;
  switch (mode) {
    case 1: popupId = POPUP_HELP_MODE1; break;
    case 7: popupId = POPUP_HELP_MODE7; break;
    case 8: popupId = POPUP_HELP_MODE8; break;
    // Clearing the profile's flag and closing the menu lets the level show its time-management
    // help again.
    case MODE_TIME_MANAGEMENT:
      // The time-management help starts again once the level sees the flag down.
      if (PlayerProfile* p = currentProfile()) p->tmFlag = 0;
      popupFadeDir = 2;
      break;
    default: break;
  }
}

// Saves the player before the fade and the screen request.
void leaveLevelTo(int screen) {
  saveCurrentPlayer();
  popupFadeDir = 2;
  requestScreen(screen);
}

}  // namespace

void runLevelMenuDialog() {
  float cx = centreX(), cy = centreY();
  drawSmallPanel(cx, cy);
  drawText(menuText(13, 2), cx, cy - 170, ALIGN_CENTER, 8);
  // Mode 3 gets no help button.
  if (levelModeOf(levelNumber) != 3 &&
      drawButton(cx - 140, cy - 40, 3, 2, menuText(13, 7), 1) == BUTTON_CLICKED) {
    openLevelHelp();
    return;
  }
  // Each button returns after acting, so at most one button acts in a frame.
  if (drawButton(cx + 140, cy - 40, 3, 2, menuText(13, 9), 1) == BUTTON_CLICKED) {
    popupId = POPUP_RESTART_LEVEL;
    return;
  }
  if (drawButton(cx - 140, cy + 60, 3, 2, menuText(13, 6), 1) == BUTTON_CLICKED) {
    popupId = POPUP_OPTIONS;
    return;
  }
  if (drawButton(cx + 140, cy + 60, 3, 2, menuText(13, 3), 1) == BUTTON_CLICKED) {
    leaveLevelTo(SCREEN_RESORT);
    return;
  }
  if (drawButton(cx - 140, cy + 160, 3, 2, menuText(13, 4), 1) == BUTTON_CLICKED) {
    leaveLevelTo(SCREEN_MENUS);
    return;
  }
  if (drawButton(cx + 140, cy + 160, 3, 2, menuText(13, 8), 1) == BUTTON_CLICKED || escapeHit()) {
    popupFadeDir = 2;
    pausedByFocusLoss = -1;
  }
}

void runRestartLevelDialog() {
  // Nothing happens until the right-hand button confirms. The player is saved before the level
  // data is reset.
  if (!confirmedOnRight(menuQuestion(16, 5, 3, 4))) return;
  saveCurrentPlayer();
  // In debug mode the level catalogue is read again before the level restarts.
  if (debugMode == 1) loadLevelCatalogue();
  reset_player_data_for_new_level();
  popupFadeDir = 2;
  requestScreen(SCREEN_LEVEL);
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Dump
// ---------------------------------------------------------------------------------------------------

void dumpOptions(JsonWriter& j) {
  // Writes sliderDrag slots 1 to OPTION_SLIDERS and startOverPending.
  j.fields(DIALOG_FIELDS);
}
