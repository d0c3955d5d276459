#pragma once

#include "engine/render/sprite.h"
#include "engine/scene/object_template.h"

namespace Tundrel {

struct TileRendererConfig;

// The looks of the objects the board's animations spawn, as templates for MainGameSharedData.
namespace BoardTemplates {

// A tile view: its picture, and the selection highlight on a child named "Selected", hidden.
Engine::ObjectTemplate TileView(const TileRendererConfig& config);
// A floating score: a white text with a dark outline over a soft shadow, `fontSize` world units.
Engine::ObjectTemplate TextScore(const char* name, float fontSize);
// The rocket: its picture with a flickering flame under it.
Engine::ObjectTemplate Rocket(Engine::SpritePtr rocket, Engine::SpritePtr flame);
// The bomb: its picture throbbing, with a spark flickering at the end of its fuse; once the fuse
// has burnt down (2.5 s) it swells and vanishes, while its object lives on until it is removed.
Engine::ObjectTemplate Bomb(Engine::SpritePtr bomb, Engine::SpritePtr spark);

}  // namespace BoardTemplates

}  // namespace Tundrel
