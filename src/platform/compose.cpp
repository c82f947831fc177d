// Frames of the software compositor: written down, then drawn where they changed, on every core.
//
// Between cls() and flip() every draw of the compositor is only written down, placed (raster.cpp:
// its pixels, its modulation and the box of canvas pixels it can touch). At flip() the frame is
// compared with the last one, which the canvas still shows:
//   - Draws that both frames make in the same order are the same pixels; a draw only one of them
//     makes (moved, changed, new or gone) marks its box. For a pixel outside every marked box, the
//     draws touching it are the same in both frames and in the same order, so it already shows the
//     new frame. Only the marked boxes, gathered into tiles, are drawn again and handed to the
//     window: a screen at rest costs nothing, a screen with one animated sign costs the sign.
//   - A region is drawn by painting black what the frame's first draws leave uncovered, then every
//     draw that meets the region, clipped to it. The black is skipped wherever opaque copies cover
//     the canvas first, in whatever order they come: the clear only matters under a pixel whose
//     first draw blends.
//   - Regions are cut into bands of rows, and the bands are drawn at once by a thread per core (the
//     game's thread is one of them; the others only ever run raster draws). Every draw computes a
//     pixel from the pixel's own position, whatever the band or region it is cut to, so the picture
//     is the same to the bit with one thread or several, whole or in pieces.
// Anything that reads the canvas mid-frame (grabbing, reading back) first has the frame drawn so
// far put on the canvas; the rest of that frame draws at once, and it is handed over whole.
//
// A draw keeps its image or font (and any pixels the image lets go of mid-frame, see retirePixels)
// until the frame is drawn; the last frame's record keeps only their identities.
//
// Configuration: PALMORA_DRAW_THREADS=N sets the number of drawing threads (default one per core,
// at most eight).

#include <pthread.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/internal.h"

namespace pf {

namespace {

constexpr int TILE = 64;  // the dirty area is gathered in tiles of this many pixels a side

struct Composer {
  bool enabled = true;
  bool recording = false;
  bool began = false;  // this frame started with cls()
  std::vector<RasterOp> now, last;
  bool lastShown = false;          // the canvas shows exactly `last`
  unsigned lastGeneration = 0;     // of the canvas `last` was drawn on
  bool flushed = false;            // this frame was put on the canvas mid-way: hand it over whole
  std::vector<std::vector<uint32_t>> retired;
  const DrawSource* source = nullptr;
  uint64_t unique = 0;  // keys of draws without a source: they never match another
  int threads = -1;     // -1: not decided yet
  ComposeStats stats;
};
Composer cmp;

// ---- Drawing threads: the game's thread and the workers take bands from one counter.
struct Pool {
  std::vector<std::thread> workers;
  std::mutex mu;
  std::condition_variable wake, finished;
  std::function<void(int)> task;
  std::atomic<int> next{0}, done{0};
  int count = 0;
  int active = 0;  // workers inside work(): the job's fields must not change under them
  unsigned job = 0;
  bool quit = false;

  ~Pool() {
    {
      std::lock_guard<std::mutex> lock(mu);
      quit = true;
    }
    wake.notify_all();
    for (std::thread& t : workers) t.join();
  }

  void work() {
    for (int i; (i = next.fetch_add(1)) < count;) {
      task(i);
      done.fetch_add(1);
    }
  }

  void workerLoop() {
    unsigned seen = 0;
    for (;;) {
      {
        std::unique_lock<std::mutex> lock(mu);
        wake.wait(lock, [&] { return quit || job != seen; });
        if (quit) return;
        seen = job;
        active++;
      }
      work();
      {
        std::lock_guard<std::mutex> lock(mu);
        active--;
      }
      finished.notify_all();
    }
  }

