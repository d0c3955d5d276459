/*
 * Tests GameHub, which takes a request, runs it through the handler registered for its class and
 * then works through the requests that handler enqueues. The test classes write each step into a
 * trace kept in the game data, so a test can compare the exact order of work. End-turn requests,
 * the data version, the callbacks and the log are all judged by what one call to Process leaves
 * behind. Events take a separate path: AddEvent gives them to their handler at once, together with
 * the shared controller data.
 */
#include "core/game_hub.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/base/log.h"

namespace {

using GameCore::GameHub;
using GameCore::IRequest;

// Plain storage for the hub's data. The trace lives here because handlers reach the data through
// their data source, so the test and the handlers see the same list without any global state.
class TestData : public GameCore::IGameData {
 public:
  int Version() const override { return _version; }
  void SetVersion(int version) override { _version = version; }
  GameCore::GameState GetGameState() const override { return _state; }
  void SetGameState(GameCore::GameState state) override { _state = state; }
  // Hands out the address of the member, so clearing the history through the interface can be seen
  // directly in histories.
  GameCore::RequestHistory* EventHistories() override { return &histories; }

  GameCore::RequestHistory histories;
  std::vector<std::string> trace;

 private:
  int _version = 0;
  GameCore::GameState _state = GameCore::GameState::NotInitialized;
};

// A request that names itself in the trace, may be refused, and may enqueue children.
class Step : public GameCore::Action {
 public:
  Step(std::string name, bool modifies = false, bool valid = true) : name(std::move(name)), modifies(modifies), valid(valid) {}
  bool ModifyData() const override { return modifies; }

  std::string name;
  bool modifies;
  bool valid;
  // Enqueued by StepExecutor only when the request runs, so the children of a refused or failing
  // request never reach the queue.
  std::vector<std::shared_ptr<IRequest>> children;
  bool throws = false;
};

// The same shape as Step, but a class of its own, for exact-class lookup and for a missing handler.
class OtherStep : public Step {
 public:
  using Step::Step;
};

// Unlike Step it does not override ModifyData, yet the version test shows that a command counts as
// a change by default. An empty Reverse is enough, because nothing here undoes a command.
class Change : public GameCore::Command {
 public:
  std::shared_ptr<IRequest> Reverse() const override { return nullptr; }
};

class StepExecutor : public GameCore::ActionExecutor<Step> {
 public:
  // Starts at zero and is never reset, so a test can also see that registering the handler did not
  // count as a change of data.
  int dataSourceChanges = 0;
  void OnDataSourceChanged() override { ++dataSourceChanges; }

 protected:
  // Refusal is decided before Execute, so a refused request leaves no name in the trace.
  bool IsValid(Step& request) override { return request.valid; }
  bool Execute(Step& request) override {
    auto& data = dynamic_cast<TestData&>(DataSource().Data());
    // A star marks a request that ran after the current call had already changed data, or that
    // changes data itself. "change*" in the trace therefore means that the flag is set before the
    // handler runs.
    data.trace.push_back(request.name + (DataSource().DataChanged() ? "*" : ""));
    // Thrown after the name is recorded and before the children are enqueued, so the trace shows
    // the failing step but none of its children.
    if (request.throws) throw std::runtime_error("handler failed");
    for (auto& child : request.children) DataSource().Enqueue(child);
    return true;
  }
};

class ChangeExecutor : public GameCore::CommandExecutor<Change> {
 protected:
  bool Execute(Change&) override {
    // Writes no star, even though a command changes data; only StepExecutor looks at the flag.
    dynamic_cast<TestData&>(DataSource().Data()).trace.push_back("change");
    return true;
  }
};

struct Ping : GameCore::IGameEvent {
  int value = 0;
};
struct Pong : GameCore::IGameEvent {};

class TestControllerData : public GameCore::IControllerData {
 public:
  std::shared_ptr<GameCore::IGameData> GameData() const override { return gameData; }
  void SetGameData(std::shared_ptr<GameCore::IGameData> data) override { gameData = std::move(data); }
  // Remembers the source by address, so a test can check that the hub passed itself.
  void Initialize(GameCore::IDataSource& source) override { initializedWith = &source; }

