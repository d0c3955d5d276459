#include "core/signal_hub.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/signals.h"
#include "core/type_manager.h"
#include "engine/base/log.h"

namespace {

using GameCore::Bind;
using GameCore::SignalHub;

using Log = std::vector<std::string>;

// Signal types of their own, so each test starts with fresh buses in a known order.
struct First : GameCore::ISignal {};
struct Second : GameCore::ISignal {};
struct Third : GameCore::ISignal {};

struct HubListener {
  Log* log;
  void OnFirst(const First&) {
    log->push_back("first");
    SignalHub::Fire(Second{});  // a later bus: delivered in this pass
    SignalHub::Fire(Third{});
  }
  void OnSecond(const Second&) { log->push_back("second"); }
  void OnThird(const Third&) {
    log->push_back("third");
    SignalHub::Fire(First{});  // an earlier bus: waits for the next pass
  }
};

TEST(SignalHub, BusesAreDeliveredInOrderOfFirstUse) {
  Log log;
  HubListener listener{&log};
  SignalHub::Bind(Bind(&listener, &HubListener::OnFirst));
  SignalHub::Bind(Bind(&listener, &HubListener::OnSecond));
  // Third's bus is first used, and so created, during this pass.
  SignalHub::Fire(First{});
  SignalHub::Dispatch();
  EXPECT_EQ(log, (Log{"first", "second"}));

  SignalHub::Bind(Bind(&listener, &HubListener::OnThird));
  log.clear();
  SignalHub::Dispatch();
  EXPECT_TRUE(log.empty());
  SignalHub::Fire(First{});
  SignalHub::Dispatch();
  EXPECT_EQ(log, (Log{"first", "second", "third"}));
  EXPECT_TRUE(SignalHub::HasSignalInQueue<First>());
  log.clear();
  SignalHub::Unbind(Bind(&listener, &HubListener::OnFirst));
  SignalHub::Unbind(Bind(&listener, &HubListener::OnSecond));
  SignalHub::Unbind(Bind(&listener, &HubListener::OnThird));
  SignalHub::Dispatch();
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(SignalHub::HasSignalInQueue<First>());
}

struct Registered {};

TEST(TypeManager, RegisteringATypeTwiceWarnsAndKeepsItsIndex) {
  struct Base {};
  Engine::Log::Capture capture;
  const int index = GameCore::TypeManager<Base>::RegisterType(typeid(Registered));
  EXPECT_EQ(GameCore::TypeManager<Base>::RegisterType(typeid(First)), index + 1);
  EXPECT_EQ(GameCore::TypeManager<Base>::RegisterType(typeid(Registered)), index);
  EXPECT_TRUE(capture.Contains(Engine::LogLevel::Warning, "Type Registered is already registered"));
}

// The audio listener's shape: a batch subscriber made from a lambda, keyed by its owner.
TEST(SignalHub, BatchLambdaHearsEveryGameSignalOfAFrameAtOnce) {
  int owner = 0;
  std::vector<int> counts;
  using Sub = GameCore::BatchSubscriber<Tundrel::DestroyTileSignal>;
  const Sub counting =
      Sub::Owned(&owner, [&](std::span<const Tundrel::DestroyTileSignal>, int count) { counts.push_back(count); });
  SignalHub::Bind(counting);
  for (int i = 0; i < 10; ++i) SignalHub::Fire(Tundrel::DestroyTileSignal{});
  SignalHub::Dispatch();
  SignalHub::Dispatch();
  EXPECT_EQ(counts, std::vector<int>{10});
  SignalHub::Unbind(counting);
  SignalHub::Fire(Tundrel::DestroyTileSignal{});
  SignalHub::Dispatch();
  EXPECT_EQ(counts, std::vector<int>{10});
}

}  // namespace
