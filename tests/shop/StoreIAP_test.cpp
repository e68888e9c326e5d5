// The store adapter over the billing stand-in: a purchase's road from the sheet to its callback,
// the stored open order, a purchase paid while the game was closed delivered on the home screen,
// reports that match nothing, the transaction list, restore and the subscription flags.

#include "shop/StoreIAP.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads_analytics/AdsAdapter.h"
#include "tests/shop/PurchaseTestSupport.h"

namespace tovanest::shoptest {
namespace {

// Drives purchases through PurchaseManager and the store adapter against a billing service that is
// answered by hand, and checks what each run leaves behind. Starting a purchase writes the open
// order to DB; a report from the store then completes, cancels or fails it, and the recorded
// callback hears the result. Restart swaps the purchase layer but keeps DB, player and billing
// state, so a test can play a game killed in mid-purchase. An order found that way goes to the
// unexpected-flow stack, and RunUnExpectFlow must run before its goods arrive.
class StoreIAPTest : public PurchaseWorld {
protected:
    // Parses the key afresh on each call, so the result is the order as stored at that moment. It
    // must hold a value before it is dereferenced, since a closed order leaves no key.
    std::optional<Order> StoredOrder() const { return Order::FromJson(DB::GetString(StoreIAP::kPurchasingItemKey, "")); }
};

// Offer 9 sells product code 2, tn.gems.mid at 4.99, which is where the expected id and total come
// from. The callback here only records the order, so the player's 50 diamonds must stay as they
// are.
TEST_F(StoreIAPTest, APaidPurchaseReachesItsCallbackOnceAndClosesItsStoredCopy) {
    Load();
    Buy(9);
    ASSERT_TRUE(heard.empty());
    ASSERT_TRUE(StoredOrder());
    EXPECT_EQ(StoredOrder()->purchaseId, "tn.gems.mid");
    EXPECT_EQ(StoredOrder()->state, State::Waiting);
    EXPECT_EQ(StoredOrder()->currencyCode, "USD");
    ASSERT_EQ(Billing().purchases.size(), 1u);
    EXPECT_EQ(Billing().purchases[0].second, StoredOrder()->orderId) << "the order id is the developer payload";
    EXPECT_EQ(PurchaseManager::GetPurchaseState(), PurchaseInterface::PurchaseState::Purchasing);

    Billing().ReportPaid("tn.gems.mid");
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].state, State::Complete);
    EXPECT_FALSE(heard[0].isSupplement);
    EXPECT_FALSE(DB::HasKey(StoreIAP::kPurchasingItemKey));
    EXPECT_EQ(Billing().confirmations, std::vector<std::string>{"tn.gems.mid"});
    EXPECT_EQ(Store().TransactionIds().size(), 1u);
    EXPECT_FLOAT_EQ(static_cast<float>(PurchaseManager::TotalPurchase), 4.99f);
    EXPECT_EQ(PurchaseManager::PurchaseCount, 1);
    EXPECT_EQ(DB::GetString("LastPurchaseItem", ""), "tn.gems.mid");
    EXPECT_EQ(LocalUser::Current().Money, 50) << "the layer grants nothing on the feature's own road";
}

TEST_F(StoreIAPTest, ACancelClosesTheStoredCopyAndAnErrorKeepsIt) {
    struct Case {
        bool cancel;
        State state;
        bool kept;
    };
    // An error leaves its stored order behind and Restart does not clear heard, so both are
    // emptied before each case. Restart also does the first load, as no Load comes before the
    // loop.
    for (const Case& c : {Case{true, State::Cancel, false}, Case{false, State::Error, true}}) {
        SCOPED_TRACE(c.cancel ? "cancel" : "error");
        DB::DeleteKey(StoreIAP::kPurchasingItemKey);
        heard.clear();
        Restart();
        Buy(8);
        if (c.cancel) Billing().ReportCancelled("tn.gems.small");
        else Billing().ReportFailed("tn.gems.small", BillingService::PurchaseFailureReason::PaymentDeclined);
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_EQ(heard[0].state, c.state);
        EXPECT_EQ(DB::HasKey(StoreIAP::kPurchasingItemKey), c.kept);
        EXPECT_EQ(PurchaseManager::GetPurchaseState(), PurchaseInterface::PurchaseState::Fail);
        EXPECT_TRUE(LoggedError("Purchase failed: tn.gems.small"));
    }
}

