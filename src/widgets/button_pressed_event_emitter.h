#pragma once

#include <string>

#include "engine/scene/game_object.h"

namespace Tundrel {

// Announces each click of the Button on its own object as a ButtonPressedSignal carrying
// _buttonName (the audio listener answers with a click). Added to an object without a Button it
// throws std::logic_error naming the object.
class ButtonPressedEventEmitter : public Engine::Component {
 public:
  explicit ButtonPressedEventEmitter(std::string buttonName) : _buttonName(std::move(buttonName)) {}

  const std::string& ButtonName() const { return _buttonName; }

 protected:
  void Awake() override;

 private:
  std::string _buttonName;
};

// Gives a button the game's press feedback and click signal (named after its object).
void AddPressFeedback(Engine::GameObject& buttonObject);

}  // namespace Tundrel
