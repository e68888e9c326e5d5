#include "ads_analytics/FireBaseDimension.h"

#include "ads_analytics/AnalyticsStream.h"
#include "ads_analytics/FirebaseInstallations.h"
#include "ads_analytics/FirebaseMessaging.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/app/App.h"
#include "framework/data/DB.h"
#include "framework/services/CloudFlag.h"
#include "framework/services/FireBaseFlag.h"
#include "framework/services/LocalRemoteConfigKit.h"
#include "platform/device/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/testing/TempDir.h"
#include "platform/testing/TestHost.h"
#include "platform/text/DateTime.h"

namespace tovanest {
namespace {

using platform::Log;
using platform::LogLevel;

// A family whose dependency check answers when the test says so (7 until then).
class ScriptedCheckKit : public LocalRemoteConfigKit {
public:
    explicit ScriptedCheckKit(int* status) : m_status(status) {}
    int DependencyStatus() const override { return *m_status; }

private:
    int* m_status;
};

class FireBaseDimensionTest : public ::testing::Test {
protected:
    void SetUp() override {
        App::developMode = true;  // the facade's traces reach the platform log
        CloudFlag::SetInstance(std::make_unique<FireBaseFlag>());
    }
    void TearDown() override {
        CloudFlag::SetInstance(nullptr);
        RemoteConfigKit::Install(nullptr);
        FireBaseDimension::playerStage = nullptr;
        FireBaseDimension::MaxWaiting = FireBaseDimension::kMaxWaiting;
        App::developMode = false;
        App::ABUser = 0;
        App::PlayMinutes = 0;
        App::LT = 0;
        App::OpenAppCount = 0;
        App::isVersionNewUser = false;
        App::Campaign.clear();
        App::MediaSource.clear();
        FirebaseMessaging::Reset();
        FirebaseInstallations::Reset();
        AnalyticsStream::Close();
    }
    // Game time passes in frames of 0.125 s, each frame running the facade's update.
    void RunFor(FireBaseDimension& facade, int frames) {
        for (int i = 0; i < frames; ++i) {
            host.step(1, 0.125f);
            facade.Update();
        }
    }
    platform::TestHost host;
    platform::TempDir dir;
};

// Init checks the family, sets the user properties, then fetches the remote flags once; the
// completion runs after the flags were stored.
TEST_F(FireBaseDimensionTest, InitStartsTheFamilyAndRunsItsCompletionOnceTheFlagsAreStored) {
    RemoteConfigKit::Install(std::make_unique<LocalRemoteConfigKit>(dir.write("flags.json", R"({"GameWinSpeed": 12})")));
    App::Campaign = "spring";
    App::MediaSource = "video_net";
    App::ABUser = 1;
    App::isVersionNewUser = true;
    App::PlayMinutes = 6 * 24 * 60;
    App::LT = 7;
    DB::SetFloat("TotalPurchase", 12.5f);
    platform::Prefs::setInt("HighValueUserScore", 4);

    FireBaseDimension facade;
    EXPECT_EQ(facade.state, RemoteConfigKit::kStatusUnreported);
    facade.SetUserProperty("BundleVersion", "3");
    EXPECT_TRUE(facade.UserProperties().empty()) << "nothing is set before the family is ready";
    int completions = 0;
    facade.Init([&] { ++completions; });
    EXPECT_EQ(facade.state, 0);
    EXPECT_EQ(completions, 0) << "the flags are not stored yet";
    CloudFlag::Instance().Update();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(DB::GetInt("FirebaseFlagGameWinSpeed", 0), 12);

    const std::map<std::string, std::string, std::less<>> expected = {
        {"Campaign", "spring"}, {"MediaSource", "video_net"}, {"ABUser", "1"},      {"PlayDays", "Day5-10"},
        {"PurchaseLevel", "3"}, {"Install", "New"},            {"UserSpeed", "0"}, {"UserScore", "4"},
        {"UserLT", "7"},        {"BundleVersion", "0"},
    };
    EXPECT_EQ(facade.UserProperties(), expected);

    // One start per run, and its user id is this install's own, never the device's.
    dir.write("flags.json", R"({"GameWinSpeed": 30})");
    facade.Init([&] { ++completions; });
    CloudFlag::Instance().Update();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(DB::GetInt("FirebaseFlagGameWinSpeed", 0), 12);
    EXPECT_EQ(facade.UserId().size(), 36u);
    FireBaseDimension later;
    later.Init();
    EXPECT_EQ(later.UserId(), facade.UserId()) << "made once per install";
}

// The check answers later (7 until then); a failed one leaves the family off for the run.
TEST_F(FireBaseDimensionTest, TheDependencyCheckDecidesWhetherAnythingLeaves) {
    struct Case {
        const char* name;
        int answer;
        int state;
        bool sends;
    };
    const Case cases[] = {
        {"ready", 0, 0, true},
        {"failed", 2, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log::clear();
        int status = RemoteConfigKit::kStatusUnreported;
        RemoteConfigKit::Install(std::make_unique<ScriptedCheckKit>(&status));
        FireBaseDimension facade;
        int completions = 0;
        facade.Init([&] { ++completions; });
        facade.LogEvent("Show:UIShop");
        RunFor(facade, 10);
        EXPECT_EQ(facade.state, RemoteConfigKit::kStatusUnreported) << "not answered yet";
        status = c.answer;
        RunFor(facade, 80);
        CloudFlag::Instance().Update();
        EXPECT_EQ(facade.state, c.state);
        EXPECT_EQ(facade.SentCount(), c.sends ? 1u : 0u);
        EXPECT_EQ(completions, c.sends ? 1 : 0);
        EXPECT_EQ(Log::contains(LogLevel::Error, "Could not resolve all Firebase dependencies: "), !c.sends);
        facade.SetUserProperty("BundleVersion", "4");
        EXPECT_EQ(facade.UserProperties().count("BundleVersion") == 1 && facade.UserProperties().at("BundleVersion") == "4",
                  c.sends);
        RemoteConfigKit::Install(nullptr);
    }
}

// Names lose their colons; the level events may carry 9 parameters, the others 8.
TEST_F(FireBaseDimensionTest, EventsAreRenamedAndTheirParametersLimited) {
    struct Case {
        const char* name;
        size_t parameters;
        bool queued;
    };
    const Case cases[] = {
        {"Play:Time:30", 0, true},  {"shop_open", 8, true},    {"shop_open", 9, false},
        {"level_end", 9, true},     {"level_start", 9, true},  {"level_up", 10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " with " + std::to_string(c.parameters));
        Log::clear();
        FireBaseDimension facade;
        FireBaseDimension::Parameters parameters;
        for (size_t i = 0; i < c.parameters; ++i) parameters.emplace_back("p" + std::to_string(i), "v");
        facade.LogEvent(c.name, parameters);
        ASSERT_EQ(facade.Events().size(), c.queued ? 1u : 0u);
        EXPECT_EQ(Log::contains(LogLevel::Error, "firebase too many parameters!"), !c.queued);
    }
    FireBaseDimension facade;
    facade.LogEvent("Play:Time:30");
    EXPECT_EQ(facade.Events()[0].name, "Play_Time_30");
}

// The first event of a run waits about 5 s, then one leaves every 0.2 s; each carries "LT" and,
// except the level events, "Lv" from the moment it was queued.
TEST_F(FireBaseDimensionTest, EventsLeaveAfterTheFirstDelayOneEveryFifthOfASecondWithLtAndLv) {
    RemoteConfigKit::Install(std::make_unique<LocalRemoteConfigKit>());
    App::ABUser = 1;
    platform::Prefs::setString("RegDay", std::to_string((platform::DateTime::now() - platform::TimeSpan::fromMinutes(75)).ticks()));
    App::LT = 3;
    static int stage = 12;
    FireBaseDimension::playerStage = [] { return stage; };
    FireBaseDimension facade;
    facade.Init();
    facade.LogEvent("Show:UIShop");
    facade.LogEvent("level_end", {{"level", "12"}});
    stage = 13;
    facade.LogEvent("Bundle:Need:Upgrade", {{"from", "3"}});
    RunFor(facade, 41);
    EXPECT_EQ(facade.SentCount(), 0u) << "the first event waits about 5 s";
    std::vector<size_t> sent;
    for (int i = 0; i < 5; ++i) {
        RunFor(facade, 1);
        sent.push_back(facade.SentCount());
    }
    // From 5.25 s, more than 0.2 s after each send: every second frame.
    EXPECT_EQ(sent, (std::vector<size_t>{1, 1, 2, 2, 3}));
    ASSERT_EQ(facade.SentCount(), 3u);
    const auto& events = facade.Events();
    EXPECT_EQ(events[0].parameters, (FireBaseDimension::Parameters{{"LT", "3"}, {"Lv", "12"}}));
    EXPECT_EQ(events[1].parameters, (FireBaseDimension::Parameters{{"level", "12"}, {"LT", "3"}}));
    EXPECT_EQ(events[2].parameters, (FireBaseDimension::Parameters{{"from", "3"}, {"LT", "3"}, {"Lv", "13"}}));
    EXPECT_EQ(events[0].abGroup, 1);
    EXPECT_EQ(events[0].minutesSinceRegistration, 75);
}

// Funnel steps: remembered on the device, numbered by this run's calls, names without ":".
TEST_F(FireBaseDimensionTest, FunnelStepsAreRememberedAndNumberedByTheRun) {
    App::OpenAppCount = 1;
    {
        FireBaseDimension first;
        first.LogOnceStepEvent("GameStart");
        first.LogOnceStepEvent("Start:State");
        ASSERT_EQ(first.Events().size(), 2u);
        EXPECT_EQ(first.Events()[1].name, "OnceStep");
        EXPECT_EQ(first.Events()[1].parameters,
                  (FireBaseDimension::Parameters{{"OpenApp", "1"}, {"Step", "2"}, {"StepName", "Start_State"}}));
        EXPECT_EQ(first.Events()[1].open, 1);
        EXPECT_TRUE(Log::contains(LogLevel::Info, "OnceEvent:OpenApp1:Step:2:Name:Start_State"));
    }
    App::OpenAppCount = 2;
    FireBaseDimension second;
    second.LogOnceStepEvent("GameStart");
    second.LogOnceStepEvent("Start:State");
    second.LogOnceStepEvent("Stage2Start");
    ASSERT_EQ(second.Events().size(), 1u);
    EXPECT_EQ(second.Events()[0].parameters,
              (FireBaseDimension::Parameters{{"OpenApp", "2"}, {"Step", "3"}, {"StepName", "Stage2Start"}}));
    EXPECT_EQ(DB::GetStringArray(FireBaseDimension::kOnceKey),
              (std::vector<std::string>{"GameStart", "Start:State", "Stage2Start"}));
}

TEST_F(FireBaseDimensionTest, WaitingEventsAreBoundedDroppingTheOldest) {
    FireBaseDimension::MaxWaiting = 2;
    FireBaseDimension facade;
    for (int i = 0; i < 4; ++i) facade.LogEvent("e" + std::to_string(i));
    ASSERT_EQ(facade.Events().size(), 2u);
    EXPECT_EQ(facade.Events()[0].name, "e2");
    EXPECT_EQ(facade.DroppedCount(), 2u);
    EXPECT_TRUE(Log::contains(LogLevel::Error, "waiting events dropped"));
}

// An event's play minutes are counted from the stored registration time to the moment it is
// queued; without a readable registration time they are 0.
TEST_F(FireBaseDimensionTest, PlayMinutesAreCountedAtQueuingFromTheRegistrationTime) {
    const auto ago = [](int minutes) {
        return std::to_string((platform::DateTime::now() - platform::TimeSpan::fromMinutes(minutes)).ticks());
    };
    struct Case {
        const char* what;
        std::optional<std::string> regDay;
        int first;
        int twoMinutesLater;
    };
    const Case cases[] = {
        {"75 minutes ago", ago(75), 75, 77},
        {"none stored", std::nullopt, 0, 0},
        {"not a tick count", std::string("yesterday"), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::Prefs::deleteKey("RegDay");
        if (c.regDay) platform::Prefs::setString("RegDay", *c.regDay);
        App::PlayMinutes = 5000;  // the start's count plays no part
        FireBaseDimension facade;
        facade.LogEvent("Show:UIShop");
        host.advance(120);
        facade.LogEvent("Show:UIShop");
        ASSERT_EQ(facade.Events().size(), 2u);
        EXPECT_EQ(facade.Events()[0].minutesSinceRegistration, c.first);
        EXPECT_EQ(facade.Events()[1].minutesSinceRegistration, c.twoMinutesLater);
    }
}

// Once the family is ready it sets up push messaging, once per run: the latest
// token is kept, never logged; a messaging service that cannot start is logged and not tried
// again.
TEST_F(FireBaseDimensionTest, MessagingIsSetUpOnceWhenTheFamilyIsReady) {
    RemoteConfigKit::Install(std::make_unique<LocalRemoteConfigKit>());
    struct Case {
        const char* what;
        bool fails;
    };
    for (const Case c : {Case{"it starts", false}, Case{"it cannot start", true}}) {
        SCOPED_TRACE(c.what);
        FirebaseMessaging::Reset();
        FirebaseMessaging::FailStart = c.fails;
        Log::clear();
        FireBaseDimension facade;
        RunFor(facade, 2);
        EXPECT_FALSE(facade.MessagingSetUp()) << "not before the family is ready";
        facade.Init();
        RunFor(facade, 3);
        EXPECT_TRUE(facade.MessagingSetUp());
        EXPECT_EQ(FirebaseMessaging::TokenRegistrationOnInit(), !c.fails);
        EXPECT_EQ(FirebaseMessaging::HandlerCount(), c.fails ? 0u : 2u) << "subscribed once";
        EXPECT_EQ(Log::contains(LogLevel::Error, "FirebaseMessaging Error:"), c.fails);
        FirebaseMessaging::DeliverToken("tok-one");
        FirebaseMessaging::DeliverToken("tok-two");
        EXPECT_EQ(facade.MessageToken, c.fails ? "" : "tok-two");
        EXPECT_FALSE(Log::contains(LogLevel::Info, "tok-two"));
    }
    // A token that arrives after the facade is gone reaches nobody.
    FirebaseMessaging::DeliverToken("late");
}

// The installation token is asked for with a forced refresh and kept only from a request that
// completed without fault or cancellation.
TEST_F(FireBaseDimensionTest, TheInstallationTokenIsKeptOnlyFromACompletedRequest) {
    struct Case {
        const char* what;
        FirebaseInstallations::Result answer;
        std::string kept;
    };
    const Case cases[] = {
        {"completed", {false, false, "inst-42"}, "inst-42"},
        {"faulted", {true, false, "inst-42"}, "inst-old"},
        {"cancelled", {false, true, "inst-42"}, "inst-old"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FirebaseInstallations::Reset();
        FireBaseDimension facade;
        facade.InstanceToken = "inst-old";
        facade.PrintInstanceID();
        EXPECT_EQ(FirebaseInstallations::ForcedRequests(), 1);
        EXPECT_EQ(facade.InstanceToken, "inst-old") << "the answer comes later";
        ASSERT_TRUE(FirebaseInstallations::Answer(c.answer));
        EXPECT_EQ(facade.InstanceToken, c.kept);
    }
    {
        FireBaseDimension gone;
        gone.PrintInstanceID();
    }
    EXPECT_TRUE(FirebaseInstallations::Answer({false, false, "for nobody"})) << "an answer after the facade went is dropped";
}

// A developer run's stream gets what the family was sent, when it was sent: each user property
// and each event with the parameters added at submission.
TEST_F(FireBaseDimensionTest, TheStreamGetsTheUserPropertiesAndTheSentEvents) {
    RemoteConfigKit::Install(std::make_unique<LocalRemoteConfigKit>());
    AnalyticsStream::Open(host.dataDir() + "/stream.txt");
    App::LT = 2;
    FireBaseDimension facade;
    facade.LogEvent("level_start", {{"level", "3"}});
    facade.Init();
    const std::string before = AnalyticsStream::Text();
    EXPECT_NE(before.find("Firebase\tuser_property\tInstall\t{\"value\":\"Upgrade\"}\n"), std::string::npos) << before;
    EXPECT_EQ(before.find("level_start"), std::string::npos) << "queued, not sent yet";
    RunFor(facade, 45);
    EXPECT_NE(AnalyticsStream::Text().find("Firebase\tevent\tlevel_start\t{\"level\":\"3\",\"LT\":\"2\"}\n"),
              std::string::npos)
        << AnalyticsStream::Text();
    AnalyticsStream::Close();
}

}  // namespace
}  // namespace tovanest
