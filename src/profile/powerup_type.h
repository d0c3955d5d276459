#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace Tundrel {

// The four powerups of the game, and None for "no powerup". The numbers are stored in the match
// and the profile, so they never change.
enum class PowerupType : std::int32_t {
  None = 0,
  ChangeColor = 1,
  Shuffle = 2,
  Rocket = 3,
  Bomb = 4,
};

// The name of a powerup as the stored profile writes it ("ChangeColor", …).
constexpr std::string_view PowerupTypeName(PowerupType type) {
  switch (type) {
    case PowerupType::None: return "None";
    case PowerupType::ChangeColor: return "ChangeColor";
    case PowerupType::Shuffle: return "Shuffle";
    case PowerupType::Rocket: return "Rocket";
    case PowerupType::Bomb: return "Bomb";
  }
  return "";
}

// The powerup a stored name stands for; none for a name the game does not know.
constexpr std::optional<PowerupType> PowerupTypeFromName(std::string_view name) {
  for (PowerupType type : {PowerupType::None, PowerupType::ChangeColor, PowerupType::Shuffle,
                           PowerupType::Rocket, PowerupType::Bomb}) {
    if (PowerupTypeName(type) == name) return type;
  }
  return std::nullopt;
}

}  // namespace Tundrel
