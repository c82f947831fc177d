// A module that dumps its state names it in a field list beside the definitions (core/dump.h). The
// build holds a record's list to the record's size; this test holds the loose globals: every number
// or text a file defines at file scope must stand in one of that file's field lists, be written by
// its dump routine (a table as long as its content), or be among the few left out on purpose below,
// so a new global cannot go missing from the dump unnoticed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Globals that a file with a field list defines and leaves out of the dump, with the reason.
const std::set<std::string> LEFT_OUT = {
    "level/level.cpp:lastLevelSecondTick",    // a tick of the wall clock, not of the game
    "level/level.cpp:specialReplay",          // always 0: nothing in this game sets it
    "menus/dialogs.cpp:lastSampleFrame",      // when the options last played a volume sample
    "menus/dialogs.cpp:lastSampleVolume",
    "level/helpbook.cpp:shownPage",           // which page helpPageFrames counts for
    "resort/map.cpp:pathStoneX",              // the road's stones: thousands of numbers laid from
    "resort/map.cpp:pathStoneY",              // the node table whenever the map opens (their count
    "resort/map.cpp:pathStoneSegment",        // is dumped)
    "resort/map.cpp:pathStoneAlong",
    "resort/map.cpp:walkRoadFrom",            // which stretch the walk's measured road belongs to
};

// The names of the ints, floats and texts a source defines at the start of a line (file scope, or
// an unnamed namespace, which the sources do not indent), one definition possibly over several lines.
std::vector<std::string> fileScopeGlobals(const std::string& text) {
  std::vector<std::string> names;
  std::istringstream lines(text);
  std::string line;
  const std::regex start(R"(^(static )?(int|float|std::string) (?=[A-Za-z_]))");
  std::smatch type;
  while (std::getline(lines, line)) {
    if (!std::regex_search(line, type, start) || line.find('(') != std::string::npos) continue;
    std::string definition = line.substr(type.length(0));
    while (definition.find(';') == std::string::npos && std::getline(lines, line)) definition += " " + line;
    // Split at the commas outside braces and brackets; each piece starts with its name.
    int depth = 0;
    std::string piece;
    for (char c : definition + ",") {
      if (c == '{' || c == '[') depth++;
      if (c == '}' || c == ']') depth--;
      if (c == ',' && depth == 0) {
        std::smatch m;
        if (std::regex_search(piece, m, std::regex(R"(^\s*([A-Za-z_][A-Za-z0-9_]*))"))) names.push_back(m[1]);
        piece.clear();
      } else {
        piece += c;
      }
    }
  }
  return names;
}

// "file:name" for every global of a file with a field list that none of its lists names.
std::vector<std::string> globalsMissingFromTheDump(const fs::path& srcRoot) {
  std::vector<std::string> missing;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(srcRoot)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".cpp") continue;
    std::ifstream in(entry.path());
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    if (text.find("StateField ") == std::string::npos) continue;
    const std::string file = fs::relative(entry.path(), srcRoot).generic_string();
    for (const std::string& name : fileScopeGlobals(text)) {
      // In a list, or written by the dump routine itself (a table as long as its content).
      const std::regex listed("\\{\"[A-Za-z0-9]+\", " + name + "[,}]");
      const std::regex byHand("j\\.(field|table)\\(\"[A-Za-z0-9]+\", " + name + "[,\\[)]");
      if (std::regex_search(text, listed) || std::regex_search(text, byHand) || LEFT_OUT.count(file + ":" + name))
        continue;
      missing.push_back(file + ":" + name);
    }
  }
  return missing;
}

TEST(DumpLists, EveryGlobalOfAFileThatDumpsItsStateIsInItsFieldList) {
  const fs::path src = fs::path(PALMORA_SOURCE_DIR) / "src";
  ASSERT_TRUE(fs::exists(src / "core" / "dump.h"));
  std::vector<std::string> missing = globalsMissingFromTheDump(src);
  std::string all;
  for (const std::string& m : missing) all += "\n  " + m;
  EXPECT_TRUE(missing.empty()) << "defined but neither dumped nor left out on purpose:" << all;
}

TEST(DumpLists, AGlobalAddedBesideAListButNotToItIsCaught) {
  const fs::path copy = fs::temp_directory_path() / "palmora-dump-lists";
  fs::remove_all(copy);
  fs::create_directories(copy / "resort");
  fs::copy(fs::path(PALMORA_SOURCE_DIR) / "src" / "resort" / "map.cpp", copy / "resort" / "map.cpp");
  EXPECT_TRUE(globalsMissingFromTheDump(copy).empty());
  std::ofstream(copy / "resort" / "map.cpp", std::ios::app) << "\nint mapWobble = 0, mapTilt[4] = {1, 2};\n";
  EXPECT_EQ(globalsMissingFromTheDump(copy), (std::vector<std::string>{"resort/map.cpp:mapWobble", "resort/map.cpp:mapTilt"}));
  fs::remove_all(copy);
}

}  // namespace
