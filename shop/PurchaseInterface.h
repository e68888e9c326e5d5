#pragma once

#include <functional>
#include <string>

#include "shop/PurchaseOrder.h"
#include "shop/PurchaseSetting.h"

namespace tovanest {

// What the purchase layer asks of a store; the store adapter StoreIAP is the one there is.
class PurchaseInterface {
public:
    enum class PurchaseState : int { None = 0, Purchasing = 1, Fail = 2, Success = 3 };
    enum class PurchaseApiState : int { None = 0, Initing = 1, InitSuccess = 2, InitFailue = 3 };

    virtual ~PurchaseInterface() = default;

    virtual void ShowWaitUI(const PurchaseOrder& order) = 0;
    virtual void CloseWaitUI(const PurchaseOrder& order) = 0;
    virtual void InitPurchase(std::function<void()> callback) = 0;
    virtual void OnInitComplete() = 0;
    virtual void Purchase(PurchaseOrder order) = 0;
    virtual void AddProduct(const PurchaseSetting::PurchaseItem& item) = 0;
    // The store's localised price text (currency sign and amount); empty for a product it does
    // not know.
    virtual std::string GetPurchasePrice(const std::string& productId) const = 0;
    // The callback of the order that Purchase receives next.
    virtual PurchaseInterface& OnComplete(std::function<void(PurchaseOrder&)> callback) = 0;
    virtual PurchaseApiState GetInitState() const = 0;
    virtual PurchaseState GetPurchaseState() const = 0;
    virtual bool IsSubscribe(const std::string& productId) const = 0;
    virtual void OnSubscriptionSuccess(const std::string& productId) = 0;
    virtual void OnSubscriptionFailed(const std::string& productId) = 0;
    virtual void Restore(std::function<void(bool)> onRestore) = 0;
};

}  // namespace tovanest
