// Frames drawn where they changed, on several threads, with the clear skipped under opaque covers:
// every picture must be the one the plain path draws (each draw onto the canvas as it comes, after
// a clear), to the bit.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <random>

#include "platform/harness_util.h"
#include "platform/internal.h"

namespace {

class Composed : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(pf::openHeadless(1200, 674, 1920, 1080));
    dir = testutil::tempDir("compose");
    std::mt19937 rng(7);
    // Texture everywhere, so that a pixel drawn from the wrong place or in the wrong order shows.
    std::vector<uint32_t> groundPx(size_t(96) * 54), glowPx(32 * 32), discPx(48 * 48), bigPx(size_t(300) * 200);
    for (uint32_t& p : groundPx) p = 0xFF000000u | (rng() & 0xFFFFFFu);
    for (int y = 0; y < 32; y++)
      for (int x = 0; x < 32; x++) {
        float r = std::hypot(x - 15.5f, y - 15.5f) / 16;
        uint32_t a = r >= 1 ? 0 : uint32_t(255 * (1 - r));
        glowPx[size_t(y) * 32 + x] = a << 24 | (rng() & 0xFFFFFFu);
      }
    for (int y = 0; y < 48; y++)
      for (int x = 0; x < 48; x++)
        discPx[size_t(y) * 48 + x] = std::hypot(x - 23.5f, y - 23.5f) < 22 ? 0xFF000000u | (rng() & 0xFFFFFFu) : 0;
    for (uint32_t& p : bigPx) p = (rng() % 3 ? 0xFF000000u : 0x90000000u) | (rng() & 0xFFFFFFu);
    pf::writePng(dir + "/ground.png", groundPx.data(), 96, 54);
    pf::writePng(dir + "/glow.png", glowPx.data(), 32, 32);
    pf::writePng(dir + "/disc.png", discPx.data(), 48, 48);
    pf::writePng(dir + "/big.png", bigPx.data(), 300, 200);
    load();
    ASSERT_TRUE(ground && glow && disc && big && font);
  }
  // Fresh images: a run starts with no resampled copies, so every run makes the same draws.
  void load() {
    pf::autoMidHandle(true);
    ground = pf::loadImage(dir + "/ground.png");
    glow = pf::loadImage(dir + "/glow.png");
    disc = pf::loadImage(dir + "/disc.png");
    big = pf::loadImage(dir + "/big.png");
    font = pf::loadImageFont(std::string(PALMORA_GAME_DIR) + "/data/texts/ZOD.otf", 40, 0);
  }
  void TearDown() override {
    pf::setComposedFrames(true);
    pf::setDrawThreads(0);
    pf::shutdown();
    std::filesystem::remove_all(dir);
  }

  void reset() {
    pf::setBlend(pf::BLEND_ALPHA);
    pf::setAlpha(1);
    pf::setColor(255, 255, 255);
    pf::setRotation(0);
    pf::setScale(1, 1);
  }

  // Frame t of a scene in which some things stay, some move, some come and go and some change
  // order; every kind of draw, clipped panels and text among them.
  void scene(int t) {
    pf::cls();
    reset();
    pf::setScale(20, 20);  // the ground, in two halves drawn right first: together they cover all
    pf::setViewport(960, 0, 960, 1080);
    pf::drawImage(ground, 960, 540, 0);
    pf::setViewport(0, 0, 960, 1080);
    pf::drawImage(ground, 960, 540, 0);
    pf::setViewport(0, 0, 1920, 1080);
    pf::setScale(1, 1);
    for (int i = 0; i < 14; i++) {  // discs: a few move each frame, the rest stay
      bool moving = i % 4 == t % 4;
      pf::setRotation(i % 3 ? float(i * 23 + (moving ? t * 7 : 0)) : 0);
      pf::setScale(0.6f + 0.2f * float(i % 5), 0.6f + 0.2f * float(i % 5));
      pf::setAlpha(i % 5 == 4 ? 0.5f : 1);
      pf::drawImage(disc, 100.0f + float(i) * 125 + (moving ? float(t) * 3.3f : 0), 180.0f + float(i % 3) * 40, 0);
    }
    reset();
    pf::setBlend(pf::BLEND_ADD);  // particles: born and dying as the frames go on
    for (int i = t % 7; i < 40 + t % 11; i++) {
      pf::setAlpha(0.3f + 0.015f * float(i));
      pf::setScale(0.8f + 0.07f * float((i + t) % 9), 0.8f + 0.07f * float((i + t) % 9));
      pf::drawImage(glow, float(80 + (i * 97 + t * 5) % 1700), float(420 + (i * 53) % 240), 0);
    }
    reset();
    // The big picture at eight sizes a frame: its resampled copies are let go of mid-frame.
    for (int k = 0; k < 8; k++) {
      float s = 0.3f + 0.05f * float((k + t) % 8);
      pf::setScale(s, s);
      pf::drawImage(big, float(150 + k * 220), 820, 0);
    }
    reset();
    if (t % 3 != 1) {  // a panel that comes and goes, drawn under a clip
      pf::setViewport(1300, 600, 400, 200);
      pf::setAlpha(0.8f);
      pf::setScale(3, 3);
      pf::drawImage(disc, 1500, 700, 0);
      pf::setViewport(0, 0, 1920, 1080);
      reset();
    }
    pf::setImageFont(font);
    pf::setColor(255, 230, 180);
    pf::drawText("Score " + std::to_string(1000 + (t / 2) * 25), 60, 40);
    pf::setScale(1.3f, 1.3f);
    pf::drawText("Palmora", 700, 960);
    reset();
  }

  std::vector<uint32_t> picture() {
    testutil::Canvas c;
    return c.px;
  }

  // The scene's first n frames on the plain path, each drawn straight onto the canvas.
  std::vector<std::vector<uint32_t>> plainFrames(int n) {
    std::vector<std::vector<uint32_t>> frames;
    pf::setComposedFrames(false);
    for (int t = 0; t < n; t++) {
      scene(t);
      EXPECT_TRUE(pf::flip(1));
      frames.push_back(picture());
    }
    return frames;
  }
  // Fresh images, and frames written down and drawn on this many threads from the next one on.
  void composeOn(int threads) {
    load();
    pf::setComposedFrames(true);
    pf::setDrawThreads(threads);
  }

  std::string dir;
  pf::Image ground, glow, disc, big;
  pf::ImageFont font;
};

