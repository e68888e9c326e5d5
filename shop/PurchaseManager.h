#pragma once

#include <functional>
#include <utility>

namespace tovanest {

// Bought packs and the store (a static class here). Not there yet: the purchase totals, the store
// bridge, the subscriptions and the products; Load only counts its calls and runs its callback.
class PurchaseManager {
public:
    PurchaseManager() = delete;

    // Loads purchasing; `onInitialized` (may be none) runs once purchasing is ready.
    static void Load(std::function<void()> onInitialized) {
        ++LoadCount;
        if (onInitialized) std::move(onInitialized)();
    }

    static inline int LoadCount = 0;
    // Money the player has paid over the install. Not there yet: the store; it stays as set.
    static inline double TotalPurchase = 0;
};

}  // namespace tovanest
