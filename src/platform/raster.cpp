// The software compositor: every draw of the game lands in one pixel buffer the size of the window,
// which flip() hands to SDL once per frame.
//
// Why our own: SDL's software renderer makes a fresh surface for every rotated or scaled draw and
// blends through general-purpose blitters, which costs more than the whole game once a cascade throws
// a few hundred glowing particles. Here images are kept premultiplied, draws at a size seen before are
// blitted from a cached resampled copy, scaled draws walk precomputed column weights, and rotated draws
// step the affine map in fixed point. Pixels are worked on two channels at a time (0x00FF00FF lanes).
//
// Blending: alpha (source over destination) and additive (source added); the colour multiplier and
// the alpha are applied to the premultiplied source first. A window pixel belongs to a sprite when its
// centre falls inside the sprite's rectangle; samples at the edge repeat the edge texels, so sprites
// that tile (cells, panels) meet without seams.

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/internal.h"

namespace pf {

CanvasBuffer canvas;

namespace {

constexpr uint32_t LANES = 0x00FF00FFu;

// a + (b - a) * w / 256 on all four channels, w in 0..256.
__attribute__((always_inline)) inline uint32_t lerpPixel(uint32_t a, uint32_t b, uint32_t w) {
  uint32_t iw = 256 - w;
  uint32_t rb = (((a & LANES) * iw + (b & LANES) * w) >> 8) & LANES;
  uint32_t ag = (((a >> 8) & LANES) * iw + ((b >> 8) & LANES) * w) & ~LANES;
  return rb | ag;
}

// The colour multiplier and alpha on a premultiplied pixel.
inline uint32_t modulate(uint32_t s, const Modulate& m) {
  uint32_t a = ((s >> 24) * m.a) >> 8, r = (((s >> 16) & 255) * m.r) >> 8,
           g = (((s >> 8) & 255) * m.g) >> 8, b = ((s & 255) * m.b) >> 8;
  return a << 24 | r << 16 | g << 8 | b;
}

// Premultiplied source over destination; the result never passes 255 in a channel.
inline uint32_t over(uint32_t d, uint32_t s) {
  uint32_t k = 256 - (s >> 24);
  uint32_t rb = (((d & LANES) * k) >> 8) & LANES;
  uint32_t g = (((d & 0xFF00u) * k) >> 8) & 0xFF00u;
  return 0xFF000000u | ((rb | g) + (s & 0xFFFFFFu));
}

inline uint32_t addSaturate(uint32_t d, uint32_t s) {
  uint32_t r = std::min(255u, ((d >> 16) & 255) + ((s >> 16) & 255));
  uint32_t g = std::min(255u, ((d >> 8) & 255) + ((s >> 8) & 255));
  uint32_t b = std::min(255u, (d & 255) + (s & 255));
  return 0xFF000000u | r << 16 | g << 8 | b;
}

__attribute__((always_inline)) inline void put(uint32_t& d, uint32_t s, const Modulate& m) {
  if (!m.identity) s = modulate(s, m);
  if (m.additive)
    d = addSaturate(d, s);
  else if ((s >> 24) == 255)
    d = s;
  else if (s)
    d = over(d, s);
}

// One sampling position along an axis: the two texels and the weight of the second, 0..256.
struct Tap {
  int i0, i1;
  uint32_t w;
};

inline Tap tapAt(float t, int size) {
  float f = t - 0.5f;
  int i = int(std::floor(f));
  uint32_t w = uint32_t((f - i) * 256);
  Tap tap;
  tap.i0 = std::clamp(i, 0, size - 1);
  tap.i1 = std::clamp(i + 1, 0, size - 1);
  tap.w = w > 256 ? 256 : w;
  return tap;
}

inline uint32_t sample(const Pixels& src, const Tap& tu, const Tap& tv) {
  const uint32_t* r0 = src.px + size_t(tv.i0) * src.stride;
  const uint32_t* r1 = src.px + size_t(tv.i1) * src.stride;
  uint32_t top = lerpPixel(r0[tu.i0], r0[tu.i1], tu.w);
  uint32_t bottom = lerpPixel(r1[tu.i0], r1[tu.i1], tu.w);
  return lerpPixel(top, bottom, tv.w);
}

}  // namespace

Modulate currentModulate(int r, int g, int b, float alpha, bool additive) {
  Modulate m;
  m.a = int(std::lround(alpha * 256));
  m.r = int(std::lround(r * alpha * 256 / 255.0f));
  m.g = int(std::lround(g * alpha * 256 / 255.0f));
  m.b = int(std::lround(b * alpha * 256 / 255.0f));
  m.additive = additive;
  m.identity = m.a == 256 && m.r == 256 && m.g == 256 && m.b == 256;
  m.invisible = m.a == 0 || (additive && m.r == 0 && m.g == 0 && m.b == 0);
  return m;
}

// The canvas follows the window's size; its contents start black.
void ensureCanvas(int w, int h) {
  if (canvas.w == w && canvas.h == h && !canvas.px.empty()) return;
  canvas.w = w;
  canvas.h = h;
  canvas.px.assign(size_t(std::max(w, 0)) * std::max(h, 0), 0xFF000000u);
  canvas.clip = {0, 0, w, h};
}

void clearCanvas() { std::fill(canvas.px.begin(), canvas.px.end(), 0xFF000000u); }

void setCanvasClip(int x0, int y0, int x1, int y1) {
  canvas.clip.x = std::clamp(x0, 0, canvas.w);
  canvas.clip.y = std::clamp(y0, 0, canvas.h);
  canvas.clip.w = std::max(0, std::clamp(x1, 0, canvas.w) - canvas.clip.x);
  canvas.clip.h = std::max(0, std::clamp(y1, 0, canvas.h) - canvas.clip.y);
}

// An unscaled, unrotated block at whole pixel (dx, dy).
void blitPixels(const Pixels& src, int dx, int dy, const Modulate& m) {
  if (m.invisible) return;
  const SDL_Rect& c = canvas.clip;
  int x0 = std::max(dx, c.x), y0 = std::max(dy, c.y);
  int x1 = std::min(dx + src.w, c.x + c.w), y1 = std::min(dy + src.h, c.y + c.h);
  if (x0 >= x1 || y0 >= y1) return;
  int n = x1 - x0;
  for (int y = y0; y < y1; y++) {
    const uint32_t* s = src.px + size_t(y - dy) * src.stride + (x0 - dx);
    uint32_t* d = &canvas.px[size_t(y) * canvas.w + x0];
    if (src.opaque && m.identity && !m.additive) {
      std::memcpy(d, s, size_t(n) * 4);
    } else if (m.identity && !m.additive) {
      for (int i = 0; i < n; i++) {
        uint32_t p = s[i];
        if ((p >> 24) == 255) d[i] = p;
        else if (p) d[i] = over(d[i], p);
      }
    } else {
      for (int i = 0; i < n; i++)
        if (s[i]) put(d[i], s[i], m);
    }
  }
}

// A block stretched to the window rectangle (left, top, w, h), not rotated.
void drawScaled(const Pixels& src, float left, float top, float w, float h, const Modulate& m) {
  if (m.invisible || w <= 0 || h <= 0) return;
  const SDL_Rect& c = canvas.clip;
  int x0 = std::max(int(std::ceil(left - 0.5f)), c.x), x1 = std::min(int(std::ceil(left + w - 0.5f)), c.x + c.w);
  int y0 = std::max(int(std::ceil(top - 0.5f)), c.y), y1 = std::min(int(std::ceil(top + h - 0.5f)), c.y + c.h);
  if (x0 >= x1 || y0 >= y1) return;
  thread_local std::vector<Tap> columns;
  columns.resize(size_t(x1 - x0));
  float su = src.w / w, sv = src.h / h;
  for (int x = x0; x < x1; x++) columns[size_t(x - x0)] = tapAt((x + 0.5f - left) * su, src.w);
  for (int y = y0; y < y1; y++) {
    Tap tv = tapAt((y + 0.5f - top) * sv, src.h);
    uint32_t* d = &canvas.px[size_t(y) * canvas.w];
    const uint32_t* r0 = src.px + size_t(tv.i0) * src.stride;
    const uint32_t* r1 = src.px + size_t(tv.i1) * src.stride;
    for (int x = x0; x < x1; x++) {
      const Tap& tu = columns[size_t(x - x0)];
      uint32_t a = r0[tu.i0], b = r0[tu.i1], e = r1[tu.i0], f = r1[tu.i1];
      if ((a | b | e | f) == 0) continue;
      uint32_t s = lerpPixel(lerpPixel(a, b, tu.w), lerpPixel(e, f, tu.w), tv.w);
      put(d[x], s, m);
    }
  }
}

// A block mapped by an affine transform: dest = origin + u * axisU + v * axisV for source (u, v).
void drawTransformed(const Pixels& src, float ox, float oy, float ux, float uy, float vx, float vy,
                     const Modulate& m) {
  if (m.invisible) return;
  if (uy == 0 && vx == 0 && ux > 0 && vy > 0) {
    drawScaled(src, ox, oy, ux * src.w, vy * src.h, m);
    return;
  }
  float det = ux * vy - uy * vx;
  if (std::fabs(det) < 1e-9f) return;
  // Inverse map: source (u, v) of the window point p, relative to the origin.
  float iux = vy / det, iuy = -vx / det, ivx = -uy / det, ivy = ux / det;
  float cx[4] = {ox, ox + ux * src.w, ox + vx * src.h, ox + ux * src.w + vx * src.h};
  float cy[4] = {oy, oy + uy * src.w, oy + vy * src.h, oy + uy * src.w + vy * src.h};
  const SDL_Rect& c = canvas.clip;
  int x0 = std::max(int(std::floor(*std::min_element(cx, cx + 4))) - 1, c.x);
  int x1 = std::min(int(std::ceil(*std::max_element(cx, cx + 4))) + 1, c.x + c.w);
  int y0 = std::max(int(std::floor(*std::min_element(cy, cy + 4))) - 1, c.y);
  int y1 = std::min(int(std::ceil(*std::max_element(cy, cy + 4))) + 1, c.y + c.h);
  if (x0 >= x1 || y0 >= y1) return;
  // Fixed point 16.16 for the walk along a row.
  const int64_t ONE = 65536;
  const int64_t uLimit = int64_t(src.w) * ONE, vLimit = int64_t(src.h) * ONE;
  int64_t du = int64_t(std::llround(iux * ONE)), dv = int64_t(std::llround(ivx * ONE));
  for (int y = y0; y < y1; y++) {
    float py = y + 0.5f - oy, px = x0 + 0.5f - ox;
    int64_t u = int64_t(std::llround((iux * px + iuy * py) * ONE));
    int64_t v = int64_t(std::llround((ivx * px + ivy * py) * ONE));
    // Skip straight to the part of the row that can touch the sprite.
    int first = x0, last = x1;
    auto narrow = [&](int64_t start, int64_t step, int64_t limit) {
      if (step == 0) {
        if (start < 0 || start >= limit) last = first;
        return;
      }
      double a = double(-start) / double(step), b = double(limit - start) / double(step);
      if (a > b) std::swap(a, b);
      first = std::max(first, x0 + int(std::floor(a)));
      last = std::min(last, x0 + int(std::ceil(b)) + 1);
    };
    narrow(u, du, uLimit);
    narrow(v, dv, vLimit);
    uint32_t* row = &canvas.px[size_t(y) * canvas.w];
    u += du * (first - x0);
    v += dv * (first - x0);
    for (int x = first; x < last; x++, u += du, v += dv) {
      if (u < 0 || v < 0 || u >= uLimit || v >= vLimit) continue;
      // Texel centres sit at .5: the left texel and the weight of the right one.
      int64_t fu = u - ONE / 2, fv = v - ONE / 2;
      int iu = int(fu >> 16), iv = int(fv >> 16);
      Tap tu = {std::clamp(iu, 0, src.w - 1), std::clamp(iu + 1, 0, src.w - 1), uint32_t((fu & 0xFFFF) >> 8)};
      Tap tv = {std::clamp(iv, 0, src.h - 1), std::clamp(iv + 1, 0, src.h - 1), uint32_t((fv & 0xFFFF) >> 8)};
      uint32_t s = sample(src, tu, tv);
      if (s) put(row[x], s, m);
    }
  }
}

// A resampled copy of a block at a new size, for draws that repeat at that size.
void resampleBilinear(const Pixels& src, int w, int h, std::vector<uint32_t>& out) {
  out.assign(size_t(w) * h, 0);
  float su = float(src.w) / w, sv = float(src.h) / h;
  std::vector<Tap> columns(static_cast<size_t>(w));
  for (int x = 0; x < w; x++) columns[size_t(x)] = tapAt((x + 0.5f) * su, src.w);
  for (int y = 0; y < h; y++) {
    Tap tv = tapAt((y + 0.5f) * sv, src.h);
    for (int x = 0; x < w; x++) out[size_t(y) * w + x] = sample(src, columns[size_t(x)], tv);
  }
}

}  // namespace pf
