// The compositor's SIMD loops against its scalar reference, and the clear that waits for the frame's
// first draw. These run on the canvas buffer directly: no window is needed.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <random>

#include "platform/harness_util.h"
#include "platform/internal.h"

namespace {

// A premultiplied block with the pixels that take different roads: clear, opaque, faint, bright.
std::vector<uint32_t> randomBlock(std::mt19937& rng, int w, int h) {
  std::vector<uint32_t> px(size_t(w) * h);
  for (uint32_t& p : px) {
    int kind = int(rng() % 5);
    uint32_t a = kind == 0 ? 0 : kind == 1 ? 255 : rng() % 256;
    auto ch = [&]() { return a ? uint32_t(rng() % (a + 1)) : 0u; };
    p = a << 24 | ch() << 16 | ch() << 8 | ch();
  }
  return px;
}

struct Op {
  const char* name;
  std::function<void(const pf::Pixels&, const pf::Modulate&)> draw;
};

// Odd sizes and positions leave tails after the four- and eight-pixel steps, and partly outside
// the canvas the clip cuts rows short.
const std::vector<Op> OPS = {
    {"blit", [](const pf::Pixels& s, const pf::Modulate& m) { pf::blitPixels(s, 13, 7, m); }},
    {"blit clipped", [](const pf::Pixels& s, const pf::Modulate& m) { pf::blitPixels(s, -9, 150, m); }},
    {"scaled up", [](const pf::Pixels& s, const pf::Modulate& m) { pf::drawScaled(s, 3.3f, 2.7f, 151.4f, 97.2f, m); }},
    {"scaled down", [](const pf::Pixels& s, const pf::Modulate& m) { pf::drawScaled(s, 40.5f, 60.2f, 23.7f, 19.1f, m); }},
    {"rotated", [](const pf::Pixels& s, const pf::Modulate& m) {
       pf::drawTransformed(s, 90, 10, 0.8f, 0.55f, -0.55f, 0.8f, m);
     }},
    {"mirrored", [](const pf::Pixels& s, const pf::Modulate& m) {
       pf::drawTransformed(s, 150.4f, 20.2f, -1.2f, 0, 0, 1.1f, m);
     }},
    {"stretched text", [](const pf::Pixels& s, const pf::Modulate& m) {
       pf::drawTransformed(s, 20.3f, 30.6f, 1.37f, 0, 0, 0.9f, m);
     }},
};

std::vector<uint32_t> render(int path, const Op& op, const pf::Pixels& src, const pf::Modulate& m,
                             const std::vector<uint32_t>& background) {
  EXPECT_TRUE(pf::setRasterPath(path));
  pf::canvas.px = background;
  pf::setCanvasClip(0, 0, pf::canvas.w, pf::canvas.h);
  op.draw(src, m);
  return pf::canvas.px;
}

TEST(Raster, SimdPathsDrawWhatTheScalarPathDraws) {
  int best = pf::rasterPath();
  std::mt19937 rng(2024);
  pf::ensureCanvas(203, 171);
  std::vector<uint32_t> background(size_t(203) * 171);
  for (uint32_t& p : background) p = 0xFF000000u | (rng() & 0xFFFFFFu);
  const int W = 61, H = 37;
  // Random pixels, and a sprite's kind of block: opaque runs (the inside of a piece) with random
  // pixels in between, which the SIMD loops may treat whole.
  std::vector<uint32_t> block = randomBlock(rng, W, H), runs = randomBlock(rng, W, H);
  for (size_t i = 0; i < runs.size(); i++)
    if (i % 29 < 19) runs[i] |= 0xFF000000u;
  const pf::Modulate modulations[] = {
      pf::currentModulate(255, 255, 255, 1, false), pf::currentModulate(200, 120, 40, 0.6f, false),
      pf::currentModulate(255, 255, 255, 1, true), pf::currentModulate(90, 255, 180, 0.35f, true)};
  int compared = 0;
  for (int path : {pf::RASTER_SSE2, pf::RASTER_AVX2}) {
    if (!pf::setRasterPath(path)) continue;
    for (const std::vector<uint32_t>* px : {&block, &runs}) {
      pf::Pixels src;
      src.px = px->data();
      src.stride = src.w = W;
      src.h = H;
      for (const Op& op : OPS)
        for (const pf::Modulate& m : modulations) {
          std::vector<uint32_t> want = render(pf::RASTER_SCALAR, op, src, m, background);
          std::vector<uint32_t> got = render(path, op, src, m, background);
          ASSERT_NE(want, background) << op.name;  // the draw reached the canvas
          for (size_t i = 0; i < want.size(); i++)
            ASSERT_TRUE(testutil::near(want[i], got[i], 1))
                << op.name << " path " << path << " additive " << m.additive << " pixel " << i << ": "
                << std::hex << want[i] << " vs " << got[i];
          compared++;
        }
      std::vector<uint32_t> want, got;
      pf::setRasterPath(pf::RASTER_SCALAR);
      pf::resampleBilinear(src, 97, 23, want);
      pf::setRasterPath(path);
      pf::resampleBilinear(src, 97, 23, got);
      EXPECT_EQ(want, got) << "resampled copy, path " << path;
    }
  }
  pf::setRasterPath(best);
  EXPECT_GT(compared, 0) << "no SIMD path on this processor";
}

// A cleared frame must come out black wherever the new frame draws nothing, even though the clear
// itself is put off until the first draw.
TEST(Raster, ClearWaitsForTheFirstDrawButNeverLeavesTheLastFrame) {
  pf::ensureCanvas(64, 48);
  pf::setCanvasClip(0, 0, 64, 48);
  std::vector<uint32_t> full(size_t(64) * 48, 0xFF3366CCu), small(16 * 16, 0xFF10E020u);
  pf::Pixels bg{full.data(), 64, 64, 48, true}, spot{small.data(), 16, 16, 16, true};
  pf::Modulate plain = pf::currentModulate(255, 255, 255, 1, false);

  pf::blitPixels(bg, 0, 0, plain);
  pf::clearCanvas();
  pf::blitPixels(spot, 8, 8, plain);
  pf::settleCanvas();
  EXPECT_EQ(pf::canvas.px[0], 0xFF000000u) << "last frame's pixel under a partial draw";
  EXPECT_EQ(pf::canvas.px[10 * 64 + 10], 0xFF10E020u);

  pf::clearCanvas();
  pf::drawScaled(bg, -0.2f, 0, 64.5f, 48, plain);  // covers every pixel: no clear needed
  EXPECT_FALSE(pf::canvas.clearPending);
  EXPECT_EQ(pf::canvas.px[10 * 64 + 10], 0xFF3366CCu);

  pf::clearCanvas();
  pf::setCanvasClip(0, 0, 32, 48);  // clipped: the other half must still be cleared
  pf::blitPixels(bg, 0, 0, plain);
  pf::settleCanvas();
  EXPECT_EQ(pf::canvas.px[40], 0xFF000000u);
  EXPECT_EQ(pf::canvas.px[10], 0xFF3366CCu);
}

}  // namespace

