/*
 * Makes throwaway sound files for the audio tests. TempFolder creates a folder with a random name,
 * Write puts any text or bytes into it, and WriteTone builds a complete WAV file in memory and
 * passes it to Write. The destructor removes the folder with everything in it.
 */
#include "sound_files.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <random>
#include <vector>

namespace TundrelTest {

namespace fs = std::filesystem;

TempFolder::TempFolder() {
  std::random_device entropy;
  _path = fs::temp_directory_path() / ("tundrel-audio-" + std::to_string(entropy()));
  fs::create_directories(_path);
}

TempFolder::~TempFolder() {
  // Errors are ignored because an exception leaving a destructor would end the program.
  std::error_code ignored;
  fs::remove_all(_path, ignored);
}

fs::path TempFolder::Write(const fs::path& relative, const std::string& text) const {
  const fs::path file = _path / relative;
  fs::create_directories(file.parent_path());
  // The unnamed stream closes at the end of this statement, so the file is complete before its
  // path is returned.
  std::ofstream(file, std::ios::binary) << text;
  return file;
}

fs::path TempFolder::WriteTone(const fs::path& relative, float seconds) const {
  constexpr std::uint32_t kRate = 22050;
  const auto samples = static_cast<std::uint32_t>(seconds * kRate);
  std::string wav;
  auto put = [&wav](std::uint32_t value, int bytes) {
    // Writes the lowest byte first, as WAV requires: 22050 is 0x5622 and is stored as 22 56 00 00.
    for (int i = 0; i < bytes; ++i) wav.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
  };
  wav += "RIFF";
  // Size of all that follows this field: 36 bytes of headers and two bytes a sample. A tone of 0.1
  // seconds has 2205 samples, so 4446 is written.
  put(36 + samples * 2, 4);
  wav += "WAVEfmt ";
  put(16, 4);
  put(1, 2);  // PCM
  put(1, 2);  // mono
  put(kRate, 4);
  put(kRate * 2, 4);
  put(2, 2);
  put(16, 2);
  wav += "data";
  put(samples * 2, 4);
  for (std::uint32_t i = 0; i < samples; ++i) {
    const double wave = std::sin(2.0 * 3.14159265358979 * 440.0 * i / kRate);
    // The step through a signed 16-bit value keeps the bit pattern of negative samples; 8000 stays
    // well inside the limit of 32767.
    put(static_cast<std::uint16_t>(static_cast<std::int16_t>(wave * 8000)), 2);
  }
  return Write(relative, wav);
}

}  // namespace TundrelTest
