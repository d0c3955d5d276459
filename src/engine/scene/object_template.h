#pragma once

#include <functional>
#include <string>

namespace Engine {

class GameObject;

// A recipe for a scene object: a name and a factory that fills a freshly made object with its
// components and children. Instantiate it with GameObject::Instantiate or Scene::Instantiate; each
// call builds a new, independent object. A template without a factory is a programming error.
struct ObjectTemplate {
  std::string name;
  std::function<void(GameObject&)> build;

  explicit operator bool() const { return static_cast<bool>(build); }
};

}  // namespace Engine
