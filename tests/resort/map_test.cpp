// The adventure map inside the real game headless: the resort screen runs through the main loop, the
// map opens from the resort's own button, and every choice arrives as a click through the window.

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "level/level.h"
#include "level/save.h"
#include "match3/board.h"
#include "player/levels.h"
#include "resort/map.h"
#include "resort/resort_world.h"
#include "timemgmt/timemgmt.h"

namespace {

// Fixture for the map tests. One headless game is shared by the whole suite, each test gets a
// fresh builder profile placed on the resort screen, and the helpers turn map nodes and the
// pager's buttons into canvas coordinates so that every choice reaches the game as a click.
class Map : public Resort {
 public:
  // Runs once for the suite, so every test shares one game and its globals; SetUp asserts on
  // started, so each test stops at once if the game failed to start.
  static void SetUpTestSuite() { started = support::startHeadlessGame("map", 9); }

  void SetUp() override {
    ASSERT_TRUE(started);
    // The profile fields are set before enterResort, so the resort sees these values on its first
    // frame.
    PlayerProfile& p = startBuilder("Traveller");
    p.difficulty = 2;
    p.levelOpen[1] = 0;                    // the map opens level 1 on the first visit
    p.buildingParts[1] = PART_VALUE_LAST;  // the first part stands, so level 1 may start
    enterResort();
    frames(40);  // the screen fade and the button bar come in
  }

  // Press and release land on separate frames, so the game sees one frame with the key down and
  // then one with it up; a key held over several frames is exercised separately with F4.
  void pressKey(int code) {
    pf::injectKey(code, true);
    frames(1);
    pf::injectKey(code, false);
    frames(1);
  }

