/*
 * Holds one object tree and frees destroyed objects in a batch. GameObject::Destroy queues a
 * handle here, and FlushDestroys later kills the tweens of each queued subtree, unlinks it from
 * its parent and deletes it.
 */
#include "engine/scene/scene.h"

#include <algorithm>

#include "engine/anim/frame_loop.h"
#include "engine/scene/scene_manager.h"

namespace Engine {

namespace {

void KillTweensOf(TweenManager& tweens, const GameObject& object) {
  // Each object has its own lifetime, so killing a parent's tweens doesn't reach its children.
  tweens.KillByTarget(object.Life());
  for (const auto& child : object.Children()) KillTweensOf(tweens, *child);
}

}  // namespace

Scene::Scene(std::string name, SceneManager& manager)
    : _name(std::move(name)), _manager(manager), _root(new GameObject("", *this, nullptr)) {}

Scene::~Scene() = default;

GameObject* Scene::Find(std::string_view name) const {
  for (const auto& child : _root->Children()) {
    if (GameObject* found = child->FindInHierarchy(name)) return found;
  }
  return nullptr;
}

// Stores a handle, not a pointer, so an entry freed earlier together with its parent reads as
// null.
void Scene::QueueDestroy(GameObject& object) { _pendingDestroys.push_back(object.Handle()); }

void Scene::FlushDestroys() {
  TweenManager& tweens = _manager.Loop().Tweens();
  // Destructors may destroy more objects; keep going until nothing is pending. Index-based because
  // the list can grow while we walk it.
  for (std::size_t i = 0; i < _pendingDestroys.size(); ++i) {
    GameObject* object = _pendingDestroys[i].Get();
    if (object == nullptr || object->Parent() == nullptr) continue;  // freed with a destroyed parent
    KillTweensOf(tweens, *object);
    // The parent is looked up now, so an object moved after it was queued, even to another scene,
    // is removed from the right list.
    auto& siblings = object->_parent->_children;
    auto it = std::find_if(siblings.begin(), siblings.end(), [object](const auto& c) { return c.get() == object; });
    std::unique_ptr<GameObject> owned = std::move(*it);
    // Unlinked before it is freed, so destructors see a sibling list without the dying object.
    siblings.erase(it);
    owned.reset();
  }
  _pendingDestroys.clear();
}

void Scene::KillAllTweens() { KillTweensOf(_manager.Loop().Tweens(), *_root); }

}  // namespace Engine
