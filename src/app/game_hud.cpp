/*
 * Builds the match screen's controls once on a canvas and afterwards only updates them. The
 * constructor creates the top panel, the powerup buttons, the colour picker and the game-over box,
 * keeping handles to the parts that change. Show copies the match, profile and level data into
 * those parts, while presses travel the other way through the callbacks in Actions. The button
 * callbacks capture this, so the hud must stay at the same address while its buttons can be
 * pressed.
 */
#include "app/game_hud.h"

#include "engine/render/sprite_library.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/number_format.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "profile/user_data.h"
#include "rules/game_state.h"
#include "rules/game_utils.h"
#include "rules/level_config.h"
#include "rules/main_game_data.h"

namespace Tundrel {

namespace {

using Engine::HorizontalAlign;
using Engine::Vector2;

constexpr Vector2 kTop{0.5f, 1.0f};
constexpr Vector2 kBottom{0.5f, 0.0f};
constexpr Vector2 kCentre{0.5f, 0.5f};

// The name also serves as the prefix for the button's Icon, Badge and Lock children, so it has to
// differ between powerups.
const char* ButtonName(PowerupType type) {
  switch (type) {
    case PowerupType::ChangeColor: return "buttonChangeColor";
    case PowerupType::Shuffle: return "buttonShuffle";
    case PowerupType::Rocket: return "buttonRocket";
    case PowerupType::Bomb: return "buttonBomb";
    case PowerupType::None: break;
  }
  return "buttonNone";
}

const char* IconName(PowerupType type) {
  switch (type) {
    case PowerupType::ChangeColor: return "powerup_change_color";
    case PowerupType::Shuffle: return "powerup_shuffle";
    case PowerupType::Rocket: return "powerup_rocket";
    case PowerupType::Bomb: return "powerup_bomb";
    case PowerupType::None: break;
  }
  return "";
}

template <typename T>
Engine::Handle<T> HandleOf(T& component) {
  return Engine::GameObject::HandleOf(component);
}

// Searching with find leaves the map unchanged, and a powerup missing from it counts as no stock
// here and as locked in the bool overload below.
int Lookup(const std::map<PowerupType, int>& map, PowerupType type) {
  const auto found = map.find(type);
  return found == map.end() ? 0 : found->second;
}

bool Lookup(const std::map<PowerupType, bool>& map, PowerupType type) {
  const auto found = map.find(type);
  return found != map.end() && found->second;
}

}  // namespace

// The texts start out as placeholders, so Show has to be called before they mean anything.
GameHud::GameHud(Engine::Scene& scene, const UiKit& kit, const TilePictures& pictures, Actions actions)
    : _kit(kit), _actions(std::move(actions)) {
  Engine::GameObject& canvas = kit.Canvas(scene, "HudCanvas");
  BuildTop(canvas);
  BuildPowerups(canvas);
  BuildColourPicker(canvas, pictures);
  BuildGameOver(canvas);
}

void GameHud::BuildTop(Engine::GameObject& canvas) {
  Engine::Image& panel = _kit.Picture(canvas, "panelTop", "panel_card", {kTop, kTop, {0, -24}, {1032, 400}});
  Engine::GameObject& top = panel.Owner();
  // Testing the callback before the call lets the owner leave any action unset; the other buttons
  // do the same.
  _kit.TextButton(top, "buttonMenu", "blue", "Menu", {{0, 1}, {0, 1}, {28, -28}, {220, 110}},
                  [this] { if (_actions.menu) _actions.menu(); });
  _stage = HandleOf(_kit.Label(top, "textStage", "Stage 1", 60, {{0, 1}, {0, 1}, {280, -36}, {330, 96}},
                               UiKit::kInk, HorizontalAlign::Left));
  _target = HandleOf(_kit.Label(top, "textTarget", "Target 0", 50, {{1, 1}, {1, 1}, {-36, -36}, {420, 96}},
                                UiKit::kInk, HorizontalAlign::Right));
  Engine::Text& score = _kit.Label(top, "textScore", "0", 130, {kCentre, kCentre, {0, -20}, {960, 160}},
                                   Engine::Color::Hex(0xff7a3d));
  score.SetOutline(Engine::Color::Hex(0x3b2a3f, 0.35f), 4.0f);
  _score = HandleOf(score);
  _best = HandleOf(_kit.Label(top, "textBest", "Best 0", 48, {kBottom, kBottom, {0, 26}, {960, 70}},
                              Engine::Color::Hex(0x7a5c85)));
  // This label sits on the canvas, not in the top panel: its offset of -440 puts it below the
  // panel, which starts at -24 and is 400 high, so ends at -424.
  Engine::Text& preview = _kit.Label(canvas, "textPreview", "", 64, {kTop, kTop, {0, -440}, {960, 90}},
                                     UiKit::kPaper);
  preview.SetOutline(Engine::Color::Hex(0x3b2a3f, 0.7f), 5.0f);
  _preview = HandleOf(preview);
}

void GameHud::BuildPowerups(Engine::GameObject& canvas) {
  constexpr float kStep = 250.0f;
  // Starting 1.5 steps left of the middle centres a row of four: -375, -125, 125 and 375. With
  // buttons 220 wide that leaves gaps of 30. A different number of powerups needs a different
  // start.
  float x = -1.5f * kStep;
  for (PowerupType type : kPowerups) {
    const Place place{kBottom, kBottom, {x, 40}, {220, 220}};
    x += kStep;
    // The type is captured by value because the loop variable is gone by the time the button is
    // pressed.
    Engine::Button& button = _kit.TextButton(canvas, ButtonName(type), "blue", "", place,
                                             [this, type] { if (_actions.powerupPressed) _actions.powerupPressed(type); });
    Engine::GameObject& object = button.Owner();
    // The icon, badge and lock lie over the button, so they are told not to catch touches, which
    // leaves the press to the button itself.
    _kit.Picture(object, std::string(ButtonName(type)) + "Icon", IconName(type),
                 {kCentre, kCentre, {0, 12}, {150, 150}})
        .SetCatchesTouches(false);
    Engine::Image& badge = _kit.Picture(object, std::string(ButtonName(type)) + "Badge", "panel_card",
                                        {{1, 1}, kCentre, {-24, -24}, {96, 80}});
    badge.SetCatchesTouches(false);
    Engine::Text& count = _kit.Label(badge.Owner(), "text" + std::string(PowerupTypeName(type)), "0", 46,
                                     {kCentre, kCentre, {0, 2}, {96, 80}});
    Engine::Image& lock = _kit.Picture(object, std::string(ButtonName(type)) + "Lock", "lock",
                                       {kCentre, kCentre, {0, 0}, {120, 120}});
    lock.SetCatchesTouches(false);
    // The face is the Image on the button's own object, the one Show recolours. The dereference
    // relies on the kit's text buttons having that component.
    _powerups.push_back({type, HandleOf(button), HandleOf(*object.GetComponent<Engine::Image>()),
                         HandleOf(count), lock.Owner().Handle()});
  }
}

void GameHud::BuildColourPicker(Engine::GameObject& canvas, const TilePictures& pictures) {
  Engine::Image& panel = _kit.Picture(canvas, "panelColorPicker", "panel_popup",
                                      {kBottom, kBottom, {0, 290}, {1000, 260}});
  Engine::GameObject& picker = panel.Owner();
  _kit.Label(picker, "textPickColor", "Pick a new colour", 44, {kTop, kTop, {0, -18}, {900, 60}});
  // The same count is repeated in OpenColourPicker and indexes _colours, so all three must change
  // together.
  for (int colour = 0; colour < 5; ++colour) {
    // Subtracting 2 centres the five cells, at x offsets of -360, -180, 0, 180 and 360.
    const Place place{kBottom, kBottom, {(static_cast<float>(colour) - 2.0f) * 180.0f, 24}, {150, 150}};
    Engine::GameObject& cell = _kit.Group(picker, "buttonColor" + std::to_string(colour), place);
    Engine::Image& cat = cell.AddComponent<Engine::Image>(pictures.Picture(colour, 0));
    Engine::Button& button = cat.Owner().AddComponent<Engine::Button>();
    // The loop index is both the colour of the cat shown and the value passed to the callback, so
    // a picked button stands for the colour the player sees on it.
    button.OnClick().Add([this, colour] { if (_actions.colourPicked) _actions.colourPicked(colour); });
    _colours[static_cast<std::size_t>(colour)] = HandleOf(button);
  }
  // Starts hidden; the place given above is only provisional, since OpenColourPicker moves the
  // panel next to the tile.
  picker.SetActive(false);
  _picker = picker.Handle();
}

void GameHud::BuildGameOver(Engine::GameObject& canvas) {
  Engine::Image& panel = _kit.Picture(canvas, "panelGameOver", "panel_popup", {kCentre, kCentre, {0, 0}, {860, 620}});
  Engine::GameObject& box = panel.Owner();
  _kit.Label(box, "textGameOver", "Game over", 96, {kTop, kTop, {0, -70}, {800, 130}}, Engine::Color::Hex(0xff5e62));
  _finalScore = HandleOf(_kit.Label(box, "textFinalScore", "Score 0", 64, {kCentre, kCentre, {0, 20}, {800, 100}}));
  _kit.TextButton(box, "buttonNewGame", "green", "New game", {kBottom, kBottom, {0, 60}, {520, 150}},
                  [this] { if (_actions.newGame) _actions.newGame(); });
  // Stays hidden until Show finds the match in a state other than Playing.
  box.SetActive(false);
  _gameOver = box.Handle();
}

// Does nothing when the label no longer exists, so Show need not check each text itself.
void GameHud::SetText(const Engine::Handle<Engine::Text>& text, std::string value) {
  if (Engine::Text* target = text.Get()) target->SetText(std::move(value));
}

// Rewrites all the values on each call instead of tracking changes, so it can be called after any
// change to the match or profile. `armed` is the powerup waiting for its target, drawn in orange.
void GameHud::Show(const MainGameData& data, const UserData& profile, const LevelConfig& config,
                   PowerupType armed) {
  // Stages count from 0 in the data and from 1 on screen; the target lookup below takes the number
  // as stored.
  SetText(_stage, "Stage " + std::to_string(data.stage + 1));
  SetText(_target, "Target " + Engine::FormatN0(config.GetTargetPoint(data.stage)));
  SetText(_score, Engine::FormatN0(data.score));
  SetText(_best, "Best " + Engine::FormatN0(profile.highscore));
  // No group and an empty group both count as 0, which blanks the preview instead of showing a
  // score.
  const int selected = data.selectingTiles ? static_cast<int>(data.selectingTiles->size()) : 0;
  SetText(_preview, selected > 0 ? "+" + Engine::FormatN0(GameUtils::CalculateScore(selected)) : "");

  const bool playing = data.GetGameState() == GameState::Playing;
  for (PowerupButton& entry : _powerups) {
    Engine::Button* button = entry.button.Get();
    Engine::Image* face = entry.face.Get();
    if (button == nullptr || face == nullptr) continue;
    const bool unlocked = Lookup(profile.powerupUnlocked, entry.type);
    const int stock = Lookup(profile.powerupQuantities, entry.type);
    // Grey takes precedence, so a locked or used-up powerup is never orange even when it is the
    // armed one. The word is also part of the sprite names: orange selects "button_orange" and
    // "button_orange_pressed", and both must exist for each colour used here.
    const std::string colour = !unlocked || stock <= 0 ? "grey" : entry.type == armed ? "orange" : "blue";
    face->SetSprite(_kit.Sprites().Get("button_" + colour));
    button->SetPressedSprite(_kit.Sprites().Get("button_" + colour + "_pressed"));
    // The colour does not depend on the game state but this does: outside Playing, a stocked
    // powerup keeps its sprite and yet cannot be pressed.
    button->SetInteractable(playing && unlocked && stock > 0);
    SetText(entry.count, std::to_string(stock));
    if (Engine::GameObject* lock = entry.lock.Get()) lock->SetActive(!unlocked);
  }
  // The box follows the state in both directions, so starting a new match hides it at the next
  // Show without any extra call.
  if (Engine::GameObject* gameOver = _gameOver.Get()) gameOver->SetActive(!playing);
  SetText(_finalScore, "Score " + Engine::FormatN0(data.score));
}

// Opens the picker beside a tile, given the tile's centre and height in world units. The tile's
// present colour is disabled, so only a different one can be picked.
void GameHud::OpenColourPicker(int currentTypeId, Vector2 tileCentre, float tileHeight) {
  for (int colour = 0; colour < 5; ++colour) {
    if (Engine::Button* button = _colours[static_cast<std::size_t>(colour)].Get()) {
      button->SetInteractable(colour != currentTypeId);
    }
  }
  Engine::GameObject* picker = _picker.Get();
  if (picker == nullptr) return;
  if (auto* rect = picker->GetComponent<Engine::RectTransform>()) {
    // A tile above world height 0 gets the panel under it and any other tile gets it on top, so
    // the panel extends towards the middle height and leaves the tile uncovered.
    const bool below = tileCentre.y > 0.0f;
    rect->SetPivot(below ? kTop : kBottom);
    // The panel's pivot edge goes against the tile's edge: a tile 1 high centred at y = 2 puts the
    // panel's top at 1.5, and one at y = -2 puts its bottom at -1.5. Only this height lasts, as
    // the sideways position is reset below.
    const float edge = below ? tileCentre.y - tileHeight * 0.5f : tileCentre.y + tileHeight * 0.5f;
    picker->SetPosition(Engine::Vector3(tileCentre.x, edge, 0.0f));
    // Centred across the screen: the panel is nearly as wide as the reference layout.
    rect->SetAnchoredX(0.0f);
  }
  picker->SetActive(true);
}

void GameHud::CloseColourPicker() {
  if (Engine::GameObject* picker = _picker.Get()) picker->SetActive(false);
}

// The panel's own active flag is the only record of the picker being open, so there is no second
// state to keep in step.
bool GameHud::ColourPickerOpen() const {
  const Engine::GameObject* picker = _picker.Get();
  return picker != nullptr && picker->ActiveSelf();
}

// These strings repeat the object names given in BuildColourPicker and BuildGameOver and must
// change with them. The picker comes first when both are shown.
std::vector<std::string> GameHud::PanelsShown() const {
  std::vector<std::string> shown;
  if (ColourPickerOpen()) shown.push_back("panelColorPicker");
  const Engine::GameObject* gameOver = _gameOver.Get();
  if (gameOver != nullptr && gameOver->ActiveSelf()) shown.push_back("panelGameOver");
  return shown;
}

}  // namespace Tundrel
