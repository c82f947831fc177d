// Window, display and start-up of the platform layer.
//
// The window is created once and then only resized or switched to full screen. Every draw lands in
// the compositor's canvas (raster.cpp), which flip() copies to the window's surface once per frame;
// where SDL offers an accelerated renderer, the draws go to it instead (gpu.cpp).
// Canvas units are mapped to window pixels here; the mapping follows the window's size at one scale
// on both axes, so a window of another shape than the canvas shows it centred between black bars.
//
// [SECTION] Start and end
// [SECTION] Display probing and stand-ins
// [SECTION] Window
// [SECTION] Operating-system stand-ins: icon, minimise, single instance, user folder

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <malloc.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/internal.h"

namespace pf {

WindowState win;

namespace {
struct DisplayOverride {
  bool active = false;
  int desktopWidth = 0, desktopHeight = 0;
  std::vector<DisplayModeSize> modes;
};
DisplayOverride display;
std::string appDataOverride;
bool appDataOverridden = false;

// The largest picture of the canvas's shape that fits the window, centred. A window within two
// pixels of the canvas's shape is filled exactly: the stretch is invisible and keeps the mouse
// factors of the windowed sizes whole.
void fitPicture(int w, int h) {
  float s = std::min(float(w) / float(win.canvasWidth), float(h) / float(win.canvasHeight));
  int pw = std::min(w, int(std::lround(win.canvasWidth * s)));
  int ph = std::min(h, int(std::lround(win.canvasHeight * s)));
  if (w - pw <= 2 && h - ph <= 2) {
    pw = w;
    ph = h;
  }
  pw = std::max(pw, 1);
  ph = std::max(ph, 1);
  win.pictureX = (w - pw) / 2;
  win.pictureY = (h - ph) / 2;
  win.scaleX = float(pw) / float(win.canvasWidth);
  win.scaleY = float(ph) / float(win.canvasHeight);
  ensureCanvas(pw, ph);
}

void refreshScale() {
  if (!win.window) return;
  int w = 0, h = 0;
  // The accelerated renderer draws into a target of the picture's size, which is what it would
  // report as its output: the window itself is asked instead.
  if (gpuActive())
    SDL_GetWindowSizeInPixels(win.window, &w, &h);
  else if (!win.renderer || SDL_GetRendererOutputSize(win.renderer, &w, &h) != 0 || w <= 0 || h <= 0)
    SDL_GetWindowSize(win.window, &w, &h);
  win.pixelWidth = w;
  win.pixelHeight = h;
  if (win.canvasWidth <= 0) win.canvasWidth = w;
  if (win.canvasHeight <= 0) win.canvasHeight = h;
  fitPicture(w, h);
}
// Without a display SDL falls back to drivers that draw into nothing: the game would run unseen and
// hold the user folder's lock. They are only right when someone asked for them by name.
bool displayDriverFits() {
  const char* driver = SDL_GetCurrentVideoDriver();
  std::string name = driver ? driver : "";
  if (name != "offscreen" && name != "dummy") return true;
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  std::string list = asked ? asked : "";
  for (size_t at = 0; at <= list.size();) {
    size_t comma = list.find(',', at);
    if (comma == std::string::npos) comma = list.size();
    if (SDL_strcasecmp(list.substr(at, comma - at).c_str(), name.c_str()) == 0) return true;
    at = comma + 1;
  }
  const char* x = std::getenv("DISPLAY");
  std::string why = x && *x ? std::string("the X display ") + x + " does not answer" : "DISPLAY is not set";
  win.error = "no display to open a window on (" + why + " and no Wayland session was found)";
  return false;
}
}  // namespace

// ---------------------------------------------------------------------------------------------------
// [SECTION] Start and end
// ---------------------------------------------------------------------------------------------------

// Starts SDL's video, events and timers, and the audio device unless headless.
bool init() {
  if (win.initialised) return true;
  // Decoded pictures are large and come and go with the screens: keep them in pages of their own,
  // so that a picture let go is memory given back, not a hole in the heap that stays resident.
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // The window surface is a plain shared-memory image; a GL texture behind it costs more than it
  // saves when GL itself is drawn in software.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (!win.headless) startRendererProbe();
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
    win.error = std::string("SDL could not start: ") + SDL_GetError();
    return false;
  }
  if (win.needsDisplay && !displayDriverFits()) {
    SDL_Quit();
    return false;
  }
  win.initialised = true;
  initPads();
  resetClock();
  if (!win.headless) openAudioDevice();
  return true;
}

