/*
 * Checks the rules that decide whether a placement may show: caps, stage window, spacing,
 * cool-downs, ad readiness and remote overrides. GetState weighs a placement's unit from the table
 * against its play counters and the current stage, and names the rule that refused. The counters
 * are shared statically and live apart from the table, so Use swaps the rules and keeps the
 * history; Reset clears it, and Restart reads it back from the store. Asking changes no counter,
 * but ShowAds does, even when spacing refuses it.
 */
#include "ads_analytics/AdsPlaySetting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/data/DB.h"
#include "platform/device/DeviceProfile.h"
#include "tests/ads_analytics/AdGateWorld.h"

namespace tovanest {
namespace {

using QLPlugin::AdLogicUnit;
using QLPlugin::AdsPlaySetting;
using QLPlugin::ShowResult;
using QuilloraADS::AdType;

class AdsPlaySettingTest : public testing::AdGateWorld {
protected:
    // Gives the exact result where ShowAds would say only true or false, and shows no ad, so a
    // test can ask repeatedly without using up a cap.
    ShowResult State(const std::string& name) const { return ads->Setting.GetState(name); }
};

TEST_F(AdsPlaySettingTest, TheShippedTableHoldsEveryPlacementTheGameAsksFor) {
    std::vector<std::string> names = {"AddStep", "AddStepB", "AddHeart", "DailyAds", "BeginnerAdsGift", "GameWin",
                                      "VideoTest", "InsertTest"};
    for (int i = 1; i <= 4; ++i) names.push_back("GameWinNew" + std::to_string(i));
    for (int i = 1; i <= 3; ++i) names.push_back("GameWinInsert" + std::to_string(i));
    for (int i = 1; i <= 3; ++i) names.push_back("GameFaileInsert" + std::to_string(i));
    for (int i = 1; i <= 8; ++i) names.push_back("ItemHelp" + std::to_string(i));
    for (const std::string& name : names) {
        // The unit is dereferenced below, so a missing placement has to end the test here, with
        // its name in the message.
        const AdLogicUnit* unit = ads->Setting.GetUnit(name);
        ASSERT_NE(unit, nullptr) << name;
        // The expected type follows from the name: "GameWinInsert2" has to be an interstitial and
        // "GameWinNew2" a rewarded ad. A new placement whose name breaks this pattern fails here.
        const bool interstitial = name.find("Insert") != std::string::npos;
        EXPECT_EQ(unit->type, interstitial ? AdType::Insert : AdType::Video) << name;
        EXPECT_EQ(name.find('_'), std::string::npos) << "a placement names a countdown: " << name;
    }
    EXPECT_EQ(ads->Setting.GetUnit("Nowhere"), nullptr);
    EXPECT_EQ(State("Nowhere"), ShowResult::LogicPointNotFound);
}

// A unit without caps, window, cool-down or spacing says only whether an ad is ready.
TEST_F(AdsPlaySettingTest, AUnitWithoutLimitsShowsWheneverAnAdIsReady) {
    Use({Unit("Free")});
    // Ends on true again to show that a refusal for lack of an ad leaves nothing behind that
    // blocks the next question.
    for (bool ready : {true, false, true}) {
        SetVideoReady(ready);
        EXPECT_EQ(State("Free"), ready ? ShowResult::Success : ShowResult::AdsNotFill);
    }
}

TEST_F(AdsPlaySettingTest, EachRuleRefusesWithItsOwnResult) {
    // A cap refuses as soon as the count equals it: 2 plays of 2 give CountErr, while 1 of 2 in
    // the last row gives Success.
    const struct {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing; each one sets
        // the rule and the counter it is measured against.
        void (*shape)(AdLogicUnit&, QLPlugin::AdPlayData&);
        ShowResult result;
    } cases[] = {
        {"daily cap", [](AdLogicUnit& u, QLPlugin::AdPlayData& d) { u.perDayCount = 2, d.perDayPlayCount = 2; },
         ShowResult::CountErr},
        {"per start cap", [](AdLogicUnit& u, QLPlugin::AdPlayData& d) { u.perOpenCount = 1, d.perOpenPlayCount = 1; },
         ShowResult::CountErr},
        {"per level cap", [](AdLogicUnit& u, QLPlugin::AdPlayData& d) { u.perStageCount = 1, d.perStagePlayCount = 1; },
         ShowResult::CountErr},
        {"active day", [](AdLogicUnit& u, QLPlugin::AdPlayData&) { u.lt = 3; }, ShowResult::CountErr},
        {"stage window", [](AdLogicUnit& u, QLPlugin::AdPlayData&) { u.stageStart = 5; }, ShowResult::LevelErr},
        {"spacing", [](AdLogicUnit& u, QLPlugin::AdPlayData& d) { u.showSpace = 2, d.space = 1; }, ShowResult::SpaceErr},
        {"under the caps", [](AdLogicUnit& u, QLPlugin::AdPlayData& d) { u.perDayCount = 2, d.perDayPlayCount = 1; },
         ShowResult::Success},
    };
    for (const auto& c : cases) {
        // The rows share one placement name and so one set of counters, which must hold only what
        // the current row puts there.
        AdsPlaySetting::Reset();
        AdLogicUnit unit = Unit("Rules");
        // GetAdPlayData hands out a reference, so the row changes the live counters. They are set
        // before Use and still count after it.
        c.shape(unit, AdsPlaySetting::GetAdPlayData("Rules"));
        Use({unit});
        EXPECT_EQ(State("Rules"), c.result) << c.what;
    }
}

TEST_F(AdsPlaySettingTest, TheStageWindowCountsFromItsStartToBeforeItsEnd) {
    AdLogicUnit unit = Unit("Window");
    unit.stageStart = 10;
    unit.stageEnd = 20;
    Use({unit});
    // The window is 10 <= stage < 20, and the rows sit on either side of both bounds.
    const struct {
        int stage;
        ShowResult result;
    } cases[] = {{9, ShowResult::LevelErr}, {10, ShowResult::Success}, {19, ShowResult::Success}, {20, ShowResult::LevelErr}};
    for (const auto& c : cases) {
        // Sets the fixture's current stage, which is read afresh at each question, so the table
        // need not be installed again.
        stage = c.stage;
        EXPECT_EQ(State("Window"), c.result) << "stage " << c.stage;
    }
}

// The level's count is stored with the others, so a restart keeps it; only a level start clears
// it.
TEST_F(AdsPlaySettingTest, OneAdPerLevelHoldsOverARestartUntilTheNextLevelStarts) {
    AdLogicUnit unit = Unit("Once");
    unit.perStageCount = 1;
    Use({unit});
    ASSERT_TRUE(ads->ShowAds("Once"));
    EXPECT_EQ(State("Once"), ShowResult::CountErr);
    Restart();
    // The rule is handed in again by the test, so the counter is the one thing shown to survive
    // the restart.
    Use({unit});
    EXPECT_EQ(State("Once"), ShowResult::CountErr) << "the stored count came back";
    AdsPlaySetting::RefreshPerStage();
    EXPECT_EQ(State("Once"), ShowResult::Success);
}

TEST_F(AdsPlaySettingTest, SpacingRefusesTheNextRequestsAndARestartClearsIt) {
    AdLogicUnit unit = Unit("Spaced");
    // The first show sets space to 2. The next two ShowAds calls are refused and lower it to 1 and
    // then 0, so the one after them shows and sets it to 2 again.
    unit.showSpace = 2;
    Use({unit});
    ASSERT_TRUE(ads->ShowAds("Spaced"));
    EXPECT_FALSE(ads->IsActive("Spaced", false));
    EXPECT_EQ(AdsPlaySetting::GetAdPlayData("Spaced").space, 2) << "asking does not count";
    EXPECT_FALSE(ads->ShowAds("Spaced"));
    EXPECT_FALSE(ads->ShowAds("Spaced"));
    EXPECT_TRUE(ads->ShowAds("Spaced")) << "the third request after an ad may show";
    EXPECT_FALSE(ads->ShowAds("Spaced"));
    // The refusal just above left space at 1, so a value kept over the restart would refuse the
    // next show. Unlike the level's count, it is set back to 0.
    Restart();
    Use({unit});
    EXPECT_EQ(AdsPlaySetting::GetAdPlayData("Spaced").space, 0);
    EXPECT_TRUE(ads->ShowAds("Spaced"));
}

TEST_F(AdsPlaySettingTest, CountersAreStoredAndAnUnreadableStoreStartsAnew) {
    AdLogicUnit unit = Unit("Daily");
    unit.perDayCount = 3;
    Use({unit});
    ASSERT_TRUE(ads->ShowAds("Daily"));
    ASSERT_TRUE(ads->ShowAds("Daily"));
    // Only the counter whose cap is set goes up: two shows under a daily cap give perDayPlayCount
    // 2, and the others stay 0. The full text is compared, so a renamed or reordered field shows
    // up here.
    EXPECT_EQ(DB::GetString(AdsPlaySetting::kPlayDataKey),
              R"({"values":[{"logicPoint":"Daily","perDayPlayCount":2,"perOpenPlayCount":0,"perStagePlayCount":0,"space":0}]})");
    AdsPlaySetting::RefreshPerDay();
    EXPECT_EQ(AdsPlaySetting::GetAdPlayData("Daily").perDayPlayCount, 0);
    // Restart has to read this text, log the failure and carry on with an empty list.
    DB::SetString(AdsPlaySetting::kPlayDataKey, "{not json");
    Restart();
    EXPECT_TRUE(AdsPlaySetting::playDatas.values.empty());
    EXPECT_TRUE(Logged("LocalAdsPlayDatas"));
}

// Right after the start, and after a rewarded ad, an interstitial waits the common cool-down;
// after an interstitial only its own cool-down holds the next one back.
TEST_F(AdsPlaySettingTest, InterstitialsWaitTheCommonCoolDown) {
    flags->ints["ADS_I_GCD"] = 100;
    AdLogicUnit insert = Unit("Inter", AdType::Insert);
    Use({insert, Unit("Video")});
    // Starts the common wait of 100 s, as a process start does.
    AdsPlaySetting::ExtendInsertAdPlayTime();
    EXPECT_EQ(State("Inter"), ShowResult::CDErr) << "right after the start";
    SetInsertReady(false);
    // No time has passed, so the cool-down still runs; a missing ad is named ahead of it.
    EXPECT_EQ(State("Inter"), ShowResult::AdsNotFill) << "the readiness is still asked";
    SetInsertReady(true);
    Wait(101);
    EXPECT_EQ(State("Inter"), ShowResult::Success);
    ASSERT_TRUE(ads->ShowAds("Video"));
    EXPECT_EQ(State("Inter"), ShowResult::CDErr) << "after a rewarded ad";
    Wait(101);
    // This unit has no cool-down of its own, and an interstitial does not start the common wait
    // again, so the next question succeeds with no time passing.
    ASSERT_TRUE(ads->ShowAds("Inter"));
    EXPECT_EQ(State("Inter"), ShowResult::Success) << "after an interstitial, no common wait";
}

// A small device waits ten minutes between interstitials; the loaded rules stay as they are.
TEST_F(AdsPlaySettingTest, ASmallDeviceWaitsLongerWithoutChangingTheTable) {
    host.runtime().device().systemMemorySize = 1024;
    flags->ints["ADS_I_GCD"] = 0;
    Use({Unit("Inter", AdType::Insert)});
    Wait(1);
    ASSERT_TRUE(ads->ShowAds("Inter"));
    EXPECT_EQ(State("Inter"), ShowResult::CDErr);
    EXPECT_EQ(ads->Setting.GetUnit("Inter")->watchCD, 0) << "the table is left as loaded";
    // The memory size is read at each question: with 5632 in place of 1024 the refusal lifts at
    // once, without the clock moving.
    host.runtime().device().systemMemorySize = 5632;
    EXPECT_EQ(State("Inter"), ShowResult::Success) << "no countdown runs for a unit without a cool-down";
}

TEST_F(AdsPlaySettingTest, ARemoteOverrideIsReadOnceAndBadTextKeepsTheTable) {
    AdLogicUnit table = Unit("Remote");
    // A start of 50 would refuse at the current stage, so Success below proves that the flag's
    // unit with start 0 has replaced this one. The later 90 would refuse again if the flag were
    // read a second time.
    table.stageStart = 50;
    Use({table});
    flags->strings["Remote"] = R"({"type":2,"logicPoint":"Remote","stageStart":0})";
    EXPECT_EQ(State("Remote"), ShowResult::Success) << "the flag's unit";
    flags->strings["Remote"] = R"({"type":2,"logicPoint":"Remote","stageStart":90})";
    EXPECT_EQ(State("Remote"), ShowResult::Success) << "a later change of the flag has no effect";
    flags->strings["Broken"] = "{oops";
    AdLogicUnit broken = Unit("Broken");
    broken.stageStart = 50;
    Use({table, broken});
    EXPECT_EQ(State("Broken"), ShowResult::LevelErr) << "unreadable text: the table's unit";
    // Text made only of spaces counts as no override, and the table's unit stays in force.
    flags->strings["Blank"] = "   ";
    Use({Unit("Blank")});
    EXPECT_EQ(State("Blank"), ShowResult::Success);
}

TEST_F(AdsPlaySettingTest, AKindWithoutAnAdUnitHasAnEmptyIdLogged) {
    Use({Unit("Banner", AdType::Banner)});
    // A type without an ad unit answers with an empty string rather than failing, so a caller has
    // to expect one.
    EXPECT_EQ(ads->Setting.GetUnit("Banner")->GetAdUnitId(), "");
    EXPECT_TRUE(Logged("Error Ads type :Banner"));
    EXPECT_EQ(Unit("V").GetAdUnitId(), AdsPlaySetting::adVideoId);
}

}  // namespace
}  // namespace tovanest
