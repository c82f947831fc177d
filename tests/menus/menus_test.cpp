// The main menu, the player dialogs, the options, the game dialogs and the help book, played inside
// the real game headless through injected clicks, keys and typed text, as a player would.

#include <fstream>
#include <sstream>

#include "level/level.h"
#include "level/win.h"
#include "player/levels.h"
#include "player/profile.h"
#include "present/fonts.h"
#include "present/texts.h"
#include "menus/dialogs.h"
#include "level/helpbook.h"
#include "menus/players.h"
#include "support/contrast.h"
#include "support/support.h"
#include "menus/intro.h"
#include "support/ui_world.h"

namespace {

constexpr int CX = 960, CY = 540;

// The menus with the main buttons glided into place.
void startMenuButtons(const std::string& name) {
  startMenus(name);
  frames(60);
}

void openAndSettle(int x, int y) {
  click(x, y);
  frames(18);
}

void pressKey(int code) {
  pf::injectKey(code, true);
  frame();
  pf::injectKey(code, false);
  frame();
}

// One character is taken per frame.
void typeText(const std::string& utf8) {
  pf::injectTextUtf8(utf8);
  frames(int(utf8.size()) + 2);
}

std::vector<int> settingsLines() {
  std::stringstream in(support::beforeChecksum(support::readRaw(userPath + "settings.txt")));
  std::vector<int> v;
  for (std::string line; std::getline(in, line);) v.push_back(std::atoi(line.c_str()));
  return v;
}

// The name stored at the end of a profile file.
std::string storedName(int slot) {
  std::string bytes = support::beforeChecksum(support::readRaw(profilePath(slot)));
  if (bytes.size() < size_t(PROFILE_FILE_BYTES)) return "<short file>";
  return bytes.substr(PROFILE_FILE_BYTES);
}

void makePlayer(int slot, const std::string& name, int money = 0) {
  resetProfile(slot);
  profiles[slot].name = name;
  profiles[slot].money = money;
  saveProfile(slot);
}

TEST(Players, RankByMoneyRichestFirstAndEqualMoneyInSlotOrder) {
  for (int s = 1; s <= MAX_PLAYERS; s++) profiles[s].money = 0;
  profiles[2].money = 500;
  profiles[4].money = 500;
  profiles[7].money = 700;
  rankPlayers();
  EXPECT_EQ(playerRank[1], 7);
  EXPECT_EQ(playerRank[2], 2);
  EXPECT_EQ(playerRank[3], 4);
  EXPECT_EQ(playerRank[4], 1);
  EXPECT_EQ(playerRank[15], 15);
}

TEST(NameEntry, PlayFromAnEmptyFolderMakesTheFirstPlayerAndSavesIt) {
  startMenuButtons("first-player");
  ASSERT_EQ(currentPlayer, -1);
  openAndSettle(CX, 620);  // Play
  ASSERT_EQ(popupId, POPUP_NEW_PLAYER);
  EXPECT_EQ(currentPlayer, 1);
  EXPECT_EQ(nameEntryFromMenu, 2);
  typeText("Anna");
  pressKey(pf::KEY_ENTER);
  EXPECT_EQ(profiles[1].name, "Anna");
  EXPECT_EQ(storedName(1), "Anna");
  EXPECT_EQ(settingsLines().at(4), 1) << "the settings remember the new player";
  EXPECT_EQ(popupId, POPUP_DIFFICULTY) << "the name's OK goes straight on to the pace";
  EXPECT_EQ(popupFadeDir, 1);
  frames(20);
  // A tap quicker than a frame, down and up before the game looks, still closes it.
  pf::injectKey(pf::KEY_ESCAPE, true);
  pf::injectKey(pf::KEY_ESCAPE, false);
  frames(1);
  EXPECT_EQ(popupFadeDir, 2);
}

TEST(NameEntry, TakesOnlyWhatFitsAndCancelLeavesTheSlotAsItWas) {
  startMenuButtons("typing");
  struct Case {
    const char* typed;  // UTF-8
    std::string expected;
    int extraKey;
  } const cases[] = {
      {"iiiiiiiii", "iiiiiiii", 0},             // a ninth character is cut
      {"Zo\xC3\xAB\xE2\x82\xAC!", "Zo\xEB!", 0},  // the euro sign cannot be stored: refused
      {"Abc", "Ab", pf::KEY_BACKSPACE},
      {"Ab", "Ab", pf::KEY_TAB},                // Tab and Escape reach the queue but are no letters
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    openAndSettle(CX, 620);
    ASSERT_EQ(popupId, POPUP_NEW_PLAYER);
    typeText(c.typed);
    if (c.extraKey) pressKey(c.extraKey);
    EXPECT_EQ(profiles[1].name, c.expected);
    EXPECT_LE(nameLength, NAME_MAX_CHARS);
    pressKey(pf::KEY_ESCAPE);
    EXPECT_EQ(currentPlayer, -1);
    EXPECT_EQ(profiles[1].name, "") << "the cancelled name is gone again";
    EXPECT_EQ(storedName(1), "") << "nothing was written";
    frames(60);
  }

  // Wide letters stop at the width limit, before eight.
  openAndSettle(CX, 620);
  typeText("WWWWWWWWW");
  const std::string& wide = profiles[1].name;
  EXPECT_LT(wide.size(), 8u);
  EXPECT_LT(textWidthInStyle(wide.substr(0, wide.size() - 1), 1), NAME_MAX_WIDTH);
  EXPECT_GE(textWidthInStyle(wide, 1), NAME_MAX_WIDTH);
  pressKey(pf::KEY_ESCAPE);
}

TEST(NameEntry, AnEmptyOrBlankNameBecomesTheDefaultName) {
  startMenuButtons("empty-name");
  openAndSettle(CX, 620);
  typeText("   ");
  pressKey(pf::KEY_ENTER);
  EXPECT_EQ(profiles[1].name, menuText(5, 5));
  EXPECT_EQ(storedName(1), menuText(5, 5));
}

TEST(PlayerList, NewPlayersGoToSlotThreeOnAndCancelSelectsThePreviousOneAgain) {
  startMenuButtons("list-new");
  makePlayer(1, "Anna");
  currentPlayer = 1;
  openAndSettle(CX, 840);  // Players
  ASSERT_EQ(popupId, POPUP_PLAYER_LIST);
  click(810, 860);  // New player
  frame();
  ASSERT_EQ(popupId, POPUP_NEW_PLAYER);
  EXPECT_EQ(currentPlayer, 3) << "slot 2 is free but not taken";
  EXPECT_EQ(previousPlayer, 1);
  typeText("Xy");
  pressKey(pf::KEY_ESCAPE);
  EXPECT_EQ(popupId, POPUP_PLAYER_LIST);
  EXPECT_EQ(currentPlayer, 1);
  EXPECT_EQ(profiles[3].name, "");

  click(810, 860);
  frame();
  typeText("Bob");
  pressKey(pf::KEY_ENTER);
  EXPECT_EQ(currentPlayer, 3);
  EXPECT_EQ(storedName(3), "Bob");
  EXPECT_EQ(settingsLines().at(4), 3);
  frames(60);

  // A row click selects its player; the richer player is listed first.
  profiles[3].money = 900;
  openAndSettle(CX, 840);
  click(CX, int(CY - 180 + 75 + 10));  // first row: Bob
  EXPECT_EQ(currentPlayer, 3);
  click(CX, int(CY - 180 + 150 + 10));  // second row: Anna
  EXPECT_EQ(currentPlayer, 1);

  // With five players listed the button is dimmed and does nothing.
  for (int s : {4, 5, 6}) makePlayer(s, "P" + std::to_string(s));
  frame();
  click(810, 860);
  frames(2);
  EXPECT_EQ(popupId, POPUP_PLAYER_LIST);
  EXPECT_EQ(profiles[2].name, "");
  EXPECT_EQ(profiles[7].name, "");
}

TEST(DeletePlayer, SelectsTheFirstRemainingPlayerOrNoneAndSavesTheResetSlot) {
  startMenuButtons("delete");
  makePlayer(1, "Anna", 300);
  makePlayer(4, "Dora", 100);
  currentPlayer = 1;
  openAndSettle(CX, 840);
  click(1110, 860);  // Delete
  frame();
  ASSERT_EQ(popupId, POPUP_DELETE_PLAYER);
  click(1100, 700);  // Delete in the confirmation
  EXPECT_EQ(currentPlayer, 4);
  EXPECT_EQ(popupId, POPUP_PLAYER_LIST);
  EXPECT_EQ(storedName(1), "");
  EXPECT_EQ(profiles[1].money, 0);

  click(1110, 860);
  frame();
  click(820, 700);  // Keep
  EXPECT_EQ(popupId, POPUP_PLAYER_LIST);
  EXPECT_EQ(profiles[4].name, "Dora");

  click(1110, 860);
  frame();
  click(1100, 700);
  EXPECT_EQ(currentPlayer, -1) << "the only player is gone";
  EXPECT_EQ(popupFadeDir, 2);
  EXPECT_EQ(settingsLines().at(4), -1);
}

TEST(Options, SliderFollowsTheMouseIsClampedAndKeepsItsDrag) {
  startMenuButtons("sliders");
  openAndSettle(CX, 730);  // Options
  ASSERT_EQ(popupId, POPUP_OPTIONS);
  int knobX = CX + musicVolume - 170, knobY = CY - 253;
  pf::injectMouseMove(knobX, knobY);
  pf::injectMouseButton(1, true);
  frame();
  EXPECT_EQ(sliderDrag[1], 1);
  pf::injectMouseMove(CX + 300, knobY);
  frame();
  EXPECT_EQ(musicVolume, 470) << "past the track's end while the knob is held";
  // Over the effects knob with the button still down: the music slider keeps the drag.
  int sfxBefore = sfxVolume;
  pf::injectMouseMove(CX + sfxVolume - 170, CY - 153);
  frames(2);
  EXPECT_EQ(sfxVolume, sfxBefore);
  EXPECT_EQ(sliderDrag[2], 0);
  EXPECT_EQ(musicVolume, sfxBefore);
  pf::injectMouseMove(CX + 300, knobY);
  frame();
  pf::injectMouseButton(1, false);
  frame();
  EXPECT_EQ(sliderDrag[1], 0);
  EXPECT_EQ(musicVolume, 470) << "one frame above the end";
  frame();
  EXPECT_EQ(musicVolume, 340) << "then clamped";

  // Check boxes: bouncing coins, ripples, and a cursor setting of 0 from a short settings file.
  cursorMode = 0;
  click(710, CY + 120);
  click(1050, CY + 120);
  click(1050, CY + 40);
  EXPECT_EQ(optionToggle3, 1);
  EXPECT_EQ(optionToggle4, 1);
  EXPECT_EQ(cursorMode, -1);
  click(CX + 370, CY - 350);  // close
  std::vector<int> saved = settingsLines();
  ASSERT_EQ(saved.size(), 12u);
  EXPECT_EQ(saved[2], 340);
  EXPECT_EQ(saved[6], -1);
  EXPECT_EQ(saved[10], 1);
  EXPECT_EQ(saved[11], 1);
}

TEST(GameDialogs, StartOverRestartsThePlayerOnlyOnceADifficultyIsChosen) {
  startMenuButtons("start-over");
  makePlayer(1, "Anna", 300);
  profiles[1].currentLevel = 5;
  profiles[1].nextLevel = 6;
  currentPlayer = 1;
  openAndSettle(CX, 620);
  ASSERT_EQ(popupId, POPUP_CONTINUE);
  click(820, 700);  // Start over
  ASSERT_EQ(popupId, POPUP_START_OVER);
  // A second click where the first one was is the safe answer: back to the question before.
  click(820, 700);
  ASSERT_EQ(popupId, POPUP_CONTINUE) << "the button under the pointer goes back";
  EXPECT_EQ(profiles[1].currentLevel, 5);
  click(820, 700);
  ASSERT_EQ(popupId, POPUP_START_OVER);
  pressKey(pf::KEY_ESCAPE);
  ASSERT_EQ(popupId, POPUP_CONTINUE) << "Escape is the safe answer too";
  click(820, 700);
  // The confirming button stands on the other side, in the destructive red of Delete and Quit:
  // its face is redder than the safe one's.
  frame();
  testutil::Canvas c;
  auto redness = [&](int x, int y) {
    uint32_t p = testutil::at(c, x, y);
    return int((p >> 16) & 255) - int(p & 255);
  };
  EXPECT_GT(redness(CX + 140 - 80, 700 - 20), redness(CX - 140 - 80, 700 - 20) + 60);
  click(CX + 140, 700);  // Start over, for real
  ASSERT_EQ(popupId, POPUP_DIFFICULTY);
  pressKey(pf::KEY_ESCAPE);
  EXPECT_EQ(popupFadeDir, 2);
  EXPECT_EQ(profiles[1].currentLevel, 5) << "closing the difficulty keeps the game";
  EXPECT_EQ(profiles[1].money, 300);
  frames(60);

  openAndSettle(CX, 620);
  click(820, 700);
  click(CX + 140, 700);
  click(CX + 440 + 20, 800);  // Zen
  EXPECT_EQ(profiles[1].currentLevel, 0);
  EXPECT_EQ(profiles[1].money, 0);
  EXPECT_EQ(profiles[1].difficulty, 3);
  EXPECT_EQ(storedName(1), "Anna");
  EXPECT_EQ(fadeState, 2);
  EXPECT_EQ(nextScreen, SCREEN_RESORT);
}

TEST(MenuFlows, EscapeAsksToQuitAndTheInformationPageReturnsToTheOptions) {
  startMenuButtons("flows");
  pressKey(pf::KEY_ESCAPE);
  EXPECT_EQ(popupId, POPUP_QUIT) << "Escape on the main menu opens the quit question";
  frames(18);
  EXPECT_EQ(popupFadeDir, 1) << "the Escape that opened it does not close it";
  pressKey(pf::KEY_ESCAPE);
  EXPECT_EQ(popupFadeDir, 2) << "a second Escape stays";
  EXPECT_NE(fadeState, 2) << "and does not quit";
  frames(80);  // the menu's buttons glide back
  EXPECT_EQ(popupId, 0);

  openAndSettle(CX, 730);  // Options
  ASSERT_EQ(popupId, POPUP_OPTIONS);
  click(CX, CY + 345);  // About
  ASSERT_EQ(popupId, POPUP_INFO);
  click(CX + 370, CY - 350);  // its close cross
  EXPECT_EQ(popupId, POPUP_OPTIONS) << "closing the page returns to the options";
  EXPECT_EQ(popupFadeDir, 1);
  click(CX + 370, CY - 350);
  EXPECT_EQ(popupFadeDir, 2);
}

TEST(MenuFlows, ThePlayersButtonOfAnEmptyMenuNamesAPlayerAndComesBack) {
  startMenuButtons("name-from-players");
  openAndSettle(CX, 840);
  ASSERT_EQ(popupId, POPUP_NEW_PLAYER);
  typeText("Bo");
  pressKey(pf::KEY_ENTER);
  EXPECT_EQ(popupFadeDir, 2);
  EXPECT_EQ(popupId, POPUP_NEW_PLAYER);
}

// Texts that stand on the menu's pictures read at 4.5 : 1 at least, measured on the read-back
// pixels: the greeting over the pale sky, the selected player's row, "Loading..." over its bar.
TEST(Readability, MenuTextsOnPicturesReadAtFourAndAHalfToOne) {
  startMenuButtons("readable");
  makePlayer(1, "Anna");
  currentPlayer = 1;
  for (const char* language : {"EN", "DE", "FR"}) {
    SCOPED_TRACE(language);
    reloadLanguage(language);
    frames(2);
    testutil::Canvas c;
    auto pixel = [&](int x, int y) { return testutil::at(c, x, y) & 0xffffff; };
    std::string greeting = menuText(8, 2) + " ANNA";
    int w = textWidthInStyle(greeting, 8);
    EXPECT_GE(support::textContrast(pixel, CX - w / 2, CX + w / 2, 443, 470, {435, 479}, true), 4.5)
        << "the greeting";
  }
  reloadLanguage("EN");

  openAndSettle(CX, 840);  // Players: Anna's row is the selected, orange one
  ASSERT_EQ(popupId, POPUP_PLAYER_LIST);
  frames(2);
  {
    testutil::Canvas c;
    auto pixel = [&](int x, int y) { return testutil::at(c, x, y) & 0xffffff; };
    float ry = float(CY - 180 + 75);
    int nameW = textWidthInStyle("ANNA", 3);
    EXPECT_GE(support::textContrast(pixel, CX - 210, CX - 210 + nameW, int(ry) + 6, int(ry) + 28,
                                    {int(ry) - 6, int(ry) + 31}, false),
              4.5)
        << "the selected player's name";
  }

  resetPopups();
  enterLoadingScreen();
  frames(60);
  testutil::Canvas c;
  auto pixel = [&](int x, int y) { return testutil::at(c, x, y) & 0xffffff; };
  int w = textWidthInStyle(menuText(11, 1), 8);
  int top = int(loadBarY) - 90;
  EXPECT_GE(support::textContrast(pixel, CX - w / 2, CX + w / 2, top + 6, top + 33, {top - 3, top + 43}, true), 4.5)
      << "Loading...";
}

TEST(HelpBook, BrowsesOnlyTheLevelsPagesFromTheLevelHelpAndAllFromTheMenu) {
  startMenuButtons("help");
  struct Case {
    int browseAll, first, last;
  } const cases[] = {{0, 3, 5}, {1, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.browseAll);
    helpBrowseAll = c.browseAll;
    firstHelpPage = c.first;
    lastHelpPage = c.last;
    helpPage = c.browseAll ? 1 : c.first;
    pop(POPUP_HELP_BOOK);
    frames(18);
    int lo = c.browseAll ? 1 : c.first, hi = c.browseAll ? HELP_PAGES : c.last;
    click(CX - 300, CY + 330);  // Back, dimmed on the first page
    EXPECT_EQ(helpPage, lo);
    EXPECT_EQ(mouseHitLeft, 1) << "a dimmed button leaves the click alone";
    for (int p = lo + 1; p <= hi; p++) {
      click(CX + 300, CY + 330);
      EXPECT_EQ(helpPage, p);
    }
    click(CX + 300, CY + 330);  // Forward, dimmed on the last page
    EXPECT_EQ(helpPage, hi);
    click(CX - 300, CY + 330);
    EXPECT_EQ(helpPage, hi - 1);
    pressKey(pf::KEY_ESCAPE);
    EXPECT_EQ(popupFadeDir, 2);
    frames(20);
  }
}

}  // namespace
