// Popup dialogs and buttons. See popup.h.

#include "ui/popup.h"

#include "app/app.h"
#include "present/sprites.h"

int popupId = 0;
int popupFade = 0;
int popupFadeDir = 0;
int activeInputLayer = 1;
int sparklePause = 0;

// loadInterfaceImages fills only the slots listed in its table; the other indices keep a
// default-constructed image.
pf::Image buttonImages[BUTTON_IMAGES];
pf::Image smallPanel, mediumPanel, bigPanel, blackTile, blackTile2;

void loadInterfaceImages() {
  smallPanel = loadImageChecked("data/ui/popupsmall.png");
  mediumPanel = loadImageChecked("data/ui/popupmedium.png");
  bigPanel = loadImageChecked("data/ui/popupbig.png");
  blackTile = loadImageChecked("data/ui/black.png");
  blackTile2 = loadImageChecked("data/ui/black2.png");
  // Each entry names a slot of buttonImages and a path under data/, which the loop below prefixes;
  // every index must stay below BUTTON_IMAGES (35), and 34 is the highest used.
  struct { int index; const char* path; } const buttons[] = {
      {2, "ui/button2.png"},        {3, "ui/button3.png"},         {4, "ui/button4.png"},
      {5, "ui/button5.png"},        {6, "ui/buttonstory.png"},     {7, "ui/buttonmain1.png"},
      {8, "ui/buttonmain2.png"},    {9, "ui/buttonmain3.png"},     {10, "ui/button-exit.png"},
      {11, "ui/button7.png"},       {12, "ui/button-left.png"},    {13, "ui/button-right.png"},
      {14, "build/build-button.png"}, {19, "build/build-button-push.png"},
      {21, "ui/buttonsell.png"},    {33, "timemanagement/deletebutton.png"},
      {34, "timemanagement/firebutton.png"}};
  for (const auto& b : buttons) buttonImages[b.index] = loadImageChecked(std::string("data/") + b.path);
}

// Until the confirmation dialog exists, closing the window leaves through the quit fade.
void openQuitDialog() {
  // A second close while fadeState is 2 with SCREEN_QUIT already next asks for nothing, so the
  // pending quit is not requested again.
  if (fadeState != 2 || nextScreen != SCREEN_QUIT) requestScreen(SCREEN_QUIT);
}
