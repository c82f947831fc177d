// Palmora image generator: what the resort's painters share (resort.cpp paints the bay and the build
// interface, parts.cpp the 27 resort parts, main.cpp lays them out for the review renders).
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "draw.h"

namespace ig {

// Cosine-eased line through the points (x ascending); flat beyond the ends.
double smoothCurve(const std::vector<std::pair<double, double>>& pts, double x);
// Open water's colour at canvas height y, the same in every layer.
Rgb seaAt(double y);
void groundShadow(cairo_t* cr, double cx, double y, double rx, double ry, double a = 0.3);
void inkLine(cairo_t* cr, double w);
void grassTuft(cairo_t* cr, double x, double y, double h, Rgb c, Rng& r);
void bush(cairo_t* cr, double x, double y, double r, Rgb c, Rng& rng, bool flowers);

// The lagoon pool's basin around (cx, cy), scaled by s: the pool part and its water share it.
void poolBasinPath(cairo_t* cr, double cx, double cy, double s);

// A resort part: its picture's size, the layer it stands in and where (the game centres the picture
// there), and its painter.
struct ResortPart {
  int w, h;
  int layer;  // 2 back, 3 middle, 4 front
  double x, y;
  PaintFn paint;
};
// Parts 1..27 (index 0 unused).
const std::vector<ResortPart>& resortParts();

void addResortScenePainters(std::vector<Painter>& out);
void addResortPartPainters(std::vector<Painter>& out);

}  // namespace ig
