// Palmora text tables
//
// Every word the player reads comes from four plain-text files: menu texts, game texts and story
// texts (one set per language folder, "texts/EN", "texts/DE", "texts/FR") and the language-free price
// list "texts/prices.txt". Each file is read line by line into a fixed table; marker lines
// "---007---" open numbered sections, and the game asks for a text by (section, entry): entry k of
// section s is the line k lines below the marker of s (entry 0 is the marker line itself).
//
// Line layout: characters 1..13 are a label column the player never sees (story lines keep it as
// the speaker tag), the text is everything from character 14 on, trimmed. Bytes are Latin-1, lines
// end with CR LF (a bare LF reads the same).
//
// Depends on: the platform file streams and text helpers (pf::readFile, readLine, trim, mid, toInt).
//
// Limitations: the tables hold 500 menu lines, 500 game lines, 1000 story lines and 300 price lines;
// longer files are cut at that length with one log line. A reload does not clear section starts, so a
// language file that lacks a marker keeps the line number the previous language had for it.
//
// Configuration: the player's language choice in the settings, else the locale, else
// "texts/language.txt" (first line, characters 10 and 11 name the language folder), else English.
#pragma once

#include <string>

// ---------------------------------------------------------------------------------------------------
// Tables
// ---------------------------------------------------------------------------------------------------
constexpr int MENU_TEXT_LINES = 500;   // lines read from menutexts.txt
constexpr int GAME_TEXT_LINES = 500;   // lines read from gametexts.txt
constexpr int STORY_TEXT_LINES = 1000; // lines read from storytexts.txt
constexpr int PRICE_TEXT_LINES = 300;  // lines read from prices.txt
constexpr int PRICE_TEXT_CAPACITY = 400;  // the price table has room beyond the lines it reads
constexpr int TEXT_SECTION_SLOTS = 101;   // section starts 0..100

constexpr int MENU_LAST_SECTION = 53;
constexpr int GAME_LAST_SECTION = 27;
constexpr int STORY_LAST_SECTION = 27;
constexpr int PRICE_LAST_SECTION = 7;

constexpr int STORY_TAG_LENGTH = 13;  // the label column, which story lines use as speaker tag

extern std::string currentLanguage;  // language folder: "EN", "DE", "FR"
extern std::string textsFolder;      // where the text files live, with trailing slash ("data/texts/")

extern std::string menuTexts[MENU_TEXT_LINES + 1];
extern int menuSectionStart[TEXT_SECTION_SLOTS];
extern std::string gameTexts[GAME_TEXT_LINES + 1];
extern int gameSectionStart[TEXT_SECTION_SLOTS];
extern std::string storyTexts[STORY_TEXT_LINES + 1];
extern std::string storyTags[STORY_TEXT_LINES + 1];
extern int storySectionStart[TEXT_SECTION_SLOTS];
extern std::string priceTexts[PRICE_TEXT_CAPACITY + 1];
extern int priceSectionStart[TEXT_SECTION_SLOTS];

// ---------------------------------------------------------------------------------------------------
// Loading
// ---------------------------------------------------------------------------------------------------
// Sets currentLanguage from the first of: the player's choice (settings), the user's locale
// (LC_ALL, LC_MESSAGES, LANG), "language.txt", English.
void loadLanguageChoice();
// Switches to the language and reloads menu, game, story and price texts, in that order.
void reloadLanguage(const std::string& language);
// The player's choice in the options ("en", "de", "fr"): every text switches at once, and the choice
// is kept in the settings for the next start. Any other code is refused with a log line.
void chooseLanguage(const std::string& code);
// Whether a count takes the singular in the language in effect: French says "0 coup", English and
// German "0 moves".
bool countIsSingular(int n);
// The text with its first "#" replaced by the number.
std::string withCount(const std::string& text, int n);
// The language the texts are in now, as a code: "en", "de" or "fr".
std::string languageInEffect();
// F7: menu, story and game texts of the current language again (prices stay as they are).
void reloadTexts();
void loadMenuTexts();
void loadGameTexts();
void loadStoryTexts();
void loadPriceTexts();
// Converts the fixed numeric price entries once; the game calls it at start-up only.
void parsePrices();

// ---------------------------------------------------------------------------------------------------
// Lookup: a section or entry outside the table gives "" and never reads past it
// ---------------------------------------------------------------------------------------------------
const std::string& menuText(int section, int entry);
const std::string& gameText(int section, int entry);
const std::string& storyText(int section, int entry);
const std::string& storyLineTag(int section, int entry);
const std::string& priceText(int section, int entry);
// The fixed entries parsePrices converted (coins per piece, star bonus, rewards ...) come from the
// kept values; any other entry is converted from its text on the spot. Not a number: 0.
int priceValue(int section, int entry);
