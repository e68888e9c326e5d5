/*
 * Drives the network adapter through a scripted mediation kit: a test fires the kit's callbacks by
 * hand and reads which requests the adapter made in answer. A show needs a Loaded ad first. A
 * rewarded ad then completes at Hidden, if its reward came before, and an interstitial completes
 * at Displayed; both are replaced by a new load. Retry waits run on the game's Timer clocks, while
 * revenue sums and the consent mark live in DB, so tests set or clear these before relying on
 * them.
 */
#include "ads_analytics/ApplovinAdapter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "ads_analytics/ConsentPopUp.h"
#include "framework/data/DB.h"
#include "framework/services/GameAudioManager.h"
#include "framework/util/Timer.h"
#include "tests/ads_analytics/AdGateWorld.h"
#include "tests/support/ClockReset.h"

namespace tovanest {
namespace {

using QLPlugin::AdMediationKit;
using QLPlugin::ApplovinAdapter;
using QLPlugin::ConsentPopUp;
using Format = AdMediationKit::Format;
using Consent = AdMediationKit::ConsentDialogState;

// The two ids differ and are part of each recorded call, so a request made for the wrong format's
// unit does not match the expected text.
constexpr const char* kInsert = "insert-unit";
constexpr const char* kVideo = "video-unit";

// A network adapter of its own over the ad gate's world, started by each test with the kit's
// consent state it needs. The consent pop-up's hooks record what the adapter registers.
class ApplovinAdapterTest : public testing::AdGateWorld {
protected:
    ApplovinAdapterTest() {
        testsupport::ResetClocks();
        QLPlugin::AdsPlaySetting::adInsertId = kInsert;
        QLPlugin::AdsPlaySetting::adVideoId = kVideo;
        // Reads the member when it is called, so a test can change windowCanBeMade up to the
        // moment it starts the adapter.
        ConsentPopUp::PrepareWindow = [this] { return windowCanBeMade; };
        // Keeps the two callbacks instead of queueing a window; a test then plays the pop-up's
        // part by calling popCondition and popDone itself.
        ConsentPopUp::RegisterPop = [this](std::function<bool()> condition, std::function<void()> popped) {
            ++popsRegistered;
            popCondition = std::move(condition);
            popDone = std::move(popped);
        };
        // An accept left in the store by another test would grant consent and keep the pop-up from
        // being registered.
        DB::DeleteKey("AdsGdpr");
    }
    ~ApplovinAdapterTest() override {
        // The hooks are static and capture this fixture, so they must be cleared before it goes
        // away.
        ConsentPopUp::PrepareWindow = nullptr;
        ConsentPopUp::RegisterPop = nullptr;
        testsupport::ResetClocks();
    }

    // A process start: a new adapter whose kit reports the consent state.
    ApplovinAdapter& Start(Consent consent = Consent::DoesNotApply) {
        // Destroys any earlier adapter together with its kit, so the recorded calls begin at zero
        // and references taken from the old one must no longer be used.
        net.emplace();
        // The script has to be filled in before Init, which acts on the consent state.
        net->Kit().script.configuration.ConsentDialog = consent;
        net->Kit().script.configuration.CountryCode = "DE";
        net->Init();
        return *net;
    }
    AdMediationKit& Kit() { return net->Kit(); }
    // Counts the calls whose whole text matches, ad unit id included, since the current adapter
    // was made.
    int Requests(const std::string& call) const {
        const auto& calls = net->Kit().Calls();
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }
    // Moves the clocks first and then runs the timers, so whatever fell due within the step has
    // happened on return.
    static void Advance(float seconds) {
        Timer::AdvanceClocks(seconds);
        Timer::Update();
    }
    // Answers nullopt for a missing key, which keeps it apart from a parameter that is there but
    // empty. With a repeated key the first one wins.
    static std::optional<std::string> Parameter(const FireBaseDimension::Event& event, const std::string& key) {
        for (const auto& [name, value] : event.parameters) {
            if (name == key) return value;
        }
        return std::nullopt;
    }
    // The pointers lead into the event log itself, so they should be used before further events
    // are reported.
    std::vector<const FireBaseDimension::Event*> FirebaseNamed(const std::string& name) const {
        std::vector<const FireBaseDimension::Event*> found;
        for (const auto& event : QuilloraPlugin::Firebase()->Events()) {
            if (event.name == name) found.push_back(&event);
        }
        return found;
    }

