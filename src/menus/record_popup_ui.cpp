#include "menus/record_popup_ui.h"

#include <any>

#include "core/mem_cache.h"
#include "engine/scene/scene_manager.h"

namespace Tundrel {

void RecordPopupUI::BindRows() {
  if (_rowsBound) return;
  _rowsBound = true;
  const Engine::Handle<RecordPopupUI> self = Engine::GameObject::HandleOf(*this);
  for (const auto& row : _itemUIs) {
    if (RecordItemUI* item = row.Get()) {
      item->OnPlayPressed = [self](const MatchRecordPtr& record) {
        if (RecordPopupUI* popup = self.Get()) popup->OnContinueMatch(record);
      };
    }
  }
}

void RecordPopupUI::Show() {
  BindRows();
  BasePopupUI::Show();
  const auto& profile = GameCore::Locator<UserData>::Instance();
  const std::size_t records = profile ? profile->matchRecords.size() : 0;
  for (std::size_t i = 0; i < _itemUIs.size(); ++i) {
    if (RecordItemUI* item = _itemUIs[i].Get()) {
      item->SetItem(i < records ? profile->matchRecords[i] : nullptr);
      // An empty row is not drawn at all: a blank card reads as something missing.
      item->Owner().SetActive(i < records);
    }
  }
  if (Engine::Text* empty = _textEmpty.Get()) empty->Owner().SetActive(records == 0);
}

void RecordPopupUI::OnContinueMatch(const MatchRecordPtr& record) {
  if (!record) return;
  if (!record->isPlaying) {
    GameCore::MemCache::Set("custom_game", std::any(record), GameCore::MemCache::kInfinity);
  } else {
    GameCore::MemCache::Set("load_game", std::any(true), GameCore::MemCache::kInfinity);
  }
  _scenes.LoadScene("MainGame");
}

}  // namespace Tundrel
