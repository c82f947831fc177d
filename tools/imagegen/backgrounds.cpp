// Palmora image generator: the five island scenes behind menus, loading and levels, and the scene
// pieces (sky, sun, clouds, sea, islands, beach, palms) that the branding pictures reuse.
//
// The board covers the middle of the screen, so the middle stays calm (sky and open water) and the
// detail gathers at the edges; a light blur and a soft vignette finish every scene.
//
// 1 morning bay, 2 midday lagoon, 3 afternoon palm grove, 4 sunset, 5 moonlit night.
#include <cmath>
#include <string>

#include "draw.h"

namespace ig {

constexpr double TAU = 2 * M_PI;

// Draws a palm whose base is at (x, y) and whose crown sits height above it, shifted sideways by
// lean*height, so a negative lean bends it left. All random draws come from r in a fixed order, so
// the same seed always gives the same fronds. Parts are drawn back to front: trunk, rings, then
// for each frond its leaflets and rib, then the coconuts.
void palmTree(cairo_t* cr, double x, double y, double height, double lean, Rgb leaf, Rgb trunk, uint64_t seed) {
  Rng r(seed);
  // Trunk: a curved taper, lit from the left, with ring marks.
  double tx = x + lean * height, ty = y - height;
  // Centre line of the trunk for t from 0 (base) to 1 (crown). The sideways offset grows with t²,
  // so the foot is upright and the top curves into the lean. Example: height 200, lean 0.3, t 0.5
  // gives an offset of 15 at 100 above the base.
  auto spine = [&](double t, double& px, double& py) {
    px = x + lean * height * (t * t);
    py = y - height * t;
  };
  // Tapers from 0.05*height at the base to 0.028*height at the crown.
  auto halfWidth = [&](double t) { return height * (0.05 - 0.022 * t); };
  // The outline goes up the left edge in 25 samples and back down the right edge, closing into one
  // polygon.
  cairo_new_path(cr);
  for (int i = 0; i <= 24; ++i) {
    double px, py;
    spine(i / 24.0, px, py);
    cairo_line_to(cr, px - halfWidth(i / 24.0), py);
  }
  for (int i = 24; i >= 0; --i) {
    double px, py;
    spine(i / 24.0, px, py);
    cairo_line_to(cr, px + halfWidth(i / 24.0), py);
  }
  cairo_close_path(cr);
  // The gradient runs across the base width, lighter on the left and darker on the right, so the
  // trunk looks lit from the left.
  usePattern(cr, linear(x - height * 0.05, 0, x + height * 0.05, 0,
                        {{0, lighten(trunk, 0.25)}, {0.5, trunk}, {1, darken(trunk, 0.35)}}));
  cairo_fill(cr);
  // One ring per 16 units of height, with at least 4. Since i starts at 1, no ring sits on the
  // base or the crown; height 820 gives 51 rings.
  int rings = std::max(4, int(height / 16));
  for (int i = 1; i < rings; ++i) {
    double t = double(i) / rings, px, py;
    spine(t, px, py);
    double w = halfWidth(t);
    cairo_new_path(cr);
    cairo_move_to(cr, px - w, py);
    // A shallow curve bowed downward across the trunk width reads as a ring around it.
    cairo_curve_to(cr, px - w * 0.4, py + w * 0.35, px + w * 0.4, py + w * 0.35, px + w, py);
    cairo_set_line_width(cr, std::max(1.0, height * 0.006));
    setColour(cr, darken(trunk, 0.45), 0.8);
    cairo_stroke(cr);
  }
  // Fronds: long arched leaves.
  int fronds = 7;
  for (int i = 0; i < fronds; ++i) {
    // Fans the seven fronds around straight up (-π/2), 0.55 rad apart about the middle frond (i =
    // 3), with ±0.12 jitter.
    double a = -M_PI / 2 + (i - (fronds - 1) / 2.0) * 0.55 + r.range(-0.12, 0.12);
    double len = height * r.range(0.42, 0.55);
    double droop = height * r.range(0.1, 0.2);
    // The tip is stretched 1.3x sideways and squashed vertically, then pushed down by droop plus
    // an extra drop for side-pointing fronds (|cos a|), so side fronds arch out and hang.
    double ex = tx + std::cos(a) * len * 1.3, ey = ty + std::sin(a) * len * 0.6 + droop + len * 0.25 * std::fabs(std::cos(a));
    double mx = tx + std::cos(a) * len * 0.6, my = ty + std::sin(a) * len * 0.7 - droop * 0.2;
    double w = height * 0.05;
    // Leaflets along the arch.
    for (int k = 1; k <= 14; ++k) {
      // t runs from 1/15 to 14/15, so no leaflet grows from the crown point or the tip.
      double t = k / 15.0;
      // Point on the quadratic Bézier through tx/ty, mx/my and ex/ey; the next line is its
      // tangent, and n is the unit normal used to push leaflets out sideways.
      double bx = (1 - t) * (1 - t) * tx + 2 * (1 - t) * t * mx + t * t * ex;
      double by = (1 - t) * (1 - t) * ty + 2 * (1 - t) * t * my + t * t * ey;
      double dx = 2 * (1 - t) * (mx - tx) + 2 * t * (ex - mx), dy = 2 * (1 - t) * (my - ty) + 2 * t * (ey - my);
      double dl = std::hypot(dx, dy);
      double nx = -dy / dl, ny = dx / dl;
      // The sine peaks near t ≈ 0.51, so leaflets are short at the crown, longest mid-frond and
      // shorter again toward the tip.
      double ll = w * 2.6 * (0.35 + 0.65 * std::sin(t * M_PI * 0.85 + 0.2));
      // s = -1 and s = +1 put one leaflet on each side of the rib. The extra +ll terms pull each
      // leaflet down by about 0.9*ll so it hangs.
      for (int s = -1; s <= 1; s += 2) {
        cairo_new_path(cr);
        cairo_move_to(cr, bx, by);
        cairo_curve_to(cr, bx + nx * s * ll * 0.5 + dx / dl * ll * 0.3, by + ny * s * ll * 0.5 + dy / dl * ll * 0.3 + ll * 0.2,
                       bx + nx * s * ll + dx / dl * ll * 0.6, by + ny * s * ll + dy / dl * ll * 0.6 + ll * 0.6,
                       bx + nx * s * ll + dx / dl * ll * 0.9, by + ny * s * ll + dy / dl * ll * 0.9 + ll * 0.9);
        cairo_curve_to(cr, bx + nx * s * ll * 0.4 + dx / dl * ll * 0.6, by + ny * s * ll * 0.4 + dy / dl * ll * 0.6 + ll * 0.3,
                       bx + dx / dl * ll * 0.4, by + dy / dl * ll * 0.4, bx + dx / dl * ll * 0.25, by + dy / dl * ll * 0.25);
        cairo_close_path(cr);
        // The +s side takes half the darkening, and both sides darken a further 0.2*t toward the
        // tip.
        setColour(cr, mix(leaf, darken(leaf, 0.35), (s > 0 ? 0.5 : 0.0) + 0.2 * t));
        cairo_fill(cr);
      }
    }
    cairo_new_path(cr);
    cairo_move_to(cr, tx, ty);
    // The rib retraces the arch as a cubic by using the quadratic's control point twice.
    cairo_curve_to(cr, mx, my, mx, my, ex, ey);
    cairo_set_line_width(cr, w * 0.22);
    setColour(cr, darken(leaf, 0.3));
    cairo_stroke(cr);
  }
  // Coconuts.
  for (int i = 0; i < 3; ++i) {
    cairo_new_path(cr);
    // Three coconuts in a row just under the crown; the middle one sits 0.01*height lower.
    cairo_arc(cr, tx - height * 0.02 + i * height * 0.02, ty + height * 0.025 + (i % 2) * height * 0.01, height * 0.018, 0, TAU);
    setColour(cr, darken(trunk, 0.3));
    cairo_fill(cr);
  }
}

namespace {

// Everything one picture varies. scene() and paintOpenSea fill it by position, so the order
// matters: ten colours, then horizon, sun x, y and radius, the three flags, and shade.
struct Scene {
  Rgb skyTop, skyHorizon, seaNear, seaFar, sand, sandShade, leaf, trunk, island, glow;
  double horizon;  // y of the horizon
  double sunX, sunY, sunR;
  bool moon, stars, clouds;
  double shade;  // how dark the foreground silhouettes are (0 = lit, 1 = black)
};

void sky(Frame& f, const Scene& s) {
  cairo_t* cr = f.cr;
  // Two pixels past the horizon, so no gap shows where the sea begins.
  cairo_rectangle(cr, 0, 0, f.w, s.horizon + 2);
  usePattern(cr, linear(0, 0, 0, s.horizon, {{0, s.skyTop}, {0.65, mix(s.skyTop, s.skyHorizon, 0.55)}, {1, s.skyHorizon}}));
  cairo_fill(cr);
  if (s.stars) {
    // Each layer XORs the frame seed with its own constant, so stars, clouds, glitter and sand get
    // different sequences from the same frame.
    Rng r(f.seed ^ 0x57A5);
    for (int i = 0; i < 260; ++i) {
      double x = r.range(0, f.w), y = r.range(0, s.horizon * 0.85), sz = r.range(0.6, 2.2);
      cairo_arc(cr, x, y, sz, 0, TAU);
      // Stars stay in the top 85% of the sky and fade toward the horizon: alpha is scaled by 1 -
      // 0.6*y/horizon.
      setColour(cr, WHITE, r.range(0.3, 0.9) * (1 - y / s.horizon * 0.6));
      cairo_fill(cr);
    }
  }
  // Sun or moon with its halo.
  glowBlob(cr, s.sunX, s.sunY, s.sunR * 6, s.glow, s.moon ? 0.25 : 0.45);
  glowBlob(cr, s.sunX, s.sunY, s.sunR * 2.2, s.glow, s.moon ? 0.35 : 0.6, 0.3);
  cairo_new_path(cr);
  cairo_arc(cr, s.sunX, s.sunY, s.sunR, 0, TAU);
  if (s.moon) {
    usePattern(cr, radial(s.sunX - s.sunR * 0.3, s.sunY - s.sunR * 0.3, 0, s.sunR * 1.2, {{0, WHITE}, {1, hex(0xD8E4F0)}}));
    cairo_fill(cr);
    // The fixed seed keeps the same craters whatever the frame seed. Offsets of at most 0.5r per
    // axis plus a radius of at most 0.18r keep every crater inside the disc (0.71r + 0.18r < r).
    Rng r(7);
    for (int i = 0; i < 5; ++i) {
      cairo_arc(cr, s.sunX + r.range(-0.5, 0.5) * s.sunR, s.sunY + r.range(-0.5, 0.5) * s.sunR, s.sunR * r.range(0.08, 0.18), 0, TAU);
      setColour(cr, hex(0xB8C8DC), 0.5);
      cairo_fill(cr);
    }
  } else {
    usePattern(cr, radial(s.sunX, s.sunY, 0, s.sunR, {{0, WHITE}, {0.7, lighten(s.glow, 0.6)}, {1, s.glow}}));
    cairo_fill(cr);
  }
  if (s.clouds) {
    Rng r(f.seed ^ 0xC10D);
    for (int c = 0; c < 6; ++c) {
      // Clouds stay between 12% and 60% of the horizon height. Each is eight glow blobs spread
      // across width w over a faint flat ellipse.
      double cx = r.range(0, f.w), cy = r.range(s.horizon * 0.12, s.horizon * 0.6), w = r.range(160, 320);
      Rgb col = mix(WHITE, s.skyHorizon, 0.2);
      for (int k = 0; k < 8; ++k) {
        double bx = cx + r.range(-w * 0.5, w * 0.5), by = cy + r.range(-w * 0.08, w * 0.05);
        glowBlob(cr, bx, by, w * r.range(0.2, 0.32), col, 0.5, 0.5);
      }
      cairo_new_path(cr);
      ellipse(cr, cx, cy + w * 0.08, w * 0.55, w * 0.06);
      setColour(cr, col, 0.35);
      cairo_fill(cr);
    }
  }
}

// Fills from the horizon down to bottom. paintScene passes 40 below the beach top, so the water
// runs under the dipping shoreline.
void sea(Frame& f, const Scene& s, double bottom) {
  cairo_t* cr = f.cr;
  cairo_rectangle(cr, 0, s.horizon, f.w, bottom - s.horizon);
  usePattern(cr, linear(0, s.horizon, 0, bottom, {{0, s.seaFar}, {1, s.seaNear}}));
  cairo_fill(cr);
  // Glitter on the water below the sun or moon.
  Rng r(f.seed ^ 0x5EA);
  for (int i = 0; i < 260; ++i) {
    // Squaring t packs more streaks near the horizon. Spread, length and width grow with t, so
    // streaks close by are larger; at t = 0.5 a streak lies a quarter of the way down with a
    // spread of 310.
    double t = r.uni();
    double y = s.horizon + 4 + (bottom - s.horizon) * t * t;
    double spread = 60 + 500 * t;
    // Streaks drift toward the frame centre by up to 20% of the distance at the bottom.
    double x = s.sunX + r.range(-spread, spread) + (f.cx() - s.sunX) * t * 0.2;
    double len = 10 + 60 * t * r.uni();
    cairo_new_path(cr);
    cairo_move_to(cr, x - len / 2, y);
    cairo_line_to(cr, x + len / 2, y);
    cairo_set_line_width(cr, 1 + 2 * t);
    // Alpha is 0.4 in the sun's column and falls toward 0.05 at the edge of the spread.
    setColour(cr, lighten(s.glow, 0.5), 0.35 * (1 - std::fabs(x - s.sunX) / (spread + 1)) + 0.05);
    cairo_stroke(cr);
  }
  // Wave lines across the whole sea.
  for (int i = 0; i < 22; ++i) {
    // The t² spacing again, with 6 added so the first line does not sit on the horizon.
    double t = (i + 0.5) / 22, y = s.horizon + (bottom - s.horizon) * t * t + 6;
    cairo_new_path(cr);
    // Starts and ends 20 beyond the frame so no line end shows; only the first x (-20) starts the
    // path.
    for (double x = -20; x <= f.w + 20; x += 20) {
      double yy = y + std::sin(x * 0.01 + i * 1.7) * (2 + 6 * t);
      if (x < -10) cairo_move_to(cr, x, yy);
      else cairo_line_to(cr, x, yy);
    }
    cairo_set_line_width(cr, 1 + 1.5 * t);
    setColour(cr, WHITE, 0.05 + 0.06 * t);
    cairo_stroke(cr);
  }
}

// A hump from one cubic whose ends rest 1 below the horizon, topped with two palms in the same
// flat colour so the whole island reads as one silhouette.
void island(cairo_t* cr, double cx, double horizon, double w, double h, Rgb c, uint64_t seed) {
  cairo_new_path(cr);
  cairo_move_to(cr, cx - w / 2, horizon + 1);
  cairo_curve_to(cr, cx - w * 0.3, horizon - h * 0.9, cx + w * 0.1, horizon - h * 1.1, cx + w / 2, horizon + 1);
  cairo_close_path(cr);
  setColour(cr, c);
  cairo_fill(cr);
  palmTree(cr, cx - w * 0.05, horizon - h * 0.85, h * 1.6, 0.15, c, c, seed);
  palmTree(cr, cx + w * 0.15, horizon - h * 0.7, h * 1.2, -0.2, c, c, seed + 1);
}

// Sand from a wavy shoreline near top down to the frame bottom. The foam stroke below repeats the
// same curve, and the two must stay equal.
void beach(Frame& f, const Scene& s, double top) {
  cairo_t* cr = f.cr;
  cairo_new_path(cr);
  cairo_move_to(cr, 0, top - 40);
  cairo_curve_to(cr, f.w * 0.3, top + 30, f.w * 0.6, top - 10, f.w, top + 20);
  cairo_line_to(cr, f.w, f.h);
  cairo_line_to(cr, 0, f.h);
  cairo_close_path(cr);
  usePattern(cr, linear(0, top - 40, 0, f.h, {{0, s.sand}, {1, s.sandShade}}));
  cairo_fill_preserve(cr);
  // Foam along the shore.
  cairo_new_path(cr);
  cairo_move_to(cr, 0, top - 40);
  cairo_curve_to(cr, f.w * 0.3, top + 30, f.w * 0.6, top - 10, f.w, top + 20);
  cairo_set_line_width(cr, 7);
  // Foam dims in darker scenes: shade 0.75 gives alpha 0.55*0.55 ≈ 0.30.
  setColour(cr, WHITE, 0.55 * (1 - s.shade * 0.6));
  cairo_stroke(cr);
  Rng r(f.seed ^ 0xBEAC);
  for (int i = 0; i < 500; ++i) {
    double x = r.range(0, f.w), y = r.range(top + 20, f.h);
    cairo_arc(cr, x, y, r.range(0.8, 2), 0, TAU);
    setColour(cr, r.uni() < 0.5 ? WHITE : s.sandShade, 0.25);
    cairo_fill(cr);
  }
}

// Fully clear inside radius 0.45*h around the centre, reaching strength at 0.72*w.
void vignette(Frame& f, double strength) {
  cairo_rectangle(f.cr, 0, 0, f.w, f.h);
  usePattern(f.cr, radial(f.cx(), f.cy(), f.h * 0.45, f.w * 0.72, {{0, BLACK, 0}, {1, BLACK, strength}}));
  cairo_fill(f.cr);
}

// Flushes first because blurSurface works on the surface pixels rather than through cairo.
// Everything drawn so far gets blurred, so its place in paintScene decides which layers look soft.
void soften(Frame& f, double radius) {
  cairo_surface_t* t = cairo_get_target(f.cr);
  cairo_surface_flush(t);
  blurSurface(t, radius);
}

// Four tall palms, two near each side edge, frame the open middle. shade mixes their colours
// toward black, where 1 gives a pure silhouette.
void sidePalms(Frame& f, const Scene& s, double ground) {
  Rgb leaf = mix(s.leaf, BLACK, s.shade), trunk = mix(s.trunk, BLACK, s.shade);
  palmTree(f.cr, 60, ground + 60, 820, 0.28, leaf, trunk, f.seed + 11);
  palmTree(f.cr, 220, ground + 90, 560, 0.12, darken(leaf, 0.12), darken(trunk, 0.1), f.seed + 12);
  palmTree(f.cr, f.w - 70, ground + 70, 860, -0.3, leaf, trunk, f.seed + 13);
  palmTree(f.cr, f.w - 250, ground + 100, 520, -0.1, darken(leaf, 0.12), darken(trunk, 0.1), f.seed + 14);
}

// Draws back to front. The blur comes after the beach and before the side palms and vignette, so
// the distance is soft and the framing palms stay sharp. beachTop is an absolute y.
void paintScene(Frame& f, const Scene& s) {
  sky(f, s);
  double beachTop = 900;
  sea(f, s, beachTop + 40);
  Rgb isl = s.island;
  island(f.cr, f.w * 0.78, s.horizon, 340, 60, isl, f.seed + 1);
  // The left island is smaller and mixed 30% toward the horizon colour so it looks further away.
  island(f.cr, f.w * 0.18, s.horizon, 220, 38, mix(isl, s.skyHorizon, 0.3), f.seed + 2);
  beach(f, s, beachTop);
  soften(f, 2.2);
  sidePalms(f, s, beachTop);
  vignette(f, 0.35);
}

// A dark post 120 tall centred on y, with a warm glow and a bright flame above its top.
void torch(Frame& f, double x, double y) {
  cairo_t* cr = f.cr;
  glowBlob(cr, x, y - 70, 160, hex(0xFF9A3D), 0.35);
  cairo_rectangle(cr, x - 5, y - 60, 10, 120);
  setColour(cr, hex(0x2A1A10));
  cairo_fill(cr);
  glowBlob(cr, x, y - 72, 22, hex(0xFFE27A), 1, 0.3);
}

void scene(Frame& f, int n) {
  // Any n outside 1–4 falls through to the night scene.
  Scene s{};
  switch (n) {
    case 1:  // morning bay
      s = {hex(0x6FC4EE), hex(0xFFF0D2), hex(0x1FB8C9), hex(0x7ADCE8), hex(0xF8E6BC), hex(0xE2C18A),
           PALM, hex(0x8A6A40), hex(0x5FA878), hex(0xFFE9A8), 560, 360, 330, 70, false, false, true, 0.0};
      break;
    case 2:  // midday lagoon
      s = {hex(0x2E9EE6), hex(0xC8F1FF), hex(0x2ED0D0), hex(0x3AB8E0), hex(0xFFF0C8), hex(0xE9CC94),
           hex(0x46B050), hex(0x9A7648), hex(0x3E9A64), hex(0xFFFBE0), 540, 1500, 150, 60, false, false, true, 0.0};
      break;
    case 3:  // afternoon palm grove
      s = {hex(0x7CC8D8), hex(0xF4F0C0), hex(0x22A8A0), hex(0x6ACFC0), hex(0xEEDCA8), hex(0xC9A872),
           hex(0x2E8A40), hex(0x6E5030), hex(0x2E7A48), hex(0xFFF0B0), 600, 1180, 260, 64, false, false, true, 0.15};
      break;
    case 4:  // sunset
      s = {hex(0x3A2E7A), hex(0xFFB46A), hex(0x5A3A6A), hex(0xE0785A), hex(0xE8B88A), hex(0x9A6A5A),
           hex(0x2A3A2A), hex(0x3A2A20), hex(0x4A2A4A), hex(0xFF9A4A), 600, 960, 570, 95, false, false, false, 0.75};
      break;
    default:  // moonlit night
      s = {hex(0x081634), hex(0x2A4A86), hex(0x0A2A4A), hex(0x1E4A7A), hex(0x6A7A9A), hex(0x3A4A66),
           hex(0x1A3A3A), hex(0x2A2A30), hex(0x10203A), hex(0xCFE4FF), 590, 1400, 220, 52, true, true, false, 0.65};
      break;
  }
  paintScene(f, s);
  // Five slanted bands, each 120 wide at the top and 180 at the bottom, shifted 120 to 300 left by
  // the bottom edge, fading out downward.
  if (n == 3) {  // light rays through the grove
    for (int i = 0; i < 5; ++i) {
      cairo_new_path(f.cr);
      double x = 300 + i * 330;
      cairo_move_to(f.cr, x, 0);
      cairo_line_to(f.cr, x + 120, 0);
      cairo_line_to(f.cr, x - 120, f.h);
      cairo_line_to(f.cr, x - 300, f.h);
      cairo_close_path(f.cr);
      usePattern(f.cr, linear(0, 0, 0, f.h, {{0, hex(0xFFF8D0), 0.12}, {1, hex(0xFFF8D0), 0}}));
      cairo_fill(f.cr);
    }
  }
  if (n == 5) {
    // Drawn after the vignette, so the torches are not darkened.
    torch(f, 120, 1000);
    torch(f, f.w - 120, 1000);
  }
}

}  // namespace

// The morning bay without palms, for pictures that put their own things in front.
void paintOpenSea(Frame& f, int variant) {
  // Variant 4 gives the sunset and any other value the morning. The horizon is lower than in the
  // scenes, the sun larger, and there is no beach, side palms or vignette; the sea runs to the
  // frame bottom.
  Scene s = variant == 4
                ? Scene{hex(0x3A2E7A), hex(0xFFB46A), hex(0x5A3A6A), hex(0xE0785A), hex(0xE8B88A), hex(0x9A6A5A),
                        hex(0x2A3A2A), hex(0x3A2A20), hex(0x4A2A4A), hex(0xFF9A4A), 620, 960, 600, 110, false, false, false, 0.75}
                : Scene{hex(0x6FC4EE), hex(0xFFF0D2), hex(0x1FB8C9), hex(0x7ADCE8), hex(0xF8E6BC), hex(0xE2C18A),
                        PALM, hex(0x8A6A40), hex(0x5FA878), hex(0xFFE9A8), 620, 960, 420, 90, false, false, true, 0.0};
  sky(f, s);
  sea(f, s, f.h);
  island(f.cr, f.w * 0.8, s.horizon, 340, 60, s.island, f.seed + 1);
  soften(f, 2);
}

void addBackgroundPainters(std::vector<Painter>& out) {
  for (int n = 1; n <= 5; ++n)
    out.push_back({"bg/bg" + std::to_string(n) + "/bg.jpg", [n](Frame& f) { scene(f, n); }});
}

}  // namespace ig
