#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/touch_signals.h"
#include "engine/scene/game_object.h"
#include "rules/hint_solver.h"

namespace Engine {
class SpriteRenderer;
}

namespace Tundrel {

class MainGameController;

// Starts the hint's gentle glow on a mark over a cell: its opacity swings between a tenth and whole
// and back, endlessly, in steps about 20 a second (the frames between draw nothing); the glow ends
// with the mark.
void StartHintGlow(Engine::SpriteRenderer& sprite);
class MainGameSharedData;

// The hint: after kIdleSeconds of play without a touch or a move, or at once when the player asks
// for it with the hint button, one group of the board glows gently until the player touches the
// screen or the board changes. The group comes from the rules' HintSolver, which starts as soon as
// the board waits for a move and runs a few units of work each frame on its own copy of the board,
// so looking for it never holds up a frame. It keeps the frame loop awake (a wake source) while the
// search is unfinished and wakes it when the idle time is up, so a window that sleeps between
// inputs still shows the hint. The button shows the best group found so far at once; should the
// finished search find a better one, the glow moves to it. It waits while the board is animating, a
// powerup is armed or the match is not being played. If the screen's parts are gone it shows nothing.
class HintPulse : public Engine::Component {
 public:
  static constexpr float kIdleSeconds = 8.0f;
  // Solver units per frame: about 0.5 ms; a full board's search (some 240 units) takes a
  // third of a second.
  static constexpr int kWorkPerFrame = 12;
  static constexpr float kPulseSeconds = 0.8f;

  HintPulse(Engine::Handle<MainGameController> controller, std::shared_ptr<MainGameSharedData> sharedData);
  ~HintPulse() override;

  // The hint button: the wait is over at once and the best group found so far glows. Only while
  // the board waits for a move; otherwise nothing.
  void ShowNow();
  // The cells glowing now; empty when no hint shows.
  const std::vector<TilePos>& Shown() const { return _shown; }

 protected:
  void Awake() override;

 private:
  // Playing, with nothing moving, held or armed: the board waits for the player's move.
  bool BoardWaits() const;
  // A changed board starts a new search and takes the hint and the wait back to the start.
  void Follow(const MainGameData& match);
  void Step();
  // When the loop must run the next frame for the hint (see Engine::WakeQuery).
  std::optional<double> NextWake() const;
  void OnTouchBegan(const GameCore::TouchBeganSignal& signal);
  // Hides the hint and starts the idle wait again; the search goes on.
  void RestartWait();
  void Show(const std::vector<TilePos>& cells);
  void Hide();

  Engine::Handle<MainGameController> _controller;
  std::shared_ptr<MainGameSharedData> _sharedData;
  std::vector<Engine::ObjectHandle> _marks;
  std::vector<TilePos> _shown;
  std::optional<HintSolver> _solver;
  float _idle = 0.0f;
  int _version = -1;
  std::uint64_t _frameStep = 0;
  std::uint64_t _wakeSource = 0;
  bool _bound = false;
};

}  // namespace Tundrel
