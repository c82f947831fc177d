// Start-up cost: the time from process start to the first presented intro frame, and the peak
// resident memory of a start that ran loadmaingraphics. Runs the real game through palmora-sim with
// a fresh user folder each round, so every round pays the first-run work too.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  std::string game = argc > 1 ? argv[1] : ".";
  const int ROUNDS = 5;
  std::vector<double> ms;
  long peakKb = 0;
  for (int r = 0; r < ROUNDS; r++) {
    std::string user = "/tmp/palmora-bench-startup-" + std::to_string(getpid()) + "-" + std::to_string(r);
    int out[2];
    if (pipe(out) != 0) return 1;
    auto t0 = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
      dup2(out[1], 1);
      close(out[0]);
      std::string sim = game + "/palmora-sim";
      execl(sim.c_str(), sim.c_str(), "--game-dir", game.c_str(), "--user-dir", user.c_str(),
            "--frames", "1", (char*)nullptr);
      _exit(127);
    }
    close(out[1]);
    // Read the log until the line that follows the first presented frame.
    std::string log;
    char buf[4096];
    double firstFrame = -1;
    ssize_t n;
    while ((n = read(out[0], buf, sizeof buf)) > 0) {
      log.append(buf, size_t(n));
      if (firstFrame < 0 && log.find("first frame presented") != std::string::npos)
        firstFrame = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
    close(out[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || firstFrame < 0) {
      std::fprintf(stderr, "palmora-sim failed:\n%s\n", log.c_str());
      return 1;
    }
    ms.push_back(firstFrame);
    peakKb = std::max(peakKb, usage.ru_maxrss);
    std::string cleanup = "rm -rf '" + user + "'";
    if (std::system(cleanup.c_str()) != 0) return 1;
  }
  std::sort(ms.begin(), ms.end());
  std::printf("start-up to the first presented intro frame (first run, %d rounds)\n", ROUNDS);
  std::printf("  median %.0f ms, best %.0f ms, worst %.0f ms\n", ms[ROUNDS / 2], ms[0], ms[ROUNDS - 1]);
  std::printf("peak resident memory of the run: %.1f MB\n", peakKb / 1024.0);
  return 0;
}