// Closes everything SDL holds; images still referenced afterwards free only their pixels.
void shutdown() {
  if (!win.initialised) return;
  PacingStats p = pacingStats();
  if (p.waits > 0)
    print("frame pacing: " + std::to_string(p.waits) + " waits, " + std::to_string(p.late) +
          " woke more than 2 ms late (latest " + std::to_string(p.worstLateUs / 1000) + " ms)");
  closeAudioDevice();
  closePads();
  if (gpuActive()) {
    gpuClose();
    win.renderer = nullptr;
  }
  if (win.renderer) SDL_DestroyRenderer(win.renderer);
  if (win.window) SDL_DestroyWindow(win.window);
  win.renderer = nullptr;
  win.window = nullptr;
  SDL_Quit();
  win.initialised = false;
}

void setHeadless(bool on) { win.headless = on; }
void requireDisplay(bool on) { win.needsDisplay = on; }
void presentWhenHeadless(bool on) { win.presentHeadless = on; }
bool isHeadless() { return win.headless; }

bool openHeadless(int windowW, int windowH, int canvasW, int canvasH) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setHeadless(true);
  if (!init()) return false;
  if (!graphics(windowW, windowH, 0, 60, 0)) return false;
  setVirtualResolution(canvasW, canvasH);
  return true;
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Display probing and stand-ins
// ---------------------------------------------------------------------------------------------------

void overrideDisplay(int desktopW, int desktopH, const std::vector<DisplayModeSize>& modes) {
  display.active = desktopW > 0 && desktopH > 0;
  display.desktopWidth = desktopW;
  display.desktopHeight = desktopH;
  display.modes = modes;
}

// Full screen covers the desktop and shows the canvas scaled on it, so a mode is to be had when the
// display lists it or when it is no larger than the desktop. A window (depth 0) likewise.
bool graphicsModeExists(int width, int height, int depth, int hz) {
  (void)hz;
  if (width <= 0 || height <= 0) return false;
  if (display.active) {
    for (const DisplayModeSize& m : display.modes)
      if (m.width == width && m.height == height) return true;
    return width <= display.desktopWidth && height <= display.desktopHeight;
  }
  if (!win.initialised && !init()) return false;
  int n = SDL_GetNumDisplayModes(0);
  for (int i = 0; i < n; i++) {
    SDL_DisplayMode m;
    if (SDL_GetDisplayMode(0, i, &m) == 0 && m.w == width && m.h == height) {
      if (depth == 32 && SDL_BITSPERPIXEL(m.format) < 24) continue;
      return true;
    }
  }
  SDL_DisplayMode desk;
  return SDL_GetDesktopDisplayMode(0, &desk) == 0 && width <= desk.w && height <= desk.h;
}

int desktopWidth() {
  if (display.active) return display.desktopWidth;
  SDL_DisplayMode m;
  if (!win.initialised && !init()) return 0;
  return SDL_GetDesktopDisplayMode(0, &m) == 0 ? m.w : 0;
}

