// Palmora sound generator: ambience loops (see music.h)
//
// "beach.ogg": surf rolling in and washing back, with gulls far off. "picknick.ogg": the murmur of a
// beach bar: many voices too far away to understand, a laugh now and then, glasses and cutlery.
// Both are rendered on a ring like the music: every event wraps round the end, and the filters
// over the long noise beds are warmed up on the end of the loop before they run over its start.
#include <algorithm>

#include "instruments.h"
#include "music.h"

namespace snd {

namespace {

// Noise through a filter whose cutoff follows a curve, as one seamless loop: the filter first runs
// over the last two seconds so its state at the start is the state at the end.
Mono loopNoise(Rng& rng, size_t n, float (*cutoffAt)(float phase), float q, bool band) {
  Mono white(n);
  for (float& v : white) v = rng.sym();
  Mono out(n);
  Svf f;
  size_t warm = std::min(n, size_t(secs(2)));
  for (size_t pass = 0; pass < 2; pass++) {
    size_t from = pass == 0 ? n - warm : 0;
    for (size_t i = from; i < n; i++) {
      if ((i & 15) == 0) f.set(cutoffAt(float(i) / float(n)), q);
      float l, b, h;
      f.run(white[i], l, b, h);
      if (pass == 1) out[i] = band ? b : l;
    }
  }
  return out;
}

// One wave: the swell rises, breaks in a burst of white water, then hisses back over the sand.
Mono wave(Rng& rng, float length, float strength) {
  Mono out(size_t(secs(length)), 0.0f);
  Svf body, foam;
  float rise = length * 0.3f, breakAt = rise, washTau = length * 0.22f;
  float fizz = 0;
  for (size_t i = 0; i < out.size(); i++) {
    float t = float(i) / RATE;
    float env, cutoff;
    if (t < breakAt) {
      float x = t / breakAt;
      env = x * x * 0.6f;
      cutoff = 250.0f + 900.0f * x;
    } else {
      float u = t - breakAt;
      env = 0.6f + 0.4f * std::exp(-u / 0.25f);
      env *= std::exp(-u / washTau);
      cutoff = 700.0f + 2800.0f * std::exp(-u / 0.6f);
    }
    if ((i & 15) == 0) {
      body.set(cutoff, 0.6f);
      foam.set(std::max(2500.0f, cutoff * 1.5f), 0.7f);
    }
    // The wash fizzes: tiny bubbles popping as the water drains into the sand.
    if (t > breakAt + 0.5f && rng.uni() < 0.004f) fizz = rng.range(0.2f, 1.0f);
    fizz *= 0.97f;
    float hiss = foam.high(rng.sym()) * (t > breakAt ? std::exp(-(t - breakAt) / (washTau * 0.8f)) : 0.0f);
    out[i] = (body.low(rng.sym()) * env + hiss * 0.35f + fizz * rng.sym() * 0.15f) * strength;
  }
  fadeEdges(out, 0.05f, 0.3f);
  return out;
}

Mono gullCall(Rng& rng) {
  Mono out;
  int calls = rng.irange(2, 4);
  for (int k = 0; k < calls; k++) {
    float len = rng.range(0.18f, 0.32f);
    Mono c(size_t(secs(len)));
    float ph = 0, f0 = rng.range(1500, 1900);
    for (size_t i = 0; i < c.size(); i++) {
      float t = float(i) / RATE, x = t / len;
      float f = f0 * (1.0f + 0.25f * std::sin(PI * x)) * (1.0f - 0.3f * x);
      ph = wrapPhase(ph + f / RATE);
      float v = std::sin(TWO_PI * ph + 1.4f * std::sin(TWO_PI * ph * 2.0f));
      c[i] = v * std::sin(PI * x) * (0.7f + 0.3f * rng.sym());
    }
    addAt(out, c, float(k) * rng.range(0.3f, 0.45f), 1.0f - 0.15f * float(k));
  }
  return out;
}

float surfCutoff(float phase) { return 420.0f + 160.0f * std::sin(TWO_PI * 3.0f * phase); }

Stereo renderBeach() {
  Rng rng(hashName("beach"));
  const float LENGTH = 48.0f;
  size_t n = size_t(secs(LENGTH));
  Stereo s;
  s.l = loopNoise(rng, n, surfCutoff, 0.5f, false);
  s.r = loopNoise(rng, n, surfCutoff, 0.5f, false);
  scale(s, 0.35f);

  // Waves every six to nine seconds, spaced to fill the loop exactly.
  std::vector<float> gaps;
  float total = 0;
  while (total < LENGTH - 9.0f) {
    gaps.push_back(rng.range(6.0f, 9.0f));
    total += gaps.back();
  }
  float stretch = LENGTH / total, t = 0.7f;
  for (float g : gaps) {
    float len = g * stretch * 1.25f;  // each wash still runs when the next swell starts
    float strength = rng.range(0.6f, 1.0f), pan = rng.range(-0.4f, 0.4f);
    Mono wl = wave(rng, len, strength), wr = wave(rng, len, strength);
    Stereo w;
    w.l.assign(n, 0.0f);
    w.r.assign(n, 0.0f);
    mixInto(w, wl, 0, 1.0f, -0.6f + pan * 0.4f, false);
    mixInto(w, wr, 0, 1.0f, 0.6f + pan * 0.4f, false);
    long at = long(t * RATE);
    for (size_t i = 0; i < wl.size(); i++) {
      addWrapped(s.l, at + long(i), w.l[i]);
      addWrapped(s.r, at + long(i), w.r[i]);
    }
    t += g * stretch;
  }

  // Two gulls, far away.
  for (int g = 0; g < 2; g++) {
    Mono call = gullCall(rng);
    mixInto(s, call, long(secs(rng.range(5, 20) + 24.0f * float(g))), 0.05f, rng.range(-0.7f, 0.7f), true);
  }
  addReverb(s, 0.25f, 0.7f, 0.5f, true);
  return s;
}

// ---------------------------------------------------------------------------------------------------
// The beach bar
// ---------------------------------------------------------------------------------------------------
struct Talker {
  float pitch, pan, level;
};

// A talker says phrases of a few syllables with breaths between; the formants wander from vowel
// to vowel so it sounds like speech without being words.
void talk(Stereo& s, Rng& rng, const Talker& who) {
  static const float F1[] = {760, 500, 350, 480, 320, 660};
  static const float F2[] = {1150, 850, 700, 1850, 2250, 1700};
  size_t n = s.l.size();
  Mono line(n, 0.0f);
  float t = rng.range(0.0f, 3.0f), end = float(n) / RATE;
  while (t < end) {
    int syllables = rng.irange(3, 12);
    float contour = rng.range(-0.15f, 0.15f);
    for (int k = 0; k < syllables; k++) {
      float len = rng.range(0.09f, 0.24f);
      int a = rng.irange(0, 5), b = rng.irange(0, 5);
      float f0 = who.pitch * (1.0f + contour * float(k) / float(syllables)) * rng.range(0.92f, 1.1f);
      Mono syl(size_t(secs(len)));
      Svf f1, f2;
      float ph = 0;
      for (size_t i = 0; i < syl.size(); i++) {
        float x = float(i) / float(syl.size());
        if ((i & 31) == 0) {
          f1.set(lerp(F1[a], F1[b], x), 6);
          f2.set(lerp(F2[a], F2[b], x), 8);
        }
        ph = wrapPhase(ph + f0 / RATE);
        float src = oscSaw(ph, f0 / RATE) + rng.sym() * 0.2f;
        syl[i] = (f1.band(src) + 0.5f * f2.band(src)) * std::sin(PI * x);
      }
      long at = long(t * RATE);
      for (size_t i = 0; i < syl.size(); i++) addWrapped(line, at + long(i), syl[i]);
      t += len + rng.range(0.0f, 0.06f);
    }
    t += rng.range(0.6f, 3.5f);
  }
  mixInto(s, line, 0, who.level, who.pan, true);
}

void laugh(Stereo& s, Rng& rng, float at, float pitch, float pan) {
  Mono out;
  int has = rng.irange(4, 7);
  for (int k = 0; k < has; k++) {
    Mono ha(size_t(secs(0.1f)));
    float ph = 0, f0 = pitch * (1.0f - 0.04f * float(k));
    Svf f1, f2;
    f1.set(700, 5);
    f2.set(1200, 6);
    for (size_t i = 0; i < ha.size(); i++) {
      float x = float(i) / float(ha.size());
      ph = wrapPhase(ph + f0 / RATE);
      float src = oscSaw(ph, f0 / RATE) * 0.7f + rng.sym() * 0.6f;
      ha[i] = (f1.band(src) + 0.6f * f2.band(src)) * std::sin(PI * x);
    }
    addAt(out, ha, 0.14f * float(k), 1.0f - 0.1f * float(k));
  }
  mixInto(s, out, long(at * RATE), 0.5f, pan, true);
}

float murmurCutoff(float) { return 700.0f; }

Stereo renderPicnic() {
  Rng rng(hashName("picknick"));
  const float LENGTH = 40.0f;
  size_t n = size_t(secs(LENGTH));
  Stereo s;
  // A low room bed of distant chatter, so pauses between talkers never fall to silence.
  s.l = loopNoise(rng, n, murmurCutoff, 0.7f, true);
  s.r = loopNoise(rng, n, murmurCutoff, 0.7f, true);
  scale(s, 0.05f);
  for (int k = 0; k < 12; k++) {
    bool high = rng.uni() < 0.5f;
    Talker who = {high ? rng.range(190, 260) : rng.range(95, 140), rng.range(-0.8f, 0.8f), rng.range(0.08f, 0.16f)};
    talk(s, rng, who);
  }
  for (int k = 0; k < 4; k++) laugh(s, rng, rng.range(0, LENGTH), rng.range(180, 280), rng.range(-0.7f, 0.7f));
  // Glasses and cutlery.
  for (int k = 0; k < 18; k++) {
    Mono m = bell(rng.range(2500, 4800), rng.range(0.05f, 0.15f), rng.range(1.4f, 2.8f), 0.7f);
    mixInto(s, m, long(secs(rng.range(0, LENGTH))), rng.range(0.02f, 0.05f), rng.range(-0.8f, 0.8f), true);
  }
  // Voices this far off lose their top.
  for (Mono* ch : {&s.l, &s.r}) {
    Biquad lp;
    lp.lowPass(4500, 0.7f);
    size_t warm = std::min(n, size_t(secs(1)));
    for (size_t i = n - warm; i < n; i++) lp.run((*ch)[i]);
    for (float& v : *ch) v = lp.run(v);
  }
  addReverb(s, 0.45f, 0.8f, 0.45f, true);
  return s;
}

}  // namespace

const LoopDef AMBIENCE[] = {
    {"music/beach.ogg", renderBeach},
    {"music/picknick.ogg", renderPicnic},
};
const int AMBIENCE_COUNT = int(sizeof(AMBIENCE) / sizeof(AMBIENCE[0]));

}  // namespace snd
