#pragma once

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace TundrelScenario {

// What one run of the game left behind.
struct RunResult {
  int exitCode = -1;
  std::string output;  // stdout and stderr together
};

// A fresh folder for one test: the game's data folder is "data" inside it, scripts and what the
// scripts write go beside it. Removed with the object.
class RunFolder {
 public:
  RunFolder();
  ~RunFolder();
  RunFolder(const RunFolder&) = delete;
  RunFolder& operator=(const RunFolder&) = delete;

  const std::filesystem::path& Path() const { return _path; }
  std::filesystem::path DataDir() const { return _path / "data"; }
  // The full path of a file in this folder, for scripts (which resolve relative paths against the
  // game's working folder).
  std::string File(const std::string& name) const { return (_path / name).string(); }
  // Runs the game headless with this script and the extra options, in this folder.
  RunResult Run(const std::string& script, const std::string& options = "") const;
  // The device's language of later runs, as the locale environment names it ("de_DE.UTF-8");
  // runs speak English ("C") until this is called.
  void SetDeviceLanguage(std::string locale) { _locale = std::move(locale); }
  nlohmann::json ReadJson(const std::string& file) const;
  // Writes the stored settings an earlier run would have left, holding this profile.
  void StoreProfile(const nlohmann::json& profile) const;

 private:
  std::filesystem::path _path;
  std::string _locale = "C";
};

// Runs the game with exactly these options (no folder, no script added), on a device whose locale
// environment names only `locale`.
RunResult RunWithOptions(const std::string& options, const std::filesystem::path& outputFile,
                         const std::string& locale = "C");

}  // namespace TundrelScenario
