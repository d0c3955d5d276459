#include "core/signal_hub.h"

#include "core/runner.h"

namespace GameCore {

std::vector<std::unique_ptr<ISignalBus>>& SignalHub::Buses() {
  static std::vector<std::unique_ptr<ISignalBus>> buses = [] {
    ScheduleDelivery();
    return std::vector<std::unique_ptr<ISignalBus>>();
  }();
  return buses;
}

void SignalHub::ScheduleDelivery() {
  const RunnerAction delivery = RunnerAction::Function(&SignalHub::Dispatch);
  Runner::UnscheduleLateUpdate(delivery);
  Runner::ScheduleLateUpdate(delivery);
}

void SignalHub::Dispatch() {
  std::vector<std::unique_ptr<ISignalBus>>& buses = Buses();
  // Buses are held by pointer and the size is re-read, so a bus created by a subscriber during
  // the pass is delivered in it and the bus being walked never moves.
  for (std::size_t i = 0; i < buses.size(); ++i) {
    if (ISignalBus* bus = buses[i].get()) bus->Dispatch();
  }
}

void SignalHub::ClearAll() {
  std::vector<std::unique_ptr<ISignalBus>>& buses = Buses();
  for (std::size_t i = 0; i < buses.size(); ++i) {
    if (ISignalBus* bus = buses[i].get()) bus->ClearAll();
  }
}

}  // namespace GameCore