TEST_F(StoreIAPTest, APurchasePaidWhileTheGameWasClosedArrivesOnTheHomeScreenOnce) {
    // Set before Load, which takes the running total from DB.
    DB::SetFloat("TotalPurchase", 5.0f);  // item 9 pays double
    Load();
    Buy(9);
    const std::string orderId = StoredOrder()->orderId;
    // The game is killed with the sheet open; the store takes the payment meanwhile.
    Billing().unconfirmed.push_back("tn.gems.mid");
    Restart();
    EXPECT_TRUE(heard.empty()) << "the feature's callback is gone with its run";
    // Restart empties the stack before loading, so this one entry was queued by the new start.
    ASSERT_EQ(unExpectFlow.size(), 1u) << "queued for the home screen, not delivered";
    EXPECT_EQ(LocalUser::Current().Money, 50);
    EXPECT_TRUE(Billing().confirmations.empty()) << "unconfirmed until delivered";

    // A restore before the home screen reports it again: it is on its way already.
    Billing().owned.push_back("tn.gems.mid");
    bool restored = false;
    PurchaseManager::Restore([&](bool ok) { restored = ok; });
    EXPECT_TRUE(restored);
    EXPECT_EQ(unExpectFlow.size(), 1u);
    // Emptied so that the last restart does not find the pack among the owned products.
    Billing().owned.clear();

    RunUnExpectFlow();
    // The starting 50, plus the pack's 500 paid twice, makes 1050. The offer's present, one
    // hammer, comes once.
    EXPECT_EQ(LocalUser::Current().Money, 50 + 500 + 500);
    EXPECT_EQ(GameUserItemManager::Instance->GetNormalItemCount(), 1);
    EXPECT_EQ(reveal.opened, 1);
    EXPECT_FALSE(DB::HasKey(StoreIAP::kPurchasingItemKey));
    EXPECT_EQ(Billing().confirmations, std::vector<std::string>{"tn.gems.mid"});
    // The 5.00 set at the start plus the pack's 4.99. The next line checks that the same sum
    // reached DB.
    EXPECT_FLOAT_EQ(static_cast<float>(PurchaseManager::TotalPurchase), 9.99f);
    EXPECT_FLOAT_EQ(DB::GetFloat("TotalPurchase", 0.0f), 9.99f);

    // The next start finds nothing to deliver.
    Restart();
    EXPECT_TRUE(unExpectFlow.empty());
    EXPECT_EQ(LocalUser::Current().Money, 1050);
    (void)orderId;
}

