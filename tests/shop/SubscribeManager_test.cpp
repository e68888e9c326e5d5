// The VIP subscription's manager over the purchase layer and the billing stand-in: the perks
// follow the subscribed state the store reports, the daily gift is paid once per calendar day,
// the offer's pop-up once per active period, and the purchase runs the one purchase road.

#include "shop/SubscribeManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "ads_analytics/GA.h"
#include "framework/data/SettingValues.h"
#include "play/LevelEvents.h"
#include "platform/text/DateTime.h"
#include "shop/SubscriptionConfig.h"
#include "tests/shop/PurchaseTestSupport.h"

namespace tovanest::shoptest {
namespace {

using platform::DateTime;
using platform::TimeSpan;

// The purchase world with the weekly VIP sold under the subscription's own purchase code (13),
// hearts of 5 and two more while subscribed, a daily gift of 20 diamonds, and a local clock that
// the test sets: 28 December 2026, 20:00.
class Vip : public PurchaseWorld {
protected:
    static constexpr const char* kProduct = "tn.vip.week";

    void SetUp() override {
        PurchaseWorld::SetUp();
        for (PurchaseSetting::PurchaseItem& product : catalogue.GooglePlay) {
            if (product.purchaseId == kProduct) product.code = SubscribeManager::SubscribePayIndex;
        }
        for (PurchaseSetting::ShopItem& offer : catalogue.ShopItems) {
            if (offer.shopItemId == 13) offer.purchaseCode = SubscribeManager::SubscribePayIndex;
        }
        settings.MaxHeart = 5;
        config.MaxHeartAdd = 2;
        config.DailyRewards.commonReward = {Money(20)};
        s_settings = &settings;
        s_config = &config;
        SettingParts::SetLookup([](std::type_index part) -> void* {
            if (part == std::type_index(typeid(PurchaseSetting))) return s_catalogue;
            if (part == std::type_index(typeid(SettingValues))) return s_settings;
            if (part == std::type_index(typeid(SubscriptionConfig))) return s_config;
            return nullptr;
        });
        SetNow(DateTime(2026, 12, 28, 20, 0, 0));
    }
    void TearDown() override {
        PurchaseWorld::TearDown();
        DateTime::setUtcNowSource(nullptr);
    }

    static void SetNow(DateTime local) {
        now = local.ticks();
        DateTime::setLocalOffsetMinutes(0);
        DateTime::setUtcNowSource([] { return now; });
    }
    static DateTime Today() { return DateTime(now).date(); }

    SubscribeManager& Manager() { return *SubscribeManager::Instance; }

    // The design events sent since Mark().
    void Mark() { m_mark = QuilloraPlugin::GA()->Events().size(); }
    std::vector<std::string> DesignEvents() const {
        std::vector<std::string> names;
        const auto& events = QuilloraPlugin::GA()->Events();
        for (size_t i = m_mark; i < events.size(); ++i) names.push_back(events[i].name);
        return names;
    }
    size_t m_mark = 0;

