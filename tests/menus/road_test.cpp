// A bot walks through the front door of the real game in the simulator, from an empty user folder,
// with nothing but scripted mouse clicks, typing and keys, and the files it leaves are checked.
// Then the in-level dialogs: the pause menu's Escape and a difficulty chosen during a level.

#include <fstream>

#include "level/level.h"
#include "player/levels.h"
#include "player/profile.h"
#include "support/support.h"
#include "support/ui_world.h"

namespace {

// The menus appear on frame 758 of a run that waits through the intro; the main buttons have glided
// in by frame 860: Play (960, 620), Options (960, 730), Players (960, 840), Quit (960, 950).
const char* const FRONT_DOOR = R"(
880 click 960 620       # Play: no player yet, so the name entry opens
910 type Anna
930 keydown 13
931 keyup 13
955 click 1820 120      # the pace comes straight after the name: not now, close it
1000 click 960 730      # Options: drag the music knob from 200 to 290, tick bouncy coins, close
1030 mouse 990 287
1031 press left
1033 mouse 1050 287
1036 mouse 1080 287
1046 release left
1050 click 710 660
1060 click 1330 190
1110 click 960 840      # Players: a new player, Bob
1140 click 810 860
1150 type Bob
1160 keydown 13
1161 keyup 13
1220 click 960 840      # Players again: pick Anna and close the list
1250 click 960 445
1260 click 1310 170
1320 click 960 950      # Quit, then stay after all
1350 click 820 700
1400 click 960 620      # Play: Anna chooses Relaxed and heads for the resort
1430 click 920 800
)";

TEST(FrontDoor, ABotMakesPlayersSetsOptionsAndChoosesAPaceFromAnEmptyFolder) {
  std::string dir = uitest::freshFolder("front-door");
  std::ofstream(dir + "/script.txt") << FRONT_DOOR;
  std::string sim = std::string(PALMORA_GAME_DIR) + "/palmora-sim --game-dir " + PALMORA_GAME_DIR +
                    " --user-dir " + dir + "/user --seed 3 ";
  std::string out;
  ASSERT_EQ(support::runProgram(sim + "--frames 1480 --script " + dir + "/script.txt --dump 1480:" + dir + "/end.json", out), 0)
      << out;
  std::string folder = dir + "/user/Palmora v-0-0-16/";
  EXPECT_EQ(support::beforeChecksum(support::readRaw(folder + "settings.txt")), "1\r\n1\r\n290\r\n280\r\n1\r\n0\r\n1\r\n1\r\n200\r\n0\r\n-1\r\n1\r\n")
      << "music 290, Anna selected, bouncy coins on";
  std::string anna = support::beforeChecksum(support::readRaw(folder + "players1.ppp"));
  std::string bob = support::beforeChecksum(support::readRaw(folder + "players3.ppp"));
  ASSERT_EQ(anna.size(), size_t(PROFILE_FILE_BYTES) + 4);
  EXPECT_EQ(anna.substr(PROFILE_FILE_BYTES), "Anna");
  EXPECT_EQ(support::intAt(anna, 2), 2) << "Relaxed";
  EXPECT_EQ(bob.substr(PROFILE_FILE_BYTES), "Bob");
  EXPECT_EQ(support::intAt(bob, 2), 0) << "Bob has not chosen yet";
  EXPECT_EQ(support::beforeChecksum(support::readRaw(folder + "players2.ppp")).size(), size_t(PROFILE_FILE_BYTES))
      << "slot 2 stays free";
  std::string end = support::readRaw(dir + "/end.json");
  EXPECT_NE(end.find("\"nextScreen\":22"), std::string::npos) << "on the way to the resort";

  // The next start remembers Anna; Quit and the quit button end the game.
  std::ofstream(dir + "/quit.txt") << "880 click 960 950\n900 click 1100 700\n";
  out.clear();
  ASSERT_EQ(support::runProgram(sim + "--frames 2000 --script " + dir + "/quit.txt --dump 890:" + dir + "/quit.json", out), 0)
      << out;
  EXPECT_NE(support::readRaw(dir + "/quit.json").find("\"popupId\":99"), std::string::npos);
  EXPECT_NE(out.find("pop(popquit)"), std::string::npos);
  EXPECT_EQ(out.find("first frame presented"), out.rfind("first frame presented"));
  EXPECT_EQ(support::beforeChecksum(support::readRaw(folder + "players1.ppp")).substr(PROFILE_FILE_BYTES), "Anna");
}

// A level of the real catalogue with its help book closed by its Close button.
void startLevelOne(const std::string& name) {
  uitest::startGame(name);
  resetProfile(1);
  profiles[1].name = "Lev";
  profiles[1].difficulty = 1;
  currentPlayer = 1;
  topScreen = SCREEN_MENUS;
  mouseInputEnabled = 1;
  playLevel = 1;
  instgame();
  frames(45);
  ASSERT_EQ(popupId, POPUP_HELP_BOOK);
  click(960, 870);
  frames(20);
  ASSERT_EQ(popupId, 0) << "screen " << topScreen << " fade " << fadeState << " paused " << pausedByFocusLoss
                        << " layer " << activeInputLayer << " mouse " << mouseX << "," << mouseY;
}

TEST(LevelDialogs, EscapeOpensThePauseMenuAndOnlyAFreshPressClosesIt) {
  startLevelOne("level-escape");
  pf::injectKey(pf::KEY_ESCAPE, true);
  frames(20);
  EXPECT_EQ(popupId, POPUP_LEVEL_MENU);
  EXPECT_EQ(popupFadeDir, 1) << "the held key does not close it again";
  pf::injectKey(pf::KEY_ESCAPE, false);
  frame();
  pf::injectKey(pf::KEY_ESCAPE, true);
  frame();
  pf::injectKey(pf::KEY_ESCAPE, false);
  EXPECT_EQ(popupFadeDir, 2);
  frames(20);
  EXPECT_EQ(popupId, 0);
}

TEST(LevelDialogs, ADifficultyChosenDuringALevelStartsItAgain) {
  startLevelOne("level-difficulty");
  click(960 + 100, 1080 - 60);  // the pace's Change button under the board
  frames(18);
  ASSERT_EQ(popupId, POPUP_DIFFICULTY);
  click(960 - 60 + 20, 800);  // Relaxed
  EXPECT_EQ(profiles[1].difficulty, 2);
  EXPECT_EQ(profiles[1].levelSaved, 0);
  EXPECT_EQ(fadeState, 2);
  EXPECT_EQ(nextScreen, SCREEN_LEVEL);
  frames(40);
  EXPECT_EQ(topScreen, SCREEN_LEVEL);
  EXPECT_LT(levelFrame, 30) << "the level began afresh";
}

}  // namespace
