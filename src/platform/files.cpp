// Palmora platform layer: file streams and folders
//
// Byte streams over stdio for the game's text files (lines of Latin-1 bytes ending in LF or CR LF)
// and its binary files (32-bit little-endian integers and raw strings), plus the few folder
// operations the user folder needs.
//
// Depends on: stdio and POSIX (stat, mkdir, rename, fsync).
//
// Paths: the game's content paths mix "/" and "\" between folders; nativePath turns both into "/",
// so "levels\levels.lvl" opens the same file on Linux as it did where the game grew up.
//
// Failures never throw: a missing file gives a null stream, reads past the end give zeros or empty
// text, and a failed write is remembered (streamOk) so a caller can tell a disk-full save apart.
//
// Limitations: one reader or writer per stream; no seeking.
//
// [SECTION] Streams     readFile, writeFile, closeFile, eof, bytesLeft, streamOk, flushFile
// [SECTION] Reading     readLine, readInt, readString
// [SECTION] Writing     writeLine, writeInt, writeString
// [SECTION] Folders     nativePath, fileType, createDir, deleteFile, renameFile
// [SECTION] Log         print
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include "platform/internal.h"

namespace pf {

// One open file. The FILE* goes when the last handle to the stream does, so a loader that returns
// early on bad data cannot leak it.
struct StreamData {
  FILE* file = nullptr;
  bool writing = false;
  bool ok = true;  // false once a write failed

