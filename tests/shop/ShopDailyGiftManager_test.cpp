// The shop's daily gift over a local clock the test sets: which of the fourteen gifts is today's,
// the claim stored as dates (claimed today, claimed this week, the row first or last), the
// countdown to midnight, and the claim booked with its gift.

#include "shop/ShopDailyGiftManager.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <typeindex>

#include "platform/text/DateTime.h"
#include "shop/ShopDailyGiftConfig.h"
#include "tests/shop/PurchaseTestSupport.h"

namespace tovanest::shoptest {
namespace {

using platform::DateTime;

// Gift n of the fortnight is n + 1 diamonds, so the count names the entry.
class ShopDailyGift : public PurchaseWorld {
protected:
    void SetUp() override {
        PurchaseWorld::SetUp();
        config.rewards.clear();
        for (int i = 0; i < 14; ++i) config.rewards.push_back(Money(i + 1));
        s_config = &config;
        SettingParts::SetLookup([](std::type_index part) -> void* {
            return part == std::type_index(typeid(ShopDailyGiftConfig)) ? s_config : nullptr;
        });
        DB::DeleteKey(ShopDailyGiftManager::KEY_CLAIM_DATE);
        DB::DeleteKey(ShopDailyGiftManager::KEY_CLAIM_WEEK);
        SetNow(DateTime(2026, 12, 28, 20, 0, 0));  // a Monday of week 53
    }
    void TearDown() override {
        PurchaseWorld::TearDown();
        DateTime::setUtcNowSource(nullptr);
    }

    static void SetNow(DateTime local) {
        s_now = local.ticks();
        DateTime::setLocalOffsetMinutes(0);
        DateTime::setUtcNowSource([] { return s_now; });
    }

    ShopDailyGiftConfig config;
    static inline ShopDailyGiftConfig* s_config = nullptr;
    static inline int64_t s_now = 0;
};

TEST_F(ShopDailyGift, TodaysGiftFollowsTheWeekdayAndWhetherTheWeekNumberIsOdd) {
    ShopDailyGiftManager gift;
    struct Case {
        DateTime day;
        int entry;
    };
    const Case cases[] = {
        {DateTime(2026, 1, 7, 9, 0, 0), 3},    // Wednesday, week 2
        {DateTime(2026, 1, 14, 9, 0, 0), 10},  // Wednesday, week 3
        {DateTime(2026, 1, 11, 0, 0, 0), 0},   // Sunday, week 2
        {DateTime(2026, 1, 18, 23, 59, 59), 7},  // Sunday, week 3
        {DateTime(2026, 1, 10, 12, 0, 0), 6},  // Saturday, week 2
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.day.toString("yyyy-MM-dd HH:mm"));
        SetNow(c.day);
        EXPECT_EQ(gift.GetReward().count, c.entry + 1);
    }

    config.rewards.resize(7);  // a record of one week only
    SetNow(DateTime(2026, 1, 14, 9, 0, 0));
    EXPECT_EQ(gift.GetReward(), CommonReward{}) << "no entry 10: an empty gift";
    EXPECT_TRUE(LoggedError("none for entry 10"));
}

TEST_F(ShopDailyGift, AFreshInstallHasNotClaimedAndPutsTheRowFirst) {
    ShopDailyGiftManager gift;
    EXPECT_EQ(gift.ClaimedDate().ticks(), 0);
    EXPECT_FALSE(gift.ClaimedToday());
    EXPECT_FALSE(gift.ClaimedThisWeek());
    EXPECT_TRUE(gift.PopGiftItemFirst());
    EXPECT_THROW(ShopDailyGiftManager second, std::logic_error);
    try {
        ShopDailyGiftManager third;
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "重复的单例：ShopDailyGiftManager");
    }
    EXPECT_EQ(ShopDailyGiftManager::Instance, &gift);

    SetNow(DateTime(2026, 1, 2, 12, 0, 0));  // week 1, as the never-claimed year 1's 1 January
    EXPECT_FALSE(gift.ClaimedThisWeek());
    EXPECT_TRUE(gift.PopGiftItemFirst());
}

