/*
 * Drives the ad bridge through its text interface: a test registers app ids and ad units, starts
 * the bridge, sends it the messages the native library would send, then checks unit states,
 * recorded native calls, log lines, stored values and analytics events. The fixture builds the
 * application, remote flags and bridge anew for each test and resets the shared static state
 * afterwards. Registration comes before Init, and units are loaded only after their platform's
 * start-up success message, so many tests begin from a helper that does all three steps. The
 * revenue tests call the revenue callback directly, after choosing the platform whose message
 * format is to be read.
 */
#include "ads_analytics/QuilloraADS.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads_analytics/AttributionService.h"
#include "ads_analytics/FireBaseDimension.h"
#include "ads_analytics/GA.h"
#include "ads_analytics/QuilloraPlugin.h"
#include "ads_analytics/RevenueAttributionService.h"
#include "framework/app/App.h"
#include "framework/data/DB.h"
#include "framework/services/CloudFlag.h"
#include "framework/util/Timer.h"
#include "platform/device/Log.h"
#include "platform/services/Bridge.h"
#include "platform/testing/TestHost.h"
#include "platform/text/DateTime.h"
#include "platform/time/Time.h"
#include "tests/framework/AppTestSupport.h"
#include "tests/support/ClockReset.h"
#include "tests/support/ScriptedFlags.h"

namespace tovanest {
namespace {

using QLPlugin::QuilloraADS;
using AdPlatform = QuilloraADS::AdPlatform;
using AdType = QuilloraADS::AdType;
using AdState = QuilloraADS::AdState;

// These ids are also written out in full in the messages, the expected native calls and the
// expected JSON below, so changing one here means changing those texts too.
constexpr const char* kAdmobVideo = "admob-video";
constexpr const char* kAdmobInsert = "admob-insert";
constexpr const char* kApplovinVideo = "applovin-video";

// The native ad bridge on its scene object "QuilloraADS", over the phone bridge's stand-in for
// the native library, with the analytics facades, scripted remote flags and an application whose
// login day is today.
class QuilloraADSTest : public ::testing::Test {
protected:
    // The order matters: the application starts first, the clocks are reset before they are
    // advanced, and the flags and analytics facades are in place before the bridge component is
    // created.
    QuilloraADSTest() : loader(testing::StartApp(host)) {
        host.runtime().device().isEditor = true;
        platform::Log::setCapture(true);
        testsupport::ResetClocks();
        Timer::AdvanceClocks(1.0f);  // the timer's real clock has started
        App::LastLoginDay = platform::DateTime::now().dayOfYear();  // the login day is today
        auto scripted = std::make_unique<testsupport::ScriptedFlags>();
        // CloudFlag takes ownership of the scripted flags; this raw pointer is kept so that a test
        // can change answers midway, and it is valid only until the instance is replaced.
        flags = scripted.get();
        CloudFlag::SetInstance(std::move(scripted));
        QuilloraPlugin::RuntimeInit();
        // The object's name is part of the contract: Message addresses the bridge by it, so a
        // component on an object with another name is not reached that way.
        bridge = &host.runtime().scene().createObject("QuilloraADS").addComponent<QuilloraADS>();
        // Native calls and log lines produced by the set-up itself are thrown away, so a test's
        // exact counts start from zero.
        platform::bridge::clearCalls();
        platform::Log::clear();
    }
    ~QuilloraADSTest() override {
        // Scheduled retries are held statically, not in the bridge, so without this an unexecuted
        // retry would carry over into the next test. The same goes for the native answers and the
        // two attribution services.
        QuilloraADS::ClearTimeActions();
        platform::bridge::clearNativeAdsAnswers();
        QuilloraPlugin::Reset();
        AttributionService::Reset();
        RevenueAttributionService::Reset();
        CloudFlag::SetInstance(nullptr);
        testsupport::ResetClocks();
        platform::Log::clear();
    }

