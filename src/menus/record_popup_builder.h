#pragma once

#include "widgets/ui_kit.h"

namespace Engine {
class SceneManager;
}

namespace Tundrel {

class RecordPopupUI;

// Builds the records popup, inactive, as the last child of `parent`: five rows (as many as the
// profile keeps), each with its level badge, score, a free continue button ("record{i}Continue")
// and a paid restart button ("record{i}Price"), and a close button ("buttonCloseRecords").
RecordPopupUI& BuildRecordPopup(const UiKit& kit, Engine::GameObject& parent, Engine::SceneManager& scenes);

}  // namespace Tundrel
