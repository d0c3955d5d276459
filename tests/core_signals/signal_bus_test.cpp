/*
 * Checks a typed signal queue that hands its signals to subscribers either during Fire or at the
 * next Dispatch, one at a time or as a batch. The tests bind listeners that append what they hear
 * to a shared log, fire numbered pings, dispatch and compare the log, which pins down order and
 * repetition. The later tests use subscribers that fire, bind, unbind or throw while they are
 * being called, so the delivery loops must cope with their lists and queue changing under them.
 */
#include "core/signal_bus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using GameCore::BatchSubscriber;
using GameCore::Bind;
using GameCore::OneSubscriber;
using GameCore::SignalBus;

struct Ping : GameCore::ISignal {
  int id = 0;
  // The queue's storage is longer than the number of signals in it, so its unused slots hold
  // default pings.
  Ping() = default;
  explicit Ping(int id) : id(id) {}
};

// Records every call as "<name><id>" or "<name>[ids]" for a batch.
struct Listener {
  std::string name;
  std::vector<std::string>* log;

  void OnPing(const Ping& ping) { log->push_back(name + std::to_string(ping.id)); }
  // The ids come from the span and the number after the bracket from count, so a span that took in
  // unused slots would show as extra digits.
  void OnPings(std::span<const Ping> pings, int count) {
    std::string entry = name + "[";
    for (const Ping& ping : pings) entry += std::to_string(ping.id);
    log->push_back(entry + "]" + std::to_string(count));
  }
  void OnPingConst(const Ping& ping) const { log->push_back(name + "c" + std::to_string(ping.id)); }
};

using Log = std::vector<std::string>;

// Delivery goes subscriber by subscriber, not signal by signal: A hears 1, 2 and 3 before B hears
// 1. Batch subscribers come after the single ones whatever the order of binding.
TEST(SignalBus, QueuedSubscribersHearEverySignalAtDispatchInOrder) {
  Log log;
  Listener a{"A", &log}, b{"B", &log}, batch{"X", &log};
  SignalBus<Ping> bus;
  bus.Bind(Bind(&batch, &Listener::OnPings));  // bound first, still called after the ones
  bus.Bind(Bind(&a, &Listener::OnPing));
  bus.Bind(Bind(&b, &Listener::OnPing));

  bus.Fire(Ping(1));
  bus.Fire(Ping(2));
  bus.Fire(Ping(3));
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(bus.HasSignalInQueue());

  bus.Dispatch();
  EXPECT_EQ(log, (Log{"A1", "A2", "A3", "B1", "B2", "B3", "X[123]3"}));
  EXPECT_EQ(bus.TotalSignal(), 0);

  log.clear();
  bus.Dispatch();  // nothing queued: nobody is called, batch subscribers included
  EXPECT_TRUE(log.empty());
}

TEST(SignalBus, InstantSubscribersHearTheSignalDuringFireAndQueuedOnesAgainLater) {
  Log log;
  Listener now{"N", &log}, batchNow{"M", &log}, later{"L", &log};
  SignalBus<Ping> bus;
  bus.Bind(Bind(&now, &Listener::OnPing), true);
  bus.Bind(Bind(&batchNow, &Listener::OnPings), true);
  bus.Bind(Bind(&later, &Listener::OnPing));

  bus.Fire(Ping(7));
  EXPECT_EQ(log, (Log{"N7", "M[7]1"}));
  EXPECT_EQ(bus.TotalSignal(), 1);
  // Dispatch calls the queued list only, so the instant listeners do not hear 7 a second time.
  bus.Dispatch();
  EXPECT_EQ(log, (Log{"N7", "M[7]1", "L7"}));
}

