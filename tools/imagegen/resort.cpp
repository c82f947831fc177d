// Palmora image generator: the resort's bay (sky, hills, resort ground, beach, waterfalls and the
// foreground plants), its clouds, and the pieces of the build interface.
//
// The bay is one landscape painted in five layers that scroll at different speeds. Each layer is a
// function of its own coordinates (x from the layer's left edge, y from the top of the canvas) and every
// file of a layer paints the whole function through a window, so neighbouring files and frames join
// without seams. Everything in a layer is placed from fixed seeds in those coordinates, never from the
// file's own seed.
//
// Ground lines are chosen around the resort parts: a part's feet stand on its layer's ground, and the
// ground of a nearer layer stays low wherever a part of a farther layer must show above it.
//
// [SECTION] Shared shapes
// [SECTION] Sky and clouds
// [SECTION] Back hills
// [SECTION] Resort ground
// [SECTION] Front beach, cliffs and waterfalls
// [SECTION] Foreground
// [SECTION] Build interface
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "draw.h"
#include "resort.h"

namespace ig {

constexpr double TAU = 2 * M_PI;

// ---------------------------------------------------------------------------------------------------
// [SECTION] Shared shapes
// ---------------------------------------------------------------------------------------------------
double smoothCurve(const std::vector<std::pair<double, double>>& pts, double x) {
  if (x <= pts.front().first) return pts.front().second;
  if (x >= pts.back().first) return pts.back().second;
  for (size_t i = 1; i < pts.size(); ++i)
    if (x <= pts[i].first) {
      double t = (x - pts[i - 1].first) / (pts[i].first - pts[i - 1].first);
      t = (1 - std::cos(t * M_PI)) / 2;
      return pts[i - 1].second + (pts[i].second - pts[i - 1].second) * t;
    }
  return pts.back().second;
}

// The colour of open water at height y: every layer's sea uses it, so their edges melt together.
Rgb seaAt(double y) {
  double t = std::clamp((y - 430) / 650.0, 0.0, 1.0);
  return mix(hex(0xA6E3E2), hex(0x1AA9C2), std::pow(t, 0.8));
}

void groundShadow(cairo_t* cr, double cx, double y, double rx, double ry, double a) {
  cairo_save(cr);
  cairo_translate(cr, cx, y);
  cairo_scale(cr, 1, ry / rx);
  cairo_new_path(cr);
  cairo_arc(cr, 0, 0, rx, 0, TAU);
  usePattern(cr, radial(0, 0, 0, rx, {{0, hex(0x1B3A10), a}, {0.6, hex(0x1B3A10), a * 0.6}, {1, hex(0x1B3A10), 0}}));
  cairo_fill(cr);
  cairo_restore(cr);
}

void inkLine(cairo_t* cr, double w) {
  cairo_set_line_width(cr, w);
  setColour(cr, INK);
  cairo_stroke(cr);
}

// A tuft of grass blades rising from (x, y).
void grassTuft(cairo_t* cr, double x, double y, double h, Rgb c, Rng& r) {
  int n = r.irange(4, 7);
  for (int i = 0; i < n; ++i) {
    double a = r.range(-0.6, 0.6), len = h * r.range(0.6, 1.0);
    double ex = x + std::sin(a) * len, ey = y - std::cos(a) * len;
    cairo_move_to(cr, x - 2.5, y);
    cairo_curve_to(cr, x + (ex - x) * 0.3, y - len * 0.5, ex, ey + len * 0.2, ex, ey);
    cairo_curve_to(cr, ex, ey + len * 0.25, x + (ex - x) * 0.4 + 2, y - len * 0.4, x + 2.5, y);
    cairo_close_path(cr);
  }
  usePattern(cr, linear(0, y - h, 0, y, {{0, lighten(c, 0.3)}, {1, darken(c, 0.3)}}));
  cairo_fill(cr);
}

// A round bush of leafy lobes, lit from the top left.
void bush(cairo_t* cr, double x, double y, double r, Rgb c, Rng& rng, bool flowers) {
  for (int pass = 0; pass < 2; ++pass) {
    Rng q(rng.s);
    for (int i = 0; i < 7; ++i) {
      double a = M_PI + i * M_PI / 6, lr = r * q.range(0.45, 0.6);
      double bx = x + std::cos(a) * r * 0.6, by = y + std::sin(a) * r * 0.45 - r * 0.2;
      cairo_new_path(cr);
      cairo_arc(cr, bx, by, lr, 0, TAU);
      if (pass == 0) {
        setColour(cr, darken(c, 0.45));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
      } else {
        usePattern(cr, radial(bx - lr * 0.4, by - lr * 0.5, lr * 0.1, lr * 1.2, {{0, lighten(c, 0.3)}, {1, darken(c, 0.2)}}));
        cairo_fill(cr);
      }
    }
  }
  if (flowers)
    for (int i = 0; i < 5; ++i) {
      double fx = x + rng.range(-r * 0.8, r * 0.8), fy = y - rng.range(0, r * 0.7);
      cairo_new_path(cr);
      cairo_arc(cr, fx, fy, r * 0.09 + 1.5, 0, TAU);
      setColour(cr, i % 2 ? CORAL : hex(0xFFF0A0));
      cairo_fill(cr);
    }
  rng.next();
}

// A wide picture painted through a window: the layer function draws in layer coordinates, the frame
// shows the part from (ox, oy).
void windowOn(Frame& f, double ox, double oy, const std::function<void(cairo_t*)>& layer) {
  cairo_t* cr = f.cr;
  cairo_save(cr);
  cairo_rectangle(cr, 0, 0, f.w, f.h);
  cairo_clip(cr);
  cairo_translate(cr, -ox, -oy);
  layer(cr);
  cairo_restore(cr);
}

// Path of the area below a ground line from x0 to x1, closed along y = bottom.
void groundPath(cairo_t* cr, const std::function<double(double)>& top, double x0, double x1, double bottom) {
  cairo_new_path(cr);
  cairo_move_to(cr, x0, bottom);
  for (double x = x0; x <= x1 + 7.9; x += 8) cairo_line_to(cr, std::min(x, x1), top(std::min(x, x1)));
  cairo_line_to(cr, x1, bottom);
  cairo_close_path(cr);
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Sky and clouds
// ---------------------------------------------------------------------------------------------------
namespace {

// The sky: 4500 x 500, the sun high on the right of the middle, thin far veils of cloud.
void skyLayer(cairo_t* cr) {
  cairo_rectangle(cr, 0, 0, 4500, 500);
  usePattern(cr, linear(0, 0, 0, 500, {{0, hex(0x2F8FD6)}, {0.55, hex(0x6EC0EC)}, {0.88, hex(0xB8E6F2)}, {1, hex(0xD6F2F0)}}));
  cairo_fill(cr);
  glowBlob(cr, 2900, 130, 520, hex(0xFFF6D0), 0.35);
  glowBlob(cr, 2900, 130, 150, hex(0xFFF3C0), 0.6, 0.3);
  cairo_new_path(cr);
  cairo_arc(cr, 2900, 130, 52, 0, TAU);
  usePattern(cr, radial(2900, 130, 0, 52, {{0, WHITE}, {0.7, hex(0xFFF8DA)}, {1, hex(0xFFE89A)}}));
  cairo_fill(cr);
  Rng r(0x5C1E5);
  for (int i = 0; i < 26; ++i) {  // high veils
    double x = r.range(-200, 4700), y = r.range(60, 330), w = r.range(200, 520);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, 1, r.range(0.05, 0.09));
    cairo_new_path(cr);
    cairo_arc(cr, 0, 0, w, 0, TAU);
    usePattern(cr, radial(0, 0, 0, w, {{0, WHITE, r.range(0.12, 0.28)}, {1, WHITE, 0}}));
    cairo_fill(cr);
    cairo_restore(cr);
  }
  // Haze above the horizon.
  cairo_rectangle(cr, 0, 380, 4500, 120);
  usePattern(cr, linear(0, 380, 0, 500, {{0, WHITE, 0}, {1, WHITE, 0.35}}));
  cairo_fill(cr);
}

// A fair-weather cumulus: puffs over a flat, shaded base.
void cloud(Frame& f) {
  cairo_t* cr = f.cr;
  Rng r(f.seed);
  double w = f.w, h = f.h, base = h * 0.78;
  struct Puff {
    double x, y, r;
  };
  std::vector<Puff> puffs;
  int n = 6 + int(w / 90);
  for (int i = 0; i < n; ++i) {
    double t = (i + 0.5) / n;
    double pr = h * (0.22 + 0.26 * std::sin(t * M_PI)) * r.range(0.85, 1.1);
    puffs.push_back({w * 0.12 + (w * 0.76) * t + r.range(-8, 8), base - pr * r.range(0.35, 0.7), pr});
  }
  auto shape = [&](cairo_t* c) {
    for (const Puff& p : puffs) {
      cairo_new_sub_path(c);
      cairo_arc(c, p.x, p.y, p.r, 0, TAU);
    }
    cairo_new_sub_path(c);
    roundRect(c, w * 0.1, base - h * 0.2, w * 0.8, h * 0.2, h * 0.1);
  };
  cairo_save(cr);
  shape(cr);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  cairo_clip(cr);
  cairo_rectangle(cr, 0, 0, w, h);
  usePattern(cr, linear(0, base - h * 0.7, 0, base, {{0, WHITE, 0.97}, {0.6, hex(0xF2F8FC), 0.95}, {1, hex(0xC4D8E8), 0.92}}));
  cairo_fill(cr);
  for (const Puff& p : puffs) {  // each puff's lit top left
    cairo_new_path(cr);
    cairo_arc(cr, p.x - p.r * 0.25, p.y - p.r * 0.3, p.r * 0.7, 0, TAU);
    setColour(cr, WHITE, 0.5);
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Back hills
// ---------------------------------------------------------------------------------------------------
constexpr double HORIZON = 432;

double backHill(double x) {
  static const std::vector<std::pair<double, double>> pts = {
      {-200, 600}, {250, 560}, {650, 528}, {980, 548}, {1300, 585}, {1650, 590}, {1900, 640}, {2150, 740}, {2450, 1010}};
  return smoothCurve(pts, x);
}
double headland(double x) {
  static const std::vector<std::pair<double, double>> pts = {
      {3050, 1010}, {3250, 820}, {3420, 560}, {3560, 360}, {3700, 322}, {3900, 330}, {4200, 352}, {4700, 360}};
  return smoothCurve(pts, x);
}

void farIsland(cairo_t* cr, double cx, double w, double h, Rgb c) {
  cairo_new_path(cr);
  cairo_move_to(cr, cx - w / 2, HORIZON + 1);
  cairo_curve_to(cr, cx - w * 0.25, HORIZON - h, cx + w * 0.05, HORIZON - h * 1.15, cx + w / 2, HORIZON + 1);
  cairo_close_path(cr);
  setColour(cr, c);
  cairo_fill(cr);
}

void backLayer(cairo_t* cr) {
  // The far sea from the horizon down.
  cairo_rectangle(cr, -10, HORIZON, 4520, 1000 - HORIZON);
  usePattern(cr, linear(0, HORIZON, 0, 1000, {{0, seaAt(HORIZON)}, {0.5, seaAt(715)}, {1, seaAt(1000)}}));
  cairo_fill(cr);
  farIsland(cr, 2300, 420, 34, hex(0x8CBFCB));
  farIsland(cr, 2720, 220, 20, hex(0x95C6D0));
  Rng r(0xBAC0);
  for (int i = 0; i < 420; ++i) {  // glitter and wave lines
    double t = r.uni(), y = HORIZON + 6 + (1000 - HORIZON) * t * t, x = r.range(0, 4500), len = 8 + 50 * t;
    cairo_move_to(cr, x - len / 2, y);
    cairo_line_to(cr, x + len / 2, y);
    cairo_set_line_width(cr, 1 + 1.5 * t);
    setColour(cr, WHITE, 0.12 + 0.2 * r.uni());
    cairo_stroke(cr);
  }
  // The green hill on the left: ridge, sunlit face, terraces of trees.
  auto hill = [](double x) { return backHill(x); };
  groundPath(cr, hill, -10, 2460, 1000);
  usePattern(cr, linear(0, 520, 0, 1000, {{0, hex(0x8FCB68)}, {0.45, hex(0x62AC4E)}, {1, hex(0x3E8A44)}}));
  cairo_fill(cr);
  // A beach where the hill meets the sea.
  cairo_save(cr);
  groundPath(cr, hill, -10, 2460, 1000);
  cairo_clip(cr);
  cairo_new_path(cr);
  cairo_move_to(cr, 1500, 1000);
  cairo_curve_to(cr, 1900, 900, 2150, 820, 2460, 760);
  cairo_line_to(cr, 2460, 1000);
  cairo_close_path(cr);
  setColour(cr, hex(0xF0DBA4));
  cairo_fill(cr);
  // Shading toward the lower right.
  cairo_rectangle(cr, -10, 500, 2470, 500);
  usePattern(cr, linear(0, 0, 2400, 500, {{0, WHITE, 0.1}, {0.5, WHITE, 0}, {1, BLACK, 0.12}}));
  cairo_fill(cr);
  // A trail up to the windmill.
  cairo_new_path(cr);
  cairo_move_to(cr, 1480, 1000);
  cairo_curve_to(cr, 1300, 900, 1380, 800, 1200, 740);
  cairo_curve_to(cr, 1080, 700, 1060, 640, 990, 575);
  cairo_set_line_width(cr, 9);
  setColour(cr, hex(0xE6CF92), 0.85);
  cairo_stroke(cr);
  Rng t(0x7EE5);
  for (int i = 0; i < 90; ++i) {  // clumps of trees, kept off the places where buildings stand
    double x = t.range(-10, 2300);
    double top = backHill(x);
    double y = top + t.range(20, 1000 - top);
    bool busy = (std::fabs(x - 969) < 140 && y < 640) || (std::fabs(x - 1200) < 170 && y > 540 && y < 760) ||
                (std::fabs(x - 1650) < 130 && y < 690) || (x > 1500 && y > 1000 - (x - 1500) * 0.4);
    if (busy) continue;
    double s = 0.5 + 0.6 * (y - 520) / 480;
    bush(cr, x, y, 16 * s, mix(hex(0x4E9A4C), hex(0x2E7A3E), t.uni()), t, false);
  }
  cairo_restore(cr);
  for (double px : {380.0, 560.0, 1420.0, 1880.0, 2030.0}) {
    double top = backHill(px);
    palmTree(cr, px, top + 40, 110, 0.12, hex(0x3F9A48), hex(0x9A7048), uint64_t(px));
  }
  // The headland on the right: a rocky cliff with a green cap, where the lighthouse stands.
  auto head = [](double x) { return headland(x); };
  groundPath(cr, head, 3040, 4520, 1000);
  usePattern(cr, linear(3300, 340, 3900, 1000, {{0, hex(0xD9B080)}, {0.5, hex(0xB88A5E)}, {1, hex(0x8A6444)}}));
  cairo_fill(cr);
  cairo_save(cr);
  groundPath(cr, head, 3040, 4520, 1000);
  cairo_clip(cr);
  Rng s(0xC11F);
  for (int i = 0; i < 60; ++i) {  // rock strata
    double x = s.range(3100, 4500), y = s.range(headland(x) + 30, 1000), w = s.range(40, 140);
    cairo_move_to(cr, x - w / 2, y);
    cairo_curve_to(cr, x - w / 4, y - 4, x + w / 4, y + 4, x + w / 2, y);
    cairo_set_line_width(cr, 2.5);
    setColour(cr, hex(0x6E4C34), 0.35);
    cairo_stroke(cr);
  }
  // Green cap.
  cairo_new_path(cr);
  for (double x = 3040; x <= 4520; x += 8) cairo_line_to(cr, x, headland(x) - 2);
  for (double x = 4520; x >= 3040; x -= 8) cairo_line_to(cr, x, headland(x) + 26 + 10 * std::sin(x * 0.05));
  cairo_close_path(cr);
  usePattern(cr, linear(0, 320, 0, 400, {{0, hex(0x86C664)}, {1, hex(0x4E9A4C)}}));
  cairo_fill(cr);
  // Surf at the cliff foot.
  cairo_new_path(cr);
  for (double x = 3040; x <= 4520; x += 10) cairo_line_to(cr, x, 990 + 6 * std::sin(x * 0.07));
  cairo_set_line_width(cr, 8);
  setColour(cr, WHITE, 0.6);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Resort ground
// ---------------------------------------------------------------------------------------------------
double middleGround(double x) {
  static const std::vector<std::pair<double, double>> pts = {
      {0, 910},    {130, 790},  {260, 742},  {420, 690},  {750, 664},  {950, 648},  {1100, 622}, {1300, 584},
      {1450, 556}, {1600, 506}, {1760, 488}, {2000, 496}, {2200, 520}, {2350, 560}, {2500, 640}, {2650, 702},
      {2850, 730}, {3000, 790}, {3150, 1000}, {3300, 1100}};
  return smoothCurve(pts, x);
}

void middleLayer(cairo_t* cr) {
  auto top = [](double x) { return middleGround(x); };
  // Sea to the right of the resort, continuing the far sea.
  // It meets the foot of the headland behind in a clean waterline.
  cairo_rectangle(cr, 2650, 712, 1360, 368);
  usePattern(cr, linear(0, 712, 0, 1080, {{0, seaAt(712)}, {1, seaAt(1080)}}));
  cairo_fill(cr);
  cairo_move_to(cr, 2650, 713);
  cairo_line_to(cr, 4010, 713);
  cairo_set_line_width(cr, 4);
  setColour(cr, WHITE, 0.55);
  cairo_stroke(cr);
  Rng w(0x3EA5);
  for (int i = 0; i < 160; ++i) {
    double x = w.range(2700, 4000), y = w.range(722, 1080), len = 10 + (y - 600) * 0.1;
    cairo_move_to(cr, x - len, y);
    cairo_curve_to(cr, x - len / 2, y - 3, x + len / 2, y - 3, x + len, y);
    cairo_set_line_width(cr, 2);
    setColour(cr, WHITE, 0.25);
    cairo_stroke(cr);
  }
  // The resort's ground: a lawn on the plateau, sand lower down.
  groundPath(cr, top, 0, 3300, 1080);
  usePattern(cr, linear(0, 480, 0, 1080, {{0, hex(0x9AD66A)}, {0.35, hex(0x74BE52)}, {1, hex(0x4E9E42)}}));
  cairo_fill(cr);
  cairo_save(cr);
  groundPath(cr, top, 0, 3300, 1080);
  cairo_clip(cr);
  // The lawn's lower edge wanders above the sand.
  cairo_new_path(cr);
  cairo_move_to(cr, -10, 1080);
  for (double x = -10; x <= 3310; x += 10) cairo_line_to(cr, x, 900 + 22 * std::sin(x * 0.004) + 9 * std::sin(x * 0.021) - (x > 2600 ? (x - 2600) * 0.25 : 0));
  cairo_line_to(cr, 3310, 1080);
  cairo_close_path(cr);
  usePattern(cr, linear(0, 880, 0, 1080, {{0, hex(0xF2DDA6)}, {1, hex(0xF8E8BE)}}));
  cairo_fill(cr);
  // Sand along the right shore.
  cairo_new_path(cr);
  cairo_move_to(cr, 2500, 1080);
  cairo_curve_to(cr, 2600, 860, 2720, 720, 3300, 700);
  cairo_line_to(cr, 3300, 1080);
  cairo_close_path(cr);
  setColour(cr, hex(0xF2DDA6));
  cairo_fill(cr);
  // Light across the lawn: brighter on the left, toward the sun.
  cairo_rectangle(cr, 0, 480, 3300, 600);
  usePattern(cr, linear(0, 0, 3300, 0, {{0, WHITE, 0.06}, {0.6, WHITE, 0}, {1, BLACK, 0.06}}));
  cairo_fill(cr);
  // Mown stripes and grass specks.
  Rng g(0x6A55);
  for (int i = 0; i < 5200; ++i) {
    double x = g.range(0, 3300), y = g.range(middleGround(x) + 4, 1080);
    bool sand = y > 890 + 22 * std::sin(x * 0.004) || (x > 2600 && y > 760);
    double len = 2 + (y - 480) * 0.012;
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + g.range(-1, 1), y - len);
    cairo_set_line_width(cr, 1.3);
    if (sand) setColour(cr, hex(0xC9A866), 0.3);
    else setColour(cr, g.uni() < 0.5 ? hex(0x3E8C3A) : hex(0xC6EE8A), 0.45);
    cairo_stroke(cr);
  }
  // Sandy paths between the plots.
  auto path = [&](std::initializer_list<double> p, double width) {
    const double* v = p.begin();
    cairo_new_path(cr);
    cairo_move_to(cr, v[0], v[1]);
    for (size_t i = 2; i + 5 < p.size() + 1; i += 6) cairo_curve_to(cr, v[i], v[i + 1], v[i + 2], v[i + 3], v[i + 4], v[i + 5]);
    cairo_set_line_width(cr, width + 6);
    setColour(cr, hex(0xC9A866), 0.6);
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, width);
    setColour(cr, hex(0xF0DCA8));
    cairo_stroke(cr);
  };
  path({40, 1000, 500, 930, 900, 1010, 1400, 990, 1800, 970, 2300, 1000, 2900, 900}, 26);
  path({1000, 990, 1060, 880, 1120, 790, 1240, 740}, 18);
  path({1800, 975, 1760, 860, 1700, 760, 1760, 690}, 18);
  path({1760, 690, 1800, 640, 1880, 600, 1900, 560}, 14);
  path({2300, 1000, 2380, 880, 2520, 800, 2660, 735}, 18);
  path({500, 930, 560, 820, 640, 760, 700, 700}, 16);
  // Flower beds and bushes along the edges of the plots.
  Rng b(0xB05E);
  const double bushes[][2] = {{150, 860}, {560, 700}, {1230, 640}, {1320, 720}, {1700, 700}, {2290, 640},
                              {2460, 700}, {2420, 880}, {2870, 800}, {40, 980},   {980, 1040}, {1560, 1040},
                              {2150, 1020}, {620, 980}};
  for (auto& p : bushes) bush(cr, p[0], p[1], 26 + 10 * b.uni(), mix(hex(0x3F9A48), hex(0x2E7A3E), b.uni()), b, true);
  cairo_restore(cr);
  // Foam where the beach meets the sea (the beach dips below the sea's surface right of 2800).
  cairo_new_path(cr);
  for (double x = 2800; x <= 3320; x += 8) cairo_line_to(cr, x, middleGround(x) - 4 + 3 * std::sin(x * 0.08));
  cairo_set_line_width(cr, 5);
  setColour(cr, WHITE, 0.8);
  cairo_stroke(cr);
  // A row of palms along the back edge of the plateau, away from the far buildings.
  const double palms[][3] = {{1180, 70, 260}, {1330, 40, 300}, {1460, 30, 230}, {2150, 45, 250}, {2330, 50, 290},
                             {2980, 50, 240}, {3090, 70, 300}, {3190, 90, 220}, {2400, 120, 210}, {860, 20, 200}};
  for (auto& p : palms) {
    double x = p[0], base = middleGround(x) + p[1];
    palmTree(cr, x, base, p[2], x > 2600 ? -0.18 : 0.14, hex(0x3FA34D), hex(0xA77A4E), uint64_t(x * 7));
  }
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Front beach, cliffs and waterfalls
// ---------------------------------------------------------------------------------------------------
double frontGround(double x) {
  static const std::vector<std::pair<double, double>> pts = {
      {330, 880}, {700, 870}, {1160, 878}, {1330, 990}, {1700, 1004}, {2200, 996}, {2700, 1006}, {3200, 995}, {3420, 1012}};
  return smoothCurve(pts, x);
}
// The cliff faces at both ends of the bay: x of their edge at height y.
double leftCliffEdge(double y) { return 250 + 40 * std::sin(y * 0.011) + (y > 640 ? (y - 640) * 0.2 : 0); }
double rightCliffEdge(double y) { return 4165 - 35 * std::sin(y * 0.013) - (y > 700 ? (y - 700) * 0.25 : 0); }

void rock(cairo_t* cr, double x, double y, double r, Rng& q) {
  cairo_new_path(cr);
  for (int i = 0; i < 9; ++i) {
    double a = M_PI + i * M_PI / 8, rr = r * q.range(0.8, 1.1);
    cairo_line_to(cr, x + std::cos(a) * rr, y + std::sin(a) * rr * 0.8);
  }
  cairo_close_path(cr);
  usePattern(cr, linear(x - r, y - r, x + r, y, {{0, hex(0xB8A898)}, {1, hex(0x6E5E54)}}));
  cairo_fill_preserve(cr);
  inkLine(cr, 2);
}

// A cliff of sandstone with ferns, filled between edge(y) and farX.
void cliff(cairo_t* cr, const std::function<double(double)>& edge, double farX, double top, double bottom, uint64_t seed) {
  cairo_new_path(cr);
  cairo_move_to(cr, farX, top);
  for (double y = top; y <= bottom; y += 8) cairo_line_to(cr, edge(y), y);
  cairo_line_to(cr, farX, bottom);
  cairo_close_path(cr);
  double e = edge(500);
  usePattern(cr, linear(std::min(e, farX), 0, std::max(e, farX), 0,
                        farX < e ? std::vector<Stop>{{0, hex(0x8A6444)}, {1, hex(0xC89A6C)}}
                                 : std::vector<Stop>{{0, hex(0xD2A474)}, {1, hex(0x8A6444)}}));
  cairo_fill_preserve(cr);
  cairo_save(cr);
  cairo_clip_preserve(cr);
  inkLine(cr, 3);
  Rng q(seed);
  for (int i = 0; i < 40; ++i) {
    double y = q.range(top, bottom), x0 = edge(y), x = x0 + (farX - x0) * q.range(0.05, 1), w = q.range(30, 90);
    cairo_move_to(cr, x - w / 2, y);
    cairo_curve_to(cr, x - w / 4, y - 5, x + w / 4, y + 5, x + w / 2, y);
    cairo_set_line_width(cr, 2.5);
    setColour(cr, hex(0x5E4030), 0.4);
    cairo_stroke(cr);
  }
  for (int i = 0; i < 14; ++i) {  // ferns in the cracks
    double y = q.range(top + 20, bottom - 40), x0 = edge(y), x = x0 + (farX - x0) * q.range(0.02, 0.5);
    grassTuft(cr, x, y, q.range(18, 34), hex(0x4FA845), q);
  }
  cairo_restore(cr);
}

// The waterfall: a curtain from the top of the canvas down to `bottom`, streaked and foaming.
void waterfall(cairo_t* cr, double x0, double x1, double top, double bottom, uint64_t seed) {
  cairo_rectangle(cr, x0, top, x1 - x0, bottom - top);
  usePattern(cr, linear(x0, 0, x1, 0, {{0, hex(0x8FE0F0), 0.0}, {0.12, hex(0xB8F0F8), 0.92}, {0.5, hex(0xE6FBFF), 0.95}, {0.88, hex(0x9ADCEC), 0.92}, {1, hex(0x6CC4DC), 0.0}}));
  cairo_fill(cr);
  Rng q(seed);
  for (int i = 0; i < 70; ++i) {
    double x = q.range(x0 + 8, x1 - 8), y = q.range(top - 100, bottom), len = q.range(60, 200);
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + q.range(-2, 2), y + len);
    cairo_set_line_width(cr, q.range(1.5, 4));
    setColour(cr, q.uni() < 0.6 ? WHITE : hex(0x5CB8D4), q.range(0.3, 0.7));
    cairo_stroke(cr);
  }
}

// Each waterfall is one picture from the top of the canvas to its pool, shared by the still part and
// the swaying rows so that their streaks run on across y 400.
void leftFalls(cairo_t* cr) { waterfall(cr, 40, 150, -10, 960, 0x3A1F); }
void rightFalls(cairo_t* cr) { waterfall(cr, 4193, 4330, -10, 985, 0x3A2F); }

void frontLayer(cairo_t* cr) {
  // The low beach lip across the middle of the bay.
  auto top = [](double x) { return frontGround(x); };
  groundPath(cr, top, 230, 3420, 1080);
  usePattern(cr, linear(0, 870, 0, 1080, {{0, hex(0xF6E4B4)}, {0.5, hex(0xEBD096)}, {1, hex(0xD9B77A)}}));
  cairo_fill(cr);
  cairo_save(cr);
  groundPath(cr, top, 230, 3420, 1080);
  cairo_clip(cr);
  Rng s(0xF5A0);
  for (int i = 0; i < 900; ++i) {  // sand ripples and specks
    double x = s.range(230, 3420), y = s.range(frontGround(x) + 4, 1080);
    cairo_move_to(cr, x - 6, y);
    cairo_curve_to(cr, x - 2, y - 2, x + 2, y - 2, x + 6, y);
    cairo_set_line_width(cr, 1.5);
    setColour(cr, hex(0xB8945A), 0.35);
    cairo_stroke(cr);
  }
  cairo_new_path(cr);
  for (double x = 230; x <= 3420; x += 8) cairo_line_to(cr, x, frontGround(x) + 3);
  cairo_set_line_width(cr, 5);
  setColour(cr, WHITE, 0.45);
  cairo_stroke(cr);
  cairo_restore(cr);
  groundPath(cr, top, 230, 3420, 1080);
  cairo_set_line_width(cr, 2.5);
  setColour(cr, hex(0x8A6A3A), 0.8);
  cairo_stroke(cr);
  // Shells, starfish and grass tufts along the lip (none where parts stand on the plateau).
  Rng d(0xD3C0);
  for (int i = 0; i < 70; ++i) {
    double x = d.range(330, 3380), y = frontGround(x) + d.range(6, 50);
    if (x < 1150 && x > 330 && d.uni() < 0.7) continue;
    int k = d.irange(0, 3);
    if (k == 0) grassTuft(cr, x, frontGround(x) + 8, d.range(22, 40), hex(0x5EAE48), d);
    else if (k == 1) {
      softStar(cr, x, y, 5, 9, 4, d.range(0, 90));
      setColour(cr, SUNSET);
      cairo_fill_preserve(cr);
      inkLine(cr, 1.5);
    } else {
      cairo_new_path(cr);
      ellipse(cr, x, y, 7, 5);
      setColour(cr, k == 2 ? hex(0xFFE4E0) : hex(0xFFF4D8));
      cairo_fill_preserve(cr);
      inkLine(cr, 1.2);
    }
  }
  // Right: the shallows with the jetty, and the sea below the headland.
  cairo_new_path(cr);
  cairo_move_to(cr, 3300, 1080);
  cairo_curve_to(cr, 3380, 1010, 3460, 985, 3600, 975);
  cairo_line_to(cr, 5010, 960);
  cairo_line_to(cr, 5010, 1080);
  cairo_close_path(cr);
  usePattern(cr, linear(0, 960, 0, 1080, {{0, seaAt(960)}, {1, seaAt(1080)}}));
  cairo_fill(cr);
  cairo_new_path(cr);
  cairo_move_to(cr, 3300, 1080);
  cairo_curve_to(cr, 3380, 1010, 3460, 985, 3600, 975);
  cairo_line_to(cr, 4200, 966);
  cairo_set_line_width(cr, 6);
  setColour(cr, WHITE, 0.7);
  cairo_stroke(cr);
  Rng w(0xF0A3);
  for (int i = 0; i < 80; ++i) {
    double x = w.range(3500, 5000), y = w.range(985, 1080), len = w.range(10, 30);
    cairo_move_to(cr, x - len, y);
    cairo_curve_to(cr, x - len / 2, y - 3, x + len / 2, y - 3, x + len, y);
    cairo_set_line_width(cr, 2);
    setColour(cr, WHITE, 0.3);
    cairo_stroke(cr);
  }
  // The cliffs at both ends, with the lower part of their waterfalls and the pools below.
  cliff(cr, [](double y) { return leftCliffEdge(y); }, -20, -10, 1090, 0xC1F1);
  cliff(cr, [](double y) { return rightCliffEdge(y); }, 5020, -10, 1090, 0xC1F2);
  // Below y 400 the falls stand still; above it the swaying rows of part 5 show them.
  cairo_save(cr);
  cairo_rectangle(cr, -10, 400, 5020, 700);
  cairo_clip(cr);
  leftFalls(cr);
  rightFalls(cr);
  cairo_restore(cr);
  for (auto [x, w] : {std::pair<double, double>{95, 90}, {4262, 100}}) {
    double y = x < 1000 ? 975 : 995;
    cairo_new_path(cr);
    ellipse(cr, x, y, w, 22);
    setColour(cr, WHITE, 0.85);
    cairo_fill(cr);
    glowBlob(cr, x, y - 20, w * 0.9, WHITE, 0.5);
  }
  Rng q(0x80C5);
  for (int i = 0; i < 5; ++i) rock(cr, 240 + i * 26 + q.range(-6, 6), 1050 + q.range(-14, 14), q.range(18, 30), q);
  for (int i = 0; i < 4; ++i) rock(cr, 4130 - i * 30, 1040 + q.range(-12, 12), q.range(16, 26), q);
}

// The upper waterfalls: the rows the game sways; they end at y 400 where the cliff's part takes over.
void upperFalls(cairo_t* cr) {
  leftFalls(cr);
  rightFalls(cr);
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Foreground
// ---------------------------------------------------------------------------------------------------
// A big tropical leaf from (x, y) pointing at angle a.
void bigLeaf(cairo_t* cr, double x, double y, double len, double a, Rgb c) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_rotate(cr, a);
  double w = len * 0.32;
  cairo_new_path(cr);
  cairo_move_to(cr, 0, 0);
  cairo_curve_to(cr, len * 0.3, -w, len * 0.8, -w * 0.8, len, 0);
  cairo_curve_to(cr, len * 0.8, w * 0.8, len * 0.3, w, 0, 0);
  cairo_close_path(cr);
  usePattern(cr, linear(0, -w, 0, w, {{0, lighten(c, 0.25)}, {1, darken(c, 0.3)}}));
  cairo_fill_preserve(cr);
  inkLine(cr, 2.5);
  for (int i = 1; i < 8; ++i) {  // veins
    double t = i / 8.0;
    cairo_move_to(cr, len * t, 0);
    cairo_line_to(cr, len * (t + 0.08), -w * 0.7 * std::sin(t * M_PI));
    cairo_move_to(cr, len * t, 0);
    cairo_line_to(cr, len * (t + 0.08), w * 0.7 * std::sin(t * M_PI));
  }
  cairo_move_to(cr, 0, 0);
  cairo_line_to(cr, len * 0.95, 0);
  cairo_set_line_width(cr, 2);
  setColour(cr, darken(c, 0.45), 0.6);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void hibiscus(cairo_t* cr, double x, double y, double r) {
  for (int i = 0; i < 5; ++i) {
    double a = TAU * i / 5 - M_PI / 2;
    cairo_new_path(cr);
    ellipse(cr, x + std::cos(a) * r * 0.55, y + std::sin(a) * r * 0.55, r * 0.55, r * 0.55);
    usePattern(cr, radial(x, y, 1, r * 1.1, {{0, hex(0xFFD0D8)}, {1, CORAL}}));
    cairo_fill(cr);
  }
  cairo_new_path(cr);
  cairo_arc(cr, x, y, r * 0.2, 0, TAU);
  setColour(cr, GOLD);
  cairo_fill(cr);
}

// A corner of leaves: mirrored for the right edge.
void cornerPlants(Frame& f, bool right) {
  cairo_t* cr = f.cr;
  cairo_save(cr);
  if (right) {
    cairo_translate(cr, f.w, 0);
    cairo_scale(cr, -1, 1);
  }
  double h = f.h;
  Rng r(right ? 0xF7 : 0xF8);
  // Broad leaves from the corner, lower toward the middle of the screen.
  for (int i = 0; i < 9; ++i)
    bigLeaf(cr, r.range(-10, 60), h - r.range(0, 30), r.range(150, 250) * (1 - i * 0.05), -M_PI / 2 + 0.1 + i * 0.16 + r.range(-0.08, 0.08),
            mix(hex(0x3FA34D), hex(0x1F6B35), r.uni()));
  for (int i = 0; i < 8; ++i) grassTuft(cr, r.range(140, f.w - 20), h + 4, r.range(30, 60), hex(0x4FA845), r);
  hibiscus(cr, 110, h - 110, 16);
  hibiscus(cr, 60, h - 170, 13);
  cairo_restore(cr);
}

void foregroundMiddle(Frame& f) {
  cairo_t* cr = f.cr;
  Rng r(0xF6);
  for (int i = 0; i < 26; ++i) {
    double x = r.range(20, f.w - 20);
    grassTuft(cr, x, f.h + 4, r.range(40, f.h * 0.9), mix(hex(0x5EAE48), hex(0x3F8A3A), r.uni()), r);
  }
  for (double x : {f.w * 0.22, f.w * 0.7}) {
    Rng q{uint64_t(x)};
    rock(cr, x, f.h - 14, 28, q);
    hibiscus(cr, x + 40, f.h - 40, 12);
  }
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Build interface
// ---------------------------------------------------------------------------------------------------
// A sand-gold wooden board with an ink rim: the material of the resort's controls.
void plank(cairo_t* cr, double x, double y, double w, double h, double r) {
  roundRect(cr, x, y, w, h, r);
  usePattern(cr, linear(0, y, 0, y + h, {{0, hex(0xE9B874)}, {0.5, hex(0xC98A48)}, {1, hex(0x8A5224)}}));
  cairo_fill_preserve(cr);
  cairo_save(cr);
  cairo_clip_preserve(cr);
  Rng q(uint64_t(w * 31 + h));
  for (int i = 0; i < int(w / 18); ++i) {
    double gy = q.range(y + 4, y + h - 4), gx = q.range(x, x + w - 60);
    cairo_move_to(cr, gx, gy);
    cairo_curve_to(cr, gx + 30, gy - 2, gx + 60, gy + 2, gx + q.range(70, 180), gy);
  }
  cairo_set_line_width(cr, 1.3);
  setColour(cr, WOOD_DARK, 0.3);
  cairo_stroke(cr);
  cairo_restore(cr);
  inkLine(cr, 3);
  roundRect(cr, x + 6, y + 4, w - 12, std::min(12.0, h * 0.2), 6);
  setColour(cr, WHITE, 0.3);
  cairo_fill(cr);
}

void ropeKnot(cairo_t* cr, double x, double y) {
  cairo_new_path(cr);
  cairo_arc(cr, x, y, 7, 0, TAU);
  setColour(cr, hex(0xD8B070));
  cairo_fill_preserve(cr);
  inkLine(cr, 2);
}

// Money panel: hangs from the top edge; the toggle button sits in the socket at (65, 60) and the
// game writes the title at (265, 25) and the money at (265, 55).
void moneyPanel(Frame& f) {
  cairo_t* cr = f.cr;
  for (double x : {150.0, 380.0}) {
    cairo_move_to(cr, x, 0);
    cairo_line_to(cr, x, 20);
    cairo_set_line_width(cr, 6);
    setColour(cr, hex(0xC89A5A));
    cairo_stroke(cr);
  }
  plank(cr, 8, 4, f.w - 16, 96, 30);
  // A parchment label: the game writes the title and the money on it in dark brown.
  roundRect(cr, 132, 18, 266, 68, 16);
  usePattern(cr, linear(0, 18, 0, 86, {{0, hex(0xFFF6DC)}, {1, hex(0xF0DCA8)}}));
  cairo_fill_preserve(cr);
  inkLine(cr, 2);
  ropeKnot(cr, 150, 16);
  ropeKnot(cr, 380, 16);
  // The socket for the toggle.
  cairo_new_path(cr);
  cairo_arc(cr, 65, 60, 50, 0, TAU);
  usePattern(cr, radial(65, 60, 20, 52, {{0, hex(0x3A2212), 0.7}, {1, hex(0x6E3E1C), 0.9}}));
  cairo_fill_preserve(cr);
  inkLine(cr, 2.5);
  // A pearl beside the money.
  cairo_new_path(cr);
  cairo_arc(cr, 420, 55, 14, 0, TAU);
  usePattern(cr, radial(415, 50, 2, 16, {{0, WHITE}, {1, hex(0xC8D4E8)}}));
  cairo_fill_preserve(cr);
  inkLine(cr, 2);
}

// The build bar: a long board along the bottom, the five offer slots at x = 180 i - 30, y = h - 80.
void buildBar(Frame& f) {
  cairo_t* cr = f.cr;
  double h = f.h;
  plank(cr, -30, h - 150, f.w + 30 - 60, 170, 40);
  for (int i = 1; i <= 5; ++i) {
    double x = 180 * i - 30;
    cairo_new_path(cr);
    cairo_arc(cr, x, h - 80, 74, 0, TAU);
    setColour(cr, hex(0x3A2212), 0.35);
    cairo_fill(cr);
  }
  // A palm leaf curling over the right end.
  cairo_save(cr);
  cairo_translate(cr, f.w - 70, h - 120);
  for (int i = 0; i < 3; ++i) bigLeaf(cr, 0, 10, 90 - i * 12, -2.2 + i * 0.45, i % 2 ? PALM_DARK : PALM);
  cairo_restore(cr);
  hibiscus(cr, f.w - 70, h - 110, 16);
}

// The slot under each offer: a round sand-rimmed window on the lagoon.
void slotButton(Frame& f) {
  cairo_t* cr = f.cr;
  double cx = f.cx(), cy = f.cy(), r = f.w * 0.5 - 6;
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy + 3, r, 0, TAU);
  setColour(cr, BLACK, 0.3);
  cairo_fill(cr);
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, r, 0, TAU);
  usePattern(cr, linear(0, cy - r, 0, cy + r, {{0, hex(0xFFE9B0)}, {0.5, hex(0xE9B864)}, {1, hex(0xB57E34)}}));
  cairo_fill_preserve(cr);
  inkLine(cr, 3);
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, r - 12, 0, TAU);
  usePattern(cr, radial(cx - r * 0.3, cy - r * 0.4, 5, r * 1.2, {{0, hex(0x5FD8E8)}, {0.5, hex(0x1FA0BC)}, {1, hex(0x0B5A76)}}));
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 2);
  setColour(cr, hex(0x5A3A14));
  cairo_stroke(cr);
  cairo_new_path(cr);
  ellipse(cr, cx - r * 0.1, cy - r * 0.5, r * 0.55, r * 0.22);
  setColour(cr, WHITE, 0.25);
  cairo_fill(cr);
}

// The tick on a bought offer.
void builtTick(Frame& f) {
  cairo_t* cr = f.cr;
  double cx = f.cx(), cy = f.cy(), r = f.w * 0.5 - 3;
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, r, 0, TAU);
  usePattern(cr, linear(0, cy - r, 0, cy + r, {{0, hex(0x8AE070)}, {1, hex(0x2E8A2E)}}));
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 3);
  setColour(cr, WHITE);
  cairo_stroke_preserve(cr);
  inkLine(cr, 1.2);
  cairo_move_to(cr, cx - r * 0.45, cy);
  cairo_line_to(cr, cx - r * 0.1, cy + r * 0.35);
  cairo_line_to(cr, cx + r * 0.5, cy - r * 0.35);
  cairo_set_line_width(cr, r * 0.32);
  setColour(cr, INK);
  cairo_stroke_preserve(cr);
  cairo_set_line_width(cr, r * 0.2);
  setColour(cr, WHITE);
  cairo_stroke(cr);
}

