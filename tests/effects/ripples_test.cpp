// Screen ripples: the switch, the slots, how many rings a ripple draws, when it grabs, its life, and
// pictures: a ripple really moves the picture inside its rectangle and nowhere else, and a ripple
// of one frame leaves the picture as it was.
#include "effects_world.h"

namespace {

class Ripples : public EffectsWorld {
 protected:
  pf::Image stripes;

  void SetUp() override {
    EffectsWorld::SetUp();
    if (!haveData) return;
    // Vertical stripes 8 pixels apart, drawn four times enlarged over the whole canvas.
    std::vector<uint32_t> px(480 * 270);
    for (int y = 0; y < 270; y++)
      for (int x = 0; x < 480; x++) px[size_t(y) * 480 + x] = (x / 4 + y / 4) % 2 ? 0xFFE0C040u : 0xFF2040A0u;
    const std::string path = testutil::tempDir("ripples") + "/stripes.png";
    ASSERT_TRUE(pf::writePng(path, px.data(), 480, 270));
    stripes = pf::loadImage(path);
    pf::midHandleImage(stripes);
  }

  // One level frame: the picture, then the ripples over it.
  testutil::Canvas frame() {
    pf::cls();
    pf::setScale(4, 4);
    pf::drawImage(stripes, 960, 540, 0);
    pf::setScale(1, 1);
    drawRipples();
    return testutil::Canvas();
  }

