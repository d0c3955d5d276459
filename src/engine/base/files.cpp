#include "engine/base/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

#include "engine/base/log.h"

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
};

Folders& State() {
  static Folders folders;
  return folders;
}

fs::path DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
    return fs::path(xdg) / "tundrel";
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
    return fs::path(home) / ".local" / "share" / "tundrel";
  }
  return fs::path("tundrel-data");
}

fs::path DefaultAssetsDir() {
  std::error_code error;
  const fs::path exe = fs::read_symlink("/proc/self/exe", error);
  if (error) return fs::path("assets");
  return exe.parent_path() / "assets";
}

std::string Reason(int error) { return std::strerror(error); }

// Writes every byte, going on after short writes and interrupted calls.
bool WriteFully(int fd, std::string_view contents) {
  const char* data = contents.data();
  std::size_t left = contents.size();
  while (left > 0) {
    const ssize_t written = ::write(fd, data, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    left -= static_cast<std::size_t>(written);
  }
  return true;
}

// Makes the rename itself durable. Some file systems cannot sync a folder (EINVAL); that is not
// a failure of the write, which is already in place.
void SyncFolder(const fs::path& folder, const fs::path& file) {
  const fs::path dir = folder.empty() ? fs::path(".") : folder;
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  if (::fsync(fd) != 0 && errno != EINVAL) {
    Log::Warning("Could not sync the folder of " + file.string() + ": " + Reason(errno));
  }
  ::close(fd);
}

// In the browser the data folder is a mount of the page's persistent storage, which keeps only
// what the page copies into it; the page's persistData() copies the folder after every change.
void KeepInBrowserStorage() {
#ifdef __EMSCRIPTEN__
  EM_ASM(if (Module.persistData) Module.persistData(););
#endif
}

}  // namespace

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

bool Files::WriteAtomic(const fs::path& path, std::string_view contents) {
  fs::path temp = path;
  temp += ".tmp-" + std::to_string(::getpid());

  auto fail = [&](const char* step, int error, bool removeTemp) {
    if (removeTemp) ::unlink(temp.c_str());
    Log::Warning("Could not save " + path.string() + " (" + step + "): " + Reason(error) +
                 "; the previous file is left as it was");
    return false;
  };

  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail("creating the temporary file", errno, false);
  if (!WriteFully(fd, contents)) {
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
  KeepInBrowserStorage();
  return true;
}

void Files::KeepAside(const fs::path& path, std::string_view reason) {
  fs::path aside = path;
  aside += ".corrupt";
  if (::rename(path.c_str(), aside.c_str()) != 0) {
    Log::Warning("Could not keep aside " + path.string() + " (" + std::string(reason) +
                 ") as " + aside.string() + ": " + Reason(errno));
    return;
  }
  KeepInBrowserStorage();
  Log::Warning("Kept " + path.string() + " aside as " + aside.string() + ": " +
               std::string(reason));
}

}  // namespace Engine
