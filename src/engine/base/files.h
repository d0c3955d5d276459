#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// What reading a stored file gave: nothing there yet, its whole contents, or the reason it cannot
// be trusted (not a regular file, too large, a read error).
struct StoredRead {
  enum class Status { Missing, Read, Unreadable };

  Status status = Status::Missing;
  std::string contents;
  std::string problem;
};

// Where the game keeps what it writes (the persistent data folder) and what it only reads (the
// assets folder), with whole-file reads and atomic whole-file writes. While a WriteBatch is open,
// writes and removals are held and reach the disk together when it closes, on the
// BackgroundWriter's thread when that runs. The files are always seen as written: a read waits for
// what is queued for its folder (an asset read never waits for a save), anything else for all.
class Files {
 public:
  // Stored files are a few KiB; anything beyond this is damage, not data.
  static constexpr std::size_t kMaxStoredBytes = 4 * 1024 * 1024;

  // The persistent data folder; created on first use. Defaults to UserDataDir(); throws
  // std::runtime_error naming --data-dir when there is none.
  static const std::filesystem::path& DataDir();
  static void SetDataDir(const std::filesystem::path& dir);
  // The user's home: HOME when it is absolute, else the password database's entry for this user.
  static std::optional<std::filesystem::path> HomeDir();
  // The per-user folders: XDG_DATA_HOME (XDG_CACHE_HOME) when absolute, as the XDG rule says,
  // else ~/.local/share (~/.cache), with "tundrel" inside; none when no home is known.
  static std::optional<std::filesystem::path> UserDataDir();
  static std::optional<std::filesystem::path> UserCacheDir();
  // Makes `dir` the data folder can live in, or says what is wrong with it (a dangling symbolic
  // link, a file, a folder that cannot be created) and how to mend it.
  static std::optional<std::string> DataDirProblem(const std::filesystem::path& dir);
  // Deletes the "<name>.tmp-<pid>" files in the folder that writes cut short left behind (their
  // process no longer runs; a running game's own are kept). How many were removed.
  static int RemoveStaleTemporaries(const std::filesystem::path& folder);
  // The read-only assets folder. Defaults to "assets" beside the executable, or, when there is
  // none, to "../share/tundrel" from the executable's folder (an installed game).
  static const std::filesystem::path& AssetsDir();
  static void SetAssetsDir(const std::filesystem::path& dir);

  // The whole file, or none when it does not exist or cannot be read.
  static std::optional<std::string> ReadAll(const std::filesystem::path& path);
  // A file the game stored itself. Opened without blocking (a FIFO cannot hang the game) and
  // refused unless it is a regular file of at most maxBytes.
  static StoredRead ReadStored(const std::filesystem::path& path, std::size_t maxBytes = kMaxStoredBytes);

  // Writes the whole file atomically: a temporary file beside it, flushed to disk, then renamed
  // over the old one (never over a FIFO, a device, a socket or a folder). Returns false (and logs a warning naming the file and the reason) when any
  // step fails; the previous file is then left whole. An unreadable file that could not be kept
  // aside is not written over: keeping it aside is tried again, and the write refused while that
  // fails. Inside a WriteBatch the write is held and this answers true.
  static bool WriteAtomic(const std::filesystem::path& path, std::string_view contents);
  // A file someone named to be written (a script's dump or screenshot): refused, with the reason,
  // when something other than a regular file is there (a FIFO, a device, a symbolic link, a
  // folder), so it is never replaced nor waited on; else written like WriteAtomic.
  static std::optional<std::string> WriteOutput(const std::filesystem::path& path, std::string_view contents);
  // Deletes the file if it is there; false (with a warning) when it cannot be deleted. Held
  // inside a WriteBatch like a write.
  static bool Remove(const std::filesystem::path& path);
  // The same two, straight to the disk whether or not a batch is open.
  static bool WriteAtomicNow(const std::filesystem::path& path, std::string_view contents);
  static bool RemoveNow(const std::filesystem::path& path);

  // Renames an unreadable file to "<name>.corrupt", or "<name>.corrupt.1", ".2", ... when earlier
  // ones are there, so nothing kept before is overwritten; logs a warning naming both paths and
  // the reason. False when it could not be renamed: the file then stays where it is, and the
  // caller must not write over it.
  static bool KeepAside(const std::filesystem::path& path, std::string_view reason);
  // The first "<name>.corrupt[.N]" that is free, or none when all of them are taken.
  static std::optional<std::filesystem::path> FreeAsideName(const std::filesystem::path& path);
  // For unreadable text stored inside another file (a value of the stored settings), which cannot
  // be renamed away: writes it atomically to the first free "<base>.corrupt[.N]", so nothing kept
  // before is overwritten, straight to the disk. The file written, or none when no name was free
  // or the write failed (the write has logged why); the caller must then keep the text and not
  // store anything over it until this succeeds.
  static std::optional<std::filesystem::path> KeepTextAside(const std::filesystem::path& base, std::string_view text);

  // Test hook for kill tests: after `count` more files have been put in place or removed, the
  // process ends at once, as if it had been killed there. 0 turns the hook off.
  static void StopAfterWrites(int count);
};

}  // namespace Engine
