// The accelerated path: the same drawing as the software compositor, done by SDL's accelerated
// renderer (OpenGL or OpenGL ES behind it) when the machine offers one.
//
// Frames are uploaded as textures the first time they are drawn and stay on the card until their
// image changes or goes away. Small frames share atlas pages (so a burst of particles of several
// kinds is one draw call); big ones get a texture each. Every frame sits in a one-texel border that
// repeats its edge texels, so bilinear sampling at a sprite's edge sees what the software path sees
// (the edge repeated) and never a neighbour in the atlas.
//
// The picture is drawn into a target texture of the compositor's size (the canvas in window pixels),
// so grabbing part of the frame drawn so far and reading the frame back work as on the software
// path. flip() clears the window to black, copies the target into the picture's place (letterboxed
// as the software path does it) and presents, paced by vertical sync in a real window.
//
// Blending matches raster.cpp: pixels are premultiplied, alpha draws are "source plus destination
// times one minus source alpha" and additive draws add the colour and leave the alpha alone; the
// colour multiplier and alpha ride on the vertices, which the renderer multiplies into the texels.
// Sprites in a row that share a texture, a blend mode and the clip rectangle go out as one batch.
//
// Choosing: PALMORA_RENDERER=software keeps the software compositor, PALMORA_RENDERER=accelerated
// asks for the accelerated path even headless and even on a GL drawn in software (tests, the
// simulator under Xvfb). Unset, a real window takes the accelerated path when a graphics card draws
// it, and headless runs stay on the software path. PALMORA_RENDERER=sdl-software sends the same
// batches to SDL's own software renderer, for the benchmarks to compare our compositor with: it
// knows no premultiplied blending, so soft edges come out a little darker there.
//
// Probing: whether a real window has a graphics card behind it is asked in a child process forked
// before SDL starts, which opens a hidden window and an accelerated renderer and reports back. A GL
// drawn in software, once loaded, cannot be let go (its libraries stay mapped, tens of megabytes,
// and its threads stay alive), so the game itself only loads GL when the answer is yes. A machine
// without any render device (/dev/dri) is not asked at all.
//
// [SECTION] Choosing and opening
// [SECTION] Textures and atlas pages
// [SECTION] Batches and drawing
// [SECTION] Frame: clear, read back, present

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <unordered_set>

#include "platform/internal.h"

