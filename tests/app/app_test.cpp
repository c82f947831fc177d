// The application frame, run for real headless: start-up, the fade machine, the input snapshot, the
// focus-loss pause, display modes and the settings file.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/app.h"
#include "app/display.h"
#include "app/settings.h"
#include "ui/popup.h"
#include "platform/platform.h"
#include "support/support.h"

namespace {

namespace fs = std::filesystem;

std::string freshFolder(const std::string& name) {
  std::string dir = fs::temp_directory_path().string() + "/palmora-app-" + name + "-" +
                    std::to_string(::getpid());
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

std::string readAll(const std::string& path) { return support::readRaw(path); }

// Starts the real game headless on a stand-in display with its own user folder.
void startGame(const std::string& name, int desktopW = 1920, int desktopH = 1080,
               std::vector<pf::DisplayModeSize> modes = {{1920, 1080}, {1366, 768}, {1280, 768},
                                                         {1440, 900}, {1024, 768}, {1024, 600}},
               const std::string& settings = "") {
  std::string dir = freshFolder(name);
  pf::overrideAppDataFolder(dir);
  pf::setLockFolder(dir);
  if (!settings.empty()) {
    fs::create_directories(dir + "/Palmora v-0-0-16");
    std::ofstream(dir + "/Palmora v-0-0-16/settings.txt", std::ios::binary) << settings;
  }
  pf::overrideDisplay(desktopW, desktopH, modes);
  startOptions.headless = true;
  startOptions.seeded = true;
  startOptions.seed = 1;
  ASSERT_TRUE(startUp());
}

void frames(int n) {
  for (int i = 0; i < n; i++) mainLoopIteration();
}

TEST(ScreenFade, DarkensInSixteenStepsEntersOnTheSeventeenthAndBrightensAgain) {
  startGame("fade");
  frames(40);  // the intro settles
  pf::injectKey(pf::KEY_F3, true);  // a key hit pending when the change is asked for
  pf::injectKey(pf::KEY_F3, false);
  mouseHitLeft = 1;
  int before = topScreen;
  requestScreen(SCREEN_RESORT);
  EXPECT_EQ(mouseHitLeft, 0);
  std::vector<int> seen;
  int enteredOn = 0;
  for (int f = 1; f <= 34; f++) {
    pf::cls();
    pollInput();
    if (f == 1) {
      EXPECT_EQ(keyF3Hit, 0) << "the pending hit was dropped by the request";
    }
    runFrame();
    pf::flip(1);
    seen.push_back(fadeLevel);
    if (!enteredOn && topScreen == SCREEN_RESORT) enteredOn = f;
  }
  EXPECT_EQ(enteredOn, 17);
  for (int f = 1; f <= 16; f++) EXPECT_EQ(seen[f - 1], 256 - 16 * f) << "frame " << f;
  EXPECT_EQ(seen[16], 0) << "the enter routine starts the fade-in on frame 17";
  for (int f = 18; f <= 33; f++) EXPECT_EQ(seen[f - 1], std::min(16 * (f - 17), 255)) << "frame " << f;
  EXPECT_EQ(previousScreen, before);
}

TEST(ScreenFade, QuitTargetEndsAfterTheSeventeenthFrame) {
  startGame("quit");
  requestScreen(SCREEN_QUIT);
  int f = 0;
  while (quitRequested != 1 && f < 100) {
    mainLoopIteration();
    f++;
  }
  EXPECT_EQ(f, 17);
}

TEST(InputSnapshot, EscapeFramesIsThirtyOnlyOnTheFirstPressEver) {
  startGame("escape");
  frames(2);
  EXPECT_EQ(escapeFrames, 0);
  pf::injectKey(pf::KEY_ESCAPE, true);
  mainLoopIteration();
  EXPECT_EQ(escapeFrames, 30);
  EXPECT_EQ(keyEscapeDown, 1);
  mainLoopIteration();
  EXPECT_EQ(escapeFrames, 31);
  pf::injectKey(pf::KEY_ESCAPE, false);
  frames(3);
  EXPECT_EQ(escapeFrames, 34) << "it keeps counting once started";
  pf::injectKey(pf::KEY_ESCAPE, true);
  mainLoopIteration();
  EXPECT_NE(escapeFrames, 30);
}

TEST(InputSnapshot, FunctionKeysCountHeldFramesAndMouseWaitsForTheMenus) {
  startGame("keys");
  pf::injectMouseMove(100, 100);
  pf::injectMouseButton(1, true);
  mainLoopIteration();
  EXPECT_EQ(mouseInputEnabled, 0);
  EXPECT_EQ(mouseHitLeft, 0) << "the mouse is not read before the menus";
  pf::injectMouseButton(1, false);
  for (int i = 0; i < 3; i++) {
    pf::injectKey(pf::KEY_F1, true);
    pf::injectKey(pf::KEY_F1, false);
    mainLoopIteration();
    EXPECT_EQ(keyF1Hit, 1);
    EXPECT_EQ(keyF1HeldFrames, i + 1);
  }
  mainLoopIteration();
  EXPECT_EQ(keyF1HeldFrames, 0);
  EXPECT_EQ(debugMode, 0);
  pf::injectKey(pf::KEY_F3, true);  // F3 during the intro turns the developer keys on
  mainLoopIteration();
  EXPECT_EQ(debugMode, 1);
}

TEST(FocusLoss, PausesOnceShowsThePanelUntilAClickAndSavesTheSettings) {
  startGame("focus");
  frames(5);
  topScreen = SCREEN_RESORT;  // the pause panel is not shown over the intro or the loading screen
  std::string settings = userPath + "settings.txt";
  fs::remove(settings);
  pf::injectFocus(false);
  mainLoopIteration();
  EXPECT_EQ(appSuspended, 2);
  EXPECT_EQ(pausedByFocusLoss, 1);
  EXPECT_TRUE(fs::exists(settings)) << "the settings are written when the focus goes";
  fs::remove(settings);
  pf::injectFocus(false);  // a second suspend while paused is noted, not handled again
  mainLoopIteration();
  EXPECT_EQ(appSuspended, 1);
  EXPECT_FALSE(fs::exists(settings));
  pf::injectFocus(true);
  frames(3);
  EXPECT_EQ(appSuspended, 0);
  EXPECT_EQ(pausedByFocusLoss, 1) << "the panel waits for a click";
  mouseInputEnabled = 1;
  pf::injectMouseButton(1, true);
  mainLoopIteration();
  pf::injectMouseButton(1, false);
  EXPECT_EQ(pausedByFocusLoss, -1);
}

TEST(FocusLoss, ClosingTheWindowLeavesThroughTheQuitFade) {
  startGame("close");
  frames(3);
  pf::injectClose();
  int f = 0;
  while (quitRequested != 1 && f < 100) {
    mainLoopIteration();
    f++;
  }
  EXPECT_LT(f, 100);
}

TEST(FocusLoss, ATerminationSignalSavesAndEndsWithoutADialog) {
  startGame("signal");
  frames(3);
  std::string settings = userPath + "settings.txt";
  std::filesystem::remove(settings);
  quitRequested = 0;
  ASSERT_EQ(::raise(SIGTERM), 0);  // SDL turns it into a quit request, read at the next frame's end
  for (int f = 0; f < 2 && quitRequested != 1; f++) mainLoopIteration();
  EXPECT_EQ(quitRequested, 1);
  EXPECT_EQ(popupId, 0) << "no dialog in the way";
  EXPECT_TRUE(std::filesystem::exists(settings)) << "the settings are kept before the game ends";
}

struct VideoCase {
  const char* what;
  int desktopW, desktopH;
  std::vector<pf::DisplayModeSize> modes;
  int best;
  std::vector<int> available;  // modes 1..6
};

TEST(Display, CheckvideoKeepsTheModesThatFitTheDesktopsShape) {
  const std::vector<pf::DisplayModeSize> all = {{1920, 1080}, {1366, 768}, {1280, 768},
                                                {1440, 900},  {1024, 768}, {1024, 600}};
  const VideoCase cases[] = {
      {"16:9 with every mode", 1920, 1080, all, 1, {1, 1, 1, 1, 1, 1}},
      {"5:4 keeps only the narrow modes", 1280, 1024, all, 5, {0, 0, 0, 0, 1, 1}},
      {"1440 x 900 drops 1 to 3", 1440, 900, all, 4, {0, 0, 0, 1, 1, 1}},
      {"aspect 600 drops 1, 2 and 4", 1280, 768, all, 3, {0, 0, 1, 0, 1, 1}},
      {"nothing offered", 1024, 600, {}, 6, {0, 0, 0, 0, 0, 0}},
  };
  for (const VideoCase& c : cases) {
    pf::overrideDisplay(c.desktopW, c.desktopH, c.modes);
    checkvideo();
    EXPECT_EQ(bestMode, c.best) << c.what;
    for (int m = 1; m <= 6; m++) EXPECT_EQ(modeAvailable[m], c.available[m - 1]) << c.what << " mode " << m;
  }
}

TEST(Display, FullScreenOpensTheBestModeWithItsCanvas) {
  startGame("full5", 1280, 1024, {{1024, 768}, {1280, 1024}}, "1\r\n1\r\n");
  EXPECT_EQ(bestMode, 5);
  EXPECT_EQ(displayMode, 5) << "a larger mode than the display allows is corrected";
  EXPECT_EQ(screenWidth, 1440);
  EXPECT_EQ(screenHeight, 1080);
  EXPECT_EQ(pf::windowWidth(), 1024);
  EXPECT_EQ(pf::virtualWidth(), 1440);
}

TEST(Display, SmallDesktopWindowHalvesTheMouse) {
  startGame("window", 1024, 768, {{1024, 768}}, "0\r\n1\r\n");
  EXPECT_EQ(windowPixelWidth, 960);
  EXPECT_EQ(windowPixelHeight, 540);
  EXPECT_FLOAT_EQ(mouseScaleX, 0.5f);
  EXPECT_EQ(screenWidth, 1920);
  mouseInputEnabled = 1;
  pf::injectMouseMove(480, 270);
  mainLoopIteration();
  EXPECT_EQ(mouseX, 960);
  EXPECT_EQ(mouseY, 540);
}

TEST(Display, TogglingToTheStateInForceChangesAndSavesNothing) {
  startGame("toggle", 1920, 1080, {{1920, 1080}, {1024, 768}}, "0\r\n1\r\n");
  EXPECT_EQ(windowPixelWidth, 1200);
  EXPECT_FLOAT_EQ(mouseScaleX, 0.625f);
  togglescreensize(5, 1);
  EXPECT_EQ(fullscreen, 1);
  EXPECT_EQ(displayMode, 5);
  EXPECT_EQ(screenWidth, 1440);
  std::string settings = userPath + "settings.txt";
  EXPECT_EQ(readAll(settings).substr(0, 6), "1\r\n5\r\n");
  fs::remove(settings);
  togglescreensize(5, 1);
  EXPECT_FALSE(fs::exists(settings));
  EXPECT_EQ(screenWidth, 1440);
  togglescreensize(0, 0);
  EXPECT_EQ(fullscreen, 0);
  EXPECT_EQ(screenWidth, 1920);
  EXPECT_EQ(windowPixelWidth, 1200);
}

TEST(Settings, FirstRunWritesTheTwelveDefaults) {
  startGame("firstrun");
  EXPECT_EQ(firstRun, 1);
  EXPECT_EQ(readAll(userPath + "settings.txt"),
            "1\r\n1\r\n200\r\n280\r\n-1\r\n0\r\n1\r\n1\r\n200\r\n1\r\n-1\r\n0\r\n");
  EXPECT_FALSE(fs::exists(userPath + "settings.txt.new"));
}

TEST(Settings, AShortFileLeavesTheRestZeroAndAMissingOneTheDefaults) {
  startGame("short", 1920, 1080, {{1920, 1080}}, "0\r\n1\r\n150\r\n");
  EXPECT_EQ(firstRun, 0);
  EXPECT_EQ(fullscreen, 0);
  EXPECT_EQ(musicVolume, 150);
  EXPECT_EQ(sfxVolume, 0);
  EXPECT_EQ(currentPlayer, 0);
  EXPECT_EQ(cursorMode, 0);
  EXPECT_EQ(optionToggle4, 0);

  fs::remove(userPath + "settings.txt");
  savesettings(1);
  fs::remove(userPath + "settings.txt");
  musicVolume = 123;
  loadsettings();
  EXPECT_EQ(musicVolume, 123) << "an unreadable file leaves the settings as they are";
}

TEST(Settings, AnInterruptedSaveLeavesThePreviousFile) {
  startGame("atomic", 1920, 1080, {{1920, 1080}}, "0\r\n1\r\n150\r\n");
  std::string settings = userPath + "settings.txt";
  std::string before = readAll(settings);
  // A folder where the temporary file should go makes the write fail before anything is replaced.
  fs::create_directories(settings + ".new");
  musicVolume = 7;
  savesettings(0);
  EXPECT_EQ(readAll(settings), before);
  fs::remove_all(settings + ".new");
  savesettings(0);
  EXPECT_NE(readAll(settings), before);
}

using support::runProgram;

TEST(SingleInstance, ASecondInstanceEndsAtOnceWithCodeZero) {
  std::string dir = freshFolder("instance");
  pf::setLockFolder(dir);
  ASSERT_TRUE(pf::singleInstance("PLM"));  // this process plays the first instance
  std::string out;
  std::string game = std::string(PALMORA_GAME_DIR);
  EXPECT_EQ(runProgram("cd " + game + " && ./palmora-sim --user-dir " + dir + " --frames 50", out), 0);
  EXPECT_EQ(out.find("Userpath"), std::string::npos) << out;
  // The game itself keeps its lock in the runtime folder.
  out.clear();
  EXPECT_EQ(runProgram("cd " + game + " && XDG_RUNTIME_DIR=" + dir + " SDL_VIDEODRIVER=dummy timeout 20 ./palmora", out), 0);
  EXPECT_EQ(out.find("Userpath"), std::string::npos) << out;
}

}  // namespace
