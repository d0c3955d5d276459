#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/anim/routine.h"
#include "engine/anim/sequence.h"
#include "engine/platform/ads_service.h"
#include "engine/render/sprite.h"
#include "engine/scene/game_object.h"
#include "engine/scene/object_template.h"
#include "menus/spin_config.h"
#include "menus/spin_item_ui.h"

namespace Engine {
class Button;
class CanvasGroup;
class SpriteLibrary;
class Text;
}  // namespace Engine

namespace Tundrel {

// The lucky spin wheel. A spin is paid by a rewarded video watched to the end; its prize is drawn
// (every segment equally likely) and credited and saved before the wheel turns, and the wheel
// then stops with the prize's segment at the pointer while the prize flies to its counter. The
// wheel then rests for the configured time, counted down once a second; the rest is measured from
// the last spin's device time stored in the profile, so it carries on while the popup is closed
// and across restarts. The stored time is read as Engine::StoredTime says: one in the future (the
// device clock set back) counts as now and is not rewritten, so the rest never lasts longer than
// its configured time and setting the clock back and forth again gives no early spin; one that no
// run wrote counts as long ago. Without a video ready the spin button
// shows but cannot be pressed. The popup stops its countdown, its wheel and its video listener
// when it is destroyed; parts that are gone are skipped.
class SpinPopupUI : public Engine::Component {
 public:
  SpinPopupUI(SpinConfig config, Engine::SpriteLibrary& sprites);
  ~SpinPopupUI() override;

  void Show(std::function<void()> onClosed);
  void Close();
  void OnSpinPressed();
  void OnRewardedAdsCompleted(const std::string& network, const std::string& name, double value);

  // The segment drawn by the last spin, or -1 (tests and the dump).
  int LastIndex() const { return _lastIndex; }
  float StepAngle() const { return _stepAngle; }
  bool CountingDown() const { return static_cast<bool>(_countDown); }
  bool Spinning() const { return _spinning; }

  Engine::ObjectHandle _tfSpin;
  Engine::ObjectHandle _tfCoinIcon;
  Engine::ObjectHandle _tfPowerUpIcon;
  Engine::Handle<Engine::Button> _buttonSpin;
  Engine::ObjectHandle _bankRollUI;
  std::vector<Engine::Handle<Engine::Text>> _textPowerups;
  // The segment views are made from this recipe; `_itemTemplate` is one made beside the wheel at
  // the pointer, unrotated and inactive, whose image marks where the flying prize starts.
  Engine::ObjectTemplate _itemUITemplate;
  Engine::Handle<SpinItemUI> _itemTemplate;
  std::vector<Engine::Handle<Engine::Text>> _textCountdowns;
  Engine::Handle<Engine::CanvasGroup> _canvasGroup;

 private:
  void BuildWheel();
  void CheckSpinTime();
  Engine::Routine CountDown(std::int64_t remainTime);
  void Spin();
  void UpdatePowerupItem();
  void StopCountDown();
  void ShowButton();

  Engine::SpriteLibrary& _sprites;
  std::int64_t _waitTimeBeforeNextSpin;
  std::vector<SpinItem> _items;
  std::vector<Engine::Handle<SpinItemUI>> _itemUIs;
  std::function<void()> _onClosed;
  float _stepAngle = 0.0f;
  Engine::Vector3 _baseIconPos;
  Engine::RoutineHandle _countDown;
  Engine::SequencePtr _spinSequence;
  Engine::IAdsService::ListenerId _adsListener = 0;
  bool _wheelBuilt = false;
  bool _spinning = false;
  int _lastIndex = -1;
};

}  // namespace Tundrel
