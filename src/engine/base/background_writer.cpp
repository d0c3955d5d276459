#include "engine/base/background_writer.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "engine/base/log.h"

namespace Engine {
namespace {

void RunReported(const std::function<void()>& job) {
  try {
    job();
  } catch (const std::exception& failure) {
    Log::Warning(std::string("A file could not be saved: ") + failure.what());
  }
}

// The queue and its thread, started with the first queued job. Its destructor, at the end of the
// process, runs what is left and stops the thread.
class Writer {
 public:
  // The log is made first, so it is still there when the jobs left at the end are run.
  Writer() { Log::WritesToFile(); }
  ~Writer() { Stop(); }
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  void Queue(std::function<void()> job) {
    {
      std::lock_guard lock(_mutex);
      if (!_thread.joinable()) _thread = std::thread([this] { Loop(); });
      _jobs.push_back(std::move(job));
      ++_unfinished;
    }
    _wake.notify_all();
  }

  void Wait() {
    if (_unfinished.load() == 0 || std::this_thread::get_id() == _threadId.load()) return;
    std::unique_lock lock(_mutex);
    _done.wait(lock, [this] { return _unfinished.load() == 0; });
  }

  void Stop() {
    {
      std::lock_guard lock(_mutex);
      _stopping = true;
    }
    _wake.notify_all();
    if (_thread.joinable()) _thread.join();
  }

  std::atomic<bool> enabled = false;

 private:
  void Loop() {
    _threadId = std::this_thread::get_id();
    std::unique_lock lock(_mutex);
    for (;;) {
      _wake.wait(lock, [this] { return _stopping || !_jobs.empty(); });
      if (_jobs.empty()) return;
      std::function<void()> job = std::move(_jobs.front());
      _jobs.pop_front();
      lock.unlock();
      RunReported(job);
      lock.lock();
      --_unfinished;
      _done.notify_all();
    }
  }

  std::mutex _mutex;
  std::condition_variable _wake;
  std::condition_variable _done;
  std::deque<std::function<void()>> _jobs;
  std::atomic<int> _unfinished = 0;
  std::atomic<std::thread::id> _threadId;
  bool _stopping = false;
  std::thread _thread;
};

Writer& TheWriter() {
  static Writer writer;
  return writer;
}

}  // namespace

void BackgroundWriter::SetEnabled(bool enabled) {
  if (!enabled) Wait();
  TheWriter().enabled = enabled;
}

bool BackgroundWriter::Enabled() {
#ifdef __EMSCRIPTEN__
  return false;
#else
  return TheWriter().enabled;
#endif
}

void BackgroundWriter::Run(std::function<void()> job) {
  if (!Enabled()) {
    RunReported(job);
    return;
  }
  TheWriter().Queue(std::move(job));
}

void BackgroundWriter::Wait() { TheWriter().Wait(); }

}  // namespace Engine
