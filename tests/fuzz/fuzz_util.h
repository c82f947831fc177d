// Shared by the fuzz targets: a scratch folder per process and a quiet log. Each target writes the
// input where the game expects the file and calls the game's own reader, so a fault found here is a
// fault of the game.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fuzzutil {

// A fresh folder under /tmp for this process, with a trailing "/".
inline const std::string& scratch() {
  static const std::string dir = [] {
    char pattern[] = "/tmp/palmora-fuzz-XXXXXX";
    const char* made = mkdtemp(pattern);
    if (!made) std::abort();
    return std::string(made) + "/";
  }();
  return dir;
}

inline void put(const std::string& path, const uint8_t* data, size_t size) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// The readers log every refusal; millions of lines would only slow the run down.
inline void quietLog() {
  if (!std::getenv("PALMORA_FUZZ_LOG")) {
    if (!std::freopen("/dev/null", "w", stdout)) std::abort();
  }
}

}  // namespace fuzzutil
