// The battle pass: its week calendar, experience from won levels, the free and paid claims, the
// ticket on the billing stand-in, and the recovery of an ended week's rewards.

#include "events/BattlePassManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads_analytics/GA.h"
#include "ads_analytics/VedidEdadedovAnalytics.h"
#include "board/MatchConfig.h"
#include "events/BattlePassHooks.h"
#include "framework/data/SettingValues.h"
#include "platform/json/Json.h"
#include "play/LevelListeners.h"
#include "player/PurchaseTotal.h"
#include "tests/shop/PurchaseTestSupport.h"

namespace tovanest::shoptest {
namespace {

using platform::DateTime;
using Flow = BattlePassData::RewardFlow;

// Thirty levels; the free reward of level n is n diamonds, the paid one 100 + n diamonds, so the
// order of the grants shows in the diamonds' order. Every level needs 3 experience; a normal win
// gives 1 unless the test says otherwise.
class BattlePassTest : public PurchaseWorld {
protected:
    void SetUp() override {
        PurchaseWorld::SetUp();
        // Both reward lists are filled from level 1 upwards, so the entry for level n sits at
        // index n - 1.
        for (int lv = 1; lv <= 30; ++lv) {
            CommonRewards free, paid;
            free.commonReward = {Money(lv)};
            paid.commonReward = {Money(100 + lv)};
            passConfig.freeRewards.push_back(free);
            passConfig.paidRewards.push_back(paid);
        }
        // A row names a level and the experience needed while below it, so the rows run from 2 to
        // 30. That makes 29 steps of 3, or 87 experience from level 1 to level 30.
        for (int lv = 2; lv <= 30; ++lv) expConfig.levelExp.push_back({lv, 3});
        // This stores a copy. A test that changes expConfig later has to assign it to exp again
        // before the change is seen.
        exp.expConfigs = {expConfig};
        catalogue.ShopItems.push_back(ShopItem(18, 1));
        s_pass = &passConfig;
        s_exp = &exp;
        s_values = &values;
        // The lookup has no captures, so it reaches the test's settings through static pointers,
        // which must be set anew for each test. A part that is not listed answers null.
        SettingParts::SetLookup([](std::type_index part) -> void* {
            if (part == std::type_index(typeid(PurchaseSetting))) return s_catalogue;
            if (part == std::type_index(typeid(BattlePassConfig))) return s_pass;
            if (part == std::type_index(typeid(BattlePassExpConfig))) return s_exp;
            if (part == std::type_index(typeid(SettingValues))) return s_values;
            return nullptr;
        });
        events = std::make_unique<VedidEdadedovAnalytics>();
        // The event list is static and outlives each test, so events of an earlier test would
        // otherwise show up in Progress.
        VedidEdadedovAnalytics::Events.clear();
        SetNow(DateTime(2024, 1, 1, 12, 0, 0));
        MatchConfig::ResetInstance();
        Load();
    }
    // The manager goes before the settings and the base world it was built on. The level hook, the
    // match configuration and the clock are global and would carry over into the next test.
    void TearDown() override {
        manager.reset();
        events.reset();
        BattlePassHooks::inLevel = nullptr;
        MatchConfig::ResetInstance();
        DateTime::setUtcNowSource(nullptr);
        PurchaseWorld::TearDown();
    }
    static PurchaseSetting::ShopItem ShopItem(int id, int code) {
        PurchaseSetting::ShopItem item;
        item.shopItemId = id;
        item.purchaseCode = code;
        return item;
    }
    // With an offset of 0 the local time equals UTC, so the dates in the tests can be read as they
    // stand. The source reads s_now on each call, so calling this again moves the clock for a
    // manager that already exists.
    static void SetNow(DateTime local) {
        s_now = local.ticks();
        DateTime::setLocalOffsetMinutes(0);
        DateTime::setUtcNowSource([] { return s_now; });
    }
    // A new process: a fresh manager that reads the store.
    BattlePassManager& Start() {
        // The old manager is destroyed before the new one is built; plain assignment would
        // construct the new one first and have both alive for a moment. A reference returned
        // earlier is dead after this call.
        manager.reset();
        manager = std::make_unique<BattlePassManager>();
        manager->InitData();
        manager->m_isActive = true;  // the switch, the stage and the lists are DetectActive's
        return *manager;
    }
    // Sets how much experience the next wins give; it stays in force until it is set again.
    void WinScore(int score) {
        MatchConfig config;
        config.ActivityRewardMultipleN = score;
        MatchConfig::SetInstance(config);
    }
    // Returns the progress numbers of one type of bp_progress event in the order they were sent,
    // as text, because event properties are strings.
    static std::vector<std::string> Progress(const std::string& type) {
        std::vector<std::string> out;
        for (const auto& event : VedidEdadedovAnalytics::Events) {
            if (event.name != "bp_progress") continue;
            std::string kind, num;
            for (const auto& [key, value] : event.properties) {
                if (key == "bp_progress_type") kind = value;
                if (key == "progress_num") num = value;
            }
            if (kind == type) out.push_back(num);
        }
        return out;
    }
    // The diamonds granted, in order, since the start of the test.
    std::vector<int> Diamonds() const {
        std::vector<int> out;
        // Money that was spent and other currencies are left out, so the list holds grants alone.
        for (const auto& r : QuilloraPlugin::GA()->Resources())
            if (r.flow == GA::ResourceFlow::Source && r.currency == "Money") out.push_back(static_cast<int>(r.amount));
        return out;
    }
    // Reads the store directly and not through the manager, so it shows what a restart would find.
    // A missing or unreadable record gives a default one.
    static BattlePassData Stored() {
        return platform::json::fromJson<BattlePassData>(DB::GetString("UserBattlePassData")).value_or(BattlePassData{});
    }

