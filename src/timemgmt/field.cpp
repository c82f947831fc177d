// The field of a zombie level: sources, cannon slots and bin, rope, top panel, help and win test.
// See timemgmt.h.
//
// [SECTION] State and images
// [SECTION] Level start
// [SECTION] Sources, slots and bin
// [SECTION] Rope and help
// [SECTION] The frame and the panel
// [SECTION] Dump
#include <algorithm>
#include <cmath>
#include <string>

#include "core/frame.h"
#include "core/display.h"
#include "core/settings.h"
#include "core/dump.h"
#include "effects/coins.h"
#include "effects/particles.h"
#include "player/levels.h"
#include "player/profile.h"
#include "present/fonts.h"
#include "present/sound.h"
#include "present/sprites.h"
#include "present/texts.h"
#include "timemgmt/timemgmt.h"
#include "widgets/focus.h"
#include "widgets/glyphs.h"
#include "widgets/popup.h"

// ---------------------------------------------------------------------------------------------------
// [SECTION] State and images
// ---------------------------------------------------------------------------------------------------
int tmZombiesTotal = 0, tmItemTypes = 3, tmMinOrder = 1, tmMaxOrder = 3, tmSlotCount = 3;
int tmWarmUp = 0;
// The treat type loaded in each cannon slot, 0 for empty; only slots 1..tmSlotCount are drawn, and
// only a value in 1..TM_ITEM_TYPES shows an item. runSources never writes here itself: it spawns a
// delivery particle that carries the slot and the treat type.
int tmSlots[TM_MAX_SLOTS + 1];
// Slots claimed so far, at most tmSlotCount. It rises on the click, before the treat lands, so a
// quick second click already aims at the next slot.
int tmLoaded = 0;
// Hover glow of each source, 0..5; each step adds a fifth of the glow sprite's alpha.
int tmSourceGlow[TM_MAX_SLOTS + 1];
// Rewritten every frame by runSources and runSlotsAndBin, and set to 0 at level start. The help
// places its arrows and texts by them.
int tmSourceY[TM_MAX_SLOTS + 1], tmSlotY[TM_MAX_SLOTS + 1];
// Recomputed at the top of every playTmFrame; 1 only once the screen is still and TM_INPUT_OPENS
// frames have passed.
int tmInputEnabled = 0;
int tmFrames = 0;
float tmPanelY = 0;
int tmBinY = 0;
int tmCannonX = TM_SLOT_X, tmCannonY = 612, tmRopeX = TM_ROPE_X;
// tmHelpFrame is 0 while no help runs, and otherwise counts the help's frames from 1. tmHelpStep
// runs 0..4. tmHelpClosing counts the 20 frames of fading out.
int tmHelpFrame = 0, tmHelpStep = 0, tmHelpButtonFrames = 0, tmRopeFlash = 0, tmHelpStep4Frames = 0,
    tmHelpClosing = 0;
// While set, step 1 of the help stops drawing its texts and arrows.
int tmFirstShotFired = 0;
// Where step 1 writes its text once the tutorial order is loaded.
int tmHelpTargetX = 0, tmHelpTargetY = 0;
// Rewritten by drawTmPanel each frame; step 4 of the help points its arrow 280 pixels to the left
// of it.
int tmCounterX = 0, tmCounterY = 34;

TmImages tmImages;