TEST(SignalBus, FiringSeveralAtOnceHandsThemToInstantSubscribersBeforeQueueingThem) {
  Log log;
  Listener now{"N", &log}, batchNow{"M", &log}, later{"L", &log};
  SignalBus<Ping> bus;
  bus.Bind(Bind(&now, &Listener::OnPing), true);
  bus.Bind(Bind(&batchNow, &Listener::OnPings), true);
  bus.Bind(Bind(&later, &Listener::OnPings));
  // An instant subscriber sees the queue as it was before the call, and what it fires itself is
  // queued ahead of the signals being handed to it.
  std::vector<int> queuedDuringCall;
  bool armed = false;
  int owner = 0;
  // Records the queue length at each call and, once armed, fires two more from inside the outer
  // Fire.
  bus.Bind(OneSubscriber<Ping>::Owned(&owner, [&](const Ping&) {
             queuedDuringCall.push_back(bus.TotalSignal());
             if (armed) {
               // Disarmed before firing, because the nested Fire calls this same lambda again for
               // 8 and 9.
               armed = false;
               // The temporary vector lives until the end of this statement, so the span stays
               // valid for the whole nested call.
               bus.Fire(std::span<const Ping>(std::vector<Ping>{Ping(8), Ping(9)}));
             }
           }),
           true);

  bus.Fire(Ping(1));
  const std::vector<Ping> more = {Ping(2), Ping(3), Ping(4)};
  armed = true;
  bus.Fire(std::span<const Ping>(more));
  EXPECT_EQ(log, (Log{"N1", "M[1]1", "N2", "N3", "N4", "N8", "N9", "M[89]2", "M[234]3"}));
  // The first 1 is Ping(1) itself: a single Fire queues its signal before calling instant
  // subscribers, whereas a span is queued after them. Pings 2, 8 and 9 thus still see one signal.
  // The nested call then queues 8 and 9, so pings 3 and 4 see three.
  EXPECT_EQ(queuedDuringCall, (std::vector<int>{1, 1, 1, 1, 3, 3}));
  EXPECT_EQ(bus.TotalSignal(), 6);
  EXPECT_EQ(bus.Signals().size(), 8u);
  log.clear();
  bus.Dispatch();
  // The nested signals were queued first, which gives 1, 8, 9, 2, 3, 4.
  EXPECT_EQ(log, (Log{"L[189234]6"}));
}

TEST(SignalBus, QueueDoublesWhenFullAndNeverShrinks) {
  SignalBus<Ping> bus;
  // Each pair is the number of signals fired so far and the storage length expected then.
  // Signals() spans the whole storage, unused slots included: the third signal takes it from 2 to
  // 4, the fifth to 8 and the ninth to 16.
  const std::vector<std::pair<int, std::size_t>> lengthAfter = {{1, 2}, {2, 2}, {3, 4}, {4, 4},
                                                                {5, 8}, {9, 16}};
  int fired = 0;
  for (const auto& [count, length] : lengthAfter) {
    while (fired < count) bus.Fire(Ping(++fired));
    EXPECT_EQ(bus.Signals().size(), length) << count << " signals";
  }
  bus.Dispatch();
  EXPECT_EQ(bus.Signals().size(), 16u);
}

TEST(SignalBus, EnsureCapacityGrowsByWholePowers) {
  struct Case {
    int queued, capacity, power;
    std::size_t length;
  };
  // The length starts at 2 and is multiplied by the power until it covers the capacity: for 7 by 3
  // it goes 2, 6, 18. In the last case two signals are queued and a capacity of 2 changes nothing,
  // so capacity means total slots, not free ones.
  const Case cases[] = {{0, 5, 2, 8}, {0, 3, 2, 4}, {0, 2, 2, 2}, {0, 7, 3, 18}, {2, 2, 2, 2}};
  for (const Case& c : cases) {
    SignalBus<Ping> bus;
    for (int i = 0; i < c.queued; ++i) bus.Fire(Ping(i));
    bus.EnsureCapacity(c.capacity, c.power);
    EXPECT_EQ(bus.Signals().size(), c.length) << c.capacity << " by " << c.power;
    EXPECT_EQ(bus.TotalSignal(), c.queued);
  }
  SignalBus<Ping> bus;
  // Multiplying by one would never get from 2 to 10, so such a power is refused.
  EXPECT_THROW(bus.EnsureCapacity(10, 1), std::invalid_argument);
}

