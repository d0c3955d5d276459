/*
 * Checks the WAV encoder and decoder against each other in memory, and the file writer on disk.
 * Decoder tests start from a clip that EncodeWav made, then patch bytes at fixed offsets in its
 * 44-byte header or cut the tail. The offsets therefore depend on EncodeWav writing a 16-byte
 * format chunk directly followed by the data chunk.
 */
#include "wav_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace Tundrel::Synth;

// A ramp from -0.5 to 0.495 that restarts after 200 samples, so nothing reaches the clamp. The
// index runs over interleaved samples, so in stereo the left and right values differ and a channel
// swap would show.
WavAudio Tone(int channels, std::size_t frames) {
  WavAudio audio;
  audio.channels = channels;
  for (std::size_t i = 0; i < frames * static_cast<std::size_t>(channels); ++i) {
    audio.samples.push_back(static_cast<float>(i % 200) / 200.0f - 0.5f);
  }
  return audio;
}

void Put16(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint16_t v) {
  bytes[at] = static_cast<std::uint8_t>(v & 0xFF);
  bytes[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

void Put32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t v) {
  Put16(bytes, at, static_cast<std::uint16_t>(v & 0xFFFF));
  Put16(bytes, at + 2, static_cast<std::uint16_t>(v >> 16));
}

TEST(WavFile, RoundTripsMonoAndStereoWithinOneStep) {
  for (int channels : {1, 2}) {
    const WavAudio written = Tone(channels, 500);
    WavAudio read;
    std::string error;
    ASSERT_TRUE(DecodeWav(EncodeWav(written), read, error)) << error;
    EXPECT_EQ(read.channels, channels);
    EXPECT_EQ(read.sampleRate, 44100);
    ASSERT_EQ(read.samples.size(), written.samples.size());
    for (std::size_t i = 0; i < read.samples.size(); ++i) {
      // Rounding to the nearest step costs at most half a step; the tolerance is a whole one.
      ASSERT_NEAR(read.samples[i], written.samples[i], 1.0 / 32768.0) << "sample " << i;
    }
  }
}

TEST(WavFile, ClampsOverloadInsteadOfWrappingRound) {
  const std::vector<std::int16_t> pcm = ToPcm16({1.5f, 1.0f, -1.0f, -1.5f, 0.5f});
  EXPECT_EQ(pcm, (std::vector<std::int16_t>{32767, 32767, -32768, -32768, 16384}));
}

TEST(WavFile, SkipsUnknownChunksIncludingTheirPadByte) {
  std::vector<std::uint8_t> bytes = EncodeWav(Tone(1, 10));
  // A 3-byte "LIST" chunk (padded to 4) between the format and the data.
  const std::vector<std::uint8_t> extra{'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
  // Offset 36 is 12 bytes of RIFF header, 8 of chunk header and 16 of format. The RIFF size stays
  // as it was, which DecodeWav does not look at.
  bytes.insert(bytes.begin() + 36, extra.begin(), extra.end());
  WavAudio read;
  std::string error;
  ASSERT_TRUE(DecodeWav(bytes, read, error)) << error;
  EXPECT_EQ(read.Frames(), 10u);
}

TEST(WavFile, RefusesWhatTheGameCannotLoad) {
  struct Case {
    const char* name;
    void (*spoil)(std::vector<std::uint8_t>&);
    const char* message;
  };
  const Case cases[] = {
      {"not riff", [](std::vector<std::uint8_t>& b) { b[0] = 'X'; }, "not a RIFF/WAVE"},
      {"float samples", [](std::vector<std::uint8_t>& b) { Put16(b, 20, 3); }, "not 16-bit PCM"},
      {"8 bits", [](std::vector<std::uint8_t>& b) { Put16(b, 34, 8); }, "not 16-bit PCM"},
      {"three channels",
       [](std::vector<std::uint8_t>& b) {
         // The block size goes to 6 along with the 3 channels, so the channel count alone is at
         // fault.
         Put16(b, 22, 3);
         Put16(b, 32, 6);
       },
       "unsupported layout"},
      {"truncated", [](std::vector<std::uint8_t>& b) { b.resize(b.size() - 7); }, "truncated"},
      {"half a frame",
       [](std::vector<std::uint8_t>& b) {
         // Ten mono frames are 20 data bytes. The file loses a byte as well, so that 19 still fits
         // and the truncation check does not answer first.
         Put32(b, 40, 19);
         b.resize(b.size() - 1);
       },
       "whole number of frames"},
      {"no data", [](std::vector<std::uint8_t>& b) { b.resize(36); }, "no data chunk"},
      {"data first",
       [](std::vector<std::uint8_t>& b) {
         b[12] = 'd';
         b[13] = 'a';
         b[14] = 't';
         b[15] = 'a';
       },
       "before the format"},
  };
  for (const Case& c : cases) {
    // A fresh clip for each case keeps one case's damage out of the next.
    std::vector<std::uint8_t> bytes = EncodeWav(Tone(1, 10));
    c.spoil(bytes);
    WavAudio read;
    std::string error;
    EXPECT_FALSE(DecodeWav(bytes, read, error)) << c.name;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": " << error;
  }
}

TEST(WavFile, WriteReplacesTheFileWholeAndFailsLoudly) {
  // Test programs of several builds may run at once: the folder gets a name of its own.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() /
      ("tundrel_wav_file_test_" + std::to_string(std::random_device{}()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::filesystem::path path = folder / "clip.wav";
  std::ofstream(path) << "an older, longer file that must not leave a tail behind";
  WriteWav(path, Tone(1, 4));
  // The header plus four 16-bit samples is 52 bytes, shorter than the 55-byte text it replaces.
  EXPECT_EQ(std::filesystem::file_size(path), 44u + 8u);
  EXPECT_FALSE(std::filesystem::exists(folder / "clip.wav.tmp"));

  EXPECT_THROW(WriteWav(folder / "missing" / "clip.wav", Tone(1, 4)), std::runtime_error);
  std::filesystem::remove_all(folder);
}

}  // namespace
