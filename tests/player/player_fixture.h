// A scratch user folder per test, and raw byte access that does not go through the code under test,
// so a fault in the writer cannot hide itself by being undone in the reader.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/settings.h"

class UserFolder : public ::testing::Test {
 protected:
  std::string dir;  // with trailing "/", as userPath has it

  void SetUp() override {
    char pattern[] = "/tmp/palmora-player-XXXXXX";
    const char* made = mkdtemp(pattern);
    ASSERT_NE(made, nullptr);
    dir = std::string(made) + "/";
    userPath = dir;
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
};

inline void writeRaw(const std::string& path, const std::string& bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string readRaw(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

inline void appendInt(std::string& bytes, int32_t v) {
  uint32_t u = static_cast<uint32_t>(v);
  for (int b = 0; b < 4; b++) bytes.push_back(static_cast<char>((u >> (8 * b)) & 0xFF));
}

// The little-endian integer at integer index i of a byte string.
inline int32_t intAt(const std::string& bytes, size_t i) {
  uint32_t u = 0;
  for (int b = 0; b < 4; b++) u |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[4 * i + b])) << (8 * b);
  return static_cast<int32_t>(u);
}
