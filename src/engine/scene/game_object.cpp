/*
 * Keeps a tree of scene objects, each owning its children and components, and works out activity
 * and world transforms from it. World values are recomputed on request by walking up the parents,
 * while the activity state is cached per object and pushed down by RefreshActive whenever a flag
 * or a parent changes. With a RectTransform under another one, x and y of the local position come
 * from the layout instead of the stored vector. Destroy only deactivates and queues; the scene
 * frees the object later.
 */
#include "engine/scene/game_object.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/scene.h"
#include "engine/ui/rect_transform.h"

namespace Engine {

// Needs an owner, which Attach sets, so a component's constructor must not call it.
bool Component::IsActiveAndEnabled() const { return _enabled && _owner->ActiveInHierarchy(); }

GameObject::GameObject(std::string name, Scene& scene, GameObject* parent)
    : _name(std::move(name)), _scene(&scene), _parent(parent) {
  // A new object takes over its parent's state without any OnEnable call; Attach runs Awake only.
  _activeInHierarchy = parent == nullptr || parent->_activeInHierarchy;
}

// Runs no OnDisable. Destroy() has already sent it through RefreshActive where it applied; objects
// freed along with their scene go without.
GameObject::~GameObject() {
  _life.reset();
  // Children first, then components last-added first, so a component never outlives what was
  // built after it.
  while (!_children.empty()) _children.pop_back();
  _rect = nullptr;  // may go before the components that ask for it
  while (!_components.empty()) _components.pop_back();
}

// Under an inactive parent this only stores the flag, and the hooks run once the parent becomes
// active.
void GameObject::SetActive(bool active) {
  _activeSelf = active;
  RefreshActive(_parent == nullptr || _parent->_activeInHierarchy);
}

void GameObject::RefreshActive(bool parentActive) {
  const bool now = parentActive && _activeSelf && !_destroyPending;
  // Children depend on this state alone, so an unchanged state ends the walk for the whole
  // subtree.
  if (now == _activeInHierarchy) return;
  _activeInHierarchy = now;
  // Hooks may add components or children; walk by index and re-read the sizes.
  for (std::size_t i = 0; i < _components.size(); ++i) {
    Component& component = *_components[i];
    if (!component.Enabled()) continue;
    if (now) {
      component.OnEnable();
    } else {
      component.OnDisable();
    }
  }
  // Passes the member rather than the local value, because a hook above may have switched this
  // object again.
  for (std::size_t i = 0; i < _children.size(); ++i) _children[i]->RefreshActive(_activeInHierarchy);
}

GameObject& GameObject::AddChild(std::string name) {
  _children.push_back(std::unique_ptr<GameObject>(new GameObject(std::move(name), *_scene, this)));
  GameObject& child = *_children.back();
  if (_rect != nullptr) child.AddComponent<RectTransform>();
  return child;
}

GameObject& GameObject::Instantiate(const ObjectTemplate& objectTemplate) {
  // Checked before AddChild, so a template without a factory leaves no empty child behind.
  if (!objectTemplate.build) throw std::logic_error("Template has no factory!");
  GameObject& object = AddChild(objectTemplate.name);
  objectTemplate.build(object);
  return object;
}

bool GameObject::IsDescendantOf(const GameObject& ancestor) const {
  for (const GameObject* object = _parent; object != nullptr; object = object->_parent) {
    if (object == &ancestor) return true;
  }
  return false;
}

void GameObject::SetParent(GameObject& parent, bool keepWorldPosition) {
  if (_parent == nullptr) throw std::logic_error("The scene root can not be moved!");
  if (&parent == this || parent.IsDescendantOf(*this)) throw std::logic_error("Can not move an object under itself!");
  if (&parent == _parent) return;
  // World values must be read while the old parent chain is still in place.
  const Vector3 worldPosition = Position();
  const float worldRotation = Rotation();
  const Vector2 worldScale = LossyScale();

  auto& siblings = _parent->_children;
  auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& child) { return child.get() == this; });
  // Ownership is taken out before the erase, which would otherwise delete this object in the
  // middle of the call.
  std::unique_ptr<GameObject> self = std::move(*it);
  siblings.erase(it);
  _parent = &parent;
  parent._children.push_back(std::move(self));
  if (&parent.OwnerScene() != _scene) SetSceneRecursive(parent.OwnerScene());

  if (keepWorldPosition) {
    const Vector2 parentScale = parent.LossyScale();
    // Divides the parent's scale out: world scale 6 under a parent scale of 2 gives local 3. A
    // parent axis scaled to 0 yields 0 instead of a division by zero.
    SetLocalScale(Vector3(parentScale.x != 0 ? worldScale.x / parentScale.x : 0.0f,
                          parentScale.y != 0 ? worldScale.y / parentScale.y : 0.0f, _localScale.z));
    SetRotation(worldRotation);
    SetPosition(worldPosition);
  }
  RefreshActive(parent._activeInHierarchy);
}

void GameObject::SetSceneRecursive(Scene& scene) {
  _scene = &scene;
  for (auto& child : _children) child->SetSceneRecursive(scene);
}

