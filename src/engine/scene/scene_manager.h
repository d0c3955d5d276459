#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/scene.h"

namespace Engine {

class Camera;
class Canvas;
class FrameLoop;

using SceneFactory = std::function<void(Scene&)>;

// The scenes of the game: factories registered by name, the one scene loaded now, and a persistent
// scene for objects that survive scene changes. It also knows the screen's size in pixels, which
// cameras and interface canvases fit themselves to. Loading by name is deferred to the end of the
// frame (after deferred destroys), so a button of the old scene can load the next one safely; the
// old scene's tweens are killed before its objects are freed. An unknown name is refused with an
// error in the log and the current scene stays.
class SceneManager {
 public:
  // Registers its end-of-frame step (destroys, then a pending load) with the loop.
  explicit SceneManager(FrameLoop& loop);
  SceneManager(const SceneManager&) = delete;
  SceneManager& operator=(const SceneManager&) = delete;
  ~SceneManager();

  FrameLoop& Loop() const { return _loop; }

  void Register(std::string name, SceneFactory factory);
  bool HasScene(std::string_view name) const;
  // Loads the scene at the end of this frame; false (with an error logged) for an unknown name.
  bool LoadScene(std::string_view name);
  // Loads the scene now: for start-up and tests, never from inside an object of the current scene.
  bool LoadSceneNow(std::string_view name);
  // The scene loaded now; before the first load, an empty scene named "".
  Scene& Current() { return *_current; }
  const std::string& CurrentName() const { return _current->Name(); }
  // Holds the objects that survive scene changes.
  Scene& Persistent() { return *_persistent; }
  // Moves a scene-level object (with its children) into the persistent scene.
  void KeepAcrossScenes(GameObject& object);
  // Called after each scene load, with the new scene.
  void SetOnSceneLoaded(std::function<void(Scene&)> callback) { _onSceneLoaded = std::move(callback); }
  // The first object with this name in the current scene, then in the persistent one.
  GameObject* Find(std::string_view name) const;

  // The render output size in pixels (high-DPI aware); cameras and canvases follow it.
  void SetScreenSize(int width, int height);
  int ScreenWidth() const { return _screenWidth; }
  int ScreenHeight() const { return _screenHeight; }
  // The camera that draws the world: the first registered camera that is active, else the first.
  Camera* MainCamera() const;

  // Grows whenever a scene is loaded or objects are freed, after drawing: the window build draws one
  // more frame when it changed.
  std::uint64_t StructureVersion() const { return _structureVersion; }

  // Frees pending destroys in both scenes, then carries out a pending load. Runs at the end of
  // every frame from the loop; callable directly in tests.
  void EndOfFrame();

 private:
  friend class Camera;
  friend class Canvas;
  void AddCamera(Camera& camera);
  void RemoveCamera(Camera& camera);
  void AddCanvas(Canvas& canvas);
  void RemoveCanvas(Canvas& canvas);
  void ViewChanged();
  void Unload(std::unique_ptr<Scene> scene);

  FrameLoop& _loop;
  std::map<std::string, SceneFactory, std::less<>> _factories;
  std::unique_ptr<Scene> _persistent;
  std::unique_ptr<Scene> _current;
  std::optional<std::string> _pendingLoad;
  std::function<void(Scene&)> _onSceneLoaded;
  std::vector<Camera*> _cameras;
  std::vector<Canvas*> _canvases;
  int _screenWidth = 540;
  int _screenHeight = 960;
  std::uint64_t _structureVersion = 0;
  std::uint64_t _endOfFrameCallback = 0;
};

}  // namespace Engine
