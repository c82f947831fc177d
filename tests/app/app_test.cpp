// The application frame, run for real headless: start-up, the fade machine, the input snapshot, the
// focus-loss pause, display modes and the settings file.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/app.h"
#include "core/display.h"
#include "core/settings.h"
#include "present/texts.h"
#include "level/level.h"
#include "widgets/popup.h"
#include "platform/platform.h"
#include "player/levels.h"
#include "player/profile.h"
#include "support/support.h"

namespace {

namespace fs = std::filesystem;

std::string freshFolder(const std::string& name) { return support::freshProgramFolder("app-" + name); }

std::string readAll(const std::string& path) { return support::readRaw(path); }

// Starts the real game headless on a stand-in display with its own user folder.
void startGame(const std::string& name, int desktopW = 1920, int desktopH = 1080,
               std::vector<pf::DisplayModeSize> modes = {{1920, 1080}, {1366, 768}, {1280, 768},
                                                         {1440, 900}, {1024, 768}, {1024, 600}},
               const std::string& settings = "") {
  std::string dir = freshFolder(name);
  pf::overrideAppDataFolder(dir);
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
  pf::injectKey(pf::KEY_ESCAPE, false);  // a key left held would reach the next test's game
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
  pf::injectKey(pf::KEY_F3, false);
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
      {"1024 x 600 lists nothing but holds mode 6", 1024, 600, {}, 6, {0, 0, 0, 0, 0, 1}},
      // Desktops that list only their own size: full screen covers them and scales the canvas.
      {"5:4 listing itself gets the 4:3 canvas", 1280, 1024, {{1280, 1024}}, 5, {0, 0, 0, 0, 1, 1}},
      {"1366 x 768 listing itself", 1366, 768, {{1366, 768}}, 2, {0, 1, 1, 0, 1, 1}},
      {"1440 x 900 listing itself", 1440, 900, {{1440, 900}}, 4, {0, 0, 0, 1, 1, 1}},
      {"1920 x 1080 listing itself", 1920, 1080, {{1920, 1080}}, 1, {1, 1, 1, 1, 1, 1}},
      {"smaller than every mode", 800, 600, {{800, 600}}, 6, {0, 0, 0, 0, 0, 0}},
  };
  for (const VideoCase& c : cases) {
    pf::overrideDisplay(c.desktopW, c.desktopH, c.modes);
    checkvideo();
    EXPECT_EQ(bestMode, c.best) << c.what;
    for (int m = 1; m <= 6; m++) EXPECT_EQ(modeAvailable[m], c.available[m - 1]) << c.what << " mode " << m;
  }
}

TEST(Display, FullScreenCoversTheDesktopWithTheBestModesCanvas) {
  startGame("full5", 1280, 1024, {{1024, 768}, {1280, 1024}}, "1\r\n1\r\n");
  EXPECT_EQ(bestMode, 5);
  EXPECT_EQ(displayMode, 5) << "a larger mode than the display allows is corrected";
  EXPECT_EQ(screenWidth, 1440);
  EXPECT_EQ(screenHeight, 1080);
  EXPECT_EQ(pf::windowWidth(), 1280);
  EXPECT_EQ(windowPixelWidth, 1280);
  EXPECT_EQ(pf::virtualWidth(), 1440);
  EXPECT_EQ(pf::pictureHeight(), 960) << "the 4:3 canvas between bars of 32 pixels";
  EXPECT_FLOAT_EQ(mouseScaleX, 0.888f);
  // A click on the window's centre lands on the canvas's centre, bars or not.
  mouseInputEnabled = 1;
  pf::injectMouseMove(640, 480);
  mainLoopIteration();
  EXPECT_NEAR(mouseX, 720, 1);
  EXPECT_NEAR(mouseY, 540, 1);
}

