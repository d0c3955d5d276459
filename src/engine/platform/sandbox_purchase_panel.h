#pragma once

#include <functional>
#include <string>

#include "engine/scene/game_object.h"

namespace Engine {

class SceneManager;
class SpriteLibrary;

// The desktop's stand-in for the store's payment sheet: a panel in the persistent scene, drawn
// above everything and swallowing every touch, that asks the player to approve or decline a
// sandbox purchase ("buttonSandboxApprove", "buttonSandboxDecline"). It shows the coins the player
// will receive and the pack's name as the player reads it (never the catalogue's internal name). `onAnswer(approved)` runs
// exactly once, when either button is pressed or Answer is called; the panel's object is
// destroyed at the end of that frame. No money is involved.
class SandboxPurchasePanel : public Component {
 public:
  using Answered = std::function<void(bool approved)>;

  static constexpr int kSortingOrder = 31000;
  static constexpr const char* kObjectName = "SandboxPurchasePanel";

  static SandboxPurchasePanel& Open(SceneManager& scenes, SpriteLibrary& sprites, const std::string& title,
                                    int coins, const std::string& price, Answered onAnswer);

  explicit SandboxPurchasePanel(Answered onAnswer) : _onAnswer(std::move(onAnswer)) {}

  bool IsAnswered() const { return _answered; }
  void Answer(bool approved);

 private:
  Answered _onAnswer;
  bool _answered = false;
};

}  // namespace Engine
