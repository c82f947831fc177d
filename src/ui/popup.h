// Palmora popup dialogs and buttons: the popup state, the panels and the button images.
//
// One popup at a time is open over the current screen; it fades in over 16 frames and takes the
// mouse from the screen below it.
#pragma once

#include "platform/platform.h"

extern int popupId;          // the open dialog, 0 none
extern int popupFade;        // 0..16, 0 when no popup shows
extern int popupFadeDir;     // 1 fading in or open, 2 fading out
extern int activeInputLayer; // 1 the screen's buttons react, 2 the popup's
extern int sparklePause;     // frames without cursor sparkles after a button click

constexpr int BUTTON_IMAGES = 35;
extern pf::Image buttonImages[BUTTON_IMAGES];
extern pf::Image smallPanel, mediumPanel, bigPanel, blackTile, blackTile2;

// The user-interface images of the main graphics.
void loadInterfaceImages();
// The window's close button asks before the game ends.
void openQuitDialog();
