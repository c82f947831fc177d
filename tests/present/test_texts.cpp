// The text loaders on small fixture files: markers and the label column, story tags, lookups out of
// range, a shorter file after a language switch, missing and over-long files, the language choice and
// the kept price values.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "core/settings.h"
#include "present/texts.h"
#include "support/support.h"

namespace {

const std::string FIXTURES = std::string(PALMORA_FIXTURES_DIR) + "/texts/";

// Each test starts as the game does: no section known yet.
void forgetSections() {
  for (int s = 0; s < TEXT_SECTION_SLOTS; s++) {
    menuSectionStart[s] = 0;
    gameSectionStart[s] = 0;
    storySectionStart[s] = 0;
    priceSectionStart[s] = 0;
  }
}

void useLanguage(const std::string& folder, const std::string& language) {
  textsFolder = folder;
  currentLanguage = language;
}

// A scratch folder for files the test writes itself.
std::string scratchFolder(const std::string& name) { return support::freshProgramFolder("texts-" + name) + "/"; }

using support::writeRaw;

class Texts : public ::testing::Test {
 protected:
  void SetUp() override { forgetSections(); }
  void TearDown() override { useLanguage("data/texts/", "EN"); }
};

TEST_F(Texts, MarkersAndLabelColumn) {
  useLanguage(FIXTURES, "AA");
  loadMenuTexts();

  EXPECT_EQ(menuSectionStart[10], 37);
  EXPECT_EQ(menuText(10, 0), "Ten heading");  // the marker line's own text, trimmed
  EXPECT_EQ(menuText(10, 1), "Ten one");      // spaces and tab around it go
  EXPECT_EQ(menuText(11, 0), "");             // a bare marker has no text
  EXPECT_EQ(menuText(11, 1), "");             // a line shorter than 14 characters
  EXPECT_EQ(menuText(11, 2), "not a marker");  // section 54 is no menu section
  EXPECT_EQ(menuSectionStart[54], 0);
  EXPECT_EQ(menuText(12, 0), "second twelve");  // the later marker of a section wins
  EXPECT_EQ(menuText(12, 1), "\xC4\xD6\xDC \xE4\xF6\xFC \xDF");  // Latin-1 bytes pass untouched
  EXPECT_EQ(menuText(12, 2), "plain LF");
  EXPECT_EQ(menuText(53, 1), "End of A");
  // A section without a marker starts at line 0: its entries are the first lines of the file.
  EXPECT_EQ(menuText(20, 2), "Alpha");
}

TEST_F(Texts, GameSectionsEndAt27) {
  useLanguage(FIXTURES, "AA");
  loadGameTexts();
  EXPECT_EQ(gameText(0, 1), "zero one");
  EXPECT_EQ(gameText(27, 0), "last game");
  EXPECT_EQ(gameText(27, 1), "ignored");  // "---028---" is an ordinary line here
  EXPECT_EQ(gameSectionStart[28], 0);
}

TEST_F(Texts, StoryLinesKeepTheirTags) {
  useLanguage(FIXTURES, "AA");
  loadStoryTexts();
  EXPECT_EQ(storyText(1, 1), "Hello there.");
  EXPECT_EQ(storyLineTag(1, 1), "lucy        :");  // exactly 13 characters, untrimmed
  EXPECT_EQ(storyLineTag(1, 2), "rich        :");
  EXPECT_EQ(storyLineTag(1, 3), "endstorypart-");
  EXPECT_EQ(storyText(1, 3), "");
  EXPECT_EQ(storyLineTag(2, 1), "ab");  // a short line's tag is what there is
  EXPECT_EQ(storyLineTag(2, 2), "");    // past the end of the file
}

TEST_F(Texts, LookupsOutsideTheTablesAreEmpty) {
  useLanguage(FIXTURES, "AA");
  loadMenuTexts();
  loadGameTexts();
  loadStoryTexts();
  loadPriceTexts();
  struct Case { int section, entry; };
  const Case cases[] = {{-1, 0}, {54, 0}, {100, 1}, {101, 1}, {INT_MIN, 0}, {10, -1},
                        {10, MENU_TEXT_LINES}, {53, 455}, {0, INT_MAX}, {INT_MAX, INT_MAX}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "(" << c.section << ", " << c.entry << ")");
    EXPECT_EQ(menuText(c.section, c.entry), "");
    EXPECT_EQ(gameText(c.section, c.entry), "");
    EXPECT_EQ(storyText(c.section, c.entry), "");
    EXPECT_EQ(storyLineTag(c.section, c.entry), "");
    EXPECT_EQ(priceText(c.section, c.entry), "");
    EXPECT_EQ(priceValue(c.section, c.entry), 0);
  }
  EXPECT_EQ(menuText(53, 454), "");  // line 500 of a 47-line file: in the table, empty
  // Price sections end at 7, story sections at 27.
  EXPECT_EQ(priceText(8, 0), "");
  EXPECT_EQ(storyText(28, 0), "");
}