  static int liveRipples() {
    int n = 0;
    for (int i = 1; i <= MAX_RIPPLES; i++) n += ripples[i].age > 0;
    return n;
  }
};

TEST_F(Ripples, OptionToggle4SwitchesThemOffAndOn) {
  optionToggle4 = -1;
  addRipple(960, 540, 200, 200, 20, 1, 1);
  EXPECT_EQ(liveRipples(), 0);
  optionToggle4 = 1;
  addRipple(960, 540, 200, 200, 20, 1, 1);
  ASSERT_EQ(liveRipples(), 1);
  EXPECT_EQ(ripples[1].age, 1);
  EXPECT_FLOAT_EQ(ripples[1].amplitude, 0.5f) << "strength times window pixels per canvas unit";
  int frames = 0;
  while (ripples[1].age > 0 && frames < 100) drawRipples(), frames++;
  EXPECT_EQ(frames, 20) << "a four-bomb's ripple lasts its 20 frames";
}

TEST_F(Ripples, AHundredSlotsAndClearingFreesThemAll) {
  for (int n = 0; n < 101; n++) addRipple(float(10 * n), 500, 50, 50, 30, 1, 2);
  EXPECT_EQ(liveRipples(), 100);
  EXPECT_FLOAT_EQ(ripples[100].x, 990) << "the 101st found no slot";
  ripples[7].age = 0;
  addRipple(1234, 500, 50, 50, 30, 1, 2);
  EXPECT_FLOAT_EQ(ripples[7].x, 1234) << "the lowest free slot is taken";
  if (haveData) drawRipples();
  clearRipples();
  EXPECT_EQ(liveRipples(), 0);
  for (int i = 1; i <= MAX_RIPPLES; i++) EXPECT_FALSE(ripples[i].snapshot) << "slot " << i;
}

TEST_F(Ripples, TheSmallerHalfSizeDecidesHowManyRingsAreDrawn) {
  requireData();
  const struct {
    float halfWidth, halfHeight;
    int rings;
  } cases[] = {
      {200, 200, 28},  // squares 1..196, each twice
      {300, 100, 18},  // squares 1..81 twice; at 100 the rectangle has no height left
      {100, 300, 18},
      {50.5f, 50.5f, 14},
      {2, 2, 2},
      {1, 1, 0},
  };
  for (const auto& c : cases) {
    clearRipples();
    addRipple(960, 540, c.halfWidth, c.halfHeight, 10, 1, 1);
    drawRipples();
    EXPECT_EQ(rippleRingsDrawn, c.rings) << c.halfWidth << " x " << c.halfHeight;
  }
  int insets[64];
  ASSERT_EQ(rippleRings(200, 200, insets, 64), 28);
  EXPECT_EQ((std::vector<int>(insets, insets + 6)), (std::vector<int>{1, 1, 4, 4, 9, 9}));
  EXPECT_EQ(insets[27], 196);
}

TEST_F(Ripples, SmallRipplesGrabOnlyOnOddFramesLargeOnesEveryFrame) {
  requireData();
  const struct {
    float halfWidth;
    std::vector<bool> fresh;  // whether frames 1..4 take a new snapshot
  } cases[] = {{199, {true, false, true, false}}, {200, {true, true, true, true}}};
  for (const auto& c : cases) {
    clearRipples();
    addRipple(960, 540, c.halfWidth, 100, 10, 1, 1);
    pf::Image last;  // held, so a fresh snapshot cannot reuse its memory
    for (int f = 0; f < 4; f++) {
      drawRipples();
      pf::Image now = ripples[1].snapshot;
      ASSERT_TRUE(now);
      EXPECT_EQ(now != last, c.fresh[size_t(f)]) << "half width " << c.halfWidth << ", frame " << f + 1;
      EXPECT_EQ(pf::imageWidth(ripples[1].snapshot), int(2 * c.halfWidth));
      EXPECT_EQ(pf::imageHeight(ripples[1].snapshot), 200);
      last = now;
    }
  }
}

TEST_F(Ripples, ARippleMovesThePictureInsideItsRectangleOnly) {
  requireData();
  const testutil::Canvas still = frame();
  addRipple(960, 540, 200, 200, 20, 1, 1);
  frame();
  frame();
  const testutil::Canvas moved = frame();  // age 3: the first swell is at its height
  // The rectangle is 400 x 400 canvas units around (960, 540): window pixels 380..580, 170..370.
  const int inside = changedPixels(still, moved, 390, 180, 570, 360);
  EXPECT_GT(inside, 180 * 180 / 5) << "the stripes are magnified";
  EXPECT_EQ(changedPixels(still, moved, 0, 0, 960, 160), 0);
  EXPECT_EQ(changedPixels(still, moved, 600, 0, 960, 540), 0);
  EXPECT_EQ(changedPixels(still, moved, 0, 380, 960, 540), 0);
  // Its end: the swing has faded and the picture is whole again.
  while (ripples[1].age > 0) frame();
  EXPECT_EQ(changedPixels(still, frame(), 0, 0, 960, 540), 0);
}

TEST_F(Ripples, ARippleOfOneFrameIsDrawnOnceWithoutChangingThePicture) {
  requireData();
  const testutil::Canvas still = frame();
  addRipple(960, 540, 200, 200, 1, 1, 1);
  const testutil::Canvas once = frame();
  EXPECT_EQ(rippleRingsDrawn, 28) << "drawn on its one frame, at progress 1";
  EXPECT_EQ(ripples[1].age, 0) << "then free";
  EXPECT_EQ(changedPixels(still, once, 0, 0, 960, 540), 0) << "sin 540 is 0: no swing";
  frame();
  EXPECT_EQ(rippleRingsDrawn, 0);
}

TEST_F(Ripples, DrawingLeavesTheWholeCanvasToTheNextDrawing) {
  requireData();
  addRipple(960, 540, 200, 200, 20, 1, 1);
  frame();
  // A sprite far outside the ripple's rectangle must still be drawn: the viewport is whole again.
  pf::cls();
  pf::setScale(4, 4);
  pf::drawImage(stripes, 960, 540, 0);
  pf::setScale(1, 1);
  const testutil::Canvas c;
  EXPECT_NE(testutil::at(c, 20, 20) & 0xFFFFFF, 0u);
  EXPECT_NE(testutil::at(c, 940, 520) & 0xFFFFFF, 0u);
  float sx, sy;
  pf::getScale(sx, sy);
  EXPECT_FLOAT_EQ(sx, 1);
}

}  // namespace
