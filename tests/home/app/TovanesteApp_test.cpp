// The game's application object, started through its entry component on fresh stored preferences
// with the packed game content: the start-up in its order up to the start screen, the per-frame
// work in its order, pause and resume, the connectivity reports, the login-day resets, the open
// counter of the build, the quit reports and the deferred actions.

#include "home/app/TovanesteApp.h"

#include <cctype>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "cloud/CloudLoginManager.h"
#include "cloud/CloudLoginManagerCalls.h"
#include "cloud/SocialLoginManagerCalls.h"
#include "cloud/SocialNetworkKitCalls.h"
#include "content/BundleVersion.h"
#include "cloud/CloudStore.h"
#include "cloud/SocialLoginManager.h"
#include "events/SettingSailManager.h"
#include "framework/app/AppSkin.h"
#include "ads_analytics/FireBaseDimension.h"
#include "ads_analytics/VedidEdadedovService.h"
#include "home/app/TovanestLoader.h"
#include "framework/util/CountDownManager.h"
#include "framework/data/DB.h"
#include "framework/services/FireBaseFlag.h"
#include "framework/services/GameDebug.h"
#include "framework/services/IpDetector.h"
#include "framework/data/LocalizationManager.h"
#include "framework/util/MessageCenter.h"
#include "framework/util/MessageName.h"
#include "framework/util/Timer.h"
#include "home/MapState.h"
#include "home/UIMainLoading.h"
#include "platform/device/Application.h"
#include "platform/device/SystemInfo.h"
#include "platform/prefs/Prefs.h"
#include "platform/text/DateTime.h"
#include "player/GameUserItemManager.h"
#include "shop/BeginnerMoneyGiftManager.h"
#include "shop/PurchaseManager.h"
#include "shop/BeginnerMoneyGiftManagerCalls.h"
#include "shop/EndlessRewardsManager.h"
#include "shop/EndlessRewardsManagerCalls.h"
#include "shop/VolatileGiftManager.h"
#include "tests/framework/ShellWorld.h"

