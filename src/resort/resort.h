// Palmora resort screen: building, adventure map and story (screen 22).
#pragma once

void enterResort();
void runResortScreen();
