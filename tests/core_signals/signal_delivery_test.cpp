/*
 * Steps the main frame loop and notes in which frame and phase queued signals arrive. The test
 * never calls Dispatch itself: once the runner is initialised, delivery happens as part of each
 * Step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/runner.h"
#include "core/signal_hub.h"
#include "engine/anim/frame_loop.h"

namespace {

using Engine::FrameLoop;
using Engine::FramePhase;
using GameCore::SignalHub;

struct Tick : GameCore::ISignal {
  int id = 0;
};

// Notes in which frame and phase each signal arrived.
struct Watcher {
  std::vector<std::string> seen;
  void OnTick(const Tick& tick) {
    const FrameLoop& loop = FrameLoop::Main();
    seen.push_back(std::to_string(tick.id) + "@" + std::to_string(loop.FrameCount()) +
                   (loop.Phase() == FramePhase::LateUpdate ? " late" : " elsewhere"));
  }
};

TEST(SignalDelivery, QueuedSignalsArriveInTheLateUpdateOfTheFrame) {
  FrameLoop& loop = FrameLoop::Main();
  GameCore::Runner::InitRunner();
  Watcher watcher;
  SignalHub::Bind(GameCore::Bind(&watcher, &Watcher::OnTick));

  int frame = 0;
  const auto update = loop.Add(FramePhase::Update, [&] {
    // Fired in the update phase, which comes before the late update, so it arrives in the same
    // frame.
    if (++frame == 1) SignalHub::Fire(Tick{{}, 1});
  });
  // Fired after the late update: waits for the next frame's delivery.
  const auto end = loop.Add(FramePhase::EndOfFrame, [&] {
    if (frame == 1) SignalHub::Fire(Tick{{}, 2});
  });
  // The count goes up with each Step, so the next one has this number.
  const std::uint64_t first = loop.FrameCount() + 1;
  loop.Step(1.0f / 60.0f);
  loop.Step(1.0f / 60.0f);
  loop.Step(1.0f / 60.0f);
  // The main loop outlives this test, and both callbacks capture its locals by reference.
  loop.Remove(update);
  loop.Remove(end);
  SignalHub::Unbind(GameCore::Bind(&watcher, &Watcher::OnTick));

  EXPECT_EQ(watcher.seen, (std::vector<std::string>{"1@" + std::to_string(first) + " late",
                                                    "2@" + std::to_string(first + 1) + " late"}));
}

}  // namespace
