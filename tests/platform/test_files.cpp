// File streams: how lines, integers and strings come off the disk, and the folder operations the user
// folder and the crash-proof saves rely on: only regular files opened, checksums, whole copies, links
// followed, and renames that reach the disk.
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/platform.h"
#include "scratch.h"

// Every folder the program syncs, recorded on its way to the real fsync: a rename that reached the
// disk leaves no other trace a test could see.
static std::vector<std::pair<dev_t, ino_t>> syncedFolders;
extern "C" int fsync(int fd) {
  static auto real = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fsync"));
  struct stat st;
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) syncedFolders.push_back({st.st_dev, st.st_ino});
  return real(fd);
}

namespace {

struct LineCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> lines;
};

TEST(Files, ReadLineSplitsBytesIntoLatin1Lines) {
  const LineCase cases[] = {
      {"crlf", "one\r\ntwo\r\n", {"one", "two"}},
      {"lone lf", "one\ntwo\n", {"one", "two"}},
      {"no final newline", "one\r\ntwo", {"one", "two"}},
      {"empty file", "", {}},
      {"empty lines", "\r\n\n", {"", ""}},
      {"cr inside a line is dropped", "a\rb\r\r\n", {"ab"}},
      {"latin-1 bytes stay single bytes", "Caf\xE9 \xC4\xD6\xDC\xDF\xFF\r\n", {"Caf\xE9 \xC4\xD6\xDC\xDF\xFF"}},
      {"nul byte is a character", std::string("a\0b\n", 4), {std::string("a\0b", 3)}},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = scratchPath("lines.txt");
    writeRaw(path, c.bytes);
    pf::Stream s = pf::readFile(path);
    ASSERT_TRUE(s);
    std::vector<std::string> got;
    while (!pf::eof(s)) got.push_back(pf::readLine(s));
    EXPECT_EQ(got, c.lines);
    // Reading on at the end gives empty lines, not garbage or a hang.
    EXPECT_EQ(pf::readLine(s), "");
    EXPECT_TRUE(pf::eof(s));
  }
}

TEST(Files, WriteLineEndsEveryLineWithCrLf) {
  std::string path = scratchPath("written.txt");
  pf::Stream s = pf::writeFile(path);
  ASSERT_TRUE(s);
  pf::writeLine(s, "Stra\xDF" "e");
  pf::writeLine(s, "");
  pf::closeFile(s);
  EXPECT_TRUE(pf::streamOk(s));
  EXPECT_EQ(readRaw(path), "Stra\xDF" "e\r\n\r\n");
}

TEST(Files, IntegersAreLittleEndianAndRoundTrip) {
  const int values[] = {0, 1, -1, 0x12345678, -123456, INT_MAX, INT_MIN, 340};
  std::string path = scratchPath("ints.bin");
  pf::Stream w = pf::writeFile(path);
  ASSERT_TRUE(w);
  for (int v : values) pf::writeInt(w, v);
  pf::closeFile(w);

  std::string raw = readRaw(path);
  ASSERT_EQ(raw.size(), sizeof values);
  EXPECT_EQ(raw.substr(0, 4), std::string("\0\0\0\0", 4));
  EXPECT_EQ(raw.substr(12, 4), "\x78\x56\x34\x12");
  EXPECT_EQ(raw.substr(8, 4), "\xFF\xFF\xFF\xFF");
  EXPECT_EQ(raw.substr(28, 4), std::string("\x54\x01\0\0", 4));

  pf::Stream r = pf::readFile(path);
  ASSERT_TRUE(r);
  for (int v : values) EXPECT_EQ(pf::readInt(r), v);
  EXPECT_TRUE(pf::eof(r));
  EXPECT_EQ(pf::readInt(r), 0);
}

TEST(Files, ReadStringNeverReadsPastTheEnd) {
  std::string path = scratchPath("name.bin");
  pf::Stream w = pf::writeFile(path);
  pf::writeInt(w, 5);
  pf::writeString(w, "J\xFCrgen");  // six bytes, no terminator
  pf::closeFile(w);
  EXPECT_EQ(readRaw(path).size(), 10u);

  pf::Stream r = pf::readFile(path);
  EXPECT_EQ(pf::bytesLeft(r), 10);
  EXPECT_EQ(pf::readInt(r), 5);
  EXPECT_EQ(pf::readString(r, -4), "");
  EXPECT_EQ(pf::readString(r, 0), "");
  EXPECT_EQ(pf::readString(r, 2), "J\xFC");
  EXPECT_EQ(pf::bytesLeft(r), 4);
  // A length field from a damaged file asking for far more than is there.
  EXPECT_EQ(pf::readString(r, 1000000000), "rgen");
  EXPECT_EQ(pf::bytesLeft(r), 0);
  EXPECT_EQ(pf::readString(r, 3), "");
  EXPECT_TRUE(pf::eof(r));
}

