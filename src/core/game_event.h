#pragma once

namespace GameCore {

// Marks a record that tells the presentation what the rules did. Events are created with
// std::make_shared and handed to the hub's AddEvent, which passes them on at once.
class IGameEvent {
 public:
  virtual ~IGameEvent() = default;
};

}  // namespace GameCore
