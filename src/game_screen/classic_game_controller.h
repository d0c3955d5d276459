#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/screen/camera_auto_size.h"
#include "core/touch_signals.h"
#include "engine/anim/sequence.h"
#include "engine/scene/game_object.h"
#include "engine/scene/object_template.h"
#include "game_screen/classic_layout.h"
#include "presentation/combo_text_config.h"
#include "rules/classic_hint.h"
#include "rules/classic_session.h"
#include "widgets/screen_probe.h"

namespace Engine {
class FocusRing;
class Input;
struct KeyPress;
class SpriteRenderer;
class Text;
}  // namespace Engine

namespace Tundrel {

class BasePopupUI;
struct TileRendererConfig;

// The Classic screen: one ClassicSession's board at its size, fitted to the screen's shape, with
// the stage game's tile pictures, pops, falls and slides, floating scores, captions and sounds, and
// a small display of its own (score, best, cats left). Opening it starts the match the menu handed
// over in the memory cache (MainMenuController::kClassicChoiceKey), or resumes the stored one; the running
// match is then what a rebuilt screen (a change of language) resumes. A tap (or Enter on the
// keyboard's cursor) selects a group and a second tap pops it through ClassicSession::Pop, or pops
// at once with the single-tap setting; taps during an animation, on a finished board or under a
// dialog are ignored, never queued. The hint (ClassicHint, searched a little every frame) glows
// after kIdleSeconds without a touch or at once from the hint button, keeping the frame loop awake
// while it searches and waking it when the wait is up. When no group is left, the result dialog
// shows the outcome with Play again and Menu. Without a camera fitter or tile pictures it throws
// std::logic_error; a match that cannot be stored plays on (the session warns).
class ClassicGameController : public Engine::Component, public ScreenProbe {
 public:
  static constexpr float kIdleSeconds = 8.0f;
  // Hint lines played out per frame: a large board's search ends within a second.
  static constexpr int kHintWorkPerFrame = 2;

  ClassicGameController(Engine::Input& input, Engine::Handle<GameCore::CameraAutoSize> view,
                        std::shared_ptr<const TileRendererConfig> tiles, std::vector<ComboTextConfig> captions);
  ~ClassicGameController() override;

  // Starts or resumes the match; the builder calls it once every field is wired.
  void Open();
  // The hint button: the best group found so far glows at once, while the board waits for a move.
  void ShowHint();
  void OnMenuPressed();
  void OnPlayAgainPressed();
  void OnResultMenuPressed();
  // A tap on a board cell, as a finger's or the keyboard's.
  void TapCell(TilePos cell);

  const ClassicSession* Session() const { return _session ? &*_session : nullptr; }
  const std::vector<TilePos>& HintShown() const { return _hintShown; }
  const std::vector<TilePos>& Selected() const { return _selected; }
  const ClassicLayout& Layout() const { return _layout; }

  // ScreenProbe
  bool Busy() const override { return _animating; }
  bool LockTouch() const override { return _animating; }
  PowerupType SelectingPowerup() const override { return PowerupType::None; }
  const MainGameData* Match() const override { return nullptr; }
  const ClassicMatch* ClassicMatchShown() const override { return _session ? &_session->Match() : nullptr; }
  std::optional<Engine::Vector2> CellCenter(int col, int row) const override;
  std::vector<std::string> PopupsShown() const override;

  // Wired by the builder: the read-outs, the card under the board, the caption, the result dialog
  // with its texts, the settings dialog and the cursor's frame.
  Engine::Handle<Engine::Text> _textScore, _textBest, _textLeft, _textMode, _textCaption;
  Engine::Handle<Engine::SpriteRenderer> _boardCard;
  Engine::Handle<BasePopupUI> _resultPopup, _settingPopup;
  Engine::Handle<Engine::Text> _textResultTitle, _textResultDetail, _textResultBest;
  Engine::SpritePtr _cursorPicture;
  // The keyboard's highlight over the buttons: the screen hands it the keys it does not take.
  Engine::Handle<Engine::FocusRing> _focus;
  Engine::ObjectTemplate _tileTemplate, _scoreTemplate;
  // Places the display's parts for a new layout (the first one and after every refit).
  std::function<void(const ClassicLayout&)> onRelayout;

 protected:
  void Awake() override;

 private:
  void Begin(ClassicSession session);
  void BuildViews();
  void PlaceViews();
  void FollowScreen();
  void Step();
  void ReadKeys();
  void HandleKey(const Engine::KeyPress& press);
  void BoardKey(const Engine::KeyPress& press);
  bool DialogShown() const;
  bool BoardWaits() const;
  void Select(const std::vector<TilePos>& cells);
  void Pop(TilePos cell, std::vector<TilePos> group);
  void Animate(const ClassicBoard& before, TilePos tapped, const std::vector<TilePos>& group, int points,
               bool ended, bool newBest);
  void ShowCaption(int tiles);
  void ShowResult(bool newBest);
  void RefreshReadOuts();
  // The hint: follows the board, hides on a touch, shows once the idle time is up.
  void StepHint();
  void ShowHintCells(const std::vector<TilePos>& cells);
  void HideHint();
  std::optional<double> NextWake() const;
  void MoveCursor(int dc, int dr);
  void OnTouchBegan(const GameCore::TouchBeganSignal& signal);
  Engine::GameObject* ViewAt(int col, int row) const;
  Engine::Vector3 WorldOf(int col, int row) const;

  Engine::Input& _input;
  Engine::Handle<GameCore::CameraAutoSize> _view;
  std::shared_ptr<const TileRendererConfig> _tiles;
  std::vector<ComboTextConfig> _captions;
  std::optional<ClassicSession> _session;
  ClassicLayout _layout;
  int _revision = -1;
  // One tile view per cell (column by column, row 0 at the bottom); empty handles for empty cells.
  std::vector<Engine::ObjectHandle> _views;
  std::vector<TilePos> _selected;
  bool _animating = false;
  Engine::SequencePtr _animation;

  std::optional<ClassicHint> _hint;
  int _hintTurn = -1;
  float _idle = 0.0f;
  std::vector<TilePos> _hintShown;
  std::vector<Engine::ObjectHandle> _hintMarks;

  TilePos _cursor{0, 0};
  Engine::ObjectHandle _cursorMark;

  std::uint64_t _frameStep = 0;
  std::uint64_t _wakeSource = 0;
  bool _bound = false;
};

}  // namespace Tundrel
