// The busiest level frame on the software path, on the accelerated path and through SDL's own
// software renderer, full screen at 1920 x 1080 and at 2560 x 1440 and in the 1200 x 674 window, the
// copy to the window included. Prints the processor time of the game's thread per frame (median and
// 95th percentile): on a real graphics card the pixel work leaves that thread, on Mesa's software GL
// it moves to GL's own threads.
//
// It starts an X server of its own (Xvfb, 2560 x 1440, on a free display number) for its runs:
//   ../tests/bench/bench_gpu      (from build/game)
// Without arguments it runs itself once per path and size and prints the table; with
// "--one PATH full|1440|window" it measures one of them on the display in DISPLAY.

#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/app.h"
#include "core/display.h"
#include "core/settings.h"
#include "effects/particles.h"
#include "level/level.h"
#include "match3/board.h"
#include "platform/platform.h"
#include "player/levels.h"
#include "player/profile.h"

namespace {

double cpuMs(clockid_t clock) {
  timespec t;
  clock_gettime(clock, &t);
  return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

// The match-three level with the most playable cells.
int busiestLevel() {
  int best = 0, bestCells = -1;
  for (int l = 1; l <= MAX_LEVELS; l++) {
    if (levelModeOf(l) != MODE_MATCH3) continue;
    const LevelDef& d = levelDef(l);
    int cells = 0;
    for (int c = 1; c <= BOARD_COLUMNS; c++)
      for (int r = 1; r <= BOARD_ROWS; r++) cells += d.cellLayer[c][r] > 1;
    if (cells > bestCells) {
      best = l;
      bestCells = cells;
    }
  }
  return best;
}

// A cascade at its height: every particle slot alive, 300 glow bubbles, kinds mixed as they fly.
void keepTheCascadeGoing() {
  static const int kinds[] = {FX_FALLING_GLOW + 4, FX_FADING_GLOW + 5, FX_STAR_SPARK + 1, FX_DIRT + 2,
                              FX_CONFETTI + 3,     FX_GLOW_PULSE + 7,  FX_LARGE_GLOW + 2};
  int alive = 0;
  for (const auto& p : particles) alive += p.kind != 0;
  for (int k = alive; k < MAX_PARTICLES; k++)
    spawnParticle(pf::rnd(500, 1400), pf::rnd(100, 900), kinds[k % 7], pf::rnd(-3, 3), pf::rnd(-3, 3));
  int glowing = 0;
  for (const auto& g : glowBubbles) glowing += g.image != 0;
  while (glowing < 300) spawnGlowBubble(pf::rand(500, 1400), pf::rand(100, 900), 80, 1 + glowing++ % 9);
}

int measureOne(const std::string& size) {
  std::string dir = "/tmp/palmora-bench-gpu-" + std::to_string(getpid());
  pf::overrideAppDataFolder(dir);
  if (size == "1440")
    pf::overrideDisplay(2560, 1440, {{2560, 1440}});
  else
    pf::overrideDisplay(1920, 1080, {{1920, 1080}});
  // Always the X server started for the run: the dummy driver other benchmarks run on has no GL, and
  // the "accelerated" figures would quietly be SDL's software renderer.
  setenv("SDL_VIDEODRIVER", "x11", 1);
  startOptions.headless = true;
  startOptions.seeded = true;
  startOptions.seed = 11;
  if (!startUp() || !levelCatalogueError.empty()) return 1;
  pf::presentWhenHeadless(true);  // the copy to the window is part of the frame
  if (size == "window") togglescreensize(0, 0);
  resetProfile(1);
  profiles[1].name = "Bench";
  profiles[1].difficulty = 1;
  currentPlayer = 1;
  mouseInputEnabled = 1;
  playLevel = busiestLevel();
  instgame();
  for (int i = 0; i < 150; i++) mainLoopIteration();

  const int FRAMES = 200;
  std::vector<double> cpu, all;
  for (int i = 0; i < FRAMES; i++) {
    keepTheCascadeGoing();
    double c0 = cpuMs(CLOCK_THREAD_CPUTIME_ID), a0 = cpuMs(CLOCK_PROCESS_CPUTIME_ID);
    mainLoopIteration();
    cpu.push_back(cpuMs(CLOCK_THREAD_CPUTIME_ID) - c0);
    all.push_back(cpuMs(CLOCK_PROCESS_CPUTIME_ID) - a0);
  }
  std::sort(cpu.begin(), cpu.end());
  std::sort(all.begin(), all.end());
  // The whole process too: software GL rasterises on threads of its own, which a graphics card
  // would take off the processor altogether.
  std::printf("%dx%d  game thread: median %6.2f ms, 95th percentile %6.2f ms; whole process: median %6.2f ms\n",
              pf::windowWidth(), pf::windowHeight(), cpu[FRAMES / 2], cpu[FRAMES * 95 / 100], all[FRAMES / 2]);
  pf::shutdown();
  std::filesystem::remove_all(dir);
  return 0;
}

// Starts Xvfb with a screen big enough for the largest size on a display number it picks itself;
// returns its process (0 when it could not start) and sets DISPLAY.
pid_t startXvfb() {
  int fds[2];
  if (pipe(fds) != 0) return 0;
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    std::string fd = std::to_string(fds[1]);
    if (!freopen("/dev/null", "w", stderr)) _exit(126);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "2560x1440x24", "-nolisten", "tcp",
           static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  char number[32] = "";
  ssize_t got = pid > 0 ? read(fds[0], number, sizeof number - 1) : -1;
  close(fds[0]);
  if (got <= 0) {
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
    return 0;
  }
  number[got] = 0;
  setenv("DISPLAY", (":" + std::to_string(std::atoi(number))).c_str(), 1);
  return pid;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--one") == 0) {
    setenv("PALMORA_RENDERER", argv[2], 1);
    return measureOne(argv[3]);
  }
  pid_t xvfb = startXvfb();
  if (!xvfb) {
    std::fprintf(stderr, "bench_gpu could not start Xvfb (Debian package xvfb)\n");
    return 1;
  }
  std::printf("busiest level frame (1000 particles, 300 glow bubbles), processor time of the game's "
              "thread, copy to the window included\n");
  for (const char* path : {"software", "accelerated", "sdl-software"})
    for (const char* size : {"window", "full", "1440"}) {
      std::fflush(stdout);
      std::string command = std::string(argv[0]) + " --one " + path + " " + size + " 2>/dev/null";
      FILE* p = popen(command.c_str(), "r");
      char line[256] = "";
      std::string said;
      while (p && std::fgets(line, sizeof line, p)) said += line;
      int status = p ? pclose(p) : -1;
      size_t at = said.find_last_of('\n', said.size() >= 2 ? said.size() - 2 : 0);
      std::string last = at == std::string::npos ? said : said.substr(at + 1);
      std::printf("%-12s %s", path, status == 0 && !last.empty() ? last.c_str() : "failed\n");
    }
  kill(xvfb, SIGTERM);
  waitpid(xvfb, nullptr, 0);
  return 0;
}
