// Popup dialogs and buttons. See popup.h.
//
// [SECTION] State and images
// [SECTION] Opening and the popup pass
// [SECTION] Buttons
// [SECTION] Panels and the confirmation layout
// [SECTION] Quit confirmation
// [SECTION] Cursor sparkles
// [SECTION] Dump

#include "widgets/popup.h"

#include <algorithm>

#include "core/frame.h"
#include "core/dump.h"
#include "core/settings.h"
#include "effects/particles.h"
#include "player/profile.h"
#include "present/fonts.h"
#include "present/sound.h"
#include "present/sprites.h"
#include "present/texts.h"
#include "widgets/focus.h"

// ---------------------------------------------------------------------------------------------------
// [SECTION] State and images
// ---------------------------------------------------------------------------------------------------

int sparklePause = 0;
int popupPassFrame = -100;

namespace {
int escapeHeldBefore = 0;  // Escape was down when the last popup pass ended

// What the dump writes of the popup pass; the popup itself is frame state.
const StateField POPUP_PASS_FIELDS[] = {
    {"sparklePause", sparklePause},
    {"popupPassFrame", popupPassFrame},
    {"escapeHeldBefore", escapeHeldBefore},
};
}  // namespace

bool escapeHit() { return keyEscapeDown == 1 && escapeHeldBefore == 0; }

pf::Image buttonImages[BUTTON_IMAGES];
pf::Image smallPanel, mediumPanel, bigPanel;

namespace {
PopupDialog popupDialogs[POPUP_ID_LIMIT];
PopupDialog popupPreparations[POPUP_ID_LIMIT];
}  // namespace