TEST_F(ShopDailyGift, AClaimIsPaidAndStoredAndReadBackByTheNextRun) {
    const int money = LocalUser::Current().Money;
    {
        ShopDailyGiftManager gift;
        gift.ClaimReward();  // Monday 28 December, week 53 (odd): entry 1 + 7
        EXPECT_EQ(LocalUser::Current().Money, money + 9);
        EXPECT_TRUE(gift.ClaimedToday());
        EXPECT_TRUE(gift.ClaimedThisWeek());
    }
    EXPECT_EQ(DB::GetLong(ShopDailyGiftManager::KEY_CLAIM_DATE, 0), DateTime(2026, 12, 28).ticks());
    EXPECT_EQ(DB::GetLong(ShopDailyGiftManager::KEY_CLAIM_WEEK, 0), DateTime(2026, 12, 28).ticks());
    ShopDailyGiftManager again;
    EXPECT_TRUE(again.ClaimedToday()) << "computed from the stored date";
    SetNow(DateTime(2026, 12, 29, 0, 0, 0));
    EXPECT_FALSE(again.ClaimedToday()) << "midnight starts a new day";
}

TEST_F(ShopDailyGift, TheRowStaysFirstOnTheDayOfTheWeeksFirstClaimOnly) {
    ShopDailyGiftManager gift;
    struct Step {
        DateTime now;
        bool claim;
        bool first;  // PopGiftItemFirst after the step
        bool thisWeek;
    };
    const Step steps[] = {
        {DateTime(2026, 1, 5, 8, 0, 0), true, true, true},     // Monday, week 2: the week's first claim
        {DateTime(2026, 1, 5, 22, 0, 0), false, true, true},   // the same Monday
        {DateTime(2026, 1, 6, 8, 0, 0), false, false, true},   // Tuesday: to the end
        {DateTime(2026, 1, 6, 9, 0, 0), true, false, true},    // a Tuesday claim keeps Monday's week
        {DateTime(2026, 1, 12, 8, 0, 0), false, true, false},  // next Monday, week 3: back on top
        {DateTime(2026, 1, 12, 9, 0, 0), true, true, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.now.toString("yyyy-MM-dd HH:mm"));
        SetNow(s.now);
        if (s.claim) gift.ClaimReward();
        EXPECT_EQ(gift.PopGiftItemFirst(), s.first);
        EXPECT_EQ(gift.ClaimedThisWeek(), s.thisWeek);
    }
    EXPECT_EQ(gift.ClaimedWeek(), DateTime(2026, 1, 12));
}

TEST_F(ShopDailyGift, AClaimAYearLaterInAWeekOfTheSameNumberCountsAsThisWeek) {
    ShopDailyGiftManager gift;
    SetNow(DateTime(2025, 3, 12, 10, 0, 0));  // week 11 of 2025
    gift.ClaimReward();
    SetNow(DateTime(2026, 3, 11, 10, 0, 0));  // week 11 of 2026
    EXPECT_TRUE(gift.ClaimedThisWeek()) << "the year is not compared";
    EXPECT_FALSE(gift.ClaimedToday());
    EXPECT_FALSE(gift.PopGiftItemFirst());
}

TEST_F(ShopDailyGift, TheCountdownReadsTheTimeToMidnight) {
    ShopDailyGiftManager gift;
    struct Case {
        DateTime now;
        const char* text;
    };
    const Case cases[] = {
        {DateTime(2026, 12, 28, 16, 54, 51), "07:05:09"},
        {DateTime(2026, 12, 28, 23, 59, 30), "00:00:30"},
        {DateTime(2026, 12, 28, 0, 0, 1), "23:59:59"},
    };
    for (const Case& c : cases) {
        SetNow(c.now);
        EXPECT_EQ(gift.GetClaimTimeStr(), c.text);
    }
}

TEST_F(ShopDailyGift, ADamagedStoredDateReadsAsNeverClaimed) {
    DB::SetLong(ShopDailyGiftManager::KEY_CLAIM_DATE, -5);
    ShopDailyGiftManager gift;
    EXPECT_EQ(gift.ClaimedDate().ticks(), 0);
    EXPECT_FALSE(gift.ClaimedToday());
    EXPECT_TRUE(LoggedError("ShopDailyGift_ClaimDate"));
}

}  // namespace
}  // namespace tovanest::shoptest