    BattlePassConfig passConfig;
    BattlePassExpConfig::LevelToExpConfigs expConfig;
    BattlePassExpConfig exp;
    SettingValues values;
    std::unique_ptr<VedidEdadedovAnalytics> events;
    std::unique_ptr<BattlePassManager> manager;
    static inline int64_t s_now = 0;
    static inline BattlePassConfig* s_pass = nullptr;
    static inline BattlePassExpConfig* s_exp = nullptr;
    static inline SettingValues* s_values = nullptr;
};

TEST_F(BattlePassTest, TheWeekStartsOnFridayAtMidnightLocalTime) {
    struct Case {
        DateTime now;
        int id;
        DateTime end;
    };
    // Week 100 starts on Friday 2021-11-19. 2023-10-20 is 700 days later, so 100 + 100 = 200;
    // 2024-01-01 is 773 days later, or 110 full weeks, so 210. For 2020-06-01, 536 days before the
    // start, -536 % 7 is -4 in C++, so the end lies 7 + 4 = 11 days ahead and the id stays at 100.
    const Case cases[] = {
        {DateTime(2021, 11, 19, 0, 0, 0), 100, DateTime(2021, 11, 26)},
        {DateTime(2021, 11, 25, 23, 59, 0), 100, DateTime(2021, 11, 26)},
        {DateTime(2021, 11, 26, 0, 0, 0), 101, DateTime(2021, 12, 3)},
        {DateTime(2023, 10, 20, 9, 0, 0), 200, DateTime(2023, 10, 27)},
        {DateTime(2024, 1, 1, 12, 0, 0), 210, DateTime(2024, 1, 5)},
        {DateTime(2020, 6, 1, 0, 0, 0), 100, DateTime(2020, 6, 1).addDays(7 - (-536 % 7))},  // a clock before the first week
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now.ticks());
        // Without this, the record of the previous case would be taken for an ended week, and it
        // would stay stored instead of a fresh one.
        DB::DeleteAll();
        SetNow(c.now);
        BattlePassManager& pass = Start();
        EXPECT_EQ(pass.GetCurrentID(), c.id);
        EXPECT_EQ(pass.endTime.ticks(), c.end.ticks());
        EXPECT_EQ(pass.CurrentData.id, c.id);
        EXPECT_EQ(Stored().id, c.id) << "a fresh record is stored";
    }
}

TEST_F(BattlePassTest, AWinRaisesEveryLevelItCoversInOneCallAndReportsEach) {
    BattlePassManager& pass = Start();
    // 7 experience at a need of 3: 7 - 3 = 4 reaches level 2, 4 - 3 = 1 reaches level 3, and the 1
    // left over is kept towards level 4.
    WinScore(7);
    LevelListeners::PassGameWin();
    EXPECT_EQ(pass.CurrentData.level, 3);
    EXPECT_EQ(pass.CurrentData.exp, 1);
    EXPECT_TRUE(pass.LevelUp);
    EXPECT_EQ(pass.lastAddExp, 7);
    // tmp_level and tmp_exp hold the state from before the win, which together with lastAddExp
    // describes the whole step.
    EXPECT_EQ(pass.tmp_level, 1);
    EXPECT_EQ(pass.tmp_exp, 0);
    EXPECT_EQ(Progress("LevelUp"), (std::vector<std::string>{"2", "3"}));
    EXPECT_EQ(Stored().level, 3) << "stored after the win";

    WinScore(1);
    // The flag stays set after a level-up until someone clears it, so it is cleared by hand to
    // show that the next win does not set it.
    pass.LevelUp = false;
    LevelListeners::PassGameWin();
    EXPECT_EQ(pass.CurrentData.level, 3);
    EXPECT_EQ(pass.CurrentData.exp, 2);
    EXPECT_FALSE(pass.LevelUp) << "a win inside a level raises nothing";
}

TEST_F(BattlePassTest, AtLevelThirtyTheLevelFlowGivesNoMoreWinsAndNoLevelUpIsPromised) {
    BattlePassManager& pass = Start();
    // 29 steps of 3 take 87 of the 500, so 413 experience remains at level 30.
    WinScore(500);
    LevelListeners::PassGameWin();
    EXPECT_EQ(pass.CurrentData.level, 30);
    EXPECT_EQ(pass.CurrentData.exp, 500 - 29 * 3) << "experience above the last need stays";
    EXPECT_TRUE(pass.FinishPass());
    EXPECT_FALSE(pass.IfWinCanLevelUp());
    // Set to 0 so that a call of OnGameWin would be visible: it would write the experience of the
    // win here.
    pass.lastAddExp = 0;
    LevelListeners::PassGameWin();
    EXPECT_EQ(pass.lastAddExp, 0) << "OnGameWin was not called";
    // The key ends in the week's id, so finishing the pass is noted separately for each week.
    EXPECT_EQ(DB::GetInt("LogBattlePassFinish210", 0), 1);
}

TEST_F(BattlePassTest, ATableWithoutARowAboveTheLevelGivesNoLevelUp) {
    expConfig.levelExp = {{2, 3}, {3, 3}, {4, 3}};  // rows for levels 1 to 3 only
    exp.expConfigs = {expConfig};
    BattlePassManager& pass = Start();
    // 50 - 3 * 3 = 41 is left at level 4. No row lies above level 4, so the climb stops there with
    // a logged error and the experience is kept.
    WinScore(50);
    LevelListeners::PassGameWin();
    EXPECT_EQ(pass.CurrentData.level, 4) << "levels 1 to 3 passed; level 4 has no need";
    EXPECT_EQ(pass.CurrentData.exp, 41);
    EXPECT_TRUE(LoggedError("ErrorExp!"));
    EXPECT_FALSE(pass.IfWinCanLevelUp());
}

TEST_F(BattlePassTest, TheWinNeedFollowsTheLifetimeTable) {
    BattlePassExpConfig tables;
    // Each table starts with a lifetime day and applies from the day after it: day 7 still uses
    // the table of 0, day 8 the one of 7. The single row for level 30 serves the levels below it
    // as well, because the first row above the current level gives the need.
    tables.expConfigs = {{0, {{30, 3}}}, {7, {{30, 5}}}, {30, {{30, 9}}}};
    struct Case {
        int day, need;
    };
    for (const Case& c : {Case{1, 3}, Case{7, 3}, Case{8, 5}, Case{31, 9}}) {
        EXPECT_EQ(BattlePassData{}.GetNextLevelExp(tables.GetConfigForLifetime(c.day), 0), c.need) << c.day;
    }
    // Day 2 lies before both starting days, 5 and 9, so the first table is used and the need is 4.
    tables.expConfigs = {{5, {{30, 4}}}, {9, {{30, 6}}}};
    EXPECT_EQ(BattlePassData{}.GetNextLevelExp(tables.GetConfigForLifetime(2), 0), 4) << "none below: the first table";
}

// The two tracks are claimed independently and in either order. Each claim moves the level's state
// from none to free or paid and then to all, and a refused claim returns no value and grants
// nothing.
TEST_F(BattlePassTest, ClaimsFollowTheTrackTheLevelAndWhatWasTaken) {
    BattlePassManager& pass = Start();
    pass.CurrentData.level = 4;
    EXPECT_FALSE(pass.AcceptReward(1, false).has_value()) << "a paid claim on an unpaid record";
    EXPECT_FALSE(pass.AcceptReward(5, true).has_value()) << "a level not reached";
    ASSERT_TRUE(pass.AcceptReward(2, true).has_value());
    EXPECT_FALSE(pass.AcceptReward(2, true).has_value()) << "taken once";
    EXPECT_EQ(pass.CurrentData.FlowOf(2), Flow::GetFree);
    EXPECT_EQ(Diamonds(), (std::vector<int>{2}));

    pass.CurrentData.paid = true;
    ASSERT_TRUE(pass.AcceptReward(3, false).has_value());
    EXPECT_EQ(pass.CurrentData.FlowOf(3), Flow::GetPaid);
    ASSERT_TRUE(pass.AcceptReward(3, true).has_value());
    EXPECT_EQ(pass.CurrentData.FlowOf(3), Flow::GetAll) << "the free reward after the paid one";
    // Index 2 is level 3. The state is read from the store, so the claims were saved without a
    // separate call.
    EXPECT_EQ(Stored().getRewards[2], Flow::GetAll);
    EXPECT_EQ(Diamonds(), (std::vector<int>{2, 103, 3}));
    EXPECT_EQ(pass.GetRewardByLv(3, false).commonReward.front().count, 103) << "entry lv - 1";
    // A level beyond the table gives an empty reward and not an error.
    EXPECT_TRUE(pass.GetRewardByLv(31, true).commonReward.empty());
}

TEST_F(BattlePassTest, TheCollectableRuleHonoursExceptPaid) {
    BattlePassData data;
    data.level = 3;
    struct Case {
        int lv;
        bool free, exceptPaid, paid;
        Flow flow;
        bool can;
    };
    // exceptPaid asks whether a paid reward could be taken if the pass were bought: it lifts the
    // demand for a paid record, but not the one that the reward is still untaken. The last case
    // has every permission and still fails, since level 4 is above the reached level 3.
    const Case cases[] = {
        {2, true, false, false, Flow::GetNone, true},  {2, false, false, false, Flow::GetNone, false},
        {2, false, true, false, Flow::GetNone, true},  {2, false, false, true, Flow::GetNone, true},
        {2, false, true, false, Flow::GetPaid, false}, {2, true, false, false, Flow::GetPaid, true},
        {2, true, false, false, Flow::GetAll, false},  {4, true, true, true, Flow::GetNone, false},
    };
    for (const Case& c : cases) {
        data.paid = c.paid;
        // Both entries are set because the cases ask about level 2 (index 1) and level 4 (index
        // 3).
        data.getRewards[1] = c.flow;
        data.getRewards[3] = c.flow;
        EXPECT_EQ(data.IsCanCollectReward(c.lv, c.free, c.exceptPaid), c.can)
            << c.lv << " free " << c.free << " exceptPaid " << c.exceptPaid << " paid " << c.paid;
    }
}

TEST_F(BattlePassTest, TheTicketsShopItemFollowsThePurchaseTotalAndTheFlag) {
    BattlePassManager& pass = Start();
    struct Case {
        double total;
        int flag, item;
    };
    // Item 9 needs both the flag and a purchase total of at least 4.99: 4.98 with the flag stays
    // at 18, and so does 20 without it. The same manager answers differently from case to case, so
    // the choice is made anew on each call.
    for (const Case& c : {Case{0, 0, 18}, Case{4.98, 1, 18}, Case{4.99, 1, 9}, Case{20, 1, 9}, Case{20, 0, 18}}) {
        PurchaseManager::TotalPurchase = c.total;
        flags->ints["BattlePassPurchaseABTest"] = c.flag;
        ASSERT_NE(pass.GetShopItem(), nullptr);
        EXPECT_EQ(pass.GetShopItem()->shopItemId, c.item) << c.total << " flag " << c.flag;
    }
}

// Buying goes in two steps: BuyTicket sends the purchase to the billing, and the pass opens when
// the payment is reported. Level 1's paid reward is granted along with that, while those of levels
// 2 and 3 stay open for the player to claim.
TEST_F(BattlePassTest, BuyingTheTicketOpensThePaidTrackAndGrantsLevelOnesPaidRewardAtOnce) {
    BattlePassManager& pass = Start();
    pass.CurrentData.level = 3;
    int completions = 0;
    pass.BuyTicket([&] { ++completions; });
    ASSERT_FALSE(Billing().purchases.empty());
    EXPECT_EQ(Billing().purchases.back().first, "tn.gems.small") << "shop item 18 sells code 1 here";
    EXPECT_EQ(GlobalVars::PurchaseSource, "BattlePass");
    Billing().ReportPaid("tn.gems.small");
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(pass.IsPaidUser());
    EXPECT_EQ(pass.CurrentData.FlowOf(1), Flow::GetPaid);
    EXPECT_EQ(Diamonds(), (std::vector<int>{101}));
    EXPECT_EQ(reveal.opened, 1) << "the level-1 reward is revealed";
    EXPECT_TRUE(pass.CurrentData.IsCanCollectReward(2, false, false));
    EXPECT_TRUE(pass.CurrentData.IsCanCollectReward(3, false, false));
    EXPECT_TRUE(Stored().paid);
    // The purchase event carries the level at which the ticket was bought.
    EXPECT_EQ(Progress("Buy"), (std::vector<std::string>{"3"}));
    EXPECT_EQ(HeartManager::MaxHeartCount, values.MaxHeart + 3) << "a bought pass holds 3 more hearts";
}

TEST_F(BattlePassTest, ACancelledTicketChangesNothing) {
    BattlePassManager& pass = Start();
    int completions = 0;
    pass.BuyTicket([&] { ++completions; });
    Billing().ReportCancelled("tn.gems.small");
    // The completion callback runs for a cancelled purchase too, so it tells that the purchase has
    // ended and not that it succeeded. Callers have to ask IsPaidUser.
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(pass.IsPaidUser());
    EXPECT_FALSE(Stored().paid);
    EXPECT_TRUE(Diamonds().empty());
}

TEST_F(BattlePassTest, ATicketBoughtInsideALevelIsBookedForThatLevel) {
    BattlePassHooks::inLevel = [] { return true; };
    BattlePassManager& pass = Start();
    // A null callback is accepted, and the payment reported below still opens the pass.
    pass.BuyTicket(nullptr);
    EXPECT_EQ(GlobalVars::PurchaseSource, "BattlePassInGame");
    Billing().ReportPaid("tn.gems.small");
    EXPECT_TRUE(pass.IsPaidUser());
}

TEST_F(BattlePassTest, AnEndedWeeksRecordStartsAFreshWeekAndItsRewardsComeBackPaidFirst) {
    SetNow(DateTime(2024, 1, 1, 12, 0, 0));  // week 210
    BattlePassManager& first = Start();
    // Prepares levels 1 to 3 with the paid track open. Only the free reward of level 2 is taken,
    // so five rewards are left over when the week ends.
    first.CurrentData.level = 3;
    first.CurrentData.paid = true;
    first.CurrentData.getRewards[1] = Flow::GetFree;  // level 2: free taken, paid left
    first.CurrentData.Save();
    manager.reset();

    SetNow(DateTime(2024, 1, 5, 8, 0, 0));  // week 211
    // The manager starts the new week in memory at once, but the store keeps the old record. That
    // record is the sole source for the recovery, so writing the new week over it too early would
    // lose the rewards.
    BattlePassManager& next = Start();
    EXPECT_EQ(next.GetCurrentID(), 211);
    EXPECT_EQ(next.CurrentData.level, 1);
    EXPECT_FALSE(next.CurrentData.paid);
    EXPECT_TRUE(next.needGetReward);
    EXPECT_EQ(Stored().id, 210) << "the ended week stays stored until its recovery ran";
    EXPECT_EQ(Progress("End"), (std::vector<std::string>{"3"}));
    EXPECT_EQ(Progress("Buyer_End"), (std::vector<std::string>{"3"}));

    int endPops = 0;
    BattlePassHooks::addEndPop = [&] { ++endPops; };
    next.TryGetLosedReward();
    BattlePassHooks::addEndPop = nullptr;
    // Level by level, the paid reward comes before the free one: 101 and 1 for level 1, 102 alone
    // for level 2, then 103 and 3 for level 3.
    EXPECT_EQ(Diamonds(), (std::vector<int>{101, 1, 102, 103, 3}));
    EXPECT_EQ(endPops, 1);
    EXPECT_EQ(Stored().id, 211);
    EXPECT_FALSE(next.needGetReward);
    // The first run stored the new week's record and cleared needGetReward, so a second call finds
    // nothing to recover.
    next.TryGetLosedReward();
    EXPECT_EQ(Diamonds().size(), 5u) << "once";
}

TEST_F(BattlePassTest, ARecoveryThatCouldNotRunSurvivesARestart) {
    SetNow(DateTime(2024, 1, 1, 12, 0, 0));
    BattlePassManager& first = Start();
    // The record is unpaid, so just the free rewards of levels 1 and 2 are due, which gives the 1
    // and 2 expected at the end.
    first.CurrentData.level = 2;
    first.CurrentData.Save();

    SetNow(DateTime(2024, 1, 6, 8, 0, 0));
    BattlePassManager& inactive = Start();
    // An inactive pass must leave the stored record as it is. The next start still finds week 210
    // there and sets needGetReward again.
    inactive.m_isActive = false;
    inactive.TryGetLosedReward();
    EXPECT_TRUE(Diamonds().empty()) << "inactive: the recovery waits";

    BattlePassManager& again = Start();  // the process ended and started again
    EXPECT_TRUE(again.needGetReward);
    again.TryGetLosedReward();
    EXPECT_EQ(Diamonds(), (std::vector<int>{1, 2}));
}

TEST_F(BattlePassTest, TheIntroPopUpComesOnceAWeek) {
    BattlePassManager& pass = Start();
    EXPECT_TRUE(pass.NeedPopTipWindow());
    pass.OnPopTipWindow();
    EXPECT_FALSE(pass.NeedPopTipWindow());
    EXPECT_EQ(DB::GetInt("BattlePass_PopTip", 0), 1);
    BattlePassManager& sameWeek = Start();
    EXPECT_FALSE(sameWeek.NeedPopTipWindow());
    // Two weeks after the first date, in week 212, so the mark left by the earlier week no longer
    // holds the window back.
    SetNow(DateTime(2024, 1, 12, 8, 0, 0));
    BattlePassManager& nextWeek = Start();
    EXPECT_TRUE(nextWeek.NeedPopTipWindow());
    // The window is due in this week, so the false that follows comes from the inactive pass
    // alone.
    nextWeek.m_isActive = false;
    EXPECT_FALSE(nextWeek.NeedPopTipWindow());
}

TEST_F(BattlePassTest, TheCompactFormRoundTrips) {
    BattlePassData data;
    data.id = 211;
    data.paid = true;
    data.exp = 2;
    data.level = 4;
    data.getRewards[0] = Flow::GetAll;
    data.getRewards[2] = Flow::GetFree;
    const std::string text = platform::json::toJson(BattlePassManager::D::From(data));
    // Fixes the short key names and their order at the start of the text, with paid written as the
    // number 1 and not as true.
    EXPECT_EQ(text.substr(0, 22), R"({"i":211,"p":1,"e":2,")");
    auto back = platform::json::fromJson<BattlePassManager::D>(text);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->ToData(), data);
    BattlePassManager::D odd = *back;
    // Just two entries, the second with a number that is no known claim state. Reading it back
    // must turn the unknown one into none and fill the list up to 30 entries, so that every level
    // has a state.
    odd.r = {3, 9};
    EXPECT_EQ(odd.ToData().getRewards[1], Flow::GetNone) << "an unknown claim state reads as none";
    EXPECT_EQ(odd.ToData().getRewards.size(), 30u);
}

TEST_F(BattlePassTest, TheDeveloperPanelSetsAndClearsTheLevel) {
    BattlePassManager& pass = Start();
    // 40 is more than the 29 levels left, so the level stops at 30 and the experience is set to 0.
    pass.DevAddLevel(40);
    EXPECT_EQ(pass.CurrentData.level, 30);
    EXPECT_EQ(pass.CurrentData.exp, 0);
    EXPECT_TRUE(pass.LevelUp);
    pass.DevClearExp();
    // Read from the store, which shows that clearing saves the record by itself.
    EXPECT_EQ(Stored().level, 1);
}

}  // namespace
}  // namespace tovanest::shoptest
