// Palmora popup dialogs and buttons: the popup state, the popup pass with its table of dialogs, the
// button widget every screen draws its buttons with, the dialog panels, the two-button confirmation
// layout, the quit confirmation and the cursor sparkles of the main menu.
//
// One popup at a time is open over the current screen. The menus, the resort and level play run the
// popup pass once per frame near the end of their frame; a popup fades in over 16 frames, darkens the
// screen below it and takes the mouse from it (the screens put their own buttons on layer 1 and the
// popup's on layer 2, and activeInputLayer says which layer reacts this frame).
//
// Depends on: the input snapshot, the screen fade and focus-loss state of the application frame; the
// sprite, text and sound helpers; the settings and player profiles (the quit dialog saves them).
//
// Popup fade, frame by frame (pop on frame 0, the dialog closes itself on frame k):
//   frame        0   1   2  ...  15  16  17 ...  k   k+1 ... k+16  k+17
//   popupFade    1   2   3  ...  16  16  16 ...  15  14  ...  0     0 (popupId cleared)
//   alpha = popupFade / 16; the dialog is drawn, and its buttons react, on every one of these frames.
//
// drawButton, for a click on frame N with the mouse over two overlapping buttons A then B:
//   frame N: A reports 3 and clears mouseHitLeft, B reports 2 (hovered only); sparklePause = 50.
#pragma once

#include <string>

#include "platform/platform.h"

struct JsonWriter;

// ---------------------------------------------------------------------------------------------------
// Popup state
// ---------------------------------------------------------------------------------------------------
// popupId, popupFade, popupFadeDir and activeInputLayer sit in the frame state (core/frame.h): the
// effects below the popup pass read them too.
extern int sparklePause;     // frames without cursor sparkles after a button click
extern int popupPassFrame;   // frameCounter of the last popup pass, so the close button knows
                             // whether the current screen can show a dialog at all

constexpr int POPUP_FADE_FRAMES = 16;

// Dialog ids. The dialogs live with the screens they belong to, which hand them to setPopupDialog at
// start-up; runPopups calls the one registered for the open id.
constexpr int POPUP_QUIT = 99;
constexpr int POPUP_OPTIONS = 100;
constexpr int POPUP_INFO = 101;
constexpr int POPUP_PLAYER_LIST = 103;
constexpr int POPUP_NEW_PLAYER = 105;
constexpr int POPUP_DELETE_PLAYER = 106;
constexpr int POPUP_CONTINUE = 107;
constexpr int POPUP_LEVEL_MENU = 298;
constexpr int POPUP_RESTART_LEVEL = 420;
constexpr int POPUP_TROPHY_ROOM = 430;
constexpr int POPUP_START_OVER = 432;
constexpr int POPUP_HELP_BOOK = 505;
constexpr int POPUP_HELP_MODE7 = 509;
constexpr int POPUP_HELP_MODE6 = 510;
constexpr int POPUP_HELP_MODE8 = 511;
constexpr int POPUP_HELP_MODE1 = 512;
constexpr int POPUP_FINISH_TM = 550;
constexpr int POPUP_SHOP = 1111;
constexpr int POPUP_MAP = 1112;
constexpr int POPUP_BUILDING_NOTICE = 1113;
constexpr int POPUP_DIFFICULTY = 1115;

// ---------------------------------------------------------------------------------------------------
// Buttons and panels
// ---------------------------------------------------------------------------------------------------
constexpr int BUTTON_IMAGES = 35;  // 1..34 used
constexpr int BUTTON_KNOB = 5;     // the options slider knob: full-width hit box, reports 4 when held
constexpr int BUTTON_CLOSE = 10;   // the close cross
constexpr int BUTTON_DESTRUCTIVE = 2;  // the red button of a choice that cannot be undone (Delete, Quit)
extern pf::Image buttonImages[BUTTON_IMAGES];
extern pf::Image smallPanel, mediumPanel, bigPanel;

