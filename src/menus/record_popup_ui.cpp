/*
 * Fills the records popup and passes the player's choice on. Show connects the rows on its first
 * call, writes the profile's records into them and opens the stages tab. A press on a row comes
 * back through its OnPlayPressed to OnContinueMatch, which leaves an entry in the memory cache and
 * loads the game scene.
 */
#include "menus/record_popup_ui.h"

#include <any>

#include "core/mem_cache.h"
#include "engine/base/files.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/image.h"
#include "menus/classic_records_section.h"

namespace Tundrel {

void RecordPopupUI::BindRows() {
  // Binding waits for the first Show because the builder fills `_itemUIs` after creating the
  // component; a row added after that gets no action.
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
  // Without a profile `records` is 0, so `profile` is not read here; records beyond the last row
  // are left out.
  for (std::size_t i = 0; i < _itemUIs.size(); ++i) {
    if (RecordItemUI* item = _itemUIs[i].Get()) {
      item->SetItem(i < records ? profile->matchRecords[i] : nullptr);
      // An empty row is not drawn at all: a blank card reads as something missing.
      item->Owner().SetActive(i < records);
    }
  }
  if (Engine::Text* empty = _textEmpty.Get()) empty->Owner().SetActive(records == 0);
  ShowTab(Tab::Stages);
}

void RecordPopupUI::ShowTab(Tab tab) {
  _tab = tab;
  if (Engine::GameObject* stages = _stagesGroup.Get()) stages->SetActive(tab == Tab::Stages);
  if (ClassicRecordsSection* classic = _classicSection.Get()) {
    classic->Owner().SetActive(tab == Tab::Classic);
    if (tab == Tab::Classic) classic->Show(ClassicRecords::Load(Engine::Files::DataDir()));
  }
  if (Engine::Image* face = _tabStagesFace.Get()) face->SetSprite(tab == Tab::Stages ? _chosenFace : _otherFace);
  if (Engine::Image* face = _tabClassicFace.Get()) face->SetSprite(tab == Tab::Classic ? _chosenFace : _otherFace);
}

void RecordPopupUI::OnContinueMatch(const MatchRecordPtr& record) {
  if (!record) return;
  // The entry is set before the scene loads, so it is there when the scene looks for it. A
  // std::any gives its value back only as the exact type stored: a MatchRecordPtr under one key, a
  // bool under the other.
  if (!record->isPlaying) {
    GameCore::MemCache::Set("custom_game", std::any(record), GameCore::MemCache::kInfinity);
  } else {
    GameCore::MemCache::Set("load_game", std::any(true), GameCore::MemCache::kInfinity);
  }
  _scenes.LoadScene("MainGame");
}

}  // namespace Tundrel
