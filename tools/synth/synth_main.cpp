// tundrel_synth OUT_DIR: renders every sound of the game into OUT_DIR as 16-bit 44.1 kHz WAV
// files and prints each one's length, peak and loudness. Exits non-zero when anything fails.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "effects.h"
#include "mastering.h"
#include "music.h"
#include "tune.h"
#include "wav_file.h"

namespace {

using namespace Tundrel::Synth;

void Write(const std::filesystem::path& folder, const NamedSound& sound) {
  WavAudio audio;
  audio.channels = 1;
  audio.sampleRate = kSampleRate;
  audio.samples = sound.samples;
  WriteWav(folder / (sound.name + ".wav"), audio);
  std::printf("%-16s %7.3f s  peak %6.1f dBFS  loudness %6.1f dBFS\n", sound.name.c_str(),
              audio.Seconds(), GainToDb(Peak(sound.samples)), ShortTermLoudnessDb(sound.samples));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUT_DIR\n", argv[0]);
    return 2;
  }
  try {
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    for (const NamedSound& effect : RenderEffects()) {
      Write(folder, effect);
    }
    Write(folder, {"music_bg", RenderLoop(ComposeTune())});
  } catch (const std::exception& error) {
    std::fprintf(stderr, "tundrel_synth: %s\n", error.what());
    return 1;
  }
  return 0;
}
