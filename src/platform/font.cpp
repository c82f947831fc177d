// Image fonts: OpenType or TrueType files rasterised with FreeType into a glyph atlas.
//
// Widths are measured in canvas units from the unhinted outlines at the font's canvas size, so layout
// is the same whatever the window. Glyphs are drawn from an atlas rasterised at the size the text
// really has in window pixels, so text stays crisp on a scaled canvas; a new window scale makes a new
// atlas on the next draw. Scaled text (effects popping in) stretches the atlas instead of
// rasterising again every frame.
//
// Limitations: Latin-1 only (codes 0..255); rotation does not apply to text.

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstdio>

#include "platform/internal.h"

namespace pf {

namespace {
FT_Library freetype = nullptr;

struct Glyph {
  SDL_Rect rect = {0, 0, 0, 0};  // in the atlas
  int left = 0, top = 0;         // bitmap offset from the pen at the baseline, pixels
};
}  // namespace

struct ImageFontData {
  FT_Face face = nullptr;
  std::vector<unsigned char> file;  // FreeType reads the face from here
  float size = 0;                   // canvas units
  float advance[256] = {};          // canvas units
  float ascender = 0, height = 0;   // canvas units
  std::vector<uint32_t> atlas;  // white glyphs, premultiplied by their coverage
  int atlasW = 0;
  float atlasPixelSize = 0;
  unsigned atlasBuilds = 0;  // names the atlas's pixels for the compositor's comparison of frames
  Glyph glyphs[256];
  GpuTextures gpu;  // the atlas as one texture on the accelerated path
  ~ImageFontData() {
    if (face) FT_Done_Face(face);
  }
};

namespace {
ImageFont currentFont;

// The built-in face: what the game still has to say when its font file is missing (the "cannot
// start" screen that names it). Dots on a grid of 5 x 9, rows 0..6 above the baseline, 7 and 8 the
// descenders; printable ASCII, every other character drawn as '?'.
struct DotGlyph {
  char code;
  const char* rows[9];
};
const DotGlyph DOT_GLYPHS[] = {
    {' ', {}},
    {'!', {"..#..", "..#..", "..#..", "..#..", "..#..", ".....", "..#.."}},
    {'"', {".#.#.", ".#.#."}},
    {'#', {".#.#.", ".#.#.", "#####", ".#.#.", "#####", ".#.#.", ".#.#."}},
    {'$', {"..#..", ".####", "#.#..", ".###.", "..#.#", "####.", "..#.."}},
    {'%', {"##..#", "##..#", "...#.", "..#..", ".#...", "#..##", "#..##"}},
    {'&', {".##..", "#..#.", "#.#..", ".#...", "#.#.#", "#..#.", ".##.#"}},
    {'\'', {"..#..", "..#.."}},
    {'(', {"...#.", "..#..", ".#...", ".#...", ".#...", "..#..", "...#."}},
    {')', {".#...", "..#..", "...#.", "...#.", "...#.", "..#..", ".#..."}},
    {'*', {".....", "..#..", "#.#.#", ".###.", "#.#.#", "..#..", "....."}},
    {'+', {".....", "..#..", "..#..", "#####", "..#..", "..#..", "....."}},
    {',', {".....", ".....", ".....", ".....", ".....", "..#..", "..#..", ".#..."}},
    {'-', {".....", ".....", ".....", "#####", ".....", ".....", "....."}},
    {'.', {".....", ".....", ".....", ".....", ".....", ".....", "..#.."}},
    {'/', {"....#", "....#", "...#.", "..#..", ".#...", "#....", "#...."}},
    {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
    {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
    {'3', {"#####", "...#.", "..#..", "...#.", "....#", "#...#", ".###."}},
    {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
    {'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
    {'6', {"..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."}},
    {'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
    {'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
    {'9', {".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."}},
    {':', {".....", "..#..", ".....", ".....", ".....", "..#..", "....."}},
    {';', {".....", "..#..", ".....", ".....", ".....", "..#..", "..#..", ".#..."}},
    {'<', {"...#.", "..#..", ".#...", "#....", ".#...", "..#..", "...#."}},
    {'=', {".....", ".....", "#####", ".....", "#####", ".....", "....."}},
    {'>', {".#...", "..#..", "...#.", "....#", "...#.", "..#..", ".#..."}},
    {'?', {".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.."}},
    {'@', {".###.", "#...#", "#.###", "#.#.#", "#.###", "#....", ".###."}},
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
    {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
    {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
    {'G', {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"}},
    {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'I', {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'J', {"..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."}},
    {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    {'N', {"#...#", "#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#"}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
    {'Q', {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    {'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "#.#.#", ".#.#."}},
    {'X', {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}},
    {'Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}},
    {'Z', {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"}},
    {'[', {".###.", ".#...", ".#...", ".#...", ".#...", ".#...", ".###."}},
    {'\\', {"#....", "#....", ".#...", "..#..", "...#.", "....#", "....#"}},
    {']', {".###.", "...#.", "...#.", "...#.", "...#.", "...#.", ".###."}},
    {'^', {"..#..", ".#.#.", "#...#"}},
    {'_', {".....", ".....", ".....", ".....", ".....", ".....", ".....", "#####"}},
    {'`', {".#...", "..#.."}},
    {'a', {".....", ".....", ".###.", "....#", ".####", "#...#", ".####"}},
    {'b', {"#....", "#....", "#.##.", "##..#", "#...#", "#...#", "####."}},
    {'c', {".....", ".....", ".###.", "#....", "#....", "#...#", ".###."}},
    {'d', {"....#", "....#", ".##.#", "#..##", "#...#", "#...#", ".####"}},
    {'e', {".....", ".....", ".###.", "#...#", "#####", "#....", ".###."}},
    {'f', {"..##.", ".#..#", ".#...", "###..", ".#...", ".#...", ".#..."}},
    {'g', {".....", ".....", ".####", "#...#", "#...#", "#...#", ".####", "....#", ".###."}},
    {'h', {"#....", "#....", "#.##.", "##..#", "#...#", "#...#", "#...#"}},
    {'i', {"..#..", ".....", ".##..", "..#..", "..#..", "..#..", ".###."}},
    {'j', {"...#.", ".....", "..##.", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."}},
    {'k', {"#....", "#....", "#..#.", "#.#..", "##...", "#.#..", "#..#."}},
    {'l', {".##..", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'m', {".....", ".....", "##.#.", "#.#.#", "#.#.#", "#.#.#", "#.#.#"}},
    {'n', {".....", ".....", "#.##.", "##..#", "#...#", "#...#", "#...#"}},
    {'o', {".....", ".....", ".###.", "#...#", "#...#", "#...#", ".###."}},
    {'p', {".....", ".....", "####.", "#...#", "#...#", "#...#", "####.", "#....", "#...."}},
    {'q', {".....", ".....", ".####", "#...#", "#...#", "#...#", ".####", "....#", "....#"}},
    {'r', {".....", ".....", "#.##.", "##..#", "#....", "#....", "#...."}},
    {'s', {".....", ".....", ".###.", "#....", ".###.", "....#", "####."}},
    {'t', {".#...", ".#...", "###..", ".#...", ".#...", ".#..#", "..##."}},
    {'u', {".....", ".....", "#...#", "#...#", "#...#", "#..##", ".##.#"}},
    {'v', {".....", ".....", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    {'w', {".....", ".....", "#...#", "#...#", "#.#.#", "#.#.#", ".#.#."}},
    {'x', {".....", ".....", "#...#", ".#.#.", "..#..", ".#.#.", "#...#"}},
    {'y', {".....", ".....", "#...#", "#...#", "#...#", "#...#", ".####", "....#", ".###."}},
    {'z', {".....", ".....", "#####", "...#.", "..#..", ".#...", "#####"}},
    {'{', {"...#.", "..#..", "..#..", ".#...", "..#..", "..#..", "...#."}},
    {'|', {"..#..", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'}', {".#...", "..#..", "..#..", "...#.", "..#..", "..#..", ".#..."}},
    {'~', {".....", ".....", ".#...", "#.#.#", "...#.", ".....", "....."}},
};
constexpr int DOT_COLUMNS = 5, DOT_ROWS = 9, DOT_ROWS_ABOVE_BASELINE = 7;
constexpr float DOTS_PER_SIZE = 10;  // a font of size s has dots of s / 10 canvas units

const DotGlyph* dotGlyph(int c) {
  static const DotGlyph* byCode[128] = {};
  static bool made = false;
  if (!made) {
    for (const DotGlyph& g : DOT_GLYPHS) byCode[int(g.code)] = &g;
    made = true;
  }
  if (c < 32) return nullptr;
  const DotGlyph* g = c < 128 ? byCode[c] : nullptr;
  return g ? g : byCode[int('?')];
}

// Rasterises the built-in face at pixelSize into the atlas, each dot a square of whole pixels.
bool buildDotAtlas(ImageFontData& f, float pixelSize) {
  if (!f.atlas.empty() && std::fabs(f.atlasPixelSize - pixelSize) < 0.01f) return true;
  float dot = pixelSize / DOTS_PER_SIZE;
  int gw = std::max(1, int(std::lround(dot * DOT_COLUMNS))), gh = std::max(1, int(std::lround(dot * DOT_ROWS)));
  int perRow = 16, cellW = gw + 1, cellH = gh + 1, atlasW = perRow * cellW;
  std::vector<uint32_t> pixels(size_t(atlasW) * 16 * cellH, 0);
  for (int c = 32; c < 256; c++) {
    f.glyphs[c] = Glyph();
    const DotGlyph* g = dotGlyph(c);
    if (!g) continue;
    int cx = (c % perRow) * cellW, cy = (c / perRow) * cellH;
    for (int y = 0; y < gh; y++) {
      const char* row = g->rows[std::min(DOT_ROWS - 1, int(y / dot))];
      if (!row) continue;
      for (int x = 0; x < gw; x++)
        if (row[std::min(DOT_COLUMNS - 1, int(x / dot))] == '#') pixels[size_t(cy + y) * atlasW + cx + x] = 0xFFFFFFFFu;
    }
    f.glyphs[c].rect = {cx, cy, gw, gh};
    f.glyphs[c].top = int(std::lround(dot * DOT_ROWS_ABOVE_BASELINE));
  }
  gpuForget(f.gpu);
  f.atlas = std::move(pixels);
  f.atlasW = atlasW;
  f.atlasPixelSize = pixelSize;
  return true;
}

// Rasterises the 256 Latin-1 glyphs at pixelSize into one white-on-transparent atlas.
bool buildAtlas(ImageFontData& f, float pixelSize) {
  if (!f.face) return buildDotAtlas(f, pixelSize);
  if (!f.atlas.empty() && std::fabs(f.atlasPixelSize - pixelSize) < 0.01f) return true;
  FT_Set_Char_Size(f.face, 0, FT_F26Dot6(std::lround(pixelSize * 64)), 72, 72);
  int cell = int(std::ceil(pixelSize * 1.6f)) + 4;
  int perRow = 16, atlasW = perRow * cell, atlasH = 16 * cell;
  std::vector<uint32_t> pixels(size_t(atlasW) * atlasH, 0);
  for (int c = 32; c < 256; c++) {
    f.glyphs[c] = Glyph();
    FT_UInt index = FT_Get_Char_Index(f.face, FT_ULong(c));
    if (!index || FT_Load_Glyph(f.face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) continue;
    FT_Bitmap& bm = f.face->glyph->bitmap;
    int cx = (c % perRow) * cell, cy = (c / perRow) * cell;
    int w = std::min(int(bm.width), cell), h = std::min(int(bm.rows), cell);
    for (int y = 0; y < h; y++)
      for (int x = 0; x < w; x++) {
        unsigned char a = bm.buffer[y * bm.pitch + x];
        pixels[size_t(cy + y) * atlasW + cx + x] = uint32_t(a) * 0x01010101u;
      }
    f.glyphs[c].rect = {cx, cy, w, h};
    f.glyphs[c].left = f.face->glyph->bitmap_left;
    f.glyphs[c].top = f.face->glyph->bitmap_top;
  }
  FT_Set_Char_Size(f.face, 0, FT_F26Dot6(std::lround(f.size * 64)), 72, 72);
  gpuForget(f.gpu);
  retirePixels(std::move(f.atlas));  // this frame's text drawn so far still points into it
  f.atlas = std::move(pixels);
  f.atlasBuilds++;
  f.atlasW = atlasW;
  f.atlasPixelSize = pixelSize;
  return true;
}
}  // namespace

// Loads a font file at a size in canvas units. The style flag is accepted for the game's sake; the
// face's own weight is what is drawn.
ImageFont loadImageFont(const std::string& path, float size, int style) {
  (void)style;
  if (size <= 0 || size > 1000) return nullptr;
  if (!freetype && FT_Init_FreeType(&freetype) != 0) return nullptr;
  FILE* fp = openForReading(path);
  if (!fp) return nullptr;
  ImageFont f = std::make_shared<ImageFontData>();
  unsigned char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, fp)) > 0) f->file.insert(f->file.end(), buf, buf + n);
  std::fclose(fp);
  if (FT_New_Memory_Face(freetype, f->file.data(), FT_Long(f->file.size()), 0, &f->face) != 0) {
    f->face = nullptr;
    return nullptr;
  }
  f->size = size;
  FT_Set_Char_Size(f->face, 0, FT_F26Dot6(std::lround(size * 64)), 72, 72);
  float unitsToCanvas = size / float(f->face->units_per_EM ? f->face->units_per_EM : 1000);
  f->ascender = f->face->ascender * unitsToCanvas;
  f->height = (f->face->ascender - f->face->descender) * unitsToCanvas;
  for (int c = 0; c < 256; c++) {
    FT_UInt index = FT_Get_Char_Index(f->face, FT_ULong(c));
    if (c < 32 || !index) continue;
    if (FT_Load_Glyph(f->face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) == 0)
      f->advance[c] = f->face->glyph->advance.x * unitsToCanvas;
  }
  return f;
}

// The built-in face at a size in canvas units: a little over half the size wide, every character.
ImageFont builtinFont(float size) {
  if (size <= 0 || size > 1000) return nullptr;
  ImageFont f = std::make_shared<ImageFontData>();
  f->size = size;
  float dot = size / DOTS_PER_SIZE;
  f->ascender = dot * (DOT_ROWS_ABOVE_BASELINE + 1);
  f->height = size;
  for (int c = 32; c < 256; c++) f->advance[c] = dot * (DOT_COLUMNS + 1);
  return f;
}

void setImageFont(const ImageFont& font) { currentFont = font; }

// Sum of the advances of the characters, in canvas units.
float textWidth(const std::string& text) {
  if (!currentFont) return 0;
  float w = 0;
  for (unsigned char c : text) w += currentFont->advance[c];
  return w;
}

float fontHeight() { return currentFont ? currentFont->height : 0; }

// Draws text with its top-left at (x, y) under the current colour, alpha, blend and scale.
void drawText(const std::string& text, float x, float y) {
  if (!currentFont || text.empty() || !win.drawing || canvas.px.empty() || windowAsleep()) return;
  if (drawModulate().invisible || deferTextDraw(text, x, y)) return;
  drawTextNow(text, x, y);
}

ImageFont currentImageFont() { return currentFont; }

void drawTextNow(const std::string& text, float x, float y) {
  if (!currentFont) return;
  ImageFontData& f = *currentFont;
  float sx = 1, sy = 1;
  getScale(sx, sy);
  if (!buildAtlas(f, f.size * win.scaleY)) return;
  Modulate m = drawModulate();
  if (m.invisible) return;
  DrawSource source;
  source.keep = currentFont;
  source.id = std::weak_ptr<const void>(std::static_pointer_cast<const void>(currentFont));
  source.key = f.atlasBuilds;
  DrawSourceScope scope(std::move(source));
  // Unscaled text snaps to whole pixels for crispness; scaled text moves smoothly.
  bool snap = sx == 1 && sy == 1;
  float penX = x * win.scaleX, baseline = (y + f.ascender * sy) * win.scaleY;
  float stretchX = sx * win.scaleX / win.scaleY;
  if (snap) baseline = std::round(baseline);
  for (unsigned char c : text) {
    const Glyph& g = f.glyphs[c];
    if (g.rect.w > 0 && g.rect.h > 0) {
      Pixels glyph;
      glyph.px = &f.atlas[size_t(g.rect.y) * f.atlasW + g.rect.x];
      glyph.stride = f.atlasW;
      glyph.w = g.rect.w;
      glyph.h = g.rect.h;
      float gx = penX + g.left * stretchX, gy = baseline - g.top * sy;
      if (gpuActive()) {
        bool whole = snap && std::fabs(stretchX - 1) < 0.005f;
        Pixels atlas;
        atlas.px = f.atlas.data();
        atlas.stride = atlas.w = f.atlasW;
        atlas.h = int(f.atlas.size() / size_t(f.atlasW));
        gpuDraw(f.gpu, 0, atlas, g.rect.x, g.rect.y, g.rect.w, g.rect.h,
                whole ? std::lround(gx) : gx, whole ? std::lround(gy) : gy, whole ? 1 : stretchX, 0, 0,
                whole ? 1 : sy, m);
      } else if (snap && std::fabs(stretchX - 1) < 0.005f)
        blitPixels(glyph, int(std::lround(gx)), int(std::lround(gy)), m);
      else
        drawTransformed(glyph, gx, gy, stretchX, 0, 0, sy, m);
    }
    penX += f.advance[c] * sx * win.scaleX;
  }
}

}  // namespace pf
