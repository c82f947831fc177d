// The real text files against their inventory (content/texts/inventory.txt): every entry the game
// reads is written in English, German and French, the files are Latin-1 with CR LF, story scenes
// end properly, prices are numbers the game can use, and every text fits its room when measured with
// the game's own font (the width part runs when the font has been built into the game folder).
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <vector>

#include "platform/platform.h"
#include "present/texts.h"

namespace {

const std::string CONTENT = std::string(PALMORA_SOURCE_DIR) + "/content/texts/";
const char* const LANGUAGES[] = {"EN", "DE", "FR"};

struct InventoryRow {
  std::string file;
  std::vector<int> sections;
  std::vector<int> entries;
  std::string kind;
  int room = 0;
  int style = 0;
  bool upper = false;
  int lines = 1;
  std::string where;
};

// "5", "2-4", "1,4,6", "11-39/2" and mixtures like "1-2,5-6".
std::vector<int> parseList(const std::string& text) {
  std::vector<int> out;
  std::stringstream parts(text);
  std::string part;
  while (std::getline(parts, part, ',')) {
    int step = 1;
    size_t slash = part.find('/');
    if (slash != std::string::npos) {
      step = std::stoi(part.substr(slash + 1));
      part = part.substr(0, slash);
    }
    size_t dash = part.find('-');
    int from = std::stoi(part.substr(0, dash));
    int to = dash == std::string::npos ? from : std::stoi(part.substr(dash + 1));
    for (int v = from; v <= to; v += step) out.push_back(v);
  }
  return out;
}

std::vector<InventoryRow> readInventory() {
  std::vector<InventoryRow> rows;
  std::ifstream in(CONTENT + "inventory.txt");
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::stringstream ss(line);
    InventoryRow r;
    std::string sections, entries, textCase;
    ss >> r.file >> sections >> entries >> r.kind >> r.room >> r.style >> textCase >> r.lines;
    std::getline(ss, r.where);
    r.sections = parseList(sections);
    r.entries = parseList(entries);
    r.upper = textCase == "upper";
    rows.push_back(r);
  }
  return rows;
}

std::string describe(const InventoryRow& r, int section, int entry) {
  return r.file + " (" + std::to_string(section) + ", " + std::to_string(entry) + "):" + r.where;
}

const std::string& lookUp(const std::string& file, int section, int entry) {
  if (file == "menu") return menuText(section, entry);
  if (file == "game") return gameText(section, entry);
  if (file == "story") return storyText(section, entry);
  return priceText(section, entry);
}

std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Loads one language the way the game does, its prices taken as start-up takes them; the caller
// restores the defaults afterwards.
void loadLanguage(const std::string& language) {
  textsFolder = CONTENT;
  reloadLanguage(language);
  parsePrices();
}

class TextContent : public ::testing::Test {
 protected:
  void SetUp() override {
    rows = readInventory();
    ASSERT_FALSE(rows.empty()) << "no inventory at " << CONTENT;
  }
  void TearDown() override {
    textsFolder = "data/texts/";
    currentLanguage = "EN";
  }
  std::vector<InventoryRow> rows;
};

const char* const STORY_SPEAKERS[] = {"lucy        :", "rich        :", "builder     :",
                                      "housekeeper :", "clean       :", "gelati      :"};

// The lines of story scene s up to its end marker; an empty list when the marker is missing.
std::vector<int> sceneLines(int s) {
  std::vector<int> lines;
  for (int i = 1; i <= 50; i++) {
    if (storyLineTag(s, i) == "endstorypart-") return lines;
    lines.push_back(i);
  }
  return {};
}

