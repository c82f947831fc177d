// A scratch folder per test program, with the raw byte access of the shared test support.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/support.h"

// One scratch folder for the whole test program, removed again when it ends.
inline const std::string& scratchDir() {
  static support::ScratchFolder folder("pio");
  static const std::string path = folder.path.empty() ? "" : folder.path.substr(0, folder.path.size() - 1);
  return path;
}

inline std::string scratchPath(const std::string& name) { return scratchDir() + "/" + name; }

using support::readRaw;
using support::writeRaw;
