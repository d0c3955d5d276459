#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/render/renderer_choice.h"

namespace Tundrel {

// How the game was asked to start, read from its command line.
struct LaunchOptions {
  std::optional<std::filesystem::path> dataDir;
  std::optional<std::filesystem::path> assetsDir;
  bool headless = false;
  int width = 540;
  int height = 960;
  // --size was given; a window then takes that size instead of the one it had last time.
  bool sizeGiven = false;
  std::optional<std::uint64_t> seed;
  std::optional<std::string> scene;
  // A script file, or "-" for standard input.
  std::optional<std::string> script;
  std::optional<std::filesystem::path> logFile;
  // The window's renderer; Automatic measures what the machine offers.
  Engine::RendererKind renderer = Engine::RendererKind::Automatic;
  // Lines of the log (board log, request log, timings) on the console too.
  bool verbose = false;
  // Prints the CPU time of the frames that drew, at the end of the run.
  bool frameTimes = false;
  bool help = false;
};

// The outcome of reading the command line: the options, or what is wrong with it.
struct CommandLineResult {
  std::optional<LaunchOptions> options;
  std::string error;
};

// Reads the options (without the program name). Every mistake is named with its fix; a headless
// run without a script is refused, since nothing could ever end it.
CommandLineResult ParseCommandLine(std::span<const std::string_view> args);

// The text printed for --help and after a mistake.
std::string_view UsageText();

}  // namespace Tundrel