// A window of a handheld's screen (its session gives every window the screen's size) gets the canvas
// of its shape, filled edge to edge; a window the desktop resizes later follows, and the mouse with it.
TEST(Display, AWindowOfAHandheldsScreenIsFilledAndFollowsAResize) {
  struct Case {
    int w, h, canvasW;
  } const cases[] = {{1280, 800, 1728}, {1280, 720, 1920}, {1280, 768, 1800}, {1024, 768, 1440}};
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.w) + " x " + std::to_string(k.h));
    startOptions.windowWidth = k.w;
    startOptions.windowHeight = k.h;
    startGame("handheld", k.w, k.h, {{k.w, k.h}}, "0\r\n1\r\n");
    startOptions.windowWidth = startOptions.windowHeight = 0;
    frames(3);
    EXPECT_EQ(screenWidth, k.canvasW);
    EXPECT_EQ(pf::pictureWidth(), k.w);
    EXPECT_EQ(pf::pictureHeight(), k.h);
  }
  startGame("resized", 1920, 1080, {{1920, 1080}}, "0\r\n1\r\n");
  frames(3);
  ASSERT_EQ(screenWidth, 1920);
  pf::injectWindowSize(1280, 800);
  frames(2);
  EXPECT_EQ(screenWidth, 1728);
  EXPECT_EQ(pf::pictureWidth(), 1280);
  EXPECT_EQ(pf::pictureHeight(), 800);
  mouseInputEnabled = 1;
  pf::injectMouseMove(640, 400);
  mainLoopIteration();
  EXPECT_NEAR(mouseX, 864, 2) << "the window's middle is the canvas's";
  EXPECT_NEAR(mouseY, 540, 2);
}

