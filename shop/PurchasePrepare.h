#pragma once

#include <functional>

#include "shop/PurchaseOrder.h"

namespace tovanest {

// A built order waiting to start, as a feature holds it: attach the completion callback, then
// Start. The callback runs once with the order in its final state (Complete, Cancel or Error).
class PurchasePrepare {
public:
    using Callback = std::function<void(PurchaseOrder&)>;

    explicit PurchasePrepare(PurchaseOrder order) : m_order(std::move(order)) {}

    PurchasePrepare& OnComplete(Callback callback) {
        m_onComplete = std::move(callback);
        return *this;
    }
    PurchasePrepare& GenerateOrder(PurchaseOrder order) {
        m_order = std::move(order);
        return *this;
    }
    // Hands the order to the store when it is ready. When the store is not ready (still
    // initialising, or failed: then it is asked to initialise again), or the order has nothing to
    // sell (its builder found no product), the order ends in Error at once: the
    // "UI_InitPurchaseFail" box for a store not ready, a logged error for an empty order.
    void Start();

    Callback m_onComplete;
    PurchaseOrder m_order;
};

}  // namespace tovanest
