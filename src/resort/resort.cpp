// Resort screen. See resort.h.

#include "resort/resort.h"

#include "app/frame.h"

void enterResort() {
  previousScreen = topScreen;
  topScreen = SCREEN_RESORT;
  beginFadeIn();
}

void runResortScreen() {}
