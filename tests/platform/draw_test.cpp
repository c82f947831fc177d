// Drawing through the platform layer on a headless software canvas, checked on read-back pixels.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/harness_util.h"
#include "platform/internal.h"
#include "platform/platform.h"

namespace {

using testutil::at;
using testutil::Canvas;
using testutil::near;

class Draw : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(pf::openHeadless(1920, 1080, 1920, 1080));
    pf::setVirtualResolution(1920, 1080);
    pf::setBlend(pf::BLEND_ALPHA);
    pf::setAlpha(1);
    pf::setColor(255, 255, 255);
    pf::setRotation(0);
    pf::setScale(1, 1);
    pf::autoMidHandle(false);
    pf::cls();
    dir = testutil::tempDir("draw");
  }
  std::string dir;
};

TEST_F(Draw, AnimImageCutsFramesLeftToRightThenTopToBottom) {
  // A 3 x 2 grid of 10 x 10 cells, each a different colour.
  const uint32_t colours[6] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF,
                               0xFFFFFF00, 0xFF00FFFF, 0xFFFF00FF};
  std::vector<uint32_t> px(30 * 20);
  for (int y = 0; y < 20; y++)
    for (int x = 0; x < 30; x++) px[y * 30 + x] = colours[(y / 10) * 3 + x / 10];
  std::string path = dir + "/strip.png";
  ASSERT_TRUE(pf::writePng(path, px.data(), 30, 20));

  pf::Image im = pf::loadAnimImage(path, 10, 10, 0, 6);
  ASSERT_TRUE(im);
  EXPECT_EQ(pf::imageWidth(im), 10);
  EXPECT_EQ(pf::imageHeight(im), 10);
  EXPECT_EQ(pf::imageFrames(im), 6);
  for (int f = 0; f < 6; f++) pf::drawImage(im, 100 + f * 20, 100, f);
  Canvas c;
  for (int f = 0; f < 6; f++) EXPECT_EQ(at(c, 105 + f * 20, 105), colours[f]) << "frame " << f;

  // Decoded beside the game, the same frames; the first draw waits for them.
  pf::Image beside = pf::loadAnimImageBeside(path, 10, 10, 6);
  ASSERT_TRUE(beside);
  EXPECT_EQ(pf::imageFrames(beside), 6);
  pf::cls();
  for (int f = 0; f < 6; f++) pf::drawImage(beside, 100 + f * 20, 300, f);
  Canvas b;
  for (int f = 0; f < 6; f++) EXPECT_EQ(at(b, 105 + f * 20, 305), colours[f]) << "frame " << f;
  EXPECT_EQ(pf::imageFrames(pf::loadAnimImageBeside(path, 10, 10, 9)), 6);
  EXPECT_FALSE(pf::loadAnimImageBeside(dir + "/missing.png", 10, 10, 6));

  // Asking for more frames than the file holds keeps the ones it has.
  pf::Image cut = pf::loadAnimImage(path, 10, 10, 0, 9);
  ASSERT_TRUE(cut);
  EXPECT_EQ(pf::imageFrames(cut), 6);
  EXPECT_FALSE(pf::loadAnimImage(path, 40, 10, 0, 1));
  EXPECT_FALSE(pf::loadImage(dir + "/missing.png"));
}

