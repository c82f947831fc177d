// Player profiles: the file layout checked byte by byte against the format, names, the unfinished
// level flag, restart, first run, and damaged, short and half-saved files.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/app.h"
#include "core/dump.h"
#include "effects/coins.h"
#include "level/level.h"
#include "level/save.h"
#include "match3/board.h"
#include "player/levels.h"
#include "player/profile.h"
#include "player_fixture.h"

namespace {

// Integer positions in the profile file, derived from the format description on their own so that
// an ordering mistake in the code cannot be mirrored here.
size_t scalarAt(int field) { return static_cast<size_t>(field - 1); }               // fields 1..45
size_t levelAt(int level, int k) { return 45 + (level - 1) * 4 + k; }              // k: stars, A, B, open
size_t trophyAt(int t, int k) { return 857 + (t - 1) * 4 + k; }                    // k: trophy, stats, building, story
size_t customerAt(int c, int k) { return 979 + (c - 1) * 82 + k; }                 // k 0..81 within the slot
size_t wishAt(int c, int w, int k) { return customerAt(c, 5 + (w - 1) * 4 + k); }  // k: kind, reserved, spare, level
size_t snapAt(int i, int k) { return 2619 + (i - 1) * 7 + k; }                     // k: ground .. piece chain
size_t smallTableAt(int k, int t) { return 4019 + (k - 1) * 3 + t; }              // t: D, E, star markers
constexpr size_t NAME_LENGTH_AT = 4079;
constexpr size_t TRAILER = 8;  // the checksum after the name

// The name bytes of a file the game saved: between the name length and the checksum.
std::string savedName(const std::string& file) { return file.substr(16320, file.size() - 16320 - TRAILER); }

// A file whose integer i holds 100000 + i, then the name.
std::string distinctFile(const std::string& name) {
  std::string bytes;
  for (int i = 0; i < 4079; i++) appendInt(bytes, 100000 + i);
  appendInt(bytes, static_cast<int>(name.size()));
  return bytes + name;
}

class Profiles : public UserFolder {
 protected:
  void SetUp() override {
    UserFolder::SetUp();
    topScreen = SCREEN_MENUS;
    currentPlayer = -1;
    levelNumber = 0;
    levelEndTimer = 0;
    levelCoins = 0;
    for (auto& c : boardCells) c = BoardCell{};
    for (auto& p : boardPieces) p = BoardPiece{};
    for (int slot = 1; slot <= MAX_PLAYERS; slot++) resetProfile(slot);
  }
};

TEST_F(Profiles, NewProfileFileIsNewValuesInFormatOrderAndAZeroNameLength) {
  ASSERT_TRUE(saveProfile(1));
  std::string bytes = readRaw(dir + "players1.ppp");
  ASSERT_EQ(bytes.size(), 16320u + TRAILER);  // 4079 integers, the name length 0, then the checksum
  EXPECT_EQ(intAt(bytes, NAME_LENGTH_AT), 0);

  EXPECT_EQ(intAt(bytes, scalarAt(2)), 2);  // saveMark
  EXPECT_EQ(intAt(bytes, scalarAt(7)), 1);  // reservedD
  EXPECT_EQ(intAt(bytes, scalarAt(15)), 1);
  EXPECT_EQ(intAt(bytes, scalarAt(24)), 3);  // playPhase
  EXPECT_EQ(intAt(bytes, scalarAt(26)), 1);
  EXPECT_EQ(intAt(bytes, scalarAt(27)), -9999);  // playerTag
  EXPECT_EQ(intAt(bytes, scalarAt(29)), 1);
  EXPECT_EQ(intAt(bytes, scalarAt(31)), 1);  // nextLevel
  for (int level : {1, 2, 200}) {
    EXPECT_EQ(intAt(bytes, levelAt(level, 0)), 0);
    EXPECT_EQ(intAt(bytes, levelAt(level, 1)), 99) << level;  // reservedTableA
    EXPECT_EQ(intAt(bytes, levelAt(level, 3)), 0);
  }
  // Nothing else: 200 entries of reservedTableA, five constant 1s, saveMark, playPhase, playerTag.
  int nonZero = 0;
  for (size_t i = 0; i < 4079; i++) nonZero += intAt(bytes, i) != 0;
  EXPECT_EQ(nonZero, 200 + 5 + 3);
}

// Loading places every integer of the file where the format says; saving writes them back in the
// same places. Only saveMark is the save's own: the record is written as it stands.
TEST_F(Profiles, EveryStoredIntegerRoundTripsThroughItsOwnField) {
  std::string input = distinctFile("Zo\xEB");
  // The three fields held to their ranges at load get distinct values inside them.
  for (auto [field, value] : {std::pair{3, 2}, {23, 123}, {31, 131}}) {
    std::string le;
    appendInt(le, value);
    input.replace(4 * scalarAt(field), 4, le);
  }
  writeRaw(dir + "players4.ppp", input);
  loadProfiles(0);
  const PlayerProfile& p = profiles[4];
  auto at = [](size_t i) { return 100000 + static_cast<int>(i); };

  EXPECT_EQ(p.name, "Zo\xEB");
  EXPECT_EQ(p.reservedA, at(scalarAt(1)));
  EXPECT_EQ(p.money, at(scalarAt(13)));
  EXPECT_EQ(p.difficulty, 2);
  EXPECT_EQ(p.currentLevel, 123);
  EXPECT_EQ(p.nextLevel, 131);
  EXPECT_EQ(p.resortCelebrated, at(scalarAt(45)));
  EXPECT_EQ(p.levelStars[1], at(levelAt(1, 0)));
  EXPECT_EQ(p.levelOpen[200], at(levelAt(200, 3)));
  EXPECT_EQ(p.effectStage[6], at(845 + 5 * 2 + 1));
  EXPECT_EQ(p.trophies[30], at(trophyAt(30, 0)));
  EXPECT_EQ(p.levelStats[11], at(trophyAt(11, 1)));
  EXPECT_EQ(p.storyParts[1], at(trophyAt(1, 3)));
  EXPECT_EQ(p.customersServed, at(977));
  EXPECT_EQ(p.customerSpareE[1], at(customerAt(1, 4)));
  EXPECT_EQ(p.wishKind[1][1], at(wishAt(1, 1, 0)));
  EXPECT_EQ(p.wishLevel[20][18], at(wishAt(20, 18, 3)));
  EXPECT_EQ(p.customerLook[20], at(customerAt(20, 80)));
  EXPECT_EQ(p.customerSpareD[20], at(customerAt(20, 81)));
  EXPECT_EQ(p.snapCellGround[1], at(snapAt(1, 0)));
  EXPECT_EQ(p.snapPieceKind[200], at(snapAt(200, 5)));
  EXPECT_EQ(p.starMarkerTimers[3], at(smallTableAt(3, 2)));
  EXPECT_EQ(p.reservedTableF[30], at(4078));
  // Only entries 1..30 of levelStats are stored; the rest keep their new value.
  EXPECT_EQ(p.levelStats[31], 0);

  ASSERT_TRUE(saveProfile(4));
  std::string output = readRaw(dir + "players4.ppp");
  ASSERT_EQ(output.size(), input.size() + TRAILER);
  for (size_t i = 0; i <= NAME_LENGTH_AT; i++) {
    if (i == scalarAt(2)) EXPECT_EQ(intAt(output, i), 2);  // saveMark
    else ASSERT_EQ(intAt(output, i), intAt(input, i)) << "integer " << i;
  }
  EXPECT_EQ(savedName(output), "Zo\xEB");
}

TEST_F(Profiles, NamesAreStoredTrimmed) {
  struct Case {
    std::string typed, stored;
  } cases[] = {
      {"  Anna  ", "Anna"},
      {"\tBen\r\n", "Ben"},
      {"\x01" "Cleo Mae\x1F", "Cleo Mae"},  // inner blanks stay
      {"J\xF6rg", "J\xF6rg"},            // Latin-1 bytes are characters, not blanks
      {"   ", ""},
      {std::string(300, 'x'), std::string(255, 'x')},  // a longer name could not load again
  };
  for (const Case& c : cases) {
    profiles[2].name = c.typed;
    ASSERT_TRUE(saveProfile(2));
    std::string bytes = readRaw(dir + "players2.ppp");
    EXPECT_EQ(intAt(bytes, NAME_LENGTH_AT), static_cast<int>(c.stored.size()));
    EXPECT_EQ(savedName(bytes), c.stored);
    profiles[2].name = "stale";
    loadProfiles(0);
    EXPECT_EQ(profiles[2].name, c.stored);
  }
}

// A slot is free only when nothing in it holds progress. One flipped sign bit in Kim's name length
// once made her slot look free: no log line, no copy, and the next new player was saved over her.
TEST_F(Profiles, ANamelessRecordWithProgressIsDamagedNotAFreeSlot) {
  profiles[1].name = "Kim";
  profiles[1].money = 54321;
  ASSERT_TRUE(saveProfile(1));
  std::string kim = readRaw(dir + "players1.ppp");
  std::string flipped = kim;
  flipped[16319] = '\xFF';
  std::string oldFormat = kim.substr(0, 16316);  // written before checksums, its name length set to 0
  appendInt(oldFormat, 0);
  ASSERT_TRUE(saveProfile(2));  // a reset slot; without its checksum, a free slot of the old format
  std::string freeOld = readRaw(dir + "players2.ppp").substr(0, 16320);
  std::string freeNegative = freeOld.substr(0, 16316);
  appendInt(freeNegative, -5);
  // Earlier versions put the live board into every slot they saved, a deleted player's too: that alone
  // is no progress.
  std::string deletedAfterALevel = freeOld;
  auto put = [&](size_t at, int32_t v) {
    std::string le;
    appendInt(le, v);
    deletedAfterALevel.replace(4 * at, 4, le);
  };
  put(snapAt(1, 5), 3);  // a piece kind in the snapshot
  put(scalarAt(25), 1);  // levelSaved

  struct Case {
    const char* what;
    std::string bytes;
    std::string name;
    int money;
    bool damaged;
  } cases[] = {
      {"the sign bit of the name length flipped", flipped, "Player 1", 54321, true},
      {"an old file with progress and the length 0", oldFormat, "Player 1", 54321, true},
      {"an old free slot", freeOld, "", 0, false},
      {"a free slot with a negative name length", freeNegative, "", 0, true},
      {"a deleted player's slot saved after a level", deletedAfterALevel, "", 0, false},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(dir + "players1.ppp.damaged");
    writeRaw(dir + "players1.ppp", c.bytes);
    testing::internal::CaptureStdout();
    loadProfiles(0);
    std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(profiles[1].name, c.name) << c.what;
    EXPECT_EQ(profiles[1].money, c.money) << c.what;
    EXPECT_EQ(log.find("players1.ppp") != std::string::npos, c.damaged) << c.what << "\n" << log;
    EXPECT_EQ(std::filesystem::exists(dir + "players1.ppp.damaged"), c.damaged) << c.what;
    if (c.damaged) {
      EXPECT_EQ(readRaw(dir + "players1.ppp.damaged"), c.bytes) << c.what;
    }
  }
  // The recovered player stays in the list, so a new player takes another slot.
  writeRaw(dir + "players1.ppp", flipped);
  testing::internal::CaptureStdout();
  loadProfiles(0);
  testing::internal::GetCapturedStdout();
  int firstFree = 0;
  for (int slot = MAX_PLAYERS; slot >= 1; slot--)
    if (profiles[slot].name.empty()) firstFree = slot;
  EXPECT_EQ(firstFree, 2);
}

// Damage that changes values is recognised by the checksum: every flipped bit below is noticed, the
// file copied aside as it was, and the slot written whole again with what it held.
TEST_F(Profiles, AFlippedBitAnywhereIsDamageThatIsKeptAside) {
  profiles[5].name = "Lena";
  profiles[5].money = 8000;
  profiles[5].levelStars[7] = 3;
  ASSERT_TRUE(saveProfile(5));
  std::string saved = readRaw(dir + "players5.ppp");
  const size_t bits = saved.size() * 8;
  for (int trial = 0; trial < 30; trial++) {
    size_t bit = (size_t(trial) * 104729u + 17u) % bits;  // spread over the whole file
    std::string flipped = saved;
    flipped[bit / 8] = char(flipped[bit / 8] ^ (1 << (bit % 8)));
    std::filesystem::remove(dir + "players5.ppp.damaged");
    writeRaw(dir + "players5.ppp", flipped);
    testing::internal::CaptureStdout();
    loadProfiles(0);
    std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("load profile error: " + dir + "players5.ppp"), std::string::npos) << "bit " << bit << "\n" << log;
    EXPECT_EQ(readRaw(dir + "players5.ppp.damaged"), flipped) << "bit " << bit;
    EXPECT_FALSE(profiles[5].name.empty()) << "bit " << bit << ": the player stays";
    std::string rewritten = readRaw(dir + "players5.ppp");
    EXPECT_EQ(rewritten.size(), 16320 + profiles[5].name.size() + TRAILER) << "bit " << bit;
  }
  // A file from before checksums, with the same values, loads without a word.
  writeRaw(dir + "players5.ppp", saved.substr(0, saved.size() - TRAILER));
  std::filesystem::remove(dir + "players5.ppp.damaged");
  testing::internal::CaptureStdout();
  loadProfiles(0);
  EXPECT_EQ(testing::internal::GetCapturedStdout().find("players5"), std::string::npos);
  EXPECT_EQ(profiles[5].name, "Lena");
  EXPECT_EQ(profiles[5].money, 8000);
  EXPECT_FALSE(std::filesystem::exists(dir + "players5.ppp.damaged"));
}

