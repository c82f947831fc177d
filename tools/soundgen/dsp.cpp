// Palmora sound generator: signal building blocks (see dsp.h)
#include "dsp.h"

#include <algorithm>

namespace snd {

// FNV-1a over the name's bytes, so a fixed name such as "beach" always seeds the same random
// stream and a render comes out the same on every run.
uint64_t hashName(const std::string& name) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : name) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

// Rises linearly over attack, holds at 1, then falls as (1 - r)^2 over release; for attack 0.1,
// hold 0.2, release 0.4 and t 0.5, r is 0.5 and the envelope 0.25. Before 0 and after the release
// it is 0.
float envAHR(float t, float attack, float hold, float release) {
  if (t < 0) return 0;
  if (t < attack) return t / attack;
  if (t < attack + hold) return 1;
  float r = (t - attack - hold) / release;
  return r >= 1 ? 0 : (1 - r) * (1 - r);
}

// ---------------------------------------------------------------------------------------------------
// Oscillators
// ---------------------------------------------------------------------------------------------------
// Rounds off the jump of a naive saw or square inside the sample where it happens; keeps the
// bright waves from folding back into ugly low whistles.
float polyBlep(float t, float dt) {
  // dt is the phase step per sample (frequency / RATE); the correction is non-zero only in the
  // sample just after the wrap (t < dt) and the one just before it (t > 1 - dt), and dt <= 0
  // returns 0 instead of dividing by it.
  if (dt <= 0) return 0;
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0f;
  }
  if (t > 1.0f - dt) {
    t = (t - 1.0f) / dt;
    return t * t + t + t + 1.0f;
  }
  return 0;
}

float oscSquare(float phase, float dt, float width) {
  float v = phase < width ? 1.0f : -1.0f;
  v += polyBlep(phase, dt);
  // Shifting the phase by 1 - width puts the falling edge at phase 0, where polyBlep looks for a
  // jump; with width 0.5 and phase 0.5 the shifted phase wraps to 0.
  v -= polyBlep(wrapPhase(phase + 1.0f - width), dt);
  return v;
}

// ---------------------------------------------------------------------------------------------------
// Filters
// ---------------------------------------------------------------------------------------------------
void Svf::set(float cutoff, float q) {
  // Keeping the cutoff below 0.45 of the rate keeps tan() finite, since it grows without bound at
  // half the rate; q is floored at 0.05, so the damping k is at most 20.
  cutoff = clampf(cutoff, 10.0f, RATE * 0.45f);
  g = std::tan(PI * cutoff / RATE);
  k = 1.0f / std::max(q, 0.05f);
  a1 = 1.0f / (1.0f + g * (g + k));
  a2 = g * a1;
  a3 = g * a2;
}

void Svf::run(float x, float& low, float& band, float& high) {
  // One step of the trapezoidal state-variable filter: ic1 and ic2 carry the two integrator states
  // between calls, so one Svf must not be shared by two signals.
  float v3 = x - ic2;
  float v1 = a1 * ic1 + a2 * v3;
  float v2 = ic2 + a2 * ic1 + a3 * v3;
  ic1 = 2 * v1 - ic1;
  ic2 = 2 * v2 - ic2;
  low = v2;
  band = v1;
  // The high output is what remains of the input after the damped band and the low part are taken
  // away.
  high = x - k * v1 - v2;
}

namespace {
struct BiquadParts {
  float w0, cs, sn, alpha;
};
BiquadParts parts(float freq, float q) {
  BiquadParts p;
  p.w0 = TWO_PI * freq / RATE;
  p.cs = std::cos(p.w0);
  p.sn = std::sin(p.w0);
  // alpha = sin(w0) / (2q) sets how wide the filter's transition is around freq.
  p.alpha = p.sn / (2 * q);
  return p;
}
void setNormalised(Biquad& f, float b0, float b1, float b2, float a0, float a1, float a2) {
  // Dividing by a0 here lets the filter run with a0 taken as 1; a0 itself is not kept.
  f.b0 = b0 / a0;
  f.b1 = b1 / a0;
  f.b2 = b2 / a0;
  f.a1 = a1 / a0;
  f.a2 = a2 / a0;
}
}  // namespace

