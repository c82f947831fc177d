// Palmora sound generator: the sound effects
//
// One recipe per file under "sound/" of the data folder. Effects are mono at RATE: the game pans
// them itself by the screen x of whatever made the sound, so a stereo picture would only fight it.
#pragma once

#include "dsp.h"

namespace snd {

struct EffectDef {
  const char* path;  // under data/sound/
  Mono (*render)(Rng& rng);
};
extern const EffectDef EFFECTS[];
extern const int EFFECT_COUNT;

}  // namespace snd
