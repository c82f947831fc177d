// Palmora sound generator: levelling and Ogg Vorbis output
//
// Every sound is brought to the loudness of its kind, its peaks held under the ceiling, encoded
// with libvorbisenc and decoded again to make sure the encoder's ripple did not push a peak over
// -1 dBFS (if it did, the sound is turned down a little and encoded once more).
#pragma once

#include <string>

#include "dsp.h"

namespace snd {

// Loudness of each kind of sound. Effects are compared by their loudest 400 ms, loops by their
// average, since a loop is heard as a whole.
struct LevelTarget {
  float loudness;   // LUFS-like, see shortTermLoudness / meanLoudness
  bool useMean;     // mean loudness (loops) instead of the loudest window (one-shots)
  float ceiling;    // sample peak before encoding, dBFS
  float quality;    // vorbis VBR quality -0.1..1
  bool loop;        // the limiter's gain ride wraps around
};
extern const LevelTarget LEVEL_EFFECT, LEVEL_MUSIC, LEVEL_AMBIENCE;

// What came out, for the summary line.
struct SoundReport {
  std::string path;
  float seconds = 0, loudness = 0, peakDb = 0;
  long bytes = 0;
  bool ok = false;
};

// Levels l (and r when stereo) to the target in place and writes the Ogg file at path, creating
// its folders. The serial number of the Ogg stream is taken from the name, so output is repeatable.
SoundReport writeSound(const std::string& path, Mono& l, Mono* r, const LevelTarget& target);

// Decodes an Ogg Vorbis file to floats (stereo files fill r, mono ones leave it empty).
bool readOgg(const std::string& path, Mono& l, Mono& r, int& channels, int& rate);

}  // namespace snd