TEST(Files, BackslashesSeparateFoldersToo) {
  EXPECT_EQ(pf::nativePath("levels\\levels.lvl"), "levels/levels.lvl");
  EXPECT_EQ(pf::nativePath("data/sound\\menu/click.ogg"), "data/sound/menu/click.ogg");

  std::string dir = scratchPath("mixed");
  ASSERT_TRUE(pf::createDir(dir + "\\sub", 1));
  writeRaw(dir + "/sub/file.txt", "hello\r\n");
  EXPECT_EQ(pf::fileType(dir + "\\sub\\file.txt"), 1);
  pf::Stream s = pf::readFile(dir + "\\sub/file.txt");
  ASSERT_TRUE(s);
  EXPECT_EQ(pf::readLine(s), "hello");
}

TEST(Files, FileTypeAndCreateDirWithParents) {
  std::string base = scratchPath("tree");
  EXPECT_EQ(pf::fileType(base), 0);
  EXPECT_EQ(pf::fileType(""), 0);

  // Without recurse, missing parents are not made.
  EXPECT_FALSE(pf::createDir(base + "/a/b/c", 0));
  EXPECT_EQ(pf::fileType(base), 0);

  EXPECT_TRUE(pf::createDir(base + "/a/b/c/", 1));
  EXPECT_EQ(pf::fileType(base + "/a"), 2);
  EXPECT_EQ(pf::fileType(base + "/a/b/c"), 2);
  EXPECT_TRUE(pf::createDir(base + "/a/b/c", 1));  // already there is fine
  EXPECT_TRUE(pf::createDir(base + "/a/d", 0));    // parent exists

  writeRaw(base + "/a/file", "x");
  EXPECT_EQ(pf::fileType(base + "/a/file"), 1);
  EXPECT_FALSE(pf::createDir(base + "/a/file", 0));  // a file is in the way
  EXPECT_FALSE(pf::createDir(base + "/a/file/sub", 1));
}

TEST(Files, MissingFilesAndFoldersGiveNullStreams) {
  EXPECT_FALSE(pf::readFile(scratchPath("does-not-exist.txt")));
  EXPECT_FALSE(pf::readFile(""));
  EXPECT_FALSE(pf::readFile(scratchDir()));  // a folder is not a readable file
  EXPECT_FALSE(pf::writeFile(scratchPath("no/such/folder/file.txt")));
  // Every operation on a null stream is harmless.
  pf::Stream none;
  EXPECT_EQ(pf::readLine(none), "");
  EXPECT_EQ(pf::readInt(none), 0);
  EXPECT_TRUE(pf::eof(none));
  EXPECT_FALSE(pf::streamOk(none));
  pf::writeInt(none, 1);
  pf::closeFile(none);
}

TEST(Files, RenameReplacesTheTargetAndDeleteRemoves) {
  std::string target = scratchPath("players1.ppp");
  std::string fresh = scratchPath("players1.ppp.new");
  writeRaw(target, "old profile");
  writeRaw(fresh, "new profile");
  ASSERT_TRUE(pf::renameFile(fresh, target));
  EXPECT_EQ(readRaw(target), "new profile");
  EXPECT_EQ(pf::fileType(fresh), 0);
  EXPECT_FALSE(pf::renameFile(fresh, target));  // source gone: target untouched
  EXPECT_EQ(readRaw(target), "new profile");

  EXPECT_TRUE(pf::deleteFile(target));
  EXPECT_EQ(pf::fileType(target), 0);
  EXPECT_FALSE(pf::deleteFile(target));
}

TEST(Files, WriteFileTruncatesAnExistingFile) {
  std::string path = scratchPath("settings.txt");
  writeRaw(path, "a much longer old content\r\n");
  pf::Stream s = pf::writeFile(path);
  pf::writeLine(s, "new");
  pf::closeFile(s);
  EXPECT_EQ(readRaw(path), "new\r\n");
}

TEST(Files, FailedWritesShowInStreamOk) {
  // A full disk: stdio buffers the bytes, so the failure shows at the latest when flushing.
  if (pf::fileType("/dev/full") != 1) GTEST_SKIP() << "no /dev/full";
  pf::Stream s = pf::writeFile("/dev/full");
  ASSERT_TRUE(s);
  pf::writeString(s, std::string(100000, 'x'));
  EXPECT_FALSE(pf::flushFile(s));
  EXPECT_FALSE(pf::streamOk(s));

  // Writing to a closed stream fails too rather than crashing.
  pf::Stream t = pf::writeFile(scratchPath("closed.bin"));
  pf::writeInt(t, 7);
  EXPECT_TRUE(pf::flushFile(t));
  EXPECT_TRUE(pf::streamOk(t));
  pf::closeFile(t);
  pf::writeInt(t, 8);
  EXPECT_FALSE(pf::streamOk(t));
  EXPECT_EQ(readRaw(scratchPath("closed.bin")).size(), 4u);
}

