#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shop/BillingService.h"
#include "shop/PurchaseInterface.h"

namespace tovanest {

// The store adapter over the platform's billing service: registers the products, starts
// purchases, keeps the open order and a stored copy of it ("StoreIAP_PurchasingItem"), records
// the delivered transactions ("Store_Transactions"), brings back an order paid while the game was
// closed, reports every result to the purchase layer and keeps the subscription flags.
//
// A paid report is booked whole: the goods (the feature's callback, or the supplement's delivery
// on the home screen), the totals, the closed stored copy and the transaction's id are one booking
// of the stored preferences, and the billing service hears the purchase confirmed only after it.
// A kill before the booking leaves the purchase unconfirmed, so the service reports it again at
// the next start and it arrives as a supplement; a kill after it finds the purchase delivered.
class StoreIAP : public PurchaseInterface, private BillingService::Listener {
public:
    static constexpr const char* kTag = "StoreIAP";
    static constexpr const char* kPurchasingItemKey = "StoreIAP_PurchasingItem";
    static constexpr const char* kTransactionsKey = "Store_Transactions";
    static constexpr const char* kSubscriptionOrderKey = "SubscriptionOrder";
    static constexpr float kInitRetrySeconds = 30.0f;

    explicit StoreIAP(BillingService& billing);
    ~StoreIAP() override;
    StoreIAP(const StoreIAP&) = delete;
    StoreIAP& operator=(const StoreIAP&) = delete;

    void ShowWaitUI(const PurchaseOrder& order) override;
    void CloseWaitUI(const PurchaseOrder& order) override;
    // Ignored while initialising; a callback (none keeps the earlier one) runs once when done.
    void InitPurchase(std::function<void()> callback) override;
    void OnInitComplete() override;
    // Starts the order's purchase. An order started while another is open, or for a product the
    // billing service does not know, ends at once in Error (its callback hears it) without a
    // store call.
    void Purchase(PurchaseOrder order) override;
    void AddProduct(const PurchaseSetting::PurchaseItem& item) override;
    std::string GetPurchasePrice(const std::string& productId) const override;
    PurchaseInterface& OnComplete(std::function<void(PurchaseOrder&)> callback) override;
    PurchaseApiState GetInitState() const override { return m_apiState; }
    PurchaseState GetPurchaseState() const override { return m_purchaseState; }
    bool IsSubscribe(const std::string& productId) const override;
    void OnSubscriptionSuccess(const std::string& productId) override;
    void OnSubscriptionFailed(const std::string& productId) override;
    // False at once before the store has initialised; else the service's own answer.
    void Restore(std::function<void(bool)> onRestore) override;

    const std::optional<PurchaseOrder>& OpenOrder() const { return m_order; }
    const std::vector<std::string>& TransactionIds() const { return m_transactionIds; }
    // True only while the billing service reports the owned subscription in its free trial.
    bool isSubscribeTrial = false;
    std::string m_subscriptionProduct;
    std::optional<PurchaseOrder> m_subscriptionOrder;

private:
    // The billing service's reports.
    void OnInitialized() override;
    void OnInitializeFailed(BillingService::InitializationFailureReason reason, std::optional<std::string> message) override;
    BillingService::ProcessingResult ProcessPurchase(const BillingService::Product& product) override;
    void OnPurchaseFailed(const BillingService::Product& product, BillingService::PurchaseFailureReason reason) override;

    void OnPurchaseSuccess(const BillingService::Product& product);
    void KeepSubscription(const BillingService::Product& product, const PurchaseOrder& order);
    // Inside a booking: the order's transaction recorded and its stored copy closed.
    void CloseDelivered(const PurchaseOrder& order, const std::string& transactionId);
    bool Delivered(const std::string& transactionId) const;

    BillingService& m_billing;
    std::vector<std::pair<std::string, BillingService::ProductType>> m_products;
    std::function<void()> m_onInitComplete;
    std::function<void(PurchaseOrder&)> m_onComplete;
    std::function<void(PurchaseOrder&)> m_nextOnComplete;  // handed over for the next Purchase
    PurchaseApiState m_apiState = PurchaseApiState::None;
    PurchaseState m_purchaseState = PurchaseState::None;
    std::optional<PurchaseOrder> m_order;
    std::vector<std::string> m_transactionIds;
    std::vector<std::string> m_queuedSupplements;  // order ids waiting for the home screen
    // Cleared when the adapter goes, so a delayed retry of a gone adapter does nothing.
    std::shared_ptr<StoreIAP*> m_self;
};

}  // namespace tovanest
