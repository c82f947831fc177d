// Shared state of the platform layer's own files; nothing outside src/platform includes this.
#pragma once

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "platform/platform.h"

namespace pf {

// Opens a regular file for reading without waiting on it; null for anything else (files.cpp).
FILE* openForReading(const std::string& path);

// The window and the mapping from canvas units to window pixels; the renderer exists headless only.
struct WindowState {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  bool initialised = false;
  bool headless = false;
  bool software = false;
  int pixelWidth = 0, pixelHeight = 0;    // window size in pixels
  int canvasWidth = 0, canvasHeight = 0;  // virtual resolution in units
  float scaleX = 1, scaleY = 1;           // window pixels per canvas unit
  // The canvas keeps its shape: it is shown as a picture of the compositor's size at this offset in
  // the window, with black bars around it when the window has another shape.
  int pictureX = 0, pictureY = 0;
  std::string title = "Palmora";
  std::string error;
  bool drawing = true;  // off only while benchmarks time the game's logic
  bool presentHeadless = false;
  bool needsDisplay = false;  // the game proper: refuse drivers that show nothing (requireDisplay)
  bool minimised = false, focused = true;
  bool forcePresent = true;  // the window may have lost its picture: present even a repeated frame
  unsigned presents = 0;     // frames handed to the window  // benchmarks: headless frames still reach the window surface
};
extern WindowState win;

// The canvas's pixels, in memory of their own that asks for huge pages (see assign in raster.cpp).
// Reads like the vector it stands for.
struct CanvasPixels {
  struct Free {
    void operator()(uint32_t* p) const { std::free(p); }
  };
  std::unique_ptr<uint32_t[], Free> own;
  size_t count = 0;

