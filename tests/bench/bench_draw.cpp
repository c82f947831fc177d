// A busy frame drawn through the platform layer and through raw SDL calls in the same run:
// a 1920 x 1080 background, 200 pieces of 72 x 72 and 1000 small sprites (alpha or additive, a third
// rotated and scaled), on the 1920 x 1080 canvas in a 1200 x 674 window with the software renderer.
// Prints milliseconds per frame for both and the layer's overhead.

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/internal.h"

namespace {

std::vector<uint32_t> ball(int size, uint32_t rgb) {
  std::vector<uint32_t> px(size_t(size) * size);
  for (int y = 0; y < size; y++)
    for (int x = 0; x < size; x++) {
      float dx = x - size / 2.0f + 0.5f, dy = y - size / 2.0f + 0.5f;
      float d = std::sqrt(dx * dx + dy * dy) / (size / 2.0f);
      int a = d >= 1 ? 0 : int(255 * (1 - d * d));
      px[size_t(y) * size + x] = uint32_t(a) << 24 | rgb;
    }
  return px;
}

struct Sprite {
  float x, y, angle, scale;
  bool additive, turned;
};

std::vector<Sprite> makeSprites() {
  std::vector<Sprite> s;
  pf::seedRnd(7);
  for (int i = 0; i < 1000; i++)
    s.push_back({pf::rnd(0, 1920), pf::rnd(0, 1080), pf::rnd(0, 360), pf::rnd(0.5f, 2),
                 i % 2 == 0, i % 3 == 0});
  return s;
}

double now() { return SDL_GetPerformanceCounter() / double(SDL_GetPerformanceFrequency()); }

}  // namespace

int main() {
  if (!pf::openHeadless(1200, 674, 1920, 1080)) return 1;
  std::string dir = "/tmp";
  std::vector<uint32_t> bgPx(1920 * 1080);
  for (int y = 0; y < 1080; y++)
    for (int x = 0; x < 1920; x++)
      bgPx[size_t(y) * 1920 + x] = 0xFF000000u | uint32_t(x * 255 / 1920) << 16 |
                                   uint32_t(y * 255 / 1080) << 8 | 160;
  std::vector<uint32_t> piecePx = ball(72, 0xFFCC33), sparkPx = ball(24, 0x66DDFF);
  pf::writePng(dir + "/bench_bg.png", bgPx.data(), 1920, 1080);
  pf::writePng(dir + "/bench_piece.png", piecePx.data(), 72, 72);
  pf::writePng(dir + "/bench_spark.png", sparkPx.data(), 24, 24);
  pf::autoMidHandle(true);
  pf::Image bg = pf::loadImage(dir + "/bench_bg.png");
  pf::Image piece = pf::loadImage(dir + "/bench_piece.png");
  pf::Image spark = pf::loadImage(dir + "/bench_spark.png");
  std::vector<Sprite> sprites = makeSprites();

  // Raw SDL: the same textures and the same rectangles, computed inline.
  SDL_Renderer* r = pf::win.renderer;
  auto tex = [&](std::vector<uint32_t>& px, int w, int h) {
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    SDL_UpdateTexture(t, nullptr, px.data(), w * 4);
    return t;
  };
  SDL_Texture* rawBg = tex(bgPx, 1920, 1080);
  SDL_Texture* rawPiece = tex(piecePx, 72, 72);
  SDL_Texture* rawSpark = tex(sparkPx, 24, 24);
  const float kx = 1200.0f / 1920, ky = 674.0f / 1080;

  // The pieces shift by a pixel every other frame: a frame that repeats the last one would not be
  // drawn at all, and this benchmark is about drawing.
  int tick = 0;
  auto layerFrame = [&]() {
    int shift = ++tick % 2;
    pf::cls();
    pf::setBlend(pf::BLEND_ALPHA);
    pf::setAlpha(1);
    pf::drawImage(bg, 960, 540, 0);
    for (int i = 0; i < 200; i++) pf::drawImage(piece, 400 + shift + (i % 20) * 72, 100 + (i / 20) * 72, 0);
    for (const Sprite& s : sprites) {
      pf::setBlend(s.additive ? pf::BLEND_ADD : pf::BLEND_ALPHA);
      pf::setAlpha(0.7f);
      if (s.turned) {
        pf::setRotation(s.angle);
        pf::setScale(s.scale, s.scale);
      }
      pf::drawImage(spark, s.x, s.y, 0);
      if (s.turned) {
        pf::setRotation(0);
        pf::setScale(1, 1);
      }
    }
    pf::flip(1);
  };
  auto rawFrame = [&]() {
    int shift = ++tick % 2;
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    SDL_SetTextureBlendMode(rawBg, SDL_BLENDMODE_BLEND);
    SDL_FRect d = {0, 0, 1920 * kx, 1080 * ky};
    SDL_RenderCopyF(r, rawBg, nullptr, &d);
    SDL_SetTextureBlendMode(rawPiece, SDL_BLENDMODE_BLEND);
    for (int i = 0; i < 200; i++) {
      SDL_FRect p = {(400 + shift + (i % 20) * 72 - 36) * kx, (100 + (i / 20) * 72 - 36) * ky, 72 * kx, 72 * ky};
      SDL_RenderCopyF(r, rawPiece, nullptr, &p);
    }
    for (const Sprite& s : sprites) {
      SDL_SetTextureBlendMode(rawSpark, s.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
      SDL_SetTextureAlphaMod(rawSpark, 179);
      float sc = s.turned ? s.scale : 1;
      SDL_FRect p = {(s.x - 12 * sc) * kx, (s.y - 12 * sc) * ky, 24 * sc * kx, 24 * sc * ky};
      if (s.turned) {
        SDL_FPoint c = {12 * sc * kx, 12 * sc * ky};
        SDL_RenderCopyExF(r, rawSpark, nullptr, &p, s.angle, &c, SDL_FLIP_NONE);
      } else {
        SDL_RenderCopyF(r, rawSpark, nullptr, &p);
      }
    }
    SDL_RenderPresent(r);
  };

  const int FRAMES = 60;
  layerFrame();
  rawFrame();
  double layerMs = 0, rawMs = 0;
  for (int round = 0; round < 3; round++) {  // interleaved rounds even out the machine's moods
    double t0 = now();
    for (int i = 0; i < FRAMES; i++) rawFrame();
    double t1 = now();
    for (int i = 0; i < FRAMES; i++) layerFrame();
    double t2 = now();
    rawMs += (t1 - t0) * 1000;
    layerMs += (t2 - t1) * 1000;
  }
  rawMs /= 3 * FRAMES;
  layerMs /= 3 * FRAMES;
  std::printf("busy frame, 1200x674 window, software renderer\n");
  std::printf("raw SDL:        %.2f ms per frame\n", rawMs);
  std::printf("platform layer: %.2f ms per frame\n", layerMs);
  std::printf("overhead:       %+.1f %%\n", (layerMs / rawMs - 1) * 100);
  pf::shutdown();
  return 0;
}
