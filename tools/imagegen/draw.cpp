// Palmora image generator: shared drawing helpers (see draw.h).
//
// [SECTION] Colours
// [SECTION] Random numbers
// [SECTION] Paths and fills
// [SECTION] Shadows, glows and blur
// [SECTION] Noise
// [SECTION] Lettering
// [SECTION] Pixels
#include "draw.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace ig {

// ---------------------------------------------------------------------------------------------------
// [SECTION] Colours
// ---------------------------------------------------------------------------------------------------
Rgb mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
// Blends toward WHITE by t: 0 keeps c, 1 gives WHITE, and lighten(c, 0.6) moves each channel 60%
// of the way there.
Rgb lighten(Rgb c, double t) { return mix(c, WHITE, t); }
// Same blend toward BLACK; mix does not clamp t, so values outside 0 to 1 overshoot.
Rgb darken(Rgb c, double t) { return mix(c, BLACK, t); }

// Maps an effect number from 1 to 9 to a fixed colour; any other number, 0 and negatives included,
// gets entry 0.
Rgb effectColour(int c) {
  static const Rgb table[10] = {hex(0xFFFFFF), hex(0xFF3B30), hex(0x3EDB4A), hex(0x2F7BFF), hex(0xFFC93C),
                                hex(0x2FE0F0), hex(0xFF8A1E), hex(0xFFFFFF), hex(0x9A5A2A), hex(0xB04BFF)};
  if (c < 1 || c > 9) return table[0];
  return table[c];
}

// Replaces the context's current source, so a pattern set earlier through usePattern is released
// from it.
void setColour(cairo_t* cr, Rgb c, double a) { cairo_set_source_rgba(cr, c.r, c.g, c.b, a); }

// ---------------------------------------------------------------------------------------------------
// [SECTION] Random numbers
// ---------------------------------------------------------------------------------------------------
uint64_t Rng::next() {
  // Adds a fixed odd increment to the state s, then scrambles the sum with xor-shifts and
  // multiplies; the same seed always yields the same sequence, which keeps generated images
  // identical between runs.
  uint64_t z = (s += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
// Keeps the top 53 bits and scales them into [0, 1); 1 itself is never returned.
double Rng::uni() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }
// The result lies in [a, b); range(-60, 60) spreads evenly over 120 units.
double Rng::range(double a, double b) { return a + (b - a) * uni(); }
// Both ends are inclusive: irange(1, 6) takes next() modulo 6 and adds 1, giving 1 to 6.
int Rng::irange(int a, int b) { return a + int(next() % uint64_t(b - a + 1)); }

// Each byte, in order, is xored into the hash and then multiplied by the prime, so equal strings
// always give equal hashes.
uint64_t hashString(const std::string& s) {
  uint64_t h = 1469598103934665603ull;  // FNV-1a
  for (unsigned char ch : s) {
    h ^= ch;
    h *= 1099511628211ull;
  }
  return h;
}

// Saves the context before moving the origin to (x, y) and scaling by s, so each subFrame must be
// closed by endSubFrame, innermost first. The copy shares cr with f, and only w and h change,
// measured in the scaled units.
Frame subFrame(Frame& f, double x, double y, int w, int h, double s) {
  cairo_save(f.cr);
  cairo_translate(f.cr, x, y);
  cairo_scale(f.cr, s, s);
  Frame sub = f;
  sub.w = w;
  sub.h = h;
  return sub;
}
void endSubFrame(Frame& sub) { cairo_restore(sub.cr); }

// ---------------------------------------------------------------------------------------------------
// [SECTION] Paths and fills
// ---------------------------------------------------------------------------------------------------
void roundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // The radius is capped at half the shorter side: with w 9, h 46 and r 4 it stays 4, while r 20
  // there would become 4.5 and the short ends would turn fully round.
  r = std::min(r, std::min(w, h) * 0.5);
  // A new sub-path stops the shape from being joined by a line to an earlier current point; the
  // four arcs go clockwise from the top-right corner.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
  cairo_close_path(cr);
}

