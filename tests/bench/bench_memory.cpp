// Resident memory of the real game, run by palmora-sim in a fresh user folder: the peak and the
// steady figure at the end of a start that reaches the main menu, and of a direct start (--level) of
// the match-three level with the most cells. Then, to show where the memory goes, the game runs in
// this process from the intro to the menu and into that level, and for each screen prints the
// decoded images alive at the moment they weighed most, largest first.
// Run from the game folder, or give it as the argument; "bench_memory GAME tables [SHOT.png|-] [WxH]"
// prints only the tables (and saves the frame a little after the strips began), in a window of 1920 x
// 1080 or the size given.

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
  std::fflush(stdout);  // or the child would write what is buffered a second time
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

double megabytes(size_t bytes) { return double(bytes) / (1024.0 * 1024.0); }

size_t totalBytes(const std::vector<pf::ImageMemory>& images) {
  size_t total = 0;
  for (const pf::ImageMemory& m : images) total += m.bytes;
  return total;
}

// The heaviest moment of each screen: its images, and the resident set then.
struct Heaviest {
  std::string screen;
  std::vector<pf::ImageMemory> images;
  size_t bytes = 0;
  double residentMb = 0;
  std::vector<double> frameMs;  // wall time of the screen's frames, the changes of screen left out
};

void watch(std::vector<Heaviest>& seen, const std::string& screen, double frameMs) {
  std::vector<pf::ImageMemory> images = pf::liveImageMemory();
  size_t bytes = totalBytes(images);
  if (seen.empty() || seen.back().screen != screen) {
    seen.push_back({screen, {}, 0, 0, {}});
  } else {
    seen.back().frameMs.push_back(frameMs);
  }
  Heaviest& h = seen.back();
  if (bytes < h.bytes) return;
  h.images = std::move(images);
  h.bytes = bytes;
  h.residentMb = bench::residentMb();
}

std::string screenName(int screen) {
  switch (screen) {
    case SCREEN_INTRO: return "intro";
    case SCREEN_LOADING: return "loading screen";
    case SCREEN_MENUS: return "main menu";
    case SCREEN_LEVEL: return "level";
    case SCREEN_RESORT: return "resort";
    default: return "screen " + std::to_string(screen);
  }
}

void printImages(const Heaviest& h) {
  std::vector<pf::ImageMemory> images = h.images;
  std::sort(images.begin(), images.end(), [](const auto& a, const auto& b) { return a.bytes > b.bytes; });
  std::vector<double> ms = h.frameMs;
  std::sort(ms.begin(), ms.end());
  std::printf("%s: %zu images, %.1f MB decoded (resident %.1f MB); frames median %.1f ms, slowest %.1f ms\n",
              h.screen.c_str(), images.size(), megabytes(h.bytes), h.residentMb,
              ms.empty() ? 0 : ms[ms.size() / 2], ms.empty() ? 0 : ms.back());
  size_t shown = 0, rest = 0;
  for (const pf::ImageMemory& m : images) {
    if (shown < 16 && m.bytes >= (size_t(1) << 19)) {
      std::printf("  %7.1f MB  %4d x %-4d x %-3d  %s%s\n", megabytes(m.bytes), m.frameW, m.frameH, m.frames,
                  m.path.empty() ? "(made in memory)" : m.path.c_str(), m.decoding ? " (and more decoding)" : "");
      shown++;
    } else {
      rest += m.bytes;
    }
  }
  std::printf("  %7.1f MB  the other %zu images\n", megabytes(rest), images.size() - shown);
}

