#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/text/DateTime.h"
#include "player/PurchaseTotal.h"
#include "shop/PurchaseInterface.h"
#include "shop/PurchaseOrder.h"
#include "shop/PurchasePrepare.h"

namespace tovanest {

// Every real-money purchase runs through this static class: a feature sets
// GlobalVars::PurchaseSource, calls a builder, attaches its callback and starts
// (PurchaseManager::BuyItem(8).OnComplete(...).Start()). The store adapter reports each result
// back: a completed order reaches OnBeforeComplete, the feature's callback and OnAnalysis (the
// totals, the ads removal, the points, the reports); an order paid while the game was closed comes
// back as a supplement, delivered when the home screen next releases its input lock. The layer
// itself grants nothing on a feature's own road.
class PurchaseManager {
public:
    PurchaseManager() = delete;

    using PurchaseOrder = tovanest::PurchaseOrder;
    using PurchasePrepare = tovanest::PurchasePrepare;
    using PurchaseInterface = tovanest::PurchaseInterface;
    using PurchaseState = PurchaseInterface::PurchaseState;
    using PurchaseApiState = PurchaseInterface::PurchaseApiState;
    using OrderState = PurchaseOrder::OrderState;
    using OrderType = PurchaseOrder::OrderType;
    using BuyAnalytics = std::function<void(const PurchaseOrder&, const std::string& receipt)>;

    static constexpr const char* kTag = "PurchaseManager";
    static constexpr const char* kTotalPurchaseKey = "TotalPurchase";

    // Makes the layer ready, once at start: reads the totals, creates the store adapter and the
    // VIP manager, registers every product and starts the store's initialisation (`callback`,
    // may be none, runs when it has initialised). A later Load starts over with a new adapter.
    static void Load(std::function<void()> callback);
    // Drops the adapter and the VIP manager the layer made (the end of the process, tests).
    static void Unload();

    // ---- builders ----
    static PurchasePrepare BuyItem(int shopItemId);
    static PurchasePrepare Subscription();
    static PurchasePrepare BuyVolatileGift(const std::string& giftId, float price, const std::vector<CommonReward>& rewards);
    static PurchasePrepare BuyBattlePass(int shopItemId);
    static PurchasePrepare BuyPiggyBank(int shopItemId);
    static PurchasePrepare BuyEndlessReward(int purchaseCode, const std::vector<CommonReward>& rewards, const std::string& source);
    static PurchasePrepare BuyBeginnerGiftReward(int purchaseCode, const std::vector<CommonReward>& rewards, const std::string& source);
    static PurchasePrepare Buy(PurchaseOrder order) { return PurchasePrepare(std::move(order)); }

    static PurchaseState GetPurchaseState();
    static bool IsSubscribe(int purchaseCode);
    static void Restore(std::function<void(bool)> onRestore);

    // ---- price texts ----
    // The store's price text once it has initialised and has one; else the catalogue's priceStr;
    // empty (logged) for a code the catalogue lacks.
    static std::string GetStorePurchaseString(int purchaseCode);
    // The struck-through former price beside an offer: twice the price, less a cent, in the
    // price text's own form ($4.99 gives $9.99).
    static std::string GetStoreBeforeDiscountString(int purchaseCode, float discountPrecent);
    // "," between thousands: 1234567.5 gives 1,234,567.5; 999 and 12.345 stay as they are.
    static std::string FormatMoney(const std::string& money);
    // The diamond pack that pays double for the player's total so far (8, 9, 10, then none).
    static bool IsDoubleItem(int shopItemId);

    // ---- called by the store adapter ----
    static void OnBeforeComplete(const PurchaseOrder& order);
    // Queues the delivery of an order paid while its own flow was gone on the out-of-flow
    // stack, so it arrives when the home screen next releases its input lock. `delivered` (may be
    // none) runs inside the delivery's booking, where the adapter books the totals and closes the
    // stored copy, so the goods and the closed copy are stored together; `booked` (may be none)
    // runs once that booking is stored.
    static void OnSupplementComplete(const PurchaseOrder& order, std::function<void()> delivered = nullptr,
                                     std::function<void()> booked = nullptr);
    static void OnAnalysis(PurchaseOrder& order, const std::string& receipt);

    // The goods of an order rebuilt from the catalogue: what its product sells now (for a piggy
    // bank the diamonds the order was built with, at most the bank level's most; for a timed gift
    // the rewards of the gift of its title in the gift table), none when nothing matches.
    static std::vector<CommonReward> RebuildGives(const PurchaseOrder& order);

    static int AddOnBuyAnalytics(BuyAnalytics listener);
    static void RemoveOnBuyAnalytics(int id);

    // ---- state ----
    static inline std::unique_ptr<PurchaseInterface> purchaseApi;
    // What the player has paid in all, in US dollars (stored "TotalPurchase"); the value itself
    // lives in player/, where the player's record reads it.
    static inline double& TotalPurchase = PurchaseTotal::value;
    static inline int PurchaseCount = 0;
    static inline platform::DateTime LastPurchaseTime;
    static inline std::string LastPurchaseItem;
    static inline int m_tmpMoney = 0;
    static inline int m_tmpItemCount = 0;

private:
    static void UpdateTotals(const PurchaseOrder& order);
    static void DeliverSupplement(const PurchaseOrder& order);
    static void Report(PurchaseOrder& order, const std::string& receipt, double totalBefore);

    static inline std::vector<std::pair<int, BuyAnalytics>> s_onBuyAnalytics;
    static inline int s_nextListener = 0;
};

}  // namespace tovanest