// Each case buys, rewrites the stored order as an edited save would be, and restarts with the
// store holding a payment for the product in paid. What arrives shows which fields of the stored
// order count.
TEST_F(StoreIAPTest, ASupplementIsRebuiltFromTheCatalogueNotFromTheStoredCopy) {
    PiggyBankManager piggy;  // level 1 holds at most 2000
    struct Case {
        const char* what;
        int shopItemId;  // 20: bought as the piggy bank
        std::function<void(Order&)> edit;
        const char* paid;    // the product the store reports
        int money;           // diamonds delivered
        const char* logged;  // the error logged ("": none)
        int levelAfter;      // the piggy's level after the delivery
    };
    // Offer 8 pays the catalogue's 80 twice, whatever the stored goods say. A piggy's amount does
    // come from the stored order, but no higher than its level allows: 5000 becomes 2000 and 250
    // stays 250. In the last case the report agrees with the edited id, but offer 8 sells
    // tn.gems.small, so nothing is paid.
    const Case cases[] = {
        {"goods raised", 8, [](Order& o) { o.gives = {Money(99999)}; }, "tn.gems.small", 80 + 80, "", 1},
        {"piggy above the level's most", 20, [](Order& o) { o.gives = {Money(5000)}; }, "tn.piggy", 2000, "", 2},
        {"piggy as built", 20, [](Order& o) { o.gives = {Money(250)}; }, "tn.piggy", 250, "", 2},
        {"another product reported", 8, [](Order&) {}, "tn.gems.mid", 0, "matches no order", 1},
        {"product id edited", 8, [](Order& o) { o.purchaseId = "tn.gems.mid"; }, "tn.gems.mid", 0, "sells nothing in the catalogue", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LocalUser::Current().Money = 0;
        LocalUser::Current().PiggyLevel = 1;
        // Restart leaves the billing service's records alone, so the last case's confirmation
        // would otherwise be counted here.
        Billing().confirmations.clear();
        platform::Log::clear();
        Restart();
        if (c.shopItemId == 20) PurchaseManager::BuyPiggyBank(20).Start();
        else Buy(c.shopItemId);
        Order stored = *StoredOrder();
        c.edit(stored);
        DB::SetString(StoreIAP::kPurchasingItemKey, stored.ToJson());
        Billing().unconfirmed = {c.paid};
        Restart();
        // Does nothing when the stack is empty, so cases that deliver nothing can share this step.
        RunUnExpectFlow();
        EXPECT_EQ(LocalUser::Current().Money, c.money);
        EXPECT_EQ(LocalUser::Current().PiggyLevel, c.levelAfter) << "a piggy delivered moves the bank on";
        EXPECT_EQ(Billing().confirmations, std::vector<std::string>{c.paid}) << "every report is confirmed in the end";
        if (*c.logged) {
            EXPECT_TRUE(LoggedError(c.logged));
        }
        // Without this the next case would start with the amount spent in this one.
        DB::DeleteKey("TotalPurchase");
        DB::DeleteKey(StoreIAP::kPurchasingItemKey);
    }
}

// No flow is run here, so the confirmation has to come during Load itself.
TEST_F(StoreIAPTest, AStoredCopyThatDoesNotReadIsHandledAsFailedAndClosed) {
    DB::SetString(StoreIAP::kPurchasingItemKey, "{not an order");
    Billing().unconfirmed = {"tn.gems.small"};
    Load();
    EXPECT_TRUE(LoggedError("m_order is null!"));
    EXPECT_EQ(Billing().confirmations, std::vector<std::string>{"tn.gems.small"});
    EXPECT_TRUE(unExpectFlow.empty());
    EXPECT_EQ(LocalUser::Current().Money, 50);
}

// The second purchase's error is heard first, while the stored order still belongs to the first. A
// refused purchase must not overwrite that copy, or the first payment would lose its order.
TEST_F(StoreIAPTest, ASecondPurchaseWhileOneIsOpenEndsInErrorAtOnceAndTheFirstGoesOn) {
    Load();
    Buy(8);
    Buy(9);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].state, State::Error);
    EXPECT_EQ(heard[0].purchaseId, "tn.gems.mid");
    EXPECT_EQ(Billing().purchases.size(), 1u) << "no store call for the second";
    EXPECT_EQ(StoredOrder()->purchaseId, "tn.gems.small");
    Billing().ReportPaid("tn.gems.small");
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[1].state, State::Complete);
    EXPECT_EQ(heard[1].purchaseId, "tn.gems.small");
}

TEST_F(StoreIAPTest, APaidReportWithoutAnOrderIsConfirmedAndDeliversNothing) {
    Load();
    Billing().ReportPaid("tn.gems.small");
    EXPECT_EQ(Billing().confirmations, std::vector<std::string>{"tn.gems.small"});
    EXPECT_TRUE(unExpectFlow.empty());
    EXPECT_EQ(PurchaseManager::TotalPurchase, 0);
}

