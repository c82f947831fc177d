// The simulator. See sim.h.
//
// [SECTION] Options and script
// [SECTION] State dump
// [SECTION] Running

#include "app/sim.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/app.h"
#include "core/display.h"
#include "core/dump.h"
#include "menus/intro.h"
#include "core/settings.h"
#include "level/level.h"
#include "level/win.h"
#include "resort/map.h"
#include "resort/resort.h"
#include "resort/story.h"
#include "player/levels.h"
#include "timemgmt/timemgmt.h"
#include "player/profile.h"
#include "effects/coins.h"
#include "effects/particles.h"
#include "effects/ripples.h"
#include "match3/board.h"
#include "match3/obstacles.h"
#include "match3/customers.h"
#include "match3/draw.h"
#include "menus/menu.h"
#include "present/texts.h"
#include "widgets/focus.h"
#include "widgets/popup.h"

// ---------------------------------------------------------------------------------------------------
// [SECTION] Options and script
// ---------------------------------------------------------------------------------------------------

namespace {

// Accepts only a string that strtol consumes to its end: "12x" fails because end stops at 'x', and
// "" fails before the call. The range check keeps the value inside int, and it also turns away
// -2147483648.
bool parseNumber(const std::string& s, int& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  long v = std::strtol(s.c_str(), &end, 10);
  if (*end != 0 || v < -2147483647L || v > 2147483647L) return false;
  out = int(v);
  return true;
}

// Splits at the first 'x': "1920x1080" gives 1920 and 1080, while "x1080" fails on its empty left
// side. Each side must lie in 1..16384.
bool parseSize(const std::string& s, int& w, int& h) {
  size_t x = s.find('x');
  return x != std::string::npos && parseNumber(s.substr(0, x), w) &&
         parseNumber(s.substr(x + 1), h) && w > 0 && h > 0 && w <= 16384 && h <= 16384;
}

// "30:shot.png" gives frame 30 and path "shot.png". The frame must be at least 1 and the path
// non-empty ("30:" fails). The comma expression stores the path only after every other check has
// passed.
bool parseCapture(const std::string& s, SimCapture& c) {
  size_t colon = s.find(':');
  return colon != std::string::npos && parseNumber(s.substr(0, colon), c.frame) && c.frame >= 1 &&
         colon + 1 < s.size() && (c.path = s.substr(colon + 1), true);
}

}  // namespace