TEST_F(Texts, ShorterLanguageLeavesNoStaleTexts) {
  useLanguage(FIXTURES, "AA");
  loadMenuTexts();
  ASSERT_EQ(menuText(12, 0), "second twelve");

  testing::internal::CaptureStdout();
  reloadLanguage("BB");
  std::string log = testing::internal::GetCapturedStdout();

  EXPECT_EQ(currentLanguage, "BB");
  EXPECT_NE(log.find("Reload language: Beta\n"), std::string::npos) << log;
  EXPECT_EQ(menuText(0, 1), "Beta");
  EXPECT_EQ(menuText(10, 0), "B ten");  // the marker moved with the new file
  EXPECT_EQ(menuText(10, 1), "");
  // Section 12 has no marker in the short file and keeps its old start; the line there is empty now.
  EXPECT_EQ(menuSectionStart[12], 43);
  EXPECT_EQ(menuText(12, 0), "");
  EXPECT_EQ(menuText(12, 1), "");
  EXPECT_EQ(menuText(53, 1), "");
}

TEST_F(Texts, MissingFilesGiveEmptyTextsAndOneLogLine) {
  useLanguage(FIXTURES, "AA");
  loadMenuTexts();
  ASSERT_EQ(menuText(0, 1), "Alpha");

  useLanguage(FIXTURES, "ZZ");
  testing::internal::CaptureStdout();
  loadMenuTexts();
  std::string log = testing::internal::GetCapturedStdout();

  EXPECT_EQ(log, "failed to open menutexts.txt\n");
  for (int i = 1; i <= MENU_TEXT_LINES; i++) ASSERT_EQ(menuTexts[i], "") << "line " << i;
  EXPECT_EQ(menuText(10, 1), "");
}

