// Palmora sound generator: instruments
//
// Each routine renders one note or hit as a mono buffer that starts at its attack and ends when
// it has died away; the effects and the music place these buffers in time. dur is the held length
// of the note in seconds (the sound rings on past it by its own release).
#pragma once

#include "dsp.h"

namespace snd {

// Adds src into dst starting at time at (seconds), growing dst when src runs past its end.
void addAt(Mono& dst, const Mono& src, float at, float gain = 1.0f);

// Pitched instruments
Mono steelPan(float freq, float dur);
Mono marimba(float freq, float dur);
Mono vibes(float freq, float dur);
Mono pluck(float freq, float dur, float brightness, Rng& rng);
Mono bass(float freq, float dur);
Mono pad(float freq, float dur);
Mono flute(float freq, float dur, Rng& rng);
Mono brass(float freq, float dur);
Mono organ(float freq, float dur);
// FM bell: modulator at ratio x freq, brightness index fading with the ring.
Mono bell(float freq, float decay, float ratio = 3.5f, float index = 2.0f);

// Drums
Mono kick(float weight);
Mono snare(Rng& rng);
Mono rim();
Mono hat(bool open, Rng& rng);
Mono shaker(Rng& rng);
Mono clap(Rng& rng);
Mono clave();
Mono conga(float freq, Rng& rng);
Mono tom(float freq);
Mono cymbal(float decay, Rng& rng);

}  // namespace snd
