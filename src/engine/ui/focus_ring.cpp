/*
 * Moves a highlight over the buttons by keyboard and turns keys into taps at a button's centre.
 * Awake hooks two steps into the frame loop: ReadFrame passes keys to HandleKey in the update
 * phase, and Place fits the highlight to the focused button in the late update. The layout is not
 * cached: Rows collects, filters and sorts the buttons anew for each key, so focus is judged
 * against what can be reached at that moment. Only the focused button and the shown flag carry
 * over between frames.
 */
#include "engine/ui/focus_ring.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/anim/frame_loop.h"
#include "engine/input/key_codes.h"
#include "engine/input/ui_events.h"
#include "engine/scene/camera.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace Engine {

namespace {

// Starts inside out, with min at the largest float and max at the lowest, so the first corner
// measured replaces both.
struct Corners {
  Vector3 min{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), 0.0f};
  Vector3 max{std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest(), 0.0f};
};

// The rectangle's extent in world units, whatever scales and turns lie above it.
Corners WorldCorners(const RectTransform& rect) {
  const RectTransform::Rect local = rect.LocalRect();
  Corners corners;
  for (const float fx : {0.0f, 1.0f}) {
    for (const float fy : {0.0f, 1.0f}) {
      // All four corners are measured because a turn or a negative scale above can make a
      // different one the lowest or highest.
      const Vector3 world = rect.Owner().LocalToWorld({local.x + local.width * fx, local.y + local.height * fy, 0.0f});
      corners.min = {std::min(corners.min.x, world.x), std::min(corners.min.y, world.y), 0.0f};
      corners.max = {std::max(corners.max.x, world.x), std::max(corners.max.y, world.y), 0.0f};
    }
  }
  return corners;
}

void CollectButtons(const GameObject& object, std::vector<Button*>& out) {
  // An inactive object ends the descent, so nothing below it is collected.
  if (!object.ActiveInHierarchy()) return;
  for (const auto& component : object.Components()) {
    if (auto* button = dynamic_cast<Button*>(component.get())) out.push_back(button);
  }
  for (const auto& child : object.Children()) CollectButtons(*child, out);
}

}  // namespace

FocusRing::FocusRing(Input& input, UiEvents& ui, SpritePtr frame) : _input(input), _ui(ui), _frame(std::move(frame)) {}

FocusRing::~FocusRing() {
  // The loop's callbacks hold this object's address, so they must go before it does; the loop
  // pointer is null if Awake never ran.
  if (_loop != nullptr) {
    _loop->Remove(_keyStep);
    _loop->Remove(_placeStep);
  }
}

void FocusRing::Awake() {
  Canvas* canvas = Owner().GetComponent<Canvas>();
  if (canvas == nullptr) canvas = &Owner().AddComponent<Canvas>();
  canvas->SetOverrideSorting(true);
  canvas->SetSortingOrder(kSortingOrder);
  GameObject& mark = Owner().AddChild("focusHighlight");
  auto& image = mark.AddComponent<Image>(_frame);
  image.SetType(Image::Type::Sliced);
  // The highlight lies over the focused button and must not catch the touches meant for it, nor
  // get in the way of the hit test in Reaches.
  image.SetCatchesTouches(false);
  mark.SetActive(false);
  _highlight = GameObject::HandleOf(image);
  _loop = &Owner().OwnerScene().Manager().Loop();
  _keyStep = _loop->Add(FramePhase::Update, [this] { ReadFrame(); });
  // After the tweens, so the highlight sits where an animated button is drawn.
  _placeStep = _loop->Add(FramePhase::LateUpdate, [this] { Place(); });
}

void FocusRing::ReadFrame() {
  // Comes before the early return, so a press by hand hides the highlight even when the screen
  // supplies the keys.
  if (_input.HandPressed()) _shown = false;
  if (!_readsKeys || !IsActiveAndEnabled()) return;
  for (const KeyPress& press : _input.Keys()) HandleKey(press);
}

std::vector<Button*> FocusRing::Reachable() const {
  std::vector<Button*> order;
  for (const auto& row : Rows()) order.insert(order.end(), row.begin(), row.end());
  return order;
}

