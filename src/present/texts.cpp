// Palmora text tables: loading the four text files and looking texts up by section and entry.
//
// [SECTION] State        the tables, section starts, the kept price values
// [SECTION] Loading      loadTextFile, loadMenuTexts, loadGameTexts, loadStoryTexts, loadPriceTexts
// [SECTION] Language     loadLanguageChoice, reloadLanguage, reloadTexts
// [SECTION] Prices       parsePrices
// [SECTION] Lookup       menuText, gameText, storyText, storyLineTag, priceText, priceValue
#include "present/texts.h"

#include "core/settings.h"
#include "platform/platform.h"

// ---------------------------------------------------------------------------------------------------
// [SECTION] State
// ---------------------------------------------------------------------------------------------------
std::string currentLanguage = "EN";
std::string textsFolder = "data/texts/";

std::string menuTexts[MENU_TEXT_LINES + 1];
int menuSectionStart[TEXT_SECTION_SLOTS];
std::string gameTexts[GAME_TEXT_LINES + 1];
int gameSectionStart[TEXT_SECTION_SLOTS];
std::string storyTexts[STORY_TEXT_LINES + 1];
std::string storyTags[STORY_TEXT_LINES + 1];
int storySectionStart[TEXT_SECTION_SLOTS];
std::string priceTexts[PRICE_TEXT_CAPACITY + 1];
int priceSectionStart[TEXT_SECTION_SLOTS];

// Entries the price list keeps as numbers after start-up: (section, entry).
static const int KEPT_PRICES[][2] = {
    {4, 1}, {4, 15}, {4, 16}, {5, 1}, {5, 2}, {5, 3}, {5, 4}, {6, 1},
    {7, 1}, {7, 2}, {7, 3}, {7, 4}, {7, 5}, {7, 6}, {7, 7}, {7, 8},
    {7, 9}, {7, 10}, {7, 11}, {7, 12}, {7, 13}, {7, 14}, {7, 15}};
constexpr int KEPT_PRICE_ENTRIES = 17;  // entries 0..16 of a section: (4, 16) is kept
static int keptPrice[PRICE_LAST_SECTION + 1][KEPT_PRICE_ENTRIES];
static bool priceIsKept[PRICE_LAST_SECTION + 1][KEPT_PRICE_ENTRIES];

static const std::string NO_TEXT;

// ---------------------------------------------------------------------------------------------------
// [SECTION] Loading
// ---------------------------------------------------------------------------------------------------

// Section number of a marker line ("---007---" in characters 1..9), or -1. The three digits must be
// digits: "---7-----" or "--007----" open nothing.
static int markerSection(const std::string& line) {
  if (line.size() < 9) return -1;
  if (line.compare(0, 3, "---") != 0 || line.compare(6, 3, "---") != 0) return -1;
  int n = 0;
  for (int i = 3; i < 6; i++) {
    char c = line[static_cast<size_t>(i)];
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
  }
  return n;
}

// Reads lines 1..linesToRead of the file into texts (and the untrimmed label column into tags when
// given). Every entry is overwritten, so lines the file lacks come out empty rather than keeping
// what an earlier language left there. Section starts are only ever set, never cleared.
static void loadTextFile(const std::string& path, const std::string& fileName, int linesToRead,
                         int lastSection, std::string* texts, std::string* tags, int* sectionStart) {
  pf::Stream file = pf::readFile(textsFolder + path);
  if (!file) pf::print("failed to open " + fileName);
  for (int i = 1; i <= linesToRead; i++) {
    std::string line;
    if (file && !pf::eof(file)) line = pf::readLine(file);
    int s = markerSection(line);
    if (s >= 0 && s <= lastSection) sectionStart[s] = i;  // a later marker of the same section wins
    texts[i] = pf::trim(pf::mid(line, 14));
    if (tags) tags[i] = pf::left(line, STORY_TAG_LENGTH);
  }
  if (file) {
    if (!pf::eof(file))
      pf::print(fileName + " holds more than " + std::to_string(linesToRead) +
                " lines; the rest is ignored");
    pf::closeFile(file);
  }
}

void loadMenuTexts() {
  loadTextFile(currentLanguage + "/menutexts.txt", "menutexts.txt", MENU_TEXT_LINES,
               MENU_LAST_SECTION, menuTexts, nullptr, menuSectionStart);
}

void loadGameTexts() {
  loadTextFile(currentLanguage + "/gametexts.txt", "gametexts.txt", GAME_TEXT_LINES,
               GAME_LAST_SECTION, gameTexts, nullptr, gameSectionStart);
}

void loadStoryTexts() {
  loadTextFile(currentLanguage + "/storytexts.txt", "storytexts.txt", STORY_TEXT_LINES,
               STORY_LAST_SECTION, storyTexts, storyTags, storySectionStart);
}

