#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/Record.h"
#include "player/CommonReward.h"

namespace tovanest {

// One order of the purchase layer, from its builder to its final state. The store adapter keeps
// the open order as JSON under "StoreIAP_PurchasingItem" while the purchase is open, so the field
// names, their order and the enumerations' numbers are a stored format.
struct PurchaseOrder {
    enum class OrderState : int { None = 0, Waiting = 1, Complete = 2, Cancel = 3, Error = 4 };
    enum class OrderType : int {
        Shop = 0,
        ShopPackage = 1,  // no builder makes it; delivered like Shop
        Subscription = 2,
        GiftPackage = 3,
        VolatileGift = 4,
        BattlePass = 5,
        PiggyBank = 6,
        EndlessReward = 7,
        BeginnerGift = 8,
    };

    std::string title;         // the purchase code as decimal text, or a timed gift's id
    std::string orderId;       // a random GUID, made with the order
    std::string purchaseId;    // the store product id
    std::vector<CommonReward> gives;
    OrderState state = OrderState::None;
    OrderType type = OrderType::Shop;
    float price = 0.0f;        // US dollars, from the catalogue
    bool isSupplement = false; // read back from storage and delivered on the home screen
    int stateCode = 0;         // reserved; always 0
    std::string currencyCode;  // ISO code of the store price, filled when the purchase starts
    std::string purchaseSource;

    static constexpr auto jsonFields = platform::json::Fields{
        PJ_FIELD(title), PJ_FIELD(orderId),      PJ_FIELD(purchaseId),  PJ_FIELD(gives),        PJ_FIELD(state),         PJ_FIELD(type),
        PJ_FIELD(price), PJ_FIELD(isSupplement), PJ_FIELD(stateCode),   PJ_FIELD(currencyCode), PJ_FIELD(purchaseSource)};

    // A new order: a fresh orderId, no goods, state None.
    static PurchaseOrder Create();

    // The revenue reported for it: `price` scaled by the currency price table's factor for the
    // player's IP country, `price` itself without a country, a table or a row for it.
    float GetUSDPrice() const;

    std::string ToJson() const;
    // None (with `error` set) when the text is not an order.
    static std::optional<PurchaseOrder> FromJson(std::string_view text, std::string* error = nullptr);

    static std::string_view TypeName(OrderType type);
};

}  // namespace tovanest
