// The software compositor: every draw of the game lands in one pixel buffer the size of the window,
// which flip() hands to SDL once per frame.
//
// Why our own: SDL's software renderer makes a fresh surface for every rotated or scaled draw and
// blends through general-purpose blitters, which costs more than the whole game once a cascade throws
// a few hundred glowing particles. Here images are kept premultiplied, draws at a size seen before are
// blitted from a cached resampled copy, scaled draws walk precomputed column weights, and rotated draws
// step the affine map in fixed point. The inner loops work a row at a time: bilinear samples of a
// row first, then the row blended onto the canvas, both in SIMD (SSE2, or AVX2 where the processor
// has it, chosen at start); the scalar loops stay as the reference and the fallback elsewhere. Every
// path computes the same integers, so the picture does not depend on the processor.
//
// Blending: alpha (source over destination) and additive (source added); the colour multiplier and
// the alpha are applied to the premultiplied source first. A window pixel belongs to a sprite when its
// centre falls inside the sprite's rectangle; samples at the edge repeat the edge texels, so sprites
// that tile (cells, panels) meet without seams.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include <sys/mman.h>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define PALMORA_X86 1
#endif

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


// The columns of a scaled draw, one array per field so that AVX2 can gather from them.
struct ColumnTaps {
  std::vector<int> i0, i1;
  std::vector<uint32_t> w;
  void resize(size_t n) {
    i0.resize(n);
    i1.resize(n);
    w.resize(n);
  }
  void set(size_t k, const Tap& t) {
    i0[k] = t.i0;
    i1[k] = t.i1;
    w[k] = t.w;
  }
};

// ---- Kernels: blendRows puts rows x n source pixels onto the canvas under the modulation (one call
// a block, so the constants are set up once and the next canvas row is fetched while this one is
// worked); sampleRow writes n bilinear samples between source rows r0 and r1 (weight wv of r1).

void blendRowScalar(uint32_t* d, const uint32_t* s, int n, const Modulate& m) {
  for (int i = 0; i < n; i++)
    if (s[i]) put(d[i], s[i], m);
}

void blendRowsScalar(uint32_t* d, int dStride, const uint32_t* s, int sStride, int n, int rows,
                     const Modulate& m) {
  for (int r = 0; r < rows; r++) blendRowScalar(d + size_t(r) * dStride, s + size_t(r) * sStride, n, m);
}

void sampleRowScalar(uint32_t* out, const uint32_t* r0, const uint32_t* r1, const int* i0, const int* i1,
                     const uint32_t* w, int n, uint32_t wv) {
  for (int x = 0; x < n; x++) {
    uint32_t a = r0[i0[x]], b = r0[i1[x]], e = r1[i0[x]], f = r1[i1[x]];
    out[x] = (a | b | e | f) == 0 ? 0 : lerpPixel(lerpPixel(a, b, w[x]), lerpPixel(e, f, w[x]), wv);
  }
}

// Samples along a row of a rotated draw: source position (u, v) in 16.16 fixed point, stepping by
// (du, dv); 0 where the position falls outside the source. The SIMD version writes whole steps of
// eight: out has room for n rounded up to eight.
void sampleAffineScalar(uint32_t* out, const Pixels& src, int64_t u, int64_t v, int64_t du, int64_t dv,
                        int n) {
  const int64_t ONE = 65536, uLimit = int64_t(src.w) * ONE, vLimit = int64_t(src.h) * ONE;
  for (int x = 0; x < n; x++, u += du, v += dv) {
    out[x] = 0;
    if (u < 0 || v < 0 || u >= uLimit || v >= vLimit) continue;
    // Texel centres sit at .5: the left texel and the weight of the right one.
    int64_t fu = u - ONE / 2, fv = v - ONE / 2;
    int iu = int(fu >> 16), iv = int(fv >> 16);
    Tap tu = {std::clamp(iu, 0, src.w - 1), std::clamp(iu + 1, 0, src.w - 1), uint32_t((fu & 0xFFFF) >> 8)};
    Tap tv = {std::clamp(iv, 0, src.h - 1), std::clamp(iv + 1, 0, src.h - 1), uint32_t((fv & 0xFFFF) >> 8)};
    out[x] = sample(src, tu, tv);
  }
}

// ---- Whole draws: the row loops of scaled and rotated draws run inside the kernels of a path, so a
// draw enters the SIMD code once instead of twice a row. Particles are small: for them the entries
// cost more than the pixels.

// Canvas rows lie a whole canvas width apart, too far for the processor to guess the next one:
// a row loop asks for the next row's span while it works on this one.
inline void prefetchCanvas(int y, int x0, int x1) {
  const uint32_t* row = &canvas.px[size_t(y) * canvas.w];
  for (int x = x0; x < x1; x += 16) __builtin_prefetch(row + x, 1);
  __builtin_prefetch(row + x1 - 1, 1);
}