TEST_F(TextContent, FilesAreLatin1WithCrLf) {
  std::vector<std::string> files = {"prices.txt", "language.txt"};
  for (const char* l : LANGUAGES)
    for (const char* f : {"menutexts.txt", "gametexts.txt", "storytexts.txt"})
      files.push_back(std::string(l) + "/" + f);
  for (const std::string& name : files) {
    SCOPED_TRACE(name);
    std::string bytes = readBytes(CONTENT + name);
    ASSERT_FALSE(bytes.empty());
    ASSERT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    int line = 1;
    for (size_t i = 0; i < bytes.size(); i++) {
      unsigned char c = static_cast<unsigned char>(bytes[i]);
      unsigned char next = i + 1 < bytes.size() ? static_cast<unsigned char>(bytes[i + 1]) : 0;
      if (c == '\n') {
        line++;
        continue;
      }
      if (c == '\r') {
        EXPECT_EQ(next, '\n') << "bare CR on line " << line;
        continue;
      }
      EXPECT_FALSE(c < 32 || (c >= 0x7F && c < 0xA0))
          << "control byte " << int(c) << " on line " << line;
      // UTF-8 written by mistake shows up as Ã or Â followed by a continuation byte.
      EXPECT_FALSE((c == 0xC3 || c == 0xC2) && next >= 0x80 && next < 0xC0)
          << "UTF-8 sequence on line " << line;
    }
  }
}

TEST_F(TextContent, EveryInventoriedEntryIsWritten) {
  for (const char* language : LANGUAGES) {
    SCOPED_TRACE(language);
    loadLanguage(language);
    EXPECT_EQ(currentLanguage, language);
    for (const InventoryRow& r : rows) {
      if (r.kind == "scene") continue;  // scenes have their own test
      for (int s : r.sections)
        for (int k : r.entries) EXPECT_NE(pf::trim(lookUp(r.file, s, k)), "") << describe(r, s, k);
    }
    // Names fit the profile's eight characters, as typed names do.
    EXPECT_LE(menuText(5, 5).size(), 8u);
  }
}

TEST_F(TextContent, StoryScenesEndAndUseTheCast) {
  for (const char* language : LANGUAGES) {
    SCOPED_TRACE(language);
    loadLanguage(language);
    std::map<int, size_t> sceneLength;
    for (int s = 1; s <= 8; s++) {
      std::vector<int> lines = sceneLines(s);
      ASSERT_FALSE(lines.empty()) << "scene " << s << " has no end marker within 50 lines";
      sceneLength[s] = lines.size();
      for (int i : lines) {
        const std::string& tag = storyLineTag(s, i);
        bool known = std::find(std::begin(STORY_SPEAKERS), std::end(STORY_SPEAKERS), tag) !=
                     std::end(STORY_SPEAKERS);
        EXPECT_TRUE(known) << "scene " << s << " line " << i << " tag \"" << tag << "\"";
        EXPECT_NE(storyText(s, i), "") << "scene " << s << " line " << i;
      }
    }
    // The build tutorial waits on lines 3 and 5 of scene 2, the play tutorial on line 2 of scene 3.
    EXPECT_GE(sceneLength[2], 5u);
    EXPECT_GE(sceneLength[3], 2u);
  }
  // Every language tells the same scenes with the same speakers.
  std::map<std::pair<int, int>, std::string> english;
  loadLanguage("EN");
  for (int s = 1; s <= 8; s++)
    for (int i : sceneLines(s)) english[{s, i}] = storyLineTag(s, i);
  for (const char* language : {"DE", "FR"}) {
    loadLanguage(language);
    std::map<std::pair<int, int>, std::string> other;
    for (int s = 1; s <= 8; s++)
      for (int i : sceneLines(s)) other[{s, i}] = storyLineTag(s, i);
    EXPECT_EQ(other, english) << language;
  }
}

