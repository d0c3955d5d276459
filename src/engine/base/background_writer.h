#pragma once

#include <filesystem>
#include <functional>
#include <vector>

namespace Engine {

// The one thread that puts stored files on disk while the main thread goes on drawing, so a frame
// never waits for the disk to flush: jobs run one at a time in the order they were given, each
// naming the folders it writes in. Off until the game turns it on (tests and tools write in
// place); where the platform has no threads (the browser) a job always runs at once on the
// caller's thread. WaitFor(folder) returns once no job given before it writes in that folder any
// more, so reading an asset never waits for a save; WaitAll() once every job has run, for callers
// that share state with the jobs (a write, a journal). Both return at once when called from a job
// itself. The jobs still queued when the process ends are run
// before it does. A job that throws is reported as a warning and the next one runs.
class BackgroundWriter {
 public:
  static void SetEnabled(bool enabled);
  static bool Enabled();
  // Queues the job, or runs it now when the writer is off.
  static void Run(std::function<void()> job, std::vector<std::filesystem::path> folders);
  static void WaitFor(const std::filesystem::path& folder);
  static void WaitAll();
};

}  // namespace Engine
