// The resort screen inside the real game headless: frames run through the main loop, clicks arrive
// through the window's input, and the texts, prices and images are the game's own.

#include "resort/map.h"
#include "resort/resort_world.h"

namespace {

// ---------------------------------------------------------------------------------------------------
// The catalogue and the shop
// ---------------------------------------------------------------------------------------------------

TEST_F(Resort, OffersPricesAndPartValuesAreTakenInRange) {
  // partList[i] is the number in price section 0's i-th text. offerPrice(stage, slot) reads
  // section 1 at (stage - 1) * 5 + slot, so (1, 1) reads text 1 and (5, 5) reads text 25.
  for (int i = 1; i <= OFFERED_PARTS; i++) EXPECT_EQ(partList[i], pf::toInt(priceText(0, i))) << i;
  EXPECT_EQ(offerPrice(1, 1), pf::toInt(priceText(1, 1)));
  EXPECT_EQ(offerPrice(5, 5), pf::toInt(priceText(1, 25)));
  // Stage 9 and slot 9 are clamped to 5 and 5.
  EXPECT_EQ(offerPrice(9, 9), offerPrice(5, 5)) << "out-of-range stages and slots are clamped";

  // Values below 0 or above PART_VALUE_LAST are clamped into range when the resort is entered.
  pl().buildingParts[1] = -5;
  pl().buildingParts[2] = 999999;
  enterResort();
  EXPECT_EQ(pl().buildingParts[1], 0) << "a damaged profile's part can still be bought";
  EXPECT_EQ(pl().buildingParts[2], PART_VALUE_LAST);

  // Offer 3 is made to name part 99, which does not exist; the text is restored afterwards because
  // the table is global and later tests read it.
  std::string saved = priceTexts[priceSectionStart[0] + 3];
  priceTexts[priceSectionStart[0] + 3] = "99";
  fillPartList();
  EXPECT_EQ(partList[3], 3) << "an offer naming no part falls back to its own place";
  priceTexts[priceSectionStart[0] + 3] = saved;
  fillPartList();
}

struct BuyCase {
  int moneyOverPrice;  // money minus the price
  bool buys;
};
class Buying : public Resort, public ::testing::WithParamInterface<BuyCase> {};

TEST_P(Buying, ExactlyThePriceBuysAndOneUnitLessLeavesTheButtonDimmed) {
  const BuyCase c = GetParam();
  int price = offerPrice(1, 1);
  pl().money = price + c.moneyOverPrice;
  buySlot(1);
  // The money drops by the price only when the purchase succeeds.
  EXPECT_EQ(pl().money, c.buys ? c.moneyOverPrice : price + c.moneyOverPrice);
  EXPECT_EQ(pl().buildingParts[partList[1]] > 0, c.buys);
}
// 0 is exactly the price, -1 is one unit short, 500 is well over.
INSTANTIATE_TEST_SUITE_P(Money, Buying, ::testing::Values(BuyCase{0, true}, BuyCase{-1, false}, BuyCase{500, true}));

TEST_F(Resort, ABoughtPartIsChargedOnceEvenWhenTheBuyButtonIsClickedAgainWhileTheShopFades) {
  pl().money = 10000;
  waitForBar();
  // Opens slot 2's shop and waits out its opening fade.
  clickAt(slotX(2), slotY());
  frames(POPUP_FADE_FRAMES);
  clickAt(buyX(), shopButtonY());
  // The first click already starts the closing fade; the second arrives while it runs.
  ASSERT_EQ(popupFadeDir, 2);
  clickAt(buyX(), shopButtonY());
  EXPECT_EQ(pl().money, 10000 - offerPrice(1, 2));
  EXPECT_GT(pl().buildingParts[partList[2]], 2) << "the construction was not restarted";
}

TEST_F(Resort, FreePartsComeWithTwentyAndTwentyFiveAndTheShopSellsNoPartAboveTwentyFive) {
  // Every part up to 24 except 20 stands, so stage 4 still offers part 20.
  for (int n = 1; n <= 19; n++) pl().buildingParts[n] = PART_VALUE_LAST;
  pl().buildingParts[21] = PART_VALUE_LAST;
  pl().buildingParts[22] = PART_VALUE_LAST;
  pl().buildingParts[23] = PART_VALUE_LAST;
  pl().buildingParts[24] = PART_VALUE_LAST;
  pl().money = 100000;
  enterResort();
  waitForBar();
  ASSERT_EQ(buildStage, 4);
  int slot20 = 0;
  for (int s = 1; s <= STAGE_PARTS; s++)
    if (offers[s] == 20) slot20 = s;
  ASSERT_GT(slot20, 0);
  buySlot(slot20);
  // Buying part 20 gives part 26 the same progress value as part 20.
  EXPECT_EQ(pl().buildingParts[26], pl().buildingParts[20]) << "the dance floor starts with the stage";
  EXPECT_EQ(pl().buildingParts[27], 0);

  // The shop of part 26 has no price and no buy button.
  int before = pl().money;
  // Part 26's shop is opened directly because the bar never offers it.
  selectedPart = 26;
  selectedSlot = 1;
  pop(POPUP_SHOP);
  frames(POPUP_FADE_FRAMES);
  clickAt(buyX(), shopButtonY());
  EXPECT_EQ(pl().money, before);
  // popupFadeDir stays 1: the buy click changed nothing and the shop stays open.
  EXPECT_EQ(popupFadeDir, 1);
  // The close button sits 180 px left of centre.
  clickAt(float(screenCenterX - 180), shopButtonY());
  EXPECT_EQ(popupFadeDir, 2) << "the close button";

  // 200 frames let parts 20 and 26 finish and the bar move to stage 5.
  for (int f = 0; f < 200; f++) frames(1);
  waitForBar();
  ASSERT_EQ(buildStage, 5);
  buySlot(5);
  // Slot 5 of stage 5 offers part 25.
  EXPECT_EQ(partList[25], 25);
  EXPECT_GT(pl().buildingParts[27], 0) << "the fireworks terrace comes with the palace";
}

// ---------------------------------------------------------------------------------------------------
// Construction, stages and the camera
// ---------------------------------------------------------------------------------------------------

// The construction dust is held in memory only while something is being built.
bool dustDecoded() {
  // Matches any live image whose path contains buildsmoke.
  for (const pf::ImageMemory& m : pf::liveImageMemory())
    if (m.path.find("buildsmoke") != std::string::npos) return true;
  return false;
}

TEST_F(Resort, ConstructionRunsOnlyOnTheResortScreenAndGoesOnAtTheNextVisit) {
  pl().money = 10000;
  int part = partList[1];
  frames(1);
  EXPECT_FALSE(dustDecoded()) << "nothing is being built";
  buySlot(1);
  // The progress value right after purchase, quoted in the message below.
  int start = pl().buildingParts[part];
  // Frame by frame from the purchase: 31 dust, sound and camera; 90 camera free; 100 built; 150 stop.
  while (pl().buildingParts[part] < 50) frames(1);
  EXPECT_TRUE(dustDecoded());
  EXPECT_NE(buildFocusX, NO_BUILD_FOCUS) << "the camera is held on the construction";
  int heldFocus = buildFocusX;
  // The left edge, which would pan the camera when nothing is being built.
  moveTo(10, 500);
  frames(3);
  EXPECT_NEAR(focusX, heldFocus, 30) << "the mouse does not move the camera while building";

  // Spends 100 frames on another screen before returning.
  leaveAndComeBack(100);
  int afterVisit = pl().buildingParts[part];
  EXPECT_LT(afterVisit, PART_BUILT) << "frames on other screens do not count";
  EXPECT_GE(afterVisit, 50);
  // Only about 20 frames of fades on the resort may advance the part.
  EXPECT_LE(afterVisit, 50 + 20) << "only the fade frames on the resort counted (started at " << start << ")";

  while (pl().buildingParts[part] < 95) frames(1);
  EXPECT_EQ(buildFocusX, NO_BUILD_FOCUS) << "the camera is free again after frame 89";
  // 200 more frames carry the part to PART_VALUE_LAST.
  frames(200);
  EXPECT_EQ(pl().buildingParts[part], PART_VALUE_LAST);
  EXPECT_FALSE(dustDecoded()) << "the dust goes once the part is built";
}

// A part's pictures are decoded while something shows them: its button while the bar offers it, its
// preview while its shop is open, the building (and its own animation) once bought.
bool pictureDecoded(const std::string& file) {
  for (const pf::ImageMemory& m : pf::liveImageMemory())
    if (m.path.size() >= file.size() + 1 && m.path.compare(m.path.size() - file.size() - 1, std::string::npos, "/" + file) == 0)
      return true;
  return false;
}
// partFile(3, "-button.png") gives "building3-button.png".
std::string partFile(int part, const char* suffix) { return "building" + std::to_string(part) + suffix; }

TEST_F(Resort, APartsPicturesAreDecodedWhileThePathsThatShowThemNeedThem) {
  pl().money = 100000;
  enterResort();
  settle();
  // first is stage 1's slot 1; later is stage 2's slot 1, partList[6].
  const int first = partList[1], later = partList[STAGE_PARTS + 1];
  for (int s = 1; s <= STAGE_PARTS; s++) EXPECT_TRUE(pictureDecoded(partFile(offers[s], "-button.png"))) << "slot " << s;
  EXPECT_FALSE(pictureDecoded(partFile(later, "-button.png"))) << "a later stage's part is not on the bar";
  for (int n = 1; n <= RESORT_PARTS; n++) {
    EXPECT_FALSE(pictureDecoded(partFile(n, ".png"))) << "nothing is bought yet: part " << n;
    EXPECT_FALSE(pictureDecoded(partFile(n, "-preview.png"))) << "no shop is open: part " << n;
  }

  clickAt(slotX(1), slotY());
  frames(POPUP_FADE_FRAMES);
  EXPECT_TRUE(pictureDecoded(partFile(first, "-preview.png"))) << "the shop shows the part";
  clickAt(buyX(), shopButtonY());
  waitForPopupClosed();
  // One frame after the shop closes lets the preview be released.
  frames(1);
  EXPECT_FALSE(pictureDecoded(partFile(first, "-preview.png"))) << "let go with the shop";
  EXPECT_TRUE(pictureDecoded(partFile(first, ".png"))) << "the dust is sized by the building from the purchase on";
  frames(120);
  EXPECT_TRUE(pictureDecoded(partFile(first, ".png"))) << "and the building stands";

  // Parts with an animation of their own bring it along; the pool's shimmer alone is 16 MB.
  struct Extra {
    int part;
    const char* file;
  };
  // Each extra image appears once its part stands and is released one frame after the part is set
  // back to 0.
  for (const Extra& e : {Extra{3, "water1.png"}, Extra{17, "water2.png"}, Extra{8, "balloons.png"},
                         Extra{19, "building19-2.png"}}) {
    EXPECT_FALSE(pictureDecoded(e.file)) << e.file;
    pl().buildingParts[e.part] = PART_VALUE_LAST;
    frames(2);
    EXPECT_TRUE(pictureDecoded(e.file)) << e.file;
    pl().buildingParts[e.part] = 0;
    frames(1);
    EXPECT_FALSE(pictureDecoded(e.file)) << e.file;
  }
}

TEST_F(Resort, APartUnderConstructionHoldsItsStageAndTheBarSwitches100FramesAfterItIsBuilt) {
  // Four of stage 1's five parts stand, so stage 1 stays current.
  for (int i = 1; i <= 4; i++) pl().buildingParts[partList[i]] = PART_VALUE_LAST;
  enterResort();
  EXPECT_EQ(buildStage, 1);
  EXPECT_EQ(stageChangeFrames, 1) << "every visit slides the bar in afresh";
  frames(99);
  EXPECT_EQ(shownStage, 1);
  EXPECT_EQ(offers[1], partList[1]);

  // Part 5 is set partway into construction.
  pl().buildingParts[partList[5]] = 60;
  while (pl().buildingParts[partList[5]] < PART_BUILT) {
    frames(1);
    if (pl().buildingParts[partList[5]] < PART_BUILT) {
      // Checked only before the part reaches PART_BUILT; the frame it arrives may already switch.
      ASSERT_EQ(buildStage, 1) << "a part under construction holds the stage";
    }
  }
  frames(1);
  EXPECT_EQ(buildStage, 2);
  EXPECT_EQ(shownStage, 1);
  // -1150 is where the bar slides off to during the change.
  EXPECT_EQ(buildBarTargetX, -1150) << "the bar leaves during the change";
  int waited = 0;
  while (shownStage != 2 && waited < 200) frames(1), waited++;
  EXPECT_GE(waited, 97);
  EXPECT_LE(waited, 100);
  // Stage 2 offers partList[6] to partList[10].
  for (int s = 1; s <= STAGE_PARTS; s++) EXPECT_EQ(offers[s], partList[5 + s]);
  frames(1);
  EXPECT_EQ(buildBarTargetX, 0);

  // Everything built still leaves buildStage at 5 and its offers at partList[21] to partList[25].
  for (int i = 1; i <= OFFERED_PARTS; i++) pl().buildingParts[partList[i]] = PART_VALUE_LAST;
  frames(STAGE_CHANGE_FRAMES + 2);
  EXPECT_EQ(buildStage, 5) << "all built is still the last stage";
  for (int s = 1; s <= STAGE_PARTS; s++) EXPECT_EQ(offers[s], partList[20 + s]);
}

struct CameraCase {
  int width;
  bool pans;
};
class Camera : public Resort, public ::testing::WithParamInterface<CameraCase> {};

TEST_P(Camera, FollowsTheMouseOnTheFourCanvasWidthsAndStaysStillOnOthers) {
  const CameraCase c = GetParam();
  int savedWidth = screenWidth, savedCenter = screenCenterX;
  screenWidth = c.width;
  screenCenterX = c.width / 2;
  // The mouse moves from 5 to 0, so the game registers movement, then 300 frames let the camera
  // settle.
  cameraX = 0;
  moveTo(5, 500);
  frames(1);
  moveTo(0, 500);
  frames(300);
  float left = cameraX;
  moveTo(float(savedWidth - 1), 500);
  frames(300);
  float right = cameraX;
  screenWidth = savedWidth;
  screenCenterX = savedCenter;
  if (c.pans) {
    // With the mouse at the left edge cameraX rises above 50, and at the right edge it ends at
    // least 100 below that.
    EXPECT_GT(left, 50) << "the mouse at the left edge looks left";
    EXPECT_LT(right, left - 100);
  } else {
    EXPECT_EQ(left, 0);
    EXPECT_EQ(right, 0);
  }
}
// Four widths pan; 1600 keeps the camera at 0.
INSTANTIATE_TEST_SUITE_P(Widths, Camera,
                         ::testing::Values(CameraCase{1920, true}, CameraCase{1800, true},
                                           CameraCase{1728, true}, CameraCase{1440, true},
                                           CameraCase{1600, false}));

// The landscape is wide enough for every canvas width: with the camera at either end of its travel, the
// left and right columns of the picture are painted from top to bottom.
TEST_P(Camera, TheSceneShowsNoUnpaintedEdgeAtTheCameraExtremes) {
  const CameraCase c = GetParam();
  // Widths that do not pan have no camera extremes to check.
  if (!c.pans) return;
  int savedWidth = screenWidth, savedCenter = screenCenterX;
  screenWidth = c.width;
  screenCenterX = c.width / 2;
  std::vector<uint32_t> pixels;
  int w = 0, h = 0;
  pf::setViewport(0, 0, c.width, screenHeight);  // what a canvas of that width shows
  pf::cls();
  ASSERT_TRUE(pf::readCanvas(pixels, w, h));
  // The pixel at column 0 of the middle row, taken right after cls, is the unpainted colour.
  const uint32_t unpainted = pixels[size_t(w) * size_t(h / 2)];
  for (int side = 0; side < 2; side++) {
    mouseX = side == 0 ? 0 : c.width - 1;
    // A prevMouseX that differs from mouseX makes the scene see the mouse move.
    prevMouseX = mouseX + 1;
    // Let the camera travel to its end without painting every step.
    pf::setDrawingEnabled(false);
    // 600 scene steps carry the camera to the end of its travel; only the final step is painted.
    for (int f = 0; f < 600; f++) drawResortScene();
    pf::setDrawingEnabled(true);
    pf::cls();
    drawResortScene();
    ASSERT_TRUE(pf::readCanvas(pixels, w, h));
    for (int x : {0, c.width - 1}) {
      int run = 0, longest = 0;
      for (int y = 0; y < h; y++) {
        // Tracks the longest vertical run of unpainted pixels in each edge column; a run of 8 or
        // more fails.
        run = pixels[size_t(y) * size_t(w) + size_t(x)] == unpainted ? run + 1 : 0;
        longest = std::max(longest, run);
      }
      EXPECT_LT(longest, 8) << "width " << c.width << ", camera " << cameraX << ", column " << x;
    }
  }
  screenWidth = savedWidth;
  screenCenterX = savedCenter;
  // The viewport goes back to the full canvas for later tests.
  pf::setViewport(0, 0, screenWidth, screenHeight);
}

// ---------------------------------------------------------------------------------------------------
// The celebration, the controls and the button bar
// ---------------------------------------------------------------------------------------------------

// The screen buttons at every canvas width: none covers another or the build bar, all stay on the
// screen, and on the narrow canvas they keep below the Beach Bar, which the camera can bring over them.
TEST(ButtonBar, NoButtonCoversAnotherTheBuildBarOrTheBeachBarAtAnyCanvasWidth) {
  const int savedW = screenWidth, savedH = screenHeight;
  const float savedY = buttonBarY;
  screenHeight = 1080;
  // The bar row sits 60 px above the bottom edge of a 1080-high canvas.
  buttonBarY = float(screenHeight - 60);
  for (int width : {1920, 1800, 1728, 1440}) {
    SCOPED_TRACE("canvas " + std::to_string(width));
    screenWidth = width;
    struct Box { float left, top, right, bottom; };
    std::vector<Box> boxes;
    for (int b : {BAR_PLAY, BAR_MAP, BAR_TROPHIES, BAR_MENU}) {
      ButtonBarSlot s = buttonBarSlot(b);
      // Half the button's size, scaled by the slot's factor.
      float hw = BAR_BUTTON_WIDTH * s.scale / 2, hh = BAR_BUTTON_HEIGHT * s.scale / 2;
      Box box{s.x - hw, s.y - hh, s.x + hw, s.y + hh};
      EXPECT_GE(box.left, 0);
      EXPECT_LE(box.right, float(width));
      // The menu button is exempt; the other three must lie right of the build bar and below
      // partY[2] + 130.
      if (b != BAR_MENU) {
        EXPECT_GE(box.left, BUILD_BAR_RIGHT_END) << "button " << b << " reaches the build bar";
        EXPECT_GT(box.top, float(partY[2] + 130)) << "button " << b << " reaches up to the Beach Bar";
      }
      // Two boxes are apart when one lies wholly left of, right of, above or below the other;
      // shared edges count as apart.
      for (const Box& o : boxes)
        EXPECT_TRUE(box.right <= o.left || o.right <= box.left || box.bottom <= o.top || o.bottom <= box.top)
            << "button " << b << " overlaps another";
      boxes.push_back(box);
    }
  }
  screenWidth = savedW;
  screenHeight = savedH;
  buttonBarY = savedY;
}

TEST_F(Resort, TheCompleteResortIsCelebratedOncePerPlayer) {
  for (int n = 1; n <= 24; n++) pl().buildingParts[n] = PART_VALUE_LAST;
  // Part 25 is close to built but not yet there; the celebration waits for it.
  pl().buildingParts[25] = 98;
  frames(1);
  EXPECT_EQ(pl().resortCelebrated, 0) << "part 25 is not built yet";
  frames(2);
  EXPECT_EQ(pl().resortCelebrated, 1);
  EXPECT_GT(fireworkFrames, 0);
  frames(20);
  int confetti = 0;
  // Confetti kinds run from FX_CONFETTI to FX_CONFETTI + 9.
  for (const Particle& p : particles) confetti += p.kind >= FX_CONFETTI && p.kind < FX_CONFETTI + 10;
  EXPECT_GT(confetti, 5);
  frames(CELEBRATION_FRAMES);
  EXPECT_EQ(fireworkFrames, 0);

  // resortCelebrated stays 1, so a later visit shows no fireworks.
  leaveAndComeBack(10);
  frames(50);
  EXPECT_EQ(fireworkFrames, 0) << "a player celebrates once";
  EXPECT_EQ(pl().resortCelebrated, 1);
}

TEST_F(Resort, ViewModeHidesEveryControlAndTheToggleBringsThemBack) {
  settle();
  // The toggle sits 65 px right of the money panel's left edge, 60 px down.
  clickAt(float(moneyPanelX + 65), 60);
  EXPECT_EQ(controlsShown, -1);
  frames(150);
  // The build bar slides off to the left and the button bar below the canvas.
  EXPECT_LT(buildBarX, -1000);
  EXPECT_GT(buttonBarY, float(screenHeight + 250));
  EXPECT_EQ(moneyPanelX, 0) << "the money stays in view";
  clickAt(float(moneyPanelX + 65), 60);
  EXPECT_EQ(controlsShown, 1);
}

TEST_F(Resort, TheMoneyPanelStaysOverTheShopAndTheTrophyRoomAndShowsACollectedReward) {
  settle();
  pl().trophies[1] = 1;
  pl().money = 7;
  // The trophy room button sits 630 px from the right edge on the bar row.
  clickAt(float(screenWidth - 630), buttonBarY);
  ASSERT_EQ(popupId, POPUP_TROPHY_ROOM);
  EXPECT_EQ(trophyPage, 1);
  frames(POPUP_FADE_FRAMES);
  EXPECT_EQ(moneyPanelX, 0);
  // Collects trophy 1's reward, valued by priceValue(7, 1).
  clickAt(float(screenCenterX + 300), float(screenCenterY - 180));
  EXPECT_EQ(pl().money, 7 + priceValue(7, 1));
}

TEST_F(Resort, ButtonBarLeadsToTheMenuAndToTheFrontierLevelAndSavesThePlayer) {
  settle();
  pl().nextLevel = 7;
  pl().currentLevel = 3;
  pl().levelSaved = 1;
  clickAt(float(screenWidth - 170), buttonBarY);
  EXPECT_EQ(nextScreen, SCREEN_LEVEL);
  EXPECT_EQ(playLevel, 7);
  EXPECT_EQ(pl().currentLevel, 7);
  EXPECT_EQ(pl().levelSaved, 0) << "a newer level discards the unfinished one";
  // Starting a level also sets storyParts[3] to 1.
  EXPECT_EQ(pl().storyParts[3], 1);
  EXPECT_EQ(pl().saveMark, 2);

  enterResort();
  settle();
  pl().saveMark = 0;
  // The same x on the top row: with buttonBarY at 1020 on a 1080 canvas, y is 60.
  clickAt(float(screenWidth - 170), float(screenHeight) - buttonBarY);
  EXPECT_EQ(nextScreen, SCREEN_MENUS);
  EXPECT_EQ(pl().saveMark, 2);
  frames(40);
  EXPECT_EQ(topScreen, SCREEN_MENUS);

  requestScreen(SCREEN_RESORT);
  frames(17);
  settle();
  pl().nextLevel = 97;
  clickAt(float(screenWidth - 170), buttonBarY);
  // fadeState stays 1 and the resort remains, since no level starts.
  EXPECT_EQ(fadeState, 1) << "after the last level the play button is dimmed";
  EXPECT_EQ(topScreen, SCREEN_RESORT);
}

TEST_F(Resort, TheBeachAmbienceStartsAndTheSimulatorDumpNamesTheResortState) {
  pf::Channel before = ambienceChannels[2];
  // 77 plus three frames gives the 80 the dump shows.
  pl().buildingParts[4] = 77;
  frames(2);
  EXPECT_EQ(ambienceChannels[2], before) << "the beach starts on the resort's frame 2";
  frames(1);
  EXPECT_NE(ambienceChannels[2], before);
  std::string dump = dumpGameState();
  EXPECT_NE(dump.find("\"resort\":{\"resortFrames\":"), std::string::npos);
  EXPECT_NE(dump.find("\"buildingParts\":[0,0,0,80,"), std::string::npos);
  EXPECT_NE(dump.find("\"buildStage\":1"), std::string::npos);
}

// ---------------------------------------------------------------------------------------------------
// A bot builds the first stage through clicks alone
// ---------------------------------------------------------------------------------------------------

TEST_F(Resort, BotBuysEveryPartOfTheFirstStageThroughClicksAlone) {
  int cost = 0;
  for (int s = 1; s <= STAGE_PARTS; s++) cost += offerPrice(1, s);
  // Exactly the cost of stage 1 plus 13 spare, which must be all that remains after five
  // purchases.
  pl().money = cost + 13;
  enterResort();
  for (int s = 1; s <= STAGE_PARTS; s++) {
    int before = pl().money;
    buySlot(s);
    EXPECT_EQ(pl().money, before - offerPrice(1, s)) << "slot " << s;
    EXPECT_GT(pl().buildingParts[partList[s]], 0) << "slot " << s;
  }
  EXPECT_EQ(pl().money, 13);
  // At most 400 frames for every part to finish and the bar to show stage 2.
  for (int f = 0; f < 400 && shownStage != 2; f++) frames(1);
  for (int s = 1; s <= STAGE_PARTS; s++) EXPECT_GE(pl().buildingParts[partList[s]], PART_BUILT);
  EXPECT_EQ(buildStage, 2);
  EXPECT_EQ(shownStage, 2);
  for (int s = 1; s <= STAGE_PARTS; s++) EXPECT_EQ(offers[s], partList[5 + s]);
  waitForBar();
  clickAt(slotX(1), slotY());
  EXPECT_EQ(popupId, POPUP_SHOP);
  EXPECT_EQ(selectedPart, partList[6]) << "the bar offers the second stage";
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// The next goal in sight
// ---------------------------------------------------------------------------------------------------

// The glow and the notice follow the money: a part lights up once the money pays for it, goes dark
// when the money no longer does, and is announced once when it first comes within reach.
TEST_F(Resort, APartTheMoneyPaysForGlowsAndIsAnnouncedOnce) {
  waitForBar();
  const int part = offers[2], price = offerPrice(buildStage, 2);
  ASSERT_GT(price, 0);
  pl().money = price - 1;
  // The money is one short when the resort first sees it, so nothing counts as newly in reach.
  enterResort();  // the money as the resort first sees it this run
  settle();
  EXPECT_EQ(resortNotices[1].kind, 0) << "nothing came within reach";

  // A painted frame, and the light just outside the slot's ring.
  auto glowAt = [&]() {
    mainLoopIteration();
    std::vector<uint32_t> pixels;
    int w = 0, h = 0;
    pf::readCanvas(pixels, w, h);
    // Samples 92 px above the slot's centre, just outside the ring, and sums the three channels.
    uint32_t c = pixels[size_t(slotY() - 92) * size_t(w) + size_t(slotX(2))];
    return int((c >> 16) & 255) + int((c >> 8) & 255) + int(c & 255);
  };
  const int dark = glowAt();
  EXPECT_EQ(slotAffordable[2], 0);

  pl().money = price;  // a reward collected in the trophy room, say
  frames(1);
  EXPECT_EQ(slotAffordable[2], 1);
  // A rise of more than 40 in the channel sum counts as lit.
  EXPECT_GT(glowAt(), dark + 40) << "the part the money pays for glows";
  EXPECT_EQ(resortNotices[1].kind, NOTICE_AFFORDABLE);
  EXPECT_EQ(resortNotices[1].subject, part);
  pf::saveCanvasPng(support::shotPath("resort-affordable.png"));

  pl().money = price - 1;
  frames(1);
  EXPECT_EQ(slotAffordable[2], 0) << "and goes dark again when the money does not";
  // Within 20 of the dark value counts as unlit again.
  EXPECT_LT(glowAt(), dark + 20);
  pl().money = price;
  // The notice's lifetime plus 60 frames lets it leave completely.
  frames(NOTICE_STAY_FRAMES + 60);
  EXPECT_EQ(resortNotices[1].kind, 0) << "the notice has been shown and is gone";

  // More money and a new visit must not announce the same part a second time.
  pl().money = price + 50;
  frames(5);
  enterResort();
  settle();
  EXPECT_EQ(resortNotices[1].kind, 0) << "told once: more money and a new visit say nothing more";
}

TEST_F(Resort, AWinThatOpensANewMapPageIsAnnouncedAndHandsTheWalkToTheMap) {
  struct Case {
    int opened;
    bool newPage;
  } const cases[] = {{13, true}, {14, false}, {85, true}, {2, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.opened);
    levelOpenedByWin = c.opened;
    enterResort();
    // Entering the resort consumes levelOpenedByWin and hands it on as mapWalkPending.
    EXPECT_EQ(levelOpenedByWin, 0) << "taken note of";
    EXPECT_EQ(mapWalkPending, c.opened);
    EXPECT_EQ(resortNotices[1].kind, c.newPage ? NOTICE_MAP_PAGE : 0);
    if (c.newPage) {
      EXPECT_EQ(resortNotices[1].subject, (c.opened - 1) / 12 + 1);
    }
  }
  // Level 25 opens page 3; 30 frames let the controls, and the notice with them, come into view.
  levelOpenedByWin = 25;
  enterResort();
  settle();
  for (int f = 0; f < 30; f++) frames(1);
  mainLoopIteration();
  pf::saveCanvasPng(support::shotPath("resort-notice-page.png"));
  EXPECT_GT(noticeY, 0) << "the notice is in view once the controls are";
  // A second entry without a new win shows no notice.
  enterResort();
  EXPECT_EQ(resortNotices[1].kind, 0) << "said once";
}