void loadPriceTexts() {
  loadTextFile("prices.txt", "prices.txt", PRICE_TEXT_LINES, PRICE_LAST_SECTION, priceTexts,
               nullptr, priceSectionStart);
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Language
// ---------------------------------------------------------------------------------------------------

// The folder "language.txt" names at characters 10 and 11 of its first line, whatever stands before
// them, or "" when the file is missing or names nothing there. It names a folder, so anything but two
// letters or digits is refused.
static std::string languageFileChoice() {
  pf::Stream file = pf::readFile(textsFolder + "language.txt");
  if (!file) {
    pf::print("failed to open language.txt");
    return "";
  }
  std::string line = pf::readLine(file);
  pf::closeFile(file);
  std::string language = pf::mid(line, 10, 2);
  pf::print(line + " " + language);
  bool usable = language.size() == 2;
  for (char c : language) {
    bool alnum = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (!alnum) usable = false;
  }
  if (!usable) {
    pf::print("language.txt names no language at characters 10 and 11");
    return "";
  }
  return language;
}

// The player's choice in the options wins; without one the user's locale speaks, then the game
// folder's language.txt (a distributor's default), then English. The locale is asked before the file
// because the file sits in the installed game, shared by every user of the machine.
void loadLanguageChoice() {
  std::string code = languageCodeOf(languageChoice), from = "the player's choice";
  if (code.empty()) {
    std::string locale = pf::messagesLocale();
    code = languageCodeOf(locale);
    from = "the locale " + locale;
  }
  if (!code.empty()) {
    currentLanguage = pf::upper(code);
  } else {
    std::string folder = languageFileChoice();
    currentLanguage = folder.empty() ? "EN" : folder;
    from = folder.empty() ? "the default" : "language.txt";
  }
  pf::print("language " + currentLanguage + " from " + from);
}

void reloadLanguage(const std::string& language) {
  currentLanguage = language;
  loadMenuTexts();
  loadGameTexts();
  loadStoryTexts();
  loadPriceTexts();
  pf::print("Reload language: " + menuText(0, 1));
}

void chooseLanguage(const std::string& code) {
  std::string chosen = languageCodeOf(code);
  if (chosen.empty() || chosen != code) {
    pf::print("no language " + code + " to choose");
    return;
  }
  languageChoice = chosen;
  if (currentLanguage != pf::upper(chosen)) reloadLanguage(pf::upper(chosen));
  savesettings(0);
}

bool countIsSingular(int n) { return currentLanguage == "FR" ? n == 0 || n == 1 : n == 1; }

std::string withCount(const std::string& text, int n) {
  size_t at = text.find('#');
  if (at == std::string::npos) return text;
  return text.substr(0, at) + std::to_string(n) + text.substr(at + 1);
}

std::string languageInEffect() { return pf::lower(currentLanguage); }

void reloadTexts() {
  loadMenuTexts();
  loadStoryTexts();
  loadGameTexts();
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Prices
// ---------------------------------------------------------------------------------------------------

// The kept values do not follow later reloads of the price list: the game reads them at start-up.
void parsePrices() {
  for (const auto& entry : KEPT_PRICES) {
    int s = entry[0], k = entry[1];
    keptPrice[s][k] = pf::toInt(priceText(s, k));
    priceIsKept[s][k] = true;
  }
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Lookup
// ---------------------------------------------------------------------------------------------------

// Line number of entry k of section s, or 0 when either lies outside the table. Entry 0 is the
// marker line; a section without a marker starts at line 0, so its entries are lines 1, 2, ...
static int lineOf(const int* sectionStart, int lastSection, int lines, int section, int entry) {
  if (section < 0 || section > lastSection || entry < 0 || entry > lines) return 0;
  int line = sectionStart[section] + entry;
  if (line < 1 || line > lines) return 0;
  return line;
}

const std::string& menuText(int section, int entry) {
  int i = lineOf(menuSectionStart, MENU_LAST_SECTION, MENU_TEXT_LINES, section, entry);
  return i ? menuTexts[i] : NO_TEXT;
}

const std::string& gameText(int section, int entry) {
  int i = lineOf(gameSectionStart, GAME_LAST_SECTION, GAME_TEXT_LINES, section, entry);
  return i ? gameTexts[i] : NO_TEXT;
}

const std::string& storyText(int section, int entry) {
  int i = lineOf(storySectionStart, STORY_LAST_SECTION, STORY_TEXT_LINES, section, entry);
  return i ? storyTexts[i] : NO_TEXT;
}

const std::string& storyLineTag(int section, int entry) {
  int i = lineOf(storySectionStart, STORY_LAST_SECTION, STORY_TEXT_LINES, section, entry);
  return i ? storyTags[i] : NO_TEXT;
}

const std::string& priceText(int section, int entry) {
  int i = lineOf(priceSectionStart, PRICE_LAST_SECTION, PRICE_TEXT_LINES, section, entry);
  return i ? priceTexts[i] : NO_TEXT;
}

int priceValue(int section, int entry) {
  if (section >= 0 && section <= PRICE_LAST_SECTION && entry >= 0 && entry < KEPT_PRICE_ENTRIES &&
      priceIsKept[section][entry])
    return keptPrice[section][entry];
  return pf::toInt(priceText(section, entry));
}
