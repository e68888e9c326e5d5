// What a purchase's end reports: the completion bookkeeping (totals, ads removal, points) and the
// analytics and attribution events of a completed order, one event for a cancelled or failed one.

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "ads_analytics/AdsAdapter.h"
#include "ads_analytics/AttributionService.h"
#include "ads_analytics/FireBaseDimension.h"
#include "ads_analytics/GA.h"
#include "ads_analytics/QuilloraPlugin.h"
#include "ads_analytics/RevenueAttributionService.h"
#include "framework/app/App.h"
#include "framework/app/AppSkin.h"
#include "framework/data/DB.h"
#include "framework/services/CloudFlag.h"
#include "framework/services/GameDebug.h"
#include "platform/json/Document.h"
#include "platform/json/Value.h"
#include "board/BoardHost.h"
#include "player/GameUserItemManager.h"
#include "player/GlobalVars.h"
#include "player/LocalUser.h"
#include "shop/PurchaseListeners.h"
#include "shop/PurchaseManager.h"

namespace tovanest {

namespace {

// An empty text counts as blank too. The range from tab to carriage return also covers newline,
// vertical tab and form feed.
bool Blank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); });
}

void Design(std::string_view name) {
    // Without the GA kit the event is dropped silently.
    if (GA* ga = QuilloraPlugin::GA()) ga->LogEvent(name);
}
void Design(std::string_view name, float value) {
    if (GA* ga = QuilloraPlugin::GA()) ga->LogEvent(name, value);
}
void Named(std::string_view name, FireBaseDimension::Parameters parameters) {
    if (FireBaseDimension* firebase = QuilloraPlugin::Firebase()) firebase->LogEvent(name, std::move(parameters));
}

std::string Number(float value) { return platform::json::shortestFloat(value); }

// Whole cents of a dollar amount, read from its shortest decimal text so that 4.99 is 499 cents
// and not the 498.99997 its single-precision value holds; 2.495 is 249.
int Cents(float dollars) { return static_cast<int>(std::strtod(Number(dollars).c_str(), nullptr) * 100.0 + 1e-6); }

// Reads `text` as a JSON object; throws when it is not one.
platform::json::Value Object(const std::string& text, const char* what) {
    std::string error;
    std::optional<platform::json::Value> value = platform::json::parse(text, &error);
    // Valid JSON of another kind, such as an array or a number, is refused as well, so callers can
    // look up fields at once.
    if (!value || !value->is_object()) throw std::runtime_error(std::string(what) + " is not JSON: " + error);
    return std::move(*value);
}

}  // namespace

// Handles the end of an order by its state: a completed one leaves the switch and goes on to the
// booking below, the others return inside it.
void PurchaseManager::OnAnalysis(PurchaseOrder& order, const std::string& receipt) {
    switch (order.state) {
        case OrderState::Error:
            if (Blank(receipt)) Design("Payment:TookenNull");
            Design("Payment:Error", 1);
            return;
        case OrderState::Cancel: Design("Payment:UserCancel", 1); return;
        case OrderState::None:
        case OrderState::Waiting: return;
        case OrderState::Complete: break;
    }
    // A completed order with a blank receipt logs one event and stops here: no totals, no points,
    // no listeners.
    if (Blank(receipt)) {
        Design("Payment:TookenNull_Complete");
        return;
    }
    // Kept from before UpdateTotals adds this order, because Report needs the old total to tell a
    // first purchase from a later one.
    const double totalBefore = TotalPurchase;
    UpdateTotals(order);
    Design("Payment:Success");
    if (QLPlugin::AdsAdapter* ads = QuilloraPlugin::Ads()) ads->TagPurchase();
    if (PurchaseListeners::achievementPurchased) PurchaseListeners::achievementPurchased(order.price);
    // A receipt that is not the expected JSON throws out of Report. The totals and points are
    // already booked by then, so only the remaining reports are lost, and PurchaseSource keeps its
    // value.
    try {
        Report(order, receipt, totalBefore);
    } catch (const std::exception& error) {
        GameDebug::LogError("Purchase:", error.what());
        Design("Payment:InnerError", 1);
        return;
    }
    GlobalVars::PurchaseSource = "";
}