// The loading screen on desktops that list only their own size, windowed and in full screen: the
// picture keeps the canvas's shape at one scale, sits centred between black bars, and a point at the
// window's centre is the canvas's centre.
TEST(Display, EveryDesktopShowsTheWholeCanvasUndistortedAndCentred) {
  struct Case {
    int desktopW, desktopH, fullscreen;
    int canvasW, pictureW, pictureH;
  } cases[] = {
      {1280, 1024, 1, 1440, 1280, 960}, {1280, 1024, 0, 1920, 1200, 674},
      {1366, 768, 1, 1920, 1366, 768},  {1366, 768, 0, 1920, 1200, 674},
      {1440, 900, 1, 1728, 1440, 900},  {1440, 900, 0, 1920, 1200, 674},
      {1920, 1080, 1, 1920, 1920, 1080}, {1920, 1080, 0, 1920, 1200, 674},
      // Handhelds: their own shape's canvas fills the screen, though smaller than any mode.
      {1280, 800, 1, 1728, 1280, 800},   {1280, 720, 1, 1920, 1280, 720},
  };
  for (const Case& k : cases) {
    std::string what = std::to_string(k.desktopW) + " x " + std::to_string(k.desktopH) +
                       (k.fullscreen ? " full screen" : " windowed");
    SCOPED_TRACE(what);
    startGame("desk", k.desktopW, k.desktopH, {{k.desktopW, k.desktopH}},
              std::to_string(k.fullscreen) + "\r\n1\r\n");
    frames(20);
    EXPECT_EQ(screenWidth, k.canvasW);
    EXPECT_EQ(pf::pictureWidth(), k.pictureW);
    EXPECT_EQ(pf::pictureHeight(), k.pictureH);
    EXPECT_NEAR(double(k.pictureW) / k.canvasW, double(k.pictureH) / 1080, 0.002) << "one scale";
    std::vector<uint32_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(pf::readCanvas(px, w, h));
    ASSERT_EQ(w, k.fullscreen ? k.desktopW : 1200);
    int barY = (h - k.pictureH) / 2;
    auto bright = [&](int y) {
      int n = 0;
      for (int x = 0; x < w; x++) n += (px[size_t(y) * w + x] & 0xFFFFFFu) != 0;
      return n;
    };
    if (barY > 0) {
      EXPECT_EQ(bright(0), 0);
      EXPECT_EQ(bright(barY - 1), 0);
      EXPECT_EQ(bright(h - barY), 0);
      EXPECT_EQ(bright(h - 1), 0);
    }
    EXPECT_GT(bright(barY), w / 2) << "the picture starts right below the bar";
    EXPECT_GT(bright(h - barY - 1), w / 2);
    mouseInputEnabled = 1;
    pf::injectMouseMove(k.pictureW / 2, k.pictureH / 2);
    mainLoopIteration();
    EXPECT_NEAR(mouseX, screenCenterX, 2);
    EXPECT_NEAR(mouseY, screenCenterY, 2);
  }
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
  EXPECT_EQ(support::beforeChecksum(readAll(userPath + "settings.txt")),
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

TEST(Settings, TheLanguageChoiceIsAKeyLineAfterTheTwelveAndWinsAtTheNextStart) {
  const std::string twelve = "1\r\n1\r\n200\r\n280\r\n-1\r\n0\r\n1\r\n1\r\n200\r\n0\r\n-1\r\n0\r\n";
  startGame("language", 1920, 1080, {{1920, 1080}}, twelve + "language=fr\r\n");
  EXPECT_EQ(languageChoice, "fr");
  EXPECT_EQ(currentLanguage, "FR") << "the stored choice beats the tests' locale";
  EXPECT_EQ(menuText(12, 6), "Jouer");
  savesettings(0);
  EXPECT_EQ(support::beforeChecksum(readAll(userPath + "settings.txt")), twelve + "language=fr\r\n");

  // Keys the game does not know, or a language it does not speak, are left alone.
  startGame("language-odd", 1920, 1080, {{1920, 1080}}, twelve + "language=es\r\nvolume=3\r\n");
  EXPECT_EQ(languageChoice, "");
  EXPECT_EQ(currentLanguage, "EN");
  savesettings(0);
  EXPECT_EQ(support::beforeChecksum(readAll(userPath + "settings.txt")), twelve) << "no choice, no key line";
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

// A changed value in settings.txt once loaded unnoticed: its checksum line makes it damage, which
// gives the defaults, written whole again at once. A file from before checksums loads as it always
// did.
TEST(Settings, AFileThatFailsItsChecksumGivesTheDefaults) {
  startGame("settingsum", 1920, 1080, {{1920, 1080}}, "0\r\n1\r\n150\r\n");
  EXPECT_EQ(musicVolume, 150);
  savesettings(0);
  std::string path = userPath + "settings.txt", saved = readAll(path);
  ASSERT_EQ(support::beforeChecksum(saved).substr(0, 11), "0\r\n1\r\n150\r\n");
  std::string changed = saved;
  changed[7] = '7';  // 150 becomes 170
  support::writeRaw(path, changed);
  testing::internal::CaptureStdout();
  loadsettings();
  std::string log = testing::internal::GetCapturedStdout();
  EXPECT_NE(log.find("settings.txt does not match its checksum; using the defaults"), std::string::npos) << log;
  EXPECT_EQ(musicVolume, 200);
  EXPECT_EQ(fullscreen, 1);
  EXPECT_EQ(support::beforeChecksum(readAll(path)).substr(0, 11), "1\r\n1\r\n200\r\n") << "written whole again";
  musicVolume = 5;
  loadsettings();
  EXPECT_EQ(musicVolume, 200);
}

using support::runProgram;
// ---------------------------------------------------------------------------------------------------
// Profiles at start-up and failed saves
// ---------------------------------------------------------------------------------------------------

// Starts the game on a user folder that already holds the given files.
void startWithFiles(const std::string& name, const std::vector<std::pair<std::string, std::string>>& files) {
  std::string dir = freshFolder(name);
  fs::create_directories(dir + "/Palmora v-0-0-16");
  for (const auto& [file, bytes] : files)
    std::ofstream(dir + "/Palmora v-0-0-16/" + file, std::ios::binary) << bytes;
  pf::overrideAppDataFolder(dir);
  pf::overrideDisplay(1920, 1080, {{1920, 1080}});
  startOptions.headless = true;
  startOptions.seeded = true;
  startOptions.seed = 1;
  ASSERT_TRUE(startUp());
}

std::string le32(int32_t v) {
  std::string b(4, '\0');
  for (int i = 0; i < 4; i++) b[size_t(i)] = char((uint32_t(v) >> (8 * i)) & 0xFF);
  return b;
}
int32_t intAt(const std::string& bytes, size_t i) {
  uint32_t u = 0;
  for (int b = 0; b < 4; b++) u |= uint32_t(uint8_t(bytes[4 * i + size_t(b)])) << (8 * b);
  return int32_t(u);
}

// A profile of a player with 12,345 in money, named "Zoe", as the game writes it.
std::string savedPlayer() {
  std::string bytes;
  for (int i = 0; i < 4079; i++) bytes += le32(i == 12 ? 12345 : i == 30 ? 5 : 0);
  return bytes + le32(3) + "Zoe";
}

TEST(ProfilesAtStartUp, AProfileMissingItsLastByteKeepsItsProgressThroughTheNextSave) {
  std::string cut = savedPlayer().substr(0, 16322);
  startWithFiles("cutprofile", {{"settings.txt", "0\r\n1\r\n200\r\n280\r\n1\r\n"}, {"players1.ppp", cut}});
  EXPECT_EQ(profiles[1].money, 12345);
  EXPECT_EQ(profiles[1].name, "Zo");
  EXPECT_EQ(readAll(userPath + "players1.ppp.damaged"), cut) << "the damaged file is kept beside";
  frames(5);
  topScreen = SCREEN_MENUS;
  pf::injectFocus(false);  // an ordinary save: the window loses the focus on the menus
  mainLoopIteration();
  pf::injectFocus(true);
  std::string saved = support::beforeChecksum(readAll(userPath + "players1.ppp"));
  ASSERT_EQ(saved.size(), 16322u);
  EXPECT_EQ(intAt(saved, 12), 12345);
  EXPECT_EQ(saved.substr(16320), "Zo");
}

TEST(ProfilesAtStartUp, AFirstRunKilledHalfWayIsCompletedAtTheNextStart) {
  startWithFiles("killedfirstrun", {{"settings.txt", "0\r\n1\r\n200\r\n280\r\n-1\r\n"},
                                    {"players1.ppp", savedPlayer()},
                                    {"players2.ppp", savedPlayer()},
                                    {"players5.ppp.tmp", savedPlayer().substr(0, 700)},
                                    {"besttimes.ppp.tmp", "half"},
                                    {"settings.txt.new", "1\r\n"}});
  for (int slot = 1; slot <= MAX_PLAYERS; slot++) {
    std::string path = userPath + "players" + std::to_string(slot) + ".ppp";
    // The two whole files from before checksums stay as they were; the new ones carry one.
    EXPECT_EQ(fs::file_size(path), slot <= 2 ? 16323u : 16320u + 8) << path;
    EXPECT_FALSE(fs::exists(path + ".tmp")) << path;
  }
  EXPECT_EQ(profiles[2].name, "Zoe");
  EXPECT_EQ(profiles[7].name, "");
  EXPECT_FALSE(fs::exists(userPath + "besttimes.ppp.tmp"));
  EXPECT_FALSE(fs::exists(userPath + "settings.txt.new"));
}

// Pixels that differ between two canvases inside a rectangle.
int changedPixels(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int width, int x0, int y0,
                  int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; y++)
    for (int x = x0; x < x1; x++) n += a[size_t(y * width + x)] != b[size_t(y * width + x)];
  return n;
}

TEST(SaveFailure, TheFirstFailedSaveShowsANoticeForFiveSecondsAndPlayGoesOn) {
  startGame("savefail");
  frames(5);
  // A screen that paints nothing of its own, so that only the notice changes the picture: the intro
  // would move on by itself, and the resort moves whenever an earlier run left its images loaded.
  topScreen = SCREEN_STARTING;
  fadeState = 0;
  fadeLevel = 255;
  frames(5);
  std::vector<uint32_t> before, shown, after, again;
  int w = 0, h = 0;
  ASSERT_TRUE(pf::readCanvas(before, w, h));

  fs::create_directory(userPath + "players1.ppp.tmp");  // the disk refuses the save
  EXPECT_FALSE(saveProfile(1));
  frames(30);
  ASSERT_TRUE(pf::readCanvas(shown, w, h));
  EXPECT_GT(changedPixels(before, shown, w, 560, 40, 1360, 220), 20000) << "the notice is up";
  EXPECT_EQ(topScreen, SCREEN_STARTING) << "play goes on where it was";

  frames(230);
  ASSERT_TRUE(pf::readCanvas(after, w, h));
  EXPECT_LT(changedPixels(before, after, w, 560, 40, 1360, 220), 2000) << "gone after five seconds";

  EXPECT_FALSE(saveProfile(1));  // later failures only reach the log
  frames(30);
  ASSERT_TRUE(pf::readCanvas(again, w, h));
  EXPECT_LT(changedPixels(before, again, w, 560, 40, 1360, 220), 2000);
  fs::remove(userPath + "players1.ppp.tmp");
  EXPECT_TRUE(saveProfile(1));
}

int occurrences(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) n++;
  return n;
}

// Runs a command; its standard output goes to out, its standard error to err.
int runSplit(const std::string& command, std::string& out, std::string& err) {
  std::string errFile = support::programFolder("app-stderr") + "/err.txt";
  int code = runProgram("(" + command + " 2>" + errFile + ")", out);
  err = readAll(errFile);
  return code;
}

// The lock lives in the user folder it protects: two games on one folder never run at once, whatever
// runtime folder each has (each once saved over the other's progress), and the second says so on
// standard error without touching a file.
TEST(SingleInstance, OneUserFolderRunsOneGameWhateverTheRuntimeFolder) {
  std::string dir = freshFolder("instance"), user = dir + "/Palmora v-0-0-16/";
  fs::create_directories(user);
  ASSERT_TRUE(pf::singleInstance(user));  // this process plays the first instance
  std::string game = std::string(PALMORA_GAME_DIR), out, err;
  EXPECT_EQ(runSplit("cd " + game + " && ./palmora-sim --user-dir " + dir + " --frames 50", out, err), 0);
  EXPECT_EQ(occurrences(err, "Palmora is already running."), 1) << err;
  for (const char* runtime : {"/run-a", "/run-b"}) {
    fs::create_directories(dir + runtime);
    out.clear();
    EXPECT_EQ(runSplit("cd " + game + " && XDG_DATA_HOME=" + dir + " XDG_RUNTIME_DIR=" + dir + runtime +
                           " SDL_VIDEODRIVER=dummy timeout 20 ./palmora",
                       out, err),
              0)
        << runtime;
    EXPECT_EQ(occurrences(err, "Palmora is already running."), 1) << runtime << ": " << err;
  }
  EXPECT_FALSE(fs::exists(user + "settings.txt")) << "the second game wrote nothing";
  EXPECT_FALSE(fs::exists(user + "players1.ppp"));

  // A game that dies holds nothing: the system drops its lock with it.
  std::string other = dir + "/other/";
  fs::create_directories(other);
  pid_t child = fork();
  if (child == 0) {
    pf::singleInstance(other);
    ::raise(SIGKILL);
  }
  ASSERT_GT(child, 0);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status));
  EXPECT_TRUE(pf::singleInstance(other));
}