// The scene's frames drawn three ways: the plain path; written down and drawn where they changed
// on one thread; and the same on four threads. All three agree on every frame.
TEST_F(Composed, ChangedRegionsAndBandsOnThreadsDrawThePlainPicture) {
  const int FRAMES = 12;
  std::vector<std::vector<uint32_t>> plain = plainFrames(FRAMES);
  for (int threads : {1, 4}) {
    composeOn(threads);
    long partial = 0, threaded = 0;
    for (int t = 0; t < FRAMES; t++) {
      scene(t);
      ASSERT_TRUE(pf::flip(1));
      pf::ComposeStats st = pf::composeStats();
      if (st.pixelsDrawn > 0 && st.pixelsDrawn < long(pf::canvas.w) * pf::canvas.h) partial++;
      if (st.threadsUsed > 1) threaded++;
      std::vector<uint32_t> got = picture();
      ASSERT_EQ(got.size(), plain[size_t(t)].size());
      size_t wrong = 0, first = 0;
      for (size_t k = 0; k < got.size(); k++)
        if (got[k] != plain[size_t(t)][k] && wrong++ == 0) first = k;
      ASSERT_EQ(wrong, 0u) << threads << " thread(s), frame " << t << ": first at (" << first % size_t(pf::canvas.w)
                           << ", " << first / size_t(pf::canvas.w) << ")";
    }
    EXPECT_GT(partial, FRAMES / 2) << "frames after the first should redraw only what changed";
    if (threads > 1) {
      EXPECT_GT(threaded, 0) << "no frame was drawn on several threads";
    }
    pf::setComposedFrames(false);  // the next run starts from a whole frame again
  }
}

// Window sizes whose rows do not divide into whole bands, one with black bars round the picture,
// one tall enough for bands of the fewest rows: on two and three threads every frame is the plain
// picture, and the parts the drawing threads copy to the window as they finish them make up the
// whole picture there, bars black.
TEST_F(Composed, BandsOfAnyWindowSizeDrawThePlainPictureAndHandItToTheWindow) {
  struct Case {
    int w, h;
  } cases[] = {{1201, 677}, {1000, 700}, {300, 1100}};
  pf::presentWhenHeadless(true);
  for (const Case& c : cases) {
    ASSERT_TRUE(pf::graphics(c.w, c.h, 0, 60, 0));
    const int FRAMES = 4;
    load();
    std::vector<std::vector<uint32_t>> plain = plainFrames(FRAMES);
    for (int threads : {2, 3}) {
      composeOn(threads);
      for (int t = 0; t < FRAMES; t++) {
        scene(t);
        ASSERT_TRUE(pf::flip(1));
        std::string where = std::to_string(c.w) + "x" + std::to_string(c.h) + ", " + std::to_string(threads) +
                            " threads, frame " + std::to_string(t);
        ASSERT_TRUE(picture() == plain[size_t(t)]) << where << ": the canvas is not the plain picture";
        if (t == 0) {
          EXPECT_GT(pf::composeStats().bands, threads) << where;
        }
        SDL_Surface* surface = SDL_GetWindowSurface(pf::win.window);
        ASSERT_TRUE(surface && surface->format->BytesPerPixel == 4) << where;
        ASSERT_EQ(surface->w, c.w);
        size_t wrong = 0, first = 0;
        for (int y = 0; y < surface->h; y++)
          for (int x = 0; x < surface->w; x++) {
            uint32_t got = static_cast<const uint32_t*>(surface->pixels)[size_t(y) * surface->pitch / 4 + x];
            int cx = x - pf::win.pictureX, cy = y - pf::win.pictureY;
            bool inside = cx >= 0 && cy >= 0 && cx < pf::canvas.w && cy < pf::canvas.h;
            uint32_t want = inside ? plain[size_t(t)][size_t(cy) * pf::canvas.w + cx] : 0;
            if ((got & 0xFFFFFFu) != (want & 0xFFFFFFu) && wrong++ == 0) first = size_t(y) * surface->w + x;
          }
        ASSERT_EQ(wrong, 0u) << where << ": first wrong window pixel at (" << first % size_t(c.w) << ", "
                             << first / size_t(c.w) << ")";
      }
      pf::setComposedFrames(false);
    }
  }
  pf::presentWhenHeadless(false);
}

