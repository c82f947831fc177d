// Resident memory of the real game, run by palmora-sim in a fresh user folder: the peak and the
// steady figure at the end of a start that reaches the main menu, and of a direct start (--level) of
// the match-three level with the most cells. Run from the game folder, or give it as the argument.

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_common.h"
#include "match3/board.h"
#include "player/levels.h"

namespace {

struct Reading {
  double peakMb = 0, endMb = 0;
};

// Runs the simulator with the arguments, reading its resident set every few milliseconds; the reading
// half a second before it ends (the screen settled, not yet tearing down) is the steady figure, the
// kernel's high-water mark the peak.
bool measure(const std::string& game, std::vector<std::string> args, Reading& out) {
  std::string user = "/tmp/palmora-bench-memory-" + std::to_string(getpid());
  std::string sim = game + "/palmora-sim";
  args.insert(args.begin(), {sim, "--game-dir", game, "--user-dir", user});
  pid_t pid = fork();
  if (pid == 0) {
    if (!freopen("/dev/null", "w", stdout)) _exit(126);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(sim.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  std::vector<std::pair<double, double>> readings;  // time, megabytes
  for (;;) {
    double rss = bench::residentMb(pid);
    if (rss > 0) readings.push_back({bench::wallMs(), rss});
    if (wait4(pid, &status, WNOHANG, &usage) == pid) break;
    usleep(5000);
  }
  double end = bench::wallMs();
  for (const auto& r : readings)
    if (r.first < end - 500) out.endMb = r.second;
  out.peakMb = usage.ru_maxrss / 1024.0;
  std::filesystem::remove_all(user);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string game = std::filesystem::absolute(argc > 1 ? argv[1] : ".").string();
  std::string here = std::filesystem::current_path().string();
  if (chdir(game.c_str()) != 0 || !loadLevelCatalogue()) return 1;
  if (chdir(here.c_str()) != 0) return 1;
  int best = bench::busiestMatch3Level();
  struct Case {
    std::string label;
    std::vector<std::string> args;
  };
  std::vector<Case> cases = {
      {"start to the main menu, 1080p", {"--desktop", "1920x1080", "--frames", "2000"}},
      {"--level " + std::to_string(best) + ", 1080p",
       {"--desktop", "1920x1080", "--level", std::to_string(best), "--frames", "800"}},
      {"start to the main menu, 1440p", {"--desktop", "2560x1440", "--frames", "2000"}},
  };
  std::printf("resident memory (MB)\n");
  for (const Case& c : cases) {
    Reading r;
    if (!measure(game, c.args, r)) {
      std::fprintf(stderr, "palmora-sim failed: %s\n", c.label.c_str());
      return 1;
    }
    std::printf("  %-34s peak %6.1f   at the end %6.1f\n", c.label.c_str(), r.peakMb, r.endMb);
  }
  return 0;
}
