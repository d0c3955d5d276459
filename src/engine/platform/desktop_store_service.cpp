/*
 * Sells catalog products through an on-screen purchase panel and keeps approved purchases pending
 * until the game confirms them. Buy opens the panel; its answer travels through `_post`, from a
 * worker thread where threads exist, to OnAnswered. An approval is recorded and then offered to
 * the newest success listener, while a refusal goes to the newest failure listener.
 * ConfirmCredited, given the receipt, takes the purchase off the pending list.
 */
#include "engine/platform/desktop_store_service.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/scene/scene_manager.h"

namespace Engine {

DesktopStoreService::DesktopStoreService(SceneManager& scenes, SpriteLibrary& sprites,
                                         std::function<Settings&()> settings, StoreCatalog catalog, Post post)
    : _scenes(scenes), _sprites(sprites), _catalog(std::move(catalog)), _pending(std::move(settings)),
      _post(std::move(post)),
      _self(std::make_shared<DesktopStoreService*>(this)) {}

DesktopStoreService::~DesktopStoreService() {
  // Dropped first, so an answer still in the hand-over finds its weak pointer empty and leaves the
  // destroyed service alone.
  _self.reset();
  if (SandboxPurchasePanel* panel = _panel.Get()) panel->Owner().Destroy();
  if (_worker.joinable()) _worker.join();
}

bool DesktopStoreService::IsAsking() const {
  const SandboxPurchasePanel* panel = _panel.Get();
  return panel != nullptr && !panel->IsAnswered();
}

IStoreService::BuyStatus DesktopStoreService::Buy(const std::string& productName, int coinsCredited) {
  // Tested before the lookup, or an empty catalog would come back as NotInStore.
  if (_catalog.Products().empty()) return BuyStatus::NotInitialized;
  const ProductInfo* product = _catalog.FindByName(productName);
  if (product == nullptr) return BuyStatus::NotInStore;
  if (IsAsking() || AnswerOnItsWay()) return BuyStatus::Busy;
  const std::string productId = product->Id;
  // The amount goes to the panel and is not recorded with the purchase. With a Coin of 300, a
  // `coinsCredited` of 500 shows 500, while 0 shows 300.
  SandboxPurchasePanel& panel =
      SandboxPurchasePanel::Open(_scenes, _sprites, product->Title, coinsCredited > 0 ? coinsCredited : product->Coin,
                                 _catalog.Price(productId),
                                 [this, productId](bool approved) {
                                   ++_answersOnTheirWay;
                                   auto answer = [weak = std::weak_ptr<DesktopStoreService*>(_self), productId, approved] {
                                     if (const auto self = weak.lock()) {
                                       // Lowered before OnAnswered, so this answer is no longer
                                       // counted while a listener runs.
                                       --(*self)->_answersOnTheirWay;
                                       (*self)->OnAnswered(productId, approved);
                                     }
                                   };
#ifdef __EMSCRIPTEN__
                                   // No threads in the browser: the answer goes straight into the
                                   // main-thread hand-over, delivered at the end of the frame.
                                   _post(std::move(answer));
#else
                                   // The store answers from its own thread, as a real one does.
                                   if (_worker.joinable()) _worker.join();
                                   // Assigning over a thread that is still joinable would end the
                                   // program, hence the join above. The thread holds its own copy
                                   // of `_post`.
                                   _worker = std::thread([post = _post, answer = std::move(answer)] { post(answer); });
#endif
                                 });
  _panel = GameObject::HandleOf(panel);
  return BuyStatus::InProgress;
}

bool DesktopStoreService::Approve() {
  if (!IsAsking()) return false;
  _panel->Answer(true);
  return true;
}

bool DesktopStoreService::Decline() {
  if (!IsAsking()) return false;
  _panel->Answer(false);
  return true;
}

void DesktopStoreService::OnAnswered(const std::string& productId, bool approved) {
  const ProductInfo* product = _catalog.FindById(productId);
  if (!approved || product == nullptr) {
    if (const Listener* listener = Latest(false)) {
      const FailureListener failure = listener->failure;
      failure(productId, "the player declined the purchase");
    }
    return;
  }
  // Recorded before a listener hears of it, so the purchase is kept even if none is there to take
  // it.
  Deliver(_pending.Add(productId, product->Name));
}

void DesktopStoreService::Deliver(const PendingPurchase& purchase) {
  // Handing a purchase over does not settle it, but one that is no longer pending is not offered
  // again.
  if (!_pending.Contains(purchase.productId, purchase.transaction)) return;
  const Listener* listener = Latest(true);
  if (listener == nullptr) {
    Log::Line("Purchase of " + purchase.productName + " kept until the game credits it");
    return;
  }
  // A copy: the listener may add or remove listeners.
  const SuccessListener success = listener->success;
  success(purchase.productId, true, PendingPurchases::Receipt(purchase.transaction));
}

// A receipt that yields no transaction, or a purchase not on the pending list, gives false, so the
// caller must credit only on true.
bool DesktopStoreService::ConfirmCredited(const std::string& productId, const std::string& receipt) {
  const std::optional<std::uint64_t> transaction = PendingPurchases::TransactionOf(receipt);
  if (!transaction || !_pending.Remove(productId, *transaction)) {
    Log::Warning("A purchase of " + productId + " was confirmed that is not pending; it is not credited again");
    return false;
  }
  return true;
}

std::vector<IStoreService::Uncredited> DesktopStoreService::PendingCredits() const {
  std::vector<Uncredited> credits;
  for (const PendingPurchase& purchase : _pending.All()) {
    // Built the same way as the receipt Deliver hands out, so ConfirmCredited can read either.
    credits.push_back({purchase.productId, PendingPurchases::Receipt(purchase.transaction), purchase.approvedAt});
  }
  return credits;
}

IStoreService::ListenerId DesktopStoreService::AddPurchaseSucceededListener(LifeHandle owner,
                                                                           SuccessListener listener) {
  // Success and failure listeners share one list and one id counter, so RemoveListener needs no
  // kind. The null member tells Latest which kind an entry is.
  _listeners.push_back({++_lastId, std::move(owner), std::move(listener), nullptr});
  return _lastId;
}

IStoreService::ListenerId DesktopStoreService::AddPurchaseFailedListener(LifeHandle owner,
                                                                        FailureListener listener) {
  _listeners.push_back({++_lastId, std::move(owner), nullptr, std::move(listener)});
  return _lastId;
}

void DesktopStoreService::RemoveListener(ListenerId id) {
  std::erase_if(_listeners, [id](const Listener& listener) { return listener.id == id; });
}

// Drops listeners whose owner is gone, then searches from the newest back. With success A, failure
// B and success C added in that order, Latest(true) gives C, or A once C's owner is gone. The
// pointer leads into `_listeners`, so callers copy the function before calling it.
const DesktopStoreService::Listener* DesktopStoreService::Latest(bool success) {
  std::erase_if(_listeners, [](const Listener& listener) { return !listener.owner.Alive(); });
  for (auto it = _listeners.rbegin(); it != _listeners.rend(); ++it) {
    if (success ? static_cast<bool>(it->success) : static_cast<bool>(it->failure)) return &*it;
  }
  return nullptr;
}

}  // namespace Engine
