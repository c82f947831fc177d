// The simulator: its script and options, and a headless run that writes screenshots and dumps.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/sim.h"
#include "support/support.h"

namespace {

// The ten event lines give twelve events because the click expands into three; the comment line
// and the blank line give none. Sorted by frame, the order is mouse 2, press 3, release 3, keydown
// 4, keyup 4, mouse 5, press 5, release 6, type 7, focus 8, focus 9, close 10. The two frame-3
// events keep their script order.
TEST(SimScript, ReadsEveryEventAndSortsThemByFrame) {
  std::vector<SimEvent> ev;
  std::string error;
  ASSERT_TRUE(parseSimScript("# a comment\n"
                             "5 click 960 540   # play\n"
                             "2 mouse 10 20\r\n"
                             "3 press right\n"
                             "3 release left\n"
                             "4 keydown 27\n"
                             "4 keyup 27\n"
                             "7 type Zo\xC3\xA9 # no comment\n"
                             "8 focus lost\n"
                             "9 focus gained\n"
                             "\n"
                             "10 close\n",
                             ev, error))
      << error;
  ASSERT_EQ(ev.size(), 12u);
  EXPECT_EQ(ev[0].kind, SimEvent::MOUSE);
  EXPECT_EQ(ev[0].frame, 2);
  // b is 20 even though this line ends in a carriage return before the newline.
  EXPECT_EQ(ev[0].b, 20);
  EXPECT_EQ(ev[1].kind, SimEvent::PRESS);
  // "right" is read as a == 2.
  EXPECT_EQ(ev[1].a, 2);
  // The click is a move and a press on its frame and a release on the next.
  EXPECT_EQ(ev[5].kind, SimEvent::MOUSE);
  EXPECT_EQ(ev[5].frame, 5);
  EXPECT_EQ(ev[6].kind, SimEvent::PRESS);
  EXPECT_EQ(ev[7].kind, SimEvent::RELEASE);
  EXPECT_EQ(ev[7].frame, 6);
  EXPECT_EQ(ev[8].kind, SimEvent::TYPE);
  // A type line's text is the whole rest of the line, '#' included, so the trailing-comment rule
  // does not cut it. The UTF-8 bytes pass through unchanged.
  EXPECT_EQ(ev[8].text, "Zo\xC3\xA9 # no comment");
  EXPECT_EQ(ev[11].kind, SimEvent::CLOSE);
}

// Three lines give four events, because the pad line alone expands into a down on frame 4 and an
// up on frame 5.
TEST(SimScript, APadButtonIsPressedOnItsFrameAndReleasedOnTheNext) {
  std::vector<SimEvent> ev;
  std::string error;
  ASSERT_TRUE(parseSimScript("4 pad dpright\n5 axis lefty -32768\n6 controller disconnected\n", ev, error)) << error;
  ASSERT_EQ(ev.size(), 4u);
  EXPECT_EQ(ev[0].kind, SimEvent::PAD_DOWN);
  EXPECT_EQ(ev[0].a, pf::PAD_DPRIGHT);
  EXPECT_EQ(ev[1].kind, SimEvent::PAD_UP);
  EXPECT_EQ(ev[1].frame, 5);
  EXPECT_EQ(ev[2].kind, SimEvent::AXIS);
  EXPECT_EQ(ev[2].a, pf::PAD_LEFTY);
  // -32768 is accepted, while 40000 in the cases below is rejected.
  EXPECT_EQ(ev[2].b, -32768);
  EXPECT_EQ(ev[3].kind, SimEvent::PAD_PLUG);
  // "controller disconnected" becomes a PAD_PLUG event with a equal to 0.
  EXPECT_EQ(ev[3].a, 0);
}

// Every bad script must fail, and its error must name the line ("line N: ") followed by the
// problem.
TEST(SimScript, NamesTheBadLineAndWhatIsWrong) {
  struct {
    const char* script;
    const char* says;
  } cases[] = {
      {"1 mouse 10\n", "line 1: mouse wants X Y"},
      {"1 close\nx press left\n", "line 2: a frame number"},
      {"0 close\n", "line 1: a frame number"},
      {"2147483647 click 1 2\n", "line 1: a frame number"},  // its release would be past the last frame
      {"3 press middle\n", "line 1: press wants left or right"},
      {"3 keydown 999\n", "line 1: keydown wants a key code"},
      {"3 jump\n", "line 1: unknown event jump"},
      {"3 focus away\n", "line 1: focus wants lost or gained"},
      {"3 pad z\n", "line 1: pad wants a button"},
      {"3 axis leftx 40000\n", "line 1: axis wants leftx or lefty"},
      {"3 axis rightx 100\n", "line 1: axis wants leftx or lefty"},
      {"3 controller gone\n", "line 1: controller wants connected or disconnected"},
  };
  for (const auto& c : cases) {
    std::vector<SimEvent> ev;
    std::string error;
    EXPECT_FALSE(parseSimScript(c.script, ev, error)) << c.script;
    // rfind from position 0 can only match at the start, so this is a prefix check, and the
    // message may go on after the expected words.
    EXPECT_EQ(error.rfind(c.says, 0), 0u) << c.script << " gave " << error;
  }
}

using support::runProgram;

// Runs the built simulator as a separate program. A good run exits 0, and each bad option or
// unreadable script exits 2 with a message.
TEST(Simulator, RunsHeadlessWritesShotsAndDumpsAndRejectsBadOptions) {
  std::string dir = support::freshProgramFolder("sim");
  // Key code 27 goes down on frame 1 and up on frame 3, so the dump at frame 2 falls between the
  // two.
  std::ofstream(dir + "/script.txt") << "1 keydown 27\n3 keyup 27\n";
  std::string sim = std::string(PALMORA_GAME_DIR) + "/palmora-sim --game-dir " + PALMORA_GAME_DIR +
                    " --user-dir " + dir + "/user --seed 5 ";
  std::string out;
  ASSERT_EQ(runProgram(sim + "--frames 40 --window 960x540 --desktop 1024x768 --script " + dir +
                    "/script.txt --shot 20:" + dir + "/f20.png --dump 2:" + dir +
                    "/d2.json --dump 40:" + dir + "/d40.json",
                out),
            0)
      << out;
  EXPECT_NE(out.find("Userpath: " + dir + "/user/Palmora v-0-0-16/"), std::string::npos) << out;
  // A size above 100 bytes shows the shot holds an image and is not an empty file.
  EXPECT_GT(std::filesystem::file_size(dir + "/f20.png"), 100u);
  std::ifstream d2(dir + "/d2.json"), d40(dir + "/d40.json");
  std::stringstream s2, s40;
  s2 << d2.rdbuf();
  s40 << d40.rdbuf();
  // The trailing comma keeps a longer number such as 20 or 25 from matching "frameCounter":2.
  EXPECT_NE(s2.str().find("\"frameCounter\":2,"), std::string::npos) << s2.str();
  EXPECT_NE(s2.str().find("\"escapeFrames\":31,"), std::string::npos) << s2.str();
  EXPECT_NE(s40.str().find("\"frameCounter\":40,"), std::string::npos);
  // The --desktop 1024x768 option given above shows up in the dump.
  EXPECT_NE(s40.str().find("\"desktopWidth\":1024,"), std::string::npos);
  EXPECT_EQ(s40.str().front(), '{');

  struct {
    const char* args;
    const char* says;
  } bad[] = {{"--frames lots", "--frames wants a count"},
             {"--window 12", "--window wants WxH"},
             {"--shot 5", "--shot wants FRAME:FILE"},
             {"--wobble 1", "unknown option --wobble"},
             {"--script /nonexistent/script.txt", "cannot read the script"}};
  for (const auto& b : bad) {
    std::string said;
    EXPECT_EQ(runProgram(sim + b.args, said), 2) << b.args;
    EXPECT_NE(said.find(b.says), std::string::npos) << said;
  }
  // The script passes option parsing but holds an unknown event on its second line.
  std::ofstream(dir + "/bad.txt") << "1 close\n2 hop\n";
  std::string said;
  EXPECT_EQ(runProgram(sim + "--script " + dir + "/bad.txt", said), 2);
  // A script error names the file before the "line N:" message that parseSimScript produces.
  EXPECT_NE(said.find("bad.txt: line 2: unknown event hop"), std::string::npos) << said;
}

// The pad's lines drive the real game: on the main menu the first press shows the focus on Play,
// the next one moves it down to Options, and the dump names the focused thing.
TEST(Simulator, PadLinesMoveTheFocusAndTheDumpNamesIt) {
  // The presses come on frames 880 and 890. The dumps on frames 885 and 900 fall after the first
  // press and after the second.
  std::string dir = support::freshProgramFolder("sim-pad");
  std::ofstream(dir + "/script.txt") << "880 pad dpdown\n890 pad dpdown\n";
  std::string out;
  ASSERT_EQ(runProgram(std::string(PALMORA_GAME_DIR) + "/palmora-sim --game-dir " + PALMORA_GAME_DIR + " --user-dir " +
                           dir + "/user --seed 5 --frames 900 --script " + dir + "/script.txt --dump 885:" + dir +
                           "/shown.json --dump 900:" + dir + "/moved.json",
                       out),
            0)
      << out;
  // The connection message is expected even though the script has no controller line.
  EXPECT_NE(out.find("game controller connected"), std::string::npos) << out;
  const std::string shown = support::readRaw(dir + "/shown.json"), moved = support::readRaw(dir + "/moved.json");
  EXPECT_NE(shown.find("\"focus\":\"Play\",\"focusShown\":1"), std::string::npos) << shown.substr(0, 400);
  EXPECT_NE(moved.find("\"focus\":\"Options\",\"focusShown\":1"), std::string::npos);
  EXPECT_NE(moved.find("\"lastDevice\":3"), std::string::npos) << "the pad";
}

}  // namespace
