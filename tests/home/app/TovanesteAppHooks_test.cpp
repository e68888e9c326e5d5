// What the game's application answers to the window manager (window states, pops, the back key,
// clicks) and to the content manager (failed loads, upgrade results, progress, downloads), the
// extras of its crash reports and its first loading screen, on the running game.

#include "home/app/TovanesteApp.h"

#include <gtest/gtest.h>

#include <typeindex>
#include <typeinfo>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "board/GameArea.h"
#include "play/GameLogic.h"
#include "content/BundleRequest.h"
#include "content/BundleUpgradeConfig.h"
#include "framework/data/DB.h"
#include "framework/data/LocalizationManager.h"
#include "framework/util/Timer.h"
#include "home/GameState.h"
#include "home/MapState.h"
#include "home/UILogin.h"
#include "home/UIMainLoading.h"
#include "platform/services/AppServices.h"
#include "platform/text/DateTime.h"
#include "platform/text/TimeSpan.h"
#include "platform/time/Clocks.h"
#include "platform/time/Time.h"
#include "play/UIStage.h"
#include "tests/framework/ShellWorld.h"

// Windows named after the game's windows whose shows the shell reports (and one it does not).
namespace tovanest::reported {
class UIGameWin : public UIWindow {};
class UIShop : public UIWindow {};
class UIGetMoreHeart : public UIWindow {};
class UIAddStep : public UIWindow {};
class UIGiveUp : public UIWindow {};
class UISettingSail : public UIWindow {};
class UINotice : public UIWindow {};
}  // namespace tovanest::reported

namespace tovanest {
namespace {

using testing::ShellWorld;

class ShellHooks : public ShellWorld {
protected:
    // The login window shows no notices here: these tests report a window of their own under
    // the notice window's name.
    ShellHooks() : m_notices(std::exchange(UILogin::TryShowNotices, nullptr)) {}
    ~ShellHooks() override { UILogin::TryShowNotices = std::move(m_notices); }
    std::function<void()> m_notices;

    // The game up to its start screen, with every ping answered.
    TovanesteApp& Running() {
        AnswerPings();
        TovanesteApp& app = Start();
        ReachStartScreen();
        return app;
    }

    // Changes state and steps until the new state is current and loaded (behind its loading
    // window); a level state then lets go of its own board, so the test places one of its own.
    void ChangeAndSettle(TovanesteApp& app, std::unique_ptr<State> state) {
        const std::type_index type(typeid(*state));
        app.ChangeState(std::move(state));
        ASSERT_TRUE(host.pumpUntil([&] { return app.CurentState() && app.CurentState()->IsLoadComplete() &&
                                                 std::type_index(typeid(*app.CurentState())) == type; },
                                   600));
        if (GameState* level = dynamic_cast<GameState*>(app.CurentState())) {
            if (level->Logic()) app.UnLoad<GameState>();
        }
    }

    static void ShowAndHide(UIWindow& window) {
        UIWindowManager::Instance->ShowWithoutAnim(&window);
        UIWindowManager::Instance->HideWithoutAnim(&window);
    }

