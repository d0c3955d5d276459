#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace Engine {

// Callbacks added by whoever listens (a button's click listeners, a slider's value listeners).
// Adding or removing while the list is being invoked is safe: a listener removed during an
// invocation is not called afterwards, one added is called from the next invocation on.
template <class... Args>
class ListenerList {
 public:
  using Id = std::uint64_t;

  Id Add(std::function<void(Args...)> fn) {
    _entries.push_back({++_lastId, std::move(fn)});
    return _lastId;
  }
  void Remove(Id id) {
    for (auto& entry : _entries) {
      if (entry.id == id) entry.fn = nullptr;
    }
    if (_depth == 0) Compact();
  }
  void Clear() {
    for (auto& entry : _entries) entry.fn = nullptr;
    if (_depth == 0) Compact();
  }
  std::size_t Count() const {
    std::size_t n = 0;
    for (const auto& entry : _entries) n += entry.fn ? 1 : 0;
    return n;
  }
  void Invoke(Args... args) {
    ++_depth;
    const std::size_t count = _entries.size();
    for (std::size_t i = 0; i < count; ++i) {
      if (_entries[i].fn) {
        auto fn = _entries[i].fn;  // the listener may remove itself while it runs
        fn(args...);
      }
    }
    if (--_depth == 0) Compact();
  }

 private:
  struct Entry {
    Id id;
    std::function<void(Args...)> fn;
  };
  void Compact() {
    std::erase_if(_entries, [](const Entry& entry) { return !entry.fn; });
  }

  std::vector<Entry> _entries;
  Id _lastId = 0;
  int _depth = 0;
};

}  // namespace Engine
