/*
 * Runs the picker from opening to choice. Show and ShowTutorial store the callback, set which
 * buttons can be pressed and hand over to Open, which places the panel and scales it in; the
 * tutorial also waits for that scale-in before the hand appears. A click reaches OnSelected
 * through the listeners hooked once in Awake, which reports the colour and then closes the panel.
 * The stored callback is replaced at each opening, so the listeners never need to be rebuilt.
 */
#include "widgets/change_tile_color_ui.h"

#include "engine/anim/frame_loop.h"
#include "engine/anim/sequence.h"
#include "engine/anim/tween_manager.h"
#include "engine/scene/object_tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace Tundrel {

namespace {

Engine::TweenManager& MainTweens() { return Engine::FrameLoop::Main().Tweens(); }

}  // namespace

ChangeTileColorUI::ChangeTileColorUI(Parts parts)
    : _imgChange(std::move(parts.imgChange)),
      _imgHand(std::move(parts.imgHand)),
      _imgChangeUp(std::move(parts.imgChangeUp)),
      _buttons(std::move(parts.buttons)),
      _rt(std::move(parts.rt)) {}

// The hand's bob is an endless loop with no end of its own, so it is stopped together with the
// picker.
ChangeTileColorUI::~ChangeTileColorUI() { KillHand(); }

void ChangeTileColorUI::Awake() {
  const Engine::Handle<ChangeTileColorUI> self = Engine::GameObject::HandleOf(*this);
  for (std::size_t i = 0; i < _buttons.size(); ++i) {
    Engine::Button* button = _buttons[i].Get();
    if (button == nullptr) continue;
    // The index is the colour, so a button that is gone is skipped without shifting the colours of
    // those after it.
    const int typeId = static_cast<int>(i);
    button->OnClick().Add([self, typeId] {
      if (ChangeTileColorUI* picker = self.Get()) picker->OnSelected(typeId);
    });
  }
}

void ChangeTileColorUI::Show(Engine::Vector3 position, int typeId, bool isUp,
                             std::function<void(int)> onSelected) {
  _onSelected = std::move(onSelected);
  for (std::size_t i = 0; i < _buttons.size(); ++i) {
    // With typeId 2, button 2 is disabled and the others are enabled. Every button is set on each
    // opening, which also undoes the restriction a tutorial left behind.
    if (Engine::Button* button = _buttons[i].Get())
      button->SetInteractable(static_cast<int>(i) != typeId);
  }
  Open(position, isUp);
}

void ChangeTileColorUI::ShowTutorial(Engine::Vector3 position, int allowTypeId, bool isUp,
                                     std::function<void(int)> onSelected) {
  _onSelected = std::move(onSelected);
  for (std::size_t i = 0; i < _buttons.size(); ++i) {
    if (Engine::Button* button = _buttons[i].Get())
      button->SetInteractable(static_cast<int>(i) == allowTypeId);
  }
  Engine::TweenPtr scaleIn = Open(position, isUp);
  // Open returns null when the panel's rect is gone, and then there is no scale-in to wait for.
  if (!scaleIn) return;
  const Engine::Handle<ChangeTileColorUI> self = Engine::GameObject::HandleOf(*this);
  // The hand takes its x from the button's world position, which is only final once the panel has
  // reached full scale.
  scaleIn->OnComplete([self, allowTypeId] {
    if (ChangeTileColorUI* picker = self.Get()) picker->PointHandAt(allowTypeId);
  });
}

void ChangeTileColorUI::Hide() {
  if (Engine::Image* hand = _imgHand.Get()) hand->Owner().SetActive(false);
  Engine::RectTransform* rect = _rt.Get();
  if (rect == nullptr) return;
  // The tween's end holds a handle instead of a reference, so a panel destroyed while shrinking is
  // simply passed over.
  const Engine::ObjectHandle panel = rect->Owner().Handle();
  Engine::DoScale(rect->Owner(), 0.0f, kDuration)->OnComplete([panel] {
    if (Engine::GameObject* object = panel.Get()) object->SetActive(false);
  });
}

void ChangeTileColorUI::OnSelected(int typeId) {
  // The choice is reported before the close starts; without a callback the panel still closes.
  if (_onSelected) _onSelected(typeId);
  Hide();
}

Engine::TweenPtr ChangeTileColorUI::Open(Engine::Vector3 position, bool isUp) {
  Engine::RectTransform* rect = _rt.Get();
  if (rect == nullptr) return nullptr;
  Engine::GameObject& panel = rect->Owner();
  // A hide still shrinking the panel would otherwise close it again when it ends.
  MainTweens().KillByTarget(panel.Life());
  // The pivot is the edge facing the tile, so the panel grows away from it: the top edge when it
  // hangs below, the bottom edge when it stands above.
  rect->SetPivot({0.5f, isUp ? 1.0f : 0.0f});
  // The pointer is placed at its world position through the panel's scale, which a finished close
  // left at zero; it is placed at the open size and the panel shrunk for its scale-in after.
  panel.SetLocalScale(1.0f);
  // Only the height follows the tile, while x stays at world 0. For an edge at y 2 the pivot goes
  // to 1.3 when the panel hangs below and to 2.3 when it stands above.
  panel.SetPosition(
      Engine::Vector3(0.0f, isUp ? position.y - kGapBelow : position.y + kGapAbove, 0.0f));
  Engine::Image* shown = isUp ? _imgChangeUp.Get() : _imgChange.Get();
  if (Engine::Image* hidden = isUp ? _imgChange.Get() : _imgChangeUp.Get())
    hidden->Owner().SetActive(false);
  if (shown != nullptr) {
    Engine::GameObject& pointer = shown->Owner();
    pointer.SetActive(true);
    // The pointer alone follows the tile sideways and keeps its own height and depth. This has to
    // come after the panel is placed, since moving the panel carries the pointer along.
    pointer.SetPosition(Engine::Vector3(position.x, pointer.Position().y, pointer.Position().z));
  }
  panel.SetLocalScale(0.0f);
  panel.SetActive(true);
  return Engine::DoScale(panel, 1.0f, kDuration);
}

void ChangeTileColorUI::PointHandAt(int typeId) {
  Engine::Image* hand = _imgHand.Get();
  if (hand == nullptr) return;
  Engine::GameObject& object = hand->Owner();
  object.SetActive(true);
  // A colour without a button leaves the hand where it was, but it is still shown and still bobs.
  if (typeId >= 0 && static_cast<std::size_t>(typeId) < _buttons.size()) {
    if (Engine::Button* button = _buttons[static_cast<std::size_t>(typeId)].Get()) {
      const Engine::Vector3 at = object.Position();
      object.SetPosition(Engine::Vector3(button->Owner().Position().x, at.y, at.z));
    }
  }
  MainTweens().CompleteByTarget(object.Life());
  // Each loop goes 0.5 down and 0.5 up in half a second each, so it ends where it began and the
  // hand does not drift however long it runs.
  Engine::Sequence::Make()
      ->Append(Engine::DoMoveY(object, -kHandTravel, 0.5f)->SetRelative())
      ->Append(Engine::DoMoveY(object, kHandTravel, 0.5f)->SetRelative())
      ->SetLoops(Engine::kEndlessLoops)
      ->SetTarget(object.Life())
      ->Play();
}

void ChangeTileColorUI::KillHand() {
  if (Engine::Image* hand = _imgHand.Get()) MainTweens().KillByTarget(hand->Owner().Life());
}

}  // namespace Tundrel
