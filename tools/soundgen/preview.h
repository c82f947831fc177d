// Palmora sound generator: the listening check
//
// Strings the generated files together (every effect with a short pause, then the first seconds of
// every loop) into one WAV to listen through, and draws it as a PNG: rows of waveform above a
// spectrogram, file starts marked, anything above -1 dBFS painted red.
#pragma once

#include <string>
#include <vector>

namespace snd {

// paths: files under dataDir; the first effectCount are one-shots, the rest loops.
bool renderPreview(const std::string& dataDir, const std::vector<std::string>& paths, int effectCount,
                   const std::string& wavPath, const std::string& pngPath);

}  // namespace snd