// Anything but a regular file where a profile belongs, and a file far beyond any profile's size, is
// moved aside unread (whole, whatever its size) and the slot starts empty; start-up never waits on it.
TEST_F(Profiles, NonFilesAndGiantFilesAreMovedAsideUnread) {
  namespace fs = std::filesystem;
  ASSERT_EQ(::mkfifo((dir + "players2.ppp").c_str(), 0600), 0);
  // A damaged profile (a name length past any name) followed by more than 2 GiB, most of it a hole:
  // its copy once came out empty, and the original was saved over all the same.
  std::string head = distinctFile("");
  head.resize(16316);
  appendInt(head, 300);
  writeRaw(dir + "players3.ppp", head);
  const uintmax_t giant = (uintmax_t(1) << 31) + 4096;
  fs::resize_file(dir + "players3.ppp", giant);
  alarm(60);
  testing::internal::CaptureStdout();
  loadProfiles(0);
  std::string log = testing::internal::GetCapturedStdout();
  alarm(0);
  EXPECT_TRUE(fs::is_fifo(dir + "players2.ppp.damaged")) << log;
  EXPECT_EQ(fs::file_size(dir + "players3.ppp.damaged"), giant) << "kept whole";
  std::string start(head.size(), '\0');
  std::ifstream(dir + "players3.ppp.damaged", std::ios::binary).read(start.data(), std::streamsize(start.size()));
  EXPECT_EQ(start, head);
  for (int slot : {2, 3}) {
    std::string path = dir + "players" + std::to_string(slot) + ".ppp";
    EXPECT_TRUE(fs::is_regular_file(path)) << path;
    EXPECT_EQ(fs::file_size(path), 16320u + TRAILER) << path << ": a fresh slot";
    EXPECT_EQ(profiles[slot].name, "") << path;
    EXPECT_NE(log.find("load profile error: " + path), std::string::npos) << log;
  }
  fs::remove(dir + "players3.ppp.damaged");
}

