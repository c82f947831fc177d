// Stand-ins for the application frame's globals until src/app/app.cpp and settings.cpp are in the
// tree. Delete this file as soon as they are.
#include <string>

int topScreen = -3;
int previousScreen = 0;
int currentPlayer = -1;
std::string userPath;
void beginFadeIn() {}
void requestScreen(int, int, int) {}