TEST(SignalBus, SubscribersAreEqualBySameTargetAndSameCallable) {
  Log log;
  Listener a{"A", &log}, b{"B", &log};
  SignalBus<Ping> bus;
  bus.Bind(Bind(&a, &Listener::OnPing));
  bus.Bind(Bind(&a, &Listener::OnPing));  // twice: called twice
  bus.Bind(Bind(&a, &Listener::OnPingConst));
  bus.Bind(Bind(&b, &Listener::OnPing));
  bus.Bind(Bind(&b, &Listener::OnPing), true);

  bus.Unbind(Bind(&a, &Listener::OnPing));       // a fresh record removes one binding
  bus.Unbind(Bind(&b, &Listener::OnPingConst));  // never bound: nothing changes
  bus.Unbind(Bind(&b, &Listener::OnPing));       // from the queued and the instant list
  bus.Fire(Ping(1));
  bus.Dispatch();
  // One of A's two equal bindings is left, along with the const method, which counts as a
  // different callable on the same target.
  EXPECT_EQ(log, (Log{"A1", "Ac1"}));

  EXPECT_TRUE(Bind(&a, &Listener::OnPing) == Bind(&a, &Listener::OnPing));
  EXPECT_FALSE(Bind(&a, &Listener::OnPing) == Bind(&b, &Listener::OnPing));
  EXPECT_FALSE(Bind(&a, &Listener::OnPing) == Bind(&a, &Listener::OnPingConst));
}

void FreePing(const Ping&) {}
void OtherFreePing(const Ping&) {}

// The one lambda expression of a helper, so every subscriber it makes is the same one.
OneSubscriber<Ping> Counting(const void* owner, int& calls) {
  // The count is captured by reference, so it has to outlive the binding.
  return OneSubscriber<Ping>::Owned(owner, [&calls](const Ping&) { ++calls; });
}

TEST(SignalBus, LambdasAreKeyedByOwnerAndLambdaAndFreeFunctionsByThemselves) {
  int calls = 0;
  int others = 0;
  int owner = 0;
  SignalBus<Ping> bus;
  bus.Bind(Counting(&owner, calls));
  bus.Bind(OneSubscriber<Ping>::Owned(&owner, [&others](const Ping&) { ++others; }));
  bus.Fire(Ping(1));
  bus.Dispatch();
  EXPECT_EQ(calls, 1);
  // Another lambda of the same owner is another subscriber: unbinding it removes nothing else.
  EXPECT_FALSE(Counting(&owner, calls) == OneSubscriber<Ping>::Owned(&owner, [](const Ping&) {}));
  bus.Unbind(OneSubscriber<Ping>::Owned(&owner, [](const Ping&) {}));
  bus.Unbind(Counting(&owner, calls));
  bus.Fire(Ping(2));
  bus.Dispatch();
  EXPECT_EQ(calls, 1);
  // Heard both pings, so unbinding the other lambdas of the same owner left this one in place.
  EXPECT_EQ(others, 2);
  int otherOwner = 0;
  EXPECT_FALSE(Counting(&owner, calls) == Counting(&otherOwner, calls));

  using Sub = OneSubscriber<Ping>;
  EXPECT_TRUE(Sub::Function(&FreePing) == Sub::Function(&FreePing));
  EXPECT_FALSE(Sub::Function(&FreePing) == Sub::Function(&OtherFreePing));
}

TEST(SignalBus, NullSubscribersAreProgrammingErrors) {
  using Sub = OneSubscriber<Ping>;
  Listener* nobody = nullptr;
  Listener a{"A", nullptr};
  // Returns the text of a logic_error. An exception of another kind is not caught here and fails
  // the test.
  auto message = [](auto&& build) {
    try {
      build();
    } catch (const std::logic_error& error) {
      return std::string(error.what());
    }
    return std::string("no error");
  };
  EXPECT_EQ(message([&] { Bind(nobody, &Listener::OnPing); }), "Handler is null!");
  // The cast gives the null pointer its member function type, so the check on the function is
  // reached with a valid target.
  EXPECT_EQ(message([&] { Bind<Ping>(&a, static_cast<void (Listener::*)(const Ping&)>(nullptr)); }),
            "Function can not be null");
  EXPECT_EQ(message([&] { Sub::Function(nullptr); }), "Function can not be null");
  EXPECT_EQ(message([&] { Sub::Owned(&a, {}); }), "Function can not be null");
  EXPECT_EQ(message([&] { Sub::Owned(nullptr, [](const Ping&) {}); }), "Handler is null!");
}

