// Main menu screen. See menu.h.

#include "ui/menu.h"

#include "app/frame.h"
#include "app/intro.h"
#include "effects/particles.h"
#include "effects/ripples.h"
#include "present/sound.h"
#include "present/sprites.h"
#include "ui/popup.h"

int menuFrames = 0;

// Enters the menus: the loading screen hands over without a fade, everything else fades in.
void enterMenus() {
  previousScreen = topScreen;
  releaseLoadingGraphics();
  clearRipples();
  mouseInputEnabled = 1;
  for (int c = 1; c <= 3; c++) stopAmbience(c);
  loadgamebg(0, 0);
  if (previousScreen != SCREEN_RESORT) playMusicFile("music/title.ogg");
  menuFrames = 0;
  topScreen = SCREEN_MENUS;
  if (previousScreen != SCREEN_LOADING) beginFadeIn();
}

void runMenuScreen() {
  menuFrames++;
  activeInputLayer = popupFade > 0 ? 2 : 1;
  drawGameBackground();
  drawLogo();
  runCursorSparkles(menuFrames);
  runPopups();
  runEffectPass();
  drawGlowBubbles(1);
}