// Every option but --realtime takes the next argument as its value. A repeated option overwrites
// the earlier value, except --shot and --dump, which pile up. The script is read only after every
// option is parsed, so where --script stands does not matter, and only the last one counts.
bool parseSimOptions(int argc, char** argv, SimOptions& o, std::string& error) {
  for (int i = 1; i < argc; i++) {
    std::string opt = argv[i];
    if (opt == "--realtime") {
      o.realtime = true;
      continue;
    }
    if (i + 1 >= argc) {
      error = "option " + opt + " needs a value";
      return false;
    }
    // Consumes the value, so the loop's own i++ moves on to the next option.
    std::string v = argv[++i];
    if (opt == "--game-dir") {
      o.gameDir = v;
    } else if (opt == "--user-dir") {
      o.userDir = v;
    } else if (opt == "--seed") {
      // The comma form stores the message and returns false in one statement.
      if (!parseNumber(v, o.seed)) return error = "--seed wants a number, not " + v, false;
      o.seeded = true;
    } else if (opt == "--frames") {
      if (!parseNumber(v, o.frames) || o.frames < 0)
        return error = "--frames wants a count, not " + v, false;
      o.framesGiven = true;
    } else if (opt == "--window") {
      if (!parseSize(v, o.windowWidth, o.windowHeight))
        return error = "--window wants WxH, not " + v, false;
    } else if (opt == "--desktop") {
      if (!parseSize(v, o.desktopWidth, o.desktopHeight))
        return error = "--desktop wants WxH, not " + v, false;
    } else if (opt == "--modes") {
      // A --modes list replaces any earlier one. modesGiven stops runSimulator from building the
      // list out of the desktop size.
      o.modesGiven = true;
      o.modes.clear();
      std::stringstream list(v);
      std::string item;
      while (std::getline(list, item, ',')) {
        pf::DisplayModeSize m;
        if (!parseSize(item, m.width, m.height))
          return error = "--modes wants WxH,WxH,..., not " + item, false;
        o.modes.push_back(m);
      }
    } else if (opt == "--level") {
      if (!parseNumber(v, o.level) || o.level < 1 || o.level > MAX_LEVELS)
        return error = "--level wants a level 1.." + std::to_string(MAX_LEVELS) + ", not " + v, false;
    } else if (opt == "--resort") {
      o.resort = v == "1";
      if (v != "0" && v != "1") return error = "--resort wants 1 or 0, not " + v, false;
    } else if (opt == "--built") {
      if (!parseNumber(v, o.built) || o.built < 0 || o.built > OFFERED_PARTS)
        return error = "--built wants a count 0.." + std::to_string(OFFERED_PARTS) + ", not " + v, false;
    } else if (opt == "--money") {
      if (!parseNumber(v, o.money) || o.money < 0) return error = "--money wants an amount, not " + v, false;
    } else if (opt == "--player") {
      // The limit counts the bytes of the argument as given, before the conversion to Latin-1.
      if (v.empty() || v.size() > 20) return error = "--player wants a name of 1 to 20 letters", false;
      o.player = pf::utf8ToLatin1(v);
    } else if (opt == "--difficulty") {
      if (!parseNumber(v, o.difficulty) || o.difficulty < DIFFICULTY_CLASSIC || o.difficulty > DIFFICULTY_ZEN)
        return error = "--difficulty wants 1, 2 or 3, not " + v, false;
    } else if (opt == "--script") {
      o.scriptPath = v;
    } else if (opt == "--shot" || opt == "--dump") {
      SimCapture c;
      if (!parseCapture(v, c)) return error = opt + " wants FRAME:FILE, not " + v, false;
      (opt == "--shot" ? o.shots : o.dumps).push_back(c);
    } else {
      error = "unknown option " + opt;
      return false;
    }
  }
  // The file is read in binary, so line ends stay as written; parseSimScript strips the '\r' of
  // each line itself.
  if (!o.scriptPath.empty()) {
    std::ifstream in(o.scriptPath, std::ios::binary);
    if (!in) return error = "cannot read the script " + o.scriptPath, false;
    std::stringstream text;
    text << in.rdbuf();
    std::string scriptError;
    if (!parseSimScript(text.str(), o.events, scriptError))
      return error = o.scriptPath + ": " + scriptError, false;
  }
  return true;
}