    // Empty until a test starts an adapter; Kit and Requests must not be called before that.
    std::optional<ApplovinAdapter> net;
    bool windowCanBeMade = true;
    int popsRegistered = 0;
    // These copies belong to the fixture and so can outlive the adapter that registered them,
    // which the consent test makes use of.
    std::function<bool()> popCondition;
    std::function<void()> popDone;
};

// Each consecutive failure waits twice as long, up to 64 s; a load in between starts again at 2 s.
TEST_F(ApplovinAdapterTest, FailedLoadsComeBackAfterADoublingWait) {
    const struct {
        Format format;
        const char* unit;
        const char* load;
    } formats[] = {{Format::Interstitial, kInsert, "LoadInterstitial:insert-unit"},
                   {Format::Rewarded, kVideo, "LoadRewardedAd:video-unit"}};
    for (const auto& format : formats) {
        SCOPED_TRACE(format.load);
        Start();
        ASSERT_EQ(Requests(format.load), 1) << "the start loads one ad of each format";
        int loads = 1;
        // The wait after the nth failure in a row is 2^n seconds, held at 64: the sixth failure
        // reaches 64, and the seventh and eighth stay there.
        for (float wait : {2.0f, 4.0f, 8.0f, 16.0f, 32.0f, 64.0f, 64.0f, 64.0f}) {
            Kit().LoadFailed(format.format, format.unit);
            // Looks just before and just after the due time: for a wait of 8 s, at 7.9 s no
            // request has gone out, and at 8.1 s there is exactly one more.
            Advance(wait - 0.1f);
            EXPECT_EQ(Requests(format.load), loads) << "not yet, " << wait << " s";
            Advance(0.2f);
            // The macro evaluates its arguments once, so the increment is sound here. After the
            // eight waits the count is 9: one from the start and eight retries.
            EXPECT_EQ(Requests(format.load), ++loads) << "after " << wait << " s";
        }
        Kit().Loaded(format.format, format.unit);
        EXPECT_EQ(format.format == Format::Interstitial ? net->InsterRetryAttempt() : net->VideoRetryAttempt(), 0);
        Kit().LoadFailed(format.format, format.unit);
        // Had the earlier failures still counted, the wait would be 64 s; 2.1 s is enough only
        // because the load set the attempts back to 0.
        Advance(2.1f);
        EXPECT_EQ(Requests(format.load), ++loads) << "a success starts the waits again";
        testsupport::ResetClocks();
    }
}

TEST_F(ApplovinAdapterTest, ARewardedAdCompletesOnceAfterItsRewardWhenItCloses) {
    Start();
    Kit().Loaded(Format::Rewarded, kVideo);
    std::vector<double> completions;
    ASSERT_TRUE(net->ShowVideo(kVideo, [&](double revenue) { completions.push_back(revenue); }));
    EXPECT_EQ(Requests("ShowRewardedAd:video-unit"), 1);

    // Closing without a matching reward drops the completion but still loads a replacement, so the
    // count is 2: the load at the start and this one.
    Kit().ReceivedReward("another-unit");
    Kit().Hidden(Format::Rewarded, kVideo);
    EXPECT_TRUE(completions.empty()) << "a reward for another unit marks nothing";
    EXPECT_EQ(Requests("LoadRewardedAd:video-unit"), 2) << "a closed ad is replaced at once";

    Kit().Loaded(Format::Rewarded, kVideo);
    ASSERT_TRUE(net->ShowVideo(kVideo, [&](double revenue) { completions.push_back(revenue); }));
    // Set after the show and before the close, so the 0.04 reported below has to come from the ad
    // as it closes.
    Kit().script.revenue = 0.04;
    Kit().ReceivedReward(kVideo);
    EXPECT_TRUE(completions.empty()) << "nothing before the ad has closed";
    Kit().Hidden(Format::Rewarded, kVideo);
    // A single entry also shows that the completion from the first, unrewarded show was not kept
    // and run along with this one.
    EXPECT_EQ(completions, std::vector<double>{0.04}) << "with the revenue of the closed ad";
    // The first close used up both the reward mark and the completion, so a repeated callback from
    // the kit cannot pay out twice.
    Kit().Hidden(Format::Rewarded, kVideo);
    EXPECT_EQ(completions.size(), 1u) << "a second close without a new reward runs nothing";
    EXPECT_TRUE(Logged("AppLovin:SendReward"));
}

TEST_F(ApplovinAdapterTest, AnInterstitialCompletesWhenItStartsDisplayingWithItsRevenue) {
    Start();
    Kit().Loaded(Format::Interstitial, kInsert);
    std::vector<double> completions;
    ASSERT_TRUE(net->ShowInsert(kInsert, [&](double revenue) { completions.push_back(revenue); }));
    EXPECT_TRUE(completions.empty());
    // The revenue changes only after ShowInsert has returned, so 0.012 has to be read when the
    // display begins.
    Kit().script.revenue = 0.012;
    Kit().Displayed(Format::Interstitial, kInsert);
    EXPECT_EQ(completions, std::vector<double>{0.012});
    EXPECT_EQ(Requests("LoadInterstitial:insert-unit"), 2) << "the next one loads at once";
    // No Hidden has been fired, yet this event is already there: the adapter reports it when the
    // display starts, not when the ad closes.
    EXPECT_TRUE(GaHas("Applovin:Insert:Dismissed"));
    Kit().Displayed(Format::Interstitial, kInsert);
    EXPECT_EQ(completions.size(), 1u);
}

// Nothing started, so the gate hears false and nothing is kept for an ad that never comes.
TEST_F(ApplovinAdapterTest, AShowWithoutAReadyAdKeepsNothing) {
    // The start has asked for ads, but no Loaded follows, so neither format is ready to show.
    Start();
    int completed = 0;
    EXPECT_FALSE(net->ShowVideo(kVideo, [&](double) { ++completed; }));
    EXPECT_FALSE(net->HasVideoReward());
    EXPECT_FALSE(net->ShowInsert(kInsert, [&](double) { ++completed; }));
    EXPECT_FALSE(net->HasInsertCallback());
    EXPECT_EQ(Requests("ShowRewardedAd:video-unit") + Requests("ShowInterstitial:insert-unit"), 0);
    EXPECT_TRUE(Logged("AppLovin:ShowVideo:video-unit"));
    EXPECT_TRUE(Logged("AppLovin:ShowInsertAD:insert-unit"));
    EXPECT_FALSE(net->IsVedioLoaded(kVideo));
    EXPECT_TRUE(Logged("AppLovin:IsVideoADReady:video-unit:False"));
    // A reward and a close arrive all the same. Had ShowVideo kept its completion, the player
    // would be paid here for an ad that was not shown.
    Kit().ReceivedReward(kVideo);
    Kit().Hidden(Format::Rewarded, kVideo);
    EXPECT_EQ(completed, 0);
}

// The ad the gate heard start fails on the screen: the gate's wait ends (the sound comes back),
// the completion is dropped and a fresh ad is asked for.
TEST_F(ApplovinAdapterTest, ADisplayThatFailsLaterEndsTheShowWithoutCompletion) {
    std::vector<std::string> audio;
    struct Sound : GameAudioManager::IAudioController {
        explicit Sound(std::vector<std::string>& log) : log(log) {}
        void PlaySound(std::string_view) override {}
        void PlayMusic(std::string_view) override {}
        void OpenMusic() override {}
        void CloseMusic() override {}
        void Pause(float) override { log.push_back("Pause"); }
        void StopMusic(float) override {}
        void StopSound(std::string_view, float) override {}
        void UnPause(float) override { log.push_back("UnPause"); }
        void AutoPlayMusic() override {}
        void OpenSound() override {}
        void CloseSound() override {}
        void PlayMultipleSound(std::string_view, int, float, float) override {}
        void Update() override {}
        std::vector<std::string>& log;
    };
    App::SetOpenMusic(true);
    GameAudioManager::Init(std::make_unique<Sound>(audio));
    const struct {
        Format format;
        const char* unit;
        const char* load;
    } cases[] = {{Format::Rewarded, kVideo, "LoadRewardedAd:video-unit"},
                 {Format::Interstitial, kInsert, "LoadInterstitial:insert-unit"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.load);
        Start();
        // Drops whatever the start may have logged, so that the comparison below covers this show
        // alone.
        audio.clear();
        Kit().Loaded(c.format, c.unit);
        int completed = 0;
        const bool started = c.format == Format::Rewarded ? net->ShowVideo(c.unit, [&](double) { ++completed; })
                                                          : net->ShowInsert(c.unit, [&](double) { ++completed; });
        ASSERT_TRUE(started);
        Kit().DisplayFailed(c.format, c.unit);
        // There is no Pause in front because the test calls the adapter directly; pausing is done
        // by the gate, while the adapter brings the sound back itself.
        EXPECT_EQ(audio, std::vector<std::string>{"UnPause"});
        EXPECT_FALSE(net->HasVideoReward());
        EXPECT_FALSE(net->HasInsertCallback());
        EXPECT_EQ(Requests(c.load), 2);
        // Fires each callback that could complete a show: reward and close for the rewarded ad,
        // display for the interstitial. None may find a completion left over from the failed one.
        Kit().ReceivedReward(c.unit);
        Kit().Hidden(c.format, c.unit);
        Kit().Displayed(c.format, c.unit);
        EXPECT_EQ(completed, 0);
    }
    // The controller refers to the local vector above, so it has to be gone before this function
    // returns.
    GameAudioManager::Init(nullptr);
}

TEST_F(ApplovinAdapterTest, RevenueIsReportedAndSummedOnlyWhenPositive) {
    Start();
    // Known starting values for the two sums: the lasting total begins at 1.00 and the running
    // sum, which is emptied at each purchase event, at 0.
    DB::SetFloat("ApplovinRevenueTotal", 1.0f);
    DB::SetFloat("ApplovinRevenue", 0.0f);
    AdMediationKit::AdInfo info = Kit().Info(Format::Rewarded, kVideo);
    info.NetworkName = "NetA";
    info.Placement = "AddHeart";
    // A revenue of 0 still sends the two impression events; only the sums and the attribution are
    // left out.
    info.Revenue = 0;
    net->AnalyticsRevenue(info);
    ASSERT_EQ(FirebaseNamed("qlad_revenue").size(), 1u);
    const FireBaseDimension::Event& revenue = *FirebaseNamed("qlad_revenue").front();
    EXPECT_EQ(Parameter(revenue, "Country"), "DE");
    EXPECT_EQ(Parameter(revenue, "Network"), "NetA");
    EXPECT_EQ(Parameter(revenue, "UnitId"), kVideo);
    ASSERT_EQ(FirebaseNamed("ad_impression").size(), 1u);
    EXPECT_EQ(Parameter(*FirebaseNamed("ad_impression").front(), "ad_platform"), "AppLovin");
    EXPECT_EQ(Parameter(*FirebaseNamed("ad_impression").front(), "currency"), "USD");
    EXPECT_FLOAT_EQ(DB::GetFloat("ApplovinRevenueTotal"), 1.0f) << "a revenue of 0 changes no sum";
    EXPECT_TRUE(RevenueAttributionService::AdRevenues().empty()) << "and reports no attribution";

    // Two payments of 0.03 bring the running sum to 0.06, still too little for a purchase event.
    // The next 0.05 makes it 0.11, which sends the events with that value, empties the running sum
    // and lifts the total to 1.11.
    for (double value : {0.03, 0.03}) {
        info.Revenue = value;
        net->AnalyticsRevenue(info);
    }
    EXPECT_TRUE(FirebaseNamed("purchase").empty());
    // The sums are stored as floats while the revenue comes in as doubles, hence the tolerance.
    EXPECT_NEAR(DB::GetFloat("ApplovinRevenue"), 0.06f, 1e-6);
    info.Revenue = 0.05;
    net->AnalyticsRevenue(info);
    ASSERT_EQ(FirebaseNamed("purchase").size(), 1u);
    ASSERT_EQ(FirebaseNamed("HighValueUser").size(), 1u);
    for (const char* name : {"purchase", "HighValueUser"}) {
        const FireBaseDimension::Event& event = *FirebaseNamed(name).front();
        EXPECT_NEAR(std::stod(Parameter(event, "value").value_or("0")), 0.11, 1e-6) << name;
        EXPECT_EQ(Parameter(event, "coupon"), "AdsRevenue") << name;
        EXPECT_EQ(Parameter(event, "currency"), "USD") << name;
    }
    EXPECT_FLOAT_EQ(DB::GetFloat("ApplovinRevenue"), 0.0f);
    EXPECT_NEAR(DB::GetFloat("ApplovinRevenueTotal"), 1.11f, 1e-5);
    // One entry for each positive payment, 0.03, 0.03 and 0.05, each with its own amount and not
    // the running sum.
    ASSERT_EQ(RevenueAttributionService::AdRevenues().size(), 3u);
    const RevenueAttributionService::AdRevenue& last = RevenueAttributionService::AdRevenues().back();
    EXPECT_EQ(last.source, "applovin_max_sdk");
    EXPECT_DOUBLE_EQ(last.amount, 0.05);
    EXPECT_EQ(last.network, "NetA");
    EXPECT_EQ(last.adUnit, kVideo);
    EXPECT_EQ(last.placement, "AddHeart");
}

TEST_F(ApplovinAdapterTest, ThePaidRevenueOfAShownAdIsAccounted) {
    Start();
    // Large enough to send a purchase event by itself, so the two payments give two, one for each
    // ad format.
    Kit().script.revenue = 0.2;
    Kit().RevenuePaid(Format::Interstitial, kInsert);
    Kit().RevenuePaid(Format::Rewarded, kVideo);
    EXPECT_EQ(FirebaseNamed("qlad_revenue").size(), 2u);
    EXPECT_EQ(FirebaseNamed("purchase").size(), 2u);
    EXPECT_EQ(RevenueAttributionService::AdRevenues().size(), 2u);
}

// Consent: the network passes it only where the rules do not apply or the player has accepted.
TEST_F(ApplovinAdapterTest, ConsentFollowsTheNetworksStateAndTheStoredAccept) {
    // Consent is passed if the state is DoesNotApply or an accept is stored. The pop-up is
    // registered only if the state is Applies, nothing is stored and a window can be made.
    const struct {
        const char* what;
        Consent state;
        bool stored;
        bool window;
        bool consent;
        int pops;
    } cases[] = {
        {"applies, not accepted", Consent::Applies, false, true, false, 1},
        {"applies, accepted before", Consent::Applies, true, true, true, 0},
        {"does not apply", Consent::DoesNotApply, false, true, true, 0},
        {"unknown: no consent, nobody asked", Consent::Unknown, false, true, false, 0},
        {"unknown but accepted before", Consent::Unknown, true, true, true, 0},
        {"applies, no window to ask with", Consent::Applies, false, false, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.stored) {
            DB::SetInt("AdsGdpr", 1);
        } else {
            // The key is removed rather than set to 0, because the row later checks with HasKey
            // that Init has stored nothing by itself.
            DB::DeleteKey("AdsGdpr");
        }
        windowCanBeMade = c.window;
        popsRegistered = 0;
        Start(c.state);
        EXPECT_EQ(Kit().UserConsent(), c.consent);
        EXPECT_EQ(popsRegistered, c.pops);
        EXPECT_EQ(net->NeedPopGdpr(), c.pops == 1);
        EXPECT_EQ(DB::HasKey("AdsGdpr"), c.stored) << "only the player's accept stores consent";
        EXPECT_EQ(Requests("LoadInterstitial:insert-unit"), 1) << "ads load whatever the consent";
    }
    // Calling an empty std::function throws, so the test stops here if no row has registered a
    // condition.
    ASSERT_TRUE(popCondition);
    DB::DeleteKey("AdsGdpr");
    windowCanBeMade = true;
    popsRegistered = 0;
    Start(Consent::Applies);
    EXPECT_TRUE(popCondition());
    // Plays the pop-up being shown. The condition has to turn false from then on, although no
    // accept has been stored.
    popDone();
    EXPECT_FALSE(popCondition()) << "popped once";
    net.reset();
    // The fixture's copy is called after the adapter has been destroyed, so the condition must
    // find out that its adapter is gone before it reads anything from it.
    EXPECT_FALSE(popCondition()) << "a pop-up outliving its adapter stays down";
}

TEST_F(ApplovinAdapterTest, TheKitStartsOnceAndItsDebuggerOnlyInDevelopMode) {
    int ready = 0;
    // Start is not used here because the script must be changed between making the adapter and
    // calling Init.
    net.emplace();
    // Splits the start in two: Init only asks for it, and FinishStart later delivers the kit's
    // answer, on which the first loads and the ready callback wait.
    Kit().script.startsAtOnce = false;
    net->Init([&] { ++ready; });
    EXPECT_EQ(Requests("LoadInterstitial:insert-unit"), 0) << "nothing loads before the kit has started";
    EXPECT_EQ(Requests("SetSdkKey:"), 1) << "the key comes from the kit's own configuration";
    Kit().FinishStart();
    EXPECT_EQ(ready, 1);
    EXPECT_EQ(Requests("LoadRewardedAd:video-unit"), 1);
    EXPECT_EQ(Requests("ShowMediationDebugger"), 0);
    // The second Init finds the kit already started, so InitializeSdk stays at one call.
    net->Init();
    EXPECT_EQ(Requests("InitializeSdk"), 1);

    App::developMode = true;
    Start();
    // The flag is global and is read during the start, so it is put back at once and does not
    // reach later tests.
    App::developMode = false;
    EXPECT_EQ(Requests("ShowMediationDebugger"), 1);
}

}  // namespace
}  // namespace tovanest