    SettingValues settings;
    SubscriptionConfig config;
    static inline int64_t now = 0;
    static inline SettingValues* s_settings = nullptr;
    static inline SubscriptionConfig* s_config = nullptr;
};

// The perks read the subscribed state, never the offer's: an offer that is not shown (a player
// below its open level, here no settings bundle at all) keeps every one of them while subscribed.
TEST_F(Vip, ThePerksFollowTheStoresReportAndNotTheOffer) {
    Load();
    ASSERT_FALSE(Manager().IsActive());
    EXPECT_EQ(HeartManager::MaxHeartCount, 5);
    EXPECT_FALSE(LevelEvents::Subscribed());
    EXPECT_FALSE(Manager().NeedSendDailyReward()) << "no daily gift without a subscription";

    Store().OnSubscriptionSuccess(kProduct);
    Manager().DetectActive();
    EXPECT_FALSE(Manager().IsActive()) << "the offer stays hidden";
    EXPECT_FALSE(Manager().NeedPopTipWindow());
    EXPECT_TRUE(Manager().IsSubscribed());
    EXPECT_EQ(HeartManager::MaxHeartCount, 7) << "MaxHeart and the subscription's MaxHeartAdd";
    EXPECT_TRUE(LevelEvents::Subscribed()) << "the win screen's VIP bonus";
    EXPECT_TRUE(Manager().NeedSendDailyReward());

    // The next start reads the state the store left, before the store has answered.
    Restart(false);
    EXPECT_TRUE(Manager().IsSubscribed());
    EXPECT_EQ(HeartManager::MaxHeartCount, 7);

    Store().OnSubscriptionFailed(kProduct);
    EXPECT_FALSE(Manager().IsSubscribed());
    EXPECT_EQ(HeartManager::MaxHeartCount, 5);
    EXPECT_FALSE(LevelEvents::Subscribed());
}

// The gift is due when the last one was paid on another calendar day than today, earlier or
// later (a clock turned back); once paid it is not due again until the next day.
TEST_F(Vip, TheDailyGiftIsPaidOncePerCalendarDay) {
    struct Case {
        const char* name;
        bool subscribed;
        std::optional<TimeSpan> paidBefore;  // before now; none: never paid
        bool due;
    };
    const Case cases[] = {
        {"never paid", true, std::nullopt, true},
        {"paid yesterday", true, TimeSpan::fromHours(24), true},
        {"paid this morning", true, TimeSpan::fromHours(12), false},
        {"paid at midnight", true, TimeSpan::fromHours(20), false},
        {"paid one minute before midnight", true, TimeSpan::fromMinutes(20 * 60 + 1), true},
        {"a date after today: the clock was turned back", true, TimeSpan::fromHours(-24), true},
        {"not subscribed", false, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetNow(DateTime(2026, 12, 28, 20, 0, 0));
        if (c.paidBefore) DB::SetLong(SubscribeManager::KEY_LAST_REWARD_DATE, DateTime(now).add(-*c.paidBefore).date().ticks());
        else DB::DeleteKey(SubscribeManager::KEY_LAST_REWARD_DATE);
        if (c.subscribed) DB::SetInt(std::string("Subscription_") + kProduct, 1);
        else DB::DeleteKey(std::string("Subscription_") + kProduct);
        Restart(false);
        EXPECT_EQ(Manager().NeedSendDailyReward(), c.due);
    }

    // Paid: 20 diamonds with the source "Subscribe_Daily", then not due again the same day, nor
    // after a restart; due again the next day.
    DB::DeleteKey(SubscribeManager::KEY_LAST_REWARD_DATE);
    DB::SetInt(std::string("Subscription_") + kProduct, 1);
    Restart(false);
    const int money = LocalUser::Current().Money;
    Manager().SendDailyReward();
    EXPECT_EQ(LocalUser::Current().Money, money + 20);
    EXPECT_EQ(DB::GetLong(SubscribeManager::KEY_LAST_REWARD_DATE, 0), Today().ticks());
    EXPECT_FALSE(Manager().NeedSendDailyReward());
    SetNow(DateTime(2026, 12, 28, 23, 59, 0));
    Restart(false);
    EXPECT_FALSE(Manager().NeedSendDailyReward()) << "a second visit the same day";
    SetNow(DateTime(2026, 12, 29, 0, 1, 0));
    EXPECT_TRUE(Manager().NeedSendDailyReward()) << "the next day";
}

// A stored date no clock can hold reads as never paid, so the gift is due instead of the game
// failing on the date.
TEST_F(Vip, AStoredDateOutOfRangeReadsAsNeverPaid) {
    DB::SetLong(SubscribeManager::KEY_LAST_REWARD_DATE, -5);
    DB::SetInt(std::string("Subscription_") + kProduct, 1);
    Load(false);
    EXPECT_EQ(Manager().LastRewardDate().ticks(), DateTime::MinValue.ticks());
    EXPECT_TRUE(Manager().NeedSendDailyReward());
    EXPECT_TRUE(LoggedError("A stored date out of range"));
}

// The offer's pop-up shows once per period in which the offer is active; the mark persists.
TEST_F(Vip, ThePopUpShowsOncePerActivePeriod) {
    Load(false);
    Manager().m_isActive = true;
    EXPECT_TRUE(Manager().NeedPopTipWindow());
    Manager().OnPopTipWindow();
    EXPECT_FALSE(Manager().NeedPopTipWindow());
    EXPECT_EQ(DB::GetInt(SubscribeManager::kPopTipKey, 0), 1);

    Restart(false);
    Manager().m_isActive = true;
    EXPECT_FALSE(Manager().NeedPopTipWindow()) << "shown in an earlier run of the same period";

    Manager().m_isActive = false;
    EXPECT_FALSE(Manager().NeedPopTipWindow());
    EXPECT_EQ(DB::GetInt(SubscribeManager::kPopTipKey, 1), 0) << "the period ended";
    Manager().m_isActive = true;
    EXPECT_TRUE(Manager().NeedPopTipWindow()) << "a new period";
}

// Buying runs the subscription's order through the store: a paid one pays the offer's goods
// ("Subscribe_VIP"), sends "Subscribe:buy" and the store's report makes the player a subscriber;
// a cancelled or failed one changes nothing. A subscriber buying again starts no order at all.
TEST_F(Vip, BuyingRunsTheSubscriptionsOrderAndASubscriberStartsNone) {
    struct Case {
        const char* name;
        bool subscribed;
        BillingService::PurchaseAnswer answer;
        size_t purchases;  // orders the store was asked for
        int diamonds;
        bool subscribedAfter;
    };
    const Case cases[] = {
        // In this order: once paid, the store reports the subscription owned at every start.
        {"cancelled", false, BillingService::PurchaseAnswer::Cancelled, 1, 0, false},
        {"failed", false, BillingService::PurchaseAnswer::Failed, 1, 0, false},
        {"paid", false, BillingService::PurchaseAnswer::Paid, 1, 20, true},
        {"already subscribed", true, BillingService::PurchaseAnswer::Paid, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.subscribed) DB::SetInt(std::string("Subscription_") + kProduct, 1);
        else DB::DeleteKey(std::string("Subscription_") + kProduct);
        Billing().purchases.clear();
        Billing().purchaseAnswer = c.answer;
        Restart();
        Mark();
        const int money = LocalUser::Current().Money;
        GlobalVars::PurchaseSource = "Test";
        Manager().BuySubscribe();
        Frames(0.2f);
        EXPECT_EQ(Billing().purchases.size(), c.purchases);
        if (c.purchases > 0) {
            EXPECT_EQ(Billing().purchases[0].first, kProduct);
        } else {
            EXPECT_EQ(GlobalVars::PurchaseSource, "Test") << "no purchase source set";
        }
        EXPECT_EQ(LocalUser::Current().Money, money + c.diamonds);
        EXPECT_EQ(Manager().IsSubscribed(), c.subscribedAfter);
        const std::vector<std::string> events = DesignEvents();
        const bool bought = std::find(events.begin(), events.end(), "Subscribe:buy") != events.end();
        EXPECT_EQ(bought, c.answer == BillingService::PurchaseAnswer::Paid && !c.subscribed);
    }
}

// The offer window's origin events and the click; an index the window does not know sends
// nothing.
TEST_F(Vip, EachPopIndexSendsItsOwnEvent) {
    const struct {
        int index;
        std::vector<std::string> events;
    } cases[] = {
        {0, {"Subscribe:pop"}},
        {1, {"Subscribe:popFromAddStep"}},
        {2, {"Subscribe:popFromShop"}},
        {3, {}},
        {-1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        Mark();
        SubscribeManager::LogEventSubscribePop(c.index);
        EXPECT_EQ(DesignEvents(), c.events);
    }
}

}  // namespace
}  // namespace tovanest::shoptest
