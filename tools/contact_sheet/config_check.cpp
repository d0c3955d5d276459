/*
 * Checks the two config files of an assets folder, the tile pictures and the combo captions, and
 * gathers the faults as text lines instead of stopping at the first. CheckConfig parses each file
 * on its own, so a broken one does not keep the other from being checked. TilesChecker and
 * CheckCaptions append to the same problem list in the report, and each yields a count for the
 * closing summary line.
 */
#include "config_check.h"

#include "svg_raster.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <stdexcept>
#include <utility>

namespace Tundrel::ArtTools {

namespace {

// These are minimums for the config: more colours or variants are accepted, fewer are reported.
constexpr int kColours = 5;
constexpr int kVariants = 5;
// A group has at least two tiles and at most every cell of the 10 x 10 board.
constexpr int kSmallestGroup = 2;
constexpr int kLargestGroup = 100;

using nlohmann::json;

// Returns the parsed document, or adds one problem line and returns nothing. Both handlers are
// needed because the library's parse_error does not derive from std::runtime_error, which covers
// the reading failures caught here.
std::optional<json> ParseFile(const std::filesystem::path& path, const std::string& label,
                              std::vector<std::string>& problems) {
  try {
    return json::parse(ReadTextFile(path));
  } catch (const json::parse_error& error) {
    problems.push_back(label + ": not valid JSON: " + error.what());
  } catch (const std::runtime_error& error) {
    problems.push_back(label + ": " + error.what());
  }
  return std::nullopt;
}

// Checks the tile pictures file against the sprites folder; every fault becomes one line of the
// shared problem list, so a bad file never stops the check.
class TilesChecker {
 public:
  // Keeps a reference to the caller's list, which must outlive the checker.
  TilesChecker(std::filesystem::path spritesDir, std::vector<std::string>& problems)
      : _spritesDir(std::move(spritesDir)), _problems(problems) {}

  void Check(const json& tiles) {
    if (!tiles.is_object()) {
      Problem("the file must hold one object with spriteConfigs, explosions, selected and hint");
      return;
    }
    // The colours come first because this call sets _colours, which CheckExplosions needs to know
    // how many entries to ask for.
    CheckColours(tiles);
    CheckExplosions(tiles);
    // The contains test has to come before the lookup: on a const json, operator[] with a missing
    // key is undefined behaviour.
    if (!tiles.contains("selected") || !tiles["selected"].is_string()) {
      Problem("selected must name the selection highlight sprite");
    } else {
      CheckExists(tiles["selected"].get<std::string>());
    }
    if (!tiles.contains("hint") || !tiles["hint"].is_string()) {
      Problem("hint must name the hint's glow sprite");
    } else {
      CheckExists(tiles["hint"].get<std::string>());
    }
  }

  // Stays 0 until Check finds a spriteConfigs list; then it is the length of that list, malformed
  // entries included.
  int Colours() const { return _colours; }

 private:
  void Problem(const std::string& what) { _problems.push_back("tiles.json: " + what); }

  // A sprite name stands for a file without its extension, so "cat" needs cat.svg directly under
  // the sprites folder.
  void CheckExists(const std::string& name) {
    if (!std::filesystem::is_regular_file(_spritesDir / (name + ".svg"))) {
      Problem(name + " has no sprites/" + name + ".svg");
    }
  }

  void CheckColours(const json& tiles) {
    const json* configs = tiles.contains("spriteConfigs") ? &tiles["spriteConfigs"] : nullptr;
    if (configs == nullptr || !configs->is_array()) {
      Problem("spriteConfigs must be a list with one entry per colour");
      return;
    }
    _colours = static_cast<int>(configs->size());
    if (_colours < kColours) {
      Problem("spriteConfigs has " + std::to_string(_colours) + " colours; the board uses " +
              std::to_string(kColours) + " (typeId 0.." + std::to_string(kColours - 1) + ")");
    }
    // Maps each sprite name to the first colour that used it, across all colours, so that repeats
    // within a colour and between colours are both caught.
    std::map<std::string, int> owner;
    for (int colour = 0; colour < _colours; ++colour) {
      const json& config = (*configs)[static_cast<std::size_t>(colour)];
      const std::string which = "colour " + std::to_string(colour);
      if (!config.is_object() || !config.contains("sprs") || !config["sprs"].is_array()) {
        Problem(which + " needs a list sprs of its picture variants");
        // Skips only this colour; the later ones are still checked.
        continue;
      }
      const json& sprs = config["sprs"];
      // A short list is reported, yet the variants it does have are still checked below.
      if (sprs.size() < static_cast<std::size_t>(kVariants)) {
        Problem(which + " has " + std::to_string(sprs.size()) + " variants; each colour needs " +
                std::to_string(kVariants) + " (indexes 0.." + std::to_string(kVariants - 1) + ")");
      }
      for (const json& spr : sprs) {
        if (!spr.is_string()) {
          Problem(which + " has a variant that is not a sprite name");
          continue;
        }
        const std::string name = spr.get<std::string>();
        // emplace leaves an existing entry alone, so the first owner stays. A name used by colours
        // 0, 2 and 3 gives two problems, both naming colour 0 as the other user.
        const auto [it, fresh] = owner.emplace(name, colour);
        if (!fresh && it->second == colour) {
          Problem(which + " uses " + name + " twice; the selected look must show a different picture");
        } else if (!fresh) {
          Problem(name + " is used by colour " + std::to_string(it->second) + " and " + which +
                  "; each colour needs its own pictures");
        }
        CheckExists(name);
      }
    }
  }