// Clears: none where the frame's first draws are opaque copies over the whole canvas (whatever
// their order), black exactly where they leave a hole; a frame that repeats the last draws nothing;
// a second clear within a frame drops what came before it.
TEST_F(Composed, TheClearIsSkippedUnderOpaqueCoversAndAQuietFrameDrawsNothing) {
  auto halves = [&](bool hole) {
    pf::cls();
    reset();
    pf::setScale(10, 20);
    pf::setViewport(960, 0, 960, 1080);
    pf::drawImage(ground, 1440, 540, 0);
    pf::setViewport(0, 0, hole ? 900 : 960, 1080);
    pf::drawImage(ground, 480, 540, 0);
    pf::setViewport(0, 0, 1920, 1080);
    reset();
    pf::setAlpha(0.5f);
    pf::drawImage(glow, 930, 300, 0);  // blends across both halves and over the hole
    reset();
    ASSERT_TRUE(pf::flip(1));
  };
  pf::setDrawThreads(1);
  halves(false);
  halves(false);  // the ground is drawn from a resampled copy from its second frame on
  pf::setComposedFrames(true);  // the next frame is drawn whole
  halves(false);
  EXPECT_EQ(pf::composeStats().pixelsDrawn, long(pf::canvas.w) * pf::canvas.h);
  EXPECT_EQ(pf::composeStats().pixelsCleared, 0);
  std::vector<uint32_t> covered = picture();
  halves(false);
  EXPECT_EQ(pf::composeStats().pixelsDrawn, 0) << "the same frame again was drawn again";
  EXPECT_EQ(picture(), covered);

  pf::cls();  // a clear in the middle of a frame wipes what the frame drew before it
  pf::drawImage(glow, 300, 300, 0);
  halves(false);
  EXPECT_EQ(picture(), covered) << "a draw before the frame's second clear shows";

  halves(true);
  EXPECT_GT(pf::composeStats().pixelsCleared, 0);
  std::vector<uint32_t> holed = picture();
  pf::setComposedFrames(false);
  halves(true);
  EXPECT_EQ(picture(), holed) << "the hole must be black under the glow, as on the plain path";
  testutil::Canvas c;
  EXPECT_EQ(testutil::at(c, 580, 100), 0xFF000000u);
}

// The window shrinks in the middle of a frame (full screen switched from the options): the frame
// after it compares its draws with ones made for the larger canvas, some of them beyond the new
// edge. Both frames must still draw the plain picture (and stay inside the canvas).
TEST_F(Composed, AWindowThatShrinksMidFrameLeavesTheNextFramesWhole) {
  std::vector<uint32_t> plain;
  pf::setComposedFrames(false);
  for (bool composed : {false, true}) {
    ASSERT_TRUE(pf::graphics(1200, 674, 0, 60, 0));
    load();
    pf::setComposedFrames(composed);
    pf::setDrawThreads(1);
    scene(0);
    ASSERT_TRUE(pf::flip(1));
    scene(1);
    ASSERT_TRUE(pf::graphics(640, 360, 0, 60, 0));
    ASSERT_TRUE(pf::flip(1));
    scene(2);
    ASSERT_TRUE(pf::flip(1));
    if (!composed)
      plain = picture();
    else
      EXPECT_EQ(picture(), plain);
  }
}

// A picture decoded ahead for a screen to come is the picture loadImage reads; a file named that is
// missing is still missing.
TEST_F(Composed, PicturesDecodedAheadAreTheLoadedOnes) {
  std::vector<uint32_t> shown[2];
  for (int k = 0; k < 2; k++) {
    if (k == 1) pf::prefetchImages({dir + "/big.png", dir + "/missing.png"});
    pf::Image im = pf::loadImage(dir + "/big.png");
    ASSERT_TRUE(im);
    EXPECT_FALSE(pf::loadImage(dir + "/missing.png"));
    pf::cls();
    pf::setAlpha(0.7f);  // blended, so the premultiplied pixels show too
    pf::drawImage(im, 700, 500, 0);
    reset();
    ASSERT_TRUE(pf::flip(1));
    shown[k] = picture();
  }
  EXPECT_EQ(shown[0], shown[1]);
}

}  // namespace