void loadInterfaceImages() {
  smallPanel = loadImageChecked("data/ui/popupsmall.png");
  mediumPanel = loadImageChecked("data/ui/popupmedium.png");
  bigPanel = loadImageChecked("data/ui/popupbig.png");
  blackTile = loadImageChecked("data/ui/black.png");
  blackTile2 = loadImageChecked("data/ui/black2.png");
  labelPlate = loadAnimImageChecked("data/ui/labelplate.png", 32, 56, 3);
  if (labelPlate) pf::midHandleImage(labelPlate);
  struct { int index; const char* path; } const buttons[] = {
      {2, "ui/button2.png"},        {3, "ui/button3.png"},         {4, "ui/button4.png"},
      {5, "ui/button5.png"},        {6, "ui/buttonstory.png"},     {7, "ui/buttonmain1.png"},
      {8, "ui/buttonmain2.png"},    {9, "ui/buttonmain3.png"},     {10, "ui/button-exit.png"},
      {11, "ui/button7.png"},       {12, "ui/button-left.png"},    {13, "ui/button-right.png"},
      {14, "build/build-button.png"}, {19, "build/build-button-push.png"},
      {21, "ui/buttonsell.png"},    {33, "timemanagement/deletebutton.png"},
      {34, "timemanagement/firebutton.png"}};
  for (const auto& b : buttons) buttonImages[b.index] = loadImageChecked(std::string("data/") + b.path);
  // Buttons and panels are placed by their centres whatever the handle mode was at loading time.
  for (const pf::Image& image : buttonImages)
    if (image) pf::midHandleImage(image);
  for (const pf::Image* panel : {&smallPanel, &mediumPanel, &bigPanel})
    if (*panel) pf::midHandleImage(*panel);
  loadFocusImages();
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Opening and the popup pass
// ---------------------------------------------------------------------------------------------------

void resetPopups() {
  popupId = 0;
  popupFade = 0;
  popupFadeDir = 0;
}

void pop(int id) {
  keyEnterDown = 0;
  navConfirm = navConfirmByKey = 0;  // the press that opened the dialog presses nothing in it
  pf::flushKeys();                   // nor does its Enter type into the name entry it opened

  // Preparations of single dialogs. The player list ranks the players by money as it draws; the
  // adventure map registers its fresh start through setPopupPreparation.
  if (id == POPUP_QUIT) {
    pf::print("pop(popquit)");
    if (topScreen > SCREEN_MENUS) quitSavesPlayer();
    savesettings(0);
  }

  if (id >= 1 && id < POPUP_ID_LIMIT && popupPreparations[id]) popupPreparations[id]();

  // Dialog state shared by the dialogs starts clean: the slider drags of the options and the page
  // fade of the help book are reset here once those dialogs exist.
  keyEscapeDown = 0;

  playSfx(SFX_MENU_TURNUP, float(screenCenterX));
  popupFade = 1;
  popupFadeDir = 1;
  popupId = id;
}

namespace {

// The help pages of the level modes that are never played have no dialog; a click or Escape lets
// the player out again instead of leaving only the darkening on screen for good.
void runDialoglessPopup() {
  if (mouseHitLeft == 1 || keyEscapeDown == 1) {
    mouseHitLeft = 0;
    popupFadeDir = 2;
  }
}

void darkenScreen() {
  for (int i = 0; i <= 5; i++)
    for (int j = 0; j <= 3; j++) drawSprite(blackTile, float(200 + 400 * i), float(200 + 400 * j));
}

}  // namespace

void setPopupDialog(int id, PopupDialog dialog) {
  if (id < 1 || id >= POPUP_ID_LIMIT) {
    pf::print("setPopupDialog: no dialog id " + std::to_string(id));
    return;
  }
  popupDialogs[id] = dialog;
}

void setPopupPreparation(int id, PopupDialog prepare) {
  if (id < 1 || id >= POPUP_ID_LIMIT) {
    pf::print("setPopupPreparation: no dialog id " + std::to_string(id));
    return;
  }
  popupPreparations[id] = prepare;
}

void runPopups() {
  popupPassFrame = frameCounter;
  float alpha = pf::getAlpha();
  if (popupFade == 0) popupId = 0;
  if (popupFade > 0) {
    if (popupFadeDir == 1) popupFade = std::min(popupFade + 1, POPUP_FADE_FRAMES);
    if (popupFadeDir == 2) {
      popupFade--;
      // The pause panel of a focus loss is over once any dialog has gone.
      if (popupFade <= 0) {
        popupFade = 0;
        pausedByFocusLoss = -1;
      }
    }
    pf::setAlpha(float(popupFade) * 0.0625f);
    darkenScreen();

    // The dialog table. Each dialog lives with the screen or subsystem it belongs to; a registered
    // dialog comes first, so a screen can take over an id that only closes on a click until then.
    PopupDialog registered = popupId >= 1 && popupId < POPUP_ID_LIMIT ? popupDialogs[popupId] : nullptr;
    if (registered) {
      registered();
    } else switch (popupId) {
      case POPUP_QUIT: runQuitDialog(); break;
      // Registered by the menus: options 100, information 101, continue 107, in-level menu 298,
      // restart 420, start over 432, difficulty 1115, the player dialogs 103, 105, 106 and the help
      // book 505. Finish time-management level 550 (time management), trophy room 430 (level play).
      // Resort: shop 1111, adventure map 1112, building required 1113.
      case POPUP_HELP_MODE7:
      case POPUP_HELP_MODE6:
      case POPUP_HELP_MODE8:
      case POPUP_HELP_MODE1: runDialoglessPopup(); break;
      default: break;
    }
  }
  pf::setAlpha(alpha);
  escapeHeldBefore = backHeld;
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Buttons
// ---------------------------------------------------------------------------------------------------

namespace {

struct ButtonCaption {
  int style;
  int offset;  // from the button's centre to the top of its caption, at scale 1
};

ButtonCaption captionFor(int image) {
  switch (image) {
    case 1: return {3, -18};
    case 2: case 3: return {1, -17};
    case 6: case 21: return {1, -20};
    case 7: case 8: case 9: return {9, -25};
    case 11: return {6, -21};  // the level's Menu button: its caption centred in the button
    default: return {1, -15};
  }
}

const pf::Image& buttonImage(int image) {
  static const pf::Image none;
  return image >= 0 && image < BUTTON_IMAGES ? buttonImages[image] : none;
}

}  // namespace

int drawButton(float x, float y, int image, int layer, const std::string& text, float scale) {
  int r, g, b;
  pf::getColor(r, g, b);
  float alpha = pf::getAlpha();
  pf::setScale(scale, scale);

  // The hit box follows the image, a little narrower than its soft edges, except on the slider
  // knob, which is small enough already.
  const pf::Image& picture = buttonImage(image);
  int w = 0, h = 0;
  if (picture) {
    w = int(float(pf::imageWidth(picture)) * scale) / 2;
    h = int(float(pf::imageHeight(picture)) * scale) / 2;
    if (image != BUTTON_KNOB) w -= 10;
  }

  int result = BUTTON_IDLE;
  // Every button is a place for the focus of the pad and the keys, named by its caption.
  int focus = FOCUS_OFF;
  if (picture) {
    float fw = float(pf::imageWidth(picture)) * scale / 2 - 8, fh = float(pf::imageHeight(picture)) * scale / 2 - 8;
    focus = focusTarget(text.empty() ? "button" + std::to_string(image) : text, x, y, fw, fh, layer);
  } else {
    focusSkipNext();  // a caption alone is no choice; the name given for it goes with it
    focusTarget("", x, y, 0, 0, 0);
  }
  bool underMouse = x - w < mouseX && mouseX < x + w && y - h < mouseY && mouseY < y + h;
  if (underMouse && layer == activeInputLayer && fadeState == 1 && !gamePaused()) {
    buttonHoveredThisFrame = 1;
    result = BUTTON_HOVERED;
    if (mouseHitLeft == 1) {
      mouseHitLeft = 0;  // later buttons of this frame must not see the same click
      if (image < 21 || image > 24) playSfx(SFX_MENU_CLICK, x);
      result = BUTTON_CLICKED;
    }
    if (popupId == POPUP_OPTIONS && image == BUTTON_KNOB && mouseDownLeft == 1) result = BUTTON_HELD;
  }
  if (focus == FOCUS_ON && focusShown && result == BUTTON_IDLE) result = BUTTON_HOVERED;
  if (focus == FOCUS_PRESSED && result != BUTTON_CLICKED) {
    if (image < 21 || image > 24) playSfx(SFX_MENU_CLICK, x);
    result = BUTTON_CLICKED;
  }

  if (layer != activeInputLayer) pf::setColor(int(r * 0.5), int(g * 0.5), int(b * 0.5));
  ButtonCaption caption = captionFor(image);
  auto drawFace = [&] {
    drawSprite(picture, x, y);
    if (!text.empty()) drawText(text, x - 2, y + float(caption.offset) * scale, ALIGN_CENTER, caption.style);
  };
  drawFace();
  if (result != BUTTON_IDLE) {
    pf::setBlend(pf::BLEND_ADD);
    pf::setAlpha(alpha * 0.15f);
    drawFace();
    pf::setBlend(pf::BLEND_ALPHA);
  }

  pf::setColor(r, g, b);
  pf::setAlpha(alpha);
  pf::setScale(1, 1);
  if (result == BUTTON_CLICKED) sparklePause = 50;
  return result;
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Panels and the confirmation layout
// ---------------------------------------------------------------------------------------------------

// The small panel's picture sits 5 units right of the dialog's centre; the texts do not.
float drawSmallPanel(float x, float y) {
  drawSprite(smallPanel, x + 5, y);
  return y;
}

float drawMediumPanel(float x, float y, const std::string& title) {
  drawSprite(mediumPanel, x, y);
  drawText(pf::upper(title), x, y - 395, ALIGN_CENTER, 9);
  return y;
}

float drawBigPanel(float x, float y, const std::string& title) {
  drawSprite(bigPanel, x - 5, y);
  drawText(pf::upper(title), x, y - 410, ALIGN_CENTER, 9);
  return y;
}

int drawConfirmDialog(const ConfirmDialog& d) {
  float cx = float(screenCenterX), cy = float(screenCenterY);
  drawSmallPanel(cx, cy);
  drawText(d.line1, cx, cy + float(d.line1Y), ALIGN_CENTER, 8);
  drawText(d.line2, cx, cy + float(d.line2Y), ALIGN_CENTER, 8);
  int answer = CONFIRM_NONE;
  if (drawButton(cx - 140, cy + 160, d.leftImage, 2, d.leftText, 1) == BUTTON_CLICKED) answer = CONFIRM_LEFT;
  if (drawButton(cx + 140, cy + 160, d.rightImage, 2, d.rightText, 1) == BUTTON_CLICKED) answer = CONFIRM_RIGHT;
  if (d.closeCross &&
      drawButton(cx + float(d.crossX), cy + float(d.crossY), BUTTON_CLOSE, 2, "", 1) == BUTTON_CLICKED)
    answer = CONFIRM_CANCEL;
  // A fresh press only: the Escape that opened this dialog may still be held.
  if (answer == CONFIRM_NONE && d.escapeCancels && escapeHit()) answer = CONFIRM_CANCEL;
  return answer;
}

ConfirmDialog menuQuestion(int section, int leftLine, int rightImage, int rightLine) {
  ConfirmDialog d;
  d.line1 = menuText(section, 2);
  d.line2 = menuText(section, 3);
  d.leftImage = 3;
  d.leftText = menuText(section, leftLine);
  d.rightImage = rightImage;
  d.rightText = menuText(section, rightLine);
  return d;
}

bool confirmedOnRight(const ConfirmDialog& d) {
  switch (drawConfirmDialog(d)) {
    case CONFIRM_LEFT:
    case CONFIRM_CANCEL: popupFadeDir = 2; return false;
    case CONFIRM_RIGHT: return true;
    default: return false;
  }
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Quit confirmation
// ---------------------------------------------------------------------------------------------------

static bool saveRecordAsItStands() { return validPlayerSlot(currentPlayer) && saveProfile(currentPlayer); }
bool (*quitSavesPlayer)() = saveRecordAsItStands;

void runQuitDialog() {
  if (!confirmedOnRight(menuQuestion(1, 4, 2, 5))) return;
  quitSavesPlayer();
  stopMusic();
  requestScreen(SCREEN_QUIT);
}

void openQuitDialog() {
  // A screen that ran the popup pass last frame can show the question; the intro and the loading
  // screen cannot, and a dialog opened there would only surface, unasked, once the menus appear.
  bool screenShowsPopups = popupPassFrame == frameCounter || popupPassFrame == frameCounter - 1;
  if (!screenShowsPopups) {
    if (fadeState != 2 || nextScreen != SCREEN_QUIT) requestScreen(SCREEN_QUIT);
    return;
  }
  if (popupId == POPUP_QUIT && popupFade > 0 && popupFadeDir == 1) return;  // already asking
  pop(POPUP_QUIT);
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Cursor sparkles
// ---------------------------------------------------------------------------------------------------

void runCursorSparkles(int menuFrames) {
  if (sparklePause > 0) {
    sparklePause--;
    return;
  }
  if (topScreen != SCREEN_MENUS || menuFrames <= 10) return;
  if (mouseDownLeft == 1) spawnGlowBubbles(float(mouseX), float(mouseY), 4, 9);
  if (mouseDownRight == 1) spawnGlowBubbles(float(mouseX), float(mouseY), 4, int(pf::rnd(1, 9)));
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Dump
// ---------------------------------------------------------------------------------------------------

void dumpPopups(JsonWriter& j) { j.fields(POPUP_PASS_FIELDS); }
