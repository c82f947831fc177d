// Palmora sound generator: levelling and Ogg Vorbis output (see encode.h)
#include "encode.h"

#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace snd {

// Effects sit well above the music and the ambience so they stay readable over both.
const LevelTarget LEVEL_EFFECT = {-16.0f, false, -1.6f, 0.5f, false};
// Music and ambience are levelled 7 and 13 dB quieter than effects, with lower ceilings than the
// effects' -1.6 dB.
const LevelTarget LEVEL_MUSIC = {-23.0f, true, -4.0f, 0.35f, true};
const LevelTarget LEVEL_AMBIENCE = {-29.0f, true, -6.0f, 0.45f, true};

namespace {
// The limiter may take this much off the loudest peaks; beyond that the whole sound goes down,
// since heavier limiting would flatten the attacks that make an effect readable.
const float MAX_LIMITING_DB = 6.0f;
// The decoded file's peak is checked against this limit; the ceilings above sit below it to leave
// room for the encoder's overshoot.
const float PEAK_LIMIT_DB = -1.0f;

// Encodes one or two channels to Vorbis VBR in memory, then writes the whole byte string to the
// file; the left channel sets the length, so r must hold at least as many samples as l.
bool encode(const std::string& path, const Mono& l, const Mono* r, float quality, uint64_t serial) {
  int channels = r ? 2 : 1;
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, channels, RATE, quality) != 0) {
    vorbis_info_clear(&vi);
    return false;
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_comment_add_tag(&vc, "ENCODER", "palmora soundgen");
  vorbis_dsp_state vd;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block vb;
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  // The mask keeps the stream serial a non-negative int.
  ogg_stream_init(&os, int(serial & 0x7fffffff));

  std::string bytes;
  ogg_page og;
  auto takePage = [&]() {
    bytes.append(reinterpret_cast<const char*>(og.header), size_t(og.header_len));
    bytes.append(reinterpret_cast<const char*>(og.body), size_t(og.body_len));
  };
  ogg_packet head, comment, code;
  vorbis_analysis_headerout(&vd, &vc, &head, &comment, &code);
  ogg_stream_packetin(&os, &head);
  ogg_stream_packetin(&os, &comment);
  // The three header packets are flushed before any audio so they end up on pages of their own.
  ogg_stream_packetin(&os, &code);
  while (ogg_stream_flush(&os, &og) != 0) takePage();

  const size_t CHUNK = 4096;
  size_t pos = 0;
  bool done = false;
  while (!done) {
    size_t n = std::min(CHUNK, l.size() - pos);
    // An empty or fully consumed buffer signals end of stream; empty input therefore yields a file
    // with headers only.
    if (n == 0) {
      vorbis_analysis_wrote(&vd, 0);
      done = true;
    } else {
      float** buf = vorbis_analysis_buffer(&vd, int(n));
      std::copy(l.begin() + long(pos), l.begin() + long(pos + n), buf[0]);
      if (r) std::copy(r->begin() + long(pos), r->begin() + long(pos + n), buf[1]);
      vorbis_analysis_wrote(&vd, int(n));
      pos += n;
    }
    // After every write, each finished block is analysed and its packets are paged out; the final
    // flush afterwards emits the last partial page.
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet op;
      while (vorbis_bitrate_flushpacket(&vd, &op) == 1) {
        ogg_stream_packetin(&os, &op);
        while (ogg_stream_pageout(&os, &og) != 0) takePage();
      }
    }
  }
  while (ogg_stream_flush(&os, &og) != 0) takePage();

  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);

  std::filesystem::path p(path);
  std::error_code ec;
  // A failure here is ignored; the fopen below then fails and reports it.
  std::filesystem::create_directories(p.parent_path(), ec);
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}
}  // namespace

// Decodes the whole file to float samples, replacing l and r; r stays empty for mono files.
bool readOgg(const std::string& path, Mono& l, Mono& r, int& channels, int& rate) {
  OggVorbis_File vf;
  if (ov_fopen(path.c_str(), &vf) != 0) return false;
  vorbis_info* vi = ov_info(&vf, -1);
  channels = vi->channels;
  rate = int(vi->rate);
  l.clear();
  r.clear();
  int section = 0;
  for (;;) {
    float** pcm = nullptr;
    long n = ov_read_float(&vf, &pcm, 4096, &section);
    if (n < 0) {
      ov_clear(&vf);
      return false;
    }
    if (n == 0) break;
    l.insert(l.end(), pcm[0], pcm[0] + n);
    if (channels > 1) r.insert(r.end(), pcm[1], pcm[1] + n);
  }
  ov_clear(&vf);
  return true;
}

SoundReport writeSound(const std::string& path, Mono& l, Mono* r, const LevelTarget& target) {
  SoundReport rep;
  rep.path = path;
  float loud = target.useMean ? meanLoudness(l, r) : shortTermLoudness(l, r);
  float gain = dbGain(target.loudness - loud);
  float peak = std::max(peakOf(l), r ? peakOf(*r) : 0.0f) * gain;
  float ceiling = dbGain(target.ceiling);
  // Caps the gain so at most 6 dB is left for the limiter: with a -1.6 dB ceiling and a gained
  // peak of +6 dB, the cap is +4.4 dB, so the gain drops by 1.6 dB.
  if (peak > ceiling * dbGain(MAX_LIMITING_DB)) gain *= ceiling * dbGain(MAX_LIMITING_DB) / peak;
  scale(l, gain);
  if (r) scale(*r, gain);
  limitPeaks(l, r, ceiling, target.loop);

  // The serial comes from the path rather than from chance, so the same path gets the same serial
  // on every run.
  uint64_t serial = hashName(path);
  // The file is encoded, decoded again and measured, up to four times.
  for (int attempt = 0; attempt < 4; attempt++) {
    if (!encode(path, l, r, target.quality, serial)) return rep;
    Mono dl, dr;
    int ch = 0, rate = 0;
    if (!readOgg(path, dl, dr, ch, rate)) return rep;
    float decodedPeak = std::max(peakOf(dl), peakOf(dr));
    rep.peakDb = gainDb(decodedPeak);
    // A decoded peak of -0.8 dB is not low enough, so the sound is scaled by -1.2 - (-0.8) = -0.4
    // dB before the next try.
    if (rep.peakDb <= PEAK_LIMIT_DB - 0.05f) break;
    // The encoder's ripple overshot; take the excess off and try again.
    float down = dbGain(PEAK_LIMIT_DB - 0.2f - rep.peakDb);
    scale(l, down);
    if (r) scale(*r, down);
  }
  rep.loudness = target.useMean ? meanLoudness(l, r) : shortTermLoudness(l, r);
  rep.seconds = float(l.size()) / RATE;
  std::error_code ec;
  rep.bytes = long(std::filesystem::file_size(path, ec));
  // Success means the last decoded peak reached the limit.
  rep.ok = rep.peakDb <= PEAK_LIMIT_DB;
  return rep;
}

}  // namespace snd
