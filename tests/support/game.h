// The real game started headless inside a test program, the way the simulator starts it, and the
// player a test plays as. For tests that run whole frames of the game rather than one routine.
#pragma once

#include <string>

#include "app/app.h"
#include "app/display.h"
#include "app/settings.h"
#include "effects/particles.h"
#include "platform/platform.h"
#include "player/levels.h"
#include "player/profile.h"
#include "support/support.h"
#include "ui/popup.h"

namespace support {

// Starts the game headless on a 1920 x 1080 window and desktop (canvas units and window pixels are
// the same), with the random generator seeded and a fresh user folder "/tmp/palmora-<what>-<pid>".
// False when the start-up failed or the level catalogue did
// not load.
inline bool startHeadlessGame(const std::string& what, int seed) {
  const std::string dir = freshProgramFolder(what);
  pf::overrideAppDataFolder(dir);
  pf::setLockFolder(dir);
  pf::overrideDisplay(1920, 1080, {{1920, 1080}});
  startOptions.headless = true;
  startOptions.seeded = true;
  startOptions.seed = seed;
  startOptions.windowWidth = 1920;
  startOptions.windowHeight = 1080;
  return startUp() && levelCatalogueError.empty();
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

// Runs up to n frames of the game's main loop; fewer when the game quits. With paintEvery above 1 only
// one frame in paintEvery is painted and the others run the whole game without drawing, which is
// most of a frame's time: for long runs that look at what the game does, not at its pixels, while
// every moment of the run is still drawn now and then.
inline void runFrames(int n, int paintEvery = 1) {
  for (int i = 0; i < n && quitRequested != 1; i++) {
    if (paintEvery > 1) pf::setDrawingEnabled(frameCounter % paintEvery == 0);
    mainLoopIteration();
  }
  if (paintEvery > 1) pf::setDrawingEnabled(true);
}

// A left click at canvas point (x, y) as the window reports it: the pointer moves there, the button
// goes down for one frame and up on the next. frames runs the frames, the fixture's own where it
// runs them differently (without painting, say).
template <typename Frames = void (*)(int)>
inline void clickCanvas(float x, float y, Frames frames = [](int n) { runFrames(n); }) {
  pf::injectMouseMove(int(x * mouseScaleX), int(y * mouseScaleY));
  pf::injectMouseButton(1, true);
  frames(1);
  pf::injectMouseButton(1, false);
  frames(1);
}

}  // namespace support
