/*
 * Tells what kind of thing a path names, opens or creates files while refusing anything but
 * regular ones, and transfers whole buffers through descriptors. OpenRegular opens first and
 * judges the descriptor afterwards; KindOf serves there only to word a refusal. FileHandle owns a
 * descriptor, so an early return closes it. The last functions judge free space and whether a
 * temporary's writer is still alive.
 */
#include "engine/base/regular_files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>

namespace Engine {

namespace fs = std::filesystem;

namespace {

FileKind KindOfMode(mode_t mode) {
  if (S_ISREG(mode)) return FileKind::Regular;
  if (S_ISDIR(mode)) return FileKind::Folder;
  if (S_ISLNK(mode)) return FileKind::SymbolicLink;
  if (S_ISFIFO(mode)) return FileKind::Fifo;
  if (S_ISCHR(mode) || S_ISBLK(mode)) return FileKind::Device;
  if (S_ISSOCK(mode)) return FileKind::Socket;
  return FileKind::Other;
}

}  // namespace

FileKind KindOf(const fs::path& path) {
  struct stat info {};
  // Other errors, such as a refused permission, do not prove the name is free, so they give Other,
  // which NotRegularProblem reports as a problem.
  if (::lstat(path.c_str(), &info) != 0) return errno == ENOENT || errno == ENOTDIR ? FileKind::Missing : FileKind::Other;
  return KindOfMode(info.st_mode);
}

std::string DescribeKind(FileKind kind) {
  switch (kind) {
    case FileKind::Missing: return "nothing";
    case FileKind::Regular: return "a regular file";
    case FileKind::Folder: return "a folder";
    case FileKind::SymbolicLink: return "a symbolic link";
    case FileKind::Fifo: return "a FIFO";
    case FileKind::Device: return "a device";
    case FileKind::Socket: return "a socket";
    case FileKind::Other: break;
  }
  return "something that cannot be looked at";
}

std::optional<std::string> NotRegularProblem(const fs::path& path) {
  const FileKind kind = KindOf(path);
  if (kind == FileKind::Missing || kind == FileKind::Regular) return std::nullopt;
  return path.string() + " exists and is " + DescribeKind(kind) + ", not a regular file";
}

FileHandle::~FileHandle() {
  if (_fd >= 0) ::close(_fd);
}

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
  if (this != &other) {
    // The old descriptor would leak otherwise; the self check keeps a handle from closing the one
    // it is about to keep.
    if (_fd >= 0) ::close(_fd);
    _fd = other.Release();
  }
  return *this;
}

int FileHandle::Release() {
  const int fd = _fd;
  _fd = -1;
  return fd;
}

OpenedFile OpenRegular(const fs::path& path, int flags) {
  OpenedFile opened;
  // O_NONBLOCK keeps the open of a FIFO from waiting for its other end, and O_NOFOLLOW makes a
  // final symbolic link fail. The mode 0644 counts only when flags hold O_CREAT.
  const int fd = ::open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
  if (fd < 0) {
    // Saved first, since the lstat in KindOf may change errno.
    const int error = errno;
    const FileKind kind = KindOf(path);
    if (error == ENOENT) {
      opened.missing = true;
      opened.problem = "it does not exist";
    } else if (kind != FileKind::Regular && kind != FileKind::Missing && kind != FileKind::Other) {
      // A symbolic link (ELOOP), a FIFO nobody reads (ENXIO), ...: say what is there.
      opened.problem = "it is " + DescribeKind(kind) + ", not a regular file";
    } else {
      opened.problem = std::string("it cannot be opened: ") + std::strerror(error);
    }
    return opened;
  }
  FileHandle handle(fd);
  struct stat info {};
  // Asks the descriptor, not the path, so the answer holds for the opened file even if the name
  // was replaced meanwhile.
  if (::fstat(fd, &info) != 0) {
    opened.problem = std::string("its kind cannot be read: ") + std::strerror(errno);
    return opened;
  }
  if (!S_ISREG(info.st_mode)) {
    opened.problem = "it is " + DescribeKind(KindOfMode(info.st_mode)) + ", not a regular file";
    return opened;
  }
  // A regular file never waits anyway; reads and writes go on as usual.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  opened.handle = std::move(handle);
  opened.size = static_cast<std::uint64_t>(info.st_size);
  opened.modifiedSeconds = static_cast<std::int64_t>(info.st_mtim.tv_sec);
  return opened;
}

FileHandle CreateFresh(const fs::path& path, mode_t mode) {
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) return FileHandle();
  // O_EXCL makes this fail if something took the name after the unlink.
  return FileHandle(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, mode));
}

bool WriteAll(int fd, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t written = ::write(fd, bytes, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // After a short write, say 4 of 10 bytes, the loop goes on with the remaining 6.
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

bool ReadExactly(int fd, void* data, std::size_t size) {
  auto* bytes = static_cast<char*>(data);
  while (size > 0) {
    const ssize_t got = ::read(fd, bytes, size);
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (got == 0) return false;
    bytes += got;
    size -= static_cast<std::size_t>(got);
  }
  return true;
}

bool LowOnSpace(const fs::path& folder, std::uint64_t adding) {
  struct statvfs disk {};
  if (::statvfs(folder.c_str(), &disk) != 0) return true;
  const std::uint64_t unit = disk.f_frsize != 0 ? disk.f_frsize : disk.f_bsize;
  const std::uint64_t total = static_cast<std::uint64_t>(disk.f_blocks) * unit;
  const std::uint64_t free = static_cast<std::uint64_t>(disk.f_bavail) * unit;
  // The larger reserve wins: 1 percent of a 100 GiB disk is 1 GiB, while below 800 MiB the 8 MiB
  // floor holds.
  const std::uint64_t keep = std::max<std::uint64_t>(kKeepFreeBytes, total / 100 * kKeepFreePercent);
  // The first test keeps the unsigned subtraction from wrapping.
  return free < adding || free - adding < keep;
}

std::optional<pid_t> TemporaryOwner(const std::string& name) {
  constexpr std::string_view kMark = ".tmp-";
  // The last mark counts: "a.tmp-1.tmp-42" gives 42.
  const std::size_t at = name.rfind(kMark);
  if (at == std::string::npos || at == 0) return std::nullopt;
  const char* first = name.data() + at + kMark.size();
  const char* last = name.data() + name.size();
  pid_t pid = 0;
  const auto [end, error] = std::from_chars(first, last, pid);
  // The digits must fill the rest of the name, so "a.tmp-12x" gives none. Zero and negative
  // numbers are refused because kill would take them as process groups.
  if (error != std::errc() || end != last || first == last || pid <= 0) return std::nullopt;
  return pid;
}

// Signal 0 delivers nothing and only checks; EPERM means the process exists but may not be
// signalled.
bool ProcessRuns(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

}  // namespace Engine
