// Drawing state, images and frame grabbing.
//
// An image keeps its frames premultiplied in memory, in the file's own grid where it can, and the
// compositor of raster.cpp draws them; nothing here needs the window, so images load before it
// opens (tools, tests).
//
// [SECTION] Drawing state
// [SECTION] Decoding PNG and JPEG
// [SECTION] Images
// [SECTION] Drawing and grabbing

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>

#include <jpeglib.h>
#include <png.h>

#include "platform/internal.h"

namespace pf {

struct StripStream;

struct ImageData {
  int frameW = 0, frameH = 0, frames = 0;
  float handleX = 0, handleY = 0;
  int perRow = 1, perTexture = 1;  // atlas layout: frames per row, frames per block
  std::vector<uint32_t> pixels;    // all frames, premultiplied ARGB, block after block
  bool opaque = false;             // no pixel lets anything through: drawn by copying rows
  int atlasW = 0, atlasH = 0;
  unsigned version = 0;  // grows when grabImage writes the pixels
  // Large strips keep each frame cut to the box round its visible pixels, with a clear border so
  // that filtered draws meet the same edges: frames that are mostly clear cost a fraction of their
  // size. One box a frame when cut, none otherwise.
  struct Box {
    int x = 0, y = 0, w = 0, h = 0;
    const uint32_t* px = nullptr;  // in one of the chunks
  };
  std::vector<Box> boxes;
  std::vector<std::vector<uint32_t>> chunks;  // a row of cells each, allocated at its exact size
  std::thread decoder;  // large strips decode beside the game; the first use waits for it
  std::unique_ptr<StripStream> stream;  // set for a strip streamed row by row
  // Frames resampled to a size they are drawn at again and again (pieces, panels, backgrounds).
  struct Scaled {
    int frame = -1, w = 0, h = 0;
    unsigned lastUse = 0;
    int64_t lastUseMs = 0;
    bool built = false;
    std::vector<uint32_t> px;
  };
  std::vector<Scaled> scaled;
  GpuTextures gpu;  // one texture place per frame on the accelerated path
  std::string path;  // the file it came from, empty for images made in memory
  ImageData();
  ~ImageData();
};

// Every image alive, so that the memory benchmark can say where the memory goes. Images are made
// and dropped on the game's thread only. The list is never destroyed: images held by the game's
// global tables go at exit, after any static list would be gone.
static std::vector<ImageData*>& liveImages() {
  static std::vector<ImageData*>* all = new std::vector<ImageData*>;
  return *all;
}
ImageData::ImageData() { liveImages().push_back(this); }

namespace {
struct DrawState {
  int blend = BLEND_ALPHA;
  float alpha = 1;
  int r = 255, g = 255, b = 255;
  float rotation = 0;
  float scaleX = 1, scaleY = 1;
  bool autoMid = false;
};
DrawState ds;
constexpr int ATLAS_LIMIT = 8192;

int clampByte(int v) { return v < 0 ? 0 : v > 255 ? 255 : v; }
}  // namespace

// ---------------------------------------------------------------------------------------------------
// [SECTION] Drawing state
// ---------------------------------------------------------------------------------------------------

void setDrawingEnabled(bool on) { win.drawing = on; }

void setBlend(int mode) { ds.blend = mode == BLEND_ADD ? BLEND_ADD : BLEND_ALPHA; }
int getBlend() { return ds.blend; }
void setAlpha(float a) { ds.alpha = a < 0 ? 0 : a > 1 ? 1 : a; }
float getAlpha() { return ds.alpha; }
void setColor(int r, int g, int b) {
  ds.r = clampByte(r);
  ds.g = clampByte(g);
  ds.b = clampByte(b);
}
void getColor(int& r, int& g, int& b) {
  r = ds.r;
  g = ds.g;
  b = ds.b;
}
void setRotation(float degrees) { ds.rotation = degrees; }
float getRotation() { return ds.rotation; }
void setScale(float sx, float sy) {
  ds.scaleX = sx;
  ds.scaleY = sy;
}
void getScale(float& sx, float& sy) {
  sx = ds.scaleX;
  sy = ds.scaleY;
}

Modulate drawModulate() { return currentModulate(ds.r, ds.g, ds.b, ds.alpha, ds.blend == BLEND_ADD); }

// Clip rectangle in canvas units, widened to whole pixels so abutting viewports leave no seam.
void setViewport(int x, int y, int width, int height) {
  if (width < 0) width = 0;
  if (height < 0) height = 0;
  setCanvasClip(int(std::floor(x * win.scaleX)), int(std::floor(y * win.scaleY)),
                int(std::ceil((x + width) * win.scaleX)), int(std::ceil((y + height) * win.scaleY)));
}

bool premultiply(std::vector<uint32_t>& px) {
  bool opaque = true;
  for (uint32_t& p : px) {
    uint32_t a = p >> 24;
    if (a == 255) continue;
    opaque = false;
    if (a == 0) {
      p = 0;
      continue;
    }
    uint32_t r = ((p >> 16) & 255) * a, g = ((p >> 8) & 255) * a, b = (p & 255) * a;
    p = a << 24 | ((r + 127) / 255) << 16 | ((g + 127) / 255) << 8 | (b + 127) / 255;
  }
  return opaque;
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Decoding PNG and JPEG
// ---------------------------------------------------------------------------------------------------

// The largest picture decoded whole, with room above the biggest the game ships (the publisher's
// logo strip, 27 million pixels); anything larger is a damaged or hostile file, refused before
// memory is taken for it.
constexpr uint64_t MAX_DECODED_PIXELS = uint64_t(1) << 25;

// PNG to ARGB (libpng's BGRA byte order is ARGB as a little-endian 32-bit word).
static bool finishPng(png_image& img, std::vector<uint32_t>& pixels, int& w, int& h) {
  img.format = PNG_FORMAT_BGRA;
  if (img.width == 0 || img.height == 0 || img.width > 65536 || img.height > 65536 ||
      uint64_t(img.width) * img.height > MAX_DECODED_PIXELS) {
    png_image_free(&img);
    return false;
  }
  pixels.resize(size_t(img.width) * img.height);
  if (!png_image_finish_read(&img, nullptr, pixels.data(), int(img.width) * 4, nullptr)) {
    png_image_free(&img);
    return false;
  }
  w = int(img.width);
  h = int(img.height);
  return true;
}

bool decodePngMemory(const unsigned char* data, size_t size, std::vector<uint32_t>& pixels, int& w,
                     int& h) {
  png_image img;
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&img, data, size)) return false;
  return finishPng(img, pixels, w, h);
}

