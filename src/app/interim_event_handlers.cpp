#include "app/interim_event_handlers.h"

#include <algorithm>

#include "core/event_handler.h"
#include "core/signals.h"
#include "rules/events.h"
#include "rules/main_game_data.h"
#include "rules/rules_context.h"

namespace Tundrel {

namespace {

using GameCore::IControllerData;

// Fires one signal of type S for every event of type E: the listener turns it into a sound.
template <class E, class S>
class SoundCue final : public GameCore::EventHandler<E, IControllerData> {
 protected:
  void Handle(E&) override { GameCore::SignalHub::Fire(S{}); }
};

// A pop is heard once per tile, as the destruction animation would fire it.
class DestroyTilesCue final : public GameCore::EventHandler<DestroyTilesEvent, IControllerData> {
 protected:
  void Handle(DestroyTilesEvent& event) override {
    for (std::size_t i = 0; i < event.tiles.size(); ++i) GameCore::SignalHub::Fire(DestroyTileSignal{});
  }
};

// Only a highlighted group (double-tap mode) makes the selection sound.
class SelectionCue final : public GameCore::EventHandler<TapOnTileEvent, IControllerData> {
 protected:
  void Handle(TapOnTileEvent& event) override {
    if (event.isSelecting && event.selectingTiles) GameCore::SignalHub::Fire(SelectTileSignal{});
  }
};

// The badge of a stage that reached its target during play.
class StageClearCue final : public GameCore::EventHandler<StageClearEvent, IControllerData> {
 protected:
  void Handle(StageClearEvent& event) override {
    if (!event.show) return;
    GameCore::SignalHub::Fire(StageClearSignal{MatchData(DataSource()).stage});
  }
};

// Stands in for the unlock popup: the new powerup is marked unlocked at once.
class UnlockItem final : public GameCore::EventHandler<UnlockItemEvent, IControllerData> {
 protected:
  void Handle(UnlockItemEvent& event) override {
    if (event.type == PowerupType::None) return;
    UserData& profile = Profile();
    profile.powerupUnlocked[event.type] = true;
    profile.Save();
    GameCore::SignalHub::Fire(UnlockItemSignal{});
  }
};

class PlayingRecordUpdate final : public GameCore::EventHandler<UpdateMatchRecordEvent, IControllerData> {
 protected:
  void Handle(UpdateMatchRecordEvent&) override {
    const MainGameData& data = MatchData(DataSource());
    UpdatePlayingMatchRecord(data.stage, data.score);
  }
};

}  // namespace

void RegisterInterimEventHandlers(GameCore::IGameHub& hub) {
  hub.Register(std::make_unique<DestroyTilesCue>());
  hub.Register(std::make_unique<SelectionCue>());
  hub.Register(std::make_unique<SoundCue<MoveTilesEvent, TileFallSignal>>());
  hub.Register(std::make_unique<SoundCue<ChangeColorPowerupEvent, ChangeColorSignal>>());
  hub.Register(std::make_unique<SoundCue<ShuffleBoardPowerupEvent, ShuffleSignal>>());
  hub.Register(std::make_unique<SoundCue<RocketPowerupEvent, RocketSignal>>());
  hub.Register(std::make_unique<SoundCue<BombPowerupEvent, BombSignal>>());
  hub.Register(std::make_unique<StageClearCue>());
  hub.Register(std::make_unique<SoundCue<EndGameEvent, GameOverSignal>>());
  hub.Register(std::make_unique<UnlockItem>());
  hub.Register(std::make_unique<PlayingRecordUpdate>());
}

void UpdatePlayingMatchRecord(int stage, int score) {
  UserData& profile = Profile();
  const MatchRecordPtr record = profile.PlayingMatchRecord();
  if (!record) return;
  record->stage = stage;
  record->score = score;
  std::stable_sort(profile.matchRecords.begin(), profile.matchRecords.end(),
                   [](const MatchRecordPtr& a, const MatchRecordPtr& b) { return a->score > b->score; });
  profile.Save();
}

}  // namespace Tundrel
