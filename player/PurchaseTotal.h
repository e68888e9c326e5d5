#pragma once

namespace tovanest {

// What the player has paid in all, in US dollars; above 0 for a player who has ever paid. The
// purchase layer loads and raises it (it is PurchaseManager::TotalPurchase under that name); the
// player's record reads it here.
class PurchaseTotal {
public:
    PurchaseTotal() = delete;

    static inline double value = 0;
};

}  // namespace tovanest