// Alternates outer and inner radii every 180/points degrees, 2 x points vertices in all; with 4
// points the steps are 45 degrees, and rotDeg -90 puts the first tip straight up because y grows
// downward.
void star(cairo_t* cr, double cx, double cy, int points, double rOuter, double rInner, double rotDeg) {
  cairo_new_sub_path(cr);
  for (int i = 0; i < points * 2; ++i) {
    double a = (rotDeg + 180.0 * i / points) * M_PI / 180;
    double r = (i % 2 == 0) ? rOuter : rInner;
    // After new_sub_path the first line_to has no current point, so it acts as a move_to.
    cairo_line_to(cr, cx + std::cos(a) * r, cy + std::sin(a) * r);
  }
  cairo_close_path(cr);
}

// Rounded form of star: the path runs between the midpoints of neighbouring edges and bends around
// each vertex with a cubic whose control points sit fraction k of the way toward that vertex.
void softStar(cairo_t* cr, double cx, double cy, int points, double rOuter, double rInner, double rotDeg) {
  // Each tip is a curve through the tip point, each valley a curve through the inner point.
  cairo_new_sub_path(cr);
  int n = points * 2;
  auto pt = [&](int i, double rScale, double& x, double& y) {
    double a = (rotDeg + 180.0 * i / points) * M_PI / 180;
    double r = ((i % 2 == 0) ? rOuter : rInner) * rScale;
    x = cx + std::cos(a) * r;
    y = cy + std::sin(a) * r;
  };
  double sx, sy;
  auto mid = [&](int i, double& x, double& y) {
    double x0, y0, x1, y1;
    pt(i, 1, x0, y0);
    // For i = n-1 this asks for pt(n), whose angle is rotDeg + 360 degrees and whose index is
    // even, so it coincides with vertex 0 and the last edge closes properly.
    pt(i + 1, 1, x1, y1);
    x = (x0 + x1) * 0.5;
    y = (y0 + y1) * 0.5;
  };
  // Start at the midpoint of the edge from vertex 0 to 1; the last pass of the loop (i = n,
  // wrapped to 0) curves around vertex 0 and ends back here.
  mid(0, sx, sy);
  cairo_move_to(cr, sx, sy);
  for (int i = 1; i <= n; ++i) {
    double px, py, ex, ey;
    pt(i % n, 1, px, py);
    mid(i % n, ex, ey);
    // Quadratic through the corner, lifted to cubic.
    double x0, y0;
    cairo_get_current_point(cr, &x0, &y0);
    double k = (i % 2 == 0) ? 0.55 : 0.75;  // tips a little rounder than valleys
    // Both controls are pulled from their ends toward the corner, so a larger k draws the curve
    // tighter into it.
    cairo_curve_to(cr, x0 + (px - x0) * k, y0 + (py - y0) * k, ex + (px - ex) * k, ey + (py - ey) * k, ex, ey);
  }
  cairo_close_path(cr);
}

// Heart s wide, spanning cx plus or minus 0.5s: tip at cy+0.42s, lobe tops at cy-0.48s and the
// notch between them at cy-0.30s, built from six cubics mirrored about cx.
void heart(cairo_t* cr, double cx, double cy, double s) {
  cairo_new_sub_path(cr);
  cairo_move_to(cr, cx, cy + s * 0.42);
  cairo_curve_to(cr, cx - s * 0.18, cy + s * 0.28, cx - s * 0.50, cy + s * 0.08, cx - s * 0.50, cy - s * 0.16);
  cairo_curve_to(cr, cx - s * 0.50, cy - s * 0.38, cx - s * 0.32, cy - s * 0.48, cx - s * 0.22, cy - s * 0.48);
  cairo_curve_to(cr, cx - s * 0.10, cy - s * 0.48, cx - s * 0.02, cy - s * 0.40, cx, cy - s * 0.30);
  cairo_curve_to(cr, cx + s * 0.02, cy - s * 0.40, cx + s * 0.10, cy - s * 0.48, cx + s * 0.22, cy - s * 0.48);
  cairo_curve_to(cr, cx + s * 0.32, cy - s * 0.48, cx + s * 0.50, cy - s * 0.38, cx + s * 0.50, cy - s * 0.16);
  cairo_curve_to(cr, cx + s * 0.50, cy + s * 0.08, cx + s * 0.18, cy + s * 0.28, cx, cy + s * 0.42);
  cairo_close_path(cr);
}