static bool decodePngFile(const std::string& path, std::vector<uint32_t>& pixels, int& w, int& h) {
  png_image img;
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&img, path.c_str())) return false;
  return finishPng(img, pixels, w, h);
}

namespace {
struct JpegError {
  jpeg_error_mgr mgr;
  jmp_buf jump;
};
void jpegFail(j_common_ptr cinfo) { longjmp(reinterpret_cast<JpegError*>(cinfo->err)->jump, 1); }
// A warning means damaged data (most often a file cut short): libjpeg would go on and fill the rest
// with grey, at full cost for whatever size the header claims, so the picture is refused instead.
void jpegWarning(j_common_ptr cinfo, int level) {
  if (level < 0) longjmp(reinterpret_cast<JpegError*>(cinfo->err)->jump, 1);
}
}  // namespace

static bool decodeJpegFile(const std::string& path, std::vector<uint32_t>& pixels, int& w, int& h) {
  FILE* f = openForReading(path);
  if (!f) return false;
  jpeg_decompress_struct cinfo;
  JpegError err;
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = jpegFail;
  err.mgr.emit_message = jpegWarning;
  std::vector<unsigned char> row;
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&cinfo);
    std::fclose(f);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_stdio_src(&cinfo, f);
  jpeg_read_header(&cinfo, TRUE);
  // Checked before decoding: a progressive file of a few hundred bytes can claim a picture whose
  // coefficients alone take hundreds of megabytes and seconds to fill.
  if (uint64_t(cinfo.image_width) * cinfo.image_height > MAX_DECODED_PIXELS) {
    jpeg_destroy_decompress(&cinfo);
    std::fclose(f);
    return false;
  }
  cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&cinfo);
  w = int(cinfo.output_width);
  h = int(cinfo.output_height);
  if (w <= 0 || h <= 0 || w > 65536 || h > 65536 || cinfo.output_components != 3) {
    jpeg_destroy_decompress(&cinfo);
    std::fclose(f);
    return false;
  }
  pixels.resize(size_t(w) * h);
  row.resize(size_t(w) * 3);
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW rows[1] = {row.data()};
    int y = int(cinfo.output_scanline);
    jpeg_read_scanlines(&cinfo, rows, 1);
    uint32_t* out = &pixels[size_t(y) * w];
    for (int x = 0; x < w; x++)
      out[x] = 0xFF000000u | uint32_t(row[x * 3]) << 16 | uint32_t(row[x * 3 + 1]) << 8 |
               row[x * 3 + 2];
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  std::fclose(f);
  return true;
}

static bool decodeImageFile(const std::string& path, std::vector<uint32_t>& pixels, int& w, int& h) {
  std::string native = nativePath(path);
  FILE* f = openForReading(native);
  if (!f) return false;
  unsigned char sig[4] = {0, 0, 0, 0};
  size_t got = std::fread(sig, 1, 4, f);
  std::fclose(f);
  if (got == 4 && sig[0] == 0x89 && sig[1] == 'P') return decodePngFile(native, pixels, w, h);
  if (got >= 2 && sig[0] == 0xFF && sig[1] == 0xD8) return decodeJpegFile(native, pixels, w, h);
  return false;
}

// ---- Files decoded ahead: a screen about to be entered names the big pictures it will load, and
// they decode on threads of their own while the screen before fades out; the load then takes the
// pixels instead of reading the file. What is never taken goes at the next round of names.
namespace {
struct Prefetched {
  std::string native;
  std::thread worker;
  std::vector<uint32_t> pixels;  // premultiplied
  int w = 0, h = 0;
  bool ok = false, opaque = false;
  ~Prefetched() {
    if (worker.joinable()) worker.join();
  }
};
std::vector<std::unique_ptr<Prefetched>> prefetched;
}  // namespace

