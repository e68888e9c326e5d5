/*
 * Answers lookups in the shop catalogue by scanning its lists, and lets an offer find the product
 * that sells it. An offer holds only a purchase code, so its price and name are looked up afresh
 * at each call.
 */
#include "shop/PurchaseSetting.h"

#include <functional>

#include "framework/data/DB.h"
#include "framework/data/LocalizationManager.h"
#include "framework/data/SettingParts.h"

namespace tovanest {

namespace {

// Gives a pointer into the list itself, not a copy, so it holds only as long as the list is
// neither changed nor destroyed.
template <class List, class Match>
auto* First(List& list, Match match) {
    for (auto& entry : list) {
        if (match(entry)) return &entry;
    }
    // The cast gives null the same pointer type as &entry, which the deduced return type needs;
    // front() is never run, so an empty list is fine.
    return static_cast<decltype(&list.front())>(nullptr);
}

}  // namespace

const PurchaseSetting& PurchaseSetting::Instance() {
    if (const PurchaseSetting* inForce = SettingParts::Get<PurchaseSetting>()) return *inForce;
    static const PurchaseSetting empty;
    return empty;
}

const PurchaseSetting::ShopItem* PurchaseSetting::GetShopItem(int shopItemId) const {
    return First(ShopItems, [&](const ShopItem& item) { return item.shopItemId == shopItemId; });
}

const PurchaseSetting::PurchaseItem* PurchaseSetting::GetPurchaseItem(int purchaseCode) const {
    return First(GooglePlay, [&](const PurchaseItem& item) { return item.code == purchaseCode; });
}

const PurchaseSetting::PurchaseItem* PurchaseSetting::GetPurchaseItem(const std::string& purchaseId) const {
    return First(GooglePlay, [&](const PurchaseItem& item) { return item.purchaseId == purchaseId; });
}

const PurchaseSetting::PurchaseItem* PurchaseSetting::GetPurchaseItemByPrice(float price) const {
    // No tolerance: a price reached by arithmetic can miss a product that the same literal would
    // find.
    return First(GooglePlay, [&](const PurchaseItem& item) { return std::equal_to<float>{}(item.price, price); });
}

std::string PurchaseSetting::ShopItem::GetPriceString() const {
    // Searches the catalogue in force, which need not be the one holding this offer.
    const PurchaseItem* product = Instance().GetPurchaseItem(purchaseCode);
    return product ? product->priceStr : std::string();
}

std::string PurchaseSetting::ShopItem::GetItemName() const {
    const PurchaseItem* product = Instance().GetPurchaseItem(purchaseCode);
    return product ? LocalizationManager::GetLocalizationStr(product->name) : std::string();
}

float PurchaseSetting::ShopItem::GetPrice() const {
    const PurchaseItem* product = Instance().GetPurchaseItem(purchaseCode);
    return product ? product->price : 0.0f;
}

// Keyed by order, not shopItemId: order 3 reads "BuyCount3", and offers with the same order share
// one count.
int PurchaseSetting::ShopItem::GetBuyCount() const { return DB::GetInt("BuyCount" + std::to_string(order), 0); }

// With a limit of 2, counts 0 and 1 pass and 2 is reached.
bool PurchaseSetting::ShopItem::LimitCheck() const { return buyCount > 0 && GetBuyCount() >= buyCount; }

}  // namespace tovanest