// The front door to the menu, a new player's resort and back, then the busiest level, one frame at a
// time.
bool imageTables(int level, const char* stripsShot, int width, int height) {
  if (!bench::startGame("memory-images")) return false;
  bench::openWindow(width, height);  // 1920 x 1080 unless asked: the targets' size, nothing resampled
  std::vector<Heaviest> seen;
  for (int i = 0; i < 3000 && (topScreen != SCREEN_MENUS || i < 1200); i++) {
    double w0 = bench::wallMs();
    mainLoopIteration();
    watch(seen, screenName(topScreen), bench::wallMs() - w0);
  }
  resetProfile(1);
  profiles[1].name = "Bench";
  profiles[1].difficulty = 1;
  currentPlayer = 1;
  mouseInputEnabled = 1;
  // A new player's resort (nothing built, the first stage offered), and back to the menu: what the
  // resort leaves behind shows in the tables after it.
  profiles[1].money = 100;
  for (int n = 1; n <= 8; n++) profiles[1].storyParts[n] = 1;
  for (int screen : {SCREEN_RESORT, SCREEN_MENUS}) {
    requestScreen(screen);
    for (int i = 0; i < 400; i++) {
      double w0 = bench::wallMs();
      mainLoopIteration();
      watch(seen, screenName(topScreen), bench::wallMs() - w0);
    }
  }
  playLevel = level;
  requestScreen(SCREEN_LEVEL);
  // The level's images load in the frame that enters it, black in the middle of the fade; the
  // effect strips draw first when a cascade throws them, here all at once on the 40th frame.
  const int STRIP_KINDS[] = {FX_ROCKET_LAUNCH, FX_ROCKET_BLAST, FX_BIG_BLAST,  FX_WATER_SPLASH, FX_COLOUR_POF + 1,
                             FX_COLOUR_TRAIL + 1, FX_BOMB_BLAST, FX_SHOCK, FX_LIGHTNING};
  // Each frame's wall time, and that wall time less the game thread's waits for a core (what a
  // machine nobody else loads would show).
  struct Ms {
    double wall = 0, quiet = 0;
  };
  Ms enter, strips, slowest, fadeOutSlowest;
  int slowestAt = 0;
  std::vector<double> usual;
  std::string firstFrames;  // the entering frame and those after it
  for (int i = 0, entered = -1; i < 300; i++) {
    if (entered >= 0 && i == entered + 40)
      for (int kind : STRIP_KINDS) spawnParticle(900, 500, kind, 1, 1);
    double w0 = bench::wallMs(), c0 = bench::cpuMs(), q0 = bench::runQueueMs();
    mainLoopIteration();
    double ms = bench::wallMs() - w0, cpu = bench::cpuMs() - c0;
    Ms m = {ms, ms - (bench::runQueueMs() - q0)};
    if ((entered < 0 && topScreen == SCREEN_LEVEL) || (entered >= 0 && i <= entered + 12)) {
      char part[64];
      std::snprintf(part, sizeof part, "%s%.0f/%.0f/%.0f", firstFrames.empty() ? "" : "  ", m.wall, m.quiet, cpu);
      firstFrames += part;
    }
    // Paced as the game's frame timer paces it: what decodes beside the game has the fade's time.
    if (ms < 20) usleep(useconds_t((20 - ms) * 1000));
    if (entered < 0 && topScreen == SCREEN_LEVEL) {
      entered = i;
      enter = m;
    } else if (entered >= 0 && i == entered + 40) {
      strips = m;
    } else if (entered >= 0) {
      usual.push_back(m.quiet);
      if (m.quiet > slowest.quiet) slowestAt = i - entered;
      if (m.quiet > slowest.quiet) slowest = m;
    }
    if (stripsShot && entered >= 0 && i == entered + 52) pf::saveCanvasPng(stripsShot);
    if (entered < 0 && m.quiet > fadeOutSlowest.quiet) fadeOutSlowest = m;
    watch(seen, screenName(topScreen), ms);
  }
  bench::endGame();
  std::sort(usual.begin(), usual.end());
  std::printf("\nlevel start from the menu (a frame's wall time less the game thread's waits for a core, then "
              "its whole wall time; paced at 50 a second): slowest of the fade-out %.1f (%.1f) ms, entering "
              "frame (black) %.1f (%.1f) ms, first draw of every effect strip %.1f (%.1f) ms, other frames median "
              "%.1f ms, slowest %.1f (%.1f) ms (frame %d after entering)\n",
              fadeOutSlowest.quiet, fadeOutSlowest.wall, enter.quiet, enter.wall, strips.quiet, strips.wall,
              usual.empty() ? 0 : usual[usual.size() / 2], slowest.quiet, slowest.wall, slowestAt);
  std::printf("the entering frame and the twelve after it, wall / less waits for a core / game thread's processor "
              "ms: %s\n",
              firstFrames.c_str());
  std::printf("\ndecoded images, at each screen's heaviest frame (%d x %d window)\n", width, height);
  for (const Heaviest& h : seen) printImages(h);
  return true;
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
  std::vector<Case> cases;
  for (const bench::Size& s : bench::SIZES) {
    if (argc > 2) break;  // only the tables
    std::string size = std::to_string(s.w) + "x" + std::to_string(s.h);
    cases.push_back({"start to the main menu, " + size, {"--desktop", size, "--frames", "2000"}});
    cases.push_back({"--level " + std::to_string(best) + ", " + size,
                     {"--desktop", size, "--level", std::to_string(best), "--frames", "800"}});
  }
  std::printf("resident memory (MB)\n");
  for (const Case& c : cases) {
    Reading r;
    if (!measure(game, c.args, r)) {
      std::fprintf(stderr, "palmora-sim failed: %s\n", c.label.c_str());
      return 1;
    }
    std::printf("  %-34s peak %6.1f   at the end %6.1f\n", c.label.c_str(), r.peakMb, r.endMb);
    std::fflush(stdout);
  }
  int width = 1920, height = 1080;
  if (argc > 4 && std::sscanf(argv[4], "%dx%d", &width, &height) != 2) {
    std::fprintf(stderr, "a window size is WIDTHxHEIGHT\n");
    return 1;
  }
  if (!imageTables(best, argc > 3 && std::string(argv[3]) != "-" ? argv[3] : nullptr, width, height)) {
    std::fprintf(stderr, "the game did not start\n");
    return 1;
  }
  return 0;
}