// A profile kept elsewhere through a symbolic link is written through to its target: the link stays.
TEST_F(Profiles, AProfileThatIsALinkIsWrittenThroughToItsTarget) {
  namespace fs = std::filesystem;
  std::string elsewhere = dir + "backup/";
  fs::create_directories(elsewhere);
  profiles[4].name = "Mo";
  profiles[4].money = 10;
  ASSERT_TRUE(saveProfile(4));
  fs::rename(dir + "players4.ppp", elsewhere + "mo.ppp");
  fs::create_symlink("backup/mo.ppp", dir + "players4.ppp");
  loadProfiles(0);
  EXPECT_EQ(profiles[4].name, "Mo");
  profiles[4].money = 20;
  ASSERT_TRUE(saveProfile(4));
  EXPECT_TRUE(fs::is_symlink(dir + "players4.ppp"));
  EXPECT_FALSE(fs::exists(dir + "players4.ppp.tmp"));
  EXPECT_FALSE(fs::exists(elsewhere + "mo.ppp.tmp"));
  loadProfiles(0);
  EXPECT_EQ(profiles[4].money, 20) << "the target holds the new save";
  EXPECT_TRUE(fs::is_symlink(dir + "players4.ppp"));
}

// A damaged file keeps everything it still holds, is copied aside before anything is written, and
// is at once replaced by a whole file of what was recovered; the other slots are not disturbed.
TEST_F(Profiles, DamagedFilesKeepWhatTheyHoldAndACopyBesideThem) {
  std::string good = distinctFile("Good");
  std::string named = distinctFile("Alice");
  std::string nameless = distinctFile("");
  nameless.resize(16316);
  std::string longName = nameless;
  appendInt(longName, 256);
  longName += std::string(400, 'n');
  std::string pastEnd = nameless;
  appendInt(pastEnd, 10);
  pastEnd += "abc";
  std::string hugeLength = pastEnd;
  hugeLength.replace(16316, 4, "\xFF\xFF\xFF\x7F");
  ASSERT_TRUE(saveProfile(1));  // a reset slot
  std::string freeSlot = readRaw(dir + "players1.ppp");

  struct Case {
    const char* what;
    std::string bytes;
    std::string name;  // as loaded
    int money;         // 100012 when the integers up to money survived
    int lastTableA;    // reservedTableA[200]: from the file, or 99 when the file was cut before it
  } cases[] = {
      {"the last byte of the name missing", named.substr(0, named.size() - 1), "Alic", 100012, 100000 + 45 + 199 * 4 + 1},
      {"the whole name missing", named.substr(0, 16320), "Player 3", 100012, 100000 + 45 + 199 * 4 + 1},
      {"truncated before the name length", named.substr(0, 16316), "Player 3", 100012, 100000 + 45 + 199 * 4 + 1},
      {"truncated in the integers", named.substr(0, 3000), "Player 3", 100012, 99},
      {"name longer than 255", longName, "Player 3", 100012, 100000 + 45 + 199 * 4 + 1},
      {"name length past the end", pastEnd, "abc", 100012, 100000 + 45 + 199 * 4 + 1},
      {"name length near 2^31", hugeLength, "Player 3", 100012, 100000 + 45 + 199 * 4 + 1},
      {"a free slot cut by one byte", freeSlot.substr(0, 16319), "", 0, 99},
      {"empty", "", "", 0, 99},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(dir + "players3.ppp.damaged");
    writeRaw(dir + "players3.ppp", c.bytes);
    writeRaw(dir + "players5.ppp", good);
    profiles[3].money = 777;
    testing::internal::CaptureStdout();
    loadProfiles(0);
    std::string log = testing::internal::GetCapturedStdout();

    EXPECT_EQ(profiles[3].name, c.name) << c.what;
    EXPECT_EQ(profiles[3].money, c.money) << c.what;
    EXPECT_EQ(profiles[3].reservedTableA[200], c.lastTableA) << c.what;
    EXPECT_NE(log.find("players3.ppp"), std::string::npos) << c.what;
    EXPECT_EQ(readRaw(dir + "players3.ppp.damaged"), c.bytes) << c.what;
    EXPECT_EQ(readRaw(dir + "players3.ppp").size(), 16320 + c.name.size() + TRAILER) << c.what << ": written whole again";
    EXPECT_EQ(profiles[5].name, "Good") << c.what;
  }

  // What was recovered loads as an ordinary profile from now on; an earlier copy is never replaced.
  writeRaw(dir + "players3.ppp", named.substr(0, named.size() - 2));
  testing::internal::CaptureStdout();
  loadProfiles(0);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(profiles[3].name, "Ali");
  EXPECT_EQ(readRaw(dir + "players3.ppp.damaged2"), named.substr(0, named.size() - 2));
  loadProfiles(0);
  EXPECT_EQ(profiles[3].name, "Ali");
  EXPECT_EQ(profiles[3].money, 100012);
  EXPECT_FALSE(std::filesystem::exists(dir + "players3.ppp.damaged3"));
}

