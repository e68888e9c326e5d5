#pragma once

#include <functional>

#include "shop/PurchaseSetting.h"

namespace tovanest {

// What the shop list asks of the battle pass, which lives above the shop: whether its ticket is on
// sale (the pass is active and this week's ticket not bought), the offer that sells the ticket
// (its price is the row's), and opening the ticket window. The home screen fills them in when it
// is built; unfilled, the row is never shown.
class UIShopViewBattlePass {
public:
    UIShopViewBattlePass() = delete;

    static inline std::function<bool()> onSale;
    static inline std::function<const PurchaseSetting::ShopItem*()> shopItem;
    static inline std::function<void()> openTicket;

    static bool OnSale() { return onSale && onSale(); }
};

}  // namespace tovanest