void prefetchImages(const std::vector<std::string>& paths) {
  prefetched.clear();
  for (const std::string& path : paths) {
    auto p = std::make_unique<Prefetched>();
    p->native = nativePath(path);
    Prefetched* target = p.get();
    p->worker = std::thread([target, path]() {
      target->ok = decodeImageFile(path, target->pixels, target->w, target->h);
      if (target->ok) target->opaque = premultiply(target->pixels);
    });
    prefetched.push_back(std::move(p));
  }
}

// The pixels of a file decoded ahead, waiting for the decode if it is still going; false when the
// file was not named or did not decode (the caller then reads it itself and says what is wrong).
static bool takePrefetched(const std::string& path, std::vector<uint32_t>& pixels, int& w, int& h, bool& opaque) {
  if (prefetched.empty()) return false;
  std::string native = nativePath(path);
  for (size_t i = 0; i < prefetched.size(); i++) {
    Prefetched& p = *prefetched[i];
    if (p.native != native) continue;
    if (p.worker.joinable()) p.worker.join();
    bool ok = p.ok;
    if (ok) {
      pixels = std::move(p.pixels);
      w = p.w;
      h = p.h;
      opaque = p.opaque;
    }
    prefetched.erase(prefetched.begin() + long(i));
    return ok;
  }
  return false;
}

bool writePng(const std::string& path, const uint32_t* pixels, int width, int height) {
  png_image img;
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  img.width = png_uint_32(width);
  img.height = png_uint_32(height);
  img.format = PNG_FORMAT_BGRA;
  return png_image_write_to_file(&img, nativePath(path).c_str(), 0, pixels, width * 4, nullptr) != 0;
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Images
// ---------------------------------------------------------------------------------------------------

static bool readyImage(ImageData& im);
static Pixels frameBlock(const ImageData& im, int frame, int* offX = nullptr, int* offY = nullptr);

// Lays frames out in a grid atlas (frames per row, rows per texture) under the texture size limit.
static Image makeImage(int frameW, int frameH, int frames) {
  Image im = std::make_shared<ImageData>();
  im->frameW = frameW;
  im->frameH = frameH;
  im->frames = frames;
  im->perRow = std::max(1, std::min(frames, ATLAS_LIMIT / frameW));
  int rows = std::max(1, ATLAS_LIMIT / frameH);
  im->perTexture = std::max(1, std::min(frames, im->perRow * rows));
  im->atlasW = im->perRow * frameW;
  im->atlasH = ((std::min(frames, im->perTexture) + im->perRow - 1) / im->perRow) * frameH;
  if (ds.autoMid) {
    im->handleX = frameW / 2.0f;
    im->handleY = frameH / 2.0f;
  }
  return im;
}

// Where frame f sits: texture index and top-left corner in it.
static void framePlace(const ImageData& im, int f, int& tex, int& x, int& y) {
  tex = f / im.perTexture;
  int k = f % im.perTexture;
  x = (k % im.perRow) * im.frameW;
  y = (k / im.perRow) * im.frameH;
}

static size_t texturePixels(const ImageData& im) { return size_t(im.atlasW) * im.atlasH; }

// Size of a PNG file from its header; false for anything else.
static bool pngSize(const std::string& native, int& w, int& h) {
  png_image img;
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&img, native.c_str())) return false;
  w = int(img.width);
  h = int(img.height);
  png_image_free(&img);
  return w > 0 && h > 0;
}

// A strip file read one row of cells at a time, top to bottom. Only plain PNG files of the size
// expected are taken on (interlaced ones decode whole elsewhere).
struct StripReader {
  FILE* file = nullptr;
  png_structp png = nullptr;
  png_infop info = nullptr;
  int w = 0, h = 0;
  ~StripReader() { close(); }
  void close() {
    if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    if (file) std::fclose(file);
    file = nullptr;
    png = nullptr;
    info = nullptr;
  }
};

static bool openStripReader(const std::string& native, int w, int h, StripReader& r) {
  r.close();
  r.file = openForReading(native);
  if (!r.file) return false;
  r.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  r.info = r.png ? png_create_info_struct(r.png) : nullptr;
  if (!r.info || setjmp(png_jmpbuf(r.png))) {
    r.close();
    return false;
  }
  png_init_io(r.png, r.file);
  png_read_info(r.png, r.info);
  int type = png_get_color_type(r.png, r.info);
  bool alpha = (type & PNG_COLOR_MASK_ALPHA) || png_get_valid(r.png, r.info, PNG_INFO_tRNS);
  png_set_expand(r.png);
  png_set_strip_16(r.png);
  png_set_gray_to_rgb(r.png);
  png_set_bgr(r.png);  // BGRA bytes are ARGB words on this little-endian machine
  if (!alpha) png_set_filler(r.png, 0xFF, PNG_FILLER_AFTER);
  bool plain = png_get_interlace_type(r.png, r.info) == PNG_INTERLACE_NONE;
  png_read_update_info(r.png, r.info);
  if (!plain || int(png_get_image_width(r.png, r.info)) != w || int(png_get_image_height(r.png, r.info)) != h ||
      png_get_rowbytes(r.png, r.info) != size_t(w) * 4) {
    r.close();
    return false;
  }
  r.w = w;
  r.h = h;
  return true;
}

