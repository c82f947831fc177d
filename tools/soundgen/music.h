// Palmora sound generator: music and ambience loops
//
// The music is composed here as well as played: each track is a small set of choices (tempo, key,
// chord progressions per section, form, instruments, grooves) from which a seeded generator writes
// melodies with a repeated motif, bass lines, comping and drums, and renders them on a ring so the
// end of the track runs into its start. Ambience loops are rendered the same way.
#pragma once

#include "dsp.h"

namespace snd {

struct LoopDef {
  const char* path;  // under data/
  Stereo (*render)();
};
extern const LoopDef MUSIC[];
extern const int MUSIC_COUNT;
extern const LoopDef AMBIENCE[];
extern const int AMBIENCE_COUNT;

}  // namespace snd