namespace pf {

namespace {

constexpr int PAGE_SIZE = 2048;
constexpr int PAGE_FRAME_LIMIT = 256;  // frames up to this size share pages
constexpr size_t BATCH_SPRITES = 4096;

struct Page {
  SDL_Texture* texture = nullptr;
  int shelfY = 0, shelfH = 0, cursorX = 0;
  int live = 0;  // frames placed on it and not yet forgotten; an empty page starts over
};

struct GpuState {
  bool active = false;
  bool vsync = false;
  bool sdlSoftware = false;  // SDL's own software renderer, asked for by the benchmarks
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* target = nullptr;
  int targetW = 0, targetH = 0;
  SDL_BlendMode over = SDL_BLENDMODE_INVALID, add = SDL_BLENDMODE_INVALID;
  unsigned generation = 1;  // bumped when the renderer goes: older places are dead handles
  std::vector<Page> pages;
  std::unordered_set<SDL_Texture*> ownTextures;
  // The batch being gathered.
  SDL_Texture* batchTexture = nullptr;
  SDL_BlendMode batchBlend = SDL_BLENDMODE_NONE;
  SDL_Rect batchClip = {0, 0, 0, 0};
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  bool lostDevice = false;
};
GpuState gpu;

// The device lost its textures (a driver reset): everything is uploaded again from the pixels the
// images keep in memory.
int watchDevice(void*, SDL_Event* e) {
  if (e->type == SDL_RENDER_DEVICE_RESET) gpu.lostDevice = true;
  return 0;
}

void forgetAllTextures() {
  if (gpu.renderer) {
    for (Page& p : gpu.pages)
      if (p.texture) SDL_DestroyTexture(p.texture);
    for (SDL_Texture* t : gpu.ownTextures) SDL_DestroyTexture(t);
  }
  gpu.pages.clear();
  gpu.ownTextures.clear();
  gpu.generation++;
  gpu.batchTexture = nullptr;
  gpu.vertices.clear();
  gpu.indices.clear();
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// [SECTION] Choosing and opening
// ---------------------------------------------------------------------------------------------------

namespace {
bool sdlSoftwareAsked() {
  const char* choice = std::getenv("PALMORA_RENDERER");
  return choice && std::strcmp(choice, "sdl-software") == 0;
}
}  // namespace

bool gpuInsisted() {
  const char* choice = std::getenv("PALMORA_RENDERER");
  return sdlSoftwareAsked() ||
         (choice && (std::strcmp(choice, "accelerated") == 0 || std::strcmp(choice, "gpu") == 0));
}

bool gpuWanted(bool headless) {
  const char* choice = std::getenv("PALMORA_RENDERER");
  if (choice && std::strcmp(choice, "software") == 0) return false;
  if (gpuInsisted()) return true;
  if (choice && *choice) print(std::string("PALMORA_RENDERER not understood: ") + choice);
  return !headless;
}

bool gpuActive() { return gpu.active; }

namespace {
// Mesa's GL drawn by the processor (llvmpipe, softpipe, swrast) calls itself accelerated, yet costs
// several times what our compositor does for the same frame.
bool softwareRasteriser(const SDL_RendererInfo& info) {
  if (std::strncmp(info.name, "opengl", 6) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned GL_RENDERER_NAME = 0x1F01;
  const char* name = getString ? reinterpret_cast<const char*>(getString(GL_RENDERER_NAME)) : nullptr;
  if (!name) return false;
  return std::strstr(name, "llvmpipe") || std::strstr(name, "softpipe") || std::strstr(name, "swrast") ||
         std::strstr(name, "Software Rasterizer");
}
}  // namespace

namespace {
// Whether renderer r can draw the game: it draws into textures and blends premultiplied pixels, and
// (unless insist) it is not a GL drawn in software. Fills the blend modes to use; why says no.
bool judgeRenderer(SDL_Renderer* r, bool sdlSoftware, bool insist, SDL_BlendMode& over, SDL_BlendMode& add,
                   std::string& why) {
  SDL_RendererInfo info;
  SDL_GetRendererInfo(r, &info);
  // A probe texture tells whether the renderer takes our blend modes.
  over = SDL_ComposeCustomBlendMode(
      SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
      SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
  add = SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD,
                                   SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD);
  if (sdlSoftware) {
    over = SDL_BLENDMODE_BLEND;
    add = SDL_BLENDMODE_ADD;
  }
  SDL_Texture* probe = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 4, 4);
  bool usable = probe && (info.flags & SDL_RENDERER_TARGETTEXTURE) &&
                SDL_SetTextureBlendMode(probe, over) == 0 && SDL_SetTextureBlendMode(probe, add) == 0;
  if (probe) SDL_DestroyTexture(probe);
  if (!usable) {
    why = std::string("accelerated renderer ") + info.name + " lacks what we need, drawing in software";
    return false;
  }
  if (!insist && softwareRasteriser(info)) {
    why = std::string("the accelerated renderer draws in software here (") + info.name +
          "), our own compositor is quicker";
    return false;
  }
  return true;
}

Uint32 rendererFlags(bool sdlSoftware, bool vsync) {
  Uint32 flags = (sdlSoftware ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED) | SDL_RENDERER_TARGETTEXTURE;
  if (vsync) flags |= SDL_RENDERER_PRESENTVSYNC;
  return flags;
}

struct Probe {
  pid_t child = -1;
  int fd = -1;
  bool asked = false;   // a probe ran, or the answer was plain without one
  bool answer = false;  // the machine has an accelerated renderer worth using
  std::string why;      // the probe's word when it said no
};
Probe probe;

bool anyRenderDevice() {
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator("/dev/dri", ec)) {
    std::string name = e.path().filename().string();
    if (name.rfind("card", 0) == 0 || name.rfind("renderD", 0) == 0) return true;
  }
  return false;
}

// The child: starts SDL of its own, asks, writes one byte and its reason, and ends without running
// anything of the parent's (no exit handlers, no flushing of the parent's buffers).
[[noreturn]] void runProbeChild(int fd) {
  std::string reply = "0no accelerated renderer, drawing in software";
  if (SDL_Init(SDL_INIT_VIDEO) == 0) {
    SDL_Window* w = SDL_CreateWindow("Palmora probe", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
    SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, rendererFlags(false, false)) : nullptr;
    SDL_BlendMode over, add;
    std::string why;
    if (r) reply = judgeRenderer(r, false, false, over, add, why) ? "1" : "0" + why;
  }
  ssize_t ignored = write(fd, reply.data(), reply.size());
  (void)ignored;
  _exit(0);
}
}  // namespace

// Starts the probe of a real window's renderer; init() calls it before SDL starts, so that the
// child begins with nothing of SDL's in it.
void startRendererProbe() {
  if (probe.asked || probe.child > 0 || gpuInsisted() || !gpuWanted(false)) return;
  if (!anyRenderDevice()) {
    probe.asked = true;
    probe.why = "no graphics card, drawing in software";
    return;
  }
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return;  // no probe: the window asks in the game itself
  std::fflush(stdout);
  pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    runProbeChild(fds[1]);
  }
  close(fds[1]);
  if (child < 0) {
    close(fds[0]);
    return;
  }
  probe.child = child;
  probe.fd = fds[0];
}

namespace {
// The probe's answer, waiting for it if it is still out (a GL driver that hangs is given up after
// a few seconds, and the game draws in software).
void collectProbe() {
  if (probe.child <= 0) return;
  std::string reply;
  pollfd p = {probe.fd, POLLIN, 0};
  char buf[512];
  for (;;) {
    if (poll(&p, 1, 5000) <= 0) break;
    ssize_t n = read(probe.fd, buf, sizeof buf);
    if (n <= 0) break;
    reply.append(buf, size_t(n));
  }
  close(probe.fd);
  if (waitpid(probe.child, nullptr, WNOHANG) == 0) {
    kill(probe.child, SIGKILL);
    waitpid(probe.child, nullptr, 0);
  }
  probe.child = -1;
  probe.fd = -1;
  probe.asked = true;
  probe.answer = !reply.empty() && reply[0] == '1';
  probe.why = reply.empty() ? "the renderer probe gave no answer, drawing in software" : reply.substr(1);
}
}  // namespace

// Opens the accelerated renderer on the window. False (and nothing changed but a log line) when
// there is none, or it cannot draw into textures or blend premultiplied pixels, or (unless insist)
// it is a GL drawn in software; unless insisted, a probe that said no is taken at its word.
bool gpuOpen(SDL_Window* window, bool vsync, bool insist) {
  if (gpu.active) return true;
  bool sdlSoftware = sdlSoftwareAsked();
  if (!insist) {
    collectProbe();
    if (probe.asked && !probe.answer) {
      print(probe.why);
      return false;
    }
  }
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  SDL_Renderer* r = SDL_CreateRenderer(window, -1, rendererFlags(sdlSoftware, vsync));
  if (!r) {
    print(std::string("no accelerated renderer, drawing in software: ") + SDL_GetError());
    return false;
  }
  SDL_RendererInfo info;
  SDL_GetRendererInfo(r, &info);
  SDL_BlendMode over, add;
  std::string why;
  if (!judgeRenderer(r, sdlSoftware, insist, over, add, why)) {
    print(why);
    SDL_DestroyRenderer(r);
    return false;
  }
  gpu.renderer = r;
  gpu.over = over;
  gpu.add = add;
  gpu.vsync = vsync && (info.flags & SDL_RENDERER_PRESENTVSYNC);
  gpu.sdlSoftware = sdlSoftware;
  gpu.active = true;
  canvas.generation++;  // the new target shows nothing yet: no frame counts as already drawn
  SDL_AddEventWatch(watchDevice, nullptr);
  print(std::string("drawing through the accelerated renderer: ") + info.name);
  return true;
}

SDL_Renderer* gpuRenderer() { return gpu.renderer; }

void gpuClose() {
  if (!gpu.active) return;
  SDL_DelEventWatch(watchDevice, nullptr);
  forgetAllTextures();
  if (gpu.target) SDL_DestroyTexture(gpu.target);
  SDL_DestroyRenderer(gpu.renderer);
  unsigned next = gpu.generation + 1;  // places of the closed renderer never match a new one
  gpu = GpuState();
  gpu.generation = next;
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Textures and atlas pages
// ---------------------------------------------------------------------------------------------------

namespace {

// The block with a one-texel border repeating its edges, as ARGB rows.
void borderedCopy(const Pixels& src, std::vector<uint32_t>& out) {
  int w = src.w + 2, h = src.h + 2;
  out.resize(size_t(w) * h);
  for (int y = 0; y < h; y++) {
    const uint32_t* row = src.px + size_t(std::clamp(y - 1, 0, src.h - 1)) * src.stride;
    uint32_t* d = &out[size_t(y) * w];
    d[0] = row[0];
    std::memcpy(d + 1, row, size_t(src.w) * 4);
    d[w - 1] = row[src.w - 1];
  }
}

SDL_Texture* newTexture(int w, int h) {
  SDL_Texture* t = SDL_CreateTexture(gpu.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
  if (!t) return nullptr;
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  return t;
}

// Room for a w x h block on a page; shelves fill left to right, top to bottom.
bool placeOnPage(int w, int h, GpuPlace& place) {
  for (size_t i = 0; i <= gpu.pages.size(); i++) {
    if (i == gpu.pages.size()) {
      Page p;
      p.texture = newTexture(PAGE_SIZE, PAGE_SIZE);
      if (!p.texture) return false;
      // A fresh page is clear, so sampling just outside a border never reads garbage.
      std::vector<uint32_t> clear(size_t(PAGE_SIZE) * PAGE_SIZE, 0);
      SDL_UpdateTexture(p.texture, nullptr, clear.data(), PAGE_SIZE * 4);
      gpu.pages.push_back(p);
    }
    Page& p = gpu.pages[i];
    if (p.live == 0) p.shelfY = p.shelfH = p.cursorX = 0;
    if (p.cursorX + w > PAGE_SIZE) {
      p.shelfY += p.shelfH;
      p.shelfH = 0;
      p.cursorX = 0;
    }
    if (p.shelfY + h > PAGE_SIZE) continue;
    place.texture = p.texture;
    place.x = p.cursorX;
    place.y = p.shelfY;
    place.page = int(i);
    p.cursorX += w;
    p.shelfH = std::max(p.shelfH, h);
    p.live++;
    return true;
  }
  return false;
}

// The texture place of slot, uploading the block there on first use.
const GpuPlace* uploaded(GpuTextures& g, int slot, const Pixels& block) {
  if (slot < 0 || block.w <= 0 || block.h <= 0) return nullptr;
  if (size_t(slot) >= g.places.size()) g.places.resize(size_t(slot) + 1);
  GpuPlace& place = g.places[size_t(slot)];
  if (place.texture && place.generation == gpu.generation) return &place;
  place = GpuPlace();
  int w = block.w + 2, h = block.h + 2;
  bool shared = block.w <= PAGE_FRAME_LIMIT && block.h <= PAGE_FRAME_LIMIT;
  if (shared) {
    if (!placeOnPage(w, h, place)) return nullptr;
  } else {
    place.texture = newTexture(w, h);
    if (!place.texture) {
      static bool told = false;
      if (!told) print(std::string("texture upload failed: ") + SDL_GetError());
      told = true;
      return nullptr;
    }
    gpu.ownTextures.insert(place.texture);
  }
  place.generation = gpu.generation;
  place.w = w;
  place.h = h;
  SDL_QueryTexture(place.texture, nullptr, nullptr, &place.textureW, &place.textureH);
  thread_local std::vector<uint32_t> staging;
  borderedCopy(block, staging);
  SDL_Rect r = {place.x, place.y, w, h};
  SDL_UpdateTexture(place.texture, &r, staging.data(), w * 4);
  return &place;
}

}  // namespace

void gpuForget(GpuTextures& g) {
  for (GpuPlace& p : g.places) {
    if (!p.texture || p.generation != gpu.generation || !gpu.active) continue;
    if (p.texture == gpu.batchTexture) gpuFlush();
    if (p.page >= 0) {
      if (size_t(p.page) < gpu.pages.size() && gpu.pages[size_t(p.page)].live > 0)
        gpu.pages[size_t(p.page)].live--;
    } else if (gpu.ownTextures.erase(p.texture)) {
      SDL_DestroyTexture(p.texture);
    }
  }
  g.places.clear();
}

GpuTextures::~GpuTextures() { gpuForget(*this); }

// ---------------------------------------------------------------------------------------------------
// [SECTION] Batches and drawing
// ---------------------------------------------------------------------------------------------------

namespace {

// The target follows the compositor's size; a new one starts black.
bool ensureTarget() {
  if (gpu.lostDevice) {
    gpu.lostDevice = false;
    forgetAllTextures();
    if (gpu.target) SDL_DestroyTexture(gpu.target);
    gpu.target = nullptr;
  }
  if (gpu.target && gpu.targetW == canvas.w && gpu.targetH == canvas.h) return true;
  if (canvas.w <= 0 || canvas.h <= 0) return false;
  gpuFlush();
  if (gpu.target) SDL_DestroyTexture(gpu.target);
  gpu.target = SDL_CreateTexture(gpu.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                 canvas.w, canvas.h);
  if (!gpu.target) {
    win.error = SDL_GetError();
    return false;
  }
  gpu.targetW = canvas.w;
  gpu.targetH = canvas.h;
  canvas.generation++;
  SDL_SetTextureBlendMode(gpu.target, SDL_BLENDMODE_NONE);
  SDL_SetTextureScaleMode(gpu.target, SDL_ScaleModeNearest);
  SDL_SetRenderTarget(gpu.renderer, gpu.target);
  SDL_SetRenderDrawColor(gpu.renderer, 0, 0, 0, 255);
  SDL_RenderClear(gpu.renderer);
  return true;
}

bool sameClip(const SDL_Rect& a, const SDL_Rect& b) {
  return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

Uint8 colourByte(int factor) { return Uint8(std::min(255, (factor * 255 + 128) >> 8)); }

}  // namespace

// Sends the gathered sprites as one draw call.
void gpuFlush() {
  if (!gpu.active || gpu.indices.empty() || !gpu.batchTexture) {
    gpu.vertices.clear();
    gpu.indices.clear();
    return;
  }
  SDL_SetRenderTarget(gpu.renderer, gpu.target);
  SDL_RenderSetClipRect(gpu.renderer, &gpu.batchClip);
  SDL_SetTextureBlendMode(gpu.batchTexture, gpu.batchBlend);
  SDL_RenderGeometry(gpu.renderer, gpu.batchTexture, gpu.vertices.data(), int(gpu.vertices.size()),
                     gpu.indices.data(), int(gpu.indices.size()));
  gpu.vertices.clear();
  gpu.indices.clear();
}

// Draws the part (sx, sy, sw, sh) of block, which is slot of g, mapped by the affine transform
// window = origin + u * axisU + v * axisV (u, v in pixels of the part).
void gpuDraw(GpuTextures& g, int slot, const Pixels& block, int sx, int sy, int sw, int sh, float ox,
             float oy, float ux, float uy, float vx, float vy, const Modulate& m) {
  if (m.invisible || sw <= 0 || sh <= 0 || canvas.clip.w <= 0 || canvas.clip.h <= 0) return;
  if (!ensureTarget()) return;
  const GpuPlace* place = uploaded(g, slot, block);
  if (!place) return;
  SDL_BlendMode blend = m.additive ? gpu.add : gpu.over;
  if (gpu.sdlSoftware) {
    // SDL's software renderer draws triangles unreliably; it gets each sprite as a turned
    // rectangle, which is what a program written on SDL alone would hand it.
    float w = std::hypot(ux, uy) * float(sw), h = std::hypot(vx, vy) * float(sh);
    float angle = std::atan2(uy, ux) * 180.0f / 3.14159265f;
    float cx = ox + (ux * float(sw) + vx * float(sh)) / 2, cy = oy + (uy * float(sw) + vy * float(sh)) / 2;
    SDL_Rect from = {place->x + 1 + sx, place->y + 1 + sy, sw, sh};
    SDL_FRect to = {cx - w / 2, cy - h / 2, w, h};
    SDL_SetRenderTarget(gpu.renderer, gpu.target);
    SDL_RenderSetClipRect(gpu.renderer, &canvas.clip);
    SDL_SetTextureBlendMode(place->texture, blend);
    SDL_SetTextureColorMod(place->texture, colourByte(m.r), colourByte(m.g), colourByte(m.b));
    SDL_SetTextureAlphaMod(place->texture, colourByte(m.a));
    SDL_RenderCopyExF(gpu.renderer, place->texture, &from, &to, angle, nullptr, SDL_FLIP_NONE);
    return;
  }
  if (place->texture != gpu.batchTexture || blend != gpu.batchBlend ||
      !sameClip(canvas.clip, gpu.batchClip) || gpu.indices.size() >= BATCH_SPRITES * 6) {
    gpuFlush();
    gpu.batchTexture = place->texture;
    gpu.batchBlend = blend;
    gpu.batchClip = canvas.clip;
  }
  SDL_Color colour = {colourByte(m.r), colourByte(m.g), colourByte(m.b), colourByte(m.a)};
  float iw = 1.0f / float(place->textureW), ih = 1.0f / float(place->textureH);
  float u0 = float(place->x + 1 + sx) * iw, v0 = float(place->y + 1 + sy) * ih;
  float u1 = u0 + float(sw) * iw, v1 = v0 + float(sh) * ih;
  float ax = ux * float(sw), ay = uy * float(sw), bx = vx * float(sh), by = vy * float(sh);
  int base = int(gpu.vertices.size());
  gpu.vertices.push_back({{ox, oy}, colour, {u0, v0}});
  gpu.vertices.push_back({{ox + ax, oy + ay}, colour, {u1, v0}});
  gpu.vertices.push_back({{ox + bx, oy + by}, colour, {u0, v1}});
  gpu.vertices.push_back({{ox + ax + bx, oy + ay + by}, colour, {u1, v1}});
  for (int i : {0, 1, 2, 1, 3, 2}) gpu.indices.push_back(base + i);
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Frame: clear, read back, present
// ---------------------------------------------------------------------------------------------------

void gpuClear() {
  gpu.vertices.clear();
  gpu.indices.clear();
  gpu.batchTexture = nullptr;
  if (!ensureTarget()) return;
  SDL_SetRenderTarget(gpu.renderer, gpu.target);
  SDL_RenderSetClipRect(gpu.renderer, nullptr);
  SDL_SetRenderDrawColor(gpu.renderer, 0, 0, 0, 255);
  SDL_RenderClear(gpu.renderer);
}

// Copies the rectangle (x, y, w, h) of the frame drawn so far into the compositor's pixels, for
// those who read them (grabbing, screenshots, tests).
void gpuReadBack(int x, int y, int w, int h) {
  if (!gpu.active || !gpu.target || canvas.px.empty()) return;
  int x0 = std::clamp(x, 0, canvas.w), y0 = std::clamp(y, 0, canvas.h);
  int x1 = std::clamp(x + w, 0, canvas.w), y1 = std::clamp(y + h, 0, canvas.h);
  if (x0 >= x1 || y0 >= y1) return;
  gpuFlush();
  SDL_SetRenderTarget(gpu.renderer, gpu.target);
  SDL_Rect r = {x0, y0, x1 - x0, y1 - y0};
  if (SDL_RenderReadPixels(gpu.renderer, &r, SDL_PIXELFORMAT_ARGB8888,
                           &canvas.px[size_t(y0) * canvas.w + x0], canvas.w * 4) != 0)
    win.error = SDL_GetError();
}

// Shows the target in the window between black bars and presents it.
bool gpuPresent() {
  if (!gpu.active) return false;
  if (!ensureTarget()) return false;
  gpuFlush();
  SDL_SetRenderTarget(gpu.renderer, nullptr);
  SDL_RenderSetClipRect(gpu.renderer, nullptr);
  SDL_RenderSetViewport(gpu.renderer, nullptr);
  SDL_SetRenderDrawColor(gpu.renderer, 0, 0, 0, 255);
  SDL_RenderClear(gpu.renderer);
  SDL_Rect where = {win.pictureX, win.pictureY, gpu.targetW, gpu.targetH};
  bool ok = SDL_RenderCopy(gpu.renderer, gpu.target, nullptr, &where) == 0;
  if (!ok) win.error = SDL_GetError();
  SDL_RenderPresent(gpu.renderer);
  SDL_SetRenderTarget(gpu.renderer, gpu.target);
  return ok;
}

}  // namespace pf