// Without a display SDL falls back to a driver that shows nothing: the game once ran there unseen,
// holding the lock, so every later start said "already running". It refuses, says why on standard
// error and ends with a non-zero code; asked for by name (as the tests do) the dummy driver is fine.
TEST(NoDisplay, TheGameRefusesToRunUnseenAndSaysWhyOnStandardError) {
  std::string dir = freshFolder("nodisplay");
  std::string game = std::string(PALMORA_GAME_DIR), out, err;
  struct Case {
    const char* what;
    std::string env;
    const char* why;
  } cases[] = {
      {"no DISPLAY", "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER", "DISPLAY is not set"},
      {"a DISPLAY nobody answers", "env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:987", "the X display :987 does not answer"},
  };
  for (const Case& c : cases) {
    int code = runSplit("cd " + game + " && " + c.env + " XDG_DATA_HOME=" + dir + " XDG_RUNTIME_DIR=" + dir +
                            " timeout 20 ./palmora",
                        out, err);
    EXPECT_EQ(code, 1) << c.what << ": " << out;
    EXPECT_NE(err.find("Palmora cannot start: no display"), std::string::npos) << c.what << ": " << err;
    EXPECT_NE(err.find(c.why), std::string::npos) << c.what << ": " << err;
  }
  EXPECT_TRUE(pf::singleInstance(dir + "/Palmora v-0-0-16/")) << "nothing keeps the folder locked";
}