  std::shared_ptr<GameCore::IGameData> gameData;
  GameCore::IDataSource* initializedWith = nullptr;
  std::vector<int> pings;
};

class PingHandler : public GameCore::EventHandler<Ping, TestControllerData> {
 protected:
  // Data() gives the controller data in its own class, so the handler needs no cast to reach
  // pings.
  void Handle(Ping& eventData) override { Data()->pings.push_back(eventData.value); }
};

std::shared_ptr<Step> MakeStep(std::string name, bool modifies = false, bool valid = true) {
  return std::make_shared<Step>(std::move(name), modifies, valid);
}

class GameHubTest : public ::testing::Test {
 protected:
  GameHubTest() {
    auto executor = std::make_unique<StepExecutor>();
    // The hub owns the executor after Register, so this pointer is taken first and stays valid as
    // long as the hub keeps its handler.
    stepExecutor = executor.get();
    hub.Register(std::move(executor));
    hub.Register(std::make_unique<ChangeExecutor>());
  }

  // Reads through the hub every time, so it follows the hub to new data after ReplaceGameData.
  const std::vector<std::string>& Trace() { return hub.GameData().trace; }

  GameHub<TestData> hub;
  StepExecutor* stepExecutor = nullptr;
};

TEST_F(GameHubTest, RunsEnqueuedRequestsBreadthFirst) {
  auto first = MakeStep("first");
  auto second = MakeStep("second");
  auto third = MakeStep("third");
  second->children = {MakeStep("fourth")};
  first->children = {second, third};

  EXPECT_TRUE(hub.Process(first).isValid);
  // "fourth" is a child of "second" but comes after "third": children join the end of the queue
  // and do not run inside their parent.
  EXPECT_EQ(Trace(), (std::vector<std::string>{"first", "second", "third", "fourth"}));
}

TEST_F(GameHubTest, RefusedRequestInvalidatesTheCallButEveryRequestStillRuns) {
  auto endTurn = MakeStep("endTurn");
  hub.EnqueueEndTurn(endTurn);
  auto first = MakeStep("first");
  auto refused = MakeStep("refused", false, false);
  refused->children = {MakeStep("neverAdded")};
  auto after = MakeStep("after");
  after->children = {MakeStep("grandchild")};
  first->children = {refused, after, std::make_shared<Step>("change", true)};

  // One refused request is enough to make the whole call invalid, but it does not stop the queue.
  EXPECT_FALSE(hub.Process(first).isValid);
  // The refused request's own work did not run; the rest did; the end-turn list was skipped.
  EXPECT_EQ(Trace(), (std::vector<std::string>{"first", "after", "change*", "grandchild*"}));
  // The version still grows in an invalid call, because "change" ran and changed data.
  EXPECT_EQ(hub.Data().Version(), 1);
}

TEST_F(GameHubTest, EndTurnRequestsRunAfterEveryValidCallAndAreNeverConsumed) {
  auto endTurn = MakeStep("endTurn");
  endTurn->children = {MakeStep("queuedByEndTurn")};
  hub.EnqueueEndTurn(endTurn);
  hub.EnqueueEndTurn(std::make_shared<OtherStep>("unhandled"));

  // This call leaves "queuedByEndTurn" in the queue, so the next one runs it before its own
  // request, "look".
  hub.Process(std::make_shared<Change>());
  hub.Process(MakeStep("look"));
  // The end-turn handler sees the call's DataChanged; what it enqueues waits for the next call.
  EXPECT_EQ(Trace(), (std::vector<std::string>{"change", "endTurn*", "queuedByEndTurn", "look", "endTurn"}));
}

struct VersionCase {
  const char* name;
  std::vector<std::shared_ptr<IRequest>> chain;
  int version;
};

TEST_F(GameHubTest, VersionGrowsByOneOnlyForCallsThatChangeData) {
  const std::vector<VersionCase> cases = {
      {"actions without changes", {MakeStep("a"), MakeStep("b")}, 0},
      {"several commands", {std::make_shared<Change>(), std::make_shared<Change>(), MakeStep("c")}, 1},
      {"changing request without a handler", {std::make_shared<OtherStep>("x", true)}, 1},
      {"changing action", {MakeStep("d", true)}, 1},
  };
  for (const VersionCase& c : cases) {
    // A new hub for each case, so the version starts at 0 and the expected number is also the
    // growth.
    GameHub<TestData> fresh;
    fresh.Register(std::make_unique<StepExecutor>());
    fresh.Register(std::make_unique<ChangeExecutor>());
    int callbacks = 0;
    fresh.SetOnGameDataChanged([&](GameCore::IGameData&) { ++callbacks; });
    auto root = MakeStep("root");
    root->children = c.chain;
    // The root changes nothing itself, so any growth comes from the chain. Two commands in one
    // call still add only 1, and a changing request counts even if no handler is registered for
    // it.
    fresh.Process(root);
    EXPECT_EQ(fresh.Data().Version(), c.version) << c.name;
    // The data callback runs exactly as often as the version grows: once for a call that changes
    // data and not at all otherwise.
    EXPECT_EQ(callbacks, c.version) << c.name;
  }
}

TEST_F(GameHubTest, CallbacksFramePrepareAndFinishWithTheRequestPassedIn) {
  std::vector<std::string> calls;
  hub.SetOnPrepareHandleRequest([&](IRequest& r) { calls.push_back("prepare " + dynamic_cast<Step&>(r).name); });
  hub.SetOnFinishHandleRequest([&](IRequest& r) { calls.push_back("finish " + dynamic_cast<Step&>(r).name); });
  hub.SetOnGameDataChanged([&](GameCore::IGameData& d) { calls.push_back("changed v" + std::to_string(d.Version())); });
  auto root = MakeStep("root");
  root->children = {MakeStep("child", true)};
  hub.Process(root);
  // Prepare and finish get only the request given to Process, not its child. The version is raised
  // before the data callback, which already sees 1, and finish comes last.
  EXPECT_EQ(calls, (std::vector<std::string>{"prepare root", "changed v1", "finish root"}));
}

TEST_F(GameHubTest, HandlersServeTheirExactClassOnly) {
  Engine::Log::Capture log;
  hub.SetEnableLog(true);
  // OtherStep derives from Step, but StepExecutor does not serve it: the lookup compares the exact
  // class and does not try the base class. A new request class needs a handler of its own.
  hub.Process(std::make_shared<OtherStep>("derived"));
  EXPECT_TRUE(Trace().empty());
  EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "No handler is registered for request type [OtherStep] !"));
}

