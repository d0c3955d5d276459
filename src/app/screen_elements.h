#pragma once

#include <nlohmann/json.hpp>

namespace Engine {
class Camera;
class GameObject;
}  // namespace Engine

namespace Tundrel {

// Every interface element a player sees under `root`, in drawing order: the pictures and texts of
// active objects on a canvas whose opacity (their own times their groups') is above zero. Each
// is {"name", "x", "y", "width", "height"} in the camera's pixels with the origin at the top left,
// and "text" for a label. An element turned or scaled keeps the box that holds it whole.
nlohmann::ordered_json ShownElements(const Engine::GameObject& root, const Engine::Camera& camera);

}  // namespace Tundrel
