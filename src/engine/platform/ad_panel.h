#pragma once

#include <functional>

#include "engine/anim/frame_loop.h"
#include "engine/scene/game_object.h"

namespace Engine {

class Image;
class SceneManager;
class SpriteLibrary;
class Text;

// The desktop's stand-in for an advert: a full-screen panel in the persistent scene, drawn above
// everything and swallowing every touch, with a countdown bar and a close button
// ("buttonCloseAd"). A rewarded panel counts as watched once its countdown has run out and then
// waits for the player to close it; closing it earlier counts as skipped. An interstitial closes
// itself when its countdown runs out. `onClosed(watched)` runs exactly once, when the panel
// closes; the panel's object is destroyed at the end of that frame.
class AdPanel : public Component {
 public:
  enum class Kind { Rewarded, Interstitial };
  using Closed = std::function<void(bool watched)>;

  static constexpr int kSortingOrder = 30000;
  static constexpr const char* kObjectName = "AdPanel";

  static AdPanel& Open(SceneManager& scenes, SpriteLibrary& sprites, Kind kind, float seconds, Closed onClosed);

  AdPanel(FrameLoop& loop, Kind kind, float seconds, Closed onClosed);
  ~AdPanel() override;

  Kind GetKind() const { return _kind; }
  bool Watched() const { return _remaining <= 0.0f; }
  float Remaining() const { return _remaining; }
  // Runs the countdown out at once.
  void Finish();
  // The close button: ends the panel, watched or not.
  void Close();

 protected:
  void Awake() override;

 private:
  void Tick();
  void Refresh();

  FrameLoop& _loop;
  Kind _kind;
  float _seconds;
  float _remaining;
  Closed _onClosed;
  CallbackId _tick = 0;
  bool _closed = false;
  Handle<Text> _status;
  Handle<Image> _bar;
};

}  // namespace Engine
