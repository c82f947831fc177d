// File streams: how lines, integers and strings come off the disk, and the folder operations the user
// folder and the crash-proof saves rely on.
#include <climits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/platform.h"
#include "scratch.h"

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

}  // namespace
