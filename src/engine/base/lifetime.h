#pragma once

#include <memory>

namespace Engine {

class LifeHandle;

// Marks the lifetime of the object that holds it: every LifeHandle taken from it reads as dead once
// the object (and so this member) is destroyed. Not copyable, so a copy of an object never shares
// its identity.
class Lifetime {
 public:
  Lifetime() : _token(std::make_shared<char>(0)) {}
  Lifetime(const Lifetime&) = delete;
  Lifetime& operator=(const Lifetime&) = delete;

  LifeHandle Handle() const;

 private:
  std::shared_ptr<char> _token;
};

// A checked reference to a living object's identity: Alive() turns false when the object is gone,
// and Key() identifies the object for lookups ("every tween of this target") without ever being
// dereferenced. An empty handle is never alive and matches nothing.
class LifeHandle {
 public:
  LifeHandle() = default;

  bool Alive() const { return !_token.expired(); }
  const void* Key() const { return _key; }
  bool SameTarget(const LifeHandle& other) const { return _key != nullptr && _key == other._key; }

 private:
  friend class Lifetime;
  LifeHandle(std::weak_ptr<char> token, const void* key) : _token(std::move(token)), _key(key) {}

  std::weak_ptr<char> _token;
  const void* _key = nullptr;
};

inline LifeHandle Lifetime::Handle() const { return LifeHandle(_token, _token.get()); }

}  // namespace Engine
