#pragma once
// 16-bit PCM WAV files: what the synthesiser writes and what the checker reads back.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Tundrel::Synth {

// Decoded audio: interleaved samples in [-1, 1) (int16 / 32768). A plain record: nothing checks
// that samples.size() is a multiple of channels; Frames() rounds down.
struct WavAudio {
  int channels = 1;
  int sampleRate = 44100;
  std::vector<float> samples;

  std::size_t Frames() const { return channels > 0 ? samples.size() / channels : 0; }
  double Seconds() const {
    return sampleRate > 0 ? static_cast<double>(Frames()) / sampleRate : 0.0;
  }
};

// Converts to 16 bits with rounding; values outside [-1, 1] are clamped, never wrapped.
std::vector<std::int16_t> ToPcm16(const std::vector<float>& samples);

// Writes the file through a temporary beside it and a rename, so a failed run never leaves a
// half-written clip under the real name. Throws std::runtime_error naming the path on failure.
void WriteWav(const std::filesystem::path& path, const WavAudio& audio);

// Encodes and decodes in memory; Decode accepts only uncompressed 16-bit PCM, mono or stereo,
// skips chunks it does not know, and reports a truncated or malformed file in `error`.
std::vector<std::uint8_t> EncodeWav(const WavAudio& audio);
bool DecodeWav(const std::vector<std::uint8_t>& bytes, WavAudio& audio, std::string& error);
bool ReadWav(const std::filesystem::path& path, WavAudio& audio, std::string& error);

}  // namespace Tundrel::Synth