// Drop s tall and 0.76s wide: a point at cy-0.5s, widest at cy+0.16s and round at the bottom at
// cy+0.5s, from four cubics mirrored about cx.
void drop(cairo_t* cr, double cx, double cy, double s) {
  cairo_new_sub_path(cr);
  cairo_move_to(cr, cx, cy - s * 0.5);
  cairo_curve_to(cr, cx + s * 0.10, cy - s * 0.30, cx + s * 0.38, cy - s * 0.05, cx + s * 0.38, cy + s * 0.16);
  cairo_curve_to(cr, cx + s * 0.38, cy + s * 0.38, cx + s * 0.20, cy + s * 0.5, cx, cy + s * 0.5);
  cairo_curve_to(cr, cx - s * 0.20, cy + s * 0.5, cx - s * 0.38, cy + s * 0.38, cx - s * 0.38, cy + s * 0.16);
  cairo_curve_to(cr, cx - s * 0.38, cy - s * 0.05, cx - s * 0.10, cy - s * 0.30, cx, cy - s * 0.5);
  cairo_close_path(cr);
}

void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
  // Zero or negative radii add nothing; a zero scale would make the matrix non-invertible, which
  // cairo treats as an error on the context.
  if (rx <= 0 || ry <= 0) return;
  // Paths are stored in device space as they are built, so restoring the matrix keeps the
  // ellipse's shape while keeping the uneven scale away from later strokes and text.
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
}

static void addStops(cairo_pattern_t* p, const std::vector<Stop>& stops) {
  // Adds the stops in the order given, each with its own alpha.
  for (const Stop& s : stops) cairo_pattern_add_color_stop_rgba(p, s.at, s.c.r, s.c.g, s.c.b, s.a);
}

// Returns a new pattern whose reference the caller owns; passing it to usePattern hands that
// reference over.
cairo_pattern_t* linear(double x0, double y0, double x1, double y1, const std::vector<Stop>& stops) {
  cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
  addStops(p, stops);
  return p;
}

cairo_pattern_t* radial(double cx, double cy, double r0, double r1, const std::vector<Stop>& stops, double fx,
                        double fy) {
  // A focus x below -1e8 counts as unset, and the focus moves to the centre, making the gradient
  // concentric.
  if (fx < -1e8) {
    fx = cx;
    fy = cy;
  }
  // The inner circle, radius r0, is centred on the focus and the outer circle, radius r1, on (cx,
  // cy).
  cairo_pattern_t* p = cairo_pattern_create_radial(fx, fy, r0, cx, cy, r1);
  addStops(p, stops);
  return p;
}

void usePattern(cairo_t* cr, cairo_pattern_t* p) {
  // Setting the source gives the context its own reference, so dropping ours here lets calls like
  // usePattern(cr, linear(...)) leave nothing to free.
  cairo_set_source(cr, p);
  cairo_pattern_destroy(p);
}

// The gradient spans the path's bounding box from top to bottom; fill_preserve keeps the path so a
// stroke can follow, as the hats in customers.cpp do.
void fillVertical(cairo_t* cr, Rgb top, Rgb bottom, double a) {
  double x0, y0, x1, y1;
  cairo_path_extents(cr, &x0, &y0, &x1, &y1);
  usePattern(cr, linear(0, y0, 0, y1, {{0, top, a}, {1, bottom, a}}));
  cairo_fill_preserve(cr);
}

