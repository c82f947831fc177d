// Palmora sound generator: the listening check (see preview.h)
#include "preview.h"

#include <png.h>

#include <algorithm>
#include <complex>
#include <cstdio>

#include "dsp.h"
#include "encode.h"

namespace snd {

namespace {

// Silence after each one-shot; loops get a 0.5 s gap instead (see the gap step in renderPreview).
const float EFFECT_GAP = 0.25f;
// Loops longer than this are cut to their first eight seconds; shorter ones are kept whole.
const float LOOP_SECONDS = 8.0f;
// Each image column covers RATE / 100 samples, so one pixel is 10 ms.
const int PIXELS_PER_SECOND = 100;
// Each image row holds 1600 columns; longer audio wraps onto further rows.
const int ROW_SECONDS = 16;
const int WAVE_HEIGHT = 70, SPECTRUM_HEIGHT = 110, ROW_GAP = 8;
// Must stay a power of two, because fft's bit-reversal and halving butterflies assume it.
const int FFT_SIZE = 1024;

bool writeWav(const std::string& path, const Stereo& s) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  auto u32 = [&](uint32_t v) { std::fwrite(&v, 4, 1, f); };
  auto u16 = [&](uint16_t v) { std::fwrite(&v, 2, 1, f); };
  uint32_t frames = uint32_t(s.l.size()), dataBytes = frames * 4;
  std::fwrite("RIFF", 1, 4, f);
  // The RIFF size counts everything after this field: "WAVE" (4) + fmt chunk header and body (8 +
  // 16) + data header (8) = 36, plus the samples.
  u32(36 + dataBytes);
  std::fwrite("WAVEfmt ", 1, 8, f);
  // PCM fmt body: size 16, format 1, two channels, byte rate RATE * 4 and block align 4 (two
  // 16-bit channels per frame), 16 bits per sample.
  u32(16);
  u16(1);
  u16(2);
  u32(RATE);
  u32(RATE * 4);
  u16(4);
  u16(16);
  std::fwrite("data", 1, 4, f);
  u32(dataBytes);
  for (size_t i = 0; i < s.l.size(); i++) {
    // Clamping before scaling keeps overs from wrapping: 1.2 becomes 32767, not a negative value.
    int16_t l = int16_t(clampf(s.l[i], -1, 1) * 32767), r = int16_t(clampf(s.r[i], -1, 1) * 32767);
    std::fwrite(&l, 2, 1, f);
    std::fwrite(&r, 2, 1, f);
  }
  return std::fclose(f) == 0;
}

bool writePng(const std::string& path, const std::vector<uint32_t>& pixels, int w, int h) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng jumps back here on any write error, so the structs and file are released on that path
  // too.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // Pixels are packed 0xRRGGBB and are split into three bytes per pixel, one row at a time.
  std::vector<png_byte> row(size_t(w) * 3);
  for (int y = 0; y < h; y++) {
    for (int x = 0; x < w; x++) {
      uint32_t p = pixels[size_t(y) * size_t(w) + size_t(x)];
      row[size_t(x) * 3] = png_byte(p >> 16);
      row[size_t(x) * 3 + 1] = png_byte(p >> 8);
      row[size_t(x) * 3 + 2] = png_byte(p);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fclose(f) == 0;
}

// In-place radix-2 transform; the first loop reorders the elements into bit-reversed index order,
// and swapping only when i < j moves each pair once.
void fft(std::vector<std::complex<float>>& a) {
  size_t n = a.size();
  for (size_t i = 1, j = 0; i < n; i++) {
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  // Butterfly passes over blocks of size 2, 4, … n, where w is the unit twiddle step for the
  // current block length.
  for (size_t len = 2; len <= n; len <<= 1) {
    std::complex<float> w = std::polar(1.0f, -TWO_PI / float(len));
    for (size_t i = 0; i < n; i += len) {
      std::complex<float> wk(1, 0);
      for (size_t k = 0; k < len / 2; k++) {
        std::complex<float> u = a[i + k], v = a[i + k + len / 2] * wk;
        a[i + k] = u + v;
        a[i + k + len / 2] = u - v;
        wk *= w;
      }
    }
  }
}

// Dark blue through violet and orange to pale yellow as the level rises.
uint32_t heat(float x) {
  // For example x = 0.5 gives r 0.7, g 0, b 0.6, a violet; x = 1 gives full red and green with b
  // 0.15.
  x = clampf(x, 0, 1);
  float r = clampf(x * 2.2f - 0.4f, 0, 1), g = clampf(x * 2.0f - 1.0f, 0, 1), b = clampf(0.25f + x * 1.5f - x * x * 1.6f, 0, 1);
  return (uint32_t(r * 255) << 16) | (uint32_t(g * 255) << 8) | uint32_t(b * 255);
}

}  // namespace

bool renderPreview(const std::string& dataDir, const std::vector<std::string>& paths, int effectCount,
                   const std::string& wavPath, const std::string& pngPath) {
  Stereo all;
  std::vector<std::pair<size_t, bool>> starts;  // sample where each file starts, and whether it loops
  for (size_t k = 0; k < paths.size(); k++) {
    Mono l, r;
    int ch = 0, rate = 0;
    if (!readOgg(dataDir + "/" + paths[k], l, r, ch, rate)) {
      std::fprintf(stderr, "preview: cannot read %s\n", paths[k].c_str());
      return false;
    }
    if (ch == 1) r = l;
    // Paths at or after effectCount are treated as loops.
    bool loop = int(k) >= effectCount;
    if (loop) {
      l.resize(std::min(l.size(), size_t(secs(LOOP_SECONDS))));
      r.resize(l.size());
      fadeEdges(l, 0.01f, 0.3f);
      fadeEdges(r, 0.01f, 0.3f);
    }
    // The start offset is recorded before this file's samples are appended.
    starts.push_back({all.l.size(), loop});
    all.l.insert(all.l.end(), l.begin(), l.end());
    all.r.insert(all.r.end(), r.begin(), r.end());
    size_t gap = size_t(secs(loop ? 0.5f : EFFECT_GAP));
    all.l.resize(all.l.size() + gap, 0.0f);
    all.r.resize(all.r.size() + gap, 0.0f);
  }
  if (!writeWav(wavPath, all)) return false;

  const int hop = RATE / PIXELS_PER_SECOND;
  // The extra column covers the partial hop at the end.
  const int columns = int(all.l.size() / size_t(hop)) + 1;
  const int width = ROW_SECONDS * PIXELS_PER_SECOND;
  const int rowHeight = WAVE_HEIGHT + SPECTRUM_HEIGHT + ROW_GAP;
  // Rounds up; for example, 3500 columns over 1600 per row gives 3 rows.
  const int rows = (columns + width - 1) / width;
  const int height = rows * rowHeight;
  std::vector<uint32_t> px(size_t(width) * size_t(height), 0x101010);
  auto put = [&](int x, int y, uint32_t c) {
    if (x >= 0 && x < width && y >= 0 && y < height) px[size_t(y) * size_t(width) + size_t(x)] = c;
  };

  // Which file each column belongs to, for alternating backgrounds and start marks.
  std::vector<int> owner(size_t(columns), -1);
  for (size_t k = 0; k < starts.size(); k++) {
    // A file owns the columns from its start up to the next file's start, so its trailing gap
    // shares its background; the last file runs to the end.
    size_t from = starts[k].first / size_t(hop), to = k + 1 < starts.size() ? starts[k + 1].first / size_t(hop) : size_t(columns);
    for (size_t c = from; c < to && c < size_t(columns); c++) owner[c] = int(k);
  }

  // About 0.891 as a linear amplitude; any sample above it turns the column red.
  const float ceiling = dbGain(-1.0f);
  std::vector<std::complex<float>> buf(FFT_SIZE);
  for (int c = 0; c < columns; c++) {
    int row = c / width, x = c % width, top = row * rowHeight;
    int k = owner[size_t(c)];
    bool loop = k >= 0 && starts[size_t(k)].second;
    uint32_t bg = k < 0 ? 0x101010 : (k % 2 ? 0x1c1c24 : 0x242430);
    for (int y = 0; y < WAVE_HEIGHT; y++) put(x, top + y, bg);
    // Waveform: min and max of the column, red where it passes -1 dBFS.
    float lo = 0, hi = 0, peak = 0;
    for (int i = 0; i < hop; i++) {
      size_t s = size_t(c) * size_t(hop) + size_t(i);
      if (s >= all.l.size()) break;
      float v = (all.l[s] + all.r[s]) * 0.5f;
      lo = std::min(lo, v);
      hi = std::max(hi, v);
      peak = std::max(peak, std::max(std::fabs(all.l[s]), std::fabs(all.r[s])));
    }
    int mid = top + WAVE_HEIGHT / 2;
    // Screen y grows downward, so positive levels are subtracted; the scale leaves a 2-pixel
    // margin at the top and bottom of the band.
    int y0 = mid - int(hi * (WAVE_HEIGHT / 2 - 2)), y1 = mid - int(lo * (WAVE_HEIGHT / 2 - 2));
    uint32_t ink = peak > ceiling ? 0xff3030 : loop ? 0x40c0ff : 0x50e070;
    for (int y = y0; y <= y1; y++) put(x, y, ink);
    put(x, top + WAVE_HEIGHT / 2 - int(ceiling * (WAVE_HEIGHT / 2 - 2)), 0x505050);
    // An 8-pixel tick marks a file's first column: blue for loops, yellow for effects.
    if (k >= 0 && size_t(c) == starts[size_t(k)].first / size_t(hop))
      for (int y = 0; y < 8; y++) put(x, top + y, loop ? 0x40c0ff : 0xffd040);

    // Spectrum: Hann window around the column, rows spaced on a log scale 40 Hz .. 20 kHz.
    long centre = long(c) * hop;
    for (int i = 0; i < FFT_SIZE; i++) {
      // The window is centred on the column's first sample; positions before the start or past the
      // end read as silence.
      long s = centre - FFT_SIZE / 2 + i;
      float v = s >= 0 && size_t(s) < all.l.size() ? (all.l[size_t(s)] + all.r[size_t(s)]) * 0.5f : 0.0f;
      float w = 0.5f - 0.5f * std::cos(TWO_PI * float(i) / float(FFT_SIZE));
      buf[size_t(i)] = {v * w, 0.0f};
    }
    fft(buf);
    for (int y = 0; y < SPECTRUM_HEIGHT; y++) {
      // The top row (y = 0) maps to 40 * 500 = 20 kHz, and the bottom row (y = 109) maps to 40 Hz.
      float f = 40.0f * std::pow(500.0f, float(SPECTRUM_HEIGHT - 1 - y) / float(SPECTRUM_HEIGHT - 1));
      // The bin index is f * N / RATE, capped below the Nyquist bin.
      int bin = std::min(FFT_SIZE / 2 - 1, int(f * FFT_SIZE / RATE));
      // With a Hann window, a sine of amplitude A peaks near A * N / 4, so this scaling makes mag
      // approximate the amplitude.
      float mag = std::abs(buf[size_t(bin)]) / (FFT_SIZE / 4);
      float db = gainDb(mag);
      // Maps -90 to 0 dB onto 0 to 1 of the colour ramp.
      put(x, top + WAVE_HEIGHT + y, heat((db + 90.0f) / 90.0f));
    }
  }
  return writePng(pngPath, px, width, height);
}

}  // namespace snd
