/*
 * Brings a cache folder down to a byte cap in two passes: a scan deletes foreign items and notes
 * each entry's size and modification time, then entries are unlinked oldest first until their sum
 * fits. CachePruner runs this at most once, on a worker thread where there are threads. Two
 * atomics link the sides: the worker polls _stop between items and sets _done at its end, which
 * the destructor watches before it joins.
 */
#include "engine/render/cache_pruner.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <string>
#include <system_error>
#include <vector>

#include "engine/base/regular_files.h"
#include "engine/render/raster_cache.h"

namespace Engine {

namespace fs = std::filesystem;

namespace {

struct Entry {
  fs::path path;
  std::uint64_t bytes = 0;
  std::int64_t usedSeconds = 0;
  long usedNanoseconds = 0;
};

void RemoveAny(const fs::path& path, bool folder) {
  std::error_code error;
  if (folder) {
    fs::remove_all(path, error);  // never follows a link inside
  } else {
    ::unlink(path.c_str());
  }
}

// How long the end of a run waits for a pruning still going on.
constexpr std::chrono::milliseconds kFinishAtQuit{1000};

}  // namespace

PruneResult PruneRasterCache(const fs::path& dir, std::uint64_t capBytes, const std::atomic<bool>* stop) {
  PruneResult result;
  const auto stopped = [stop] { return stop != nullptr && stop->load(std::memory_order_relaxed); };
  std::vector<Entry> entries;
  std::error_code error;
  for (fs::directory_iterator it(dir, error), end; !error && it != end && !stopped(); it.increment(error)) {
    const fs::path& path = it->path();
    const std::string name = path.filename().string();
    struct stat info {};
    // lstat judges a link itself, not its target, so a link named like an entry fails S_ISREG and
    // is removed.
    if (::lstat(path.c_str(), &info) != 0) continue;  // gone meanwhile
    if (S_ISREG(info.st_mode) && RasterCache::IsEntryName(name)) {
      entries.push_back({path, static_cast<std::uint64_t>(info.st_size), static_cast<std::int64_t>(info.st_mtim.tv_sec),
                         info.st_mtim.tv_nsec});
      continue;
    }
    if (const auto owner = TemporaryOwner(name); owner && S_ISREG(info.st_mode) && ProcessRuns(*owner)) continue;
    RemoveAny(path, S_ISDIR(info.st_mode));
    ++result.othersRemoved;
  }
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    if (a.usedSeconds != b.usedSeconds) return a.usedSeconds < b.usedSeconds;
    if (a.usedNanoseconds != b.usedNanoseconds) return a.usedNanoseconds < b.usedNanoseconds;
    return a.path < b.path;
  });
  std::uint64_t total = 0;
  for (const Entry& entry : entries) total += entry.bytes;
  // With a cap of 100 and entries of 60, 50 and 30 bytes from oldest to newest, the sum is 140;
  // dropping the 60 leaves 80 and the loop ends.
  for (const Entry& entry : entries) {
    if (total <= capBytes || stopped()) break;
    // ENOENT counts as removed, since the bytes are gone either way; after another failure the sum
    // stays and the next entry is tried.
    if (::unlink(entry.path.c_str()) == 0 || errno == ENOENT) {
      total -= entry.bytes;
      ++result.entriesRemoved;
    }
  }
  result.bytesKept = total;
  return result;
}

CachePruner::~CachePruner() {
  // A short run may end while a large folder is still being pruned: it gets a moment to finish,
  // then stops, and the next start goes on with what is left.
  const auto deadline = std::chrono::steady_clock::now() + kFinishAtQuit;
  while (_thread.joinable() && !_done && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // Set before the join, or Wait would last as long as the rest of the pruning.
  _stop = true;
  Wait();
}

void CachePruner::Start(fs::path dir, std::uint64_t capBytes) {
  if (_started) return;
  _started = true;
#ifdef __EMSCRIPTEN__
  PruneRasterCache(dir, capBytes, &_stop);
#else
  // The thread uses the flags through `this`, so the object must outlive it; the destructor's join
  // sees to that.
  _thread = std::thread([this, dir = std::move(dir), capBytes] {
    PruneRasterCache(dir, capBytes, &_stop);
    _done = true;
  });
#endif
}

void CachePruner::Wait() {
  if (_thread.joinable()) _thread.join();
}

}  // namespace Engine
