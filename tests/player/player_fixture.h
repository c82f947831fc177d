// A scratch user folder per test, with the raw byte access of the shared test support.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/settings.h"
#include "support/support.h"

class UserFolder : public ::testing::Test {
 protected:
  std::string dir;  // with trailing "/", as userPath has it

  void SetUp() override {
    dir = support::makeScratchFolder("player");
    ASSERT_FALSE(dir.empty());
    userPath = dir;
  }
  void TearDown() override { support::removeScratchFolder(dir); }
};

using support::appendInt;
using support::intAt;
using support::readRaw;
using support::writeRaw;
