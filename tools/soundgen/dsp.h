// Palmora sound generator: signal building blocks
//
// Everything the effects, the music and the ambience are made of: a seeded random source,
// oscillators, envelopes, filters, a small stereo reverb, loudness measurement and a peak limiter.
// Buffers are plain float vectors at RATE; nothing here allocates per sample.
//
// Loops: the music and the ambience are rendered "on a ring": writers wrap positions past the end
// back to the start (addWrapped), and the reverb is warmed up on the end of the loop before it
// runs over the start, so the last sample flows into the first without a click.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace snd {

constexpr int RATE = 44100;
constexpr float PI = 3.14159265358979f;
constexpr float TWO_PI = 2.0f * PI;

using Mono = std::vector<float>;
struct Stereo {
  Mono l, r;
};

// ---------------------------------------------------------------------------------------------------
// Random numbers: every sound seeds its own generator from its name, so the output does not depend
// on which thread rendered what first.
// ---------------------------------------------------------------------------------------------------
struct Rng {
  uint64_t state;
  explicit Rng(uint64_t seed) : state(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {}
  uint32_t next() {
    state ^= state >> 12;
    state ^= state << 25;
    state ^= state >> 27;
    return uint32_t((state * 0x2545F4914F6CDD1Dull) >> 32);
  }
  float uni() { return float(next() >> 8) * (1.0f / 16777216.0f); }  // 0..1
  float sym() { return uni() * 2.0f - 1.0f; }                          // -1..1
  float range(float a, float b) { return a + (b - a) * uni(); }
  int irange(int a, int b) { return a + int(next() % uint32_t(b - a + 1)); }  // a..b inclusive
};
uint64_t hashName(const std::string& name);

// ---------------------------------------------------------------------------------------------------
// Conversions and small helpers
// ---------------------------------------------------------------------------------------------------
inline int secs(float s) { return int(s * RATE + 0.5f); }
inline float midiHz(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }
inline float dbGain(float db) { return std::pow(10.0f, db / 20.0f); }
inline float gainDb(float g) { return 20.0f * std::log10(g > 1e-12f ? g : 1e-12f); }
inline float clampf(float v, float a, float b) { return v < a ? a : (v > b ? b : v); }
inline float lerp(float a, float b, float t) { return a + (b - a) * t; }
// Exponential glide from a to b as t runs 0..1 (pitch sweeps sound even this way).
inline float glide(float a, float b, float t) { return a * std::pow(b / a, clampf(t, 0.0f, 1.0f)); }
// Soft saturation that keeps small signals linear.
inline float softClip(float x) { return std::tanh(x); }

// Adds v at position i of a buffer that is a loop: positions past either end wrap around.
inline void addWrapped(Mono& buf, long i, float v) {
  long n = long(buf.size());
  i %= n;
  if (i < 0) i += n;
  buf[size_t(i)] += v;
}

// Attack-decay envelope: linear rise over attack seconds, then exponential fall with time constant
// tau; zero before t = 0.
inline float envAD(float t, float attack, float tau) {
  if (t < 0) return 0;
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / tau);
}
// Attack-hold-release envelope for notes of a known length (sustained instruments).
float envAHR(float t, float attack, float hold, float release);

// ---------------------------------------------------------------------------------------------------
// Oscillators (phase in cycles 0..1, dt = frequency / RATE)
// ---------------------------------------------------------------------------------------------------
float polyBlep(float phase, float dt);
inline float oscSine(float phase) { return std::sin(TWO_PI * phase); }
inline float oscSaw(float phase, float dt) { return 2.0f * phase - 1.0f - polyBlep(phase, dt); }
float oscSquare(float phase, float dt, float width = 0.5f);
inline float oscTri(float phase) { return 4.0f * std::fabs(phase - 0.5f) - 1.0f; }
inline float wrapPhase(float p) { return p - std::floor(p); }

