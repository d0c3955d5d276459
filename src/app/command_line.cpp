/*
 * Turns the argument list into LaunchOptions in one left-to-right pass that stops at the first
 * mistake and returns its message with no options. Flags set a field and move on, while the other
 * options also consume the argument after them. Size, seed and renderer values are checked here;
 * paths, the scene name and the script are stored as given, so a wrong one passes this stage. A
 * repeated option overwrites its earlier value.
 */
#include "app/command_line.h"

#include <charconv>
#include <limits>

namespace Tundrel {

namespace {

// Inclusive limit for width and height alike; the --size error message quotes it from here.
constexpr int kMaxSide = 8192;

template <typename T>
bool ReadNumber(std::string_view text, T& value) {
  if (text.empty()) return false;
  // from_chars skips no leading spaces, accepts no plus sign and reports overflow as an error,
  // leaving value unchanged on failure.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end check refuses trailing characters: "540px" parses as 540 but stops at the p, so it
  // fails.
  return error == std::errc() && end == text.data() + text.size();
}

bool ReadSize(std::string_view text, int& width, int& height) {
  // Splits at the first x, so "540x960x2" leaves "960x2" for the height, which fails. Negative
  // numbers do parse as int, hence the tests above zero below.
  const auto x = text.find('x');
  if (x == std::string_view::npos) return false;
  return ReadNumber(text.substr(0, x), width) && ReadNumber(text.substr(x + 1), height) &&
         width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide;
}

}  // namespace

// The defaults quoted here are plain text: 540x960 repeats the initial values in LaunchOptions and
// has to change with them.
std::string_view UsageText() {
  return "usage: tundrel [options]\n"
         "  --data-dir DIR     folder for the profile, the settings and the running match\n"
         "                     (default: the per-user data folder)\n"
         "  --assets DIR       the read-only assets folder (default: assets beside the program)\n"
         "  --headless         no window and no sound; a fixed 1/60 s clock; needs --script\n"
         "  --size WxH         the window or headless screen size in pixels (default 540x960)\n"
         "  --seed N           seeds the random generator so a run can be repeated\n"
         "  --scene NAME       the first scene: MainMenu, MainGame or ClassicGame\n"
         "  --script FILE|-    plays a script of commands from a file or standard input\n"
         "  --log FILE         writes the whole diagnostic log to this file\n"
         "  --verbose          prints the log's lines (board, requests, timings) on the console too\n"
         "  --renderer KIND    software or accelerated (default: the faster on this machine)\n"
         "  --frame-times      prints the CPU time of the frames that drew (median, 95th, worst)\n"
         "  --help             prints this text\n";
}

CommandLineResult ParseCommandLine(std::span<const std::string_view> args) {
  LaunchOptions options;
  auto fail = [](std::string message) { return CommandLineResult{std::nullopt, std::move(message)}; };

  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (arg == "--headless") {
      options.headless = true;
      continue;
    }
    if (arg == "--verbose") {
      options.verbose = true;
      continue;
    }
    if (arg == "--frame-times") {
      options.frameTimes = true;
      continue;
    }
    if (arg == "--help" || arg == "-h") {
      options.help = true;
      continue;
    }
    // Each name listed here needs its own branch below, because the final else stores whatever is
    // left, now just --log, as the log file.
    const bool takesValue = arg == "--data-dir" || arg == "--assets" || arg == "--size" ||
                            arg == "--seed" || arg == "--scene" || arg == "--script" ||
                            arg == "--log" || arg == "--renderer";
    if (!takesValue) {
      if (arg.starts_with("-") && arg != "-") return fail("unknown option " + std::string(arg));
      return fail("unexpected argument " + std::string(arg) + "; every setting is an option");
    }
    if (i + 1 >= args.size()) return fail(std::string(arg) + " needs a value");
    // Advancing i keeps the value from being read as an option next time round, which is how
    // "--script -" gets its dash through.
    const std::string_view value = args[++i];
    if (value.empty()) return fail(std::string(arg) + " needs a non-empty value");

    if (arg == "--data-dir") {
      options.dataDir = std::filesystem::path(value);
    } else if (arg == "--assets") {
      options.assetsDir = std::filesystem::path(value);
    } else if (arg == "--size") {
      if (!ReadSize(value, options.width, options.height)) {
        return fail("--size needs WIDTHxHEIGHT in pixels, each 1 to " + std::to_string(kMaxSide) +
                    ", for example 540x960; not " + std::string(value));
      }
      options.sizeGiven = true;
    } else if (arg == "--seed") {
      // Being unsigned, it makes "-1" fail to parse instead of wrapping to a huge seed.
      std::uint64_t seed = 0;
      if (!ReadNumber(value, seed)) {
        return fail("--seed needs a whole number from 0 to " +
                    std::to_string(std::numeric_limits<std::uint64_t>::max()) + "; not " +
                    std::string(value));
      }
      options.seed = seed;
    } else if (arg == "--scene") {
      options.scene = std::string(value);
    } else if (arg == "--script") {
      options.script = std::string(value);
    } else if (arg == "--renderer") {
      if (value == "software") {
        options.renderer = Engine::RendererKind::Software;
      } else if (value == "accelerated") {
        options.renderer = Engine::RendererKind::Accelerated;
      } else {
        return fail("--renderer needs software or accelerated; not " + std::string(value));
      }
    } else {
      options.logFile = std::filesystem::path(value);
    }
  }

  // Tested after the loop so that --script may come before or after --headless; --help is exempt.
  if (options.headless && !options.script && !options.help) {
    return fail("--headless needs --script FILE (or --script - for standard input): without a "
                "window nothing else could ever end the run");
  }
  return CommandLineResult{std::move(options), {}};
}

}  // namespace Tundrel