// Each line reads "FRAME VERB ARGS". Events are appended to events, which is not cleared, and come
// out sorted by frame. Example: "12 click 400 300" becomes MOUSE 400,300 on frame 12, PRESS left
// on 12 and RELEASE left on 13. The first bad line stops the parse and names its number.
bool parseSimScript(const std::string& text, std::vector<SimEvent>& events, std::string& error) {
  std::stringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    number++;
    // Drops the carriage return of a CRLF file, so it does not end up in the last word or in a
    // typed text.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t hash = line.find('#');
    std::string body = line;
    std::stringstream words(line);
    std::string frameWord, verb;
    words >> frameWord >> verb;
    // Skips blank lines and lines whose first word starts with '#'.
    if (frameWord.empty() || frameWord[0] == '#') continue;
    auto fail = [&](const std::string& why) {
      error = "line " + std::to_string(number) + ": " + why;
      return false;
    };
    SimEvent e;
    // A click also releases on the next frame, so the last frame must leave room for one more.
    if (!parseNumber(frameWord, e.frame) || e.frame < 1 || e.frame > MAX_SCRIPT_FRAME)
      return fail("a frame number 1.." + std::to_string(MAX_SCRIPT_FRAME) + " comes first, not " + frameWord);
    // A type event keeps the raw rest of the line, so it is handled before the '#' stripping
    // below.
    if (verb == "type") {
      // The text is the rest of the line after one space; a '#' inside it belongs to the text.
      size_t at = line.find("type") + 4;
      if (at < line.size() && line[at] == ' ') at++;
      e.kind = SimEvent::TYPE;
      e.text = line.substr(at);
      if (e.text.empty()) return fail("type wants a text");
      events.push_back(e);
      continue;
    }
    // For every other verb a '#' starts a comment: the words are read again from the part before
    // it.
    if (hash != std::string::npos) {
      body = line.substr(0, hash);
      words = std::stringstream(body);
      words >> frameWord >> verb;
    }
    std::string a, b, extra;
    // extra catches a third argument, so a verb that takes two numbers rejects anything after
    // them.
    words >> a >> b >> extra;
    // Both words must be numbers and nothing may follow them; only mouse and click use it.
    auto number2 = [&](SimEvent::Kind kind) {
      if (!parseNumber(a, e.a) || !parseNumber(b, e.b) || !extra.empty()) return false;
      e.kind = kind;
      return true;
    };
    if (verb == "mouse" || verb == "click") {
      if (!number2(SimEvent::MOUSE)) return fail(verb + " wants X Y in canvas units");
      events.push_back(e);
      // A click also moves the pointer, so the press lands at X Y. The release falls on the next
      // frame, which is why frames stop one short of the limit.
      if (verb == "click") {
        SimEvent press = e, release = e;
        press.kind = SimEvent::PRESS;
        press.a = 1;
        release.kind = SimEvent::RELEASE;
        release.a = 1;
        release.frame = e.frame + 1;
        events.push_back(press);
        events.push_back(release);
      }
    } else if (verb == "press" || verb == "release") {
      if ((a != "left" && a != "right") || !b.empty()) return fail(verb + " wants left or right");
      e.kind = verb == "press" ? SimEvent::PRESS : SimEvent::RELEASE;
      // Left is button 1 and right is 2, the numbers pollInput reads through pf::mouseHit and
      // pf::mouseDown.
      e.a = a == "left" ? 1 : 2;
      events.push_back(e);
    } else if (verb == "keydown" || verb == "keyup") {
      // A code outside 1..255, or a third word, is rejected.
      if (!parseNumber(a, e.a) || e.a <= 0 || e.a > 255 || !b.empty())
        return fail(verb + " wants a key code 1..255");
      e.kind = verb == "keydown" ? SimEvent::KEYDOWN : SimEvent::KEYUP;
      events.push_back(e);
    } else if (verb == "focus") {
      if ((a != "lost" && a != "gained") || !b.empty()) return fail("focus wants lost or gained");
      e.kind = a == "lost" ? SimEvent::FOCUS_LOST : SimEvent::FOCUS_GAINED;
      events.push_back(e);
    } else if (verb == "pad") {
      // A press on frame N and its release on N+1, as a quick thumb on a real pad.
      e.a = pf::padButtonNamed(a);
      // padButtonNamed answers a negative number for a name it does not know.
      if (e.a < 0 || !b.empty())
        return fail("pad wants a button: a, b, x, y, back, start, leftshoulder, rightshoulder, dpup, dpdown, dpleft or dpright");
      e.kind = SimEvent::PAD_DOWN;
      events.push_back(e);
      e.kind = SimEvent::PAD_UP;
      // The same button is released one frame later.
      e.frame++;
      events.push_back(e);
    } else if (verb == "axis") {
      e.a = pf::padAxisNamed(a);
      // The value must lie in the signed 16-bit range -32768..32767.
      if (e.a < 0 || !parseNumber(b, e.b) || e.b < -32768 || e.b > 32767 || !extra.empty())
        return fail("axis wants leftx or lefty and a value -32768..32767");
      e.kind = SimEvent::AXIS;
      events.push_back(e);
    } else if (verb == "controller") {
      if ((a != "connected" && a != "disconnected") || !b.empty()) return fail("controller wants connected or disconnected");
      e.kind = SimEvent::PAD_PLUG;
      e.a = a == "connected" ? 1 : 0;
      events.push_back(e);
    } else if (verb == "close") {
      // Any word after close is an error.
      if (!a.empty()) return fail("close takes nothing more");
      e.kind = SimEvent::CLOSE;
      events.push_back(e);
    } else {
      return fail(verb.empty() ? "an event word is missing" : "unknown event " + verb);
    }
  }
  // A stable sort keeps the file's order among events of the same frame, so a press written before
  // a release on one frame is still delivered first.
  std::stable_sort(events.begin(), events.end(),
                   [](const SimEvent& x, const SimEvent& y) { return x.frame < y.frame; });
  return true;
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] State dump
// ---------------------------------------------------------------------------------------------------

