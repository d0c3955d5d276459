#pragma once

#include <optional>
#include <string>
#include <vector>

namespace Tundrel::ArtTools {

// The fixed border of a stretchable picture, in viewBox units: the engine keeps these edges at
// their size and stretches only the part between them.
struct NineSliceBorder {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;
};

struct ManifestEntry {
  std::string name;
  std::string shows;
  double width = 0;
  double height = 0;
  std::optional<NineSliceBorder> border;
  int line = 0;
};

// The sprite table of the sprites folder's README.md: the first Markdown table whose first
// column is headed "Sprite", with the columns name, what it shows, viewBox size (W×H) and the
// 9-slice border (one number for all sides, four for left top right bottom, or a dash).
// Parse throws std::runtime_error "README.md: line N: ..." for a row it cannot read.
class SpriteManifest {
 public:
  static SpriteManifest Parse(const std::string& text);

  const std::vector<ManifestEntry>& Entries() const { return _entries; }
  // The entry of that sprite name, or null when the table does not list it.
  const ManifestEntry* Find(const std::string& name) const;

 private:
  std::vector<ManifestEntry> _entries;
};

}  // namespace Tundrel::ArtTools
