#include "engine/base/files.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <stdexcept>
#include <system_error>

#include "engine/base/background_writer.h"
#include "engine/base/log.h"
#include "engine/base/regular_files.h"
#include "engine/base/write_batch.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace Engine {

namespace fs = std::filesystem;

namespace {

struct Folders {
  std::optional<fs::path> dataDir;
  bool dataDirCreated = false;
  std::optional<fs::path> assetsDir;
  // The kill-test hook: files still to be put in place before the process stops; 0 is off.
  int writesBeforeStop = 0;
  // Unreadable files that could not be kept aside, with the reason: never written over or
  // removed until keeping them aside succeeds.
  std::map<fs::path, std::string> notKeptAside;
};

// Generations of kept-aside files looked for before giving up.
constexpr int kAsideGenerations = 1000;

Folders& State() {
  static Folders folders;
  return folders;
}

fs::path DefaultDataDir() {
  if (auto dir = Files::UserDataDir()) return *dir;
  throw std::runtime_error("no per-user data folder is known (XDG_DATA_HOME and HOME are unset or not absolute, "
                           "and the password database names no home folder); pass one with --data-dir DIR");
}

// A folder named by the environment counts only when absolute: a relative one would move with the
// folder the game was started from.
std::optional<fs::path> AbsoluteFromEnvironment(const char* variable) {
  const char* value = std::getenv(variable);
  if (value == nullptr || value[0] != '/') return std::nullopt;
  return fs::path(value);
}

// The build keeps the assets beside the executable; an installed game (bin/tundrel) has them in
// share/tundrel beside its bin folder. The first that exists wins; with neither, the folder beside
// the executable is named, so the error says where they were looked for first.
fs::path DefaultAssetsDir() {
  std::error_code error;
  const fs::path exe = fs::read_symlink("/proc/self/exe", error);
  if (error) return fs::path("assets");
  const fs::path beside = exe.parent_path() / "assets";
  const fs::path installed = exe.parent_path().parent_path() / "share" / "tundrel";
  if (!fs::is_directory(beside, error) && fs::is_directory(installed / "config", error)) return installed;
  return beside;
}

std::string Reason(int error) { return std::strerror(error); }

// In the browser the data folder is a mount of the page's persistent storage, which keeps only
// what the page copies into it: the page's persistData() hears of every file put in place or
// removed (and keeps it at once, before the page may go), then copies the folder over.
void NoteChanged([[maybe_unused]] const fs::path& file) {
#ifdef __EMSCRIPTEN__
  EM_ASM({ if (Module.persistData) Module.persistData(UTF8ToString($0)); }, file.c_str());
#endif
}

// Makes the rename itself durable. Some file systems cannot sync a folder (EINVAL); that is not
// a failure of the write, which is already in place.
void SyncFolder(const fs::path& folder, const fs::path& file) {
  NoteChanged(file);
  const fs::path dir = folder.empty() ? fs::path(".") : folder;
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  if (::fsync(fd) != 0 && errno != EINVAL) {
    Log::Warning("Could not sync the folder of " + file.string() + ": " + Reason(errno));
  }
  ::close(fd);
}

// One more file was put in place or removed; ends the process there when the hook says so.
void CountWrite() {
  int& left = State().writesBeforeStop;
  if (left > 0 && --left == 0) ::_exit(137);
}

// Whether the file may be replaced: true unless it is an unreadable file not yet kept aside, in
// which case keeping it aside is tried again first.
bool MayReplace(const fs::path& path) {
  auto& pending = State().notKeptAside;
  const auto found = pending.find(path);
  if (found == pending.end()) return true;
  const std::string reason = found->second;
  pending.erase(found);
  if (Files::KeepAside(path, reason)) return true;
  Log::Warning("Not saving " + path.string() + ": it could not be read and could not be kept aside, so "
               "writing would lose it; the game goes on with what it holds in memory");
  return false;
}

}  // namespace

std::optional<fs::path> Files::HomeDir() {
  if (auto home = AbsoluteFromEnvironment("HOME")) return home;
  const long suggested = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::string buffer(suggested > 0 ? static_cast<std::size_t>(suggested) : 16384, '\0');
  struct passwd entry {};
  struct passwd* found = nullptr;
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr) return std::nullopt;
  if (found->pw_dir == nullptr || found->pw_dir[0] != '/') return std::nullopt;
  return fs::path(found->pw_dir);
}

std::optional<fs::path> Files::UserDataDir() {
  if (auto xdg = AbsoluteFromEnvironment("XDG_DATA_HOME")) return *xdg / "tundrel";
  if (auto home = HomeDir()) return *home / ".local" / "share" / "tundrel";
  return std::nullopt;
}

std::optional<fs::path> Files::UserCacheDir() {
  if (auto xdg = AbsoluteFromEnvironment("XDG_CACHE_HOME")) return *xdg / "tundrel";
  if (auto home = HomeDir()) return *home / ".cache" / "tundrel";
  return std::nullopt;
}