// Sends the events that need no receipt first, then unpacks the receipt for the business event and
// the listeners. A receipt that cannot be read stops it at that point, with the earlier events
// already sent.
void PurchaseManager::Report(PurchaseOrder& order, const std::string& receipt, double totalBefore) {
    const float usd = order.GetUSDPrice();
    const std::string source = order.purchaseSource;
    AttributionService::TrackEvent("af_purchase",
                                   {{"af_content_type", source}, {"af_currency", "USD"}, {"af_revenue", Number(usd)}, {"af_quantity", "1"}});
    if (const AppSkin* skin = App::Skin()) {
        RevenueAttributionService::TrackRevenue({skin->AdjustKey_Purchase, usd, "USD", order.orderId, {{"source", source}}});
    }
    const int items = GameUserItemManager::Instance ? GameUserItemManager::Instance->GetNormalItemCount() : 0;
    // The Current values are read now, after the purchase; the Pre values come from the snapshot
    // OnBeforeComplete took.
    Named("ql_purchase_complete", {{"value", Number(usd)},
                                   {"CurrentMoney", std::to_string(LocalUser::Current().Money)},
                                   {"CurrentItem", std::to_string(items)},
                                   {"PreMoney", std::to_string(m_tmpMoney)},
                                   {"PreItem", std::to_string(m_tmpItemCount)},
                                   {"Source", source},
                                   {"FaileCount", std::to_string(BoardHost::SameStageFailCount)}});
    // Cleared so that a later order without a snapshot does not report these old values.
    m_tmpMoney = 0;
    m_tmpItemCount = 0;
    const FireBaseDimension::Parameters revenue = {{"currency", "USD"}, {"value", Number(usd)}, {"coupon", "PurchaseRevenue"}};
    Named("purchase", revenue);
    Named("HighValueUser", revenue);
    // QL_PURCHASE_RISE sums the dollars paid after the first purchase: a first order of 4.99
    // leaves it alone and logs the first-purchase events, a second of 9.99 adds 9.99.
    if (totalBefore != 0) {
        DB::SetFloat("QL_PURCHASE_RISE", DB::GetFloat("QL_PURCHASE_RISE", 0.0f) + usd);
    } else {
        Named("Purchase1st_" + source, {{"value", Number(usd)}});
        Design("Payment:First:" + source);
        App::AddHighValueUserScore("Purchase");
    }
    // Not there yet: the social network's kit; its purchase event is only decided here.
    (void)CloudFlag::Instance().GetIntFlag("OpenFBPurchaseEvent", 1);
    Named("Purchase_" + source, {{"value", Number(usd)}});

    // The receipt holds JSON inside JSON: Payload is a string that must be parsed again before its
    // json and signature can be read.
    const platform::json::Value outer = Object(receipt, "The receipt");
    const platform::json::Value payload = Object(platform::json::getString(outer, "Payload"), "The receipt's payload");
    // This block has its own catch, so a failure here costs the business event while the
    // supplement mark and the listeners still follow.
    try {
        const auto json = payload.find("json");
        const auto signature = payload.find("signature");
        if (json == payload.end() || signature == payload.end() || !json->is_string() || !signature->is_string()) {
            throw std::runtime_error("the payload lacks its json or signature");
        }
        if (GA* ga = QuilloraPlugin::GA()) {
            ga->LogBusinessEvent({"USD", Cents(usd), std::string(PurchaseOrder::TypeName(order.type)), order.title,
                                  source, json->get<std::string>(), signature->get<std::string>()});
        }
    } catch (const std::exception& error) {
        GameDebug::LogError("Purchase", std::string("GA:Purchase Error! ") + error.what());
        Design("Payment:TookenError");
    }
    if (order.isSupplement) Design("Payment:Supplement", 1);
    // The list is copied so that a listener may add or remove listeners while it runs without
    // breaking the loop; such a change counts from the next report.
    const auto listeners = s_onBuyAnalytics;
    for (const auto& [id, listener] : listeners) {
        if (listener) listener(order, receipt);
    }
}

}  // namespace tovanest