// What drawButton reports.
constexpr int BUTTON_IDLE = 0;
constexpr int BUTTON_HOVERED = 2;
constexpr int BUTTON_CLICKED = 3;
constexpr int BUTTON_HELD = 4;

// ---------------------------------------------------------------------------------------------------
// Routines
// ---------------------------------------------------------------------------------------------------
// The user-interface images of the main graphics.
void loadInterfaceImages();

// No popup any more, at once and without a fade: start-up and level start.
void resetPopups();
// Opens dialog id: fades in from the next pass, plays the turn-up sound, forgets Enter and Escape
// for the rest of the frame.
void pop(int id);
// The per-frame popup pass: fade, darkening, the open dialog.
void runPopups();
// The body of one dialog, called by the popup pass every frame its id is open.
using PopupDialog = void (*)();
constexpr int POPUP_ID_LIMIT = 1200;  // dialog ids are 1..1199
// Registers the dialog of id (replacing any before it); ids outside 1..1199 are refused with a log line.
void setPopupDialog(int id, PopupDialog dialog);
// Registers what pop does first whenever it opens id (the adventure map starts afresh); same ids.
void setPopupPreparation(int id, PopupDialog prepare);
// Escape went down on this frame. keyEscapeDown stays 1 while the key is held, so a dialog opened by
// an Escape press would see the same press on its next frames and close again; dialogs that Escape
// closes ask this instead.
bool escapeHit();

// A button centred at (x, y); reports BUTTON_IDLE, BUTTON_HOVERED, BUTTON_CLICKED (and the click is
// consumed) or BUTTON_HELD. Only buttons of activeInputLayer react; the others are drawn dimmed.
// An image index without a loaded image draws the caption alone, which can never be hovered.
int drawButton(float x, float y, int image, int layer, const std::string& text, float scale = 1);

// The panels return y so a dialog can lay itself out from the value.
float drawSmallPanel(float x, float y);
float drawMediumPanel(float x, float y, const std::string& title);
float drawBigPanel(float x, float y, const std::string& title);

// The two-button confirmation dialog: a small panel, two lines, two buttons at (cx -+ 140, cy + 160)
// and an optional close cross. The dialog decides what each answer does.
struct ConfirmDialog {
  std::string line1, line2;
  int line1Y = -70, line2Y = -30;  // from the screen centre
  int leftImage = 3, rightImage = 2;
  std::string leftText, rightText;
  bool closeCross = false;
  int crossX = 0, crossY = 0;      // from the screen centre
  bool escapeCancels = true;       // Escape answers like the cancel button
};
constexpr int CONFIRM_NONE = 0;
constexpr int CONFIRM_LEFT = 1;
constexpr int CONFIRM_RIGHT = 2;
constexpr int CONFIRM_CANCEL = 3;  // the close cross, or Escape when the dialog allows it
int drawConfirmDialog(const ConfirmDialog& d);
// A question whose texts are lines of one section of the menu texts: lines 2 and 3 ask, the left
// button (image 3) says leftLine, the right button rightLine.
ConfirmDialog menuQuestion(int section, int leftLine, int rightImage, int rightLine);
// Draws a question that only the right button acts on: the left button, or the cancel, closes the
// popup. True on the frame the right button is clicked.
bool confirmedOnRight(const ConfirmDialog& d);

// Popup 99: stay, or save and leave the game.
void runQuitDialog();
// How the quit dialog keeps the current player before the game may end. Level play registers its
// saveCurrentPlayer, so a quit from a level keeps the level to come back to; until then the record
// is saved as it stands. Does nothing without a player.
extern bool (*quitSavesPlayer)();
// The window's close button asks before the game ends; on a screen without a popup pass (intro,
// loading) there is nothing to ask with, and the game leaves through the quit fade at once.
void openQuitDialog();

// The glow bubbles that follow a held mouse button on the main menu; menuFrames is how long the menus
// have shown, as the sparkles wait for the first ten frames.
void runCursorSparkles(int menuFrames);

// The popup state under its own names, for the simulator's dump.
void dumpPopups(JsonWriter& j);