namespace {

class RepeatedFrames : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(pf::openHeadless(320, 200, 320, 200));
    pf::setVirtualResolution(320, 200);
    pf::autoMidHandle(true);
    dir = testutil::tempDir("repeat");
    bg = pf::loadImage(testutil::solidPng(dir, "bg.png", 320, 200, 0xFF2040A0u));
    spot = pf::loadImage(testutil::solidPng(dir, "spot.png", 20, 20, 0xFFF0D010u));
    ASSERT_TRUE(bg && spot);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  // One frame: the background, then the spot where asked (none when x < 0).
  void frame(int spotX) {
    pf::cls();
    pf::drawImage(bg, 160, 100, 0);
    if (spotX >= 0) pf::drawImage(spot, float(spotX), 50, 0);
    pf::flip(1);
  }
  uint32_t pixel(int x, int y) {
    testutil::Canvas c;
    return testutil::at(c, x, y);
  }
  std::string dir;
  pf::Image bg, spot;
};

TEST_F(RepeatedFrames, AnUnchangedFrameIsNotPresentedAgainAndAChangedOneComesOutWhole) {
  frame(50);
  frame(50);  // the new window's first events (shown, exposed) ask for a present of their own
  ASSERT_EQ(pixel(50, 50), 0xFFF0D010u);
  unsigned presents = pf::win.presents;
  frame(50);
  EXPECT_EQ(pf::win.presents, presents) << "the same frame was presented again";
  EXPECT_EQ(pixel(50, 50), 0xFFF0D010u);

  frame(90);  // same start, then a change: the old spot must be gone, the new one there
  EXPECT_EQ(pf::win.presents, presents + 1);
  EXPECT_EQ(pixel(50, 50), 0xFF2040A0u);
  EXPECT_EQ(pixel(90, 50), 0xFFF0D010u);

  frame(-1);  // fewer draws than the last frame, all of them matching
  EXPECT_EQ(pf::win.presents, presents + 2);
  EXPECT_EQ(pixel(90, 50), 0xFF2040A0u);

  frame(90);
  pf::cls();  // nothing drawn at all: black
  pf::flip(1);
  EXPECT_EQ(pixel(90, 50), 0xFF000000u);
}

TEST_F(RepeatedFrames, ReadingMidFrameSeesThisFrameNotTheLast) {
  frame(50);
  pf::cls();
  pf::drawImage(bg, 160, 100, 0);  // matches the last frame so far, so nothing was drawn yet
  pf::Image grab = pf::createImage(20, 20, 1);
  pf::grabImage(grab, 40, 40, 0);
  pf::drawImage(grab, 200, 150, 0);  // what the grab saw, drawn where the test can read it
  pf::flip(1);
  EXPECT_EQ(pixel(200, 150), 0xFF2040A0u) << "the grab saw the last frame's spot";
  EXPECT_EQ(pixel(50, 50), 0xFF2040A0u);
}

TEST_F(RepeatedFrames, DrawnImagesAreNotKeptAliveByTheRecord) {
  // Outside a frame a draw is done at once and holds nothing (a program that never flips would
  // otherwise keep every image it ever drew); within one, the image is held until the frame is
  // drawn, and not a moment longer.
  std::weak_ptr<pf::ImageData> outside, changed;
  {
    pf::Image img = pf::loadImage(testutil::solidPng(dir, "a.png", 8, 8, 0xFF00FF00u));
    ASSERT_TRUE(img);
    outside = img;
    pf::drawImage(img, 10, 10, 0);
  }
  EXPECT_TRUE(outside.expired()) << "a draw outside a frame kept its image";
  frame(50);
  pf::cls();
  pf::drawImage(bg, 160, 100, 0);
  {
    pf::Image img = pf::loadImage(testutil::solidPng(dir, "b.png", 8, 8, 0xFF00FF00u));
    ASSERT_TRUE(img);
    changed = img;
    pf::drawImage(img, 30, 30, 0);
  }
  pf::flip(1);
  EXPECT_TRUE(changed.expired()) << "the frame's record kept its image after the frame was drawn";
  EXPECT_EQ(pixel(30, 30), 0xFF00FF00u);
}

}  // namespace