// What the dump writes of the field; the zombies have their own list beside their tables.
static const StateField TM_FIELD_FIELDS[] = {
    {"tmZombiesTotal", tmZombiesTotal},
    {"tmItemTypes", tmItemTypes},
    {"tmMinOrder", tmMinOrder},
    {"tmWarmUp", tmWarmUp},
    {"tmMaxOrder", tmMaxOrder},
    {"tmSlotCount", tmSlotCount},
    {"tmSlots", tmSlots, 1, TM_MAX_SLOTS},
    {"tmLoaded", tmLoaded},
    {"tmSourceGlow", tmSourceGlow, 1, TM_MAX_SLOTS},
    {"tmSourceY", tmSourceY, 1, TM_MAX_SLOTS},
    {"tmSlotY", tmSlotY, 1, TM_MAX_SLOTS},
    {"tmInputEnabled", tmInputEnabled},
    {"tmFrames", tmFrames},
    {"tmPanelY", tmPanelY},
    {"tmBinY", tmBinY},
    {"tmCannonX", tmCannonX},
    {"tmCannonY", tmCannonY},
    {"tmRopeX", tmRopeX},
    {"tmHelpFrame", tmHelpFrame},
    {"tmHelpStep", tmHelpStep},
    {"tmHelpButtonFrames", tmHelpButtonFrames},
    {"tmRopeFlash", tmRopeFlash},
    {"tmHelpStep4Frames", tmHelpStep4Frames},
    {"tmHelpClosing", tmHelpClosing},
    {"tmFirstShotFired", tmFirstShotFired},
    {"tmHelpTargetX", tmHelpTargetX},
    {"tmHelpTargetY", tmHelpTargetY},
    {"tmCounterX", tmCounterX},
    {"tmCounterY", tmCounterY},
};

namespace {


// The panel's buttons take image 11 like the match-three panel's pause button.
constexpr int PANEL_BUTTON_IMAGE = 11;
// The bin button drawn one slot step below the last cannon slot.
constexpr int BIN_BUTTON_IMAGE = 33;
// The help's own buttons carry longer words ("Skip help"): the wide dialog button.
constexpr int HELP_BUTTON_IMAGE = 3;
// A layer that never owns the input: buttons drawn on it are shown disabled.
constexpr int DISABLED_LAYER = 99;

}  // namespace

// Most images are loaded through the lambda, which gives them a centred handle; an image that
// failed to load is passed on without one. The two panel halves are loaded without centring, so
// that each gets its own corner handle.
void loadTmImages() {
  auto load = [](const std::string& path) {
    pf::Image image = loadImageChecked("data/" + path);
    if (image) pf::midHandleImage(image);
    return image;
  };
  TmImages& im = tmImages;
  im.backdrop = load("timemanagement/tmbg.jpg");
  im.panelLeft = loadImageChecked("data/game/uileft-timemanagement.png");
  im.panelRight = loadImageChecked("data/game/uiright-timemanagement.png");
  // The left half hangs from its top-left corner and the right half from its top-right corner, so
  // drawing them at x 0 and at x screenWidth pins them to the two canvas edges.
  if (im.panelLeft) pf::setImageHandle(im.panelLeft, 0, 0);
  if (im.panelRight) pf::setImageHandle(im.panelRight, pf::imageWidth(im.panelRight), 0);
  im.source = load("timemanagement/cell.png");
  im.slot = load("timemanagement/cell2.png");
  im.glow = load("timemanagement/cellglow.png");
  im.rope = load("timemanagement/rope.png");
  im.target = load("timemanagement/target.png");
  im.cellMark = load("timemanagement/cellmark.png");
  im.field = load("timemanagement/field.png");
  im.line = load("timemanagement/line.png");
  // One image per treat type; every zombie look has a body and a matching bubble.
  for (int n = 1; n <= TM_ITEM_TYPES; n++) im.item[n] = load("timemanagement/item" + std::to_string(n) + ".png");
  for (int n = 1; n <= TM_ZOMBIE_LOOKS; n++) {
    im.zombie[n] = load("timemanagement/z" + std::to_string(n) + ".png");
    im.bubble[n] = load("timemanagement/zcell" + std::to_string(n) + ".png");
  }
  tmImages.helpArrow = load("ui/helparrow.png");
}

