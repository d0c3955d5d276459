// tundrel_contact_sheet: the art review tool.
//   --sprites DIR --font FILE.ttf --out sheet.png [--size 128] [--gray]   contact sheet of every SVG
//   --board OUT.png --assets DIR --font FILE.ttf [--seed N]               mock game screen
//   --check DIR                                                          sprite check
//   --check-config ASSETS_DIR                                            tiles and caption check
//   --cvd ASSETS_DIR [--out SHEET.png --font FILE.ttf]                   colour-blind check
#include "board_mock.h"
#include "config_check.h"
#include "contact_sheet.h"
#include "cvd_check.h"
#include "sprite_check.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <iostream>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

using namespace Tundrel::ArtTools;

// Marks a wrong command line. Status 1 covers both failed work and checks that found problems.
constexpr int kUsageError = 2;
constexpr const char* kUsage =
    "usage:\n"
    "  tundrel_contact_sheet --sprites DIR --font FILE.ttf --out SHEET.png [--size 128] [--gray]\n"
    "  tundrel_contact_sheet --board OUT.png --assets DIR --font FILE.ttf [--seed N]\n"
    "  tundrel_contact_sheet --check SPRITES_DIR\n"
    "  tundrel_contact_sheet --check-config ASSETS_DIR\n"
    "  tundrel_contact_sheet --cvd ASSETS_DIR [--out SHEET.png --font FILE.ttf]\n";

// SDL with no display (the dummy video driver) and SDL_ttf, for as long as it lives. Throws
// std::runtime_error with SDL's reason when either cannot start.
class SdlSession {
 public:
  SdlSession() {
    // SDL reads the hint while starting its video part, so it has to be set before SDL_Init.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
      throw std::runtime_error(std::string("SDL cannot start: ") + SDL_GetError());
    }
    if (TTF_Init() != 0) {
      // A constructor that throws gets no destructor call, so SDL, already started, must be shut
      // down here.
      SDL_Quit();
      throw std::runtime_error(std::string("SDL_ttf cannot start: ") + TTF_GetError());
    }
  }
  ~SdlSession() {
    // Shuts down in the reverse order of starting.
    TTF_Quit();
    SDL_Quit();
  }
  // A copy would shut both libraries down a second time.
  SdlSession(const SdlSession&) = delete;
  SdlSession& operator=(const SdlSession&) = delete;
};

// gray stands apart from the map because it is the one option that takes no value.
struct Arguments {
  std::map<std::string, std::string> values;
  bool gray = false;

  std::optional<std::string> Get(const std::string& name) const {
    const auto it = values.find(name);
    return it == values.end() ? std::nullopt : std::optional(it->second);
  }
  // For options that the chosen mode cannot do without. The invalid_argument reaches main, which
  // prints the usage text and returns 2.
  std::string Need(const std::string& name) const {
    if (auto value = Get(name)) {
      return *value;
    }
    throw std::invalid_argument(name + " is required here");
  }
};

// Checks names and the presence of values only; which options belong together is decided in Run.
// An option given twice keeps its last value.
Arguments Parse(int argc, char** argv) {
  static const char* kValued[] = {"--sprites", "--font", "--out", "--size", "--board", "--assets",
                                  "--seed",    "--check", "--check-config", "--cvd"};
  Arguments arguments;
  for (int i = 1; i < argc; ++i) {
    const std::string name = argv[i];
    if (name == "--gray" || name == "--grey") {
      arguments.gray = true;
      continue;
    }
    const bool valued = std::find(std::begin(kValued), std::end(kValued), name) != std::end(kValued);
    if (!valued) {
      throw std::invalid_argument("unknown option " + name);
    }
    if (i + 1 >= argc) {
      throw std::invalid_argument(name + " needs a value");
    }
    // Takes the next word as the value whatever it looks like, and moves past it so that it is not
    // read as an option.
    arguments.values[name] = argv[++i];
  }
  return arguments;
}

int Number(const std::string& name, const std::string& text) {
  try {
    std::size_t used = 0;
    const int value = std::stoi(text, &used);
    // stoi stops at the first character that does not fit, so "12px" yields 12 with used at 2 of 4
    // characters and is refused.
    if (used == text.size()) {
      return value;
    }
  } catch (const std::exception&) {
  }
  throw std::invalid_argument(name + " needs a whole number, not \"" + text + "\"");
}

// Prints the problems or the success line and returns the exit status, so a check can fail a
// script that calls it.
int Report(const std::vector<std::string>& problems, const std::string& success) {
  for (const std::string& problem : problems) {
    std::cout << problem << '\n';
  }
  if (!problems.empty()) {
    std::cout << problems.size() << (problems.size() == 1 ? " problem" : " problems") << " found\n";
    return 1;
  }
  std::cout << success << '\n';
  return 0;
}

int Run(const Arguments& arguments) {
  // Declared first so that it is destroyed last, after the surfaces and fonts made during the run
  // are gone.
  const SdlSession sdl;
  // The first mode found wins, in the order written here; with none of them given, the contact
  // sheet is drawn.
  if (const auto dir = arguments.Get("--check")) {
    const SpriteCheckReport report = CheckSprites(*dir);
    return Report(report.problems, std::to_string(report.checked) + " sprites checked");
  }
  if (const auto dir = arguments.Get("--check-config")) {
    const ConfigCheckReport report = CheckConfig(*dir);
    return Report(report.problems, report.summary);
  }
  if (const auto dir = arguments.Get("--cvd")) {
    CvdOptions options;
    options.assetsDir = *dir;
    // The sheet is optional in this mode, and the font is required only when there are labels to
    // draw.
    if (const auto out = arguments.Get("--out")) {
      options.sheetFile = *out;
      options.fontFile = arguments.Need("--font");
    }
    const CvdReport report = CheckColourVision(options);
    for (const std::string& line : report.summary) {
      std::cout << line << '\n';
    }
    return Report(report.problems, "every pair of colours at least deltaE2000 " + std::to_string(static_cast<int>(kCvdMinDeltaE)) +
                                       " apart under every simulation");
  }
  if (const auto out = arguments.Get("--board")) {
    BoardOptions options;
    options.outFile = *out;
    options.assetsDir = arguments.Need("--assets");
    options.fontFile = arguments.Need("--font");
    if (const auto seed = arguments.Get("--seed")) {
      // A negative seed is accepted and wraps round: -1 becomes the largest unsigned value.
      options.seed = static_cast<unsigned>(Number("--seed", *seed));
    }
    MakeBoardMock(options);
    std::cout << "mock screen written to " << *out << '\n';
    return 0;
  }
  SheetOptions options;
  options.spritesDir = arguments.Need("--sprites");
  options.fontFile = arguments.Need("--font");
  options.outFile = arguments.Need("--out");
  if (const auto size = arguments.Get("--size")) {
    options.size = Number("--size", *size);
  }
  options.grey = arguments.gray;
  const int drawn = MakeContactSheet(options);
  std::cout << drawn << " sprites drawn to " << options.outFile.string() << '\n';
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(Parse(argc, argv));
  } catch (const std::invalid_argument& error) {
    std::cerr << error.what() << '\n' << kUsage;
    return kUsageError;
  } catch (const std::exception& error) {
    std::cerr << error.what() << '\n';
    return 1;
  }
}
