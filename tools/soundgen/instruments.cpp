// Palmora sound generator: instruments (see instruments.h)
//
// The island sound of the game: steel pan, marimba, vibraphone, plucked strings, a round bass, a
// soft pad, a breathy flute and a small hand-percussion kit. All are additive or subtractive
// recipes with exponential decays; the plucked string is a short feedback delay line.
#include "instruments.h"

#include <algorithm>

namespace snd {

// Places src so that its first sample lands on the sample nearest to at. A negative time clamps to
// sample 0, so such a sound starts at the beginning instead of being cut. dst only grows, padded
// with silence, so many notes can be mixed into one buffer without sizing it first.
void addAt(Mono& dst, const Mono& src, float at, float gain) {
  long start = long(at * RATE + 0.5f);
  if (start < 0) start = 0;
  if (dst.size() < size_t(start) + src.size()) dst.resize(size_t(start) + src.size(), 0.0f);
  for (size_t i = 0; i < src.size(); i++) dst[size_t(start) + i] += src[i] * gain;
}

namespace {
// A sum of sine partials, each with its own level and decay; the last stage of most instruments.
struct Partial {
  // ratio multiplies the note frequency, level is the partial's amplitude, and tau is the decay
  // time handed to envAD.
  float ratio, level, tau;
};
// Every partial is summed over the whole buffer, then one shared release fades the sum from
// releaseAt. When releaseAt is at or past length, no release is applied.
Mono partials(float freq, const Partial* ps, int count, float length, float attack, float releaseAt,
              float release) {
  Mono out(size_t(secs(length)), 0.0f);
  for (int p = 0; p < count; p++) {
    float f = freq * ps[p].ratio;
    // Partials above 0.45 of the sample rate are dropped so they cannot fold back as aliases. At
    // 44100 Hz, the 5.2x ting of a 4000 Hz note would be 20800 Hz, so it is skipped.
    if (f > RATE * 0.45f) continue;
    float w = TWO_PI * f / RATE;
    for (size_t i = 0; i < out.size(); i++) {
      float t = float(i) / RATE;
      out[i] += std::sin(w * float(i)) * ps[p].level * envAD(t, attack, ps[p].tau);
    }
  }
  if (releaseAt < length) {
    // The release gain is (1 - r)^2, with r running from 0 to 1 over release seconds, and silence
    // after that; halfway through, r = 0.5 gives a gain of 0.25.
    for (size_t i = size_t(secs(releaseAt)); i < out.size(); i++) {
      float r = (float(i) / RATE - releaseAt) / release;
      out[i] *= r >= 1 ? 0 : (1 - r) * (1 - r);
    }
  }
  return out;
}
}  // namespace

// ---------------------------------------------------------------------------------------------------
// Pitched instruments
// ---------------------------------------------------------------------------------------------------
Mono steelPan(float freq, float dur) {
  // Tuned overtones 1:2:3 with a faint beating on the octave, and a short metallic ting.
  float s = std::pow(440.0f / freq, 0.25f);
  // s = (440 / freq)^0.25 lengthens the decays of low notes (about 1.19 at 220 Hz). The fifth
  // partial keeps a fixed 25 ms decay, so the ting is equally short on every note.
  const Partial ps[] = {{1.0f, 1.0f, 1.1f * s}, {2.004f, 0.55f, 0.55f * s}, {2.996f, 0.28f, 0.3f * s},
                        {4.01f, 0.12f, 0.16f * s}, {5.2f, 0.10f, 0.025f}};
  // The release starts at max(dur, 0.35) and the buffer is max(dur + 0.25, 0.6) long. The buffer
  // therefore always ends at least 0.25 s after the release starts, and the 0.22 s release
  // finishes inside it.
  float len = std::max(dur + 0.25f, 0.6f);
  return partials(freq, ps, 5, len, 0.003f, std::max(dur, 0.35f), 0.22f);
}

Mono marimba(float freq, float dur) {
  // Wooden bars ring at about 1 : 3.9 : 9.2; the upper modes vanish almost at once.
  float s = std::pow(440.0f / freq, 0.35f);
  const Partial ps[] = {{1.0f, 1.0f, 0.32f * s}, {3.93f, 0.35f, 0.07f}, {9.2f, 0.10f, 0.018f}};
  // The length is capped at 1.6 s and the release takes its last 0.1 s, so the note reaches zero
  // exactly at the buffer's end. For example, dur 0.2 gives a 0.8 s buffer with the release
  // starting at 0.7 s.
  float len = std::min(std::max(dur, 0.3f) + 0.5f, 1.6f);
  return partials(freq, ps, 3, len, 0.0015f, len - 0.1f, 0.1f);
}

Mono vibes(float freq, float dur) {
  const Partial ps[] = {{1.0f, 1.0f, 1.6f}, {4.0f, 0.18f, 0.25f}, {10.0f, 0.04f, 0.05f}};
  float len = dur + 0.4f;
  Mono out = partials(freq, ps, 3, len, 0.002f, dur + 0.1f, 0.3f);
  // Tremolo at 5.2 Hz: the gain swings between 0.75 and 1.0.
  for (size_t i = 0; i < out.size(); i++) out[i] *= 1.0f - 0.25f * (0.5f + 0.5f * std::sin(TWO_PI * 5.2f * float(i) / RATE));
  return out;
}

// The delay is RATE / freq less half a sample, because averaging a sample with the one before it
// adds half a sample of delay; the whole loop is therefore one period long.
Mono pluck(float freq, float dur, float brightness, Rng& rng) {
  // A noise burst runs round a delay line one period long; the two-point average in the loop
  // dulls it a little every turn, as a real string loses its highs first.
  float period = float(RATE) / freq - 0.5f;
  float len = dur + 0.15f;
  Mono out(size_t(secs(len)), 0.0f);
  // loss is the gain per turn that brings the loop down to 0.001 after freq x T turns, that is
  // after T seconds, not counting the averaging's own loss. T = 0.9 + 1.4 x 220 / (freq + 220),
  // which is 1.6 s at 220 Hz and nearer 0.9 s for high notes. mutedLoss does the same in 0.08 s
  // and takes over once dur has passed.
  float loss = std::pow(0.001f, 1.0f / (freq * (0.9f + 1.4f * 220.0f / (freq + 220.0f))));
  float mutedLoss = std::pow(0.001f, 1.0f / (freq * 0.08f));
  OnePole tone;
  // brightness 0..1 moves the cutoff of the noise burst from 300 Hz to 7300 Hz.
  tone.setLow(300.0f + 7000.0f * brightness);
  // The burst fills one period and is at least two samples long.
  int burst = std::max(2, int(period));
  size_t muteAt = size_t(secs(dur));
  for (size_t i = 0; i < out.size(); i++) {
    float x = i < size_t(burst) ? tone.low(rng.sym()) : 0.0f;
    float pos = float(i) - period;
    float fb = 0;
    // Feedback starts only once pos reaches 1, since b reads out[k - 1].
    if (pos >= 1) {
      size_t k = size_t(pos);
      float frac = pos - float(k);
      // Linear interpolation between neighbouring delayed samples. The k + 1 < i guard keeps a
      // from reading the sample being written, which can only happen when the period is under one
      // sample.
      float a = out[k] * (1 - frac) + out[k + 1 < i ? k + 1 : k] * frac;
      float b = out[k - 1] * (1 - frac) + out[k] * frac;
      fb = 0.5f * (a + b) * (i < muteAt ? loss : mutedLoss);
    }
    out[i] = x + fb;
  }
  fadeEdges(out, 0.0005f, 0.02f);
  return out;
}

Mono bass(float freq, float dur) {
  float len = dur + 0.08f;
  Mono out(size_t(secs(len)), 0.0f);
  float ph = 0;
  for (size_t i = 0; i < out.size(); i++) {
    float t = float(i) / RATE;
    // Attack plus hold equals dur, followed by a 70 ms release. The second factor starts at 1.0
    // and settles to 0.65 with a 0.18 s time constant, so the start of each note stands out.
    float env = envAHR(t, 0.006f, dur - 0.006f, 0.07f) * (0.65f + 0.35f * std::exp(-t / 0.18f));
    ph = wrapPhase(ph + freq / RATE);
    // The short bright overtone at the start is the finger on the string.
    float v = oscSine(ph) + 0.3f * oscSine(wrapPhase(ph * 2)) * (0.4f + 0.6f * std::exp(-t / 0.06f)) +
              0.12f * oscSine(wrapPhase(ph * 3)) * std::exp(-t / 0.05f);
    out[i] = softClip(v * 1.2f) * env;
  }
  return out;
}

Mono pad(float freq, float dur) {
  float len = dur + 0.7f;
  Mono out(size_t(secs(len)), 0.0f);
  // Three saws are detuned by -0.6 %, 0 and +0.65 % and given spread start phases, so they beat
  // slowly instead of starting in step.
  const float detune[3] = {-0.006f, 0.0f, 0.0065f};
  float ph[3] = {0.0f, 0.33f, 0.71f};
  Svf lp;
  for (size_t i = 0; i < out.size(); i++) {
    float t = float(i) / RATE;
    // The max(0, ...) keeps the hold from going negative for notes shorter than the 0.35 s attack.
    float env = envAHR(t, 0.35f, std::max(0.0f, dur - 0.35f), 0.7f);
    float v = 0;
    for (int k = 0; k < 3; k++) {
      float f = freq * (1 + detune[k]);
      ph[k] = wrapPhase(ph[k] + f / RATE);
      v += oscSaw(ph[k], f / RATE);
    }
    // The filter is retuned only every 32 samples. Its cutoff opens with the envelope and is
    // capped at 5000 Hz; for a 220 Hz note it moves from 1260 Hz to 1760 Hz.
    if ((i & 31) == 0) lp.set(std::min(freq * 3.0f + 600.0f + 500.0f * env, 5000.0f), 0.6f);
    // 0.33 scales the sum of the three oscillators back to about one.
    out[i] = lp.low(v * 0.33f) * env;
  }
  return out;
}

Mono flute(float freq, float dur, Rng& rng) {
  float len = dur + 0.15f;
  Mono out(size_t(secs(len)), 0.0f);
  Svf breath;
  // The breath noise is band-passed around the second harmonic.
  breath.set(freq * 2.0f, 1.5f);
  float ph = 0;
  for (size_t i = 0; i < out.size(); i++) {
    float t = float(i) / RATE;
    float env = envAHR(t, 0.05f, std::max(0.0f, dur - 0.05f), 0.12f);
    // Vibrato of ±0.5 % at 5 Hz. It is absent before 0.18 s and fully in by 0.43 s.
    float vib = 1.0f + 0.005f * std::sin(TWO_PI * 5.0f * t) * clampf((t - 0.18f) * 4.0f, 0, 1);
    ph = wrapPhase(ph + freq * vib / RATE);
    float v = oscSine(ph) + 0.18f * oscSine(wrapPhase(ph * 2)) + 0.05f * oscSine(wrapPhase(ph * 3));
    float chiff = std::exp(-t / 0.03f);
    // The noise starts at 0.62 of the tone and falls to about 0.12 within roughly 100 ms, which
    // gives the chiff of the attack.
    out[i] = (v + breath.band(rng.sym()) * (0.12f + 0.5f * chiff)) * env;
  }
  return out;
}

Mono brass(float freq, float dur) {
  float len = dur + 0.15f;
  Mono out(size_t(secs(len)), 0.0f);
  Svf lp;
  float ph[2] = {0, 0.5f};
  for (size_t i = 0; i < out.size(); i++) {
    float t = float(i) / RATE;
    float env = envAHR(t, 0.012f, std::max(0.0f, dur - 0.012f), 0.12f);
    // Lips settle onto the note from slightly below; the horn opens up as it gets louder.
    float scoop = 1.0f - 0.025f * std::exp(-t / 0.03f);
    float v = 0;
    for (int k = 0; k < 2; k++) {
      // The second saw sits 0.4 % sharp, which makes the two beat slowly.
      float f = freq * scoop * (k ? 1.004f : 1.0f);
      ph[k] = wrapPhase(ph[k] + f / RATE);
      v += oscSaw(ph[k], f / RATE) * 0.5f;
    }
    // The cutoff is retuned every 16 samples. A 200 Hz note at full level opens to 1240 Hz at the
    // start and closes towards 940 Hz as the exp term fades.
    if ((i & 15) == 0) lp.set(freq * (1.2f + 5.0f * env * (0.7f + 0.3f * std::exp(-t / 0.2f))), 0.8f);
    out[i] = lp.low(v) * env;
  }
  return out;
}

Mono organ(float freq, float dur) {
  // Decays of 60 s make the first three partials sustain for any practical note length, while the
  // fourth fades in 0.2 s as a short click. The release ends exactly at the buffer's end.
  const Partial ps[] = {{1.0f, 1.0f, 60.0f}, {2.0f, 0.5f, 60.0f}, {3.0f, 0.25f, 60.0f}, {4.0f, 0.2f, 0.2f}};
  return partials(freq, ps, 4, dur + 0.08f, 0.008f, dur, 0.08f);
}

Mono bell(float freq, float decay, float ratio, float index) {
  // The buffer holds five decay times of the ring.
  float len = decay * 5.0f + 0.05f;
  Mono out(size_t(secs(len)), 0.0f);
  float pc = 0, pm = 0;
  for (size_t i = 0; i < out.size(); i++) {
    float t = float(i) / RATE;
    pm = wrapPhase(pm + freq * ratio / RATE);
    // The modulation index fades twice as fast as the ring, so the bell darkens as it dies.
    float idx = index * std::exp(-t / (decay * 0.5f));
    pc = wrapPhase(pc + freq / RATE);
    out[i] = std::sin(TWO_PI * pc + idx * std::sin(TWO_PI * pm)) * envAD(t, 0.001f, decay);
  }
  return out;
}

// ---------------------------------------------------------------------------------------------------
// Drums
// ---------------------------------------------------------------------------------------------------
Mono kick(float weight) {
  Mono out(size_t(secs(0.45f)), 0.0f);
  float ph = 0;
  for (size_t i = 0; i < out.size(); i++) {
    float t = float(i) / RATE;
    // The pitch falls from 158 Hz towards 48 Hz with a 35 ms time constant.
    float f = 48.0f + 110.0f * std::exp(-t / 0.035f);
    ph = wrapPhase(ph + f / RATE);
    // The body decays with a time constant of 0.12 + 0.08 x weight, which is 0.184 s for weight
    // 0.8. The 1800 Hz tone that dies within a few ms is the beater click.
    out[i] = softClip(oscSine(ph) * 1.6f) * std::exp(-t / (0.12f + 0.08f * weight)) +
             0.25f * std::exp(-t / 0.002f) * oscSine(wrapPhase(float(i) * 1800.0f / RATE));
  }
  fadeEdges(out, 0.0003f, 0.02f);
  return out;
}

Mono snare(Rng& rng) {
  Mono out(size_t(secs(0.3f)), 0.0f);
  Svf hp;
  hp.set(1800, 0.7f);
  for (size_t i = 0; i < out.size(); i++) {
    float t = float(i) / RATE;
    // A 185 Hz tone lasting about 40 ms for the shell, plus noise high-passed at 1800 Hz for the
    // wires, which lasts a little longer.
    out[i] = 0.5f * std::sin(TWO_PI * 185.0f * t) * std::exp(-t / 0.04f) + hp.high(rng.sym()) * 0.7f * std::exp(-t / 0.07f);
  }
  return out;
}

Mono rim() {
  Mono out(size_t(secs(0.08f)), 0.0f);
  for (size_t i = 0; i < out.size(); i++) {
    float t = float(i) / RATE;
    out[i] = (std::sin(TWO_PI * 820.0f * t) + 0.6f * std::sin(TWO_PI * 1690.0f * t)) * std::exp(-t / 0.012f);
  }
  return out;
}

Mono hat(bool open, Rng& rng) {
  float tau = open ? 0.18f : 0.028f;
  // The buffer is five decay times long: 0.9 s for the open hat, 0.14 s for the closed one.
  Mono out(size_t(secs(tau * 5)), 0.0f);
  Svf hp;
  hp.set(7500, 0.8f);
  // Square waves at awkward ratios give the metal; noise gives the sizzle.
  const float ratios[6] = {1.0f, 1.342f, 1.7f, 2.13f, 2.76f, 3.31f};
  float ph[6] = {};
  for (size_t i = 0; i < out.size(); i++) {
    float t = float(i) / RATE;
    float metal = 0;
    for (int k = 0; k < 6; k++) {
      ph[k] = wrapPhase(ph[k] + 410.0f * ratios[k] / RATE);
      // The six square waves sum to a value between -6 and 6 before scaling.
      metal += ph[k] < 0.5f ? 1.0f : -1.0f;
    }
    out[i] = hp.high(metal * 0.1f + rng.sym() * 0.6f) * std::exp(-t / tau);
  }
  return out;
}

Mono shaker(Rng& rng) {
  Mono out(size_t(secs(0.12f)), 0.0f);
  Svf bp;
  bp.set(6500, 1.2f);
  for (size_t i = 0; i < out.size(); i++) {
    float t = float(i) / RATE;
    out[i] = bp.band(rng.sym()) * envAD(t, 0.012f, 0.03f);
  }
  return out;
}

Mono clap(Rng& rng) {
  Mono out(size_t(secs(0.25f)), 0.0f);
  Svf bp;
  bp.set(1300, 1.4f);
  for (size_t i = 0; i < out.size(); i++) {
    float t = float(i) / RATE;
    // Several hands a few milliseconds apart, then the room.
    float e = 0;
    // Three short bursts start 9 ms apart.
    for (int k = 0; k < 3; k++) e += envAD(t - 0.009f * float(k), 0.0005f, 0.006f);
    e += 0.6f * envAD(t - 0.027f, 0.001f, 0.06f);
    out[i] = bp.band(rng.sym()) * e * 1.5f;
  }
  return out;
}

Mono clave() {
  Mono out(size_t(secs(0.12f)), 0.0f);
  for (size_t i = 0; i < out.size(); i++) {
    float t = float(i) / RATE;
    out[i] = std::sin(TWO_PI * 2450.0f * t) * envAD(t, 0.0005f, 0.022f);
  }
  return out;
}

Mono conga(float freq, Rng& rng) {
  Mono out(size_t(secs(0.45f)), 0.0f);
  float ph = 0;
  Svf bp;
  // The slap noise is band-passed two octaves above the drum's pitch and dies within about 8 ms.
  bp.set(freq * 4, 2);
  for (size_t i = 0; i < out.size(); i++) {
    float t = float(i) / RATE;
    // The pitch starts 35 % high and falls back within a few tens of ms; a 190 Hz conga starts at
    // 256.5 Hz.
    float f = freq * (1.0f + 0.35f * std::exp(-t / 0.012f));
    ph = wrapPhase(ph + f / RATE);
    out[i] = (oscSine(ph) + 0.25f * oscSine(wrapPhase(ph * 1.5f))) * envAD(t, 0.001f, 0.13f) +
             bp.band(rng.sym()) * std::exp(-t / 0.008f) * 0.8f;
  }
  return out;
}

Mono tom(float freq) {
  Mono out(size_t(secs(0.7f)), 0.0f);
  float ph = 0;
  for (size_t i = 0; i < out.size(); i++) {
    float t = float(i) / RATE;
    // A 60 % pitch bend at the start: a 110 Hz tom starts at 176 Hz.
    float f = freq * (1.0f + 0.6f * std::exp(-t / 0.04f));
    ph = wrapPhase(ph + f / RATE);
    out[i] = softClip(oscSine(ph) * 1.4f) * envAD(t, 0.001f, 0.2f);
  }
  return out;
}

Mono cymbal(float decay, Rng& rng) {
  // The buffer is four decay times long, and the metallic square waves are built on 530 Hz.
  Mono out(size_t(secs(decay * 4)), 0.0f);
  Svf hp;
  hp.set(5000, 0.6f);
  const float ratios[6] = {1.0f, 1.482f, 1.93f, 2.41f, 3.07f, 3.89f};
  float ph[6] = {};
  for (size_t i = 0; i < out.size(); i++) {
    float t = float(i) / RATE;
    float metal = 0;
    for (int k = 0; k < 6; k++) {
      ph[k] = wrapPhase(ph[k] + 530.0f * ratios[k] / RATE);
      metal += ph[k] < 0.5f ? 1.0f : -1.0f;
    }
    out[i] = hp.high(metal * 0.15f + rng.sym() * 0.7f) * envAD(t, 0.002f, decay);
  }
  return out;
}

}  // namespace snd
