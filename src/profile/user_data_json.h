#pragma once

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "profile/user_data.h"

namespace Tundrel {

// The stored form of the profile: one compact JSON object with a member per field, in field
// order; records as objects; powerup maps keyed by the powerup names.
std::string UserDataToJson(const UserData& user);

// Overwrites the fields of `user` with the members of a stored profile object. Missing members,
// map entries and unknown names leave the defaults; records are appended. A member of the wrong
// kind keeps its default (a record that is not an object is left out); each such member is
// described in the returned list, which is empty when everything was read.
std::vector<std::string> ApplyUserDataJson(const nlohmann::json& stored, UserData& user);

}  // namespace Tundrel