namespace tovanest {
namespace {

using testing::ShellWorld;

// A window that writes to a log each frame it is updated.
std::vector<std::string>* g_frameLog = nullptr;
class UITickingWindow : public UIWindow {
protected:
    // The pointer is null except while FrameOrder records its frame. The check lets a window that
    // is still shown at other times be updated without writing anywhere.
    void OnUpdate() override {
        if (g_frameLog) g_frameLog->push_back("window updated");
    }
};

// Adds nothing of its own. It only gives the TEST_F cases below their suite name, while the host,
// the web rules and helpers such as Start() and ReachStartScreen() are inherited from ShellWorld.
class Shell : public ShellWorld {};

// ---- start-up ----

// Each step of the start-up, told as it ends, with what it has done by then.
TEST_F(Shell, StartsItsServicesInOrderUpToTheStartScreen) {
    // The ping answers are set up before Start(), so a connection check made during the start
    // already finds a reply waiting.
    AnswerPings();
    const AppSkin skin = AppSkin::ForEdition("solvane", host.dataDir());
    // Maps a step's name to a reader of what that step should have left behind. The reader runs
    // inside the trace callback, so it sees the state at the moment the step ends, not at the end
    // of the test. The name must match the traced one exactly; a step without an entry, such as
    // "tweens", is logged by its bare name.
    std::map<std::string, std::function<std::string()>> facts = {
        {"frame rate", [] { return std::to_string(platform::Application::targetFrameRate()) + " fps"; }},
        {"log switch", [] { return std::string(GameDebug::CloseLog ? "log closed" : "log open"); }},
        {"install data listener", [] { return std::to_string(QuilloraPlugin::InstallDataHandlerCount()) + " listener"; }},
        {"outside services",
         [] {
             // The word "extras" is appended only when the extras option is set, and the facades
             // count as made only when both analytics queues exist, so one string pins the whole
             // step.
             const auto& crash = CrashReport::Options();
             return "crash " + crash.appId + " " + crash.userId + (crash.extras ? " extras" : "") + ", social " +
                    std::to_string(SocialNetworkKitCalls::Activations) + ", attribution " +
                    AttributionService::CurrentSettings().devKey + ", facades " +
                    (QuilloraPlugin::GA() && QuilloraPlugin::Firebase() ? "made" : "missing");
         }},
        {"remote flags",
         [] { return std::string(dynamic_cast<FireBaseFlag*>(&CloudFlag::Instance()) ? "FireBaseFlag" : "other"); }},
        {"edition names", [] { return App::Name + " " + App::packageName; }},
        {"language", [] { return LocalizationManager::LanguageName(LocalizationManager::CurLanguage()); }},
        {"ip lookup", [] { return std::string(IpDetector::Instance ? "lookup started" : "none"); }},
        {"content",
         [] {
             // All seven content events need a subscriber by the end of this step. A single one
             // left out turns the text into "missing events" and fails the comparison with the
             // expected list.
             const bool all = GameBundleManager::OnBundleComplete.HasSubscriber() &&
                              GameBundleManager::OnErrorHappen.HasSubscriber() &&
                              GameBundleManager::OnBeforeDownload.HasSubscriber() &&
                              GameBundleManager::OnGetUpgradeResult.HasSubscriber() &&
                              GameBundleManager::OnBundleProgressChange.HasSubscriber() &&
                              GameBundleManager::OnHotUpgradeComplete.HasSubscriber() &&
                              GameBundleManager::OnForceUpgradeComplete.HasSubscriber();
             return GameBundleManager::ServerUrl() + (all ? " with its events" : " missing events");
         }},
        {"start game",
         [] {
             // The target stays null until some state has been asked for, so it is tested before
             // its name is read. The count of tracked steps is 1 here because only "GameStart" has
             // been reported; "StartState" is added later and checked at the end of the test.
             const State* target = App::Instance->TargetState();
             return (target ? target->ClassName() : std::string("no target")) + ", loading " +
                    (UIMainLoading::instance && UIMainLoading::instance->IsShowing() ? "shown" : "hidden") + ", steps " +
                    std::to_string(QuilloraPlugin::TrackedSteps().size());
         }},
        {"ab property", [] { return "AB " + VedidEdadedovAnalytics::UserProperties["AB"]; }},
        {"settings", [] { return std::string(TovanesteApp::SettingData ? "AppData" : "none"); }},
        {"windows",
         [this] {
             // Compares the camera by identity with the fixture's own, which is why this reader
             // captures this. A missing window manager gives "no camera" for the first half of the
             // text.
             UIWindowManager* windows = UIWindowManager::Instance;
             return std::string(windows && windows->Camera() == uiCamera ? "UICamera" : "no camera") + " " +
                    UIWindowManager::DefaultClickSound;
         }},
        {"countdowns", [] { return std::string(CountDownManager::Instance ? "made" : "none"); }},
        {"cloud", [] { return std::string(CloudStore::Instance && CloudLoginManager::Instance ? "made" : "none"); }},
        {"play time",
         [] {
             // The comparison is exact to the tick, so it holds only while the test clock stands
             // still between the step's write and this read. The default 0 makes an unwritten key
             // read as "other".
             return std::string(DB::GetLong("LastCheckPlayTimeTime", 0) == platform::DateTime::now().ticks() ? "from now"
                                                                                                        : "other");
         }},
        {"ads and purchases",
         [] { return std::string(QuilloraPlugin::Ads() ? "ads" : "no ads") + ", " + std::to_string(PurchaseManagerCalls::LoadCount); }},
        {"ab tests",
         [] { return std::string(VedidEdadedovAnalytics::Instance ? "third" : "none"); }},
    };
    std::vector<std::string> trace;
    // Installed before Start() so that the very first step is caught. Each call appends one entry,
    // the step's name followed by its fact if there is one, which makes the trace both the order
    // of the steps and a record of their results.
    TovanesteApp::StepTrace = [&](std::string_view step) {
        std::string entry(step);
        if (auto fact = facts.find(entry); fact != facts.end()) entry += ": " + fact->second();
        trace.push_back(entry);
    };
    Start();
    ReachStartScreen();

    const std::string deviceId = platform::SystemInfo::deviceUniqueIdentifier();
    // The ids and names are built from the edition's skin rather than written out, so a change of
    // the edition's settings needs no change here. The order of the entries is part of what is
    // checked.
    const std::vector<std::string> startUp = {
        "frame rate: 60 fps",
        "log switch: log closed",
        "install data listener: 1 listener",
        "outside services: crash " + skin.BuglyAppId + " " + deviceId + " extras, social 1, attribution " +
            skin.AppsFlyerKey + ", facades made",
        "remote flags: FireBaseFlag",
        "edition names: " + skin.Pruduct_Name + " " + skin.Package_Name,
        "tweens",
        "language: English",
        "currency tracking",
        "ip lookup: lookup started",
        "content: " + GameBundleManager::ServerUrl() + " with its events",
        "start game: StartState, loading shown, steps 1",
        "ab property: AB " + std::to_string(App::ABUser),
    };
    // Kept apart from the first list because the number of frames between the two is not fixed: it
    // depends on when the game data arrives.
    const std::vector<std::string> secondStep = {
        "settings: AppData",
        "animation data",
        "windows: UICamera sound_button1",
        "countdowns: made",
        "cloud: made",
        "step sequencer",
        "play time: from now",
        "ads and purchases: ads, 1",
        "tutorial switch",
        "ab tests: third",
    };
    // Guards the iterator arithmetic below. The first list has 13 entries, so the trace needs at
    // least 14; with fewer, begin() plus the size could run past the end instead of failing
    // cleanly.
    ASSERT_GT(trace.size(), startUp.size());
    EXPECT_EQ(std::vector<std::string>(trace.begin(), trace.begin() + static_cast<long>(startUp.size())), startUp);

    // Until the game data arrives every frame runs the first analytics queue alone.
    auto second = std::find(trace.begin(), trace.end(), secondStep.front());
    // The search is for the whole entry, "settings: AppData", so it also fails when the step ran
    // but left no settings. It has to stop the test, because the ranges below start from this
    // iterator.
    ASSERT_NE(second, trace.end()) << "the game data's arrival runs the second step";
    const std::vector<std::string> framesBefore(trace.begin() + static_cast<long>(startUp.size()), second);
    EXPECT_FALSE(framesBefore.empty());
    // A count equal to the size of the whole range means that no other step got in between the two
    // parts of the start.
    EXPECT_EQ(Count(framesBefore, "first analytics queue"), static_cast<int>(framesBefore.size()));
    EXPECT_EQ(std::vector<std::string>(second, second + static_cast<long>(secondStep.size())), secondStep);
    // "home screen" is the last step of a full frame, as FrameOrder pins, so seeing it shows that
    // a frame went all the way through.
    EXPECT_GT(Count(trace, "home screen"), 0) << "the whole frame runs once the game data is there";

    EXPECT_EQ(QuilloraPlugin::TrackedSteps(), (std::vector<std::string>{"GameStart", "StartState"}));
    EXPECT_EQ(ErrorsReported(), 0);
}

// A forced content upgrade left pending by the start before runs first when there is a network
// (and the start screen follows even when it fails); without a network this start skips it.
TEST_F(Shell, APendingForcedUpgradeRunsFirstOnlyWithANetwork) {
    // upgrades says whether the stored upgrade is expected to run; it follows from the
    // reachability alone, since both cases store the same pending upgrade.
    struct Case {
        platform::NetworkReachability reachability;
        bool upgrades;
    };
    const Case cases[] = {{platform::NetworkReachability::ReachableViaLocalAreaNetwork, true},
                          {platform::NetworkReachability::NotReachable, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.upgrades ? "online" : "offline");
        // Each case plays a new launch. The services are reset after the restart, and everything
        // the case depends on, from the ping site to the stored upgrade, is put in place between
        // the reset and Start().
        host.restart();
        testing::ResetShellServices();
        App::PingSites = {{"t1", "https://ping.test/1"}};
        AnswerPings();
        // Has to be set before Start(), because the start itself decides from the reachability
        // whether the pending upgrade runs.
        host.runtime().device().internetReachability = c.reachability;
        BundleVersion forced;
        forced.values.push_back({"datas/stage", "0123456789abcdef0123456789abcdef", "https://cdn.test/force", {}});
        // Stored under the key the start looks for, as if an earlier run had left the upgrade
        // unfinished. Without this the online case would have nothing to run and would ask for the
        // start screen at once.
        forced.Store("ForceBundleVersions");
        TovanesteApp& app = Start();
        // Read straight after Start(), before more frames pass. Online the target is still null,
        // because the upgrade holds the start screen back; offline it is already set.
        EXPECT_EQ(app.TargetState() != nullptr, !c.upgrades) << "offline, the start screen is asked for at once";
        // The same report goes to both analytics queues, spelled with a colon in the first and
        // with an underscore in the second, so each queue is searched for its own spelling.
        EXPECT_EQ(Count(FirstEvents(), "Bundle:Upgrade_NoTips"), c.upgrades ? 1 : 0);
        EXPECT_EQ(Count(SecondEvents(), "Bundle_Upgrade_NoTips"), c.upgrades ? 1 : 0);
        EXPECT_TRUE(host.pumpUntil(OnStartScreen, 3600)) << "the start screen follows either way";
    }
}

// One frame of the application once the game data is there, pinned: the application's own frame
// (next-frame actions, state change, the game's work, states, routines) around the game's 20
// steps. Services that show their work log it just before the step that did it.
TEST_F(Shell, FrameOrder) {
    AnswerPings();
    TovanesteApp& app = Start();
    ReachStartScreen();
    host.step(600);  // the first loading screen has hidden
    // The analytics queues have sent the start's events, and a send interval has passed since.
    ASSERT_TRUE(host.pumpUntil([] { return QuilloraPlugin::GA()->SentCount() == QuilloraPlugin::GA()->Events().size() &&
                                           QuilloraPlugin::Firebase()->SentCount() == QuilloraPlugin::Firebase()->Events().size(); },
                               3600));
    host.step(120);

    std::vector<std::string> log;
    g_frameLog = &log;
    UITickingWindow& window = MakeWindow<UITickingWindow>();
    UIWindowManager::Instance->ShowWithoutAnim(&window);
    // The managers below are used through references, so each pointer is asserted first: a null
    // one must end the test rather than be dereferenced.
    ASSERT_NE(GameUserItemManager::Instance, nullptr);  // made by the start screen
    GameUserItemManager& items = *GameUserItemManager::Instance;
    HeartManager::LoadedHeart = true;
    ASSERT_NE(SocialLoginManager::Instance, nullptr);  // made with the cloud objects
    SocialLoginManager& social = *SocialLoginManager::Instance;
    ASSERT_NE(EndlessRewardsManager::Instance, nullptr);  // made by the start screen
    ASSERT_NE(BeginnerMoneyGiftManager::Instance, nullptr);
    EndlessRewardsManager& endless = *EndlessRewardsManager::Instance;
    BeginnerMoneyGiftManager& beginner = *BeginnerMoneyGiftManager::Instance;
    // Watches a counter that a service raises when it works. last holds the value seen at the end
    // of the previous step, so a difference means that the step just ended did the work.
    struct Probe {
        const char* label;
        std::function<int()> read;
        int last = 0;
    };
    std::vector<Probe> probes = {
        {"GA sent", [] { return static_cast<int>(QuilloraPlugin::GA()->SentCount()); }},
        {"items updated", [&] { return items.UpdateCount; }},
        {"hearts updated", [] { return HeartManager::UpdateCount; }},
        {"cloud login updated", [] { return CloudLoginManagerCalls::Of(CloudLoginManager::Instance).UpdateCount; }},
        {"social login updated", [&] { return SocialLoginManagerCalls::Of(&social).UpdateCount; }},
        {"endless rewards updated", [&] { return EndlessRewardsManagerCalls::Of(&endless).UpdateCount; }},
        {"beginner gift updated", [&] { return BeginnerMoneyGiftManagerCalls::Of(&beginner).UpdateCount; }},
        {"home screen updated", [] { return HudManager::UpdateCount; }},
    };
    // Takes the starting values. Without this last would stay 0, and everything the services had
    // counted since the start would be logged at the first step of the frame.
    for (Probe& p : probes) p.last = p.read();
    // Called as each step ends. Changed probes are logged before the step's own name, and in the
    // order of the list: "cloud login updated" comes before "social login updated" whichever of
    // them ran first within the step. A counter raised several times in one step is logged once.
    TovanesteApp::StepTrace = [&](std::string_view step) {
        for (Probe& p : probes) {
            const int now = p.read();
            if (now != p.last) log.push_back(p.label);
            p.last = now;
        }
        log.emplace_back(step);
    };
    // Both queues were drained above, so each is given one event to send. The first queue's
    // departure shows as "GA sent" in the expected log.
    QuilloraPlugin::GA()->LogEvent("probe");
    QuilloraPlugin::Firebase()->LogEvent("probe");
    // The delay is far shorter than a frame of 1/60 s, about 0.017 s, so the timer is due within
    // the single frame that is stepped below.
    Timer::AddDelayFunc(0.001f, [&] { log.push_back("timer fired"); });
    App::ExecNextFrame([&] { log.push_back("next-frame action"); });
    // Asked for before the frame, along with the next-frame action, so that the one step shows
    // where each kind of waiting work is taken up.
    app.ChangeState(std::make_unique<MapState>());
    App::StartCoroutineWork([&]() -> platform::Routine {
        log.push_back("routine first step");
        co_return;
    }());
    // Exactly one frame. A second one would append its steps to the same log and break the
    // comparison.
    host.step();
    // The log is a local vector while the window may go on being updated, so the pointer is
    // cleared as soon as the frame is recorded.
    g_frameLog = nullptr;

    // An entry that names work, such as "items updated", stands just before the step that did it,
    // "items". Moving a step in the application's frame shows here as a changed order even if
    // every service still runs.
    const std::vector<std::string> expected = {
        "next-frame action",
        "GA sent", "first analytics queue",
        "window updated", "windows",
        "tutorial",
        "remote flags",
        "first loading screen",
        "ip lookup",
        "audio",
        "timer fired", "timers",
        "number counters",
        // The second queue keeps its own 0.2 s beat from its last send step (taken also when
        // nothing waits), so its probe leaves on a frame of its choosing, not necessarily this one.
        "second analytics queue",
        "countdowns",
        "flying icons",
        "effects",
        "items updated", "items",
        "hearts updated", "hearts",
        "cloud login updated", "social login updated", "cloud login",
        "step sequences",
        "endless rewards updated", "beginner gift updated", "rewards chain",
        "home screen updated", "home screen",
        "routine first step",
    };
    EXPECT_EQ(log, expected);
    EXPECT_EQ(app.TargetState()->ClassName(), "MapState") << "the change started before the game's work";
}

// ---- pause, resume and focus ----

TEST_F(Shell, TheStartsOwnPauseIsSwallowedAndPlayTimeCountsOnceTheSettingsAreLoaded) {
    AnswerPings();
    std::vector<std::string> focus;
    // Both listeners are added before Start(), so they also hear the resume that the start itself
    // sends. That one is the first entry of every list compared below.
    MessageCenter::Instance().AddListener(MessageName::ON_GAME_PAUSE, MessageCenter::MessageNoParam([&] { focus.push_back("pause"); }));
    MessageCenter::Instance().AddListener(MessageName::ON_GAME_RESUME, MessageCenter::MessageNoParam([&] { focus.push_back("resume"); }));
    Start();  // the start pass tells focus and "not paused"; the latter is swallowed
    EXPECT_EQ(App::m_pauseCount, 0);
    // A resume that is handled writes this key, so its absence shows that the start's "not paused"
    // was dropped before it reached the resume work.
    EXPECT_FALSE(DB::HasKey("LastCheckPlayTimeTime")) << "the start's own notification reached no resume";
    EXPECT_EQ(focus, std::vector<std::string>{"resume"});

    host.sendToBackground();  // before the game data: no play time
    // The pause is counted even though the game data is missing; only the play time waits for the
    // settings.
    EXPECT_EQ(App::m_pauseCount, 1);
    EXPECT_FALSE(DB::HasKey("TotalPlayTime"));
    EXPECT_FALSE(DB::HasKey("LastCheckPlayTimeTime"));
    host.bringToForeground();
    EXPECT_EQ(DB::GetLong("LastCheckPlayTimeTime", 0), platform::DateTime::now().ticks()) << "a resume restarts the check";

    ReachStartScreen();
    // 90 frames of one second each. The pause that follows adds the time since the last check to
    // the total, which gives 90.
    host.step(90, 1.0f);
    host.sendToBackground();
    EXPECT_EQ(DB::GetInt("TotalPlayTime", 0), 90);
    host.runtime().advanceWhileBackground(600.0);
    host.bringToForeground();  // the time away is not play time
    // The resume has restarted the check, so the 600 s away are left out and only these ten
    // seconds are added: 90 + 10 = 100. Without the restart the total would be near 700.
    host.step(10, 1.0f);
    host.sendToBackground();
    EXPECT_EQ(DB::GetInt("TotalPlayTime", 0), 100);
    // One pause before the game data and two after it. The last is not followed by a resume, which
    // is why the message list ends with "pause".
    EXPECT_EQ(App::m_pauseCount, 3);
    EXPECT_EQ(focus, (std::vector<std::string>{"resume", "pause", "resume", "pause", "resume", "pause"}));
}

// Item changes wait up to a second for the per-frame save; a pause or a quit may be the last the
// app hears before it is killed, so both store what waits.
TEST_F(Shell, ItemChangesAreStoredWhenTheAppPausesOrQuits) {
    AnswerPings();
    TovanesteApp& app = Start();
    ReachStartScreen();
    GameUserItemManager* items = GameUserItemManager::Instance;
    ASSERT_NE(items, nullptr) << "the start screen loads the inventory";
    host.step(90);  // nothing waits

    items->AddItem(GameItem::ItemInGame_Hammer, 2, 0, "Shop");
    // No frame has run since the item was added, so the per-frame save has had no chance to store
    // it. This makes the later find proof that the pause did the writing.
    EXPECT_FALSE(DB::HasKey("UserItemData"));
    host.sendToBackground();
    EXPECT_NE(DB::GetString("UserItemData").find("{\"Item\":3,\"Count\":2,"), std::string::npos);
    host.bringToForeground();

    // Takes one of the two hammers and quits without a frame in between, so the count of 1 in the
    // stored text can only come from the save made by the quit.
    ASSERT_TRUE(items->UseItem(GameItem::ItemInGame_Hammer, 1, "InGame"));
    app.Quit();
    EXPECT_NE(DB::GetString("UserItemData").find("{\"Item\":3,\"Count\":1,"), std::string::npos);
}

// ---- connectivity ----

TEST_F(Shell, TheFirstAnswerReportsTheNetworkAndEveryAnswerItsQuality) {
    struct Case {
        platform::NetworkReachability reachability;
        std::string net;
    };
    const Case cases[] = {{platform::NetworkReachability::ReachableViaLocalAreaNetwork, "Wifi"},
                          {platform::NetworkReachability::ReachableViaCarrierDataNetwork, "Mobile"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.net);
        host.restart();
        testing::ResetShellServices();
        App::PingSites = {{"t1", "https://ping.test/1"}};
        // Clears the web rules left by the case before, so that the answer set next is the one
        // that applies.
        web().clearRules();
        AnswerPings(150);  // 2.5 s
        host.runtime().device().internetReachability = c.reachability;
        Start();
        // 140 frames are about 2.33 s, just short of the answer at 2.5 s, so nothing may be
        // reported yet. The 20 frames after the check bring the time to about 2.67 s, past the
        // answer.
        host.step(140);
        EXPECT_EQ(Count(FirstEvents(), "Net:" + c.net), 0);
        host.step(20);
        const std::vector<std::string> events = FirstEvents();
        const auto net = std::find(events.begin(), events.end(), "Net:" + c.net);
        ASSERT_NE(net, events.end());
        // The quality must follow the network report directly. The end of the list is ruled out
        // first, since the next line reads the element after net.
        ASSERT_NE(net + 1, events.end());
        EXPECT_EQ(*(net + 1), "Net:Quality:" + c.net + ":Good");
        EXPECT_EQ(Count(events, "Ping:" + c.net + ":t1"), 1);
        for (const auto& event : QuilloraPlugin::GA()->Events()) {
            if (event.name == "Ping:" + c.net + ":t1") {
                // The event carries the time the answer took, in seconds, and the tolerance of
                // 0.05 allows three frames. An event without a value counts as 0 and so fails.
                EXPECT_NEAR(event.value.value_or(0.0f), 2.5f, 0.05f);
            }
        }
        EXPECT_TRUE(std::any_of(web().requests().begin(), web().requests().end(),
                                [](const auto& r) { return r.url.find("upgrade_config.json") != std::string::npos; }))
            << "the first connection starts the content version check";
    }
    // Later answers, 300 s on, report the quality only.
    host.advance(305.0);
    // The launch of the last case is still running, hence "Mobile". Its network report stays at
    // one, while the second answer brings the quality reports to two.
    EXPECT_EQ(Count(FirstEvents(), "Net:Mobile"), 1);
    EXPECT_EQ(Count(FirstEvents(), "Net:Quality:Mobile:Good"), 2);
}

// ---- login days ----

TEST_F(Shell, ANewLoginDayResetsTheDailyCounters) {
    // The fields after daysAway are the values expected once the start is over. The case of 0 days
    // shows that a second start on the same day leaves the seeded counters alone.
    struct Case {
        int daysAway;
        int boatRank;
        int totalPlayTime;
        int adsCount;
        int leaveDays;
        int adDayResets;
    };
    const Case cases[] = {{0, 5, 100, 3, 0, 0}, {3, 0, 0, 0, 3, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.daysAway);
        host.restart();
        testing::ResetShellServices();
        App::PingSites = {{"t1", "https://ping.test/1"}};
        web().clearRules();
        AnswerPings();
        const int today = platform::DateTime::now().dayOfYear();
        // Counts back from today and wraps into the year before, keeping the result within 1 to
        // 365. On day 2 with three days away: 2 - 3 + 364 = 363, and 363 % 365 + 1 = 364. A plain
        // subtraction would store -1.
        platform::Prefs::setInt("LastLoginDay", (today - c.daysAway + 365 - 1) % 365 + 1);
        for (int rank = 1; rank <= 3; ++rank) DB::SetInt("boat_rank" + std::to_string(rank), 5);
        DB::SetInt("TotalPlayTime", 100);
        DB::SetInt("LogPlayTimeTag", 1);
        DB::SetInt("LocalUserAdsCount", 3);
        DB::SetString("LocalAdsPlayDatas",
                      R"({"values":[{"logicPoint":"AddHeart","perDayPlayCount":2,"perOpenPlayCount":0,"perStagePlayCount":0,"space":0}]})");
        // Both managers are made before Start(), so they exist by the time the start compares the
        // login days. gifts is asked at the end for the days it has kept.
        SettingSailManager winStreak;
        VolatileGiftManager gifts;
        Start();
        ReachStartScreen();
        // Each counter is read with a default of -1, which matches none of the expected values, so
        // a key that was removed fails instead of passing as a reset to 0.
        EXPECT_EQ(DB::GetInt("boat_rank1", -1), c.boatRank);
        EXPECT_EQ(DB::GetInt("boat_rank3", -1), c.boatRank);
        EXPECT_EQ(DB::GetInt("TotalPlayTime", -1), c.totalPlayTime);
        EXPECT_EQ(DB::GetInt("LogPlayTimeTag", -1), c.daysAway > 0 ? 0 : 1);
        EXPECT_EQ(DB::GetInt("LocalUserAdsCount", -1), c.adsCount);
        if (c.daysAway > 0) {
            EXPECT_EQ(DB::GetInt("LocalUserAdsMaxCount", -1), 4) << "the first days of play";
        }
        EXPECT_EQ(gifts.KeptLeaveDays(), c.leaveDays) << "kept until the gift table is there";
        // The stored data above has 2 plays for this ad point, and that number must survive a
        // start on the same day.
        EXPECT_EQ(QLPlugin::AdsPlaySetting::GetAdPlayData("AddHeart").perDayPlayCount, c.adDayResets == 1 ? 0 : 2)
            << "a new day clears the day's ad counts";
    }
}

// ---- the opens of this build ----

TEST_F(Shell, TheOpenCounterOfTheBuildStopsAt10000AndStartsAgainOnAnUpgrade) {
    struct Case {
        const char* start;
        int build;
        int storedBefore;  // -1: as the start before left it
        int opens;
    };
    // The cases are one history and depend on their order, because the stored counter outlives
    // each restart: 1, then 2, then 9999 set by hand and raised to 10000, then held at 10000, then
    // back to 1 because the build went from 10500 to 10600.
    const Case cases[] = {
        {"first install", 10500, -1, 1},
        {"second open", 10500, -1, 2},
        {"9999 opens so far", 10500, 9999, 10000},
        {"at the limit", 10500, -1, 10000},
        {"upgrade", 10600, -1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        host.restart();
        testing::ResetShellServices();
        App::PingSites = {{"t1", "https://ping.test/1"}};
        // Written after the restart and before Start(), so that the start finds it as the count
        // left by earlier opens.
        if (c.storedBefore >= 0) DB::SetInt("VersionOpenTimes", c.storedBefore);
        Start(c.build);
        EXPECT_EQ(GlobalVars::VersionOpenTimes(), c.opens);
    }
}

// ---- quit ----

TEST_F(Shell, QuitIsReportedByTheModeOfTheLastLevel) {
    AnswerPings();
    TovanesteApp& app = Start();
    ReachStartScreen();
    VedidEdadedovAnalytics::Events.clear();  // the start screen's login report
    // The level number turns up as "progress_num" in the League report only; the report of the
    // normal mode is a plain logout.
    GlobalVars::CurStageNum = 42;
    GameLogic::m_gameMode = GameMode::Normal;
    app.Quit();
    GameLogic::m_gameMode = GameMode::League;
    // The same application quits a second time, so both modes are compared within one launch. Each
    // quit adds one event, which is why exactly two are expected.
    app.Quit();
    const auto& events = VedidEdadedovAnalytics::Events;
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].name, "logout");
    // Only the property's name is checked here, since its value depends on how long the run
    // lasted.
    EXPECT_EQ(events[0].properties.at(0).first, "#duration");
    EXPECT_EQ(events[1].name, "champion_progress");
    // The properties are a list of pairs, so their order counts as well as their contents.
    EXPECT_EQ(events[1].properties,
              (std::vector<std::pair<std::string, std::string>>{{"progress_num", "42"}, {"progress_type", "Quit"}, {"use_item", ""}}));
}

// ---- the second edition's analytics service ----

// The facade is made in every edition; its service starts only in the second, outside develop
// mode and on a device that was never in develop mode at a start (marked once, for good). The
// app id and the collection address are the edition's settings. A service that did not start
// records nothing of what the facade is told.
struct ThirdServiceCase {
    // Used in two ways: it describes the case, and with everything but letters and digits taken
    // out it becomes the test's name, so two cases must not end up alike.
    const char* what;
    bool secondEdition;
    bool developMode;
    bool markedBefore;
    // Read only when secondEdition is set; in the first edition it changes nothing.
    bool withAppId;
    bool started;
    int flushes;  // the develop-mode mark's flush, told to the service once
};

// A fixture of its own, because TEST_P needs the parameter interface that Shell does not have.
class ThirdServiceStart : public ShellWorld, public ::testing::WithParamInterface<ThirdServiceCase> {};

TEST_P(ThirdServiceStart, StartsOnlyInTheSecondEditionOnADeviceNeverInDevelopMode) {
    const ThirdServiceCase& c = GetParam();
    AnswerPings();
    // The mark has to be stored before Start(), since the start reads it when it decides about the
    // service.
    if (c.markedBefore) DB::SetInt(VedidEdadedovAnalytics::kDevKey, 1);
    const std::string appId = "0123456789abcdef0123456789abcdef";
    // The callback changes the loader's settings before the application starts from them. The
    // edition and the develop mode must be chosen here; after Start() the decision has been made.
    Start(10500, [&](TovanestLoader& loader) {
        loader.Skin = c.secondEdition ? AppSkin::Skin2() : AppSkin::Solvane();
        if (c.secondEdition) {
            loader.Skin.VedidEdadedovAppId = c.withAppId ? appId : "";
            loader.Skin.VedidEdadedovServer = "https://collect.test";
        }
        loader.DevelopPackage = c.developMode;
    });
    ReachStartScreen();
    ASSERT_NE(VedidEdadedovAnalytics::Instance, nullptr) << "the facade is made in every edition";
    // Reported in every case, whether or not the service runs. It reaches the facade's own list
    // each time and the service's records only if the service started.
    VedidEdadedovAnalytics::Instance->Track_stage_start(1, 0);

    EXPECT_EQ(VedidEdadedovService::Started(), c.started);
    EXPECT_EQ(VedidEdadedovAnalytics::Instance->ServiceStarted(), c.started);
    // Only the start that first sets the mark flushes. In develop mode again, with the mark
    // already stored, the expected count is 0.
    EXPECT_EQ(VedidEdadedovService::Flushes(), c.flushes);
    // The mark is never taken away: a device marked earlier keeps it when develop mode is off, and
    // that alone keeps the service from starting.
    EXPECT_EQ(DB::HasKey(VedidEdadedovAnalytics::kDevKey), c.developMode || c.markedBefore);
    EXPECT_FALSE(VedidEdadedovAnalytics::Events.empty()) << "the facade hears every report";
    if (!c.started) {
        EXPECT_TRUE(VedidEdadedovService::Records().empty());
        EXPECT_TRUE(VedidEdadedovService::Profile().empty());
        // A missing app id is reported as an error only where the service would otherwise have
        // started. The first edition, develop mode and an earlier mark each settle the matter
        // without an error.
        EXPECT_EQ(ErrorsReported(), c.secondEdition && !c.withAppId && !c.developMode && !c.markedBefore ? 1 : 0)
            << ::testing::PrintToString(ErrorTexts());
        // The rest looks at the records of a running service, and back() on an empty list would be
        // undefined.
        return;
    }
    EXPECT_EQ(VedidEdadedovService::CurrentSettings().appId, appId);
    EXPECT_EQ(VedidEdadedovService::CurrentSettings().server, "https://collect.test");
    // Compared for equality rather than bit by bit, so an extra kind switched on fails as well as
    // a missing one.
    EXPECT_EQ(VedidEdadedovService::AutoTrackKinds(),
              VedidEdadedovService::AppStart | VedidEdadedovService::AppEnd | VedidEdadedovService::AppInstall);
    std::vector<std::string> tracked;
    for (const auto& record : VedidEdadedovService::Records()) {
        // The service records other kinds of calls too; only the tracked events belong to the
        // order checked here.
        if (record.kind == "track") tracked.push_back(record.name);
    }
    EXPECT_EQ(tracked, (std::vector<std::string>{"register", "login", "stage_start"})) << "the start screen's login first";
    const auto& last = VedidEdadedovService::Records().back();
    EXPECT_EQ(last.superProperties.at(0).first, "curr_pay") << "every event carries the super properties";
    EXPECT_EQ(VedidEdadedovService::Profile().at("device_id"), FireBaseDimension::InstallUserId());

    // Losing focus reports the lives, coins and diamonds.
    const size_t before = VedidEdadedovService::Records().size();
    // The message is sent directly instead of putting the host in the background, so what is
    // recorded comes from the listeners to this message and not from the application's other pause
    // work.
    MessageCenter::Instance().SendMessage(MessageName::ON_GAME_PAUSE, {});
    std::vector<std::string> paused;
    for (size_t i = before; i < VedidEdadedovService::Records().size(); ++i) {
        // Gathers the property names across all the new records, so the check holds however many
        // events carry them, as long as their order is kept.
        for (const auto& [key, value] : VedidEdadedovService::Records()[i].properties) paused.push_back(key);
    }
    EXPECT_EQ(paused, (std::vector<std::string>{"power", "coins", "diamond"}));

    // The purchase layer's reports reach it: the first purchase is the first.
    PurchaseOrder order;
    order.purchaseId = "tovanest.gems.500";
    order.state = PurchaseOrder::OrderState::Complete;
    order.price = 4.99f;
    order.currencyCode = "USD";
    // The receipt is JSON within JSON: Payload is a string that itself holds an object with the
    // fields json and signature, hence the escaped quotes.
    PurchaseManager::OnAnalysis(order, R"({"Payload":"{\"json\":\"{}\",\"signature\":\"sig\"}"})");
    const auto& bought = VedidEdadedovService::Records().back();
    EXPECT_EQ(bought.name, "Purchase");
    EXPECT_EQ(bought.properties, (VedidEdadedovService::Properties{{"goods_id", "tovanest.gems.500"}, {"if_first", "True"},
                                                                   {"pay_amount", "4.99"}, {"pay_currency", "USD"}}));
    // The first purchase also leaves its time in the user's profile. Only its presence is checked,
    // not the value.
    EXPECT_EQ(VedidEdadedovService::Profile().count("first_pay_time"), 1u);
    EXPECT_EQ(ErrorsReported(), 0) << ::testing::PrintToString(ErrorTexts());
}

// The values follow the order of the fields in ThirdServiceCase. Only the second case starts the
// service; each of the others differs from it in at least one condition that prevents the start.
INSTANTIATE_TEST_SUITE_P(
    Editions, ThirdServiceStart,
    ::testing::Values(ThirdServiceCase{"first edition", false, false, false, true, false, 0},
                      ThirdServiceCase{"second edition", true, false, false, true, true, 0},
                      ThirdServiceCase{"second edition in develop mode", true, true, false, true, false, 1},
                      ThirdServiceCase{"once in develop mode, now not", true, false, true, true, false, 0},
                      ThirdServiceCase{"in develop mode again", true, true, true, true, false, 0},
                      ThirdServiceCase{"no app id in the settings", true, false, false, false, false, 0}),
    [](const ::testing::TestParamInfo<ThirdServiceCase>& info) {
        std::string name;
        for (const char* c = info.param.what; *c; ++c) {
            // GoogleTest does not accept spaces or punctuation in a test's name, so "once in
            // develop mode, now not" becomes "onceindevelopmodenownot". The cast is needed because
            // isalnum is undefined for negative char values.
            if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
        }
        return name;
    });

// ---- deferred unexpected-flow actions ----

TEST_F(Shell, DeferredActionsRunNewestFirstOnePerCall) {
    TovanesteApp& app = Start();
    std::vector<std::string> ran;
    app.ExecUpExceptFlow();  // nothing waits
    app.AddUnExpectFlow([&] { ran.push_back("old"); });
    // This action adds another while it runs. The new one must land on top of "old" and wait for
    // the next call; if the running entry were removed only afterwards by popping the top, the
    // addition would be lost.
    app.AddUnExpectFlow([&] {
        ran.push_back("new");
        app.AddUnExpectFlow([&] { ran.push_back("pushed while running"); });
    });
    app.ExecUpExceptFlow();
    EXPECT_EQ(ran, std::vector<std::string>{"new"});
    // Three more calls for two waiting actions: the first runs the one pushed meanwhile, the
    // second runs "old", and the third finds nothing and changes nothing.
    app.ExecUpExceptFlow();
    app.ExecUpExceptFlow();
    app.ExecUpExceptFlow();
    EXPECT_EQ(ran, (std::vector<std::string>{"new", "pushed while running", "old"}));

    // The home screen runs the newest one when it unlocks while shown.
    app.AddUnExpectFlow([&] { ran.push_back("on unlock"); });
    // The home screen is not shown yet, so the unlock leaves the action waiting instead of
    // dropping it. That is why the same action can still run at the second unlock.
    HudManager::UnLockEvent();
    EXPECT_EQ(ran.size(), 3u) << "not while the home screen is hidden";
    HudManager::hudState = HudManager::HudState::Show;
    HudManager::UnLockEvent();
    EXPECT_EQ(ran.back(), "on unlock");
}

}  // namespace
}  // namespace tovanest