// A game folder whose data/ holds links to every file of the real one but a few, for the checks of
// the data at start-up.
std::string gameFolderWith(const std::string& name, const std::string& missing, const std::string& fifo) {
  std::string dir = freshFolder(name), real = std::string(PALMORA_GAME_DIR) + "/data";
  for (const auto& e : fs::recursive_directory_iterator(real)) {
    if (!e.is_regular_file()) continue;
    std::string rel = fs::relative(e.path(), real).string();
    fs::path to = fs::path(dir) / "data" / rel;
    fs::create_directories(to.parent_path());
    if (rel == fifo) {
      EXPECT_EQ(::mkfifo(to.c_str(), 0600), 0);
    } else if (rel != missing) {
      fs::create_symlink(e.path(), to);
    }
  }
  return dir;
}

// Every file the game needs is checked at start-up against the data folder's list; the first missing
// or unreadable one is named on the "cannot start" screen (drawn in the built-in face when the font
// is what is missing), in the log and on standard error, and the program ends with code 1. Before, a
// missing button picture left a Play button nobody could click, and a missing font left no text.
TEST(DataFiles, TheFirstMissingOrUnreadableFileIsNamedOnTheCannotStartScreen) {
  struct Case {
    const char* name;
    std::string missing, fifo, message;
  } cases[] = {
      {"button", "ui/buttonmain1.png", "", "missing file: data/ui/buttonmain1.png"},
      {"font", "texts/ZOD.otf", "", "missing file: data/texts/ZOD.otf"},
      {"fifo", "", "sound/failure.ogg", "unreadable file: data/sound/failure.ogg"},
      {"list", "files.txt", "", "missing file: data/files.txt"},
  };
  ASSERT_TRUE(fs::exists(std::string(PALMORA_GAME_DIR) + "/data/sound/failure.ogg"));
  for (const Case& c : cases) {
    std::string game = gameFolderWith(std::string("data-") + c.name, c.missing, c.fifo);
    if (c.missing == "files.txt") fs::remove(game + "/data/files.txt");
    std::string out, err;
    int code = runSplit("timeout 60 " + std::string(PALMORA_GAME_DIR) + "/palmora-sim --game-dir " + game +
                            " --user-dir " + game + "/user --frames 40",
                        out, err);
    EXPECT_EQ(code, 1) << c.name << ": " << out;
    EXPECT_EQ(err, "Palmora cannot start: " + c.message + "\n") << c.name;
    EXPECT_NE(out.find("Palmora cannot start: " + c.message), std::string::npos) << c.name << ": the log";

    // The same start in this process, for its picture: the words stand in the middle of the screen.
    fs::path here = fs::current_path();
    fs::current_path(game);
    pf::overrideAppDataFolder(game + "/user");
    pf::overrideDisplay(1920, 1080, {{1920, 1080}});
    startOptions.headless = true;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    bool started = startUp();
    testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();
    fs::current_path(here);
    ASSERT_TRUE(started) << c.name;
    EXPECT_EQ(startupError, c.message) << c.name;
    frames(20);
    std::vector<uint32_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(pf::readCanvas(px, w, h));
    int light = 0;
    for (int y = h / 2 - h / 10; y < h / 2 + h / 10; y++)
      for (int x = 0; x < w; x++) light += (px[size_t(y) * w + x] & 0xFF) > 160;
    EXPECT_GT(light, 2000) << c.name << ": the message is drawn";
  }
}