TEST_F(Texts, OverlongFileStopsAtTheTableEnd) {
  std::string dir = scratchFolder("long");
  std::filesystem::create_directories(dir + "LL");
  std::string bytes;
  for (int i = 1; i <= 600; i++) bytes += "l           :line " + std::to_string(i) + "\r\n";
  writeRaw(dir + "LL/gametexts.txt", bytes);
  useLanguage(dir, "LL");

  testing::internal::CaptureStdout();
  loadGameTexts();
  std::string log = testing::internal::GetCapturedStdout();

  EXPECT_EQ(gameText(0, 500), "line 500");
  EXPECT_EQ(gameText(0, 501), "");
  EXPECT_EQ(log, "gametexts.txt holds more than 500 lines; the rest is ignored\n");

  // Exactly 500 lines fit without a word.
  bytes.clear();
  for (int i = 1; i <= 500; i++) bytes += "l           :line " + std::to_string(i) + "\r\n";
  writeRaw(dir + "LL/gametexts.txt", bytes);
  testing::internal::CaptureStdout();
  loadGameTexts();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

// The locale variables as a test sets them, put back as they were afterwards.
struct LocaleEnvironment {
  static constexpr const char* NAMES[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  std::string saved[3];
  bool was[3] = {};
  LocaleEnvironment() {
    for (int i = 0; i < 3; i++)
      if (const char* v = std::getenv(NAMES[i])) saved[i] = v, was[i] = true;
  }
  ~LocaleEnvironment() {
    for (int i = 0; i < 3; i++)
      if (was[i]) setenv(NAMES[i], saved[i].c_str(), 1);
      else unsetenv(NAMES[i]);
  }
  void set(const char* all, const char* messages, const char* lang) {
    const char* values[3] = {all, messages, lang};
    for (int i = 0; i < 3; i++)
      if (values[i]) setenv(NAMES[i], values[i], 1);
      else unsetenv(NAMES[i]);
  }
};

TEST_F(Texts, LanguageComesFromTheChoiceThenTheLocaleThenTheFileThenEnglish) {
  LocaleEnvironment env;
  struct Case {
    const char* what;
    const char* choice;                  // stored in the settings, "" none
    const char* all, *messages, *lang;   // the locale variables, nullptr unset
    const char* file;                    // language.txt, nullptr missing
    const char* language;
  };
  const Case cases[] = {
      {"the player's choice wins", "fr", "de_DE.UTF-8", nullptr, "de_DE", "language:DE", "FR"},
      {"LC_ALL first", "", "fr_FR.UTF-8", "de_DE", "de_DE", "language:DE", "FR"},
      {"an empty LC_ALL counts as unset", "", "", "de_AT.UTF-8", "fr_FR", nullptr, "DE"},
      {"LANG last of the three", "", nullptr, nullptr, "fr_CA.ISO-8859-1", "language:DE", "FR"},
      {"an English locale is English", "", nullptr, nullptr, "en_GB.UTF-8", "language:DE", "EN"},
      {"a locale the game cannot speak leaves it to the file", "", nullptr, nullptr, "es_ES.UTF-8",
       "language:DE", "DE"},
      {"C is no language", "", "C", nullptr, nullptr, "xxxxxxxxxFR", "FR"},
      {"only the first line of the file counts", "", nullptr, nullptr, nullptr,
       "language:DE\r\nlanguage:FR\r\n", "DE"},
      {"nothing at 10 and 11: English", "", nullptr, nullptr, "POSIX", "lang:EN\r\n", "EN"},
      {"a folder name, never a path", "", nullptr, nullptr, nullptr, "language:../\r\n", "EN"},
      {"no file: English", "", nullptr, nullptr, nullptr, nullptr, "EN"},
      {"\"deutsch\" is no locale", "", nullptr, nullptr, "deutsch", nullptr, "EN"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string dir = scratchFolder("language");
    if (c.file) writeRaw(dir + "language.txt", c.file);
    textsFolder = dir;
    currentLanguage = "XX";
    languageChoice = c.choice;
    env.set(c.all, c.messages, c.lang);
    testing::internal::CaptureStdout();
    loadLanguageChoice();
    std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(currentLanguage, c.language);
    EXPECT_NE(log.find("language " + currentLanguage + " from "), std::string::npos) << log;
  }
  languageChoice.clear();
}

TEST_F(Texts, PluralsFollowTheLanguage) {
  struct Case { const char* language; int n; bool singular; };
  const Case cases[] = {{"EN", 0, false}, {"EN", 1, true}, {"EN", 2, false}, {"DE", 0, false},
                        {"DE", 1, true},  {"FR", 0, true},  {"FR", 1, true},  {"FR", 2, false}};
  for (const Case& c : cases) {
    currentLanguage = c.language;
    EXPECT_EQ(countIsSingular(c.n), c.singular) << c.language << " " << c.n;
  }
  EXPECT_EQ(withCount("# guests still waiting", 12), "12 guests still waiting");
  EXPECT_EQ(withCount("no count", 3), "no count");
}

TEST_F(Texts, PricesAreKeptFromStartUp) {
  useLanguage(FIXTURES, "AA");
  loadPriceTexts();
  parsePrices();
  EXPECT_EQ(priceValue(0, 1), 1);
  EXPECT_EQ(priceValue(4, 1), 3);
  EXPECT_EQ(priceValue(4, 15), 16);  // "$10"
  EXPECT_EQ(priceValue(4, 16), 5);   // "%101"
  EXPECT_EQ(priceValue(5, 1), 0);    // not a number
  EXPECT_EQ(priceValue(5, 2), 12);
  EXPECT_EQ(priceValue(6, 1), -5);
  EXPECT_EQ(priceValue(7, 1), 100);
  EXPECT_EQ(priceValue(5, 0), 0) << "the marker line of the next section holds no kept price";

  // A later reload of the list changes the texts but not the numbers the game took at start-up;
  // entries that are not kept follow the texts.
  std::string dir = scratchFolder("prices");
  writeRaw(dir + "prices.txt", "---000---\r\noffer 1     :7\r\n---004---\r\ncoins/piece :9\r\n");
  textsFolder = dir;
  loadPriceTexts();
  EXPECT_EQ(priceText(4, 1), "9");
  EXPECT_EQ(priceValue(4, 1), 3);
  EXPECT_EQ(priceValue(0, 1), 7);
  EXPECT_EQ(priceValue(4, 16), 5) << "the last kept entry of a section is kept like the others";
}

}  // namespace