void Biquad::highShelf(float freq, float gain, float q) {
  BiquadParts p = parts(freq, q);
  // A is the square root of the linear gain: gain 4 dB gives A ≈ 1.122.
  float A = std::pow(10.0f, gain / 40.0f), sa = 2 * std::sqrt(A) * p.alpha;
  setNormalised(*this, A * ((A + 1) + (A - 1) * p.cs + sa), -2 * A * ((A - 1) + (A + 1) * p.cs),
                A * ((A + 1) + (A - 1) * p.cs - sa), (A + 1) - (A - 1) * p.cs + sa,
                2 * ((A - 1) - (A + 1) * p.cs), (A + 1) - (A - 1) * p.cs - sa);
}

void Biquad::highPass(float freq, float q) {
  BiquadParts p = parts(freq, q);
  setNormalised(*this, (1 + p.cs) / 2, -(1 + p.cs), (1 + p.cs) / 2, 1 + p.alpha, -2 * p.cs, 1 - p.alpha);
}

void Biquad::lowPass(float freq, float q) {
  BiquadParts p = parts(freq, q);
  setNormalised(*this, (1 - p.cs) / 2, 1 - p.cs, (1 - p.cs) / 2, 1 + p.alpha, -2 * p.cs, 1 - p.alpha);
}

void Biquad::peak(float freq, float gain, float q) {
  BiquadParts p = parts(freq, q);
  float A = std::pow(10.0f, gain / 40.0f);
  // gain is in dB; A scales alpha up in the numerator and down in the denominator, so at freq the
  // response is A squared and far from it 1.
  setNormalised(*this, 1 + p.alpha * A, -2 * p.cs, 1 - p.alpha * A, 1 + p.alpha / A, -2 * p.cs, 1 - p.alpha / A);
}

PinkNoise::PinkNoise() {
  // Band cutoffs start at 60 Hz and each is four times the one before: 60, 240, 960, 3840 Hz.
  float f = 60;
  for (OnePole& b : bands) {
    b.setLow(f);
    f *= 4;
  }
}

float PinkNoise::next(Rng& rng) {
  // Each band adds the same energy below its cutoff; together they tilt white noise downwards.
  float s = 0, gain = 2.2f;
  for (OnePole& b : bands) {
    s += b.low(rng.sym()) * gain;
    // Band gains run 2.2, 1.21, 0.666 and so on, so the lower bands weigh most; a little plain
    // white noise is added on top.
    gain *= 0.55f;
  }
  return s + rng.sym() * 0.05f;
}

// ---------------------------------------------------------------------------------------------------
// Reverb
// ---------------------------------------------------------------------------------------------------
namespace {
// Delay lengths in samples; the right side's buffers are STEREO_SPREAD samples longer than the
// left's, so the two sides echo apart and sound wide.
const int COMB_LENGTHS[6] = {1103, 1201, 1291, 1373, 1451, 1531};
const int ALLPASS_LENGTHS[3] = {563, 439, 347};
const int STEREO_SPREAD = 29;
}  // namespace

Reverb::Reverb(float size, float damping) {
  // size 0..1 maps feedback to 0.70..0.97, always below 1 so the tail dies away; damping is capped
  // at 0.95.
  feedback = 0.70f + 0.27f * clampf(size, 0, 1);
  damp = clampf(damping, 0, 0.95f);
  for (int side = 0; side < 2; side++) {
    for (int i = 0; i < 6; i++) combs[side][i].buf.assign(size_t(COMB_LENGTHS[i] + side * STEREO_SPREAD), 0.0f);
    for (int i = 0; i < 3; i++) allpasses[side][i].buf.assign(size_t(ALLPASS_LENGTHS[i] + side * STEREO_SPREAD), 0.0f);
  }
}

void Reverb::run(float inL, float inR, float& outL, float& outR) {
  float in[2] = {inL, inR}, out[2];
  float mono = (inL + inR) * 0.5f;
  for (int side = 0; side < 2; side++) {
    // Each side hears half the mono mix and half its own input, scaled down by 0.12 because six
    // combs with high feedback add up to far more than their input.
    float x = (mono + in[side]) * 0.5f * 0.12f, sum = 0;
    for (Comb& c : combs[side]) {
      float y = c.buf[c.pos];
      // A one-pole low pass inside each comb's loop dulls the highs a little more on every round
      // trip, so bright echoes fade first.
      c.store = y * (1 - damp) + c.store * damp;
      c.buf[c.pos] = x + c.store * feedback;
      if (++c.pos == c.buf.size()) c.pos = 0;
      sum += y;
    }
    for (Allpass& a : allpasses[side]) {
      float b = a.buf[a.pos];
      // Three allpasses in series smear the summed comb output into a dense tail without changing
      // its overall colour.
      float y = b - sum;
      a.buf[a.pos] = sum + b * 0.5f;
      if (++a.pos == a.buf.size()) a.pos = 0;
      sum = y;
    }
    out[side] = sum;
  }
  outL = out[0];
  outR = out[1];
}

