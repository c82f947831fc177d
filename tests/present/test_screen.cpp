// A test screen to look at: every text style, one long paragraph of the real text files in each of
// the three languages, and an effect text half-way through popping in. It is written to
// "present-screen.png" beside the game folder. Needs the built data folder (texts, font, strips).
#include <gtest/gtest.h>

#include <filesystem>

#include "present/present_util.h"
#include "present/texts.h"

namespace {

const std::string DATA = std::string(PALMORA_GAME_DIR) + "/data/";

// The game-text entry with the longest English text: the paragraph the wrapping is shown with.
void longestEntry(int& section, int& entry) {
  size_t best = 0;
  for (int s = 0; s <= GAME_LAST_SECTION; s++)
    for (int k = 1; k <= 60; k++)
      if (gameText(s, k).size() > best) {
        best = gameText(s, k).size();
        section = s;
        entry = k;
      }
}

TEST(TestScreen, EveryStyleThreeLanguagesAndAnEffectText) {
  ASSERT_TRUE(std::filesystem::exists(DATA + "texts/EN/menutexts.txt") &&
              std::filesystem::exists(DATA + "texts/efftext3.png"))
      << "the data folder is not built";
  presenttest::openCanvas();
  presenttest::loadGameFonts();
  loadEffectFonts();
  ASSERT_TRUE(effectFontImages[1]);

  std::string dir = testutil::tempDir("screen");
  pf::Image sea = pf::loadImage(testutil::solidPng(dir, "sea.png", 1920, 1080, 0xFF1D5C7A));
  pf::Image sand = pf::loadImage(testutil::solidPng(dir, "sand.png", 600, 580, 0xFFF3E2B8));
  pf::Image sandStrip = pf::loadImage(testutil::solidPng(dir, "strip.png", 760, 44, 0xFFF3E2B8));
  pf::drawImage(sea, 0, 0, 0);

  const int styles[] = {1, 2, 3, 4, 5, 6, 8, 9};
  float y = 20;
  for (int style : styles) {
    if (style == 3 || style == 5) pf::drawImage(sandStrip, 40, y - 4, 0);
    drawText("Style " + std::to_string(style) + ": Palmora Bay \xC4\xD6\xDC \xE4\xF6\xFC\xDF \xE9\xE8\xE0\xE7",
             60, y, ALIGN_LEFT, style);
    y += float(textWidthInStyle("M", style)) * 1.3f + 14;
  }
  drawText("right-aligned at 1880", 1880, 20, ALIGN_RIGHT, 2);
  drawText("centred on 1440", 1440, 70, ALIGN_CENTER, 2);

  textsFolder = DATA + "texts/";
  reloadLanguage("EN");
  int section = 0, entry = 0;
  longestEntry(section, entry);
  const char* languages[] = {"EN", "DE", "FR"};
  const int width = 560;
  for (int i = 0; i < 3; i++) {
    reloadLanguage(languages[i]);
    const std::string& text = gameText(section, entry);
    ASSERT_FALSE(text.empty()) << languages[i];
    float x = 40 + float(i) * 630;
    pf::drawImage(sand, x - 20, 510, 0);
    drawText(std::string(languages[i]) + "  (" + std::to_string(section) + ", " +
                 std::to_string(entry) + ")",
             x, 530, ALIGN_LEFT, 3);
    // Below it, the opening story scene as one long paragraph.
    std::string story;
    for (int k = 1; k <= 6; k++) story += (k > 1 ? " " : "") + storyText(1, k);
    float storyY = 580 + 32 * float(wrapText(text, width, 5).size()) + 24;
    for (const std::string& paragraph : {text, story}) {
      drawWrappedText(paragraph, x, paragraph == text ? 580 : storyY, width, 32, ALIGN_LEFT, 5);
      for (const std::string& line : wrapText(paragraph, width, 5))
        EXPECT_LE(textWidthInStyle(pf::trim(line), 5), width) << languages[i] << ": " << line;
    }
  }
  textsFolder = "data/texts/";
  currentLanguage = "EN";

  frameCounter = 37;
  drawEffectText(1, "Wunderbar!", 1440, 330, ALIGN_CENTER, 1, 36, 0, 200, 0.3f, 1, 1, 1);

  std::string out = std::string(PALMORA_GAME_DIR) + "/../present-screen.png";
  ASSERT_TRUE(pf::saveCanvasPng(out));
  std::printf("test screen: %s\n", out.c_str());
}

}  // namespace