TEST_F(TextContent, PricesAreNumbersTheGameCanUse) {
  loadLanguage("EN");
  for (const InventoryRow& r : rows) {
    if (r.file != "prices") continue;
    for (int s : r.sections)
      for (int k : r.entries) {
        std::string text = priceText(s, k);
        bool digits = !text.empty() &&
                      std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
        EXPECT_TRUE(digits) << describe(r, s, k) << " \"" << text << "\"";
      }
  }
  // The offer order is each of the 25 parts once; part 1 comes first because level 1 waits for it
  // and the first story scenes point at it.
  std::set<int> offered;
  for (int i = 1; i <= 25; i++) offered.insert(priceValue(0, i));
  EXPECT_EQ(offered.size(), 25u);
  EXPECT_EQ(*offered.begin(), 1);
  EXPECT_EQ(*offered.rbegin(), 25);
  EXPECT_EQ(priceValue(0, 1), 1);
  // The build tutorial hands a new player 100 pearls for the first offer.
  EXPECT_LE(priceValue(1, 1), 100);
  for (int i = 1; i <= 25; i++) EXPECT_GT(priceValue(1, i), 0) << "offer " << i;
  // Pay-outs are split into at most 100 coins of 50: larger sums would be cut.
  for (int n = 1; n <= 15; n++) EXPECT_LE(priceValue(7, n), 5000) << "trophy " << n;
}

// Trophy texts name the counts the price list sets; retuning one without the other would lie.
TEST_F(TextContent, TrophyTextsNameThePriceListCounts) {
  for (const char* language : LANGUAGES) {
    SCOPED_TRACE(language);
    loadLanguage(language);
    const std::string wood = std::to_string(priceValue(4, 15));
    const std::string pieces = std::to_string(priceValue(4, 16));
    EXPECT_NE(menuText(24, 14).find(wood), std::string::npos) << menuText(24, 14);
    EXPECT_NE(menuText(24, 32).find(pieces), std::string::npos) << menuText(24, 32);
  }
}

// ---------------------------------------------------------------------------------------------------
// Room: measured with the game's font at the sizes of the text styles
// ---------------------------------------------------------------------------------------------------

// Font size of each text style.
const std::map<int, float> STYLE_SIZES = {{1, 30}, {2, 24}, {3, 30}, {4, 50},
                                          {5, 24}, {6, 40}, {8, 35}, {9, 40}};

// Font-1 widths of the effect-text glyphs (the advance is the width minus 2); characters that are
// not listed have no glyph and vanish from the effect text.
const std::map<unsigned char, int> EFFECT_GLYPH_WIDTHS = {
    {'A', 58}, {'B', 65}, {'C', 56}, {'D', 65}, {'E', 56}, {'F', 56}, {'G', 61}, {'H', 62},
    {'I', 35}, {'J', 39}, {'K', 62}, {'L', 52}, {'M', 82}, {'N', 65}, {'O', 65}, {'P', 61},
    {'Q', 72}, {'R', 65}, {'S', 54}, {'T', 63}, {'U', 69}, {'V', 69}, {'W', 86}, {'X', 77},
    {'Y', 72}, {'Z', 56}, {0xC4, 58}, {0xD6, 65}, {0xDC, 69}, {'0', 65}, {'1', 41}, {'2', 62},
    {'3', 62}, {'4', 62}, {'5', 62}, {'6', 62}, {'7', 62}, {'8', 62}, {'9', 62}, {0xDF, 65},
    {'!', 35}, {'%', 90}, {'&', 70}, {'/', 55}, {'(', 45}, {')', 45}, {'=', 87}, {'?', 57},
    {',', 32}, {'.', 32}, {'-', 47}, {'+', 88}, {':', 32}, {'*', 55}, {' ', 55}, {0xAA, 55},
    {0xBA, 55}, {0xB4, 60}, {0xC1, 60}, {0xC9, 53}, {0xCD, 35}, {0xD3, 65}, {0xDA, 69},
    {0xDD, 72}, {0xC7, 56}, {0xA8, 64}, {0xCB, 53}, {0xCF, 35}, {0xC0, 60}, {0xC8, 53},
    {0xCC, 35}, {0xD2, 65}, {0xD9, 69}, {0xC6, 82}, {0xAF, 64}, {0xC5, 60}, {0xD8, 65},
    {0xC3, 60}, {0xD1, 65}, {0xD5, 65}, {0xC2, 60}, {0xCA, 53}, {0xCE, 35}, {0xD4, 65},
    {0xDB, 69}, {0xA1, 33}, {0xBF, 58}, {0xAB, 68}, {0xBB, 68}, {0xA4, 92}, {0xA2, 62},
    {0xDE, 62}, {0xD0, 65}, {'\'', 60}};