std::vector<std::vector<Button*>> FocusRing::Rows() const {
  std::vector<Button*> buttons;
  SceneManager& scenes = Owner().OwnerScene().Manager();
  const GameObject* scope = _scope.Get();
  if (scope != nullptr) {
    CollectButtons(*scope, buttons);
  } else {
    CollectButtons(scenes.Current().Root(), buttons);
    CollectButtons(scenes.Persistent().Root(), buttons);
  }
  struct Entry {
    Button* button;
    Vector2 centre;
    float halfHeight;
  };
  std::vector<Entry> entries;
  for (Button* button : buttons) {
    Vector2 centre;
    // ScreenCentre succeeds only with a main camera and a RectTransform, which is why both are
    // dereferenced below without a check.
    if (!Reaches(*button) || !ScreenCentre(*button, centre)) continue;
    const Corners corners = WorldCorners(*button->Owner().Rect());
    const Camera& camera = *scenes.MainCamera();
    const float height = std::abs(camera.WorldToScreen(corners.max).y - camera.WorldToScreen(corners.min).y);
    entries.push_back({button, centre, height * 0.5f});
  }
  // Rows from the top of the screen (screen y grows downwards): a button whose centre lies within
  // half the height of a row's first button joins that row; each row reads left to right.
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.centre.y < b.centre.y; });
  std::vector<std::vector<Button*>> rows;
  for (std::size_t start = 0; start < entries.size();) {
    // With centres at 100, 130 and 170 and a first half height of 40, 130 joins the row (30 < 40)
    // and 170 starts the next (70). Measuring from the first button keeps a row from creeping
    // downwards, and starting at one past it means no row is ever empty.
    std::size_t end = start + 1;
    while (end < entries.size() && entries[end].centre.y - entries[start].centre.y < entries[start].halfHeight) ++end;
    std::stable_sort(entries.begin() + static_cast<std::ptrdiff_t>(start), entries.begin() + static_cast<std::ptrdiff_t>(end),
                     [](const Entry& a, const Entry& b) { return a.centre.x < b.centre.x; });
    auto& row = rows.emplace_back();
    for (std::size_t i = start; i < end; ++i) row.push_back(entries[i].button);
    start = end;
  }
  return rows;
}

bool FocusRing::ScreenCentre(const Button& button, Vector2& screen) const {
  const Camera* camera = Owner().OwnerScene().Manager().MainCamera();
  const RectTransform* rect = button.Owner().Rect();
  if (camera == nullptr || rect == nullptr) return false;
  const Corners corners = WorldCorners(*rect);
  screen = camera->WorldToScreen({(corners.min.x + corners.max.x) * 0.5f, (corners.min.y + corners.max.y) * 0.5f, 0.0f});
  // Keeps points that are not finite out of the sort and the hit test.
  return std::isfinite(screen.x) && std::isfinite(screen.y);
}

// Expects at least one button in the rows, since wrap divides by their count; HandleKey checks
// this first, and that the focused button is among them.
Button* FocusRing::Step(const std::vector<std::vector<Button*>>& rows, int steps, bool byRow) const {
  std::size_t rowAt = 0;
  std::size_t columnAt = 0;
  std::size_t index = 0;
  std::size_t count = 0;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (std::size_t c = 0; c < rows[r].size(); ++c) {
      if (rows[r][c] == _focused.Get()) {
        rowAt = r;
        columnAt = c;
        index = count;
      }
      ++count;
    }
  }
  const auto wrap = [](std::size_t at, int by, std::size_t size) {
    const long long n = static_cast<long long>(size);
    // The remainder of a negative number is negative, so the size is added before the second
    // remainder: from 0 by -1 among 5 gives (-1 + 5) % 5 = 4.
    return static_cast<std::size_t>(((static_cast<long long>(at) + by) % n + n) % n);
  };
  if (!byRow) {
    std::size_t target = wrap(index, steps, count);
    for (const auto& row : rows) {
      // With rows of 3 and 2 buttons, target 4 skips the first row, becomes 1 and picks the last
      // button.
      if (target < row.size()) return row[target];
      target -= row.size();
    }
  }
  // Up and down: the button of the next or previous row nearest across to the focused one.
  Vector2 from;
  ScreenCentre(*rows[rowAt][columnAt], from);
  // With a single row this wraps back to the same row.
  const auto& row = rows[wrap(rowAt, steps, rows.size())];
  Button* best = row.front();
  float bestAcross = std::numeric_limits<float>::max();
  for (Button* candidate : row) {
    Vector2 centre;
    if (!ScreenCentre(*candidate, centre)) continue;
    // The strict comparison lets the button further left win a tie.
    if (std::abs(centre.x - from.x) < bestAcross) {
      best = candidate;
      bestAcross = std::abs(centre.x - from.x);
    }
  }
  return best;
}

