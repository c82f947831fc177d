// Palmora main menu, options and game dialogs (screen 0).
#pragma once

extern int menuFrames;  // frames since the menus were entered

void enterMenus();
void runMenuScreen();
