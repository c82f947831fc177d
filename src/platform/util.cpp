// Palmora platform layer: time, random numbers and text helpers
//
// The frame clock (periodic timers, milliSecs, delay), the game's random generator, maths in degrees
// and the string helpers its file formats rely on (1-based mid, Latin-1 upper case, "$"/"%" integers).
//
// Depends on: the monotonic clock of POSIX (clock_gettime, clock_nanosleep) for the real clock.
//
// Frame pacing: waitTimer sleeps on an absolute deadline of the monotonic clock, so the kernel's
// high-resolution timer wakes the game at the tick itself; nothing spins. Waits that wake more than
// two milliseconds after their tick are counted (pacingStats) and reported when the program ends.
//
// Headless mode (win.headless): the clock is virtual. waitTimer never sleeps; it moves the virtual
// clock to the timer's next tick, so a test that waits on the 50 Hz frame timer 50 times has advanced
// exactly one second on every timer and on milliSecs, as fast as the machine can go and the same on
// every run. delay() also just moves the virtual clock.
//
// Random numbers: a PCG-style 64-bit state with a 32-bit output, seeded through a splitmix step so
// that neighbouring seeds (milliSecs at start-up) still give unrelated sequences. Fully determined
// by the seed; the same seed gives the same game on every machine.
//
// Text is Latin-1: one byte is one character, codes 0..255.
//
// [SECTION] Clock       resetClock, milliSecs, delay
// [SECTION] Timers      createTimer, waitTimer, timerTicks
// [SECTION] Random      seedRnd, rand, rnd
// [SECTION] Maths       sin, cos, atan, atan2, sqr
// [SECTION] Text        mid, left, right, trim, upper, lower, asc, chr, toInt, toFloat, latin1ToUtf8, utf8ToLatin1
#include <time.h>

#include <cerrno>

#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>

#include "platform/internal.h"

namespace pf {

// ---------------------------------------------------------------------------------------------------
// [SECTION] Clock
// ---------------------------------------------------------------------------------------------------
// Both clocks count nanoseconds since the last resetClock: whole numbers keep the virtual clock exact
// (a 50 Hz tick is 20,000,000 ns, and 60 Hz ticks are rounded up to the next nanosecond).
static constexpr uint64_t NS_PER_SECOND = 1000000000ull;
static constexpr uint64_t NS_PER_MS = 1000000ull;

static struct {
  uint64_t virtualNs = 0;  // the headless clock
  uint64_t realBase = 0;   // monotonic time at the last reset
  bool realBaseSet = false;
} clk;

static uint64_t monotonicNs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return uint64_t(ts.tv_sec) * NS_PER_SECOND + uint64_t(ts.tv_nsec);
}

// Real time since the last reset.
static uint64_t realNs() {
  uint64_t now = monotonicNs();
  if (!clk.realBaseSet) {
    clk.realBase = now;
    clk.realBaseSet = true;
  }
  return now - clk.realBase;
}

// Sleeps until real time `target` (since the last reset); a signal only shortens the sleep's turn.
static void sleepUntil(uint64_t target) {
  uint64_t absolute = clk.realBase + target;
  timespec ts;
  ts.tv_sec = time_t(absolute / NS_PER_SECOND);
  ts.tv_nsec = long(absolute % NS_PER_SECOND);
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
  }
}

static PacingStats pacing;

// The clock of the current mode.
static uint64_t nowNs() {
  return win.headless ? clk.virtualNs : realNs();
}

// Starts both clocks again from 0 (init calls it, so milliSecs counts from start-up).
void resetClock() {
  clk.virtualNs = 0;
  clk.realBaseSet = false;
  realNs();
}

uint64_t clockMs() { return nowNs() / NS_PER_MS; }

// Milliseconds since start-up; wraps after about 24 days like the game always expected.
int milliSecs() {
  return static_cast<int>(static_cast<uint32_t>(nowNs() / NS_PER_MS));
}