  // Runs fn(0..n-1) on the game's thread and helpers in all; returns when every call has ended and
  // no helper is left inside the job.
  void run(int n, int helpers, std::function<void(int)> fn) {
    while (int(workers.size()) < helpers)
      workers.emplace_back([this] {
        pthread_setname_np(pthread_self(), "palmora-draw");
        workerLoop();
      });
    {
      std::unique_lock<std::mutex> lock(mu);
      finished.wait(lock, [&] { return active == 0; });
      task = std::move(fn);
      count = n;
      done = 0;
      next = 0;
      job++;
    }
    wake.notify_all();
    work();
    std::unique_lock<std::mutex> lock(mu);
    finished.wait(lock, [&] { return done == count && active == 0; });
  }
};
Pool& pool() {
  static Pool p;
  return p;
}

int decideThreads() {
  if (const char* env = std::getenv("PALMORA_DRAW_THREADS")) {
    int n = std::atoi(env);
    if (n >= 1) return std::min(n, 16);
  }
  unsigned hw = std::thread::hardware_concurrency();
  return int(std::clamp(hw, 1u, 8u));
}

SDL_Rect intersect(const SDL_Rect& a, const SDL_Rect& b) {
  int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  return SDL_Rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}
bool contains(const SDL_Rect& outer, const SDL_Rect& inner) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

// Paints black the pixels of region r that no opaque copy covers before a blending draw reaches
// them; returns the number of pixels painted. `meeting`: the draws of ops that may meet r, in order.
long clearUncovered(const std::vector<RasterOp>& ops, const std::vector<int>& meeting, const SDL_Rect& r) {
  constexpr size_t MAX_COVERS = 32;
  SDL_Rect covers[MAX_COVERS];
  size_t n = 0;
  for (int index : meeting) {
    const RasterOp& op = ops[size_t(index)];
    SDL_Rect b = intersect(op.box, r);
    if (b.w == 0 || b.h == 0) continue;
    if (op.cover && n < MAX_COVERS) {
      covers[n++] = b;
      continue;
    }
    bool hidden = false;  // blends only over pixels an earlier copy has already set
    for (size_t k = 0; k < n && !hidden; k++) hidden = contains(covers[k], b);
    if (!hidden) break;
  }
  long painted = 0;
  thread_local std::vector<std::pair<int, int>> spans;
  for (int y = r.y; y < r.y + r.h; y++) {
    spans.clear();
    for (size_t k = 0; k < n; k++)
      if (y >= covers[k].y && y < covers[k].y + covers[k].h) spans.push_back({covers[k].x, covers[k].x + covers[k].w});
    std::sort(spans.begin(), spans.end());
    uint32_t* row = &canvas.px[size_t(y) * canvas.w];
    int x = r.x;
    for (const auto& s : spans) {
      if (s.first > x) {
        std::fill(row + x, row + s.first, 0xFF000000u);
        painted += s.first - x;
      }
      x = std::max(x, s.second);
    }
    if (x < r.x + r.w) {
      std::fill(row + x, row + r.x + r.w, 0xFF000000u);
      painted += r.x + r.w - x;
    }
  }
  return painted;
}

// Rows a band holds: about a megabyte of canvas. Small enough that a band drawn is still in the
// core's cache when it is copied to the window, and, at large sizes, many bands for the threads to
// share out evenly.
int bandRows(int canvasW, int canvasH, int threads) {
  constexpr long BAND_PIXELS = long(1) << 18;
  int rows = int(std::clamp(BAND_PIXELS / std::max(canvasW, 1), 16L, long(std::max(canvasH, 1))));
  // Several bands a thread, so that a thread whose bands are light takes over the rest.
  if (threads > 1) rows = std::min(rows, std::max(16, canvasH / (threads * 4)));
  return std::max(rows, 1);
}

// Draws the frame `ops` into the regions, cut into bands of rows over the drawing threads. Each
// part drawn is handed to `drawn` on the thread that drew it, while it is still in that core's
// cache.
void drawRegions(const std::vector<RasterOp>& ops, const std::vector<SDL_Rect>& regions,
                 const std::function<void(const SDL_Rect&)>& drawn) {
  long area = 0;
  for (const SDL_Rect& r : regions) area += long(r.w) * r.h;
  if (cmp.threads < 0) cmp.threads = decideThreads();
  // A few tiles are not worth waking anybody for.
  int threads = area < long(canvas.w) * canvas.h / 16 ? 1 : cmp.threads;
  int bandH = bandRows(canvas.w, canvas.h, threads);
  int bands = (canvas.h + bandH - 1) / bandH;
  // Each band's draws, in the frame's order: a band passes over only the draws that meet it. The
  // heaviest bands go first: the effects gather in a few of them, and a heavy band taken last
  // leaves the other threads waiting for it. The weight is the area the draws cover in the band;
  // opaque copies count a quarter, as a copy costs about that against a blend. The game's thread
  // fills these; the workers only read them.
  static std::vector<std::vector<int>> meeting;
  static std::vector<int> order;
  static std::vector<long> weight;
  if (meeting.size() < size_t(bands)) meeting.resize(size_t(bands));
  for (int b = 0; b < bands; b++) meeting[size_t(b)].clear();
  weight.assign(size_t(bands), 0);
  for (size_t i = 0; i < ops.size(); i++) {
    const SDL_Rect& box = ops[i].box;
    if (box.w <= 0 || box.h <= 0) continue;
    int first = std::max(box.y / bandH, 0), last = std::min((box.y + box.h - 1) / bandH, bands - 1);
    for (int b = first; b <= last; b++) {
      meeting[size_t(b)].push_back(int(i));
      int y0 = std::max(box.y, b * bandH), y1 = std::min(box.y + box.h, (b + 1) * bandH);
      weight[size_t(b)] += long(box.w) * (y1 - y0) / (ops[i].cover ? 4 : 1);
    }
  }
  order.resize(size_t(bands));
  for (int b = 0; b < bands; b++) order[size_t(b)] = b;
  if (threads > 1)
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return weight[size_t(a)] > weight[size_t(b)]; });
  std::atomic<long> cleared{0};
  auto drawBand = [&](int k) {
    int band = order[size_t(k)];
    SDL_Rect rows = {0, band * bandH, canvas.w, std::min(bandH, canvas.h - band * bandH)};
    long c = 0;
    for (const SDL_Rect& region : regions) {
      SDL_Rect r = intersect(region, rows);
      if (r.w == 0 || r.h == 0) continue;
      const std::vector<int>& draws = meeting[size_t(band)];
      c += clearUncovered(ops, draws, r);
      for (int index : draws) runOp(ops[size_t(index)], r);
      if (drawn) drawn(r);
    }
    cleared += c;
  };
  if (threads == 1)
    for (int k = 0; k < bands; k++) drawBand(k);
  else
    pool().run(bands, threads - 1, drawBand);
  cmp.stats.ops = long(ops.size());
  cmp.stats.regions = long(regions.size());
  cmp.stats.pixelsDrawn = area;
  cmp.stats.pixelsCleared = cleared;
  cmp.stats.threadsUsed = threads;
  cmp.stats.bands = bands;
}

