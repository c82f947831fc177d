#include "level/save.h"

#include "core/frame.h"
#include "core/settings.h"
#include "effects/coins.h"
#include "match3/board.h"
#include "player/levels.h"
#include "player/profile.h"

// Only a running match-three level whose win or loss sequence has not begun leaves a level to come
// back to. The board goes into the snapshot whatever the mark says; only a resume looks at the mark.
static void putLevelIntoProfile(PlayerProfile& p) {
  bool unfinished = levelEndTimer == 0 &&
                    levelModeOf(levelNumber) == MODE_MATCH3;  // 0 for a level number outside the tables
  p.levelSaved = unfinished ? 1 : 0;
  if (unfinished) {
    p.savedScore = 0;  // level play keeps no running score: no level ever scores above 0
    p.savedCoins = levelCoins;
  }
  storeBoardSnapshot(p);
}

bool saveCurrentPlayer() {
  PlayerProfile* p = currentProfile();
  if (!p) return false;
  if (topScreen == SCREEN_LEVEL) putLevelIntoProfile(*p);
  return saveProfile(currentPlayer);
}

void resumeLevelAfterSave() {
  if (PlayerProfile* p = currentProfile()) p->levelSaved = 0;
}
