#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace Tundrel::MenuConfigFields {

// Reading the menus' configuration files: each failure names the file (`where`) and the field.

const nlohmann::json& Field(const nlohmann::json& object, const std::string& field, const std::string& where);
std::int64_t Whole(const nlohmann::json& object, const std::string& field, const std::string& where,
                   std::int64_t min, std::int64_t max);
std::string Word(const nlohmann::json& object, const std::string& field, const std::string& where);

}  // namespace Tundrel::MenuConfigFields
