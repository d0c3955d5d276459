#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/scene/object_template.h"

namespace Engine {

class Camera;
class Canvas;
class SceneManager;

// One loaded scene: a named tree of objects under an invisible root, made by the scene's factory
// and freed as a whole when another scene replaces it. Objects destroyed during a frame are freed
// by FlushDestroys at the end of it, their tweens killed first. Owned by the SceneManager.
class Scene {
 public:
  Scene(std::string name, SceneManager& manager);
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  ~Scene();

  const std::string& Name() const { return _name; }
  SceneManager& Manager() const { return _manager; }

  // The invisible root; scene-level objects are its children. It cannot be destroyed.
  GameObject& Root() { return *_root; }
  const GameObject& Root() const { return *_root; }
  GameObject& CreateObject(std::string name) { return _root->AddChild(std::move(name)); }
  GameObject& Instantiate(const ObjectTemplate& objectTemplate) { return _root->Instantiate(objectTemplate); }
  // The first object with this name, depth first in child order; nullptr when none.
  GameObject* Find(std::string_view name) const;

  // Frees every object whose destroy is pending (and any destroyed while doing so), after killing
  // the tweens that target them.
  void FlushDestroys();
  bool HasPendingDestroys() const { return !_pendingDestroys.empty(); }
  // Kills the tweens of every object of the scene (done before the scene is freed).
  void KillAllTweens();

 private:
  friend class GameObject;
  void QueueDestroy(GameObject& object);

  std::string _name;
  SceneManager& _manager;
  std::unique_ptr<GameObject> _root;
  std::vector<ObjectHandle> _pendingDestroys;
};

}  // namespace Engine
