#pragma once

#include <string>
#include <typeindex>
#include <unordered_map>

#include "core/type_name.h"
#include "engine/base/log.h"

namespace GameCore {

// Hands out dense indices 0, 1, 2, ... to the types registered under the base type Base, in
// order of registration. Registering a type twice is not an error: it logs a warning and
// returns the index the type already has.
template <typename Base>
class TypeManager {
 public:
  static int RegisterType(const std::type_info& type) {
    auto& typeToIndex = TypeToIndex();
    if (const auto found = typeToIndex.find(std::type_index(type)); found != typeToIndex.end()) {
      Engine::Log::Warning("Type " + SimpleTypeName(type) + " is already registered");
      return found->second;
    }
    const int index = static_cast<int>(typeToIndex.size());
    typeToIndex.emplace(std::type_index(type), index);
    return index;
  }

 private:
  static std::unordered_map<std::type_index, int>& TypeToIndex() {
    static std::unordered_map<std::type_index, int> typeToIndex;
    return typeToIndex;
  }
};

}  // namespace GameCore
