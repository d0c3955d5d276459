#pragma once

#include <vector>

#include "widgets/base_popup_ui.h"
#include "engine/ui/text.h"
#include "engine/render/sprite.h"
#include "menus/record_item_ui.h"

namespace Engine {
class Image;
class SceneManager;
}  // namespace Engine

namespace Tundrel {

// The match records: one row per record of the profile, as many as there are rows. Continuing the
// match in progress is free and loads its saved file; restarting a finished one starts a new board
// at its stage and score for its price (the row only offers what the player can pay). Either
// choice is handed to the game screen through the memory cache ("load_game", "custom_game"). The
// price is not paid here: the game screen charges it in the request that starts the restarted
// match, so the charge, the record's in-progress mark and the new match are one write and a kill
// before it costs nothing. Only rows that hold a record are shown; without any record the popup
// says so in `_textEmpty` instead. Rows that are gone are skipped.
//
// Two tabs split it: the stage game's match records, and the Classic mode's best results
// (ClassicRecordsSection, read from its own file each time the tab shows). It opens on the stages.
class ClassicRecordsSection;

class RecordPopupUI : public BasePopupUI {
 public:
  enum class Tab { Stages, Classic };

  explicit RecordPopupUI(Engine::SceneManager& scenes) : _scenes(scenes) {}

  void Show() override;
  void OnContinueMatch(const MatchRecordPtr& record);
  void ShowTab(Tab tab);
  Tab ShownTab() const { return _tab; }

  std::vector<Engine::Handle<RecordItemUI>> _itemUIs;
  // Shown instead of the rows while the profile holds no record.
  Engine::Handle<Engine::Text> _textEmpty;
  // The tabs' buttons and what each shows; the chosen tab wears the chosen face.
  Engine::ObjectHandle _stagesGroup;
  Engine::Handle<ClassicRecordsSection> _classicSection;
  Engine::Handle<Engine::Image> _tabStagesFace, _tabClassicFace;
  Engine::SpritePtr _chosenFace, _otherFace;

 private:
  void BindRows();

  Engine::SceneManager& _scenes;
  bool _rowsBound = false;
  Tab _tab = Tab::Stages;
};

}  // namespace Tundrel