// ---------------------------------------------------------------------------------------------------
// Filters
// ---------------------------------------------------------------------------------------------------
// Two-pole state-variable filter, trapezoidal form: stays stable when cutoff moves every sample.
struct Svf {
  float ic1 = 0, ic2 = 0;
  float g = 0, k = 1, a1 = 0, a2 = 0, a3 = 0;
  void set(float cutoff, float q);
  // Runs one sample; writes the low, band and high outputs.
  void run(float x, float& low, float& band, float& high);
  float low(float x) { float l, b, h; run(x, l, b, h); return l; }
  float band(float x) { float l, b, h; run(x, l, b, h); return b; }
  float high(float x) { float l, b, h; run(x, l, b, h); return h; }
};

// Biquad for fixed tone shaping (measuring filter, shelves).
struct Biquad {
  float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, z1 = 0, z2 = 0;
  void highShelf(float freq, float gainDb, float q);
  void highPass(float freq, float q);
  void lowPass(float freq, float q);
  void peak(float freq, float gainDb, float q);
  float run(float x) {
    float y = b0 * x + z1;
    z1 = b1 * x - a1 * y + z2;
    z2 = b2 * x - a2 * y;
    return y;
  }
};

struct OnePole {
  float y = 0, a = 0;
  void setLow(float cutoff) { a = std::exp(-TWO_PI * cutoff / RATE); }
  float low(float x) { y = x + a * (y - x); return y; }
  float high(float x) { return x - low(x); }
};

// Pinkish noise: white noise spread over octave-spaced one-pole bands, about -3 dB per octave.
struct PinkNoise {
  OnePole bands[5];
  PinkNoise();
  float next(Rng& rng);
};

// ---------------------------------------------------------------------------------------------------
// Space and dynamics
// ---------------------------------------------------------------------------------------------------
// Small hall: parallel damped combs into allpasses, different lengths per side for width.
struct Reverb {
  struct Comb { Mono buf; size_t pos = 0; float store = 0; };
  struct Allpass { Mono buf; size_t pos = 0; };
  Comb combs[2][6];
  Allpass allpasses[2][3];
  float feedback = 0.8f, damp = 0.3f;
  explicit Reverb(float size = 0.8f, float damping = 0.3f);
  void run(float inL, float inR, float& outL, float& outR);
};
// Adds a reverb of the stereo loop onto it, wet by the given gain. loop: warm the reverb up on the
// end of the buffer first, so the tail of the end rings on into the start.
void addReverb(Stereo& s, float wet, float size, float damping, bool loop);
// The same for one-shot mono sounds; the buffer should carry some silence at the end for the tail.
void addReverbMono(Mono& m, float wet, float size, float damping);

float peakOf(const Mono& m);
float peakOf(const Stereo& s);
// Loudest 400 ms window of the K-weighted signal, in LUFS-like units (dB of mean square - 0.691).
// For sounds shorter than the window the whole sound counts as one window.
float shortTermLoudness(const Mono& l, const Mono* r);
// Mean K-weighted loudness over the whole buffer (for loops, where the average is what one hears).
float meanLoudness(const Mono& l, const Mono* r);
// Brings peaks above ceiling down with a short look-ahead gain ride, so transients do not dictate
// the level of a whole sound. loop: the gain ride wraps around the ends.
void limitPeaks(Mono& l, Mono* r, float ceiling, bool loop);
void scale(Mono& m, float g);
void scale(Stereo& s, float g);

// Short fade in/out against clicks at the very ends of a one-shot sound.
void fadeEdges(Mono& m, float inSecs, float outSecs);
// Cuts trailing near-silence (below -60 dB of the peak) and fades the tail that is left.
void trimTail(Mono& m);

// Constant-power pan of a mono source into stereo at position i (wrapping), pan -1..1.
void mixInto(Stereo& s, const Mono& src, long at, float gain, float pan, bool wrap);

}  // namespace snd