// ---------------------------------------------------------------------------------------------------
// The desktop's keys for full screen, and minimising
// ---------------------------------------------------------------------------------------------------

void tapKeys(const std::vector<int>& keys) {
  for (int k : keys) pf::injectKey(k, true);
  mainLoopIteration();
  for (int k : keys) pf::injectKey(k, false);
  mainLoopIteration();
}

struct SwitchKeyCase {
  const char* what;
  int desktopW, desktopH;
  std::vector<pf::DisplayModeSize> modes;
  const char* settings;
  std::vector<int> keys;
  int fullscreenAfter, canvasWidthAfter, pixelWidthAfter;
};

TEST(DisplayKeys, F11AndAltEnterSwitchLikeTheCheckBoxAndKeepTheChoice) {
  const std::vector<pf::DisplayModeSize> allModes = {{1920, 1080}, {1366, 768}, {1280, 768},
                                                     {1440, 900}, {1024, 768}, {1024, 600}};
  const SwitchKeyCase cases[] = {
      {"F11 from the window", 1920, 1080, allModes, "0\r\n1\r\n", {pf::KEY_F11}, 1, 1920, 1920},
      {"Alt+Enter from full screen", 1920, 1080, allModes, "1\r\n1\r\n", {pf::KEY_ALT, pf::KEY_ENTER}, 0, 1920, 1200},
      {"a 5:4 desktop gets its best mode", 1280, 1024, {{1280, 1024}, {1024, 768}}, "0\r\n1\r\n", {pf::KEY_F11}, 1, 1440, 1280},
      {"any non-zero setting counts as full screen", 1920, 1080, allModes, "2\r\n1\r\n", {pf::KEY_F11}, 0, 1920, 1200},
  };
  for (const SwitchKeyCase& c : cases) {
    SCOPED_TRACE(c.what);
    startGame("switchkeys", c.desktopW, c.desktopH, c.modes, c.settings);
    frames(3);
    tapKeys(c.keys);
    EXPECT_EQ(fullscreen, c.fullscreenAfter);
    EXPECT_EQ(screenWidth, c.canvasWidthAfter);
    EXPECT_EQ(windowPixelWidth, c.pixelWidthAfter);
    EXPECT_EQ(pf::virtualWidth(), c.canvasWidthAfter) << "the platform's canvas follows";
    EXPECT_EQ(readAll(userPath + "settings.txt").substr(0, 3), std::to_string(c.fullscreenAfter) + "\r\n")
        << "saved at once, like the check box";
    tapKeys(c.keys);
    EXPECT_EQ(fullscreen, 1 - c.fullscreenAfter) << "the same keys switch back";
  }
}

