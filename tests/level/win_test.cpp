// The end of a level, its rewards and the trophies, inside the real game headless: the end sequence is
// stepped frame by frame as the level screen calls it, with the real texts, prices and images.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "app/app.h"
#include "app/sim.h"
#include "core/display.h"
#include "core/settings.h"
#include "effects/particles.h"
#include "effects/coins.h"
#include "level/level.h"
#include "level/win.h"
#include "match3/board.h"
#include "platform/harness_util.h"
#include "platform/platform.h"
#include "player/levels.h"
#include "player/profile.h"
#include "present/sound.h"
#include "present/texts.h"
#include "support/game.h"
#include "widgets/popup.h"

namespace {

namespace fs = std::filesystem;

// Returns the folder for the screenshots the tests save, under the system temp directory, creating
// it on each call if absent; the path has no trailing slash, so callers append "/name.png".
std::string shotDir() {
  std::string dir = fs::temp_directory_path().string() + "/palmora-win-shots";
  fs::create_directories(dir);
  return dir;
}

// Fixture for the end-of-level tests: one headless game is shared by every test in the suite, so
// each SetUp must clear whatever end-sequence, input and trophy state an earlier test left behind.
class WinGame : public ::testing::Test {
 public:
  // A suite-level setup cannot fail a test, so the result is stored and each test's SetUp asserts
  // on it.
  static void SetUpTestSuite() { started = support::startHeadlessGame("win", 3); }

  // Puts the game on the level screen with its fade finished and input on layer 1, then zeroes the
  // end sequence: a timer of 0 means the level is still in play. Tests also call it between table
  // cases to start each case fresh.
  void SetUp() override {
    ASSERT_TRUE(started);
    support::startPlayer("Winner");
    topScreen = SCREEN_LEVEL;
    fadeState = 1;
    fadeLevel = 255;
    activeInputLayer = 1;
    clearTrophyBanners();
    levelNumber = 1;
    levelCoins = 0;
    levelEndTimer = 0;
    levelEndKind = 0;
    starsEarned = 0;
    keepLevelGraphics = 0;
    // Parks the end panel 100 pixels below the screen; tests compare endPanelY with this value to
    // tell whether the buttons have begun to move in.
    endPanelY = float(screenHeight + 100);
    // The replay test expects starAnchorX to be -500 again once the level restarts, so SetUp
    // starts from that value.
    starAnchorX = -500;
    endTextFrame = 0;
    // Keeps the pointer in the corner, away from every button, so no stray click lands on the
    // panel.
    mouseX = mouseY = 5;
    mouseHitLeft = 0;
    keyEscapeDown = 0;
    keyF2Hit = 0;
    clearWinTally();
  }

  // One frame of the end sequence as the level screen runs it; a click lands on (x, y) if given.
  std::vector<int> endStep(int mode = MODE_MATCH3, int clickX = -1, int clickY = -1) {
    // Clears the per-frame sound flags so the returned list holds only what makewin played on this
    // frame.
    for (int& s : sfxPlayedThisFrame) s = 0;
    // The default of -1 means no click; a click moves the pointer and raises the hit flag for this
    // single frame.
    if (clickX >= 0) {
      mouseX = clickX;
      mouseY = clickY;
      mouseHitLeft = 1;
    }
    // One frame of the end sequence; the mode picks the match-three or the time-management ending,
    // which reward differently.
    makewin(mode);
    // Dropping the hit flag right after keeps a click from repeating on the next frame.
    mouseHitLeft = 0;
    std::vector<int> played;
    // Sound numbers run from 1 to SFX_TABLE_LAST; index 0 is never collected.
    for (int i = 1; i <= SFX_TABLE_LAST; i++)
      if (sfxPlayedThisFrame[i]) played.push_back(i);
    return played;
  }

  static bool has(const std::vector<int>& sounds, int s) {
    return std::find(sounds.begin(), sounds.end(), s) != sounds.end();
  }

  // Starts the end sequence on its first frame. In these tests kind 1 is a loss and kind 3 a win;
  // stars matter only for a win.
  void endLevel(int kind, int stars = 0) {
    levelEndTimer = 1;
    levelEndKind = kind;
    starsEarned = stars;
  }

  // The tests' player sits in profile slot 1.
  PlayerProfile& pl() { return profiles[1]; }

