/*
 * Looks up the match through the hub, and the profile and configuration through their locators,
 * afresh on each call.
 */
#include "rules/rules_context.h"

#include <stdexcept>

#include "core/locator.h"

namespace Tundrel {

MainGameData& MatchData(GameCore::IDataSource& dataSource) {
  // Casting to a reference throws std::bad_cast if the hub holds another data class, so callers
  // need no null check.
  return dynamic_cast<MainGameData&>(dataSource.Data());
}

UserData& Profile() {
  const auto& user = GameCore::Locator<UserData>::Instance();
  if (user == nullptr) {
    throw std::logic_error("No player profile: put UserData::LoadOrCreate() into Locator<UserData> first");
  }
  return *user;
}

const LevelConfig& Config() {
  const auto& config = GameCore::Locator<LevelConfig>::Instance();
  if (config == nullptr) {
    throw std::logic_error("No level configuration: put LevelConfig::Load(...) into Locator<LevelConfig> first");
  }
  return *config;
}

}  // namespace Tundrel
