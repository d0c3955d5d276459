/*
 * Builds a full-screen advert panel in the persistent scene and runs its countdown. Open lays out
 * the objects, adds the AdPanel component and hands it the status text and the bar. From there
 * Tick lowers the remaining time and Refresh turns it into text and bar fill. The close button and
 * an interstitial's expiry both end in Close, which reports whether the countdown had reached
 * zero.
 */
#include "engine/platform/ad_panel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/tween.h"
#include "engine/base/translation.h"
#include "engine/render/sprite_library.h"
#include "engine/scene/object_tweens.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace Engine {

namespace {

// In seconds. Without it a leftover of 0.00005 s would still show as 1 on the label and leave the
// panel unwatched for another frame.
constexpr float kTolerance = 1e-4f;
constexpr Color kAdShade = Color::Hex(0x140d24, 0.96f);
constexpr Color kAdInk = Color::Hex(0x3b2a3f);
constexpr Color kAdPaper = Color::Hex(0xffffff);

GameObject& Place(GameObject& parent, std::string name, Vector2 anchor, Vector2 position, Vector2 size) {
  GameObject& object = parent.AddChild(std::move(name));
  RectTransform& rect = *object.Rect();
  rect.SetAnchor(anchor);
  rect.SetAnchoredPosition(position);
  rect.SetSizeDelta(size);
  return object;
}

Image& Picture(GameObject& parent, std::string name, SpritePtr sprite, Vector2 anchor, Vector2 position,
               Vector2 size) {
  GameObject& object = Place(parent, std::move(name), anchor, position, size);
  // Read while `sprite` still holds its pointer; the next line moves it away.
  const bool sliced = sprite->border.Any();
  Image& image = object.AddComponent<Image>(std::move(sprite));
  if (sliced) image.SetType(Image::Type::Sliced);
  return image;
}

Text& AdLabel(GameObject& parent, std::string name, std::string text, float size, Vector2 position, Color color) {
  GameObject& object = Place(parent, std::move(name), {0.5f, 0.5f}, position, {820.0f, size * 1.6f});
  Text& label = object.AddComponent<Text>(std::move(text), size);
  label.SetColor(color);
  return label;
}

}  // namespace

AdPanel& AdPanel::Open(SceneManager& scenes, SpriteLibrary& sprites, Kind kind, float seconds, Closed onClosed) {
  GameObject& root = scenes.Persistent().CreateObject(kObjectName);
  root.AddComponent<Canvas>().SetSortingOrder(kSortingOrder);

  // The shade covers any screen shape: it is far larger than the canvas.
  Place(root, "adShade", {0.5f, 0.5f}, {0.0f, 0.0f}, {6000.0f, 6000.0f}).AddComponent<Image>().SetColor(kAdShade);

  Image& card = Picture(root, "adCard", sprites.Get("panel_popup"), {0.5f, 0.5f}, {0.0f, 40.0f}, {900.0f, 1100.0f});
  GameObject& cardObject = card.Owner();
  AdLabel(cardObject, "adTitle", Engine::Tr("Advertisement"), 78.0f, {0.0f, 420.0f}, kAdInk);
  Image& coin = Picture(cardObject, "adPicture", sprites.Get("coin"), {0.5f, 0.5f}, {0.0f, 90.0f}, {360.0f, 360.0f});
  // A slow pulse, so the panel reads as something playing rather than a frozen screen.
  DoScale(coin.Owner(), 1.12f, 0.6f)->SetLoops(kEndlessLoops, LoopType::Yoyo)->SetEase(Ease::InOutQuad);
  Text& status = AdLabel(cardObject, "adStatus", "", 54.0f, {0.0f, -220.0f}, kAdInk);

  Picture(cardObject, "adTrack", sprites.Get("progress_track"), {0.5f, 0.5f}, {0.0f, -360.0f}, {700.0f, 48.0f});
  Image& bar = Picture(cardObject, "adBar", sprites.Get("progress_fill"), {0.5f, 0.5f}, {0.0f, -360.0f},
                       {700.0f, 48.0f});
  // Replaces the type Picture may have set from the sprite's border.
  bar.SetType(Image::Type::Filled);
  bar.SetFillMethod(FillMethod::Horizontal);

  AdPanel& panel = root.AddComponent<AdPanel>(scenes.Loop(), kind, seconds, std::move(onClosed));
  Image& close = Picture(root, "buttonCloseAd", sprites.Get("icon_close"), {1.0f, 1.0f}, {-110.0f, -150.0f},
                         {120.0f, 120.0f});
  close.SetColor(kAdPaper);
  Button& button = close.Owner().AddComponent<Button>();
  button.SetCancel(true);
  const Handle<AdPanel> self = GameObject::HandleOf(panel);
  button.OnClick().Add([self] {
    if (AdPanel* target = self.Get()) target->Close();
  });
  // Set only now because the constructor does not take them; Refresh skips a handle that is empty.
  panel._status = GameObject::HandleOf(status);
  panel._bar = GameObject::HandleOf(bar);
  panel.Refresh();
  return panel;
}

