#pragma once

#include "engine/scene/game_object.h"

namespace Engine {
class Image;
}

namespace Tundrel {

// The shared motion of the meta-game's dialogs: Show activates the popup's object, fades its dark
// cover in behind the panel and springs the panel up from nothing; Hide fades the cover out,
// shrinks the panel away and deactivates the object when the shrink ends. The cover and panel are
// wired by the code that builds the popup; a popup built without them shows and hides its object
// without motion. Neither operation cancels tweens still running from an earlier call.
class BasePopupUI : public Engine::Component {
 public:
  static constexpr float kCoverOpacity = 0.7f;
  static constexpr float kDuration = 0.5f;

  virtual void Show();
  virtual void Hide();
  bool IsShown() const { return Owner().ActiveSelf(); }

  Engine::Handle<Engine::Image> _imgCover;
  Engine::ObjectHandle _transformPanel;
};

}  // namespace Tundrel