// A scaled draw: canvas rows y0..y1 from x0, n pixels each, through ready column taps.
struct ScaledRows {
  const Pixels* src;
  const ColumnTaps* columns;
  uint32_t* row;  // n samples of scratch
  float top, sv;  // the draw's top edge and source rows per window row
  int x0, y0, y1, n;
};

template <class Sample, class Blend>
__attribute__((always_inline)) inline void scaledRows(const ScaledRows& s, const Modulate& m, Sample sample,
                                                      Blend blend) {
  const Pixels& src = *s.src;
  for (int y = s.y0; y < s.y1; y++) {
    Tap tv = tapAt((y + 0.5f - s.top) * s.sv, src.h);
    sample(s.row, src.px + size_t(tv.i0) * src.stride, src.px + size_t(tv.i1) * src.stride, s.columns->i0.data(),
           s.columns->i1.data(), s.columns->w.data(), s.n, tv.w);
    if (y + 1 < s.y1) prefetchCanvas(y + 1, s.x0, s.x0 + s.n);
    blend(&canvas.px[size_t(y) * canvas.w + s.x0], canvas.w, s.row, s.n, s.n, 1, m);
  }
}

// A rotated draw over the canvas box x0..x1, y0..y1: the inverse map from window point to source
// position, relative to the origin (ox, oy), and its step along a row in 16.16 fixed point.
// The walk of every row starts at rowStart, the box's unclipped left edge, so a pixel samples the
// same source position however the draw is cut.
struct AffineRows {
  const Pixels* src;
  uint32_t* samples;  // x1 - x0 samples of scratch, and eight more for the SIMD samplers
  float ox, oy, iux, iuy, ivx, ivy;
  int64_t du, dv;
  int x0, x1, y0, y1;
  int rowStart;
};

template <class Sample, class Blend>
__attribute__((always_inline)) inline void affineRows(const AffineRows& a, const Modulate& m, Sample sample,
                                                      Blend blend) {
  const int64_t ONE = 65536;
  const int64_t uLimit = int64_t(a.src->w) * ONE, vLimit = int64_t(a.src->h) * ONE;
  // Where a row enters and leaves the source along one axis; the bounds keep a pixel's margin, so
  // multiplying by the step's inverse instead of dividing never loses a pixel.
  const double invDu = a.du ? 1.0 / double(a.du) : 0, invDv = a.dv ? 1.0 / double(a.dv) : 0;
  for (int y = a.y0; y < a.y1; y++) {
    float py = y + 0.5f - a.oy, px = a.rowStart + 0.5f - a.ox;
    int64_t u = int64_t(std::llround((a.iux * px + a.iuy * py) * ONE));
    int64_t v = int64_t(std::llround((a.ivx * px + a.ivy * py) * ONE));
    // Skip straight to the part of the row that can touch the sprite.
    int first = a.x0, last = a.x1;
    auto narrow = [&](int64_t start, int64_t step, double inverse, int64_t limit) {
      if (step == 0) {
        if (start < 0 || start >= limit) last = first;
        return;
      }
      double lo = double(-start) * inverse, hi = double(limit - start) * inverse;
      if (lo > hi) std::swap(lo, hi);
      first = std::max(first, a.rowStart + int(std::floor(lo)));
      last = std::min(last, a.rowStart + int(std::ceil(hi)) + 1);
    };
    narrow(u, a.du, invDu, uLimit);
    narrow(v, a.dv, invDv, vLimit);
    if (first >= last) continue;
    u += a.du * (first - a.rowStart);
    v += a.dv * (first - a.rowStart);
    sample(a.samples, *a.src, u, v, a.du, a.dv, last - first);
    if (y + 1 < a.y1) prefetchCanvas(y + 1, first, last);
    blend(&canvas.px[size_t(y) * canvas.w + first], canvas.w, a.samples, last - first, last - first, 1, m);
  }
}

void scaledDrawScalar(const ScaledRows& s, const Modulate& m) { scaledRows(s, m, sampleRowScalar, blendRowsScalar); }
void affineDrawScalar(const AffineRows& a, const Modulate& m) { affineRows(a, m, sampleAffineScalar, blendRowsScalar); }

#ifdef PALMORA_X86
// Pixels widen to 16-bit lanes (two pixels a register half); every product stays below 65536, so the
// lanes compute exactly what the scalar code computes on 0x00FF00FF lanes.
inline __m128i lerp16(__m128i a, __m128i b, __m128i ia, __m128i wb) {
  return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(a, ia), _mm_mullo_epi16(b, wb)), 8);
}