    // applovin first, then admob, each with a rewarded unit; admob also with an interstitial.
    void SetUpBoth() {
        // The order of these two calls is checked by the priority test: with no usable stored
        // priority, the platform registered first stays first.
        bridge->SetAppId(AdPlatform::applovin, "lovin-app", "lovin-key");
        bridge->SetAppId(AdPlatform::admob, "mob-app", "mob-key");
        bridge->SetAdvertisementId(AdPlatform::applovin, AdType::Video, kApplovinVideo);
        bridge->SetAdvertisementId(AdPlatform::admob, AdType::Video, kAdmobVideo);
        bridge->SetAdvertisementId(AdPlatform::admob, AdType::Insert, kAdmobInsert);
    }
    // Set up, started, both platforms' start-up success reported (which loads every unit).
    void Started() {
        SetUpBoth();
        bridge->Init();
        // A failed ASSERT leaves only this helper, not the calling test, whose body still goes on
        // to its own checks.
        ASSERT_TRUE(bridge->PluginSet());
        // 10000 is the code for a successful start. It makes the bridge request each registered
        // unit of that platform, so afterwards the units are in state Requesting.
        Message("InitCallback", "applovin|10000");
        Message("InitCallback", "admob|10000");
    }
    // The native library calls the bridge's method on its scene object by name.
    void Message(const std::string& method, const std::string& text) {
        platform::bridge::sendMessage("QuilloraADS", method, text);
        // Runs one frame so that the message has been handled when the helper returns and the
        // caller can check at once. It also means that each message moves the host on by a frame.
        host.step();
    }
    // Matches the whole recorded text, arguments included, so a call with another platform or unit
    // id is not counted.
    int NativeCalls(const std::string& text) const {
        int count = 0;
        for (const std::string& call : platform::bridge::callTexts()) count += call == text ? 1 : 0;
        return count;
    }
    // Counts exact names in the facade's event list, which holds events still waiting as well as
    // sent ones, so the result does not depend on whether the facade has been updated.
    int GaCount(const std::string& name) const {
        int count = 0;
        for (const GA::Event& e : QuilloraPlugin::GA()->Events()) count += e.name == name ? 1 : 0;
        return count;
    }
    // The pointers lead into the facade's own event list, so use them before anything else is
    // logged. The tests call this again for each check instead of keeping the result.
    std::vector<const FireBaseDimension::Event*> FirebaseNamed(const std::string& name) const {
        std::vector<const FireBaseDimension::Event*> found;
        for (const auto& event : QuilloraPlugin::Firebase()->Events()) {
            if (event.name == name) found.push_back(&event);
        }
        return found;
    }
    // Gives the first value stored under the key, and nullopt when the key is absent, which keeps
    // a missing parameter distinct from an empty one.
    static std::optional<std::string> Parameter(const FireBaseDimension::Event& event, const std::string& key) {
        for (const auto& [name, value] : event.parameters) {
            if (name == key) return value;
        }
        return std::nullopt;
    }
    // Searches the captured entries of every level for a part of the text, so it proves that a
    // line was written but not at which level.
    static bool Logged(std::string_view text) {
        for (const auto& entry : platform::Log::entries()) {
            if (entry.text.find(text) != std::string::npos) return true;
        }
        return false;
    }
    // An unregistered unit reads as None instead of ending in a null dereference, so a mistyped id
    // shows up as a failed state comparison.
    AdState StateOf(AdPlatform platform, AdType type, const std::string& id) {
        QuilloraADS::AdParameter* unit = bridge->FindUnit(platform, type, id);
        return unit != nullptr ? unit->state : AdState::None;
    }

