// The real game on a desktop of its own: for each desktop size, an X server (Xvfb) is started, then
// `palmora` from the game folder with an empty user folder, as a new player starts it. The walk goes
// from the intro to the main menu, the resort and a level by mouse clicks that xdotool sends the way
// a mouse does. On each screen at rest it prints the processor time of all the game's threads as a
// share of one core, and its resident memory (settled and the peak so far), from /proc. At the end
// the game is asked to quit and its log's frame-pacing line (waits that woke late) is printed.
//
//   bench_process [GAME_DIR] [--display N] [--seconds S] [--shots DIR] [--only WIDTH]
//
// GAME_DIR defaults to the working directory; the display number to 90 (pick a free one on a shared
// machine); S, the seconds measured per screen, to 20. --shots saves a screenshot of each screen as
// it is measured (ImageMagick's import); --only runs one of the two desktop widths. Each screen is measured after its steps'
// waits, which let its animations of arrival (fades, the camera's glide) end first; a press on what
// opens after some of the game's frames (a story scene, a level's help) waits for its line in the
// game's log first. Needs Xvfb and xdotool (tools/packages.txt).
// The clicks are in canvas units (1920 x 1080) and scaled to the desktop: a screen whose layout
// moves needs its step moved here too.

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Step {
  const char* what;   // what the step does, for a reader of this table
  int x, y;           // canvas units of a click; x < 0: type `text` instead
  const char* text;
  double waitSeconds;  // at most, for the game to come to rest before the next step
  // A line the game's log must hold before the press (a scene or a level that has begun), or "":
  // what opens after a number of the game's frames opens late on a loaded machine.
  const char* logLine = "";
};

// A screen to measure at rest, and the steps that lead to it from the screen before.
struct Screen {
  const char* name;
  std::vector<Step> steps;
};

std::string display = ":90";
int seconds = 20;
std::string shots;  // a folder for a screenshot of each screen measured, or ""

double nowSeconds() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

void sleepSeconds(double s) {
  timespec t = {time_t(s), long((s - double(time_t(s))) * 1e9)};
  nanosleep(&t, nullptr);
}

pid_t spawn(const std::vector<std::string>& args, const std::string& dir, const std::vector<std::string>& env,
            const std::string& out) {
  std::fflush(stdout);  // or the child's freopen writes our buffered lines a second time
  pid_t pid = fork();
  if (pid != 0) return pid;
  if (!dir.empty() && chdir(dir.c_str()) != 0) _exit(127);
  for (const std::string& e : env) putenv(strdup(e.c_str()));
  if (!out.empty()) {
    if (!std::freopen(out.c_str(), "w", stdout)) _exit(127);
    if (!std::freopen("/dev/null", "w", stderr)) _exit(127);
  }
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(strdup(a.c_str()));
  argv.push_back(nullptr);
  execvp(argv[0], argv.data());
  _exit(127);
}

// utime + stime of all threads, in seconds.
double cpuSeconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  size_t close = all.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream rest(all.substr(close + 2));
  std::string field;
  double ticks = 0;
  for (int i = 3; i <= 15 && rest >> field; i++)
    if (i == 14 || i == 15) ticks += std::atof(field.c_str());
  return ticks / double(sysconf(_SC_CLK_TCK));
}

double statusMb(pid_t pid, const char* field) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  size_t n = std::strlen(field);
  while (std::getline(in, line))
    if (line.compare(0, n, field) == 0) return std::atof(line.c_str() + n) / 1024.0;
  return -1;
}

// Processor seconds of each thread, by its name (threads of one name added up).
std::vector<std::pair<std::string, double>> threadSeconds(pid_t pid) {
  std::vector<std::pair<std::string, double>> out;
  std::error_code ec;
  for (auto it = std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec);
       it != std::filesystem::directory_iterator(); it.increment(ec)) {
    std::ifstream in(it->path() / "stat");
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t open = all.find('('), close = all.rfind(')');
    if (open == std::string::npos || close == std::string::npos) continue;
    std::string name = all.substr(open + 1, close - open - 1);
    std::istringstream rest(all.substr(close + 2));
    std::string field;
    double ticks = 0;
    for (int i = 3; i <= 15 && rest >> field; i++)
      if (i == 14 || i == 15) ticks += std::atof(field.c_str());
    double sec = ticks / double(sysconf(_SC_CLK_TCK));
    bool added = false;
    for (auto& [n, s] : out)
      if (n == name) s += sec, added = true;
    if (!added) out.push_back({name, sec});
  }
  return out;
}

int threadCount(pid_t pid) {
  int n = 0;
  std::error_code ec;
  for (auto it = std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec);
       it != std::filesystem::directory_iterator(); it.increment(ec))
    n++;
  return n;
}

// Whether the process maps a GL driver (what the renderer probe must keep out of the game).
bool mapsGl(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/maps");
  std::string line;
  while (std::getline(in, line))
    if (line.find("libGLX") != std::string::npos || line.find("dri.so") != std::string::npos ||
        line.find("libLLVM") != std::string::npos || line.find("libgallium") != std::string::npos)
      return true;
  return false;
}