// Sleeps; headless it only moves the virtual clock.
void delay(int ms) {
  if (ms <= 0) return;
  if (win.headless) {
    clk.virtualNs += static_cast<uint64_t>(ms) * NS_PER_MS;
    return;
  }
  sleepUntil(realNs() + static_cast<uint64_t>(ms) * NS_PER_MS);
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Timers
// ---------------------------------------------------------------------------------------------------
struct TimerData {
  int hz = 1;
  uint64_t start = 0;     // clock time of tick 0
  int64_t waited = 0;     // ticks already handed out by waitTimer
  bool headless = false;  // the clock the timer was started on
};

// Time of tick k, rounded up so that timerTicks reads k at exactly that moment.
static uint64_t tickTime(const TimerData& t, int64_t k) {
  unsigned __int128 ns = static_cast<unsigned __int128>(k) * NS_PER_SECOND;
  return t.start + static_cast<uint64_t>((ns + static_cast<unsigned>(t.hz) - 1) / static_cast<unsigned>(t.hz));
}

// Ticks passed at clock time now. A timer made before a reset or a change of mode starts afresh
// rather than reporting nonsense.
static int64_t ticksAt(TimerData& t, uint64_t now) {
  if (t.headless != win.headless || now < t.start) {
    t.headless = win.headless;
    t.start = now;
    t.waited = 0;
  }
  unsigned __int128 d = static_cast<unsigned __int128>(now - t.start) * static_cast<unsigned>(t.hz);
  return static_cast<int64_t>(d / NS_PER_SECOND);
}

// A periodic timer ticking hz times a second from now. hz is clamped to 1..10000.
Timer createTimer(int hz) {
  auto t = std::make_shared<TimerData>();
  t->hz = hz < 1 ? 1 : (hz > 10000 ? 10000 : hz);
  t->headless = win.headless;
  t->start = nowNs();
  return t;
}

// Blocks until the next tick and returns how many ticks passed since the previous wait: 1 normally,
// more (at once, without sleeping) when the caller fell behind.
int waitTimer(const Timer& timer) {
  if (!timer) return 0;
  TimerData& t = *timer;
  int64_t passed = ticksAt(t, nowNs());
  if (passed <= t.waited) {
    uint64_t target = tickTime(t, t.waited + 1);
    if (win.headless) {
      if (clk.virtualNs < target) clk.virtualNs = target;
    } else {
      sleepUntil(target);
      uint64_t late = realNs() - target;
      pacing.waits++;
      if (late > 2 * NS_PER_MS) pacing.late++;
      pacing.worstLateUs = std::max<uint64_t>(pacing.worstLateUs, late / 1000);
    }
    passed = ticksAt(t, nowNs());
  }
  int64_t n = passed - t.waited;
  t.waited = passed;
  return n > INT_MAX ? INT_MAX : static_cast<int>(n);
}

PacingStats pacingStats() { return pacing; }

// Ticks since the timer was created.
int timerTicks(const Timer& timer) {
  if (!timer) return 0;
  int64_t n = ticksAt(*timer, nowNs());
  return n > INT_MAX ? INT_MAX : static_cast<int>(n);
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Random
// ---------------------------------------------------------------------------------------------------
static struct {
  uint64_t state = 0x853c49e6748fea9bull;
} rng;

static constexpr uint64_t RNG_MULTIPLIER = 6364136223846793005ull;
static constexpr uint64_t RNG_INCREMENT = 1442695040888963407ull;

// Next 32 random bits: a linear congruential step on 64 bits, output through an xorshift and a
// rotation chosen by the top bits so the weak low bits of the LCG never show.
static uint32_t nextRandom() {
  uint64_t old = rng.state;
  rng.state = old * RNG_MULTIPLIER + RNG_INCREMENT;
  uint32_t mixed = static_cast<uint32_t>(((old >> 18) ^ old) >> 27);
  uint32_t rot = static_cast<uint32_t>(old >> 59);
  return (mixed >> rot) | (mixed << ((32 - rot) & 31));
}

// Same seed, same sequence. The seed is spread over the whole state first.
void seedRnd(int seed) {
  uint64_t z = static_cast<uint64_t>(static_cast<uint32_t>(seed)) + 0x9e3779b97f4a7c15ull;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  z ^= z >> 31;
  rng.state = 0;
  nextRandom();
  rng.state += z;
  nextRandom();
}

// Uniform integer between a and b inclusive, in either order; no modulo bias.
int rand(int a, int b) {
  int64_t lo = a < b ? a : b;
  int64_t hi = a < b ? b : a;
  uint64_t span = static_cast<uint64_t>(hi - lo) + 1;  // 1 .. 2^32
  if (span > 0xFFFFFFFFull) return static_cast<int>(lo + nextRandom());
  // Multiply-and-shift maps 32 random bits onto the span; the few values that would favour some
  // results are thrown away and drawn again.
  uint32_t s = static_cast<uint32_t>(span);
  uint64_t m = static_cast<uint64_t>(nextRandom()) * s;
  uint32_t low = static_cast<uint32_t>(m);
  if (low < s) {
    uint32_t threshold = static_cast<uint32_t>(-s) % s;
    while (low < threshold) {
      m = static_cast<uint64_t>(nextRandom()) * s;
      low = static_cast<uint32_t>(m);
    }
  }
  return static_cast<int>(lo + static_cast<int64_t>(m >> 32));
}

// Uniform float in [min, max).
float rnd(float min, float max) {
  float unit = static_cast<float>(nextRandom() >> 8) * (1.0f / 16777216.0f);  // [0, 1) in 2^-24 steps
  float v = min + (max - min) * unit;
  // Rounding can land exactly on max for wide ranges; step back inside.
  if (max > min && v >= max) v = std::nextafter(max, min);
  return v;
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Maths
// ---------------------------------------------------------------------------------------------------
static constexpr double DEG_TO_RAD = 3.14159265358979323846 / 180.0;

// Sine of an angle in degrees; exact at the multiples of 90, where sprites line up on the pixel.
float sin(float degrees) {
  double d = std::fmod(static_cast<double>(degrees), 360.0);
  if (d < 0) d += 360.0;
  if (d == 0.0 || d == 180.0) return 0.0f;
  if (d == 90.0) return 1.0f;
  if (d == 270.0) return -1.0f;
  return static_cast<float>(std::sin(d * DEG_TO_RAD));
}

float cos(float degrees) {
  return sin(degrees + 90.0f);
}

// Arc tangent in degrees.
float atan(float value) {
  return static_cast<float>(std::atan(static_cast<double>(value)) / DEG_TO_RAD);
}

// Angle of (x, y) in degrees, -180..180.
float atan2(float y, float x) {
  return static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)) / DEG_TO_RAD);
}

