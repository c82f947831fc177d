// The busiest zombie-level frame: the catalogue's zombie level with the most cannon slots, three
// zombies on the lanes, a full cannon's shot in flight with its trails, a treat flying into every slot
// and a hundred pearls bouncing on the floor. For each window size it prints the whole frame (drawing
// and the copy to the window included); once, the game's own work with drawing switched off. It runs
// on the game's software compositor, then on SDL's own software renderer (bench_common.h).

#include <algorithm>
#include <cstdio>

#include "app/app.h"
#include "core/frame.h"
#include "core/settings.h"
#include "bench_common.h"
#include "effects/coins.h"
#include "effects/particles.h"
#include "level/level.h"
#include "platform/platform.h"
#include "player/levels.h"
#include "player/profile.h"
#include "timemgmt/timemgmt.h"

namespace {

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

static int measure() {
  if (!bench::startGame("tm") || !levelCatalogueError.empty()) return 1;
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
  const int FRAMES = 200;
  int particlesSeen = 0;
  auto prepare = [&]() {
    topUp();
    particlesSeen = std::max(particlesSeen, count(1, 1 << 30));
  };
  bool first = true;
  for (const bench::Size& s : bench::SIZES) {
    bench::openWindow(s.w, s.h);
    playLevel = best;
    instgame();
    for (int i = 0; i < 300; i++) mainLoopIteration();
    if (first) {
      int alive = 0;
      for (int z = 1; z <= TM_MAX_ZOMBIES; z++) alive += tmZombies[z].image != 0;
      topUp();
      std::printf("busiest zombie frame: level %d, %d slots, %d zombies, a shot of %d treats, 100 pearls\n",
                  best, tmSlotCount, alive, tmSlotCount);
      first = false;
    }
    if (s.w == 1920) {
      pf::setDrawingEnabled(false);
      bench::printFigures("game logic only", bench::timeFrames(FRAMES, prepare, mainLoopIteration));
      pf::setDrawingEnabled(true);
    }
    bench::printFigures("whole frame " + std::to_string(s.w) + "x" + std::to_string(s.h),
                        bench::timeFrames(FRAMES, prepare, mainLoopIteration));
  }
  std::printf("  up to %d particles alive\n", particlesSeen);
  bench::endGame();
  return 0;
}

int main(int argc, char** argv) { return bench::perRenderer(argc, argv, measure); }
