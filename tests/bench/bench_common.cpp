/*
 * Times frames and reads memory figures for the benchmark programs, using the Linux clocks and
 * /proc files, and starts the real game headless for them to measure. startGame must come before
 * openWindow and timeFrames, and endGame last: startGame records the scratch user folder in
 * userDir, and endGame shuts the game down and then deletes that folder. timeFrames collects one
 * sample per frame on four clocks, and percentile reduces each list to a median and a 95th
 * percentile. perRenderer forks and re-runs the same program once per drawing path, and each
 * child's exit status decides the parent's result.
 */
#include "bench_common.h"

#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "app/app.h"
#include "core/display.h"
#include "core/frame.h"
#include "core/settings.h"
#include "match3/board.h"
#include "platform/platform.h"
#include "player/levels.h"

namespace bench {

// SIZES_4K is SIZES with 3840 x 2160 added at the end.
const std::vector<Size> SIZES = {{1280, 800}, {1200, 674}, {1920, 1080}, {2560, 1440}};
const std::vector<Size> SIZES_4K = {{1280, 800}, {1200, 674}, {1920, 1080}, {2560, 1440}, {3840, 2160}};

namespace {
double clockMs(clockid_t id) {
  timespec t;
  clock_gettime(id, &t);
  return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

// v is taken by value, so sorting it leaves the caller's samples untouched. The index is size * p
// / 100, capped at the last element. With 200 samples, p95 is index 190. With 10 samples, p50 is
// index 5, the upper of the two middle values. An empty list gives 0.
double percentile(std::vector<double> v, int p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, v.size() * size_t(p) / 100)];
}

// Set by startGame and read by endGame. While it is empty, endGame deletes nothing.
std::string userDir;

// pid 0 reads this process's own file. The first line that starts with field is parsed after the
// field name, and its kB figure is divided by 1024: "VmRSS:  204800 kB" gives 200. If no line
// matches, including when the file cannot be opened, the result is -1.
double statusField(int pid, const char* field) {
  std::ifstream in(pid ? "/proc/" + std::to_string(pid) + "/status" : std::string("/proc/self/status"));
  std::string line;
  size_t n = std::char_traits<char>::length(field);
  while (std::getline(in, line))
    if (line.compare(0, n, field) == 0) return std::atof(line.c_str() + n) / 1024.0;
  return -1;
}
}  // namespace

double cpuMs() { return clockMs(CLOCK_THREAD_CPUTIME_ID); }
double processCpuMs() { return clockMs(CLOCK_PROCESS_CPUTIME_ID); }
double wallMs() { return clockMs(CLOCK_MONOTONIC); }

// schedstat's first two numbers are the nanoseconds spent on a core and the nanoseconds spent
// waiting in the run queue. Only the wait is returned, in milliseconds. If the file is unreadable
// the result is 0, and the quiet figures then equal wall time.
double runQueueMs() {
  std::ifstream in("/proc/thread-self/schedstat");
  double onCore = 0, waiting = 0;
  if (!(in >> onCore >> waiting)) return 0;
  return waiting / 1e6;
}

Figures timeFrames(int frames, const std::function<void()>& prepare, const std::function<void()>& frame) {
  std::vector<double> cpu, wall, all, quiet;
  for (int i = 0; i < frames; i++) {
    if (prepare) prepare();
    double w0 = wallMs(), c0 = cpuMs(), a0 = processCpuMs(), q0 = runQueueMs();
    frame();
    cpu.push_back(cpuMs() - c0);
    all.push_back(processCpuMs() - a0);
    wall.push_back(wallMs() - w0);
    // Only the wait that grew during the frame is subtracted: 12 ms of wall time with 3 ms spent
    // queued gives 9 ms.
    quiet.push_back(wall.back() - (runQueueMs() - q0));
  }
  Figures f;
  f.allMedian = percentile(all, 50);
  f.allP95 = percentile(all, 95);
  f.cpuMedian = percentile(cpu, 50);
  f.cpuP95 = percentile(cpu, 95);
  f.wallMedian = percentile(wall, 50);
  f.wallP95 = percentile(wall, 95);
  f.quietMedian = percentile(quiet, 50);
  f.quietP95 = percentile(quiet, 95);
  return f;
}

