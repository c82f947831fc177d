// palmora-soak: random input across the whole game, session after session, from an empty user
// folder; after every session each profile file must still be whole.
//
//   palmora-soak --sim PATH/palmora-sim --game-dir DIR --frames N [--session F] [--seed S] [--keep]
//
// Each session is one run of the simulator (the real game, headless) on a random script of clicks,
// every other one starting straight in a random level (the simulator's --level),
// drags, keys, typed names, focus changes and now and then a window close. The user folder carries
// over from session to session, so later sessions start with the players and the progress the
// earlier ones made. A session that ends early (the game was quit) simply makes room for the next.
// The simulator's exit status catches crashes and, in the sanitizer build, every sanitizer report.
// Dumps every 250 frames record which screens and dialogs were reached.
//
// Exit status: 0 when every session ran clean and every profile stayed whole, 1 otherwise.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

struct Options {
  std::string sim, gameDir;
  long frames = 100000;
  int session = 5000;
  unsigned seed = 1;
  bool keep = false;
};

std::string readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// One session's script. Events come every few frames; the mix leans on clicks, since buttons are
// what lead from screen to screen, with a share of them in the middle of the screen where dialogs sit.
std::string makeScript(std::mt19937& rng, int frames) {
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  static const int KEYS[] = {13, 27, 32, 8, 37, 38, 39, 40, 112, 113, 114, 115, 116, 117, 118};
  std::ostringstream s;
  int f = pick(30, 120);
  while (f < frames - 10) {
    int roll = pick(1, 1000);
    bool middle = pick(0, 2) == 0;
    int x = middle ? pick(560, 1360) : pick(0, 1919);
    int y = middle ? pick(300, 800) : pick(0, 1079);
    if (roll <= 500) {
      s << f << " click " << x << " " << y << "\n";
    } else if (roll <= 600) {  // a drag: press, a few moves, release
      s << f << " mouse " << x << " " << y << "\n" << f << " press left\n";
      for (int i = 1; i <= 3; i++) s << f + i * 2 << " mouse " << x + pick(-80, 80) << " " << y + pick(-80, 80) << "\n";
      s << f + 8 << " release left\n";
      f += 8;
    } else if (roll <= 640) {
      s << f << " press right\n" << f + 1 << " release right\n";
    } else if (roll <= 760) {
      int key = KEYS[pick(0, int(std::size(KEYS)) - 1)];
      s << f << " keydown " << key << "\n" << f + pick(1, 4) << " keyup " << key << "\n";
    } else if (roll <= 840) {  // a name, sometimes with a letter beyond ASCII, then Enter
      std::string word;
      for (int i = pick(1, 14); i > 0; i--) word += char('a' + pick(0, 25));
      if (pick(0, 4) == 0) word += "\xC3\xA9";  // é, as a script holds it
      s << f << " type " << word << "\n" << f + 2 << " keydown 13\n" << f + 3 << " keyup 13\n";
      f += 3;
    } else if (roll <= 870) {
      int back = pick(5, 120);
      s << f << " focus lost\n" << f + back << " focus gained\n";
      f += back;
    } else if (roll <= 872) {
      s << f << " close\n";
    } else {
      s << f << " mouse " << x << " " << y << "\n";
    }
    f += pick(3, 25);
  }
  return s.str();
}

// CRC-32 (reflected, polynomial 0xEDB88320), computed here on its own so that a fault in the game's
// checksum cannot vouch for itself.
uint32_t crc32Of(const std::string& bytes, size_t count) {
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 0; i < count; i++) {
    crc ^= uint8_t(bytes[i]);
    for (int k = 0; k < 8; k++) crc = crc & 1 ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
  }
  return ~crc;
}

// The whole-file rule of the profile format: 16320 bytes, as many name bytes as the length says,
// then the checksum trailer: the bytes 00 01 'C' 'K' and the CRC-32 of everything before it.
bool profileWhole(const fs::path& path, std::string& why) {
  std::string bytes = readAll(path);
  if (bytes.size() < 16328) {
    why = std::to_string(bytes.size()) + " bytes";
    return false;
  }
  auto le = [&](size_t at) {
    uint32_t u = 0;
    for (int b = 0; b < 4; b++) u |= uint32_t(uint8_t(bytes[at + b])) << (8 * b);
    return u;
  };
  int32_t length = int32_t(le(16316));
  size_t expected = 16320 + size_t(length > 0 ? length : 0) + 8;
  if (length > 255 || bytes.size() != expected) {
    why = "name length " + std::to_string(length) + " in " + std::to_string(bytes.size()) + " bytes";
    return false;
  }
  size_t body = bytes.size() - 8;
  if (bytes.compare(body, 4, std::string("\0\x01" "CK", 4)) != 0 || le(body + 4) != crc32Of(bytes, body)) {
    why = "checksum trailer missing or wrong";
    return false;
  }
  return true;
}

// Every slot present and whole, no damaged copy made, no temporary file left.
int checkUserFolder(const fs::path& appData) {
  int faults = 0;
  const fs::path user = appData / "Palmora v-0-0-16";  // the game's own folder under the data folder
  if (!fs::is_directory(user)) {
    std::printf("soak: no user folder %s\n", user.c_str());
    return 1;
  }
  for (int slot = 1; slot <= 15; slot++) {
    fs::path p = user / ("players" + std::to_string(slot) + ".ppp");
    std::string why;
    if (!fs::exists(p)) {
      std::printf("soak: %s missing\n", p.c_str());
      faults++;
    } else if (!profileWhole(p, why)) {
      std::printf("soak: %s not whole: %s\n", p.c_str(), why.c_str());
      faults++;
    }
  }
  for (const auto& e : fs::directory_iterator(user)) {
    std::string name = e.path().filename().string();
    if (name.find(".damaged") != std::string::npos || name.find(".tmp") != std::string::npos) {
      std::printf("soak: unexpected %s\n", e.path().c_str());
      faults++;
    }
  }
  return faults;
}

