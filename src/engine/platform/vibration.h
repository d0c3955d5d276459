#pragma once

namespace Engine::Vibration {

// The device's vibrator, where it has one: in the browser of a phone. Elsewhere there is none,
// Available() is false and a buzz does nothing. A browser may refuse a buzz before the player's
// first gesture; nothing is reported.
bool Available();
void Buzz(int milliseconds);

}  // namespace Engine::Vibration