  static bool started;
};
bool WinGame::started = false;

// ---------------------------------------------------------------------------------------------------
// The lost level
// ---------------------------------------------------------------------------------------------------

TEST_F(WinGame, LostLevelPlaysItsSoundOnceAndBringsTheButtonsInFrom150) {
  // Without loaded effects no sound flag would ever be set and every has() check below would fail
  // for that reason alone.
  ASSERT_EQ(soundAvailable, 1) << "the dummy audio driver should still load the effects";
  endLevel(1);
  levelCoins = 70;
  // The first frame plays the lose sound and moves the timer from 1 to 2.
  EXPECT_TRUE(has(endStep(), SFX_WINANDLOSE_LOSE));
  EXPECT_EQ(levelEndTimer, 2);
  int loseSounds = 0;
  // From timer 2 up to 149 the lose sound must not play again and the panel must stay parked.
  while (levelEndTimer < 149) {
    if (has(endStep(), SFX_WINANDLOSE_LOSE)) loseSounds++;
    ASSERT_EQ(endPanelY, float(screenHeight + 100)) << "the panel moved at timer " << levelEndTimer;
  }
  EXPECT_EQ(loseSounds, 0);
  // The step from 149 to 150 is the first that moves the panel upward.
  endStep();
  EXPECT_EQ(levelEndTimer, 150);
  EXPECT_LT(endPanelY, float(screenHeight + 100));
  // Sixty frames later, at timer 210, the panel has settled 300 below the screen's centre, within
  // a pixel.
  for (int i = 0; i < 60; i++) endStep();
  EXPECT_NEAR(endPanelY, float(screenCenterY + 300), 1.0f);

  // Replay, on the left as on the won panel: the coins of the lost level are gone and the level
  // starts again on its own graphics.
  endStep(MODE_MATCH3, screenCenterX - 300, int(endPanelY));
  // The left button, 300 to the left of centre on the panel's row, restarts the level with a fade
  // (fadeState 2).
  EXPECT_EQ(nextScreen, SCREEN_LEVEL);
  EXPECT_EQ(fadeState, 2);
  EXPECT_EQ(keepLevelGraphics, 1);
  EXPECT_EQ(levelCoins, 0);
  // A saveMark of 2 is how the test sees that losereset saved the player.
  EXPECT_EQ(pl().saveMark, 2) << "losereset saves the player";
}

// A loss screen left open for hours holds its timer where the win screen does, and its buttons
// still answer.
TEST_F(WinGame, LossScreenLeftOpenHoldsItsTimerAndStillAnswers) {
  endLevel(1);
  // 3000 frames from timer 1 would reach 3001; the timer stops at 1500, the same cap the won
  // timeline reaches.
  for (int i = 0; i < 3000; i++) endStep();
  EXPECT_EQ(levelEndTimer, 1500);
  endStep(MODE_MATCH3, screenCenterX - 300, int(endPanelY));
  EXPECT_EQ(nextScreen, SCREEN_LEVEL);
}

TEST_F(WinGame, LostLevelsRightButtonGoesBackToTheResortAsTheWonOnesDoes) {
  // By timer 250 the panel has settled (it does so at about 210), so the right button is in place.
  endLevel(1);
  while (levelEndTimer < 250) endStep();
  endStep(MODE_MATCH3, screenCenterX + 300, int(endPanelY));
  EXPECT_EQ(nextScreen, SCREEN_RESORT);
  EXPECT_EQ(keepLevelGraphics, 0);
}

// Declared here because the loss-panel test uses it before its definition further down.
void playLevelOpening(int level);

// What was missing, in each language, on a panel of its own over the board.
TEST_F(WinGame, TheLosePanelSaysWhatWasMissingAndThatTheAttemptsPearlsAreNotKept) {
  // Runs the real level screen so the loss note is built from a real board with its guests and
  // ground.
  playLevelOpening(1);
  // Guests still to serve: the level's target minus those already served.
  const int guests = customerTarget - pl().customersServed;
  ASSERT_GT(guests, 1) << "level 1 starts with guests to serve";
  levelCoins = 35;
  pl().money = 120;
  endLevel(1);
  // 120 real frames are enough for the level screen to fill in the loss note.
  for (int f = 0; f < 120; f++) mainLoopIteration();
  EXPECT_EQ(lossNote.movesOut, 1);
  EXPECT_EQ(lossNote.guests, guests);
  EXPECT_EQ(lossNote.ground, countGroundLeft());
  EXPECT_EQ(lossNote.pearlsLost, 35);
  // The wording below is checked on a loss with ground left as well.
  const int ground = 12;
  // Fixed figures so the wording can be compared: with 12 patches of ground and no guests missing,
  // the panel has exactly three lines, moves, ground and pearls.
  lossNote.ground = ground;
  lossNote.guests = 0;
  // The panel stands over the board: its middle shows the panel's own colour, not the pieces.
  testutil::Canvas c;
  // A red channel under 90 at the centre shows the panel's dark blue rather than the pieces
  // beneath it.
  uint32_t middle = testutil::at(c, screenCenterX, screenCenterY - 30);
  EXPECT_LT(int((middle >> 16) & 255), 90) << "the dark blue of the panel";

  // Expected lines per language, compared byte for byte with what lossLines builds from that
  // language's texts; the pearl count of 35 is the levelCoins set above.
  struct Case { const char* language, *moves, *ground, *pearls; };
  const Case cases[] = {
      {"EN", "The moves have run out.", " patches of ground left", "The 35 pearls you found are lost."},
      {"DE", "Die Z\xFC" "ge sind aufgebraucht.", " Bodenfelder sind noch \xFC" "brig",
       "Die 35 Perlen dieser Runde sind weg."},
      {"FR", "Il n'y a plus de coups.", " cases de sol restantes",
       "Les 35 perles trouv\xE9" "es sont perdues."},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.language);
    // Switching language reloads the texts, so the same loss note is worded anew; French stays
    // loaded after the loop for the singular check.
    reloadLanguage(k.language);
    std::string lines[LOSS_LINES];
    ASSERT_EQ(lossLines(lines), 3);
    EXPECT_EQ(lines[0], k.moves);
    // The ground line is the number followed by the language's phrase, e.g. "12 patches of ground
    // left".
    EXPECT_EQ(lines[1], std::to_string(ground) + k.ground);
    EXPECT_EQ(lines[2], k.pearls);
  }
  // One of a kind takes the singular; French counts 0 and 1 as one.
  lossNote.ground = 1;
  // French is still the loaded language here, so ground 1 must give its singular form.
  std::string lines[LOSS_LINES];
  lossLines(lines);
  EXPECT_EQ(lines[1], "1 case de sol restante");
  // Back to English so the rest of this test and later tests read English texts.
  reloadLanguage("EN");

  // The pearls go, as the panel said: back to the resort, the money is what it was.
  while (levelEndTimer < 250) mainLoopIteration();
  // The click goes through the platform's input, not mouseHitLeft, so the real level screen
  // handles it; timer 250 ensures the buttons have settled.
  pf::injectMouseMove(screenCenterX + 300, int(endPanelY));
  pf::injectMouseButton(1, true);
  mainLoopIteration();
  pf::injectMouseButton(1, false);
  EXPECT_EQ(nextScreen, SCREEN_RESORT);
  // Money is still 120: the 35 pearls of the lost attempt were not added.
  EXPECT_EQ(pl().money, 120);

  // A zombie level lost says so.
  lossNote = {};
  levelEndTimer = 1;
  levelEndKind = 1;
  levelCoins = 0;
  endStep(MODE_TIME_MANAGEMENT);
  ASSERT_EQ(lossLines(lines), 1);
  EXPECT_EQ(lines[0], "A zombie broke through the rope.");
}

// ---------------------------------------------------------------------------------------------------
// The won level
// ---------------------------------------------------------------------------------------------------

struct WonCase {
  // One run of the won timeline: the stars earned and the player's difficulty, which picks the
  // price column of the star bonus.
  int stars, difficulty;
};

class WonTimeline : public WinGame, public ::testing::WithParamInterface<WonCase> {};

