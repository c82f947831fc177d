// Ogg Vorbis sounds, decoded whole as the game loads them, then mixed.
#include "fuzz_media.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzutil::openCanvas();
  const std::string path = fuzzutil::scratch() + "sound.ogg";
  fuzzutil::put(path, data, size);
  pf::Sound sound = pf::loadSound(path, 0);
  if (sound) {
    pf::playSound(sound);
    float out[2 * 256];
    pf::mixAudio(out, 256);
  }
  return 0;
}
