#pragma once

#include <cstring>
#include <functional>
#include <span>
#include <stdexcept>
#include <typeinfo>

namespace GameCore {

// A callable bound to an optional target object, as kept in a signal bus's subscriber lists.
// Two subscribers are equal when they have the same target and the same callable, so an object
// unbinds by building a fresh subscriber from itself and the same method. A free function is
// equal to itself; a lambda is keyed by its owner and by the lambda's own type, so two different
// lambdas of one owner are two subscribers, and one built again from the same lambda expression
// (a helper that makes it) is the same one whatever it captured. Building one from a null target,
// method or function throws std::logic_error.
template <typename... Args>
class Subscriber {
 public:
  template <typename C>
  static Subscriber Member(C* target, void (C::*method)(Args...)) {
    return MakeMember<C>(target, method);
  }
  template <typename C>
  static Subscriber Member(C* target, void (C::*method)(Args...) const) {
    return MakeMember<const C>(target, method);
  }

  // A free function; the same function is the same subscriber.
  static Subscriber Function(void (*function)(Args...)) {
    if (function == nullptr) throw std::logic_error("Function can not be null");
    Subscriber subscriber;
    subscriber._invoke = &InvokeFree;
    StoreBytes(subscriber, function);
    return subscriber;
  }

  // A lambda or other callable that cannot be compared by value: keyed by the owner and the
  // callable's type.
  static Subscriber Owned(const void* owner, std::function<void(Args...)> function) {
    if (owner == nullptr) throw std::logic_error("Handler is null!");
    if (!function) throw std::logic_error("Function can not be null");
    Subscriber subscriber;
    subscriber._target = const_cast<void*>(owner);
    subscriber._invoke = &InvokeOwned;
    subscriber._callableType = &function.target_type();
    subscriber._function = std::move(function);
    return subscriber;
  }

  void operator()(Args... args) const { _invoke(*this, args...); }

  const void* Target() const { return _target; }

  friend bool operator==(const Subscriber& a, const Subscriber& b) {
    const bool sameType = a._callableType == b._callableType ||
                          (a._callableType != nullptr && b._callableType != nullptr && *a._callableType == *b._callableType);
    return a._target == b._target && a._invoke == b._invoke && sameType &&
           std::memcmp(a._callable, b._callable, kCallableSize) == 0;
  }

 private:
  // Large enough for a pointer to a member function, which is two words on our compilers.
  static constexpr std::size_t kCallableSize = 2 * sizeof(void*);
  using Invoker = void (*)(const Subscriber&, Args...);

  Subscriber() = default;

  template <typename Target, typename Method>
  static Subscriber MakeMember(Target* target, Method method) {
    if (target == nullptr) throw std::logic_error("Handler is null!");
    if (method == nullptr) throw std::logic_error("Function can not be null");
    Subscriber subscriber;
    subscriber._target = const_cast<void*>(static_cast<const void*>(target));
    subscriber._invoke = &InvokeMember<Target, Method>;
    StoreBytes(subscriber, method);
    return subscriber;
  }

  template <typename Callable>
  static void StoreBytes(Subscriber& subscriber, const Callable& callable) {
    static_assert(sizeof(Callable) <= kCallableSize, "callable does not fit a subscriber");
    std::memcpy(subscriber._callable, &callable, sizeof(Callable));
  }

  template <typename Callable>
  static Callable LoadBytes(const Subscriber& subscriber) {
    Callable callable;
    std::memcpy(&callable, subscriber._callable, sizeof(Callable));
    return callable;
  }

  template <typename Target, typename Method>
  static void InvokeMember(const Subscriber& self, Args... args) {
    const Method method = LoadBytes<Method>(self);
    (static_cast<Target*>(self._target)->*method)(args...);
  }

  static void InvokeFree(const Subscriber& self, Args... args) {
    LoadBytes<void (*)(Args...)>(self)(args...);
  }

  static void InvokeOwned(const Subscriber& self, Args... args) {
    self._function(args...);
  }

  void* _target = nullptr;
  Invoker _invoke = nullptr;
  alignas(void*) unsigned char _callable[kCallableSize] = {};
  // The type of an owned callable (type_info objects are compared, not their addresses).
  const std::type_info* _callableType = nullptr;
  std::function<void(Args...)> _function;
};

// Called once per signal.
template <typename T>
using OneSubscriber = Subscriber<const T&>;

// Called once per delivery with every signal of it: `signals` holds exactly `count` entries and
// is valid only during the call.
template <typename T>
using BatchSubscriber = Subscriber<std::span<const T>, int>;

// Builds the subscriber of a member function: Bind(this, &Screen::OnTouchBegan).
template <typename T, typename C>
OneSubscriber<T> Bind(C* target, void (C::*method)(const T&)) {
  return OneSubscriber<T>::Member(target, method);
}
template <typename T, typename C>
OneSubscriber<T> Bind(C* target, void (C::*method)(const T&) const) {
  return OneSubscriber<T>::Member(target, method);
}
template <typename T, typename C>
BatchSubscriber<T> Bind(C* target, void (C::*method)(std::span<const T>, int)) {
  return BatchSubscriber<T>::Member(target, method);
}
template <typename T, typename C>
BatchSubscriber<T> Bind(C* target, void (C::*method)(std::span<const T>, int) const) {
  return BatchSubscriber<T>::Member(target, method);
}

}  // namespace GameCore
