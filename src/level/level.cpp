// Level start and play loop. See level.h.

#include "level/level.h"

#include "app/app.h"

int levelNumber = 0;
int levelFrame = 0;
int levelEndTimer = 0;
int levelEndKind = 0;
int levelCoins = 0;
int levelEndGrey = 255;

// Enters the level screen.
void instgame() {
  previousScreen = topScreen;
  topScreen = SCREEN_LEVEL;
  levelFrame = 0;
  levelEndTimer = 0;
  beginFadeIn();
}

void runLevelScreen() { levelFrame++; }
