// The busiest level frame: the match-three level with the most cells, its customers, 1000 particles
// and 300 glow bubbles alive. For each window size it prints the whole frame (drawing and the copy to
// the window included) as processor time of the game's thread and wall time; once, the game's own
// work with drawing switched off in the platform. The compositor draws on a thread per core
// (PALMORA_DRAW_THREADS=1 for one), so the wall time and the processor time of all threads are the
// frame's measure, not the game thread's alone. It runs on the game's software compositor, then on
// SDL's own software renderer (bench_common.h).

#include <cstdio>

#include "app/app.h"
#include "core/frame.h"
#include "core/settings.h"
#include "bench_common.h"
#include "effects/particles.h"
#include "level/level.h"
#include "match3/board.h"
#include "platform/platform.h"
#include "player/levels.h"
#include "player/profile.h"

namespace {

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

static int measure() {
  if (!bench::startGame("level") || !levelCatalogueError.empty()) return 1;
  int best = bench::busiestMatch3Level();
  resetProfile(1);
  profiles[1].name = "Bench";
  profiles[1].difficulty = 1;
  currentPlayer = 1;
  mouseInputEnabled = 1;
  std::printf("busiest level frame: level %d, %d cells, 1000 particles, 300 glow bubbles\n", best,
              bench::cellsOf(best));
  const int FRAMES = 200;
  for (const bench::Size& s : bench::SIZES_4K) {
    bench::openWindow(s.w, s.h);
    playLevel = best;
    instgame();
    // Warmed up with the effects kept full: a burst of a thousand new particles at once when the
    // timing starts would weigh on its first frames, and they are not the steady busiest frame.
    for (int i = 0; i < 200; i++) {
      topUpEffects();
      mainLoopIteration();
    }
    if (s.w == 1920) {
      pf::setDrawingEnabled(false);
      bench::printFigures("game logic only", bench::timeFrames(FRAMES, topUpEffects, mainLoopIteration));
      pf::setDrawingEnabled(true);
    }
    bench::printFigures("whole frame " + std::to_string(s.w) + "x" + std::to_string(s.h),
                        bench::timeFrames(FRAMES, topUpEffects, mainLoopIteration));
  }
  bench::endGame();
  return 0;
}

int main(int argc, char** argv) { return bench::perRenderer(argc, argv, measure); }
