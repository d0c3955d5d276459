#pragma once

#include <cstdint>
#include <vector>

#include "engine/anim/routine.h"
#include "engine/anim/sequence.h"
#include "engine/platform/ads_service.h"
#include "widgets/base_popup_ui.h"
#include "menus/coin_store_config.h"
#include "menus/shop_iap_item_ui.h"

namespace Engine {
class Button;
class Text;
}  // namespace Engine

namespace Tundrel {

class UserData;

// The coin store, made from its template on every opening and destroyed when closed. Packs give
// more coins while the sale runs (the configured time from the profile's creation, counted down
// once a second from the device clock, so it ends exactly at its time); a rewarded video gives a
// few coins, then the button rests for its cool-down, stored with device time in the profile so it
// holds across openings and restarts. Both stored times are read as Engine::StoredTime says: one
// in the future (the device clock set back) counts as now and is not rewritten, so neither wait
// grows past its configured length; one that no run wrote counts as long ago (no sale, the video
// free). An input-blocking cover shows while a purchase is in progress. The
// popup stops its countdowns, showers and video listener when it is destroyed.
class ShopIAPPopupUI : public BasePopupUI {
 public:
  explicit ShopIAPPopupUI(CoinStoreConfig config);
  ~ShopIAPPopupUI() override;

  void Show() override;
  void Close();
  void OnWatchAdsForFreeCoin();
  void OnRewardedAdsCompleted(const std::string& network, const std::string& name, double value);

  std::int64_t RemainSaleTime() const;
  std::int64_t RemainWatchAdsCountDownTime() const;
  bool CountingDownSale() const { return static_cast<bool>(_saleCountDown); }
  bool CountingDownWatchAds() const { return static_cast<bool>(_watchAdsCountDown); }

  std::int64_t _saleTime;
  std::int64_t _watchAdsCooldown;
  Engine::ObjectHandle _cover;
  std::vector<Engine::Handle<ShopIAPItemUI>> _itemUIs;
  std::vector<Engine::Handle<Engine::Text>> _textCountdowns;
  Engine::Handle<Engine::Button> _buttonWatchAds;
  Engine::Handle<Engine::Image> startCoin;
  Engine::ObjectHandle targetCoin;
  Engine::ObjectHandle _saleGroup;
  std::vector<Engine::Handle<Engine::Text>> _textWatchAdsCountDowns;

 private:
  void BindRows();
  Engine::Routine CountDownSaleTime();
  Engine::Routine CountDownWatchAds();
  void CheckWatchAdsCountDown();
  // The cool-down since the last video has passed, by the clock or counted down in this popup.
  bool WatchAdsWaitOver() const;
  void StopCountDowns();

  int _watchAdsCoins;
  std::shared_ptr<UserData> _userData;
  bool _rowsBound = false;
  bool _watchAdsWaited = false;
  Engine::RoutineHandle _saleCountDown;
  Engine::RoutineHandle _watchAdsCountDown;
  Engine::IAdsService::ListenerId _adsListener = 0;
  Engine::SequencePtr _shower;
};

}  // namespace Tundrel
