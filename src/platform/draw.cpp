// Drawing state, images and frame grabbing.
//
// An image keeps its frames in one or more atlas textures laid out as a grid, whatever the file's own
// layout, so long animation strips stay within the renderer's texture limits. Textures are made on
// the first draw, which lets images be loaded before the window exists (tools, tests).
//
// [SECTION] Drawing state
// [SECTION] Decoding PNG and JPEG
// [SECTION] Images
// [SECTION] Drawing and grabbing

#include <cmath>
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <thread>

#include <jpeglib.h>
#include <png.h>

#include "platform/internal.h"

namespace pf {

struct ImageData {
  int frameW = 0, frameH = 0, frames = 0;
  float handleX = 0, handleY = 0;
  int perRow = 1, perTexture = 1;      // atlas layout
  std::vector<SDL_Texture*> textures;  // made on first draw
  std::vector<uint32_t> pixels;        // frames in atlas order until uploaded, ARGB
  int atlasW = 0, atlasH = 0;
  std::thread decoder;  // large strips decode beside the game; the first use waits for it
  ~ImageData() {
    if (decoder.joinable()) decoder.join();
    if (win.renderer)
      for (SDL_Texture* t : textures) SDL_DestroyTexture(t);
  }
};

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

// Applies colour, alpha and blend of the current state to a texture about to be drawn.
void applyDrawState(SDL_Texture* t) {
  SDL_SetTextureColorMod(t, Uint8(ds.r), Uint8(ds.g), Uint8(ds.b));
  SDL_SetTextureAlphaMod(t, Uint8(std::lround(ds.alpha * 255)));
  SDL_SetTextureBlendMode(t, ds.blend == BLEND_ADD ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
}

// Clip rectangle in canvas units, widened to whole pixels so abutting viewports leave no seam.
void setViewport(int x, int y, int width, int height) {
  if (!win.renderer) return;
  if (width < 0) width = 0;
  if (height < 0) height = 0;
  float x0 = std::floor(x * win.scaleX), y0 = std::floor(y * win.scaleY);
  float x1 = std::ceil((x + width) * win.scaleX), y1 = std::ceil((y + height) * win.scaleY);
  SDL_Rect r = {int(x0), int(y0), int(x1 - x0), int(y1 - y0)};
  if (r.w <= 0 || r.h <= 0) r = {-1, -1, 1, 1};  // an empty viewport draws nothing
  SDL_RenderSetClipRect(win.renderer, &r);
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Decoding PNG and JPEG
// ---------------------------------------------------------------------------------------------------

// PNG to ARGB (libpng's BGRA byte order is ARGB as a little-endian 32-bit word).
static bool finishPng(png_image& img, std::vector<uint32_t>& pixels, int& w, int& h) {
  img.format = PNG_FORMAT_BGRA;
  if (img.width == 0 || img.height == 0 || img.width > 65536 || img.height > 65536 ||
      uint64_t(img.width) * img.height > (uint64_t(1) << 28)) {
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
void jpegQuiet(j_common_ptr, int) {}
}  // namespace

static bool decodeJpegFile(const std::string& path, std::vector<uint32_t>& pixels, int& w, int& h) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  jpeg_decompress_struct cinfo;
  JpegError err;
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = jpegFail;
  err.mgr.emit_message = jpegQuiet;
  std::vector<unsigned char> row;
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&cinfo);
    std::fclose(f);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_stdio_src(&cinfo, f);
  jpeg_read_header(&cinfo, TRUE);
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
  FILE* f = std::fopen(native.c_str(), "rb");
  if (!f) return false;
  unsigned char sig[4] = {0, 0, 0, 0};
  size_t got = std::fread(sig, 1, 4, f);
  std::fclose(f);
  if (got == 4 && sig[0] == 0x89 && sig[1] == 'P') return decodePngFile(native, pixels, w, h);
  if (got >= 2 && sig[0] == 0xFF && sig[1] == 0xD8) return decodeJpegFile(native, pixels, w, h);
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

// Big animation strips (the logos, the explosions) take most of the start-up time to inflate. They
// decode on a thread of their own while the game goes on; the first draw waits if it must.
static Image loadLargeStripAsync(const std::string& path, int cellWidth, int cellHeight, int count) {
  std::string native = nativePath(path);
  int w = 0, h = 0;
  if (!pngSize(native, w, h) || size_t(w) * h < (size_t(1) << 20) || w > ATLAS_LIMIT ||
      h > ATLAS_LIMIT || cellWidth <= 0 || cellHeight <= 0 || cellWidth > w || cellHeight > h ||
      count <= 0 || count > (w / cellWidth) * (h / cellHeight))
    return nullptr;
  Image im = makeImage(cellWidth, cellHeight, count);
  im->perRow = w / cellWidth;
  im->perTexture = count;
  im->atlasW = w;
  im->atlasH = h;
  ImageData* target = im.get();
  im->decoder = std::thread([target, native, path, w, h]() {
    int dw = 0, dh = 0;
    if (!decodePngFile(native, target->pixels, dw, dh) || dw != w || dh != h) {
      target->pixels.clear();
      print("image damaged: " + path);
    }
  });
  return im;
}

Image loadAnimImage(const std::string& path, int cellWidth, int cellHeight, int first, int count) {
  if (first == 0)
    if (Image early = loadLargeStripAsync(path, cellWidth, cellHeight, count)) return early;
  std::vector<uint32_t> src;
  int w = 0, h = 0;
  if (!decodeImageFile(path, src, w, h)) return nullptr;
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
  if (!decodeImageFile(path, src, w, h)) return nullptr;
  if (w > ATLAS_LIMIT || h > ATLAS_LIMIT) {
    print("image too large: " + path);
    return nullptr;
  }
  Image im = makeImage(w, h, 1);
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

// Uploads the pixels on first use; the copy in memory is dropped once the textures hold it.
static bool uploadImage(ImageData& im) {
  if (!im.textures.empty()) return true;
  if (!win.renderer) return false;
  if (im.decoder.joinable()) im.decoder.join();
  int count = (im.frames + im.perTexture - 1) / im.perTexture;
  size_t perTex = texturePixels(im);
  for (int t = 0; t < count; t++) {
    SDL_Texture* tex = SDL_CreateTexture(win.renderer, SDL_PIXELFORMAT_ARGB8888,
                                         SDL_TEXTUREACCESS_STATIC, im.atlasW, im.atlasH);
    if (!tex) {
      print(std::string("texture failed: ") + SDL_GetError());
      return false;
    }
    if (perTex * (t + 1) <= im.pixels.size())
      SDL_UpdateTexture(tex, nullptr, &im.pixels[perTex * t], im.atlasW * 4);
    im.textures.push_back(tex);
  }
  im.pixels.clear();
  im.pixels.shrink_to_fit();
  return true;
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Drawing and grabbing
// ---------------------------------------------------------------------------------------------------

// Draws one frame with its handle at (x, y), scaled and rotated about the handle.
void drawImage(const Image& image, float x, float y, int frame) {
  if (!image || !win.renderer || !win.drawing) return;
  ImageData& im = *image;
  if (frame < 0 || frame >= im.frames) return;
  if (im.textures.empty() && !uploadImage(im)) return;
  int t, fx, fy;
  framePlace(im, frame, t, fx, fy);
  SDL_Texture* tex = im.textures[size_t(t)];
  applyDrawState(tex);
  SDL_Rect src = {fx, fy, im.frameW, im.frameH};
  float sx = ds.scaleX, sy = ds.scaleY;
  SDL_RendererFlip mirror = SDL_FLIP_NONE;
  if (sx < 0) {
    sx = -sx;
    mirror = SDL_RendererFlip(mirror | SDL_FLIP_HORIZONTAL);
  }
  if (sy < 0) {
    sy = -sy;
    mirror = SDL_RendererFlip(mirror | SDL_FLIP_VERTICAL);
  }
  float hx = im.handleX * sx, hy = im.handleY * sy;
  if (mirror & SDL_FLIP_HORIZONTAL) hx = (im.frameW - im.handleX) * sx;
  if (mirror & SDL_FLIP_VERTICAL) hy = (im.frameH - im.handleY) * sy;
  SDL_FRect dst = {(x - hx) * win.scaleX, (y - hy) * win.scaleY, im.frameW * sx * win.scaleX,
                   im.frameH * sy * win.scaleY};
  if (ds.rotation == 0 && mirror == SDL_FLIP_NONE) {
    SDL_RenderCopyF(win.renderer, tex, &src, &dst);
  } else {
    SDL_FPoint centre = {hx * win.scaleX, hy * win.scaleY};
    SDL_RenderCopyExF(win.renderer, tex, &src, &dst, ds.rotation, &centre, mirror);
  }
}

// Copies window pixels of the frame drawn so far into one frame; parts outside the window stay clear.
void grabImage(const Image& image, int x, int y, int frame) {
  if (!image || !win.renderer) return;
  ImageData& im = *image;
  if (frame < 0 || frame >= im.frames) return;
  if (im.textures.empty() && !uploadImage(im)) return;
  std::vector<uint32_t> buf(size_t(im.frameW) * im.frameH, 0);
  SDL_Rect want = {x, y, im.frameW, im.frameH}, screen = {0, 0, win.pixelWidth, win.pixelHeight},
           part;
  if (SDL_IntersectRect(&want, &screen, &part)) {
    std::vector<uint32_t> got(size_t(part.w) * part.h);
    if (SDL_RenderReadPixels(win.renderer, &part, SDL_PIXELFORMAT_ARGB8888, got.data(),
                             part.w * 4) == 0) {
      for (uint32_t& p : got) p |= 0xFF000000u;  // the window has no alpha of its own
      for (int row = 0; row < part.h; row++)
        std::memcpy(&buf[size_t(part.y - y + row) * im.frameW + (part.x - x)],
                    &got[size_t(row) * part.w], size_t(part.w) * 4);
    }
  }
  int t, fx, fy;
  framePlace(im, frame, t, fx, fy);
  SDL_Rect dst = {fx, fy, im.frameW, im.frameH};
  SDL_UpdateTexture(im.textures[size_t(t)], &dst, buf.data(), im.frameW * 4);
}

}  // namespace pf