// Lays a white highlight over the upper part of the current path, clipped to that path. The
// caller's path is consumed: cairo_new_path clears it, and cairo_restore does not bring paths
// back.
void gloss(cairo_t* cr, double strength) {
  double x0, y0, x1, y1;
  cairo_path_extents(cr, &x0, &y0, &x1, &y1);
  double w = x1 - x0, h = y1 - y0;
  cairo_save(cr);
  cairo_clip_preserve(cr);
  // An ellipse over the upper part, brightest at the top left where the sun stands.
  cairo_new_path(cr);
  // Centred near the top edge at 45% across, with radii 0.62w and 0.5h, the ellipse reaches 0.55h
  // down inside the clip.
  ellipse(cr, x0 + w * 0.45, y0 + h * 0.05, w * 0.62, h * 0.50);
  usePattern(cr, linear(x0, y0, x0 + w * 0.3, y0 + h * 0.55,
                        {{0, WHITE, strength}, {0.6, WHITE, strength * 0.35}, {1, WHITE, 0}}));
  cairo_fill(cr);
  cairo_restore(cr);
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Shadows, glows and blur
// ---------------------------------------------------------------------------------------------------
static void boxBlurPass(std::vector<float>& ch, int w, int h, int r, bool horizontal) {
  // A radius below 1 leaves the data unchanged.
  if (r < 1) return;
  // Results go to a separate buffer because the running sum still reads unblurred samples ahead of
  // i; writing in place would feed blurred values back in.
  std::vector<float> line(std::max(w, h));
  int n = horizontal ? w : h, lines = horizontal ? h : w;
  for (int l = 0; l < lines; ++l) {
    // at(i) is the i-th sample of the current row or column, so one loop serves both directions.
    auto at = [&](int i) -> float& { return horizontal ? ch[size_t(l) * w + i] : ch[size_t(i) * w + l]; };
    double sum = 0;
    // Samples outside the image count as 0, so edges fade toward zero; for r = 2 the first output
    // is (v0 + v1 + v2) / 5.
    for (int i = -r; i <= r; ++i) sum += (i >= 0 && i < n) ? at(i) : 0;
    for (int i = 0; i < n; ++i) {
      line[i] = float(sum / (2 * r + 1));
      // Slides the window: the sample at i-r leaves and the one at i+r+1 enters.
      int out = i - r, in = i + r + 1;
      if (out >= 0) sum -= at(out);
      if (in < n) sum += at(in);
    }
    for (int i = 0; i < n; ++i) at(i) = line[i];
  }
}

// Blurs an image surface in place, treating the four bytes of each pixel separately with three
// horizontal-and-vertical box passes. Every channel gets the same linear filter, so premultiplied
// colour still never exceeds alpha, and the in-memory channel order does not matter.
void blurSurface(cairo_surface_t* s, double radius) {
  // Flushing before touching raw pixels, and marking the surface dirty after, keeps cairo in step
  // with the changed data.
  cairo_surface_flush(s);
  int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  int stride = cairo_image_surface_get_stride(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  // A radius of 6 gives lround(3.53) = 4, a 9-sample window; the box radius never drops below 1.
  int r = std::max(1, int(std::lround(radius / 1.7)));  // three box passes approximate a Gaussian
  std::vector<float> ch(size_t(w) * h);
  for (int c = 0; c < 4; ++c) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) ch[size_t(y) * w + x] = data[y * stride + x * 4 + c];
    for (int pass = 0; pass < 3; ++pass) {
      boxBlurPass(ch, w, h, r, true);
      boxBlurPass(ch, w, h, r, false);
    }
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        data[y * stride + x * 4 + c] = (unsigned char)std::clamp(int(std::lround(ch[size_t(y) * w + x])), 0, 255);
  }
  cairo_surface_mark_dirty(s);
}

