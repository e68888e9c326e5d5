#pragma once

#include <functional>

#include "player/PurchaseTotal.h"

namespace tovanest {

// Bought packs and the store (a static class here). Load reads the player's purchase total, the
// one source every feature asks whether the player has paid. Not there yet: the store bridge,
// the orders that raise the total, the subscriptions and the products; Load runs its callback at
// once (its calls are counted in PurchaseManagerCalls).
class PurchaseManager {
public:
    PurchaseManager() = delete;

    static constexpr const char* kTotalPurchaseKey = "TotalPurchase";

    // Loads purchasing: the purchase total from the stored float "TotalPurchase" (0 when absent);
    // `onInitialized` (may be none) runs once purchasing is ready.
    static void Load(std::function<void()> onInitialized);

    // What the player has paid in all, in US dollars (stored "TotalPurchase"); above 0 for a
    // player who has ever paid. The value itself lives in player/, where the player's record reads it.
    static inline double& TotalPurchase = PurchaseTotal::value;
};

}  // namespace tovanest
