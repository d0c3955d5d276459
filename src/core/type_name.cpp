/*
 * Turns a std::type_info into a short readable class name: the ABI demangler gives the full name,
 * then the namespace prefix is cut off.
 */
#include "core/type_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace GameCore {

namespace {

// Drops the namespaces of the outermost name while leaving template arguments whole.
std::string StripNamespaces(const std::string& name) {
  int depth = 0;
  std::size_t start = 0;
  for (std::size_t i = 0; i + 1 < name.size(); ++i) {
    const char c = name[i];
    if (c == '<' || c == '(') ++depth;
    if (c == '>' || c == ')') --depth;
    // For "A::B<C::D>" start becomes 3 at the first pair; the second pair lies at depth 1 and is
    // skipped, leaving "B<C::D>".
    if (depth == 0 && c == ':' && name[i + 1] == ':') start = i + 2;
  }
  return name.substr(start);
}

}  // namespace

std::string SimpleTypeName(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  if (status != 0 || demangled == nullptr) return type.name();
  return StripNamespaces(demangled.get());
}

}  // namespace GameCore
