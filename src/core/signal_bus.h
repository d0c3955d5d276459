#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <stdexcept>
#include <vector>

#include "core/signal_type.h"
#include "core/subscriber.h"

namespace GameCore {

// The face of a per-type bus that the hub walks without knowing the type.
class ISignalBus {
 public:
  virtual ~ISignalBus() = default;
  virtual void ClearAll() = 0;
  virtual void Dispatch() = 0;
};

// The queue and the subscribers of one signal type. Fire queues a signal (and calls the instant
// subscribers at once); Dispatch hands every queued signal to the queued subscribers and empties
// the queue. Storage is reused: the queue only grows, and delivery resets a counter.
//
// Safe against re-entry: a subscriber may fire, bind or unbind during a delivery. An unbound
// subscriber is not called again, even later in the same delivery; one bound during a delivery
// is first called by the next one. A failure thrown by a subscriber is not caught: it ends the
// delivery and the queue is kept, so the next Dispatch delivers it again from the first signal.
template <SignalRecord T>
class SignalBus final : public ISignalBus {
 public:
  static constexpr int kDefaultSize = 2;

  SignalBus() : _signals(kDefaultSize) {}
  SignalBus(const SignalBus&) = delete;
  SignalBus& operator=(const SignalBus&) = delete;

  void Bind(const OneSubscriber<T>& subscriber, bool receiveImmediately = false) {
    Add(receiveImmediately ? _oneInstantSubscribers : _oneSubscribers, subscriber);
  }
  void Bind(const BatchSubscriber<T>& subscriber, bool receiveImmediately = false) {
    Add(receiveImmediately ? _batchInsantSubscribers : _batchSubscribers, subscriber);
  }

  // Removes the first equal entry of the queued list and the first of the instant list.
  void Unbind(const OneSubscriber<T>& subscriber) {
    Remove(_oneSubscribers, subscriber);
    Remove(_oneInstantSubscribers, subscriber);
  }
  void Unbind(const BatchSubscriber<T>& subscriber) {
    Remove(_batchSubscribers, subscriber);
    Remove(_batchInsantSubscribers, subscriber);
  }

  // Queues a copy of the signal, then calls the instant one-subscribers and instant batch
  // subscribers with the caller's signal. Copying into a used slot reuses its storage.
  void Fire(const T& signal) {
    Delivery delivery(*this);
    if (_totalSignal == static_cast<int>(_signals.size())) Resize(2 * std::max(_totalSignal, 1));
    _signals[static_cast<std::size_t>(_totalSignal)] = signal;
    ++_totalSignal;

    const std::size_t ones = _oneInstantSubscribers.size();
    for (std::size_t s = 0; s < ones; ++s) {
      const Entry<OneSubscriber<T>>& entry = *_oneInstantSubscribers[s];
      if (entry.alive) entry.subscriber(signal);
    }
    // A view of the caller's signal, which outlives this call: a nested Fire cannot overwrite it.
    const std::span<const T> single(&signal, 1);
    const std::size_t batches = _batchInsantSubscribers.size();
    for (std::size_t s = 0; s < batches; ++s) {
      const Entry<BatchSubscriber<T>>& entry = *_batchInsantSubscribers[s];
      if (entry.alive) entry.subscriber(single, 1);
    }
  }

  // Hands the signals to the instant subscribers first (each one-subscriber sees all of them
  // before the next one runs; each batch subscriber gets them at once), then queues them in order
  // behind whatever is queued by then.
  void Fire(std::span<const T> signals) {
    if (signals.empty()) return;
    Delivery delivery(*this);
    const int count = static_cast<int>(signals.size());
    EnsureCapacity(_totalSignal + count, 2);

    const std::size_t ones = _oneInstantSubscribers.size();
    for (std::size_t s = 0; s < ones; ++s) {
      const Entry<OneSubscriber<T>>& entry = *_oneInstantSubscribers[s];
      for (std::size_t i = 0; i < signals.size() && entry.alive; ++i) entry.subscriber(signals[i]);
    }
    const std::size_t batches = _batchInsantSubscribers.size();
    for (std::size_t s = 0; s < batches; ++s) {
      const Entry<BatchSubscriber<T>>& entry = *_batchInsantSubscribers[s];
      if (entry.alive) entry.subscriber(signals, count);
    }

    // An instant subscriber may have fired into this bus meanwhile, so the room reserved above
    // can be gone. The caller's signals may live in this very queue; a grown queue keeps the old
    // storage until this call ends, so they stay readable.
    EnsureCapacity(_totalSignal + count, 2);
    std::copy(signals.begin(), signals.end(), _signals.begin() + _totalSignal);
    _totalSignal += count;
  }

  bool HasSignalInQueue() const { return _totalSignal > 0; }