TEST_F(GameHubTest, WritesTheRequestLogOnlyWhenEnabled) {
  // Having no handler, this end-turn request also shows how such a failure is logged at the end of
  // a turn.
  hub.EnqueueEndTurn(std::make_shared<OtherStep>("unhandled"));
  {
    Engine::Log::Capture quiet;
    hub.Process(MakeStep("a"));
    hub.AddEvent(std::make_shared<Pong>());
    // Even the missing handlers for the end-turn request and for Pong stay unreported while the
    // log is off, so it has to be switched on to find one.
    EXPECT_TRUE(quiet.Entries().empty());
  }
  Engine::Log::Capture log;
  hub.SetEnableLog(true);
  auto root = MakeStep("a");
  root->children = {MakeStep("b", false, false)};
  hub.Process(root);
  hub.Process(MakeStep("c"));
  hub.AddEvent(std::make_shared<Pong>());
  std::vector<std::string> lines;
  for (const auto& entry : log.Entries()) lines.push_back(entry.text);
  // The first call gives two lines, for the root and its refused child, and skips the end-turn
  // list because it was invalid. The second call is valid, so the end-turn request follows and
  // fails for lack of a handler. Its line is spelled "Execute :" with a space, which the
  // comparison needs exactly.
  EXPECT_EQ(lines, (std::vector<std::string>{"Execute: Step - isValid: True", "Execute: Step - isValid: False",
                                             "Execute: Step - isValid: True", "Execute : OtherStep - isValid: False",
                                             "Handler for Pong is not registered"}));
}

TEST_F(GameHubTest, ProgrammingErrorsThrowTheFixedMessages) {
  // Returns the text of the error, or "no error" if nothing was thrown. Only std::logic_error is
  // caught, so an exception of another kind still fails the test.
  const auto message = [](auto&& call) {
    try {
      call();
    } catch (const std::logic_error& error) {
      return std::string(error.what());
    }
    return std::string("no error");
  };
  EXPECT_EQ(message([&] { hub.Process(nullptr); }), "Event is null!");
  EXPECT_EQ(message([&] { hub.AddEvent(nullptr); }), "Event is null!");
  // The empty pointer needs its full type here, because Register is overloaded for request
  // handlers and event handlers and a bare nullptr would not say which is meant.
  EXPECT_EQ(message([&] { hub.Register(std::unique_ptr<GameCore::IRequestHandler>()); }), "Handler is null!");
  EXPECT_EQ(message([&] { hub.Register(std::unique_ptr<GameCore::IEventHandler>()); }), "Handler is null!");
  EXPECT_EQ(message([&] { hub.Register(std::make_unique<StepExecutor>()); }), "Handler is already registered!");
  hub.Register(std::make_unique<PingHandler>());
  EXPECT_EQ(message([&] { hub.Register(std::make_unique<PingHandler>()); }), "Handler is already registered!");

  // The first handler stays registered and keeps serving.
  hub.Process(MakeStep("still served"));
  EXPECT_EQ(Trace(), std::vector<std::string>{"still served"});
  // Goes through the pointer saved by the fixture, which shows that the first executor is still
  // the one attached to the hub. The version stays 0 because a plain step changes nothing.
  EXPECT_EQ(stepExecutor->DataSource().Data().Version(), 0);
}

