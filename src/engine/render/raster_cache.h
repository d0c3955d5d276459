#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

struct SDL_Surface;

namespace Engine {

// A 64-bit hash of bytes (not for security: it names cache entries and checks them).
std::uint64_t Hash64(const void* data, std::size_t size, std::uint64_t seed = 0);
inline std::uint64_t Hash64(std::string_view text, std::uint64_t seed = 0) { return Hash64(text.data(), text.size(), seed); }

// Rasterised pictures and texts kept on disk between runs, so a start shows its first screen
// without parsing SVGs or opening fonts. One file per entry, named by a key the caller derives from
// everything the pixels depend on (the SVG's content and the pixel size; the font, size, style and
// string). A file that is missing, truncated, of another key or whose pixels fail their checksum is
// treated as absent, and the next Store writes it afresh; so is anything that is not a regular
// file, which is never waited on (a FIFO) nor followed (a symbolic link). A cache that cannot be
// written costs nothing but the speed-up, and on a nearly full disk it writes nothing, so the
// saves keep the space (see LowOnSpace). PruneRasterCache keeps the folder within its cap.
// Main thread only.
class RasterCache {
 public:
  // An empty folder keeps nothing.
  explicit RasterCache(std::filesystem::path dir = {});

  bool Enabled() const { return !_dir.empty(); }
  // The entry as a surface of the stored rendering's pixel format, which the caller frees; or null.
  SDL_Surface* Find(std::uint64_t key) const;
  // The entry read straight into the caller's rows (`pitch` bytes apart) when it has exactly this
  // size and SDL pixel format, so a large picture lands where it is drawn from with no copy on the
  // way; `opaque`, when given, tells whether every pixel's alpha is full. False when it is absent,
  // damaged or of another size or format; the rows may then hold anything.
  bool FindInto(std::uint64_t key, int width, int height, std::uint32_t format, void* pixels, int pitch, bool* opaque = nullptr) const;
  // Writes the surface's pixels under the key (replacing what was there).
  void Store(std::uint64_t key, SDL_Surface* surface);

  std::filesystem::path FileOf(std::uint64_t key) const;
  // Whether a file name is one FileOf gives ("<16 hex digits>.px"): the pruner keeps those alone.
  static bool IsEntryName(std::string_view name);

 private:
  std::filesystem::path _dir;
  bool _dirMade = false;
  bool _warned = false;
  bool _warnedSpace = false;
};

}  // namespace Engine
