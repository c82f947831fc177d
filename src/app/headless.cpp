// Palmora started headless inside another program. See headless.h.
#include "app/headless.h"

#include "app/app.h"
#include "core/display.h"
#include "core/frame.h"
#include "platform/platform.h"
#include "player/levels.h"

// Sets the user folder, the desktop and the start options before startUp, which reads startOptions
// for the headless mode and the seed. Success also needs an empty startupError: when data files
// are missing, startUp returns true and goes on to the "cannot start" screen, but this returns
// false.
bool startHeadless(const std::string& userDir, int seed, bool fullWindow) {
  pf::overrideAppDataFolder(userDir);
  pf::overrideDisplay(1920, 1080, {{1920, 1080}});
  startOptions.headless = true;
  startOptions.seeded = true;
  startOptions.seed = seed;
  if (fullWindow) {
    startOptions.windowWidth = 1920;
    startOptions.windowHeight = 1080;
  }
  return startUp() && startupError.empty();
}

int runFrames(int n) {
  int run = 0;
  for (; run < n && quitRequested != 1; run++) mainLoopIteration();
  return run;
}

// Multiplying by mouseScale undoes pollInput's division back to canvas units. The release goes in
// only after the first frame, so that frame sees the button held. If the game quits on that frame,
// the second runFrames runs none.
int clickCanvas(float x, float y) {
  pf::injectMouseMove(int(x * mouseScaleX), int(y * mouseScaleY));
  pf::injectMouseButton(1, true);
  int run = runFrames(1);
  pf::injectMouseButton(1, false);
  return run + runFrames(1);
}

// Press and release both arrive before the frame, so pollInput sees only the hit, and its tap rule
// turns that into a held button for this one frame.
int tapCanvas(float x, float y) {
  pf::injectMouseMove(int(x * mouseScaleX), int(y * mouseScaleY));
  pf::injectMouseButton(1, true);
  pf::injectMouseButton(1, false);
  return runFrames(1);
}
