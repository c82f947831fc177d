// Display modes, window and virtual canvas. See display.h.

#include "core/display.h"

#include <cmath>

#include "core/dump.h"
#include "core/frame.h"
#include "core/settings.h"
#include "platform/platform.h"

// Modes in order of preference; 1 and 6 draw on their own resolution, the rest on a virtual canvas.
int modeWidths[11] = {0, 1920, 1366, 1280, 1440, 1024, 1024};
int modeHeights[11] = {0, 1080, 768, 768, 900, 768, 600};
int modeCanvasWidths[11] = {0, 1920, 1920, 1800, 1728, 1440, 1024};
int modeCanvasHeights[11] = {0, 1080, 1080, 1080, 1080, 1080, 600};
int modeAvailable[11];
int desktopWidth = 0, desktopHeight = 0;
int bestMode = 6;
int screenWidth = 1920, screenHeight = 1080;
int windowPixelWidth = 0, windowPixelHeight = 0;
float mouseScaleX = 1, mouseScaleY = 1;

// What the dump writes of the display.
static const StateField DISPLAY_FIELDS[] = {
    {"modeWidths", modeWidths, 1, DISPLAY_MODES},
    {"modeHeights", modeHeights, 1, DISPLAY_MODES},
    {"modeCanvasWidths", modeCanvasWidths, 1, DISPLAY_MODES},
    {"modeCanvasHeights", modeCanvasHeights, 1, DISPLAY_MODES},
    {"modeAvailable", modeAvailable, 1, DISPLAY_MODES},
    {"desktopWidth", desktopWidth},
    {"desktopHeight", desktopHeight},
    {"bestMode", bestMode},
    {"screenWidth", screenWidth},
    {"screenHeight", screenHeight},
    {"windowPixelWidth", windowPixelWidth},
    {"windowPixelHeight", windowPixelHeight},
    {"mouseScaleX", mouseScaleX},
    {"mouseScaleY", mouseScaleY},
};

namespace {
int clampMode(int mode) { return mode < 1 ? 1 : mode > DISPLAY_MODES ? DISPLAY_MODES : mode; }

// Sizes, canvas and mouse factors after the display was (re)opened. The mouse factors follow the
// picture the platform really shows: full screen covers the desktop, and a canvas of another shape
// than the window sits between bars at one scale.
void takeDisplay(int canvasW, int canvasH) {
  windowPixelWidth = pf::windowWidth();
  windowPixelHeight = pf::windowHeight();
  screenWidth = canvasW;
  screenHeight = canvasH;
  int pictureW = pf::pictureWidth() > 0 ? pf::pictureWidth() : windowPixelWidth;
  int pictureH = pf::pictureHeight() > 0 ? pf::pictureHeight() : windowPixelHeight;
  mouseScaleX = (pictureW * 1000 / screenWidth) * 0.001f;
  mouseScaleY = (pictureH * 1000 / screenHeight) * 0.001f;
  if (mouseScaleX <= 0) mouseScaleX = 0.001f;
  if (mouseScaleY <= 0) mouseScaleY = 0.001f;
  pf::setWindowIcon("icon.ico");
}

}  // namespace

// The canvas width of the window's shape, among those the layouts know: 1920 (16:9), 1800 (5:3),
// 1728 (16:10) and 1440 (4:3), whichever is nearest, so a window of a handheld's 1280 x 800 is filled.
int canvasWidthForWindow(int w, int h) {
  if (w <= 0 || h <= 0) return 1920;
  const int widths[4] = {1920, 1800, 1728, 1440};
  int best = 1920;
  double bestDiff = 1e9;
  for (int cw : widths) {
    double diff = std::fabs(double(w) / h - double(cw) / 1080.0);
    if (diff < bestDiff - 1e-9) best = cw, bestDiff = diff;
  }
  return best;
}

namespace {

void openWindowed() {
  int w = desktopWidth <= 1024 ? 960 : 1200, h = desktopWidth <= 1024 ? 540 : 674;
  if (startOptions.windowWidth > 0 && startOptions.windowHeight > 0) {
    w = startOptions.windowWidth;
    h = startOptions.windowHeight;
  }
  pf::graphics(w, h, 0, 60, 0);
  const int canvasW = canvasWidthForWindow(pf::windowWidth(), pf::windowHeight());
  pf::setVirtualResolution(canvasW, 1080);
  takeDisplay(canvasW, 1080);
}

void openFullscreen(int mode) {
  mode = clampMode(mode);
  pf::graphics(modeWidths[mode], modeHeights[mode], 32, 60, 0);
  if (mode >= 2 && mode <= 5) pf::setVirtualResolution(modeCanvasWidths[mode], modeCanvasHeights[mode]);
  takeDisplay(modeCanvasWidths[mode], modeCanvasHeights[mode]);
}
}  // namespace