TEST_F(TextContent, EffectTextsUseTheGlyphStrip) {
  for (const char* language : LANGUAGES) {
    SCOPED_TRACE(language);
    loadLanguage(language);
    for (const InventoryRow& r : rows) {
      if (r.kind != "effect") continue;
      for (int s : r.sections)
        for (int k : r.entries) {
          std::string text = pf::upper(lookUp(r.file, s, k));
          int width = 0;
          for (unsigned char c : text) {
            auto glyph = EFFECT_GLYPH_WIDTHS.find(c);
            EXPECT_NE(glyph, EFFECT_GLYPH_WIDTHS.end())
                << describe(r, s, k) << ": no glyph for character " << int(c);
            if (glyph != EFFECT_GLYPH_WIDTHS.end()) width += glyph->second - 2;
          }
          EXPECT_LE(width, r.room) << describe(r, s, k) << " \"" << text << "\"";
        }
    }
  }
}

// Lines a paragraph takes when wrapped at maxWidth: cut at spaces, later lines measured with the
// space they start on, as the game's wrapping does. A word wider than the room counts as too many.
int wrappedLines(const std::string& text, float maxWidth, std::string& longestWord) {
  std::vector<std::string> words;
  std::stringstream ss(text);
  std::string w;
  while (ss >> w) words.push_back(w);
  int lines = 0;
  std::string line;
  for (const std::string& word : words) {
    if (pf::textWidth(word) > maxWidth) {
      longestWord = word;
      return 99;
    }
    std::string candidate = line.empty() ? word : line + " " + word;
    std::string measured = lines == 0 ? candidate : " " + candidate;
    if (!line.empty() && pf::textWidth(measured) > maxWidth) {
      lines++;
      line = word;
    } else {
      line = candidate;
    }
  }
  return line.empty() ? lines : lines + 1;
}

TEST_F(TextContent, TextsFitTheirRoom) {
  const std::string fontPath = std::string(PALMORA_GAME_DIR) + "/data/texts/ZOD.otf";
  ASSERT_EQ(pf::fileType(fontPath), 1) << "the game font is not built: " << fontPath;
  pf::setHeadless(true);
  ASSERT_TRUE(pf::init());
  ASSERT_TRUE(pf::graphics(1920, 1080, 0, 60, 0));
  pf::setVirtualResolution(1920, 1080);
  std::map<int, pf::ImageFont> fonts;
  for (const auto& [style, size] : STYLE_SIZES) {
    fonts[style] = pf::loadImageFont(fontPath, size, 4);
    ASSERT_TRUE(fonts[style]) << "style " << style;
  }

  for (const char* language : LANGUAGES) {
    SCOPED_TRACE(language);
    loadLanguage(language);
    for (const InventoryRow& r : rows) {
      if (r.room <= 0 || r.style <= 0 || r.kind == "effect") continue;
      pf::setImageFont(fonts[r.style]);
      std::vector<std::pair<int, int>> places;
      if (r.kind == "scene") {
        for (int s : r.sections)
          for (int i : sceneLines(s)) places.push_back({s, i});
      } else {
        for (int s : r.sections)
          for (int k : r.entries) places.push_back({s, k});
      }
      for (auto [s, k] : places) {
        std::string text = lookUp(r.file, s, k);
        if (r.upper) text = pf::upper(text);
        if (r.kind == "wrap" || r.kind == "scene") {
          std::string longest;
          int lines = wrappedLines(text, float(r.room), longest);
          EXPECT_LE(lines, r.lines) << describe(r, s, k) << " \"" << text << "\""
                                    << (longest.empty() ? "" : " word too wide: " + longest);
        } else {
          EXPECT_LE(pf::textWidth(text), float(r.room)) << describe(r, s, k) << " \"" << text << "\"";
        }
      }
    }
  }
  pf::shutdown();
}

}  // namespace
