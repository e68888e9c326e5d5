#pragma once

#include <string>
#include <vector>

#include "platform/json/Record.h"
#include "player/CommonReward.h"
#include "player/CommonRewards.h"

namespace tovanest {

// The shop catalogue, a record of the settings object: the store products and the offers that
// sell them. Every lookup takes the first match in list order and gives none when there is none;
// only GooglePlay and ShopItems are read (the other two lists are kept as the settings hold them).
struct PurchaseSetting {
    // Stored numbers.
    enum class PurchaseItemType : int { Consumable = 0, NonConsumable = 1, Subscription = 2 };
    // None: a diamond pack; Shop: a package; Gift: a gift, never listed in the shop.
    enum class PackageType : int { None = 0, Shop = 1, Gift = 2 };

    // One store product.
    struct PurchaseItem {
        int code = 0;               // the purchase code the game refers to it by
        std::string purchaseId;     // the product id in the store
        std::string name;           // localisation key of its name
        std::string priceStr;       // price text shown while the store has none
        float price = 0.0f;         // US dollars
        PurchaseItemType type = PurchaseItemType::Consumable;

        static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(code),     PJ_FIELD(purchaseId), PJ_FIELD(name),
                                                                  PJ_FIELD(priceStr), PJ_FIELD(price),      PJ_FIELD(type)};
    };

    // One offer.
    struct ShopItem {
        std::string editorName;
        int shopItemId = 0;
        int purchaseCode = 0;
        std::string headImgResName;
        int buyCount = 0;     // purchase limit; 0: none
        int order = 0;        // key of its purchase counter; 0: not listed in the shop
        bool displayDefault = false;
        PackageType packageType = PackageType::None;
        int bgType = 0;
        std::vector<CommonReward> present;
        CommonRewards contents;

        static constexpr auto jsonFields = platform::json::Fields{
            PJ_FIELD(editorName), PJ_FIELD(shopItemId),  PJ_FIELD(purchaseCode), PJ_FIELD(headImgResName),
            PJ_FIELD(buyCount),   PJ_FIELD(order),       PJ_FIELD(displayDefault), PJ_FIELD(packageType),
            PJ_FIELD(bgType),     PJ_FIELD(present),     PJ_FIELD(contents)};

        // The selling product's priceStr, localised name and price; empty or 0 without one.
        std::string GetPriceString() const;
        std::string GetItemName() const;
        float GetPrice() const;
        // Purchases of this offer in the shop (stored "BuyCount" + order), and whether its limit
        // is reached.
        int GetBuyCount() const;
        bool LimitCheck() const;
    };

    std::vector<PurchaseItem> GooglePlay;
    std::vector<PurchaseItem> AppleStore;
    std::vector<ShopItem> ShopItems;
    std::vector<ShopItem> ShopItemsTest;

    static constexpr auto jsonFields =
        platform::json::Fields{PJ_FIELD(GooglePlay), PJ_FIELD(AppleStore), PJ_FIELD(ShopItems), PJ_FIELD(ShopItemsTest)};

    // The catalogue of the settings in force; an empty one while there are none.
    static const PurchaseSetting& Instance();

    static constexpr int kSubscribeShopItemId = 13;

    const ShopItem* GetShopItem(int shopItemId) const;
    const ShopItem* GetSubscribeItem() const { return GetShopItem(kSubscribeShopItemId); }
    const PurchaseItem* GetPurchaseItem(int purchaseCode) const;
    const PurchaseItem* GetPurchaseItem(const std::string& purchaseId) const;
    // The product whose price equals `price` exactly.
    const PurchaseItem* GetPurchaseItemByPrice(float price) const;
    bool HasPurchaseId(const std::string& purchaseId) const { return GetPurchaseItem(purchaseId) != nullptr; }
    const std::vector<PurchaseItem>& GetPurchaseItems() const { return GooglePlay; }
};

}  // namespace tovanest