// The golden light behind the part in the shop.
void partGlow(Frame& f) {
  cairo_t* cr = f.cr;
  double cx = f.cx(), cy = f.cy(), r = f.w * 0.5;
  for (int i = 0; i < 16; ++i) {  // soft rays
    double a = TAU * i / 16;
    cairo_move_to(cr, cx, cy);
    cairo_arc(cr, cx, cy, r, a - 0.07, a + 0.07);
    cairo_close_path(cr);
  }
  usePattern(cr, radial(cx, cy, 0, r, {{0, hex(0xFFF2B0), 0.6}, {0.6, hex(0xFFD86A), 0.2}, {1, hex(0xFFC93C), 0}}));
  cairo_fill(cr);
  glowBlob(cr, cx, cy, r * 0.8, hex(0xFFE89A), 0.75, 0.2);
}

// The shop: a lagoon panel with a sand rim, the title band 357 above its middle, a sunny window for
// the part on the left, a parchment page for the description on the right.
void shopPanel(Frame& f) {
  cairo_t* cr = f.cr;
  double cx = f.cx() - 10, cy = f.cy();  // the game centres it 10 right of the screen's middle
  double x = 20, y = 40, w = f.w - 40, h = f.h - 60;
  cairo_new_path(cr);
  roundRect(cr, x + 4, y + 10, w, h, 40);
  setColour(cr, BLACK, 0.3);
  cairo_fill(cr);
  roundRect(cr, x, y, w, h, 40);
  usePattern(cr, linear(0, y, 0, y + h, {{0, hex(0xFFE9B0)}, {0.5, hex(0xE9B864)}, {1, hex(0xB57E34)}}));
  cairo_fill_preserve(cr);
  inkLine(cr, 3);
  roundRect(cr, x + 16, y + 16, w - 32, h - 32, 28);
  usePattern(cr, radial(x + w * 0.3, y + h * 0.15, 10, w, {{0, hex(0x177C93)}, {0.45, hex(0x0C5570)}, {1, hex(0x062F44)}}));
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 3);
  setColour(cr, hex(0x5A3A14));
  cairo_stroke(cr);
  // The part's window (the preview and its glow stand at (cx - 250, cy - 50)).
  double wx = cx - 250, wy = cy - 50;
  roundRect(cr, wx - 190, wy - 180, 380, 305, 30);
  usePattern(cr, linear(0, wy - 180, 0, wy + 125, {{0, hex(0x8ED8F0)}, {0.7, hex(0xCFF2F4)}, {0.71, hex(0x7FD0E0)}, {1, hex(0x3FB0C8)}}));
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 4);
  setColour(cr, hex(0xFFE2A8));
  cairo_stroke(cr);
  // The description page.
  roundRect(cr, cx - 50, cy - 40 - 270, 500, 250, 20);
  setColour(cr, hex(0x04283A), 0.55);
  cairo_fill(cr);
  // The title band.
  double by = cy - 357 + 22 - 35, bw = 600, bx = f.cx() - bw / 2;
  cairo_new_path(cr);
  cairo_move_to(cr, bx - 30, by + 8);
  cairo_line_to(cr, bx + bw + 30, by + 8);
  cairo_line_to(cr, bx + bw + 12, by + 39);
  cairo_line_to(cr, bx + bw + 30, by + 70);
  cairo_line_to(cr, bx - 30, by + 70);
  cairo_line_to(cr, bx - 12, by + 39);
  cairo_close_path(cr);
  fillVertical(cr, hex(0xFF9A70), hex(0xD8452E));
  inkLine(cr, 2.5);
  roundRect(cr, bx - 20, by + 12, bw + 40, 12, 6);
  setColour(cr, WHITE, 0.25);
  cairo_fill(cr);
  for (double lx : {x + 10, x + w - 10}) {
    for (int i = 0; i < 3; ++i) bigLeaf(cr, lx, y + 30, 120 - 20 * i, (lx < cx ? -0.5 : M_PI + 0.5) + (lx < cx ? 1 : -1) * 0.45 * i, i % 2 ? PALM_DARK : PALM);
    hibiscus(cr, lx + (lx < cx ? 14 : -14), y + 26, 14);
  }
}

