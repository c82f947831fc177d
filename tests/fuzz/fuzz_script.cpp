// A simulator script: the lines bug reports come with, written by anyone. Whatever the text holds,
// the reader either names a bad line or gives events in frame order, and every typed text it gives
// reaches the game through the platform's text events as a player's typing would.
#include "app/sim.h"
#include "fuzz_util.h"
#include "platform/platform.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = [] {
    fuzzutil::quietLog();
    if (!pf::openHeadless(64, 36, 64, 36)) std::abort();
    return true;
  }();
  (void)ready;
  std::vector<SimEvent> events;
  std::string error;
  if (!parseSimScript(std::string(reinterpret_cast<const char*>(data), size), events, error)) {
    if (error.rfind("line ", 0) != 0) std::abort();  // a refusal always names its line
    return 0;
  }
  for (size_t i = 0; i < events.size(); i++) {
    if (events[i].frame < 1 || (i > 0 && events[i].frame < events[i - 1].frame)) std::abort();
    if (events[i].kind != SimEvent::TYPE) continue;
    pf::injectTextUtf8(events[i].text);
    while (pf::getChar() != 0) {
    }
  }
  return 0;
}
