// Palmora sound generator: the sound effects (see effects.h)
//
// [SECTION] Building blocks: tones, filtered noise, glass, metal, crackle, voices, splashes, booms
// [SECTION] Recipes: menus, match-three pieces and specials, obstacles, customers and zombies,
//           winning and losing, resort, time-management, the card-table set
// [SECTION] The table of files
//
// Every recipe starts at its attack (no lead-in silence): the game fires a sound on the frame the
// thing happens, and a late sound reads as lag. Levels are set afterwards by the encoder stage, so
// the gains here only balance the layers inside one sound.
#include "effects.h"

#include <algorithm>

#include "instruments.h"

namespace snd {

namespace {

// ---------------------------------------------------------------------------------------------------
// [SECTION] Building blocks
// ---------------------------------------------------------------------------------------------------
enum Wave { SINE, TRI, SAW, SQUARE };
// Selects which of the state-variable filter's low, band and high outputs noise() keeps. splash()
// uses LOWPASS for its body and HIGHPASS for the spray hiss.
enum Band { LOWPASS, BANDPASS, HIGHPASS };

// A tone gliding from f0 to f1 over its length, with an attack and an exponential decay.
Mono tone(float dur, float f0, float f1, Wave w, float attack, float tau, float cutoff = 0) {
  // The length comes from secs(), which rounds to whole samples, so 0.09 s gives 0.09 * 44100 =
  // 3969 samples.
  Mono out(size_t(secs(dur)), 0.0f);
  float ph = 0;
  Svf lp;
  // The filter is set up only when a cutoff is given. With the default 0 it is never run, and the
  // oscillator goes straight to the envelope.
  if (cutoff > 0) lp.set(cutoff, 0.7f);
  for (size_t i = 0; i < out.size(); i++) {
    float t = float(i) / RATE;
    // Pitch moves exponentially. For tone(0.09, 880, 1760), at t = 0.045 s x is 0.5 and f = 880 *
    // 2^0.5 ≈ 1244 Hz, halfway in musical terms. glide divides f1 by f0, so f0 must not be 0.
    float f = glide(f0, f1, t / dur);
    float dt = f / RATE;
    // Phase is summed from the per-sample step instead of taken as f * t, so a moving pitch stays
    // continuous and does not jump.
    ph = wrapPhase(ph + dt);
    // dt goes to the saw and the square so their band-limiting corrections follow the current
    // pitch; sine and triangle need only the phase.
    float v = w == SINE ? oscSine(ph) : w == TRI ? oscTri(ph) : w == SAW ? oscSaw(ph, dt) : oscSquare(ph, dt);
    if (cutoff > 0) v = lp.low(v);
    out[i] = v * envAD(t, attack, tau);
  }
  // A 5 ms fade at the end stops a tone whose decay is cut short by its length from ending in a
  // click. There is no fade-in, so the recipe still starts on its attack.
  fadeEdges(out, 0, 0.005f);
  return out;
}

// Noise through a filter whose centre slides from fc0 to fc1; the envelope rises over attack and
// falls with tau.
Mono noise(Rng& rng, float dur, Band band, float fc0, float fc1, float q, float attack, float tau) {
  Mono out(size_t(secs(dur)), 0.0f);
  Svf f;
  for (size_t i = 0; i < out.size(); i++) {
    float t = float(i) / RATE;
    // The filter is retuned every 16 samples (about 0.36 ms), which keeps the sweep smooth for a
    // sixteenth of the set-up cost. i = 0 passes the test, so the filter is set before the first
    // sample.
    if ((i & 15) == 0) f.set(glide(fc0, fc1, t / dur), q);
    float l, b, h;
    f.run(rng.sym(), l, b, h);
    float v = band == LOWPASS ? l : band == BANDPASS ? b : h;
    // envAD rises linearly over attack and then decays with tau. For example, tau 0.06 leaves e^-1
    // ≈ 0.37 of the level 60 ms after the attack.
    out[i] = v * envAD(t, attack, tau);
  }
  fadeEdges(out, 0, 0.005f);
  return out;
}

// An air movement: filtered noise that swells and fades (a swing, a page, a rocket passing).
Mono whoosh(Rng& rng, float dur, float fc0, float fc1, float q = 1.2f) {
  Mono out(size_t(secs(dur)), 0.0f);
  Svf f;
  for (size_t i = 0; i < out.size(); i++) {
    float t = float(i) / RATE, x = t / dur;
    if ((i & 15) == 0) f.set(glide(fc0, fc1, x), q);
    // Quick to speak, slow to fade: the ear should hear it the moment it is triggered.
    float env = std::sin(PI * std::pow(x, 0.45f));
    // band() runs the filter and keeps only its band output, so q decides how narrow and whistling
    // the air sounds.
    out[i] = f.band(rng.sym()) * env;
  }
  return out;
}

// Glass rings at inharmonic modes and loses its top quickly; a tiny pop of air starts it.
Mono glass(float freq, float tau, Rng& rng) {
  const float ratios[4] = {1.0f, 2.32f, 4.25f, 6.63f};
  const float levels[4] = {1.0f, 0.45f, 0.22f, 0.1f};
  // Five time constants leave e^-5 ≈ 0.7 % of the fundamental, about -43 dB. The extra 20 ms
  // covers the pop, and the higher modes have died sooner.
  Mono out(size_t(secs(tau * 5 + 0.02f)), 0.0f);
  Svf pop;
  pop.set(freq * 1.5f, 1.0f);
  for (size_t i = 0; i < out.size(); i++) {
    float t = float(i) / RATE;
    // The pitch flicks upwards in the first milliseconds: the "pop" of a bubble bursting.
    float bend = 1.0f - 0.12f * std::exp(-t / 0.006f);
    float v = 0;
    for (int k = 0; k < 4; k++) {
      float f = freq * ratios[k];
      // Modes above 0.45 * RATE (19845 Hz) are skipped to stay under the Nyquist limit. For
      // fxIce's 6000 Hz shards, only the 1.0 and 2.32 modes sound.
      if (f > RATE * 0.45f) continue;
      // Mode k decays with tau / (1 + 0.8k). With tau 0.12 the fourth mode (k = 3) has a time
      // constant of about 35 ms, so the glass loses its top first.
      v += std::sin(TWO_PI * f * bend * t) * levels[k] * std::exp(-t / (tau / (1.0f + 0.8f * float(k))));
    }
    // The 0.8 ms linear ramp (about 35 samples) removes the step a sine would otherwise start
    // with. The band-passed noise at 1.5 times the pitch, fading with a 4 ms constant, is the pop.
    out[i] = v * std::min(1.0f, t / 0.0008f) + pop.band(rng.sym()) * std::exp(-t / 0.004f) * 0.8f;
  }
  return out;
}

// A small metal object: a coin, a chain link, a bell of a register.
Mono metal(float freq, float tau, Rng& rng) {
  const float ratios[5] = {1.0f, 1.59f, 2.76f, 4.12f, 5.4f};
  const float levels[5] = {1.0f, 0.7f, 0.5f, 0.3f, 0.2f};
  Mono out(size_t(secs(tau * 5 + 0.01f)), 0.0f);
  float detune[5];
  // Each mode is detuned by up to ±0.4 %, drawn once per call. Two coins in one recipe therefore
  // differ slightly, and their partials beat a little.
  for (float& d : detune) d = 1.0f + rng.sym() * 0.004f;
  for (size_t i = 0; i < out.size(); i++) {
    float t = float(i) / RATE;
    float v = 0;
    for (int k = 0; k < 5; k++) {
      float f = freq * ratios[k] * detune[k];
      if (f > RATE * 0.45f) continue;
      // Modes fade with tau / (1 + 0.5k), more slowly than in glass, so metal keeps more of its
      // upper partials.
      v += std::sin(TWO_PI * f * t) * levels[k] * std::exp(-t / (tau / (1.0f + 0.5f * float(k))));
    }
    // Raw white noise fading with a 1.5 ms constant gives the strike, while the partials rise over
    // 0.5 ms.
    out[i] = v * std::min(1.0f, t / 0.0005f) + rng.sym() * std::exp(-t / 0.0015f) * 0.5f;
  }
  return out;
}

// A coin is the metal model with a fixed 120 ms decay, which makes its buffer 0.12 * 5 + 0.01 =
// 0.61 s long.
Mono coin(float freq, Rng& rng) { return metal(freq, 0.12f, rng); }

// Random clicks through a resonance: ice splitting, wood fibres, sand grains, a fuse.
Mono crackle(Rng& rng, float dur, float perSecond, float fc, float q, float tau) {
  Mono out(size_t(secs(dur)), 0.0f);
  Svf f;
  f.set(fc, q);
  // p is the chance of a click per sample, so perSecond is an average rate. At 60 per second p ≈
  // 0.00136, which gives about 18 clicks in 0.3 s.
  float p = perSecond / RATE;
  float click = 0;
  // uni() is drawn every sample, so a crackle uses up many draws. Recipes share one Rng, so
  // changing a layer's length or order shifts the random values of every later layer in that
  // recipe.
  for (size_t i = 0; i < out.size(); i++) {
    float t = float(i) / RATE;
    // A new click replaces whatever is left of the old one. Its size is 0.3..1 with a random sign,
    // so the resonance is not pushed only one way.
    if (rng.uni() < p) click = rng.range(0.3f, 1.0f) * (rng.uni() < 0.5f ? 1.0f : -1.0f);
    float v = f.band(click * 8.0f);
    // Multiplying by 0.6 each sample squeezes the click into a burst a few samples long (0.6^10 ≈
    // 0.006), which taps the resonance. The 8x input gain makes up for how little energy such a
    // short burst carries.
    click *= 0.6f;
    out[i] = v * std::exp(-t / tau);
  }
  return out;
}

// A throat: a buzzing source (saw plus breath) through three vowel resonances. rough adds the
// rattle of a growl (period doubling and a fast tremor), vowels slide from a to b.
struct Vowel {
  // The three resonance centres in Hz, lowest first.
  float f1, f2, f3;
};
// Formant sets that voice() slides between, used as the a and b ends of a vowel change.
const Vowel VOWEL_A = {760, 1150, 2600}, VOWEL_O = {500, 850, 2500}, VOWEL_U = {350, 700, 2400},
            VOWEL_E = {480, 1850, 2600}, VOWEL_I = {320, 2250, 3000}, VOWEL_AE = {660, 1700, 2500};
Mono voice(Rng& rng, float dur, float f0a, float f0b, Vowel a, Vowel b, float rough, float breath,
           float attack = 0.03f, float release = 0.12f) {
  Mono out(size_t(secs(dur)), 0.0f);
  Svf form[3];
  float ph = 0, jitter = 0;
  int cycle = 0;
  const float levels[3] = {1.0f, 0.7f, 0.3f};
  for (size_t i = 0; i < out.size(); i++) {
    float t = float(i) / RATE, x = t / dur;
    // A leaky random walk: each sample keeps 99.9 % of the old value and adds up to ±0.004. The
    // pitch wanders slowly instead of jittering from sample to sample.
    jitter = jitter * 0.999f + rng.sym() * 0.001f * 4;
    // Jitter scales the pitch by 8 % of its value, so a wander of 0.05 moves the pitch by 0.4 %.
    float f0 = glide(f0a, f0b, x) * (1.0f + jitter * 0.08f);
    float dt = f0 / RATE;
    float oldPh = ph;
    ph = wrapPhase(ph + dt);
    float src = oscSaw(ph, dt);
    // Every other cycle weaker: the rasping undertone of a rough voice.
    if (ph < oldPh) cycle++;
    // At rough 0.8, odd cycles lose 0.48 of their level and a 31 Hz tremor adds ±0.24. At rough
    // 1.0, odd cycles fall to 0.4 of the even ones before the tremor. At rough 0 the source is
    // left alone.
    if (rough > 0) src *= 1.0f - rough * 0.6f * float(cycle & 1) + rough * 0.3f * std::sin(TWO_PI * 31.0f * t);
    src += rng.sym() * breath;
    if ((i & 31) == 0) {
      // Centres move linearly from a to b, but the Q values come from vowel a alone (760 / 90 ≈
      // 8.4 for VOWEL_A) and stay fixed during the slide. i = 0 sets all three before the first
      // sample.
      form[0].set(lerp(a.f1, b.f1, x), a.f1 / 90.0f);
      form[1].set(lerp(a.f2, b.f2, x), a.f2 / 110.0f);
      form[2].set(lerp(a.f3, b.f3, x), a.f3 / 150.0f);
    }
    float v = 0;
    for (int k = 0; k < 3; k++) v += form[k].band(src) * levels[k];
    // Hold is what remains of dur after attack and release, clamped at 0. A 0.22 s caw with a 0.01
    // s attack and a 0.08 s release holds for 0.13 s.
    out[i] = v * envAHR(t, attack, std::max(0.0f, dur - attack - release), release);
  }
  return out;
}

// Water: a rush of noise with a spray of little droplets (rising sine chirps).
Mono splash(Rng& rng, float dur, float body, int droplets, float dropLow, float dropHigh) {
  // The body's low-pass falls from 2.5 times body to body over the sound, so the splash darkens as
  // it settles.
  Mono out = noise(rng, dur, LOWPASS, body * 2.5f, body, 0.7f, 0.004f, dur * 0.25f);
  Mono hiss = noise(rng, dur, HIGHPASS, 2500, 5000, 0.7f, 0.002f, dur * 0.15f);
  addAt(out, hiss, 0, 0.35f);
  // With droplets = 0 the loop does not run and dropLow and dropHigh are never read. fxChocOut and
  // killZombie use this to get the body alone.
  for (int d = 0; d < droplets; d++) {
    float f = rng.range(dropLow, dropHigh);
    // Each droplet is a 50 ms sine rising by a factor of 2.2, placed at a random point in the
    // first 70 % of the splash.
    addAt(out, tone(0.05f, f, f * 2.2f, SINE, 0.001f, 0.012f), rng.range(0.0f, dur * 0.7f), rng.range(0.25f, 0.6f));
  }
  return out;
}

// An explosion: the low punch, the roar of burning air, and debris falling back.
Mono boom(Rng& rng, float size) {
  // The layers are summed rather than placed one after another. Kick, roar, crack and rumble all
  // begin at 0; only the debris crackle waits 50 ms. size stretches the roar (0.85 s at 0.5, 1.3 s
  // at 1.0), the debris and the rumble.
  Mono out = kick(1.0f);
  scale(out, 1.3f);
  Mono roar = noise(rng, 0.4f + 0.9f * size, LOWPASS, 2500, 150, 0.6f, 0.002f, 0.1f + 0.3f * size);
  addAt(out, roar, 0, 1.4f);
  Mono crack = noise(rng, 0.08f, BANDPASS, 3500, 1500, 0.8f, 0.0005f, 0.012f);
  addAt(out, crack, 0, 1.2f);
  addAt(out, crackle(rng, 0.3f + 0.6f * size, 60, 1800, 2, 0.15f + 0.3f * size), 0.05f, 0.35f);
  // A sine sagging from 55 to 38 Hz, lasting 0.3 + size seconds, carries the low tail after the
  // kick.
  Mono rumble = tone(0.3f + size, 55, 38, SINE, 0.01f, 0.15f + 0.3f * size);
  addAt(out, rumble, 0, 0.8f);
  return out;
}

// Notes of an instrument in quick succession.
Mono arpeggio(Mono (*inst)(float, float), const float* notes, int count, float step, float dur) {
  Mono out;
  // Note k starts at step * k seconds and each note is rendered at dur. The instrument pointer
  // takes only frequency and duration, which is why bell needs the wrappers below.
  for (int k = 0; k < count; k++) addAt(out, inst(midiHz(notes[k]), dur), step * float(k));
  return out;
}
// Fixes bell's extra two arguments so it fits arpeggio's two-argument instrument pointer; softBell
// does the same with gentler values.
Mono bellNote(float freq, float dur) { return bell(freq, dur, 3.5f, 1.6f); }
Mono softBell(float freq, float dur) { return bell(freq, dur, 2.0f, 0.8f); }

// A twinkle of high bells at random pitches of a major chord: stars, magic, sparkle.
Mono sparkle(Rng& rng, float dur, int count, float lowNote, float highNote) {
  Mono out;
  // Semitone offsets from lowNote that the twinkle picks from.
  const int steps[5] = {0, 4, 7, 9, 12};
  for (int k = 0; k < count; k++) {
    // The octave is drawn from 0 up to int((highNote - lowNote) / 12). For 84..100 that is 0 or 1.
    float n = lowNote + float(steps[rng.irange(0, 4)]) + 12.0f * float(rng.irange(0, int((highNote - lowNote) / 12)));
    // The start is a random point in dur scaled by k / count, so grain 0 starts at 0 and later
    // grains tend to land later.
    addAt(out, bell(midiHz(n), rng.range(0.08f, 0.2f), 3.0f, 1.0f), rng.range(0, dur) * float(k) / float(count),
          rng.range(0.3f, 0.7f));
  }
  return out;
}

Mono paperTurn(Rng& rng, bool up) {
  // A sheet slides through the air and flutters, then flaps down.
  Mono out = whoosh(rng, 0.28f, up ? 900.0f : 3800.0f, up ? 3800.0f : 900.0f, 0.9f);
  for (size_t i = 0; i < out.size(); i++) {
    float t = float(i) / RATE;
    // Tremolo between 0.2 and 1.0. Because the rate term 38 + 20t grows, the flutter quickens as
    // the sheet falls.
    out[i] *= 0.6f + 0.4f * std::sin(TWO_PI * (38.0f + 20.0f * t) * t);
  }
  // A short low thud at 0.2 s, just before the 0.28 s whoosh ends, is the sheet landing.
  addAt(out, noise(rng, 0.06f, LOWPASS, 1800, 600, 0.7f, 0.001f, 0.012f), 0.2f, 0.6f);
  return out;
}

Mono woodKnock(float freq, Rng& rng) {
  // The body is a sine dropping 15 % onto freq with a 30 ms decay. Band-passed noise near 4 to 4.5
  // times freq (Q 4) gives the hollow ring, and the 3 ms high-pass tick gives the contact.
  Mono out = tone(0.15f, freq * 1.15f, freq, SINE, 0.0005f, 0.03f);
  addAt(out, noise(rng, 0.08f, BANDPASS, freq * 4.5f, freq * 4.0f, 4.0f, 0.0003f, 0.018f), 0, 1.2f);
  addAt(out, noise(rng, 0.02f, HIGHPASS, 3000, 3000, 0.7f, 0.0002f, 0.003f), 0, 0.6f);
  return out;
}

Mono hammerHit(Rng& rng, float pitch) {
  // The knock and the metal ring follow pitch. The 95 to 70 Hz thump stays fixed, so every hit has
  // the same weight.
  Mono out = woodKnock(170.0f * pitch, rng);
  addAt(out, metal(1250.0f * pitch, 0.05f, rng), 0, 0.35f);
  addAt(out, tone(0.1f, 95, 70, SINE, 0.001f, 0.04f), 0, 0.8f);
  return out;
}

Mono zombieGrowl(Rng& rng, float pitch, float dur) {
  // grit sits about an octave lower (42 against 85 Hz at pitch 1), fully rough and breathier, and
  // is mixed at half level under the main growl.
  Mono out = voice(rng, dur, 85.0f * pitch, 70.0f * pitch, VOWEL_O, VOWEL_U, 0.8f, 0.35f, 0.006f, 0.25f);
  Mono grit = voice(rng, dur, 42.0f * pitch, 38.0f * pitch, VOWEL_A, VOWEL_O, 1.0f, 0.6f, 0.02f, 0.25f);
  addAt(out, grit, 0, 0.5f);
  return out;
}

Mono scream(Rng& rng, float pitch, float dur, Vowel v) {
  Mono out = voice(rng, dur, 420.0f * pitch, 300.0f * pitch, VOWEL_A, v, 0.35f, 0.2f, 0.02f, 0.2f);
  // A wobble of panic in the voice.
  for (size_t i = 0; i < out.size(); i++) out[i] *= 0.8f + 0.2f * std::sin(TWO_PI * 7.0f * float(i) / RATE);
  return out;
}

Mono raven(Rng& rng, int caws, float pitch) {
  Mono out;
  for (int k = 0; k < caws; k++) {
    Mono caw = voice(rng, 0.22f, 620.0f * pitch, 480.0f * pitch, VOWEL_AE, VOWEL_A, 0.9f, 0.5f, 0.01f, 0.08f);
    // Caws are 0.3 s apart and each is 15 % quieter than the last, so a third caw plays at 0.7.
    addAt(out, caw, 0.3f * float(k), 1.0f - 0.15f * float(k));
  }
  addReverbMono(out, 0.25f, 0.35f, 0.4f);
  return out;
}

Mono pinCrash(Rng& rng, int pins) {
  Mono out;
  // Each pin is a wood knock at a random 300 to 700 Hz, scattered over the first 0.25 s, with a
  // random level.
  for (int k = 0; k < pins; k++) addAt(out, woodKnock(rng.range(300, 700), rng), rng.range(0.0f, 0.25f), rng.range(0.4f, 1.0f));
  addAt(out, crackle(rng, 0.3f, 60, 2500, 2, 0.1f), 0, 0.5f);
  return out;
}

Mono rollRumble(Rng& rng, float dur) {
  // With tau equal to dur, the level has only fallen to about e^-1 ≈ 0.37 at the end. The 5 ms
  // fade inside noise() closes it off.
  Mono out = noise(rng, dur, LOWPASS, 300, 500, 1.5f, 0.01f, dur);
  // A 9 Hz flutter between 0.4 and 1.0 gives the rolling wobble.
  for (size_t i = 0; i < out.size(); i++) out[i] *= 0.7f + 0.3f * std::sin(TWO_PI * 9.0f * float(i) / RATE);
  return out;
}

Mono gunshot(Rng& rng) {
  // A low-pass closing from 6000 to 300 Hz gives the blast its bright start and dull tail; the 1.6
  // gain sets it against the kick.
  Mono out = noise(rng, 0.5f, LOWPASS, 6000, 300, 0.6f, 0.0003f, 0.06f);
  scale(out, 1.6f);
  addAt(out, kick(0.6f), 0, 0.9f);
  addAt(out, noise(rng, 0.03f, HIGHPASS, 2000, 2000, 0.7f, 0.0002f, 0.004f), 0, 1.2f);
  // Reverb is added after every layer is in place, so the report and the tick share one room.
  addReverbMono(out, 0.35f, 0.35f, 0.4f);
  return out;
}

Mono chainRattle(Rng& rng, float dur, int links) {
  Mono out;
  for (int k = 0; k < links; k++) {
    // The first link sits at 0 so the rattle starts on its attack. Later links go at dur * u^1.6,
    // which crowds them toward the start: the median lands at 0.5^1.6 ≈ 0.33 of dur.
    float t = k == 0 ? 0.0f : dur * std::pow(rng.uni(), 1.6f);
    // The level falls linearly with time, to 40 % of the random draw at the very end.
    addAt(out, metal(rng.range(1800, 4200), rng.range(0.02f, 0.05f), rng), t, rng.range(0.3f, 0.9f) * (1.0f - 0.6f * t / dur));
  }
  return out;
}

Mono cashRegister(Rng& rng, float size) {
  Mono out = noise(rng, 0.05f, BANDPASS, 2500, 1500, 2, 0.0005f, 0.01f);  // the key
  addAt(out, chainRattle(rng, 0.12f, 6), 0.02f, 0.4f);                    // the drawer mechanism
  // size scales only the two bell lengths: 1.0 for fxCash and 0.8 for fxTmCash2.
  addAt(out, bell(2637.0f, 0.35f * size, 2.76f, 0.8f), 0.09f, 0.9f);       // ka-ching
  addAt(out, bell(3951.0f, 0.3f * size, 2.76f, 0.6f), 0.11f, 0.6f);
  // Three coins 50 ms apart, starting at 0.16 s just after the bells.
  for (int k = 0; k < 3; k++) addAt(out, coin(rng.range(2600, 3600), rng), 0.16f + 0.05f * float(k), 0.45f);
  return out;
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Recipes: menus and screens
// ---------------------------------------------------------------------------------------------------
Mono fxClick(Rng& rng) {
  // A 2.5 kHz noise tick, a high ping and a 190 Hz body, all starting at 0, make up one short
  // click.
  Mono out = noise(rng, 0.03f, HIGHPASS, 2500, 2500, 0.7f, 0.0002f, 0.002f);
  addAt(out, tone(0.05f, 2300, 2100, SINE, 0.0003f, 0.008f), 0, 0.7f);
  addAt(out, tone(0.05f, 190, 160, SINE, 0.0005f, 0.012f), 0, 0.6f);
  return out;
}
Mono fxTurnUp(Rng& rng) { return paperTurn(rng, true); }
Mono fxTurnDown(Rng& rng) { return paperTurn(rng, false); }
Mono fxSelect(Rng&) {
  const float n[2] = {79, 86};
  // Two marimba notes 90 ms apart.
  return arpeggio(marimba, n, 2, 0.09f, 0.3f);
}
Mono fxDiffiSelect(Rng& rng) {
  Mono out = marimba(midiHz(84), 0.3f);
  addAt(out, fxClick(rng), 0, 0.3f);
  return out;
}
Mono fxDiffiStart(Rng&) {
  const float n[4] = {72, 76, 79, 84};
  Mono out = arpeggio(marimba, n, 4, 0.075f, 0.3f);
  // The steel pan doubles the arpeggio's last note (84) at the same moment, 3 * 0.075 = 0.225 s.
  addAt(out, steelPan(midiHz(84), 0.4f), 0.225f, 0.5f);
  return out;
}
Mono fxPublisher(Rng& rng) {
  // The publisher's signature: a warm chord blooms and bells spell it out on top.
  Mono out;
  const float chord[4] = {60, 64, 67, 72};
  // The four pad notes all start at 0 and form the chord under the bells.
  for (float n : chord) addAt(out, pad(midiHz(n), 1.4f), 0, 0.35f);
  const float bells[5] = {72, 76, 79, 84, 88};
  for (int k = 0; k < 5; k++) addAt(out, bellNote(midiHz(bells[k]), 0.6f), 0.12f * float(k), 0.35f);
  addAt(out, sparkle(rng, 1.2f, 10, 84, 100), 0.5f, 0.3f);
  // Reverb comes last, so the pad, the bells and the sparkle share one space.
  addReverbMono(out, 0.5f, 0.35f, 0.3f);
  return out;
}
Mono fxLogo(Rng& rng) {
  Mono out;
  const float bells[3] = {84, 91, 100};
  // Three bells 60 ms apart, rising.
  for (int k = 0; k < 3; k++) addAt(out, bellNote(midiHz(bells[k]), 0.55f), 0.06f * float(k), 0.5f);
  addAt(out, whoosh(rng, 0.5f, 1500, 7000), 0, 0.4f);
  addReverbMono(out, 0.4f, 0.35f, 0.3f);
  return out;
}
Mono fxLoading(Rng& rng) {
  Mono out;
  const float chord[3] = {67, 72, 76};
  for (float n : chord) addAt(out, vibes(midiHz(n), 0.5f), 0, 0.4f);
  addAt(out, whoosh(rng, 0.6f, 600, 3000), 0, 0.5f);
  return out;
}
Mono fxNewStoryLine(Rng& rng) {
  Mono out = whoosh(rng, 0.12f, 1500, 3500);
  addAt(out, softBell(midiHz(81), 0.25f), 0.03f, 0.7f);
  return out;
}
Mono fxPointsAdd(Rng&) {
  // Square waves each gliding up an octave, low-passed at 3.5 and 4 kHz to soften their edges; the
  // second starts 70 ms in.
  Mono out = tone(0.09f, 880, 1760, SQUARE, 0.002f, 0.05f, 3500);
  addAt(out, tone(0.12f, 1320, 2640, SQUARE, 0.002f, 0.06f, 4000), 0.07f, 0.8f);
  return out;
}
Mono fxFailure(Rng&) {
  Mono out = tone(0.25f, 330, 311, SQUARE, 0.005f, 0.15f, 1200);
  // The second, lower tone starts at 0.2 s, overlapping the last 50 ms of the first.
  addAt(out, tone(0.45f, 262, 233, SQUARE, 0.005f, 0.2f, 1000), 0.2f);
  return out;
}
Mono fxMo(Rng&) {
  // A fast upward sine chirp, with a quieter chirp an octave higher 10 ms later.
  Mono out = tone(0.12f, 320, 720, SINE, 0.002f, 0.05f);
  addAt(out, tone(0.08f, 640, 1400, SINE, 0.001f, 0.03f), 0.01f, 0.3f);
  return out;
}
Mono fxPearlAdd(Rng& rng) {
  Mono out = glass(2093.0f, 0.25f, rng);
  // 4186 Hz is exactly twice the glass's 2093 Hz, so the bell rings an octave above it.
  addAt(out, softBell(4186.0f, 0.2f), 0.04f, 0.4f);
  return out;
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Recipes: match-three pieces, specials and power-ups
// ---------------------------------------------------------------------------------------------------
Mono fxMatch(Rng& rng) {
  // Two glass rings, the second 15 ms later and at half level.
  Mono out = glass(1568.0f, 0.12f, rng);
  addAt(out, glass(2349.0f, 0.08f, rng), 0.015f, 0.5f);
  return out;
}
// A cascade climbs the major scale: each further group of a chain rings one step higher.
Mono glassStep(Rng& rng, float note) {
  // Each step is the note itself, a shorter glass a fifth above (note + 7) and a steel pan an
  // octave below.
  Mono out = glass(midiHz(note), 0.18f, rng);
  addAt(out, glass(midiHz(note + 7), 0.1f, rng), 0.02f, 0.35f);
  addAt(out, steelPan(midiHz(note - 12), 0.2f), 0, 0.3f);
  return out;
}
// The chain steps use notes 84, 86, 88, 91, 93 and 96; only the last adds a sparkle.
Mono fxM3(Rng& rng) { return glassStep(rng, 84); }
Mono fxM4(Rng& rng) { return glassStep(rng, 86); }
Mono fxM5(Rng& rng) { return glassStep(rng, 88); }
Mono fxM6(Rng& rng) { return glassStep(rng, 91); }
Mono fxM7(Rng& rng) { return glassStep(rng, 93); }
Mono fxM8(Rng& rng) {
  Mono out = glassStep(rng, 96);
  addAt(out, sparkle(rng, 0.3f, 5, 96, 108), 0.05f, 0.4f);
  return out;
}
Mono fxMark1(Rng& rng) {
  Mono out = marimba(midiHz(88), 0.1f);
  // A 10 ms bright tick gives the marimba note a sharper edge; fxMark2 is the same a fourth
  // higher.
  addAt(out, noise(rng, 0.01f, HIGHPASS, 4000, 4000, 0.7f, 0.0002f, 0.0015f), 0, 0.4f);
  return out;
}
Mono fxMark2(Rng& rng) {
  Mono out = marimba(midiHz(93), 0.1f);
  addAt(out, noise(rng, 0.01f, HIGHPASS, 4000, 4000, 0.7f, 0.0002f, 0.0015f), 0, 0.4f);
  return out;
}
Mono fxHint(Rng&) {
  Mono out = softBell(midiHz(91), 0.3f);
  // The answering bell is 7 semitones up at 0.13 s.
  addAt(out, softBell(midiHz(98), 0.35f), 0.13f, 0.8f);
  return out;
}
Mono fxSelectPU(Rng& rng) {
  // A triangle sweeping from 500 to 1800 Hz, topped by a short sparkle at 80 ms.
  Mono out = tone(0.3f, 500, 1800, TRI, 0.01f, 0.12f);
  addAt(out, sparkle(rng, 0.25f, 4, 88, 100), 0.08f, 0.6f);
  return out;
}
Mono fxPuAdd(Rng& rng) {
  const float n[4] = {84, 88, 91, 96};
  // Four bells 45 ms apart, over a rising whoosh.
  Mono out = arpeggio(bellNote, n, 4, 0.045f, 0.3f);
  addAt(out, whoosh(rng, 0.35f, 2000, 8000), 0, 0.5f);
  return out;
}
Mono fxPuHit(Rng& rng) {
  Mono out = kick(0.3f);
  // Band-passed noise falling from 3000 to 1200 Hz over the kick gives the impact its crack.
  addAt(out, noise(rng, 0.15f, BANDPASS, 3000, 1200, 1, 0.0005f, 0.03f), 0, 0.6f);
  addAt(out, sparkle(rng, 0.2f, 4, 91, 103), 0.02f, 0.5f);
  return out;
}
Mono fxTakePU(Rng& rng) {
  Mono out = whoosh(rng, 0.25f, 700, 4000);
  addAt(out, bellNote(midiHz(91), 0.2f), 0.12f, 0.5f);
  return out;
}
Mono fxPuNo(Rng&) {
  Mono out = tone(0.14f, 165, 160, SQUARE, 0.004f, 0.1f, 900);
  // Two low buzzes, the second a step lower and starting at 0.15 s.
  addAt(out, tone(0.22f, 147, 139, SQUARE, 0.004f, 0.12f, 800), 0.15f);
  return out;
}
// Making a special piece: charge rising into a bell; each bigger piece charges higher and longer.
Mono bombBuild(Rng& rng, float size) {
  // Worked example for size 2: dur is 0.55 s, the saw rises 300 to 1900 Hz through a 4900 Hz
  // low-pass, the sine rises 440 to 3000 Hz, and three bells land at 0.44, 0.47 and 0.50 s.
  float dur = 0.25f + 0.15f * size;
  Mono out = tone(dur, 220.0f + 40.0f * size, 900.0f + 500.0f * size, SAW, 0.01f, dur, 2500.0f + 1200.0f * size);
  addAt(out, tone(dur, 440.0f, 1800.0f + 600.0f * size, SINE, 0.01f, dur), 0, 0.4f);
  const float chord[4] = {84, 88, 91, 96};
  // size + 1 bells, capped at 4 by the length of chord.
  for (int k = 0; k < std::min(4, int(size) + 1); k++) addAt(out, bellNote(midiHz(chord[k]), 0.35f), dur * 0.8f + 0.03f * float(k), 0.5f);
  // The sparkle is added only for sizes 2 and 3, at the end of the charge.
  if (size >= 2) addAt(out, sparkle(rng, 0.4f, 6, 91, 103), dur, 0.5f);
  return out;
}
// Sizes 0 to 3 make four specials of growing length, from 0.25 s up to 0.7 s.
Mono fxBombBuild(Rng& rng) { return bombBuild(rng, 0); }
Mono fxBombBuild2(Rng& rng) { return bombBuild(rng, 1); }
Mono fxBombBuild3(Rng& rng) { return bombBuild(rng, 2); }
Mono fxBombBuild4(Rng& rng) { return bombBuild(rng, 3); }
Mono fxBomb(Rng& rng) {
  // The thud first, the crack right on top of it.
  Mono out = boom(rng, 0.5f);
  // Dense crackle (400 per second) arriving 3 ms in lies right on the boom's start.
  addAt(out, crackle(rng, 0.25f, 400, 3200, 3, 0.06f), 0.003f, 0.6f);
  return out;
}
Mono fxSmallBomb(Rng& rng) {
  Mono out = kick(0.4f);
  addAt(out, noise(rng, 0.35f, LOWPASS, 3000, 300, 0.7f, 0.001f, 0.06f), 0, 1.0f);
  return out;
}
Mono fxExplosion(Rng& rng) { return boom(rng, 1.0f); }
Mono fxBombStart(Rng& rng) {
  // A match strikes and the fuse sizzles.
  Mono out = noise(rng, 0.08f, BANDPASS, 3000, 1500, 1.2f, 0.001f, 0.02f);
  // The fuse hiss starts 30 ms after the strike and rises over 20 ms.
  addAt(out, noise(rng, 0.5f, HIGHPASS, 4000, 6000, 0.8f, 0.02f, 0.3f), 0.03f, 0.4f);
  addAt(out, crackle(rng, 0.5f, 150, 3500, 3, 0.3f), 0.03f, 0.6f);
  return out;
}
Mono fxHammerStart(Rng& rng) {
  Mono out = whoosh(rng, 0.16f, 400, 1600);
  // The metal clank and the kick land at 0.14 s, as the 0.16 s swing ends.
  addAt(out, metal(700, 0.12f, rng), 0.14f, 0.7f);
  addAt(out, kick(0.2f), 0.14f, 0.6f);
  return out;
}
Mono fxLaserStart(Rng&) {
  // Charge, then the beam snaps out and falls away.
  Mono out = tone(0.12f, 400, 2000, SINE, 0.005f, 0.2f);
  Mono beam(size_t(secs(0.35f)));
  float pc = 0, pm = 0;
  for (size_t i = 0; i < beam.size(); i++) {
    float t = float(i) / RATE;
    float f = glide(2200, 300, t / 0.35f);
    // The modulator runs at 1.5 times the carrier and both follow the same glide, so the timbre
    // keeps its shape as the beam falls from 2200 to 300 Hz.
    pm = wrapPhase(pm + f * 1.5f / RATE);
    pc = wrapPhase(pc + f / RATE);
    // A modulation index of 2.5 radians gives the buzzy sidebands; envAD opens in 2 ms.
    beam[i] = std::sin(TWO_PI * pc + 2.5f * std::sin(TWO_PI * pm)) * envAD(t, 0.002f, 0.12f);
  }
  // The beam starts at 0.1 s, overlapping the last 20 ms of the 0.12 s charge.
  addAt(out, beam, 0.1f, 0.9f);
  return out;
}
Mono fxArrowStart(Rng& rng) {
  Mono out = whoosh(rng, 0.22f, 1500, 6000, 2.0f);
  addAt(out, tone(0.2f, 1200, 2400, SINE, 0.02f, 0.08f), 0, 0.2f);
  return out;
}
Mono fxRocketLaunch(Rng& rng) {
  Mono out = kick(0.3f);
  scale(out, 0.7f);
  Mono hiss(size_t(secs(0.9f)));
  Svf f;
  for (size_t i = 0; i < hiss.size(); i++) {
    float t = float(i) / RATE;
    if ((i & 15) == 0) f.set(glide(500, 3500, t / 0.9f), 1.1f);
    // 0.05 + 0.45 + 0.4 = 0.9 s, exactly the buffer. A random gain of 0.6..1.0 per sample roughens
    // the hiss.
    hiss[i] = f.band(rng.sym()) * envAHR(t, 0.05f, 0.45f, 0.4f) * (0.8f + 0.2f * rng.sym());
  }
  addAt(out, hiss, 0, 1.4f);
  // A low-passed rumble around 180 to 120 Hz carries the weight of the launch.
  addAt(out, noise(rng, 0.9f, LOWPASS, 180, 120, 0.7f, 0.05f, 0.3f), 0, 0.8f);
  return out;
}
Mono fxRocketExplosion(Rng& rng) {
  Mono out = boom(rng, 0.6f);
  addAt(out, sparkle(rng, 0.3f, 4, 91, 103), 0.05f, 0.25f);
  return out;
}
Mono fxColorSmasher(Rng& rng) {
  // A zap sweeping down through a ring-modulated shimmer.
  Mono out(size_t(secs(0.6f)));
  float pc = 0, pr = 0;
  for (size_t i = 0; i < out.size(); i++) {
    float t = float(i) / RATE;
    float f = glide(1800, 160, t / 0.6f);
    pc = wrapPhase(pc + f / RATE);
    pr = wrapPhase(pr + 570.0f / RATE);
    // 0.6 + 0.4 * sine swings the saw's level between 0.2 and 1.0 at 570 Hz, while the saw itself
    // falls from 1800 to 160 Hz.
    out[i] = oscSaw(pc, f / RATE) * (0.6f + 0.4f * oscSine(pr)) * envAD(t, 0.003f, 0.2f) * 0.7f;
  }
  Svf lp;
  lp.set(5000, 0.8f);
  // The low-pass runs as a separate pass over the finished buffer, so its state carries on
  // continuously across the whole zap.
  for (float& v : out) v = lp.low(v);
  addAt(out, sparkle(rng, 0.4f, 8, 88, 112), 0, 0.5f);
  return out;
}
Mono fxColorSmasherFlash(Rng& rng) {
  Mono out = whoosh(rng, 0.4f, 2000, 9000, 0.8f);
  const float n[4] = {96, 100, 103, 108};
  // Four bells 10 ms apart, nearly a single strike.
  for (int k = 0; k < 4; k++) addAt(out, bell(midiHz(n[k]), 0.3f, 1.41f, 1.5f), 0.01f * float(k), 0.4f);
  addAt(out, tone(0.4f, 3000, 1500, SINE, 0.001f, 0.1f), 0, 0.3f);
  return out;
}
Mono fxChangeMode(Rng& rng) {
  Mono out = whoosh(rng, 0.35f, 500, 3000);
  const float n[3] = {79, 84, 88};
  addAt(out, arpeggio(bellNote, n, 3, 0.06f, 0.3f), 0.12f, 0.5f);
  return out;
}
Mono fxAlarm(Rng&) {
  Mono out;
  for (int k = 0; k < 2; k++) {
    // Two cycles of a high note and a lower note, 0.16 s each. Tau 0.4 barely decays within 0.14
    // s, so each note stays almost flat until the 5 ms fade.
    addAt(out, tone(0.14f, 988, 988, SQUARE, 0.004f, 0.4f, 3000), 0.32f * float(k), 0.6f);
    addAt(out, tone(0.14f, 740, 740, SQUARE, 0.004f, 0.4f, 3000), 0.32f * float(k) + 0.16f, 0.6f);
  }
  return out;
}
Mono fxBubble(Rng& rng) {
  Mono out;
  for (int k = 0; k < 3; k++) {
    float f = rng.range(380, 650);
    // Three chirps 45 ms apart, each rising by 2.6x, at levels 1.0, 0.8 and 0.6.
    addAt(out, tone(0.06f, f, f * 2.6f, SINE, 0.001f, 0.02f), 0.045f * float(k), 1.0f - 0.2f * float(k));
  }
  return out;
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Recipes: obstacles
// ---------------------------------------------------------------------------------------------------
Mono fxIce(Rng& rng) {
  // A sharp split, then shards tinkling down.
  Mono out = noise(rng, 0.08f, HIGHPASS, 2500, 4000, 0.8f, 0.0003f, 0.015f);
  addAt(out, crackle(rng, 0.15f, 900, 4500, 2, 0.05f), 0, 0.7f);
  // The product of two uniforms crowds the shards toward the split: the average offset is 0.02 +
  // 0.3 * 0.25 = 0.095 s.
  for (int k = 0; k < 7; k++) addAt(out, glass(rng.range(2500, 6000), 0.05f, rng), 0.02f + 0.3f * rng.uni() * rng.uni(), rng.range(0.2f, 0.5f));
  return out;
}
Mono fxWood(Rng& rng) {
  // Fibres give (crackle), then the plank cracks and knocks.
  Mono out = crackle(rng, 0.1f, 700, 1500, 3, 0.04f);
  // The knock and the crack land at 40 ms, after the fibre crackle has started.
  addAt(out, woodKnock(190, rng), 0.04f, 1.0f);
  addAt(out, noise(rng, 0.07f, BANDPASS, 2200, 1200, 1.5f, 0.0003f, 0.012f), 0.04f, 1.0f);
  addAt(out, crackle(rng, 0.2f, 120, 2500, 2, 0.08f), 0.06f, 0.4f);
  return out;
}
Mono fxStone(Rng& rng) {
  Mono out = tone(0.2f, 140, 90, SINE, 0.0005f, 0.05f);
  addAt(out, noise(rng, 0.12f, BANDPASS, 1800, 900, 1.0f, 0.0003f, 0.025f), 0, 1.2f);
  addAt(out, crackle(rng, 0.25f, 200, 2200, 2, 0.07f), 0.01f, 0.5f);
  return out;
}
Mono fxMoss(Rng& rng) {
  Mono out = noise(rng, 0.35f, LOWPASS, 1400, 500, 1.2f, 0.02f, 0.1f);
  // A 17 Hz wobble between 0.3 and 1.0 makes the noise squelch.
  for (size_t i = 0; i < out.size(); i++) out[i] *= 0.65f + 0.35f * std::sin(TWO_PI * 17.0f * float(i) / RATE);
  addAt(out, crackle(rng, 0.3f, 60, 900, 4, 0.1f), 0, 0.5f);  // wet little smacks
  return out;
}
Mono fxSand(Rng& rng) {
  // Grains: many tiny clicks through a bright band over a soft scrape.
  Mono out = noise(rng, 0.35f, BANDPASS, 3000, 2200, 0.9f, 0.02f, 0.12f);
  // Dense crackle (1500 per second) over the scrape supplies the grains.
  addAt(out, crackle(rng, 0.35f, 1500, 4500, 1.5f, 0.12f), 0, 0.4f);
  return out;
}
// A 0.45 s splash with a 700 Hz body and 7 droplets between 500 and 1400 Hz.
Mono fxWaterOut(Rng& rng) { return splash(rng, 0.45f, 700, 7, 500, 1400); }
Mono fxWaterAppear(Rng&) {
  Mono out = tone(0.12f, 420, 1300, SINE, 0.002f, 0.04f);
  addAt(out, tone(0.08f, 700, 1900, SINE, 0.001f, 0.02f), 0.08f, 0.5f);
  return out;
}
Mono fxChocOut(Rng& rng) {
  // Thick: lower body, fewer and slower gloops than water.
  Mono out = splash(rng, 0.45f, 380, 0, 0, 0);
  // Four low gloops rising from about 140..220 Hz to 380..520 Hz, scattered over the first 0.25 s.
  for (int k = 0; k < 4; k++) addAt(out, tone(0.1f, rng.range(140, 220), rng.range(380, 520), SINE, 0.003f, 0.035f), rng.range(0.0f, 0.25f), 0.7f);
  return out;
}
Mono fxChocAppear(Rng& rng) {
  Mono out = tone(0.16f, 150, 320, SINE, 0.004f, 0.05f);
  addAt(out, tone(0.14f, 190, 420, SINE, 0.004f, 0.04f), 0.09f, 0.7f);
  addAt(out, noise(rng, 0.2f, LOWPASS, 600, 300, 1.0f, 0.01f, 0.06f), 0, 0.5f);
  return out;
}
Mono fxChain(Rng& rng) { return chainRattle(rng, 0.4f, 14); }
Mono fxSide(Rng& rng) {
  // A board lets go: knock, then a short creak.
  Mono out = woodKnock(240, rng);
  Mono creak(size_t(secs(0.25f)));
  Svf bp;
  bp.set(900, 3);
  float ph = 0;
  for (size_t i = 0; i < creak.size(); i++) {
    float t = float(i) / RATE;
    // The pitch wobbles 60 ± 25 Hz at 3 Hz, and the 900 Hz band-pass picks out its harmonics as a
    // creak.
    float f = 60.0f + 25.0f * std::sin(TWO_PI * 3.0f * t);
    ph = wrapPhase(ph + f / RATE);
    // 0.02 + 0.12 + 0.1 = 0.24 s, which fits inside the 0.25 s buffer.
    creak[i] = bp.band(oscSaw(ph, f / RATE)) * envAHR(t, 0.02f, 0.12f, 0.1f);
  }
  // The creak starts 50 ms after the knock.
  addAt(out, creak, 0.05f, 0.8f);
  return out;
}
Mono fxSideFail(Rng& rng) {
  // A low sine thud with a short dull noise, 120 ms at most: a soft bump with no ring.
  Mono out = tone(0.12f, 150, 120, SINE, 0.0005f, 0.035f);
  addAt(out, noise(rng, 0.06f, LOWPASS, 800, 400, 0.8f, 0.0005f, 0.015f), 0, 0.8f);
  return out;
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Recipes: customers and zombies
// ---------------------------------------------------------------------------------------------------
Mono fxCustomer(Rng&) {
  const float n[3] = {84, 88, 91};
  // Three vibes notes 80 ms apart, then a bell two octaves above the root at 0.24 s.
  Mono out = arpeggio(vibes, n, 3, 0.08f, 0.25f);
  addAt(out, bellNote(midiHz(96), 0.5f), 0.24f, 0.35f);
  return out;
}
Mono fxZombieGrowl1(Rng& rng) { return zombieGrowl(rng, 1.0f, 0.8f); }
// Lower pitch (0.85) and longer (0.95 s) than the first growl.
Mono fxZombieGrowl2(Rng& rng) { return zombieGrowl(rng, 0.85f, 0.95f); }
// The five screams vary pitch (0.85 to 1.35 times 420 Hz), length and the vowel they slide toward.
Mono fxScream1(Rng& rng) { return scream(rng, 1.0f, 0.7f, VOWEL_A); }
Mono fxScream2(Rng& rng) { return scream(rng, 1.2f, 0.6f, VOWEL_E); }
Mono fxScream3(Rng& rng) { return scream(rng, 0.85f, 0.8f, VOWEL_O); }
Mono fxScream4(Rng& rng) { return scream(rng, 1.35f, 0.5f, VOWEL_AE); }
Mono fxScream5(Rng& rng) { return scream(rng, 0.95f, 0.9f, VOWEL_U); }

// ---------------------------------------------------------------------------------------------------
// [SECTION] Recipes: winning, losing, stars, trophies, coins
// ---------------------------------------------------------------------------------------------------
Mono fxWin(Rng& rng) {
  // Triplet pickup into a held major chord, with timpani and a cymbal.
  Mono out;
  const float pickup[4] = {67, 72, 76, 79};
  // The loop plays only the first three pickup notes, 0.12 s apart.
  for (int k = 0; k < 3; k++) addAt(out, brass(midiHz(pickup[k]), 0.11f), 0.12f * float(k), 0.7f);
  // The fourth pickup note, 79, is played separately at 0.36 s and held longer.
  addAt(out, brass(midiHz(79), 0.2f), 0.36f, 0.7f);
  const float chord[4] = {72, 76, 79, 84};
  // The held chord, tom, cymbal and sparkle all gather around 0.6 s.
  for (float n : chord) addAt(out, brass(midiHz(n), 1.2f), 0.6f, 0.45f);
  addAt(out, tom(98), 0.6f, 0.8f);
  addAt(out, cymbal(0.5f, rng), 0.6f, 0.25f);
  addAt(out, sparkle(rng, 0.8f, 10, 96, 108), 0.7f, 0.2f);
  addReverbMono(out, 0.3f, 0.35f, 0.4f);
  return out;
}
Mono fxLose(Rng&) {
  // Four falling steps, the last one sagging.
  Mono out;
  const float n[4] = {67, 66, 65, 64};
  // Three steps 0.36 s apart.
  for (int k = 0; k < 3; k++) addAt(out, brass(midiHz(n[k]), 0.3f), 0.36f * float(k), 0.7f);
  Mono last = brass(midiHz(n[3]), 1.0f);
  // A 5.5 Hz wobble scales the last note between 0.75 and 1.25.
  for (size_t i = 0; i < last.size(); i++) last[i] *= 1.0f - 0.25f * std::sin(TWO_PI * 5.5f * float(i) / RATE);
  // 1.08 s is 3 * 0.36, so the last note keeps the rhythm.
  addAt(out, last, 1.08f, 0.7f);
  // A low triangle falling a whole tone sits under the last note.
  addAt(out, tone(1.2f, midiHz(40), midiHz(38), TRI, 0.02f, 0.5f), 1.08f, 0.5f);
  addReverbMono(out, 0.25f, 0.35f, 0.4f);
  return out;
}
Mono fxWinPoints(Rng&) {
  const float n[6] = {84, 86, 88, 91, 93, 96};
  Mono out;
  // Six 60 ms notes, 50 ms apart, so each slightly overlaps the next.
  for (int k = 0; k < 6; k++) addAt(out, tone(0.06f, midiHz(n[k]), midiHz(n[k]), SQUARE, 0.002f, 0.03f, 5000), 0.05f * float(k), 0.6f);
  return out;
}
Mono winStar(Rng& rng, float note) {
  Mono out = whoosh(rng, 0.25f, 1500, 6000);
  // The bell lands at 0.15 s, with a fifth above at 0.17 s and a sparkle one to two octaves up at
  // 0.18 s.
  addAt(out, bellNote(midiHz(note), 0.5f), 0.15f, 0.8f);
  addAt(out, bellNote(midiHz(note + 7), 0.4f), 0.17f, 0.4f);
  addAt(out, sparkle(rng, 0.4f, 6, note + 12, note + 24), 0.18f, 0.3f);
  return out;
}
// The three stars climb: notes 79, 84 and 88.
Mono fxWinStar1(Rng& rng) { return winStar(rng, 79); }
Mono fxWinStar2(Rng& rng) { return winStar(rng, 84); }
Mono fxWinStar3(Rng& rng) { return winStar(rng, 88); }
Mono fxWinStrike(Rng& rng) {
  Mono out;
  const float chord[4] = {72, 76, 79, 84};
  for (float n : chord) addAt(out, brass(midiHz(n), 0.5f), 0, 0.45f);
  addAt(out, cymbal(0.6f, rng), 0, 0.35f);
  addAt(out, tom(110), 0, 0.7f);
  addAt(out, sparkle(rng, 0.6f, 10, 91, 115), 0.05f, 0.3f);
  return out;
}
Mono fxWinTrophy(Rng& rng) {
  const float n[4] = {84, 88, 91, 96};
  Mono out = arpeggio(bellNote, n, 4, 0.07f, 0.4f);
  const float chord[3] = {84, 88, 91};
  for (float c : chord) addAt(out, vibes(midiHz(c), 0.6f), 0.3f, 0.4f);
  addAt(out, sparkle(rng, 0.5f, 8, 96, 108), 0.3f, 0.3f);
  return out;
}
Mono fxPoints1(Rng& rng) { return coin(2900, rng); }
Mono fxPoints2(Rng& rng) {
  Mono out;
  // Five coins 40 ms apart with up to 15 ms of jitter, each 10 % quieter than the one before.
  for (int k = 0; k < 5; k++) addAt(out, coin(rng.range(2300, 3600), rng), 0.04f * float(k) + rng.range(0, 0.015f), 1.0f - 0.1f * float(k));
  addAt(out, sparkle(rng, 0.25f, 3, 96, 108), 0.05f, 0.3f);
  return out;
}
Mono fxStarDisappear(Rng& rng) {
  Mono out = noise(rng, 0.3f, LOWPASS, 3000, 400, 0.8f, 0.01f, 0.08f);
  // A sine falling an octave, from note 91 to 79, over the dull noise.
  addAt(out, tone(0.3f, midiHz(91), midiHz(79), SINE, 0.002f, 0.08f), 0, 0.5f);
  return out;
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Recipes: resort and map
// ---------------------------------------------------------------------------------------------------
Mono fxMapLock(Rng& rng) {
  Mono out = metal(420, 0.05f, rng);
  // Two clanks 90 ms apart, the second slightly lower.
  addAt(out, metal(380, 0.05f, rng), 0.09f, 0.9f);
  addAt(out, tone(0.12f, 110, 90, SINE, 0.001f, 0.04f), 0, 0.6f);
  return out;
}
Mono fxAllBuildings(Rng& rng) {
  // fxWin draws from the same Rng first, so the extra bursts get the draws that follow its own.
  Mono out = fxWin(rng);
  for (int k = 0; k < 4; k++) {
    // Bursts every 0.35 s from about 0.9 s, each shifted by up to 0.1 s.
    float t = 0.9f + 0.35f * float(k) + rng.range(0, 0.1f);
    addAt(out, kick(0.1f), t, 0.3f);
    addAt(out, crackle(rng, 0.6f, 300, rng.range(3000, 6000), 2, 0.2f), t + 0.05f, 0.35f);
  }
  return out;
}
Mono fxLevelSelection(Rng& rng) {
  Mono out = whoosh(rng, 0.2f, 800, 3000);
  const float n[2] = {79, 84};
  addAt(out, arpeggio(marimba, n, 2, 0.08f, 0.3f), 0, 1.0f);
  return out;
}
Mono fxLevelUnlock(Rng& rng) {
  Mono out = metal(1500, 0.02f, rng);
  addAt(out, metal(1100, 0.03f, rng), 0.06f, 0.9f);
  const float n[3] = {79, 84, 88};
  addAt(out, arpeggio(bellNote, n, 3, 0.07f, 0.4f), 0.12f, 0.5f);
  return out;
}
Mono fxCash(Rng& rng) { return cashRegister(rng, 1.0f); }
Mono fxBuild(Rng& rng) {
  Mono out;
  const float pitch[4] = {1.0f, 1.06f, 0.96f, 1.1f};
  // Four hammer hits 0.17 s apart. The first gets no jitter so the sound starts on its attack.
  // Each later hit is 8 % quieter.
  for (int k = 0; k < 4; k++) addAt(out, hammerHit(rng, pitch[k]), 0.17f * float(k) + (k ? rng.range(0, 0.02f) : 0.0f), 1.0f - 0.08f * float(k));
  return out;
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Recipes: time-management
// ---------------------------------------------------------------------------------------------------
Mono fxTmFire(Rng& rng) {
  Mono out = kick(0.6f);
  // A falling whoosh from 2000 to 500 Hz over the kick.
  addAt(out, whoosh(rng, 0.3f, 2000, 500), 0, 0.8f);
  return out;
}
Mono fxTmDelete(Rng& rng) {
  // Crackle under a falling whoosh, both starting at 0.
  Mono out = crackle(rng, 0.22f, 500, 1600, 2, 0.1f);
  addAt(out, whoosh(rng, 0.25f, 3000, 600), 0, 0.7f);
  return out;
}
Mono fxTmSelect(Rng& rng) {
  Mono out = fxClick(rng);
  // A rising chirp from 600 to 1200 Hz, 5 ms after the click.
  addAt(out, tone(0.08f, 600, 1200, SINE, 0.001f, 0.025f), 0.005f, 0.7f);
  return out;
}
Mono killZombie(Rng& rng) {
  // The splash body with no droplets, then a low voice sliding from 110 down to 60 Hz from 30 ms.
  Mono out = splash(rng, 0.3f, 350, 0, 0, 0);
  addAt(out, voice(rng, 0.5f, 110, 60, VOWEL_O, VOWEL_U, 0.9f, 0.3f, 0.02f, 0.2f), 0.03f, 0.8f);
  return out;
}
Mono fxTmAttack(Rng& rng) {
  // A short, slightly higher growl, with a kick and a wood knock landing on it.
  Mono out = zombieGrowl(rng, 1.1f, 0.5f);
  addAt(out, kick(0.4f), 0, 0.8f);
  addAt(out, woodKnock(150, rng), 0.01f, 0.6f);
  return out;
}
Mono fxTmFailure(Rng&) {
  Mono out;
  // Two identical low buzzes 0.26 s apart.
  for (int k = 0; k < 2; k++) addAt(out, tone(0.22f, 150, 140, SQUARE, 0.005f, 0.5f, 900), 0.26f * float(k), 1.0f);
  return out;
}
// The zombie calls are a single voice each, with short attacks and long releases.
Mono fxTmZombie1(Rng& rng) { return voice(rng, 0.9f, 95, 80, VOWEL_U, VOWEL_A, 0.6f, 0.3f, 0.006f, 0.3f); }
Mono fxTmZombie2(Rng& rng) { return voice(rng, 1.0f, 80, 90, VOWEL_O, VOWEL_E, 0.7f, 0.35f, 0.006f, 0.35f); }
Mono fxTmCash2(Rng& rng) { return cashRegister(rng, 0.8f); }

// ---------------------------------------------------------------------------------------------------
// [SECTION] Recipes: the card-table set (loaded with the rest, kept small)
// ---------------------------------------------------------------------------------------------------
Mono cardSwish(Rng& rng, float dur) {
  // A narrow whoosh between 2500 and 4500 Hz, with a short tick at 80 % of its length where the
  // card lands.
  Mono out = whoosh(rng, dur, 2500, 4500, 1.0f);
  addAt(out, noise(rng, 0.02f, BANDPASS, 3000, 3000, 1.0f, 0.0005f, 0.004f), dur * 0.8f, 0.5f);
  return out;
}
Mono fxCardTakeout(Rng& rng) { return cardSwish(rng, 0.16f); }
Mono fxCardStable(Rng& rng) {
  Mono out = noise(rng, 0.04f, BANDPASS, 2200, 1800, 1.2f, 0.0003f, 0.006f);
  addAt(out, tone(0.05f, 220, 160, SINE, 0.0005f, 0.01f), 0, 0.5f);
  return out;
}
Mono fxCardColumn(Rng& rng) { return noise(rng, 0.08f, LOWPASS, 3500, 1200, 0.8f, 0.0003f, 0.018f); }
Mono fxExtraCardSelection(Rng& rng) {
  Mono out;
  // Five quick swishes 50 ms apart.
  for (int k = 0; k < 5; k++) addAt(out, cardSwish(rng, 0.07f), 0.05f * float(k), 0.8f);
  return out;
}
Mono fxTurnAllUp(Rng& rng) {
  Mono out;
  // Ten swishes 40 ms apart, one for each card turned.
  for (int k = 0; k < 10; k++) addAt(out, cardSwish(rng, 0.06f), 0.04f * float(k), 0.7f);
  return out;
}
Mono wildcard(Rng& rng, int level) {
  Mono out = whoosh(rng, 0.3f + 0.1f * float(level), 1000, 6000);
  const float n[4] = {84, 88, 91, 96};
  // level + 1 bells, and the whoosh grows by 0.1 s per level. n holds four notes, so levels 1 to 3
  // use two to four of them.
  for (int k = 0; k < level + 1; k++) addAt(out, bellNote(midiHz(n[k]), 0.3f), 0.06f * float(k), 0.5f);
  return out;
}
Mono fxWildcard1(Rng& rng) { return wildcard(rng, 1); }
Mono fxWildcard2(Rng& rng) { return wildcard(rng, 2); }
Mono fxWildcard3(Rng& rng) { return wildcard(rng, 3); }
Mono fxMachete(Rng& rng) {
  Mono out = whoosh(rng, 0.18f, 1200, 5000, 2.0f);
  addAt(out, woodKnock(260, rng), 0.16f, 0.9f);
  addAt(out, noise(rng, 0.06f, BANDPASS, 2500, 1500, 1.5f, 0.0003f, 0.012f), 0.16f, 0.7f);
  return out;
}
Mono fxJungle(Rng& rng) {
  // A few birds answering each other, and a hoot further off.
  Mono out;
  for (int b = 0; b < 5; b++) {
    // The first bird starts at 0 and the others at random within the first second.
    float f = rng.range(2200, 3800), t0 = b == 0 ? 0.0f : rng.range(0, 1.0f);
    // Each bird repeats one pitch three times, 90 ms apart; each chirp's upward slide is drawn
    // anew.
    for (int k = 0; k < 3; k++) addAt(out, tone(0.07f, f, f * rng.range(1.2f, 1.6f), SINE, 0.005f, 0.025f), t0 + 0.09f * float(k), 0.5f);
  }
  // Two soft low tones at 0.4 and 0.75 s, the second falling further.
  addAt(out, tone(0.35f, 420, 380, SINE, 0.05f, 0.12f), 0.4f, 0.4f);
  addAt(out, tone(0.35f, 420, 360, SINE, 0.05f, 0.12f), 0.75f, 0.35f);
  // A wetter, darker reverb than most recipes, to spread the birds out.
  addReverbMono(out, 0.4f, 0.35f, 0.5f);
  return out;
}
Mono fxSlap(Rng& rng) {
  Mono out = noise(rng, 0.06f, BANDPASS, 1800, 1200, 0.9f, 0.0002f, 0.01f);
  addAt(out, tone(0.06f, 200, 150, SINE, 0.0005f, 0.015f), 0, 0.5f);
  return out;
}
Mono fxClearedColumn(Rng& rng) {
  Mono out = whoosh(rng, 0.3f, 800, 4000);
  addAt(out, bellNote(midiHz(88), 0.35f), 0.15f, 0.6f);
  addAt(out, bellNote(midiHz(95), 0.35f), 0.2f, 0.4f);
  return out;
}
Mono fxLongDrive(Rng& rng) {
  Mono out = whoosh(rng, 0.25f, 600, 2500, 1.5f);
  addAt(out, metal(2100, 0.08f, rng), 0.22f, 0.8f);
  // A faint high tone falling slowly from 0.25 s, long after the hit.
  addAt(out, tone(0.8f, 1800, 1200, SINE, 0.1f, 0.3f), 0.25f, 0.15f);  // the ball whistling away
  return out;
}
Mono fxRaven1(Rng& rng) { return raven(rng, 1, 1.0f); }
Mono fxRaven2(Rng& rng) { return raven(rng, 2, 0.92f); }
Mono fxRaven3(Rng& rng) { return raven(rng, 3, 1.08f); }
Mono fxSolChain(Rng& rng) { return chainRattle(rng, 0.6f, 20); }
Mono fxCannon(Rng& rng) {
  // A larger boom with reverb on top.
  Mono out = boom(rng, 0.8f);
  addReverbMono(out, 0.3f, 0.35f, 0.5f);
  return out;
}
Mono fxJoker(Rng&) {
  // A spring: a wobbling tone that jumps up and settles.
  Mono out(size_t(secs(0.6f)));
  float ph = 0;
  for (size_t i = 0; i < out.size(); i++) {
    float t = float(i) / RATE;
    // A ±150 Hz wobble at 14 Hz fading with a 0.25 s constant, over a base that rises 250 Hz per
    // second. At 0.6 s the base is 450 Hz and the wobble about ±14 Hz.
    float f = 300.0f + 150.0f * std::sin(TWO_PI * 14.0f * t) * std::exp(-t / 0.25f) + 250.0f * t;
    ph = wrapPhase(ph + f / RATE);
    out[i] = oscTri(ph) * envAD(t, 0.003f, 0.22f);
  }
  return out;
}
Mono fxShotgun1(Rng& rng) { return gunshot(rng); }
Mono fxShotgun2(Rng& rng) {
  Mono out = gunshot(rng);
  // The pump clacks start at 0.45 s, after the shot.
  addAt(out, noise(rng, 0.05f, BANDPASS, 2000, 1500, 2, 0.0005f, 0.01f), 0.45f, 0.5f);  // pump back
  addAt(out, noise(rng, 0.05f, BANDPASS, 1600, 1200, 2, 0.0005f, 0.01f), 0.58f, 0.6f);  // and forward
  return out;
}
Mono fxKilledZombie(Rng& rng) { return killZombie(rng); }
Mono bowling(Rng& rng, int pins) {
  Mono out = tone(0.2f, 90, 70, SINE, 0.001f, 0.05f);  // the ball lands on the lane
  addAt(out, rollRumble(rng, 0.5f), 0, 0.8f);
  // The pins are hit at 0.45 s, while the 0.5 s roll is still sounding.
  addAt(out, pinCrash(rng, pins), 0.45f, 1.0f);
  return out;
}
Mono fxBowling1(Rng& rng) { return bowling(rng, 3); }
Mono fxBowling2(Rng& rng) { return bowling(rng, 6); }
Mono fxBowling3(Rng& rng) { return bowling(rng, 10); }
Mono fxBaseball(Rng& rng) {
  Mono out = noise(rng, 0.05f, BANDPASS, 2800, 2000, 1.5f, 0.0002f, 0.008f);
  addAt(out, woodKnock(420, rng), 0, 0.9f);
  addAt(out, whoosh(rng, 0.4f, 3000, 1200), 0.03f, 0.3f);
  return out;
}
Mono fxMaxBonus(Rng& rng) {
  const float n[8] = {72, 76, 79, 84, 88, 91, 96, 100};
  // Eight bells 45 ms apart, so the last starts at 0.315 s.
  Mono out = arpeggio(bellNote, n, 8, 0.045f, 0.3f);
  addAt(out, sparkle(rng, 0.4f, 6, 96, 108), 0.3f, 0.3f);
  return out;
}
Mono fxCardBarStar(Rng& rng) {
  Mono out = sparkle(rng, 0.2f, 4, 91, 103);
  addAt(out, softBell(midiHz(96), 0.3f), 0, 0.6f);
  return out;
}
Mono fxUndoNoise(Rng& rng) {
  // A whoosh played backwards: it grows and stops short.
  Mono out = noise(rng, 0.35f, BANDPASS, 800, 3500, 1.0f, 0.001f, 1.0f);
  for (size_t i = 0; i < out.size(); i++) {
    float x = float(i) / float(out.size());
    // Dividing by exp(-0.35x) cancels that decay, leaving a net level of 0.3 + 0.7x²: from 0.3 at
    // the start to 1.0 at the end.
    out[i] *= (0.3f + 0.7f * x * x) / std::exp(-x * 0.35f);
  }
  // The growth runs up to the last samples, so this second 5 ms fade is what ends the sound short
  // without a click.
  fadeEdges(out, 0.0f, 0.005f);
  return out;
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] The table of files
// ---------------------------------------------------------------------------------------------------
}  // namespace

// Each entry pairs an output path with the recipe that renders it. One recipe can serve two paths:
// fxExplosion is listed twice, and killZombie appears both directly and through fxKilledZombie.
const EffectDef EFFECTS[] = {
    {"veno/sound.ogg", fxPublisher},
    {"match3/selectPU.ogg", fxSelectPU},
    {"pearladd.ogg", fxPearlAdd},
    {"match3/mark1.ogg", fxMark1},
    {"match3/mark2.ogg", fxMark2},
    {"menu/turnup.ogg", fxTurnUp},
    {"menu/turndown.ogg", fxTurnDown},
    {"pointsadd.ogg", fxPointsAdd},
    {"match3/puadd.ogg", fxPuAdd},
    {"match3/hint.ogg", fxHint},
    {"failure.ogg", fxFailure},
    {"mo.ogg", fxMo},
    {"menu/click.ogg", fxClick},
    {"match3/bomb.ogg", fxBomb},
    {"match3/hammer-start.ogg", fxHammerStart},
    {"match3/bombbuild.ogg", fxBombBuild},
    {"winandlose/win.ogg", fxWin},
    {"winandlose/lose.ogg", fxLose},
    {"match3/match.ogg", fxMatch},
    {"game/wintrophy.ogg", fxWinTrophy},
    {"build/maplock.ogg", fxMapLock},
    {"match3/chain.ogg", fxChain},
    {"match3/bubble.ogg", fxBubble},
    {"match3/explosion.ogg", fxExplosion},
    {"loadscreen/logo_sound.ogg", fxLogo},
    {"build/allbuildings.ogg", fxAllBuildings},
    {"newstoryline.ogg", fxNewStoryLine},
    {"match3/puhit.ogg", fxPuHit},
    {"match3/takepu.ogg", fxTakePU},
    {"match3/alarm.ogg", fxAlarm},
    {"build/levelselection.ogg", fxLevelSelection},
    {"match3/chocout.ogg", fxChocOut},
    {"match3/sand.ogg", fxSand},
    {"match3/stone.ogg", fxStone},
    {"match3/customer.ogg", fxCustomer},
    {"match3/bomb-start.ogg", fxBombStart},
    {"match3/laser-start.ogg", fxLaserStart},
    {"match3/moss.ogg", fxMoss},
    {"loadscreen/loading.ogg", fxLoading},
    {"match3/smallbomb.ogg", fxSmallBomb},
    {"match3/bombbuild2.ogg", fxBombBuild2},
    {"winandlose/winpoints.ogg", fxWinPoints},
    {"match3/puno.ogg", fxPuNo},
    {"match3/chocappear.ogg", fxChocAppear},
    {"match3/bombbuild3.ogg", fxBombBuild3},
    {"match3/bombbuild4.ogg", fxBombBuild4},
    {"match3/waterappear.ogg", fxWaterAppear},
    {"menu/select.ogg", fxSelect},
    {"match3/waterout.ogg", fxWaterOut},
    {"winandlose/winstar1.ogg", fxWinStar1},
    {"winandlose/winstar2.ogg", fxWinStar2},
    {"winandlose/winstar3.ogg", fxWinStar3},
    {"match3/changemode.ogg", fxChangeMode},
    {"winandlose/winstrike.ogg", fxWinStrike},
    {"match3/side.ogg", fxSide},
    {"match3/zombiegrowl1.ogg", fxZombieGrowl1},
    {"match3/zombiegrowl2.ogg", fxZombieGrowl2},
    {"match3/m3.ogg", fxM3},
    {"match3/m4.ogg", fxM4},
    {"match3/m5.ogg", fxM5},
    {"match3/m6.ogg", fxM6},
    {"match3/m7.ogg", fxM7},
    {"match3/m8.ogg", fxM8},
    {"match3/sidefail.ogg", fxSideFail},
    {"match3/ice.ogg", fxIce},
    {"match3/scream1.ogg", fxScream1},
    {"match3/scream2.ogg", fxScream2},
    {"match3/scream3.ogg", fxScream3},
    {"match3/scream4.ogg", fxScream4},
    {"match3/scream5.ogg", fxScream5},
    {"solitaire/card-takeout.ogg", fxCardTakeout},
    {"match3/wood.ogg", fxWood},
    {"match3/arrow-start.ogg", fxArrowStart},
    {"match3/rocketlaunch.ogg", fxRocketLaunch},
    {"match3/rocketexplosion.ogg", fxRocketExplosion},
    {"match3/colorsmasher.ogg", fxColorSmasher},
    {"match3/colorsmasher-flash.ogg", fxColorSmasherFlash},
    {"build/levelunlock.ogg", fxLevelUnlock},
    {"build/cash.ogg", fxCash},
    {"build/build.ogg", fxBuild},
    {"menu/diffiselect.ogg", fxDiffiSelect},
    {"menu/diffistart.ogg", fxDiffiStart},
    {"solitaire/wildcard_add1.ogg", fxWildcard1},
    {"solitaire/wildcard_add2.ogg", fxWildcard2},
    {"solitaire/wildcard_add3.ogg", fxWildcard3},
    {"solitaire/card-stable.ogg", fxCardStable},
    {"solitaire/card-column.ogg", fxCardColumn},
    {"solitaire/extracardselection.ogg", fxExtraCardSelection},
    {"solitaire/machete.ogg", fxMachete},
    {"solitaire/jungle.ogg", fxJungle},
    {"solitaire/slap.ogg", fxSlap},
    {"solitaire/clearedcolumn.ogg", fxClearedColumn},
    {"solitaire/turnallup.ogg", fxTurnAllUp},
    {"solitaire/longdrive.ogg", fxLongDrive},
    {"solitaire/raven1.ogg", fxRaven1},
    {"solitaire/raven2.ogg", fxRaven2},
    {"solitaire/raven3.ogg", fxRaven3},
    {"solitaire/chain.ogg", fxSolChain},
    {"solitaire/cannon.ogg", fxCannon},
    {"solitaire/joker.ogg", fxJoker},
    {"solitaire/shotgun1.ogg", fxShotgun1},
    {"solitaire/shotgun2.ogg", fxShotgun2},
    {"solitaire/killedzombie.ogg", fxKilledZombie},
    {"solitaire/bowling1.ogg", fxBowling1},
    {"solitaire/bowling2.ogg", fxBowling2},
    {"solitaire/bowling3.ogg", fxBowling3},
    {"solitaire/baseball.ogg", fxBaseball},
    {"game/points1.ogg", fxPoints1},
    {"game/points2.ogg", fxPoints2},
    {"solitaire/maxbonus.ogg", fxMaxBonus},
    {"solitaire/cardbarstar.ogg", fxCardBarStar},
    {"game/stardisappear.ogg", fxStarDisappear},
    {"solitaire/undonoise.ogg", fxUndoNoise},
    {"tm/fire.ogg", fxTmFire},
    {"tm/delete.ogg", fxTmDelete},
    {"tm/select.ogg", fxTmSelect},
    {"tm/killzombie.ogg", killZombie},
    {"tm/attack.ogg", fxTmAttack},
    {"tm/failure.ogg", fxTmFailure},
    {"tm/explosion.ogg", fxExplosion},
    {"tm/zombie1.ogg", fxTmZombie1},
    {"tm/zombie2.ogg", fxTmZombie2},
    {"tm/cash2.ogg", fxTmCash2},
};
// The count is derived from the array's size, so adding or removing a row updates it with no other
// change.
const int EFFECT_COUNT = int(sizeof(EFFECTS) / sizeof(EFFECTS[0]));

}  // namespace snd
