// The game's whole road, walked by a bot from an empty user folder with nothing but the window's
// input, every click a tap whose press and release reach the game between two frames (as
// `xdotool click` and touchpads deliver them): the language chosen in the options, the menu's Play,
// the name entry straight on to the pace, the resort's three first scenes with the purchase of the
// first part, the adventure map, level 1 played to a win, and the map again with level 2 open. Once
// per language; nothing is painted except the looks at the map and the menu. Then the player switches
// to French on the main menu, and the simulator, started afresh on the same folder, speaks French.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "app/app.h"
#include "core/display.h"
#include "app/headless.h"
#include "core/settings.h"
#include "level/level.h"
#include "level/win.h"
#include "match3/board.h"
#include "platform/platform.h"
#include "player/levels.h"
#include "player/profile.h"
#include "present/texts.h"
#include "resort/resort.h"
#include "resort/story.h"
#include "support/game.h"
#include "support/level_bot.h"
#include "support/support.h"
#include "menus/menu.h"
#include "widgets/popup.h"

namespace {

using namespace levelbot;

class Road : public ::testing::TestWithParam<const char*> {
 protected:
  support::ScratchFolder user{"road"};
  std::vector<uint32_t> pixels;
  int canvasW = 0, canvasH = 0;

  void SetUp() override {
    ASSERT_FALSE(user.path.empty());
    ASSERT_TRUE(startHeadless(user.path, 11, true)) << levelCatalogueError;
    pf::setDrawingEnabled(false);
  }
  void TearDown() override { pf::setDrawingEnabled(true); }

  PlayerProfile& player() { return profiles[currentPlayer]; }

  void frames(int n) { runFrames(n); }
  template <typename Condition>
  bool waitFor(Condition done, int limit) { return support::framesUntil(done, limit); }
  void clickAt(float x, float y) {
    tapCanvas(x, y);
    frames(1);
  }
  // One frame painted and read back.
  void look() {
    pf::setDrawingEnabled(true);
    frames(1);
    pf::setDrawingEnabled(false);
    ASSERT_TRUE(pf::readCanvas(pixels, canvasW, canvasH));
  }
  uint32_t pixelAt(int x, int y) const { return pixels[size_t(y) * size_t(canvasW) + size_t(x)]; }

  // The options from the main menu: the language's box (English, Deutsch, Français in a row), then
  // the close cross.
  void pickLanguageInOptions(const std::string& code) {
    ASSERT_TRUE(waitFor([] { return topScreen == SCREEN_MENUS && menuFrames > 110 && popupFade == 0; }, 1500))
        << "no menu";
    clickAt(960, 730);
    ASSERT_TRUE(waitFor([] { return popupId == POPUP_OPTIONS && popupFade == POPUP_FADE_FRAMES; }, 60));
    const float boxX = code == "en" ? 640 : code == "de" ? 880 : 1120;
    clickAt(boxX + 40, float(screenCenterY + 245));
    EXPECT_EQ(languageInEffect(), code) << "switched at once";
    clickAt(float(screenCenterX + 370), float(screenCenterY - 350));
    ASSERT_TRUE(waitFor([] { return popupFade == 0; }, 60));
    // The menu's buttons glide back into place.
    ASSERT_TRUE(waitFor([] { return menuButtonY[2] < float(screenCenterY + 191); }, 200));
  }

  // The front door: Play asks a new player's name, and OK goes straight on to the pace, which leads
  // to the resort.
  void createPlayer() {
    ASSERT_TRUE(waitFor([] { return topScreen == SCREEN_MENUS && menuButtonY[1] < float(screenCenterY + 81); }, 1500))
        << "no menu";
    clickAt(960, 620);
    ASSERT_TRUE(waitFor([] { return popupId == POPUP_NEW_PLAYER && popupFade == POPUP_FADE_FRAMES; }, 60));
    pf::injectText("Road");
    frames(2);
    pf::injectKey(pf::KEY_ENTER, true);
    frames(1);
    pf::injectKey(pf::KEY_ENTER, false);
    ASSERT_TRUE(waitFor([] { return popupId != POPUP_NEW_PLAYER; }, 60));
    ASSERT_EQ(popupId, POPUP_DIFFICULTY) << "the name's OK leads straight on to the pace";
    clickAt(920, 800);  // Relaxed
    ASSERT_TRUE(waitFor([] { return topScreen == SCREEN_RESORT && fadeState == 1; }, 100));
    ASSERT_TRUE(validPlayerSlot(currentPlayer));
    EXPECT_EQ(player().name, "Road");
    EXPECT_EQ(player().difficulty, 2);
  }

