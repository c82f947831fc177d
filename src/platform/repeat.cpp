// Frames that repeat the last one are neither drawn nor presented: the accelerated path's way (the
// software compositor compares whole frames itself, compose.cpp).
//
// A quiet screen (the menu the player reads, a dialog waiting for a click) draws the same sprites
// with the same state frame after frame. Each draw is written down; while a frame's draws match the
// last frame's one by one, they are only written down and the canvas keeps the last picture. At the
// first draw that differs, the canvas is cleared and the frame's draws so far are done after all,
// then drawing goes on as usual. A frame that matched to its end is not presented again: the window
// shows it already. The frame's draws hold their image or font, so a handle released mid-frame
// stays drawable.
//
// While the window is minimised or has lost the focus nobody watches it: nothing is drawn or
// presented until it comes back, and then the whole frame is drawn anew.

#include <memory>

#include "platform/internal.h"

namespace pf {

namespace {

// Identity by the handle's control block, which outlives the image while anything watches it: a
// new image at a freed one's address is never taken for the old one. The strong handles are kept
// only for the frame in progress, which may have to draw them late; the last frame's draws let
// their images go the moment the game does.
template <class T>
bool sameHandle(const std::weak_ptr<T>& a, const std::weak_ptr<T>& b) {
  return !a.owner_before(b) && !b.owner_before(a);
}

struct DrawOp {
  Image image;
  ImageFont font;
  std::weak_ptr<ImageData> imageId;
  std::weak_ptr<ImageFontData> fontId;
  std::string text;
  unsigned version = 0;
  int frame = 0;
  float x = 0, y = 0;
  int blend = 0, r = 0, g = 0, b = 0;
  float alpha = 0, rotation = 0, scaleX = 0, scaleY = 0;
  SDL_Rect clip = {0, 0, 0, 0};

  bool operator==(const DrawOp& o) const {
    return sameHandle(imageId, o.imageId) && sameHandle(fontId, o.fontId) && text == o.text && version == o.version &&
           frame == o.frame && x == o.x && y == o.y && blend == o.blend && r == o.r && g == o.g &&
           b == o.b && alpha == o.alpha && rotation == o.rotation && scaleX == o.scaleX &&
           scaleY == o.scaleY && clip.x == o.clip.x && clip.y == o.clip.y && clip.w == o.clip.w &&
           clip.h == o.clip.h;
  }
};

struct Recorder {
  std::vector<DrawOp> last, now;
  bool lastShown = false;    // the canvas holds exactly the draws of `last`
  bool began = false;        // this frame started with cls()
  bool deferring = false;    // this frame's draws so far match `last` and are not drawn yet
  unsigned canvasGeneration = 0;  // of the canvas `last` was drawn on
  unsigned frameGeneration = 0;   // of the canvas when this frame began
};
Recorder rec;

DrawOp opFromState() {
  DrawOp op;
  op.blend = getBlend();
  op.alpha = getAlpha();
  getColor(op.r, op.g, op.b);
  op.rotation = getRotation();
  getScale(op.scaleX, op.scaleY);
  op.clip = canvas.clip;
  return op;
}

void replay(const DrawOp& op) {
  int blend = getBlend(), r, g, b;
  float alpha = getAlpha(), rotation = getRotation(), sx, sy;
  getColor(r, g, b);
  getScale(sx, sy);
  SDL_Rect clip = canvas.clip;
  setBlend(op.blend);
  setAlpha(op.alpha);
  setColor(op.r, op.g, op.b);
  setRotation(op.rotation);
  setScale(op.scaleX, op.scaleY);
  canvas.clip = op.clip;
  if (op.image) {
    drawImageNow(op.image, op.x, op.y, op.frame);
  } else if (op.font) {
    ImageFont current = currentImageFont();
    setImageFont(op.font);
    drawTextNow(op.text, op.x, op.y);
    setImageFont(current);
  }
  setBlend(blend);
  setAlpha(alpha);
  setColor(r, g, b);
  setRotation(rotation);
  setScale(sx, sy);
  canvas.clip = clip;
}

// Takes a draw: true when it was only written down, false when the caller must draw it now.
bool take(DrawOp&& op) {
  // Draws outside a frame (a loader's progress, a tool drawing without cls) are never compared with
  // anything, and writing them down would keep every image they touched alive until a flip that may
  // never come.
  if (!rec.began || !gpuActive()) return false;
  bool defer = rec.deferring && rec.now.size() < rec.last.size() && op == rec.last[rec.now.size()];
  if (rec.deferring && !defer) catchUpFrame();
  if (!defer) {  // drawn already: only its identity is needed to compare the next frame with
    op.image.reset();
    op.font.reset();
  }
  rec.now.push_back(std::move(op));
  return defer;
}

}  // namespace

bool windowAsleep() { return !win.headless && (win.minimised || !win.focused); }

void beginFrame() {
  rec.now.clear();
  rec.began = true;
  rec.frameGeneration = canvas.generation;
  rec.deferring = rec.lastShown && rec.canvasGeneration == canvas.generation;
  if (!rec.deferring) clearCanvas();
}

void catchUpFrame() {
  flushComposedFrame();
  if (!rec.deferring) return;
  rec.deferring = false;
  clearCanvas();
  std::vector<DrawOp> done;
  done.swap(rec.now);
  for (const DrawOp& op : done) replay(op);
  rec.now.swap(done);
}

bool frameRepeatsLast() {
  bool same = rec.deferring && rec.now.size() == rec.last.size();
  if (rec.deferring && !same) catchUpFrame();
  return same;
}

void endFrame() {
  for (DrawOp& op : rec.now) {
    op.image.reset();
    op.font.reset();
  }
  rec.lastShown = rec.began && canvas.generation == rec.frameGeneration;
  rec.canvasGeneration = canvas.generation;
  rec.last.swap(rec.now);
  rec.now.clear();
  rec.began = false;
  rec.deferring = false;
}

bool deferImageDraw(const Image& image, float x, float y, int frame) {
  DrawOp op = opFromState();
  op.image = image;
  op.imageId = image;
  op.version = imageVersion(image);
  op.x = x;
  op.y = y;
  op.frame = frame;
  return take(std::move(op));
}

bool deferTextDraw(const std::string& text, float x, float y) {
  DrawOp op = opFromState();
  op.font = currentImageFont();
  op.fontId = op.font;
  op.text = text;
  op.x = x;
  op.y = y;
  return take(std::move(op));
}

}  // namespace pf
