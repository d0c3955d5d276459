#include "engine/base/background_writer.h"

#include <algorithm>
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

namespace fs = std::filesystem;

void RunReported(const std::function<void()>& job) {
  try {
    job();
  } catch (const std::exception& failure) {
    Log::Warning(std::string("A file could not be saved: ") + failure.what());
  }
}

// The queue and its thread, started with the first queued job. A job stays at the front of the
// queue while it runs, so a wait sees the folders it writes in. The destructor, at the end of the
// process, runs what is left and stops the thread.
class Writer {
 public:
  // The log is made first, so it is still there when the jobs left at the end are run.
  Writer() { Log::WritesToFile(); }
  ~Writer() { Stop(); }
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  void Queue(std::function<void()> job, std::vector<fs::path> folders) {
    for (fs::path& folder : folders) folder = folder.lexically_normal();
    {
      std::lock_guard lock(_mutex);
      if (!_thread.joinable()) _thread = std::thread([this] { Loop(); });
      _jobs.push_back(Job{std::move(job), std::move(folders)});
      ++_unfinished;
    }
    _wake.notify_all();
  }

  // Waits while a queued job writes in `folder`, or while any is queued when there is none.
  void Wait(const fs::path* folder) {
    if (_unfinished.load() == 0 || std::this_thread::get_id() == _threadId.load()) return;
    const fs::path normal = folder != nullptr ? folder->lexically_normal() : fs::path();
    std::unique_lock lock(_mutex);
    _done.wait(lock, [&] {
      return std::none_of(_jobs.begin(), _jobs.end(), [&](const Job& job) {
        return folder == nullptr || std::find(job.folders.begin(), job.folders.end(), normal) != job.folders.end();
      });
    });
  }

  std::atomic<bool> enabled = false;

 private:
  struct Job {
    std::function<void()> run;
    std::vector<fs::path> folders;
  };

  void Loop() {
    _threadId = std::this_thread::get_id();
    std::unique_lock lock(_mutex);
    for (;;) {
      _wake.wait(lock, [this] { return _stopping || !_jobs.empty(); });
      if (_jobs.empty()) return;
      const std::function<void()> job = _jobs.front().run;
      lock.unlock();
      RunReported(job);
      lock.lock();
      _jobs.pop_front();
      --_unfinished;
      _done.notify_all();
    }
  }

  void Stop() {
    {
      std::lock_guard lock(_mutex);
      _stopping = true;
    }
    _wake.notify_all();
    if (_thread.joinable()) _thread.join();
  }

  std::mutex _mutex;
  std::condition_variable _wake;
  std::condition_variable _done;
  std::deque<Job> _jobs;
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
  if (!enabled) WaitAll();
  TheWriter().enabled = enabled;
}

bool BackgroundWriter::Enabled() {
#ifdef __EMSCRIPTEN__
  return false;
#else
  return TheWriter().enabled;
#endif
}

void BackgroundWriter::Run(std::function<void()> job, std::vector<fs::path> folders) {
  if (!Enabled()) {
    RunReported(job);
    return;
  }
  TheWriter().Queue(std::move(job), std::move(folders));
}

void BackgroundWriter::WaitFor(const fs::path& folder) { TheWriter().Wait(&folder); }

void BackgroundWriter::WaitAll() { TheWriter().Wait(nullptr); }

}  // namespace Engine
