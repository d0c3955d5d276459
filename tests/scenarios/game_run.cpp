/*
 * Runs the game executable as a child process for the scenario tests and collects what it leaves.
 * Run writes the script into the test's folder and passes on to RunWithOptions, which goes through
 * the shell, waits for the exit and returns code and output. Dumps stay in the folder for
 * ReadJson. A later Run overwrites script and output but keeps the data folder, so a test can
 * resume an earlier run.
 */
#include "game_run.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace TundrelScenario {

namespace fs = std::filesystem;

namespace {

std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

RunFolder::RunFolder() {
  std::random_device entropy;
  _path = fs::temp_directory_path() / ("tundrel-scenario-" + std::to_string(entropy()));
  fs::create_directories(_path);
}

RunFolder::~RunFolder() {
  std::error_code ignored;
  fs::remove_all(_path, ignored);
}

RunResult RunFolder::Run(const std::string& script, const std::string& options) const {
  const fs::path scriptFile = _path / "script.txt";
  std::ofstream(scriptFile) << script;
  return RunWithOptions("--headless --data-dir " + DataDir().string() + " --script " + scriptFile.string() +
                            " " + options,
                        _path / "output.txt", _locale);
}

nlohmann::json RunFolder::ReadJson(const std::string& file) const {
  return nlohmann::json::parse(ReadText(_path / file));
}

RunResult RunWithOptions(const std::string& options, const fs::path& outputFile, const std::string& locale) {
  // The machine's own language must not change what the game shows.
  const std::string command = "env -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG=" + locale + " " + std::string(TUNDREL_EXE) + " " +
                              options + " > " + outputFile.string() + " 2>&1";
  const int status = std::system(command.c_str());
  RunResult result;
  // A shell ended by a signal has no exit code and counts as -1.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.output = ReadText(outputFile);
  return result;
}

void RunFolder::StoreProfile(const nlohmann::json& profile) const {
  std::filesystem::create_directories(DataDir());
  // The settings hold the profile as a string of JSON text, so it is dumped once by itself and
  // again inside the outer object.
  std::ofstream(DataDir() / "settings.json") << nlohmann::json{{"TD_UserData", profile.dump()}}.dump();
}

}  // namespace TundrelScenario