// Square root; a negative value gives 0 rather than a NaN that would poison positions.
float sqr(float value) {
  if (!(value > 0.0f)) return 0.0f;
  return std::sqrt(value);
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Text
// ---------------------------------------------------------------------------------------------------

// Substring from the 1-based position; a negative length runs to the end; positions outside the
// text give "".
std::string mid(const std::string& text, int position, int length) {
  if (position < 1 || static_cast<size_t>(position) > text.size()) return std::string();
  size_t from = static_cast<size_t>(position - 1);
  if (length < 0) return text.substr(from);
  return text.substr(from, static_cast<size_t>(length));
}

std::string left(const std::string& text, int n) {
  if (n <= 0) return std::string();
  return text.substr(0, static_cast<size_t>(n));
}

std::string right(const std::string& text, int n) {
  if (n <= 0) return std::string();
  size_t k = static_cast<size_t>(n);
  if (k >= text.size()) return text;
  return text.substr(text.size() - k);
}

// Drops spaces and control characters (codes 0..32) at both ends.
std::string trim(const std::string& text) {
  size_t a = 0, b = text.size();
  while (a < b && static_cast<unsigned char>(text[a]) <= 32) a++;
  while (b > a && static_cast<unsigned char>(text[b - 1]) <= 32) b--;
  return text.substr(a, b - a);
}

// Latin-1 letters: a-z <-> A-Z, and 0xE0..0xFE <-> 0xC0..0xDE except the division and multiplication
// signs (0xF7, 0xD7). ß (0xDF) and ÿ (0xFF) have no capital in Latin-1 and stay as they are.
static unsigned char upperChar(unsigned char c) {
  if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 32);
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<unsigned char>(c - 32);
  return c;
}

static unsigned char lowerChar(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 32);
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 32);
  return c;
}

std::string upper(const std::string& text) {
  std::string out = text;
  for (char& c : out) c = static_cast<char>(upperChar(static_cast<unsigned char>(c)));
  return out;
}

std::string lower(const std::string& text) {
  std::string out = text;
  for (char& c : out) c = static_cast<char>(lowerChar(static_cast<unsigned char>(c)));
  return out;
}

