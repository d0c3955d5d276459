#pragma once

#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "engine/platform/pending_purchases.h"
#include "engine/platform/sandbox_purchase_panel.h"
#include "engine/platform/store_catalog.h"
#include "engine/platform/store_service.h"

namespace Engine {

class SceneManager;
class Settings;
class SpriteLibrary;

// The store-purchase service of the desktop build. Buying opens a SandboxPurchasePanel; the
// player's answer travels from a worker thread through `post`, the main-thread hand-over, as a
// real store's callback would.
//
// How a purchase is credited exactly once: an approved purchase is first written to the stored
// pending list (PendingPurchases, saved at once), then offered once to the most recently added
// success listener that is still alive. That listener calls ConfirmCredited, adds the coins and
// saves the profile: the profile and the pending list live in the same stored settings, so the
// credit and the removal reach the disk in one atomic write. A success that finds no listener, or
// that a kill stopped before its credit was saved, stays pending and is listed by PendingCredits()
// until the game credits it. ConfirmCredited refuses what is no longer pending, so nothing can be
// credited twice. Failures go to the most recent failure listener. A new Buy is refused while an
// answer is on its way, so the answer a buyer hears is always its own.
//
// Scripted runs answer the panel with Approve and Decline. Main thread only; `post` must be safe
// from any thread. A result still on its way when the service is destroyed is dropped, and the
// purchase it carried was never written, so nothing is owed.
class DesktopStoreService final : public IStoreService {
 public:
  using Post = std::function<void(std::function<void()>)>;

  // `settings` must give the stored settings the profile is saved in.
  DesktopStoreService(SceneManager& scenes, SpriteLibrary& sprites, std::function<Settings&()> settings,
                      StoreCatalog catalog, Post post);
  ~DesktopStoreService() override;
  DesktopStoreService(const DesktopStoreService&) = delete;
  DesktopStoreService& operator=(const DesktopStoreService&) = delete;

  const std::vector<ProductInfo>& Products() const override { return _catalog.Products(); }
  std::string LocalizedPrice(const std::string& productId) const override { return _catalog.Price(productId); }
  using IStoreService::Buy;
  BuyStatus Buy(const std::string& productName, int coinsCredited) override;
  bool ConfirmCredited(const std::string& productId, const std::string& receipt) override;
  std::vector<Uncredited> PendingCredits() const override;
  ListenerId AddPurchaseSucceededListener(LifeHandle owner, SuccessListener listener) override;
  ListenerId AddPurchaseFailedListener(LifeHandle owner, FailureListener listener) override;
  void RemoveListener(ListenerId id) override;

  // Whether the sandbox panel is asking now.
  bool IsAsking() const;
  // Answers the panel as the player would; false when no panel asks.
  bool Approve();
  bool Decline();
  // An answer has left for the main thread and not arrived yet.
  bool AnswerOnItsWay() const { return _answersOnTheirWay > 0; }
  const std::vector<PendingPurchase>& Pending() const { return _pending.All(); }

 private:
  struct Listener {
    ListenerId id = 0;
    LifeHandle owner;
    SuccessListener success;
    FailureListener failure;
  };

  void OnAnswered(const std::string& productId, bool approved);
  void Deliver(const PendingPurchase& purchase);
  const Listener* Latest(bool success);

  SceneManager& _scenes;
  SpriteLibrary& _sprites;
  StoreCatalog _catalog;
  PendingPurchases _pending;
  Post _post;
  std::vector<Listener> _listeners;
  ListenerId _lastId = 0;
  Handle<SandboxPurchasePanel> _panel;
  int _answersOnTheirWay = 0;
  // Read weakly by the actions on their way, which find nothing once the service is gone.
  std::shared_ptr<DesktopStoreService*> _self;
  std::thread _worker;
};

}  // namespace Engine
