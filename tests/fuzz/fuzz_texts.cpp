// The text tables: the input serves as all four files of a language, then every lookup the game can
// make is made, including the kept prices.
#include "fuzz_util.h"
#include "present/texts.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = (fuzzutil::quietLog(), true);
  (void)ready;
  textsFolder = fuzzutil::scratch();
  currentLanguage = "AA";
  for (const char* name : {"AA/menutexts.txt", "AA/gametexts.txt", "AA/storytexts.txt", "prices.txt", "language.txt"})
    fuzzutil::put(textsFolder + name, data, size);
  loadLanguageChoice();
  currentLanguage = "AA";
  loadMenuTexts();
  loadGameTexts();
  loadStoryTexts();
  loadPriceTexts();
  parsePrices();
  size_t sum = 0;
  for (int s = -1; s <= 60; s++)
    for (int k = -1; k <= 20; k++) {
      sum += menuText(s, k).size() + gameText(s, k).size() + storyText(s, k).size() + storyLineTag(s, k).size();
      sum += size_t(priceValue(s, k) & 1);
    }
  return sum == size_t(-1);
}