int desktopHeight() {
  if (display.active) return display.desktopHeight;
  SDL_DisplayMode m;
  if (!win.initialised && !init()) return 0;
  return SDL_GetDesktopDisplayMode(0, &m) == 0 ? m.h : 0;
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Window
// ---------------------------------------------------------------------------------------------------

// Opens the window once, then resizes it or switches it between window and full screen. Full screen
// covers the desktop at the desktop's own mode: switching the display's mode is unreliable on Linux
// desktops (many offer only their own), and the canvas is scaled onto whatever size the window has.
// The canvas returns to width x height; the game sets a virtual resolution afterwards where it wants.
bool graphics(int width, int height, int depth, int hz, int flags) {
  (void)hz;
  (void)flags;
  if (!win.initialised && !init()) return false;
  if (width <= 0 || height <= 0) {
    win.error = "bad window size";
    return false;
  }
  int windowW = width, windowH = height;
  if (depth == 32) {
    int dw = desktopWidth(), dh = desktopHeight();
    if (dw > 0 && dh > 0) {
      windowW = dw;
      windowH = dh;
    }
  }
  // A stand-in display has no real screen: its "full screen" is a window of the desktop's size.
  bool realFullscreen = depth == 32 && !display.active && !win.headless;
  if (!win.window) {
    Uint32 wflags = SDL_WINDOW_SHOWN;
    if (realFullscreen) wflags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // A player may make the window larger (or a handheld's session makes it its screen's size): the
    // game follows with the canvas of the new shape.
    if (!win.headless) wflags |= SDL_WINDOW_RESIZABLE;
    win.window = SDL_CreateWindow(win.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  windowW, windowH, wflags);
    if (!win.window && realFullscreen) {
      print("full screen " + std::to_string(windowW) + "x" + std::to_string(windowH) +
            " failed, opening a window: " + SDL_GetError());
      realFullscreen = false;
      windowW = width;
      windowH = height;
      win.window = SDL_CreateWindow(win.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                    SDL_WINDOWPOS_CENTERED, windowW, windowH, SDL_WINDOW_SHOWN);
    }
    if (!win.window) {
      win.error = SDL_GetError();
      print("window failed: " + win.error);
      return false;
    }
    // A real window shows the canvas through its own surface: one copy per frame, which beats an
    // OpenGL upload on machines whose GL is itself drawn in software. Headless keeps a software
    // renderer, which benchmarks use to compare with raw SDL drawing.
    // The accelerated renderer, where a graphics card draws it or it is asked for, draws everything
    // instead (gpu.cpp); vertical sync paces a real window only.
    if (gpuWanted(win.headless) && gpuOpen(win.window, !win.headless, gpuInsisted()))
      win.renderer = gpuRenderer();
    if (win.headless && !win.renderer) win.renderer = SDL_CreateRenderer(win.window, -1, SDL_RENDERER_SOFTWARE);
    if (win.headless && !win.renderer) {
      win.error = SDL_GetError();
      print("renderer failed: " + win.error);
      SDL_DestroyWindow(win.window);
      win.window = nullptr;
      return false;
    }
    win.software = !gpuActive();
    SDL_StartTextInput();
  } else {
    if (realFullscreen) {
      // Without a window manager (a bare X server, some kiosks) nobody honours the full-screen
      // request and the window would keep its windowed size while the game draws for the whole
      // desktop; covering the desktop first makes both cases end up the same.
      SDL_SetWindowPosition(win.window, 0, 0);
      SDL_SetWindowSize(win.window, windowW, windowH);
      SDL_SetWindowFullscreen(win.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
      SDL_SetWindowFullscreen(win.window, 0);
      SDL_SetWindowSize(win.window, windowW, windowH);
      SDL_SetWindowPosition(win.window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    SDL_PumpEvents();
  }
  win.canvasWidth = width;
  win.canvasHeight = height;
  refreshScale();
  // The output may still report the old size right after a switch; the size asked for is what the
  // window will have, and what the game's mouse arithmetic assumes.
  if (win.pixelWidth != windowW || win.pixelHeight != windowH) {
    win.pixelWidth = windowW;
    win.pixelHeight = windowH;
    fitPicture(windowW, windowH);
  }
  setViewport(0, 0, width, height);
  return true;
}

void setVirtualResolution(int width, int height) {
  if (width <= 0 || height <= 0) return;
  win.canvasWidth = width;
  win.canvasHeight = height;
  refreshScale();
  setViewport(0, 0, width, height);
}

int windowWidth() { return win.pixelWidth; }
int windowHeight() { return win.pixelHeight; }
int pictureWidth() { return canvas.w; }
int pictureHeight() { return canvas.h; }
int virtualWidth() { return win.canvasWidth; }
int virtualHeight() { return win.canvasHeight; }

// Clears the whole canvas, whatever the clip rectangle, and keeps the clip for later draws.
void cls() {
  if (!win.window || !win.drawing || windowAsleep()) return;
  refreshScale();
  if (gpuActive())
    beginFrame();
  else
    beginComposedFrame();
}

// Where the canvas goes on the window's surface: centred, with black bars where the window is of
// another shape. Headless on the dummy driver nobody looks: the canvas itself is the picture, and
// there is no target. Headless on a real display (benchmarks, comparisons under Xvfb) the copy is
// part of the frame and is made.
struct SurfaceTarget {
  SDL_Surface* surface = nullptr;
  int ox = 0, oy = 0, w = 0, h = 0;  // the picture's corner on the surface and the part that fits
  bool direct = false;               // the surface holds the canvas's own pixel format
};

static bool openSurfaceTarget(SurfaceTarget& t) {
  t = SurfaceTarget();
  if (win.headless && !win.presentHeadless) return true;
  t.surface = SDL_GetWindowSurface(win.window);
  if (!t.surface) {
    win.error = SDL_GetError();
    return false;
  }
  t.ox = std::clamp(win.pictureX, 0, t.surface->w);
  t.oy = std::clamp(win.pictureY, 0, t.surface->h);
  t.w = std::max(0, std::min(t.surface->w - t.ox, canvas.w));
  t.h = std::max(0, std::min(t.surface->h - t.oy, canvas.h));
  t.direct = t.surface->format->format == SDL_PIXELFORMAT_ARGB8888 ||
             t.surface->format->format == SDL_PIXELFORMAT_RGB888;
  return true;
}

// The canvas rectangle r, cut to what fits, as surface pixels; empty when nothing fits.
static SDL_Rect fittedPart(const SurfaceTarget& t, const SDL_Rect& r) {
  int x0 = std::clamp(r.x, 0, t.w), y0 = std::clamp(r.y, 0, t.h);
  int x1 = std::clamp(r.x + r.w, 0, t.w), y1 = std::clamp(r.y + r.h, 0, t.h);
  return SDL_Rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// Copies canvas rectangle r to the surface. Parts of one frame may be copied on several drawing
// threads at once: they never overlap, and the surface is locked round the whole frame.
static void copyToSurface(const SurfaceTarget& t, const SDL_Rect& canvasRect) {
  SDL_Rect r = fittedPart(t, canvasRect);
  if (!t.surface || r.w <= 0 || r.h <= 0) return;
  SDL_Surface* surface = t.surface;
  char* origin = static_cast<char*>(surface->pixels) + size_t(t.oy + r.y) * surface->pitch +
                 size_t(t.ox + r.x) * surface->format->BytesPerPixel;
  const uint32_t* from = &canvas.px[size_t(r.y) * canvas.w + r.x];
  if (t.direct) {
    for (int y = 0; y < r.h; y++)
      std::memcpy(origin + size_t(y) * surface->pitch, from + size_t(y) * canvas.w, size_t(r.w) * 4);
  } else {
    SDL_ConvertPixels(r.w, r.h, SDL_PIXELFORMAT_ARGB8888, from, canvas.w * 4, surface->format->format, origin,
                      surface->pitch);
  }
}

// Hands the finished canvas to the window: only the rectangles that changed when rects is given,
// the whole picture and its bars otherwise. `copied`: the drawing threads already put the drawn
// parts on the surface as they finished them.
static bool presentCanvas(const SurfaceTarget& t, const std::vector<SDL_Rect>* rects, bool copied) {
  if (!t.surface) return true;
  SDL_Surface* surface = t.surface;
  std::vector<SDL_Rect> parts;
  if (rects) {
    for (const SDL_Rect& r : *rects) {
      SDL_Rect part = fittedPart(t, r);
      if (part.w > 0 && part.h > 0) parts.push_back(part);
    }
    if (parts.empty()) return true;
  } else {
    // The bars only: the picture between them may be on the surface already.
    SDL_Rect bars[4] = {{0, 0, surface->w, t.oy},
                        {0, t.oy + t.h, surface->w, surface->h - t.oy - t.h},
                        {0, t.oy, t.ox, t.h},
                        {t.ox + t.w, t.oy, surface->w - t.ox - t.w, t.h}};
    for (SDL_Rect& bar : bars)
      if (bar.w > 0 && bar.h > 0) SDL_FillRect(surface, &bar, SDL_MapRGB(surface->format, 0, 0, 0));
    parts.push_back({0, 0, t.w, t.h});
  }
  if (!copied) {
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    for (const SDL_Rect& r : parts) copyToSurface(t, r);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  }
  int failed;
  if (rects) {
    for (SDL_Rect& r : parts) {
      r.x += t.ox;
      r.y += t.oy;
    }
    failed = SDL_UpdateWindowSurfaceRects(win.window, parts.data(), int(parts.size()));
  } else {
    failed = SDL_UpdateWindowSurface(win.window);
  }
  if (failed != 0) {
    win.error = SDL_GetError();
    return false;
  }
  return true;
}

// Presents the frame, advances a device-less mixer and reads the window's events.
bool flip(int sync) {
  (void)sync;  // the 50 Hz frame timer paces the game; the accelerated path adds vertical sync
  static Uint64 lastFlip = 0;
  if (!win.window) {
    win.error = "no window to present";
    return false;
  }
  bool ok = true;
  if (win.drawing && !canvas.px.empty() && !windowAsleep()) {
    if (gpuActive()) {
      if (!frameRepeatsLast() || win.forcePresent) {
        ok = gpuPresent();
        win.presents++;
        win.forcePresent = false;
      }
      endFrame();
    } else {
      // The drawing threads copy each band to the window as they finish it, from their cache.
      SurfaceTarget target;
      ok = openSurfaceTarget(target);
      bool locked = target.surface && SDL_MUSTLOCK(target.surface);
      if (locked) SDL_LockSurface(target.surface);
      FrameChange change =
          finishComposedFrame(target.surface ? [&](const SDL_Rect& r) { copyToSurface(target, r); }
                                             : std::function<void(const SDL_Rect&)>());
      if (locked) SDL_UnlockSurface(target.surface);
      if (ok && (change.any || win.forcePresent)) {
        // A forced present hands over the whole picture, not only the parts this frame drew.
        bool whole = change.whole || win.forcePresent;
        ok = presentCanvas(target, whole ? nullptr : &change.rects, change.handedOver && !win.forcePresent);
        win.presents++;
        win.forcePresent = false;
      }
      endComposedFrame();
    }
  }
  feedStreams();
  // Every few seconds, hand the heap's free pages back: screens free many small pictures at once.
  static int framesSinceTrim = 0;
  if (++framesSinceTrim >= 250) {
    framesSinceTrim = 0;
    malloc_trim(0);
  }
  if (win.headless) {
    advanceAudioWithoutDevice(20);
  } else if (!audioDeviceOpen()) {
    Uint64 now = SDL_GetTicks64();
    if (lastFlip) advanceAudioWithoutDevice(int(now - lastFlip));
    lastFlip = now;
  }
  startInputFrame();
  pumpEvents();
  return ok;
}

std::string lastError() { return win.error; }

void appTitle(const std::string& title) {
  win.title = title;
  if (win.window) SDL_SetWindowTitle(win.window, title.c_str());
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Operating-system stand-ins: icon, minimise, single instance, user folder
// ---------------------------------------------------------------------------------------------------

bool decodePngMemory(const unsigned char* data, size_t size, std::vector<uint32_t>& pixels, int& w,
                     int& h);

// Reads the first image of a Windows icon file: PNG-compressed or a 32-bit uncompressed bitmap.
void setWindowIcon(const std::string& icoPath) {
  if (!win.window) return;
  FILE* f = openForReading(icoPath);
  if (!f) return;
  std::vector<unsigned char> bytes;
  unsigned char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0 && bytes.size() < (32u << 20))
    bytes.insert(bytes.end(), buf, buf + n);
  std::fclose(f);
  auto u16 = [&](size_t o) { return o + 2 <= bytes.size() ? bytes[o] | bytes[o + 1] << 8 : 0; };
  auto u32 = [&](size_t o) {
    return o + 4 <= bytes.size() ? uint32_t(bytes[o] | bytes[o + 1] << 8 | bytes[o + 2] << 16 |
                                            uint32_t(bytes[o + 3]) << 24)
                                 : 0u;
  };
  if (bytes.size() < 22 || u16(0) != 0 || u16(2) != 1 || u16(4) < 1) {
    print("icon file is not an icon: " + icoPath);
    return;
  }
  size_t size = u32(6 + 8), offset = u32(6 + 12);
  if (offset >= bytes.size() || size > bytes.size() - offset) {
    print("icon file is truncated: " + icoPath);
    return;
  }
  const unsigned char* img = bytes.data() + offset;
  std::vector<uint32_t> pixels;
  int w = 0, h = 0;
  if (size >= 8 && std::memcmp(img, "\x89PNG", 4) == 0) {
    if (!decodePngMemory(img, size, pixels, w, h)) return;
  } else {
    int bw = int(u32(offset + 4)), bh = int(u32(offset + 8)) / 2, bpp = u16(offset + 14);
    size_t header = u32(offset);
    if (bpp != 32 || bw <= 0 || bh <= 0 || bw > 512 || bh > 512 ||
        header + size_t(bw) * bh * 4 > size) {
      print("icon format not supported: " + icoPath);
      return;
    }
    w = bw;
    h = bh;
    pixels.resize(size_t(w) * h);
    for (int y = 0; y < h; y++)  // bitmaps are stored bottom row first
      std::memcpy(&pixels[size_t(h - 1 - y) * w], img + header + size_t(y) * w * 4, size_t(w) * 4);
  }
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), w, h, 32, w * 4,
                                                      SDL_PIXELFORMAT_ARGB8888);
  if (!s) return;
  SDL_SetWindowIcon(win.window, s);
  SDL_FreeSurface(s);
}

void minimizeWindow() {
  if (win.window && !win.headless) SDL_MinimizeWindow(win.window);
}

// An exclusive lock on a file inside the folder the game writes to: whatever runtime folder or
// environment each process has, two games on one user folder never run at once, and the kernel drops
// the lock when its holder ends, crashed or not, so the next start is never blocked.
bool singleInstance(const std::string& folder) {
  std::string path = nativePath(folder);
  if (!path.empty() && path.back() != '/') path += '/';
  path += "palmora.lock";
  // A lock is held per open file: this process asking again (a test starting the game anew) must not
  // find itself in the way.
  static std::vector<std::string> held;
  if (std::find(held.begin(), held.end(), path) != held.end()) return true;
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
  if (fd < 0) fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);  // a read-only folder
  if (fd < 0) {
    print("single-instance lock unavailable: " + path);
    return true;  // better two games than none
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    bool taken = errno == EWOULDBLOCK;
    close(fd);
    if (!taken) print("single-instance lock unavailable: " + path);
    return !taken;
  }
  held.push_back(path);
  return true;  // fd stays open for the life of the process
}

void overrideAppDataFolder(const std::string& path) {
  appDataOverride = path;
  appDataOverridden = !path.empty();
}

std::string messagesLocale() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value && value[0]) return value;
  }
  return "";
}

std::string appDataFolder() {
  if (appDataOverridden) return appDataOverride;
  const char* data = std::getenv("XDG_DATA_HOME");
  if (data && data[0] == '/') return data;
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return std::string(home) + "/.local/share";
  return "";
}

}  // namespace pf
