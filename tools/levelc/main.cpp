// levelc: compiles the level sources into the game's data folder.
//
//   levelc SOURCE_DIR DATA_DIR            all of SOURCE_DIR/*.level -> DATA_DIR/levels/levels.lvl
//   levelc --partial SOURCE_DIR DATA_DIR  the same, levels not given are written empty
//   levelc --check FILE...                the rules of single levels only, writes nothing
//   levelc --slots FILE                   prints the piece slot of every cell (for items and tutorials)
//
// Every problem is printed as "file:line: reason"; any problem gives exit code 1 and writes nothing.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "levelc.h"

using namespace levelc;

static int report(const Diagnostics& diag) {
  for (const std::string& e : diag.errors) std::fprintf(stderr, "%s\n", e.c_str());
  return diag.ok() ? 0 : 1;
}

static int usage() {
  std::fprintf(stderr,
               "usage: levelc [--partial] SOURCE_DIR DATA_DIR\n"
               "       levelc --check FILE...\n"
               "       levelc --slots FILE\n");
  return 2;
}

static int checkFiles(const std::vector<std::string>& files) {
  Diagnostics diag;
  for (const std::string& f : files) {
    LevelSource l;
    if (parseLevelFile(f, l, diag)) checkLevel(l, diag);
  }
  return report(diag);
}

static int printSlots(const std::string& file) {
  Diagnostics diag;
  LevelSource l;
  if (!parseLevelFile(file, l, diag)) return report(diag);
  PreparedBoard b;
  prepareBoard(l, b);
  std::printf("piece slots of level %d (%d cells); '.' no piece\n", l.number, b.cellCount);
  for (int r = 1; r <= ROWS; r++) {
    for (int c = 1; c <= COLUMNS; c++) {
      if (b.pieceAt[c][r]) std::printf("%4d", b.pieceAt[c][r]);
      else std::printf("   .");
    }
    std::printf("\n");
  }
  return 0;
}

static int compile(const std::string& sourceDir, const std::string& dataDir, bool partial) {
  namespace fs = std::filesystem;
  Diagnostics diag;
  std::vector<std::string> files;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(sourceDir, ec))
    if (entry.path().extension() == ".level") files.push_back(entry.path().string());
  if (ec) {
    diag.error(sourceDir, 0, "cannot read the folder: " + ec.message());
    return report(diag);
  }
  std::sort(files.begin(), files.end());
  std::vector<LevelSource> levels(files.size());
  for (size_t i = 0; i < files.size(); i++)
    if (parseLevelFile(files[i], levels[i], diag)) checkLevel(levels[i], diag);
  if (!partial && diag.ok()) checkCatalogue(levels, sourceDir, diag);
  if (!diag.ok()) return report(diag);

  std::string err;
  if (!writeCatalogue(levels, dataDir, err)) {
    std::fprintf(stderr, "levelc: %s\n", err.c_str());
    return 1;
  }
  int withItems = 0;
  for (const LevelSource& l : levels) withItems += !l.itemKinds.empty();
  std::printf("levelc: %zu levels, %d items files -> %s/levels\n", levels.size(), withItems, dataDir.c_str());
  return 0;
}

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return usage();
  if (args[0] == "--check") {
    if (args.size() < 2) return usage();
    return checkFiles({args.begin() + 1, args.end()});
  }
  if (args[0] == "--slots") return args.size() == 2 ? printSlots(args[1]) : usage();
  bool partial = args[0] == "--partial";
  if (partial) args.erase(args.begin());
  if (args.size() != 2) return usage();
  return compile(args[0], args[1], partial);
}
