// The story scenes on the real resort screen: when they start, how their lines run, what the two
// lessons wait for, and what a player keeps of them. Clicks arrive through the window's input.

#include "resort/resort_world.h"

namespace {

class Story : public Resort {
 public:
  void SetUp() override {
    Resort::SetUp();
    for (int n = 1; n <= 8; n++) pl().storyParts[n] = 0;
    pl().money = 0;
    enterResort();
  }

  float nextX() const { return float(screenCenterX + 270); }
  float closeX() const { return float(screenCenterX); }
  float buttonY() const { return panelY + 220; }

  // Runs frames until scene n shows, at most limit of them.
  void waitForScene(int n, int limit = 400) {
    for (int f = 0; f < limit && !storySceneIs(n); f++) frames(1);
    ASSERT_TRUE(storySceneIs(n)) << "scene " << n << " never started; showing " << storyId << " running "
                                 << storyRunning;
  }
  // Until the text runs and the panel stands still, so its buttons can be hit.
  void waitForText() {
    for (int f = 0; f < 300 && (storyFrames <= 10 || panelY - panelTargetY > 1); f++) frames(1);
    ASSERT_GT(storyFrames, 10);
  }
  void clickNext() { clickAt(nextX(), buttonY()); }
  void clickClose() { clickAt(closeX(), buttonY()); }
  // Next until the scene reaches line n.
  void skipTo(int n) {
    for (int guard = 0; guard < 20 && storyLine < n; guard++) {
      int line = storyLine;
      clickNext();
      for (int f = 0; f < 30 && storyLine == line; f++) frames(1);
    }
    ASSERT_EQ(storyLine, n);
  }
  // Close, and the 50 frames of the panel sinking.
  void closeScene() {
    clickClose();
    ASSERT_GT(storyClosing, 0);
    for (int f = 0; f < STORY_CLOSING_FRAMES + 5 && storyRunning > 0; f++) frames(1);
    ASSERT_EQ(storyRunning, 0);
  }
  void buildParts(int firstPlace, int lastPlace) {
    for (int i = firstPlace; i <= lastPlace; i++) pl().buildingParts[partList[i]] = PART_VALUE_LAST;
  }
};

// ---------------------------------------------------------------------------------------------------
// When scenes start
// ---------------------------------------------------------------------------------------------------

struct RuleCase {
  const char* situation;
  int builtPlaces;        // partList 1..builtPlaces stand at value 150
  int firstPartValue;     // then part partList[1] is set to this (-1 leaves it)
  std::vector<int> seen;  // storyParts set to 1
  int scene;
};

TEST_F(Story, TheStartRulesPickTheLastSceneThatIsDue) {
  const RuleCase cases[] = {
      {"a new player", 0, -1, {}, 1},
      {"welcomed", 0, -1, {1}, 2},
      {"the first part still fading in", 0, 69, {1, 2}, 0},
      {"the first part in full view", 0, 70, {1, 2}, 3},
      {"the first part bought before scene 1 was ever seen", 0, 5, {}, 0},
      {"the first stage built", 5, -1, {1, 2, 3}, 5},
      {"two stages built at once: the later scene first", 10, -1, {1, 2, 3}, 6},
      {"two stages built, the later scene seen", 10, -1, {1, 2, 3, 6}, 5},
      {"four stages built", 20, -1, {1, 2, 3, 5, 6}, 7},
      {"everything built", 25, -1, {1, 2, 3, 5, 6, 7}, 8},
      {"every scene seen but the fourth, which never starts", 25, -1, {1, 2, 3, 5, 6, 7, 8}, 0},
  };
  StoryView view;
  view.partList = partList;
  view.offeredParts = OFFERED_PARTS;
  for (const RuleCase& c : cases) {
    for (int n = 1; n <= RESORT_PARTS; n++) pl().buildingParts[n] = 0;
    for (int n = 1; n <= 8; n++) pl().storyParts[n] = 0;
    buildParts(1, c.builtPlaces);
    if (c.firstPartValue >= 0) pl().buildingParts[partList[1]] = c.firstPartValue;
    for (int n : c.seen) pl().storyParts[n] = 1;
    EXPECT_EQ(storyStartRules(view), c.scene) << c.situation;
  }
}

// The scenes' pictures are decoded while a scene runs, and only then.
bool storyPicturesDecoded() {
  for (const pf::ImageMemory& m : pf::liveImageMemory())
    if (m.path == "data/story/textfield.png") return true;
  return false;
}

TEST_F(Story, ANewPlayerSeesSceneOneAfter100FramesAgainIfHeLeftAndSceneTwoRightAfterIt) {
  frames(100);
  EXPECT_EQ(storyRunning, 0) << "the resort shows itself first";
  EXPECT_FALSE(storyPicturesDecoded());
  frames(1);
  ASSERT_TRUE(storySceneIs(1));
  EXPECT_TRUE(storyPicturesDecoded());
  std::string dump = dumpGameState();
  EXPECT_NE(dump.find("\"story\":{\"storyId\":1,\"storyRunning\":"), std::string::npos);
  EXPECT_NE(dump.find("\"lineName\":[\"Lucy\""), std::string::npos);

  leaveAndComeBack(10);
  EXPECT_EQ(pl().storyParts[1], 0) << "a scene cut short is not marked";
  EXPECT_EQ(storyRunning, 0);
  EXPECT_FALSE(storyPicturesDecoded());
  waitForScene(1);

  waitForText();
  closeScene();
  EXPECT_EQ(pl().storyParts[1], 1);
  frames(1);
  EXPECT_TRUE(storySceneIs(2)) << "the lesson follows at once";
}

TEST_F(Story, TheLaterSceneOfTwoFinishedStagesPlaysFirstThenTheEarlierOne) {
  for (int n = 1; n <= 3; n++) pl().storyParts[n] = 1;
  buildParts(1, 10);
  enterResort();
  waitForScene(6);
  waitForText();
  closeScene();
  frames(1);
  EXPECT_TRUE(storySceneIs(5));
  EXPECT_EQ(pl().storyParts[6], 1);
  EXPECT_EQ(pl().storyParts[5], 0);
}

// A scene that falls due while the map is open waits for the map to close, or it would play unseen
// beneath the map's pages.
TEST_F(Story, ASceneThatFallsDueWhileTheMapIsOpenWaitsForItToClose) {
  for (int n = 1; n <= 3; n++) pl().storyParts[n] = 1;
  buildParts(1, 10);
  enterResort();
  frames(70);  // the bar has nearly risen; a scene is due from frame 100
  const ButtonBarSlot map = buttonBarSlot(BAR_MAP);
  clickAt(map.x, map.y);
  ASSERT_EQ(popupId, POPUP_MAP);
  frames(200);
  EXPECT_EQ(storyRunning, 0) << "a scene started under the map";
  pf::injectKey(pf::KEY_ESCAPE, true);
  frames(1);
  pf::injectKey(pf::KEY_ESCAPE, false);
  for (int f = 0; f < 100 && popupId != 0; f++) frames(1);
  ASSERT_EQ(popupId, 0);
  waitForScene(6, 50);
}

// ---------------------------------------------------------------------------------------------------
// Lines
// ---------------------------------------------------------------------------------------------------

TEST_F(Story, ALineStaysTwiceItsLengthPlus100FramesAndNextEndsIt10FramesLater) {
  inststory(1);
  ASSERT_GE(storyLineCount, 3);
  EXPECT_EQ(storyLineTag(1, storyLineCount + 1), "endstorypart-");
  for (int i = 1; i <= storyLineCount; i++) {
    EXPECT_EQ(lineText[i], storyText(1, i));
    EXPECT_EQ(lineDuration[i], 2 * int(lineText[i].size()) + 100) << "line " << i;
  }
  EXPECT_EQ(lineSpeaker[storyLineCount + 1], lineSpeaker[storyLineCount]) << "the end line keeps the speaker";

  // The panel rises for 100 frames, the text panel fades in for 10, then line 1 runs its time.
  frames(110 + lineDuration[1] - 1);
  EXPECT_EQ(storyLine, 1);
  frames(1);
  EXPECT_EQ(storyLine, 2);

  frames(20);
  ASSERT_GT(lineDuration[2], 60);
  moveTo(nextX(), buttonY());
  pf::injectMouseButton(1, true);
  int waited = 0;
  while (storyLine == 2 && waited < 100) frames(1), waited++, pf::injectMouseButton(1, false);
  EXPECT_EQ(waited, 10) << "the skipped line fades out over its last 10 frames";
  EXPECT_EQ(storyLineFrames, 0);
}

TEST_F(Story, ScenesWithoutAnEndLineOrOutsideTheTextsCannotRunOffTheirTables) {
  for (int n = 1; n <= 8; n++) pl().storyParts[n] = 1;
  inststory(0);
  inststory(STORY_LAST_SECTION + 1);
  EXPECT_EQ(storyRunning, 0) << "no such scene";
  inststory(STORY_LAST_SECTION);  // an empty section: no end line before the table runs out
  EXPECT_EQ(storyLineCount, STORY_MAX_LINES - 1);
  storyLine = STORY_MAX_LINES + 5;  // whatever the state says, drawing stays inside the tables
  frames(400);
  EXPECT_EQ(storyRunning, 0);
  EXPECT_EQ(pl().storyParts[STORY_LAST_SECTION], 1);
}

// ---------------------------------------------------------------------------------------------------
// The two lessons
// ---------------------------------------------------------------------------------------------------

TEST_F(Story, SceneTwoGivesTheMoneyOnceWaitsForThePurchaseAndEndsWithIt) {
  pl().storyParts[1] = 1;
  enterResort();
  waitForScene(2);
  waitForText();
  std::vector<uint32_t> dark, darkLast, lit;
  int w = 0, h = 0;
  skipTo(3);
  EXPECT_EQ(pl().money, STORY_TUTORIAL_MONEY);
  // The pointing line holds for as long as the player takes: neither time nor Next ends it (a quick
  // row of Next clicks once ran past it and left the player with no idea where to go).
  pf::setDrawingEnabled(false);
  frames(STORY_WAIT_FRAMES + 100);
  pf::setDrawingEnabled(true);
  clickNext();
  frames(30);
  EXPECT_EQ(storyLine, 3) << "the line waits for the player";
  EXPECT_GE(buildBarX, -2) << "the build bar shows during the lesson";
  // Nor does a pause after a lost focus run the lines on.
  const int shownFor = storyLineFrames;
  pausedByFocusLoss = 1;
  frames(50);
  EXPECT_EQ(storyLineFrames, shownFor);
  pausedByFocusLoss = -1;

  // The spotlight darkens the landscape; the build bar stays bright above it.
  auto at = [&](const std::vector<uint32_t>& px, int x, int y) {
    uint32_t c = px[size_t(y) * size_t(w) + size_t(x)];
    return int((c >> 16) & 255) + int((c >> 8) & 255) + int(c & 255);
  };
  mainLoopIteration();
  ASSERT_TRUE(pf::readCanvas(dark, w, h));

  // Opening the first part's shop moves the lesson on; a shop left without buying brings the
  // spotlight back on the slot, and the last line waits for the purchase: only buying helps.
  waitForBar();
  clickAt(slotX(1), slotY());
  ASSERT_EQ(popupId, POPUP_SHOP);
  frames(POPUP_FADE_FRAMES + 12);
  EXPECT_EQ(storyLine, 4);
  clickAt(float(screenCenterX - 180), shopButtonY());  // Back
  for (int f = 0; f < 1000 && storyLine < storyLineCount; f++) frames(1);
  ASSERT_EQ(storyLine, storyLineCount);
  clickClose();
  clickNext();
  frames(20);
  EXPECT_EQ(storyClosing, 0);
  EXPECT_EQ(storyLine, storyLineCount);
  mainLoopIteration();
  ASSERT_TRUE(pf::readCanvas(darkLast, w, h));

  // Leaving abandons the lesson; it starts again and the money is not given twice.
  leaveAndComeBack(10);
  EXPECT_EQ(pl().storyParts[2], 0);
  waitForScene(2);
  waitForText();
  skipTo(3);
  EXPECT_EQ(pl().money, STORY_TUTORIAL_MONEY);

  // The purchase takes the scene to its last line, which ends 10 frames later.
  waitForBar();
  clickAt(slotX(1), slotY());
  ASSERT_EQ(popupId, POPUP_SHOP);
  frames(POPUP_FADE_FRAMES);
  clickAt(buyX(), shopButtonY());
  EXPECT_EQ(pl().money, STORY_TUTORIAL_MONEY - offerPrice(1, 1));
  EXPECT_EQ(storyLine, storyLineCount);
  frames(8);
  EXPECT_EQ(storyClosing, 0);
  frames(1);
  EXPECT_GT(storyClosing, 0) << "the last line ends on the 10th frame after the purchase";
  frames(STORY_CLOSING_FRAMES);
  EXPECT_EQ(pl().storyParts[2], 1);
  EXPECT_EQ(pl().money, STORY_TUTORIAL_MONEY - offerPrice(1, 1)) << "no more money once the part is bought";
  waitForScene(3);
  EXPECT_GE(pl().buildingParts[partList[1]], 70);
  // Without the lesson the landscape is bright again: the spotlight had darkened it, and did again
  // on the last line after the shop was left without buying.
  mainLoopIteration();
  ASSERT_TRUE(pf::readCanvas(lit, w, h));
  EXPECT_LT(at(dark, 1700, 150) * 2, at(lit, 1700, 150)) << "the sky far from the bar";
  EXPECT_GT(at(dark, 150, 1000), 300) << "the first slot stays bright in the spotlight";
  EXPECT_LT(at(darkLast, 1700, 150) * 2, at(lit, 1700, 150)) << "the spotlight on the slot again";
}

TEST_F(Story, TheLessonClosedEarlyLeavesThePlayerEnoughForTheFirstPartAndTakesNothing) {
  const struct {
    int money, after;
  } cases[] = {{0, STORY_TUTORIAL_MONEY}, {99, STORY_TUTORIAL_MONEY}, {250, 250}};
  pl().storyParts[1] = 1;
  for (const auto& c : cases) {
    pl().storyParts[2] = 0;
    pl().money = c.money;
    enterResort();
    waitForScene(2);
    waitForText();
    closeScene();
    EXPECT_EQ(pl().money, c.after) << "with " << c.money;
    EXPECT_EQ(pl().storyParts[2], 1);
  }
}

TEST_F(Story, ALessonReplayedAfterTheFirstPartWasBoughtCanBeClosedOnItsLastLine) {
  pl().storyParts[1] = 1;
  pl().buildingParts[partList[1]] = PART_VALUE_LAST;
  enterResort();
  waitForScene(2);
  waitForText();
  skipTo(storyLineCount);
  closeScene();
  EXPECT_EQ(pl().storyParts[2], 1);
  EXPECT_EQ(pl().money, 0) << "no money for a part already bought";
}

TEST_F(Story, SceneThreeWaitsOnThePlayButtonWhichTheBarShowsAndPlayingMarksIt) {
  pl().storyParts[1] = pl().storyParts[2] = 1;
  pl().buildingParts[partList[1]] = PART_VALUE_LAST;
  enterResort();
  waitForScene(3);
  waitForText();
  // "Ta-da!" stands below the Welcome Hut it celebrates, the button bar out of its way.
  EXPECT_GT(panelY - 200, float(partY[1] + 100)) << "the text panel's top is below the hut";
  EXPECT_GT(buttonBarY, float(screenHeight)) << "the bar waits for the line that points at it";
  skipTo(2);
  frames(300);
  EXPECT_EQ(storyLine, 2);
  EXPECT_LE(buttonBarY, float(screenHeight - 59)) << "the button bar shows during the lesson";
  EXPECT_LT(buildBarX, -1000) << "the build bar does not";
  const ButtonBarSlot play = buttonBarSlot(BAR_PLAY);
  clickAt(play.x, play.y);
  EXPECT_EQ(nextScreen, SCREEN_LEVEL);
  EXPECT_EQ(pl().storyParts[3], 1);
}

}  // namespace
