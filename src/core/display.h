// Palmora display modes, window and virtual canvas.
//
// Decides once which full-screen modes the display offers and which is the best (checkvideo), opens
// the window or the full screen with its canvas (instgraphic), switches while the game runs
// (togglescreensize) and keeps the factors that turn window pixels into canvas units.
//
// The canvas is 1080 units high and 1920 wide, narrowed to 1800, 1728 or 1440 units on full-screen
// modes of other shapes. A window is 960 x 540 on desktops at most 1024 wide, else 1200 x 674, over the
// canvas of its shape (1920 x 1080 for those). Full screen covers the desktop without switching its
// mode: the mode chooses the canvas, which is scaled onto the desktop with its shape kept (bars where
// they differ); a 16:9 or 16:10 desktop gets the canvas of its own shape, which fills it.
#pragma once

constexpr int DISPLAY_MODES = 6;

extern int modeWidths[11], modeHeights[11];              // full-screen resolution of modes 1..6
extern int modeCanvasWidths[11], modeCanvasHeights[11];  // canvas units of modes 1..6
extern int modeAvailable[11];
extern int desktopWidth, desktopHeight;
extern int bestMode;
extern int screenWidth, screenHeight;  // canvas units
extern int windowPixelWidth, windowPixelHeight;  // the window, or the desktop in full screen
extern float mouseScaleX, mouseScaleY;  // picture pixels per canvas unit

void checkvideo();
void instgraphic();
void togglescreensize(int mode, int fullsc);
// The canvas width of a window's shape: 1920, 1800, 1728 or 1440, the nearest.
int canvasWidthForWindow(int w, int h);
// Takes a window that changed its size from outside: its canvas and mouse factors. Every frame.
void followWindowSize();
// The options dialog's way to full screen: the first of modes 1..5 the display offers as a window.
int firstWindowableMode();
// Between the window and full screen: the options' check box and the desktop's keys (F11, Alt+Enter).
void toggleFullscreen();
// The display state under its own names, for the simulator's dump.
struct JsonWriter;
void dumpDisplayState(JsonWriter& j);