  // Follows a scene: reads each line and clicks Next once the panel stands still, up to line
  // stopAt (0: to its end).
  void followScene(int scene, int stopAt = 0) {
    ASSERT_TRUE(waitFor([&] { return storySceneIs(scene); }, 400)) << "scene " << scene << " did not start";
    while (storySceneIs(scene) && (stopAt == 0 || storyLine < stopAt)) {
      ASSERT_TRUE(waitFor([] { return storyFrames > 10 && panelY - panelTargetY < 1; }, 300));
      int line = storyLine;
      clickAt(float(screenCenterX + 270), panelY + 220);
      ASSERT_TRUE(waitFor([&] { return storyLine != line; }, 30)) << "Next did not end line " << line;
      if (storyLine > storyLineCount) {
        ASSERT_TRUE(waitFor([&] { return !storySceneIs(scene); }, 60));
      }
    }
  }

  // The map from the resort's button bar, with its pages in place.
  void openMap() {
    ASSERT_TRUE(waitFor([] { return buttonBarY < float(screenHeight - 59) && popupFade == 0; }, 300));
    clickAt(float(screenWidth - 400), buttonBarY);
    ASSERT_EQ(popupId, POPUP_MAP);
    frames(60);
  }
  float mapNodeX(int column) const { return float(300 * column - 34 + wideExtra / 2); }
  static float mapNodeY(int row) { return float(280 * row - 70); }