// Which full-screen modes the display offers, after the aspect rules, and the best of them. Full
// screen covers the desktop and scales the canvas, so a mode the display does not list still counts
// when it fits the desktop; mode 6 is left for displays smaller than every other mode.
void checkvideo() {
  currentRoutine = "checkvideo()";
  desktopWidth = pf::desktopWidth();
  desktopHeight = pf::desktopHeight();
  int aspect = desktopWidth > 0 ? desktopHeight * 1000 / desktopWidth : 1;
  for (int m = 1; m <= DISPLAY_MODES; m++)
    modeAvailable[m] = pf::graphicsModeExists(modeWidths[m], modeHeights[m], 32, 0) ? 1 : 0;
  if (aspect >= 750) modeAvailable[1] = modeAvailable[2] = modeAvailable[3] = modeAvailable[4] = 0;
  if (aspect == 600) modeAvailable[1] = modeAvailable[2] = modeAvailable[4] = 0;
  // Full screen covers the desktop and scales the canvas, so the canvas of the desktop's own shape
  // serves a desktop smaller than its mode too (a handheld's 1280 x 720 or 1280 x 800) and fills it.
  const bool roomy = desktopWidth >= 1024 && desktopHeight >= 600;
  if (roomy && (aspect == 562 || aspect == 563) && !modeAvailable[1] && !modeAvailable[2]) modeAvailable[1] = 1;
  if (roomy && aspect == 625) {
    modeAvailable[4] = 1;
    modeAvailable[1] = modeAvailable[2] = modeAvailable[3] = 0;
  }
  bestMode = 6;
  for (int m = 5; m >= 1; m--)
    if (modeAvailable[m]) bestMode = m;
}

// Opens the display the settings ask for, never a larger mode than the display allows.
void instgraphic() {
  currentRoutine = "instgraphic()";
  if (displayMode < bestMode) displayMode = bestMode;
  if (displayMode > DISPLAY_MODES) displayMode = DISPLAY_MODES;
  if (fullscreen != 0)
    openFullscreen(displayMode);
  else
    openWindowed();
}

// Switches between window and full screen or between modes; asking for the state in force changes
// nothing and saves nothing.
void togglescreensize(int mode, int fullsc) {
  currentRoutine = "togglescreensize(mode: " + std::to_string(mode) + ",fullsc: " + std::to_string(fullsc) + ")";
  if (fullsc == 0 && fullscreen == 1) {
    openWindowed();
    fullscreen = 0;
  } else if ((fullsc == 1 && fullscreen == 0) || mode != displayMode) {
    if (mode < bestMode) mode = bestMode;
    mode = clampMode(mode);
    openFullscreen(mode);
    displayMode = mode;
    fullscreen = 1;
  } else {
    return;
  }
  savesettings(0);
}

// A window the desktop resized (a handheld's session makes every window its screen's size, a player
// maximises it): the canvas takes the new shape and the mouse its new factors.
void followWindowSize() {
  if (pf::windowWidth() == windowPixelWidth && pf::windowHeight() == windowPixelHeight) return;
  if (pf::windowWidth() <= 0 || pf::windowHeight() <= 0) return;
  int canvasW = screenWidth;
  if (fullscreen == 0) {
    canvasW = canvasWidthForWindow(pf::windowWidth(), pf::windowHeight());
    pf::setVirtualResolution(canvasW, 1080);
  }
  takeDisplay(canvasW, screenHeight);
}

int firstWindowableMode() {
  for (int m = 1; m <= 5; m++)
    if (pf::graphicsModeExists(modeWidths[m], modeHeights[m], 0, 0)) return m;
  return 0;
}

void toggleFullscreen() {
  // A settings file may hold any number here; everything but 0 opened the full screen.
  if (fullscreen != 0) {
    fullscreen = 1;
    togglescreensize(0, 0);
  } else {
    togglescreensize(firstWindowableMode(), 1);
  }
}

void dumpDisplayState(JsonWriter& j) { j.fields(DISPLAY_FIELDS); }