  CanvasPixels() = default;
  CanvasPixels(const CanvasPixels&) = delete;
  CanvasPixels& operator=(const CanvasPixels&) = delete;
  uint32_t& operator[](size_t i) { return own[i]; }
  const uint32_t& operator[](size_t i) const { return own[i]; }
  uint32_t* data() { return own.get(); }
  const uint32_t* data() const { return own.get(); }
  uint32_t* begin() { return own.get(); }
  uint32_t* end() { return own.get() + count; }
  size_t size() const { return count; }
  bool empty() const { return count == 0; }
  void assign(size_t n, uint32_t value);  // every pixel the value (raster.cpp)
  CanvasPixels& operator=(const std::vector<uint32_t>& from) {
    if (from.size() != count || count == 0) assign(from.size(), 0);
    std::copy(from.begin(), from.end(), own.get());
    return *this;
  }
  operator std::vector<uint32_t>() const { return std::vector<uint32_t>(own.get(), own.get() + count); }
};

// The compositor (raster.cpp): all drawing lands in canvas, window-sized ARGB pixels.
struct CanvasBuffer {
  CanvasPixels px;
  int w = 0, h = 0;
  SDL_Rect clip = {0, 0, 0, 0};
  bool clearPending = false;
  unsigned generation = 0;  // counts reallocations: the old picture is gone  // cleared, but not yet painted black: see settleCanvas
};
extern CanvasBuffer canvas;
// A block of premultiplied ARGB pixels.
struct Pixels {
  const uint32_t* px = nullptr;
  int stride = 0, w = 0, h = 0;
  bool opaque = false;  // every pixel has full alpha: rows can be copied
};
// Colour and alpha of the drawing state as factors 0..256.
struct Modulate {
  int r = 256, g = 256, b = 256, a = 256;
  bool additive = false, identity = true, invisible = false;
};
Modulate currentModulate(int r, int g, int b, float alpha, bool additive);
Modulate drawModulate();  // from the drawing state in force (draw.cpp)
void ensureCanvas(int w, int h);
void clearCanvas();
// Paints a pending clear; every reader of canvas.px calls it first.
void settleCanvas();
void setCanvasClip(int x0, int y0, int x1, int y1);
// The three draws of the compositor. Within a frame they are written down (compose.cpp) and drawn
// when the frame ends; outside one, or after the frame was read mid-way, they draw at once.
void blitPixels(const Pixels& src, int dx, int dy, const Modulate& m);
void drawScaled(const Pixels& src, float left, float top, float w, float h, const Modulate& m);
void drawTransformed(const Pixels& src, float ox, float oy, float ux, float uy, float vx, float vy,
                     const Modulate& m);

// What a draw's pixels are, for telling whether two frames drew the same: the owner (image or
// font) by identity, and a key naming which of its pixels (frame, version, size of a copy). The
// same owner and key always mean the same pixels. keep holds the owner until the frame is drawn.
struct DrawSource {
  std::shared_ptr<const void> keep;
  std::weak_ptr<const void> id;
  uint64_t key = 0;
};
// One draw of the compositor, placed: everything needed to draw it later, on any thread, clipped to
// any part of the canvas, with the same pixels wherever it is cut.
struct RasterOp {
  enum Kind : uint8_t { BLIT, SCALED, AFFINE };
  Kind kind = BLIT;
  bool cover = false;  // an opaque copy over its whole box: what lay there before does not show
  Pixels src;
  Modulate m;
  SDL_Rect box = {0, 0, 0, 0};  // the canvas pixels it may touch, within the clip it was drawn under
  int dx = 0, dy = 0;           // blit: where the block's corner lands
  float g[6] = {};              // scaled: left, top, w, h; affine: origin and the two axes
  int rowStart = 0;             // affine: the unclipped left edge, where every row's walk starts
  DrawSource source;
  bool sameAs(const RasterOp& o) const;
};
// Draws op where it meets region (canvas pixels); only the compositor's scratch of the calling
// thread is touched, so bands of the canvas can be drawn at once on several threads.
void runOp(const RasterOp& op, const SDL_Rect& region);

// Frames of the software path (compose.cpp): cls() begins one, flip() draws what changed and says
// which rectangles of the canvas to hand to the window.
void beginComposedFrame();
bool composing();
void recordOp(RasterOp&& op);
void drawnAtOnce();  // a draw went straight to the canvas: it no longer shows only the last frame
// Draws the frame written down so far; the rest of the frame draws at once. Readers of the canvas.
void flushComposedFrame();
struct FrameChange {
  bool any = false;    // the canvas changed since the last present
  bool whole = false;  // hand over the whole canvas
  std::vector<SDL_Rect> rects;
  bool handedOver = false;  // every part drawn went to `drawn` as it was finished
};
// `drawn`, when given, receives each part of the canvas drawn (a region cut to a band) on the
// thread that drew it, as soon as it is finished: the copy to the window then reads it from cache.
FrameChange finishComposedFrame(const std::function<void(const SDL_Rect&)>& drawn = nullptr);
void endComposedFrame();
// Pixels a draw of this frame may still point at, let go of mid-frame: freed once it is drawn.
void retirePixels(std::vector<uint32_t>&& px);
// The source of the draws made while it lives (drawImageNow, drawTextNow).
struct DrawSourceScope {
  explicit DrawSourceScope(DrawSource&& s);
  ~DrawSourceScope();
  DrawSourceScope(const DrawSourceScope&) = delete;
  DrawSourceScope& operator=(const DrawSourceScope&) = delete;
};
// Tests and benchmarks: frames drawn straight as they come (off) against written down and drawn
// at their end (on, the default); the number of drawing threads (0: one per core); what the last
// frame cost.
void setComposedFrames(bool on);
void setDrawThreads(int n);
int drawThreads();
struct ComposeStats {
  long ops = 0, regions = 0;
  long pixelsDrawn = 0, pixelsCleared = 0;  // canvas pixels of the regions drawn, and painted black
  int threadsUsed = 0;
  int bands = 0;  // the bands of rows the canvas was cut into
};
ComposeStats composeStats();
void resampleBilinear(const Pixels& src, int w, int h, std::vector<uint32_t>& out);
// A large picture's resampled copy that has not been drawn for this long goes when the picture is
// next drawn at another size.
constexpr int64_t SCALED_COPY_IDLE_MS = 2000;
// The compositor's inner loops: the scalar reference, SSE2 or AVX2. The best the processor has is
// chosen at start; tests switch paths to compare them. False when the processor lacks the path.
enum { RASTER_SCALAR = 0, RASTER_SSE2 = 1, RASTER_AVX2 = 2 };
int rasterPath();
bool setRasterPath(int path);
// Straight ARGB to premultiplied, in place; true when every pixel was fully opaque.
bool premultiply(std::vector<uint32_t>& px);

// Drawing now, without the repeat check (draw.cpp, font.cpp), and what the check compares.
void drawImageNow(const Image& image, float x, float y, int frame);
void drawTextNow(const std::string& text, float x, float y);
ImageFont currentImageFont();
unsigned imageVersion(const Image& image);  // grows whenever the image's pixels change

// Repeated frames (repeat.cpp). cls() begins a frame, flip() ends it; a draw that matches the last
// frame's draw at the same place is deferred (true), else drawn by the caller (false). Anything
// that reads the canvas mid-frame catches up first.
void beginFrame();
bool deferImageDraw(const Image& image, float x, float y, int frame);
bool deferTextDraw(const std::string& text, float x, float y);
void catchUpFrame();
bool frameRepeatsLast();  // at the frame's end: every draw matched, the canvas shows the frame
void endFrame();
bool windowAsleep();  // minimised or without focus: nothing is drawn
// The accelerated path (gpu.cpp). An image or font keeps its textures in a GpuTextures, one place per
// slot (frame); forgetting them makes the next draw upload the pixels again.
struct GpuPlace {
  SDL_Texture* texture = nullptr;
  int x = 0, y = 0, w = 0, h = 0;  // the block with its one-texel border, in the texture
  int textureW = 0, textureH = 0;
  int page = -1;  // shared atlas page, or -1 for a texture of its own
  unsigned generation = 0;
};
struct GpuTextures {
  std::vector<GpuPlace> places;
  GpuTextures() = default;
  GpuTextures(const GpuTextures&) = delete;
  GpuTextures& operator=(const GpuTextures&) = delete;
  ~GpuTextures();
};
bool gpuWanted(bool headless);
// Asks, in a child process, whether a real window would have a graphics card (see gpu.cpp).
void startRendererProbe();
bool gpuInsisted();
bool gpuOpen(SDL_Window* window, bool vsync, bool insist);
void gpuClose();
bool gpuActive();
SDL_Renderer* gpuRenderer();
void gpuForget(GpuTextures& g);
void gpuDraw(GpuTextures& g, int slot, const Pixels& block, int sx, int sy, int sw, int sh, float ox,
             float oy, float ux, float uy, float vx, float vy, const Modulate& m);
void gpuFlush();
void gpuClear();
void gpuReadBack(int x, int y, int w, int h);
bool gpuPresent();

// Audio (audio.cpp): the device is opened by init() unless headless; without one, flip() advances
// the mix by one frame's worth of samples so channels still start, run and finish.
bool openAudioDevice();
void closeAudioDevice();
void advanceAudioWithoutDevice(int milliseconds);
// Decodes the streamed sounds ahead of their channels; the game thread calls it every frame.
void feedStreams();

// Input (input.cpp): flip() starts each frame's input with it, before the frame's events are read;
// keys released in the frame before, after going down in it, are let go only now.
void startInputFrame();
// Game controllers: init() starts them, shutdown() lets them go.
void initPads();
void closePads();

// Time (util.cpp): the virtual clock of headless mode, in milliseconds since init.
void resetClock();
// Milliseconds of the current mode's clock (virtual when headless), without milliSecs's wrap.
uint64_t clockMs();

}  // namespace pf
