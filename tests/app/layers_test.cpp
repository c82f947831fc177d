// The folders of src/ are layers: a file includes headers of its own folder and of lower layers only,
// and folders that share a layer never include each other. src/layers.txt names the order; this test
// holds every include of the tree against it, and shows that it catches an include that runs back up.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/support.h"

namespace {

namespace fs = std::filesystem;

// Folder name -> layer number, from a layers.txt (comments and blank lines skipped).
std::map<std::string, int> readLayers(const fs::path& file) {
  std::map<std::string, int> layers;
  std::ifstream in(file);
  std::string line;
  int layer = 0;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string folder;
    while (words >> folder) layers[folder] = layer;
    layer++;
  }
  return layers;
}

// Every include of a game header that breaks the layers, as "file -> header (why)".
std::vector<std::string> layerBreaks(const fs::path& srcRoot) {
  std::vector<std::string> breaks;
  const std::map<std::string, int> layers = readLayers(srcRoot / "layers.txt");
  if (layers.empty()) return {"layers.txt names no folder"};
  const std::regex include(R"re(^\s*#\s*include\s+"([a-z0-9_]+)/[^"]+")re");
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(srcRoot)) {
    const fs::path path = entry.path();
    if (!entry.is_regular_file() || (path.extension() != ".h" && path.extension() != ".cpp")) continue;
    const std::string folder = fs::relative(path, srcRoot).begin()->string();
    const std::string name = fs::relative(path, srcRoot).string();
    auto own = layers.find(folder);
    if (own == layers.end()) {
      breaks.push_back(name + " (its folder is not in layers.txt)");
      continue;
    }
    std::ifstream in(path);
    std::string line;
    std::smatch m;
    while (std::getline(in, line)) {
      if (!std::regex_search(line, m, include)) continue;
      const std::string target = m[1];
      if (target == folder) continue;
      auto to = layers.find(target);
      if (to == layers.end()) {
        breaks.push_back(name + " -> " + target + " (a folder not in layers.txt)");
      } else if (to->second > own->second) {
        breaks.push_back(name + " -> " + target + " (a higher layer)");
      } else if (to->second == own->second) {
        breaks.push_back(name + " -> " + target + " (a folder beside its own)");
      }
    }
  }
  return breaks;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& l : lines) all += l + "\n";
  return all;
}

TEST(Layers, EveryIncludeOfTheGameGoesToItsOwnOrALowerLayer) {
  const fs::path src = fs::path(PALMORA_SOURCE_DIR) / "src";
  ASSERT_TRUE(fs::exists(src / "layers.txt"));
  const std::vector<std::string> breaks = layerBreaks(src);
  EXPECT_TRUE(breaks.empty()) << joined(breaks);
}

// The same check on a copy of the tree with one upward include, one sideways and a stray folder.
TEST(Layers, AnIncludeThatRunsBackUpOrSidewaysIsCaught) {
  support::ScratchFolder scratch("layers");
  ASSERT_FALSE(scratch.path.empty());
  const fs::path copy = fs::path(scratch.path) / "src";
  fs::copy(fs::path(PALMORA_SOURCE_DIR) / "src", copy, fs::copy_options::recursive);
  ASSERT_TRUE(layerBreaks(copy).empty());

  std::ofstream(copy / "core" / "frame.cpp", std::ios::app) << "#include \"app/app.h\"\n";
  std::ofstream(copy / "match3" / "hint.cpp", std::ios::app) << "  #include \"timemgmt/timemgmt.h\"\n";
  fs::create_directories(copy / "stray");
  std::ofstream(copy / "stray" / "x.cpp") << "#include \"core/frame.h\"\n";
  const std::string found = joined(layerBreaks(copy));
  EXPECT_NE(found.find("core/frame.cpp -> app (a higher layer)"), std::string::npos) << found;
  EXPECT_NE(found.find("match3/hint.cpp -> timemgmt (a folder beside its own)"), std::string::npos) << found;
  EXPECT_NE(found.find("stray/x.cpp (its folder is not in layers.txt)"), std::string::npos) << found;
}

}  // namespace
