#pragma once

#include <memory>
#include <span>
#include <vector>

#include "core/signal_bus.h"

namespace GameCore {

// The process's signal hub: one bus per signal type, created on first use, and delivered once per
// frame in the frame runner's late update, bus by bus in order of first use. Main thread only.
// Creating the hub (the first use of any of its operations) registers that delivery. A failure
// thrown by a subscriber passes through Fire or Dispatch to the caller; see SignalBus.
class SignalHub {
 public:
  // The bus of T, created on first use.
  template <SignalRecord T>
  static SignalBus<T>& EQ() {
    std::vector<std::unique_ptr<ISignalBus>>& buses = Buses();
    if (SignalType<T>::Index() == -1) {
      const auto index = static_cast<std::size_t>(SignalType<T>::SyncIndex());
      if (buses.size() <= index) buses.resize(index + 1);
      buses[index] = std::make_unique<SignalBus<T>>();
    }
    return static_cast<SignalBus<T>&>(*buses[static_cast<std::size_t>(SignalType<T>::Index())]);
  }

  template <SignalRecord T>
  static void Bind(const OneSubscriber<T>& subscriber, bool receiveImmediately = false) {
    EQ<T>().Bind(subscriber, receiveImmediately);
  }
  template <SignalRecord T>
  static void Bind(const BatchSubscriber<T>& subscriber, bool receiveImmediately = false) {
    EQ<T>().Bind(subscriber, receiveImmediately);
  }
  template <SignalRecord T>
  static void Unbind(const OneSubscriber<T>& subscriber) {
    EQ<T>().Unbind(subscriber);
  }
  template <SignalRecord T>
  static void Unbind(const BatchSubscriber<T>& subscriber) {
    EQ<T>().Unbind(subscriber);
  }

  template <SignalRecord T>
  static void Fire(const T& signal) {
    EQ<T>().Fire(signal);
  }
  template <SignalRecord T>
  static void Fire(std::span<const T> signals) {
    EQ<T>().Fire(signals);
  }

  template <SignalRecord T>
  static bool HasSignalInQueue() {
    return EQ<T>().HasSignalInQueue();
  }

  // Delivers every bus, in index order; a bus created during the pass is delivered in it too.
  static void Dispatch();
  // Drops the queued signals and the subscribers of every bus.
  static void ClearAll();
  // Puts Dispatch in the runner's late-update list, once. The hub does this when it is created;
  // call it again only after the runner's lists were emptied (Runner::Reset in tests).
  static void ScheduleDelivery();

 private:
  static std::vector<std::unique_ptr<ISignalBus>>& Buses();
};

}  // namespace GameCore