// Reads the next row of cells, ch pixel rows, and cuts its frames first..first+n-1 to the box round
// their visible pixels (with a clear border, so that filtered draws meet the same edges), packed
// into one chunk of their exact size. n = 0 only skips the row.
static bool readCellRow(StripReader& r, int cw, int ch, int first, int n, std::vector<ImageData::Box>& boxes,
                        std::vector<uint32_t>& chunk) {
  std::vector<uint32_t> band(size_t(r.w) * ch);
  if (setjmp(png_jmpbuf(r.png))) return false;
  for (int y = 0; y < ch; y++) png_read_row(r.png, reinterpret_cast<png_bytep>(&band[size_t(y) * r.w]), nullptr);
  if (n <= 0) return true;
  premultiply(band);
  size_t need = 0;
  for (int f = first; f < first + n; f++) {
    const uint32_t* cell = band.data() + size_t(f - first) * cw;
    int x0 = cw, y0 = ch, x1 = -1, y1 = -1;
    for (int y = 0; y < ch; y++)
      for (int x = 0; x < cw; x++)
        if (cell[size_t(y) * r.w + x]) {
          x0 = std::min(x0, x);
          x1 = std::max(x1, x);
          y0 = std::min(y0, y);
          y1 = std::max(y1, y);
        }
    ImageData::Box b;
    if (x1 >= 0) {
      b.x = std::max(0, x0 - 1);
      b.y = std::max(0, y0 - 1);
      b.w = std::min(cw, x1 + 2) - b.x;
      b.h = std::min(ch, y1 + 2) - b.y;
    }
    need += size_t(b.w) * b.h;
    boxes[size_t(f)] = b;
  }
  chunk.assign(need, 0);
  size_t at = 0;
  for (int f = first; f < first + n; f++) {
    ImageData::Box& b = boxes[size_t(f)];
    const uint32_t* cell = band.data() + size_t(f - first) * cw;
    b.px = chunk.data() + at;
    for (int y = 0; y < b.h; y++, at += size_t(b.w))
      std::memcpy(chunk.data() + at, cell + size_t(b.y + y) * r.w + b.x, size_t(b.w) * 4);
  }
  return true;
}

// Decodes a strip one row of cells at a time, keeping each frame cut to its box: the whole picture
// is never in memory at once. False (and nothing kept) for what the strip reader does not take on.
static bool decodeStripCut(const std::string& native, int w, int h, ImageData& im) {
  StripReader r;
  if (!openStripReader(native, w, h, r)) return false;
  const int perRow = w / im.frameW;
  std::vector<ImageData::Box> boxes(size_t(im.frames));
  std::vector<std::vector<uint32_t>> chunks;
  for (int first = 0; first < im.frames; first += perRow)
    if (!readCellRow(r, im.frameW, im.frameH, first, std::min(perRow, im.frames - first), boxes,
                     chunks.emplace_back()))
      return false;
  im.pixels.clear();
  im.chunks = std::move(chunks);
  im.boxes = std::move(boxes);
  im.opaque = false;
  return true;
}

// ---------------------------------------------------------------------------------------------------
// Streamed strips: an animation played once, forwards, keeps only the row of cells it is showing
// and the next one, which a thread of its own decodes while the present one is on screen. Asking
// for an earlier row reads the file again from its top.
// ---------------------------------------------------------------------------------------------------
struct StripStream {
  std::string native;
  StripReader reader;
  int nextRow = 0;  // the row of cells the reader reads next
  int shownRow = -1;
  std::vector<uint32_t> shown;
  int aheadRow = -1;
  bool aheadRead = false;
  bool broken = false;  // the file failed to read once: it shows nothing rather than retry each frame
  std::vector<uint32_t> ahead;
  std::vector<ImageData::Box> aheadBoxes;
  std::thread worker;
  ~StripStream() {
    if (worker.joinable()) worker.join();
  }
};

ImageData::~ImageData() {
  if (decoder.joinable()) decoder.join();
  stream.reset();
  std::vector<ImageData*>& all = liveImages();
  all.erase(std::find(all.begin(), all.end(), this));
}

std::vector<ImageMemory> liveImageMemory() {
  std::vector<ImageMemory> out;
  for (ImageData* im : liveImages()) {
    // What a thread is still decoding is not counted (nor waited for: that would change the timing
    // of the frames being measured).
    ImageMemory m{im->path, im->frameW, im->frameH, im->frames, 0, im->decoder.joinable()};
    if (!m.decoding) {
      m.bytes = im->pixels.capacity() * 4;
      for (const auto& c : im->chunks) m.bytes += c.capacity() * 4;
    }
    for (const auto& sc : im->scaled) m.bytes += sc.px.capacity() * 4;
    if (StripStream* st = im->stream.get()) {
      m.bytes += st->shown.capacity() * 4;
      if (st->worker.joinable())
        m.decoding = true;
      else
        m.bytes += st->ahead.capacity() * 4;
    }
    out.push_back(m);
  }
  return out;
}