TEST(DisplayKeys, TheEnterOfAltEnterIsNoEnterForTheGame) {
  startGame("altenter", 1920, 1080, {{1920, 1080}}, "0\r\n1\r\n");
  frames(3);
  while (pf::getChar() != 0) {
  }
  pf::injectKey(pf::KEY_ALT, true);
  pf::injectKey(pf::KEY_ENTER, true);
  mainLoopIteration();
  EXPECT_EQ(fullscreen, 1);
  EXPECT_EQ(keyEnterDown, 0) << "a dialog must not take it as its default button";
  EXPECT_EQ(pf::getChar(), 0) << "a name being typed must not end";
  pf::injectKey(pf::KEY_ALT, false);  // Alt let go first: the Enter still held stays the switch's
  mainLoopIteration();
  EXPECT_EQ(keyEnterDown, 0);
  pf::injectKey(pf::KEY_ENTER, false);
  mainLoopIteration();
  EXPECT_EQ(fullscreen, 1) << "one switch for one press";
  pf::injectKey(pf::KEY_ENTER, true);
  mainLoopIteration();
  EXPECT_EQ(keyEnterDown, 1) << "a plain Enter is Enter again";
  pf::injectKey(pf::KEY_ENTER, false);
}

TEST(Minimise, ALevelStaysPausedThroughMinimiseRestoreAndASwitchUntilAClick) {
  startGame("minimise", 1920, 1080, {{1920, 1080}}, "0\r\n1\r\n");
  resetProfile(1);
  profiles[1].name = "Mina";
  profiles[1].difficulty = 1;
  currentPlayer = 1;
  mouseInputEnabled = 1;
  playLevel = 7;  // a level that opens with no help page over the board
  instgame();
  frames(260);
  ASSERT_EQ(topScreen, SCREEN_LEVEL);
  ASSERT_EQ(popupId, 0);
  ASSERT_GT(levelFrame, 200) << "past the level's opening, so the clock runs";
  std::string profile = userPath + "players1.ppp";
  fs::remove(profile);

  pf::injectMinimised(true);  // no focus loss: some window managers minimise without one
  mainLoopIteration();
  EXPECT_EQ(pausedByFocusLoss, 1);
  EXPECT_TRUE(fs::exists(profile)) << "the player is kept when the window goes";
  int frozenAt = levelFrame;
  frames(50);
  pf::injectMinimised(false);
  frames(5);
  EXPECT_EQ(appSuspended, 0);
  EXPECT_EQ(pausedByFocusLoss, 1) << "back on screen, the pause panel waits";
  tapKeys({pf::KEY_F11});
  EXPECT_EQ(fullscreen, 1);
  EXPECT_EQ(pausedByFocusLoss, 1) << "switching to full screen keeps the pause";
  EXPECT_EQ(levelFrame, frozenAt) << "the level did not run behind the panel";

  pf::injectMouseButton(1, true);
  mainLoopIteration();
  pf::injectMouseButton(1, false);
  EXPECT_EQ(pausedByFocusLoss, -1);
  frames(5);
  EXPECT_GT(levelFrame, frozenAt);
}

}  // namespace