// The canvas rows of a block lie a whole canvas width apart: fetch the next one early.
inline void prefetchRow(const uint32_t* d, int n) {
  for (int k = 0; k < n; k += 16) _mm_prefetch(reinterpret_cast<const char*>(d + k), _MM_HINT_T0);
  _mm_prefetch(reinterpret_cast<const char*>(d + n - 1), _MM_HINT_T0);
}

struct Sse2Blend {
  __m128i zero, k256, opaque, mul;
  bool identity, additive;
  explicit Sse2Blend(const Modulate& m)
      : zero(_mm_setzero_si128()), k256(_mm_set1_epi16(256)), opaque(_mm_set1_epi32(int(0xFF000000u))),
        mul(_mm_set_epi16(short(m.a), short(m.r), short(m.g), short(m.b), short(m.a), short(m.r),
                          short(m.g), short(m.b))),
        identity(m.identity), additive(m.additive) {}

  // Four pixels.
  inline void blend4(uint32_t* d, const uint32_t* s) const {
    __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(sv, zero)) == 0xFFFF) return;
    __m128i sLo = _mm_unpacklo_epi8(sv, zero), sHi = _mm_unpackhi_epi8(sv, zero);
    if (!identity) {
      sLo = _mm_srli_epi16(_mm_mullo_epi16(sLo, mul), 8);
      sHi = _mm_srli_epi16(_mm_mullo_epi16(sHi, mul), 8);
    }
    __m128i* dp = reinterpret_cast<__m128i*>(d);
    __m128i dv = _mm_loadu_si128(dp), out;
    if (additive) {
      out = _mm_adds_epu8(dv, _mm_packus_epi16(sLo, sHi));
    } else {
      __m128i kLo = _mm_sub_epi16(k256, _mm_shufflehi_epi16(_mm_shufflelo_epi16(sLo, 0xFF), 0xFF));
      __m128i kHi = _mm_sub_epi16(k256, _mm_shufflehi_epi16(_mm_shufflelo_epi16(sHi, 0xFF), 0xFF));
      __m128i rLo = _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(dv, zero), kLo), 8), sLo);
      __m128i rHi = _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(dv, zero), kHi), 8), sHi);
      out = _mm_packus_epi16(rLo, rHi);
    }
    _mm_storeu_si128(dp, _mm_or_si128(out, opaque));
  }
};

void blendRowsSse2(uint32_t* d, int dStride, const uint32_t* s, int sStride, int n, int rows,
                   const Modulate& m) {
  const Modulate mm = m;
  const Sse2Blend k(mm);
  for (int r = 0; r < rows; r++, d += dStride, s += sStride) {
    if (r + 1 < rows) prefetchRow(d + dStride, n);
    int i = 0;
    for (; i + 4 <= n; i += 4) k.blend4(d + i, s + i);
    blendRowScalar(d + i, s + i, n - i, mm);
  }
}

// The bilinear mix of four texels a pixel (a b above, e f below): wu weighs the right texel of
// each pair (one 32-bit weight a pixel), wr the lower pair (16-bit lanes, iwr = 256 - wr).
inline __m128i bilinear4(__m128i a, __m128i b, __m128i e, __m128i f, __m128i wu, __m128i wr, __m128i iwr) {
  const __m128i zero = _mm_setzero_si128(), k256 = _mm_set1_epi16(256);
  wu = _mm_or_si128(wu, _mm_slli_epi32(wu, 16));
  __m128i wLo = _mm_unpacklo_epi32(wu, wu), wHi = _mm_unpackhi_epi32(wu, wu);
  __m128i iLo = _mm_sub_epi16(k256, wLo), iHi = _mm_sub_epi16(k256, wHi);
  __m128i tLo = lerp16(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero), iLo, wLo);
  __m128i tHi = lerp16(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero), iHi, wHi);
  __m128i bLo = lerp16(_mm_unpacklo_epi8(e, zero), _mm_unpacklo_epi8(f, zero), iLo, wLo);
  __m128i bHi = lerp16(_mm_unpackhi_epi8(e, zero), _mm_unpackhi_epi8(f, zero), iHi, wHi);
  return _mm_packus_epi16(lerp16(tLo, bLo, iwr, wr), lerp16(tHi, bHi, iwr, wr));
}