// When no copy of a damaged file can be made, the file is the only record of the player: no save of
// the run may replace it, and the failure is reported like any other.
TEST_F(Profiles, ADamagedFileThatCannotBeCopiedIsNeverOverwritten) {
  std::string damaged = distinctFile("Bob").substr(0, 16322);
  writeRaw(dir + "players4.ppp", damaged);
  std::filesystem::create_directory(dir + "players4.ppp.damaged");
  for (int n = 2; n <= 99; n++) std::filesystem::create_directory(dir + "players4.ppp.damaged" + std::to_string(n));
  testing::internal::CaptureStdout();
  loadProfiles(0);
  EXPECT_FALSE(saveProfile(4));
  std::string log = testing::internal::GetCapturedStdout();
  EXPECT_EQ(profiles[4].name, "Bo");
  EXPECT_EQ(profiles[4].money, 100012);
  EXPECT_EQ(readRaw(dir + "players4.ppp"), damaged);
  EXPECT_NE(log.find("players4.ppp"), std::string::npos);
  EXPECT_TRUE(saveFailureNoticeDue);
  EXPECT_TRUE(saveProfile(5)) << "other slots save as usual";
}

// Values that index tables or feed arithmetic are held to the game's ranges when read.
TEST_F(Profiles, LoadedValuesAreClampedToTheRangesTheGameUses) {
  std::string bytes = distinctFile("Clamp");
  auto put = [&](size_t at, int32_t v) {
    std::string le;
    appendInt(le, v);
    bytes.replace(4 * at, 4, le);
  };
  put(scalarAt(23), INT32_MIN);  // currentLevel
  put(scalarAt(31), INT32_MAX);  // nextLevel
  put(scalarAt(3), 77);          // difficulty
  put(scalarAt(13), INT32_MAX);  // money
  put(scalarAt(35), INT32_MIN);  // piecesCleared
  writeRaw(dir + "players2.ppp", bytes);
  loadProfiles(0);
  EXPECT_EQ(profiles[2].currentLevel, 0);
  EXPECT_EQ(profiles[2].nextLevel, 200);
  EXPECT_EQ(profiles[2].difficulty, 3);
  EXPECT_EQ(profiles[2].money, 1000000000);
  EXPECT_EQ(profiles[2].piecesCleared, -1000000000);
  EXPECT_EQ(profiles[2].scoreTotal, 100029) << "values inside the range are kept";
}