std::string dumpGameState() {
  // Builds one JSON object. Each subsystem adds its own fields in this order, which is also the
  // order of the keys in a dump file.
  JsonWriter j;
  j.beginObject(nullptr);
  dumpFrameState(j);
  j.field("mouseShown", pf::mouseShown() ? 1 : 0);
  dumpDisplayState(j);
  dumpSettings(j);
  j.field("language", languageInEffect());
  dumpIntro(j);
  dumpLevelState(j);
  dumpLevelPlay(j);
  dumpCoins(j);
  dumpBoardDrawing(j);
  dumpWinState(j);
  dumpPlayerState(j);
  dumpPopups(j);
  dumpFocus(j);
  dumpMenus(j);
  dumpBoard(j);
  dumpObstacles(j);
  dumpCustomers(j);
  dumpParticles(j);
  dumpRipples(j);
  dumpStory(j);
  dumpResort(j);
  dumpMap(j);
  dumpTimeManagement(j);
  j.endObject();
  return j.out;
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Running
// ---------------------------------------------------------------------------------------------------

namespace {

// The window pixel whose canvas position, as pollInput computes it, is exactly c.
int toWindowPixel(int c, float scale) {
  // Tries the pixels within 2 of the product and returns the first one that pollInput's int(p /
  // scale) maps back to c. Example at scale 1.5 and c = 1: the guess 1 reads back as 0, pixel 2
  // reads back as 1, so 2 is returned. When no pixel in the range maps to c, the guess itself
  // comes back.
  int guess = int(c * scale);
  for (int p = guess - 2; p <= guess + 2; p++)
    if (p >= 0 && int(p * 1.0 / scale) == c) return p;
  return guess;
}

// Turns one script event into the matching platform injection. Mouse positions are canvas units
// and are converted into window pixels here.
void deliver(const SimEvent& e) {
  switch (e.kind) {
    case SimEvent::MOUSE:
      pf::injectMouseMove(toWindowPixel(e.a, mouseScaleX), toWindowPixel(e.b, mouseScaleY));
      break;
    case SimEvent::PRESS: pf::injectMouseButton(e.a, true); break;
    case SimEvent::RELEASE: pf::injectMouseButton(e.a, false); break;
    case SimEvent::KEYDOWN: pf::injectKey(e.a, true); break;
    case SimEvent::KEYUP: pf::injectKey(e.a, false); break;
    case SimEvent::TYPE: pf::injectTextUtf8(e.text); break;
    case SimEvent::FOCUS_LOST: pf::injectFocus(false); break;
    case SimEvent::FOCUS_GAINED: pf::injectFocus(true); break;
    case SimEvent::CLOSE: pf::injectClose(); break;
    case SimEvent::PAD_DOWN: pf::injectPadButton(e.a, true); break;
    case SimEvent::PAD_UP: pf::injectPadButton(e.a, false); break;
    case SimEvent::AXIS: pf::injectPadAxis(e.a, e.b); break;
    case SimEvent::PAD_PLUG: pf::injectPadConnected(e.a == 1); break;
  }
}

// True only when every byte was written and the file also closed cleanly. "wb" keeps the text
// unchanged on every platform.
bool writeText(const std::string& path, const std::string& text) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  return std::fclose(f) == 0 && ok;
}

}  // namespace

// The player of a direct level start: the profile of that name, or a new one in slot 1.
static void selectSimPlayer(const SimOptions& o) {
  // Takes the first slot 1..MAX_PLAYERS whose name matches; with no match, slot 1 is reset and
  // renamed, and whatever profile it held is lost. The level is opened only when it is not open
  // yet. A negative money or built leaves the profile's own value.
  int slot = 0;
  for (int s = 1; s <= MAX_PLAYERS && !slot; s++)
    if (profiles[s].name == o.player) slot = s;
  if (!slot) {
    slot = 1;
    resetProfile(slot);
    profiles[slot].name = o.player;
  }
  currentPlayer = slot;
  profiles[slot].difficulty = o.difficulty;
  if (profiles[slot].levelOpen[o.level] < 1) profiles[slot].levelOpen[o.level] = 1;
  if (o.money >= 0) profiles[slot].money = o.money;
  // The first built entries of partList are marked PART_VALUE_LAST and the rest are set to 0. Then
  // each part p for which freePartWith gives a nonzero slot has its value copied into that slot.
  if (o.built >= 0) {
    fillPartList();
    for (int i = 1; i <= OFFERED_PARTS; i++) {
      int& part = profiles[slot].buildingParts[partList[i]];
      part = i <= o.built ? PART_VALUE_LAST : 0;
    }
    for (int p = 1; p <= OFFERED_PARTS; p++)
      if (int free = freePartWith(p)) profiles[slot].buildingParts[free] = profiles[slot].buildingParts[p];
  }
  // Profile and settings are written to the user folder before the level or resort starts.
  saveProfile(slot);
  savesettings(0);
}