void sampleRowSse2(uint32_t* out, const uint32_t* r0, const uint32_t* r1, const int* i0, const int* i1,
                   const uint32_t* w, int n, uint32_t wv) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i wr = _mm_set1_epi16(short(wv)), iwr = _mm_set1_epi16(short(256 - wv));
  int x = 0;
  for (; x + 4 <= n; x += 4) {
    __m128i a = _mm_set_epi32(int(r0[i0[x + 3]]), int(r0[i0[x + 2]]), int(r0[i0[x + 1]]), int(r0[i0[x]]));
    __m128i b = _mm_set_epi32(int(r0[i1[x + 3]]), int(r0[i1[x + 2]]), int(r0[i1[x + 1]]), int(r0[i1[x]]));
    __m128i e = _mm_set_epi32(int(r1[i0[x + 3]]), int(r1[i0[x + 2]]), int(r1[i0[x + 1]]), int(r1[i0[x]]));
    __m128i f = _mm_set_epi32(int(r1[i1[x + 3]]), int(r1[i1[x + 2]]), int(r1[i1[x + 1]]), int(r1[i1[x]]));
    __m128i any = _mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(e, f));
    __m128i v = zero;
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(any, zero)) != 0xFFFF)
      v = bilinear4(a, b, e, f, _mm_loadu_si128(reinterpret_cast<const __m128i*>(w + x)), wr, iwr);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), v);
  }
  sampleRowScalar(out + x, r0, r1, i0 + x, i1 + x, w + x, n - x, wv);
}

#define AVX2 __attribute__((target("avx2")))

AVX2 inline __m256i lerp16x(__m256i a, __m256i b, __m256i ia, __m256i wb) {
  return _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(a, ia), _mm256_mullo_epi16(b, wb)), 8);
}

AVX2 void blendRowsAvx2(uint32_t* d, int dStride, const uint32_t* s, int sStride, int n, int rows,
                        const Modulate& m) {
  const Modulate mm = m;
  const Sse2Blend narrow(mm);
  const __m256i zero = _mm256_setzero_si256(), k256 = _mm256_set1_epi16(256);
  const __m256i opaque = _mm256_set1_epi32(int(0xFF000000u));
  const __m256i mul = _mm256_broadcastsi128_si256(narrow.mul);
  const bool plain = mm.identity && !mm.additive, plainAdd = mm.identity && mm.additive;
  for (int r = 0; r < rows; r++, d += dStride, s += sStride) {
    if (r + 1 < rows) prefetchRow(d + dStride, n);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
      __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
      if (_mm256_testz_si256(sv, sv)) continue;
      __m256i* dp = reinterpret_cast<__m256i*>(d + i);
      // The inside of an opaque sprite replaces the canvas, which then need not even be read.
      if (plain && _mm256_testc_si256(sv, opaque)) {
        _mm256_storeu_si256(dp, sv);
        continue;
      }
      __m256i dv = _mm256_loadu_si256(dp), out;
      if (plainAdd) {
        _mm256_storeu_si256(dp, _mm256_or_si256(_mm256_adds_epu8(dv, sv), opaque));
        continue;
      }
      __m256i sLo = _mm256_unpacklo_epi8(sv, zero), sHi = _mm256_unpackhi_epi8(sv, zero);
      if (!mm.identity) {
        sLo = _mm256_srli_epi16(_mm256_mullo_epi16(sLo, mul), 8);
        sHi = _mm256_srli_epi16(_mm256_mullo_epi16(sHi, mul), 8);
      }
      if (mm.additive) {
        out = _mm256_adds_epu8(dv, _mm256_packus_epi16(sLo, sHi));
      } else {
        __m256i kLo = _mm256_sub_epi16(k256, _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(sLo, 0xFF), 0xFF));
        __m256i kHi = _mm256_sub_epi16(k256, _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(sHi, 0xFF), 0xFF));
        __m256i rLo = _mm256_add_epi16(
            _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(dv, zero), kLo), 8), sLo);
        __m256i rHi = _mm256_add_epi16(
            _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(dv, zero), kHi), 8), sHi);
        out = _mm256_packus_epi16(rLo, rHi);
      }
      _mm256_storeu_si256(dp, _mm256_or_si256(out, opaque));
    }
    if (i + 4 <= n) {
      narrow.blend4(d + i, s + i);
      i += 4;
    }
    blendRowScalar(d + i, s + i, n - i, mm);
  }
}

// Two 16-bit weights a pixel, as the lerps of the byte-widened halves want them.
AVX2 inline void widenWeights(__m256i w, __m256i& lo, __m256i& hi) {
  w = _mm256_or_si256(w, _mm256_slli_epi32(w, 16));
  lo = _mm256_unpacklo_epi32(w, w);
  hi = _mm256_unpackhi_epi32(w, w);
}

// p towards q on both byte-widened halves, by the 16-bit weights of q.
AVX2 inline void lerpHalves(__m256i p, __m256i q, __m256i wLo, __m256i wHi, __m256i& lo, __m256i& hi) {
  const __m256i zero = _mm256_setzero_si256(), k256 = _mm256_set1_epi16(256);
  lo = lerp16x(_mm256_unpacklo_epi8(p, zero), _mm256_unpacklo_epi8(q, zero), _mm256_sub_epi16(k256, wLo), wLo);
  hi = lerp16x(_mm256_unpackhi_epi8(p, zero), _mm256_unpackhi_epi8(q, zero), _mm256_sub_epi16(k256, wHi), wHi);
}