static int cellRows(const ImageData& im) { return (im.frames + im.perRow - 1) / im.perRow; }

// Starts decoding row `row` on the worker; the reader must stand at it.
static void readAhead(ImageData& im, int row) {
  StripStream& s = *im.stream;
  s.aheadRow = row;
  s.aheadRead = false;
  s.aheadBoxes.assign(size_t(im.frames), ImageData::Box());
  int first = row * im.perRow, n = std::min(im.perRow, im.frames - first);
  int cw = im.frameW, ch = im.frameH;
  s.worker = std::thread([&s, cw, ch, first, n]() {
    s.aheadRead = readCellRow(s.reader, cw, ch, first, n, s.aheadBoxes, s.ahead);
    s.nextRow++;
  });
}

// Makes the row holding `frame` the one shown and sets the next one decoding. False when the file
// could not be read (the frame then draws nothing).
static bool streamFrame(ImageData& im, int frame) {
  StripStream& s = *im.stream;
  int row = frame / im.perRow;
  if (row == s.shownRow) return true;
  if (s.worker.joinable()) s.worker.join();
  if (s.broken) return false;
  auto fail = [&s]() {
    s.reader.close();  // libpng cannot go on after an error
    s.broken = true;
    print("image damaged: " + s.native);
    return false;
  };
  int first = row * im.perRow, n = std::min(im.perRow, im.frames - first);
  for (ImageData::Box& b : im.boxes) b = ImageData::Box();
  retirePixels(std::move(s.shown));  // draws of this frame may still point into the row shown so far
  s.shownRow = -1;
  if (s.aheadRow == row && s.aheadRead) {
    s.shown.swap(s.ahead);
    for (int f = first; f < first + n; f++) im.boxes[size_t(f)] = s.aheadBoxes[size_t(f)];
  } else {
    if (row < s.nextRow || !s.reader.png) {
      if (!openStripReader(s.native, im.atlasW, im.atlasH, s.reader)) return fail();
      s.nextRow = 0;
    }
    std::vector<uint32_t> none;
    for (; s.nextRow < row; s.nextRow++)
      if (!readCellRow(s.reader, im.frameW, im.frameH, 0, 0, im.boxes, none)) return fail();
    if (!readCellRow(s.reader, im.frameW, im.frameH, first, n, im.boxes, s.shown)) return fail();
    s.nextRow++;
  }
  s.shownRow = row;
  s.aheadRow = -1;
  std::vector<uint32_t>().swap(s.ahead);
  if (row + 1 < cellRows(im)) readAhead(im, row + 1);
  return true;
}

// A strip whose frames are read from the file later: every frame in one texture laid out as the file
// lays them out.
static Image makeStripRecord(const std::string& path, int cellWidth, int cellHeight, int count, int w,
                             int h) {
  Image im = makeImage(cellWidth, cellHeight, count);
  im->path = path;
  im->perRow = w / cellWidth;
  im->perTexture = count;
  im->atlasW = w;
  im->atlasH = h;
  return im;
}

Image loadAnimImageStreamed(const std::string& path, int cellWidth, int cellHeight, int count) {
  std::string native = nativePath(path);
  int w = 0, h = 0;
  if (!pngSize(native, w, h) || cellWidth <= 0 || cellHeight <= 0 || cellWidth > w || cellHeight > h ||
      count <= 0 || count > (w / cellWidth) * (h / cellHeight))
    return loadAnimImage(path, cellWidth, cellHeight, 0, count);
  Image im = makeStripRecord(path, cellWidth, cellHeight, count, w, h);
  im->boxes.assign(size_t(count), ImageData::Box());
  im->stream = std::make_unique<StripStream>();
  im->stream->native = native;
  if (!openStripReader(native, w, h, im->stream->reader)) return loadAnimImage(path, cellWidth, cellHeight, 0, count);
  readAhead(*im, 0);  // the first row is ready by the time the animation starts
  return im;
}

// Big animation strips (the logos, the explosions) take most of the start-up time to inflate. They
// decode on a thread of their own while the game goes on; the first draw waits if it must.
static Image loadLargeStripAsync(const std::string& path, int cellWidth, int cellHeight, int count,
                                 size_t minPixels = size_t(1) << 20) {
  std::string native = nativePath(path);
  int w = 0, h = 0;
  if (!pngSize(native, w, h) || size_t(w) * h < minPixels || w > ATLAS_LIMIT ||
      h > ATLAS_LIMIT || cellWidth <= 0 || cellHeight <= 0 || cellWidth > w || cellHeight > h ||
      count <= 0 || count > (w / cellWidth) * (h / cellHeight))
    return nullptr;
  Image im = makeStripRecord(path, cellWidth, cellHeight, count, w, h);
  ImageData* target = im.get();
  im->decoder = std::thread([target, native, path, w, h]() {
    if (decodeStripCut(native, w, h, *target)) return;
    int dw = 0, dh = 0;
    if (!decodePngFile(native, target->pixels, dw, dh) || dw != w || dh != h) {
      target->pixels.clear();
      print("image damaged: " + path);
    }
    target->opaque = premultiply(target->pixels);
  });
  return im;
}