// Code of the first character, -1 for "".
int asc(const std::string& text) {
  if (text.empty()) return -1;
  return static_cast<unsigned char>(text[0]);
}

// One-character text; codes outside Latin-1 give "".
std::string chr(int code) {
  if (code < 0 || code > 255) return std::string();
  return std::string(1, static_cast<char>(code));
}

// Text to integer the way the game's files write numbers: leading blanks, an optional sign, then a
// decimal number, "%" and binary digits, or "$" and hex digits. Parsing stops at the first character
// that is not a digit ("12abc" is 12); no digits at all gives 0; values beyond 32 bits saturate.
int toInt(const std::string& text) {
  size_t i = 0, n = text.size();
  while (i < n && (text[i] == ' ' || text[i] == '\t')) i++;
  bool negative = false;
  if (i < n && (text[i] == '-' || text[i] == '+')) {
    negative = text[i] == '-';
    i++;
  }
  int base = 10;
  if (i < n && text[i] == '%') {
    base = 2;
    i++;
  } else if (i < n && text[i] == '$') {
    base = 16;
    i++;
  }
  // Accumulate the magnitude, stopping once it is past what an int can hold either way.
  const int64_t limit = negative ? -static_cast<int64_t>(INT_MIN) : INT_MAX;
  int64_t value = 0;
  for (; i < n; i++) {
    char c = text[i];
    int d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else break;
    if (d >= base) break;
    value = value * base + d;
    if (value > limit) value = limit + 1;  // stays above the limit however many digits follow
  }
  if (value > limit) value = limit;
  return static_cast<int>(negative ? -value : value);
}

// Text to float: leading blanks, optional sign, decimal digits with an optional point and exponent;
// the rest is ignored, unparsable text gives 0, huge values saturate. Independent of the C locale.
float toFloat(const std::string& text) {
  size_t i = 0, n = text.size();
  while (i < n && (text[i] == ' ' || text[i] == '\t')) i++;
  bool negative = false;
  if (i < n && (text[i] == '-' || text[i] == '+')) {
    negative = text[i] == '-';
    i++;
  }
  // from_chars would take "inf" and "nan" too; a number here starts with a digit or a point.
  if (i >= n || !((text[i] >= '0' && text[i] <= '9') || text[i] == '.')) return 0.0f;
  double v = 0.0;
  auto r = std::from_chars(text.data() + i, text.data() + n, v, std::chars_format::general);
  if (r.ec == std::errc::result_out_of_range) {
    // Either far too big or far too small; tell them apart by the exponent's sign.
    bool tiny = false;
    for (const char* p = text.data() + i; p < r.ptr; p++) {
      if ((*p == 'e' || *p == 'E') && p + 1 < r.ptr && p[1] == '-') tiny = true;
    }
    v = tiny ? 0.0 : DBL_MAX;
  } else if (r.ec != std::errc()) {
    return 0.0f;
  }
  if (v > FLT_MAX) v = FLT_MAX;
  float f = static_cast<float>(v);
  return negative ? -f : f;
}

// Each Latin-1 byte as its UTF-8 sequence (one or two bytes).
std::string latin1ToUtf8(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 4);
  for (char ch : text) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

// UTF-8 to Latin-1: characters above 255 become '?', and so does every byte of a broken sequence.
std::string utf8ToLatin1(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0, n = text.size();
  while (i < n) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
      i++;
      continue;
    }
    int extra;
    uint32_t cp;
    if (c >= 0xC2 && c <= 0xDF) { extra = 1; cp = c & 0x1F; }
    else if (c >= 0xE0 && c <= 0xEF) { extra = 2; cp = c & 0x0F; }
    else if (c >= 0xF0 && c <= 0xF4) { extra = 3; cp = c & 0x07; }
    else { out.push_back('?'); i++; continue; }  // stray continuation byte or invalid lead
    if (i + static_cast<size_t>(extra) >= n) { out.push_back('?'); i++; continue; }  // cut short
    bool valid = true;
    for (int k = 1; k <= extra; k++) {
      unsigned char cc = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
      if ((cc & 0xC0) != 0x80) { valid = false; break; }
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (!valid) { out.push_back('?'); i++; continue; }
    out.push_back(cp <= 0xFF ? static_cast<char>(cp) : '?');
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

}  // namespace pf