// The bilinear mix of eight pixels' texels (a b above, e f below): wu, one 32-bit weight a pixel,
// weighs the right texels; wvLo / wvHi, widened, the lower ones.
AVX2 inline __m256i bilinear8(__m256i a, __m256i b, __m256i e, __m256i f, __m256i wu, __m256i wvLo, __m256i wvHi) {
  const __m256i k256 = _mm256_set1_epi16(256);
  __m256i wuLo, wuHi, tLo, tHi, bLo, bHi;
  widenWeights(wu, wuLo, wuHi);
  lerpHalves(a, b, wuLo, wuHi, tLo, tHi);
  lerpHalves(e, f, wuLo, wuHi, bLo, bHi);
  return _mm256_packus_epi16(lerp16x(tLo, bLo, _mm256_sub_epi16(k256, wvLo), wvLo),
                             lerp16x(tHi, bHi, _mm256_sub_epi16(k256, wvHi), wvHi));
}

AVX2 void sampleRowAvx2(uint32_t* out, const uint32_t* r0, const uint32_t* r1, const int* i0, const int* i1,
                        const uint32_t* w, int n, uint32_t wv) {
  const __m256i zero = _mm256_setzero_si256(), wr = _mm256_set1_epi16(short(wv));
  const int* p0 = reinterpret_cast<const int*>(r0);
  const int* p1 = reinterpret_cast<const int*>(r1);
  int x = 0;
  for (; x + 8 <= n; x += 8) {
    __m256i j0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(i0 + x));
    __m256i j1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(i1 + x));
    __m256i a = _mm256_i32gather_epi32(p0, j0, 4), b = _mm256_i32gather_epi32(p0, j1, 4);
    __m256i e = _mm256_i32gather_epi32(p1, j0, 4), f = _mm256_i32gather_epi32(p1, j1, 4);
    __m256i any = _mm256_or_si256(_mm256_or_si256(a, b), _mm256_or_si256(e, f));
    __m256i v = zero;
    if (!_mm256_testz_si256(any, any))
      v = bilinear8(a, b, e, f, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(w + x)), wr, wr);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), v);
  }
  sampleRowSse2(out + x, r0, r1, i0 + x, i1 + x, w + x, n - x, wv);
}

