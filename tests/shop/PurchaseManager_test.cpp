// The purchase layer on the billing stand-in: price texts, the builders and what their orders
// carry, the double pack, and a purchase started before the store is ready.

#include "shop/PurchaseManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/shop/PurchaseTestSupport.h"

namespace tovanest::shoptest {
namespace {

// Checks the purchase layer from its texts to its failures. A builder looks an offer or a purchase
// code up in the catalogue and fills an order; nothing reaches the store until Start, and the
// outcome comes back through the completion callback. The builders read shared state, namely the
// total spent, the purchase source and the piggy bank's fill, so a test has to set these before it
// builds. The store's own state decides whether a started order goes out, ends in error, or also
// sets off a new initialisation.
TEST(PurchaseManagerTexts, FormatMoneyGroupsThousandsOfTheIntegerPartOnly) {
    // Commas go in from the right of the whole part: 1234567.5 becomes 1,234,567.5, with the
    // fraction untouched. A minus sign is not counted as a digit, a trailing point survives and an
    // empty text stays empty.
    const std::pair<const char*, const char*> cases[] = {
        {"999", "999"},       {"12.345", "12.345"},           {"1000", "1,000"},   {"1234567.5", "1,234,567.5"},
        {"-1234", "-1,234"},  {"123456", "123,456"},          {"", ""},            {"1234.", "1,234."},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(PurchaseManager::FormatMoney(in), out) << in;
}

// The fixture does not load the purchase layer in advance, unlike the other purchase fixtures
// here, because some tests need Load(false), which leaves the store still initialising.
class PurchaseManagerTest : public PurchaseWorld {};

TEST_F(PurchaseManagerTest, ThePriceTextIsTheStoresOnceItHasOneElseTheCatalogues) {
    Load(false);
    // The two sources write the same amount differently, US$ in the catalogue and $ in the store,
    // which is how the checks tell them apart.
    EXPECT_EQ(PurchaseManager::GetStorePurchaseString(2), "US$4.99") << "before the store has initialised";
    Billing().AnswerInit(BillingService::InitAnswer::Success);
    EXPECT_EQ(PurchaseManager::GetStorePurchaseString(2), "$4.99");
    EXPECT_EQ(PurchaseManager::GetStorePurchaseString(3), "US$9.99") << "a product the store does not sell";

    Billing().storeProducts[0].priceText = "  ";
    // A changed product list is only taken up when the store initialises again.
    Restart();
    EXPECT_EQ(PurchaseManager::GetStorePurchaseString(1), "US$0.99") << "a blank store price";

    EXPECT_EQ(PurchaseManager::GetStorePurchaseString(99), "");
    EXPECT_TRUE(LoggedError("Purchase code 99 is not in the catalogue"));
}

TEST_F(PurchaseManagerTest, TheFormerPriceIsTwiceThePriceLessACentInThePricesOwnForm) {
    struct Case {
        const char* store;
        const char* shown;
    };
    // The price is doubled and shown with 99 cents: 4.99 gives 9.98 and is shown as 9.99, and
    // 1,234.50 gives 2,469 and is shown as 2,469.99. The currency sign, its side and the grouping
    // are kept, and a text without a number comes back unchanged.
    const Case cases[] = {{"$4.99", "$9.99"}, {"0.99 €", "1.99 €"}, {"1,234.50 kr", "2,469.99 kr"}, {"free", "free"}};
    for (const Case& c : cases) {
        Billing().storeProducts[1].priceText = c.store;
        Restart();
        EXPECT_EQ(PurchaseManager::GetStoreBeforeDiscountString(2, 0.5f), c.shown) << c.store;
    }
}

TEST_F(PurchaseManagerTest, TheDoublePackFollowsTheTotalSpent) {
    struct Case {
        float total;
        int shopItemId;
        bool doubled;
    };
    // The upper bounds are exclusive: item 8 doubles at 4.98 but no longer at 4.99, where item 9
    // does, and item 10 goes on from 9.99 until 20 is reached. Item 13 is not doubled even with
    // nothing spent.
    const Case cases[] = {{0.0f, 8, true},   {4.98f, 8, true},  {4.99f, 8, false}, {4.99f, 9, true},  {9.99f, 9, false},
                          {9.99f, 10, true}, {19.99f, 10, true}, {20.0f, 10, false}, {20.0f, 8, false}, {0.0f, 13, false}};
    for (const Case& c : cases) {
        PurchaseManager::TotalPurchase = c.total;
        EXPECT_EQ(PurchaseManager::IsDoubleItem(c.shopItemId), c.doubled) << c.total << " " << c.shopItemId;
    }
}

TEST_F(PurchaseManagerTest, BuildersFillTheOrderFromTheCatalogue) {
    Load();
    PurchaseManager::TotalPurchase = 5.0f;  // item 9 pays double
    Order offer = PurchaseManager::BuyItem(9).m_order;
    EXPECT_EQ(offer.title, "2");
    EXPECT_EQ(offer.purchaseId, "tn.gems.mid");
    EXPECT_FLOAT_EQ(offer.price, 4.99f);
    EXPECT_EQ(offer.type, Type::Shop);
    EXPECT_EQ(offer.state, State::None);
    EXPECT_EQ(offer.purchaseSource, "Test");
    EXPECT_EQ(offer.orderId.size(), 36u);
    EXPECT_EQ(offer.gives, (std::vector<CommonReward>{Hammer(1), Money(500), Money(500)})) << "present, contents, the double";

    EXPECT_TRUE(PurchaseManager::BuyItem(30).m_order.gives.empty()) << "an offer without present and contents";
    EXPECT_NE(PurchaseManager::BuyItem(30).m_order.orderId, offer.orderId);

    PiggyBankManager piggy;
    LocalUser::Current().PiggyPassStage = 12;  // 600 of level 0's 1000
    Order bank = PurchaseManager::BuyPiggyBank(20).m_order;
    EXPECT_EQ(bank.type, Type::PiggyBank);
    EXPECT_EQ(bank.gives, std::vector<CommonReward>{Money(600)});
    // Two more wins raise the bank to 700, but the order keeps its own 600, so a win between
    // building and paying does not change what is given.
    LocalUser::Current().PiggyPassStage = 14;
    EXPECT_EQ(bank.gives, std::vector<CommonReward>{Money(600)}) << "the count of the moment it was built";

    Order vip = PurchaseManager::Subscription().m_order;
    EXPECT_EQ(vip.type, Type::Subscription);
    EXPECT_EQ(vip.purchaseId, "tn.vip.week");
    EXPECT_TRUE(PurchaseManager::BuyBattlePass(9).m_order.gives.empty());

    // Rewards and source come from the caller here instead of the catalogue and the global; the
    // source is also written back to the global.
    Order endless = PurchaseManager::BuyEndlessReward(1, {Money(3)}, "EndlessRewards").m_order;
    EXPECT_EQ(endless.type, Type::EndlessReward);
    EXPECT_EQ(endless.purchaseSource, "EndlessRewards");
    EXPECT_EQ(GlobalVars::PurchaseSource, "EndlessRewards");
}

TEST_F(PurchaseManagerTest, ABuilderWithoutAPurchaseSourceLogsItAndBuysWithDefault) {
    Load();
    for (const char* blank : {"", "  "}) {
        platform::Log::clear();
        GlobalVars::PurchaseSource = blank;
        EXPECT_EQ(PurchaseManager::BuyItem(8).m_order.purchaseSource, "Default");
        EXPECT_TRUE(LoggedError("没有设置 GlobalVars.PurchaseSource "));
    }
    platform::Log::clear();
    // This builder takes its source as an argument, and a blank one is treated just like a blank
    // global.
    EXPECT_EQ(PurchaseManager::BuyBeginnerGiftReward(1, {}, " ").m_order.purchaseSource, "Default");
    EXPECT_TRUE(LoggedError("没有设置 GlobalVars.PurchaseSource "));
}

TEST_F(PurchaseManagerTest, AnOrderWithNothingInTheCatalogueEndsInErrorWithoutAStoreCall) {
    Load();
    struct Case {
        const char* what;
        // Building is put off until the loop calls it, after the log has been cleared, so messages
        // written during the lookup belong to their own case.
        std::function<PurchasePrepare()> build;
        const char* logged;
    };
    const Case cases[] = {
        {"missing offer", [] { return PurchaseManager::BuyItem(77); }, "Shop item 77 is not in the catalogue"},
        {"offer of a missing product", [] { return PurchaseManager::BuyItem(31); }, "the catalogue has no product"},
        {"missing code", [] { return PurchaseManager::BuyEndlessReward(42, {Money(1)}, "EndlessRewards"); }, "Purchase code 42"},
        {"product the store lacks", [] { return PurchaseManager::BuyItem(10); }, "The store does not know product tn.gems.big"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::Log::clear();
        heard.clear();
        c.build().OnComplete([this](Order& order) { heard.push_back(order); }).Start();
        // The callback still comes exactly once, so a caller waiting for an outcome is not left
        // hanging when no store call was made.
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_EQ(heard[0].state, State::Error);
        // An order that fails its lookup gives nothing, even when the caller passed rewards, as
        // with code 42. The last case is different: the catalogue knows the product and only the
        // store refuses it, so its order may be filled.
        EXPECT_TRUE(heard[0].gives.empty() || heard[0].purchaseId == "tn.gems.big");
        EXPECT_TRUE(LoggedError(c.logged));
        EXPECT_TRUE(Billing().purchases.empty());
        EXPECT_FALSE(DB::HasKey(StoreIAP::kPurchasingItemKey));
    }
    EXPECT_EQ(PurchaseManager::GetPurchaseState(), PurchaseInterface::PurchaseState::None);
}

TEST_F(PurchaseManagerTest, StartBeforeTheStoreIsReadyEndsInErrorOnceAndRetriesOnlyAFailedStore) {
    Load(false);  // still initialising
    ASSERT_EQ(Billing().initializeCount, 1);
    Buy(8);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].state, State::Error);
    EXPECT_EQ(Billing().initializeCount, 1) << "no second initialisation while one runs";
    EXPECT_TRUE(Billing().purchases.empty());

    Billing().AnswerInit(BillingService::InitAnswer::FailWithMessage);
    EXPECT_EQ(Store().GetInitState(), ApiState::InitFailue);
    // The attempt itself still ends in error and is not taken up again once the store answers; it
    // merely starts the next initialisation, so the player has to buy again.
    Buy(8);
    EXPECT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[1].state, State::Error);
    EXPECT_EQ(Billing().initializeCount, 2) << "a failed store is asked again by the attempt";
    EXPECT_EQ(Store().GetInitState(), ApiState::Initing);
}

TEST_F(PurchaseManagerTest, AFailureWithAReasonAloneRetriesAfterThirtySecondsOfGameTime) {
    struct Case {
        BillingService::InitAnswer answer;
        int initialisations;  // after 31 s
    };
    const Case cases[] = {{BillingService::InitAnswer::Fail, 2}, {BillingService::InitAnswer::FailWithMessage, 1}};
    for (const Case& c : cases) {
        // Set to zero before the restart, so that the restart's own initialisation counts as the
        // first.
        Billing().initializeCount = 0;
        Restart(false);
        Billing().AnswerInit(c.answer);
        // The two steps lie on either side of the 30 seconds: at 29.5 neither failure has retried,
        // and at 31 only the one without a message has.
        Frames(29.5f);
        EXPECT_EQ(Billing().initializeCount, 1);
        Frames(1.5f);
        EXPECT_EQ(Billing().initializeCount, c.initialisations);
    }
}

}  // namespace
}  // namespace tovanest::shoptest
