// The busiest zombie-level frame: the catalogue's zombie level with the most cannon slots, three
// zombies on the lanes, a full cannon's shot in flight with its trails, a treat flying into every slot
// and a hundred pearls bouncing on the floor, in a 1200 x 674 window through the software renderer.
// Prints the game's own work per frame (drawing switched off in the platform) and the whole frame,
// as processor time of the game's thread and as wall time, median and 95th percentile.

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
#include "effects/coins.h"
#include "effects/particles.h"
#include "level/level.h"
#include "platform/platform.h"
#include "player/levels.h"
#include "player/profile.h"
#include "timemgmt/timemgmt.h"

namespace {

double now() { return SDL_GetPerformanceCounter() * 1000.0 / double(SDL_GetPerformanceFrequency()); }

double cpuNow() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

int count(int first, int last) {
  int n = 0;
  for (int i = 1; i <= MAX_PARTICLES; i++) n += particles[i].kind >= first && particles[i].kind <= last;
  return n;
}

// Keeps every lane busy, a shot flying, a treat on its way to every slot and 100 pearls about.
void topUp() {
  profiles[currentPlayer].tmCounter = 0;  // zombies keep coming
  for (int z = 1; z <= TM_MAX_ZOMBIES; z++)
    if (tmZombies[z].image && tmZombieX(tmZombies[z]) < 900) tmZombies[z].walked = 700;  // off the rope
  if (!tmShotInFlight) {
    for (int z = 1; z <= TM_MAX_ZOMBIES; z++)
      if (tmZombies[z].image) {
        tmShotInFlight = 1;
        int k = spawnParticle(float(tmCannonX), float(tmCannonY), FX_TM_SHOT, 0, 0);
        particles[k].target = z;
        tmShotCount = tmSlotCount;
        for (int j = 1; j <= tmSlotCount; j++) tmShotColours[j] = 1 + j % tmItemTypes;
        break;
      }
  }
  for (int j = count(FX_TM_DELIVERY, FX_TM_DELIVERY + 99) + 1; j <= tmSlotCount; j++) {
    int k = spawnParticle(TM_SOURCE_X, float(tmSourceY[1]), FX_TM_DELIVERY + 1, 20, float(tmSlotY[j] - tmSourceY[1]) * 0.1f);
    particles[k].resultSlot = j;
    particles[k].resultValue = 1;
  }
  for (int n = count(FX_COIN, FX_COIN + 199); n < 100; n++)
    spawnCoin(COIN_VALUES[1 + n % COIN_VALUE_KINDS], pf::rand(500, 1700), pf::rand(300, 900), 3);
}

}  // namespace

int main() {
  std::string dir = "/tmp/palmora-bench-tm-" + std::to_string(getpid());
  pf::overrideAppDataFolder(dir);
  pf::setLockFolder(dir);
  pf::overrideDisplay(1920, 1080, {{1920, 1080}});
  startOptions.headless = true;
  startOptions.seeded = true;
  startOptions.seed = 11;
  if (!startUp() || !levelCatalogueError.empty()) return 1;
  togglescreensize(0, 0);  // the 1200 x 674 window
  int best = 0;
  for (int l = 1; l <= MAX_LEVELS; l++)
    if (levelModeOf(l) == MODE_TIME_MANAGEMENT && (!best || levelDef(l).tmParam4 > levelDef(best).tmParam4)) best = l;
  if (!best) return 1;
  resetProfile(1);
  profiles[1].name = "Bench";
  profiles[1].difficulty = 1;
  profiles[1].tmFlag = 1;
  currentPlayer = 1;
  mouseInputEnabled = 1;
  playLevel = best;
  instgame();
  for (int i = 0; i < 300; i++) mainLoopIteration();

  const int FRAMES = 200;
  std::vector<double> logic, whole, wholeCpu;
  int particlesSeen = 0;
  for (int i = 0; i < FRAMES; i++) {
    topUp();
    pf::setDrawingEnabled(false);
    double t0 = now();
    mainLoopIteration();
    logic.push_back(now() - t0);
    pf::setDrawingEnabled(true);
    topUp();
    particlesSeen = std::max(particlesSeen, count(1, 1 << 30));
    t0 = now();
    double c0 = cpuNow();
    mainLoopIteration();
    wholeCpu.push_back(cpuNow() - c0);
    whole.push_back(now() - t0);
  }
  std::sort(logic.begin(), logic.end());
  std::sort(whole.begin(), whole.end());
  std::sort(wholeCpu.begin(), wholeCpu.end());
  int alive = 0;
  for (int z = 1; z <= TM_MAX_ZOMBIES; z++) alive += tmZombies[z].image != 0;
  std::printf("busiest zombie frame: level %d, %d slots, %d zombies, a shot of %d treats, up to %d particles "
              "(100 pearls), %dx%d window\n",
              best, tmSlotCount, alive, tmSlotCount, particlesSeen, pf::windowWidth(), pf::windowHeight());
  std::printf("whole frame, processor time of the game's thread: median %.2f ms, 95th percentile %.2f ms\n",
              wholeCpu[FRAMES / 2], wholeCpu[FRAMES * 95 / 100]);
  std::printf("game logic per frame: median %.3f ms, 95th percentile %.3f ms\n", logic[FRAMES / 2],
              logic[FRAMES * 95 / 100]);
  std::printf("whole frame:          median %.2f ms, 95th percentile %.2f ms\n", whole[FRAMES / 2],
              whole[FRAMES * 95 / 100]);
  pf::shutdown();
  std::filesystem::remove_all(dir);
  return 0;
}
