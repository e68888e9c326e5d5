/*
 * Starts the application on a simulated host and checks what it stores, which hooks it calls and
 * how it moves between screen states. StartApp brings up the entry component with its application
 * object, and the tests then read App's static fields, the stored prefs and the hook log.
 * host.restart() stands for a new process over the same prefs, so a second StartApp works from
 * what the first one stored. Prefs, device settings, clock and scripted web answers that a start
 * should see must be set before StartApp. Frames and simulated time are moved on explicitly, with
 * step and advance.
 */
#include "framework/app/App.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "framework/app/AppLoader.h"
#include "framework/services/CrashReport.h"
#include "framework/services/LocalCrashReportKit.h"
#include "framework/app/State.h"
#include "platform/device/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/routine/Routine.h"
#include "platform/text/DateTime.h"
#include "platform/text/TimeSpan.h"
#include "platform/time/Clocks.h"
#include "platform/web/ScriptedTransport.h"
#include "platform/web/Web.h"
#include "tests/framework/AppTestSupport.h"

namespace tovanest {
namespace {

using platform::Prefs;
using testing::AppOf;
using testing::HookLog;
using testing::StartApp;

// Matches a whole entry, not a prefix, and proves that it was logged at some point, not how often
// or in which order. Tests that care about order compare the complete log instead.
bool Logged(const std::vector<std::string>& log, const std::string& entry) {
    return std::find(log.begin(), log.end(), entry) != log.end();
}

// ---- launch facts ----

TEST(AppLaunchFacts, FirstStartThenUpgradeThenNormal) {
    platform::TestHost host;
    StartApp(host, 10500);
    EXPECT_EQ(App::installState, App::InstallState::Install);
    EXPECT_EQ(Prefs::getInt("GameInstalled"), 1);
    EXPECT_EQ(Prefs::getInt("VersionNewUser"), 1);
    EXPECT_EQ(Prefs::getInt("InstallVersion"), 10500);
    EXPECT_EQ(Prefs::getInt("ClientVersion"), 10500);
    EXPECT_EQ(Prefs::getInt("LastVersion"), 10500);
    EXPECT_EQ(Prefs::getInt("OpenAppCount"), 1);
    EXPECT_EQ(App::OpenAppCount, 1);
    EXPECT_TRUE(App::isVersionNewUser);
    // The group is drawn, so either value is right. The key check shows that a draw was really
    // stored, whatever getInt answers for a missing key, and the value is kept to compare after
    // the upgrade.
    ASSERT_TRUE(Prefs::hasKey("UserAB"));
    const int ab = Prefs::getInt("UserAB");
    EXPECT_TRUE(ab == 0 || ab == 1);
    EXPECT_EQ(App::ABUser, ab);
    EXPECT_EQ(Prefs::getInt("SoundOpen"), 1);
    EXPECT_EQ(Prefs::getInt("MusicOpen"), 1);
    EXPECT_EQ(Prefs::getInt("App_UserType"), static_cast<int>(App::UserType::Normal));
    EXPECT_TRUE(Prefs::hasKey("RegDay"));
    EXPECT_TRUE(Logged(HookLog(), "OnInit"));

    host.restart();
    // The upgrade moves the stored ClientVersion, 10500, into LastVersion and stores 10501 in its
    // place. InstallVersion stays at the build of the first start.
    StartApp(host, 10501);
    EXPECT_EQ(App::installState, App::InstallState::Upgrade);
    EXPECT_EQ(Prefs::getInt("LastVersion"), 10500);
    EXPECT_EQ(Prefs::getInt("ClientVersion"), 10501);
    EXPECT_EQ(Prefs::getInt("InstallVersion"), 10500);
    EXPECT_EQ(Prefs::getInt("VersionNewUser"), 0);
    EXPECT_FALSE(App::isVersionNewUser);
    EXPECT_EQ(App::LastVersionNum, 10500);
    EXPECT_EQ(Prefs::getInt("OpenAppCount"), 2);
    EXPECT_EQ(Prefs::getInt("UserAB"), ab) << "the A/B group is drawn once";

    host.restart();
    StartApp(host, 10501);
    EXPECT_EQ(App::installState, App::InstallState::Normal);
    // LastVersion moves only when the build changes: a repeated start of 10501 leaves it at 10500
    // and does not raise it to the current build.
    EXPECT_EQ(Prefs::getInt("LastVersion"), 10500);
    EXPECT_EQ(Prefs::getInt("OpenAppCount"), 3);
}

// The launch facts of a start are one group of writes: a refused one stores none of them.
TEST(AppLaunchFacts, ARefusedWriteOfTheStartStoresNoneOfItsFacts) {
    platform::TestHost host;
    Prefs::failNextWrites(3);  // the install facts' second write
    StartApp(host, 10500);
    // Lets writes succeed again, otherwise the second start below could be refused as well.
    Prefs::failNextWrites(0);
    // The keys come from different parts of the start (group draw, install facts, switches,
    // counters), so finding none of them shows that they share one group of writes.
    for (const char* key :
         {"UserAB", "GameInstalled", "VersionNewUser", "SoundOpen", "OpenAppCount", "TodayLoginCount"}) {
        EXPECT_FALSE(Prefs::hasKey(key)) << key;
    }
    host.restart();
    // Asked again after the restart, because the refused facts must be missing from the store that
    // the next process reads, not just from the current view of it.
    EXPECT_FALSE(Prefs::hasKey("GameInstalled"));
    StartApp(host, 10500);
    // The refused start leaves no trace: the next one is again a first install, with LastVersion
    // equal to its own build instead of 0, and counts as start 1, not 2.
    EXPECT_EQ(App::installState, App::InstallState::Install);
    EXPECT_EQ(Prefs::getInt("LastVersion"), 10500);
    EXPECT_EQ(Prefs::getInt("OpenAppCount"), 1);
}

TEST(AppLaunchFacts, StoredSwitchesAreReadAndWrittenBack) {
    platform::TestHost host;
    Prefs::setInt("SoundOpen", 0);
    Prefs::setInt("MusicOpen", 7);  // anything but 1 is off
    // The start normalises what it reads: the 7 is taken as off and written back as 0, so later
    // readers find just 0 or 1.
    StartApp(host);
    EXPECT_FALSE(App::OpenSFX());
    EXPECT_FALSE(App::OpenMusic());
    EXPECT_EQ(Prefs::getInt("MusicOpen"), 0);
    App::SetOpenMusic(true);
    EXPECT_EQ(Prefs::getInt("MusicOpen"), 1);
}

TEST(AppLaunchFacts, OldUpgradedPlayersGetTheRoomFixOnce) {
    platform::TestHost host;
    // These four facts imitate a player who installed with 10402 and never upgraded. The start
    // with 10500 is therefore an upgrade from 10402, and that is the case in which FixRoomAB is
    // set.
    Prefs::setInt("GameInstalled", 1);
    Prefs::setInt("ClientVersion", 10402);
    Prefs::setInt("LastVersion", 10402);
    Prefs::setInt("VersionNewUser", 1);
    StartApp(host, 10500);
    EXPECT_EQ(Prefs::getInt("FixRoomAB", 0), 1);
}

TEST(AppLaunchFacts, PlayMinutesCountFromTheStoredRegistrationTicks) {
    platform::TestHost host;
    const platform::DateTime now = platform::DateTime::now();
    const auto registered = now - platform::TimeSpan::fromHours(25);
    // RegDay holds the registration moment as ticks in decimal text. 25 hours before now gives 25
    // * 60 = 1500 play minutes, and as 1500 lies past the first 1440 minutes, the lifetime day is
    // 2.
    Prefs::setString("RegDay", std::to_string(registered.ticks()));
    StartApp(host);
    EXPECT_EQ(App::PlayMinutes, 1500);
    EXPECT_EQ(App::LT, 2);
}

TEST(AppLaunchFacts, UnreadableRegistrationTextIsKeptAndCountsFromNow) {
    platform::TestHost host;
    Prefs::setString("RegDay", "not ticks");
    // The flag is static and could still hold a value from an earlier test in the same process, so
    // it is set here explicitly.
    App::developMode = false;
    StartApp(host);
    // Text that does not parse counts as registered now, hence 0 minutes. The stored text is not
    // overwritten with a fresh date.
    EXPECT_EQ(App::PlayMinutes, 0);
    EXPECT_EQ(Prefs::getString("RegDay"), "not ticks");
}

// A stored develop-mode switch is honoured only in developer builds.
TEST(AppLaunchFacts, DevelopModeFromStoreOnlyInDeveloperBuilds) {
    struct Case {
        bool developPackage;
        bool developmentBuild;
        int stored;
        bool expected;
    };
    const Case cases[] = {
        {false, false, 1, false},  // release build: the stored switch is ignored
        {false, true, 1, true},
        {false, true, 0, false},
        {true, false, 0, true},    // developer package: always on
    };
    for (const Case& c : cases) {
        platform::TestHost host;
        Prefs::setInt("DevelopMode", c.stored);
        host.runtime().device().isDevelopmentBuild = c.developmentBuild;
        // The entry component is built by hand here because DevelopPackage has to be set before
        // the first frame runs the start.
        auto& object = host.runtime().scene().createObject("App");
        auto& loader = object.addComponent<testing::RecordingLoader>();
        loader.DevelopPackage = c.developPackage;
        host.step();
        EXPECT_EQ(App::DevelopMode(), c.expected) << c.developPackage << c.developmentBuild << c.stored;
    }
    {
        platform::TestHost host;
        StartApp(host);
        App::SetDevelopMode(true);
        EXPECT_FALSE(App::DevelopMode()) << "a release build cannot be switched into develop mode";
        // The refused switch must not reach the store either, or a later developer build over the
        // same data would find it there.
        EXPECT_FALSE(Prefs::hasKey("DevelopMode"));
    }
}

TEST(AppLaunchFacts, BundleServerTypeFromStoreOnlyInDevelopMode) {
    platform::TestHost host;
    Prefs::setInt("BundleServerType", static_cast<int>(RemoteServerType::Test));
    StartApp(host);
    // The stored Test value is ignored but not erased: the second half of this test does not store
    // it again and still reads it.
    EXPECT_EQ(App::BundleServerType(), RemoteServerType::Release);

    host.restart();
    // Both conditions are needed, as in the second row of the develop mode table above: a
    // development build and a stored DevelopMode of 1.
    host.runtime().device().isDevelopmentBuild = true;
    Prefs::setInt("DevelopMode", 1);
    StartApp(host);
    EXPECT_EQ(App::BundleServerType(), RemoteServerType::Test);
}

TEST(AppLoader, MissingApplicationObjectFailsStartUp) {
    platform::TestHost host;
    auto& object = host.runtime().scene().createObject("App");
    auto& loader = object.addComponent<testing::RecordingLoader>();
    // Makes the loader's creation step yield no application object. The start then has to log an
    // error and leave app() null instead of running on without it.
    loader.createNone = true;
    host.step();
    EXPECT_EQ(loader.app(), nullptr);
    EXPECT_TRUE(platform::Log::contains(platform::LogLevel::Error, "Please create app!"));
}

TEST(AppLoader, PauseResumeAndQuitReachTheHooks) {
    platform::TestHost host;
    StartApp(host);
    // This extra frame gives the initial notification time to arrive, so that the check below sees
    // it swallowed and not merely pending.
    host.step();
    EXPECT_FALSE(Logged(HookLog(), "OnResume 0")) << "the first notification after start is swallowed";
    host.sendToBackground();
    host.bringToForeground();
    // The hooks are checked after a further frame. Their number is 1, so the swallowed
    // notification did not use up a count that would shift it.
    host.step();
    EXPECT_TRUE(Logged(HookLog(), "OnPause 1"));
    EXPECT_TRUE(Logged(HookLog(), "OnResume 1"));
    host.runtime().requestQuit(0);
    host.step();
    EXPECT_TRUE(Logged(HookLog(), "OnQuit"));
}

TEST(AppSkinAccess, NoEntryComponentGivesNoneWithAnError) {
    auto kit = std::make_unique<LocalCrashReportKit>();
    // Keeps a plain pointer for reading the records, since ownership moves into CrashReport on the
    // next line. It must not be used once Install(nullptr) at the end has replaced the kit.
    LocalCrashReportKit* records = kit.get();
    CrashReport::Install(std::move(kit));
    // Clears the static link to the entry component directly, without any host, to get the state
    // in which Skin() is asked for before the start has set it.
    App::m_loader.reset();
    App::developMode = false;
    EXPECT_EQ(App::Skin(), nullptr);
    ASSERT_FALSE(records->Records().empty());
    EXPECT_EQ(records->Records().back().text, "<QuilloraApp><App>---m_loader is null! Please check code init order!");
    CrashReport::Install(nullptr);
}

// ---- lifetime day ----

TEST(AppLifetimeDay, DaysSinceRegistration) {
    struct Case {
        int minutes;
        int lt;
    };
    // The day bounds are uneven. Day 1 ends before minute 1440, so 1439 gives 1 and 1440 gives 2,
    // yet minute 2880 still belongs to day 2 and only 2881 gives 3. The same inclusive upper end
    // makes 720 * 1440 day 720, the highest day in these cases.
    const Case cases[] = {
        {0, 1},
        {23 * 60 + 59, 1},
        {24 * 60, 2},
        {48 * 60, 2},
        {48 * 60 + 1, 3},
        {720 * 1440, 720},
        {721 * 1440, 1},  // past the table: back to 1
        {-5, 1},          // a clock set back before registration
    };
    for (const Case& c : cases) EXPECT_EQ(App::GetLT(c.minutes), c.lt) << c.minutes;
}

// ---- login days and the once-a-day gate ----

TEST(AppLoginDays, PerDayGateOpensOncePerLoginDay) {
    platform::TestHost host;
    auto& loader = StartApp(host);
    App& app = *loader.app();
    // Counts and announces the login day, which has to happen before StartPerDayLogic opens for
    // any name.
    app.RefreshAppLanuchInfo();
    EXPECT_TRUE(Logged(HookLog(), "OnTodayLogin"));
    EXPECT_TRUE(app.StartPerDayLogic("x"));
    EXPECT_FALSE(app.StartPerDayLogic("x"));
    EXPECT_TRUE(app.StartPerDayLogic("y"));
    // The names used today are stored joined by line breaks. The refused second "x" adds nothing,
    // so the text holds each name once.
    EXPECT_EQ(Prefs::getString("EveryDayFlag"), "x\ny");

    // Exactly 24 hours on, which always falls on the next calendar date whatever the time of day.
    // The clock is set before StartApp, because the start itself already works out its login day.
    const int64_t nextDay = platform::DateTime::now().ticks() + platform::TimeSpan::TicksPerDay;
    host.restart();
    host.runtime().clocks().setUtc(nextDay);
    auto& next = StartApp(host);
    EXPECT_FALSE(next.app()->StartPerDayLogic("x")) << "closed until the login day is counted";
    next.app()->RefreshAppLanuchInfo();
    EXPECT_TRUE(Logged(HookLog(), "OnContinuousLogin continued"));
    EXPECT_TRUE(Logged(HookLog(), "OnLoginDayChange 1"));
    // Two consecutive days give 2 for the continuous and total counts, while TodayLoginCount
    // begins again at 1 for the new day.
    EXPECT_EQ(Prefs::getInt("ContinuousLoginCount"), 2);
    EXPECT_EQ(Prefs::getInt("TotalLoginCount"), 2);
    EXPECT_EQ(Prefs::getInt("TodayLoginCount"), 1);
    EXPECT_TRUE(next.app()->StartPerDayLogic("x"));
}

// The start stores its login day with its other counters; the start screen's call announces it,
// and any further call counts one more login of the day.
TEST(AppLoginDays, TheStartStoresItsLoginDayAndTheStartScreenAnnouncesIt) {
    platform::TestHost host;
    auto& loader = StartApp(host);
    EXPECT_EQ(Prefs::getInt("OpenAppCount"), 1);
    EXPECT_EQ(Prefs::getInt("TodayLoginCount"), 1);
    EXPECT_EQ(Prefs::getInt("TotalLoginCount"), 1);
    EXPECT_FALSE(Logged(HookLog(), "OnTodayLogin"));
    // The first call after a start fires the hook for the login that the start already stored, so
    // the count stays 1. Only the second call adds a login.
    loader.app()->RefreshAppLanuchInfo();
    EXPECT_TRUE(Logged(HookLog(), "OnTodayLogin"));
    EXPECT_EQ(App::TodayLoginCount, 1);
    EXPECT_EQ(Prefs::getInt("TodayLoginCount"), 1) << "the start's login is counted once";
    loader.app()->RefreshAppLanuchInfo();
    EXPECT_EQ(App::TodayLoginCount, 2);
    EXPECT_EQ(Prefs::getInt("TodayLoginCount"), 2);

    host.restart();
    StartApp(host);
    EXPECT_EQ(Prefs::getInt("OpenAppCount"), 2);
    // Two logins were stored before the restart and this start adds its own, giving 3 logins over
    // 2 starts.
    EXPECT_EQ(Prefs::getInt("TodayLoginCount"), 3);
}

TEST(AppLoginDays, GapsAcrossTheYearAndInterruptions) {
    struct Case {
        const char* first;
        const char* second;
        const char* hook;
        int gap;
    };
    // The first pair crosses a year end, where subtracting days of the year would give 1 - 365 =
    // -364 instead of 1. The second skips two dates, so its gap is 3 and the run of days is
    // broken.
    const Case cases[] = {
        {"2023-12-31", "2024-01-01", "OnContinuousLogin continued", 1},
        {"2024-03-01", "2024-03-04", "OnContinuousLogin interrupted", 3},
    };
    for (const Case& c : cases) {
        platform::TestHost host;
        host.runtime().clocks().setUtc(platform::DateTime::parse(c.first).ticks());
        StartApp(host).app()->RefreshAppLanuchInfo();
        host.restart();
        host.runtime().clocks().setUtc(platform::DateTime::parse(c.second).ticks());
        StartApp(host).app()->RefreshAppLanuchInfo();
        EXPECT_TRUE(Logged(HookLog(), c.hook)) << c.second;
        EXPECT_TRUE(Logged(HookLog(), "OnLoginDayChange " + std::to_string(c.gap))) << c.second;
    }
}

// ---- user types and the high-value score ----

TEST(AppUserTypes, NormalAndOtherTypesExcludeEachOther) {
    platform::TestHost host;
    StartApp(host);
    App::SetUserType(App::UserType::Purchased);
    EXPECT_TRUE(App::IsUserType(App::UserType::Purchased));
    EXPECT_FALSE(App::IsUserType(App::UserType::Normal));
    App::SetUserType(App::UserType::HighValue);
    // The types are bits that add up, here 4 + 64 = 68. Setting Normal replaces them all with 1,
    // and setting any of these other types has removed the Normal bit.
    EXPECT_EQ(Prefs::getInt("App_UserType"), 4 | 64);
    App::SetUserType(App::UserType::Normal);
    EXPECT_EQ(Prefs::getInt("App_UserType"), 1);
    App::ClearUserType(App::UserType::Normal);
    // Clearing the last type leaves 0. There is no fallback to Normal.
    EXPECT_EQ(Prefs::getInt("App_UserType"), 0);
}

TEST(AppUserTypes, HighValueScoreCountsEachReasonOnce) {
    platform::TestHost host;
    StartApp(host);
    App::AddHighValueUserScore("Purchase");
    App::AddHighValueUserScore("Purchase");
    App::AddHighValueUserScore("BattlePass");
    // Two distinct reasons together make 10. The repeated "Purchase" adds nothing, because a
    // marker is stored for each reason used.
    EXPECT_EQ(Prefs::getInt("HighValueUserScore"), 10);
    App::AddHighValueUserScore("Other");
    EXPECT_EQ(Prefs::getInt("HighValueUserScore"), 10);
    // An unknown reason scores nothing and logs an error, but its marker is stored all the same.
    EXPECT_EQ(Prefs::getInt("AddedHighValueScoreOther"), 1);
    EXPECT_TRUE(platform::Log::contains(platform::LogLevel::Error,
                                        "Reason for adding high value user score can not be empty!!!"));
}

// ---- connectivity ----

class AppPing : public ::testing::Test {
protected:
    // Every test gets its own host. The ping goes out with the start, so its answer must be
    // scripted before StartApp.
    platform::TestHost host;
    platform::ScriptedTransport& web() { return platform::Web::scripted(); }
};

TEST_F(AppPing, FirstAnswerDecidesTheNetworkFromReachability) {
    // The last argument is the delay of the answer in frames: 3 here, which the four steps below
    // cover.
    web().on("GET", "https://ping.test/1", platform::ScriptedAnswer::respond(200, "ok", {}, 3));
    StartApp(host);
    EXPECT_EQ(App::m_pingState, App::NetState::Dectect);
    EXPECT_EQ(App::m_netState, App::NetState::None);
    host.step(4);
    EXPECT_EQ(App::m_netState, App::NetState::Wifi);
    EXPECT_TRUE(Logged(HookLog(), "OnConnectNet Wifi first"));
    EXPECT_TRUE(Logged(HookLog(), "OnPing Wifi t1"));
    // An answered batch resets its start time to 0 and records when the answer came.
    // m_lastPingTime staying 0 is how the next test recognises that no ping was answered.
    EXPECT_EQ(App::m_startPingTime, 0.0f);
    EXPECT_NE(App::m_lastPingTime, 0.0f);
}

// A request that got no answer, or an HTTP error, is not an answered ping.
TEST_F(AppPing, FailuresLeaveTheNetworkUndecidedAndTheBatchRetriesAfter30Seconds) {
    web().on("GET", "https://ping.test/1", platform::ScriptedAnswer::connectionError("no route"));
    StartApp(host);
    host.step(5);
    EXPECT_EQ(App::m_netState, App::NetState::None);
    EXPECT_FALSE(Logged(HookLog(), "OnConnectNet Wifi first"));
    EXPECT_EQ(App::m_lastPingTime, 0.0f);

    web().on("GET", "https://ping.test/1", platform::ScriptedAnswer::respond(500, "busy"));
    // Empties the request log, so that the counts below cover only what is sent from here on.
    web().clearLog();
    // The first batch began at the start. After 29 s it is still inside its 30 s and nothing new
    // is sent; 2 s more pass the limit and produce exactly one request.
    host.advance(29);
    EXPECT_TRUE(web().requests().empty()) << "the batch still runs";
    host.advance(2);
    ASSERT_EQ(web().requests().size(), 1u);
    // Gives the HTTP 500 time to arrive, so the undecided network below is the result of an error
    // answer and not of a pending request.
    host.step(3);
    EXPECT_EQ(App::m_netState, App::NetState::None);

    web().on("GET", "https://ping.test/1", platform::ScriptedAnswer::respond(200, "ok"));
    host.advance(31);
    EXPECT_EQ(App::m_netState, App::NetState::Wifi);
    // After an answer the next batch waits 300 s.
    web().clearLog();
    // The good answer came during the 31 s just advanced, so 290 s more still fall short of 300,
    // and the following 15 s carry the clock past it.
    host.advance(290);
    EXPECT_TRUE(web().requests().empty());
    host.advance(15);
    EXPECT_EQ(web().requests().size(), 1u);
}

TEST_F(AppPing, AnAnswerWithoutReachabilityMeansNoNetwork) {
    host.runtime().device().internetReachability = platform::NetworkReachability::NotReachable;
    web().on("GET", "https://ping.test/1", platform::ScriptedAnswer::respond(200, "ok"));
    StartApp(host);
    host.step(4);
    EXPECT_EQ(App::m_netState, App::NetState::None);
    // m_netState is also None while a ping is pending. The ping state having left Dectect shows
    // that the answer was handled and that reachability decided the result.
    EXPECT_EQ(App::m_pingState, App::NetState::None);
}

TEST_F(AppPing, QualityFollowsTheFirstAnswerTime) {
    web().on("GET", "https://ping.test/1", platform::ScriptedAnswer::respond(200, "ok", {}, 240));  // 4 s
    auto& loader = StartApp(host);
    EXPECT_EQ(loader.app()->GetNetQuality(), App::NetQuality::None);
    // At 60 frames a second, 240 frames are the 4 s of the scripted delay. Two more frames let the
    // answer be handled, and a 4 s answer rates as Normal.
    host.step(242);
    EXPECT_EQ(loader.app()->GetNetQuality(), App::NetQuality::Normal);
}

// ---- screen states ----

std::vector<std::string>& StateLog() {
    // One log for all state classes, so entries of different states keep their common order. It
    // outlives each test, which is why the fixture clears it.
    static std::vector<std::string> log;
    return log;
}

// A state that loads at once (it subscribes nothing) and records its hooks.
template <char Tag>
class TaggedState : public State {
public:
    int stage = 0;
    explicit TaggedState(int stageNumber = 0) : stage(stageNumber) {}
    void OnPreLoad(State* from) override { Record(std::string("OnPreLoad from ") + (from ? from->ClassName() : "none")); }
    void OnLoadStateParameters(State& fresh) override {
        // Runs on the kept object when its class is entered again or reloaded; the fresh object
        // only carries the new parameters. A fresh object of another class would make the cast
        // throw std::bad_cast.
        stage = dynamic_cast<TaggedState&>(fresh).stage;
        Record("OnLoadStateParameters " + std::to_string(stage));
    }

protected:
    void OnFirstLoadStart() override {
        Record("OnFirstLoadStart");
        // With nothing subscribed there is nothing to wait for, so the load is found complete in
        // the step of the same frame.
        LoadSubscribeBundles();
    }
    void OnSecondLoadStart() override {
        Record("OnSecondLoadStart");
        LoadSubscribeBundles();
    }
    void OnLoadComplete() override {
        Record("OnLoadComplete");
        UnLoadAfterChangeState();
    }
    void OnReloadComplete() override { Record("OnReloadComplete"); }
    void OnUnLoad() override { Record("OnUnLoad"); }
    void OnUpdate() override { Record("OnUpdate"); }
    void OnLoadingUpdate() override { Record("OnLoadingUpdate"); }

private:
    void Record(const std::string& what) { StateLog().push_back(std::string(1, Tag) + "." + what); }
};
// A class of its own, because the application tells states apart by class: it looks them up by
// type and names them by ClassName(), which the tests expect to be "StateA".
class StateA : public TaggedState<'A'> {
public:
    using TaggedState::TaggedState;
};
class StateB : public TaggedState<'B'> {
public:
    using TaggedState::TaggedState;
};

class AppStates : public ::testing::Test {
protected:
    void SetUp() override {
        StateLog().clear();
        // A borrowed pointer, reached through the loader. It is valid only while the host's
        // application is alive, so a test must not restart the host and go on using it.
        app = StartApp(host).app();
    }
    void ChangeAndSettle(std::unique_ptr<State> state) {
        app->ChangeState(std::move(state));
        // Frame 1 loads the target, frame 2 makes it current and gives it its first regular step,
        // and frame 3 is a normal one.
        host.step(3);
    }
    bool Has(const std::string& entry) const { return Logged(StateLog(), entry); }
    platform::TestHost host;
    App* app = nullptr;
};

TEST_F(AppStates, TargetBecomesCurrentTheFrameAfterItsCompletionWasDetected) {
    app->ChangeState(std::make_unique<StateA>());
    EXPECT_EQ(app->Flow(), App::AppFlow::StageChanging);
    EXPECT_EQ(app->CurentState(), nullptr);
    host.step();  // loads, and the target's step detects completion
    EXPECT_EQ(app->CurentState(), nullptr);
    EXPECT_TRUE(Has("A.OnFirstLoadStart"));
    EXPECT_TRUE(app->TargetState()->IsLoadComplete());
    EXPECT_FALSE(Has("A.OnLoadComplete"));
    host.step();  // switches, then the new current state runs its first regular step
    ASSERT_NE(app->CurentState(), nullptr);
    EXPECT_EQ(app->CurentState()->ClassName(), "StateA");
    EXPECT_EQ(app->Flow(), App::AppFlow::StateNormal);
    EXPECT_TRUE(Has("A.OnLoadComplete"));
}

TEST_F(AppStates, RefusalsLogTheirTextsAndChangeNothing) {
    App::developMode = true;  // refusals go to the platform log in develop mode
    app->ChangeState(std::make_unique<StateA>());
    app->ChangeState(std::make_unique<StateB>());
    EXPECT_TRUE(platform::Log::contains(platform::LogLevel::Error,
                                        "Can't change toStateB! because <color = green>StateA</color> is changing!"));
    host.step(3);
    EXPECT_EQ(app->CurentState()->ClassName(), "StateA");
    // StateA had no predecessor, and the refused StateB never became part of the sequence.
    EXPECT_EQ(app->PreState(), nullptr);

    // Whether two states are the same is decided by class, not by parameters: a StateA with stage
    // 5 is still refused while StateA is current.
    app->ChangeState(std::make_unique<StateA>(5));
    EXPECT_TRUE(platform::Log::contains(
        platform::LogLevel::Error,
        "Can't change StateA twice! if you want to reload state please call <color = green>App.Instance.ReloadState</color>"));
    EXPECT_EQ(app->TargetState(), nullptr);

    app->ReloadState(std::make_unique<StateB>());
    EXPECT_TRUE(platform::Log::contains(
        platform::LogLevel::Error,
        "Can't reload StateB because StateB not the current state! if you want to change state please call "
        "<color = green>App.Instance.ChangeState</color>"));
    EXPECT_EQ(app->Flow(), App::AppFlow::StateNormal);

    // This reload is accepted and is already under way when ChangeState is called, with no frame
    // in between. A reload works on the current state, so TargetState() stays null throughout.
    app->ReloadState(std::make_unique<StateA>(7));
    app->ChangeState(std::make_unique<StateB>());
    EXPECT_TRUE(platform::Log::contains(platform::LogLevel::Error,
                                        "Can't change toStateB! because <color = green>StateA</color> is reloading!"));
    EXPECT_EQ(app->TargetState(), nullptr);
}

TEST_F(AppStates, ReloadRunsReloadCompleteThenLoadCompleteAFrameLater) {
    ChangeAndSettle(std::make_unique<StateA>());
    StateLog().clear();
    app->ReloadState(std::make_unique<StateA>(7));
    // The parameters are handed over inside the ReloadState call itself. Loading starts with the
    // next frame, then the two completion hooks follow in separate frames.
    EXPECT_TRUE(Has("A.OnLoadStateParameters 7"));
    EXPECT_EQ(app->Flow(), App::AppFlow::StateReload);
    host.step();
    EXPECT_EQ(app->Flow(), App::AppFlow::StateReloading);
    EXPECT_TRUE(Has("A.OnSecondLoadStart"));
    host.step();
    EXPECT_TRUE(Has("A.OnReloadComplete"));
    EXPECT_FALSE(Has("A.OnLoadComplete"));
    host.step();
    EXPECT_TRUE(Has("A.OnLoadComplete"));
    host.step();
    EXPECT_EQ(app->Flow(), App::AppFlow::StateNormal);
}

TEST_F(AppStates, ARevisitedClassReusesItsStateObject) {
    ChangeAndSettle(std::make_unique<StateA>(1));
    // The pointer stays valid after StateB takes over because the application keeps replaced state
    // objects. That is also why the second visit runs OnSecondLoadStart and not OnFirstLoadStart.
    State* first = app->CurentState();
    ChangeAndSettle(std::make_unique<StateB>());
    EXPECT_EQ(app->PreState(), first);
    EXPECT_TRUE(Has("B.OnPreLoad from StateA"));
    StateLog().clear();
    ChangeAndSettle(std::make_unique<StateA>(9));
    EXPECT_EQ(app->CurentState(), first);
    EXPECT_EQ(app->GetState<StateA>(), first);
    EXPECT_EQ(static_cast<StateA*>(first)->stage, 9);
    EXPECT_TRUE(Has("A.OnLoadStateParameters 9"));
    EXPECT_TRUE(Has("A.OnSecondLoadStart"));
    EXPECT_FALSE(Has("A.OnFirstLoadStart"));
}

TEST_F(AppStates, UnloadUnusedStateUnloadsTheReplacedStateOnlyWhileItWaits) {
    ChangeAndSettle(std::make_unique<StateA>());
    app->UnloadUnusedState();
    EXPECT_FALSE(Has("A.OnUnLoad")) << "no change is running";
    app->ChangeState(std::make_unique<StateB>());
    // Exactly one frame: StateB has loaded but the switch comes in the next one. A second step
    // here would make StateB current and miss the moment being tested.
    host.step();  // B loads; A still current and waiting to be unloaded
    app->UnloadUnusedState();
    EXPECT_TRUE(Has("A.OnUnLoad"));
    EXPECT_EQ(app->CurentState()->ClassName(), "StateA") << "it stays current until the switch";
}

// The order of one frame of the application, pinned.
TEST_F(AppStates, FrameOrder) {
    ChangeAndSettle(std::make_unique<StateA>());
    StateLog().clear();
    auto* recording = static_cast<testing::RecordingApp*>(app);
    recording->onUpdate = [] { StateLog().push_back("app.OnUpdate"); };
    App::ExecNextFrame([] {
        // An action queued while the queue is being worked off still runs in the same frame,
        // straight after the one that queued it.
        StateLog().push_back("next-frame action");
        App::ExecNextFrame([] { StateLog().push_back("queued meanwhile"); });
    });
    app->ChangeState(std::make_unique<StateB>());
    // The routine does not start within this call; its first step comes last in the frame. The
    // lambda must not capture anything, since the temporary closure is gone by the time the body
    // runs.
    App::StartCoroutineWork([]() -> platform::Routine {
        StateLog().push_back("routine first step");
        co_return;
    }());
    host.step();
    // The loading target is updated before the current state, and both after the application's own
    // update. No B.OnLoadComplete appears, because the switch waits for the next frame. Comparing
    // the whole log also catches any extra entry.
    const std::vector<std::string> expected = {
        "next-frame action", "queued meanwhile", "B.OnPreLoad from StateA", "B.OnFirstLoadStart",
        "app.OnUpdate",      "B.OnLoadingUpdate", "A.OnUpdate",             "routine first step",
    };
    EXPECT_EQ(StateLog(), expected);
}

}  // namespace
}  // namespace tovanest
