// Best times: the first-run file byte for byte, loading it, a short, missing or damaged file, and
// holders.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "player/besttimes.h"
#include "player/profile.h"
#include "player_fixture.h"

namespace {

std::string firstRunBytes() {
  std::string entry = std::string("\xFF\xFF\xFF\xFF", 4) + std::string(12, ' ');
  std::string bytes;
  for (int i = 0; i < 200; i++) bytes += entry;
  return bytes;
}

// The table of a file the game wrote: the 3200 bytes before the 8-byte checksum.
std::string savedTable(const std::string& path) {
  std::string bytes = readRaw(path);
  return bytes.size() == 3208 ? bytes.substr(0, 3200) : "<" + std::to_string(bytes.size()) + " bytes>";
}

class BestTimes : public UserFolder {
 protected:
  void SetUp() override {
    UserFolder::SetUp();
    for (auto& b : bestTimes) b = BestTime{12345, "stale"};
  }
  // Right after a save the holders are the padded texts; after a load they are trimmed.
  void expectFirstRunTable(const std::string& holder) {
    for (int i = 1; i <= 200; i++) {
      ASSERT_EQ(bestTimes[i].time, -1) << i;
      ASSERT_EQ(bestTimes[i].holder, holder) << i;
    }
  }
};

TEST_F(BestTimes, FirstRunWritesTwoHundredEmptyEntries) {
  loadBestTimes(FIRST_RUN_FLAG);
  EXPECT_EQ(savedTable(dir + "besttimes.ppp"), firstRunBytes());
  expectFirstRunTable(std::string(12, ' '));

  for (auto& b : bestTimes) b = BestTime{12345, "stale"};
  loadBestTimes(0);
  expectFirstRunTable("");
}

// After the first run a file that cannot hold the table is treated as a first run: the empty table,
// written anew so the next start finds a whole file.
TEST_F(BestTimes, ShortOrMissingFileGivesTheFirstRunTable) {
  for (const char* what : {"missing", "short"}) {
    std::filesystem::remove(dir + "besttimes.ppp");
    if (std::string(what) == "short") writeRaw(dir + "besttimes.ppp", firstRunBytes().substr(0, 3199));
    for (auto& b : bestTimes) b = BestTime{12345, "stale"};
    testing::internal::CaptureStdout();
    loadBestTimes(0);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("besttimes.ppp"), std::string::npos) << what;
    expectFirstRunTable(std::string(12, ' '));
    EXPECT_EQ(savedTable(dir + "besttimes.ppp"), firstRunBytes()) << what;
  }
}

// A short file may be the records of a player cut by a crash or a full disk: it is copied aside,
// byte for byte, before the empty table goes over it, and a second damaged file does not replace the
// first copy. A missing file leaves no copy.
TEST_F(BestTimes, AShortFileIsCopiedAsideBeforeItIsWrittenAnew) {
  const std::string path = dir + "besttimes.ppp";
  std::string records;
  for (int i = 1; i <= 150; i++) {
    appendInt(records, 60 + i);
    records += "Champion    ";
  }
  writeRaw(path, records);
  testing::internal::CaptureStdout();
  loadBestTimes(0);
  const std::string log = testing::internal::GetCapturedStdout();
  EXPECT_NE(log.find("copied to " + path + ".damaged"), std::string::npos) << log;
  EXPECT_EQ(readRaw(path + ".damaged"), records);
  EXPECT_EQ(savedTable(path), firstRunBytes());

  writeRaw(path, "cut");
  loadBestTimes(0);
  EXPECT_EQ(readRaw(path + ".damaged"), records);
  EXPECT_EQ(readRaw(path + ".damaged2"), "cut");

  std::filesystem::remove(path);
  loadBestTimes(0);
  EXPECT_FALSE(std::filesystem::exists(path + ".damaged3"));
  EXPECT_EQ(savedTable(path), firstRunBytes());
}

// The checksum makes damage that changes values visible: a flipped bit goes aside like a short file.
// A file from before checksums loads as it always did; a FIFO in its place is moved aside unread.
TEST_F(BestTimes, DamageIsRecognisedAndAnOldFileStillLoads) {
  const std::string path = dir + "besttimes.ppp";
  loadBestTimes(FIRST_RUN_FLAG);
  bestTimes[9] = BestTime{99, "Kim"};
  ASSERT_TRUE(saveBestTimes());
  std::string saved = readRaw(path);
  for (size_t bit : {size_t(9), size_t(8 * 130 + 3), size_t(8 * 3199 + 7), size_t(8 * 3205)}) {
    std::string flipped = saved;
    flipped[bit / 8] = char(flipped[bit / 8] ^ (1 << (bit % 8)));
    std::filesystem::remove(path + ".damaged");
    writeRaw(path, flipped);
    bestTimes[9] = BestTime{0, ""};
    testing::internal::CaptureStdout();
    loadBestTimes(0);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("load best times error: " + path), std::string::npos) << bit;
    EXPECT_EQ(readRaw(path + ".damaged"), flipped) << bit;
    EXPECT_EQ(savedTable(path), firstRunBytes()) << bit;
  }

  writeRaw(path, saved.substr(0, 3200));
  std::filesystem::remove(path + ".damaged");
  testing::internal::CaptureStdout();
  loadBestTimes(0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(bestTimes[9].time, 99);
  EXPECT_EQ(bestTimes[9].holder, "Kim");

  std::filesystem::remove(path);
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  alarm(20);
  testing::internal::CaptureStdout();
  loadBestTimes(0);
  testing::internal::GetCapturedStdout();
  alarm(0);
  EXPECT_TRUE(std::filesystem::is_fifo(path + ".damaged"));
  EXPECT_EQ(savedTable(path), firstRunBytes());
}

TEST_F(BestTimes, HoldersArePaddedToTwelveAndTrimmedOnLoad) {
  loadBestTimes(FIRST_RUN_FLAG);
  bestTimes[1] = BestTime{75, "Ann"};
  bestTimes[2] = BestTime{80, "Maximilianeum Extra"};  // cut at 12 so entry 3 stays in place
  bestTimes[3] = BestTime{-7, "Zo\xEB"};
  ASSERT_TRUE(saveBestTimes());
  std::string bytes = savedTable(dir + "besttimes.ppp");
  ASSERT_EQ(bytes.size(), 3200u);
  EXPECT_EQ(intAt(bytes, 0), 75);
  EXPECT_EQ(bytes.substr(4, 12), "Ann         ");
  EXPECT_EQ(bytes.substr(20, 12), "Maximilianeu");
  EXPECT_EQ(intAt(bytes, 8), -7);
  EXPECT_EQ(bytes.substr(36, 12), "Zo\xEB         ");

  loadBestTimes(0);
  EXPECT_EQ(bestTimes[1].time, 75);
  EXPECT_EQ(bestTimes[1].holder, "Ann");
  EXPECT_EQ(bestTimes[2].holder, "Maximilianeu");
  EXPECT_EQ(bestTimes[3].time, -7);
  EXPECT_EQ(bestTimes[3].holder, "Zo\xEB");
  EXPECT_EQ(bestTimes[200].time, -1);
}

}  // namespace