// A subscriber that fires more signals of its own type while it is being delivered one.
struct Echo {
  SignalBus<Ping>* bus;
  Log* log;
  std::string name;
  void OnPing(const Ping& ping) {
    log->push_back(name + std::to_string(ping.id));
    // Answers ping 1 only; if it answered 9 too, the queue would keep growing and the pass would
    // never end.
    if (ping.id == 1) bus->Fire(Ping(9));
  }
};

TEST(SignalBus, SignalFiredDuringDispatchReachesTheCurrentAndLaterSubscribersThenIsDropped) {
  Log log;
  SignalBus<Ping> bus;
  Listener first{"A", &log}, batch{"X", &log};
  Echo echo{&bus, &log, "E"};
  bus.Bind(Bind(&first, &Listener::OnPing));
  bus.Bind(Bind(&echo, &Echo::OnPing));
  bus.Bind(Bind(&batch, &Listener::OnPings));
  bus.Fire(Ping(1));
  bus.Fire(Ping(2));
  bus.Dispatch();
  // A had finished before E fired 9 and misses it for good. E, still being served, gets it after
  // 2, and the batch, called last, sees three signals. The queue is then emptied, 9 included.
  EXPECT_EQ(log, (Log{"A1", "A2", "E1", "E2", "E9", "X[129]3"}));
  log.clear();
  bus.Dispatch();
  EXPECT_TRUE(log.empty());
}

struct Named : GameCore::ISignal {
  std::string text;
};

// Reads its signal after firing enough of the same type to move the queue in memory.
struct Grower {
  SignalBus<Named>* bus;
  std::vector<std::string> seen;
  bool grewFromOne = false;
  bool grewFromBatch = false;

  // Fires until the storage length changes, which means the signals have moved and a reference or
  // span into the old storage would dangle.
  void GrowQueue() {
    const std::size_t length = bus->Signals().size();
    while (bus->Signals().size() == length) {
      bus->Fire(Named{{}, "a long signal text, past any inline string buffer"});
    }
  }
  void OnNamed(const Named& signal) {
    // Grows once only: the fired signals reach this subscriber in the same pass, and growing on
    // each of them would never end.
    if (!grewFromOne) GrowQueue();
    grewFromOne = true;
    seen.push_back(signal.text);
  }
  void OnBatch(std::span<const Named> signals, int count) {
    if (!grewFromBatch) GrowQueue();
    grewFromBatch = true;
    seen.push_back(signals.front().text + std::to_string(count));
  }
};

TEST(SignalBus, SignalBeingDeliveredStaysReadableWhileTheQueueGrows) {
  SignalBus<Named> bus;
  Grower grower{&bus, {}};
  bus.Bind(Bind(&grower, &Grower::OnNamed));
  bus.Bind(Bind(&grower, &Grower::OnBatch));
  bus.Fire(Named{{}, "first"});
  bus.Dispatch();
  ASSERT_FALSE(grower.seen.empty());
  EXPECT_EQ(grower.seen.front(), "first");
  // The queue has room for two. With "first" in it, OnNamed fires two more to make it grow, so the
  // batch gets three signals. The two that OnBatch fires while growing the queue again are not in
  // its count.
  EXPECT_EQ(grower.seen.back(), "first3");
  EXPECT_FALSE(bus.HasSignalInQueue());
}

// Unbinds itself, or another listener, when it hears a signal.
struct Unbinder {
  SignalBus<Ping>* bus;
  Log* log;
  Listener* victim;
  void OnPing(const Ping& ping) {
    log->push_back("U" + std::to_string(ping.id));
    if (victim != nullptr) {
      bus->Unbind(Bind(victim, &Listener::OnPing));
      bus->Unbind(Bind(victim, &Listener::OnPings));
    } else {
      // With no victim, the subscriber removes the binding it is being called through.
      bus->Unbind(Bind(this, &Unbinder::OnPing));
    }
  }
};

