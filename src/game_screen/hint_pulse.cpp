#include "game_screen/hint_pulse.h"

#include <algorithm>
#include <cmath>

#include "core/signal_hub.h"
#include "engine/anim/frame_loop.h"
#include "engine/anim/tween.h"
#include "engine/scene/sprite_renderer.h"
#include "game_screen/main_game_controller.h"
#include "presentation/main_game_shared_data.h"
#include "presentation/tile_renderer_config.h"
#include "presentation/visual_helper.h"
#include "rules/level_config.h"

namespace Tundrel {

namespace {

// Above the tiles (0) and the tiles a powerup raises (1).
constexpr int kMarkOrder = 2;
constexpr float kLowOpacity = 0.1f;
constexpr float kHighOpacity = 1.0f;
// The glow moves through this many steps of opacity each way, about 20 a second: smooth to the
// eye, while the frames between steps draw nothing.
constexpr int kPulseSteps = 16;

float PulseStep(float opacity) {
  const float step = (kHighOpacity - kLowOpacity) / kPulseSteps;
  return kLowOpacity + std::round((opacity - kLowOpacity) / step) * step;
}

}  // namespace

void StartHintGlow(Engine::SpriteRenderer& sprite) {
  sprite.SetOpacity(kLowOpacity);
  const Engine::Handle<Engine::SpriteRenderer> handle = Engine::GameObject::HandleOf(sprite);
  Engine::TweenPtr pulse = Engine::Tween::Make(
      handle.Life(), [handle] { return Engine::TweenValue{handle.Get() != nullptr ? handle.Get()->Opacity() : 0.0f, 0, 0, 0}; },
      [handle](const Engine::TweenValue& v) {
        if (Engine::SpriteRenderer* s = handle.Get()) s->SetOpacity(PulseStep(v[0]));
      },
      Engine::TweenValue{kHighOpacity, 0, 0, 0}, 1, HintPulse::kPulseSeconds);
  pulse->SetEase(Engine::Ease::InOutQuad)->SetLoops(-1, Engine::LoopType::Yoyo);
  pulse->Play();
}

HintPulse::HintPulse(Engine::Handle<MainGameController> controller, std::shared_ptr<MainGameSharedData> sharedData)
    : _controller(controller), _sharedData(std::move(sharedData)) {}

HintPulse::~HintPulse() {
  Engine::FrameLoop& loop = Engine::FrameLoop::Main();
  if (_frameStep != 0) loop.Remove(_frameStep);
  if (_wakeSource != 0) loop.RemoveWakeSource(_wakeSource);
  if (_bound) GameCore::SignalHub::Unbind<GameCore::TouchBeganSignal>(GameCore::Bind(this, &HintPulse::OnTouchBegan));
}

void HintPulse::Awake() {
  GameCore::SignalHub::Bind<GameCore::TouchBeganSignal>(GameCore::Bind(this, &HintPulse::OnTouchBegan));
  _bound = true;
  Engine::FrameLoop& loop = Engine::FrameLoop::Main();
  _frameStep = loop.Add(Engine::FramePhase::Update, [this] { Step(); });
  _wakeSource = loop.AddWakeSource([this] { return NextWake(); });
}

void HintPulse::OnTouchBegan(const GameCore::TouchBeganSignal&) { RestartWait(); }

void HintPulse::RestartWait() {
  _idle = 0.0f;
  Hide();
}

// The match is tested before its state is read, and the level config is required because Step
// takes the target score from it.
bool HintPulse::BoardWaits() const {
  const MainGameController* controller = _controller.Get();
  const MainGameData* match = controller != nullptr ? controller->Match() : nullptr;
  return match != nullptr && match->GetGameState() == GameState::Playing && !controller->Busy() &&
         !controller->LockTouch() && controller->SelectingPowerup() == PowerupType::None && _sharedData->levelConfig;
}

void HintPulse::ShowNow() {
  if (!BoardWaits()) return;
  // A board that changed since the last frame is caught up with first, so the ask is not lost.
  Follow(*_controller->Match());
  _idle = std::max(_idle, kIdleSeconds);
  Show(_solver->BestGroup());
}

void HintPulse::Follow(const MainGameData& match) {
  if (match.Version() == _version && _solver) return;
  _version = match.Version();
  RestartWait();
  _solver.emplace(match, match.score, _sharedData->levelConfig->GetTargetPoint(match.stage));
}

std::optional<double> HintPulse::NextWake() const {
  if (!BoardWaits()) return std::nullopt;
  const double now = Engine::FrameLoop::Main().Time();
  if (_controller->Match()->Version() != _version || !_solver || !_solver->Done()) return now;
  // A glowing hint's tween keeps the frames coming by itself; a hint that is due and shows nothing
  // (a board without a group, a screen without its parts) has nothing left to wake for.
  if (!_shown.empty() || _idle >= kIdleSeconds) return std::nullopt;
  return now + static_cast<double>(kIdleSeconds - _idle);
}

void HintPulse::Step() {
  if (!BoardWaits()) {
    RestartWait();
    return;
  }
  Follow(*_controller->Match());
  if (!_solver->Done() && _solver->Step(kWorkPerFrame) && !_shown.empty()) {
    // Shown early from the button: the finished search may have found a better group.
    Show(_solver->BestGroup());
  }
  if (!_shown.empty()) return;
  _idle += Engine::FrameLoop::Main().DeltaTime();
  if (_idle >= kIdleSeconds && _solver->Done()) Show(_solver->BestGroup());
}

void HintPulse::Show(const std::vector<TilePos>& cells) {
  if (cells == _shown) return;
  Hide();
  const VisualHelper* geometry = _sharedData->visualHelper.Get();
  const TileRendererConfig* tiles = _sharedData->tileRendererConfig.get();
  if (geometry == nullptr || tiles == nullptr || cells.empty()) return;
  for (const TilePos cell : cells) {
    Engine::GameObject& mark = Owner().AddChild("HintMark");
    mark.SetPosition(geometry->BoardPos(cell.col, cell.row, 0.0f));
    mark.SetLocalScale(geometry->TileScaleV3());
    auto& sprite = mark.AddComponent<Engine::SpriteRenderer>(tiles->hint);
    sprite.SetSortingOrder(kMarkOrder);
    StartHintGlow(sprite);
    _marks.push_back(mark.Handle());
  }
  _shown = cells;
}

void HintPulse::Hide() {
  // Destroying a mark kills its pulse with it.
  for (const auto& handle : _marks) {
    // A mark may already be gone, so each handle is checked first.
    if (Engine::GameObject* mark = handle.Get()) mark->Destroy();
  }
  _marks.clear();
  _shown.clear();
}

}  // namespace Tundrel