AVX2 void sampleAffineAvx2(uint32_t* out, const Pixels& src, int64_t u, int64_t v, int64_t du, int64_t dv,
                           int n) {
  const int64_t ONE = 65536, uLimit = int64_t(src.w) * ONE, vLimit = int64_t(src.h) * ONE;
  const int64_t reach = int64_t(n + 8) * (std::llabs(du) + std::llabs(dv));
  int x = 0;
  // Positions along the row must fit 32-bit lanes; huge sources or steps take the scalar road.
  if (uLimit < (int64_t(1) << 29) && vLimit < (int64_t(1) << 29) && reach < (int64_t(1) << 29) &&
      std::llabs(u) < (int64_t(1) << 29) && std::llabs(v) < (int64_t(1) << 29) &&
      int64_t(src.h) * src.stride < (int64_t(1) << 31)) {
    const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    __m256i vu = _mm256_add_epi32(_mm256_set1_epi32(int(u)), _mm256_mullo_epi32(lane, _mm256_set1_epi32(int(du))));
    __m256i vv = _mm256_add_epi32(_mm256_set1_epi32(int(v)), _mm256_mullo_epi32(lane, _mm256_set1_epi32(int(dv))));
    const __m256i stepU = _mm256_set1_epi32(int(du * 8)), stepV = _mm256_set1_epi32(int(dv * 8));
    const __m256i zero = _mm256_setzero_si256(), minus1 = _mm256_set1_epi32(-1), one = _mm256_set1_epi32(1);
    const __m256i half = _mm256_set1_epi32(int(ONE / 2)), frac = _mm256_set1_epi32(0xFFFF);
    const __m256i ulim = _mm256_set1_epi32(int(uLimit)), vlim = _mm256_set1_epi32(int(vLimit));
    const __m256i maxU = _mm256_set1_epi32(src.w - 1), maxV = _mm256_set1_epi32(src.h - 1);
    const __m256i stride = _mm256_set1_epi32(src.stride);
    const int* base = reinterpret_cast<const int*>(src.px);
    // The last step runs past n: out has room, and the lanes past the row sample clamped texels.
    for (; x < n; x += 8, vu = _mm256_add_epi32(vu, stepU), vv = _mm256_add_epi32(vv, stepV)) {
      __m256i inside = _mm256_and_si256(_mm256_and_si256(_mm256_cmpgt_epi32(vu, minus1), _mm256_cmpgt_epi32(vv, minus1)),
                                        _mm256_and_si256(_mm256_cmpgt_epi32(ulim, vu), _mm256_cmpgt_epi32(vlim, vv)));
      if (_mm256_testz_si256(inside, inside)) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), zero);
        continue;
      }
      __m256i fu = _mm256_sub_epi32(vu, half), fv = _mm256_sub_epi32(vv, half);
      __m256i iu = _mm256_srai_epi32(fu, 16), iv = _mm256_srai_epi32(fv, 16);
      __m256i wu = _mm256_srli_epi32(_mm256_and_si256(fu, frac), 8);
      __m256i wv = _mm256_srli_epi32(_mm256_and_si256(fv, frac), 8);
      __m256i u0 = _mm256_min_epi32(_mm256_max_epi32(iu, zero), maxU);
      __m256i u1 = _mm256_min_epi32(_mm256_max_epi32(_mm256_add_epi32(iu, one), zero), maxU);
      __m256i r0 = _mm256_mullo_epi32(_mm256_min_epi32(_mm256_max_epi32(iv, zero), maxV), stride);
      __m256i r1 = _mm256_mullo_epi32(_mm256_min_epi32(_mm256_max_epi32(_mm256_add_epi32(iv, one), zero), maxV), stride);
      __m256i a = _mm256_i32gather_epi32(base, _mm256_add_epi32(r0, u0), 4);
      __m256i b = _mm256_i32gather_epi32(base, _mm256_add_epi32(r0, u1), 4);
      __m256i e = _mm256_i32gather_epi32(base, _mm256_add_epi32(r1, u0), 4);
      __m256i f = _mm256_i32gather_epi32(base, _mm256_add_epi32(r1, u1), 4);
      __m256i wvLo, wvHi;
      widenWeights(wv, wvLo, wvHi);
      __m256i px = _mm256_and_si256(bilinear8(a, b, e, f, wu, wvLo, wvHi), inside);
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), px);
    }
  }
  if (x < n) sampleAffineScalar(out + x, src, u + du * x, v + dv * x, du, dv, n - x);
}
void scaledDrawSse2(const ScaledRows& s, const Modulate& m) { scaledRows(s, m, sampleRowSse2, blendRowsSse2); }
void affineDrawSse2(const AffineRows& a, const Modulate& m) { affineRows(a, m, sampleAffineScalar, blendRowsSse2); }
AVX2 void scaledDrawAvx2(const ScaledRows& s, const Modulate& m) { scaledRows(s, m, sampleRowAvx2, blendRowsAvx2); }
AVX2 void affineDrawAvx2(const AffineRows& a, const Modulate& m) { affineRows(a, m, sampleAffineAvx2, blendRowsAvx2); }
#undef AVX2
#endif

using BlendRowsFn = void (*)(uint32_t*, int, const uint32_t*, int, int, int, const Modulate&);
using SampleRowFn = void (*)(uint32_t*, const uint32_t*, const uint32_t*, const int*, const int*,
                             const uint32_t*, int, uint32_t);
struct Kernels {
  int path;
  BlendRowsFn blendRows;
  SampleRowFn sampleRow;
  void (*scaledDraw)(const ScaledRows&, const Modulate&);
  void (*affineDraw)(const AffineRows&, const Modulate&);
};

bool pathAvailable(int path) {
#ifdef PALMORA_X86
  __builtin_cpu_init();  // the choice is made by a static initialiser, maybe before libgcc's own
  if (path == RASTER_AVX2) return __builtin_cpu_supports("avx2");
  if (path == RASTER_SSE2) return __builtin_cpu_supports("sse2");
#endif
  return path == RASTER_SCALAR;
}

Kernels kernelsFor(int path) {
#ifdef PALMORA_X86
  if (path == RASTER_AVX2) return {RASTER_AVX2, blendRowsAvx2, sampleRowAvx2, scaledDrawAvx2, affineDrawAvx2};
  if (path == RASTER_SSE2) return {RASTER_SSE2, blendRowsSse2, sampleRowSse2, scaledDrawSse2, affineDrawSse2};
#endif
  return {RASTER_SCALAR, blendRowsScalar, sampleRowScalar, scaledDrawScalar, affineDrawScalar};
}

Kernels bestKernels() {
  for (int path : {RASTER_AVX2, RASTER_SSE2})
    if (pathAvailable(path)) return kernelsFor(path);
  return kernelsFor(RASTER_SCALAR);
}

Kernels kernels = bestKernels();

}  // namespace

int rasterPath() { return kernels.path; }

bool setRasterPath(int path) {
  if (!pathAvailable(path)) return false;
  kernels = kernelsFor(path);
  return true;
}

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

