// The busiest level frame: the match-three level with the most cells, its customers, 1000 particles
// and 300 glow bubbles alive, in a 1200 x 674 window through the software renderer. Prints the game's
// own work per frame (drawing switched off in the platform) and the whole frame with drawing.

#include <SDL.h>
#include <unistd.h>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "app/app.h"
#include "app/display.h"
#include "app/settings.h"
#include "effects/particles.h"
#include "level/level.h"
#include "match3/board.h"
#include "platform/platform.h"
#include "player/levels.h"
#include "player/profile.h"

namespace {

double now() { return SDL_GetPerformanceCounter() * 1000.0 / double(SDL_GetPerformanceFrequency()); }

// Processor time of this thread: steadier than the wall clock on a busy machine.
double cpuNow() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

int cellsOf(int level) {
  int n = 0;
  const LevelDef& d = levelDef(level);
  for (int c = 1; c <= BOARD_COLUMNS; c++)
    for (int r = 1; r <= BOARD_ROWS; r++)
      if (d.cellLayer[c][r] > 1) n++;
  return n;
}

// Keeps 1000 particles and 300 glow bubbles alive, of the kinds a busy cascade throws.
void topUpEffects() {
  const int kinds[] = {FX_FALLING_GLOW + 4, FX_FADING_GLOW + 5, FX_STAR_SPARK + 1, FX_DIRT + 2,
                       FX_CONFETTI + 3, FX_GLOW_PULSE + 7, FX_LARGE_GLOW + 2};
  int used = 0, bubbles = 0;
  for (int i = 1; i <= MAX_PARTICLES; i++) used += particles[i].kind != 0;
  for (int i = 1; i <= MAX_GLOW_BUBBLES; i++) bubbles += glowBubbles[i].image != 0;
  for (int n = used; n < MAX_PARTICLES; n++)
    spawnParticle(float(pf::rand(500, 1400)), float(pf::rand(100, 900)), kinds[n % 7],
                  pf::rnd(-3, 3), pf::rnd(-3, 3));
  for (int n = bubbles; n < 300; n++) spawnGlowBubble(pf::rand(500, 1400), pf::rand(100, 900), 80, 1 + n % 9);
}

}  // namespace

int main() {
  std::string dir = "/tmp/palmora-bench-level-" + std::to_string(getpid());
  pf::overrideAppDataFolder(dir);
  pf::setLockFolder(dir);
  pf::overrideDisplay(1920, 1080, {{1920, 1080}});
  startOptions.headless = true;
  startOptions.seeded = true;
  startOptions.seed = 11;
  if (!startUp() || !levelCatalogueError.empty()) return 1;
  togglescreensize(0, 0);  // the 1200 x 674 window
  int best = 1;
  for (int l = 1; l <= 96; l++)
    if (levelModeOf(l) == MODE_MATCH3 && cellsOf(l) > cellsOf(best)) best = l;
  resetProfile(1);
  profiles[1].name = "Bench";
  profiles[1].difficulty = 1;
  currentPlayer = 1;
  mouseInputEnabled = 1;
  playLevel = best;
  instgame();
  for (int i = 0; i < 200; i++) mainLoopIteration();

  const int FRAMES = 200;
  std::vector<double> logic, whole, wholeCpu;
  for (int i = 0; i < FRAMES; i++) {
    topUpEffects();
    pf::setDrawingEnabled(false);
    double t0 = now();
    mainLoopIteration();
    logic.push_back(now() - t0);
    pf::setDrawingEnabled(true);
    topUpEffects();
    t0 = now();
    double c0 = cpuNow();
    mainLoopIteration();
    wholeCpu.push_back(cpuNow() - c0);
    whole.push_back(now() - t0);
  }
  std::sort(logic.begin(), logic.end());
  std::sort(whole.begin(), whole.end());
  std::sort(wholeCpu.begin(), wholeCpu.end());
  int pieces = 0, customers = 0;
  for (int i = 1; i <= MAX_BOARD_PIECES; i++) pieces += boardPieces[i].kind != 0;
  std::printf("busiest level frame: level %d, %d cells, %d pieces, 1000 particles, 300 glow bubbles, "
              "%dx%d window\n", best, cellsOf(best), pieces, pf::windowWidth(), pf::windowHeight());
  (void)customers;
  std::printf("whole frame, processor time of the game's thread: median %.2f ms\n", wholeCpu[FRAMES / 2]);
  std::printf("game logic per frame: median %.3f ms, 95th percentile %.3f ms\n", logic[FRAMES / 2],
              logic[FRAMES * 95 / 100]);
  std::printf("whole frame:          median %.2f ms, 95th percentile %.2f ms\n", whole[FRAMES / 2],
              whole[FRAMES * 95 / 100]);
  pf::shutdown();
  std::filesystem::remove_all(dir);
  return 0;
}
