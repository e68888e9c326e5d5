/*
 * Takes an order from the purchase layer to the billing service and turns the service's reports
 * into that order's result. Purchase keeps the order in m_order and its callback in m_onComplete;
 * ProcessPurchase or OnPurchaseFailed takes them out again when the service answers. A paid report
 * that finds no open order falls back on the stored copy, which is delivered through
 * PurchaseManager as a supplement rather than through a callback. Products must be added before
 * InitPurchase, which hands over the list, and OnComplete must precede the Purchase it belongs to.
 * Closures that run later hold m_self instead of this.
 */
#include "shop/StoreIAP.h"

#include <algorithm>
#include <utility>

#include "framework/data/DB.h"
#include "framework/services/GameDebug.h"
#include "framework/services/IpDetector.h"
#include "framework/util/Timer.h"
#include "player/StoredBooking.h"
#include "shop/PurchaseListeners.h"
#include "shop/PurchaseManager.h"
#include "shop/SubscribeManager.h"
#include "ui/windows/UIWaiting.h"
#include "ui/windows/UIWindowManager.h"

namespace tovanest {

namespace {

std::string ReasonName(BillingService::InitializationFailureReason reason) {
    switch (reason) {
        case BillingService::InitializationFailureReason::PurchasingUnavailable: return "PurchasingUnavailable";
        case BillingService::InitializationFailureReason::NoProductsAvailable: return "NoProductsAvailable";
        case BillingService::InitializationFailureReason::AppNotKnown: return "AppNotKnown";
    }
    return "Unknown";
}

// Looks the reason up by its numeric value, so kNames has to keep the order of
// PurchaseFailureReason: value 4 reads "UserCancelled", and a reordered enum would log the wrong
// names. Values below 0 or from 8 up read "Unknown" instead of leaving the table.
std::string ReasonName(BillingService::PurchaseFailureReason reason) {
    static const char* const kNames[] = {"PurchasingUnavailable", "ExistingPurchasePending", "ProductUnavailable", "SignatureInvalid",
                                         "UserCancelled",         "PaymentDeclined",         "DuplicateTransaction", "Unknown"};
    const int index = static_cast<int>(reason);
    return index >= 0 && index < 8 ? kNames[index] : "Unknown";
}

// A catalogue type without a case of its own is registered as a consumable, so a new kind of item
// that is not used up needs a case here.
BillingService::ProductType BillingType(PurchaseSetting::PurchaseItemType type) {
    switch (type) {
        case PurchaseSetting::PurchaseItemType::Subscription: return BillingService::ProductType::Subscription;
        case PurchaseSetting::PurchaseItemType::NonConsumable: return BillingService::ProductType::NonConsumable;
        default: return BillingService::ProductType::Consumable;
    }
}

}  // namespace

// The delivered ids are loaded before the billing service can report anything, because
// ProcessPurchase relies on them to recognise a purchase that was already paid out.
StoreIAP::StoreIAP(BillingService& billing) : m_billing(billing), m_self(std::make_shared<StoreIAP*>(this)) {
    if (DB::HasKey(kTransactionsKey)) {
        for (std::string& id : DB::GetStringArray(kTransactionsKey, '\n')) {
            // CloseDelivered writes the whole list back, so an empty entry kept here would be
            // stored again with each delivery, although Delivered never matches an empty id.
            if (!id.empty()) m_transactionIds.push_back(std::move(id));
        }
    }
}

// The retry timer and the supplement closures own copies of the shared pointer, so the cell
// outlives the adapter. Once it holds null, they return without touching the destroyed object.
StoreIAP::~StoreIAP() {
    *m_self = nullptr;
    m_billing.Detach(this);
}

// ---- waiting overlay ----

void StoreIAP::ShowWaitUI(const PurchaseOrder&) {
    if (UIWindowManager* windows = UIWindowManager::Instance) {
        if (UIWaiting* waiting = windows->Get<UIWaiting>()) waiting->ShowWaiting(0.0f, "Loading");
    }
}

void StoreIAP::CloseWaitUI(const PurchaseOrder&) {
    if (UIWindowManager* windows = UIWindowManager::Instance) {
        // Only a shown overlay is hidden: a report at start-up makes no window.
        UIWaiting* waiting = windows->Get<UIWaiting>(UIWindowManager::GetWindowName<UIWaiting>());
        if (waiting && waiting->IsActive()) waiting->HideWaiting();
    }
}

// ---- initialisation ----

void StoreIAP::AddProduct(const PurchaseSetting::PurchaseItem& item) { m_products.emplace_back(item.purchaseId, BillingType(item.type)); }

// Serves both the first start and the retry after a failure. The retry passes no callback, so the
// one given at the first call stays in m_onInitComplete until an attempt succeeds.
void StoreIAP::InitPurchase(std::function<void()> callback) {
    if (m_apiState == PurchaseApiState::Initing) return;
    // Set before Initialize, so a result reported from within that call is not overwritten with
    // Initing afterwards.
    m_apiState = PurchaseApiState::Initing;
    if (callback) m_onInitComplete = std::move(callback);
    m_billing.Initialize(this, m_products);
    // The country is only logged. The lookup is skipped when the data is already there, and
    // initialisation does not wait for it.
    if (!IpDetector::UserIpData && IpDetector::Instance != nullptr) {
        IpDetector::Instance->GetUserIpInformation([](const std::optional<IpDetector::IpData>& data) {
            if (data) GameDebug::Log(kTag, "CountryCode:" + data->CountryCode);
        });
    }
}

void StoreIAP::OnInitialized() { OnInitComplete(); }

// Brings the subscription flags in line with the receipts: a subscription product with a receipt
// is switched on, one without is switched off, and other product types are only logged.
void StoreIAP::OnInitComplete() {
    m_apiState = PurchaseApiState::InitSuccess;
    for (const BillingService::Product& product : m_billing.Products()) {
        GameDebug::Log(kTag, product.id);
        if (product.availableToPurchase) {
            GameDebug::Log(kTag, product.title + " - " + product.description + " - " + product.isoCurrencyCode + " - " +
                                     std::to_string(product.price) + " - " + product.priceText);
        }
        if (product.type != BillingService::ProductType::Subscription) continue;
        if (!product.hasReceipt) {
            OnSubscriptionFailed(product.id);
            continue;
        }
        m_subscriptionProduct = product.id;
        // Has to be set before OnSubscriptionSuccess, which reads it to decide whether the ads go.
        isSubscribeTrial = product.freeTrial;
        OnSubscriptionSuccess(product.id);
    }
    // The member is emptied before the call, so the callback runs once and may itself hand in a
    // new one through InitPurchase.
    if (auto done = std::exchange(m_onInitComplete, nullptr)) done();
}

// Only a failure without a message is retried, after kInitRetrySeconds. One that carries a message
// is logged and stays failed until InitPurchase is called again. Either way the state has left
// Initing, so a later call is let through.
void StoreIAP::OnInitializeFailed(BillingService::InitializationFailureReason reason, std::optional<std::string> message) {
    m_apiState = PurchaseApiState::InitFailue;
    if (message) {
        GameDebug::Log(kTag, "Init failed, reason2 = " + ReasonName(reason));
        return;
    }
    GameDebug::Log(kTag, "Init failed, reason = " + ReasonName(reason));
    Timer::AddDelayFunc(kInitRetrySeconds, [self = m_self] {
        if (*self != nullptr) (*self)->InitPurchase(nullptr);
    });
}

// Gives an empty string for a product the billing service does not know, for example before it has
// any products to offer.
std::string StoreIAP::GetPurchasePrice(const std::string& productId) const {
    const BillingService::Product* product = m_billing.Find(productId);
    return product ? product->priceText : std::string();
}

// The callback waits in m_nextOnComplete, apart from m_onComplete, so preparing a new order cannot
// replace the callback of one still open. A second OnComplete before Purchase replaces the first.
PurchaseInterface& StoreIAP::OnComplete(std::function<void(PurchaseOrder&)> callback) {
    m_nextOnComplete = std::move(callback);
    return *this;
}

// ---- purchases ----

void StoreIAP::Purchase(PurchaseOrder order) {
    // Taken out before any check, so a refused order uses up its own callback and the next order
    // cannot inherit it.
    std::function<void(PurchaseOrder&)> callback = std::exchange(m_nextOnComplete, nullptr);
    auto refuse = [&](const std::string& why) {
        GameDebug::LogError(kTag, why);
        order.state = PurchaseOrder::OrderState::Error;
        if (callback) callback(order);
    };
    // With order A open, a Purchase of B ends here: B's callback hears Error, while m_order,
    // m_onComplete and the stored copy still belong to A. After Success or Fail a new order is
    // accepted.
    if (m_purchaseState == PurchaseState::Purchasing) {
        refuse("A purchase of " + order.purchaseId + " while " + (m_order ? m_order->purchaseId : std::string()) +
               " is open; it ends in Error");
        return;
    }
    const BillingService::Product* product = m_billing.Find(order.purchaseId);
    if (product == nullptr) {
        refuse("The store does not know product " + order.purchaseId + "; the order ends in Error");
        return;
    }
    order.currencyCode = product->isoCurrencyCode;
    GameDebug::Log(kTag, "Purchase " + order.purchaseId + " in " + order.currencyCode);
    ShowWaitUI(order);
    // Written before the store is asked, so a game killed during payment still finds the order
    // when the service reports the purchase at a later start.
    DB::SetString(kPurchasingItemKey, order.ToJson());
    m_purchaseState = PurchaseState::Purchasing;
    m_onComplete = std::move(callback);
    m_order = std::move(order);
    // Comes last, because a report may need the state, the callback and the order set above. The
    // argument order has been moved from by now, so the ids are read from m_order.
    m_billing.InitiatePurchase(m_order->purchaseId, m_order->orderId);
}

// An empty transaction id never counts as delivered; otherwise one purchase without an id could
// make all later ones without an id look paid out.
bool StoreIAP::Delivered(const std::string& transactionId) const {
    return !transactionId.empty() && std::find(m_transactionIds.begin(), m_transactionIds.end(), transactionId) != m_transactionIds.end();
}

// Decides what a paid report belongs to. Complete lets the service close the purchase at once;
// Pending keeps it open until ConfirmPendingPurchase is called, which OnPurchaseSuccess does
// itself or leaves to the supplement's closure.
BillingService::ProcessingResult StoreIAP::ProcessPurchase(const BillingService::Product& product) {
    if (Delivered(product.transactionId)) {
        GameDebug::LogError(kTag, "Transaction " + product.transactionId + " of " + product.id + " was delivered before; confirmed again");
        return BillingService::ProcessingResult::Complete;
    }
    // No order is open, so the purchase was started earlier, in a previous run or before a
    // reported error. The stored copy stands in for m_order and is marked as a supplement, which
    // selects the delivery path in OnPurchaseSuccess.
    if (!m_order && DB::HasKey(kPurchasingItemKey)) {
        std::string error;
        std::optional<PurchaseOrder> stored = PurchaseOrder::FromJson(DB::GetString(kPurchasingItemKey), &error);
        if (!stored) {
            GameDebug::LogError(kTag, "m_order is null!");
            // With m_order empty this sets the Fail state and logs; no callback is called and the
            // stored copy is left alone.
            OnPurchaseFailed(product, BillingService::PurchaseFailureReason::Unknown);
            return BillingService::ProcessingResult::Complete;
        }
        if (std::find(m_queuedSupplements.begin(), m_queuedSupplements.end(), stored->orderId) != m_queuedSupplements.end()) {
            // Reported again before its delivery on the home screen: it is on its way already.
            return BillingService::ProcessingResult::Pending;
        }
        stored->isSupplement = true;
        stored->state = PurchaseOrder::OrderState::Waiting;
        m_order = std::move(stored);
    }
    if (m_order && m_order->purchaseId != product.id) {
        // Only the order that sold this product is delivered; a report for anything else is
        // confirmed and logged, and delivers nothing.
        GameDebug::LogError(kTag, "A paid report of " + product.id + " matches no order (the open one is " + m_order->purchaseId +
                                      "); confirmed, nothing delivered");
        // A loaded copy must not stay behind as the open order, or the next report would be
        // compared with it. The stored text remains, so the copy can be loaded again for its own
        // product. An order the player really has open is kept.
        if (m_order->isSupplement) m_order.reset();
        return BillingService::ProcessingResult::Complete;
    }
    OnPurchaseSuccess(product);
    return BillingService::ProcessingResult::Pending;
}

// Writes the id and the list before the copy is removed. An id already in the list is not added
// twice, and an empty one is not added at all.
void StoreIAP::CloseDelivered(const PurchaseOrder& order, const std::string& transactionId) {
    if (!transactionId.empty() && !Delivered(transactionId)) m_transactionIds.push_back(transactionId);
    DB::SetStringArray(kTransactionsKey, '\n', m_transactionIds);
    const std::optional<PurchaseOrder> stored = PurchaseOrder::FromJson(DB::GetString(kPurchasingItemKey, ""));
    // The order ids are compared because a newer purchase may have overwritten the copy while a
    // supplement waited for the home screen; that newer copy has to survive.
    if (stored && stored->orderId == order.orderId) DB::DeleteKey(kPurchasingItemKey);
}

// Updates isSubscribeTrial, so it has to run before the code that reads the flag:
// OnSubscriptionSuccess and the choice whether to call OnAnalysis.
void StoreIAP::KeepSubscription(const BillingService::Product& product, const PurchaseOrder& order) {
    m_subscriptionProduct = product.id;
    m_subscriptionOrder = order;
    isSubscribeTrial = product.freeTrial;
    DB::SetString(kSubscriptionOrderKey, order.ToJson());
}

void StoreIAP::OnPurchaseSuccess(const BillingService::Product& product) {
    if (m_order) CloseWaitUI(*m_order);
    // Neither an open order nor a stored copy exists for this report. It is confirmed without
    // delivering anything, so it does not stay pending.
    if (!m_order) {
        m_billing.ConfirmPendingPurchase(product.id);
        GameDebug::Log(kTag, "OnPurchaseSuccess m_order is null id" + product.id);
        return;
    }
    GameDebug::Log(kTag, "Confirming purchase of " + product.id);
    m_purchaseState = PurchaseState::Success;
    // Moved out and reset before any callback runs, so a callback that starts another purchase
    // finds no order in its way and its new m_order is not cleared afterwards.
    PurchaseOrder order = std::move(*m_order);
    m_order.reset();
    order.state = PurchaseOrder::OrderState::Complete;
    // Copied out of the product because the supplement's closures run after this call, when the
    // reference may no longer be valid.
    const std::string transactionId = product.transactionId;
    const std::string receipt = product.receipt;
    const bool subscription = product.type == BillingService::ProductType::Subscription;

    if (order.isSupplement) {
        // The goods come from the catalogue, not from the stored copy, which anyone can edit.
        order.gives = PurchaseManager::RebuildGives(order);
        if (const PurchaseSetting::PurchaseItem* sold = PurchaseSetting::Instance().GetPurchaseItem(order.purchaseId)) order.price = sold->price;
        // A battle pass order may have no goods listed, so only other types are logged as selling
        // nothing. The order still goes on to be closed and confirmed.
        if (order.gives.empty() && order.type != PurchaseOrder::OrderType::BattlePass) {
            GameDebug::LogError(kTag, "Order " + order.orderId + " of " + product.id + " sells nothing in the catalogue; nothing delivered");
        }
        if (order.type == PurchaseOrder::OrderType::Subscription) KeepSubscription(product, order);
        const std::string productId = product.id;
        // Marks the order as on its way. Until the second closure removes the id, a repeated
        // report of the purchase is answered with Pending and not queued again.
        m_queuedSupplements.push_back(order.orderId);
        auto self = m_self;
        // The first closure does the bookkeeping that belongs with the goods; the second takes the
        // order off the queue and confirms it to the service. If the adapter is gone, neither does
        // anything and the purchase stays unconfirmed.
        PurchaseManager::OnSupplementComplete(
            order,
            [self, order, transactionId, receipt]() mutable {
                if (*self == nullptr) return;
                if (order.type != PurchaseOrder::OrderType::Subscription || !(*self)->isSubscribeTrial) {
                    PurchaseManager::OnAnalysis(order, receipt);
                }
                (*self)->CloseDelivered(order, transactionId);
            },
            [self, productId, orderId = order.orderId] {
                if (*self == nullptr) return;
                std::erase((*self)->m_queuedSupplements, orderId);
                (*self)->m_billing.ConfirmPendingPurchase(productId);
            });
        return;
    }

    std::function<void(PurchaseOrder&)> callback = std::exchange(m_onComplete, nullptr);
    // The lambda uses this method's locals by reference, so it has to finish inside Run.
    // Confirming follows the booking; the other way round, a kill in between would lose a paid
    // purchase.
    StoredBooking::Run("The purchase of " + product.id, [&] {
        PurchaseManager::OnBeforeComplete(order);
        if (callback) callback(order);
        if (subscription) {
            KeepSubscription(product, order);
            OnSubscriptionSuccess(product.id);
        }
        // A subscription in its free trial has brought in no money yet and is left out of the
        // analysis.
        if (order.type != PurchaseOrder::OrderType::Subscription || !isSubscribeTrial) PurchaseManager::OnAnalysis(order, receipt);
        CloseDelivered(order, transactionId);
    });
    m_billing.ConfirmPendingPurchase(product.id);
}

// Also reached with no order open, as from ProcessPurchase with an unreadable copy; then only the
// state and the log change. Otherwise the order ends as Cancel or Error, and its callback is taken
// out first so that it may start a new purchase.
void StoreIAP::OnPurchaseFailed(const BillingService::Product& product, BillingService::PurchaseFailureReason reason) {
    if (m_order) CloseWaitUI(*m_order);
    m_purchaseState = PurchaseState::Fail;
    GameDebug::LogError(kTag, "Purchase failed: " + product.id + " reason:" + ReasonName(reason) + " code:" +
                                  std::to_string(m_billing.lastErrorCode));
    if (!m_billing.failureDescription.empty()) {
        GameDebug::LogError(kTag, "Purchase failure description message: " + m_billing.failureDescription);
    }
    if (!m_order) return;
    PurchaseOrder order = std::move(*m_order);
    m_order.reset();
    order.state = reason == BillingService::PurchaseFailureReason::UserCancelled ? PurchaseOrder::OrderState::Cancel
                                                                                  : PurchaseOrder::OrderState::Error;
    std::function<void(PurchaseOrder&)> callback = std::exchange(m_onComplete, nullptr);
    PurchaseManager::OnBeforeComplete(order);
    if (callback) callback(order);
    PurchaseManager::OnAnalysis(order, product.receipt);
    // After an error the copy stays: a purchase that went through after all still arrives.
    if (order.state == PurchaseOrder::OrderState::Cancel) DB::DeleteKey(kPurchasingItemKey);
}

// ---- subscriptions and restore ----

void StoreIAP::OnSubscriptionSuccess(const std::string& productId) {
    if (SubscribeManager::Instance) SubscribeManager::Instance->SetIsSubscribed(true);
    // Stored per product, so IsSubscribe can answer from the last known result before the billing
    // service has initialised.
    DB::SetInt("Subscription_" + productId, 1);
    // During the free trial the player counts as subscribed but keeps the ads.
    if (!isSubscribeTrial && SubscribeManager::Instance) SubscribeManager::Instance->RemoveAds();
    if (PurchaseListeners::achievementSubscribe) PurchaseListeners::achievementSubscribe();
}

void StoreIAP::OnSubscriptionFailed(const std::string& productId) {
    DB::DeleteKey("Subscription_" + productId);
    if (SubscribeManager::Instance) SubscribeManager::Instance->SetIsSubscribed(false);
}

bool StoreIAP::IsSubscribe(const std::string& productId) const { return DB::GetInt("Subscription_" + productId, 0) > 0; }

void StoreIAP::Restore(std::function<void(bool)> onRestore) {
    if (m_apiState != PurchaseApiState::InitSuccess) {
        if (onRestore) onRestore(false);
        return;
    }
    m_billing.RestoreTransactions(std::move(onRestore));
}

}  // namespace tovanest