// The backdrop has a centred handle, so drawing it at half its width puts its left edge at canvas
// x 0. For example, a 1600-pixel image is drawn at x 800. Without an image, the canvas width
// stands in for it.
void drawTmBackdrop() {
  float alpha = pf::getAlpha();
  // The field stands at fixed canvas x (sources 100, cannon 300, rope 450), and the backdrop paints
  // the deck and the cannon under them: it keeps its left edge at the canvas's left edge, and a
  // narrower canvas loses the far right of the beach instead.
  const float width = tmImages.backdrop ? float(pf::imageWidth(tmImages.backdrop)) : float(screenWidth);
  drawSprite(tmImages.backdrop, 0.5f * width, float(screenCenterY));
  pf::setAlpha(alpha);
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Level start
// ---------------------------------------------------------------------------------------------------

namespace {

// A collected or faded pearl moves a help that waits for it on to the rope.
void coinLeftTheField() {
  // Only a running help in step 2 reacts; at any other time a pearl leaving changes nothing.
  if (tmHelpFrame >= 1 && tmHelpStep == 2) tmHelpStep = 3;
}

}  // namespace

// Registers the effects and the coin handler, clears the slot tables from index 0, and reads the
// level's parameters clamped into the tables' ranges. It then empties the field and resets the
// help and the shot state, so that a replayed level starts from scratch.
void startTmLevel() {
  registerTmEffects();
  setTmCoinHandler(coinLeftTheField);
  tmPanelY = 0;
  for (int i = 0; i <= TM_MAX_SLOTS; i++) {
    tmSourceGlow[i] = 0;
    tmSlots[i] = 0;
    tmSourceY[i] = 0;
    tmSlotY[i] = 0;
  }
  tmLoaded = 0;
  // The catalogue is outside input: the tables hold ten slots and there are six treats.
  const LevelDef& def = levelDef(levelNumber);
  // The order matters: tmMaxOrder is set before tmMinOrder is clamped to it, and tmZombiesTotal is
  // set before tmWarmUp. For example, tmParam4 = 12 gives 10 slots, and tmParam3 = 15 then becomes
  // 10.
  tmZombiesTotal = std::max(0, def.tmParam1);
  tmItemTypes = std::clamp(def.tmParam2, 1, TM_ITEM_TYPES);
  tmSlotCount = tmMaxOrder = std::clamp(def.tmParam4, 1, TM_MAX_SLOTS);
  tmMinOrder = std::clamp(def.tmParam3, 1, tmMaxOrder);
  tmWarmUp = std::clamp(def.tmWarmUp, 0, tmZombiesTotal);
  // Compares the raw values with the clamped ones, only for the four numbered parameters.
  if (def.tmParam1 != tmZombiesTotal || def.tmParam2 != tmItemTypes || def.tmParam3 != tmMinOrder ||
      def.tmParam4 != tmSlotCount)
    pf::print("startTmLevel: level " + std::to_string(levelNumber) + " has tm parameters out of range; clamped");
  // The win test in playTmFrame compares this counter with tmZombiesTotal.
  if (PlayerProfile* p = currentProfile()) p->tmCounter = 0;
  removeAllTmZombies();
  tmInputEnabled = 0;
  tmFrames = 0;
  tmHelpFrame = tmHelpStep = tmHelpButtonFrames = tmRopeFlash = tmHelpStep4Frames = tmHelpClosing = 0;
  tmHelpTargetX = tmHelpTargetY = 0;
  tmFirstShotFired = 0;
  tmShotInFlight = 0;
  tmShotCount = 0;
  tmCannonX = TM_SLOT_X;
  // The cannon follows the canvas height; runSlotsAndBin pins it here again every frame.
  tmCannonY = screenCenterY + 72;
  tmRopeX = TM_ROPE_X;
  tmBinY = 0;
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Sources, slots and bin
// ---------------------------------------------------------------------------------------------------
namespace {

// The field's own clicks end with the level: the end panel takes over.
bool fieldTakesClicks() { return tmInputEnabled == 1 && levelEndTimer == 0; }

// The sources stand in a column whose first one is half the column's height (TM_SOURCE_STEP per
// type) above screenCenterY + 114. Their y values are stored in tmSourceY for the help to use.
void runSources() {
  const int y0 = int(float(screenCenterY) - 0.5f * TM_SOURCE_STEP * tmItemTypes + 42 + 72);
  for (int i = 1; i <= tmItemTypes; i++) {
    const int y = y0 + TM_SOURCE_STEP * (i - 1);
    tmSourceY[i] = y;
    drawSprite(tmImages.source, TM_SOURCE_X, float(y));
    // The hit box is 142 pixels wide and 72 tall around the cell, and it only counts while input
    // is enabled.
    bool hovered = mouseX >= 29 && mouseX <= 171 && mouseY > y - 36 && mouseY < y + 36 && tmInputEnabled == 1;
    // The treats are the zombie level's first choice for the focus: loading the cannon comes first.
    if (i == 1) focusStartsHere();
    // While input is off, the source is no focus target at all, so focus can't press it.
    const int focus = tmInputEnabled == 1 ? focusTarget("treat " + std::to_string(i), TM_SOURCE_X, float(y), 70, 36, 1) : FOCUS_OFF;
    // Once every slot is claimed, further clicks do nothing until the bin is emptied.
    if (((hovered && mouseHitLeft == 1) || focus == FOCUS_PRESSED) && tmLoaded < tmSlotCount && fieldTakesClicks()) {
      tmLoaded++;
      // Before runSlotsAndBin has measured the slots, the treat flies level, towards its own y.
      int slotY = tmSlotY[tmLoaded] != 0 ? tmSlotY[tmLoaded] : y;
      // The starting velocity on each axis is a tenth of the gap between the source and its slot.
      int k = spawnParticle(TM_SOURCE_X, float(y), FX_TM_DELIVERY + i, (TM_SLOT_X - TM_SOURCE_X) * 0.1f,
                            float(slotY - y) * 0.1f);
      if (k > 0) {
        particles[k].resultSlot = tmLoaded;
        particles[k].resultValue = i;
        particles[k].prevX = TM_SOURCE_X;
        particles[k].prevY = float(y);
      }
      playSfx(SFX_TM_SELECT, float(mouseX));
    }
    // A focus shown on the source glows like a mouse hover.
    hovered = hovered || (focus == FOCUS_ON && focusShown);
    // The glow rises one step a frame up to 5 and falls one step a frame down to 0.
    tmSourceGlow[i] = hovered ? std::min(5, tmSourceGlow[i] + 1) : std::max(0, tmSourceGlow[i] - 1);
    if (tmSourceGlow[i] > 0) {
      float alpha = pf::getAlpha();
      pf::setAlpha(alpha * 0.2f * float(tmSourceGlow[i]));
      drawSprite(tmImages.glow, TM_SOURCE_X, float(y));
      pf::setAlpha(alpha);
    }
    drawSprite(tmImages.item[i], 64, float(y));
  }
}

// The slots are centred on the canvas by their count. With 3 slots the first one stands at
// screenCenterY - 108 + 108, that is at the centre itself; with 4 it stands 36 higher.
void runSlotsAndBin() {
  for (int j = 1; j <= tmSlotCount; j++) {
    const int y = screenCenterY - 36 * tmSlotCount + 108 + TM_SLOT_STEP * (j - 1);
    drawSprite(tmImages.slot, TM_SLOT_X, float(y));
    if (tmSlots[j] >= 1 && tmSlots[j] <= TM_ITEM_TYPES) drawSprite(tmImages.item[tmSlots[j]], TM_SLOT_X, float(y));
    tmSlotY[j] = y;
  }
  // The bin stands one slot step below the last slot, and tmBinY keeps that place for the help's
  // step 1.
  const int b = tmSlotY[tmSlotCount] + TM_SLOT_STEP;
  tmBinY = b;
  int clicked = drawButton(TM_SLOT_X, float(b + 2), BIN_BUTTON_IMAGE, 1, "", 1);
  // Once the level has ended, the bin ignores clicks.
  if (clicked == BUTTON_CLICKED && levelEndTimer == 0) {
    emptyTmBin();
    playSfx(SFX_TM_DELETE, float(mouseX));
  }
  tmCannonX = TM_SLOT_X;
  tmCannonY = screenCenterY + 72;
}

}  // namespace

// Clears every table slot, not only the level's, and sets tmLoaded back so loading starts again at
// slot 1.
void emptyTmBin() {
  for (int j = 1; j <= TM_MAX_SLOTS; j++) tmSlots[j] = 0;
  tmLoaded = 0;
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Rope and help
// ---------------------------------------------------------------------------------------------------
namespace {

float sinDeg(float degrees) { return std::sin(degrees * float(M_PI) / 180.0f); }

// While the help flashes the rope, tmRopeFlash counts frames. The additive copy pulses with a
// 30-frame period (12° a frame), and after 300 frames, ten pulses, the help moves on to step 4 by
// itself.
void runRope() {
  tmRopeX = TM_ROPE_X;
  drawSprite(tmImages.rope, float(tmRopeX), float(screenCenterY));
  if (tmHelpFrame >= 1 && tmRopeFlash > 0) {
    tmRopeFlash++;
    // The flash pulses so the eye finds the rope.
    float alpha = pf::getAlpha();
    pf::setBlend(pf::BLEND_ADD);
    pf::setAlpha(alpha * (0.5f + 0.5f * sinDeg(float(tmRopeFlash) * 12)));
    drawSprite(tmImages.rope, float(tmRopeX), float(screenCenterY));
    pf::setBlend(pf::BLEND_ALPHA);
    pf::setAlpha(alpha);
    if (tmRopeFlash >= 300) {
      tmRopeFlash = 0;
      tmHelpStep = 4;
    }
  }
}

void drawHelpArrow(float x, float y, float rotation) {
  drawSpriteRotScaled(tmImages.helpArrow, x, y, rotation, 0.7f, 0.7f, 0);
}

// Runs once per profile, while tmFlag is 0, from level frame 50 on and never during the level's
// end.
void startHelpIfDue() {
  PlayerProfile* p = currentProfile();
  if (!p || p->tmFlag != 0 || tmHelpFrame != 0 || levelFrame < 50 || levelEndTimer != 0) return;
  tmHelpFrame = 1;
  tmHelpStep = 0;
  tmHelpButtonFrames = 0;
  tmHelpClosing = 0;
  tmHelpStep4Frames = 0;
  tmRopeFlash = 0;
  // The help clears the lanes; zombies it takes away (the in-level menu can call the help back
  // mid-level) come again later instead of counting as defeated.
  int cleared = 0;
  // For example, with 2 zombies on the field and tmCounter at 5, the counter drops to 3; it never
  // goes below 0.
  for (int z = 1; z <= TM_MAX_ZOMBIES; z++) cleared += tmZombies[z].image > 0 ? 1 : 0;
  p->tmCounter = std::max(0, p->tmCounter - cleared);
  removeAllTmZombies();
}

// Under a help text that asks for a click: how to press on the device in use (the mouse's button,
// Enter, the pad's A), below the text's last line.
void lessonHint(const std::string& text, float x, float y, int width, int lineHeight, int style, bool centred) {
  // The hint stands 40 pixels below the wrapped text's last line: the line count times lineHeight,
  // plus 40.
  const float below = float(wrapText(text, width, style).size() * lineHeight) + 40;
  const std::string& word = menuText(46, CONTROL_WORD_SELECT);
  if (centred) drawControlHintCentred(CONTROL_CONFIRM, word, x, y + below);
  else drawControlHint(CONTROL_CONFIRM, word, x, y + below);
}

// Fades in at 0.02 a frame, reaching full after 50 frames. At frame 100 it opens step 1 and the
// skip button. Steps advance on the player's actions or on timers, and closing fades everything
// out over 20 frames before tmFlag marks the help as done.
void runHelp() {
  startHelpIfDue();
  if (tmHelpFrame < 1) return;
  tmHelpFrame++;
  const float base = pf::getAlpha();
  // While closing, the fade ignores the value passed in and drops 0.05 a frame.
  auto fade = [&](float a) { setAlphaClamped(base * (tmHelpClosing > 0 ? 1 - 0.05f * tmHelpClosing : a)); };
  fade(0.02f * tmHelpFrame);
  drawWrappedText(menuText(51, 1), float(screenCenterX), 150, 800, 40, ALIGN_CENTER, 9);
  setAlphaClamped(base);
  // The tutorial zombie comes out with step 1, not before.
  if (tmHelpFrame == 100) {
    tmHelpStep = 1;
    releaseTutorialZombie();
  }
  if (tmHelpStep >= 1) {
    tmHelpButtonFrames++;
    fade(0.05f * tmHelpButtonFrames);
    if (drawButton(float(screenWidth - 150), 160, HELP_BUTTON_IMAGE, 1, menuText(51, 8), 1) == BUTTON_CLICKED &&
        tmHelpClosing == 0)
      tmHelpClosing = 1;
    switch (tmHelpStep) {
      case 1:
        if (tmFirstShotFired) break;
        // Once the slots hold 2, 1, 3, the order the labels ask for, the help swaps to the text
        // that waits for the shot.
        if (tmSlots[1] == 2 && tmSlots[2] == 1 && tmSlots[3] == 3) {
          drawWrappedText(menuText(51, 4), float(tmHelpTargetX), float(tmHelpTargetY + 200), 500, 35, ALIGN_CENTER, 8);
          lessonHint(menuText(51, 4), float(tmHelpTargetX), float(tmHelpTargetY + 200), 500, 35, 8, true);
        } else {
          drawWrappedText(menuText(51, 2), float(tmCannonX + 220), float(screenCenterY - 240), 700, 40, ALIGN_LEFT, 9);
          lessonHint(menuText(51, 2), float(tmCannonX + 220), float(screenCenterY - 240), 700, 40, 9, false);
          const char* labels[3] = {"2.", "1.", "3."};  // the tutorial order is 2, 1, 3
          for (int i = 1; i <= std::min(3, tmItemTypes); i++)
            drawText(labels[i - 1], TM_SOURCE_X + 90, float(tmSourceY[i] - 28), ALIGN_LEFT, 9);
          drawWrappedText(menuText(51, 3), 520, float(tmBinY - 30), 700, 40, ALIGN_LEFT, 9);
          // The arrows bob 20 pixels up and down over a 72-frame period (5° a frame).
          const float bob = 20 * sinDeg(5.0f * float(frameCounter));
          drawHelpArrow(TM_SOURCE_X, float(tmSourceY[1]) - 120 + bob, 0);
          drawHelpArrow(TM_SLOT_X, float(tmBinY) + 120 + bob, 180);
        }
        break;
      case 2:
        drawWrappedText(menuText(51, 5), float(screenCenterX), float(screenCenterY), 500, 40, ALIGN_CENTER, 9);
        lessonHint(menuText(51, 5), float(screenCenterX), float(screenCenterY), 500, 40, 9, true);
        break;
      case 3:
        drawWrappedText(menuText(51, 6), float(tmRopeX + 300), float(screenCenterY - 50), 700, 40, ALIGN_LEFT, 9);
        // Starts the flash only once. After that, either the flash's 300 frames in runRope or this
        // button leads to step 4.
        if (tmRopeFlash == 0) tmRopeFlash = 1;
        if (drawButton(float(tmRopeX + 300 + 130), float(screenCenterY + 150), HELP_BUTTON_IMAGE, 1, menuText(51, 9), 1) ==
            BUTTON_CLICKED) {
          tmRopeFlash = 0;
          tmHelpStep = 4;
        }
        break;
      case 4: {
        drawWrappedText(menuText(51, 7), float(screenCenterX), float(screenCenterY), 700, 40, ALIGN_CENTER, 9);
        const float bob = 20 * sinDeg(5.0f * float(frameCounter));
        drawHelpArrow(float(tmCounterX - 280) + bob, float(tmCounterY), -90);
        tmHelpStep4Frames++;
        // Step 4 closes the help by itself after 300 frames.
        if (tmHelpStep4Frames >= 300 && tmHelpClosing == 0) tmHelpClosing = 1;
        break;
      }
      default: break;
    }
  }
  setAlphaClamped(base);
  if (tmHelpClosing >= 1) {
    tmHelpClosing++;
    // Marking tmFlag keeps startHelpIfDue from starting the help again for this profile.
    if (tmHelpClosing >= 20) {
      tmHelpFrame = 0;
      tmHelpStep = 0;
      tmRopeFlash = 0;
      if (PlayerProfile* p = currentProfile()) p->tmFlag = 1;
    }
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// [SECTION] The frame and the panel
// ---------------------------------------------------------------------------------------------------
void playTmFrame() {
  // The sources run before the slots and the slots before the zombies, so the positions measured
  // this frame are the ones that the zombies and the help use.
  pf::setColor(fadeLevel, fadeLevel, fadeLevel);
  tmFrames++;
  tmInputEnabled = !screenIsStill() || tmFrames < TM_INPUT_OPENS ? 0 : 1;
  runSources();
  runSlotsAndBin();
  updateTmZombies();
  runRope();
  runHelp();
  const PlayerProfile* p = currentProfile();
  // The level is won only with no help showing, the counter at the total, no zombie stepped this
  // frame and no zombie slot still in use; levelEndKind 3 names this end.
  if (levelEndTimer == 0 && tmHelpFrame == 0 && p && p->tmCounter >= tmZombiesTotal && tmAlive == 0) {
    // tmAlive counts the zombies stepped this frame; one defeated since has left its slot.
    bool anyLeft = false;
    for (int z = 1; z <= TM_MAX_ZOMBIES; z++) anyLeft = anyLeft || tmZombies[z].image > 0;
    if (!anyLeft) {
      levelEndTimer = 1;
      levelEndKind = 3;
    }
  }
}

void drawTmPanel() {
  // Once the level ends, the panel slides towards y -140 by a tenth of the gap each frame: 0, then
  // -14, then -26.6.
  if (levelEndTimer > 0) tmPanelY -= (tmPanelY + 140) * 0.1f;
  const float alpha = pf::getAlpha();
  drawSprite(tmImages.panelLeft, 0, tmPanelY);
  drawSprite(tmImages.panelRight, float(screenWidth), tmPanelY);
  drawText(std::to_string(levelCoins), 187, tmPanelY + 19, ALIGN_CENTER, 1);

  const bool acceptsInput = screenIsStill() && levelEndTimer == 0;
  const bool helpShowing = tmHelpFrame >= 1;
  // During the help the buttons are still drawn but on a layer that never takes input, and the
  // checks below ignore them as well.
  const int layer = helpShowing ? DISABLED_LAYER : 1;
  if (acceptsInput && !helpShowing && keyEscapeDown) pop(POPUP_LEVEL_MENU);
  int menu = drawButton(float(screenWidth - 150), tmPanelY + 54, PANEL_BUTTON_IMAGE, layer, gameText(10, 4), 1);
  int finish = drawButton(float(screenWidth - 400), tmPanelY + 54, PANEL_BUTTON_IMAGE, layer, gameText(10, 5), 1);
  if (acceptsInput && !helpShowing && menu == BUTTON_CLICKED) pop(POPUP_LEVEL_MENU);
  if (acceptsInput && !helpShowing && finish == BUTTON_CLICKED) pop(POPUP_FINISH_TM);

  const PlayerProfile* p = currentProfile();
  int alive = 0;
  for (int z = 1; z <= TM_MAX_ZOMBIES; z++) alive += tmZombies[z].image > 0 ? 1 : 0;
  // For example, a total of 10, a counter of 4 and 2 zombies alive show 8.
  const int left = std::max(0, tmZombiesTotal + alive - (p ? p->tmCounter : 0));
  drawText(std::to_string(left), float(screenWidth - 600), tmPanelY + 19, ALIGN_RIGHT, 1);
  tmCounterX = screenWidth - 600;
  tmCounterY = 34;
  pf::setAlpha(alpha);
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Dump
// ---------------------------------------------------------------------------------------------------
void dumpTimeManagement(JsonWriter& j) {
  // The zombies write their own tables inside the same object.
  j.beginObject("timeManagement");
  j.fields(TM_FIELD_FIELDS);
  dumpTmZombies(j);
  j.endObject();
}
