/*
 * Runs one replaceable scene beside a persistent one and applies structural changes at the end of
 * the frame. LoadScene only notes a name; EndOfFrame first frees destroyed objects in both scenes,
 * then performs the noted load through LoadSceneNow. It also keeps the lists of cameras and
 * canvases, and refreshes the canvases when the screen size or the set of cameras changes.
 */
#include "engine/scene/scene_manager.h"

#include <algorithm>

#include "engine/anim/frame_loop.h"
#include "engine/base/log.h"
#include "engine/scene/camera.h"
#include "engine/ui/canvas.h"

namespace Engine {

namespace {
// After every other end-of-frame step: deferred destroys and scene loads come last.
constexpr int kEndOfFrameOrder = 1'000'000;
}  // namespace

// Both scenes exist from the start, so lookups work before the first load.
SceneManager::SceneManager(FrameLoop& loop)
    : _loop(loop),
      _persistent(std::make_unique<Scene>("Persistent", *this)),
      _current(std::make_unique<Scene>("", *this)) {
  _endOfFrameCallback = _loop.Add(FramePhase::EndOfFrame, [this] { EndOfFrame(); }, kEndOfFrameOrder);
}

SceneManager::~SceneManager() {
  // Removed first, because the callback captures this.
  _loop.Remove(_endOfFrameCallback);
  Unload(std::move(_current));
  Unload(std::move(_persistent));
}

// Registering a name again replaces its factory.
void SceneManager::Register(std::string name, SceneFactory factory) { _factories[std::move(name)] = std::move(factory); }

bool SceneManager::HasScene(std::string_view name) const { return _factories.find(name) != _factories.end(); }

bool SceneManager::LoadScene(std::string_view name) {
  if (!HasScene(name)) {
    Log::Error("Scene \"" + std::string(name) + "\" is not registered; register it before loading it.");
    return false;
  }
  // A later request in the same frame overwrites this one, so only the last is loaded.
  _pendingLoad = std::string(name);
  return true;
}

bool SceneManager::LoadSceneNow(std::string_view name) {
  auto it = _factories.find(name);
  if (it == _factories.end()) {
    Log::Error("Scene \"" + std::string(name) + "\" is not registered; register it before loading it.");
    return false;
  }
  const SceneFactory factory = it->second;  // a copy: the factory may register more scenes
  // Dropped before the factory runs, so a LoadScene call made by the factory itself is kept for
  // the next end of frame.
  _pendingLoad.reset();
  Unload(std::move(_current));
  // Made current before it is filled, so the factory can already find its objects through the
  // manager.
  _current = std::make_unique<Scene>(std::string(name), *this);
  ++_structureVersion;
  factory(*_current);
  if (_onSceneLoaded) _onSceneLoaded(*_current);
  return true;
}

void SceneManager::Unload(std::unique_ptr<Scene> scene) {
  if (!scene) return;
  // Tweens first, so nothing animates (or calls back into) objects while they are freed.
  scene->KillAllTweens();
  scene.reset();
}

void SceneManager::KeepAcrossScenes(GameObject& object) {
  // An object that is already persistent keeps its present parent.
  if (&object.OwnerScene() == _persistent.get()) return;
  object.SetParent(_persistent->Root(), true);
}

GameObject* SceneManager::Find(std::string_view name) const {
  // On equal names the current scene wins over the persistent one.
  if (GameObject* found = _current->Find(name)) return found;
  return _persistent->Find(name);
}

void SceneManager::SetScreenSize(int width, int height) {
  // A window of 0 by 0 counts as 1 by 1.
  _screenWidth = std::max(1, width);
  _screenHeight = std::max(1, height);
  ViewChanged();
}

Camera* SceneManager::MainCamera() const {
  for (Camera* camera : _cameras) {
    if (camera->IsActiveAndEnabled()) return camera;
  }
  // With no active camera the first registered one stands in; null means there are no cameras at
  // all.
  return _cameras.empty() ? nullptr : _cameras.front();
}

void SceneManager::AddCamera(Camera& camera) {
  _cameras.push_back(&camera);
  ViewChanged();
}

void SceneManager::RemoveCamera(Camera& camera) {
  std::erase(_cameras, &camera);
  ViewChanged();
}

void SceneManager::AddCanvas(Canvas& canvas) {
  _canvases.push_back(&canvas);
  canvas.Refresh();
}

void SceneManager::RemoveCanvas(Canvas& canvas) { std::erase(_canvases, &canvas); }

void SceneManager::ViewChanged() {
  for (Canvas* canvas : _canvases) canvas->Refresh();
}

void SceneManager::EndOfFrame() {
  // Read before the flushes, since they empty the lists. The version rises once here, however many
  // objects are freed.
  const bool hadDestroys = _current->HasPendingDestroys() || _persistent->HasPendingDestroys();
  _current->FlushDestroys();
  _persistent->FlushDestroys();
  if (hadDestroys) ++_structureVersion;
  if (_pendingLoad) {
    // Moved into a local because LoadSceneNow takes a view of the name and resets _pendingLoad
    // while still using it.
    const std::string name = std::move(*_pendingLoad);
    _pendingLoad.reset();
    LoadSceneNow(name);
  }
}

}  // namespace Engine