// Renders shape() filled with colour into a frame-sized layer, blurs it and paints it at (dx, dy) device
// pixels from where the shape stands. The painter's current transform applies to the shape.
static void blurredShape(Frame& f, const std::function<void(cairo_t*)>& shape, double dx, double dy, double blur,
                         double alpha, Rgb colour) {
  // Padding of 2 x blur + 2 device pixels keeps the spread of the blur from being cut at the layer
  // edge; a blur of 6 gives 14.
  int pad = int(blur * 2) + 2;
  cairo_surface_t* target = cairo_get_target(f.cr);
  // The size comes from the target, so f.cr must draw to an image surface; the frame's w and h
  // play no part.
  int w = cairo_image_surface_get_width(target) + 2 * pad, h = cairo_image_surface_get_height(target) + 2 * pad;
  cairo_surface_t* layer = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* lc = cairo_create(layer);
  cairo_matrix_t m;
  cairo_get_matrix(f.cr, &m);
  // Translating first keeps the pad in device pixels, untouched by the caller's matrix that
  // follows.
  cairo_translate(lc, pad, pad);
  cairo_transform(lc, &m);
  shape(lc);
  // Filled opaque; alpha is applied only when the blurred layer is painted.
  setColour(lc, colour, 1.0);
  cairo_fill(lc);
  cairo_destroy(lc);
  blurSurface(layer, blur);
  cairo_save(f.cr);
  // The identity matrix makes dx, dy and the pad device pixels, so subtracting the pad undoes the
  // earlier shift exactly.
  cairo_identity_matrix(f.cr);
  cairo_set_source_surface(f.cr, layer, dx - pad, dy - pad);
  cairo_paint_with_alpha(f.cr, alpha);
  cairo_restore(f.cr);
  cairo_surface_destroy(layer);
}

// Offset shadow; its argument order is alpha, then colour.
void softShadow(Frame& f, const std::function<void(cairo_t*)>& shape, double dx, double dy, double blur,
                double alpha, Rgb colour) {
  blurredShape(f, shape, dx, dy, blur, alpha, colour);
}

// Unshifted halo; here colour comes before alpha, the reverse of softShadow.
void softGlow(Frame& f, const std::function<void(cairo_t*)>& shape, double blur, Rgb colour, double alpha) {
  blurredShape(f, shape, 0, 0, blur, alpha, colour);
}