std::optional<std::string> Files::DataDirProblem(const fs::path& dir) {
  std::error_code error;
  const fs::file_status status = fs::symlink_status(dir, error);
  if (status.type() == fs::file_type::symlink) {
    const fs::path target = fs::read_symlink(dir, error);
    if (!fs::exists(dir, error)) {
      return "the data folder " + dir.string() + " is a symbolic link to " + target.string() +
             ", which does not exist; create that folder or pass another --data-dir";
    }
  }
  if (fs::exists(dir, error) && !fs::is_directory(dir, error)) {
    return "the data folder " + dir.string() + " is " + DescribeKind(KindOf(fs::canonical(dir, error))) +
           ", not a folder; pass a folder with --data-dir";
  }
  fs::create_directories(dir, error);
  if (error) return "the data folder " + dir.string() + " cannot be created: " + error.message();
  return std::nullopt;
}

int Files::RemoveStaleTemporaries(const fs::path& folder) {
  std::error_code error;
  int removed = 0;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::optional<pid_t> owner = TemporaryOwner(it->path().filename().string());
    if (!owner || ProcessRuns(*owner)) continue;
    // A write killed half way left it: the file it was meant to replace is still whole.
    if (KindOf(it->path()) == FileKind::Regular && ::unlink(it->path().c_str()) == 0) ++removed;
  }
  if (removed > 0) {
    Log::Line("Removed " + std::to_string(removed) + " temporary file" + (removed == 1 ? "" : "s") +
              " left in " + folder.string() + " by writes that were cut short");
  }
  return removed;
}

const fs::path& Files::DataDir() {
  Folders& folders = State();
  if (!folders.dataDir) folders.dataDir = DefaultDataDir();
  if (!folders.dataDirCreated) {
    std::error_code error;
    fs::create_directories(*folders.dataDir, error);
    if (error) {
      Log::Warning("Could not create the data folder " + folders.dataDir->string() + ": " +
                   error.message() + "; saving will fail until it can be created");
    } else {
      folders.dataDirCreated = true;
    }
  }
  return *folders.dataDir;
}

void Files::SetDataDir(const fs::path& dir) {
  Folders& folders = State();
  folders.dataDir = dir;
  folders.dataDirCreated = false;
}

const fs::path& Files::AssetsDir() {
  Folders& folders = State();
  if (!folders.assetsDir) folders.assetsDir = DefaultAssetsDir();
  return *folders.assetsDir;
}

void Files::SetAssetsDir(const fs::path& dir) { State().assetsDir = dir; }

std::optional<std::string> Files::ReadAll(const fs::path& path) {
  BackgroundWriter::WaitFor(path.parent_path());
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string contents;
  char buffer[16384];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      ::close(fd);  // a folder, or an I/O error: nothing trustworthy was read
      return std::nullopt;
    }
    if (got == 0) break;
    contents.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(fd);
  return contents;
}

StoredRead Files::ReadStored(const fs::path& path, std::size_t maxBytes) {
  BackgroundWriter::WaitFor(path.parent_path());
  StoredRead result;
  // Non-blocking, so opening a FIFO returns at once instead of waiting for a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    if (errno == ENOENT) return result;
    result.status = StoredRead::Status::Unreadable;
    result.problem = "it cannot be opened: " + Reason(errno);
    return result;
  }
  const auto refuse = [&](std::string problem) {
    ::close(fd);
    result.status = StoredRead::Status::Unreadable;
    result.problem = std::move(problem);
    return result;
  };
  struct stat info {};
  if (::fstat(fd, &info) != 0) return refuse("its kind cannot be read: " + Reason(errno));
  if (!S_ISREG(info.st_mode)) return refuse("it is not a regular file");
  if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
    return refuse("it holds " + std::to_string(info.st_size) + " bytes, more than the " +
                  std::to_string(maxBytes) + " a stored file may have");
  }
  std::string contents;
  contents.reserve(static_cast<std::size_t>(info.st_size));
  char buffer[16384];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return refuse("reading it failed: " + Reason(errno));
    }
    if (got == 0) break;
    // A file that grows while it is read is held to the same limit.
    if (contents.size() + static_cast<std::size_t>(got) > maxBytes) {
      return refuse("it grew beyond the " + std::to_string(maxBytes) + " bytes a stored file may have");
    }
    contents.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(fd);
  result.status = StoredRead::Status::Read;
  result.contents = std::move(contents);
  return result;
}

bool Files::WriteAtomic(const fs::path& path, std::string_view contents) {
  if (WriteBatch::Hold(path, std::string(contents))) return true;
  BackgroundWriter::WaitAll();
  WriteBatch::FinishPending(path.parent_path());
  const bool written = WriteAtomicNow(path, contents);
  if (written && WriteBatch::HasObserver()) WriteBatch::Observe({{path, std::string(contents)}});
  return written;
}

