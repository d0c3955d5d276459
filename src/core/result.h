#pragma once

namespace GameCore {

// The outcome of one Process call: false when any request of the call was refused.
struct Result {
  bool isValid = true;
};

}  // namespace GameCore
