// What the test programs share: scratch folders, running a program, and raw file access that does not
// go through the code under test, so a fault in the game's own file code cannot hide itself by being
// undone in the reader.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace support {

// A fresh folder "/tmp/palmora-<what>-XXXXXX", with a trailing "/"; "" when none could be made.
inline std::string makeScratchFolder(const std::string& what) {
  std::string pattern = "/tmp/palmora-" + what + "-XXXXXX";
  const char* made = mkdtemp(pattern.data());
  return made ? std::string(made) + "/" : "";
}

// Removes a scratch folder and all it holds; nothing for "".
inline void removeScratchFolder(const std::string& path) {
  std::error_code ignored;
  if (!path.empty()) std::filesystem::remove_all(path, ignored);
}

// A scratch folder that goes again with the object.
struct ScratchFolder {
  std::string path;  // with trailing "/"
  explicit ScratchFolder(const std::string& what) : path(makeScratchFolder(what)) {}
  ~ScratchFolder() { removeScratchFolder(path); }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
};

// A folder "/tmp/palmora-<what>-<pid>" for the rest of the program, without a trailing "/": made when
// missing, kept as it is when there, removed with everything in it when the program ends.
inline std::string programFolder(const std::string& what) {
  struct Registry {
    std::vector<std::string> folders;
    ~Registry() {
      for (const std::string& f : folders) removeScratchFolder(f);
    }
  };
  static Registry registry;
  const std::string path = "/tmp/palmora-" + what + "-" + std::to_string(::getpid());
  std::error_code ignored;
  std::filesystem::create_directories(path, ignored);
  if (std::find(registry.folders.begin(), registry.folders.end(), path) == registry.folders.end())
    registry.folders.push_back(path);
  return path;
}

// The same folder emptied first, for a test that must start from nothing.
inline std::string freshProgramFolder(const std::string& what) {
  std::error_code ignored;
  std::filesystem::remove_all("/tmp/palmora-" + what + "-" + std::to_string(::getpid()), ignored);
  return programFolder(what);
}

// Where a test leaves a picture of what it drew for a person to look at: "/tmp/palmora-shots/<name>",
// kept after the program ends.
inline std::string shotPath(const std::string& name) {
  const std::string dir = "/tmp/palmora-shots";
  std::error_code ignored;
  std::filesystem::create_directories(dir, ignored);
  return dir + "/" + name;
}

// Runs a shell command with its standard error joined to its output; returns the exit code, -1 when
// the command could not run or did not end by itself.
inline int runProgram(const std::string& command, std::string& output) {
  FILE* p = ::popen((command + " 2>&1").c_str(), "r");
  if (!p) return -1;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) output.append(buf, n);
  int status = ::pclose(p);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline void writeRaw(const std::string& path, const std::string& bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string readRaw(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// What a file the game saved holds before its checksum: a profile or the best times without their
// 8-byte trailer (00 01 'C' 'K' and the CRC-32), settings.txt without its last line "checksum
// XXXXXXXX". "<no checksum>" when the file ends with neither. The sum itself is the platform tests'.
inline std::string beforeChecksum(const std::string& bytes) {
  if (bytes.size() >= 8 && bytes.compare(bytes.size() - 8, 4, std::string("\0\x01" "CK", 4)) == 0)
    return bytes.substr(0, bytes.size() - 8);
  size_t line = bytes.rfind("checksum ");
  if (line != std::string::npos && (line == 0 || bytes[line - 1] == '\n') && bytes.size() - line == 19)
    return bytes.substr(0, line);
  return "<no checksum>";
}

// Little-endian 32-bit integers, as the game's binary files hold them.
inline void appendInt(std::string& bytes, int32_t v) {
  uint32_t u = static_cast<uint32_t>(v);
  for (int b = 0; b < 4; b++) bytes.push_back(static_cast<char>((u >> (8 * b)) & 0xFF));
}

// The integer at integer index i of a byte string.
inline int32_t intAt(const std::string& bytes, size_t i) {
  uint32_t u = 0;
  for (int b = 0; b < 4; b++) u |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[4 * i + b])) << (8 * b);
  return static_cast<int32_t>(u);
}

}  // namespace support
