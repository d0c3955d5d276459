/*
 * Converts between float samples and 16-bit PCM WAV files. EncodeWav builds the complete file in
 * memory and WriteWav puts it on disk; ReadWav loads a file whole and hands it to DecodeWav, which
 * walks the chunks until it meets the sample data. Writing reports failure by exception, reading
 * by returning false with a message. After a false return the caller's audio may already hold the
 * new channel count and rate, so it should not be used.
 */
#include "wav_file.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace Tundrel::Synth {

namespace {

// Little-endian writes into a buffer sized up front: one pass, no reallocation.
void Put16(std::uint8_t* at, std::uint32_t v) {
  at[0] = static_cast<std::uint8_t>(v & 0xFF);
  at[1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
}

void Put32(std::uint8_t* at, std::uint32_t v) {
  Put16(at, v & 0xFFFF);
  Put16(at + 2, v >> 16);
}

void PutTag(std::uint8_t* at, const char* tag) {
  for (int i = 0; i < 4; ++i) {
    at[i] = static_cast<std::uint8_t>(tag[i]);
  }
}

// Does no range check: the caller must know that both bytes exist.
std::uint32_t Get16(const std::vector<std::uint8_t>& in, std::size_t at) {
  return static_cast<std::uint32_t>(in[at]) | (static_cast<std::uint32_t>(in[at + 1]) << 8);
}

std::uint32_t Get32(const std::vector<std::uint8_t>& in, std::size_t at) {
  return Get16(in, at) | (Get16(in, at + 2) << 16);
}

bool TagIs(const std::vector<std::uint8_t>& in, std::size_t at, const char* tag) {
  return std::equal(tag, tag + 4, in.begin() + static_cast<std::ptrdiff_t>(at));
}

}  // namespace

std::vector<std::int16_t> ToPcm16(const std::vector<float>& samples) {
  std::vector<std::int16_t> pcm(samples.size());
  for (std::size_t i = 0; i < samples.size(); ++i) {
    // Clamping has to come before the cast to 16 bits: 1.0 scales to 32768, one more than fits,
    // and becomes 32767, while -1.0 fits exactly.
    const double scaled = std::nearbyint(static_cast<double>(samples[i]) * 32768.0);
    pcm[i] = static_cast<std::int16_t>(std::clamp(scaled, -32768.0, 32767.0));
  }
  return pcm;
}

std::vector<std::uint8_t> EncodeWav(const WavAudio& audio) {
  const std::vector<std::int16_t> pcm = ToPcm16(audio.samples);
  const auto dataBytes = static_cast<std::uint32_t>(pcm.size() * 2);
  const auto channels = static_cast<std::uint32_t>(audio.channels);
  const auto rate = static_cast<std::uint32_t>(audio.sampleRate);
  std::vector<std::uint8_t> out(44 + dataBytes);
  std::uint8_t* header = out.data();
  PutTag(header, "RIFF");
  // The RIFF size leaves out its own tag and size field, hence 44 - 8 = 36 plus the data. Five
  // stereo frames are 20 data bytes and give 56.
  Put32(header + 4, 36 + dataBytes);
  PutTag(header + 8, "WAVE");
  PutTag(header + 12, "fmt ");
  Put32(header + 16, 16);
  Put16(header + 20, 1);  // uncompressed PCM
  Put16(header + 22, channels);
  Put32(header + 24, rate);
  // Bytes per second, then below it bytes per frame: 176400 and 4 for stereo at 44100.
  Put32(header + 28, rate * channels * 2);
  Put16(header + 32, channels * 2);
  Put16(header + 34, 16);
  PutTag(header + 36, "data");
  Put32(header + 40, dataBytes);
  for (std::size_t i = 0; i < pcm.size(); ++i) {
    Put16(header + 44 + 2 * i, static_cast<std::uint16_t>(pcm[i]));
  }
  return out;
}

void WriteWav(const std::filesystem::path& path, const WavAudio& audio) {
  const std::vector<std::uint8_t> bytes = EncodeWav(audio);
  std::filesystem::path temporary = path;
  // The temporary lies in the same folder, which lets the rename replace the target without
  // copying between file systems.
  temporary += ".tmp";
  {
    // The inner scope closes the stream before the rename, which some platforms refuse for an open
    // file.
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    // Pushes out buffered bytes so that a write error shows in the test below, which also catches
    // a file that did not open.
    file.flush();
    if (!file) {
      std::error_code ignored;
      // The error_code form does not throw for a file system error, so a failed clean-up cannot
      // hide the real failure.
      std::filesystem::remove(temporary, ignored);
      throw std::runtime_error("could not write " + temporary.string());
    }
  }
  std::error_code error;
  std::filesystem::rename(temporary, path, error);
  if (error) {
    std::filesystem::remove(temporary, error);
    throw std::runtime_error("could not replace " + path.string());
  }
}

bool DecodeWav(const std::vector<std::uint8_t>& bytes, WavAudio& audio, std::string& error) {
  if (bytes.size() < 12 || !TagIs(bytes, 0, "RIFF") || !TagIs(bytes, 8, "WAVE")) {
    error = "not a RIFF/WAVE file";
    return false;
  }
  bool haveFormat = false;
  std::size_t at = 12;
  // Eight bytes are needed for a chunk's tag and size. The same condition keeps the subtraction
  // below from going under zero.
  while (at + 8 <= bytes.size()) {
    const std::uint32_t size = Get32(bytes, at + 4);
    const std::size_t body = at + 8;
    // Compares with what is left instead of adding to the offset, so a huge size cannot overflow
    // the sum. Past this check, the whole chunk body may be read.
    if (size > bytes.size() - body) {
      error = "chunk at byte " + std::to_string(at) + " runs past the end of the file (truncated)";
      return false;
    }
    if (TagIs(bytes, at, "fmt ")) {
      // The last field read ends at byte 16 of the body. Longer format chunks are accepted and
      // their extra bytes ignored.
      if (size < 16) {
        error = "format chunk too short";
        return false;
      }
      const std::uint32_t format = Get16(bytes, body);
      const std::uint32_t channels = Get16(bytes, body + 2);
      const std::uint32_t rate = Get32(bytes, body + 4);
      const std::uint32_t blockAlign = Get16(bytes, body + 12);
      const std::uint32_t bits = Get16(bytes, body + 14);
      if (format != 1 || bits != 16) {
        error = "not 16-bit PCM (format " + std::to_string(format) + ", " + std::to_string(bits) +
                " bits)";
        return false;
      }
      // Rejecting other channel counts here also keeps the divisor in the data branch at 2 or 4.
      if (channels < 1 || channels > 2 || blockAlign != channels * 2) {
        error = "unsupported layout: " + std::to_string(channels) + " channels, block " +
                std::to_string(blockAlign);
        return false;
      }
      audio.channels = static_cast<int>(channels);
      audio.sampleRate = static_cast<int>(rate);
      haveFormat = true;
    } else if (TagIs(bytes, at, "data")) {
      // The frame size comes from the format chunk, so data cannot be checked before it.
      if (!haveFormat) {
        error = "data chunk before the format chunk";
        return false;
      }
      if (size % (2u * static_cast<std::uint32_t>(audio.channels)) != 0) {
        error = "data size " + std::to_string(size) + " is not a whole number of frames";
        return false;
      }
      std::vector<std::int16_t> pcm(size / 2);
      if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(pcm.data(), bytes.data() + body, size);  // the file's own byte order
      } else {
        for (std::size_t i = 0; i < pcm.size(); ++i) {
          pcm[i] = static_cast<std::int16_t>(Get16(bytes, body + 2 * i));
        }
      }
      // Replaces whatever the caller's samples held. An empty data chunk is valid and leaves none.
      audio.samples.resize(pcm.size());
      for (std::size_t i = 0; i < pcm.size(); ++i) {
        audio.samples[i] = static_cast<float>(pcm[i]) / 32768.0f;
      }
      // The first data chunk ends the walk; anything after it is not looked at.
      return true;
    }
    // Chunks are padded to an even length.
    at = body + size + (size & 1u);
  }
  // Reached when fewer than eight bytes remain and no sample data was found.
  error = haveFormat ? "no data chunk" : "no format chunk";
  return false;
}

bool ReadWav(const std::filesystem::path& path, WavAudio& audio, std::string& error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = "cannot be opened";
    return false;
  }
  // Braces pick the iterator-pair constructor here, since the iterators are not bytes themselves.
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file),
                                        std::istreambuf_iterator<char>()};
  return DecodeWav(bytes, audio, error);
}

}  // namespace Tundrel::Synth