TEST_P(WonTimeline, StarsArriveAt560_600_640WithTheirBonusAndButtonsFrom701) {
  const WonCase c = GetParam();
  pl().difficulty = c.difficulty;
  // The star bonus comes from price row 5: column 1 on difficulty 1, column 2 on any other, so
  // difficulties 2 and 3 pay the same.
  int bonus = priceValue(5, c.difficulty == 1 ? 1 : 2);
  ASSERT_GT(bonus, 0);
  endLevel(3, c.stars);
  std::vector<int> first = endStep();
  EXPECT_TRUE(has(first, SFX_WINANDLOSE_WIN));
  // A match-three win skips the timer from 1 straight to 350 on its first frame.
  EXPECT_EQ(levelEndTimer, 350) << "a match-three win jumps to the panel";

  // Star sound by star number; index 0 is unused.
  const int starSound[4] = {0, SFX_WINANDLOSE_WINSTAR1, SFX_WINANDLOSE_WINSTAR2, SFX_WINANDLOSE_WINSTAR3};
  std::vector<int> starAt, paidAt, strikeAt, ticksAt;
  int moneyBefore = pl().money;
  bool panelStill = true;
  // Steps to the end of the timeline, noting the timer at each star sound, each payment, the
  // strike and each tally tick; every payment must be exactly one star's bonus.
  while (levelEndTimer < 1500) {
    int money = pl().money;
    std::vector<int> s = endStep();
    for (int i = 1; i <= 3; i++)
      if (has(s, starSound[i])) starAt.push_back(levelEndTimer);
    if (pl().money != money) {
      paidAt.push_back(levelEndTimer);
      EXPECT_EQ(pl().money - money, bonus) << "at timer " << levelEndTimer;
    }
    if (has(s, SFX_WINANDLOSE_WINSTRIKE)) strikeAt.push_back(levelEndTimer);
    if (has(s, SFX_POINTSADD)) ticksAt.push_back(levelEndTimer);
    // Through timer 700 the panel must not have left its parked place.
    if (levelEndTimer <= 700 && endPanelY != float(screenHeight + 100)) panelStill = false;
  }
  std::vector<int> expected;
  // Stars land 40 frames apart from 560: two stars give 560 and 600, three give 560, 600 and 640.
  for (int i = 1; i <= c.stars; i++) expected.push_back(520 + 40 * i);
  EXPECT_EQ(starAt, expected);
  // Each star is paid on the same frame its sound plays.
  EXPECT_EQ(paidAt, expected);
  EXPECT_EQ(pl().money - moneyBefore, c.stars * bonus);
  EXPECT_EQ(winTally.starBonus, c.stars * bonus) << "the tally's star bonus is what the stars paid";
  EXPECT_EQ(winTally.shownBonus, c.stars * bonus);
  // The praise index grows with the stars: 11 to 14 for one star, 15 to 18 for two, 19 to 22 for
  // three; it must name a row-25 game text.
  EXPECT_GE(winTally.praise, 11 + 4 * (c.stars - 1)) << "the praise suits the stars";
  EXPECT_LE(winTally.praise, 14 + 4 * (c.stars - 1));
  EXPECT_FALSE(gameText(25, winTally.praise).empty());
  ASSERT_FALSE(ticksAt.empty()) << "the tally counts with the tick sound";
  EXPECT_GE(ticksAt.front(), 470);
  EXPECT_LE(ticksAt.back(), 680) << "and is done before the buttons";
  // The strike sound plays only for three stars, once, at timer 701.
  EXPECT_EQ(strikeAt, c.stars == 3 ? std::vector<int>{701} : std::vector<int>{});
  EXPECT_TRUE(panelStill) << "the buttons move in only from 701";
  EXPECT_NEAR(endPanelY, float(screenCenterY + 300), 1.0f);
  EXPECT_EQ(pl().levelStars[1], c.stars);
  endStep();
  EXPECT_EQ(levelEndTimer, 1500) << "the timer stops at 1500";
}

// Four cases, named as "1StarsDifficulty1", "3StarsDifficulty3" and so on.
INSTANTIATE_TEST_SUITE_P(Stars, WonTimeline,
                         ::testing::Values(WonCase{1, 1}, WonCase{2, 2}, WonCase{3, 1}, WonCase{3, 3}),
                         [](const auto& info) {
                           return std::to_string(info.param.stars) + "StarsDifficulty" +
                                  std::to_string(info.param.difficulty);
                         });

TEST_F(WinGame, PausedWinWaitsAndTimeManagementWinsGiveThreeStars) {
  endLevel(3, 1);
  // While paused by focus loss the end sequence waits: no win sound, the timer stays at 1 and no
  // trophy is given.
  pausedByFocusLoss = 1;
  EXPECT_FALSE(has(endStep(MODE_TIME_MANAGEMENT), SFX_WINANDLOSE_WIN));
  EXPECT_EQ(levelEndTimer, 1);
  EXPECT_EQ(pl().trophies[1], 0);
  // With the pause lifted the time-management win proceeds; it gives three stars although one was
  // asked for, and the first win awards trophy 1.
  pausedByFocusLoss = -1;
  endStep(MODE_TIME_MANAGEMENT);
  EXPECT_EQ(levelEndTimer, 350);
  EXPECT_EQ(starsEarned, 3);
  EXPECT_EQ(pl().trophies[1], 1);
}

TEST_F(WinGame, WonButtonsContinueToTheResortWithProgressOrReplay) {
  pl().nextLevel = pl().currentLevel = playLevel = 1;
  levelCoins = 40;
  endLevel(3, 2);
  while (levelEndTimer < 760) endStep();
  int money = pl().money;
  endStep(MODE_MATCH3, screenCenterX + 300, int(endPanelY));
  EXPECT_EQ(nextScreen, SCREEN_RESORT);
  EXPECT_EQ(levelEndTimer, 1500);
  // Continuing adds the level's 40 coins to the money one for one and moves the frontier to level
  // 2, opening it.
  EXPECT_EQ(pl().money, money + 40) << "the level's coins reach the money one for one";
  EXPECT_EQ(pl().nextLevel, 2);
  EXPECT_EQ(pl().levelOpen[2], 100);

  // Resets the end-sequence state for the second half, the replay from the left button.
  SetUp();
  levelCoins = 40;
  endLevel(3, 2);
  while (levelEndTimer < 760) endStep();
  money = pl().money;
  endStep(MODE_MATCH3, screenCenterX - 300, int(endPanelY));
  EXPECT_EQ(nextScreen, SCREEN_LEVEL);
  EXPECT_EQ(keepLevelGraphics, 1);
  EXPECT_EQ(pl().money, money) << "a replay drops the level's coins";
  EXPECT_EQ(pl().nextLevel, 1);
  EXPECT_EQ(pl().levelStars[1], 2) << "the stars of the won level stay";
}

// ---------------------------------------------------------------------------------------------------
// Progress and bookkeeping
// ---------------------------------------------------------------------------------------------------