std::size_t GameObject::SiblingIndex() const {
  if (_parent == nullptr) return 0;
  const auto& siblings = _parent->_children;
  for (std::size_t i = 0; i < siblings.size(); ++i) {
    if (siblings[i].get() == this) return i;
  }
  return 0;
}

void GameObject::SetSiblingIndex(std::size_t index) {
  if (_parent == nullptr) return;
  auto& siblings = _parent->_children;
  const std::size_t from = SiblingIndex();
  // The list holds at least this object, so size() - 1 can't wrap. Since the object is removed
  // before it is inserted, the index is its final place: moving A to 2 in A B C D gives B C A D.
  index = std::min(index, siblings.size() - 1);
  std::unique_ptr<GameObject> self = std::move(siblings[from]);
  siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(from));
  siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
}

void GameObject::SetAsLastSibling() {
  if (_parent != nullptr) SetSiblingIndex(_parent->_children.size() - 1);
}

GameObject* GameObject::FindChild(std::string_view name) const {
  for (const auto& child : _children) {
    if (child->_name == name) return child.get();
  }
  return nullptr;
}

GameObject* GameObject::FindInHierarchy(std::string_view name) {
  if (_name == name) return this;
  for (const auto& child : _children) {
    if (GameObject* found = child->FindInHierarchy(name)) return found;
  }
  return nullptr;
}

Vector3 GameObject::LocalPosition() const {
  if (_rect != nullptr && _rect->ParentRect() != nullptr) {
    const Vector2 p = _rect->LayoutPosition();
    return {p.x, p.y, _localPosition.z};
  }
  return _localPosition;
}

void GameObject::SetLocalPosition(Vector3 position) {
  if (_rect != nullptr && _rect->ParentRect() != nullptr) {
    const Vector2 layout = _rect->LayoutPosition();
    // With layout x 150 and anchored x 50 the reference point is 100, so asking for x 130 stores
    // an anchored x of 30. Only z goes to the plain vector.
    const Vector2 anchored = _rect->AnchoredPosition();
    // layout - anchored is the anchor reference point; the new anchored position is measured from it.
    _rect->SetAnchoredPosition({position.x - (layout.x - anchored.x), position.y - (layout.y - anchored.y)});
    _localPosition.z = position.z;
    return;
  }
  _localPosition = position;
}

Affine GameObject::LocalMatrix() const { return Affine::FromTrs(LocalPosition(), _localRotation, _localScale); }

// Nothing is cached, so the cost grows with the depth of the object.
Affine GameObject::WorldMatrix() const {
  Affine m = LocalMatrix();
  for (const GameObject* object = _parent; object != nullptr; object = object->_parent) {
    m = m.Then(object->LocalMatrix());
  }
  return m;
}

Vector3 GameObject::Position() const {
  const Affine m = WorldMatrix();
  return {m.tx, m.ty, m.tz};
}

void GameObject::SetPosition(Vector3 world) {
  SetLocalPosition(_parent != nullptr ? _parent->WorldToLocal(world) : world);
}

float GameObject::Rotation() const {
  float degrees = 0.0f;
  for (const GameObject* object = this; object != nullptr; object = object->_parent) degrees += object->_localRotation;
  return degrees;
}

// Rotations simply add up along the parents: world 90 under a parent at 30 stores 60. Angles are
// not wrapped.
void GameObject::SetRotation(float worldDegrees) {
  _localRotation = worldDegrees - (_parent != nullptr ? _parent->Rotation() : 0.0f);
}

Vector2 GameObject::LossyScale() const {
  const Affine m = WorldMatrix();
  // A mirrored matrix doesn't tell which axis was flipped, so the sign is reported on x: an
  // unrotated scale of (2, -3) reads as (-2, 3).
  const float sign = m.Determinant() < 0 ? -1.0f : 1.0f;
  return {sign * std::hypot(m.a, m.b), std::hypot(m.c, m.d)};
}

Component& GameObject::Attach(std::unique_ptr<Component> component) {
  auto* rect = dynamic_cast<RectTransform*>(component.get());
  // Thrown before anything is stored, so the object keeps its first rectangle and the rejected
  // component is freed.
  if (rect != nullptr && _rect != nullptr) throw std::logic_error("An object has one RectTransform at most!");
  component->_owner = this;
  Component& attached = *component;
  _components.push_back(std::move(component));
  if (rect != nullptr) {
    _rect = rect;
    // The plain local position becomes the offset from the anchors (zero for a new object, which
    // then sits centred on its anchor point).
    rect->SetAnchoredPosition(_localPosition.XY());
  }
  // Runs last, so Awake can already use Owner(), Rect() and GetComponent, and may attach further
  // components.
  attached.Awake();
  return attached;
}

void GameObject::Destroy() {
  if (_parent == nullptr) throw std::logic_error("The scene root can not be destroyed!");
  if (_destroyPending) return;
  // Set before the hooks run, so an OnDisable that calls Destroy again returns early and the
  // object is queued once.
  _destroyPending = true;
  RefreshActive(false);
  _scene->QueueDestroy(*this);
}

}  // namespace Engine
