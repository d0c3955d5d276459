/*
 * Reads the sprite table out of Markdown text, one line at a time. Lines are skipped until the
 * header row is met; each later row is split into cells, validated and appended as an entry, and
 * the first line that is not a table row ends the reading. The first faulty row throws with its
 * line number, so a manifest that is returned holds only complete entries with distinct names.
 */
#include "sprite_manifest.h"

#include <algorithm>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace Tundrel::ArtTools {

namespace {

std::string Trim(const std::string& text) {
  const auto begin = text.find_first_not_of(" \t\r");
  if (begin == std::string::npos) {
    return {};
  }
  const auto end = text.find_last_not_of(" \t\r");
  return text.substr(begin, end - begin + 1);
}

std::vector<std::string> Cells(const std::string& row) {
  std::string inner = Trim(row);
  // Dropping the first character relies on the trimmed row starting with a pipe, which Parse
  // checks before calling. "| a | b |" becomes " a | b " and yields "a" and "b".
  inner = inner.substr(1);
  if (!inner.empty() && inner.back() == '|') {
    inner.pop_back();
  }
  std::vector<std::string> cells;
  std::istringstream in(inner);
  for (std::string cell; std::getline(in, cell, '|');) {
    cells.push_back(Trim(cell));
  }
  return cells;
}

// A row of cells like "---" or ":--:" is the rule under the header. A sprite row with a dash for
// its border does not qualify, because every cell has to pass.
bool IsSeparator(const std::vector<std::string>& cells) {
  return std::all_of(cells.begin(), cells.end(), [](const std::string& cell) {
    return !cell.empty() && cell.find_first_not_of("-: ") == std::string::npos;
  });
}

[[noreturn]] void Fail(int line, const std::string& what) {
  throw std::runtime_error("README.md: line " + std::to_string(line) + ": " + what);
}

std::optional<NineSliceBorder> ParseBorder(const std::string& cell, int line) {
  // An empty cell or a dash is a valid way to say that the picture has no border, unlike
  // unreadable text, which fails.
  if (cell.empty() || cell == "-" || cell == "\xE2\x80\x94" || cell == "\xE2\x80\x93") {
    return std::nullopt;
  }
  std::istringstream in(cell);
  std::vector<double> numbers;
  for (std::string word; in >> word;) {
    try {
      std::size_t used = 0;
      numbers.push_back(std::stod(word, &used));
      // std::stod stops at the first character it cannot use: "12px" gives 12 with 2 of 4
      // characters used. The comparison rejects such leftovers, and the handler below turns them
      // into the same message as any other bad number.
      if (used != word.size()) {
        throw std::invalid_argument(word);
      }
    } catch (const std::exception&) {
      Fail(line, "the border \"" + cell + "\" is not one number or four (left top right bottom)");
    }
  }
  if (numbers.size() == 1) {
    return NineSliceBorder{numbers[0], numbers[0], numbers[0], numbers[0]};
  }
  if (numbers.size() == 4) {
    return NineSliceBorder{numbers[0], numbers[1], numbers[2], numbers[3]};
  }
  Fail(line, "the border \"" + cell + "\" is not one number or four (left top right bottom)");
}

}  // namespace

SpriteManifest SpriteManifest::Parse(const std::string& text) {
  // The whole cell has to match, so "64x32.5" is accepted while a sign, a unit or a third number
  // is refused.
  static const std::regex kSize(R"((\d+(?:\.\d+)?)\s*(?:x|X|\xC3\x97)\s*(\d+(?:\.\d+)?))");
  SpriteManifest manifest;
  std::istringstream in(text);
  bool inTable = false;
  bool found = false;
  int line = 0;
  for (std::string row; std::getline(in, row);) {
    // Lines outside the table count too, so the number in a message is the line in README.md
    // itself.
    ++line;
    const bool isRow = Trim(row).rfind('|', 0) == 0;
    if (!isRow) {
      if (inTable) {
        // Leaving here means that tables further down are not read.
        return manifest;
      }
      continue;
    }
    const std::vector<std::string> cells = Cells(row);
    if (!inTable) {
      if (!found && !cells.empty() && cells[0] == "Sprite") {
        inTable = found = true;
      }
      continue;
    }
    if (IsSeparator(cells)) {
      continue;
    }
    if (cells.size() != 4) {
      Fail(line, "a sprite row needs 4 cells (sprite, shows, viewBox, border), this one has " +
                     std::to_string(cells.size()));
    }
    ManifestEntry entry;
    entry.line = line;
    entry.name = cells[0];
    // Names may be written as Markdown code; without the backticks they compare equal to the file
    // name's stem.
    entry.name.erase(std::remove(entry.name.begin(), entry.name.end(), '`'), entry.name.end());
    entry.shows = cells[1];
    std::smatch size;
    if (!std::regex_match(cells[2], size, kSize)) {
      Fail(line, "the viewBox size \"" + cells[2] + "\" is not W×H");
    }
    entry.width = std::stod(size[1].str());
    entry.height = std::stod(size[2].str());
    entry.border = ParseBorder(cells[3], line);
    if (entry.name.empty() || entry.shows.empty()) {
      Fail(line, "a sprite row needs a name and what it shows");
    }
    // Refusing duplicates here lets Find stop at its first match.
    if (manifest.Find(entry.name) != nullptr) {
      Fail(line, entry.name + " is listed twice");
    }
    manifest._entries.push_back(entry);
  }
  if (!found) {
    throw std::runtime_error("README.md has no table whose first column is headed \"Sprite\"");
  }
  return manifest;
}

// The pointer refers into the manifest's own vector, so it must not outlive the manifest.
const ManifestEntry* SpriteManifest::Find(const std::string& name) const {
  const auto it = std::find_if(_entries.begin(), _entries.end(),
                               [&](const ManifestEntry& entry) { return entry.name == name; });
  return it == _entries.end() ? nullptr : &*it;
}

}  // namespace Tundrel::ArtTools