bool FocusRing::HandleKey(const KeyPress& press) {
  const std::int32_t key = press.key;
  const bool moves = key == Key::Tab || Key::IsArrow(key);
  const bool taps = Key::IsTap(key);
  // Escape acts whether or not the highlight shows, unlike the other keys, whose first press only
  // reveals it.
  if (key == Key::Escape) return Cancel();
  if (!moves && !taps) return false;
  const std::vector<std::vector<Button*>> rows = Rows();
  if (rows.empty()) {
    _shown = false;
    return false;
  }
  bool focusReachable = false;
  // Focus may have gone stale since the last key, because its button was freed, disabled or
  // covered; it then restarts at the first button in reading order.
  for (const auto& row : rows) focusReachable = focusReachable || std::find(row.begin(), row.end(), _focused.Get()) != row.end();
  if (!_shown || !focusReachable) {
    // The first key only shows where the focus is (the button it was on, while it can be reached).
    if (!focusReachable) _focused = GameObject::HandleOf(*rows.front().front());
    _shown = true;
    return true;
  }
  if (taps) return Press(*_focused.Get());
  Button* next = nullptr;
  if (key == Key::Tab) next = Step(rows, press.shift ? -1 : 1, false);
  if (key == Key::Right || key == Key::Left) next = Step(rows, key == Key::Right ? 1 : -1, false);
  if (key == Key::Down || key == Key::Up) next = Step(rows, key == Key::Down ? 1 : -1, true);
  _focused = GameObject::HandleOf(*next);
  return true;
}

bool FocusRing::Reaches(const Button& button) const {
  Vector2 centre;
  // The order matters: ScreenCentre fills in the point that the hit test then uses.
  return button.IsInteractableInHierarchy() && ScreenCentre(button, centre) && _ui.HandlerObjectAt(centre) == &button.Owner();
}

bool FocusRing::Press(const Button& button) {
  Vector2 centre;
  if (!Reaches(button) || !ScreenCentre(button, centre)) return false;
  // The tap is aimed at the point Reaches has just tested, and the click listeners are not called
  // directly from here.
  _input.InjectKeyTap(centre);
  return true;
}

bool FocusRing::Cancel() {
  for (Button* button : Reachable()) {
    // If several reachable buttons back out, the first in reading order is taken, and focus moves
    // to it even if the tap then fails.
    if (button->IsCancel()) {
      _focused = GameObject::HandleOf(*button);
      return Press(*button);
    }
  }
  return false;
}

void FocusRing::Place() {
  Image* image = _highlight.Get();
  if (image == nullptr) return;
  const Button* button = _focused.Get();
  // A dialog that opened over the focused button hides the highlight until the next key moves it.
  const bool show = _shown && button != nullptr && Reaches(*button);
  if (image->Owner().ActiveSelf() != show) image->Owner().SetActive(show);
  if (!show) return;
  // The button's world extent, in the highlight canvas's own units around its centre.
  const Corners corners = WorldCorners(*button->Owner().Rect());
  // Going through world units lets the button sit on another canvas with its own scale.
  const Vector3 low = Owner().WorldToLocal(corners.min);
  const Vector3 high = Owner().WorldToLocal(corners.max);
  RectTransform& rect = *image->Owner().Rect();
  rect.SetAnchor({0.5f, 0.5f});
  rect.SetPivot({0.5f, 0.5f});
  rect.SetAnchoredPosition({(low.x + high.x) * 0.5f, (low.y + high.y) * 0.5f});
  // The margin counts on both sides: a button 200 units wide gets a highlight of 200 + 2 × 14 =
  // 228.
  rect.SetSizeDelta({std::abs(high.x - low.x) + 2.0f * kMargin, std::abs(high.y - low.y) + 2.0f * kMargin});
}

}  // namespace Engine
