#pragma once

namespace Tundrel {

// How the match file is written. The game stores it compact (indent -1); a positive indent
// spreads it over lines for reading by hand. Readers accept either.
struct SerializerSettings {
  int indent = -1;
};

}  // namespace Tundrel