TEST_F(Profiles, MissingFileAfterTheFirstRunIsAResetSlotWithOneLogLine) {
  profiles[9].money = 5;
  testing::internal::CaptureStdout();
  loadProfiles(0);  // the folder is empty: all fifteen are missing
  std::string log = testing::internal::GetCapturedStdout();
  EXPECT_EQ(profiles[9].money, 0);
  EXPECT_EQ(profiles[9].playerTag, -9999);
  size_t lines = 0;
  for (char ch : log) lines += ch == '\n';
  EXPECT_EQ(lines, 15u);
  EXPECT_NE(log.find("players9.ppp"), std::string::npos);
}

// Start-up ends with fifteen whole files whatever a killed first run left behind.
TEST_F(Profiles, MissingSlotsAreCreatedAndStaleTemporaryFilesRemoved) {
  profiles[9].name = "Kept";
  profiles[9].money = 5;
  ASSERT_TRUE(saveProfile(9));
  writeRaw(dir + "players10.ppp.tmp", distinctFile("Half").substr(0, 5000));
  profiles[9].money = 0;
  testing::internal::CaptureStdout();
  loadProfiles(0);  // only slot 9 exists
  std::string log = testing::internal::GetCapturedStdout();
  EXPECT_EQ(profiles[9].money, 5);
  EXPECT_EQ(profiles[10].playerTag, -9999);
  EXPECT_EQ(profiles[10].name, "");
  for (int slot = 1; slot <= MAX_PLAYERS; slot++) {
    std::string path = dir + "players" + std::to_string(slot) + ".ppp";
    EXPECT_EQ(readRaw(path).size(), (slot == 9 ? 16324u : 16320u) + TRAILER) << path;
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp")) << path;
  }
  EXPECT_NE(log.find("players10.ppp.tmp"), std::string::npos);
  EXPECT_NE(log.find("players1.ppp"), std::string::npos);
  EXPECT_EQ(log.find("players9.ppp"), std::string::npos) << "a whole file loads without a word";
}

