// Palmora: the game as the player starts it. It takes no command line.

#include "app/app.h"

int main() { return runGame(); }