void addReverb(Stereo& s, float wet, float size, float damping, bool loop) {
  Reverb rv(size, damping);
  size_t n = s.l.size();
  float ol, orr;
  // The warm-up outputs are thrown away; only the filled delay lines carry over into the start.
  if (loop) {
    // Let the reverb hear the last seconds of the loop first: the start then carries their tail.
    size_t warm = std::min(n, size_t(secs(6)));
    for (size_t i = n - warm; i < n; i++) rv.run(s.l[i], s.r[i], ol, orr);
  }
  // Only the wet signal is gathered first and added afterwards, so the reverb always reads the dry
  // input.
  Mono wl(n), wr(n);
  for (size_t i = 0; i < n; i++) {
    rv.run(s.l[i], s.r[i], ol, orr);
    wl[i] = ol;
    wr[i] = orr;
  }
  for (size_t i = 0; i < n; i++) {
    s.l[i] += wl[i] * wet;
    s.r[i] += wr[i] * wet;
  }
}

void addReverbMono(Mono& m, float wet, float size, float damping) {
  // size 0.5 adds 0.75 s of silence for the tail.
  m.resize(m.size() + size_t(secs(0.3f + 0.9f * size)), 0.0f);  // room for the tail; trimmed later
  Reverb rv(size, damping);
  float ol, orr;
  Mono w(m.size());
  for (size_t i = 0; i < m.size(); i++) {
    rv.run(m[i], m[i], ol, orr);
    w[i] = (ol + orr) * 0.5f;
  }
  for (size_t i = 0; i < m.size(); i++) m[i] += w[i] * wet;
}

// ---------------------------------------------------------------------------------------------------
// Levels
// ---------------------------------------------------------------------------------------------------
float peakOf(const Mono& m) {
  // An empty signal has peak 0.
  float p = 0;
  for (float v : m) p = std::max(p, std::fabs(v));
  return p;
}

float peakOf(const Stereo& s) { return std::max(peakOf(s.l), peakOf(s.r)); }

namespace {
// Squares of the K-weighted signal, channels summed: the ear's rough weighting of bass and treble.
std::vector<double> weightedPower(const Mono& l, const Mono* r) {
  std::vector<double> p(l.size(), 0.0);
  // A null r measures one channel; each channel gets fresh filters, so no filter state crosses
  // from one channel to the other.
  for (int ch = 0; ch < (r ? 2 : 1); ch++) {
    const Mono& src = ch == 0 ? l : *r;
    Biquad shelf, hp;
    shelf.highShelf(1681.0f, 4.0f, 0.707f);
    hp.highPass(38.0f, 0.5f);
    for (size_t i = 0; i < src.size(); i++) {
      float y = hp.run(shelf.run(src[i]));
      p[i] += double(y) * y;
    }
  }
  return p;
}
// The floor of 1e-12 makes silence read -120.691 instead of minus infinity.
float toLoudness(double meanSquare) { return float(-0.691 + 10.0 * std::log10(std::max(meanSquare, 1e-12))); }
}  // namespace

float shortTermLoudness(const Mono& l, const Mono* r) {
  std::vector<double> p = weightedPower(l, r);
  const size_t window = size_t(secs(0.4f)), hop = size_t(secs(0.05f));
  double best = 0;
  // 0.4 s windows every 50 ms, keeping the loudest; a clip shorter than one window is still
  // measured once, but over the full window length, so it reads quieter.
  for (size_t start = 0; start == 0 || start + window <= p.size(); start += hop) {
    double sum = 0;
    for (size_t i = start; i < std::min(p.size(), start + window); i++) sum += p[i];
    best = std::max(best, sum / double(window));
    if (start + window >= p.size()) break;
  }
  return toLoudness(best);
}