// The tiles the boxes touch, as rectangles: runs along each row of tiles, joined with the run of
// the same columns in the row above.
std::vector<SDL_Rect> tileRects(const std::vector<SDL_Rect>& boxes) {
  int cols = (canvas.w + TILE - 1) / TILE, rows = (canvas.h + TILE - 1) / TILE;
  std::vector<unsigned char> dirty(size_t(cols) * rows, 0);
  for (const SDL_Rect& box : boxes) {
    // The last frame's boxes were made for the canvas as it was then: a window that shrank in the
    // middle of a frame leaves some beyond the new edge. Clip first, or the run's first tile lies
    // past its last and the fill runs off the table.
    SDL_Rect b = intersect(box, SDL_Rect{0, 0, canvas.w, canvas.h});
    if (b.w <= 0 || b.h <= 0) continue;
    int tx0 = std::max(0, b.x / TILE), tx1 = std::min(cols - 1, (b.x + b.w - 1) / TILE);
    int ty0 = std::max(0, b.y / TILE), ty1 = std::min(rows - 1, (b.y + b.h - 1) / TILE);
    for (int ty = ty0; ty <= ty1; ty++)
      std::fill(&dirty[size_t(ty) * cols + tx0], &dirty[size_t(ty) * cols + tx1] + 1, 1);
  }
  std::vector<SDL_Rect> out;
  std::vector<size_t> open;  // rects of the row above, by index into out
  for (int ty = 0; ty < rows; ty++) {
    std::vector<size_t> nowOpen;
    for (int tx = 0; tx < cols;) {
      if (!dirty[size_t(ty) * cols + tx]) {
        tx++;
        continue;
      }
      int start = tx;
      while (tx < cols && dirty[size_t(ty) * cols + tx]) tx++;
      SDL_Rect r = {start * TILE, ty * TILE, (tx - start) * TILE, TILE};
      r = intersect(r, SDL_Rect{0, 0, canvas.w, canvas.h});
      bool joined = false;
      for (size_t k : open) {
        SDL_Rect& above = out[k];
        if (above.x == r.x && above.w == r.w && above.y + above.h == r.y) {
          above.h += r.h;
          nowOpen.push_back(k);
          joined = true;
          break;
        }
      }
      if (!joined) {
        out.push_back(r);
        nowOpen.push_back(out.size() - 1);
      }
    }
    open.swap(nowOpen);
  }
  return out;
}