bool xdotool(const std::string& args) {
  std::string cmd = "DISPLAY=" + display + " xdotool " + args + " >/dev/null 2>&1";
  return std::system(cmd.c_str()) == 0;
}

// Processor time of all threads and the time they stood runnable without a core, in seconds (the
// scheduler's own account). A game starved of cores by other processes uses little processor time
// too, but it waits in the run queue: only when both are small is the game at rest.
double busySeconds(pid_t pid) {
  double ns = 0;
  std::error_code ec;
  for (auto it = std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec);
       it != std::filesystem::directory_iterator(); it.increment(ec)) {
    std::ifstream in(it->path() / "schedstat");
    double onCore = 0, waiting = 0;
    if (in >> onCore >> waiting) ns += onCore + waiting;
  }
  return ns / 1e9;
}

// Waits until the game has been at rest (busy under a fifth of a core, run-queue waits counted) for
// a second, or maxSeconds passed: fades, camera glides and scenes that open cost more, so the next
// click finds the screen ready however loaded the machine is.
void waitQuiet(pid_t game, double maxSeconds) {
  double start = nowSeconds(), last = busySeconds(game);
  int quiet = 0;
  while (nowSeconds() - start < maxSeconds && quiet < 2) {
    sleepSeconds(0.5);
    double now = busySeconds(game);
    quiet = (now - last) / 0.5 < 0.2 ? quiet + 1 : 0;
    last = now;
  }
}

bool logHolds(const std::string& log, const std::string& wanted) {
  std::ifstream in(log);
  std::string line;
  while (std::getline(in, line))
    if (line == wanted) return true;
  return false;
}

void doStep(const Step& s, int w, int h, pid_t game, const std::string& log) {
  if (*s.logLine) {
    double start = nowSeconds();
    while (!logHolds(log, s.logLine) && nowSeconds() - start < 60) sleepSeconds(0.25);
    if (!logHolds(log, s.logLine)) std::printf("  (waited a minute for \"%s\" in the log: pressing all the same)\n", s.logLine);
    waitQuiet(game, s.waitSeconds);
  }
  if (s.x == 0 && s.y == 0) {  // nothing to press: the whole wait, then until the game is at rest
    sleepSeconds(s.waitSeconds);
    waitQuiet(game, 15);
    return;
  } else if (s.x < 0) {
    xdotool(std::string("type --delay 60 ") + s.text);
  } else {
    int px = s.x * w / 1920, py = s.y * h / 1080;
    xdotool("mousemove " + std::to_string(px) + " " + std::to_string(py));
    sleepSeconds(0.1);
    // A press held over a few frames: the walk measures screens, it does not test short clicks.
    xdotool("mousedown 1");
    sleepSeconds(0.08);
    xdotool("mouseup 1");
  }
  sleepSeconds(1);
  waitQuiet(game, s.waitSeconds);
}

