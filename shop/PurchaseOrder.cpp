/*
 * Makes orders with a fresh id, turns them into JSON and back, names their types and works out the
 * revenue to report for them. The reported price is not kept in the order: it is worked out at
 * each call from the player's IP data and the currency table, so one order can give different
 * figures once either changes.
 */
#include "shop/PurchaseOrder.h"

#include <algorithm>
#include <cctype>

#include "framework/services/IpDetector.h"
#include "platform/json/Json.h"
#include "platform/text/Guid.h"
#include "shop/CurrencyPriceConfig.h"

namespace tovanest {

PurchaseOrder PurchaseOrder::Create() {
    PurchaseOrder order;
    order.orderId = platform::Guid::newGuid();
    return order;
}

// The first row with the player's country wins, letter case ignored: a price of 10 with a ratio of
// 0.5 reports 5.
float PurchaseOrder::GetUSDPrice() const {
    if (!IpDetector::UserIpData) return price;
    std::string country = IpDetector::UserIpData->CountryCode;
    // all_of is true for an empty string too, so an empty and a blank country both end here.
    if (std::all_of(country.begin(), country.end(), [](unsigned char c) { return std::isspace(c) != 0; })) return price;
    const CurrencyPriceConfig* table = CurrencyPriceConfig::Instance();
    if (table == nullptr) return price;
    auto upper = [](std::string text) {
        std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        return text;
    };
    country = upper(country);
    for (const CurrencyPriceConfig::CurrencyPriceItem& item : table->CurrencyPrice) {
        if (upper(item.countryCode) == country) return price * item.ratio;
    }
    return price;
}

std::string PurchaseOrder::ToJson() const { return platform::json::toJson(*this); }

std::optional<PurchaseOrder> PurchaseOrder::FromJson(std::string_view text, std::string* error) {
    return platform::json::fromJson<PurchaseOrder>(text, error);
}

std::string_view PurchaseOrder::TypeName(OrderType type) {
    switch (type) {
        case OrderType::Shop: return "Shop";
        case OrderType::ShopPackage: return "ShopPackage";
        case OrderType::Subscription: return "Subscription";
        case OrderType::GiftPackage: return "GiftPackage";
        case OrderType::VolatileGift: return "VolatileGift";
        case OrderType::BattlePass: return "BattlePass";
        case OrderType::PiggyBank: return "PiggyBank";
        case OrderType::EndlessReward: return "EndlessReward";
        case OrderType::BeginnerGift: return "BeginnerGift";
    }
    // Reached only by a number outside the enumeration, such as a cast 9.
    return "Shop";
}

}  // namespace tovanest