    // Declared before loader because members are built in declaration order and StartApp needs a
    // finished host.
    platform::TestHost host;
    testing::RecordingLoader& loader;
    testsupport::ScriptedFlags* flags = nullptr;
    QuilloraADS* bridge = nullptr;
};

// One part that names no platform voids the whole stored priority: "admob-nowhere" falls back to
// the set-up order with applovin first, even though its first part is readable. Numbers work as
// well as names, and "2-1" puts admob in front.
TEST_F(QuilloraADSTest, TheStartUpJsonListsThePlatformsInTheStoredPriority) {
    const struct {
        const char* what;
        const char* stored;
        AdPlatform first;
        bool error;
    } cases[] = {
        {"no stored priority: the set-up order", "", AdPlatform::applovin, false},
        {"admob, then applovin", "admob-applovin", AdPlatform::admob, false},
        {"by number", "2-1", AdPlatform::admob, false},
        {"a second part that names no platform", "admob-nowhere", AdPlatform::applovin, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs a bridge that has not been started, since a second Init on the same one
        // is refused. The fixture's pointer is moved to it so that SetUpBoth registers there, and
        // it stays on the last case's bridge for the JSON check.
        QuilloraADS& fresh = host.runtime().scene().createObject("Other").addComponent<QuilloraADS>();
        bridge = &fresh;
        platform::Log::clear();
        DB::SetString("Quillora_AdsPriority", c.stored);
        SetUpBoth();
        bridge->Init();
        ASSERT_TRUE(bridge->PluginSet());
        EXPECT_EQ(bridge->SdkList().front(), c.first);
        EXPECT_EQ(bridge->SdkList().size(), 2u);
        EXPECT_EQ(Logged("Quillora ads server Priority error!"), c.error);
    }
    // Set after Init, yet expected in the text below, so the debug value must be read when the
    // text is built. The platforms appear in the last case's order, applovin first, and applovin
    // has no "insert" key because it has no interstitial unit.
    flags->strings["AdsDebug"] = "verbose";
    const std::string json = bridge->StartUpJson();
    const std::string id = QuilloraADS::InstallId();
    EXPECT_EQ(json, "[{\"appid\":\"lovin-app\",\"appkey\":\"lovin-key\",\"sdk\":\"applovin\",\"debug\":\"verbose\","
                    "\"deviceId\":\"" + id + "\",\"video\":[\"applovin-video\"]},"
                    "{\"appid\":\"mob-app\",\"appkey\":\"mob-key\",\"sdk\":\"admob\",\"debug\":\"verbose\","
                    "\"deviceId\":\"" + id + "\",\"video\":[\"admob-video\"],\"insert\":[\"admob-insert\"]}]");
    EXPECT_EQ(id.size(), 36u) << "a random install id, not the device's";
    EXPECT_EQ(QuilloraADS::InstallId(), id) << "kept for the install";
    // The analytics facade is shared by the four bridges made above, each of which reported one
    // start for admob.
    EXPECT_EQ(GaCount("QuilloraNewAds:admob:InitStart"), 4);
}

// Both rewarded units are loaded here, so it is not a lack of choice that sends the show to admob.
TEST_F(QuilloraADSTest, AShowPrefersTheLoadedUnitOfThePlatformFirstInPriority) {
    DB::SetString("Quillora_AdsPriority", "admob-applovin");
    Started();
    Message("AdCallback", "applovin|2|10002|applovin-video|NetL");
    Message("AdCallback", "admob|2|10002|admob-video|NetM");
    bridge->ShowVideoAd(kAdmobVideo, [] {});
    EXPECT_EQ(NativeCalls("callStatic com.quillora.ads.QuilloraAdsManager.ShowRewardVideo(\"admob\", \"admob-video\")"), 1);
    // The lookup goes by unit id: applovin's own id still finds applovin although admob is first
    // in priority, and an id nobody registered gives none.
    EXPECT_EQ(bridge->GetWorkingPlatform(AdType::Video, kApplovinVideo), AdPlatform::applovin);
    EXPECT_EQ(bridge->GetWorkingPlatform(AdType::Video, "unknown"), AdPlatform::none);
    int ran = 0;
    // The interstitial was requested at start-up but no loaded message came for it, so the show is
    // turned down. The expected log line says that no loaded interstitial was found, with "none"
    // in the platform's place.
    bridge->ShowInterstitialAd(kAdmobInsert, [&] { ++ran; });
    EXPECT_TRUE(Logged("广告日志:none InterstitialAd 找不到已加载的插屏!"));
    EXPECT_EQ(bridge->FindUnit(AdPlatform::admob, AdType::Insert, kAdmobInsert)->callback, nullptr)
        << "a show without a loaded unit keeps nothing";
}

// Init needs a registered platform, at least one ad id and an available activity. Whichever is
// missing, PluginSet stays false, so the same bridge can be started later once the part is there.
TEST_F(QuilloraADSTest, InitStopsWithOneLineForEachMissingPart) {
    const struct {
        const char* what;
        void (*setUp)(QuilloraADS&);
        const char* line;
    } cases[] = {
        {"nothing set up", [](QuilloraADS&) {}, "Quillora ads is not open!"},
        {"no ad ids", [](QuilloraADS& b) { b.SetAppId(AdPlatform::admob, "a", "k"); },
         "Quillora ads need set advertisement id please call QuilloraADS.Instance.SetAdvertisementId"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QuilloraADS& fresh = host.runtime().scene().createObject("Other").addComponent<QuilloraADS>();
        platform::Log::clear();
        c.setUp(fresh);
        fresh.Init();
        EXPECT_TRUE(Logged(c.line));
        EXPECT_FALSE(fresh.PluginSet());
    }
    // A platform without ad ids is left out of the start-up text.
    bridge->SetAppId(AdPlatform::applovin, "lovin-app", "k");
    bridge->SetAppId(AdPlatform::admob, "mob-app", "k");
    bridge->SetAdvertisementId(AdPlatform::admob, AdType::Video, kAdmobVideo);
    // applovin has an app id but no units, so it is absent from the JSON and GetSDK returns null
    // for it, while admob is unaffected.
    EXPECT_EQ(bridge->StartUpJson().find("lovin-app"), std::string::npos);
    EXPECT_NE(bridge->StartUpJson().find("mob-app"), std::string::npos);
    EXPECT_EQ(bridge->GetSDK(AdPlatform::applovin), nullptr);

    platform::bridge::setActivityAvailable(false);
    bridge->Init();
    EXPECT_TRUE(Logged("QuilloraAds Init Error! currentActivity = null"));
    EXPECT_FALSE(bridge->PluginSet());
    // The failed attempt above left no trace that blocks a new one: with the activity back, the
    // same bridge starts. Only after that success does a further Init end in the "has inited"
    // line.
    platform::bridge::setActivityAvailable(true);
    bridge->Init();
    ASSERT_TRUE(bridge->PluginSet());
    EXPECT_EQ(NativeCalls("callStatic com.quillora.ads.QuilloraAdsManager.SetRunOnUiThread(false)"), 1);
    bridge->Init();
    EXPECT_TRUE(Logged("Quillora ads has inited!"));
}

TEST_F(QuilloraADSTest, RegisteringKeepsTheFirstRecordAndSkipsBlankIds) {
    bridge->SetAppId(AdPlatform::admob, "first", "key1");
    bridge->SetAppId(AdPlatform::admob, "second", "key2");
    // The list already holds the platform at this point, while GetSDK two lines on still gives
    // null: a record is handed out by GetSDK only once it has an ad unit.
    EXPECT_EQ(bridge->SdkList().size(), 1u);
    bridge->SetAdvertisementId(AdPlatform::admob, AdType::Video, "  ");
    EXPECT_EQ(bridge->GetSDK(AdPlatform::admob), nullptr) << "a blank id registers nothing";
    bridge->SetAdvertisementId(AdPlatform::admob, AdType::Video, kAdmobVideo);
    // Written by hand as a marker. If registering the same id again replaced the unit, the marker
    // would be lost.
    bridge->FindUnit(AdPlatform::admob, AdType::Video, kAdmobVideo)->netWork = "kept";
    bridge->SetAdvertisementId(AdPlatform::admob, AdType::Video, kAdmobVideo);
    EXPECT_EQ(bridge->FindUnit(AdPlatform::admob, AdType::Video, kAdmobVideo)->netWork, "kept");
    ASSERT_NE(bridge->GetSDK(AdPlatform::admob), nullptr);
    EXPECT_EQ(bridge->GetSDK(AdPlatform::admob)->appid, "first");
}

TEST_F(QuilloraADSTest, NoPlatformWorksBeforeOneHasStarted) {
    SetUpBoth();
    bridge->Init();
    // Forces the unit to Loaded without any message, so that the missing platform start is the
    // only thing left to stop the lookup.
    bridge->FindUnit(AdPlatform::admob, AdType::Video, kAdmobVideo)->state = AdState::Loaded;
    EXPECT_EQ(bridge->GetWorkingPlatform(AdType::Video, kAdmobVideo), AdPlatform::none);
    Message("InitCallback", "admob|10000");
    EXPECT_EQ(bridge->GetWorkingPlatform(AdType::Video, kAdmobVideo), AdPlatform::admob);
    // A 10001 after an earlier success withdraws it: the platform no longer counts as started.
    Message("InitCallback", "admob|10001");
    EXPECT_FALSE(bridge->HasInited(AdPlatform::admob));
}

TEST_F(QuilloraADSTest, AStartedPlatformLoadsItsUnitsOnceUntilTheyAnswer) {
    Started();
    const std::string loadVideo = "callStatic com.quillora.ads.QuilloraAdsManager.LoadVideo(\"admob\", \"admob-video\")";
    EXPECT_EQ(NativeCalls("callStatic com.quillora.ads.QuilloraAdsManager.LoadInterstitial(\"admob\", \"admob-insert\")"), 1);
    EXPECT_EQ(NativeCalls(loadVideo), 1);
    // The Requesting state is what suppresses a second request. It lasts until an answer arrives,
    // and Loaded then suppresses requests in the same way.
    EXPECT_EQ(StateOf(AdPlatform::admob, AdType::Video, kAdmobVideo), AdState::Requesting);
    bridge->LoadAd(AdPlatform::admob, AdType::Video, kAdmobVideo);
    EXPECT_EQ(NativeCalls(loadVideo), 1) << "a requesting unit is not asked again";
    Message("AdCallback", "admob|2|10002|admob-video|NetM");
    bridge->LoadAd(AdPlatform::admob, AdType::Video, kAdmobVideo);
    EXPECT_EQ(NativeCalls(loadVideo), 1) << "nor a loaded one";
}

// Five load errors in a row come back after 4, 16, 64, 256 and 1024 s; the sixth waits for nothing.
TEST_F(QuilloraADSTest, LoadErrorsRetryOnAGrowingDelayFiveTimes) {
    Started();
    const std::string error = "admob|2|10006|admob-video|NetM";
    // Each delay is four times the one before, from 4 to the first power up to 4 to the fifth,
    // 1024 s. The count grows with the error messages themselves, so it keeps rising although the
    // retries are cleared before they run.
    for (float delay : {4.0f, 16.0f, 64.0f, 256.0f, 1024.0f}) {
        Message("AdCallback", error);
        ASSERT_EQ(QuilloraADS::TimeActions().size(), 1u);
        // execTime is an absolute game time, hence the subtraction. The tolerance leaves room for
        // the frame that Message runs after the retry was scheduled.
        EXPECT_NEAR(QuilloraADS::TimeActions().back().execTime - platform::Time::time(), delay, 0.05f);
        QuilloraADS::ClearTimeActions();
    }
    Message("AdCallback", error);
    EXPECT_TRUE(QuilloraADS::TimeActions().empty()) << "the sixth error schedules nothing";
    EXPECT_EQ(StateOf(AdPlatform::admob, AdType::Video, kAdmobVideo), AdState::Error);
    // The sixth error schedules no retry but is still reported.
    EXPECT_EQ(GaCount("QuilloraNewAds:admob:Error_Video"), 6);

    // A scheduled retry loads the unit once its time has come.
    Message("AdCallback", "admob|2|10002|admob-video|NetM");
    // The loaded message just before ended the row of errors, so this one counts as the first
    // again and waits 4 s. Had the count gone on, nothing would be scheduled and the last check
    // would fail.
    Message("AdCallback", error);
    const int before = NativeCalls("callStatic com.quillora.ads.QuilloraAdsManager.LoadVideo(\"admob\", \"admob-video\")");
    // 15 frames of 0.25 s make 3.75 s, just short of the 4 s delay; the two further frames below
    // bring it to 4.25 s, past it.
    host.step(15, 0.25f);
    EXPECT_EQ(NativeCalls("callStatic com.quillora.ads.QuilloraAdsManager.LoadVideo(\"admob\", \"admob-video\")"), before);
    host.step(2, 0.25f);
    EXPECT_EQ(NativeCalls("callStatic com.quillora.ads.QuilloraAdsManager.LoadVideo(\"admob\", \"admob-video\")"), before + 1);
}

TEST_F(QuilloraADSTest, ALoadedMessageMarksTheUnitOnce) {
    Started();
    Message("AdCallback", "admob|2|10002|admob-video|NetM");
    Message("AdCallback", "admob|2|10002|admob-video|NetM");
    EXPECT_EQ(StateOf(AdPlatform::admob, AdType::Video, kAdmobVideo), AdState::Loaded);
    // The repeated message finds the unit already loaded and reports nothing more, so one load is
    // counted once.
    EXPECT_EQ(GaCount("AdsNetwork:admob:NetM:Loaded_Video"), 1);
    EXPECT_EQ(bridge->FindUnit(AdPlatform::admob, AdType::Video, kAdmobVideo)->netWork, "NetM");
}

// A message is checked whole first: one that does not read changes nothing and writes one line.
TEST_F(QuilloraADSTest, AMessageThatDoesNotReadChangesNothing) {
    Started();
    // A readable message has five fields split by "|": platform, ad type number, code, unit id and
    // network. The cases break the field count, the platform, the type (out of range, then not a
    // number) and the unit id in turn.
    const struct {
        const char* text;
        const char* line;
    } cases[] = {
        {"admob|2|10002|admob-video", "admob|2|10002|admob-video   the message has 4 fields, not 5"},
        {"nowhere|2|10002|admob-video|N", "no platform is named nowhere"},
        {"admob|9|10002|admob-video|N", "no ad type is numbered 9"},
        {"admob|two|10002|admob-video|N", "no ad type is numbered two"},
        {"admob|2|10002|never-registered|N", "the ads parameter is error! sdk:admob adtype:Video unitid:never-registered"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        platform::Log::clear();
        // Taken anew for each case, so the later check shows that this message alone added no
        // event.
        const size_t events = QuilloraPlugin::GA()->Events().size();
        Message("AdCallback", c.text);
        EXPECT_TRUE(Logged(c.line));
        EXPECT_EQ(StateOf(AdPlatform::admob, AdType::Video, kAdmobVideo), AdState::Requesting);
        EXPECT_EQ(QuilloraPlugin::GA()->Events().size(), events);
    }
}

// A close rewards when the video has played for 15 s, the limit itself included, or when code
// 10007 came before the close. With neither, the player's completion is not run.
TEST_F(QuilloraADSTest, AClosedRewardedVideoRewardsAfterFifteenSecondsOrAfterItsReward) {
    Started();
    const struct {
        const char* what;
        float played;
        bool rewardMessage;
        int completions;
    } cases[] = {
        {"15 s, no reward message", 15.0f, false, 1},
        {"10 s, no reward message", 10.0f, false, 0},
        {"10 s after the reward message", 10.0f, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Message("AdCallback", "admob|2|10002|admob-video|NetM");
        int completions = 0;
        bridge->ShowVideoAd(kAdmobVideo, [&] { ++completions; });
        Message("AdCallback", "admob|2|10004|admob-video|NetM");
        // Moves the timer's clocks between the opening message, 10004, and the close without
        // running any frames.
        Timer::AdvanceClocks(c.played);
        if (c.rewardMessage) Message("AdCallback", "admob|2|10007|admob-video|NetM");
        Message("AdCallback", "admob|2|10005|admob-video|NetM");
        EXPECT_EQ(completions, c.completions);
        // A rewarded close uses up the callback. An unrewarded one leaves it on the unit, where
        // the next round's show replaces it with its own.
        EXPECT_EQ(bridge->FindUnit(AdPlatform::admob, AdType::Video, kAdmobVideo)->callback == nullptr, c.completions == 1);
        EXPECT_EQ(StateOf(AdPlatform::admob, AdType::Video, kAdmobVideo), AdState::Requesting) << "loaded again";
        // The unit is already being requested again, so this close belongs to no running show. In
        // the 10 s case the callback is still set, and it must not run here either.
        Message("AdCallback", "admob|2|10005|admob-video|NetM");
        EXPECT_EQ(completions, c.completions) << "a second close runs nothing";
    }
}

// Unlike a rewarded video, an interstitial has no minimum time: it is closed here without any
// clock advance and its completion still runs.
TEST_F(QuilloraADSTest, AClosedInterstitialAlwaysCompletesAndLoadsAgain) {
    Started();
    Message("AdCallback", "admob|0|10002|admob-insert|NetM");
    int completions = 0;
    bridge->ShowInterstitialAd(kAdmobInsert, [&] { ++completions; });
    Message("AdCallback", "admob|0|10005|admob-insert|NetM");
    EXPECT_EQ(completions, 1);
    // One load came from the platform's start and the other from the close.
    EXPECT_EQ(NativeCalls("callStatic com.quillora.ads.QuilloraAdsManager.LoadInterstitial(\"admob\", \"admob-insert\")"), 2);
    EXPECT_EQ(GaCount("QuilloraNewAds:admob:Cancel_Insert"), 1);
}

TEST_F(QuilloraADSTest, AClickIsCountedAndItsFirstTimeStored) {
    Started();
    Message("AdCallback", "admob|2|10003|admob-video|NetM");
    Message("AdCallback", "admob|2|10003|admob-video|NetM");
    EXPECT_EQ(DB::GetInt("Track_ClickAD", 0), 1);
    EXPECT_EQ(DB::GetInt("FireBaseAdClick", 0), 3);
    // Only the presence of a stored time is checked, as the default of 0 would fail; its exact
    // value is left open.
    EXPECT_GT(DB::GetLong("FirstClickTime", 0), 0);
    EXPECT_EQ(GaCount("AdsNetwork:admob:NetM:Clicked_Video"), 2);
    ASSERT_FALSE(AttributionService::TrackedEvents().empty());
    EXPECT_EQ(AttributionService::TrackedEvents().back().name, "af_ad_click");
}

TEST_F(QuilloraADSTest, TheNativeStandInAnswersByObjectAndMethodName) {
    SetUpBoth();
    // The answer has to be in place before the platform starts, because the start is what triggers
    // LoadVideo; that is why this test does not begin from Started. {1} and {2} are filled with
    // the call's platform and unit id, giving "admob|2|10002|admob-video|StandIn".
    platform::bridge::answerNativeAds("LoadVideo", {{"QuilloraADS", "AdCallback", "{1}|2|10002|{2}|StandIn"}});
    bridge->Init();
    Message("InitCallback", "admob|10000");
    host.step();
    EXPECT_EQ(StateOf(AdPlatform::admob, AdType::Video, kAdmobVideo), AdState::Loaded);
    EXPECT_EQ(GaCount("AdsNetwork:admob:StandIn:Loaded_Video"), 1);
}

TEST_F(QuilloraADSTest, ConsentIsPassedOnWhenStoredAndAskedForOtherwise) {
    Started();
    int asked = 0;
    bridge->OnInitGdpr.add([&](AdPlatform) { ++asked; });
    // 9999 is the platform's question about consent. Without a stored AdsGdpr the bridge raises
    // OnInitGdpr and makes no native call; with 1 stored it calls AcceptGdpr and leaves the
    // listeners alone, so asked stays at 1.
    Message("InitCallback", "admob|9999");
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(NativeCalls("callStatic com.quillora.ads.QuilloraAdsManager.AcceptGdpr()"), 0);
    DB::SetInt("AdsGdpr", 1);
    Message("InitCallback", "admob|9999");
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(NativeCalls("callStatic com.quillora.ads.QuilloraAdsManager.AcceptGdpr()"), 1);
}

// Covers the revenue callback, whose message format depends on the platform set last with
// SetAdParameters: "&"-separated fields for applovin, an amount followed by "-" for admob. Each
// test therefore sets the platform before its first message.
class QuilloraRevenueTest : public QuilloraADSTest {
protected:
    static std::string Applovin(const std::string& revenue) {
        // The payload is the third "|" part. Counting its "&" fields from 0, the revenue is field
        // 4, the ad unit field 7 and the placement field 9; the tests below check the last two by
        // value.
        return "x|y|0&1&2&3&" + revenue + "&US&NetA&unit-7&REWARDED&AddHeart&creative";
    }
};

TEST_F(QuilloraRevenueTest, ApplovinRevenueSumsToTheHighValueReport) {
    QuilloraPlugin::SetAdParameters(AdPlatform::applovin, "", "");
    // 0.06 stays under the default limit of 0.1, so nothing is reported yet; the second message
    // brings the sum to 0.12 and triggers both reports with that sum.
    bridge->AdRevenueCallback(Applovin("0.06"));
    EXPECT_TRUE(FirebaseNamed("purchase").empty());
    bridge->AdRevenueCallback(Applovin("0.06"));
    ASSERT_EQ(FirebaseNamed("purchase").size(), 1u);
    ASSERT_EQ(FirebaseNamed("HighValueUser").size(), 1u);
    EXPECT_NEAR(std::stod(Parameter(*FirebaseNamed("HighValueUser").front(), "value").value_or("0")), 0.12, 1e-6);
    // The running sum starts over after a report, while the total keeps the whole 0.12.
    EXPECT_FLOAT_EQ(DB::GetFloat("ApplovinRevenue"), 0.0f);
    EXPECT_NEAR(DB::GetFloat("ApplovinRevenueTotal"), 0.12f, 1e-6);
    // Unlike the summed report, these go out for each message, so two messages give two events and
    // two attribution records.
    ASSERT_EQ(FirebaseNamed("qlad_revenue").size(), 2u);
    EXPECT_EQ(Parameter(*FirebaseNamed("qlad_revenue").front(), "Placement"), "AddHeart");
    ASSERT_EQ(RevenueAttributionService::AdRevenues().size(), 2u);
    EXPECT_EQ(RevenueAttributionService::AdRevenues().back().placement, "AddHeart");
    EXPECT_EQ(RevenueAttributionService::AdRevenues().back().adUnit, "unit-7");
}

TEST_F(QuilloraRevenueTest, ARevenueLimitThatIsNoNumberKeepsTheDefault) {
    QuilloraPlugin::SetAdParameters(AdPlatform::applovin, "", "");
    // Reading this text as 0 would make the very first 0.06 reach the limit; keeping 0.1 is what
    // holds the purchase event back.
    flags->strings["ApplovinRevenueLimit"] = "lots";
    bridge->AdRevenueCallback(Applovin("0.06"));
    EXPECT_TRUE(FirebaseNamed("purchase").empty()) << "the limit is still 0.1, not 0";
    EXPECT_TRUE(Logged("the flag ApplovinRevenueLimit \"lots\" is no number"));
    flags->strings["ApplovinRevenueLimit"] = "0.05";
    bridge->AdRevenueCallback(Applovin("0.06"));
    EXPECT_EQ(FirebaseNamed("purchase").size(), 1u) << "a number is taken";
}

// A revenue message that does not read changes nothing at all.
TEST_F(QuilloraRevenueTest, ARevenueThatDoesNotReadChangesNothing) {
    QuilloraPlugin::SetAdParameters(AdPlatform::applovin, "", "");
    // The three texts fail at different depths: a revenue that is no number, too few "&" fields,
    // and no third "|" part at all.
    for (const std::string& text : {Applovin("free"), std::string("x|y|0&1&2&3&0.5&US"), std::string("x|y")}) {
        SCOPED_TRACE(text);
        bridge->AdRevenueCallback(text);
    }
    EXPECT_TRUE(FirebaseNamed("qlad_revenue").empty());
    EXPECT_TRUE(FirebaseNamed("ad_impression").empty());
    // HasKey is stricter than reading the value: a total of 0 written by a rejected message would
    // fail here too.
    EXPECT_FALSE(DB::HasKey("ApplovinRevenueTotal"));
    EXPECT_TRUE(RevenueAttributionService::AdRevenues().empty());
    QuilloraPlugin::SetAdParameters(AdPlatform::admob, "", "");
    bridge->AdRevenueCallback("x|y|lots-1");
    EXPECT_FALSE(DB::HasKey("TotalAdRevenue_Value"));
}

TEST_F(QuilloraRevenueTest, AdmobRevenueStepsGoOutOnceAndTheirDesignEventsOnceADay) {
    QuilloraPlugin::SetAdParameters(AdPlatform::admob, "", "");
    // Amounts are whole millionths of a dollar: 200000 is 0.2, the second message makes 0.34, and
    // the third makes 5200000, or 5.2 dollars.
    bridge->AdRevenueCallback("x|y|200000-a");
    bridge->AdRevenueCallback("x|y|140000-a");
    EXPECT_EQ(GaCount("ADSRevenue:Tiny:2"), 1) << "0.34 rounds to 0.3";
    bridge->AdRevenueCallback("x|y|4860000-a");
    EXPECT_EQ(GaCount("ADSRevenue:Normal:05"), 1) << "5.2 dollars";
    ASSERT_FALSE(QuilloraPlugin::Firebase()->Events().empty());
    EXPECT_EQ(FirebaseNamed("purchase").size(), 1u) << "5.2 dollars since the last report";
    // The default of -1 tells a sum that was written back as 0 after the report from a key that
    // was never stored.
    EXPECT_EQ(DB::GetLong("adRevenue_Value", -1), 0);
    EXPECT_EQ(DB::GetLong("TotalAdRevenue_Value", 0), 5200000);
    // The total becomes 5.3 dollars, still within the step of 5 already reported today, so the
    // design event is not repeated and the stored list keeps its single entry.
    bridge->AdRevenueCallback("x|y|100000-a");
    EXPECT_EQ(GaCount("ADSRevenue:Normal:05"), 1) << "once a day";
    EXPECT_EQ(DB::GetStringArray("FirebaseRevenueTracks"), std::vector<std::string>{"ADSRevenue5"});
}

}  // namespace
}  // namespace tovanest
