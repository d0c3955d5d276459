#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <thread>

namespace Engine {

// What one pruning of the picture cache did.
struct PruneResult {
  int entriesRemoved = 0;  // entries unused the longest, dropped to fit the cap
  int othersRemoved = 0;   // whatever was not an entry
  std::uint64_t bytesKept = 0;
};

// One set of pictures per screen size is a few MiB; this keeps several sizes.
inline constexpr std::uint64_t kPictureCacheCapBytes = 32ull * 1024 * 1024;

// Keeps a picture cache folder (see RasterCache) within `capBytes`: everything in it that is not
// an entry goes (junk, folders, links, temporaries whose process ended; a running process's
// temporaries stay), then the entries unused the longest until the rest fit. Stops early once
// `stop` is set. Touches nothing but the folder, so it may run on any thread.
PruneResult PruneRasterCache(const std::filesystem::path& dir, std::uint64_t capBytes,
                             const std::atomic<bool>* stop = nullptr);

// Prunes a picture cache folder once, on a thread of its own, so the frames never wait for it
// (the application starts it after its first frame). Owned by its starter: the destructor gives
// a pruning still going on a second to finish, then stops it and waits for the thread. Where
// there are no threads (the browser) it prunes in Start.
class CachePruner {
 public:
  CachePruner() = default;
  ~CachePruner();
  CachePruner(const CachePruner&) = delete;
  CachePruner& operator=(const CachePruner&) = delete;

  // Does nothing when a pruning was started already.
  void Start(std::filesystem::path dir, std::uint64_t capBytes = kPictureCacheCapBytes);
  // Waits until the pruning is over (at once when none was started).
  void Wait();

 private:
  std::atomic<bool> _stop{false};
  std::atomic<bool> _done{false};
  bool _started = false;
  std::thread _thread;
};

}  // namespace Engine