// A negative duration becomes 0, which counts as watched from the start. `_remaining` copies the
// clamped `_seconds`, so `_seconds` must stay declared before it in the class.
AdPanel::AdPanel(FrameLoop& loop, Kind kind, float seconds, Closed onClosed)
    : _loop(loop), _kind(kind), _seconds(std::max(seconds, 0.0f)), _remaining(_seconds),
      _onClosed(std::move(onClosed)) {}

AdPanel::~AdPanel() {
  // The loop's callback holds a bare `this`, so it must not outlive the panel. After Close `_tick`
  // is already 0.
  if (_tick != 0) _loop.Remove(_tick);
}

void AdPanel::Awake() {
  _tick = _loop.Add(FramePhase::Update, [this] { Tick(); });
}

void AdPanel::Tick() {
  if (_closed || _remaining <= 0.0f) return;
  _remaining -= _loop.DeltaTime();
  // Frame steps summed in floats fall a hair short of whole seconds.
  if (_remaining < kTolerance) _remaining = 0.0f;
  Refresh();
  if (_remaining <= 0.0f && _kind == Kind::Interstitial) Close();
}

// Leaves the panel open: Tick does nothing at zero, so a caller that wants it gone calls Close
// next, as DesktopAdsService::Complete does.
void AdPanel::Finish() {
  if (_closed) return;
  _remaining = 0.0f;
  Refresh();
}

void AdPanel::Close() {
  if (_closed) return;
  // Set before the callback runs, so a Close from inside it returns at once.
  _closed = true;
  _loop.Remove(_tick);
  _tick = 0;
  const bool watched = Watched();
  // Comes before the callback so that DesktopAdsService::IsShowing, which looks at DestroyPending,
  // no longer counts this panel there.
  Owner().Destroy();
  // Moved out first: the callback may open the next panel.
  Closed onClosed = std::move(_onClosed);
  if (onClosed) onClosed(watched);
}

void AdPanel::Refresh() {
  // Rounded up, so 0 appears only at the end: 4.2 s left shows 5, 0.3 s shows 1.
  const int seconds = static_cast<int>(std::ceil(_remaining));
  std::string status;
  if (_kind == Kind::Interstitial) {
    status = FormatText(Tr("Back to the game in {0}"), {std::to_string(seconds)});
  } else if (_remaining > 0.0f) {
    status = FormatText(Tr("Reward in {0} s"), {std::to_string(seconds)});
  } else {
    status = Engine::Tr("Reward earned! Close to collect");
  }
  if (Text* text = _status.Get()) text->SetText(std::move(status));
  // With 2 of 5 s left the fill is 1 - 2/5 = 0.6. A duration of 0 gives a full bar instead of a
  // division by zero.
  if (Image* bar = _bar.Get()) bar->SetFillAmount(_seconds > 0.0f ? 1.0f - _remaining / _seconds : 1.0f);
}

}  // namespace Engine