Image loadAnimImageBeside(const std::string& path, int cellWidth, int cellHeight, int count) {
  if (Image im = loadLargeStripAsync(path, cellWidth, cellHeight, count, 0)) return im;
  return loadAnimImage(path, cellWidth, cellHeight, 0, count);  // says what is wrong, or gives up
}

Image loadAnimImage(const std::string& path, int cellWidth, int cellHeight, int first, int count) {
  if (first == 0)
    if (Image early = loadLargeStripAsync(path, cellWidth, cellHeight, count)) return early;
  std::vector<uint32_t> src;
  int w = 0, h = 0;
  if (!decodeImageFile(path, src, w, h)) return nullptr;
  bool opaque = premultiply(src);
  if (cellWidth <= 0 || cellHeight <= 0 || cellWidth > w || cellHeight > h || first < 0 ||
      count <= 0)
    return nullptr;
  int cols = w / cellWidth, rows = h / cellHeight;
  if (first + count > cols * rows) {
    print("image holds fewer frames than asked: " + path);
    count = cols * rows - first;
    if (count <= 0) return nullptr;
  }
  Image im = makeImage(cellWidth, cellHeight, count);
  im->path = path;
  im->opaque = opaque;
  if (first == 0 && w <= ATLAS_LIMIT && h <= ATLAS_LIMIT) {
    // The file's own grid is a fine atlas: keep the decoded pixels as they are, no copy.
    im->perRow = cols;
    im->perTexture = count;
    im->atlasW = w;
    im->atlasH = h;
    im->pixels = std::move(src);
    return im;
  }
  size_t perTex = texturePixels(*im);
  int textures = (count + im->perTexture - 1) / im->perTexture;
  im->pixels.assign(perTex * textures, 0);
  for (int f = 0; f < count; f++) {
    int cell = first + f, sx = (cell % cols) * cellWidth, sy = (cell / cols) * cellHeight;
    int t, dx, dy;
    framePlace(*im, f, t, dx, dy);
    for (int y = 0; y < cellHeight; y++)
      std::memcpy(&im->pixels[perTex * t + size_t(dy + y) * im->atlasW + dx],
                  &src[size_t(sy + y) * w + sx], size_t(cellWidth) * 4);
  }
  return im;
}

Image loadImage(const std::string& path) {
  std::vector<uint32_t> src;
  int w = 0, h = 0;
  bool opaque = false;
  if (!takePrefetched(path, src, w, h, opaque)) {
    if (!decodeImageFile(path, src, w, h)) return nullptr;
    opaque = premultiply(src);
  }
  if (w > ATLAS_LIMIT || h > ATLAS_LIMIT) {
    print("image too large: " + path);
    return nullptr;
  }
  Image im = makeImage(w, h, 1);
  im->path = path;
  im->opaque = opaque;
  im->pixels = std::move(src);
  return im;
}

Image createImage(int width, int height, int frames) {
  if (width <= 0 || height <= 0 || frames <= 0 || width > ATLAS_LIMIT || height > ATLAS_LIMIT)
    return nullptr;
  Image im = makeImage(width, height, frames);
  int textures = (frames + im->perTexture - 1) / im->perTexture;
  im->pixels.assign(texturePixels(*im) * textures, 0);
  return im;
}

Image copyFrames(const Image& image, int first, int count) {
  if (!image || first < 0 || count <= 0 || first > image->frames - count || !readyImage(*image))
    return nullptr;
  const ImageData& from = *image;
  Image im = makeImage(from.frameW, from.frameH, count);
  im->path = from.path;
  im->handleX = from.handleX;
  im->handleY = from.handleY;
  im->opaque = from.opaque;
  size_t perTex = texturePixels(*im);
  im->pixels.assign(perTex * size_t((count + im->perTexture - 1) / im->perTexture), 0);
  for (int f = 0; f < count; f++) {
    int bx = 0, by = 0;
    Pixels src = frameBlock(from, first + f, &bx, &by);
    int t, dx, dy;
    framePlace(*im, f, t, dx, dy);
    for (int y = 0; y < src.h; y++)
      std::memcpy(&im->pixels[perTex * t + size_t(dy + by + y) * im->atlasW + dx + bx],
                  src.px + size_t(y) * src.stride, size_t(src.w) * 4);
  }
  return im;
}

void autoMidHandle(bool on) { ds.autoMid = on; }

void setImageHandle(const Image& image, float x, float y) {
  if (!image) return;
  image->handleX = x;
  image->handleY = y;
}

void midHandleImage(const Image& image) {
  if (!image) return;
  image->handleX = image->frameW / 2.0f;
  image->handleY = image->frameH / 2.0f;
}

float imageHandleX(const Image& image) { return image ? image->handleX : 0; }
float imageHandleY(const Image& image) { return image ? image->handleY : 0; }
int imageWidth(const Image& image) { return image ? image->frameW : 0; }
int imageHeight(const Image& image) { return image ? image->frameH : 0; }
int imageFrames(const Image& image) { return image ? image->frames : 0; }

