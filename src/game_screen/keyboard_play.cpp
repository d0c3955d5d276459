#include "game_screen/keyboard_play.h"

#include "engine/anim/frame_loop.h"
#include "engine/input/key_codes.h"
#include "engine/input/ui_events.h"
#include "engine/scene/camera.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/focus_ring.h"
#include "engine/ui/text.h"
#include "game_screen/board_cursor.h"
#include "widgets/change_tile_color_ui.h"
#include "game_screen/main_game_controller.h"
#include "widgets/powerup_cell_ui.h"
#include "presentation/hud_view.h"
#include "rules/main_game_data.h"

namespace Tundrel {

namespace {

// The powerups in the order of their buttons and of the keys 1–4.
constexpr PowerupType kPowerupKeys[] = {PowerupType::ChangeColor, PowerupType::Shuffle, PowerupType::Rocket,
                                        PowerupType::Bomb};

}  // namespace

KeyboardPlay::KeyboardPlay(Engine::Input& input, Engine::UiEvents& ui, Engine::Handle<MainGameController> controller,
                           Engine::Handle<HudView> hud, Engine::Handle<BoardCursor> cursor,
                           Engine::Handle<Engine::FocusRing> focus)
    : _input(input), _ui(ui), _controller(controller), _hud(hud), _cursor(cursor), _focus(focus) {}

KeyboardPlay::~KeyboardPlay() {
  // Zero means that Awake never registered a step. The step captures this, so it has to leave the
  // loop before the object is gone.
  if (_frameStep != 0) Engine::FrameLoop::Main().Remove(_frameStep);
}

void KeyboardPlay::Awake() {
  // The ring stops reading keys itself and gets them only through HandleKey here; otherwise one
  // Tab could be handled twice.
  if (Engine::FocusRing* focus = _focus.Get()) focus->SetReadsKeys(false);
  _frameStep = Engine::FrameLoop::Main().Add(Engine::FramePhase::Update, [this] { ReadFrame(); });
}

void KeyboardPlay::ReadFrame() {
  // Comes before the keys, so an arrow pressed in the same frame as a touch can show the cursor
  // again.
  if (_input.HandPressed()) {
    if (BoardCursor* cursor = _cursor.Get()) cursor->Hide();
  }
  HoldCursorOverIntro();
  // The frame loop calls the step even while this component is disabled, so the test stands here.
  // The cursor work above still runs then; only the scope and the keys stop.
  if (!IsActiveAndEnabled()) return;
  // The open picker keeps the focus to its own colours.
  if (Engine::FocusRing* focus = _focus.Get()) {
    const ChangeTileColorUI* picker = OpenPicker();
    // Set every frame, so no notice of the picker opening or closing is needed; an empty handle
    // stands for no picker.
    focus->SetScope(picker != nullptr ? picker->Owner().Handle() : Engine::ObjectHandle());
  }
  for (const Engine::KeyPress& press : _input.Keys()) HandleKey(press);
}

void KeyboardPlay::HoldCursorOverIntro() {
  BoardCursor* cursor = _cursor.Get();
  if (cursor == nullptr) return;
  // The two branches are not opposites. When the intro text is gone but a sequence still plays,
  // neither runs and the cursor stays held.
  if (IntroShown()) {
    cursor->SetHeld(true);
  } else if (cursor->Held() && BoardTakesMoves()) {
    cursor->SetHeld(false);
  }
}

bool KeyboardPlay::IntroShown() const {
  const HudView* hud = _hud.Get();
  const Engine::Text* stage = hud != nullptr ? hud->textIntroStage.Get() : nullptr;
  return stage != nullptr && stage->Owner().ActiveInHierarchy();
}

bool KeyboardPlay::BoardTakesMoves() const {
  const MainGameController* controller = _controller.Get();
  const MainGameData* match = controller != nullptr ? controller->Match() : nullptr;
  // Busy and LockTouch are both asked because the controller refuses a touch on either one. The
  // hit test in DialogHasKeys comes last and runs only when the cheaper tests pass.
  return match != nullptr && match->GetGameState() == GameState::Playing && !controller->Busy() &&
         !controller->LockTouch() && !DialogHasKeys();
}

const ChangeTileColorUI* KeyboardPlay::OpenPicker() const {
  const HudView* hud = _hud.Get();
  const ChangeTileColorUI* picker = hud != nullptr ? hud->changeTileColorUI.Get() : nullptr;
  return picker != nullptr && picker->Owner().ActiveInHierarchy() ? picker : nullptr;
}

bool KeyboardPlay::DialogHasKeys() const {
  // The hit test below looks at a single point, so a picker that leaves the middle of the board
  // free would be missed without this.
  if (OpenPicker() != nullptr) return true;
  // Anything of the interface over the middle of the board (a dialog's cover) takes the keys.
  const MainGameController* controller = _controller.Get();
  const Engine::Camera* camera = Owner().OwnerScene().Manager().MainCamera();
  const auto low = controller != nullptr ? controller->CellCenter(0, 0) : std::nullopt;
  const auto high = controller != nullptr ? controller->CellCenter(MainGameData::kBoardWidth - 1, MainGameData::kBoardHeight - 1)
                                          : std::nullopt;
  // With no point to test, the answer is that the board does not have the keys, so no tap is sent
  // blindly and a held cursor stays held.
  if (!low || !high || camera == nullptr) return true;
  // The middle is the average of two opposite corner cells: centres at x -1.5 and 2.5 give 0.5.
  const Engine::Vector2 middle = camera->WorldToScreen(Engine::Vector3((low->x + high->x) * 0.5f, (low->y + high->y) * 0.5f, 0.0f));
  return _ui.HitTest(middle) != nullptr;
}

void KeyboardPlay::HandleKey(const Engine::KeyPress& press) {
  const std::int32_t key = press.key;
  if (key == Engine::Key::Escape) {
    Escape();
    return;
  }
  if (key >= Engine::Key::Digit1 && key <= Engine::Key::Digit4) {
    Press(PowerupButton(key - Engine::Key::Digit1));
    return;
  }
  if (key == Engine::Key::H) {
    const HudView* hud = _hud.Get();
    Press(hud != nullptr ? hud->buttonHint.Get() : nullptr);
    return;
  }
  Engine::FocusRing* focus = _focus.Get();
  if (DialogHasKeys()) {
    if (focus != nullptr) focus->HandleKey(press);
    return;
  }
  // Tab leaves the board for the screen's own buttons (the menu, the hint, a gift that flew in),
  // Enter then presses the one in focus, and the arrows come back to the board.
  if (focus != nullptr && (key == Engine::Key::Tab || (focus->Shown() && Engine::Key::IsTap(key)))) {
    focus->HandleKey(press);
    BoardCursor* cursor = _cursor.Get();
    if (cursor != nullptr && focus->Shown()) cursor->Hide();
    return;
  }
  if (focus != nullptr) focus->Hide();
  BoardKey(press);
}

void KeyboardPlay::BoardKey(const Engine::KeyPress& press) {
  BoardCursor* cursor = _cursor.Get();
  const MainGameController* controller = _controller.Get();
  const std::int32_t key = press.key;
  if (cursor == nullptr || controller == nullptr || (!Engine::Key::IsArrow(key) && !Engine::Key::IsTap(key))) return;
  if (!cursor->Shown()) {
    cursor->Show();
    return;
  }
  if (Engine::Key::IsArrow(key)) {
    // Rows count from the bottom of the board.
    cursor->Move(key == Engine::Key::Right ? 1 : key == Engine::Key::Left ? -1 : 0,
                 key == Engine::Key::Up ? 1 : key == Engine::Key::Down ? -1 : 0);
    return;
  }
  const auto centre = controller->CellCenter(cursor->Cell().col, cursor->Cell().row);
  const Engine::Camera* camera = Owner().OwnerScene().Manager().MainCamera();
  if (!centre || camera == nullptr) return;
  // No rule is checked here: the tap enters through the input, and the controller decides what it
  // does.
  _input.InjectKeyTap(camera->WorldToScreen(Engine::Vector3(centre->x, centre->y, 0.0f)));
}

void KeyboardPlay::Escape() {
  const MainGameController* controller = _controller.Get();
  const HudView* hud = _hud.Get();
  if (controller == nullptr || hud == nullptr) return;
  // Pressing the armed powerup's button again disarms it (in a tutorial it stays armed).
  if (const PowerupType armed = controller->SelectingPowerup(); armed != PowerupType::None) {
    const PowerupCellUI* cell = hud->GetPowerupCellUI(armed);
    if (Press(cell != nullptr ? cell->GetButton() : nullptr)) return;
  }
  if (DialogHasKeys()) {
    if (Engine::FocusRing* focus = _focus.Get()) focus->Cancel();
    return;
  }
  Press(hud->buttonMenu.Get());
}

bool KeyboardPlay::Press(const Engine::Button* button) {
  Engine::FocusRing* focus = _focus.Get();
  // False covers a missing button, a missing ring and a press the ring refused; only Escape uses
  // the result.
  return button != nullptr && focus != nullptr && focus->Press(*button);
}

Engine::Button* KeyboardPlay::PowerupButton(int index) const {
  const HudView* hud = _hud.Get();
  const PowerupCellUI* cell = hud != nullptr ? hud->GetPowerupCellUI(kPowerupKeys[index]) : nullptr;
  return cell != nullptr ? cell->GetButton() : nullptr;
}

}  // namespace Tundrel
