/*
 * Drives the ad gate through a scripted ad kit and checks what each request leaves behind:
 * analytics events, log lines, countdowns, play counts, stored totals and sound pauses. A test
 * first installs its placements with Use, then asks for them by name with ShowAds or IsActive.
 * ShowAds pauses the sound before it knows whether the ad starts, while counts and the cool-down
 * are recorded only on completion. Tests that look at the time in between call HoldAds first and
 * then finish or drop the pending ad.
 */
#include "ads_analytics/AdsAdapter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/data/DB.h"
#include "framework/data/ModuleSwitch.h"
#include "framework/services/GameAudioManager.h"
#include "tests/ads_analytics/AdGateWorld.h"

namespace tovanest {
namespace {

using QLPlugin::AdsAdapter;
using QuilloraADS::AdType;

// The sound back end's pauses and resumes, in order.
class PauseLog : public GameAudioManager::IAudioController {
public:
    explicit PauseLog(std::vector<std::string>& log) : m_log(log) {}
    void PlaySound(std::string_view) override {}
    void PlayMusic(std::string_view) override {}
    void OpenMusic() override {}
    void CloseMusic() override {}
    void Pause(float) override { m_log.push_back("Pause"); }
    void StopMusic(float) override {}
    void StopSound(std::string_view, float) override {}
    void UnPause(float) override { m_log.push_back("UnPause"); }
    void AutoPlayMusic() override {}
    void OpenSound() override {}
    void CloseSound() override {}
    void PlayMultipleSound(std::string_view, int, float, float) override {}
    void Update() override {}

private:
    // Refers to the fixture's vector, so that vector has to outlive this controller.
    std::vector<std::string>& m_log;
};

class AdsAdapterTest : public testing::AdGateWorld {
protected:
    AdsAdapterTest() {
        App::SetOpenMusic(true);
        GameAudioManager::Init(std::make_unique<PauseLog>(audio));
        // Takes the common interstitial cool-down out of play: it is 0 s and the clock has moved
        // on by 1 s, so an Insert placement is not held back right after the start.
        flags->ints["ADS_I_GCD"] = 0;
        Wait(1);
    }
    // The body runs before the members are destroyed, so the controller is replaced while the
    // vector it writes to still exists.
    ~AdsAdapterTest() override { GameAudioManager::Init(nullptr); }
    std::vector<std::string> audio;
};

TEST_F(AdsAdapterTest, ARewardedAdReportsAtItsStartAndRecordsWhenItCompletes) {
    QLPlugin::AdLogicUnit unit = Unit("AddHeart");
    // The two limits are chosen to tell them apart at the end: one play out of 5 leaves the daily
    // cap open, so the final CDErr can come only from the 60 s countdown.
    unit.watchCD = 60;
    unit.perDayCount = 5;
    Use({unit});
    HoldAds();
    int completed = 0;
    ASSERT_TRUE(ads->ShowAds("AddHeart", [&] { ++completed; }));
    EXPECT_TRUE(GaHas("ADS_V:AddHeart"));
    EXPECT_TRUE(FirebaseHas("ADS_V_AddHeart"));
    EXPECT_TRUE(FirebaseHas("ADS_V"));
    EXPECT_TRUE(Logged("ApplovinAdapter Try Show ADS:AddHeart"));
    EXPECT_EQ(audio, std::vector<std::string>{"Pause"});
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(countDowns->HasCountDown("AddHeart")) << "nothing is recorded before the ad completes";

    WatchPendingAd(0.02);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(countDowns->HasCountDown("AddHeart"));
    EXPECT_EQ(QLPlugin::AdsPlaySetting::GetAdPlayData("AddHeart").perDayPlayCount, 1);
    EXPECT_EQ(DB::GetInt(AdsAdapter::kRewardedCountKey, 0), 1);
    // The next line calls back(), which is undefined on an empty list, so the test has to stop
    // here if nothing was reported.
    ASSERT_FALSE(VedidEdadedovAnalytics::Events.empty());
    EXPECT_EQ(VedidEdadedovAnalytics::Events.back().name, "ads_reward");
    EXPECT_TRUE(Logged("End Show ADS:AddHeart"));
    EXPECT_EQ(ads->Setting.GetState("AddHeart"), QLPlugin::ShowResult::CDErr) << "its own cool-down runs";
}

TEST_F(AdsAdapterTest, AnAdThatNeverCompletesLeavesNothingRecorded) {
    Use({Unit("AddHeart")});
    HoldAds();
    int completed = 0;
    ASSERT_TRUE(ads->ShowAds("AddHeart", [&] { ++completed; }));
    // ShowAds has already answered true, since the ad did start. The counting happens in the
    // completion, and that is never run for this ad.
    DropPendingAd();
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(DB::GetInt(AdsAdapter::kRewardedCountKey, 0), 0);
    EXPECT_TRUE(VedidEdadedovAnalytics::Events.empty());
}

// The adapter may show nothing after the gate said yes: the sound comes back at once and the
// caller hears false, so it does not wait for a completion that never runs.
TEST_F(AdsAdapterTest, AShowThatDoesNotStartAnswersFalseAndBringsTheSoundBack) {
    Use({Unit("AddHeart")});
    ads->Kit().script.failsDisplay = true;
    int completed = 0;
    EXPECT_FALSE(ads->ShowAds("AddHeart", [&] { ++completed; }));
    // The whole list is compared, so a second UnPause for the same Pause would fail too.
    EXPECT_EQ(audio, (std::vector<std::string>{"Pause", "UnPause"}));
    EXPECT_EQ(completed, 0);
}

// Three refusals are tried one at a time, and each switch is put back before the next, so no
// refusal can hide behind another. InitAds stops only ShowAds, while CloudSwitchAds = 0 makes
// IsActive answer false as well.
TEST_F(AdsAdapterTest, TheGlobalRulesRefuseBeforeThePlacement) {
    Use({Unit("AddHeart")});
    GlobalVars::InitAds = false;
    EXPECT_TRUE(ads->IsActive("AddHeart", false)) << "the table alone says yes";
    EXPECT_FALSE(ads->ShowAds("AddHeart"));
    EXPECT_TRUE(GaEvents().empty()) << "a refusal before the kit started reports nothing";
    GlobalVars::InitAds = true;

    flags->ints["CloudSwitchAds"] = 0;
    EXPECT_FALSE(ads->ShowAds("AddHeart"));
    EXPECT_FALSE(ads->IsActive("AddHeart", false));
    flags->ints.erase("CloudSwitchAds");

    EXPECT_FALSE(ads->ShowAds("Nowhere"));
    EXPECT_FALSE(ads->IsActive("Nowhere", false));
}

TEST_F(AdsAdapterTest, AMeasuredSlowNetworkRefusesOnlyWhenTheControllerIsOn) {
    Use({Unit("AddHeart")});
    // With this setting a ping of 8 s still shows and 20 s is refused. The same 20 s passes with
    // the controller at 0, and an unmeasured ping of 0 passes even with it on.
    flags->ints["BaseAdsNetQuality"] = 3;
    const struct {
        float ping;  // seconds: 0 unmeasured, 2 good, 4 normal, 8 slow, 20 very slow
        int controller;
        bool shows;
    } cases[] = {{0, 1, true}, {2, 1, true}, {4, 1, true}, {8, 1, true}, {20, 1, false}, {20, 0, true}};
    // The placement has no caps, cool-down or spacing, so ads shown by earlier rows cannot refuse
    // a later one.
    for (const auto& c : cases) {
        App::m_pingDuration = c.ping;
        flags->ints["AdsNetController"] = c.controller;
        EXPECT_EQ(ads->ShowAds("AddHeart"), c.shows) << "ping " << c.ping << " controller " << c.controller;
    }
}

// Ads removed: interstitials stop after their trace, rewarded ads still show.
TEST_F(AdsAdapterTest, RemovedAdsStopInterstitialsButNotRewardedAds) {
    Use({Unit("GameWinInsert1", AdType::Insert), Unit("AddStep")});
    int before = 0;
    ads->OnBeforeShowAds.add([&] { ++before; });
    ads->TagPurchase();
    EXPECT_FALSE(ads->ShowAds("GameWinInsert1"));
    EXPECT_TRUE(Logged("Try Show ADS:GameWinInsert1"));
    // The event fires before the removed mark is looked at, so a listener cannot take it as proof
    // that an ad follows.
    EXPECT_EQ(before, 1);
    EXPECT_FALSE(GaHas("ADS_I_Show:GameWinInsert1"));
    // Has to be checked before the rewarded ad below, which does pause the sound.
    EXPECT_TRUE(audio.empty()) << "nothing was paused";
    EXPECT_TRUE(ads->ShowAds("AddStep"));
    ads->UnTagPurchase();
    EXPECT_TRUE(ads->ShowAds("GameWinInsert1"));
    EXPECT_TRUE(GaHas("ADS_I_Show:GameWinInsert1"));
    EXPECT_TRUE(GaHas("ADS_I:GameWinInsert1"));
    EXPECT_TRUE(FirebaseHas("ADS_I_GameWinInsert1"));
}

// Two TagPurchase calls raise the event once, because the second finds the mark already set. Two
// UnTagPurchase calls raise it twice, so its listeners must bear being called when nothing has
// changed.
TEST_F(AdsAdapterTest, TheRemovedMarkIsStoredOnceAndClearedEveryTime) {
    int tagged = 0;
    int untagged = 0;
    ads->OnTagPurchase.add([&] { ++tagged; });
    ads->OnUnTagPurchase.add([&] { ++untagged; });
    ads->TagPurchase();
    ads->TagPurchase();
    EXPECT_EQ(tagged, 1);
    EXPECT_EQ(DB::GetInt(AdsAdapter::kRemoveAdKey, 0), 1);
    ads->UnTagPurchase();
    ads->UnTagPurchase();
    EXPECT_EQ(untagged, 2);
    EXPECT_FALSE(ads->RemovedPopAds());
    // Stands for a mark left by an earlier run, which Init then picks up and logs.
    DB::SetInt(AdsAdapter::kRemoveAdKey, 1);
    ads->Init();
    EXPECT_TRUE(ads->RemovedPopAds()) << "the mark comes back from the store";
    EXPECT_TRUE(Logged("------------ADRemove = True"));
}

TEST_F(AdsAdapterTest, TheTenthRewardedAdAndTheFifteenthWinAdAreMilestonesOnce) {
    Use({Unit("GameWin"), Unit("AddHeart")});
    // One show more than the milestone: the event belongs to the tenth show alone, and an eleventh
    // that sent it again would make the count below 2.
    for (int i = 1; i <= 11; ++i) ASSERT_TRUE(ads->ShowAds("AddHeart"));
    int tens = 0;
    for (const auto& e : AttributionService::TrackedEvents()) tens += e.name == "ADS_V_COUNT_10";
    EXPECT_EQ(tens, 1);
    EXPECT_TRUE(FirebaseHas("ADS_V_COUNT_10"));
    // GameWin is a rewarded placement too, so these 16 shows raise both totals: the win total to
    // 16, passing 15 once, and the shared rewarded total from 11 to 27.
    for (int i = 1; i <= 16; ++i) ASSERT_TRUE(ads->ShowAds("GameWin"));
    int wins = 0;
    for (const auto& e : AttributionService::TrackedEvents()) wins += e.name == "ADS_V_COUNT_GAMEWIN_15";
    EXPECT_EQ(wins, 1);
    EXPECT_EQ(DB::GetInt(AdsAdapter::kGameWinCountKey, 0), 16);
    EXPECT_EQ(DB::GetInt(AdsAdapter::kRewardedCountKey, 0), 27);
}

TEST_F(AdsAdapterTest, NoFillAndSpacingLeaveTheirTraces) {
    QLPlugin::AdLogicUnit spaced = Unit("Spaced");
    // One request is refused after each ad: the show sets space to 1, and the next ShowAds is
    // refused and lowers it to 0.
    spaced.showSpace = 1;
    Use({Unit("AddHeart"), Unit("GameFaileInsert1", AdType::Insert), spaced});
    SetVideoReady(false);
    SetInsertReady(false);
    EXPECT_FALSE(ads->ShowAds("AddHeart"));
    EXPECT_FALSE(ads->ShowAds("GameFaileInsert1"));
    EXPECT_TRUE(GaHas("ADS_V_Show:NoFill:AddHeart"));
    EXPECT_TRUE(GaHas("ADS_I_Show:NoFill:GameFaileInsert1"));
    SetVideoReady(true);
    ASSERT_TRUE(ads->ShowAds("Spaced"));
    EXPECT_EQ(QLPlugin::AdsPlaySetting::GetAdPlayData("Spaced").space, 1);
    EXPECT_FALSE(ads->ShowAds("Spaced"));
    EXPECT_EQ(QLPlugin::AdsPlaySetting::GetAdPlayData("Spaced").space, 0);
}

TEST_F(AdsAdapterTest, TrackingAnOfferReportsItOnlyWhenAvailable) {
    Use({Unit("DailyAds"), Unit("GameWinInsert2", AdType::Insert)});
    EXPECT_TRUE(ads->IsActive("DailyAds", true));
    EXPECT_TRUE(GaHas("ADS_V_Show:DailyAds"));
    EXPECT_TRUE(FirebaseHas("ADS_V_Show_DailyAds"));
    EXPECT_TRUE(ads->IsActive("GameWinInsert2", true));
    EXPECT_TRUE(GaHas("ADS_I_Show:GameWinInsert2"));
    SetVideoReady(false);
    // DailyAds was already reported above, so looking for its name would prove nothing; only an
    // unchanged number of events shows that the unavailable offer stayed silent.
    const size_t before = GaEvents().size();
    EXPECT_FALSE(ads->IsActive("DailyAds", true));
    EXPECT_EQ(GaEvents().size(), before);
}

}  // namespace
}  // namespace tovanest