  // Every queued one-subscriber sees every queued signal in firing order, subscriber by
  // subscriber; then every batch subscriber gets them all at once; then the queue is emptied.
  // A signal of this type fired during the walk joins the queue and reaches the subscriber being
  // called and the later ones.
  void Dispatch() override {
    if (_totalSignal == 0) return;
    Delivery delivery(*this);

    const std::size_t ones = _oneSubscribers.size();
    for (std::size_t s = 0; s < ones; ++s) {
      const Entry<OneSubscriber<T>>& entry = *_oneSubscribers[s];
      for (int i = 0; i < _totalSignal && entry.alive; ++i) {
        entry.subscriber(_signals[static_cast<std::size_t>(i)]);
      }
    }
    const std::size_t batches = _batchSubscribers.size();
    for (std::size_t s = 0; s < batches && _totalSignal > 0; ++s) {
      const Entry<BatchSubscriber<T>>& entry = *_batchSubscribers[s];
      if (entry.alive) {
        entry.subscriber(std::span<const T>(_signals.data(), static_cast<std::size_t>(_totalSignal)),
                         _totalSignal);
      }
    }
    _totalSignal = 0;
  }

  // Drops the queued signals and every subscriber.
  void ClearAll() override {
    _totalSignal = 0;
    for (auto* list : {&_oneSubscribers, &_oneInstantSubscribers}) Forget(*list);
    for (auto* list : {&_batchSubscribers, &_batchInsantSubscribers}) Forget(*list);
  }

  // Grows the queue, keeping the queued signals, to the first size of the form
  // length × power^k (k ≥ 1) that holds `capacity` entries; does nothing when it already does.
  void EnsureCapacity(int capacity, int power) {
    if (power < 2) throw std::invalid_argument("EnsureCapacity needs a power of at least 2");
    if (capacity <= static_cast<int>(_signals.size())) return;
    std::int64_t size = std::max<std::int64_t>(static_cast<std::int64_t>(_signals.size()), 1);
    do {
      size *= power;
    } while (size < capacity);
    Resize(size);
  }

  int TotalSignal() const { return _totalSignal; }
  // The whole queue array; only the first TotalSignal() entries are meaningful.
  const std::vector<T>& Signals() const { return _signals; }

 private:
  template <typename S>
  struct Entry {
    S subscriber;
    bool alive = true;
  };
  // Entries are held by pointer so one keeps its place in memory while it is being called, even
  // when the call binds another subscriber and the list grows.
  template <typename S>
  using List = std::vector<std::unique_ptr<Entry<S>>>;

  // Marks a walk over the lists or the queue. When the outermost walk ends, entries unbound
  // meanwhile are erased and storage left behind by a grown queue is freed.
  class Delivery {
   public:
    explicit Delivery(SignalBus& bus) : _bus(bus) { ++_bus._depth; }
    ~Delivery() {
      if (--_bus._depth == 0) _bus.Settle();
    }
    Delivery(const Delivery&) = delete;
    Delivery& operator=(const Delivery&) = delete;

   private:
    SignalBus& _bus;
  };

  template <typename S>
  void Add(List<S>& list, const S& subscriber) {
    list.push_back(std::make_unique<Entry<S>>(Entry<S>{subscriber, true}));
  }

  template <typename S>
  void Remove(List<S>& list, const S& subscriber) {
    const auto found = std::find_if(list.begin(), list.end(), [&](const auto& entry) {
      return entry->alive && entry->subscriber == subscriber;
    });
    if (found == list.end()) return;
    if (_depth == 0) {
      list.erase(found);
    } else {
      (*found)->alive = false;
      _hasDeadEntries = true;
    }
  }

  template <typename S>
  void Forget(List<S>& list) {
    if (_depth == 0) {
      list.clear();
      return;
    }
    for (auto& entry : list) entry->alive = false;
    _hasDeadEntries = true;
  }

  void Resize(std::int64_t size) {
    if (size > std::numeric_limits<int>::max()) throw std::length_error("Signal queue is full");
    if (_depth > 0) {
      // A subscriber may still hold a view of the old storage: keep it until the walk ends.
      std::vector<T> grown(static_cast<std::size_t>(size));
      std::copy(_signals.begin(), _signals.begin() + _totalSignal, grown.begin());
      _retired.push_back(std::move(_signals));
      _signals = std::move(grown);
    } else {
      _signals.resize(static_cast<std::size_t>(size));
    }
  }

  void Settle() {
    _retired.clear();
    if (!_hasDeadEntries) return;
    _hasDeadEntries = false;
    auto dead = [](const auto& entry) { return !entry->alive; };
    std::erase_if(_oneSubscribers, dead);
    std::erase_if(_oneInstantSubscribers, dead);
    std::erase_if(_batchSubscribers, dead);
    std::erase_if(_batchInsantSubscribers, dead);
  }

  std::vector<T> _signals;
  int _totalSignal = 0;
  List<BatchSubscriber<T>> _batchSubscribers;
  List<BatchSubscriber<T>> _batchInsantSubscribers;
  List<OneSubscriber<T>> _oneSubscribers;
  List<OneSubscriber<T>> _oneInstantSubscribers;

  int _depth = 0;
  bool _hasDeadEntries = false;
  std::vector<std::vector<T>> _retired;
};

}  // namespace GameCore