// Every drawn row of the canvas lies on pages of its own (a row is 7.5 KB at 1080p), so a sprite's
// draw walks as many pages as it has rows: in 2 MB pages the processor finds them without a walk.
void CanvasPixels::assign(size_t n, uint32_t value) {
  constexpr size_t HUGE_PAGE = size_t(2) << 20;
  size_t bytes = std::max<size_t>(n, 1) * 4;
  own.reset();
  if (bytes >= HUGE_PAGE) {
    bytes = (bytes + HUGE_PAGE - 1) / HUGE_PAGE * HUGE_PAGE;
    own.reset(static_cast<uint32_t*>(std::aligned_alloc(HUGE_PAGE, bytes)));
    if (own) madvise(own.get(), bytes, MADV_HUGEPAGE);  // before the first touch, which fills it
  } else {
    own.reset(static_cast<uint32_t*>(std::malloc(bytes)));
  }
  if (!own) throw std::bad_alloc();
  count = n;
  std::fill(begin(), end(), value);
}

// The canvas follows the window's size; its contents start black.
void ensureCanvas(int w, int h) {
  if (canvas.w == w && canvas.h == h && !canvas.px.empty()) return;
  canvas.w = w;
  canvas.h = h;
  canvas.px.assign(size_t(std::max(w, 0)) * std::max(h, 0), 0xFF000000u);
  canvas.clip = {0, 0, w, h};
  canvas.clearPending = false;
  canvas.generation++;
}

// The clear waits for the frame's first draw: most screens start with an opaque background over the
// whole canvas, and clearing under it would be wasted.
void clearCanvas() {
  canvas.clearPending = true;
  if (gpuActive()) gpuClear();  // the accelerated path clears its own target at the same moment
}

void settleCanvas() {
  if (!canvas.clearPending) return;
  canvas.clearPending = false;
  std::fill(canvas.px.begin(), canvas.px.end(), 0xFF000000u);
}

namespace {
// An opaque, unmodulated draw over the whole canvas: the pending clear would be painted over.
void coverOrSettle(const RasterOp& op) {
  const SDL_Rect& b = op.box;
  if (canvas.clearPending && op.cover && b.x <= 0 && b.y <= 0 && b.x + b.w >= canvas.w && b.y + b.h >= canvas.h)
    canvas.clearPending = false;
  else
    settleCanvas();
}

// Within a frame the draw is written down; otherwise it is drawn now.
void submit(RasterOp&& op) {
  if (composing()) {
    recordOp(std::move(op));
    return;
  }
  drawnAtOnce();
  coverOrSettle(op);
  runOp(op, SDL_Rect{0, 0, canvas.w, canvas.h});
}

bool sameRect(const SDL_Rect& a, const SDL_Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

// A draw of src over the canvas box x0..x1, y0..y1; blits and scaled draws of opaque pixels, neither
// tinted nor faded, cover their box.
RasterOp placed(RasterOp::Kind kind, const Pixels& src, const Modulate& m, int x0, int y0, int x1, int y1) {
  RasterOp op;
  op.kind = kind;
  op.src = src;
  op.m = m;
  op.cover = kind != RasterOp::AFFINE && src.opaque && m.identity && !m.additive;
  op.box = {x0, y0, x1 - x0, y1 - y0};
  return op;
}
}  // namespace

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
  RasterOp op = placed(RasterOp::BLIT, src, m, x0, y0, x1, y1);
  op.dx = dx;
  op.dy = dy;
  submit(std::move(op));
}

// A block stretched to the window rectangle (left, top, w, h), not rotated.
void drawScaled(const Pixels& src, float left, float top, float w, float h, const Modulate& m) {
  if (m.invisible || w <= 0 || h <= 0) return;
  const SDL_Rect& c = canvas.clip;
  int x0 = std::max(int(std::ceil(left - 0.5f)), c.x), x1 = std::min(int(std::ceil(left + w - 0.5f)), c.x + c.w);
  int y0 = std::max(int(std::ceil(top - 0.5f)), c.y), y1 = std::min(int(std::ceil(top + h - 0.5f)), c.y + c.h);
  if (x0 >= x1 || y0 >= y1) return;
  RasterOp op = placed(RasterOp::SCALED, src, m, x0, y0, x1, y1);
  op.g[0] = left;
  op.g[1] = top;
  op.g[2] = w;
  op.g[3] = h;
  submit(std::move(op));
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
  float cx[4] = {ox, ox + ux * src.w, ox + vx * src.h, ox + ux * src.w + vx * src.h};
  float cy[4] = {oy, oy + uy * src.w, oy + vy * src.h, oy + uy * src.w + vy * src.h};
  const SDL_Rect& c = canvas.clip;
  int left = int(std::floor(*std::min_element(cx, cx + 4))) - 1;
  int x0 = std::max(left, c.x);
  int x1 = std::min(int(std::ceil(*std::max_element(cx, cx + 4))) + 1, c.x + c.w);
  int y0 = std::max(int(std::floor(*std::min_element(cy, cy + 4))) - 1, c.y);
  int y1 = std::min(int(std::ceil(*std::max_element(cy, cy + 4))) + 1, c.y + c.h);
  if (x0 >= x1 || y0 >= y1) return;
  RasterOp op = placed(RasterOp::AFFINE, src, m, x0, y0, x1, y1);
  float g[6] = {ox, oy, ux, uy, vx, vy};
  std::copy(g, g + 6, op.g);
  op.rowStart = left;
  submit(std::move(op));
}

