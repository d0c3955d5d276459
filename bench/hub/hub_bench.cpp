#include <benchmark/benchmark.h>

#include <memory>

#include "core/game_hub.h"

namespace {

class BenchData : public GameCore::IGameData {
 public:
  int Version() const override { return _version; }
  void SetVersion(int version) override { _version = version; }
  GameCore::GameState GetGameState() const override { return GameCore::GameState::Playing; }
  void SetGameState(GameCore::GameState) override {}
  GameCore::RequestHistory* EventHistories() override { return nullptr; }

  int total = 0;

 private:
  int _version = 0;
};

// One link of a chain: its handler enqueues the next link until the chain is `length` long.
class Link : public GameCore::Command {
 public:
  explicit Link(int left) : left(left) {}
  std::shared_ptr<GameCore::IRequest> Reverse() const override { return nullptr; }
  int left;
};

class LinkExecutor : public GameCore::CommandExecutor<Link> {
 protected:
  bool Execute(Link& link) override {
    dynamic_cast<BenchData&>(DataSource().Data()).total += link.left;
    if (link.left > 1) DataSource().Enqueue(std::make_shared<Link>(link.left - 1));
    return true;
  }
};

// A Process call that runs ten requests, each made by the one before, with no events.
void ProcessChainOfTen(benchmark::State& state) {
  GameCore::GameHub<BenchData> hub;
  hub.Register(std::make_unique<LinkExecutor>());
  for (auto _ : state) {
    const GameCore::Result result = hub.Process(std::make_shared<Link>(10));
    benchmark::DoNotOptimize(result);
  }
  state.counters["requests"] = 10;
}
BENCHMARK(ProcessChainOfTen)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
