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
// Only regular files are opened, and never in a way that waits: a FIFO, a device or a socket where a
// file belongs would otherwise hang the game at start-up. They count as unreadable, with a log line.
//
// Checksums: a writer can have its file end with the CRC-32 of every byte it wrote before (an 8-byte
// trailer for binary files, a last line "checksum XXXXXXXX" for text); a reader asks whether the file
// carries one and whether it matches, and from then on the trailer is no longer part of what it reads.
//
// Limitations: one reader or writer per stream; no seeking.
//
// [SECTION] Streams     readFile, writeFile, closeFile, eof, bytesLeft, streamOk, flushFile
// [SECTION] Reading     readLine, readInt, readString
// [SECTION] Writing     writeLine, writeInt, writeString
// [SECTION] Checksums   crc32, endWithChecksum, checkChecksum, checkChecksumLine
// [SECTION] Folders     nativePath, fileType, createDir, deleteFile, renameFile, linkTarget, copyFile
// [SECTION] Log         print, printError
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/internal.h"

namespace pf {

// One open file. The FILE* goes when the last handle to the stream does, so a loader that returns
// early on bad data cannot leak it.
struct StreamData {
  FILE* file = nullptr;
  bool writing = false;
  bool ok = true;      // false once a write failed
  long end = 0;        // reading: where the readable bytes end (before a checksum trailer)
  bool trailerCut = false;  // reading: a checksum trailer was found and is hidden from the reads
  uint32_t crc = 0;    // writing: CRC-32 of every byte written so far
  int trailer = 0;     // writing: the checksum trailer still to be written at the end (CHECKSUM_*)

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

// The folder a path lies in, "." for a bare name.
static std::string folderOf(const std::string& native) {
  size_t slash = native.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : native.substr(0, slash);
}

// A rename is only lasting once the folder that holds the name has reached the disk too.
static bool syncFolder(const std::string& native) {
  int fd = ::open(folderOf(native).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

// rename(2) replaces the target in one step, which is what makes the profile saves crash-proof; the
// folder is synced after it, so a save that returned true survives a power cut.
bool renameFile(const std::string& from, const std::string& to) {
  std::string target = nativePath(to);
  if (::rename(nativePath(from).c_str(), target.c_str()) != 0) return false;
  if (!syncFolder(target)) print("could not sync the folder of " + target);
  return true;
}

// Follows symbolic links to the name that holds the bytes; a link whose target does not exist yet
// gives that target, so a write creates it. Too many links (a loop) give the path as it was.
std::string linkTarget(const std::string& path) {
  std::string p = nativePath(path);
  for (int hop = 0; hop < 40; hop++) {
    struct stat st;
    if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
    std::vector<char> buf(size_t(st.st_size > 0 ? st.st_size : 255) + 1);
    ssize_t n = ::readlink(p.c_str(), buf.data(), buf.size());
    if (n <= 0 || size_t(n) >= buf.size()) return nativePath(path);
    std::string next(buf.data(), size_t(n));
    p = next[0] == '/' ? next : folderOf(p) + "/" + next;
  }
  return nativePath(path);
}

// Opens a regular file for reading without ever waiting on it; null for anything else (said in the
// log when something other than a file stands there).
FILE* openForReading(const std::string& path) {
  std::string p = nativePath(path);
  int fd = ::open(p.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return nullptr;
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    ::close(fd);
    return nullptr;
  }
  if (!S_ISREG(st.st_mode)) {
    // A folder is simply not a file; anything else standing where a file belongs is worth a line.
    if (!S_ISDIR(st.st_mode)) print("not a regular file, not read: " + p);
    ::close(fd);
    return nullptr;
  }
  int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  FILE* f = ::fdopen(fd, "rb");
  if (!f) ::close(fd);
  return f;
}

// True when path is a regular file this process can open for reading.
bool fileReadable(const std::string& path) {
  FILE* f = openForReading(path);
  if (!f) return false;
  std::fclose(f);
  return true;
}

// Copies in pieces, so a file of any size is copied whole; true only when every byte reached the
// disk and the copy is as long as the original.
bool copyFile(const std::string& from, const std::string& to) {
  FILE* in = openForReading(from);
  if (!in) return false;
  Stream out = writeFile(to);
  bool ok = out != nullptr;
  std::vector<char> buf(1 << 16);
  long long copied = 0;
  while (ok) {
    size_t n = std::fread(buf.data(), 1, buf.size(), in);
    if (n == 0) break;
    ok = std::fwrite(buf.data(), 1, n, out->file) == n;
    copied += static_cast<long long>(n);
  }
  ok = ok && !std::ferror(in);
  struct stat src;
  ok = ok && ::fstat(::fileno(in), &src) == 0 && src.st_size == copied;
  std::fclose(in);
  if (!out) return false;
  ok = flushFile(out) && ok;
  closeFile(out);
  ok = ok && streamOk(out);
  struct stat dst;
  bool regular = ::stat(nativePath(to).c_str(), &dst) == 0 && S_ISREG(dst.st_mode);
  ok = ok && regular && dst.st_size == copied;
  if (!ok && regular) deleteFile(to);  // never a device that stood there
  return ok;
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Streams
// ---------------------------------------------------------------------------------------------------

// Opens a file for reading; null when it is missing, unreadable or not a regular file.
Stream readFile(const std::string& path) {
  if (path.empty()) return nullptr;
  FILE* f = openForReading(path);
  if (!f) return nullptr;
  struct stat st;
  if (::fstat(::fileno(f), &st) != 0) {
    std::fclose(f);
    return nullptr;
  }
  auto s = std::make_shared<StreamData>();
  s->file = f;
  s->end = static_cast<long>(st.st_size);
  return s;
}

// Creates or truncates a file for writing; null when it cannot be created. Opening never waits on a
// FIFO that nobody reads, and a FIFO or socket is never written: the rename after a save would put
// it in the file's place.
Stream writeFile(const std::string& path) {
  if (path.empty()) return nullptr;
  int fd = ::open(nativePath(path).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644);
  if (fd < 0) return nullptr;
  struct stat st;
  if (::fstat(fd, &st) != 0 || S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode)) {
    print("not a regular file, not written: " + nativePath(path));
    ::close(fd);
    return nullptr;
  }
  int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  FILE* f = ::fdopen(fd, "wb");
  if (!f) {
    ::close(fd);
    return nullptr;
  }
  auto s = std::make_shared<StreamData>();
  s->file = f;
  s->writing = true;
  return s;
}

static void writePendingTrailer(const Stream& stream);

// Closes now rather than when the last handle goes; a failed final write shows in streamOk.
void closeFile(const Stream& stream) {
  if (!stream || !stream->file) return;
  writePendingTrailer(stream);
  if (std::fclose(stream->file) != 0 && stream->writing) stream->ok = false;
  stream->file = nullptr;
}

// True when nothing is left to read (or the stream is closed or null).
bool eof(const Stream& stream) {
  if (!stream || !stream->file) return true;
  if (stream->writing) return true;
  if (stream->trailerCut) return bytesLeft(stream) <= 0;
  int c = std::getc(stream->file);
  if (c == EOF) return true;
  std::ungetc(c, stream->file);
  return false;
}

// Bytes between the read position and the end of the file (a checksum trailer not counted); 0 for
// null, closed or write streams. The size is the one the file had when it was opened.
long bytesLeft(const Stream& stream) {
  if (!stream || !stream->file || stream->writing) return 0;
  long pos = std::ftell(stream->file);
  if (pos < 0 || pos >= stream->end) return 0;
  return stream->end - pos;
}

bool streamOk(const Stream& stream) {
  return stream && stream->ok;
}

// Pushes the stdio buffer to the kernel and the kernel's copy to the disk, so a save that returns
// true survives a power cut.
bool flushFile(const Stream& stream) {
  if (!stream || !stream->file) return false;
  if (!stream->writing) return true;
  writePendingTrailer(stream);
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
  long left = stream->trailerCut ? bytesLeft(stream) : -1;  // only a cut stream has to count
  for (;;) {
    if (left == 0) break;
    if (left > 0) left--;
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
  size_t want = stream->trailerCut ? static_cast<size_t>(std::min(4L, bytesLeft(stream))) : 4;
  if (std::fread(b, 1, want, stream->file) != 4) {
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
  stream->crc = crc32(data, size, stream->crc);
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
// [SECTION] Checksums
// ---------------------------------------------------------------------------------------------------

// The binary trailer: these four bytes, then the CRC-32 little-endian. The zero and the 1 are bytes a
// trimmed player name never ends with, so an old file cannot pass for one with a trailer.
static const unsigned char CHECKSUM_MARK[4] = {0x00, 0x01, 'C', 'K'};
constexpr long CHECKSUM_TRAILER_BYTES = 8;
static const char CHECKSUM_WORD[] = "checksum ";

// CRC-32 as zlib and PNG compute it (reflected, polynomial 0xEDB88320), continued from crc.
uint32_t crc32(const void* data, size_t size, uint32_t crc) {
  static uint32_t table[256];
  static bool made = false;
  if (!made) {
    for (uint32_t n = 0; n < 256; n++) {
      uint32_t c = n;
      for (int k = 0; k < 8; k++) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      table[n] = c;
    }
    made = true;
  }
  const unsigned char* p = static_cast<const unsigned char*>(data);
  crc = ~crc;
  for (size_t i = 0; i < size; i++) crc = table[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

static void writeChecksum(const Stream& stream) {
  uint32_t crc = stream->crc;
  unsigned char b[8] = {CHECKSUM_MARK[0], CHECKSUM_MARK[1], CHECKSUM_MARK[2], CHECKSUM_MARK[3],
                        static_cast<unsigned char>(crc & 0xFF), static_cast<unsigned char>((crc >> 8) & 0xFF),
                        static_cast<unsigned char>((crc >> 16) & 0xFF), static_cast<unsigned char>(crc >> 24)};
  writeBytes(stream, b, sizeof b);
}

static void writeChecksumLine(const Stream& stream) {
  char hex[9];
  std::snprintf(hex, sizeof hex, "%08x", stream->crc);
  writeLine(stream, std::string(CHECKSUM_WORD) + hex);
}

// Asked for when the file is opened and written when it is flushed or closed, so the sum covers
// whatever the writer put between, however its lines change.
void endWithChecksum(const Stream& stream, ChecksumStyle style) {
  if (stream && stream->writing) stream->trailer = style;
}

static void writePendingTrailer(const Stream& stream) {
  int style = stream->trailer;
  stream->trailer = 0;
  if (style == CHECKSUM_BINARY) writeChecksum(stream);
  if (style == CHECKSUM_TEXT) writeChecksumLine(stream);
}

namespace {
// The whole file from its start, for a checksum; the read position goes back to the start.
bool readWhole(const Stream& stream, std::string& bytes) {
  if (!stream || !stream->file || stream->writing || std::ftell(stream->file) != 0) return false;
  bytes.resize(static_cast<size_t>(stream->end));
  size_t got = bytes.empty() ? 0 : std::fread(bytes.data(), 1, bytes.size(), stream->file);
  std::rewind(stream->file);
  return got == bytes.size();
}
}  // namespace

// Call right after readFile. CHECKSUM_NONE: the file ends without a trailer (written before files
// had one) and reads as it is. CHECKSUM_GOOD: the trailer matches and is cut off the readable
// bytes. CHECKSUM_BAD: a trailer whose sum does not match, or a file that could not be read.
ChecksumState checkChecksum(const Stream& stream) {
  std::string bytes;
  if (!readWhole(stream, bytes)) return CHECKSUM_BAD;
  long body = static_cast<long>(bytes.size()) - CHECKSUM_TRAILER_BYTES;
  if (body < 0 || std::memcmp(bytes.data() + body, CHECKSUM_MARK, 4) != 0) return CHECKSUM_NONE;
  const unsigned char* t = reinterpret_cast<const unsigned char*>(bytes.data() + body + 4);
  uint32_t stored = uint32_t(t[0]) | (uint32_t(t[1]) << 8) | (uint32_t(t[2]) << 16) | (uint32_t(t[3]) << 24);
  if (stored != crc32(bytes.data(), static_cast<size_t>(body), 0)) return CHECKSUM_BAD;
  stream->end = body;
  stream->trailerCut = true;
  return CHECKSUM_GOOD;
}

// The same for a text file whose last line may be "checksum XXXXXXXX". Once the word is anywhere in
// the file, the file has a checksum line: one that is not the whole last line is damage too (a line
// break before it may be what was damaged).
ChecksumState checkChecksumLine(const Stream& stream) {
  std::string bytes;
  if (!readWhole(stream, bytes)) return CHECKSUM_BAD;
  size_t at = bytes.rfind(CHECKSUM_WORD);
  if (at == std::string::npos) return CHECKSUM_NONE;
  if (at > 0 && bytes[at - 1] != '\n') return CHECKSUM_BAD;
  size_t hexAt = at + sizeof CHECKSUM_WORD - 1;
  std::string hex = bytes.substr(hexAt, 8);
  std::string rest = bytes.substr(std::min(bytes.size(), hexAt + 8));
  if (hex.size() != 8 || hex.find_first_not_of("0123456789abcdef") != std::string::npos ||
      (rest != "\r\n" && rest != "\n" && !rest.empty()))
    return CHECKSUM_BAD;
  if (std::strtoul(hex.c_str(), nullptr, 16) != crc32(bytes.data(), at, 0)) return CHECKSUM_BAD;
  stream->end = static_cast<long>(at);
  stream->trailerCut = true;
  return CHECKSUM_GOOD;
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

// Whether two streams lead to the same file or terminal.
static bool sameTarget(FILE* a, FILE* b) {
  struct stat sa, sb;
  return ::fstat(::fileno(a), &sa) == 0 && ::fstat(::fileno(b), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

// A line the person who started the game must see even when nobody reads the log: it goes to the
// log and to standard error, once when both lead to the same place.
void printError(const std::string& text) {
  print(text);
  if (sameTarget(stdout, stderr)) return;
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
}

}  // namespace pf
