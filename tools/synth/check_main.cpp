// tundrel_sound_check CONFIG ASSETS_DIR: checks the audio list CONFIG (config/audio.json) and
// every clip it names under ASSETS_DIR. Prints each problem and exits 1 when there is any.
#include <cstdio>

#include "audio_list_check.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s CONFIG ASSETS_DIR\n", argv[0]);
    return 2;
  }
  const Tundrel::Synth::AudioListReport report = Tundrel::Synth::CheckAudioList(argv[1], argv[2]);
  for (const std::string& problem : report.problems) {
    std::fprintf(stderr, "%s\n", problem.c_str());
  }
  if (!report.problems.empty()) {
    std::fprintf(stderr, "%zu problems in the sounds\n", report.problems.size());
    return 1;
  }
  std::printf("%d clips checked\n", report.clipsChecked);
  return 0;
}