// Runs in this order: drivers, game folder, user folder, display, start options, startUp, the
// optional direct start, then the frame loop with its events and captures. Returns startUp's exit
// code when the start fails, else 1 when a capture failed or the data was unusable, else 0.
int runSimulator(SimOptions& o) {
  if (!o.realtime) {
    // The last argument 0 leaves a driver that is already set in the environment in place.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
  }
  // The game opens its data through relative paths such as "data/files.txt", so the working folder
  // must be the game folder before startUp.
  if (!o.gameDir.empty() && chdir(o.gameDir.c_str()) != 0) {
    std::fprintf(stderr, "palmora-sim: cannot enter the game folder %s\n", o.gameDir.c_str());
    return 2;
  }
  if (!o.userDir.empty()) {
    pf::overrideAppDataFolder(o.userDir);
    pf::createDir(o.userDir, 1);
  }
  // Without --modes, the list starts with the desktop size and adds each entry of the game's mode
  // table that fits inside it.
  if (!o.modesGiven) {
    // A display offers its own size; a large one also the game's preferred modes.
    o.modes = {{o.desktopWidth, o.desktopHeight}};
    for (int m = 1; m <= DISPLAY_MODES; m++)
      if (modeWidths[m] <= o.desktopWidth && modeHeights[m] <= o.desktopHeight)
        o.modes.push_back({modeWidths[m], modeHeights[m]});
  }
  if (!o.realtime) pf::overrideDisplay(o.desktopWidth, o.desktopHeight, o.modes);
  startOptions.headless = !o.realtime;
  startOptions.seeded = o.seeded;
  startOptions.seed = o.seed;
  startOptions.windowWidth = o.windowWidth;
  startOptions.windowHeight = o.windowHeight;
  // A direct level or resort start has no use for the intro pages.
  startOptions.skipIntro = o.level > 0 || o.resort;
  if (o.realtime && !o.windowWidth) {
    // A person plays in a window, whatever the settings say.
    startOptions.windowWidth = 1200;
    startOptions.windowHeight = 674;
  }
  if (!startUp()) return startFailureExitCode;
  // The window rule above also holds when the loaded settings ask for full screen.
  if (o.realtime && fullscreen) togglescreensize(0, 0);
  bool started = startupError.empty();  // else the "cannot start" screen is all there is to see
  if (started && o.level > 0) {
    selectSimPlayer(o);
    // startUp clears mouseInputEnabled and pollInput reads the mouse only when it is 1, so a
    // direct start has to turn it on here.
    mouseInputEnabled = 1;
    playLevel = o.level;
    instgame();
  } else if (started && o.resort) {
    selectSimPlayer(o);
    mouseInputEnabled = 1;
    enterResort();
  }
  // Without --frames, a realtime run goes on until the game quits.
  if (o.realtime && !o.framesGiven) o.frames = 2147483647;

  size_t next = 0;
  int failures = 0;
  for (int frame = 1; frame <= o.frames; frame++) {
    while (next < o.events.size() && o.events[next].frame <= frame) deliver(o.events[next++]);
    mainLoopIteration();
    if (frame == 1) {
      // The line is flushed at once, so a reader on a pipe sees it when it happens.
      pf::print("first frame presented");  // start-up benchmarks time the road to this line
      std::fflush(stdout);
    }
    // Captures are taken after the frame has been presented; several of them may share a frame,
    // and each failure is counted.
    for (const SimCapture& c : o.shots)
      if (c.frame == frame && !pf::saveCanvasPng(c.path)) {
        std::fprintf(stderr, "palmora-sim: cannot write %s\n", c.path.c_str());
        failures++;
      }
    for (const SimCapture& c : o.dumps)
      if (c.frame == frame && !writeText(c.path, dumpGameState() + "\n")) {
        std::fprintf(stderr, "palmora-sim: cannot write %s\n", c.path.c_str());
        failures++;
      }
    // After a quit, the captures of later frames are neither written nor counted as failures.
    if (quitRequested == 1) break;
  }
  pf::shutdown();
  // Exit code 1 when a capture could not be written or the data was unusable, else 0.
  return failures || !startupError.empty() ? 1 : 0;
}
