// The endless-rewards chain on an injected local clock: its weekly window, the kind of chain a
// player gets, the chain moving on through the normal and then the loop steps, its free, ad and
// purchase steps (the buy lock included), the settings it refuses, and what it stores.

#include "shop/EndlessRewardsManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/shop/EndlessRewardsWorld.h"

namespace tovanest::endlesstest {
namespace {

// A window's end is its latest open weekday at 00:00 plus the duration. For Saturday Day 9 with a
// Sunday window, that is Sunday Day 3 plus 72 hours, so Day 6. The end moment itself still counts
// as open; a minute later does not.
TEST_F(EndlessRewardsTest, TheWindowOpensOnItsWeekdayAndLastsItsHours) {
    struct Case {
        const char* name;
        DayOfWeek openWeek;
        DateTime when;
        bool open;
        DateTime end;  // the window's end the chain names
    };
    const Case cases[] = {
        {"Monday 00:00", DayOfWeek::Monday, Day(4, 0), true, Day(7, 0)},
        {"Wednesday 23:59", DayOfWeek::Monday, Day(6, 23, 59), true, Day(7, 0)},
        {"Thursday 00:00", DayOfWeek::Monday, Day(7, 0), true, Day(7, 0)},
        {"Thursday 00:01", DayOfWeek::Monday, Day(7, 0, 1), false, Day(7, 0)},
        {"Friday", DayOfWeek::Monday, Day(8, 12), false, Day(7, 0)},
        {"Sunday, before a Monday window", DayOfWeek::Monday, Day(10, 12), false, Day(7, 0)},
        {"Saturday, window from Sunday", DayOfWeek::Sunday, Day(9, 12), false, Day(6, 0)},
        {"Sunday, window from Sunday", DayOfWeek::Sunday, Day(10, 1), true, Day(13, 0)},
        {"Saturday, a week-long Sunday window", DayOfWeek::Sunday, Day(16, 12), true, Day(10).addHours(168)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings.openWeek = c.openWeek;
        // The duration hangs on the case's name: without "week-long" in it, the last case would
        // get 72 hours, end on Day 13 and be closed on Saturday Day 16.
        settings.duration = std::string(c.name).find("week-long") != std::string::npos ? 168 : 72;
        now = c.when;
        EndlessRewardsManager& endless = Start();
        EXPECT_EQ(endless.IsActive(), c.open);
        EXPECT_EQ(endless.EndDate(), c.end) << "the latest open day on or before today, plus the hours";
    }
}

TEST_F(EndlessRewardsTest, BelowTheOpenStageOrWithTheSwitchOffTheChainStaysClosed) {
    LocalUser::Current().AvailabeStage = 4;
    EXPECT_FALSE(Start().IsActive());
    // The stage is raised first so that the switch is what keeps the chain closed this time, and
    // the store is emptied so that the key check below speaks for this start alone.
    LocalUser::Current().AvailabeStage = 5;
    DB::DeleteAll();
    flags->ints["CloudSwitchEndlessReward"] = 0;
    EXPECT_FALSE(Start().IsActive());
    EXPECT_FALSE(DB::HasKey(EndlessRewardsManager::kRewardsKey)) << "a switched-off chain reads and builds nothing";
}

TEST_F(EndlessRewardsTest, TheWindowClosesWhileTheGameRunsAndTheNextMondayStartsAFreshChain) {
    now = Day(4, 9);
    EndlessRewardsManager& endless = Start();
    ASSERT_TRUE(endless.IsActive());
    EXPECT_EQ(pops, 1) << "the pop-up is registered once for the loaded chain";
    // The two claims pay 10 and 11. Both steps leave the front, and the first two loop steps, 60
    // and 61, fill the chain up to six again.
    Claim0();
    Claim0();
    EXPECT_EQ(Paid(endless), (std::vector<int>{12, 13, 14, 15, 60, 61}));
    EXPECT_EQ(LocalUser::Current().Money, 10 + 11);

    At(Day(6, 23, 59));
    EXPECT_TRUE(endless.IsActive());
    EXPECT_EQ(endless.GetCdStr(), "01:00") << "minutes and seconds below an hour";
    // The clock may jump back here because both moments lie inside the window. The step past the
    // end has to come last, since closing deletes the stored chain.
    At(Day(5, 0));
    EXPECT_EQ(endless.GetCdStr(), "2d 0h");
    At(Day(6, 22, 30));
    EXPECT_EQ(endless.GetCdStr(), "1h 30m");
    At(Day(7, 0, 0).addSeconds(1));
    EXPECT_FALSE(endless.IsActive()) << "the frame after the window's end closes it";
    EXPECT_EQ(endless.GetCdStr(), "00:00:00");
    EXPECT_FALSE(DB::HasKey(EndlessRewardsManager::kRewardsKey)) << "and deletes the stored chain";

    now = Day(8, 10);  // Friday, a new start of the game
    EXPECT_FALSE(Start().IsActive());
    EXPECT_FALSE(DB::HasKey(EndlessRewardsManager::kRewardsKey));

    // This window ends on Day 14, not on the Day 7 stored for the last one, so a new chain is
    // built and its kind is chosen afresh.
    now = Day(11, 0);  // the next Monday
    EndlessRewardsManager& next = Start();
    EXPECT_TRUE(next.IsActive());
    EXPECT_EQ(Paid(next), (std::vector<int>{200, 201, 202, 203, 204, 205}))
        << "from the first normal step (of the ad-based chain a player who never paid gets from his second window on)";
    EXPECT_EQ(next.EndDate(), Day(14, 0));
}

// The kind is settled when a window is first seen, from the first-open flag and the total paid,
// and then stored. Type 1 is the ad chain, whose steps pay from 200; type 2 is the purchase chain,
// paying from 10.
TEST_F(EndlessRewardsTest, ANonPayerGetsTheAdChainFromHisSecondWindowAPayerThePurchaseChainEveryWeek) {
    struct Case {
        const char* name;
        double paid;
        int secondWeekType;
    };
    for (const Case& c : {Case{"never paid", 0.0, 1}, Case{"paid", 0.99, 2}}) {
        SCOPED_TRACE(c.name);
        // The second case needs an empty store: the first one leaves the first-open flag at 0, and
        // IsFirstOpen() would then be false in what should be a first window.
        DB::DeleteAll();
        PurchaseManager::TotalPurchase = c.paid;
        now = Day(4, 9);
        EndlessRewardsManager& first = Start();
        EXPECT_EQ(first.ConfigType(), 2) << "the first window always sells";
        EXPECT_TRUE(first.IsFirstOpen());
        EXPECT_EQ(Paid(first).front(), 10);

        now = Day(12, 9);  // the second window, after a restart
        // Start() replaces the running manager, so first must not be used from here on.
        EndlessRewardsManager& second = Start();
        EXPECT_FALSE(second.IsFirstOpen());
        // The default of 1 makes a 0 here proof that the flag was really written.
        EXPECT_EQ(DB::GetInt(EndlessRewardsManager::kFirstOpenKey, 1), 0);
        EXPECT_EQ(second.ConfigType(), c.secondWeekType);
        EXPECT_EQ(Paid(second).front(), c.secondWeekType == 1 ? 200 : 10);

        // The never-paid case is the telling one: a fresh choice with 5 paid would give type 2,
        // but the stored type 1 holds.
        PurchaseManager::TotalPurchase = 5;  // paying later in the week changes nothing this week
        now = Day(13, 9);
        EXPECT_EQ(Start().ConfigType(), c.secondWeekType) << "the kind is kept across restarts in its window";
    }
}

TEST_F(EndlessRewardsTest, AfterTheSixthNormalStepTheLoopStepsComeRoundAndRound) {
    EndlessRewardsManager& endless = Start();
    // Each claim removes the first step and appends the next one: normal 6 .. 5 are known, then
    // the seven loop steps (60..66) and again from the first.
    const std::vector<std::vector<int>> after = {
        {11, 12, 13, 14, 15, 60}, {12, 13, 14, 15, 60, 61}, {13, 14, 15, 60, 61, 62}, {14, 15, 60, 61, 62, 63},
        {15, 60, 61, 62, 63, 64}, {60, 61, 62, 63, 64, 65}, {61, 62, 63, 64, 65, 66}, {62, 63, 64, 65, 66, 60},
        {63, 64, 65, 66, 60, 61},
    };
    // With steps numbered from 0, the chain after pass i shows steps i+1 to i+6; from step 6 on,
    // the loop index is (step - 6) % 7. In the last pass, i = 8, steps 9 to 14 give loop indexes
    // 3, 4, 5, 6, 0, 1.
    for (size_t i = 0; i < after.size(); ++i) {
        SCOPED_TRACE(i);
        Claim0();
        EXPECT_EQ(Paid(endless), after[i]);
        EXPECT_EQ(static_cast<int>(endless.RewardConfigs().size()), 6);
    }
    EXPECT_EQ(endless.RewardConfigs().back(), (Entry{2, 1}));
    EXPECT_EQ(heard, std::vector<OrderState>(after.size(), OrderState::Complete));
    // The store keeps positions, not rewards: group 1 is the normal list, group 2 the loop list,
    // and index counts from 0. Reordering the lists would therefore change what a stored chain
    // pays.
    EXPECT_EQ(DB::GetString(EndlessRewardsManager::kRewardsKey, ""),
              R"({"target":[{"group":2,"index":3},{"group":2,"index":4},{"group":2,"index":5},{"group":2,"index":6},)"
              R"({"group":2,"index":0},{"group":2,"index":1}]})");

    EndlessRewardsManager& again = Start();
    EXPECT_EQ(Paid(again), after.back()) << "the stored chain is read back after a restart";
}

// One bad entry drops the whole stored chain: index 9 lies beyond the six normal steps, so the
// valid entry before it is not kept either. Text that can't be parsed ends the same way, with loop
// steps 0 to 5.
TEST_F(EndlessRewardsTest, AStoredChainThatNoLongerFitsItsListsStartsFromTheLoopSteps) {
    for (const char* stored : {R"({"target":[{"group":1,"index":0},{"group":1,"index":9}]})", "not json"}) {
        SCOPED_TRACE(stored);
        DB::SetString(EndlessRewardsManager::kRewardsKey, stored);
        // Without this date the window would count as new and the chain would be built from the
        // normal steps, so the stored text would never be put to the test.
        DB::SetLong(EndlessRewardsManager::kLastEndDateKey, Day(7).ticks());  // this week's window, already seen
        EndlessRewardsManager& endless = Start();
        EXPECT_EQ(Paid(endless), (std::vector<int>{60, 61, 62, 63, 64, 65}));
        EXPECT_EQ(endless.RewardConfigs().front(), (Entry{2, 0}));
    }
}

// Six steps are shown at a time, so either list must hold at least six. The loop list needs them
// too, because the fallback for an unusable stored chain takes its first six steps.
TEST_F(EndlessRewardsTest, ChainListsShorterThanSixStepsAreRefusedAndTheChainStaysClosed) {
    struct Case {
        const char* name;
        int normal, loop;
        const char* logged;
    };
    for (const Case& c : {Case{"five normal steps", 5, 7, "normalRewards holds 5 steps"},
                          Case{"five loop steps", 6, 5, "loopRewards holds 5 steps"},
                          Case{"no steps at all", 0, 0, "normalRewards holds 0 steps"}}) {
        SCOPED_TRACE(c.name);
        // Emptying the store also makes this a first window again, which reads purchaseData, the
        // list shortened below. Clearing the log ties the expected message to this case.
        DB::DeleteAll();
        platform::Log::clear();
        settings.purchaseData = Chain(Claim::Free, 10, c.normal, c.loop);
        EndlessRewardsManager& endless = Start();
        EXPECT_TRUE(LoggedError(c.logged));
        EXPECT_FALSE(endless.IsActive());
        EXPECT_TRUE(endless.GetRewardItems().empty());
        EXPECT_FALSE(DB::HasKey(EndlessRewardsManager::kRewardsKey));
        EXPECT_EQ(pops, 0);
        endless.ClaimRewards(0, nullptr);  // nothing to take: logged, nothing paid
        EXPECT_EQ(LocalUser::Current().Money, 0);
    }
}

TEST_F(EndlessRewardsTest, AnAdStepPaysOnlyOnceTheAdCompletesAndThenWaitsItsInterval) {
    // The three keys pose as a window already seen, so the stored type 1 is used instead of a new
    // choice. With no chain stored, the steps begin at the first normal one, 200, not at the loop
    // steps.
    DB::SetLong(EndlessRewardsManager::kLastEndDateKey, Day(7).ticks());
    DB::SetInt(EndlessRewardsManager::kFirstOpenKey, 0);
    DB::SetInt(EndlessRewardsManager::kConfigTypeKey, 1);  // this week's ad-based chain
    EndlessRewardsManager& endless = Start();
    ASSERT_EQ(Paid(endless).front(), 200);
    EXPECT_EQ(endless.GetAdsCountDown(), "") << "no ad taken yet";

    // From here an ad stays pending until the test drops it or lets it be watched, which shows the
    // state between the tap and the payment.
    HoldAds();
    Claim0();
    EXPECT_TRUE(heard.empty()) << "nothing before the ad completes";
    EXPECT_EQ(LocalUser::Current().Money, 0);
    // Unlike a cancelled purchase, a dropped ad reports no state at all, and the step stays at the
    // front to be tried again.
    DropPendingAd();
    EXPECT_TRUE(heard.empty()) << "an ad closed early pays nothing";
    EXPECT_EQ(Paid(endless).front(), 200);

    Claim0();
    WatchPendingAd(0.01);
    EXPECT_EQ(heard, std::vector<OrderState>{OrderState::Complete});
    EXPECT_EQ(LocalUser::Current().Money, 200);
    EXPECT_EQ(LocalUser::Current().AdsCountToday(), 1);
    EXPECT_EQ(Paid(endless).front(), 201);
    // The moment the ad was taken is stored in ticks, and the countdown runs from it.
    EXPECT_EQ(DB::GetLong(EndlessRewardsManager::kAdsDateKey, 0), now.ticks());
    EXPECT_TRUE(GaHas("EndlessAds:EndlessAds1"));
    EXPECT_TRUE(FirebaseHas("EndlessAds_EndlessAds1"));

    // The wait is 30 minutes: 10 gone leave "20:00", and one second past 30 the text is empty. The
    // countdown follows the clock at the time of the call, with no frame run in between.
    now = now.addMinutes(10);
    EXPECT_EQ(endless.GetAdsCountDown(), "20:00");
    now = now.addMinutes(20).addSeconds(1);
    EXPECT_EQ(endless.GetAdsCountDown(), "");
}

TEST_F(EndlessRewardsTest, ABoughtStepPaysOnceAndASecondTapWhileItRunsStartsNothing) {
    settings.purchaseData = Chain(Claim::Purchase, 10);
    EndlessRewardsManager& endless = Start();
    BillingService& billing = BillingService::Current();
    // Both taps come before the store answers. The first sets the buy lock, which IsBuying()
    // shows, and the second is stopped by it.
    Claim0();
    Claim0();
    EXPECT_EQ(billing.purchases.size(), 1u) << "the second tap starts nothing";
    EXPECT_TRUE(endless.IsBuying());
    billing.ReportPaid("tn.gems.mid");
    EXPECT_FALSE(endless.IsBuying());
    EXPECT_EQ(heard, std::vector<OrderState>{OrderState::Complete});
    EXPECT_EQ(LocalUser::Current().Money, 10);
    EXPECT_EQ(Paid(endless).front(), 11);
    EXPECT_TRUE(GaHas("Endless:2"));
    // The next step is a purchase as well, but moving on to it must not open an order by itself.
    EXPECT_EQ(billing.purchases.size(), 1u);
}

TEST_F(EndlessRewardsTest, EveryPurchaseAnswerClearsTheBuyLockAndOnlyCompleteMovesTheChain) {
    settings.purchaseData = Chain(Claim::Purchase, 10);
    EndlessRewardsManager& endless = Start();
    BillingService& billing = BillingService::Current();

    // The chain must stay put through a cancel, a decline and a refusal; heard collects the three
    // states in that order for the check further down.
    Claim0();
    billing.ReportCancelled("tn.gems.mid");
    EXPECT_FALSE(endless.IsBuying());
    billing.ReportFailed("tn.gems.mid", BillingService::PurchaseFailureReason::PaymentDeclined);  // no order open: nothing heard

    Claim0();
    billing.ReportFailed("tn.gems.mid", BillingService::PurchaseFailureReason::PaymentDeclined);
    EXPECT_FALSE(endless.IsBuying());

    // Another offer's purchase is open: the store refuses this one with an Error.
    GlobalVars::PurchaseSource = "Shop";
    // This order is left open on purpose, so the claim after it is refused at once, without any
    // report from the store.
    PurchaseManager::BuyItem(8).OnComplete([](PurchaseOrder&) {}).Start();
    Claim0();
    EXPECT_FALSE(endless.IsBuying()) << "the refused purchase's Error clears the lock too";
    // The other offer's order has to be closed before the last claim, or that one would be refused
    // as well.
    billing.ReportPaid("tn.gems.small");

    EXPECT_EQ(heard, (std::vector<OrderState>{OrderState::Cancel, OrderState::Error, OrderState::Error}));
    EXPECT_EQ(Paid(endless), (std::vector<int>{10, 11, 12, 13, 14, 15})) << "no answer but Complete moves the chain";
    Claim0();
    EXPECT_TRUE(endless.IsBuying()) << "the step can be bought again";
    billing.ReportPaid("tn.gems.mid");
    EXPECT_EQ(Paid(endless).front(), 11);
}

TEST_F(EndlessRewardsTest, AStepPaidWhileTheGameWasClosedMovesTheChainOnItsDelivery) {
    settings.purchaseData = Chain(Claim::Purchase, 10);
    Start();
    BillingService& billing = BillingService::Current();
    Claim0();
    ASSERT_EQ(billing.purchases.size(), 1u);
    // The game is killed with the order open; the store reports it paid at the next start.
    PurchaseManager::Unload();
    Start();
    PurchaseManager::Load(nullptr);
    billing.AnswerInit(BillingService::InitAnswer::Success);
    // The payment is not delivered right away: it waits as a callback in unExpectFlow, and the
    // chain stays at 10 until the test runs that callback.
    billing.ReportPaid("tn.gems.mid");
    ASSERT_EQ(unExpectFlow.size(), 1u);
    EXPECT_EQ(Paid(*chain).front(), 10);
    unExpectFlow.back()();
    EXPECT_EQ(Paid(*chain).front(), 11) << "delivered on the home screen: the chain moves on once";
    EXPECT_EQ(LocalUser::Current().Money, 10);
    EXPECT_EQ(chain->RewardConfigs().front(), (Entry{1, 1}));
    // rfind with position 0 matches at the start of the text alone, so this checks that the stored
    // chain begins with normal step 1.
    EXPECT_EQ(DB::GetString(EndlessRewardsManager::kRewardsKey, "").rfind(R"({"target":[{"group":1,"index":1})", 0), 0u) << "and stores it";
}

TEST_F(EndlessRewardsTest, TheDeveloperChainOpensAtOnceAndTheResetStartsItOver) {
    host.runtime().device().isDevelopmentBuild = true;
    App::SetDevelopMode(true);
    int developChain = 1;
    static int* s_chain = nullptr;
    // The static pointer lets the lambda reach developChain without a capture. The value is read
    // at each call, so a later change is seen.
    s_chain = &developChain;
    EndlessRewardsManager::openEndless = [] { return *s_chain; };
    // Stage 1 and a Friday would each keep an ordinary chain closed, so the developer setting
    // alone opens this one.
    LocalUser::Current().AvailabeStage = 1;
    now = Day(8, 12);  // Friday: no window
    EndlessRewardsManager& endless = Start();
    EXPECT_TRUE(endless.IsActive());
    EXPECT_EQ(endless.ConfigType(), 1);
    EXPECT_EQ(Paid(endless).front(), 200);
    EXPECT_EQ(pops, 0) << "a developer chain pops nothing";

    // Both keys get values first, so that the reset has something to clear.
    DB::SetInt(EndlessRewardsManager::kPopDayKey, 3);
    DB::SetLong(EndlessRewardsManager::kAdsDateKey, now.ticks());
    // The new kind has to be set before ResetData(), which asks openEndless again and rebuilds the
    // chain from it.
    developChain = 2;
    endless.ResetData();
    // The default of -1 tells a stored 0 from a removed key: the ad date is written back as 0,
    // while the pop day is deleted.
    EXPECT_EQ(DB::GetLong(EndlessRewardsManager::kAdsDateKey, -1), 0);
    EXPECT_FALSE(DB::HasKey(EndlessRewardsManager::kPopDayKey));
    EXPECT_EQ(endless.ConfigType(), 2);
    EXPECT_EQ(Paid(endless).front(), 10);
    // The hook reads a local of this test through s_chain, so it must be gone before developChain
    // is.
    EndlessRewardsManager::openEndless = nullptr;
    App::SetDevelopMode(false);
}

TEST_F(EndlessRewardsTest, ASecondManagerIsRefused) {
    Start();
    // The constructor itself throws while the manager from Start() is alive.
    EXPECT_THROW({ EndlessRewardsManager second; }, std::logic_error);
}

}  // namespace
}  // namespace tovanest::endlesstest
