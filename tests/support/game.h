// The real game started headless inside a test program, the way the simulator starts it, and the
// player a test plays as. For tests that run whole frames of the game rather than one routine.
#pragma once

#include <string>

#include "app/app.h"
#include "core/display.h"
#include "app/headless.h"
#include "core/settings.h"
#include "effects/particles.h"
#include "platform/platform.h"
#include "player/levels.h"
#include "player/profile.h"
#include "support/support.h"
#include "widgets/popup.h"

namespace support {

// Starts the game headless on a 1920 x 1080 window and desktop (canvas units and window pixels are
// the same), with the random generator seeded and a fresh user folder "/tmp/palmora-<what>-<pid>".
// False when the start-up failed or the level catalogue did
// not load.
inline bool startHeadlessGame(const std::string& what, int seed) {
  return startHeadless(freshProgramFolder(what), seed, true);
}

// Slot 1 as a new player named name on the classic difficulty with level 1 open, made the current
// player, with no popup, pause or particle left over from an earlier test, and the mouse taken as
// the menus leave it: what the simulator's --level and --resort do instead of the intro and menus.
inline PlayerProfile& startPlayer(const std::string& name) {
  mouseInputEnabled = 1;
  resetProfile(1);
  profiles[1].name = name;
  profiles[1].difficulty = 1;
  profiles[1].levelOpen[1] = 100;
  currentPlayer = 1;
  pausedByFocusLoss = -1;
  resetPopups();
  clearParticles();
  return profiles[1];
}

// n frames of the main loop (fewer when the game quits) of which only one in paintEvery is painted:
// the others run the whole game without drawing, which is most of a frame's time. For long runs that
// look at what the game does rather than at its pixels, while every moment is still drawn now and then.
inline void runFramesPaintingEvery(int n, int paintEvery) {
  for (int i = 0; i < n && quitRequested != 1; i++) {
    pf::setDrawingEnabled(frameCounter % paintEvery == 0);
    runFrames(1);
  }
  pf::setDrawingEnabled(true);
}

// Runs frames of the main loop until done() holds, at most limit of them; says whether it came true.
template <typename Condition>
inline bool framesUntil(Condition done, int limit) {
  for (int f = 0; f < limit && !done(); f++) runFrames(1);
  return done();
}

}  // namespace support