TEST_F(WinGame, ProgressMovesOnlyOnTheFrontierAndStarsAreNeverLowered) {
  // Each case: the frontier (next), the current level, the level played, its stored stars and the
  // stars just earned, with the frontier and stars expected afterwards.
  struct Case {
    const char* what;
    int next, current, level, stored, earned;
    int expectNext, expectStars;
  } const cases[] = {
      {"frontier won", 5, 5, 5, 0, 2, 6, 2},
      {"older level won again with fewer stars", 5, 3, 3, 3, 1, 5, 3},
      {"older level won with more stars", 5, 3, 3, 1, 3, 5, 3},
      {"frontier replayed better", 7, 7, 7, 1, 3, 8, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    pl().nextLevel = c.next;
    pl().currentLevel = c.current;
    playLevel = levelNumber = c.level;
    pl().levelStars[c.level] = c.stored;
    starsEarned = c.earned;
    // Per-level counters are seeded with nonzero values so the test can see winreset clear them.
    pl().levelSeconds = 77;
    pl().starMarkerTimers[2] = 9;
    pl().levelStats[12] = 4;
    // Stars are recorded first, then winreset books the win, the order the end panel's button
    // uses.
    recordWonStars();
    winreset();
    EXPECT_EQ(pl().nextLevel, c.expectNext);
    EXPECT_EQ(pl().levelStars[c.level], c.expectStars);
    // Only a win on the frontier advances: "frontier won" goes from 5 to 6, so level 6 opens (100)
    // and the current and played levels move on by one; a replay of level 3 leaves the frontier at
    // 5.
    bool advanced = c.expectNext > c.next;
    EXPECT_EQ(pl().levelOpen[c.next + 1], advanced ? 100 : 0);
    EXPECT_EQ(pl().currentLevel, advanced ? c.current + 1 : c.current);
    EXPECT_EQ(playLevel, advanced ? c.level + 1 : c.level);
    EXPECT_EQ(pl().levelSeconds, 0);
    EXPECT_EQ(pl().starMarkerTimers[2], 0);
    EXPECT_EQ(pl().levelStats[12], 0);
  }
}

TEST_F(WinGame, WinAndLossBookkeepingReachTheProfileFile) {
  pl().nextLevel = pl().currentLevel = 3;
  pl().money = 500;
  levelEndTimer = 1500;  // the end panel's buttons run these, never the level in play
  levelCoins = 25;
  // The win books its 25 coins; the loss that follows discards its 60.
  winreset();
  levelCoins = 60;
  losereset();
  // Reading the profile file back proves the bookkeeping was saved: 500 + 25 = 525 and the
  // frontier at 4.
  loadProfiles(0);
  EXPECT_EQ(pl().name, "Winner");
  EXPECT_EQ(pl().nextLevel, 4);
  EXPECT_EQ(pl().levelOpen[4], 100);
  EXPECT_EQ(pl().money, 525) << "won coins count, lost ones do not";
  EXPECT_EQ(pl().levelSaved, 0);
}

TEST_F(WinGame, FrontierAtTheLastLevelDoesNotRunOffTheTables) {
  // At the last level the frontier cannot move past PROFILE_LEVELS, so no table is indexed beyond
  // its end.
  pl().nextLevel = pl().currentLevel = PROFILE_LEVELS;
  winreset();
  EXPECT_EQ(pl().nextLevel, PROFILE_LEVELS);
}

// ---------------------------------------------------------------------------------------------------
// Trophies
// ---------------------------------------------------------------------------------------------------

void giveStars(PlayerProfile& p, int frontier, int total) {
  // Fills stars from level 1 upward, three per level, until the total is spent or the frontier is
  // reached; e.g. frontier 30 with 50 stars gives 16 levels of three (48) and level 17 two.
  p.nextLevel = frontier;
  for (int l = 1; l <= frontier && total > 0; l++) {
    p.levelStars[l] = std::min(3, total);
    total -= p.levelStars[l];
  }
}

// Every trophy condition is tried at its threshold and just below it, each case after a fresh
// SetUp.
TEST_F(WinGame, EachTrophyConditionAwardsItsTrophyAndNothingJustBelow) {
  struct Case {
    const char* what;
    int trophy;
    bool earned;
    std::function<void(WinGame&)> act;
  };
  // Wins the given level with one star and runs one end frame, which is where the win's trophies
  // are awarded.
  auto winLevel = [](int level) {
    return [level](WinGame& g) {
      levelNumber = level;
      g.endLevel(3, 1);
      g.endStep();
    };
  };
  // Sets up a star total and records with no stars earned, so only the stored stars count.
  auto starSum = [](int frontier, int total) {
    return [frontier, total](WinGame& g) {
      giveStars(g.pl(), frontier, total);
      levelNumber = 1;
      starsEarned = 0;
      recordWonStars();
    };
  };
  // Three stars on every level from 1 to 96, optionally lowering one level to two stars, to test
  // the all-puzzles trophy.
  auto allPuzzles = [](int lowOn) {
    return [lowOn](WinGame& g) {
      for (int l = 1; l <= 96; l++) g.pl().levelStars[l] = 3;
      if (lowOn) g.pl().levelStars[lowOn] = 2;
      g.pl().nextLevel = 1;
      recordWonStars();
    };
  };
  // Scanning downward leaves each variable at the lowest level of its mode.
  int firstPuzzle = 0, timeManagement = 0;
  for (int l = 96; l >= 1; l--) {
    if (levelModeOf(l) == MODE_MATCH3) firstPuzzle = l;
    if (levelModeOf(l) == MODE_TIME_MANAGEMENT) timeManagement = l;
  }
  ASSERT_GT(firstPuzzle, 0);
  const Case cases[] = {
      {"any win", 1, true, winLevel(1)},
      {"level 47 won", 12, false, winLevel(47)},
      {"level 48 won", 12, true, winLevel(48)},
      {"level 95 won", 14, false, winLevel(95)},
      {"level 96 won", 14, true, winLevel(96)},
      {"49 stars", 6, false, starSum(30, 49)},
      {"50 stars", 6, true, starSum(30, 50)},
      {"120 stars", 7, true, starSum(60, 120)},
      {"199 stars", 8, false, starSum(96, 199)},
      {"200 stars", 8, true, starSum(96, 200)},
      {"280 stars", 9, true, starSum(96, 280)},
      {"stars beyond the frontier do not count", 6, false,
       [](WinGame& g) {
         // 100 stars fit within levels 1 to 34; moving the frontier to 10 leaves only 30 counted,
         // under the 50 needed for trophy 6.
         giveStars(g.pl(), 40, 100);
         g.pl().nextLevel = 10;
         recordWonStars();
       }},
      {"three stars on every puzzle level", 10, true, allPuzzles(0)},
      {"one puzzle level with two stars", 10, false, allPuzzles(firstPuzzle)},
      {"a time-management level with two stars", 10, timeManagement > 0, allPuzzles(timeManagement)},
      {"a win completing the other fourteen", 15, true,
       [&](WinGame& g) {
         // Trophies 2 to 14 set as collected; the win itself earns trophy 1, which completes the
         // fourteen that trophy 15 needs.
         for (int n = 2; n <= 14; n++) g.pl().trophies[n] = 101;
         winLevel(3)(g);
       }},
      {"thirteen of fourteen and a win", 15, false,
       [&](WinGame& g) {
         // Trophy 14 stays missing, so trophy 15 must not come.
         for (int n = 2; n <= 13; n++) g.pl().trophies[n] = 101;
         winLevel(3)(g);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    c.act(*this);
    // Any nonzero counter means the trophy is held.
    EXPECT_EQ(pl().trophies[c.trophy] != 0, c.earned);
  }
}

TEST_F(WinGame, AwardTrophyEarnsOnceStacksBannersAndIgnoresBadNumbers) {
  for (int& s : sfxPlayedThisFrame) s = 0;
  // Three trophies in one frame: each takes the next banner slot, but the trophy sound is flagged
  // once.
  awardTrophy(6);
  awardTrophy(2);
  awardTrophy(11);
  EXPECT_EQ(sfxPlayedThisFrame[SFX_GAME_WINTROPHY], 1);
  const int expected[3] = {6, 2, 11};
  for (int k = 1; k <= 3; k++) {
    EXPECT_EQ(trophyBanners[k].trophy, expected[k - 1]);
    EXPECT_EQ(trophyBanners[k].timer, 1);
    // Banners stack upwards 100 apart: screenHeight - 150, - 250, - 350.
    EXPECT_EQ(trophyBanners[k].y, float(screenHeight - 150 - 100 * (k - 1))) << "stacked upwards from the bottom";
    EXPECT_EQ(pl().trophies[expected[k - 1]], 1);
  }
  // A counter of 150 stands for a trophy already collected.
  pl().trophies[2] = 150;  // collected meanwhile
  awardTrophy(2);
  // Numbers 0, 16 and -3 lie outside the trophies 1 to 15 and must change nothing.
  awardTrophy(0);
  awardTrophy(16);
  awardTrophy(-3);
  EXPECT_EQ(trophyBanners[4].timer, 0) << "a held or unknown trophy shows no banner";
  EXPECT_EQ(pl().trophies[2], 150);
  EXPECT_EQ(pl().trophies[16], 0);

  // With no current player the award is dropped.
  currentPlayer = -1;
  awardTrophy(7);
  currentPlayer = 1;
  EXPECT_EQ(pl().trophies[7], 0) << "nobody to give it to";

  // More trophies than banner slots: all earned, ten banners.
  for (int n = 1; n <= 15; n++) awardTrophy(n);
  // Fifteen trophies fill all TROPHY_BANNERS slots; every trophy is still earned even when no slot
  // is left.
  for (int n = 1; n <= 15; n++) EXPECT_NE(pl().trophies[n], 0) << n;
  for (int k = 1; k <= TROPHY_BANNERS; k++) EXPECT_NE(trophyBanners[k].timer, 0) << k;
}

TEST_F(WinGame, ToastSlidesInStaysAndLeavesItsSlotAt360) {
  awardTrophy(5);
  TrophyBanner& b = trophyBanners[1];
  // The banner's timer starts at 1 and each draw adds 1: after 299 draws it is 300, the last frame
  // of its stay.
  drawTrophyBanners();
  EXPECT_GT(b.x + 240, 60) << "its right end shows on its first frame";
  for (int f = 0; f < 298; f++) drawTrophyBanners();
  EXPECT_EQ(b.timer, 300);
  EXPECT_NEAR(b.x, 250, 1.0f) << "in place for its stay, 10 from the left edge";
  // Two more draws bring the timer to 302, and the banner is already moving off to the left.
  drawTrophyBanners();
  drawTrophyBanners();
  EXPECT_LT(b.x, 200) << "leaving from timer 301";
  for (int f = 0; f < 57; f++) drawTrophyBanners();
  EXPECT_LT(b.x + 240, 0) << "gone from the screen";
  EXPECT_EQ(b.timer, 359);
  // After timer 359 the next draw frees the slot by setting its timer to 0, so a new award reuses
  // slot 1.
  drawTrophyBanners();
  EXPECT_EQ(b.timer, 0);
  awardTrophy(6);
  EXPECT_EQ(trophyBanners[1].trophy, 6) << "the freed slot is taken again";
}

TEST_F(WinGame, LevelScreenAwardsTheMoneyTrophyAndTheLastOneOnItsOwn) {
  playLevel = 1;
  instgame();
  pl().money = 15000;
  // 15000 pearls with no level coins is not more than 15000, so the money trophy waits; one more
  // coin tips it over.
  levelCoins = 0;
  mainLoopIteration();
  EXPECT_EQ(pl().trophies[13], 0) << "15000 is not more than 15000";
  levelCoins = 1;
  mainLoopIteration();
  EXPECT_EQ(pl().trophies[13], 1);

  // With trophies 1 to 14 held, trophy 15 is checked only on every hundredth frame counter; 198
  // puts the check on the second of the next two frames.
  for (int n = 1; n <= 14; n++) pl().trophies[n] = 101;
  frameCounter = 198;
  mainLoopIteration();
  EXPECT_EQ(pl().trophies[15], 0) << "checked only every 100 frames";
  mainLoopIteration();
  EXPECT_EQ(pl().trophies[15], 1);
}

// ---------------------------------------------------------------------------------------------------
// Trophy room
// ---------------------------------------------------------------------------------------------------

class TrophyRoom : public WinGame {
 protected:
  // The trophy room open on the resort, fully faded in, taking input on layer 2 and showing page
  // 1.
  void SetUp() override {
    WinGame::SetUp();
    topScreen = SCREEN_RESORT;
    popupId = POPUP_TROPHY_ROOM;
    popupFade = POPUP_FADE_FRAMES;
    popupFadeDir = 1;
    activeInputLayer = 2;
    trophyPage = 1;
  }
  // Row y positions on a page: centre - 180, then 125 apart; the collect button is at centre +
  // 300.
  float rowY(int row) { return float(screenCenterY - 180 + 125 * (row - 1)); }
  // Runs one frame of the room; a click, when given, lasts only that frame.
  void show(int clickX = -1, float clickY = -1) {
    mouseHitLeft = 0;
    if (clickX >= 0) {
      mouseX = clickX;
      mouseY = int(clickY);
      mouseHitLeft = 1;
    }
    showTrophyRoom();
    mouseHitLeft = 0;
  }
};

TEST_F(TrophyRoom, CollectingPaysTheRewardOnceAndCountersAdvanceOnlyWhileShown) {
  pl().trophies[1] = 1;
  pl().trophies[2] = 150;
  pl().trophies[5] = 1;  // page 2
  pl().money = 10;
  // Trophies shown on this page count up by one each frame; trophy 5 is on page 2 and stays.
  show();
  EXPECT_EQ(pl().trophies[1], 2);
  EXPECT_EQ(pl().trophies[2], 151);
  EXPECT_EQ(pl().trophies[5], 1) << "not on this page";

  for (int& s : sfxPlayedThisFrame) s = 0;
  // Collecting pays price row 7 column 1 with the cash sound and moves the counter into the
  // collected range, 101 or 102.
  show(screenCenterX + 300, rowY(1));
  EXPECT_EQ(pl().money, 10 + priceValue(7, 1));
  EXPECT_EQ(sfxPlayedThisFrame[SFX_BUILD_CASH], 1);
  EXPECT_GE(pl().trophies[1], 101);
  EXPECT_LE(pl().trophies[1], 102);
  // A second click on row 1 and a click on row 2 (collected already at 151) pay nothing.
  show(screenCenterX + 300, rowY(1));
  show(screenCenterX + 300, rowY(2));
  EXPECT_EQ(pl().money, 10 + priceValue(7, 1)) << "collected trophies pay nothing more";
  show(screenCenterX + 300, rowY(3));
  EXPECT_EQ(pl().money, 10 + priceValue(7, 1)) << "an unearned trophy has no button";

  // After 200 more frames both collected counters stand at 199, from starting points of about 102
  // and 152.
  for (int f = 0; f < 200; f++) show();
  EXPECT_EQ(pl().trophies[1], 199);
  EXPECT_EQ(pl().trophies[2], 199);
}

TEST_F(TrophyRoom, PagesTurnWithinOneToFourAndEscapeCloses) {
  // The page buttons sit at centre + 320 below, back at x - 320 and forward at x + 320.
  float by = float(screenCenterY + 320);
  show(screenCenterX - 320, by);
  EXPECT_EQ(trophyPage, 1) << "back is greyed on page 1";
  // Five forward clicks from page 1 stop at page 4.
  for (int i = 0; i < 5; i++) show(screenCenterX + 320, by);
  EXPECT_EQ(trophyPage, 4);
  pl().trophies[15] = 1;
  show(screenCenterX + 300, rowY(3));
  EXPECT_GE(pl().trophies[15], 101) << "trophy 15 sits in row 3 of page 4";
  show(screenCenterX - 320, by);
  EXPECT_EQ(trophyPage, 3);
  EXPECT_EQ(popupFadeDir, 1);
  // Escape starts the room's fade-out (popupFadeDir 2).
  keyEscapeDown = 1;
  show();
  EXPECT_EQ(popupFadeDir, 2);
}

TEST_F(TrophyRoom, MarksTrophiesEarnedSinceTheLastVisitAndOpensOnTheFirstOfThem) {
  pl().trophies[2] = 40;  // earned and shown before
  pl().trophies[7] = 1;   // earned since: page 2
  pl().trophies[11] = 1;  // page 3
  popupId = 0;
  trophyPage = 1;
  // Opening the room marks each held trophy whose counter is still 1 as new and opens on the page
  // of the first one: trophy 7, page 2.
  pop(POPUP_TROPHY_ROOM);
  EXPECT_EQ(trophyPage, 2) << "the room opens on the first new trophy";
  EXPECT_EQ(trophyNewInRoom[7], 1);
  EXPECT_EQ(trophyNewInRoom[11], 1);
  EXPECT_EQ(trophyNewInRoom[2], 0);
  EXPECT_EQ(trophyNewInRoom[1], 0) << "not earned";
  for (int f = 0; f < 5; f++) show();
  // Five shown frames take trophy 7 from 1 to 6, while the new mark stays for the visit.
  EXPECT_EQ(pl().trophies[7], 6) << "shown, so it counts on as before";
  EXPECT_EQ(trophyNewInRoom[7], 1) << "the mark stays for the whole visit";
  pf::saveCanvasPng(shotDir() + "/trophy-room-new.png");

  // The next visit: what was shown is no longer new; what was never shown still is.
  pop(POPUP_TROPHY_ROOM);
  EXPECT_EQ(trophyNewInRoom[7], 0);
  EXPECT_EQ(trophyNewInRoom[11], 1);
  EXPECT_EQ(trophyPage, 3);
  // Saving and loading keeps the counters as they were, so trophy 11 stays at 1 and remains new.
  saveProfile(1);
  loadProfiles(0);
  EXPECT_EQ(pl().trophies[11], 1) << "not seen is kept in the profile as it stands";
  EXPECT_EQ(pl().trophies[7], 6);
}

TEST_F(TrophyRoom, ShowsInThePopupPassOnTheResort) {
  pl().trophies[1] = 1;
  pl().trophies[3] = 150;
  pf::cls();
  // Running the popup pass must reach the trophy room: trophy 1 counting from 1 to 2 proves it
  // ran.
  runPopups();
  EXPECT_EQ(pl().trophies[1], 2) << "the dialog table runs the trophy room";
  pf::saveCanvasPng(shotDir() + "/trophy-room.png");
}

// ---------------------------------------------------------------------------------------------------
// Level help, replay and screenshots through the real level screen
// ---------------------------------------------------------------------------------------------------

TEST_F(WinGame, LevelHelpOpensOnFrame35OnlyForLevelsWithPages) {
  struct Case {
    int level, first, last;
  } const cases[] = {{1, 1, 2}, {2, 3, 5}, {5, 8, 8}, {25, 15, 15}, {32, 14, 14}, {4, 0, 0}, {33, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    SetUp();
    firstHelpPage = lastHelpPage = helpPage = 0;
    levelNumber = c.level;
    // At level frame 34 nothing opens; at 35 the help opens and the frame moves on to 36, so it
    // opens only once.
    levelFrame = 34;
    levelhelp();
    EXPECT_EQ(popupId, 0);
    levelFrame = 35;
    levelhelp();
    EXPECT_EQ(levelFrame, 36);
    EXPECT_EQ(firstHelpPage, c.first);
    EXPECT_EQ(lastHelpPage, c.last);
    EXPECT_EQ(helpPage, c.first);
    // No pages means no popup; otherwise time-management levels use their own help popup and the
    // others the help book.
    int expected = c.first == 0 ? 0 : levelModeOf(c.level) == MODE_TIME_MANAGEMENT ? POPUP_HELP_MODE6
                                                                                    : POPUP_HELP_BOOK;
    EXPECT_EQ(popupId, expected);
  }
}

// The level screen from its start, with the help book closed by its Close button as a player would.
void playLevelOpening(int level) {
  topScreen = SCREEN_MENUS;  // entered from elsewhere, so the level loads its shared images
  playLevel = level;
  instgame();
  // Forty frames pass level frame 35, when the help book comes up.
  for (int f = 0; f < 40; f++) mainLoopIteration();
  // The help book's Close button, the spot the bot clicks at screen centre + 330, given as fixed
  // coordinates.
  pf::injectMouseMove(960, 540 + 330);
  pf::injectMouseButton(1, true);
  mainLoopIteration();
  pf::injectMouseButton(1, false);
  // Forty more frames let the book fade out and the board settle.
  for (int f = 0; f < 40; f++) mainLoopIteration();
}

TEST_F(WinGame, ReplayFromTheEndPanelKeepsTheLevelGraphics) {
  playLevelOpening(1);
  ASSERT_EQ(popupId, 0) << "the help book closes on its Close button";
  // The image handle is kept to compare after the restart: the same handle means the shared images
  // were not loaded again.
  pf::Image explosion = effectImages.bombExplosion;
  ASSERT_TRUE(explosion);
  endLevel(1);
  while (levelEndTimer < 220) mainLoopIteration();
  pf::saveCanvasPng(shotDir() + "/lost.png");
  pf::injectMouseMove(screenCenterX - 300, int(endPanelY));
  pf::injectMouseButton(1, true);
  mainLoopIteration();
  pf::injectMouseButton(1, false);
  // The replay click sets keepLevelGraphics; the restarted level clears it and puts the panel and
  // stars back to their starting places.
  EXPECT_EQ(keepLevelGraphics, 1);
  for (int f = 0; f < 40 && levelEndTimer != 0; f++) mainLoopIteration();
  EXPECT_EQ(levelEndTimer, 0) << "the level started again";
  EXPECT_EQ(keepLevelGraphics, 0);
  EXPECT_EQ(effectImages.bombExplosion, explosion) << "the shared level images were not loaded again";
  EXPECT_EQ(endPanelY, float(screenHeight + 100));
  EXPECT_EQ(starAnchorX, -500);
}

// ---------------------------------------------------------------------------------------------------
// The win's tally and the trophy toasts
// ---------------------------------------------------------------------------------------------------

TEST_F(WinGame, TallyComparesWithTheEarlierResultAndKnowsWhenThereIsNoMoveLimit) {
  // Each case: mode, difficulty, stars held before, stars earned, and the expected new-best flag
  // and stars; moves are counted only where there is a move limit.
  struct Case {
    const char* what;
    int mode, difficulty, earlier, earned;
    int newBest, stars;
    bool movesCounted;
  } const cases[] = {
      {"first win of the level", MODE_MATCH3, 1, 0, 2, 0, 2, true},
      {"one star beaten by three", MODE_MATCH3, 1, 1, 3, 1, 3, true},
      {"the same stars again", MODE_MATCH3, 2, 2, 2, 0, 2, true},
      {"fewer stars than before", MODE_MATCH3, 1, 3, 1, 0, 1, true},
      {"zen pace has no move limit", MODE_MATCH3, 3, 1, 2, 1, 2, false},
      {"a zombie level has no moves", MODE_TIME_MANAGEMENT, 1, 2, 1, 1, 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    pl().difficulty = c.difficulty;
    levelNumber = 5;
    pl().levelStars[5] = c.earlier;
    // With 4 moves used of 20, movesLeft is 16; it is -1 on difficulty 3 and on time-management
    // levels, which have no limit.
    pl().movesUsed = 4;
    moveLimit = 20;
    levelCoins = 33;
    endLevel(3, c.earned);
    // A time-management win gives three stars, so the zombie case beats its earlier two and is a
    // new best.
    endStep(c.mode);
    EXPECT_EQ(winTally.level, 5);
    EXPECT_EQ(winTally.earlierStars, c.earlier);
    EXPECT_EQ(winTally.stars, c.stars);
    EXPECT_EQ(winTally.newBest, c.newBest);
    EXPECT_EQ(winTally.movesLeft, c.movesCounted ? 16 : -1);
    EXPECT_EQ(winTally.pearls, 33);
    EXPECT_EQ(winTally.starBonus, c.stars * starBonusPerStar());
    // The tally compares with the stars held before, then the level keeps the higher of the two.
    EXPECT_EQ(pl().levelStars[5], std::max(c.earlier, c.stars)) << "the stars are recorded after the comparison";
  }
}

TEST_F(WinGame, AClickRunsTheCountToItsEndAndEveryStarStillPays) {
  struct Case {
    int clickAt;
    bool skips;
  } const cases[] = {{380, false}, {450, true}, {605, true}, {698, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clickAt);
    SetUp();
    levelCoins = 21;
    moveLimit = 30;
    pl().movesUsed = 10;
    const int money = pl().money;
    endLevel(3, 3);
    while (levelEndTimer < c.clickAt) endStep();
    endStep(MODE_MATCH3, screenCenterX, screenCenterY);
    if (!c.skips) {
      EXPECT_EQ(levelEndTimer, c.clickAt + 1) << "the board is still leaving: the click changes nothing";
      EXPECT_EQ(winTally.skipped, 0);
      continue;
    }
    // The skip lands on timer 700 with every figure shown in full: 30 - 10 = 20 moves and 21
    // pearls.
    EXPECT_EQ(levelEndTimer, 700);
    EXPECT_EQ(winTally.skipped, 1);
    EXPECT_EQ(winTally.shownMoves, 20);
    EXPECT_EQ(winTally.shownPearls, 21);
    EXPECT_EQ(winTally.shownBonus, winTally.starBonus);
    // All three stars are paid even if their frames were skipped, and nothing more is paid up to
    // 1500.
    EXPECT_EQ(pl().money - money, 3 * starBonusPerStar()) << "stars skipped over are paid all the same";
    std::vector<int> next = endStep();
    // The step after the skip is 701, where the three-star strike plays and the buttons start
    // moving in.
    EXPECT_EQ(levelEndTimer, 701);
    EXPECT_TRUE(has(next, SFX_WINANDLOSE_WINSTRIKE)) << "three stars still strike";
    EXPECT_LT(endPanelY, float(screenHeight + 100)) << "the buttons come in";
    while (levelEndTimer < 1500) endStep();
    EXPECT_EQ(pl().money - money, 3 * starBonusPerStar()) << "and nothing is paid twice";
  }
}

// The real level screen from its start to the resort: what the tally shows is what the profile gains.
TEST_F(WinGame, TallyShowsWhatTheProfileGainsThroughTheWholeWin) {
  pl().nextLevel = pl().currentLevel = 4;
  // Levels 1 to 4 open and level 4 held with one star, so three stars now are a new best.
  for (int l = 1; l <= 4; l++) pl().levelOpen[l] = 100;
  pl().levelStars[4] = 1;  // won before with one star
  pl().money = 250;
  playLevelOpening(4);
  ASSERT_EQ(popupId, 0);
  pl().movesUsed = 6;
  levelCoins = 57;
  const int money = pl().money;
  endLevel(3, 3);
  std::vector<int> risesAt;
  while (levelEndTimer < 700) {
    // A copy taken before each frame shows on which timer values the shown figures rise.
    WinTally was = winTally;
    mainLoopIteration();
    if (winTally.shownMoves > was.shownMoves || winTally.shownPearls > was.shownPearls ||
        winTally.shownBonus > was.shownBonus)
      risesAt.push_back(levelEndTimer);
  }
  pf::saveCanvasPng(shotDir() + "/won-tally-new-best.png");
  EXPECT_EQ(winTally.level, 4);
  EXPECT_EQ(winTally.movesLeft, levelDef(4).moveLimit - 6);
  EXPECT_EQ(winTally.pearls, 57);
  EXPECT_EQ(winTally.starBonus, 3 * priceValue(5, 1));
  EXPECT_EQ(winTally.newBest, 1);
  EXPECT_EQ(winTally.shownMoves, winTally.movesLeft);
  EXPECT_EQ(winTally.shownPearls, 57);
  EXPECT_EQ(winTally.shownBonus, winTally.starBonus);
  ASSERT_FALSE(risesAt.empty());
  // The counting happens only between timers 470 and 680.
  EXPECT_GE(risesAt.front(), 470) << "the figures count up inside the timeline";
  EXPECT_LE(risesAt.back(), 680);

  while (levelEndTimer < 760) mainLoopIteration();
  // Timer 760 has the panel settled; the right button continues to the resort.
  pf::injectMouseMove(screenCenterX + 300, int(endPanelY));
  pf::injectMouseButton(1, true);
  mainLoopIteration();
  pf::injectMouseButton(1, false);
  for (int f = 0; f < 60 && topScreen != SCREEN_RESORT; f++) mainLoopIteration();
  ASSERT_EQ(topScreen, SCREEN_RESORT);
  // The money gained equals the tally's pearls plus its star bonus, and the tally is marked
  // booked.
  EXPECT_EQ(pl().money - money, winTally.pearls + winTally.starBonus) << "the tally's figures are the gain";
  EXPECT_EQ(pl().levelStars[4], 3);
  EXPECT_EQ(winTally.booked, 1);
  // The game-state dump must carry the same tally figures, in this key order.
  std::string dump = dumpGameState();
  EXPECT_NE(dump.find("\"winTally\":{\"level\":4,\"movesLeft\":" + std::to_string(winTally.movesLeft) +
                      ",\"pearls\":57,\"starBonus\":" + std::to_string(winTally.starBonus)),
            std::string::npos);
  EXPECT_NE(dump.find("\"newBest\":1"), std::string::npos);
}

// A trophy earned in play: its toast is on the canvas of that very frame, and play goes on.
TEST_F(WinGame, ATrophyToastShowsOnTheFrameItIsEarnedWhilePlayGoesOn) {
  playLevelOpening(4);
  ASSERT_EQ(popupId, 0);
  pl().money = 15000;
  levelCoins = 0;
  // Reads a rectangle of the canvas as its three low colour channels per pixel.
  auto region = [](int x0, int y0, int w, int h) {
    std::vector<uint32_t> px;
    int cw = 0, ch = 0;
    pf::readCanvas(px, cw, ch);
    std::vector<int> out;
    for (int y = y0; y < y0 + h; y++)
      for (int x = x0; x < x0 + w; x++)
        for (int shift : {0, 8, 16}) out.push_back(int((px[size_t(y) * cw + x] >> shift) & 255));
    return out;
  };
  // Mean absolute channel difference between two readings; over 20 means the area changed visibly,
  // under 5 that it stayed nearly still.
  auto difference = [](const std::vector<int>& a, const std::vector<int>& b) {
    double sum = 0;
    for (size_t i = 0; i < a.size(); i++) sum += std::abs(a[i] - b[i]);
    return sum / double(a.size());
  };
  // The first banner's row, at the bottom-left of the screen.
  const int toastY = screenHeight - 150;
  // One frame first, so the readings taken before the trophy come from a finished canvas.
  mainLoopIteration();
  std::vector<int> before = region(0, toastY - 30, 100, 60), quietBefore = region(0, 300, 100, 60);
  const int frame = levelFrame;
  // One coin lifts the total above 15000, which earns the money trophy on the next frame.
  levelCoins = 1;  // the money trophy: more than 15000 with the level's coins
  mainLoopIteration();
  EXPECT_EQ(pl().trophies[13], 1);
  EXPECT_EQ(trophyBanners[1].trophy, 13);
  EXPECT_GT(difference(region(0, toastY - 30, 100, 60), before), 20) << "the toast is on this frame's canvas";
  EXPECT_LT(difference(region(0, 300, 100, 60), quietBefore), 5) << "and nowhere else";
  EXPECT_EQ(popupId, 0) << "nothing stops play";
  // The level frame still moves on by one: the toast does not hold play.
  EXPECT_EQ(levelFrame, frame + 1);
  for (int f = 0; f < 30; f++) mainLoopIteration();
  pf::saveCanvasPng(shotDir() + "/trophy-toast.png");
}

TEST_F(WinGame, WinSequenceOnTheLevelScreen) {
  playLevelOpening(3);
  endLevel(3, 3);
  mainLoopIteration();
  // Jumps past the board's exit to just before the first star at 560, then screenshots after it
  // and on the settled panel at 760.
  levelEndTimer = 540;  // the board has gone; skip to just before the first star
  while (levelEndTimer < 566) mainLoopIteration();
  pf::saveCanvasPng(shotDir() + "/won-star1.png");
  while (levelEndTimer < 760) mainLoopIteration();
  pf::saveCanvasPng(shotDir() + "/won-panel.png");
  EXPECT_EQ(pl().levelStars[3], 3);
  // The win also earns trophy 1, which takes the first banner slot.
  EXPECT_NE(pl().trophies[1], 0);
  EXPECT_EQ(trophyBanners[1].trophy, 1);
}

}  // namespace
