// Stand-ins for the application frame's globals until its definitions are in the tree; this file
// goes as soon as they are.
#include <string>

#include "app/app.h"
#include "app/display.h"
#include "app/settings.h"

int topScreen = 0, fadeLevel = 255, fadeState = 0, nextScreen = 0, nextScreenArg = 0,
    nextScreenArg2 = 0, previousScreen = 0;
int frameCounter = 0, pausedByFocusLoss = -1, screenCenterX = 960, screenCenterY = 540;
std::string currentRoutine;
int screenWidth = 1920, screenHeight = 1080;
std::string userPath;
int musicVolume = 280, sfxVolume = 280, currentPlayer = -1, ambienceVolume = 280,
    settingReserved10 = 0;
void requestScreen(int target, int, int) { nextScreen = target; }
void beginFadeIn() {}