TEST_F(StoreIAPTest, TheTransactionListReadsBackAfterARestartAndRestoreWaitsForTheStore) {
    Load();
    // Each purchase is paid before the next starts, because one begun while another is open ends
    // in error. Offer 8 comes twice to show that a repeated product gets its own entry.
    for (int shopItemId : {8, 9, 8}) {
        Buy(shopItemId);
        Billing().ReportPaid(shopItemId == 8 ? "tn.gems.small" : "tn.gems.mid");
    }
    const std::vector<std::string> ids = Store().TransactionIds();
    ASSERT_EQ(ids.size(), 3u);
    // Initialisation is left unanswered, so the list can only come from what was saved, and the
    // first Restore meets a store that is not ready.
    Restart(false);
    EXPECT_EQ(Store().TransactionIds(), ids);

    std::vector<bool> answers;
    PurchaseManager::Restore([&](bool ok) { answers.push_back(ok); });
    EXPECT_EQ(answers, std::vector<bool>{false}) << "at once, before initialisation";
    EXPECT_EQ(Billing().restoreCount, 0);
    Billing().AnswerInit(BillingService::InitAnswer::Success);
    Billing().restoreAnswer = true;
    PurchaseManager::Restore([&](bool ok) { answers.push_back(ok); });
    EXPECT_EQ(answers, (std::vector<bool>{false, true}));
}

// A trial subscribes the player just as a paid week does, but adds nothing to the total and leaves
// the pop-up ads in place.
TEST_F(StoreIAPTest, ASubscriptionCountsAsATrialOnlyWhileTheStoreSaysSo) {
    struct Case {
        bool freeTrial;
        float total;   // after the purchase
        bool adsRemoved;
    };
    for (const Case& c : {Case{false, 2.99f, true}, Case{true, 0.0f, false}}) {
        SCOPED_TRACE(c.freeTrial ? "trial" : "paid");
        DB::DeleteKey("TotalPurchase");
        // The plugin is rebuilt for each case, so ads removed by the paid case do not look removed
        // in the trial.
        QuilloraPlugin::Reset();
        QuilloraPlugin::RuntimeInit();
        QuilloraPlugin::InitAdsAdapter();
        // Index 2 is tn.vip.week in the list made by SetUp.
        Billing().storeProducts[2].freeTrial = c.freeTrial;
        Billing().owned.clear();
        Restart();
        EXPECT_FALSE(Store().isSubscribeTrial) << "nothing owned yet";
        PurchaseManager::Subscription().OnComplete([this](Order& order) { heard.push_back(order); }).Start();
        Billing().ReportPaid("tn.vip.week");
        EXPECT_EQ(Store().isSubscribeTrial, c.freeTrial);
        EXPECT_TRUE(SubscribeManager::Instance->isSubscribed);
        // 4 is the catalogue's product code; the offer that sells it is 13.
        EXPECT_TRUE(PurchaseManager::IsSubscribe(4));
        EXPECT_FLOAT_EQ(static_cast<float>(PurchaseManager::TotalPurchase), c.total);
        EXPECT_EQ(QuilloraPlugin::Ads()->RemovedPopAds(), c.adsRemoved);
        EXPECT_TRUE(DB::HasKey(StoreIAP::kSubscriptionOrderKey));

        // The next start: the store reports it owned (or not).
        Restart();
        EXPECT_EQ(Store().isSubscribeTrial, c.freeTrial);
        EXPECT_TRUE(PurchaseManager::IsSubscribe(4));
        // With nothing owned, the next start must drop the subscription, although the last run had
        // it active.
        Billing().owned.clear();
        Restart();
        EXPECT_FALSE(PurchaseManager::IsSubscribe(4));
        EXPECT_FALSE(SubscribeManager::Instance->isSubscribed);
    }
}

}  // namespace
}  // namespace tovanest::shoptest
