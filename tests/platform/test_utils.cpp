// Text helpers, random numbers and the clock: the number rules the content files are written in,
// Latin-1 text, and the virtual clock headless runs depend on.
#include <climits>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/internal.h"

namespace {

TEST(Text, ToIntFollowsTheFileNumberRules) {
  struct Case {
    const char* text;
    int value;
  };
  const Case cases[] = {
      {"12", 12},         {"-7", -7},         {"+3", 3},          {"%101", 5},
      {"$1F", 31},        {"$ff", 255},       {"-$10", -16},      {"", 0},
      {"abc", 0},         {"  42", 42},       {"\t8", 8},         {"12abc", 12},
      {"%102", 2},        {"$", 0},           {"-", 0},           {"007", 7},
      {"1 000", 1},       {"3.9", 3},         {"99999999999", INT_MAX},
      {"-99999999999", INT_MIN},              {"2147483647", INT_MAX},
      {"-2147483648", INT_MIN},               {"$FFFFFFFFFF", INT_MAX},
      {"1234567890123456789012345678901234567890", INT_MAX},
  };
  for (const Case& c : cases) EXPECT_EQ(pf::toInt(c.text), c.value) << "\"" << c.text << "\"";
}

TEST(Text, ToFloatReadsLeadingNumber) {
  EXPECT_FLOAT_EQ(pf::toFloat("1.5"), 1.5f);
  EXPECT_FLOAT_EQ(pf::toFloat("  -0.25x"), -0.25f);
  EXPECT_FLOAT_EQ(pf::toFloat(".5"), 0.5f);
  EXPECT_FLOAT_EQ(pf::toFloat("2e3"), 2000.0f);
  EXPECT_EQ(pf::toFloat("abc"), 0.0f);
  EXPECT_EQ(pf::toFloat("nan"), 0.0f);
  EXPECT_EQ(pf::toFloat(""), 0.0f);
  EXPECT_TRUE(std::isfinite(pf::toFloat("1e999")));
}

TEST(Text, SubstringsUseOneBasedPositions) {
  struct Case {
    std::string got, want;
  };
  const Case cases[] = {
      {pf::mid("---007---", 4, 3), "007"},
      {pf::mid("Palmora", 1, -1), "Palmora"},
      {pf::mid("Palmora", 5), "ora"},
      {pf::mid("Palmora", 7, 5), "a"},
      {pf::mid("Palmora", 8, 1), ""},
      {pf::mid("Palmora", 0, 2), ""},
      {pf::mid("Palmora", -3, 2), ""},
      {pf::mid("Palmora", 3, 0), ""},
      {pf::mid("", 1, 1), ""},
      {pf::mid("K\xE4se", 2, 1), "\xE4"},
      {pf::left("Palmora", 4), "Palm"},
      {pf::left("Palm", 10), "Palm"},
      {pf::left("Palm", -1), ""},
      {pf::right("Palmora", 3), "ora"},
      {pf::right("ab", 5), "ab"},
      {pf::right("ab", 0), ""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(Text, TrimRemovesSpacesAndControlCharacters) {
  EXPECT_EQ(pf::trim("  Hallo Welt \t\r\n"), "Hallo Welt");
  EXPECT_EQ(pf::trim(std::string("\0\x01 x\x1F", 5)), "x");
  EXPECT_EQ(pf::trim(" \t "), "");
  EXPECT_EQ(pf::trim("\xA0x\xA0"), "\xA0x\xA0");  // no-break space is a printable Latin-1 character
}

TEST(Text, UpperAndLowerKnowTheLatin1Letters) {
  EXPECT_EQ(pf::upper("abc xyz 09!"), "ABC XYZ 09!");
  EXPECT_EQ(pf::upper("\xE4\xF6\xFC\xE9\xE0\xFE"), "\xC4\xD6\xDC\xC9\xC0\xDE");
  // ÷ is not a letter; ß and ÿ have no capital in Latin-1.
  EXPECT_EQ(pf::upper("\xF7\xDF\xFF"), "\xF7\xDF\xFF");
  EXPECT_EQ(pf::lower("\xC4\xD6\xDC\xD7 ABC"), "\xE4\xF6\xFC\xD7 abc");
  // Every byte survives the way up and back down unless it is a capital to begin with.
  for (int c = 0; c < 256; c++) {
    std::string s = pf::chr(c);
    if (pf::upper(s) == s) continue;
    EXPECT_EQ(pf::lower(pf::upper(s)), s) << c;
  }
}

TEST(Text, AscAndChrAreByteValues) {
  EXPECT_EQ(pf::asc(""), -1);
  EXPECT_EQ(pf::asc("A"), 65);
  EXPECT_EQ(pf::asc("\xFC" "ber"), 252);
  EXPECT_EQ(pf::chr(233), "\xE9");
  EXPECT_EQ(pf::chr(0), std::string(1, '\0'));
  EXPECT_EQ(pf::chr(256), "");
  EXPECT_EQ(pf::chr(-1), "");
}

TEST(Text, Latin1AndUtf8ConvertBothWays) {
  std::string all;
  for (int c = 1; c < 256; c++) all.push_back(static_cast<char>(c));
  EXPECT_EQ(pf::utf8ToLatin1(pf::latin1ToUtf8(all)), all);
  EXPECT_EQ(pf::latin1ToUtf8("M\xFC" "de"), "M\xC3\xBC" "de");
  EXPECT_EQ(pf::utf8ToLatin1("Gr\xC3\xBC\xC3\x9F" "e"), "Gr\xFC\xDF" "e");
  EXPECT_EQ(pf::utf8ToLatin1("5 \xE2\x82\xAC"), "5 ?");         // euro sign: outside Latin-1
  EXPECT_EQ(pf::utf8ToLatin1("\xF0\x9F\x8C\xB4!"), "?!");       // palm tree emoji
  EXPECT_EQ(pf::utf8ToLatin1("a\xC3"), "a?");                   // cut short
  EXPECT_EQ(pf::utf8ToLatin1("a\x80z"), "a?z");                 // stray continuation byte
}

TEST(Maths, AnglesAreInDegrees) {
  EXPECT_EQ(pf::sin(90), 1.0f);
  EXPECT_EQ(pf::sin(180), 0.0f);
  EXPECT_EQ(pf::cos(180), -1.0f);
  EXPECT_EQ(pf::cos(-90), 0.0f);
  EXPECT_NEAR(pf::sin(30), 0.5f, 1e-6f);
  EXPECT_NEAR(pf::cos(720 + 60), 0.5f, 1e-6f);
  EXPECT_NEAR(pf::atan(1), 45.0f, 1e-5f);
  EXPECT_NEAR(pf::atan2(1, 0), 90.0f, 1e-5f);
  EXPECT_NEAR(pf::atan2(-1, -1), -135.0f, 1e-4f);
  EXPECT_EQ(pf::sqr(16), 4.0f);
  EXPECT_EQ(pf::sqr(-4), 0.0f);
}

TEST(Random, RandIsInclusiveInEitherOrder) {
  pf::seedRnd(1234);
  std::set<int> seen;
  for (int i = 0; i < 2000; i++) {
    int v = pf::rand(5, 3);
    ASSERT_GE(v, 3);
    ASSERT_LE(v, 5);
    seen.insert(v);
  }
  EXPECT_EQ(seen, (std::set<int>{3, 4, 5}));
  EXPECT_EQ(pf::rand(7, 7), 7);
  std::set<int> signs;
  for (int i = 0; i < 100; i++) signs.insert(pf::rand(INT_MAX, INT_MIN) < 0 ? -1 : 1);
  EXPECT_EQ(signs.size(), 2u);
  for (int i = 0; i < 1000; i++) {
    int v = pf::rand(-1, 0);
    ASSERT_TRUE(v == -1 || v == 0);
  }
}

TEST(Random, DrawsAreEvenlySpread) {
  // Six-sided die, 60000 throws: each face within 5 % of 10000 (about six standard deviations).
  pf::seedRnd(99);
  int counts[7] = {};
  for (int i = 0; i < 60000; i++) counts[pf::rand(1, 6)]++;
  for (int f = 1; f <= 6; f++) EXPECT_NEAR(counts[f], 10000, 500) << "face " << f;

  // rnd stays in [min, max) and fills it.
  float lo = 1e9f, hi = -1e9f;
  for (int i = 0; i < 20000; i++) {
    float v = pf::rnd(-2.0f, 3.0f);
    ASSERT_GE(v, -2.0f);
    ASSERT_LT(v, 3.0f);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  EXPECT_LT(lo, -1.99f);
  EXPECT_GT(hi, 2.99f);
}

TEST(Random, SameSeedSameSequence) {
  auto draw = [](int seed) {
    pf::seedRnd(seed);
    std::vector<int> v;
    for (int i = 0; i < 50; i++) v.push_back(pf::rand(0, 1000000));
    v.push_back(static_cast<int>(pf::rnd(0.0f, 1000.0f)));
    return v;
  };
  EXPECT_EQ(draw(42), draw(42));
  EXPECT_NE(draw(42), draw(43));  // neighbouring seeds (clock values) must not give the same game
  EXPECT_NE(draw(0), draw(1));
}

TEST(Clock, HeadlessTimersRunOnAVirtualClock) {
  pf::setHeadless(true);
  pf::resetClock();
  pf::Timer frame = pf::createTimer(50);
  pf::Timer seconds = pf::createTimer(1);
  int start = pf::milliSecs();
  for (int i = 0; i < 50; i++) ASSERT_EQ(pf::waitTimer(frame), 1);
  EXPECT_EQ(pf::timerTicks(seconds), 1);
  EXPECT_EQ(pf::timerTicks(frame), 50);
  EXPECT_EQ(pf::milliSecs() - start, 1000);

  // A slow frame: 45 ms of work means two ticks were missed, handed out at once without waiting.
  pf::delay(45);
  EXPECT_EQ(pf::waitTimer(frame), 2);
  EXPECT_EQ(pf::milliSecs() - start, 1045);
  EXPECT_EQ(pf::waitTimer(frame), 1);
  EXPECT_EQ(pf::milliSecs() - start, 1060);

  // 60 Hz does not divide a second into whole milliseconds; 60 ticks still make exactly one second.
  pf::resetClock();
  pf::Timer sixty = pf::createTimer(60);
  pf::Timer one = pf::createTimer(1);
  for (int i = 0; i < 59; i++) pf::waitTimer(sixty);
  EXPECT_EQ(pf::timerTicks(one), 0);
  pf::waitTimer(sixty);
  EXPECT_EQ(pf::timerTicks(one), 1);
  EXPECT_EQ(pf::milliSecs(), 1000);
  pf::setHeadless(false);
}

TEST(Clock, RealTimerWaitsForItsTicks) {
  pf::setHeadless(false);
  pf::resetClock();
  pf::Timer t = pf::createTimer(100);
  int start = pf::milliSecs();
  int ticks = 0;
  for (int i = 0; i < 5; i++) ticks += pf::waitTimer(t);
  int elapsed = pf::milliSecs() - start;
  EXPECT_GE(ticks, 5);
  EXPECT_GE(elapsed, 45);   // five 10 ms ticks cannot pass in less
  EXPECT_LT(elapsed, 500);  // generous: the machine may be busy

  // Falling behind returns at once with the ticks that were missed.
  pf::delay(35);
  EXPECT_GE(pf::waitTimer(t), 3);
}

}  // namespace
