#pragma once

#include <functional>

namespace Engine {

// The one thread that puts stored files on disk while the main thread goes on drawing, so a frame
// never waits for the disk to flush: jobs run one at a time in the order they were given. Off
// until the game turns it on (tests and tools write in place); where the platform has no threads
// (the browser) a job always runs at once on the caller's thread. Wait() returns once every job
// given before it has run, at once when called from a job itself; the jobs still queued when the
// process ends are run before it does. A job that throws is reported as a warning and the next
// one runs.
class BackgroundWriter {
 public:
  static void SetEnabled(bool enabled);
  static bool Enabled();
  // Queues the job, or runs it now when the writer is off.
  static void Run(std::function<void()> job);
  static void Wait();
};

}  // namespace Engine