TEST_F(Profiles, FirstRunWritesFifteenNewProfiles) {
  profiles[7].name = "left from before";
  profiles[7].money = 42;
  loadProfiles(FIRST_RUN_FLAG);
  for (int slot = 1; slot <= MAX_PLAYERS; slot++) {
    std::string path = dir + "players" + std::to_string(slot) + ".ppp";
    EXPECT_EQ(readRaw(path).size(), 16320u + TRAILER) << path;
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp")) << path;
  }
  EXPECT_FALSE(std::filesystem::exists(dir + "players0.ppp"));
  EXPECT_FALSE(std::filesystem::exists(dir + "players16.ppp"));
  EXPECT_EQ(profiles[7].name, "");
  EXPECT_EQ(profiles[7].money, 0);
  EXPECT_EQ(profiles[7].saveMark, 2);  // loaded back from what was saved
}

// A crash between writing the temporary file and the rename leaves the .tmp behind: the real file,
// untouched, is what loads.
TEST_F(Profiles, SaveInterruptedBeforeTheRenameKeepsThePreviousFile) {
  profiles[3].name = "Keep";
  profiles[3].money = 1234;
  ASSERT_TRUE(saveProfile(3));
  writeRaw(dir + "players3.ppp.tmp", distinctFile("Half").substr(0, 5000));
  loadProfiles(0);
  EXPECT_EQ(profiles[3].name, "Keep");
  EXPECT_EQ(profiles[3].money, 1234);

  // The next save simply replaces the leftover.
  profiles[3].money = 1300;
  ASSERT_TRUE(saveProfile(3));
  EXPECT_FALSE(std::filesystem::exists(dir + "players3.ppp.tmp"));
  loadProfiles(0);
  EXPECT_EQ(profiles[3].money, 1300);
}