TEST(SignalBus, SubscriberUnboundDuringDeliveryIsNotCalledAfterwards) {
  Log log;
  SignalBus<Ping> bus;
  Listener victim{"V", &log};
  Unbinder self{&bus, &log, nullptr};
  Unbinder other{&bus, &log, &victim};
  // self leaves the list during its first call. The loop must neither call it for signal 2 nor
  // skip other, the next one in the list. On its second call, other unbinds a victim that is
  // already gone, which changes nothing.
  bus.Bind(Bind(&self, &Unbinder::OnPing));
  bus.Bind(Bind(&other, &Unbinder::OnPing));
  bus.Bind(Bind(&victim, &Listener::OnPing));
  bus.Bind(Bind(&victim, &Listener::OnPings));
  bus.Fire(Ping(1));
  bus.Fire(Ping(2));
  bus.Dispatch();
  // self hears its first signal only; the victim, bound later, never.
  EXPECT_EQ(log, (Log{"U1", "U1", "U2"}));
}

// Binds a new listener while it is being called.
struct Recruiter {
  SignalBus<Ping>* bus;
  Listener* recruit;
  void OnPing(const Ping&) {
    if (recruit != nullptr) bus->Bind(Bind(recruit, &Listener::OnPing));
    // Cleared so that the recruit is bound once, not again at the second ping.
    recruit = nullptr;
  }
};

TEST(SignalBus, SubscriberBoundDuringDeliveryIsFirstCalledByTheNextOne) {
  Log log;
  SignalBus<Ping> bus;
  Listener recruit{"R", &log};
  Recruiter recruiter{&bus, &recruit};
  bus.Bind(Bind(&recruiter, &Recruiter::OnPing));
  bus.Fire(Ping(1));
  bus.Dispatch();
  // Unlike a signal fired during delivery, which joins the current pass, a subscriber bound during
  // it has to wait: the recruit never hears ping 1.
  EXPECT_TRUE(log.empty());
  bus.Fire(Ping(2));
  bus.Dispatch();
  EXPECT_EQ(log, (Log{"R2"}));
}

struct Thrower {
  int calls = 0;
  void OnPing(const Ping&) {
    // Fails on the first call only, so a second Dispatch can succeed.
    if (++calls == 1) throw std::runtime_error("subscriber failed");
  }
};

TEST(SignalBus, FailingSubscriberEndsDispatchAndTheQueueIsDeliveredAgain) {
  Log log;
  SignalBus<Ping> bus;
  Thrower thrower;
  Listener after{"A", &log};
  bus.Bind(Bind(&thrower, &Thrower::OnPing));
  bus.Bind(Bind(&after, &Listener::OnPing));
  bus.Fire(Ping(1));
  bus.Fire(Ping(2));
  EXPECT_THROW(bus.Dispatch(), std::runtime_error);
  // The failure leaves both signals queued, and the next Dispatch starts again from the first. A
  // subscriber that had already heard some before the failure would hear them twice.
  EXPECT_EQ(bus.TotalSignal(), 2);
  EXPECT_TRUE(log.empty());
  bus.Dispatch();
  // One failed call, then one for each of the two signals.
  EXPECT_EQ(thrower.calls, 3);
  EXPECT_EQ(log, (Log{"A1", "A2"}));
}

TEST(SignalBus, ClearAllDropsSignalsAndSubscribers) {
  Log log;
  SignalBus<Ping> bus;
  Listener a{"A", &log};
  bus.Bind(Bind(&a, &Listener::OnPing));
  bus.Bind(Bind(&a, &Listener::OnPing), true);
  bus.Fire(Ping(1));
  bus.ClearAll();
  EXPECT_FALSE(bus.HasSignalInQueue());
  bus.Fire(Ping(2));
  bus.Dispatch();
  // The instant binding heard ping 1 inside Fire, before the clear. The queued binding never got
  // it, and ping 2 finds no subscriber.
  EXPECT_EQ(log, (Log{"A1"}));
}

}  // namespace
