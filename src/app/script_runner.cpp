/*
 * Plays a list of script commands against the running application, one after another, as a
 * coroutine on its frame loop. Run handles the commands that need frames to pass and hands the
 * others to RunNow. The helpers report through an optional text in which a value means failure;
 * the first failure is stored with its line, logged, and ends the run with exit code 1. Nothing
 * happens until Start is called, and the application must outlive the runner, whose destructor
 * still uses it.
 */
#include "app/script_runner.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <system_error>

#include "app/frame_times.h"
#include "app/game_dump.h"
#include "app/screen_elements.h"
#include "core/locator.h"
#include "profile/user_data.h"
#include "profile/user_data_json.h"
#include "engine/anim/frame_loop.h"
#include "engine/base/clock.h"
#include "engine/base/files.h"
#include "engine/base/regular_files.h"
#include "engine/base/log.h"
#include "engine/input/ui_events.h"
#include "engine/platform/desktop_ads_service.h"
#include "engine/platform/desktop_store_service.h"
#include "engine/render/application.h"
#include "engine/scene/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "widgets/screen_probe.h"
#include "rules/main_game_data.h"

namespace Tundrel {

namespace {

// A tap is down in the frame after it is injected and up in the next; one more frame lets what
// the touch started (signals, a scene load at the end of the frame) settle.
constexpr int kTapFrames = 3;
// How long, in real time, an answer of the advertising or store service may take to come back from
// its worker thread.
constexpr std::chrono::seconds kAnswerTimeout{10};

std::string Quote(const std::string& text) { return "\"" + text + "\""; }

// The first object named `name` below `root` that is active in the hierarchy, or nullptr.
Engine::GameObject* FindShown(const Engine::GameObject& root, const std::string& name) {
  // Depth first, in child order; `root` itself is not compared. An inactive child is skipped with
  // all below it, so a hidden dialog cannot hide the shown one that has a button of the same name.
  for (const auto& child : root.Children()) {
    if (!child->ActiveInHierarchy()) continue;
    if (child->Name() == name) return child.get();
    if (Engine::GameObject* found = FindShown(*child, name)) return found;
  }
  return nullptr;
}

// Whether a point in pixels lies on the camera's picture, where a finger could touch it.
bool OnScreen(const Engine::Camera& camera, Engine::Vector2 screen) {
  // The right and bottom edges are exclusive: at a width of 800, x = 799.5 is on the picture and x
  // = 800 is not.
  return std::isfinite(screen.x) && std::isfinite(screen.y) && screen.x >= 0 && screen.y >= 0 &&
         screen.x < static_cast<float>(camera.PixelWidth()) && screen.y < static_cast<float>(camera.PixelHeight());
}

// A bare file name has no parent and needs no folder. A folder that already exists is no error,
// and the error code overload reports failure without throwing.
bool MakeParentFolder(const std::filesystem::path& file) {
  const std::filesystem::path parent = file.parent_path();
  if (parent.empty()) return true;
  std::error_code error;
  std::filesystem::create_directories(parent, error);
  return !error;
}

}  // namespace

// The commands become a member because Run keeps a reference into them across its suspensions.
ScriptRunner::ScriptRunner(Engine::Application& app, std::vector<ScriptCommand> commands)
    : _app(app), _commands(std::move(commands)) {}

// Both the save observer and the coroutine hold on to this object, so they are detached before it
// goes. An open record is the sign that the observer was set.
ScriptRunner::~ScriptRunner() {
  if (_record.is_open()) Engine::WriteBatch::SetObserver(nullptr);
  _app.Loop().Routines().Stop(_routine);
}

void ScriptRunner::Start() { _routine = _app.Loop().Routines().Start(Run()); }

// The outcome is stored before the application is asked to quit, so it can be read once the loop
// ends.
void ScriptRunner::Finish(int exitCode, bool quit) {
  _finished = true;
  _exitCode = exitCode;
  if (quit) _app.Quit();
}

Engine::Routine ScriptRunner::Run() {
  // Let the first scene draw once before anything is asked of it.
  co_await Engine::NextFrame();
  for (const ScriptCommand& command : _commands) {
    // Declared anew for each command; the cases set it and the check after the switch acts on it.
    std::optional<std::string> failure;
    switch (command.op) {
      case ScriptOp::Wait:
        co_await Engine::WaitSeconds(command.number);
        break;
      case ScriptOp::WaitIdle: {
        const double start = _app.Loop().Time();
        // One frame passes before the first look, so that what the previous command started has a
        // chance to show as busy.
        co_await Engine::NextFrame();
        while (!Idle()) {
          // Measured on the loop's time and not on the wall clock. The message names the limit by
          // hand, so it has to follow kIdleTimeout.
          if (_app.Loop().Time() - start > kIdleTimeout) {
            failure = "the game was still busy after 120 s of game time";
            // Leaves only the while loop; the failure is picked up after the switch.
            break;
          }
          co_await Engine::NextFrame();
        }
        break;
      }
      case ScriptOp::Tap:
      // A cell is first turned into a world point, and from there both commands take the same
      // path.
      case ScriptOp::TapCell: {
        float x = command.x;
        float y = command.y;
        if (command.op == ScriptOp::TapCell) {
          const ScreenProbe* probe = Probe();
          // Either no probe in the scene or a probe without a centre for this cell ends up as an
          // empty value, and the command fails before any touch is injected.
          const auto centre = probe != nullptr ? probe->CellCenter(command.col, command.row) : std::nullopt;
          if (!centre) {
            failure = "there is no board to tap in scene " + Quote(_app.Scenes().CurrentName());
            break;
          }
          x = centre->x;
          y = centre->y;
        }
        Engine::Vector2 screen;
        failure = ScreenPoint(x, y, screen);
        if (failure) break;
        _app.GetInput().InjectTap(screen);
        for (int i = 0; i < kTapFrames; ++i) co_await Engine::NextFrame();
        break;
      }
      case ScriptOp::Press:
        failure = Press(command.name);
        // A refused press gets no extra frame, so the failure is reported in the state that caused
        // it.
        if (!failure) co_await Engine::NextFrame();
        break;
      case ScriptOp::Key:
        _app.GetInput().InjectKey({command.key, command.shift, false});
        // The key is read in the next frame; a tap it makes lands in the two after.
        for (int i = 0; i < kTapFrames + 1; ++i) co_await Engine::NextFrame();
        break;
      case ScriptOp::PressIfShown: {
        // Whatever may or may not have opened (an advert, a gift) is closed the way a player would:
        // only when a finger could press its button now.
        std::string why;
        // The reason in `why` is dropped on purpose: a button that cannot be pressed is a normal
        // outcome for this command.
        if (Engine::Button* button = PressableButton(command.name, why)) {
          button->Click();
          co_await Engine::NextFrame();
        }
        break;
      }
      case ScriptOp::Ads:
      case ScriptOp::Store: {
        failure = RunNow(command);
        // The answer comes from a worker thread a little later; the next command must see it.
        const auto start = std::chrono::steady_clock::now();
        // Skipped when the command itself failed. The check covers both services, so a store
        // command also waits for an advert's result that is still on its way.
        while (!failure && AnswerOnItsWay()) {
          if (std::chrono::steady_clock::now() - start > kAnswerTimeout) {
            failure = "the answer to " + Quote(command.name) + " never came back from its worker thread";
            break;
          }
          co_await Engine::NextFrame();
        }
        break;
      }
      case ScriptOp::Quit:
        // Returns at once, so commands after quit do not run, and a window closes too.
        Finish(0, true);
        co_return;
      default:
        failure = RunNow(command);
        break;
    }
    if (failure) {
      // Keeps the script's own line number with the reason, while the log gets both as one
      // message.
      _failure = ScriptError{command.line, *failure};
      Engine::Log::Error("Script line " + std::to_string(command.line) + ": " + *failure);
      Finish(1, true);
      co_return;
    }
  }
  // Headless, nothing more could happen; a window stays open for play.
  Finish(0, _app.Headless());
}

// Runs the commands that finish within the current frame. Run calls it for ads and store as well,
// then waits for their answers itself. The default branch answers for the kinds that Run handles
// on its own, such as wait and tap.
std::optional<std::string> ScriptRunner::RunNow(const ScriptCommand& command) {
  switch (command.op) {
    case ScriptOp::ExpectScene:
      if (_app.Scenes().CurrentName() != command.name) {
        return "expected scene " + Quote(command.name) + " but the scene is " +
               Quote(_app.Scenes().CurrentName());
      }
      return std::nullopt;
    case ScriptOp::ExpectText:
      return ExpectText(command.name, command.text);
    case ScriptOp::Screenshot:
      return Screenshot(command.name);
    case ScriptOp::Dump:
      return Dump(command.name);
    case ScriptOp::RecordSaves:
      return RecordSaves(command.name);
    case ScriptOp::ClockAdvance:
      // Moves the device clock that the game reads, not the loop's time, so no frames pass. The
      // parser admits whole seconds only, so the cast drops nothing.
      Engine::Clock::Device().Advance(static_cast<std::int64_t>(command.number));
      return std::nullopt;
    case ScriptOp::Ads:
      return Ads(command.name);
    case ScriptOp::Store:
      return Store(command.name);
    case ScriptOp::FrameTimes:
      return FrameTimes(command.text);
    default:
      return "this command cannot run here";
  }
}

std::optional<std::string> ScriptRunner::Ads(const std::string& choice) {
  // The cast gives null both when no service is published and when the published one is of another
  // kind.
  auto ads = std::dynamic_pointer_cast<Engine::DesktopAdsService>(GameCore::Locator<Engine::IAdsService>::Instance());
  if (!ads) return "this run has no desktop advertising service to drive";
  if (choice == "ready on" || choice == "ready off") {
    ads->SetReady(choice == "ready on");
    return std::nullopt;
  }
  // Whatever is not "complete" counts as a skip here, which relies on the parser letting through
  // no other words.
  const bool shown = choice == "complete" ? ads->Complete() : ads->Skip();
  if (!shown) return "\"ads " + choice + "\" needs an advert on screen, and none shows";
  return std::nullopt;
}

std::optional<std::string> ScriptRunner::Store(const std::string& choice) {
  auto store = std::dynamic_pointer_cast<Engine::DesktopStoreService>(GameCore::Locator<Engine::IStoreService>::Instance());
  if (!store) return "this run has no desktop store service to drive";
  // As in Ads, the parser limits the choice to two words, so anything but "approve" means decline.
  const bool answered = choice == "approve" ? store->Approve() : store->Decline();
  if (!answered) return "\"store " + choice + "\" needs a purchase waiting for an answer, and none waits";
  return std::nullopt;
}

Engine::GameObject* ScriptRunner::Shown(const std::string& name) const {
  // Two dialogs may each have a button of that name; the one on screen is the one a player presses.
  Engine::GameObject* object = FindShown(_app.Scenes().Current().Root(), name);
  // The current scene goes first; the persistent one, which lies over every screen, is searched
  // only when the name is not shown there.
  return object != nullptr ? object : FindShown(_app.Scenes().Persistent().Root(), name);
}

// Returns the button only if a tap at its centre would reach it. Otherwise it returns nullptr and
// puts the reason in `why`, which stays untouched on success.
Engine::Button* ScriptRunner::PressableButton(const std::string& name, std::string& why) const {
  Engine::GameObject* object = Shown(name);
  // Shown passes over inactive objects. This second lookup may still find one, so that the message
  // can tell an inactive button from a name that does not exist.
  if (object == nullptr) object = _app.Scenes().Find(name);
  if (object == nullptr) {
    why = "no object named " + Quote(name) + " in scene " + Quote(_app.Scenes().CurrentName());
    return nullptr;
  }
  // The checks go from the plainest cause to the subtlest, and the first that applies becomes the
  // reason. The hit test comes last because its answer means little for a button that is inactive
  // or disabled.
  auto* button = object->GetComponent<Engine::Button>();
  if (button == nullptr) {
    why = Quote(name) + " is not a button";
  } else if (!object->ActiveInHierarchy()) {
    why = "button " + Quote(name) + " is not active";
  } else if (!button->IsInteractableInHierarchy()) {
    why = "button " + Quote(name) + " is not interactable";
  } else if (std::optional<std::string> blocked = WhyATapMisses(*object)) {
    why = "button " + Quote(name) + " " + *blocked;
  } else {
    return button;
  }
  return nullptr;
}

// Returns nothing when the tap would land. The texts begin with a verb because PressableButton
// puts the button's name in front of them.
std::optional<std::string> ScriptRunner::WhyATapMisses(Engine::GameObject& button) const {
  const Engine::Camera* camera = _app.Scenes().MainCamera();
  const Engine::RectTransform* rect = button.Rect();
  if (camera == nullptr || rect == nullptr) return "has no place on the screen to tap";
  const Engine::RectTransform::Rect local = rect->LocalRect();
  // The centre is taken in local space and then transformed, so it holds for a moved, scaled or
  // turned button. With x = -50 and a width of 100 the local centre is 0.
  const Engine::Vector2 centre = camera->WorldToScreen(
      button.LocalToWorld({local.x + local.width * 0.5f, local.y + local.height * 0.5f, 0.0f}));
  if (!OnScreen(*camera, centre)) return std::string("has its centre off the screen");
  // The test a finger's press goes through: the topmost touch target there, up to its handler.
  Engine::UiEvents& ui = _app.Ui();
  // Compares the object that would handle the tap and not the one hit, since a label or picture
  // inside the button may be the topmost target.
  if (ui.HandlerObjectAt(centre) == &button) return std::nullopt;
  const Engine::GameObject* cover = ui.HitTest(centre);
  if (cover == nullptr) return std::string("catches no tap at its centre");
  // Its path from the top of its scene names the dialog or panel it belongs to.
  std::string path = cover->Name();
  // Stops before the object without a parent, so the root's name is left out: a cover under root,
  // Dialog and Panel reads "Dialog/Panel/Cover".
  for (const Engine::GameObject* parent = cover->Parent(); parent != nullptr && parent->Parent() != nullptr;
       parent = parent->Parent()) {
    path = parent->Name() + "/" + path;
  }
  return "is covered by " + Quote(path) + ", which would take the tap";
}

// Calls Click directly and injects no touch, but only after PressableButton has found that a
// finger's tap would arrive.
std::optional<std::string> ScriptRunner::Press(const std::string& name) {
  std::string why;
  Engine::Button* button = PressableButton(name, why);
  if (button == nullptr) return why;
  button->Click();
  return std::nullopt;
}

std::optional<std::string> ScriptRunner::ExpectText(const std::string& name, const std::string& text) {
  Engine::GameObject* object = _app.Scenes().Find(name);
  if (object == nullptr) return "no object named " + Quote(name) + " in scene " + Quote(_app.Scenes().CurrentName());
  // The text may sit on a child, as a button's caption does. The comparison below is exact,
  // including case and inner blanks.
  const auto* label = object->GetComponentInChildren<Engine::Text>();
  if (label == nullptr) return Quote(name) + " shows no text";
  if (label->GetText() != text) return Quote(name) + " shows " + Quote(label->GetText()) + ", not " + Quote(text);
  return std::nullopt;
}

std::optional<std::string> ScriptRunner::FrameTimes(const std::string& label) {
  if (!_app.MeasuresFrames()) return "\"frame_times\" needs a run that measures frames (--frame-times)";
  const std::vector<double>& all = _app.DrawnFrameCpuMs();
  // Takes the frames drawn since the last mark: with 300 recorded and the mark at 120, the last
  // 180 are reported and the mark moves to 300. The min keeps the start from passing the end
  // should the list be shorter than the mark.
  const std::vector<double> since(all.begin() + static_cast<std::ptrdiff_t>(std::min(_framesMarked, all.size())), all.end());
  _framesMarked = all.size();
  std::cout << FrameTimesLine(since, _app.GetRenderer().OutputWidth(), _app.GetRenderer().OutputHeight(), label);
  // The pointer's share of the work: how many motion events the window delivered meanwhile.
  std::cout << "Motion events in " << label << ": " << _app.MotionEvents() - _motionMarked << '\n';
  // Moved together with the frame mark, so both printed lines cover the same stretch.
  _motionMarked = _app.MotionEvents();
  return std::nullopt;
}

std::optional<std::string> ScriptRunner::Screenshot(const std::string& file) {
  // Checked before the folder is made, so a refused name leaves no new folders behind.
  if (auto problem = Engine::NotRegularProblem(file)) return "the screenshot is not written: " + *problem + "; name a new file";
  if (!MakeParentFolder(file)) return "cannot create the folder of " + Quote(file);
  if (!_app.SaveScreenshot(file)) return "the screenshot " + Quote(file) + " could not be written";
  return std::nullopt;
}

std::optional<std::string> ScriptRunner::RecordSaves(const std::string& file) {
  if (auto problem = Engine::NotRegularProblem(file)) return "the record is not written: " + *problem + "; name a new file";
  if (!MakeParentFolder(file)) return "cannot create the folder of " + Quote(file);
  // A stream that is still open refuses to open again, so a second record_saves closes the first
  // record and carries on in the new file.
  if (_record.is_open()) _record.close();
  _record.open(file, std::ios::out | std::ios::trunc);
  if (!_record) return "the record " + Quote(file) + " could not be opened";
  // Set only once the file is open, because RecordUnit writes to the stream without checking it.
  // The lambda holds `this`, which is why the destructor removes it.
  Engine::WriteBatch::SetObserver([this](const std::vector<Engine::WriteBatch::Change>& unit) { RecordUnit(unit); });
  return std::nullopt;
}

// Writes one JSON line per unit of saved files: the files themselves, then the profile and the
// match as they stand in memory at that moment, so the two can be compared.
void ScriptRunner::RecordUnit(const std::vector<Engine::WriteBatch::Change>& unit) {
  const std::filesystem::path& dataDir = Engine::Files::DataDir();
  nlohmann::ordered_json files = nlohmann::ordered_json::object();
  for (const auto& [path, contents] : unit) {
    if (path.parent_path() != dataDir) continue;  // a dump, a screenshot: not the game's own
    // A change without contents is written as null, which keeps it apart from a file written
    // empty, shown as "".
    files[path.filename().string()] = contents ? nlohmann::ordered_json(*contents) : nlohmann::ordered_json();
  }
  // A unit with nothing directly in the data folder leaves no line at all.
  if (files.empty()) return;
  nlohmann::ordered_json line;
  line["files"] = std::move(files);
  const auto& profile = GameCore::Locator<UserData>::Instance();
  // The profile's text is parsed again so that it nests as an object and not as one long quoted
  // string.
  line["profile"] = profile ? nlohmann::ordered_json::parse(UserDataToJson(*profile)) : nlohmann::ordered_json();
  const ScreenProbe* probe = Probe();
  const MainGameData* match = probe != nullptr ? probe->Match() : nullptr;
  line["match"] = match != nullptr ? match->ToJson() : nlohmann::ordered_json();
  // Flushed after each line, so the record can be read while the run goes on.
  _record << line.dump() << '\n' << std::flush;
}

std::optional<std::string> ScriptRunner::Dump(const std::string& file) {
  if (auto problem = Engine::NotRegularProblem(file)) return "the dump is not written: " + *problem + "; name a new file";
  if (!MakeParentFolder(file)) return "cannot create the folder of " + Quote(file);
  const auto dump = DumpState(_app.Scenes().CurrentName(), Probe(), Elements());
  if (auto problem = Engine::Files::WriteOutput(file, dump.dump(2) + "\n")) return "the dump is not written: " + *problem;
#ifdef __EMSCRIPTEN__
  // A page's files go with it; the console keeps the dump (asked for, so shown however quiet the
  // log is), on one line after its file name, with where each board cell's centre lies on the
  // canvas (its pixels, [col][row]) for touches sent by a test page.
  nlohmann::ordered_json line = dump;
  // Cell 0, 0 stands for the whole board: the dereference below relies on the other cells having a
  // centre whenever this one does.
  if (const ScreenProbe* probe = Probe(); probe != nullptr && probe->CellCenter(0, 0)) {
    nlohmann::ordered_json cells = nlohmann::ordered_json::array();
    for (int col = 0; col < MainGameData::kBoardWidth; ++col) {
      nlohmann::ordered_json column = nlohmann::ordered_json::array();
      for (int row = 0; row < MainGameData::kBoardHeight; ++row) {
        const Engine::Vector2 centre = *probe->CellCenter(col, row);
        Engine::Vector2 screen;
        // ScreenPoint returns a reason when the point cannot be touched, so a value here means
        // null in the list. The place is kept, and cellPixels[2][5] remains column 2, row 5.
        if (ScreenPoint(centre.x, centre.y, screen)) column.push_back(nullptr);
        else column.push_back({screen.x, screen.y});
      }
      cells.push_back(std::move(column));
    }
    line["cellPixels"] = std::move(cells);
  }
  std::cout << "dump " << file << " " << line.dump() << std::endl;
#endif
  return std::nullopt;
}

// Turns a world point at depth zero into pixels. `screen` is also written when the point turns out
// to be off the picture, so callers use it only when nothing is returned.
std::optional<std::string> ScriptRunner::ScreenPoint(float x, float y, Engine::Vector2& screen) const {
  const Engine::Camera* camera = _app.Scenes().MainCamera();
  if (camera == nullptr) return "scene " + Quote(_app.Scenes().CurrentName()) + " has no camera to tap through";
  screen = camera->WorldToScreen(Engine::Vector3(x, y, 0.0f));
  if (!OnScreen(*camera, screen)) return "the point (" + std::to_string(x) + ", " + std::to_string(y) + ") is off the screen";
  return std::nullopt;
}

nlohmann::ordered_json ScriptRunner::Elements() const {
  nlohmann::ordered_json elements = nlohmann::ordered_json::array();
  const Engine::Camera* camera = _app.Scenes().MainCamera();
  // Without a camera there are no pixels to measure in, so the dump gets an empty list and no
  // failure.
  if (camera == nullptr) return elements;
  // The screen's own elements, then what lies over every screen (an advert, a purchase to approve).
  for (const Engine::GameObject* root : {&_app.Scenes().Current().Root(), &_app.Scenes().Persistent().Root()}) {
    for (auto& element : ShownElements(*root, *camera)) elements.push_back(std::move(element));
  }
  return elements;
}

// Looked up afresh on each call, because a pointer kept across a scene change would outlive its
// screen. Scenes without such a component give nullptr, which the callers test for.
ScreenProbe* ScriptRunner::Probe() const {
  return _app.Scenes().Current().Root().GetComponentInChildren<ScreenProbe>();
}

// True while either service has an answer under way; a service that is absent or of another kind
// counts as having none.
bool ScriptRunner::AnswerOnItsWay() const {
  const auto ads = std::dynamic_pointer_cast<Engine::DesktopAdsService>(GameCore::Locator<Engine::IAdsService>::Instance());
  const auto store =
      std::dynamic_pointer_cast<Engine::DesktopStoreService>(GameCore::Locator<Engine::IStoreService>::Instance());
  return (ads && ads->ResultOnItsWay()) || (store && store->AnswerOnItsWay());
}

bool ScriptRunner::Idle() const {
  if (AnswerOnItsWay()) return false;
  const ScreenProbe* probe = Probe();
  // A scene without a probe has nothing to wait for and counts as idle. With one, both flags must
  // be clear, since touches may be locked while the screen is not busy.
  return probe == nullptr || (!probe->Busy() && !probe->LockTouch());
}

}  // namespace Tundrel
