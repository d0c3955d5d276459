// The frame loop's cost per frame: idle, and with 100 tweens or 100 sequences running. Heap
// allocations per frame are counted by the shared allocation counter.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/anim/frame_loop.h"
#include "engine/anim/routine.h"
#include "engine/anim/sequence.h"
#include "engine/anim/tween.h"
#include "support/alloc_counter.h"

namespace {

// Each benchmark clears the one shared frame loop, loads it with work and hands over to RunFrames.
// That warms the loop up, then steps it once per iteration while allocations are counted. The
// closing Reset comes before Props is destroyed, because the tweens' callbacks write into it.
constexpr float kFrame = 1.0f / 60.0f;

// The callbacks hold this object's address and an index, so it must not move while its tweens can
// run.
struct Props {
  Engine::Lifetime life;
  std::vector<Engine::TweenValue> values;
  explicit Props(int count) : values(static_cast<std::size_t>(count)) {}
  Engine::TweenPtr Tween(std::size_t i, float duration) {
    return Engine::Tween::Make(
        life.Handle(), [this, i] { return values[i]; },
        [this, i](const Engine::TweenValue& v) { values[i] = v; }, Engine::TweenValue{1, 2, 3, 0},
        3, duration);
  }
};

void RunFrames(benchmark::State& state) {
  Engine::FrameLoop& loop = Engine::FrameLoop::Main();
  for (int i = 0; i < 10; ++i) loop.Step(kFrame);  // reach the steady state
  const AllocCounter::Scope allocations;
  for (auto _ : state) loop.Step(kFrame);
  state.counters["allocs/frame"] = benchmark::Counter(
      static_cast<double>(allocations.Made()) / static_cast<double>(state.iterations()));
}

void BM_StepIdle(benchmark::State& state) {
  Engine::FrameLoop::Main().Reset();
  Engine::FrameLoop::Main().Add(Engine::FramePhase::Update, [] {});
  auto endOfFrame = []() -> Engine::Routine {
    while (true) co_await Engine::EndOfFrame();
  };
  Engine::FrameLoop::Main().Routines().Start(endOfFrame());
  RunFrames(state);
  Engine::FrameLoop::Main().Reset();
}
BENCHMARK(BM_StepIdle);

void BM_Step100Tweens(benchmark::State& state) {
  Engine::FrameLoop::Main().Reset();
  Props props(100);
  for (std::size_t i = 0; i < 100; ++i) {
    // At kFrame a one-second tween spans about 60 steps, while the library picks the iteration
    // count, so the loops are endless to keep the load constant.
    props.Tween(i, 1.0f)->SetEase(Engine::Ease::OutBack)->SetLoops(Engine::kEndlessLoops, Engine::LoopType::Yoyo)->Play();
  }
  RunFrames(state);
  Engine::FrameLoop::Main().Reset();
}
BENCHMARK(BM_Step100Tweens);

void BM_Step100Sequences(benchmark::State& state) {
  Engine::FrameLoop::Main().Reset();
  Props props(400);
  for (std::size_t i = 0; i < 100; ++i) {
    // Each sequence has four values of its own: i = 0 takes 0 to 3 and i = 99 takes 396 to 399,
    // which uses up all 400.
    Engine::Sequence::Make()
        ->Append(props.Tween(4 * i, 0.2f))
        ->Join(props.Tween(4 * i + 1, 0.3f))
        ->AppendCallback([] {})
        ->Append(props.Tween(4 * i + 2, 0.2f))
        ->Insert(0.1, props.Tween(4 * i + 3, 0.5f))
        ->SetLoops(Engine::kEndlessLoops)
        ->Play();
  }
  RunFrames(state);
  Engine::FrameLoop::Main().Reset();
}
BENCHMARK(BM_Step100Sequences);

}  // namespace