TEST_F(GameHubTest, HandlerFailureEndsTheCallAndLeavesTheRestPending) {
  auto failing = MakeStep("failing");
  failing->throws = true;
  auto root = MakeStep("root");
  root->children = {failing, MakeStep("pending")};
  EXPECT_THROW(hub.Process(root), std::runtime_error);
  hub.Process(MakeStep("next"));
  // "pending" was left in the queue when the handler threw, so the next call runs it before its
  // own request. Whoever catches such an error has to expect the rest of the old work to come
  // first.
  EXPECT_EQ(Trace(), (std::vector<std::string>{"root", "failing", "pending", "next"}));
}

TEST_F(GameHubTest, ProcessFromInsideProcessIsRefusedAsAProgrammingError) {
  class Nested : public GameCore::Action {};
  class NestedExecutor : public GameCore::ActionExecutor<Nested> {
   protected:
    bool Execute(Nested&) override {
      // The data source given to a handler is the hub itself, so the cast succeeds. A failed cast
      // would throw std::bad_cast, which is not a logic_error, so the check below cannot pass for
      // the wrong reason.
      dynamic_cast<GameCore::IGameHub&>(DataSource()).Process(std::make_shared<Nested>());
      return true;
    }
  };
  hub.Register(std::make_unique<NestedExecutor>());
  EXPECT_THROW(hub.Process(std::make_shared<Nested>()), std::logic_error);
  // The refused call must not leave the hub marked as busy, or every later Process would be
  // refused as well.
  EXPECT_TRUE(hub.Process(MakeStep("after")).isValid);
}

TEST_F(GameHubTest, EventsReachTheirHandlerAtOnceWithTheControllerData) {
  auto shared = std::make_shared<TestControllerData>();
  hub.SetControllerData(shared);
  // Setting the controller data also initializes it, with the hub as its data source.
  EXPECT_EQ(shared->initializedWith, &hub);
  auto handler = std::make_unique<PingHandler>();
  PingHandler* registered = handler.get();
  hub.Register(std::move(handler));
  // The handler was registered after the data was set, so Register has to pass the shared data on
  // to it.
  EXPECT_EQ(registered->SharedData(), shared.get());
  EXPECT_EQ(registered->Data(), shared.get());

  for (int value : {1, 2}) {
    auto ping = std::make_shared<Ping>();
    ping->value = value;
    hub.AddEvent(ping);
    // Checked straight after AddEvent, with no call to Process: events do not wait in the request
    // queue.
    EXPECT_EQ(shared->pings.back(), value);
  }
  // An event without a handler is dropped without an exception and leaves the recorded pings as
  // they were.
  hub.AddEvent(std::make_shared<Pong>());
  EXPECT_EQ(shared->pings, (std::vector<int>{1, 2}));
}

TEST_F(GameHubTest, ReplaceGameDataTellsRequestHandlersAndKeepsTheVersion) {
  auto shared = std::make_shared<TestControllerData>();
  hub.SetControllerData(shared);
  auto replacement = std::make_shared<TestData>();
  replacement->SetVersion(41);
  hub.ReplaceGameData(replacement);

  EXPECT_EQ(&hub.GameData(), replacement.get());
  // The controller data must be told too, or it would go on holding the old game data after the
  // hub had changed over.
  EXPECT_EQ(shared->gameData, replacement);
  EXPECT_EQ(stepExecutor->dataSourceChanges, 1);
  // Replacing is not a change made by a request, so the version that came with the new data stays
  // at 41 and is not raised or reset.
  EXPECT_EQ(hub.Data().Version(), 41);

  // TestData is the base class here, so it is not a ForeignData. The call still compiles, and the
  // mismatch is found only at run time, as a logic_error.
  class ForeignData : public TestData {};
  GameHub<ForeignData> foreign;
  EXPECT_THROW(foreign.ReplaceGameData(std::make_shared<TestData>()), std::logic_error);
}

TEST_F(GameHubTest, ClearHistoriesEmptiesTheDataHistory) {
  // Filled by hand, because the handlers in these tests record nothing and the list would
  // otherwise be empty before the call.
  hub.GameData().histories.push_back({MakeStep("recorded")});
  hub.ClearHistories();
  EXPECT_TRUE(hub.GameData().histories.empty());
}

}  // namespace