// A FIFO, a device or a socket where a file belongs reads as missing, and opening one never waits:
// before, a FIFO made the game wait forever at start-up. The alarm turns such a hang into a failure.
TEST(Files, OnlyRegularFilesAreOpenedAndOpeningNeverWaits) {
  namespace fs = std::filesystem;
  std::string fifo = scratchPath("players1.ppp"), file = scratchPath("real.ppp"), link = scratchPath("link.ppp");
  fs::remove(fifo);
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  writeRaw(file, "bytes");
  fs::remove(link);
  fs::create_symlink(file, link);
  alarm(20);
  testing::internal::CaptureStdout();
  EXPECT_FALSE(pf::readFile(fifo));
  EXPECT_FALSE(pf::fileReadable(fifo));
  EXPECT_FALSE(pf::writeFile(fifo)) << "a FIFO is never written either";
  EXPECT_FALSE(pf::readFile("/dev/zero"));
  EXPECT_FALSE(pf::copyFile(fifo, scratchPath("copy.ppp")));
  std::string log = testing::internal::GetCapturedStdout();
  alarm(0);
  EXPECT_NE(log.find("not a regular file, not read: " + fifo), std::string::npos) << log;
  EXPECT_NE(log.find("/dev/zero"), std::string::npos) << log;
  EXPECT_FALSE(fs::exists(scratchPath("copy.ppp")));
  pf::Stream s = pf::readFile(link);
  ASSERT_TRUE(s) << "a link to a file is that file";
  EXPECT_EQ(pf::readLine(s), "bytes");
  EXPECT_TRUE(pf::fileReadable(file));
  fs::remove(fifo);
}

// The trailer holds the standard CRC-32 of every byte written before it, whatever the writer wrote
// after asking for it; a reader that checks it sees the bytes without the trailer. A file without a
// trailer reads as it is; a changed byte anywhere is never taken for a good file.
TEST(Checksums, ATrailerCoversEveryByteWrittenAndIsNoPartOfWhatIsRead) {
  EXPECT_EQ(pf::crc32("123456789", 9, 0), 0xCBF43926u) << "the check value of CRC-32";
  struct Case {
    const char* what;
    pf::ChecksumStyle style;
    std::string trailerStart;
  } cases[] = {{"binary", pf::CHECKSUM_BINARY, std::string("\0\x01" "CK", 4)},
               {"text", pf::CHECKSUM_TEXT, "checksum "}};
  for (const Case& c : cases) {
    std::string path = scratchPath(std::string("sum-") + c.what);
    pf::Stream w = pf::writeFile(path);
    pf::endWithChecksum(w, c.style);
    pf::writeLine(w, "1");
    pf::writeInt(w, -2);
    pf::writeLine(w, "a line another version of the game may add");
    ASSERT_TRUE(pf::flushFile(w));
    pf::closeFile(w);
    std::string body = "1\r\n\xFE\xFF\xFF\xFF" "a line another version of the game may add\r\n";
    std::string bytes = readRaw(path);
    ASSERT_EQ(bytes.substr(0, body.size()), body) << c.what;
    ASSERT_EQ(bytes.substr(body.size(), c.trailerStart.size()), c.trailerStart) << c.what;
    uint32_t crc = pf::crc32(body.data(), body.size(), 0);
    if (c.style == pf::CHECKSUM_BINARY) {
      ASSERT_EQ(bytes.size(), body.size() + 8);
      EXPECT_EQ(bytes.substr(body.size() + 4), std::string(reinterpret_cast<const char*>(&crc), 4)) << "little-endian";
    } else {
      char hex[9];
      std::snprintf(hex, sizeof hex, "%08x", crc);
      EXPECT_EQ(bytes.substr(body.size()), std::string("checksum ") + hex + "\r\n");
    }

    auto check = [&](const pf::Stream& s) {
      return c.style == pf::CHECKSUM_BINARY ? pf::checkChecksum(s) : pf::checkChecksumLine(s);
    };
    pf::Stream r = pf::readFile(path);
    ASSERT_EQ(check(r), pf::CHECKSUM_GOOD) << c.what;
    EXPECT_EQ(pf::bytesLeft(r), long(body.size())) << c.what;
    EXPECT_EQ(pf::readLine(r), "1");
    EXPECT_EQ(pf::readInt(r), -2);
    EXPECT_EQ(pf::readLine(r), "a line another version of the game may add");
    EXPECT_TRUE(pf::eof(r)) << c.what;
    EXPECT_EQ(pf::readLine(r), "") << c.what << ": the trailer is not read";
    EXPECT_EQ(pf::readInt(r), 0) << c.what;

    writeRaw(path, body);
    r = pf::readFile(path);
    EXPECT_EQ(check(r), pf::CHECKSUM_NONE) << c.what << ": a file from before checksums";
    EXPECT_EQ(pf::bytesLeft(r), long(body.size())) << c.what;

    for (size_t at = 0; at < bytes.size(); at++) {
      std::string flipped = bytes;
      flipped[at] = char(flipped[at] ^ (1 << (at % 8)));
      writeRaw(path, flipped);
      r = pf::readFile(path);
      pf::ChecksumState state = check(r);
      EXPECT_NE(state, pf::CHECKSUM_GOOD) << c.what << ": bit flipped in byte " << at;
      // Only a flip inside the trailer's own mark can make it look like no trailer at all.
      if (at < body.size()) {
        EXPECT_EQ(state, pf::CHECKSUM_BAD) << c.what << ": bit flipped in byte " << at;
      }
    }
  }
}

