#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/base/lifetime.h"
#include "engine/scene/affine.h"
#include "engine/scene/vector3.h"

namespace Engine {

class GameObject;
class RectTransform;
class Scene;
struct ObjectTemplate;

// A checked reference to a scene object or one of its components across frames: Get() returns
// nullptr once the object is gone. Dereferencing a dead handle with -> throws std::logic_error.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(T* target, LifeHandle life) : _target(target), _life(std::move(life)) {}
  // A handle to a derived component is a handle to its base, as a pointer is.
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Handle(const Handle<U>& other) : _target(other.Get()), _life(other.Life()) {}

  T* Get() const { return _life.Alive() ? _target : nullptr; }
  bool Alive() const { return Get() != nullptr; }
  explicit operator bool() const { return Alive(); }
  T* operator->() const {
    T* target = Get();
    if (target == nullptr) throw std::logic_error("Object is already destroyed!");
    return target;
  }
  const LifeHandle& Life() const { return _life; }

 private:
  T* _target = nullptr;
  LifeHandle _life;
};

using ObjectHandle = Handle<GameObject>;

// A behaviour attached to one scene object, owned by it and destroyed with it. Awake runs once
// right after it is attached; OnEnable and OnDisable run each time the object's active-in-hierarchy
// state turns on or off later. A component that needs a per-frame step adds a FrameLoop callback
// and removes it in its destructor, so the step ends with it.
class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  GameObject& Owner() const { return *_owner; }
  // The owner's lifetime: tweens and routines about this component target it.
  LifeHandle Life() const;
  // A disabled component is skipped by drawing and by pointer events; its object stays as it is.
  bool Enabled() const { return _enabled; }
  void SetEnabled(bool enabled) { _enabled = enabled; }
  // Enabled and on an object that is active in the hierarchy.
  bool IsActiveAndEnabled() const;

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}

 private:
  friend class GameObject;
  GameObject* _owner = nullptr;
  bool _enabled = true;
};

// One object of a scene: a name, an active flag, a transform (local position, scale and z rotation
// relative to the parent) and components. The parent owns its children; the scene owns the root.
// Destroy() takes effect at the end of the frame; everyone who refers to an object across frames
// holds an ObjectHandle, which reads nullptr afterwards. Misuse (reparenting an object under its
// own child, destroying a scene root) throws std::logic_error.
class GameObject {
 public:
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  const std::string& Name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }

  // --- activation ---
  bool ActiveSelf() const { return _activeSelf; }
  // Active itself and every parent active; false once a destroy is pending.
  bool ActiveInHierarchy() const { return _activeInHierarchy && !_destroyPending; }
  void SetActive(bool active);

  // --- hierarchy ---
  GameObject* Parent() const { return _parent; }
  Scene& OwnerScene() const { return *_scene; }
  std::size_t ChildCount() const { return _children.size(); }
  GameObject& Child(std::size_t index) const { return *_children.at(index); }
  const std::vector<std::unique_ptr<GameObject>>& Children() const { return _children; }
  // A new child at the end of the list. Under an interface object (one with a RectTransform) the
  // child gets a RectTransform too, centred on its parent, so interface trees stay interface trees.
  GameObject& AddChild(std::string name);
  // Builds a new child from the template's factory.
  GameObject& Instantiate(const ObjectTemplate& objectTemplate);
  // Moves this object under another parent (in the same or another scene), keeping its world
  // position when asked to.
  void SetParent(GameObject& parent, bool keepWorldPosition = true);
  std::size_t SiblingIndex() const;
  void SetSiblingIndex(std::size_t index);
  void SetAsLastSibling();
  // The first direct child with this name, or nullptr.
  GameObject* FindChild(std::string_view name) const;
  // This object or the first descendant (depth first, in child order) with this name, or nullptr.
  GameObject* FindInHierarchy(std::string_view name);
  bool IsDescendantOf(const GameObject& ancestor) const;

  // --- transform ---
  Vector3 LocalPosition() const;
  void SetLocalPosition(Vector3 position);
  Vector3 LocalScale() const { return _localScale; }
  void SetLocalScale(Vector3 scale) { _localScale = scale; }
  void SetLocalScale(float uniform) { _localScale = Vector3::Uniform(uniform); }
  // Counter-clockwise rotation about the view axis, degrees.
  float LocalRotation() const { return _localRotation; }
  void SetLocalRotation(float degrees) { _localRotation = degrees; }
  // World position (the local origin carried through every parent).
  Vector3 Position() const;
  void SetPosition(Vector3 world);
  float Rotation() const;
  void SetRotation(float worldDegrees);
  // The world scale as far as it can be told apart from rotation (lengths of the mapped axes).
  Vector2 LossyScale() const;
  Affine LocalMatrix() const;
  Affine WorldMatrix() const;
  Vector3 LocalToWorld(Vector3 local) const { return WorldMatrix().Apply(local); }
  Vector3 WorldToLocal(Vector3 world) const { return WorldMatrix().Inverse().Apply(world); }

  // --- components ---
  template <class T, class... Args>
  T& AddComponent(Args&&... args);
  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInParent() const;  // this object first, then each parent
  template <class T>
  T* GetComponentInChildren() const;  // this object first, then descendants depth first
  const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }
  // The interface rectangle, when this is an interface object.
  RectTransform* Rect() const { return _rect; }

  // --- lifetime ---
  // Deactivates the object at once and frees it (with its children and components) at the end of
  // the frame. Destroying twice is harmless.
  void Destroy();
  bool DestroyPending() const { return _destroyPending; }
  LifeHandle Life() const { return _life ? _life->Handle() : LifeHandle(); }
  ObjectHandle Handle() const { return ObjectHandle(const_cast<GameObject*>(this), Life()); }
  template <class T>
  static Engine::Handle<T> HandleOf(T& component) {
    return Engine::Handle<T>(&component, component.Life());
  }

 private:
  friend class Scene;
  friend class RectTransform;
  GameObject(std::string name, Scene& scene, GameObject* parent);

  Component& Attach(std::unique_ptr<Component> component);
  void RefreshActive(bool parentActive);
  void SetSceneRecursive(Scene& scene);
  Vector3 RawLocalPosition() const { return _localPosition; }

  std::string _name;
  Scene* _scene;
  GameObject* _parent;
  std::vector<std::unique_ptr<GameObject>> _children;
  std::vector<std::unique_ptr<Component>> _components;
  RectTransform* _rect = nullptr;
  Vector3 _localPosition;
  Vector3 _localScale = Vector3::One();
  float _localRotation = 0.0f;
  bool _activeSelf = true;
  bool _activeInHierarchy = true;
  bool _destroyPending = false;
  // Ended first in the destructor: handles read dead while children and components are torn down.
  std::optional<Lifetime> _life{std::in_place};
};

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component");
  return static_cast<T&>(Attach(std::make_unique<T>(std::forward<Args>(args)...)));
}

template <class T>
T* GameObject::GetComponent() const {
  for (const auto& component : _components) {
    if (auto* typed = dynamic_cast<T*>(component.get())) return typed;
  }
  return nullptr;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const GameObject* object = this; object != nullptr; object = object->_parent) {
    if (T* found = object->GetComponent<T>()) return found;
  }
  return nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren() const {
  if (T* found = GetComponent<T>()) return found;
  for (const auto& child : _children) {
    if (T* found = child->GetComponentInChildren<T>()) return found;
  }
  return nullptr;
}

inline LifeHandle Component::Life() const { return _owner->Life(); }

}  // namespace Engine
