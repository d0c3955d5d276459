#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// Where the game keeps what it writes (the persistent data folder) and what it only reads (the
// assets folder), with whole-file reads and atomic whole-file writes.
class Files {
 public:
  // The persistent data folder; created on first use. Defaults to the per-user folder the platform
  // gives (or ./tundrel-data when none is given).
  static const std::filesystem::path& DataDir();
  static void SetDataDir(const std::filesystem::path& dir);
  // The read-only assets folder. Defaults to "assets" beside the executable.
  static const std::filesystem::path& AssetsDir();
  static void SetAssetsDir(const std::filesystem::path& dir);

  // The whole file, or none when it does not exist or cannot be read.
  static std::optional<std::string> ReadAll(const std::filesystem::path& path);
  // Writes the whole file atomically: a temporary file beside it, flushed to disk, then renamed
  // over the old one. Returns false (and logs a warning naming the file and the reason) when any
  // step fails; the previous file is then left whole.
  static bool WriteAtomic(const std::filesystem::path& path, std::string_view contents);
  // Renames an unreadable file to "<name>.corrupt" (replacing an older one) so it is kept for
  // inspection while the game goes on with defaults; logs a warning naming both paths.
  static void KeepAside(const std::filesystem::path& path, std::string_view reason);
};

}  // namespace Engine