  ~StreamData() {
    if (file) std::fclose(file);
  }
};

// ---------------------------------------------------------------------------------------------------
// [SECTION] Folders
// ---------------------------------------------------------------------------------------------------

// Turns the game's mixed separators into the one Linux knows.
std::string nativePath(const std::string& path) {
  std::string out = path;
  for (char& c : out) {
    if (c == '\\') c = '/';
  }
  return out;
}

// 0 missing, 1 file, 2 folder.
int fileType(const std::string& path) {
  if (path.empty()) return 0;
  struct stat st;
  if (::stat(nativePath(path).c_str(), &st) != 0) return 0;
  if (S_ISDIR(st.st_mode)) return 2;
  return 1;
}

// Creates the folder; with recurse 1 also every missing folder above it. True when the folder exists
// afterwards (already being there counts as success).
bool createDir(const std::string& path, int recurse) {
  std::string p = nativePath(path);
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  if (p.empty()) return false;
  if (recurse) {
    // Walk the path from the top, making each missing level; "a//b" and a leading "/" are fine.
    for (size_t i = 1; i < p.size(); i++) {
      if (p[i] != '/' || p[i - 1] == '/') continue;
      std::string parent = p.substr(0, i);
      if (::mkdir(parent.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
  }
  if (::mkdir(p.c_str(), 0755) != 0 && errno != EEXIST) return false;
  return fileType(p) == 2;
}

// Removes a file (not a folder).
bool deleteFile(const std::string& path) {
  return ::unlink(nativePath(path).c_str()) == 0;
}

// rename(2) replaces the target in one step, which is what makes the profile saves crash-proof.
bool renameFile(const std::string& from, const std::string& to) {
  return ::rename(nativePath(from).c_str(), nativePath(to).c_str()) == 0;
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Streams
// ---------------------------------------------------------------------------------------------------

// Opens a file for reading; null when it is missing, unreadable or a folder.
Stream readFile(const std::string& path) {
  if (path.empty()) return nullptr;
  std::string p = nativePath(path);
  FILE* f = std::fopen(p.c_str(), "rb");
  if (!f) return nullptr;
  // fopen happily opens a folder for reading; every read would then fail, so refuse it here.
  struct stat st;
  if (::fstat(::fileno(f), &st) != 0 || S_ISDIR(st.st_mode)) {
    std::fclose(f);
    return nullptr;
  }
  auto s = std::make_shared<StreamData>();
  s->file = f;
  return s;
}

// Creates or truncates a file for writing; null when it cannot be created.
Stream writeFile(const std::string& path) {
  if (path.empty()) return nullptr;
  FILE* f = std::fopen(nativePath(path).c_str(), "wb");
  if (!f) return nullptr;
  auto s = std::make_shared<StreamData>();
  s->file = f;
  s->writing = true;
  return s;
}

// Closes now rather than when the last handle goes; a failed final write shows in streamOk.
void closeFile(const Stream& stream) {
  if (!stream || !stream->file) return;
  if (std::fclose(stream->file) != 0 && stream->writing) stream->ok = false;
  stream->file = nullptr;
}

// True when nothing is left to read (or the stream is closed or null).
bool eof(const Stream& stream) {
  if (!stream || !stream->file) return true;
  if (stream->writing) return true;
  int c = std::getc(stream->file);
  if (c == EOF) return true;
  std::ungetc(c, stream->file);
  return false;
}

// Bytes between the read position and the end of the file; 0 for null, closed or write streams.
long bytesLeft(const Stream& stream) {
  if (!stream || !stream->file || stream->writing) return 0;
  struct stat st;
  if (::fstat(::fileno(stream->file), &st) != 0) return 0;
  long pos = std::ftell(stream->file);
  if (pos < 0 || pos >= st.st_size) return 0;
  return static_cast<long>(st.st_size - pos);
}

bool streamOk(const Stream& stream) {
  return stream && stream->ok;
}

// Pushes the stdio buffer to the kernel and the kernel's copy to the disk, so a save that returns
// true survives a power cut.
bool flushFile(const Stream& stream) {
  if (!stream || !stream->file) return false;
  if (!stream->writing) return true;
  if (std::fflush(stream->file) != 0 || ::fsync(::fileno(stream->file)) != 0) {
    stream->ok = false;
    return false;
  }
  return stream->ok;
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Reading
// ---------------------------------------------------------------------------------------------------

// Bytes up to LF, CR dropped wherever it stands; each byte is one Latin-1 character. At the end of
// the file returns what was read, "" when nothing was left.
std::string readLine(const Stream& stream) {
  std::string line;
  if (!stream || !stream->file || stream->writing) return line;
  FILE* f = stream->file;
  for (;;) {
    int c = getc_unlocked(f);
    if (c == EOF || c == '\n') break;
    if (c == '\r') continue;
    line.push_back(static_cast<char>(c));
  }
  return line;
}

// 32-bit signed little-endian whatever the host; a short read fills the missing bytes with 0.
int readInt(const Stream& stream) {
  if (!stream || !stream->file || stream->writing) return 0;
  unsigned char b[4] = {0, 0, 0, 0};
  if (std::fread(b, 1, 4, stream->file) != 4) {
    // Keep whatever was read; the caller checks eof or bytesLeft when it cares.
  }
  uint32_t u = static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
               (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
  return static_cast<int32_t>(u);
}

// length bytes as characters; never past the end of the file, negative lengths read nothing.
std::string readString(const Stream& stream, int length) {
  std::string text;
  if (!stream || !stream->file || stream->writing || length <= 0) return text;
  long left = bytesLeft(stream);
  long n = length < left ? length : left;
  if (n <= 0) return text;
  text.resize(static_cast<size_t>(n));
  size_t got = std::fread(text.data(), 1, static_cast<size_t>(n), stream->file);
  text.resize(got);
  return text;
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Writing
// ---------------------------------------------------------------------------------------------------

// Writes raw bytes and remembers a failure.
static void writeBytes(const Stream& stream, const void* data, size_t size) {
  if (!stream) return;
  if (!stream->file || !stream->writing) {
    stream->ok = false;
    return;
  }
  if (size == 0) return;
  if (std::fwrite(data, 1, size, stream->file) != size) stream->ok = false;
}

// The text's bytes followed by CR LF, as the game's text files have always ended their lines.
void writeLine(const Stream& stream, const std::string& text) {
  writeBytes(stream, text.data(), text.size());
  writeBytes(stream, "\r\n", 2);
}

void writeInt(const Stream& stream, int value) {
  uint32_t u = static_cast<uint32_t>(value);
  unsigned char b[4] = {static_cast<unsigned char>(u & 0xFF), static_cast<unsigned char>((u >> 8) & 0xFF),
                        static_cast<unsigned char>((u >> 16) & 0xFF), static_cast<unsigned char>(u >> 24)};
  writeBytes(stream, b, 4);
}

// The characters as bytes, no length and no terminator: the file format carries the length itself.
void writeString(const Stream& stream, const std::string& text) {
  writeBytes(stream, text.data(), text.size());
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Log
// ---------------------------------------------------------------------------------------------------

// One line of the game's log; flushed at once so the last lines before a crash are not lost.
void print(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

}  // namespace pf
