/*
 * Checks a folder of SVG sprites in two stages and gathers the faults as text. Each file is first
 * read, scanned and rasterised on its own, and its viewBox is remembered under the file name
 * without extension. That map is then compared with the table in README.md, in both directions.
 * The stages append to one problem list, so a bad picture does not hide a bad manifest row.
 */
#include "sprite_check.h"

#include "sprite_manifest.h"
#include "svg_raster.h"
#include "svg_scan.h"

#include <cstdio>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>

namespace Tundrel::ArtTools {

namespace {

constexpr int kCheckSizes[] = {64, 256};
// At 64 px a square picture has 4096 pixels, so 2% means at least 82 of them must be visible.
constexpr double kLeastVisibleShare = 0.02;

// Stream formatting drops trailing zeros, so 64.0 reads as "64" in messages where std::to_string
// would give "64.000000".
std::string Number(double value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

std::string Percent(double share) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f%%", share * 100.0);
  return text;
}

void CheckPicture(const std::string& file, const std::string& svg, std::vector<std::string>& problems) {
  for (const SvgFinding& finding : ScanSvg(svg)) {
    problems.push_back(file + ": line " + std::to_string(finding.line) + ": " + finding.what);
  }
  for (const int size : kCheckSizes) {
    const std::string where = file + " at " + std::to_string(size) + " px: ";
    const Surface picture = RasterizeFitted(svg, size);
    if (!picture) {
      problems.push_back(where + "the loader could not read it (" + SDL_GetError() + ")");
      // Without a surface there is nothing to measure, but the other size is still tried.
      continue;
    }
    const double share = VisibleShare(*picture);
    if (share < kLeastVisibleShare) {
      problems.push_back(where + "only " + Percent(share) + " of pixels visible (at least " +
                         Percent(kLeastVisibleShare) + " expected); a shape, fill or gradient is not drawn");
    }
  }
}

void CheckManifest(const std::filesystem::path& dir, const std::map<std::string, std::optional<ViewBox>>& sprites,
                   std::vector<std::string>& problems) {
  const std::filesystem::path readme = dir / "README.md";
  SpriteManifest manifest;
  try {
    manifest = SpriteManifest::Parse(ReadTextFile(readme));
  } catch (const std::runtime_error& error) {
    problems.push_back(std::string(error.what()) + " (README.md lists every sprite with its viewBox and border)");
    // Reading and parsing both end up here. Going on with an empty manifest would report every
    // sprite as unlisted and bury the real cause.
    return;
  }
  for (const auto& [name, box] : sprites) {
    const ManifestEntry* entry = manifest.Find(name);
    if (entry == nullptr) {
      problems.push_back(name + ".svg: not listed in README.md; add a row for it");
      continue;
    }
    // A sprite whose viewBox could not be read is left out of the comparison, since ScanSvg has
    // already reported it.
    if (box && (box->width != entry->width || box->height != entry->height)) {
      problems.push_back("README.md: line " + std::to_string(entry->line) + ": " + name + " is " +
                         Number(entry->width) + "x" + Number(entry->height) + " in the manifest but " +
                         Number(box->width) + "x" + Number(box->height) + " in " + name + ".svg");
    }
    if (const auto& b = entry->border) {
      // The two opposite sides must add up to strictly less than the size. For a width of 64, left
      // 32 and right 32 fail because nothing remains between them, while 32 and 31 pass with a
      // middle of 1.
      if (b->left < 0 || b->top < 0 || b->right < 0 || b->bottom < 0 || b->left + b->right >= entry->width ||
          b->top + b->bottom >= entry->height) {
        problems.push_back("README.md: line " + std::to_string(entry->line) + ": " + name + "'s border " +
                           Number(b->left) + " " + Number(b->top) + " " + Number(b->right) + " " +
                           Number(b->bottom) + " leaves no middle to stretch in its " + Number(entry->width) +
                           "x" + Number(entry->height) + " viewBox");
      }
    }
  }
  // The loop above starts from the files, so rows without a file can only be found by starting
  // from the manifest.
  for (const ManifestEntry& entry : manifest.Entries()) {
    if (sprites.count(entry.name) == 0) {
      problems.push_back("README.md: line " + std::to_string(entry.line) + ": " + entry.name + " has no " +
                         entry.name + ".svg");
    }
  }
}

}  // namespace

SpriteCheckReport CheckSprites(const std::filesystem::path& dir) {
  SpriteCheckReport report;
  std::map<std::string, std::optional<ViewBox>> sprites;
  for (const std::filesystem::path& path : ListSvgFiles(dir)) {
    const std::string file = path.filename().string();
    std::string svg;
    try {
      svg = ReadTextFile(path);
    } catch (const std::runtime_error& error) {
      report.problems.push_back(file + ": " + error.what());
      continue;
    }
    CheckPicture(file, svg, report.problems);
    sprites.emplace(path.stem().string(), ReadViewBox(svg));
    ++report.checked;
  }
  if (report.checked == 0) {
    report.problems.push_back(dir.string() + ": no .svg files to check");
  }
  // This runs even when no picture was checked, so a faulty README.md is still reported.
  CheckManifest(dir, sprites, report.problems);
  return report;
}

}  // namespace Tundrel::ArtTools
