#pragma once

#include <string>
#include <typeinfo>

namespace GameCore {

// The simple name of a class, without namespaces ("TapOnTileAction"), for log lines.
std::string SimpleTypeName(const std::type_info& type);

}  // namespace GameCore