  // Level 1 through the board's clicks: the help book's Close, then the longest line each turn.
  void winLevelOne() {
    ASSERT_TRUE(waitFor([] { return topScreen == SCREEN_LEVEL && popupId == POPUP_HELP_BOOK; }, 200))
        << "screen " << topScreen << " level frame " << levelFrame;
    ASSERT_EQ(levelNumber, 1);
    clickAt(float(screenCenterX), float(screenCenterY + 330));
    ASSERT_TRUE(waitFor([] { return popupId == 0 && levelFrame >= 160; }, 300));
    for (int turn = 0; turn < 60 && levelEndTimer == 0; turn++) {
      waitFor([] { return boardAtRest(); }, 400);
      frames(5);
      if (levelEndTimer != 0) break;
      Move m = bestMove(readBoard());
      ASSERT_GT(m.score, 0) << "no move on the board at turn " << turn;
      for (int slot : {m.fromSlot, m.toSlot})
        clickAt(float(boardPieces[slot].x + boardOffsetX), float(boardPieces[slot].y));
      frames(30);
    }
    ASSERT_EQ(levelEndKind, 3) << "level 1 was not won";
    ASSERT_TRUE(waitFor([] { return levelEndTimer >= 720 && endPanelY <= screenCenterY + 301; }, 1000));
    clickAt(float(screenCenterX + 300), endPanelY);  // Continue
    ASSERT_TRUE(waitFor([] { return topScreen == SCREEN_RESORT && fadeState == 1; }, 100));
  }
};

TEST_P(Road, ANewPlayerLearnsToBuildWinsLevelOneAndFindsLevelTwoOpenOnTheMap) {
  const std::string language = pf::lower(GetParam());
  pickLanguageInOptions(language);
  EXPECT_EQ(menuText(12, 6), GetParam() == std::string("EN") ? "Play" : GetParam() == std::string("DE") ? "Spielen" : "Jouer");
  createPlayer();

  // The welcome, then the lesson: the first slot of the build bar, its shop and Buy.
  followScene(1);
  EXPECT_EQ(player().storyParts[1], 1);
  followScene(2, 3);
  ASSERT_EQ(storyLine, 3);
  EXPECT_EQ(player().money, 100) << "the lesson's money";
  ASSERT_TRUE(waitFor([] { return buildBarX > -2; }, 200));
  clickAt(buildBarX + 150, float(screenHeight - 80));
  ASSERT_EQ(popupId, POPUP_SHOP);
  frames(POPUP_FADE_FRAMES);
  clickAt(float(screenCenterX + 180), float(screenCenterY + 240));  // Buy
  EXPECT_EQ(player().money, 0);
  EXPECT_GT(player().buildingParts[1], 0);
  ASSERT_TRUE(waitFor([] { return !storySceneIs(2); }, 100));
  EXPECT_EQ(player().storyParts[2], 1);

  // The Welcome Hut stands; the next lesson points at Play. A look at the map first: level 1 open,
  // level 2 locked.
  followScene(3, 2);
  ASSERT_TRUE(waitFor([&] { return player().buildingParts[1] >= PART_BUILT; }, 100));
  openMap();
  look();
  const uint32_t firstStarBefore = pixelAt(int(mapNodeX(1)) - 45, int(mapNodeY(1)) + 70);
  EXPECT_EQ(player().levelOpen[2], 0);
  clickAt(float(screenCenterX - 580), float(screenHeight - 100));  // the map's close button
  ASSERT_TRUE(waitFor([] { return popupId == 0; }, 60));
  ASSERT_TRUE(storySceneIs(3));
  ASSERT_TRUE(waitFor([] { return buttonBarY < float(screenHeight - 59); }, 300));
  clickAt(float(screenWidth - 170), buttonBarY);  // Play, as the lesson says
  EXPECT_EQ(player().storyParts[3], 1);

  winLevelOne();
  const int stars = player().levelStars[1];
  EXPECT_GE(stars, 1);
  EXPECT_EQ(player().nextLevel, 2);

  // Back at the resort no lesson repeats; the map shows level 1's stars and level 2 opens a level.
  openMap();
  EXPECT_EQ(storyRunning, 0);
  look();
  EXPECT_NE(pixelAt(int(mapNodeX(1)) - 45, int(mapNodeY(1)) + 70), firstStarBefore) << "level 1's first star is gold";
  clickAt(mapNodeX(2), mapNodeY(1));
  EXPECT_EQ(nextScreen, SCREEN_LEVEL);
  EXPECT_EQ(playLevel, 2);
  std::printf("road (%s): %d stars on level 1, %d pearls, frame %d\n", GetParam(), stars, player().money, frameCounter);
  if (language == "fr") return;

  // Level 2 reached: Escape, the pause menu's Main menu, and the options switch to French. The Play
  // button's caption on the menu changes at once.
  ASSERT_TRUE(waitFor([] { return topScreen == SCREEN_LEVEL && fadeState == 1 && fadeLevel == 255; }, 100));
  if (popupId != 0) {
    clickAt(float(screenCenterX), float(screenCenterY + 330));  // the help book's Close
    ASSERT_TRUE(waitFor([] { return popupId == 0; }, 60));
  }
  pf::injectKey(pf::KEY_ESCAPE, true);
  frames(1);
  pf::injectKey(pf::KEY_ESCAPE, false);
  ASSERT_TRUE(waitFor([] { return popupId == POPUP_LEVEL_MENU && popupFade == POPUP_FADE_FRAMES; }, 60));
  clickAt(float(screenCenterX - 140), float(screenCenterY + 160));  // Main menu
  ASSERT_TRUE(waitFor([] { return topScreen == SCREEN_MENUS && menuFrames > 110; }, 200));
  look();
  std::vector<uint32_t> caption;
  for (int x = 860; x < 1060; x += 2) caption.push_back(pixelAt(x, 612));
  pickLanguageInOptions("fr");
  look();
  int changed = 0;
  for (size_t i = 0; i < caption.size(); i++) changed += pixelAt(860 + 2 * int(i), 612) != caption[i];
  EXPECT_GT(changed, 10) << "Play's caption reads Jouer";
  EXPECT_EQ(menuText(12, 6), "Jouer");

  // A new start of the game on the same player folder (the simulator, as a player starts the game
  // again) speaks French from its first frame.
  support::ScratchFolder again{"road-again"};
  std::string copy = "cp -r '" + user.path + "Palmora v-0-0-16' '" + again.path + "'";
  ASSERT_EQ(std::system(copy.c_str()), 0);
  std::string out;
  ASSERT_EQ(support::runProgram(std::string(PALMORA_GAME_DIR) + "/palmora-sim --game-dir " + PALMORA_GAME_DIR +
                                    " --user-dir '" + again.path + "' --frames 900 --dump 900:'" + again.path +
                                    "end.json'",
                                out),
            0)
      << out;
  std::string dump = support::readRaw(again.path + "end.json");
  EXPECT_NE(dump.find("\"language\":\"fr\""), std::string::npos);
  EXPECT_NE(dump.find("\"languageChoice\":\"fr\""), std::string::npos);
  EXPECT_NE(out.find("language FR from the player's choice"), std::string::npos) << out;
}
INSTANTIATE_TEST_SUITE_P(Languages, Road, ::testing::Values("EN", "DE", "FR"));

}  // namespace
