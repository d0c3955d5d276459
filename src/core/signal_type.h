#pragma once

#include <concepts>
#include <typeinfo>

#include "core/type_manager.h"

namespace GameCore {

// The marker every signal record derives from. Signals are small value records, copied by value.
struct ISignal {};

template <typename T>
concept SignalRecord = std::derived_from<T, ISignal> && std::copyable<T> &&
                       std::default_initializable<T>;

// The per-signal-type slot holding the index of the type's bus, -1 until the type is first used.
template <SignalRecord T>
class SignalType {
 public:
  static int Index() { return _index; }
  static int SyncIndex() {
    if (_index == -1) _index = TypeManager<ISignal>::RegisterType(typeid(T));
    return _index;
  }

 private:
  inline static int _index = -1;
};

}  // namespace GameCore
