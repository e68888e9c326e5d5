#pragma once

#include <functional>

#include "shop/PurchaseOrder.h"

namespace tovanest {

// What the purchase layer asks of the folders above it: the application's stack of out-of-flow
// actions (run one at a time when the home screen releases its input lock), the achievement
// points of a purchase and of a subscription, and the battle pass's delivery of a ticket paid while
// the game was closed. The game's start-up fills them in; one nobody filled in does nothing (a
// supplement pushed while there is no stack is delivered at once).
class PurchaseListeners {
public:
    PurchaseListeners() = delete;

    static inline std::function<void(std::function<void()>)> addUnExpectFlow;
    static inline std::function<void(float price)> achievementPurchased;
    static inline std::function<void()> achievementSubscribe;
    // Not there yet: the battle pass's own purchase road; nothing fills this in, and a ticket
    // delivered as a supplement only logs that it was paid.
    static inline std::function<void(const PurchaseOrder&)> battlePassSupplement;

    static void AddUnExpectFlow(std::function<void()> action) {
        if (addUnExpectFlow) addUnExpectFlow(std::move(action));
        else if (action) action();
    }
};

}  // namespace tovanest