void glowBlob(cairo_t* cr, double cx, double cy, double r, Rgb c, double a, double core) {
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  usePattern(cr, radial(cx, cy, 0, r,
                        {{0, c, a}, {std::max(core, 0.001), c, a}, {core + (1 - core) * 0.35, c, a * 0.45},
                         {core + (1 - core) * 0.7, c, a * 0.12}, {1, c, 0}}));
  cairo_fill(cr);
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Noise
// ---------------------------------------------------------------------------------------------------
static double lattice(uint64_t seed, int64_t x, int64_t y) {
  // Hashes a grid point with the seed into a value in [0, 1] from its low 24 bits; the same inputs
  // always return the same value.
  uint64_t h = seed ^ (uint64_t(x) * 0x9E3779B97F4A7C15ull) ^ (uint64_t(y) * 0xC2B2AE3D27D4EB4Full);
  h = (h ^ (h >> 31)) * 0xBF58476D1CE4E5B9ull;
  h = (h ^ (h >> 29)) * 0x94D049BB133111EBull;
  h ^= h >> 32;
  return double(h & 0xFFFFFF) / double(0xFFFFFF);
}

double noise2(uint64_t seed, double x, double y) {
  // floor rather than truncation keeps negatives right: x = -0.5 gives cell -1 and tx 0.5.
  double fx = std::floor(x), fy = std::floor(y);
  int64_t ix = int64_t(fx), iy = int64_t(fy);
  double tx = x - fx, ty = y - fy;
  // The weights 3t^2 - 2t^3 have zero slope at grid lines; tx 0.25 becomes 0.15625.
  tx = tx * tx * (3 - 2 * tx);
  ty = ty * ty * (3 - 2 * ty);
  double a = lattice(seed, ix, iy), b = lattice(seed, ix + 1, iy);
  double c = lattice(seed, ix, iy + 1), d = lattice(seed, ix + 1, iy + 1);
  // Bilinear blend of the four corner values, so the result stays within their range and within
  // [0, 1].
  return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

// Sums octaves whose amplitude halves and whose frequency grows by 2.03 each time, shifting the
// seed by o x 7919 per octave. Dividing by the total amplitude keeps the result in [0, 1]; with 2
// octaves the weights are 0.5 and 0.25 over a total of 0.75.
double fbm(uint64_t seed, double x, double y, int octaves) {
  double sum = 0, amp = 0.5, norm = 0;
  for (int o = 0; o < octaves; ++o) {
    sum += noise2(seed + uint64_t(o) * 7919, x, y) * amp;
    norm += amp;
    amp *= 0.5;
    x *= 2.03;
    y *= 2.03;
  }
  return sum / norm;
}

void grain(Frame& f, double s, double scale) {
  // A newly created image surface starts fully transparent.
  cairo_surface_t* layer = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, f.w, f.h);
  cairo_surface_flush(layer);
  unsigned char* d = cairo_image_surface_get_data(layer);
  int stride = cairo_image_surface_get_stride(layer);
  for (int y = 0; y < f.h; ++y)
    for (int x = 0; x < f.w; ++x) {
      // n lies in [-0.5, 0.5]: positive values give white speckle, negative ones black.
      double n = fbm(f.seed ^ 0x5151, x / scale, y / scale, 2) - 0.5;
      unsigned char v = n > 0 ? 255 : 0;
      // Alpha grows with |n| and strength s and is capped at 1: n = 0.2 with s = 1 gives 0.4.
      double a = std::min(1.0, std::fabs(n) * 2 * s);
      unsigned char A = (unsigned char)(a * 255);
      // Colour bytes are premultiplied by alpha, as ARGB32 expects.
      unsigned char V = (unsigned char)(v * a);
      d[y * stride + x * 4 + 0] = V;
      d[y * stride + x * 4 + 1] = V;
      d[y * stride + x * 4 + 2] = V;
      d[y * stride + x * 4 + 3] = A;
    }
  cairo_surface_mark_dirty(layer);
  cairo_save(f.cr);
  // ATOP draws only where the frame already has alpha and keeps that alpha, so the grain never
  // spreads onto transparent areas.
  cairo_set_operator(f.cr, CAIRO_OPERATOR_ATOP);
  cairo_set_source_surface(f.cr, layer, 0, 0);
  cairo_paint(f.cr);
  cairo_restore(f.cr);
  cairo_surface_destroy(layer);
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Lettering
// ---------------------------------------------------------------------------------------------------
static std::string fontPath;
// Font objects are built lazily and separately for each thread, so threads never share a FreeType
// library or face.
struct ThreadFont {
  FT_Library lib = nullptr;
  FT_Face face = nullptr;
  cairo_font_face_t* cface = nullptr;
};
static thread_local ThreadFont tfont;

// Must be set before any thread first draws text, because each thread reads the path only once, on
// its first use.
void setFontPath(const std::string& path) { fontPath = path; }

static ThreadFont& threadFont() {
  // cface doubles as the loaded flag; a failure to open the library or the face ends the process
  // with status 1.
  if (!tfont.cface) {
    if (FT_Init_FreeType(&tfont.lib) != 0 || FT_New_Face(tfont.lib, fontPath.c_str(), 0, &tfont.face) != 0) {
      std::fprintf(stderr, "imagegen: cannot open font %s\n", fontPath.c_str());
      std::exit(1);
    }
    tfont.cface = cairo_ft_font_face_create_for_ft_face(tfont.face, 0);
  }
  return tfont;
}

void useFont(cairo_t* cr, double size) {
  // Sets the face on this context on every call; hinting is turned off so outlines and advances
  // scale smoothly with size.
  cairo_set_font_face(cr, threadFont().cface);
  cairo_set_font_size(cr, size);
  cairo_font_options_t* o = cairo_font_options_create();
  cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
  cairo_set_font_options(cr, o);
  // cairo_set_font_options copies the options, so the local object can be destroyed here.
  cairo_font_options_destroy(o);
}

// Glyph index 0 means the face has no glyph for this code point.
bool fontHasChar(uint32_t codepoint) { return FT_Get_Char_Index(threadFont().face, codepoint) != 0; }

double textAdvance(cairo_t* cr, const std::string& utf8, double size) {
  // Also leaves the font and size set on cr, which textPath relies on when it adds the outlines.
  useFont(cr, size);
  cairo_text_extents_t e;
  cairo_text_extents(cr, utf8.c_str(), &e);
  return e.x_advance;
}

void textPath(cairo_t* cr, const std::string& utf8, double x, double y, double size, int align) {
  double adv = textAdvance(cr, utf8, size);
  // align 2 right-aligns at x and 3 centres on x; any other value leaves x as the left edge. An
  // advance of 100 centred at x 200 starts at 150, and y is the baseline.
  if (align == 2) x -= adv;
  if (align == 3) x -= adv * 0.5;
  cairo_move_to(cr, x, y);
  cairo_text_path(cr, utf8.c_str());
}

void displayText(Frame& f, const std::string& utf8, double x, double y, double size, Rgb top, Rgb bottom,
                 double outline, int align) {
  cairo_t* cr = f.cr;
  // The shadow reuses the same text path, offset by 0.4 and 0.8 outline widths, blurred by 0.8 and
  // painted at half opacity.
  softShadow(
      f, [&](cairo_t* c) { textPath(c, utf8, x, y, size, align); }, outline * 0.4, outline * 0.8, outline * 0.8,
      0.5);
  cairo_new_path(cr);
  textPath(cr, utf8, x, y, size, align);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  setColour(cr, INK);
  // Stroking at twice the outline width before filling lets the fill cover the inner half, leaving
  // an outline of the given width outside the glyphs.
  cairo_set_line_width(cr, outline * 2);
  cairo_stroke_preserve(cr);
  // The gradient runs from 0.75 size above the baseline to just below it.
  usePattern(cr, linear(0, y - size * 0.75, 0, y + size * 0.05, {{0, top}, {1, bottom}}));
  cairo_fill_preserve(cr);
  cairo_save(cr);
  // Clipping to the glyphs keeps the highlight inside the letters; the band runs from 1.2 to 0.58
  // sizes above the baseline and is 8000 units wide, so it spans any line.
  cairo_clip(cr);
  cairo_new_path(cr);
  cairo_rectangle(cr, x - 4000, y - size * 1.2, 8000, size * 0.62);
  usePattern(cr, linear(0, y - size * 0.8, 0, y - size * 0.4, {{0, WHITE, 0.55}, {1, WHITE, 0.05}}));
  cairo_fill(cr);
  cairo_restore(cr);
  cairo_new_path(cr);
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Pixels
// ---------------------------------------------------------------------------------------------------
std::vector<uint8_t> straightRgba(cairo_surface_t* s) {
  // Converts cairo's premultiplied pixels to straight-alpha bytes in R, G, B, A order, w x h x 4
  // with no row padding. Pixels are read as 32-bit words and split by shifts, so the result does
  // not depend on the machine's byte order.
  cairo_surface_flush(s);
  int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  int stride = cairo_image_surface_get_stride(s);
  const unsigned char* d = cairo_image_surface_get_data(s);
  std::vector<uint8_t> out(size_t(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint32_t p = *reinterpret_cast<const uint32_t*>(d + y * stride + x * 4);
      uint32_t a = p >> 24, r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
      uint8_t* o = &out[(size_t(y) * w + x) * 4];
      // Fully transparent pixels become all zero, which also avoids dividing by zero.
      if (a == 0) {
        o[0] = o[1] = o[2] = o[3] = 0;
        continue;
      }
      // Undoes premultiplication with rounding: r 64 at alpha 128 gives (16320 + 64) / 128 = 128,
      // and the cap at 255 catches a channel above alpha.
      o[0] = uint8_t(std::min<uint32_t>(255, (r * 255 + a / 2) / a));
      o[1] = uint8_t(std::min<uint32_t>(255, (g * 255 + a / 2) / a));
      o[2] = uint8_t(std::min<uint32_t>(255, (b * 255 + a / 2) / a));
      o[3] = uint8_t(a);
    }
  return out;
}

}  // namespace ig
