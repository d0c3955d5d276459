#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "engine/base/files.h"

// Takes every name that a damaged `file` could be kept aside under (.corrupt, .corrupt.1, ...),
// by `take`, until the files find none free (or ten thousand are taken, should the names ever
// differ). A hundred are taken at a time: asking for the first free name after each one would scan
// all the taken ones before it, a million look-ups.
inline void TakeEveryAsideName(const std::filesystem::path& file,
                               const std::function<void(const std::filesystem::path&)>& take) {
  for (int first = 0; first < 10000 && Engine::Files::FreeAsideName(file); first += 100) {
    for (int generation = first; generation < first + 100; ++generation) {
      std::filesystem::path name = file;
      name += generation == 0 ? std::string(".corrupt") : ".corrupt." + std::to_string(generation);
      take(name);
    }
  }
}
