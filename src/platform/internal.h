// Shared state of the platform layer's own files; nothing outside src/platform includes this.
#pragma once

#include <SDL.h>

#include "platform/platform.h"

namespace pf {

// The window, its renderer and the mapping from canvas units to window pixels.
struct WindowState {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  bool initialised = false;
  bool headless = false;
  bool software = false;
  int pixelWidth = 0, pixelHeight = 0;    // window size in pixels
  int canvasWidth = 0, canvasHeight = 0;  // virtual resolution in units
  float scaleX = 1, scaleY = 1;           // window pixels per canvas unit
  std::string title = "Palmora";
  std::string error;
  bool drawing = true;  // off only while benchmarks time the game's logic
};
extern WindowState win;

// Audio (audio.cpp): the device is opened by init() unless headless; without one, flip() advances
// the mix by one frame's worth of samples so channels still start, run and finish.
bool openAudioDevice();
void closeAudioDevice();
void advanceAudioWithoutDevice(int milliseconds);

// Time (util.cpp): the virtual clock of headless mode, in milliseconds since init.
void resetClock();

}  // namespace pf
