// The simulator: the real game, headless and as fast as the machine goes, driven by a script.
//
// Tests, bug reports and reviews use it: a script of input events by frame, screenshots and JSON
// dumps of the game's state at chosen frames. Frame N counts loop iterations from 1, the first after
// start-up; an event for frame N reaches the platform before pollInput of iteration N, and a shot or
// dump for frame N is taken after that iteration's Flip.
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"

struct SimEvent {
  enum Kind { MOUSE, PRESS, RELEASE, KEYDOWN, KEYUP, TYPE, FOCUS_LOST, FOCUS_GAINED, CLOSE, PAD_DOWN, PAD_UP, AXIS, PAD_PLUG };
  int frame = 0;
  Kind kind = MOUSE;
  int a = 0, b = 0;  // canvas x, y; the button (1 left, 2 right); the key code; a pad's button or
                    // axis (pf::PAD_*) and the axis's value; a pad plugged in (1) or out (0)
  std::string text;  // UTF-8 as typed; the game keeps only what Latin-1 can hold
};

struct SimCapture {
  int frame = 0;
  std::string path;
};

struct SimOptions {
  std::string gameDir, userDir, scriptPath;
  bool seeded = false;
  int seed = 0;
  int frames = 100;
  int windowWidth = 0, windowHeight = 0;
  int desktopWidth = 1920, desktopHeight = 1080;
  bool modesGiven = false;
  std::vector<pf::DisplayModeSize> modes;
  std::vector<SimCapture> shots, dumps;
  std::vector<SimEvent> events;
  int level = 0;            // start this level at once, skipping intro and menus
  std::string player = "Tester";
  int difficulty = 1;       // a Difficulty: classic
  bool realtime = false;    // a real window at 50 frames per second, for a person to play
  bool framesGiven = false;
  bool resort = false;      // enter the resort at once, skipping intro and menus
  int built = -1;           // with --resort: the first N offers count as built (-1 leaves the profile)
  int money = -1;           // with --resort or --level: the player's money (-1 leaves the profile)
};

// Reads the command line; on a bad option returns false with a message saying what is wrong.
bool parseSimOptions(int argc, char** argv, SimOptions& options, std::string& error);
// The last frame a script line may name.
constexpr int MAX_SCRIPT_FRAME = 1000000000;
// Reads a script; on a bad line returns false with "line N: what is wrong". Scripts come with bug
// reports from anyone: every line is checked before the game sees it.
bool parseSimScript(const std::string& text, std::vector<SimEvent>& events, std::string& error);
// Runs the game; returns the process exit code.
int runSimulator(SimOptions& options);
// The game's state in force, as one JSON object.
std::string dumpGameState();