    static std::shared_ptr<BundleRequest> Request(BundleRequestKind kind, std::string bundle = "room/room3") {
        return BundleRequest::Create(std::move(bundle), "https://cdn.test/b", "", kind, false);
    }
};

// ---- window states ----

TEST_F(ShellHooks, ShowsOfLevelAndShopWindowsAreReportedToBothServices) {
    Running();
    struct Case {
        const char* what;
        std::function<UIWindow&()> make;
        int shows;
        int reports;
    };
    const std::vector<Case> cases = {
        {"the win screen, every show", [&]() -> UIWindow& { return MakeWindow<reported::UIGameWin>(); }, 2, 2},
        {"the shop", [&]() -> UIWindow& { return MakeWindow<reported::UIShop>(); }, 1, 1},
        {"out of hearts", [&]() -> UIWindow& { return MakeWindow<reported::UIGetMoreHeart>(); }, 1, 1},
        {"out of moves", [&]() -> UIWindow& { return MakeWindow<reported::UIAddStep>(); }, 1, 1},
        {"give up", [&]() -> UIWindow& { return MakeWindow<reported::UIGiveUp>(); }, 1, 1},
        {"the win streak, once a day", [&]() -> UIWindow& { return MakeWindow<reported::UISettingSail>(); }, 3, 1},
        {"the level start, not a retry", [&]() -> UIWindow& { return MakeWindow<UIStage>(); }, 2, 0},
        {"another window", [&]() -> UIWindow& { return MakeWindow<reported::UINotice>(); }, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UIWindow& window = c.make();
        for (int i = 0; i < c.shows; ++i) ShowAndHide(window);
        EXPECT_EQ(Count(FirstEvents(), "Show:" + window.Name()), c.reports);
        EXPECT_EQ(Count(SecondEvents(), "Show_" + window.Name()), c.reports);
    }

    // A retried level start is reported; the win streak again on the next day.
    UIStage& stage = *UIWindowManager::Instance->Get<UIStage>("UIStage");
    stage.isRetry = true;
    ShowAndHide(stage);
    EXPECT_EQ(Count(FirstEvents(), "Show:UIStage"), 1);
    host.runtime().clocks().advance(platform::TimeSpan::fromDays(1));
    ShowAndHide(*UIWindowManager::Instance->Get("UISettingSail"));
    ShowAndHide(*UIWindowManager::Instance->Get("UISettingSail"));
    EXPECT_EQ(Count(FirstEvents(), "Show:UISettingSail"), 2);
    EXPECT_EQ(DB::GetInt("UISettingSailLogEventToday", 0), platform::DateTime::now().dayOfYear());
}

// ---- pops ----

TEST_F(ShellHooks, PopsOverTheHomeScreenAndTheEndOfALevelReachTheirScreens) {
    TovanesteApp& app = Running();
    UIWindow& pop = MakeWindow<reported::UINotice>("UITestDefault");  // the game's default animation
    auto popAndClose = [&] {
        UIWindowManager::Instance->Pop(&pop);
        host.step(60);
        UIWindowManager::Instance->ClosePop();
        host.step(60);
    };
    popAndClose();  // on the start screen
    EXPECT_EQ(HudManager::PopWindowCount, 0);
    EXPECT_EQ(HudManager::ClosePopWindowCount, 0);

    LocalUser::Current().AvailabeStage = 2;  // past the first level: the home screen stays
    DB::SetInt("HasPopedAcceptRoom0", 1);    // and the new room's ceremony was seen
    ChangeAndSettle(app, std::make_unique<MapState>());
    popAndClose();
    EXPECT_EQ(HudManager::PopWindowCount, 1);
    EXPECT_EQ(HudManager::ClosePopWindowCount, 1);

    ChangeAndSettle(app, std::make_unique<GameState>());
    UIWindow& won = MakeWindow<reported::UIGameWin>("UITestDefault");
    ASSERT_TRUE(GamePopManager::SetPopWindowOnGameEnd(&won, GamePopManager::kGameWinOrder));
    popAndClose();  // no board: the level-end queue waits
    EXPECT_TRUE(GamePopManager::NeedPopWindowOnGameEnd());
    GameLogic board;
    board.m_gameFlow = TGameFlow::EGameState_Playing;
    popAndClose();
    EXPECT_TRUE(GamePopManager::NeedPopWindowOnGameEnd()) << "not while the level plays";
    board.m_gameFlow = TGameFlow::EGameState_UnStart;
    popAndClose();
    EXPECT_FALSE(GamePopManager::NeedPopWindowOnGameEnd());
    EXPECT_TRUE(won.Activite()) << "the waiting window popped";
    EXPECT_EQ(HudManager::PopWindowCount, 1) << "the home screen hears of its own pops only";
}

// ---- back key and clicks ----

TEST_F(ShellHooks, TheBackKeyWaitsForTheScreenToLoadAndClicksPass) {
    AnswerPings();
    TovanesteApp& app = Start();
    EXPECT_FALSE(app.OnShowWindowBackKey()) << "no screen yet";
    ReachStartScreen();
    EXPECT_TRUE(app.OnShowWindowBackKey());
    EXPECT_TRUE(app.OnClickValidate(&MakeWindow<reported::UINotice>()));
    app.ChangeState(std::make_unique<MapState>());
    EXPECT_TRUE(app.OnShowWindowBackKey()) << "the loaded screen answers until the next one is current";
}

// ---- content-manager events ----

// A load the game needs that failed for good shows the failure box; failed upgrades and
// downloads do not.
TEST_F(ShellHooks, OnlyAFailedLoadOfTheGameShowsTheFailureBox) {
    TovanesteApp& app = Running();
    using K = BundleRequestKind;
    struct Case {
        const char* what;
        std::vector<K> kinds;
        int lastRoomOrder;
        int fixedRoomOrder;  // -1: not fixed
        bool shown;
    };
    const Case cases[] = {
        {"upgrades and downloads only", {K::HotUpgrade, K::ForceUpgrade, K::Download}, 2, -1, false},
        {"a cache load behind a download", {K::Download, K::CacheLoad}, -1, 0, true},
        {"a packaged load", {K::Local}, 3, 3, true},
        {"a remote load first", {K::RemoteLoad, K::Local}, 5, 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UIPreGameTips::Reset();
        LocalUser::Current() = LocalUser{};
        LocalUser::Current().LastRoomOrder = c.lastRoomOrder;
        DB::DeleteKey("FixedRoomOrder");
        std::vector<std::shared_ptr<BundleRequest>> requests;
        for (K kind : c.kinds) requests.push_back(Request(kind));
        app.OnErrorHappen(requests);
        EXPECT_EQ(UIPreGameTips::Instance().IsShowing(), c.shown);
        EXPECT_EQ(LocalUser::Current().FixedRoomOrder, c.fixedRoomOrder);
        EXPECT_EQ(DB::GetInt("FixedRoomOrder", -1), c.fixedRoomOrder);
    }
    UIPreGameTips& box = UIPreGameTips::Instance();
    EXPECT_EQ(box.Title(), LocalizationManager::GetLocalizationStr("UIMessageBox_FailConnectServerTitle"));
    EXPECT_EQ(box.Tips(), LocalizationManager::GetLocalizationStr("UI_fail_downloading"));
    EXPECT_EQ(box.CenterText(), LocalizationManager::GetLocalizationStr("UI_Btn_OK"));

    app.OnErrorHappen({Request(K::Local)});
    EXPECT_EQ(box.ShowCount(), 1) << "a box that shows is not shown again";

    // Its button quits the program half a second later.
    box.ClickCenter();
    host.step(20);
    EXPECT_TRUE(platform::AppServices::quitRequests().empty());

    // Once the window system's box has taken over, the early box stays away (asked while the
    // application still runs: the quit ends it).
    UIPreGameTips::Reset();
    UIPreGameTips::Unloaded = true;
    app.OnErrorHappen({Request(K::Local)});
    EXPECT_EQ(UIPreGameTips::Instance().ShowCount(), 0);

    host.step(20);
    EXPECT_EQ(platform::AppServices::quitRequests().size(), 1u);
}

TEST_F(ShellHooks, UpgradeResultsReportTheNeedAndTheContentVersion) {
    TovanesteApp& app = Running();
    struct Case {
        UpgradeResult result;
        bool reported;
    };
    const Case cases[] = {{UpgradeResult::HotUpgrade, true},
                          {UpgradeResult::ForceUpgrade, true},
                          {UpgradeResult::ForceAndHotUpgrade, true},
                          {UpgradeResult::VersionNoMatch, false},
                          {UpgradeResult::NetError, false}};
    GameBundleManager::SetLocalBundleVersionNum(17);
    int reports = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(ToString(c.result));
        app.OnGetUpgradeResult(c.result);
        reports += c.reported ? 1 : 0;
        EXPECT_EQ(Count(FirstEvents(), "Bundle_NeedUpgrade"), reports);
        EXPECT_EQ(Count(SecondEvents(), "Bundle_NeedUpgrade"), reports);
    }
    EXPECT_EQ(QuilloraPlugin::Firebase()->UserProperties().at("BundleVersion"), "17");
}

TEST_F(ShellHooks, HotUpgradesOfLevelsOrGameDataMarkTheirReloadAndDownloadsAreAgreedTo) {
    TovanesteApp& app = Running();
    using K = BundleRequestKind;
    struct Case {
        K kind;
        const char* bundle;
        bool reload;
    };
    const Case cases[] = {{K::RemoteLoad, "datas/stage", false},
                          {K::HotUpgrade, "room/room3", false},
                          {K::HotUpgrade, "datas/stage", true},
                          {K::HotUpgrade, "datas/gamedatas", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bundle);
        app.NeedReloadStageBundle = false;
        app.OnBundleComplete(*Request(c.kind, c.bundle));
        EXPECT_EQ(app.NeedReloadStageBundle, c.reload);
    }

    // The player is never asked: the download goes on at once.
    int agreed = 0;
    app.OnBeforeDownload(*Request(K::Download), [&] { ++agreed; });
    app.OnBeforeDownload(*Request(K::Download), nullptr);  // a pre-download has nothing to continue
    EXPECT_EQ(agreed, 1);
}

TEST_F(ShellHooks, TheForcedUpgradesProgressShowsOnTheFirstLoadingScreen) {
    TovanesteApp& app = Start();
    ASSERT_NE(UIMainLoading::instance, nullptr);
    app.OnForceUpgradeDownLoadProgress(*Request(BundleRequestKind::RemoteLoad), 0.5f);
    EXPECT_EQ(UIMainLoading::instance->ProgressText(), "");
    app.OnForceUpgradeDownLoadProgress(*Request(BundleRequestKind::ForceUpgrade), 0.4567f);
    EXPECT_EQ(UIMainLoading::instance->ProgressText(), "Downloading(45.67%)");
}

// ---- the first loading screen ----

TEST_F(ShellHooks, TheFirstLoadingScreenHidesOnTheLoadedStartScreenAfterASecond) {
    Running();
    UILogin& login = MakeWindow<UILogin>();
    ASSERT_NE(UIMainLoading::instance, nullptr);
    EXPECT_TRUE(UIMainLoading::instance->IsShowing());
    ASSERT_TRUE(host.pumpUntil([] { return UIMainLoading::instance->IsHidden(); }, 120));
    EXPECT_GE(platform::Time::realTimeSinceStart(), 1.0f);
    EXPECT_LE(platform::Time::realTimeSinceStart(), 1.05f);
    EXPECT_EQ(login.ShowPlayBtnCount, 1) << "its hide shows the login window's play button";
}

// ---- crash reports ----

TEST_F(ShellHooks, CrashReportsCarryTheAppStateScreenPopAndBoard) {
    AnswerPings();
    TovanesteApp& app = Start();
    using Extras = std::map<std::string, std::string>;
    EXPECT_EQ(CrashReport::Extras(), (Extras{{"AppFrame", "1"},
                                              {"AppFlow", "StageChanging"},
                                              {"Net", "ReachableViaLocalAreaNetwork"},
                                              {"State", "Null"}}));
    ReachStartScreen();
    LocalUser::Current().AvailabeStage = 7;
    LocalUser::Current().AvailableRoomIndex = 2;
    UIWindowManager::Instance->Pop(&MakeWindow<reported::UINotice>());
    Extras extras = CrashReport::Extras();
    EXPECT_EQ(extras["AppFrame"], std::to_string(app.FrameCount));
    EXPECT_EQ(extras["AppFlow"], "StateNormal");
    EXPECT_EQ(extras["State"], "StartState");
    EXPECT_EQ(extras["StateFlow"], State::ToString(app.CurentState()->GetFlow()));
    EXPECT_EQ(extras["PopWindow"], "UINotice-True");
    EXPECT_EQ(extras["Stage"], "7");
    EXPECT_EQ(extras["Room"], "2");
    EXPECT_EQ(extras.count("GameFlow-LeftStep"), 0u);

    UIWindowManager::Instance->ClosePop();
    ChangeAndSettle(app, std::make_unique<GameState>());
    GameLogic board;
    board.m_gameFlow = TGameFlow::EGameState_Playing;
    board.gameArea->StageType = StageData::StageType::Normal;
    board.gameArea->LeftSteps(12);
    extras = CrashReport::Extras();
    EXPECT_EQ(extras["State"], "GameState");
    EXPECT_EQ(extras["GameFlow-LeftStep"], "EGameState_Playing-12");
}

// ---- a start without its game data ----

class ShellWithoutGameData : public ShellWorld {
protected:
    ShellWithoutGameData() : ShellWorld(TOVANEST_FIXTURE_CONTENT_DIR) {}
};

// Content whose game-data bundle holds no settings: the second start-up step runs and logs it,
// and from then on every frame runs the first analytics queue alone.
TEST_F(ShellWithoutGameData, WithoutItsSettingsEveryFrameRunsTheFirstAnalyticsQueueAlone) {
    AnswerPings();
    std::vector<std::string> steps;
    Start();
    TovanesteApp::StepTrace = [&](std::string_view step) { steps.emplace_back(step); };
    bool timerRan = false;
    Timer::AddDelayFunc(0.001f, [&] { timerRan = true; });
    host.step(600);
    EXPECT_EQ(TovanesteApp::SettingData, nullptr);
    const auto second = std::find(steps.begin(), steps.end(), "settings");
    ASSERT_NE(second, steps.end()) << "the start screen still runs the second step";
    steps.erase(second, second + 10);
    EXPECT_EQ(Count(steps, "first analytics queue"), 600);
    EXPECT_EQ(steps.size(), 600u) << "no other step of the frame ran";
    EXPECT_FALSE(timerRan) << "timers wait for the settings";
    // The design-event service starts once this run's remote flags were stored, and storing them
    // waits for the settings: the first queue runs every frame but holds its events.
    EXPECT_FALSE(QuilloraPlugin::GA()->Active());
    EXPECT_EQ(QuilloraPlugin::GA()->SentCount(), 0u);
    const auto errors = ErrorTexts();
    EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [](const std::string& e) {
        return e.find("The settings data \"AppData\" did not load") != std::string::npos;
    }));
}

}  // namespace
}  // namespace tovanest
