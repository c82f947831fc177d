// The level title greets the board and is gone once play begins: it never lies over the pieces the
// player is moving, nor over the tip of a tutorial. Run in the real game headless on level 39, whose
// lesson starts as the board takes moves.

#include <gtest/gtest.h>

#include <vector>

#include "app/app.h"
#include "core/display.h"
#include "core/settings.h"
#include "level/level.h"
#include "match3/tutorial.h"
#include "platform/platform.h"
#include "player/levels.h"
#include "player/profile.h"
#include "support/game.h"
#include "widgets/popup.h"

namespace {

// Runs a frame and counts the pixels of the title's bright yellow in the band across the screen's
// centre where the title stands. The board's own yellows (flower hearts, star highlights) are few.
int titleYellowAfterFrame() {
  mainLoopIteration();
  std::vector<uint32_t> px;
  int w = 0, h = 0;
  if (!pf::readCanvas(px, w, h)) return 0;
  int n = 0;
  for (int y = h / 2 - 50; y < h / 2 + 50; y++)
    for (int x = w / 2 - 350; x < w / 2 + 350; x++) {
      uint32_t c = px[size_t(y) * w + x];
      int r = (c >> 16) & 255, g = (c >> 8) & 255, b = c & 255;
      n += r > 230 && g > 200 && b < 110;
    }
  return n;
}

TEST(LevelTitle, ShowsBeforePlayAndNeverOverTheLessonOfLevel39) {
  ASSERT_TRUE(support::startHeadlessGame("title", 5));
  support::startPlayer("Title");
  playLevel = 39;
  profiles[1].currentLevel = 39;
  instgame();

  bool seenBeforePlay = false;
  int lessonFrames = 0;
  for (int f = 0; f < 600 && lessonFrames < 60; f++) {
    if (popupId != 0 && popupFade == 16) {  // the level's help pages: clicked away as a player would
      pf::injectMouseMove(screenCenterX, screenCenterY);
      pf::injectMouseButton(1, true);
      mainLoopIteration();
      pf::injectMouseButton(1, false);
      continue;
    }
    int frameBefore = levelFrame;
    int yellow = titleYellowAfterFrame();
    bool shown = yellow > 1500;
    if (frameBefore >= LEVEL_TITLE_START + 20 && frameBefore < LEVEL_TITLE_END - 30 && popupId == 0)
      seenBeforePlay = seenBeforePlay || shown;
    if (levelFrame > 150) {
      EXPECT_FALSE(shown) << "level frame " << levelFrame;
    }
    if (tutorialRunning()) {
      lessonFrames++;
      EXPECT_FALSE(shown) << "over the lesson at level frame " << levelFrame;
    }
  }
  EXPECT_TRUE(seenBeforePlay) << "the title greets the board";
  EXPECT_EQ(lessonFrames, 60) << "the lesson of level 39 ran";
}

}  // namespace
