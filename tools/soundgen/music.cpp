// Palmora sound generator: music (see music.h)
//
// [SECTION] Track table: tempo, key, form, chord progressions, instruments and grooves per track
// [SECTION] Harmony: scale degrees, chord voicing with smooth voice leading
// [SECTION] Melody: rhythm templates, the motif and its answer, cadences
// [SECTION] Arrangement: bass lines, comping, counter-melody, drums and fills
// [SECTION] Rendering on the ring and the mix
//
// A section is eight bars of 4/4 in sixteenth steps. Its melody is four two-bar phrases: the motif,
// its answer (same rhythm, new ending), the motif a third higher, and a cadence. A section letter
// in upper case ends on the dominant, which leads back to the tonic of the next section (and from
// the end of the track into its start); the lower-case twin is the same tune closing on the tonic.
// Energy per section: 0 sparse, 1 band, 2 band with counter-melody and cymbal.
#include <algorithm>
#include <cctype>
#include <string>

#include "instruments.h"
#include "music.h"

namespace snd {

namespace {

// ---------------------------------------------------------------------------------------------------
// [SECTION] Track table
// ---------------------------------------------------------------------------------------------------
enum Lead { LEAD_STEELPAN, LEAD_MARIMBA, LEAD_FLUTE, LEAD_VIBES, LEAD_PLUCK };
enum BassStyle { BASS_SOFT, BASS_CALYPSO, BASS_REGGAE, BASS_POP, BASS_WALK, BASS_DRIVE };
enum DrumStyle { DRUM_SOFT, DRUM_CALYPSO, DRUM_REGGAE, DRUM_POP, DRUM_SWING, DRUM_DRIVE };
enum CompStyle { COMP_PAD, COMP_STRUM, COMP_SKANK };

struct SectionDef {
  char name;
  int chords[8];  // scale degrees 0..6 of the major key, one per bar
};

struct TrackDef {
  const char* path;
  uint64_t seed;
  float bpm;
  int key;         // midi note of the tonic, bass two octaves below
  int melodyBase;  // midi note of the melody's tonic
  float swing8;    // delay of the off-beat eighths, in sixteenths
  Lead lead;
  CompStyle comp;
  BassStyle bass;
  DrumStyle drums;
  bool busy;           // faster melody rhythms
  const char* form;    // section letters in playing order
  const char* energy;  // one digit per section of the form
  SectionDef sections[4];
};

const int BARS_PER_SECTION = 8;
const int STEPS_PER_BAR = 16;
const int SECTION_STEPS = BARS_PER_SECTION * STEPS_PER_BAR;

const TrackDef TRACKS[] = {
    // Menus and resort: unhurried, warm pad under a steel pan.
    {"music/title.ogg", 11, 92, 65, 77, 0.0f, LEAD_STEELPAN, COMP_PAD, BASS_SOFT, DRUM_SOFT, false, "AaBA", "1202",
     {{'A', {0, 5, 3, 4, 0, 5, 1, 4}}, {'a', {0, 5, 3, 4, 0, 5, 4, 0}}, {'B', {3, 4, 2, 5, 1, 4, 0, 4}}}},
    // Calypso: strummed ukulele, 3-3-2 bass, congas.
    {"music/match3-1.ogg", 23, 112, 67, 79, 0.0f, LEAD_STEELPAN, COMP_STRUM, BASS_CALYPSO, DRUM_CALYPSO, false, "AaBA",
     "1222", {{'A', {0, 3, 0, 4, 0, 3, 4, 4}}, {'a', {0, 3, 0, 4, 0, 3, 4, 0}}, {'B', {3, 3, 0, 0, 1, 1, 4, 4}}}},
    // Laid back: off-beat organ and guitar, flute on top.
    {"music/match3-2.ogg", 37, 100, 62, 74, 0.0f, LEAD_FLUTE, COMP_SKANK, BASS_REGGAE, DRUM_REGGAE, false, "AaBa",
     "1221", {{'A', {0, 4, 5, 3, 0, 4, 3, 4}}, {'a', {0, 4, 5, 3, 1, 4, 0, 0}}, {'B', {5, 2, 3, 0, 5, 2, 3, 4}}}},
    // Bouncy pop on marimba.
    {"music/match3-3.ogg", 41, 120, 60, 72, 0.0f, LEAD_MARIMBA, COMP_STRUM, BASS_POP, DRUM_POP, true, "AaBaA", "12212",
     {{'A', {0, 5, 1, 4, 0, 5, 1, 4}}, {'a', {0, 5, 1, 4, 3, 4, 0, 0}}, {'B', {3, 4, 5, 5, 3, 4, 1, 4}}}},
    // Swinging island lounge: vibraphone and a walking bass.
    {"music/match3-4.ogg", 53, 104, 58, 70, 0.55f, LEAD_VIBES, COMP_SKANK, BASS_WALK, DRUM_SWING, false, "AaBA", "1212",
     {{'A', {0, 5, 1, 4, 2, 5, 1, 4}}, {'a', {0, 5, 1, 4, 1, 4, 0, 0}}, {'B', {3, 3, 0, 0, 1, 4, 0, 4}}}},
    // Time-management: quicker and driving, still in the sun.
    {"music/tm.ogg", 67, 138, 62, 74, 0.0f, LEAD_PLUCK, COMP_STRUM, BASS_DRIVE, DRUM_DRIVE, true, "AaBBaA", "122212",
     {{'A', {5, 3, 0, 4, 5, 3, 4, 4}}, {'a', {5, 3, 0, 4, 5, 3, 4, 0}}, {'B', {3, 4, 5, 5, 3, 4, 2, 4}}}},
};

// ---------------------------------------------------------------------------------------------------
// [SECTION] Harmony
// ---------------------------------------------------------------------------------------------------
const int MAJOR[7] = {0, 2, 4, 5, 7, 9, 11};

int mod7(int s) { return ((s % 7) + 7) % 7; }
int floorDiv7(int s) { return s >= 0 ? s / 7 : -((-s + 6) / 7); }
// Semitones above the tonic of scale degree s (may run over several octaves, or below).
int degreeSemis(int s) { return 12 * floorDiv7(s) + MAJOR[mod7(s)]; }
bool isChordTone(int s, int chord) {
  int d = mod7(s - chord);
  return d == 0 || d == 2 || d == 4;
}
// The chord tone nearest to s; ties go upwards when rising, downwards when falling.
int nearestChordTone(int s, int chord, int direction) {
  for (int d = 0; d < 4; d++) {
    int first = direction >= 0 ? s + d : s - d, second = direction >= 0 ? s - d : s + d;
    if (isChordTone(first, chord)) return first;
    if (isChordTone(second, chord)) return second;
  }
  return s;
}

using Voicing = std::vector<int>;
// Three chord tones in the middle register, chosen to move as little as possible from the last chord.
Voicing voiceChord(int key, int chord, const Voicing& prev) {
  int pcs[3];
  for (int k = 0; k < 3; k++) pcs[k] = (key + MAJOR[mod7(chord + 2 * k)]) % 12;
  Voicing best;
  int bestCost = 1 << 30;
  for (int base = 52; base < 64; base++) {
    if (base % 12 != pcs[0] && base % 12 != pcs[1] && base % 12 != pcs[2]) continue;
    // Close position starting on this chord tone.
    Voicing v;
    int idx = base % 12 == pcs[0] ? 0 : base % 12 == pcs[1] ? 1 : 2;
    int n = base;
    for (int k = 0; k < 3; k++) {
      int pc = pcs[(idx + k) % 3];
      while (n % 12 != pc) n++;
      v.push_back(n);
    }
    int cost = 0;
    if (prev.empty()) {
      cost = std::abs(v[1] - 62);
    } else {
      for (int k = 0; k < 3; k++) cost += std::abs(v[k] - prev[k]);
    }
    if (cost < bestCost) {
      bestCost = cost;
      best = v;
    }
  }
  return best;
}

int bassRoot(const TrackDef& tr, int chord) {
  int n = tr.key - 24 + MAJOR[mod7(chord)];
  while (n > 47) n -= 12;
  while (n < 36) n += 12;
  return n;
}
int bassDegree(const TrackDef& tr, int chord, int step) {  // step: 0 root, 2 third, 4 fifth
  int root = bassRoot(tr, chord);
  int up = (MAJOR[mod7(chord + step)] - MAJOR[mod7(chord)] + 12) % 12;
  return root + up;
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Melody
// ---------------------------------------------------------------------------------------------------
struct Note {
  int step;  // sixteenth within the section
  int len;   // in sixteenths
  int pitch;
  float vel;
};

// Two-bar rhythms: x a note starts, - it is held, . silence.
const char* CALM_RHYTHMS[] = {
    "x-x-x---x-x-x---x---x---x-------", "x--x--x-x-------x--x--x-x---....", "x---x---x-x-x-x-x-------x---x---",
    "..x-x-x-x---x---..x-x-x-x-------", "x-----x-x-x---x-x-----x-x-------", "x--x--x---x-x---x--x--x---------",
};
const char* BUSY_RHYTHMS[] = {
    "x-x-x-x-x---x---x-x-x-x-x-------", "x-xx-xx-x-x-x---x-xx-xx-x-------", "x-x-xx-x-x-x-x--x-x-xx-x-x------",
    "..x-x-xxx-x-x---..x-x-xxx-------",
};
const char* BRIDGE_RHYTHMS[] = {
    "x-------x---x---x-------x-------", "x-----x-----x---x---x---x-------", "x---x---x-------x---x---x---x---",
};
const char* CADENCE_RHYTHMS[] = {
    "x-x-x---x---x---x---------------", "x--x--x-x---x-x-x---------------", "x-x-x-x-x---x---x---------------",
};

struct Onset {
  int pos, len;
};
std::vector<Onset> parseRhythm(const char* r) {
  std::vector<Onset> out;
  for (int i = 0; r[i]; i++) {
    if (r[i] != 'x') continue;
    int len = 1;
    while (r[i + len] == '-') len++;
    out.push_back({i, len});
  }
  return out;
}

// Melodic steps in scale degrees: mostly small, sometimes a leap; "lean" tilts them up or down.
int pickStep(Rng& rng, int lean) {
  static const int STEPS[] = {-3, -2, -1, -1, 0, 1, 1, 2, 2, 3, -2, 1, 4, -1};
  int s = STEPS[rng.irange(0, 13)];
  if (lean > 0 && s < 0 && rng.uni() < 0.35f) s = -s;
  if (lean < 0 && s > 0 && rng.uni() < 0.35f) s = -s;
  return s;
}

// Sings one two-bar phrase over the chords from startStep on; s carries the melody's current degree.
void singPhrase(std::vector<Note>& out, const TrackDef& tr, const SectionDef& sec, const std::vector<Onset>& rhythm,
                const std::vector<int>& steps, int startStep, int& s, bool cadence, Rng& rng) {
  const int lo = -3, hi = 10;
  for (size_t k = 0; k < rhythm.size(); k++) {
    int pos = startStep + rhythm[k].pos;
    int chord = sec.chords[std::min(BARS_PER_SECTION - 1, pos / STEPS_PER_BAR)];
    int step = k < steps.size() ? steps[k] : 0;
    int target = s + step;
    if (target > hi) target = hi - (target - hi);
    if (target < lo) target = lo + (lo - target);
    bool strong = pos % 8 == 0 || rhythm[k].len >= 4;
    bool last = k + 1 == rhythm.size();
    if (last && cadence) {
      // Closing sections land on the tonic, the others on a tone of the dominant that leads home.
      bool closing = std::islower(static_cast<unsigned char>(sec.name));
      int best = target, bestDist = 99;
      for (int c = lo; c <= hi; c++) {
        bool ok = closing ? mod7(c) == 0 : (mod7(c) == 4 || mod7(c) == 1);
        if (ok && std::abs(c - target) < bestDist) {
          best = c;
          bestDist = std::abs(c - target);
        }
      }
      target = best;
    } else if (strong || last) {
      target = nearestChordTone(target, chord, step);
    }
    s = target;
    float vel = (pos % 8 == 0 ? 1.0f : pos % 4 == 0 ? 0.9f : 0.78f) + rng.sym() * 0.06f;
    out.push_back({pos, rhythm[k].len, tr.melodyBase + degreeSemis(s), vel});
  }
}

std::vector<Note> composeMelody(const TrackDef& tr, const SectionDef& sec) {
  // Upper- and lower-case twins draw the same numbers, so they sing the same tune.
  char letter = char(std::toupper(static_cast<unsigned char>(sec.name)));
  Rng rng(tr.seed * 131 + uint64_t(letter));
  bool bridge = letter == 'B';
  const char* motifText;
  if (bridge) motifText = BRIDGE_RHYTHMS[rng.irange(0, 2)];
  else if (tr.busy) motifText = BUSY_RHYTHMS[rng.irange(0, 3)];
  else motifText = CALM_RHYTHMS[rng.irange(0, 5)];
  std::vector<Onset> motif = parseRhythm(motifText);
  std::vector<Onset> cadence = parseRhythm(CADENCE_RHYTHMS[rng.irange(0, 2)]);

  std::vector<int> motifSteps, answerSteps, cadenceSteps;
  for (size_t k = 0; k < motif.size(); k++) motifSteps.push_back(pickStep(rng, k < motif.size() / 2 ? 1 : 0));
  // The answer keeps the first half of the motif and turns downwards after it.
  answerSteps = motifSteps;
  for (size_t k = motif.size() / 2; k < motif.size(); k++) answerSteps[k] = pickStep(rng, -1);
  for (size_t k = 0; k < cadence.size(); k++) cadenceSteps.push_back(pickStep(rng, -1));

  std::vector<Note> out;
  int start = bridge ? 4 : 2;  // the bridge sits higher
  int s = start;
  singPhrase(out, tr, sec, motif, motifSteps, 0, s, false, rng);
  s = start;
  singPhrase(out, tr, sec, motif, answerSteps, 32, s, false, rng);
  s = start + 2;
  singPhrase(out, tr, sec, motif, motifSteps, 64, s, false, rng);
  singPhrase(out, tr, sec, cadence, cadenceSteps, 96, s, true, rng);
  return out;
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Rendering on the ring and the mix
// ---------------------------------------------------------------------------------------------------
struct Mix {
  Stereo dry, send;
  float stepSecs = 0;
  float swing8 = 0;
  // Time in seconds of a sixteenth step; off-beat eighths lean late when the track swings.
  float timeOf(float step) const {
    float t = step * stepSecs;
    int whole = int(step);
    if (whole == int(step + 0.0001f) && whole % 4 == 2) t += swing8 * stepSecs;
    return t;
  }
  void place(const Mono& m, float seconds, float gain, float pan, float sendGain) {
    long at = long(seconds * RATE + 0.5f);
    mixInto(dry, m, at, gain, pan, true);
    if (sendGain > 0) mixInto(send, m, at, gain * sendGain, pan, true);
  }
};

// Drum sounds are rendered once per track, a few takes each, and picked at random per hit so the
// loop does not sound machine-copied.
struct Kit {
  Mono kickTake;
  Mono snareTakes[3], hatTakes[3], openHat, shakerTakes[4], clapTakes[2], rimTake, claveTake;
  Mono congaLow[2], congaHigh[2], toms[3], crash;
  explicit Kit(Rng& rng) {
    kickTake = kick(0.8f);
    for (Mono& m : snareTakes) m = snare(rng);
    for (Mono& m : hatTakes) m = hat(false, rng);
    openHat = hat(true, rng);
    for (Mono& m : shakerTakes) m = shaker(rng);
    for (Mono& m : clapTakes) m = clap(rng);
    rimTake = rim();
    claveTake = clave();
    for (Mono& m : congaLow) m = conga(190, rng);
    for (Mono& m : congaHigh) m = conga(290, rng);
    toms[0] = tom(190);
    toms[1] = tom(145);
    toms[2] = tom(110);
    crash = cymbal(1.1f, rng);
  }
};

Mono leadNote(const TrackDef& tr, float freq, float dur, Rng& rng) {
  switch (tr.lead) {
    case LEAD_STEELPAN: return steelPan(freq, dur);
    case LEAD_MARIMBA: return marimba(freq, dur);
    case LEAD_FLUTE: return flute(freq, dur, rng);
    case LEAD_VIBES: return vibes(freq, dur);
    case LEAD_PLUCK: {
      Mono m = pluck(freq, dur, 0.75f, rng);
      addAt(m, marimba(freq * 2, dur), 0, 0.25f);
      return m;
    }
  }
  return {};
}

void playMelody(Mix& mix, const TrackDef& tr, const std::vector<Note>& notes, int sectionStep, Rng& rng) {
  for (const Note& n : notes) {
    float t = mix.timeOf(float(sectionStep + n.step)) + rng.sym() * 0.004f;
    float dur = float(n.len) * mix.stepSecs * 0.92f;
    float f = midiHz(float(n.pitch));
    mix.place(leadNote(tr, f, dur, rng), t, 0.42f * n.vel, 0.08f, 0.3f);
    // A steel pan player rolls the long notes.
    if (tr.lead == LEAD_STEELPAN && n.len >= 8) {
      for (int r = 2; r < n.len; r += 2) {
        float rt = mix.timeOf(float(sectionStep + n.step + r));
        mix.place(steelPan(f, 0.2f), rt, 0.42f * n.vel * (0.45f - 0.02f * float(r)), 0.08f, 0.3f);
      }
    }
  }
}

void playBass(Mix& mix, const TrackDef& tr, int chord, int nextChord, int barStep, Rng& rng) {
  struct Hit {
    int step, len, degree;  // degree: 0 root, 2 third, 4 fifth, 7 octave, -1 approach to next root
  };
  static const Hit SOFT[] = {{0, 6, 0}, {6, 2, 4}, {8, 6, 0}, {14, 2, 2}};
  static const Hit CALYPSO[] = {{0, 3, 0}, {3, 3, 0}, {6, 2, 4}, {8, 3, 0}, {11, 3, 4}, {14, 2, 7}};
  static const Hit REGGAE[] = {{0, 5, 0}, {6, 1, 0}, {8, 4, 4}, {14, 2, -1}};
  static const Hit POP[] = {{0, 2, 0}, {2, 2, 0}, {4, 2, 7}, {6, 2, 0}, {8, 2, 4}, {10, 2, 0}, {12, 2, 7}, {14, 2, -1}};
  static const Hit WALK[] = {{0, 4, 0}, {4, 4, 2}, {8, 4, 4}, {12, 4, -1}};
  static const Hit DRIVE[] = {{0, 2, 0}, {2, 2, 0}, {4, 2, 7}, {6, 2, 0}, {8, 2, 4}, {10, 2, 0}, {12, 2, 7}, {14, 2, 4}};
  const Hit* hits = SOFT;
  int count = 4;
  switch (tr.bass) {
    case BASS_SOFT: hits = SOFT; count = 4; break;
    case BASS_CALYPSO: hits = CALYPSO; count = 6; break;
    case BASS_REGGAE: hits = REGGAE; count = 4; break;
    case BASS_POP: hits = POP; count = 8; break;
    case BASS_WALK: hits = WALK; count = 4; break;
    case BASS_DRIVE: hits = DRIVE; count = 8; break;
  }
  for (int k = 0; k < count; k++) {
    const Hit& h = hits[k];
    int note;
    if (h.degree == -1) note = bassRoot(tr, nextChord) + (rng.uni() < 0.5f ? -1 : 2);  // lean into the next chord
    else if (h.degree == 7) note = bassRoot(tr, chord) + 12;
    else note = bassDegree(tr, chord, h.degree);
    float t = mix.timeOf(float(barStep + h.step)) + rng.sym() * 0.003f;
    float vel = h.step % 8 == 0 ? 1.0f : 0.85f;
    mix.place(bass(midiHz(float(note)), float(h.len) * mix.stepSecs * 0.9f), t, 0.55f * vel, 0.0f, 0.0f);
  }
}

void playComp(Mix& mix, const TrackDef& tr, const Voicing& v, int barStep, int energy, Rng& rng) {
  if (tr.comp == COMP_PAD) {
    for (int n : v) mix.place(pad(midiHz(float(n)), 16 * mix.stepSecs), mix.timeOf(float(barStep)), 0.16f, -0.2f, 0.5f);
    return;
  }
  if (tr.comp == COMP_STRUM) {
    // Down, down-up, up-down-up: the island strum. Down strokes run low to high.
    static const int STROKES[] = {0, 4, 6, 10, 12, 14};
    static const bool DOWN[] = {true, true, false, false, true, false};
    for (int k = 0; k < 6; k++) {
      if (energy == 0 && k % 2 == 1) continue;
      Voicing notes = v;
      notes.push_back(v[0] + 12);
      if (!DOWN[k]) std::reverse(notes.begin(), notes.end());
      float t = mix.timeOf(float(barStep + STROKES[k]));
      float vel = DOWN[k] ? 1.0f : 0.7f;
      for (size_t i = 0; i < notes.size(); i++) {
        Mono p = pluck(midiHz(float(notes[i])), 1.6f * mix.stepSecs, 0.55f, rng);
        mix.place(p, t + 0.008f * float(i), 0.13f * vel, -0.35f, 0.2f);
      }
    }
    return;
  }
  // Skank: short chords on the off-beats, organ with a guitar chop on top.
  static const int OFFBEATS[] = {4, 12};
  static const int OFFBEATS_BUSY[] = {2, 6, 10, 14};
  const int* steps = tr.bpm > 102 ? OFFBEATS : OFFBEATS_BUSY;
  int count = tr.bpm > 102 ? 2 : 4;
  for (int k = 0; k < count; k++) {
    float t = mix.timeOf(float(barStep + steps[k]));
    for (int n : v) {
      mix.place(organ(midiHz(float(n)), 1.2f * mix.stepSecs), t, 0.1f, -0.3f, 0.25f);
      mix.place(pluck(midiHz(float(n + 12)), 0.8f * mix.stepSecs, 0.8f, rng), t + 0.004f, 0.07f, 0.35f, 0.2f);
    }
  }
}

// Eighth-note arpeggio an octave above the chords: the counter-melody of the busiest sections.
void playArpeggio(Mix& mix, const Voicing& v, int barStep, bool sixteenths) {
  static const int ORDER[8] = {0, 1, 2, 3, 2, 1, 0, 1};
  int stride = sixteenths ? 1 : 2;
  for (int k = 0, i = 0; k < 16; k += stride, i++) {
    int idx = ORDER[i % 8];
    int n = (idx == 3 ? v[0] + 12 : v[size_t(idx)]) + 12;
    float vel = k % 4 == 0 ? 1.0f : 0.75f;
    mix.place(marimba(midiHz(float(n)), 0.2f), mix.timeOf(float(barStep + k)), 0.11f * vel, 0.45f, 0.3f);
  }
}

void playDrums(Mix& mix, const TrackDef& tr, const Kit& kit, int barStep, int barInSection, int energy, Rng& rng) {
  auto hit = [&](const Mono& m, float step, float gain, float pan, float send) {
    mix.place(m, mix.timeOf(float(barStep) + step) + rng.sym() * 0.002f, gain * (1.0f + rng.sym() * 0.08f), pan, send);
  };
  auto pick = [&](const Mono* takes, int n) -> const Mono& { return takes[rng.irange(0, n - 1)]; };
  bool fill = barInSection == BARS_PER_SECTION - 1 && tr.drums != DRUM_SOFT;
  int lastStep = fill ? 12 : 16;

  // Everyone: a shaker or hat pulse.
  for (int s = 0; s < lastStep; s++) {
    bool eighth = s % 2 == 0;
    switch (tr.drums) {
      case DRUM_SOFT:
        if (eighth) hit(pick(kit.shakerTakes, 4), float(s), s % 4 == 2 ? 0.16f : 0.1f, 0.45f, 0.1f);
        break;
      case DRUM_CALYPSO:
      case DRUM_POP:
        hit(pick(kit.shakerTakes, 4), float(s), s % 4 == 2 ? 0.17f : s % 2 ? 0.08f : 0.11f, 0.45f, 0.05f);
        break;
      case DRUM_REGGAE:
      case DRUM_SWING:
        if (eighth) hit(pick(kit.hatTakes, 3), float(s), s % 4 == 2 ? 0.14f : 0.09f, 0.35f, 0.05f);
        break;
      case DRUM_DRIVE:
        if (s % 4 == 2) hit(kit.openHat, float(s), 0.1f, 0.35f, 0.05f);
        else hit(pick(kit.hatTakes, 3), float(s), s % 2 ? 0.07f : 0.1f, 0.35f, 0.05f);
        break;
    }
  }
  if (energy == 0 && tr.drums != DRUM_SOFT) return;

  auto kicks = [&](std::initializer_list<int> steps, float g) {
    for (int s : steps)
      if (s < lastStep) hit(kit.kickTake, float(s), g, 0.0f, 0.0f);
  };
  switch (tr.drums) {
    case DRUM_SOFT: {
      if (energy > 0) kicks({0, 10}, 0.35f);
      // Son clave, two bars long; congas talk underneath.
      static const int CLAVE[2][3] = {{0, 6, 12}, {4, 8, -1}};
      for (int s : CLAVE[barInSection % 2])
        if (s >= 0 && energy > 0) hit(kit.claveTake, float(s), 0.09f, 0.55f, 0.2f);
      hit(kit.congaHigh[0], 3, 0.16f, -0.4f, 0.15f);
      hit(kit.congaHigh[1], 6, 0.12f, -0.4f, 0.15f);
      hit(kit.congaLow[0], 8, 0.18f, -0.4f, 0.15f);
      hit(kit.congaHigh[0], 11, 0.13f, -0.4f, 0.15f);
      hit(kit.congaLow[1], 14, 0.15f, -0.4f, 0.15f);
      break;
    }
    case DRUM_CALYPSO:
      kicks({0, 6, 8, 14}, 0.5f);
      hit(kit.rimTake, 4, 0.14f, 0.2f, 0.1f);
      if (12 < lastStep) hit(kit.rimTake, 12, 0.14f, 0.2f, 0.1f);
      hit(kit.congaHigh[0], 2, 0.14f, -0.4f, 0.15f);
      hit(kit.congaHigh[1], 3, 0.1f, -0.4f, 0.15f);
      if (10 < lastStep) hit(kit.congaLow[0], 10, 0.17f, -0.4f, 0.15f);
      if (11 < lastStep) hit(kit.congaLow[1], 11, 0.12f, -0.4f, 0.15f);
      break;
    case DRUM_REGGAE:
      kicks({0, 8}, 0.5f);
      hit(pick(kit.snareTakes, 3), 4, 0.12f, 0.1f, 0.15f);
      if (12 < lastStep) hit(pick(kit.snareTakes, 3), 12, 0.16f, 0.1f, 0.15f);
      if (energy == 2) hit(kit.congaHigh[0], 7, 0.1f, -0.4f, 0.15f);
      break;
    case DRUM_POP:
      kicks({0, 7, 8}, 0.5f);
      hit(pick(kit.clapTakes, 2), 4, 0.2f, 0.0f, 0.2f);
      if (12 < lastStep) hit(pick(kit.clapTakes, 2), 12, 0.2f, 0.0f, 0.2f);
      break;
    case DRUM_SWING:
      kicks({0, 8}, 0.42f);
      hit(kit.rimTake, 4, 0.13f, 0.2f, 0.15f);
      if (12 < lastStep) hit(kit.rimTake, 12, 0.13f, 0.2f, 0.15f);
      if (energy == 2) hit(kit.congaLow[0], 10, 0.12f, -0.4f, 0.15f);
      break;
    case DRUM_DRIVE:
      kicks({0, 4, 8, 12}, 0.5f);
      hit(pick(kit.clapTakes, 2), 4, 0.18f, 0.0f, 0.2f);
      if (12 < lastStep) hit(pick(kit.clapTakes, 2), 12, 0.18f, 0.0f, 0.2f);
      if (energy == 2) {
        hit(kit.congaHigh[0], 3, 0.1f, -0.4f, 0.15f);
        hit(kit.congaLow[0], 11, 0.1f, -0.4f, 0.15f);
      }
      break;
  }
  if (fill) {
    // Four sixteenths down the toms into the next section.
    for (int k = 0; k < 4; k++) hit(kit.toms[std::min(2, k * 2 / 3)], float(12 + k), 0.3f - 0.02f * float(k), -0.2f + 0.15f * float(k), 0.2f);
  }
  if (barInSection == 0 && energy == 2 && tr.drums != DRUM_SOFT) hit(kit.crash, 0, 0.09f, 0.3f, 0.3f);
}

Stereo renderTrack(const TrackDef& tr) {
  Rng rng(tr.seed);
  int sections = int(std::string(tr.form).size());
  int totalSteps = sections * SECTION_STEPS;
  Mix mix;
  mix.stepSecs = 60.0f / tr.bpm / 4.0f;
  mix.swing8 = tr.swing8;
  size_t n = size_t(std::lround(double(totalSteps) * mix.stepSecs * RATE));
  mix.dry.l.assign(n, 0.0f);
  mix.dry.r.assign(n, 0.0f);
  mix.send = mix.dry;

  Kit kit(rng);
  Voicing voicing;
  for (int si = 0; si < sections; si++) {
    const SectionDef* sec = &tr.sections[0];
    for (const SectionDef& s : tr.sections)
      if (s.name == tr.form[si]) sec = &s;
    int energy = tr.energy[si] - '0';
    int sectionStep = si * SECTION_STEPS;
    playMelody(mix, tr, composeMelody(tr, *sec), sectionStep, rng);
    for (int bar = 0; bar < BARS_PER_SECTION; bar++) {
      int chord = sec->chords[bar];
      int nextChord;
      if (bar + 1 < BARS_PER_SECTION) {
        nextChord = sec->chords[bar + 1];
      } else {
        const char nextName = tr.form[(si + 1) % sections];
        nextChord = 0;
        for (const SectionDef& s : tr.sections)
          if (s.name == nextName) nextChord = s.chords[0];
      }
      int barStep = sectionStep + bar * STEPS_PER_BAR;
      voicing = voiceChord(tr.key, chord, voicing);
      if (energy > 0 || tr.comp == COMP_PAD) playBass(mix, tr, chord, nextChord, barStep, rng);
      playComp(mix, tr, voicing, barStep, energy, rng);
      if (energy == 2) playArpeggio(mix, voicing, barStep, tr.busy);
      playDrums(mix, tr, kit, barStep, bar, energy, rng);
    }
  }

  // The room: the send bus through the reverb, warmed on the end of the loop first.
  Stereo wet = mix.send;
  addReverb(wet, 1.0f, 0.75f, 0.35f, true);
  Stereo out = mix.dry;
  for (size_t i = 0; i < n; i++) {
    out.l[i] += (wet.l[i] - mix.send.l[i]) * 0.9f;
    out.r[i] += (wet.r[i] - mix.send.r[i]) * 0.9f;
  }
  return out;
}

template <int I>
Stereo renderTrackAt() {
  return renderTrack(TRACKS[I]);
}

}  // namespace

const LoopDef MUSIC[] = {
    {TRACKS[0].path, renderTrackAt<0>}, {TRACKS[1].path, renderTrackAt<1>}, {TRACKS[2].path, renderTrackAt<2>},
    {TRACKS[3].path, renderTrackAt<3>}, {TRACKS[4].path, renderTrackAt<4>}, {TRACKS[5].path, renderTrackAt<5>},
};
const int MUSIC_COUNT = int(sizeof(MUSIC) / sizeof(MUSIC[0]));
static_assert(sizeof(MUSIC) / sizeof(MUSIC[0]) == sizeof(TRACKS) / sizeof(TRACKS[0]), "one entry per track");

}  // namespace snd