std::optional<std::string> Files::WriteOutput(const fs::path& path, std::string_view contents) {
  if (auto problem = NotRegularProblem(path)) return problem;
  if (!WriteAtomic(path, contents)) return path.string() + " could not be written";
  return std::nullopt;
}

bool Files::Remove(const fs::path& path) {
  if (WriteBatch::Hold(path, std::nullopt)) return true;
  BackgroundWriter::WaitAll();
  WriteBatch::FinishPending(path.parent_path());
  const bool removed = RemoveNow(path);
  if (removed && WriteBatch::HasObserver()) WriteBatch::Observe({{path, std::nullopt}});
  return removed;
}

bool Files::WriteAtomicNow(const fs::path& path, std::string_view contents) {
  BackgroundWriter::WaitAll();
  if (!MayReplace(path)) return false;
  if (const FileKind kind = KindOf(path); kind != FileKind::Missing && kind != FileKind::Regular && kind != FileKind::SymbolicLink) {
    Log::Warning("Could not save " + path.string() + ": it is " + DescribeKind(kind) + ", not a regular file, and is left as it is");
    return false;
  }
  fs::path temp = path;
  temp += ".tmp-" + std::to_string(::getpid());

  auto fail = [&](const char* step, int error, bool removeTemp) {
    if (removeTemp) ::unlink(temp.c_str());
    Log::Warning("Could not save " + path.string() + " (" + step + "): " + Reason(error) +
                 "; the previous file is left as it was");
    return false;
  };

  // Created afresh: a symbolic link or a FIFO left at the temporary's name is neither followed
  // nor waited on.
  const int fd = CreateFresh(temp).Release();
  if (fd < 0) return fail("creating the temporary file", errno, false);
  if (!WriteAll(fd, contents.data(), contents.size())) {
    const int error = errno;
    ::close(fd);
    return fail("writing", error, true);
  }
  if (::fsync(fd) != 0) {
    const int error = errno;
    ::close(fd);
    return fail("flushing to disk", error, true);
  }
  if (::close(fd) != 0) return fail("closing", errno, true);
  if (::rename(temp.c_str(), path.c_str()) != 0) return fail("replacing the file", errno, true);
  SyncFolder(path.parent_path(), path);
  CountWrite();
  return true;
}

bool Files::RemoveNow(const fs::path& path) {
  BackgroundWriter::WaitAll();
  if (!MayReplace(path)) return false;
  if (::unlink(path.c_str()) != 0) {
    if (errno == ENOENT) return true;
    Log::Warning("Could not delete " + path.string() + ": " + Reason(errno));
    return false;
  }
  SyncFolder(path.parent_path(), path);
  CountWrite();
  return true;
}

std::optional<fs::path> Files::FreeAsideName(const fs::path& path) {
  BackgroundWriter::WaitFor(path.parent_path());
  for (int generation = 0; generation < kAsideGenerations; ++generation) {
    fs::path aside = path;
    aside += generation == 0 ? std::string(".corrupt") : ".corrupt." + std::to_string(generation);
    struct stat info {};
    if (::lstat(aside.c_str(), &info) != 0 && errno == ENOENT) return aside;
  }
  return std::nullopt;
}

std::optional<fs::path> Files::KeepTextAside(const fs::path& base, std::string_view text) {
  std::optional<fs::path> aside = FreeAsideName(base);
  if (!aside || !WriteAtomicNow(*aside, text)) return std::nullopt;
  return aside;
}

bool Files::KeepAside(const fs::path& path, std::string_view reason) {
  BackgroundWriter::WaitAll();
  const std::optional<fs::path> aside = FreeAsideName(path);
  if (!aside) {
    State().notKeptAside[path] = std::string(reason);
    Log::Warning("Could not keep aside " + path.string() + " (" + std::string(reason) +
                 "): every .corrupt name beside it is taken; it stays where it is and is not "
                 "written over until some of them are cleared away");
    return false;
  }
  if (::rename(path.c_str(), aside->c_str()) != 0) {
    const int error = errno;
    if (error == ENOENT) return true;  // gone already: nothing is left to lose
    State().notKeptAside[path] = std::string(reason);
    Log::Warning("Could not keep aside " + path.string() + " (" + std::string(reason) + ") as " +
                 aside->string() + ": " + Reason(error) +
                 "; it stays where it is and is not written over until it can be kept aside");
    return false;
  }
  NoteChanged(*aside);
  SyncFolder(path.parent_path(), path);
  Log::Warning("Kept " + path.string() + " aside as " + aside->string() + ": " + std::string(reason));
  return true;
}

void Files::StopAfterWrites(int count) {
  BackgroundWriter::WaitAll();
  State().writesBeforeStop = count;
}

}  // namespace Engine