// Runs the walk at one desktop size; false when something would not start.
bool runAt(const std::string& gameDir, const std::vector<Screen>& screens, int w, int h) {
  std::string number = display.substr(1);
  std::string user = "/tmp/palmora-bench-process-" + std::to_string(getpid());
  std::filesystem::remove_all(user);
  std::filesystem::create_directories(user + "/data");
  std::filesystem::create_directories(user + "/run");
  chmod((user + "/run").c_str(), 0700);
  for (int i = 0; i < 50 && std::filesystem::exists("/tmp/.X11-unix/X" + number); i++) sleepSeconds(0.1);
  pid_t x = spawn({"Xvfb", display, "-screen", "0", std::to_string(w) + "x" + std::to_string(h) + "x24", "-nolisten",
                   "tcp"},
                  "", {}, "/dev/null");
  for (int i = 0; i < 100 && !std::filesystem::exists("/tmp/.X11-unix/X" + number); i++) sleepSeconds(0.1);
  sleepSeconds(0.5);
  std::string log = user + "/palmora.log";
  double started = nowSeconds();
  pid_t game = spawn({gameDir + "/palmora"}, gameDir,
                     {"DISPLAY=" + display, "XDG_DATA_HOME=" + user + "/data", "XDG_RUNTIME_DIR=" + user + "/run",
                      "SDL_AUDIODRIVER=dummy"},
                     log);
  std::printf("== desktop %dx%d (Xvfb %s), palmora pid %d\n", w, h, display.c_str(), int(game));
  std::fflush(stdout);
  bool ok = true;
  for (const Screen& screen : screens) {
    for (const Step& s : screen.steps) doStep(s, w, h, game, log);
    int status = 0;
    if (waitpid(game, &status, WNOHANG) != 0) {
      std::printf("  the game ended before %s (%s %d); its log ends:\n", screen.name,
                  WIFSIGNALED(status) ? "signal" : "exit status", WIFSIGNALED(status) ? WTERMSIG(status) : WEXITSTATUS(status));
      std::system(("tail -n 5 '" + log + "'").c_str());
      ok = false;
      break;
    }
    if (!shots.empty()) {
      std::string file = shots + "/" + std::to_string(w) + "-" + screen.name + ".png";
      for (char& c : file)
        if (c == ' ') c = '-';
      std::system(("import -window root -display " + display + " '" + file + "' >/dev/null 2>&1").c_str());
    }
    std::vector<std::pair<std::string, double>> before = threadSeconds(game);
    double c0 = cpuSeconds(game), t0 = nowSeconds(), peakSeen = 0, sum = 0;
    int samples = 0;
    while (nowSeconds() - t0 < seconds) {
      sleepSeconds(0.5);
      double rss = statusMb(game, "VmRSS:");
      sum += rss;
      samples++;
      peakSeen = std::max(peakSeen, rss);
    }
    double cpu = (cpuSeconds(game) - c0) / (nowSeconds() - t0) * 100;
    std::printf("  %-26s cpu %5.1f %% of a core   resident %6.1f MB (most %6.1f, peak since start %6.1f)   "
                "threads %d%s\n",
                screen.name, cpu, samples ? sum / samples : 0, peakSeen, statusMb(game, "VmHWM:"),
                threadCount(game), mapsGl(game) ? "   GL mapped" : "");
    double span = nowSeconds() - t0;
    std::string perThread;
    for (const auto& [name, sec] : threadSeconds(game)) {
      double was = 0;
      for (const auto& [n, s0] : before)
        if (n == name) was = s0;
      char part[96];
      std::snprintf(part, sizeof part, "%s%s %.1f %%", perThread.empty() ? "" : ", ", name.c_str(), (sec - was) / span * 100);
      perThread += part;
    }
    std::printf("  %-26s %s\n", "", perThread.c_str());
    std::fflush(stdout);
  }
  std::printf("  %-26s %.1f s\n", "walk took", nowSeconds() - started);
  kill(game, SIGTERM);
  for (int i = 0; i < 50 && waitpid(game, nullptr, WNOHANG) == 0; i++) sleepSeconds(0.1);
  if (waitpid(game, nullptr, WNOHANG) == 0) {
    kill(game, SIGKILL);
    waitpid(game, nullptr, 0);
  }
  std::ifstream in(log);
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("frame pacing:", 0) == 0 || line.find("drawing") != std::string::npos)
      std::printf("  log: %s\n", line.c_str());
  kill(x, SIGTERM);
  waitpid(x, nullptr, 0);
  std::filesystem::remove_all(user);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  std::string gameDir = ".";
  int only = 0;  // a desktop width to run alone
  for (int i = 1; i < argc; i++) {
    std::string a = argv[i];
    if (a == "--display" && i + 1 < argc)
      display = std::string(":") + argv[++i];
    else if (a == "--seconds" && i + 1 < argc)
      seconds = std::max(1, std::atoi(argv[++i]));
    else if (a == "--shots" && i + 1 < argc)
      shots = argv[++i];
    else if (a == "--only" && i + 1 < argc)
      only = std::atoi(argv[++i]);
    else
      gameDir = a;
  }
  gameDir = std::filesystem::absolute(gameDir).lexically_normal().string();
  if (!gameDir.empty() && gameDir.back() == '/') gameDir.pop_back();
  if (std::system("command -v Xvfb >/dev/null && command -v xdotool >/dev/null") != 0) {
    std::printf("bench_process needs Xvfb and xdotool\n");
    return 1;
  }
  // A new player's road: the intro runs by itself into the main menu; Play asks for a name, then
  // for the pace; the resort opens with two story scenes, each after a wait of the game's frames.
  // Its Play button asks for the Welcome Hut first: the hut is bought from the build bar and built,
  // a scene says to play, and the first level opens with its help page.
  const std::vector<Screen> screens = {
      // The menu's logo glides into place and its first seconds decode and trim what the loading
      // left: the idle menu is measured once that has settled, as a player resting there sees it.
      {"idle main menu", {{"intro, loading and the menu's entrance", 0, 0, "", 26}}},
      {"resort at rest",
       {{"play", 959, 616, "", 15},
        {"name", -1, 0, "Bench", 15},
        {"ok", 1098, 676, "", 15},
        {"play", 959, 616, "", 15},
        {"classic pace", 419, 797, "", 15},
        {"close the first scene", 959, 975, "", 15, "inststory 1"},
        {"close the second scene", 959, 844, "", 15, "inststory 2"}}},
      {"level at rest",
       {{"play", 1748, 1018, "", 15},
        {"ok: the hut comes first", 1109, 676, "", 15},
        {"the hut in the build bar", 148, 998, "", 15},
        {"buy", 1139, 778, "", 15},
        {"close the scene", 959, 844, "", 15, "inststory 3"},
        {"play", 1748, 1018, "", 15},
        {"close the help", 959, 867, "", 15, "instgame step 3"}}},
  };
  int failed = 0;
  for (auto [w, h] : {std::pair{1920, 1080}, std::pair{2560, 1440}})
    if ((!only || only == w) && !runAt(gameDir, screens, w, h)) failed = 1;
  return failed;
}