// Waits for a background decode to finish; false when the image has no pixels to show.
static bool readyImage(ImageData& im) {
  if (im.decoder.joinable()) im.decoder.join();
  return !im.pixels.empty() || !im.boxes.empty();
}

static Pixels frameBlock(const ImageData& im, int frame, int* offX, int* offY) {
  Pixels p;
  if (im.stream && !streamFrame(const_cast<ImageData&>(im), frame)) return p;
  if (!im.boxes.empty()) {
    const ImageData::Box& b = im.boxes[size_t(frame)];
    p.px = b.px;
    p.stride = p.w = b.w;
    p.h = b.h;
    if (offX) *offX = b.x;
    if (offY) *offY = b.y;
    return p;
  }
  int t, fx, fy;
  framePlace(im, frame, t, fx, fy);
  p.px = &im.pixels[texturePixels(im) * t + size_t(fy) * im.atlasW + fx];
  p.stride = im.atlasW;
  p.w = im.frameW;
  p.h = im.frameH;
  p.opaque = im.opaque;
  if (offX) *offX = 0;
  if (offY) *offY = 0;
  return p;
}

// The frame resampled to w x h, once the same size was asked for twice: a size seen once is usually
// a particle growing or shrinking, not worth keeping.
static const std::vector<uint32_t>* scaledFrame(ImageData& im, int frame, int w, int h) {
  static unsigned clock = 0;
  clock++;
  // Small frames (glows, sparks, pieces) are drawn at many sizes at once by the particles; their
  // copies are small, so they keep many more sizes than the large pictures do.
  const size_t MAX_SIZES = size_t(im.frameW) * im.frameH <= 160 * 160 ? 48 : 6;
  // A large picture's copy at a size it is no longer drawn at goes after a while: a layer gliding
  // with the camera sits at two widths by turns (its edges are rounded, not its size), and once the
  // camera rests it keeps only the one it is drawn at. Above 1080p these copies are most of the
  // memory of a screen of large pictures.
  // The game's own clock: headless runs move it with their frames, as they move every timer.
  const int64_t nowMs = int64_t(clockMs());
  if (MAX_SIZES <= 6)
    for (ImageData::Scaled& s : im.scaled)
      if (s.built && nowMs - s.lastUseMs > SCALED_COPY_IDLE_MS && !(s.frame == frame && s.w == w && s.h == h)) {
        retirePixels(std::move(s.px));  // this frame may still draw from it
        s = ImageData::Scaled();
      }
  ImageData::Scaled* slot = nullptr;
  for (ImageData::Scaled& s : im.scaled)
    if (s.frame == frame && s.w == w && s.h == h) slot = &s;
  if (!slot) {
    if (im.scaled.size() < MAX_SIZES) {
      im.scaled.emplace_back();
      slot = &im.scaled.back();
    } else {
      slot = &*std::min_element(im.scaled.begin(), im.scaled.end(),
                                [](const auto& a, const auto& b) { return a.lastUse < b.lastUse; });
      retirePixels(std::move(slot->px));  // this frame may still draw from it
      *slot = ImageData::Scaled();
    }
    slot->frame = frame;
    slot->w = w;
    slot->h = h;
    slot->lastUse = clock;
    slot->lastUseMs = nowMs;
    return nullptr;
  }
  slot->lastUse = clock;
  slot->lastUseMs = nowMs;
  if (!slot->built) {
    // Within a budget of a megabyte of copies for the small frames at 1920 x 1080, the least used
    // go first. The budget grows with the window's pixels per canvas unit: at 3840 x 2160 every
    // copy has four times the pixels, and a budget that holds a busy level's sizes at 1080p would
    // there be spent on rebuilding copies every frame.
    const size_t SMALL_BUDGET = size_t(double(size_t(1) << 18) * std::max(1.0f, win.scaleX * win.scaleY));
    if (MAX_SIZES > 6) {
      size_t total = size_t(w) * h;
      for (const ImageData::Scaled& s : im.scaled) total += s.px.size();
      while (total > SMALL_BUDGET) {
        ImageData::Scaled* oldest = nullptr;
        for (ImageData::Scaled& s : im.scaled)
          if (s.built && &s != slot && (!oldest || s.lastUse < oldest->lastUse)) oldest = &s;
        if (!oldest) break;
        total -= oldest->px.size();
        retirePixels(std::move(oldest->px));
        *oldest = ImageData::Scaled();
      }
    }
    resampleBilinear(frameBlock(im, frame), w, h, slot->px);
    slot->built = true;
  }
  return &slot->px;
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Drawing and grabbing
// ---------------------------------------------------------------------------------------------------

// Draws one frame with its handle at (x, y), scaled and rotated about the handle.
void drawImage(const Image& image, float x, float y, int frame) {
  if (!image || !win.drawing || canvas.px.empty() || windowAsleep()) return;
  ImageData& im = *image;
  if (frame < 0 || frame >= im.frames || !readyImage(im)) return;
  if (drawModulate().invisible || deferImageDraw(image, x, y, frame)) return;
  drawImageNow(image, x, y, frame);
}

unsigned imageVersion(const Image& image) { return image ? image->version : 0; }

void drawImageNow(const Image& image, float x, float y, int frame) {
  ImageData& im = *image;
  Modulate m = drawModulate();
  if (m.invisible) return;
  int bx = 0, by = 0;  // where a cut frame's box sits in the frame
  Pixels src = frameBlock(im, frame, &bx, &by);
  if (src.w <= 0 || src.h <= 0) return;
  // The frame's pixels are named by the frame and the image's version; a resampled copy's by the
  // same and its size, which the compositor compares with the pixels' address.
  DrawSource source;
  source.keep = image;
  source.id = std::weak_ptr<const void>(std::static_pointer_cast<const void>(image));
  source.key = uint64_t(im.version) << 32 | uint64_t(uint32_t(frame)) << 1;
  DrawSourceScope scope(std::move(source));
  // Window pixels per source pixel along each axis.
  float kx = ds.scaleX * win.scaleX, ky = ds.scaleY * win.scaleY;
  float px = x * win.scaleX, py = y * win.scaleY;
  // The accelerated path draws every frame as one quad, scaled and turned by the card, on the same
  // pixels the software path covers.
  bool gpu = gpuActive();
  if (ds.rotation == 0 && kx > 0 && ky > 0) {
    float left = px - im.handleX * kx, top = py - im.handleY * ky;
    float w = im.frameW * kx, h = im.frameH * ky;
    if (std::fabs(kx - 1) < 0.001f && std::fabs(ky - 1) < 0.001f) {
      if (gpu)
        gpuDraw(im.gpu, frame, src, 0, 0, src.w, src.h, std::lround(left) + bx, std::lround(top) + by, 1, 0, 0, 1, m);
      else
        blitPixels(src, int(std::lround(left)) + bx, int(std::lround(top)) + by, m);
      return;
    }
    // The edges are rounded, not the size: sprites laid edge to edge (the dimming tiles, cells)
    // then share every border pixel exactly, where rounded sizes would overlap or leave a gap.
    // Same rule as the compositor's scaled draw: a pixel is the sprite's when its centre is inside.
    int x0 = int(std::ceil(left - 0.5f)), y0 = int(std::ceil(top - 0.5f));
    int iw = int(std::ceil(left + w - 0.5f)) - x0, ih = int(std::ceil(top + h - 0.5f)) - y0;
    if (im.boxes.empty() && iw > 0 && ih > 0 && std::fabs(iw - w) < 0.02f * w + 0.5f) {
      if (gpu) {
        gpuDraw(im.gpu, frame, src, 0, 0, src.w, src.h, x0, y0, float(iw) / src.w, 0, 0, float(ih) / src.h, m);
        return;
      }
      if (const std::vector<uint32_t>* cached = scaledFrame(im, frame, iw, ih)) {
        Pixels c;
        c.px = cached->data();
        c.stride = iw;
        c.w = iw;
        c.h = ih;
        c.opaque = im.opaque;
        blitPixels(c, x0, y0, m);
        return;
      }
    }
  }
  // Rotation turns the image clockwise on screen about its handle.
  float rad = ds.rotation * 3.14159265f / 180.0f, cs = std::cos(rad), sn = std::sin(rad);
  float ux = cs * kx, uy = sn * kx;   // one source pixel to the right
  float vx = -sn * ky, vy = cs * ky;  // one source pixel down
  float hx = im.handleX - float(bx), hy = im.handleY - float(by);
  float ox = px - (hx * ux + hy * vx), oy = py - (hx * uy + hy * vy);
  if (gpu)
    gpuDraw(im.gpu, frame, src, 0, 0, src.w, src.h, ox, oy, ux, uy, vx, vy, m);
  else
    drawTransformed(src, ox, oy, ux, uy, vx, vy, m);
}

// Copies window pixels of the frame drawn so far into one frame; parts outside the window stay clear.
void grabImage(const Image& image, int x, int y, int frame) {
  if (!image || canvas.px.empty()) return;
  ImageData& im = *image;
  if (frame < 0 || frame >= im.frames || !readyImage(im) || !im.boxes.empty()) return;
  catchUpFrame();
  settleCanvas();
  if (gpuActive()) gpuReadBack(x, y, im.frameW, im.frameH);
  im.version++;
  int t, fx, fy;
  framePlace(im, frame, t, fx, fy);
  uint32_t* base = &im.pixels[texturePixels(im) * t];
  for (int row = 0; row < im.frameH; row++) {
    uint32_t* out = base + size_t(fy + row) * im.atlasW + fx;
    int sy = y + row;
    for (int col = 0; col < im.frameW; col++) {
      int sx = x + col;
      out[col] = (sx >= 0 && sy >= 0 && sx < canvas.w && sy < canvas.h)
                     ? (canvas.px[size_t(sy) * canvas.w + sx] | 0xFF000000u)
                     : 0;
    }
  }
  for (ImageData::Scaled& s : im.scaled)
    if (s.frame == frame) s = ImageData::Scaled();
  gpuForget(im.gpu);
  if (x < 0 || y < 0 || x + im.frameW > canvas.w || y + im.frameH > canvas.h) im.opaque = false;
}

}  // namespace pf