void printFigures(const std::string& label, const Figures& f) {
  std::printf("  %-34s cpu median %6.2f ms  p95 %6.2f ms   wall median %6.2f ms  p95 %6.2f ms   "
              "all threads median %6.2f ms  p95 %6.2f ms   wall less run queue median %6.2f ms  p95 %6.2f ms\n",
              label.c_str(), f.cpuMedian, f.cpuP95, f.wallMedian, f.wallP95, f.allMedian, f.allP95, f.quietMedian,
              f.quietP95);
  // Flushed at once so that this line lands in order with the output of parent and child processes
  // sharing stdout.
  std::fflush(stdout);
}

// The branch taken inside each child: exactly "--renderer NAME" sets the variable and runs measure
// in this process.
int perRenderer(int argc, char** argv, const std::function<int()>& measure) {
  if (argc == 3 && std::strcmp(argv[1], "--renderer") == 0) {
    setenv("PALMORA_RENDERER", argv[2], 1);
    return measure();
  }
  const struct {
    const char* choice;
    const char* heading;
  } paths[] = {{"software", "the game's software compositor"},
               {"sdl-software", "SDL's own software renderer, the same sprites"}};
  int failed = 0;
  for (const auto& p : paths) {
    std::printf("== %s\n", p.heading);
    // Flushed before the fork so the heading reaches the output before anything the child prints.
    std::fflush(stdout);
    pid_t pid = fork();
    if (pid == 0) {
      char flag[] = "--renderer";
      std::string choice = p.choice;
      char* args[] = {argv[0], flag, choice.data(), nullptr};
      // Re-running /proc/self/exe starts this same program again with "--renderer NAME", so the
      // child takes the branch above. _exit stops a child whose exec failed from running the rest
      // of the parent's loop.
      execv("/proc/self/exe", args);
      _exit(127);
    }
    int status = 0;
    // A failed fork, a failed wait, a child that did not exit normally, or a nonzero status all
    // count as failure. The loop still runs every path, and the result is 1 if any of them failed.
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      std::printf("  failed\n");
      if (!failed) failed = 1;
    }
  }
  return failed;
}

bool startGame(const std::string& tag, int seed) {
  // The tag and the process id keep the folders of separate runs apart.
  userDir = "/tmp/palmora-bench-" + tag + "-" + std::to_string(getpid());
  pf::overrideAppDataFolder(userDir);
  pf::overrideDisplay(2560, 1440, {{2560, 1440}, {1920, 1080}});
  // These options must be set before startUp reads them. The headless presenting is switched on
  // only after startUp succeeds. If startUp fails, userDir is already set, so endGame still
  // removes the folder.
  startOptions.headless = true;
  startOptions.seeded = true;
  startOptions.seed = seed;
  if (!startUp()) return false;
  pf::presentWhenHeadless(true);
  return true;
}

void openWindow(int w, int h) {
  startOptions.windowWidth = w;
  startOptions.windowHeight = h;
  fullscreen = 1;  // so that the switch to a window reopens it at the new size
  togglescreensize(0, 0);
}

void endGame() {
  pf::shutdown();
  if (!userDir.empty()) std::filesystem::remove_all(userDir);
}

// Columns and rows are counted from 1. A cell counts when its cellLayer is above 1.
int cellsOf(int level) {
  int n = 0;
  const LevelDef& d = levelDef(level);
  for (int c = 1; c <= BOARD_COLUMNS; c++)
    for (int r = 1; r <= BOARD_ROWS; r++)
      if (d.cellLayer[c][r] > 1) n++;
  return n;
}

// A level replaces best only when it has strictly more cells, so a tie keeps the lower number. If
// no match-three level beats level 1, the result is 1.
int busiestMatch3Level() {
  int best = 1;
  for (int l = 1; l <= MAX_LEVELS; l++)
    if (levelModeOf(l) == MODE_MATCH3 && cellsOf(l) > cellsOf(best)) best = l;
  return best;
}

double residentMb(int pid) { return statusField(pid, "VmRSS:"); }
// VmRSS is the current resident set and VmHWM is its peak, both in megabytes.
double peakResidentMb(int pid) { return statusField(pid, "VmHWM:"); }

}  // namespace bench
