// The quiet screens: the main menu left alone (what the game costs while the player reads it or
// looks away), and the resort with every part built. For each window size it prints the frame as
// processor time of the game's thread, the copy to the window included, and the menu's share of one
// core at 50 frames per second. It runs on the game's software compositor, then on SDL's own
// software renderer (bench_common.h).

#include <cstdio>

#include "app/app.h"
#include "core/frame.h"
#include "core/settings.h"
#include "bench_common.h"
#include "platform/platform.h"
#include "player/profile.h"
#include "resort/resort.h"

static int measure() {
  if (!bench::startGame("screens")) return 1;
  const int FRAMES = 200;
  // Through the intro and the loading screen; the menu's buttons have glided in after a while.
  for (int i = 0; i < 3000 && topScreen != SCREEN_MENUS; i++) mainLoopIteration();
  if (topScreen != SCREEN_MENUS) return 1;
  std::printf("idle main menu\n");
  for (const bench::Size& s : bench::SIZES) {
    bench::openWindow(s.w, s.h);
    for (int i = 0; i < 400; i++) mainLoopIteration();
    bench::Figures f = bench::timeFrames(FRAMES, nullptr, mainLoopIteration);
    bench::printFigures("menu " + std::to_string(s.w) + "x" + std::to_string(s.h), f);
    std::printf("  %-34s %.1f %% of a core\n", "", f.cpuMedian / 20 * 100);
  }

  resetProfile(1);
  profiles[1].name = "Bench";
  profiles[1].difficulty = 1;
  profiles[1].money = 100000;
  fillPartList();
  for (int i = 1; i <= OFFERED_PARTS; i++) profiles[1].buildingParts[partList[i]] = PART_VALUE_LAST;
  profiles[1].buildingParts[26] = profiles[1].buildingParts[20];
  profiles[1].buildingParts[27] = profiles[1].buildingParts[25];
  currentPlayer = 1;
  mouseInputEnabled = 1;
  std::printf("resort, every part built\n");
  for (const bench::Size& s : bench::SIZES) {
    bench::openWindow(s.w, s.h);
    enterResort();
    for (int i = 0; i < 200; i++) mainLoopIteration();
    bench::printFigures("resort " + std::to_string(s.w) + "x" + std::to_string(s.h),
                        bench::timeFrames(FRAMES, nullptr, mainLoopIteration));
  }
  bench::endGame();
  return 0;
}

int main(int argc, char** argv) { return bench::perRenderer(argc, argv, measure); }