  // Opens the map from the resort's button bar and lets the pages and the pager glide into place.
  void openMap() {
    // Clears any popup left by an earlier step, so the popupId check below reflects only the map
    // button's effect.
    resetPopups();
    // Waits at most 200 frames for the button bar to rise to screenHeight - 59 or higher; a click
    // before that could miss the button. If the bar never arrives, the loop gives up and the
    // ASSERT below reports the failure.
    for (int f = 0; f < 200 && buttonBarY > float(screenHeight - 59); f++) frames(1);
    const ButtonBarSlot map = buttonBarSlot(BAR_MAP);
    clickAt(map.x, map.y);
    ASSERT_EQ(popupId, POPUP_MAP) << "the resort's map button opens the map";
    // The page and pager position checks that follow rely on this wait having let both come to
    // rest.
    frames(80);
  }
  // The node's map x plus the page scroll plus half of the canvas width beyond 1440, truncated to
  // whole pixels. For example, node 1 on page 1 has scroll 0, giving 266 on a 1440 canvas and 266
  // + 480 / 2 = 506 on a 1920 one.
  float nodeScreenX(int n) const { return std::trunc(mapScrollX + nodeX[n] + float(wideExtra / 2)); }
  // Only x is shifted: nodeY is used as it stands, because the pages scroll sideways.
  void clickNode(int n) { clickAt(nodeScreenX(n), nodeY[n]); }
  // The close and play buttons sit 580 px either side of the canvas centre, and callers click them
  // on the pager's row.
  float closeX() const { return float(screenCenterX - 580); }
  float playX() const { return float(screenCenterX + 580); }
};

// ---------------------------------------------------------------------------------------------------
// Opening, pages and geometry
// ---------------------------------------------------------------------------------------------------

TEST_F(Map, OpensOnThePageOfTheFrontierLevelAndOpensLevelOneOnTheFirstVisit) {
  struct Case {
    int nextLevel, page;
  };
  // Frontier levels on both sides of the 12-level page boundaries (12/13, 48/49, 84/85). The value
  // 97, past the 96 nodes, still opens on the last page, 8.
  for (Case c : {Case{1, 1}, Case{12, 1}, Case{13, 2}, Case{48, 4}, Case{49, 5}, Case{84, 7}, Case{85, 8},
                 Case{97, 8}}) {
    pl().nextLevel = c.nextLevel;
    openMap();
    EXPECT_EQ(mapPage, c.page) << "nextLevel " << c.nextLevel;
    // The start page p scrolls to 1920 - 1920 * p: page 1 gives 0 and page 8 gives -13440.
    EXPECT_NEAR(mapScrollX, float(1920 - 1920 * c.page), 1) << "the pages glided to the start page";
    EXPECT_NEAR(pagerY, float(screenHeight - 100), 1);
  }
  // SetUp set this to 0. Checked after the loop, which opened the map eight times, because only a
  // first visit opens level 1.
  EXPECT_EQ(pl().levelOpen[1], 100) << "level 1 opens on the first visit";
  // Node 96 is placed and node 97 is not, so the map ends at level 96.
  EXPECT_EQ(nodePlaced[96], 1);
  EXPECT_EQ(nodePlaced[97], 0) << "the map shows 96 levels";
  EXPECT_EQ(pl().saveMark, 2) << "the map button saves the player";

  // The state dump is JSON; mapPage 8 is left over from the last case, frontier 97.
  std::string dump = dumpGameState();
  EXPECT_NE(dump.find("\"map\":{\"mapFrames\":"), std::string::npos);
  EXPECT_NE(dump.find("\"mapPage\":8"), std::string::npos);
}

TEST_F(Map, ArrowsAndPageButtonsTurnThePagesAndStopAtTheEnds) {
  openMap();
  const float cx = float(screenCenterX);
  // The arrows sit 350 px either side of the centre on the pager row; page 1 has no previous page.
  clickAt(cx - 350, pagerY);
  EXPECT_EQ(mapPage, 1) << "no page before the first";
  clickAt(cx + 350, pagerY);
  EXPECT_EQ(mapPage, 2);
  // Page buttons are 60 px apart and page k sits at cx + 60k - 270, so page 8 is at cx + 210.
  clickAt(cx + 60 * 8 - 270, pagerY);
  EXPECT_EQ(mapPage, 8);
  clickAt(cx + 350, pagerY);
  EXPECT_EQ(mapPage, 8) << "no page after the last";
  clickAt(cx - 350, pagerY);
  EXPECT_EQ(mapPage, 7);
  // After 150 frames page 7 rests at 1920 - 1920 * 7 = -11520, which is -6 * 1920.
  frames(150);
  EXPECT_NEAR(mapScrollX, -6 * 1920.0f, 1);
}

// The campaign's last level announces itself on the map: its node sits on a big gold star whose
// points reach out past the node, under a label; no other node has them.
TEST_F(Map, TheLastLevelIsAnnouncedAsTheFinale) {
  openMap();
  // Jumps straight to page 8, where level 96 stands, and lets the scroll settle.
  clickAt(float(screenCenterX + 60 * 8 - 270), pagerY);
  frames(150);
  mainLoopIteration();  // one painted frame
  // The screenshot is saved only when PALMORA_SHOTS names a directory.
  if (const char* dir = std::getenv("PALMORA_SHOTS")) pf::saveCanvasPng(std::string(dir) + "/map-finale.png");
  std::vector<uint32_t> px;
  int w = 0, h = 0;
  // readCanvas fills px row by row, w pixels to a row, with red in bits 16 to 23, green in 8 to 15
  // and blue in 0 to 7.
  ASSERT_TRUE(pf::readCanvas(px, w, h));
  // Gold pixels in the band above a node (below the lock of the node above it), where the finale's
  // star points up and its label stands.
  auto goldAbove = [&](int n) {
    int gold = 0;
    // The band runs from 130 to 40 px above the node centre and 80 px to either side of it.
    const int x0 = int(nodeScreenX(n)), y0 = int(nodeY[n]);
    for (int y = y0 - 130; y < y0 - 40; y++)
      for (int x = x0 - 80; x < x0 + 80; x++) {
        // Pixels outside the canvas are skipped, so nodes near an edge do not index past the
        // buffer.
        if (x < 0 || y < 0 || x >= w || y >= h) continue;
        uint32_t p = px[size_t(y) * size_t(w) + size_t(x)];
        int r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
        // Bright red, fairly high green and low blue count as gold; the comparison adds 0 or 1.
        gold += r > 200 && g > 150 && b < 110;
      }
    return gold;
  };
  ASSERT_TRUE(levelIsFinale(96));
  EXPECT_GT(goldAbove(96), 150) << "the finale's star above level 96";
  // The thresholds leave a wide gap, over 150 for level 96 and under 30 for the others, so stray
  // warm pixels do not decide the outcome.
  for (int n : {85, 90, 95}) EXPECT_LT(goldAbove(n), 30) << "no badge above level " << n;

  // The word in the map's light ink right of the node, where neither the road nor the pennant
  // standing on the node reaches.
  auto inkRightOf = [&](int n) {
    int ink = 0;
    const int x0 = int(nodeScreenX(n)), y0 = int(nodeY[n]);
    for (int y = y0 - 50; y < y0 + 10; y++)
      for (int x = x0 + 100; x < x0 + 280; x++) {
        if (x < 0 || y < 0 || x >= w || y >= h) continue;
        uint32_t p = px[size_t(y) * size_t(w) + size_t(x)];
        int r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
        // A narrow colour window picks out the label's ink and leaves the gold star and the road
        // uncounted.
        ink += r > 245 && g > 190 && g < 218 && b > 108 && b < 145;
      }
    return ink;
  };
  // Kept as the reference for the second painting, which has the pennant on node 96.
  const int label = inkRightOf(96);
  EXPECT_GT(label, 200) << "the word Finale beside level 96";
  EXPECT_LT(inkRightOf(95), 30) << "no word beside level 95";
  // Drops the map without its closing fade, so openMap below starts it afresh with the new profile
  // values.
  popupId = 0;
  pl().nextLevel = 96;
  // Every level open with frontier 96 puts the pennant on node 96, beside the label.
  for (int l = 1; l <= 96; l++) pl().levelOpen[l] = 100;
  openMap();
  ASSERT_EQ(mapPage, 8);
  frames(150);
  mainLoopIteration();
  ASSERT_TRUE(pf::readCanvas(px, w, h));
  // At least nine tenths of the earlier ink count must remain; for example, 300 label pixels allow
  // the count to drop to 270.
  EXPECT_GE(inkRightOf(96), label * 9 / 10) << "the pennant on the last level leaves the word whole";
}

TEST_F(Map, NodeColumnsAreCentredOnTheWideAndTheNarrowCanvas) {
  struct Case {
    int width;
    float columns[4];
  };
  // Width and centre are globals shared by the suite; they are restored at the end so later tests
  // see the real canvas.
  const int savedWidth = screenWidth, savedCenter = screenCenterX;
  for (Case c : {Case{1920, {506, 806, 1106, 1406}}, Case{1440, {266, 566, 866, 1166}}}) {
    screenWidth = c.width;
    screenCenterX = c.width / 2;
    // One frame lets the game recompute wideExtra from the new width.
    frames(1);
    ASSERT_EQ(wideExtra, c.width - 1440);
    openMap();
    for (int l = 1; l <= 4; l++) {
      // Columns are 300 px apart. The 1920 columns lie 240 px (wideExtra / 2) right of the 1440
      // ones.
      EXPECT_EQ(nodeScreenX(l), c.columns[l - 1]) << "width " << c.width << " column " << l;
      // Nodes 9 to 12 share columns with nodes 1 to 4.
      EXPECT_EQ(nodeScreenX(8 + l), c.columns[l - 1]) << "the third row lines up";
    }
    // A click on the last column's locked node finds that node.
    clickNode(4);
    // lockShake[4] above 0 shows the click hit node 4 and not empty map.
    EXPECT_GT(lockShake[4], 0) << "width " << c.width;
  }
  screenWidth = savedWidth;
  screenCenterX = savedCenter;
  frames(1);
}

// ---------------------------------------------------------------------------------------------------
// Locks and the developer unlock
// ---------------------------------------------------------------------------------------------------

TEST_F(Map, ALockedNodeShakesAndASecondClickStartsTheShakeOver) {
  openMap();
  // Only level 1 is open, so node 5 is locked.
  clickNode(5);
  EXPECT_EQ(popupId, POPUP_MAP) << "a locked level starts nothing";
  // fadeState stays 1: no screen change has begun.
  EXPECT_EQ(fadeState, 1);
  EXPECT_EQ(lockShake[5], 3) << "set to 1 by the press, swinging on it and on the release frame";
  frames(30);
  // The counter rises by one each frame: 3 + 30 = 33.
  EXPECT_EQ(lockShake[5], 33);
  clickNode(5);
  EXPECT_EQ(lockShake[5], 3) << "the second click starts the swing over";
  // The counter climbs to LOCK_SHAKE_FRAMES and drops to 0 on the frame after.
  frames(LOCK_SHAKE_FRAMES - 3);
  EXPECT_EQ(lockShake[5], LOCK_SHAKE_FRAMES);
  frames(1);
  EXPECT_EQ(lockShake[5], 0) << "the lock rests again after 120 frames";
  // Shaking one lock leaves its neighbour at rest.
  EXPECT_EQ(lockShake[6], 0);
}

TEST_F(Map, TheDeveloperKeyOpensTheNextLevelWithThreeStarsBehindIt) {
  for (int n = 1; n <= 6; n++) pl().levelOpen[n] = 100;
  pl().nextLevel = 6;
  openMap();
  // The key code the game reads as F4 in debug mode.
  constexpr int KEY_F4 = 115;
  debugMode = 1;
  // The key is held for five frames before release, so the frontier advancing by exactly one shows
  // the action fires once per press.
  pf::injectKey(KEY_F4, true);
  frames(5);
  pf::injectKey(KEY_F4, false);
  frames(1);
  EXPECT_EQ(pl().nextLevel, 7) << "a held key opens one level only";
  // The new level is marked with 1, not 100, and the level left behind gets three stars.
  EXPECT_EQ(pl().levelOpen[7], 1);
  EXPECT_EQ(pl().levelStars[6], 3);
  debugMode = 0;
  pressKey(KEY_F4);
  EXPECT_EQ(pl().nextLevel, 7) << "outside debug mode F4 does nothing";
}

// ---------------------------------------------------------------------------------------------------
// Choosing a level
// ---------------------------------------------------------------------------------------------------

TEST_F(Map, AnOpenLevelStartsThroughGoToAndALevelStartClosesTheMap) {
  for (int n = 1; n <= 3; n++) pl().levelOpen[n] = n == 1 ? 100 : 1;  // both values count as open
  pl().nextLevel = 3;
  openMap();
  clickNode(2);
  // A click on an open node sets the level, the current level and the next screen on that same
  // frame; the 40 frames after it let the screen fade finish.
  EXPECT_EQ(playLevel, 2);
  EXPECT_EQ(pl().currentLevel, 2);
  EXPECT_EQ(nextScreen, SCREEN_LEVEL);
  frames(40);
  EXPECT_EQ(topScreen, SCREEN_LEVEL);
  EXPECT_EQ(levelNumber, 2);
  // popupFade at 0 shows the map did not carry over into the level.
  EXPECT_EQ(popupFade, 0) << "level start clears the map";
}

TEST_F(Map, AZombieLevelChosenOnTheMapStartsItsField) {
  int zombies = 0;
  // Looks for the first time-management level among the map's levels; zombies stays 0 if none
  // exists, which the ASSERT reports.
  for (int n = 1; n <= MAP_LEVELS && !zombies; n++)
    if (levelModeOf(n) == MODE_TIME_MANAGEMENT) zombies = n;
  ASSERT_GT(zombies, 0) << "the catalogue holds a zombie level on the map";
  for (int n = 1; n <= zombies; n++) pl().levelOpen[n] = 100;
  pl().nextLevel = zombies;
  // A saved, unfinished match-three level 1. Choosing another level clears levelSaved.
  pl().currentLevel = 1;
  pl().levelSaved = 1;  // an unfinished match-three level is given up for it
  openMap();
  // The map opens on the page of the frontier, which here is the zombie level.
  ASSERT_EQ(mapPage, mapStartPage(zombies));
  clickNode(zombies);
  EXPECT_EQ(pl().levelSaved, 0);
  frames(60);
  ASSERT_EQ(topScreen, SCREEN_LEVEL);
  EXPECT_EQ(levelNumber, zombies);
  // Both counters above 0 show the time-management field was set up and is running.
  EXPECT_GT(tmFrames, 0) << "the time-management field runs";
  EXPECT_GT(tmSlotCount, 0);
}

TEST_F(Map, TheSavedUnfinishedLevelResumesOnlyWhenItIsChosenAgain) {
  for (int n = 1; n <= 3; n++) pl().levelOpen[n] = 100;
  pl().nextLevel = 3;
  openMap();
  clickNode(2);
  frames(80);
  ASSERT_EQ(topScreen, SCREEN_LEVEL);
  ASSERT_EQ(levelNumber, 2);
  // Board slots are indexed from 1, so the array has one extra element.
  int kinds[SNAPSHOT_SLOTS + 1];
  for (int i = 1; i <= SNAPSHOT_SLOTS; i++) kinds[i] = boardPieces[i].kind;

  struct Case {
    int chosen;
    bool resumes;
  };
  // The order matters: the resume case runs first, while the saved board is still the one recorded
  // in kinds; the second case then throws it away.
  for (Case c : {Case{2, true}, Case{1, false}}) {
    // Leaving through the level's menu saves the unfinished board.
    saveCurrentPlayer();
    ASSERT_EQ(pl().levelSaved, 1);
    requestScreen(SCREEN_RESORT);
    frames(40);
    ASSERT_EQ(topScreen, SCREEN_RESORT);
    openMap();
    EXPECT_EQ(pl().levelSaved, 1) << "opening the map keeps the unfinished level for this run";
    clickNode(c.chosen);
    EXPECT_EQ(pl().levelSaved, c.resumes ? 1 : 0) << "level " << c.chosen;
    frames(60);
    ASSERT_EQ(topScreen, SCREEN_LEVEL);
    int same = 0;
    // A fresh board could match some slots by chance, so only a full match counts as a resume.
    for (int i = 1; i <= SNAPSHOT_SLOTS; i++) same += boardPieces[i].kind == kinds[i];
    if (c.resumes) {
      EXPECT_EQ(same, SNAPSHOT_SLOTS) << "the board is the one left behind";
    } else {
      EXPECT_LT(same, SNAPSHOT_SLOTS) << "another level starts afresh";
    }
  }
}

TEST_F(Map, ThePlayButtonStartsTheFrontierAndOnlyClosesTheMapWhenTheGameIsComplete) {
  for (int n = 1; n <= 5; n++) pl().levelOpen[n] = 100;
  pl().nextLevel = 5;
  // Level 2 is saved unfinished while the frontier is 5.
  pl().currentLevel = 2;
  pl().levelSaved = 1;
  openMap();
  // The play button is always the frontier level, whatever is saved.
  clickAt(playX(), pagerY);
  EXPECT_EQ(nextScreen, SCREEN_LEVEL);
  EXPECT_EQ(playLevel, 5);
  EXPECT_EQ(pl().currentLevel, 5);
  EXPECT_EQ(pl().levelSaved, 0) << "a newer level gives up the unfinished one";
  frames(40);
  ASSERT_EQ(topScreen, SCREEN_LEVEL);

  requestScreen(SCREEN_RESORT);
  frames(40);
  // A frontier past level 96 means the game is complete.
  pl().nextLevel = 97;
  openMap();
  EXPECT_EQ(mapPage, 8);
  clickAt(playX(), pagerY);
  // popupFadeDir 2 is the closing fade, the same value the close button sets.
  EXPECT_EQ(popupFadeDir, 2) << "the complete game's play button closes the map";
  frames(40);
  EXPECT_EQ(topScreen, SCREEN_RESORT);
  // fadeState stays 1 because no level starts.
  EXPECT_EQ(fadeState, 1);
  EXPECT_EQ(popupFade, 0);
}

TEST_F(Map, TheCloseButtonAndEscapeLeaveTheMapForTheResort) {
  openMap();
  clickAt(closeX(), pagerY);
  frames(20);
  EXPECT_EQ(popupFade, 0);
  openMap();
  pressKey(pf::KEY_ESCAPE);
  frames(20);
  EXPECT_EQ(popupFade, 0);
  EXPECT_EQ(topScreen, SCREEN_RESORT);
}

TEST_F(Map, AWonLevelComesBackWithItsStarsAndTheNextLevelOpen) {
  openMap();
  clickNode(1);
  frames(60);
  ASSERT_EQ(topScreen, SCREEN_LEVEL);
  ASSERT_EQ(levelNumber, 1);
  // Level 1 opens with the help book, which must be closed before the board can end the level.
  ASSERT_EQ(popupId, POPUP_HELP_BOOK) << "level 1 opens with the help book";
  pressKey(pf::KEY_ESCAPE);
  frames(20);
  ASSERT_EQ(popupFade, 0);
  // The board ends the level the way a game mode does; the end sequence and its buttons are real.
  starsEarned = 2;
  levelEndKind = 3;
  levelEndTimer = 1;
  // 760 frames let the end sequence run until its panel takes clicks; the button 300 px right of
  // centre on endPanelY leads back to the resort.
  frames(760);
  clickAt(float(screenCenterX + 300), endPanelY);
  frames(40);
  ASSERT_EQ(topScreen, SCREEN_RESORT) << "the win panel leads back to the resort";
  EXPECT_EQ(pl().nextLevel, 2);

  openMap();
  EXPECT_EQ(pl().levelStars[1], 2);
  EXPECT_GT(pl().levelOpen[2], 0);
  clickNode(3);
  // A click on node 3 still only shakes its lock.
  EXPECT_GT(lockShake[3], 0) << "level 3 is still locked";
  mainLoopIteration();  // one painted frame
  std::vector<uint32_t> pixels;
  int w = 0, h = 0;
  ASSERT_TRUE(pf::readCanvas(pixels, w, h));
  auto gold = [&](float x, float y) {
    uint32_t c = pixels[size_t(y) * size_t(w) + size_t(x)];
    int r = int((c >> 16) & 255), g = int((c >> 8) & 255), b = int(c & 255);
    return r > 180 && g > 120 && b < 120;
  };
  // The three star slots sit 70 px below the node centre, 45 px apart: left, middle and right.
  const float x = nodeScreenX(1), y = nodeY[1] + 70;
  EXPECT_TRUE(gold(x - 45, y));
  EXPECT_TRUE(gold(x, y));
  EXPECT_FALSE(gold(x + 45, y)) << "the third star stays empty";
  // A node that is open but has no stars shows no gold at the middle star's spot.
  EXPECT_FALSE(gold(nodeScreenX(2), y)) << "level 2 is open with no stars yet";
}

// ---------------------------------------------------------------------------------------------------
// The road and the pennant
// ---------------------------------------------------------------------------------------------------

TEST_F(Map, ThePennantStandsOnTheFrontierLevelsNode) {
  // 97 is past the last level, so the pennant is clamped to node 96.
  for (int next : {1, 13, 50, 96, 97}) {
    SCOPED_TRACE(next);
    pl().nextLevel = next;
    for (int l = 1; l <= std::min(next, 96); l++) pl().levelOpen[l] = 100;
    openMap();
    const int n = std::min(next, 96);
    EXPECT_EQ(mapMarkerLevel, n) << "a finished map keeps the pennant on its last level";
    EXPECT_EQ(markerWalkTo, 0) << "no win, no walk";
    // The pennant stands 26 px right of and 34 px above its node, in map coordinates without
    // scroll.
    EXPECT_EQ(markerX, nodeX[n] + 26);
    EXPECT_EQ(markerY, nodeY[n] - 34);
    EXPECT_NE(dumpGameState().find("\"mapMarkerLevel\":" + std::to_string(n) + ","), std::string::npos);
    // Screenshots only of the first and the last page.
    if (next == 1 || next == 96) {
      mainLoopIteration();  // one painted frame
      pf::saveCanvasPng(support::shotPath("map-page-" + std::to_string(mapPage) + ".png"));
    }
  }
}

TEST_F(Map, TheRoadJoinsEachNodeToTheNextWithoutCoveringANode) {
  openMap();
  // stones[n] counts the stones of the stretch from node n to node n + 1, so valid stretches run
  // from 1 to MAP_LEVELS - 1.
  std::vector<int> stones(MAP_LEVELS + 1, 0);
  for (int i = 0; i < pathStoneCount; i++) {
    int n = pathStoneSegment[i];
    ASSERT_GE(n, 1);
    ASSERT_LT(n, MAP_LEVELS);
    stones[n]++;
    for (int m = 1; m <= MAP_LEVELS; m++) {
      float dx = pathStoneX[i] - nodeX[m], dy = pathStoneY[i] - nodeY[m];
      // Every stone keeps at least 50 px from every node centre; distances are compared squared,
      // so no square root is taken.
      ASSERT_GE(dx * dx + dy * dy, 50.0f * 50.0f) << "a stone of stretch " << n << " on node " << m;
      // The box from 45 to 105 px below a node, within 70 px to either side, holds its stars; at
      // 70 px below and 45 px apart they fill it.
      ASSERT_FALSE(std::fabs(dx) < 70 && dy > 45 && dy < 105) << "a stone of stretch " << n << " on the stars of " << m;
    }
  }
  // Each stretch has at least three stones, so no two neighbouring nodes are left unjoined.
  for (int n = 1; n < MAP_LEVELS; n++) EXPECT_GE(stones[n], 3) << "stretch " << n << " to " << n + 1;
}

// A win that opens the next page: the pennant starts on the level won and walks over to the new one,
// and the pages follow it.
TEST_F(Map, AfterAWinThePennantWalksToTheNewLevelAndThePagesFollowIt) {
  PlayerProfile& p = pl();
  // The level starts directly through go_to, skipping the map, and must be match-three so that the
  // end sequence below fits.
  p.nextLevel = p.currentLevel = 24;
  for (int l = 1; l <= 24; l++) p.levelOpen[l] = 100;
  ASSERT_EQ(levelModeOf(24), MODE_MATCH3);
  playLevel = 24;
  go_to(24);
  frames(60);
  ASSERT_EQ(topScreen, SCREEN_LEVEL);
  ASSERT_EQ(popupId, 0);
  starsEarned = 2;  // the board ends the level the way a game mode does
  levelEndKind = 3;
  levelEndTimer = 1;
  frames(760);
  clickAt(float(screenCenterX + 300), endPanelY);
  frames(40);
  ASSERT_EQ(topScreen, SCREEN_RESORT);
  ASSERT_EQ(p.nextLevel, 25);
  // The resort moves the won level into mapWalkPending and clears levelOpenedByWin.
  EXPECT_EQ(mapWalkPending, 25) << "the resort hands the walk to the map";
  EXPECT_EQ(levelOpenedByWin, 0);

  resetPopups();
  for (int f = 0; f < 200 && buttonBarY > float(screenHeight - 59); f++) frames(1);
  // The map button is clicked on the bar's row: 1290 on a 1440 canvas, otherwise 400 px from the
  // right edge.
  clickAt(screenWidth == 1440 ? 1290.0f : float(screenWidth - 400), buttonBarY);
  ASSERT_EQ(popupId, POPUP_MAP);
  // Level 24 is on page 2, since (24 - 1) / 12 + 1 = 2, even though level 25 lies on page 3.
  EXPECT_EQ(mapPage, 2) << "the map opens where the pennant stands";
  EXPECT_EQ(mapMarkerLevel, 24);
  EXPECT_EQ(markerWalkTo, 25);
  // Runs up to one frame before the walk begins, counted from the map's own frame counter.
  frames(MARKER_WALK_FROM - mapFrames - 1);
  EXPECT_EQ(markerWalkFrames, 0) << "it waits for the pages to stand";
  float lastX = markerX;
  bool forward = true;
  // The pennant may not move back by more than 1 px on any frame of the walk.
  for (int f = 0; f < MARKER_PAGE_WALK_FRAMES - 1; f++) {
    frames(1);
    if (markerX < lastX - 1) forward = false;
    lastX = markerX;
  }
  EXPECT_TRUE(forward) << "the pennant walks on towards the new page";
  EXPECT_EQ(mapMarkerLevel, 24) << "still on the way";
  EXPECT_EQ(mapPage, 3) << "the pages follow it";
  frames(1);
  EXPECT_EQ(markerWalkTo, 0);
  EXPECT_EQ(mapMarkerLevel, 25) << "it arrives on the new level";
  EXPECT_EQ(markerX, nodeX[25] + 26);
  frames(60);
  // Page 3 rests at 1920 - 1920 * 3, that is -2 * 1920.
  EXPECT_NEAR(mapScrollX, -2 * 1920.0f, 2);

  // The walk is told once: the next opening shows the pennant standing.
  popupFadeDir = 2;
  frames(30);
  resetPopups();
  clickAt(screenWidth == 1440 ? 1290.0f : float(screenWidth - 400), buttonBarY);
  ASSERT_EQ(popupId, POPUP_MAP);
  // mapWalkPending was used up by the first opening, so no walk is replayed.
  EXPECT_EQ(markerWalkTo, 0);
  EXPECT_EQ(mapMarkerLevel, 25);
}

// ---------------------------------------------------------------------------------------------------
// Level 1 waits for the first resort part
// ---------------------------------------------------------------------------------------------------

TEST_F(Map, LevelOneWaitsForTheFirstPartFromTheMapAndFromTheResort) {
  // Part 1 is not even started, so level 1 may not begin.
  pl().buildingParts[1] = 0;
  openMap();
  clickNode(1);
  EXPECT_EQ(requiredBuilding, 1);
  EXPECT_EQ(popupId, POPUP_BUILDING_NOTICE) << "the notice replaces the map";
  EXPECT_EQ(fadeState, 1) << "no level starts";
  frames(20);
  bool pictureShown = false;  // the part it asks for, decoded only once the notice shows
  for (const pf::ImageMemory& m : pf::liveImageMemory()) pictureShown |= m.path == "data/build/building1-preview.png";
  EXPECT_TRUE(pictureShown);
  // The notice's button sits 150 px right of and 140 px below the centre.
  clickAt(float(screenCenterX + 150), float(screenCenterY + 140));
  frames(20);
  EXPECT_EQ(popupFade, 0) << "the notice's button closes it";

  openMap();
  clickAt(playX(), pagerY);
  EXPECT_EQ(popupId, POPUP_BUILDING_NOTICE) << "the map's play button checks too";
  frames(20);
  pressKey(pf::KEY_ESCAPE);
  frames(20);
  EXPECT_EQ(popupFade, 0) << "Escape closes the notice";

  // The resort's play button sits 170 px from the right edge on the bar row.
  clickAt(float(screenWidth - 170), buttonBarY);
  EXPECT_EQ(popupId, POPUP_BUILDING_NOTICE) << "the resort's play button checks too";
  EXPECT_EQ(fadeState, 1);
  resetPopups();

  struct Case {
    int level, part1, required;
  };
  // Part 1 one step short of PART_BUILT still requires it, PART_BUILT is enough, and level 2
  // requires nothing even with part 1 at 0.
  for (Case c : {Case{1, PART_BUILT - 1, 1}, Case{1, PART_BUILT, 0}, Case{2, 0, 0}}) {
    pl().buildingParts[1] = c.part1;
    checkRequiredBuilding(c.level);
    EXPECT_EQ(requiredBuilding, c.required) << "level " << c.level << ", part 1 at " << c.part1;
  }
  pl().buildingParts[1] = PART_BUILT;
  openMap();
  clickNode(1);
  EXPECT_EQ(requiredBuilding, 0);
  EXPECT_EQ(nextScreen, SCREEN_LEVEL);
}

}  // namespace