void runOp(const RasterOp& op, const SDL_Rect& region) {
  int x0 = std::max(op.box.x, region.x), y0 = std::max(op.box.y, region.y);
  int x1 = std::min(op.box.x + op.box.w, region.x + region.w), y1 = std::min(op.box.y + op.box.h, region.y + region.h);
  if (x0 >= x1 || y0 >= y1) return;
  const Pixels& src = op.src;
  const Modulate& m = op.m;
  int n = x1 - x0;
  switch (op.kind) {
    case RasterOp::BLIT: {
      const uint32_t* s = src.px + size_t(y0 - op.dy) * src.stride + (x0 - op.dx);
      uint32_t* d = &canvas.px[size_t(y0) * canvas.w + x0];
      if (op.cover) {
        for (int y = y0; y < y1; y++, s += src.stride, d += canvas.w) std::memcpy(d, s, size_t(n) * 4);
        return;
      }
      kernels.blendRows(d, canvas.w, s, src.stride, n, y1 - y0, m);
      return;
    }
    case RasterOp::SCALED: {
      thread_local ColumnTaps columns;
      thread_local std::vector<uint32_t> row;
      columns.resize(size_t(n));
      row.resize(size_t(n));
      float left = op.g[0], top = op.g[1], su = src.w / op.g[2], sv = src.h / op.g[3];
      for (int x = x0; x < x1; x++) columns.set(size_t(x - x0), tapAt((x + 0.5f - left) * su, src.w));
      kernels.scaledDraw({&src, &columns, row.data(), top, sv, x0, y0, y1, n}, m);
      return;
    }
    case RasterOp::AFFINE: {
      float ox = op.g[0], oy = op.g[1], ux = op.g[2], uy = op.g[3], vx = op.g[4], vy = op.g[5];
      float det = ux * vy - uy * vx;
      // Inverse map: source (u, v) of the window point p, relative to the origin.
      float iux = vy / det, iuy = -vx / det, ivx = -uy / det, ivy = ux / det;
      const int64_t ONE = 65536;
      thread_local std::vector<uint32_t> samples;
      samples.resize(size_t(x1 - x0) + 8);
      AffineRows rows = {&src, samples.data(), ox, oy, iux, iuy, ivx, ivy, int64_t(std::llround(iux * ONE)),
                         int64_t(std::llround(ivx * ONE)), x0, x1, y0, y1, op.rowStart};
      kernels.affineDraw(rows, m);
      return;
    }
  }
}

bool RasterOp::sameAs(const RasterOp& o) const {
  return kind == o.kind && src.px == o.src.px && src.stride == o.src.stride && src.w == o.src.w &&
         src.h == o.src.h && m.a == o.m.a && m.r == o.m.r && m.g == o.m.g && m.b == o.m.b &&
         m.additive == o.m.additive && sameRect(box, o.box) && dx == o.dx && dy == o.dy &&
         std::memcmp(g, o.g, sizeof g) == 0 && rowStart == o.rowStart && source.key == o.source.key &&
         !source.id.owner_before(o.source.id) && !o.source.id.owner_before(source.id);
}

// A resampled copy of a block at a new size, for draws that repeat at that size.
void resampleBilinear(const Pixels& src, int w, int h, std::vector<uint32_t>& out) {
  out.assign(size_t(w) * h, 0);
  float su = float(src.w) / w, sv = float(src.h) / h;
  ColumnTaps columns;
  columns.resize(size_t(w));
  for (int x = 0; x < w; x++) columns.set(size_t(x), tapAt((x + 0.5f) * su, src.w));
  for (int y = 0; y < h; y++) {
    Tap tv = tapAt((y + 0.5f) * sv, src.h);
    kernels.sampleRow(&out[size_t(y) * w], src.px + size_t(tv.i0) * src.stride,
                      src.px + size_t(tv.i1) * src.stride, columns.i0.data(), columns.i1.data(),
                      columns.w.data(), w, tv.w);
  }
}

}  // namespace pf