float meanLoudness(const Mono& l, const Mono* r) {
  std::vector<double> p = weightedPower(l, r);
  double sum = 0;
  for (double v : p) sum += v;
  // An empty clip reads as silence.
  return toLoudness(p.empty() ? 0 : sum / double(p.size()));
}

void limitPeaks(Mono& l, Mono* r, float ceiling, bool loop) {
  size_t n = l.size();
  if (n == 0) return;
  std::vector<float> need(n);
  for (size_t i = 0; i < n; i++) {
    float a = std::fabs(l[i]);
    if (r) a = std::max(a, std::fabs((*r)[i]));
    // need is the gain that brings a sample down to the ceiling: ceiling 0.9 over a peak of 1.2
    // gives 0.75.
    need[i] = a > ceiling ? ceiling / a : 1.0f;
  }
  // Release forwards (gain creeps back up over ~60 ms), attack backwards (gain is already down
  // ~2 ms before the peak arrives); every step takes the minimum, so no sample ends above ceiling.
  const float release = 1.0f / float(secs(0.06f)), attack = 1.0f / float(secs(0.002f));
  std::vector<float> g(need);
  // For a loop a second pass starts with the gain left at the end, so a limit near the end carries
  // over into the start.
  int passes = loop ? 2 : 1;
  float cur = 1;
  for (int pass = 0; pass < passes; pass++)
    for (size_t i = 0; i < n; i++) {
      // The gain climbs back toward 1 by a fixed share of the remaining gap each sample, but never
      // above what this sample needs.
      cur = std::min(need[i], cur + (1 - cur) * release * 4);
      g[i] = std::min(g[i], cur);
    }
  cur = 1;
  for (int pass = 0; pass < passes; pass++)
    for (size_t k = n; k-- > 0;) {
      // Walking backwards, the gain may rise only by attack per sample, so it falls in a straight
      // line over about 2 ms before each dip; it only ever lowers g.
      cur = std::min(g[k], cur + attack);
      g[k] = cur;
    }
  for (size_t i = 0; i < n; i++) {
    l[i] *= g[i];
    if (r) (*r)[i] *= g[i];
  }
}

void scale(Mono& m, float g) {
  for (float& v : m) v *= g;
}

void scale(Stereo& s, float g) {
  scale(s.l, g);
  scale(s.r, g);
}

void fadeEdges(Mono& m, float inSecs, float outSecs) {
  size_t fi = std::min(m.size(), size_t(secs(inSecs))), fo = std::min(m.size(), size_t(secs(outSecs)));
  for (size_t i = 0; i < fi; i++) m[i] *= float(i) / float(fi);
  // i counts from the end, so the last sample becomes 0; zero-length fades skip their loops, and
  // on a short clip both fades can overlap and multiply.
  for (size_t i = 0; i < fo; i++) m[m.size() - 1 - i] *= float(i) / float(fo);
}

void trimTail(Mono& m) {
  // Samples under -60 dB of the peak at the end are cut, keeping 10 ms after the last louder one;
  // a silent clip has floor 0 and keeps its length.
  float floor = peakOf(m) * dbGain(-60);
  size_t last = m.size();
  while (last > 0 && std::fabs(m[last - 1]) < floor) last--;
  m.resize(std::min(m.size(), last + size_t(secs(0.01f))));
  fadeEdges(m, 0, std::min(0.15f, float(m.size()) / RATE * 0.2f));
}

void mixInto(Stereo& s, const Mono& src, long at, float gain, float pan, bool wrap) {
  // Pan -1..1 maps to an angle of 0..π/2; cos and sin times √2 give both sides gain 1 at the
  // centre and 1.414 on one side at the edge, for an even loudness across the pan.
  float a = (clampf(pan, -1, 1) + 1) * 0.25f * PI;
  float gl = std::cos(a) * gain * 1.41421f, gr = std::sin(a) * gain * 1.41421f;
  long n = long(s.l.size());
  for (size_t i = 0; i < src.size(); i++) {
    long k = at + long(i);
    if (wrap) {
      // With wrap, positions fold round the buffer's length, negative ones in from the end;
      // without it, samples outside the buffer are dropped.
      k %= n;
      if (k < 0) k += n;
    } else if (k < 0 || k >= n) {
      continue;
    }
    s.l[size_t(k)] += src[i] * gl;
    s.r[size_t(k)] += src[i] * gr;
  }
}

}  // namespace snd