// The dust of a construction: puffs burst out, billow to a peak around frame 8, and thin away.
void buildSmoke(Frame& f) {
  cairo_t* cr = f.cr;
  double t = f.t();
  Rng r(f.seed);
  double grow = 1 - std::pow(1 - std::min(1.0, t / 0.35), 2);
  double fade = t < 0.45 ? 1 : std::max(0.0, 1 - (t - 0.45) / 0.55);
  for (int i = 0; i < 34; ++i) {
    double a = r.range(0, TAU), d = r.range(20, 120), pr = r.range(34, 66);
    double x = f.cx() + std::cos(a) * d * (0.3 + 0.7 * grow) * (1 + 0.25 * t);
    double y = f.cy() + 40 + std::sin(a) * d * 0.55 * (0.3 + 0.7 * grow) - 60 * t * r.uni();
    double rr = pr * (0.4 + 0.7 * grow + 0.3 * t);
    cairo_new_path(cr);
    cairo_arc(cr, x, y, rr, 0, TAU);
    usePattern(cr, radial(x - rr * 0.3, y - rr * 0.35, rr * 0.1, rr, {{0, hex(0xFFF4DC), 0.95 * fade}, {0.6, hex(0xE6CFA4), 0.8 * fade}, {1, hex(0xC8A878), 0}}));
    cairo_fill(cr);
  }
  for (int i = 0; i < 22; ++i) {  // flying chips and pebbles
    double a = r.range(-M_PI, 0), v = r.range(120, 240);
    double x = f.cx() + std::cos(a) * v * t * 1.4, y = f.cy() + 40 + std::sin(a) * v * t * 1.2 + 260 * t * t;
    cairo_new_path(cr);
    cairo_arc(cr, x, y, r.range(3, 7), 0, TAU);
    setColour(cr, i % 3 ? hex(0xA07A4A) : hex(0x8A8A8A), std::max(0.0, 1 - t * 1.3));
    cairo_fill(cr);
  }
}

