#pragma once

#include "engine/scene/object_template.h"
#include "widgets/ui_kit.h"
#include "menus/coin_store_config.h"

namespace Tundrel {

// The recipe of the coin store popup: a root object carrying ShopIAPPopupUI, built each time the
// store opens. It holds one row per configured product ("iap0", "iap1", … buy buttons), the sale
// banner with its countdown, the watch-a-video row ("buttonWatchAds"), its own coin counter, the
// input-blocking cover of a purchase in progress, and a close button ("buttonCloseStore").
// `kit` must outlive the template.
Engine::ObjectTemplate ShopIAPPopupTemplate(const UiKit& kit, CoinStoreConfig config);

}  // namespace Tundrel