TEST(Files, ACopyIsWholeOrRemoved) {
  std::string from = scratchPath("big.ppp.src"), to = scratchPath("big.ppp.damaged");
  std::string bytes;
  for (int i = 0; i < 300000; i++) bytes.push_back(char(i * 7 + i / 251));
  writeRaw(from, bytes);
  ASSERT_TRUE(pf::copyFile(from, to));
  EXPECT_EQ(readRaw(to), bytes) << "more than one piece copied, every byte";
  EXPECT_FALSE(pf::copyFile(from, scratchPath("no/such/folder/copy")));
  EXPECT_FALSE(pf::copyFile(scratchPath("missing"), scratchPath("copy-of-missing")));
  EXPECT_EQ(pf::fileType(scratchPath("copy-of-missing")), 0);
  if (pf::fileType("/dev/full") == 1) {
    EXPECT_FALSE(pf::copyFile(from, "/dev/full")) << "a full disk is no whole copy";
    EXPECT_EQ(pf::fileType("/dev/full"), 1) << "and a device is never removed";
  }
}

// Replacing a file by a rename is only lasting once its folder is synced too (a power cut could
// otherwise bring back the old name).
TEST(Files, ARenameIsFollowedBySyncingTheFolder) {
  namespace fs = std::filesystem;
  std::string folder = scratchPath("synced");
  fs::create_directories(folder);
  writeRaw(folder + "/players1.ppp.tmp", "new");
  struct stat st;
  ASSERT_EQ(::stat(folder.c_str(), &st), 0);
  syncedFolders.clear();
  ASSERT_TRUE(pf::renameFile(folder + "/players1.ppp.tmp", folder + "/players1.ppp"));
  EXPECT_NE(std::find(syncedFolders.begin(), syncedFolders.end(), std::make_pair(st.st_dev, st.st_ino)),
            syncedFolders.end());
}

// A file kept elsewhere through a link is replaced where its bytes are, so the link stays.
TEST(Files, LinkTargetFollowsEveryLinkToWhereTheBytesAre) {
  namespace fs = std::filesystem;
  std::string base = scratchPath("links");
  fs::remove_all(base);
  fs::create_directories(base + "/user");
  fs::create_directories(base + "/kept");
  writeRaw(base + "/kept/kim.ppp", "Kim");
  fs::create_symlink("../kept/kim.ppp", base + "/user/relative.ppp");
  fs::create_symlink(base + "/user/relative.ppp", base + "/user/chain.ppp");
  fs::create_symlink(base + "/kept/not-yet.ppp", base + "/user/dangling.ppp");
  fs::create_symlink("loop-b", base + "/user/loop-a");
  fs::create_symlink("loop-a", base + "/user/loop-b");
  struct Case {
    std::string path, target;
  } cases[] = {
      {base + "/kept/kim.ppp", base + "/kept/kim.ppp"},
      {base + "/user/relative.ppp", base + "/user/../kept/kim.ppp"},
      {base + "/user/chain.ppp", base + "/user/../kept/kim.ppp"},
      {base + "/user/dangling.ppp", base + "/kept/not-yet.ppp"},
      {base + "/user/missing.ppp", base + "/user/missing.ppp"},
      {base + "/user/loop-a", base + "/user/loop-a"},
  };
  for (const Case& c : cases) EXPECT_EQ(pf::linkTarget(c.path), c.target) << c.path;
}

}  // namespace