TEST_F(Profiles, FailedSaveLeavesThePreviousFileUntouched) {
  profiles[4].name = "Old";
  ASSERT_TRUE(saveProfile(4));
  std::string before = readRaw(dir + "players4.ppp");
  std::filesystem::create_directory(dir + "players4.ppp.tmp");  // the temporary file cannot be made
  profiles[4].name = "New";
  testing::internal::CaptureStdout();
  EXPECT_FALSE(saveProfile(4));
  EXPECT_NE(testing::internal::GetCapturedStdout().find("players4.ppp"), std::string::npos);
  EXPECT_EQ(readRaw(dir + "players4.ppp"), before);
}

TEST_F(Profiles, SlotNumbersOutsideOneToFifteenAreRefused) {
  testing::internal::CaptureStdout();
  for (int slot : {0, 16, -1}) {
    EXPECT_FALSE(saveProfile(slot));
    resetProfile(slot);
    restartProfile(slot);
  }
  testing::internal::GetCapturedStdout();
  EXPECT_FALSE(std::filesystem::exists(dir + "players0.ppp"));
  EXPECT_FALSE(std::filesystem::exists(dir + "players16.ppp"));
}

// A save is a hand-over: saveProfile writes the record as it stands, from any screen and for any slot,
// and never reaches for the live board. Level play puts its part in through saveCurrentPlayer: the
// unfinished-level mark only for a running match-three level whose end has not begun, the board
// snapshot at each of its save points, and nothing on other screens.
TEST_F(Profiles, OnlyLevelPlayPutsTheUnfinishedLevelAndTheBoardIntoTheRecord) {
  registerLevelRoutines();
  levelModes[7] = MODE_MATCH3;
  levels[7].mode = MODE_MATCH3;
  levelModes[8] = MODE_TIME_MANAGEMENT;
  levels[8].mode = MODE_TIME_MANAGEMENT;
  boardPieces[1] = BoardPiece{};
  boardPieces[1].kind = 4;
  boardPieces[1].x = 144;
  boardPieces[1].y = 124;
  boardPieces[200].kind = KIND_FLOOR;
  boardPieces[200].chain = 2;
  boardCells[200].ground = 3;
  boardCells[200].fixedKind = 7;
  boardCells[200].chain = 1;
  levelCoins = 31;
  currentPlayer = 2;

  // The mark an earlier save point left, and a snapshot that is not the live board.
  auto markEarlierSave = [](int slot, int levelSaved) {
    profiles[slot] = PlayerProfile{};
    profiles[slot].levelSaved = levelSaved;
    profiles[slot].snapPieceKind[1] = 9;
  };
  for (int screen : {SCREEN_LEVEL, SCREEN_MENUS, SCREEN_RESORT}) {
    for (int slot : {2, 11}) {
      SCOPED_TRACE(testing::Message() << "screen " << screen << ", slot " << slot);
      topScreen = screen;
      levelNumber = 7;
      levelEndTimer = 0;
      markEarlierSave(slot, 1);
      ASSERT_TRUE(saveProfile(slot));
      loadProfiles(0);
      EXPECT_EQ(profiles[slot].levelSaved, 1) << "written as it stands";
      EXPECT_EQ(profiles[slot].snapPieceKind[1], 9) << "the live board stays out of a plain save";
    }
  }

  struct Case {
    const char* what;
    int screen, level, endTimer, levelSavedBefore, expected;
    bool boardTaken;
  } cases[] = {
      {"a match-three level in play", SCREEN_LEVEL, 7, 0, 0, 1, true},
      {"a time-management level", SCREEN_LEVEL, 8, 0, 1, 0, true},
      {"during the win or lose sequence", SCREEN_LEVEL, 7, 12, 1, 0, true},
      {"a level number outside the tables", SCREEN_LEVEL, 5000, 0, 1, 0, true},
      {"on the menus, after leaving a level unfinished", SCREEN_MENUS, 7, 0, 1, 1, false},
      {"on the resort or map, after leaving a level unfinished", SCREEN_RESORT, 7, 0, 1, 1, false},
      {"on the resort, nothing left unfinished", SCREEN_RESORT, 7, 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    topScreen = c.screen;
    levelNumber = c.level;
    levelEndTimer = c.endTimer;
    markEarlierSave(2, c.levelSavedBefore);
    markEarlierSave(11, 1);
    ASSERT_TRUE(saveCurrentPlayer()) << c.what;
    loadProfiles(0);
    const PlayerProfile& p = profiles[2];
    EXPECT_EQ(p.levelSaved, c.expected) << c.what;
    EXPECT_EQ(p.savedCoins, c.screen == SCREEN_LEVEL && c.expected ? 31 : 0) << c.what;
    if (c.boardTaken) {
      EXPECT_EQ(p.snapPieceKind[1], 4) << c.what;
      EXPECT_EQ(p.snapPieceX[1], 144) << c.what;
      EXPECT_EQ(p.snapPieceY[1], 124) << c.what;
      EXPECT_EQ(p.snapPieceKind[200], KIND_FLOOR) << c.what;
      EXPECT_EQ(p.snapPieceChain[200], 2) << c.what;
      EXPECT_EQ(p.snapCellGround[200], 3) << c.what;
      EXPECT_EQ(p.snapCellFixed[200], 7) << c.what;
      EXPECT_EQ(p.snapCellChain[200], 1) << c.what;
    } else {
      EXPECT_EQ(p.snapPieceKind[1], 9) << c.what;
    }
    EXPECT_EQ(profiles[11].levelSaved, 1) << c.what << ": another slot is not touched";
    EXPECT_EQ(profiles[11].snapPieceKind[1], 9) << c.what;
  }

  currentPlayer = -1;
  EXPECT_FALSE(saveCurrentPlayer()) << "no player, nothing to save";
  levelModes[7] = levelModes[8] = 0;
  levels[7].mode = levels[8].mode = 0;
}

TEST_F(Profiles, RestartKeepsThePlayerAndScoreTotalFromLevel120On) {
  struct Case {
    int currentLevel, scoreTotalAfter;
  } cases[] = {{0, 0}, {119, 0}, {120, 500}, {150, 500}};
  for (const Case& c : cases) {
    PlayerProfile& p = profiles[5];
    p.name = "Mia";
    p.playerTag = 4711;
    p.reservedK = 8;
    p.reservedR = 9;
    p.reservedS = 10;
    p.reservedT = 11;
    p.scoreTotal = 500;
    p.currentLevel = c.currentLevel;
    p.nextLevel = 40;
    p.money = 9000;
    p.difficulty = 2;
    p.levelStars[3] = 3;
    p.levelOpen[40] = 100;
    p.reservedTableA[17] = 5;
    p.trophies[4] = 101;
    p.customerCode[22] = 305;
    p.snapPieceKind[1] = 3;
    restartProfile(5);
    EXPECT_EQ(p.scoreTotal, c.scoreTotalAfter) << c.currentLevel;
    EXPECT_EQ(p.name, "Mia");
    EXPECT_EQ(p.playerTag, 4711);
    EXPECT_EQ(p.reservedK + p.reservedR + p.reservedS + p.reservedT, 8 + 9 + 10 + 11);
    EXPECT_EQ(p.currentLevel, 0);
    EXPECT_EQ(p.nextLevel, 1);
    EXPECT_EQ(p.money, 0);
    EXPECT_EQ(p.difficulty, 0);
    EXPECT_EQ(p.playPhase, 3);
    EXPECT_EQ(p.reservedD, 1);
    EXPECT_EQ(p.levelStars[3], 0);
    EXPECT_EQ(p.levelOpen[40], 0);
    EXPECT_EQ(p.reservedTableA[17], 99);
    EXPECT_EQ(p.trophies[4], 0);
    EXPECT_EQ(p.customerCode[22], 0);
    EXPECT_EQ(p.snapPieceKind[1], 0);
  }
}

TEST_F(Profiles, DumpWritesTheCurrentPlayerOnly) {
  JsonWriter none;
  currentPlayer = -1;
  dumpPlayerState(none);
  EXPECT_EQ(none.out, "");

  profiles[2].name = "Anna";
  profiles[2].money = 250;
  profiles[2].levelStars[1] = 3;
  profiles[2].wishKind[1][2] = 5;
  currentPlayer = 2;
  JsonWriter j;
  j.beginObject(nullptr);
  dumpPlayerState(j);
  j.endObject();
  EXPECT_EQ(j.out.rfind("{\"profile\":{\"name\":\"Anna\",\"reservedA\":0,", 0), 0u);
  EXPECT_NE(j.out.find("\"money\":250,"), std::string::npos);
  EXPECT_NE(j.out.find("\"levelStars\":[3,0,"), std::string::npos);
  EXPECT_NE(j.out.find("\"wishKind\":[[0,5,0,"), std::string::npos);
  EXPECT_EQ(j.out.substr(j.out.size() - 3), "]}}");
}

}  // namespace