TEST_F(Draw, LargeStripsDecodeBesideTheGameAndDrawTheSameFrames) {
  // 2 x 2 cells of 512 x 512: big enough to take the background decoding road.
  const uint32_t colours[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
  std::vector<uint32_t> px(1024 * 1024);
  for (int y = 0; y < 1024; y++)
    for (int x = 0; x < 1024; x++) px[size_t(y) * 1024 + x] = colours[(y / 512) * 2 + x / 512];
  std::string path = dir + "/big.png";
  ASSERT_TRUE(pf::writePng(path, px.data(), 1024, 1024));
  pf::Image im = pf::loadAnimImage(path, 512, 512, 0, 4);
  ASSERT_TRUE(im);
  EXPECT_EQ(pf::imageFrames(im), 4);
  EXPECT_EQ(pf::imageWidth(im), 512);
  pf::setScale(0.25f, 0.25f);
  for (int f = 0; f < 4; f++) pf::drawImage(im, 200 + f * 200, 300, f);
  pf::setScale(1, 1);
  Canvas c;
  for (int f = 0; f < 4; f++) EXPECT_EQ(at(c, 260 + f * 200, 360), colours[f]) << "frame " << f;

  // A strip that claims more frames than its file holds is cut down, not read past.
  pf::Image cut = pf::loadAnimImage(path, 512, 512, 0, 9);
  ASSERT_TRUE(cut);
  EXPECT_EQ(pf::imageFrames(cut), 4);
}

TEST_F(Draw, StreamedStripsShowTheSameFramesInAnyOrderAndHoldOnlyTwoRows) {
  // 3 x 4 cells of 40 x 30, 11 frames: a soft-edged block wandering over a clear cell, so every
  // frame is cut to a box of its own.
  const int CW = 40, CH = 30, COLS = 3, ROWS = 4, FRAMES = 11;
  std::vector<uint32_t> px(size_t(CW * COLS) * CH * ROWS, 0);
  for (int f = 0; f < FRAMES; f++)
    for (int y = 0; y < 12; y++)
      for (int x = 0; x < 14; x++) {
        uint32_t a = (x == 0 || y == 0) ? 0x80u : 0xFFu;
        int cx = (f % COLS) * CW + 2 + (f * 7) % 24, cy = (f / COLS) * CH + 1 + (f * 5) % 16;
        px[size_t(cy + y) * CW * COLS + cx + x] = a << 24 | uint32_t(f * 20) << 16 | 0x3080u;
      }
  std::string path = dir + "/anim.png";
  ASSERT_TRUE(pf::writePng(path, px.data(), CW * COLS, CH * ROWS));
  pf::Image whole = pf::loadAnimImage(path, CW, CH, 0, FRAMES);
  pf::Image streamed = pf::loadAnimImageStreamed(path, CW, CH, FRAMES);
  ASSERT_TRUE(whole);
  ASSERT_TRUE(streamed);
  EXPECT_EQ(pf::imageFrames(streamed), FRAMES);
  EXPECT_EQ(pf::imageWidth(streamed), CW);

  auto shown = [](const pf::Image& im, int frame, float scale) {
    pf::cls();
    pf::setScale(scale, scale);
    pf::drawImage(im, 100, 100, frame);
    pf::setScale(1, 1);
    Canvas c;
    std::vector<uint32_t> block;
    for (int y = 90; y < 170; y++)
      for (int x = 90; x < 170; x++) block.push_back(at(c, x, y));
    return block;
  };
  // Forwards, then back to an earlier row (the file is read again), then a jump ahead past rows.
  for (int f : {0, 1, 2, 3, 5, 7, 8, 9, 10, 4, 1, 10, 6}) {
    float scale = f % 2 ? 1.5f : 1.0f;  // the cut edges filter alike too
    EXPECT_EQ(shown(streamed, f, scale), shown(whole, f, scale)) << "frame " << f;
  }

  // Images are listed in the order they were made: the whole strip, then the streamed one.
  std::vector<size_t> bytes;
  for (const pf::ImageMemory& m : pf::liveImageMemory())
    if (m.path == path) bytes.push_back(m.bytes);
  ASSERT_EQ(bytes.size(), 2u);
  EXPECT_GE(bytes[0], size_t(CW * COLS) * CH * ROWS * 4);
  EXPECT_GT(bytes[1], 0u);
  EXPECT_LE(bytes[1], size_t(2) * COLS * CW * CH * 4) << "a streamed strip keeps two rows of cells at most";

  // The resting frame copied out of the stream is the frame itself.
  pf::Image rest = pf::copyFrames(streamed, 9, 1);
  ASSERT_TRUE(rest);
  EXPECT_EQ(shown(rest, 0, 1), shown(whole, 9, 1));

  EXPECT_FALSE(pf::loadAnimImageStreamed(dir + "/missing.png", CW, CH, FRAMES));

  // A file cut short: the rows past the damage show nothing, again and again, and nothing breaks.
  std::string file = support::readRaw(path);
  support::writeRaw(dir + "/short.png", file.substr(0, file.size() / 2));
  pf::Image damaged = pf::loadAnimImageStreamed(dir + "/short.png", CW, CH, FRAMES);
  ASSERT_TRUE(damaged);
  std::vector<uint32_t> black(80 * 80, 0xFF000000u);
  EXPECT_EQ(shown(damaged, 10, 1), black);
  EXPECT_EQ(shown(damaged, 10, 1), black);
  EXPECT_EQ(shown(damaged, 0, 1), black) << "a file that failed once is not read again";
}

// A large picture drawn scaled keeps a resampled copy of each size it is drawn at. Gliding, a layer
// is drawn at two widths by turns (its edges are rounded, not its size); once it rests at one, the
// other copy goes, and the picture stays the same.
TEST_F(Draw, ALargePicturesCopyAtASizeNoLongerDrawnIsLetGo) {
  std::string path = testutil::solidPng(dir, "large.png", 200, 200, 0xFF3366CC);
  pf::Image im = pf::loadImage(path);
  ASSERT_TRUE(im);
  auto bytes = [&]() {
    size_t b = 0;
    for (const pf::ImageMemory& m : pf::liveImageMemory())
      if (m.path == path) b += m.bytes;
    return b;
  };
  auto shown = [&](float x) {
    pf::cls();
    pf::setScale(1.333f, 1.333f);
    pf::drawImage(im, x, 100, 0);
    pf::setScale(1, 1);
    Canvas c;
    std::vector<uint32_t> row;
    for (int px = 90; px < 380; px++) row.push_back(at(c, px, 200));
    return row;
  };
  const size_t picture = 200 * 200 * 4, copy = 266 * 266 * 4;
  const std::vector<uint32_t> resting = shown(100);  // 267 wide; at 100.6 it is 266
  for (int i = 0; i < 3; i++) {
    shown(100.6f);
    shown(100);
  }
  EXPECT_GE(bytes(), picture + 2 * copy) << "both widths are kept while the picture glides";
  pf::delay(pf::SCALED_COPY_IDLE_MS + 100);  // headless: the game's clock moves, nobody waits
  EXPECT_EQ(shown(100), resting);
  EXPECT_GE(bytes(), picture + copy);
  EXPECT_LT(bytes(), picture + 2 * copy) << "the copy of the width no longer drawn is gone";
  EXPECT_EQ(shown(100), resting);
}

TEST_F(Draw, HandlesPlaceTheImage) {
  std::string path = testutil::solidPng(dir, "red.png", 8, 8, 0xFFFF0000);
  pf::Image topLeft = pf::loadImage(path);
  pf::autoMidHandle(true);
  pf::Image centred = pf::loadImage(path);
  ASSERT_TRUE(topLeft && centred);
  EXPECT_EQ(pf::imageHandleX(topLeft), 0);
  EXPECT_EQ(pf::imageHandleX(centred), 4);

  pf::drawImage(topLeft, 100, 100, 0);
  pf::drawImage(centred, 300, 100, 0);
  pf::setImageHandle(topLeft, 8, 8);
  pf::drawImage(topLeft, 500, 100, 0);
  Canvas c;
  EXPECT_EQ(at(c, 100, 100), 0xFFFF0000u);
  EXPECT_EQ(at(c, 107, 107), 0xFFFF0000u);
  EXPECT_EQ(at(c, 99, 99), 0xFF000000u);
  EXPECT_EQ(at(c, 296, 96), 0xFFFF0000u);
  EXPECT_EQ(at(c, 303, 103), 0xFFFF0000u);
  EXPECT_EQ(at(c, 304, 104), 0xFF000000u);
  EXPECT_EQ(at(c, 492, 92), 0xFFFF0000u);
  EXPECT_EQ(at(c, 500, 100), 0xFF000000u);
}

TEST_F(Draw, BlendAlphaAndColour) {
  pf::Image white = pf::loadImage(testutil::solidPng(dir, "w.png", 10, 10, 0xFFFFFFFF));
  pf::Image dim = pf::loadImage(testutil::solidPng(dir, "d.png", 10, 10, 0xFF640000));
  pf::Image half = pf::loadImage(testutil::solidPng(dir, "h.png", 10, 10, 0x80FFFFFF));
  ASSERT_TRUE(white && dim && half);

  struct Case {
    const char* what;
    int blend;
    float alpha;
    int r, g, b;
    pf::Image* image;
    int times;
    uint32_t expect;
  } cases[] = {
      {"alpha 0.5 over black", pf::BLEND_ALPHA, 0.5f, 255, 255, 255, &white, 1, 0xFF808080},
      {"image's own alpha", pf::BLEND_ALPHA, 1, 255, 255, 255, &half, 1, 0xFF808080},
      {"colour multiplies", pf::BLEND_ALPHA, 1, 255, 0, 128, &white, 1, 0xFFFF0080},
      {"negative colour draws black", pf::BLEND_ALPHA, 1, -16, -16, -16, &white, 1, 0xFF000000},
      {"additive adds up", pf::BLEND_ADD, 1, 255, 255, 255, &dim, 2, 0xFFC80000},
      {"additive with alpha", pf::BLEND_ADD, 0.5f, 255, 255, 255, &dim, 2, 0xFF640000},
  };
  int x = 100;
  for (const Case& k : cases) {
    pf::setBlend(k.blend);
    pf::setAlpha(k.alpha);
    pf::setColor(k.r, k.g, k.b);
    for (int i = 0; i < k.times; i++) pf::drawImage(*k.image, x, 100, 0);
    x += 40;
  }
  Canvas c;
  x = 100;
  for (const Case& k : cases) {
    EXPECT_TRUE(near(at(c, x + 5, 105), k.expect, 3)) << k.what << ": " << std::hex << at(c, x + 5, 105);
    x += 40;
  }
}

TEST_F(Draw, RotationAndScaleTurnAboutTheHandle) {
  pf::autoMidHandle(true);
  pf::Image bar = pf::loadImage(testutil::solidPng(dir, "bar.png", 40, 4, 0xFF00FF00));
  ASSERT_TRUE(bar);
  pf::setRotation(90);
  pf::drawImage(bar, 200, 200, 0);
  pf::setRotation(0);
  pf::setScale(2, 2);
  pf::drawImage(bar, 600, 200, 0);
  pf::setScale(-1, 1);  // a mirrored draw stays on its handle
  pf::drawImage(bar, 900, 200, 0);
  pf::setScale(1, 1);
  Canvas c;
  // Rotated a quarter turn: tall and thin around the handle.
  EXPECT_EQ(at(c, 200, 185), 0xFF00FF00u);
  EXPECT_EQ(at(c, 200, 215), 0xFF00FF00u);
  EXPECT_EQ(at(c, 215, 200), 0xFF000000u);
  // Doubled: 80 x 8 centred on the handle.
  EXPECT_EQ(at(c, 562, 200), 0xFF00FF00u);
  EXPECT_EQ(at(c, 637, 203), 0xFF00FF00u);
  EXPECT_EQ(at(c, 645, 200), 0xFF000000u);
  EXPECT_EQ(at(c, 600, 206), 0xFF000000u);
  EXPECT_EQ(at(c, 881, 200), 0xFF00FF00u);
  EXPECT_EQ(at(c, 918, 200), 0xFF00FF00u);
}

TEST_F(Draw, ViewportClipsAndCanvasScalesToTheWindow) {
  pf::Image white = pf::loadImage(testutil::solidPng(dir, "w.png", 100, 100, 0xFFFFFFFF));
  ASSERT_TRUE(white);
  pf::setViewport(0, 0, 150, 1080);
  pf::drawImage(white, 100, 100, 0);
  pf::setViewport(0, 0, 1920, 1080);
  Canvas c;
  EXPECT_EQ(at(c, 149, 150), 0xFFFFFFFFu);
  EXPECT_EQ(at(c, 150, 150), 0xFF000000u);

  // A 960 x 540 window over the 1920 x 1080 canvas halves everything.
  ASSERT_TRUE(pf::graphics(960, 540, 0, 60, 0));
  pf::setVirtualResolution(1920, 1080);
  EXPECT_EQ(pf::windowWidth(), 960);
  EXPECT_EQ(pf::virtualWidth(), 1920);
  pf::cls();
  pf::drawImage(white, 200, 200, 0);
  Canvas half;
  EXPECT_EQ(half.width, 960);
  EXPECT_EQ(at(half, 101, 101), 0xFFFFFFFFu);
  EXPECT_EQ(at(half, 148, 148), 0xFFFFFFFFu);
  EXPECT_EQ(at(half, 152, 152), 0xFF000000u);
  EXPECT_EQ(at(half, 98, 98), 0xFF000000u);
}

TEST_F(Draw, JpegLoadsWithoutAlpha) {
  std::string path = testutil::solidJpeg(dir, "bg.jpg", 64, 32, 30, 160, 200);
  pf::Image bg = pf::loadImage(path);
  ASSERT_TRUE(bg);
  EXPECT_EQ(pf::imageWidth(bg), 64);
  EXPECT_EQ(pf::imageHeight(bg), 32);
  pf::drawImage(bg, 0, 0, 0);
  Canvas c;
  EXPECT_TRUE(near(at(c, 32, 16), 0xFF1EA0C8, 4)) << std::hex << at(c, 32, 16);
}

// A damaged picture is refused outright rather than decoded into grey at whatever size it claims:
// a photo cut short, and a few hundred bytes claiming 11552 x 2336 pixels (once a fuzzer's timeout).
TEST_F(Draw, JpegsCutShortOrClaimingHugePicturesAreRefused) {
  std::string whole = testutil::solidJpeg(dir, "whole.jpg", 640, 480, 30, 160, 200);
  ASSERT_TRUE(pf::loadImage(whole));
  std::string bytes;
  {
    std::ifstream in(whole, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  ASSERT_GT(bytes.size(), 400u);
  std::string cut = dir + "/cut.jpg";
  std::ofstream(cut, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
  std::string huge = std::string(PALMORA_SOURCE_DIR) + "/tests/fuzz/corpus/jpeg/huge-progressive-claim";
  for (const std::string& path : {cut, huge}) {
    EXPECT_FALSE(pf::loadImage(path)) << path;
    EXPECT_FALSE(pf::loadAnimImage(path, 8, 8, 0, 4)) << path;
  }
}

TEST_F(Draw, GrabCopiesTheFrameDrawnSoFar) {
  pf::Image red = pf::loadImage(testutil::solidPng(dir, "r.png", 20, 20, 0xFFFF0000));
  pf::Image blue = pf::loadImage(testutil::solidPng(dir, "b.png", 20, 20, 0xFF0000FF));
  pf::drawImage(red, 100, 100, 0);
  pf::drawImage(blue, 120, 100, 0);
  pf::Image grab = pf::createImage(40, 20, 2);
  ASSERT_TRUE(grab);
  pf::grabImage(grab, 100, 100, 1);
  pf::grabImage(grab, 1900, 1070, 0);  // mostly outside the window: the rest stays clear
  pf::drawImage(grab, 500, 500, 1);
  Canvas c;
  EXPECT_EQ(at(c, 505, 505), 0xFFFF0000u);
  EXPECT_EQ(at(c, 535, 505), 0xFF0000FFu);
}

// The popup's dimming: 400-unit tiles edge to edge in half alpha over white. Wherever two tiles
// overlapped a pixel it would be darker, wherever they left a gap white. The first frame draws
// straight from the image, later frames from its resampled copy; both must meet exactly.
TEST_F(Draw, TilesDrawnEdgeToEdgeMeetExactlyAtEveryScale) {
  pf::Image white = pf::loadImage(testutil::solidPng(dir, "w.png", 100, 100, 0xFFFFFFFF));
  pf::Image tile = pf::loadImage(testutil::solidPng(dir, "t.png", 400, 400, 0xFF000000));
  ASSERT_TRUE(white && tile);
  pf::midHandleImage(tile);
  const int sizes[][2] = {{1366, 768}, {1280, 720}, {1200, 674}, {1024, 576}, {1600, 900}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(std::to_string(size[0]) + " x " + std::to_string(size[1]));
    ASSERT_TRUE(pf::graphics(size[0], size[1], 0, 60, 0));
    pf::setVirtualResolution(1920, 1080);
    for (int frame = 1; frame <= 3; frame++) {
      pf::cls();
      pf::setAlpha(1);
      pf::setScale(19.2f, 10.8f);
      pf::drawImage(white, 0, 0, 0);
      pf::setScale(1, 1);
      pf::setAlpha(0.5f);
      for (int i = 0; i <= 5; i++)
        for (int j = 0; j <= 3; j++) pf::drawImage(tile, float(200 + 400 * i), float(200 + 400 * j), 0);
      pf::setAlpha(1);
      Canvas c;
      int odd = 0;
      for (int y = 0; y < c.height; y++)
        for (int x = 0; x < c.width; x++) odd += !near(at(c, x, y), 0xFF808080u, 2);
      EXPECT_EQ(odd, 0) << "frame " << frame;
    }
  }
}

// A window of another shape than the canvas shows it whole at one scale, centred between bars, and
// the mouse is measured from the picture's corner.
TEST_F(Draw, ACanvasOfAnotherShapeIsLetterboxedWithItsShapeKept) {
  pf::Image white = pf::loadImage(testutil::solidPng(dir, "w.png", 100, 100, 0xFFFFFFFF));
  ASSERT_TRUE(white);
  pf::midHandleImage(white);
  struct Case {
    int windowW, windowH, canvasW, canvasH;
    int pictureW, pictureH;
  } cases[] = {
      {1280, 1024, 1440, 1080, 1280, 960},  // 5:4 desktop, 4:3 canvas: bars above and below
      {1280, 1024, 1920, 1080, 1280, 720},
      {1440, 900, 1920, 1080, 1440, 810},
      {1024, 768, 1920, 1080, 1024, 576},
      {1920, 1200, 1728, 1080, 1920, 1200},  // the same shape fills the window
      {1200, 674, 1920, 1080, 1200, 674},    // two pixels off the shape: filled, not barred
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.windowW) + " x " + std::to_string(k.windowH) + " over " +
                 std::to_string(k.canvasW) + " x " + std::to_string(k.canvasH));
    ASSERT_TRUE(pf::graphics(k.windowW, k.windowH, 0, 60, 0));
    pf::setVirtualResolution(k.canvasW, k.canvasH);
    pf::cls();
    EXPECT_EQ(pf::pictureWidth(), k.pictureW);
    EXPECT_EQ(pf::pictureHeight(), k.pictureH);
    pf::drawImage(white, k.canvasW / 2.0f, k.canvasH / 2.0f, 0);
    Canvas c;
    ASSERT_EQ(c.width, k.windowW);
    ASSERT_EQ(c.height, k.windowH);
    // The square's extent along the middle row and column: square, and centred in the window.
    int left = c.width, right = -1, top = c.height, bottom = -1;
    for (int x = 0; x < c.width; x++)
      if (at(c, x, c.height / 2) == 0xFFFFFFFFu) left = std::min(left, x), right = std::max(right, x);
    for (int y = 0; y < c.height; y++)
      if (at(c, c.width / 2, y) == 0xFFFFFFFFu) top = std::min(top, y), bottom = std::max(bottom, y);
    EXPECT_NEAR(right - left + 1, 100.0 * k.pictureW / k.canvasW, 1.5);
    EXPECT_NEAR(bottom - top + 1, 100.0 * k.pictureH / k.canvasH, 1.5);
    EXPECT_NEAR((left + right) / 2.0, k.windowW / 2.0, 1.5);
    EXPECT_NEAR((top + bottom) / 2.0, k.windowH / 2.0, 1.5);
    int barX = (k.windowW - k.pictureW) / 2, barY = (k.windowH - k.pictureH) / 2;
    pf::injectMouseMove(10, 10);
    EXPECT_EQ(pf::mouseX(), 10);
    EXPECT_EQ(pf::mouseY(), 10);
    if (barY > 0) {
      // A full-canvas white draw leaves the bars black.
      pf::setScale(k.canvasW / 100.0f + 1, k.canvasH / 100.0f + 1);
      pf::drawImage(white, k.canvasW / 2.0f, k.canvasH / 2.0f, 0);
      pf::setScale(1, 1);
      Canvas full;
      EXPECT_EQ(at(full, k.windowW / 2, barY - 1), 0xFF000000u);
      EXPECT_EQ(at(full, k.windowW / 2, barY), 0xFFFFFFFFu);
      EXPECT_EQ(at(full, k.windowW / 2, k.windowH - barY), 0xFF000000u);
    }
    if (barX > 0) {
      EXPECT_EQ(at(c, barX - 1, k.windowH / 2), 0xFF000000u);
    }
  }
}

}  // namespace
