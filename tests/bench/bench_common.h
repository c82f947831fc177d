// What the benchmark programs share: the timing loop (processor time of the game's thread and wall
// time, median and 95th percentile), the window sizes players use, starting the real game headless
// in a scratch user folder, and resident-memory readings from /proc.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace bench {

struct Size {
  int w, h;
};
// A handheld's 1280 x 800 screen, a small window, the default 1080p full screen and a 1440p desktop.
extern const std::vector<Size> SIZES;

double cpuMs();   // processor time of the calling thread
double processCpuMs();  // processor time of every thread of the process
double wallMs();  // monotonic wall clock
// Time the calling thread stood runnable without a core (the scheduler's account): taken from a
// frame's wall time, it leaves what the frame would take on a machine nobody else loads (the game's
// own threads still share the cores; a wait for a starved drawing thread still counts).
double runQueueMs();

// The busiest-frame benchmarks add 4K.
extern const std::vector<Size> SIZES_4K;

struct Figures {
  double cpuMedian = 0, cpuP95 = 0, wallMedian = 0, wallP95 = 0;
  double allMedian = 0, allP95 = 0;  // processor time of every thread (the drawing threads too)
  double quietMedian = 0, quietP95 = 0;  // wall time less the game thread's run-queue waits
};
// Calls prepare (untimed) and frame (timed) `frames` times.
Figures timeFrames(int frames, const std::function<void()>& prepare, const std::function<void()>& frame);
void printFigures(const std::string& label, const Figures& f);

// Runs measure once per drawing path, each in a child process of its own (the path is chosen when
// the window opens): the game's software compositor, then SDL's own software renderer drawing the
// same sprites (PALMORA_RENDERER=sdl-software). Each run is headed by its path's name. Returns the
// first failure's status, or 0.
int perRenderer(int argc, char** argv, const std::function<int()>& measure);

// Starts the game headless with the data folder of the working directory and a fresh user folder;
// every presented frame is copied to the (dummy) window as a real one would be.
bool startGame(const std::string& tag, int seed = 11);
// Reopens the game's window at w x h pixels over its 1920 x 1080 canvas.
void openWindow(int w, int h);
// Ends SDL and removes the user folder.
void endGame();

// The match-three level of the catalogue with the most cells (the catalogue must be loaded).
int busiestMatch3Level();
int cellsOf(int level);

// Resident set and its peak, in megabytes, of a process (0: this one); -1 when unreadable.
double residentMb(int pid = 0);
double peakResidentMb(int pid = 0);

}  // namespace bench