// Runs the simulator; its exit status, or -1 when it died of a signal.
int runSim(const Options& o, const fs::path& user, const fs::path& script, int frames, unsigned seed,
           int level, const std::vector<std::string>& dumps, const fs::path& log) {
  std::vector<std::string> args = {o.sim, "--game-dir", o.gameDir, "--user-dir", user.string(),
                                   "--frames", std::to_string(frames), "--seed", std::to_string(seed),
                                   "--script", script.string()};
  if (level > 0) {
    std::string difficulty = std::to_string(1 + int(seed % 3));
    args.insert(args.end(), {"--level", std::to_string(level), "--player", "Soak", "--difficulty", difficulty});
  }
  for (const std::string& d : dumps) {
    args.push_back("--dump");
    args.push_back(d);
  }
  pid_t pid = fork();
  if (pid == 0) {
    FILE* out = std::freopen(log.c_str(), "w", stdout);
    if (!out || !std::freopen(log.c_str(), "a", stderr)) _exit(127);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  if (WIFSIGNALED(status)) return -1;
  return WEXITSTATUS(status);
}

// "topScreen":N and "popupId":N of a dump.
int fieldOf(const std::string& json, const std::string& key) {
  size_t at = json.find("\"" + key + "\":");
  if (at == std::string::npos) return -99999;
  return std::atoi(json.c_str() + at + key.size() + 3);
}

bool parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; i++) {
    std::string a = argv[i];
    auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
    if (a == "--sim") o.sim = next();
    else if (a == "--game-dir") o.gameDir = next();
    else if (a == "--frames") o.frames = std::atol(next().c_str());
    else if (a == "--session") o.session = std::atoi(next().c_str());
    else if (a == "--seed") o.seed = unsigned(std::atol(next().c_str()));
    else if (a == "--keep") o.keep = true;
    else return false;
  }
  return !o.sim.empty() && !o.gameDir.empty() && o.frames > 0 && o.session >= 100;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!parse(argc, argv, o)) {
    std::fprintf(stderr, "usage: palmora-soak --sim PATH --game-dir DIR [--frames N] [--session F] [--seed S] [--keep]\n");
    return 2;
  }
  char pattern[] = "/tmp/palmora-soak-XXXXXX";
  if (!mkdtemp(pattern)) return 2;
  fs::path work = pattern, user = work / "user";
  fs::create_directories(user);
  o.sim = fs::absolute(o.sim).string();
  o.gameDir = fs::absolute(o.gameDir).string();
  std::mt19937 rng(o.seed);
  long done = 0;
  int sessions = 0, faults = 0;
  std::set<int> screens, popups;
  while (done < o.frames && faults == 0) {
    int frames = int(std::min<long>(o.session, o.frames - done));
    sessions++;
    fs::path script = work / "script.txt", log = work / ("session" + std::to_string(sessions) + ".log");
    std::ofstream(script) << makeScript(rng, frames);
    std::vector<std::string> dumps;
    for (int f = 250; f <= frames; f += 250) dumps.push_back(std::to_string(f) + ":" + (work / ("d" + std::to_string(f) + ".json")).string());
    // Every other session goes straight into a level, as a player would from the map, so that
    // level play, its dialogs and its end screens get their share of the frames.
    int level = sessions % 2 == 0 ? int(rng() % 96) + 1 : 0;
    int rc = runSim(o, user, script, frames, rng() % 1000000, level, dumps, log);
    int reached = 0;
    for (int f = 250; f <= frames; f += 250) {
      fs::path d = work / ("d" + std::to_string(f) + ".json");
      if (!fs::exists(d)) continue;
      std::string json = readAll(d);
      screens.insert(fieldOf(json, "topScreen"));
      popups.insert(fieldOf(json, "popupId"));
      reached = f;
      fs::remove(d);
    }
    if (rc != 0) {
      std::printf("soak: session %d ended with %d; its script and log are in %s\n", sessions, rc, work.c_str());
      fs::copy_file(script, work / ("script" + std::to_string(sessions) + ".txt"), fs::copy_options::overwrite_existing);
      std::string tail = readAll(log);
      if (tail.size() > 4000) tail = tail.substr(tail.size() - 4000);
      std::printf("%s\n", tail.c_str());
      faults++;
    }
    faults += checkUserFolder(user);
    // A session the game ended early counts the frames it ran, as far as the dumps tell.
    done += std::max(reached, std::min(frames, 250));
    if (rc == 0) fs::remove(log);
  }
  std::string seen, dialogs;
  for (int s : screens) seen += " " + std::to_string(s);
  for (int p : popups) dialogs += " " + std::to_string(p);
  std::printf("soak: %ld frames in %d sessions, screens%s, dialogs%s: %s\n", done, sessions, seen.c_str(),
              dialogs.c_str(), faults ? "FAILED" : "every profile whole");
  if (!faults && !o.keep) fs::remove_all(work);
  return faults ? 1 : 0;
}
