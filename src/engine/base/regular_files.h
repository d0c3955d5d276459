#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace Engine {

// What a name in a folder is, looked at without following a final symbolic link.
enum class FileKind { Missing, Regular, Folder, SymbolicLink, Fifo, Device, Socket, Other };

FileKind KindOf(const std::filesystem::path& path);
// "a FIFO", "a device", "a symbolic link", ... for messages.
std::string DescribeKind(FileKind kind);
// Why the game must not write to this name: it exists and is not a regular file (a FIFO, a
// device, a symbolic link, a folder); none when it is a regular file or nothing is there.
std::optional<std::string> NotRegularProblem(const std::filesystem::path& path);

// A file descriptor, closed when the handle goes. Invalid when the open was refused.
class FileHandle {
 public:
  FileHandle() = default;
  explicit FileHandle(int fd) : _fd(fd) {}
  ~FileHandle();
  FileHandle(FileHandle&& other) noexcept : _fd(other.Release()) {}
  FileHandle& operator=(FileHandle&& other) noexcept;
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;

  bool Valid() const { return _fd >= 0; }
  int Fd() const { return _fd; }
  int Release();

 private:
  int _fd = -1;
};

// A regular file opened for the caller, or the reason it was refused.
struct OpenedFile {
  FileHandle handle;
  std::uint64_t size = 0;
  std::int64_t modifiedSeconds = 0;  // since the epoch
  bool missing = false;              // nothing was there (and nothing was created)
  std::string problem;               // empty when opened
};

// Opens a file the game reads or appends to beside its stored files (a cache entry, a log):
// never through a final symbolic link, never blocking (a FIFO or a device opens at once and is
// refused), and only when what is there is a regular file. `flags` are the access flags
// (O_RDONLY, or O_WRONLY | O_APPEND with O_CREAT to create a missing file).
OpenedFile OpenRegular(const std::filesystem::path& path, int flags);

// Creates the file afresh for writing (a temporary the caller renames into place): whatever was at
// the name, unless it is a folder, is removed first, and the create is exclusive, so it never
// writes through a symbolic link or into a FIFO someone put there. Invalid (errno set) on failure.
FileHandle CreateFresh(const std::filesystem::path& path, mode_t mode = 0644);

// Writes every byte, going on after short writes and interrupted calls.
bool WriteAll(int fd, const void* data, std::size_t size);
// Reads exactly `size` bytes; false on an error or when the file ends first.
bool ReadExactly(int fd, void* data, std::size_t size);

// Whether the disk of `folder` is too full for anything but the saves: after `adding` more bytes
// less than kKeepFreeBytes or kKeepFreePercent of the disk would be free. Caches and logs write
// nothing then, so the last free space stays for the stored files. An unknown figure counts as low.
inline constexpr std::uint64_t kKeepFreeBytes = 8ull * 1024 * 1024;
inline constexpr unsigned kKeepFreePercent = 1;
bool LowOnSpace(const std::filesystem::path& folder, std::uint64_t adding = 0);

// The process whose write left `name` (a file named "<target>.tmp-<pid>"), or none when the name
// is not such a temporary.
std::optional<pid_t> TemporaryOwner(const std::string& name);
// Whether the process still runs (its temporaries are in use then).
bool ProcessRuns(pid_t pid);

}  // namespace Engine
