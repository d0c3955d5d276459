#pragma once
// Checks the game's audio list (config/audio.json) against the sounds folder: every name the game
// plays is listed, every entry is well formed, every clip exists and passes the clip checks,
// and no written sound is left out of the list.
#include <filesystem>
#include <string>
#include <vector>

namespace Tundrel::Synth {

// The sound names the game plays: one effect per game signal, and the music.
const std::vector<std::string>& PlayedSoundNames();

struct AudioListReport {
  std::vector<std::string> problems;  // "file: what is wrong", one per fault
  int clipsChecked = 0;
};

// Reads `config` and resolves its clip paths against `assetsFolder`. Never throws: an unreadable
// or malformed list is reported as a problem like any other.
AudioListReport CheckAudioList(const std::filesystem::path& config,
                               const std::filesystem::path& assetsFolder);

}  // namespace Tundrel::Synth