// Pool water: caustic light in the lagoon pool's basin, a loop of 64 frames (played at half speed).
// The game draws it 3.26 times larger, additively, centred on the pool.
void poolWater(Frame& f) {
  cairo_t* cr = f.cr;
  double ph = TAU * f.index / f.count;
  cairo_save(cr);
  poolBasinPath(cr, 128, 128, 1 / 3.26);
  cairo_clip(cr);
  for (int i = 0; i < 60; ++i) {
    Rng r(0x9001 + i);
    double x = r.range(45, 211), y = r.range(106, 152), a = r.range(0, TAU);
    double dx = std::cos(ph + a) * 4, dy = std::sin(ph * 2 + a) * 1.5;
    cairo_new_path(cr);
    cairo_move_to(cr, x + dx - 6, y + dy);
    cairo_curve_to(cr, x + dx - 2, y + dy - 2.5 * std::sin(ph + a), x + dx + 2, y + dy + 2, x + dx + 7, y + dy);
    cairo_set_line_width(cr, 1.3);
    setColour(cr, hex(0xBFF6FF), 0.35 + 0.3 * std::sin(ph + a * 3));
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

// Fountain water: jets, falling drops and rings on the basin, 64 frames; drawn 3.09 times larger at
// the fountain's basin.
void fountainWater(Frame& f) {
  cairo_t* cr = f.cr;
  double ph = double(f.index) / f.count;
  double bx = 64, by = 72;  // basin middle on this picture
  for (int j = 0; j < 7; ++j) {  // the arcs of water from the top bowl
    double side = (j - 3) / 3.0;
    cairo_new_path(cr);
    cairo_move_to(cr, bx + side * 3, by - 44);
    cairo_curve_to(cr, bx + side * 16, by - 60, bx + side * 34, by - 40, bx + side * 42, by - 4);
    cairo_set_line_width(cr, 1.6);
    setColour(cr, hex(0xDDF8FF), 0.5);
    cairo_stroke(cr);
  }
  for (int i = 0; i < 40; ++i) {  // drops riding the arcs
    Rng r(0x7001 + i);
    double side = r.range(-1, 1), t = std::fmod(ph * 2 + r.uni(), 1.0);
    double x = bx + side * (3 + 39 * t), y = by - 44 - 22 * std::sin(t * M_PI * 0.8) + 40 * t * t;
    cairo_new_path(cr);
    cairo_arc(cr, x, y, 1.1, 0, TAU);
    setColour(cr, WHITE, 0.8);
    cairo_fill(cr);
  }
  for (int k = 0; k < 3; ++k) {  // rings spreading on the basin
    double t = std::fmod(ph * 2 + k / 3.0, 1.0);
    cairo_new_path(cr);
    ellipse(cr, bx, by + 1, 8 + 34 * t, 3 + 10 * t);
    cairo_set_line_width(cr, 1.2);
    setColour(cr, WHITE, 0.5 * (1 - t));
    cairo_stroke(cr);
  }
  // The central plume.
  double pulse = 0.5 + 0.5 * std::sin(ph * TAU * 4);
  cairo_new_path(cr);
  cairo_move_to(cr, bx - 2, by - 44);
  cairo_curve_to(cr, bx - 3, by - 55, bx - 1, by - 62 - 3 * pulse, bx, by - 64 - 3 * pulse);
  cairo_curve_to(cr, bx + 1, by - 62 - 3 * pulse, bx + 3, by - 55, bx + 2, by - 44);
  cairo_close_path(cr);
  setColour(cr, hex(0xE8FBFF), 0.75);
  cairo_fill(cr);
}

// A bunch of party balloons tied at the bottom middle; the game sways it row by row.
void balloonBunch(cairo_t* cr) {
  const struct {
    double x, y, r;
    uint32_t c;
  } balloons[] = {{40, 52, 26, 0xFF6262}, {92, 48, 27, 0xFFC93C}, {66, 30, 27, 0x3FC0E0}, {30, 100, 24, 0x8A5CF0},
                  {100, 100, 25, 0x3FA34D}, {66, 82, 27, 0xFF8A3D}, {66, 132, 22, 0xFF78C0}};
  for (auto& b : balloons) {  // strings first
    cairo_move_to(cr, b.x, b.y + b.r);
    cairo_curve_to(cr, b.x + 6, b.y + b.r + 60, 60, 280, 66, 338);
  }
  cairo_set_line_width(cr, 1.5);
  setColour(cr, hex(0x6E5E54));
  cairo_stroke(cr);
  for (auto& b : balloons) {
    cairo_new_path(cr);
    ellipse(cr, b.x, b.y, b.r * 0.88, b.r);
    usePattern(cr, radial(b.x - b.r * 0.35, b.y - b.r * 0.4, 2, b.r * 1.2, {{0, lighten(hex(b.c), 0.6)}, {0.5, hex(b.c)}, {1, darken(hex(b.c), 0.35)}}));
    cairo_fill_preserve(cr);
    inkLine(cr, 2);
    cairo_move_to(cr, b.x - 4, b.y + b.r + 5);
    cairo_line_to(cr, b.x, b.y + b.r - 1);
    cairo_line_to(cr, b.x + 4, b.y + b.r + 5);
    cairo_close_path(cr);
    setColour(cr, darken(hex(b.c), 0.2));
    cairo_fill(cr);
    cairo_new_path(cr);
    ellipse(cr, b.x - b.r * 0.35, b.y - b.r * 0.45, b.r * 0.18, b.r * 0.28);
    setColour(cr, WHITE, 0.7);
    cairo_fill(cr);
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// The painters
// ---------------------------------------------------------------------------------------------------
void addResortScenePainters(std::vector<Painter>& out) {
  out.push_back({"build/part1.jpg", [](Frame& f) {
                   cairo_rectangle(f.cr, 0, 0, f.w, f.h);
                   setColour(f.cr, hex(0xD6F2F0));
                   cairo_fill(f.cr);
                   windowOn(f, 500.0 * f.index, 0, skyLayer);
                 }});
  for (int k = 1; k <= 7; ++k) out.push_back({"build/cloud" + std::to_string(k) + ".png", cloud});
  out.push_back({"build/part2.png", [](Frame& f) { windowOn(f, 900.0 * f.index, 0, backLayer); }});
  for (int k = 1; k <= 4; ++k)
    out.push_back({"build/part3-" + std::to_string(k) + ".png",
                   [k](Frame& f) { windowOn(f, 1000.0 * (k - 1), 1080 - f.h, middleLayer); }});
  // The front: 4-2 and 4-3 are cut in five pieces of 200 that the game lays side by side.
  out.push_back({"build/part4-1.png", [](Frame& f) { windowOn(f, 0, 1080 - f.h, frontLayer); }});
  out.push_back({"build/part4-2.png", [](Frame& f) { windowOn(f, 1000 + 200.0 * f.index, 1080 - f.h, frontLayer); }});
  out.push_back({"build/part4-3.png", [](Frame& f) { windowOn(f, 2000 + 200.0 * f.index, 1080 - f.h, frontLayer); }});
  out.push_back({"build/part4-4.png", [](Frame& f) { windowOn(f, 3000, 1080 - f.h, frontLayer); }});
  out.push_back({"build/part4-5.png", [](Frame& f) { windowOn(f, 4000, 1080 - f.h, frontLayer); }});
  // Row i of a water strip is drawn at y = 10 i, its sway fading to nothing at the last row.
  out.push_back({"build/part5-1.png", [](Frame& f) { windowOn(f, 0, 10.0 * f.index, upperFalls); }});
  out.push_back({"build/part5-2.png", [](Frame& f) { windowOn(f, 3853, 10.0 * f.index, upperFalls); }});
  out.push_back({"build/part6.png", foregroundMiddle});
  out.push_back({"build/part7.png", [](Frame& f) { cornerPlants(f, false); }});
  out.push_back({"build/part8.png", [](Frame& f) { cornerPlants(f, true); }});
  out.push_back({"build/balloons.png", [](Frame& f) { windowOn(f, 0, 2.0 * f.index, balloonBunch); }});
  out.push_back({"build/water1.png", poolWater});
  out.push_back({"build/water2.png", fountainWater});
  out.push_back({"build/buildsmoke.png", buildSmoke});
  out.push_back({"build/h.png", builtTick});
  out.push_back({"build/building-glow.png", partGlow});
  out.push_back({"build/building-button.png", slotButton});
  out.push_back({"build/buildbar.png", buildBar});
  out.push_back({"build/build-popup.png", shopPanel});
  out.push_back({"build/builderuiup.png", moneyPanel});
}

}  // namespace ig
