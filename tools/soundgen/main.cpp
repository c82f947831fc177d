// Palmora sound generator
//
// Writes every sound effect, music track and ambience loop of the game as Ogg Vorbis into the data
// folder given on the command line. Run by the build whenever these sources change; the output is
// the same on every run (all randomness is seeded from the file names).
//
//   soundgen DATA_DIR                       render everything (two threads)
//   soundgen --only TEXT DATA_DIR           render the files whose path contains TEXT
//   soundgen --preview DATA_DIR WAV PNG     listening check: every effect, then the first seconds
//                                           of every loop, as one WAV and a waveform/spectrum PNG
//
// Formats: effects mono, music and ambience stereo, all at 44100 Hz.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "effects.h"
#include "encode.h"
#include "music.h"
#include "preview.h"

using namespace snd;

namespace {

const float MAX_EFFECT_SECONDS = 3.0f;

struct Job {
  std::string path;  // under data/
  const EffectDef* effect = nullptr;
  const LoopDef* loop = nullptr;
  bool ambience = false;
};

SoundReport runJob(const Job& job, const std::string& dataDir) {
  std::string out = dataDir + "/" + job.path;
  if (job.effect) {
    Rng rng(hashName(job.path));
    Mono m = job.effect->render(rng);
    trimTail(m);
    // An effect answers a moment of play; past three seconds it would talk over the next one.
    if (m.size() > size_t(secs(MAX_EFFECT_SECONDS))) {
      m.resize(size_t(secs(MAX_EFFECT_SECONDS)));
      fadeEdges(m, 0, 0.6f);
    }
    fadeEdges(m, 0.0005f, 0.0f);
    return writeSound(out, m, nullptr, LEVEL_EFFECT);
  }
  Stereo s = job.loop->render();
  return writeSound(out, s.l, &s.r, job.ambience ? LEVEL_AMBIENCE : LEVEL_MUSIC);
}

std::vector<Job> allJobs(const char* only) {
  std::vector<Job> jobs;
  // The long loops first, so the two threads finish together.
  for (int i = 0; i < MUSIC_COUNT; i++) jobs.push_back({MUSIC[i].path, nullptr, &MUSIC[i], false});
  for (int i = 0; i < AMBIENCE_COUNT; i++) jobs.push_back({AMBIENCE[i].path, nullptr, &AMBIENCE[i], true});
  for (int i = 0; i < EFFECT_COUNT; i++) jobs.push_back({std::string("sound/") + EFFECTS[i].path, &EFFECTS[i], nullptr, false});
  if (only) {
    std::vector<Job> picked;
    for (const Job& j : jobs)
      if (j.path.find(only) != std::string::npos) picked.push_back(j);
    jobs = picked;
  }
  return jobs;
}

int generate(const std::string& dataDir, const char* only) {
  auto started = std::chrono::steady_clock::now();
  std::vector<Job> jobs = allJobs(only);
  std::vector<SoundReport> reports(jobs.size());
  std::atomic<size_t> next{0};
  auto worker = [&]() {
    for (size_t i = next++; i < jobs.size(); i = next++) reports[i] = runJob(jobs[i], dataDir);
  };
  std::thread second(worker);
  worker();
  second.join();

  long bytes = 0;
  int failed = 0;
  float effectLoudMin = 99, effectLoudMax = -99, peakMax = -99;
  for (size_t i = 0; i < jobs.size(); i++) {
    const SoundReport& r = reports[i];
    std::printf("%-40s %6.2f s  %6.1f LU  peak %5.1f dBFS  %7ld bytes%s\n", jobs[i].path.c_str(), r.seconds, r.loudness,
                r.peakDb, r.bytes, r.ok ? "" : "  FAILED");
    bytes += r.bytes;
    failed += r.ok ? 0 : 1;
    peakMax = std::max(peakMax, r.peakDb);
    if (jobs[i].effect) {
      effectLoudMin = std::min(effectLoudMin, r.loudness);
      effectLoudMax = std::max(effectLoudMax, r.loudness);
    }
  }
  double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("soundgen: %zu files, %.1f MB, highest peak %.2f dBFS, %.1f s\n", jobs.size(), double(bytes) / 1048576.0,
              peakMax, took);
  if (effectLoudMin <= effectLoudMax)
    std::printf("soundgen: effects at %.1f..%.1f LU (loudest 400 ms)\n", effectLoudMin, effectLoudMax);
  return failed ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::strcmp(argv[1], "--preview") == 0) {
    std::vector<std::string> paths;
    for (int i = 0; i < EFFECT_COUNT; i++) paths.push_back(std::string("sound/") + EFFECTS[i].path);
    for (int i = 0; i < MUSIC_COUNT; i++) paths.push_back(MUSIC[i].path);
    for (int i = 0; i < AMBIENCE_COUNT; i++) paths.push_back(AMBIENCE[i].path);
    return renderPreview(argv[2], paths, EFFECT_COUNT, argv[3], argv[4]) ? 0 : 1;
  }
  if (argc == 4 && std::strcmp(argv[1], "--only") == 0) return generate(argv[3], argv[2]);
  if (argc == 2) return generate(argv[1], nullptr);
  std::fprintf(stderr, "usage: soundgen DATA_DIR | --only TEXT DATA_DIR | --preview DATA_DIR WAV PNG\n");
  return 2;
}