// The boxes of draws that only one of the two frames makes. Draws the frames share are matched in
// order; a mismatch looks a little ahead in both for the draw it may have been pushed behind. Gives
// up, setting `everything`, once the boxes add up to more than `limit` pixels: a frame that busy is
// drawn whole, and in a busy level the search ahead on every moving particle would cost a good part
// of the frame on the game's thread alone.
std::vector<SDL_Rect> changedBoxes(const std::vector<RasterOp>& before, const std::vector<RasterOp>& after,
                                   long limit, bool& everything) {
  constexpr size_t LOOK = 48;
  std::vector<SDL_Rect> boxes;
  everything = false;
  long total = 0;
  size_t counted = 0;
  size_t i = 0, j = 0;
  while (i < before.size() && j < after.size()) {
    for (; counted < boxes.size(); counted++) total += long(boxes[counted].w) * boxes[counted].h;
    if (total > limit) {
      everything = true;
      return boxes;
    }
    if (before[i].sameAs(after[j])) {
      i++;
      j++;
      continue;
    }
    size_t skipAfter = 0, skipBefore = 0;
    for (size_t k = j + 1; k < after.size() && k <= j + LOOK && !skipAfter; k++)
      if (before[i].sameAs(after[k])) skipAfter = k - j;
    for (size_t k = i + 1; k < before.size() && k <= i + LOOK && !skipBefore; k++)
      if (before[k].sameAs(after[j])) skipBefore = k - i;
    if (skipAfter && (!skipBefore || skipAfter <= skipBefore)) {
      for (size_t k = 0; k < skipAfter; k++) boxes.push_back(after[j + k].box);
      j += skipAfter;
    } else if (skipBefore) {
      for (size_t k = 0; k < skipBefore; k++) boxes.push_back(before[i + k].box);
      i += skipBefore;
    } else {
      boxes.push_back(before[i++].box);
      boxes.push_back(after[j++].box);
    }
  }
  for (; i < before.size(); i++) boxes.push_back(before[i].box);
  for (; j < after.size(); j++) boxes.push_back(after[j].box);
  return boxes;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Frames
// ---------------------------------------------------------------------------------------------------

// A clear in the middle of a frame wipes what the frame drew before it: those draws are dropped (the
// canvas still shows the last frame if nothing was put on it yet).
void beginComposedFrame() {
  cmp.now.clear();
  cmp.flushed = false;
  cmp.began = true;
  cmp.recording = cmp.enabled;
  if (!cmp.recording) clearCanvas();  // the plain path: the clear waits for the frame's first draw
}

bool composing() { return cmp.recording; }

void recordOp(RasterOp&& op) {
  if (cmp.source)
    op.source = *cmp.source;
  else
    op.source.key = ~uint64_t(0) - cmp.unique++;
  cmp.now.push_back(std::move(op));
}

void drawnAtOnce() { cmp.lastShown = false; }

void flushComposedFrame() {
  if (!cmp.recording) return;
  cmp.recording = false;
  cmp.flushed = true;
  cmp.lastShown = false;
  canvas.clearPending = false;
  drawRegions(cmp.now, {SDL_Rect{0, 0, canvas.w, canvas.h}}, nullptr);
}

FrameChange finishComposedFrame(const std::function<void(const SDL_Rect&)>& drawn) {
  FrameChange change;
  if (!cmp.recording) {  // drawn at once (the plain path, or read mid-way): all of it is new
    settleCanvas();
    change.any = change.whole = true;
    return change;
  }
  cmp.recording = false;
  bool incremental = cmp.lastShown && cmp.lastGeneration == canvas.generation;
  std::vector<SDL_Rect> regions;
  if (incremental) {
    bool everything = false;
    std::vector<SDL_Rect> boxes = changedBoxes(cmp.last, cmp.now, long(canvas.w) * canvas.h, everything);
    if (!everything) regions = tileRects(boxes);
    long area = 0;
    for (const SDL_Rect& r : regions) area += long(r.w) * r.h;
    if (everything || area * 4 > long(canvas.w) * canvas.h * 3) regions.clear(), incremental = false;
  }
  if (!incremental) regions.push_back(SDL_Rect{0, 0, canvas.w, canvas.h});
  drawRegions(cmp.now, regions, drawn);
  if (regions.empty()) cmp.stats = ComposeStats{long(cmp.now.size()), 0, 0, 0, 0, 0};
  change.handedOver = bool(drawn);
  change.any = !regions.empty();
  change.whole = !incremental;
  if (incremental) change.rects = regions;
  return change;
}

void endComposedFrame() {
  bool recorded = cmp.began && !cmp.flushed && cmp.enabled;
  for (RasterOp& op : cmp.now) op.source.keep.reset();
  cmp.last.swap(cmp.now);
  cmp.now.clear();
  cmp.lastShown = recorded;
  cmp.lastGeneration = canvas.generation;
  cmp.retired.clear();
  cmp.recording = false;
  cmp.flushed = false;
  cmp.began = false;
}

void retirePixels(std::vector<uint32_t>&& px) {
  if (cmp.recording && !px.empty()) cmp.retired.push_back(std::move(px));
  px = std::vector<uint32_t>();
}

namespace {
DrawSource heldSource;  // the game's thread only
}
DrawSourceScope::DrawSourceScope(DrawSource&& s) {
  heldSource = std::move(s);
  cmp.source = &heldSource;
}
DrawSourceScope::~DrawSourceScope() {
  cmp.source = nullptr;
  heldSource = DrawSource();
}

void setComposedFrames(bool on) {
  cmp.enabled = on;
  cmp.lastShown = false;
}
void setDrawThreads(int n) { cmp.threads = n >= 1 ? n : decideThreads(); }
int drawThreads() {
  if (cmp.threads < 0) cmp.threads = decideThreads();
  return cmp.threads;
}
ComposeStats composeStats() { return cmp.stats; }

}  // namespace pf
