#pragma once

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "profile/user_data.h"

namespace Tundrel {

// The stored form of the profile: one compact JSON object with a member per field, in field
// order; records as objects; powerup maps keyed by the powerup names.
std::string UserDataToJson(const UserData& user);

// Overwrites the fields of `user` with the members of a stored profile object; records are
// appended. Missing members and map entries keep their defaults and unknown names are dropped; a
// member of the wrong kind or out of range keeps its default; a record that is not an object or
// has a negative stage or score is left out. Each of these is described in the returned list,
// which is empty when everything was read.
std::vector<std::string> ApplyUserDataJson(const nlohmann::json& stored, UserData& user);

}  // namespace Tundrel