  void CheckExplosions(const json& tiles) {
    if (!tiles.contains("explosions") || !tiles["explosions"].is_array()) {
      Problem("explosions must list one explosion sprite per colour");
      return;
    }
    const json& explosions = tiles["explosions"];
    // Asks for at least kColours entries even when fewer colours are configured: 3 colours still
    // need 5 explosions, while 7 colours need 7.
    if (static_cast<int>(explosions.size()) < std::max(_colours, kColours)) {
      Problem("explosions has " + std::to_string(explosions.size()) + " entries; one per colour is needed");
    }
    for (const json& explosion : explosions) {
      if (explosion.is_string()) {
        CheckExists(explosion.get<std::string>());
      } else {
        Problem("explosions holds an entry that is not a sprite name");
      }
    }
  }

  std::filesystem::path _spritesDir;
  std::vector<std::string>& _problems;
  int _colours = 0;
};

// Both ends are inclusive, so {2, 2} covers exactly one group size.
struct Range {
  int min;
  int max;
};

// Looks at how the number is stored, so 3.0 is refused as floating point although its value is
// whole; 2147483648 is refused as one above the largest 32-bit value.
bool IsInt32(const json& value) {
  return value.is_number_integer() && value.get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
         value.get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max();
}

// True when every size of [range] that a group can have is already taken by an earlier rule.
bool IsShadowed(Range range, const std::vector<Range>& earlier) {
  // Only sizes a group can have count. With {2, 3} taken earlier, a rule for {1, 4} is tested at
  // 2, 3 and 4 and survives because 4 is free. Had {4, 9} been taken as well, it would be
  // shadowed, although no single earlier rule covers it.
  const int from = std::max(range.min, kSmallestGroup);
  const int to = std::min(range.max, kLargestGroup);
  for (int size = from; size <= to; ++size) {
    const bool taken = std::any_of(earlier.begin(), earlier.end(),
                                   [&](const Range& r) { return r.min <= size && size <= r.max; });
    if (!taken) {
      return false;
    }
  }
  // An empty span would also end up here. The caller rules that out by rejecting reversed ranges
  // and ranges outside the possible group sizes first.
  return true;
}

// Returns how many rules are listed, faulty ones included, or 0 when there is no usable list.
// Rules are taken in file order, since an earlier rule wins the sizes it covers.
int CheckCaptions(const json& captions, std::vector<std::string>& problems) {
  auto problem = [&](const std::string& what) { problems.push_back("combo_text.json: " + what); };
  if (!captions.is_object() || !captions.contains("comboTextConfigs") || !captions["comboTextConfigs"].is_array() ||
      captions["comboTextConfigs"].empty()) {
    problem("comboTextConfigs must be a non-empty list of caption rules");
    return 0;
  }
  const json& rules = captions["comboTextConfigs"];
  std::vector<Range> earlier;
  for (std::size_t i = 0; i < rules.size(); ++i) {
    const json& rule = rules[i];
    const std::string which = "rule " + std::to_string(i);
    if (!rule.is_object() || !rule.contains("min") || !rule.contains("max") || !IsInt32(rule["min"]) ||
        !IsInt32(rule["max"])) {
      problem(which + " needs whole-number min and max (an inclusive range of group sizes)");
      // A rule without a usable range cannot take sizes from later ones, so it never reaches the
      // earlier list.
      continue;
    }
    const Range range{rule["min"].get<int>(), rule["max"].get<int>()};
    const bool hasWords = rule.contains("words") && rule["words"].is_array() && !rule["words"].empty() &&
                          std::all_of(rule["words"].begin(), rule["words"].end(), [](const json& word) {
                            return word.is_string() && !word.get<std::string>().empty();
                          });
    // No continue here: a rule without words still has its range checked and still counts as
    // taking its sizes from later rules.
    if (!hasWords) {
      problem(which + " has no words; give it a list of at least one non-empty caption");
    }
    if (range.min > range.max) {
      problem(which + " has min " + std::to_string(range.min) + " above max " + std::to_string(range.max));
      continue;
    }
    // Catches ranges wholly outside 2 to 100, such as {0, 1} or {101, 200}; one that only partly
    // sticks out, such as {50, 500}, is fine.
    if (range.max < kSmallestGroup || range.min > kLargestGroup) {
      problem(which + " can never be chosen: groups have " + std::to_string(kSmallestGroup) + " to " +
              std::to_string(kLargestGroup) + " tiles");
    } else if (IsShadowed(range, earlier)) {
      problem(which + " can never be chosen: earlier rules already take every size from " +
              std::to_string(range.min) + " to " + std::to_string(range.max));
    }
    // Shadowed and unreachable rules are added too, which changes nothing for later rules because
    // they bring no newly taken size.
    earlier.push_back(range);
  }
  return static_cast<int>(rules.size());
}

}  // namespace

// Returns a report and leaves it to the caller to act on the problems in it. The counts stay 0 for
// a file that could not be read or parsed.
ConfigCheckReport CheckConfig(const std::filesystem::path& assetsDir) {
  ConfigCheckReport report;
  int colours = 0;
  if (const auto tiles = ParseFile(assetsDir / "config" / "tiles.json", "tiles.json", report.problems)) {
    TilesChecker checker(assetsDir / "sprites", report.problems);
    checker.Check(*tiles);
    colours = checker.Colours();
  }
  int rules = 0;
  if (const auto captions = ParseFile(assetsDir / "config" / "combo_text.json", "combo_text.json", report.problems)) {
    rules = CheckCaptions(*captions, report.problems);
  }
  // The summary is written whether or not problems were found. Its variants figure is the required
  // number per colour, not one counted from the file.
  report.summary = "config checked: " + std::to_string(colours) + " colours x " + std::to_string(kVariants) +
                   " variants, " + std::to_string(rules) + " caption rules";
  return report;
}

}  // namespace Tundrel::ArtTools
