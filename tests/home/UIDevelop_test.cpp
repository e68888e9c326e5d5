// The developer panel on its own template, in develop mode of a developer build: the currency
// rule (a positive entry adds at most 100000, and 1 once more than that is held), the league
// stage with its round, the data wipe that deletes local data only after the server cleared the
// account, the analytics tokens that never reach the log, the country code, the ads log and the
// step wheel's dump. A release build does not open it.
// Frames and the game clock are stepped by hand; the server is the scriptable stand-in.
#include "home/UIDevelop.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads_analytics/AdsPlaySetting.h"
#include "ads_analytics/FireBaseDimension.h"
#include "ads_analytics/FireBaseDimensionCalls.h"
#include "ads_analytics/ABTestManager.h"
#include "ads_analytics/ABTestSettingData.h"
#include "ads_analytics/AdsAdapter.h"
#include "ads_analytics/QuilloraPlugin.h"
#include "cloud/CloudGameUser.h"
#include "cloud/CloudInitializing.h"
#include "cloud/CloudLoginManager.h"
#include "cloud/CloudLoginManagerCalls.h"
#include "events/BattlePassManager.h"
#include "events/CollectElementManager.h"
#include "events/UIBattlePass.h"
#include "framework/app/RemoteServerType.h"
#include "events/ChampionLeagueManager.h"
#include "framework/app/App.h"
#include "framework/data/DB.h"
#include "framework/services/IpDetector.h"
#include "framework/util/MessageCenter.h"
#include "framework/util/Timer.h"
#include "home/app/TovanestSettingData.h"
#include "home/app/TovanesteApp.h"
#include "home/DebugSwitch.h"
#include "platform/render/ScreenCapture.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/SceneGraph.h"
#include "platform/web/ScriptedTransport.h"
#include "platform/web/Web.h"
#include "shop/EndlessRewardsManager.h"
#include "tests/events/CollectElementKinds.h"
#include "platform/device/Log.h"
#include "platform/json/Json.h"
#include "platform/services/ServiceState.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/InputField.h"
#include "player/GameRewardManager.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "play/AddStepDrawSetting.h"
#include "player/LocalUser.h"
#include "social/RankManager.h"
#include "social/RankManagerCalls.h"
#include "social/TeamManager.h"
#include "cloud/BucketScope.h"
#include "cloud/CloudBucket.h"
#include "social/TeamInfo.h"
#include "social/TeamMember.h"
#include "tests/framework/AppTestSupport.h"
#include "tests/ui/WindowTestSupport.h"
#include "platform/render/ScreenCapture.h"
#include "ui/windows/UIGameTips.h"
#include "ui/windows/UIMessageBox.h"

namespace tovanest {
namespace {

using WindowState = UIWindowManager::UIWindowState;

// Shared ground for the panel's tests: it builds the managers the panel's buttons act on, moves
// the Timer with the frames and records currency messages in sent. Most tests follow one path:
// Open, Type into a field, Press a button, then read the managers, the stored values, the toast
// and whether the panel has closed.
class DeveloperPanelTest : public testing::WindowWorld {
protected:
    DeveloperPanelTest() : loader(testing::StartApp(host)) {
        host.runtime().device().isEditor = true;
        // The build flag has to be set before SetDevelopMode, which does not switch develop mode
        // on in a build that is not a developer build.
        host.runtime().device().isDevelopmentBuild = true;
        App::SetDevelopMode(true);
        QuilloraPlugin::RuntimeInit();
        cloud = std::make_unique<CloudLoginManager>();
        league = std::make_unique<ChampionLeagueManager>();
        team = std::make_unique<TeamManager>();
        rank = std::make_unique<RankManager>();
        // The Timer is static, so timers left by an earlier test are dropped before this test's
        // hook starts driving it.
        Timer::Reset();
        // Ties the Timer to the stepped frames: every Update phase advances it by that frame's
        // delta, so a test controls timers by the frames it steps.
        m_clock = host.runtime().registerPhaseHook(platform::Phase::Update, [] {
            Timer::AdvanceClocks(platform::Time::deltaTime());
            Timer::Update();
        });
        // The player's record is static as well. A fresh one keeps balances and a team id set by
        // one test from showing up in another.
        LocalUser::Current() = LocalUser{};
        UIWindowAnimation::DefaultAnimation = "20211130022507960UIStage";
        Step(1, 0.5f);
        for (const char* name : {"ON_MONEY_ADD", "ON_MONEY_USE", "ON_COIN_ADD", "ON_COIN_USE"}) {
            // Writes each currency message down as its name and first argument, for example
            // "ON_MONEY_ADD 0", or -1 when it carries no argument. The argument must be an int, or
            // any_cast throws.
            MessageCenter::Instance().AddListener(name, MessageCenter::Message([this, name](const MessageCenter::Args& args) {
                sent.push_back(std::string(name) + " " + std::to_string(args.empty() ? -1 : std::any_cast<int>(args[0])));
            }));
        }
    }
    ~DeveloperPanelTest() override {
        // The listeners capture this fixture and write to its sent list, so they must go before
        // its members are destroyed.
        MessageCenter::Instance().ClearMessage();
        // The clock hook is taken out by the id kept from registration, so no later frame drives
        // the Timer for a finished test.
        host.runtime().unregisterPhaseHook(m_clock);
        Timer::Reset();
        QuilloraPlugin::Reset();
        App::developMode = false;
        LocalUser::Current() = LocalUser{};
    }

    // Returns null when the top window is missing or is another class, which is why callers assert
    // on the result. The check here is an EXPECT because ASSERT macros can only be used in
    // functions that return void.
    UIDevelop* Open() {
        UIDevelop::Open();
        Step(3);
        auto* panel = dynamic_cast<UIDevelop*>(manager->CurrentPop());
        EXPECT_NE(panel, nullptr);
        return panel;
    }
    // A failed ASSERT in this helper ends only the helper; the test goes on after it with the
    // field untouched.
    void Type(UIDevelop& panel, const char* input, const std::string& text) {
        auto* field = panel.GetChildComponent<platform::InputField>(input);
        ASSERT_NE(field, nullptr) << input;
        field->setText(text);
    }
    // Invokes the button's handlers directly and then steps three frames, so callers can look at
    // the outcome straight away.
    void Press(UIDevelop& panel, const char* button) {
        auto* found = panel.GetChildComponent<platform::Button>(button);
        ASSERT_NE(found, nullptr) << button;
        found->onClick().invoke();
        Step(3);
    }
    // Gives the text of the tip now showing, or an empty string when the tips window is not
    // loaded, not showing or has no text. HasLoad is asked first, so Get is called only for a
    // loaded window.
    std::string Toast() {
        UIGameTips* tips = manager->HasLoad<UIGameTips>() ? manager->Get<UIGameTips>() : nullptr;
        return tips && tips->showing && tips->textTips ? tips->textTips->text() : std::string();
    }
    // Presses the confirming button of the message box the panel opened.
    void Confirm() {
        auto* box = manager->Get<UIMessageBox>();
        ASSERT_NE(box, nullptr);
        // The box must really be showing, otherwise the press below would confirm a question the
        // panel never asked.
        ASSERT_EQ(box->State, WindowState::Show);
        box->buttonRight->onClick().invoke();
        Step(4);
    }

    testing::RecordingLoader& loader;
    std::unique_ptr<CloudLoginManager> cloud;
    std::unique_ptr<ChampionLeagueManager> league;
    std::unique_ptr<TeamManager> team;
    std::unique_ptr<RankManager> rank;
    std::vector<std::string> sent;
    platform::Runtime::HookId m_clock = 0;
};

// The cap limits what is added, not what is held: 50 plus 500000 typed gives 50 + 100000 = 100050.
// With 100001 held, typing 500 gives just 100002. Spending 20 out of 10 leaves the 10 as it was,
// yet the use message is still sent.
TEST_F(DeveloperPanelTest, CurrencyEntriesAddAtMostTheCapAndOneAboveIt) {
    // One press of a currency button: the balance before it, the text typed, the balance expected
    // after it and a message that must be among those sent.
    struct Case {
        const char* name;
        const char* input;
        const char* button;
        int held;
        std::string typed;
        int after;
        const char* event;
    };
    const Case cases[] = {
        {"+500000 diamonds", "InputMoneyNum", "ButtonAddMoney", 50, "500000", 100050, "ON_MONEY_ADD 0"},
        {"above the cap", "InputMoneyNum", "ButtonAddMoney", 100001, " 500 ", 100002, "ON_MONEY_ADD 0"},
        {"a small entry", "InputCoinNum", "ButtonAddCoin", 10, "+25", 35, "ON_COIN_ADD 0"},
        {"spending more than held", "InputCoinNum", "ButtonAddCoin", 10, "-20", 10, "ON_COIN_USE 0"},
        {"spending", "InputMoneyNum", "ButtonAddMoney", 10, "-4", 6, "ON_MONEY_USE 0"},
        {"unreadable counts as 0", "InputMoneyNum", "ButtonAddMoney", 10, "ten", 10, "ON_MONEY_USE 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The button's name decides which balance the case sets up and checks. "ten" reads as 0,
        // which is not positive, so that row expects the use message and not the add message.
        const bool money = std::string(c.button) == "ButtonAddMoney";
        (money ? LocalUser::Current().Money : LocalUser::Current().Coins) = c.held;
        sent.clear();
        // The upload count keeps growing over the cases, so it is read before each press and only
        // has to be higher afterwards.
        const int uploads = CloudLoginManagerCalls::Of(cloud.get()).UploadRequestCount;
        UIDevelop* panel = Open();
        ASSERT_NE(panel, nullptr);
        Type(*panel, c.input, c.typed);
        Press(*panel, c.button);
        EXPECT_EQ(money ? LocalUser::Current().Money : LocalUser::Current().Coins, c.after);
        EXPECT_NE(std::find(sent.begin(), sent.end(), c.event), sent.end()) << ::testing::PrintToString(sent);
        EXPECT_GT(CloudLoginManagerCalls::Of(cloud.get()).UploadRequestCount, uploads) << "the record is uploaded";
        EXPECT_EQ(panel->State, WindowState::Hide) << "the panel closes";
        // Lets the closing panel finish before the next case opens it again.
        Step(6);
    }
}

// The stage is taken as typed, negative numbers included. The round stage stored beside it is
// derived: 31 and -14 both give 0, 17 gives 1, and stage 0 gives -1.
TEST_F(DeveloperPanelTest, TheLeagueStageSetsItsRoundStage) {
    struct Case {
        std::string typed;
        int stage;
        int round;
    };
    for (const Case& c : {Case{"31", 31, 0}, Case{"0", 0, -1}, Case{"17", 17, 1}, Case{"-14", -14, 0}}) {
        SCOPED_TRACE(c.typed);
        UIDevelop* panel = Open();
        ASSERT_NE(panel, nullptr);
        Type(*panel, "InputChampionStage", c.typed);
        Press(*panel, "ButtonChampionStage");
        EXPECT_EQ(league->m_currentStage, c.stage);
        // The default of 99 is none of the expected values, so a key that was not written fails
        // the check instead of passing by chance.
        EXPECT_EQ(DB::GetInt("champion_current_stage", 99), c.stage);
        EXPECT_EQ(DB::GetInt("champion_personal_round_stage", 99), c.round);
        Step(6);
    }
}

TEST_F(DeveloperPanelTest, TheDataWipeDeletesLocallyOnlyAfterTheServersSuccess) {
    // A logged-in account on a scripted backend: the first clear is refused, the second done.
    auto& holder = host.runtime().scene().createObject("CloudSettings");
    auto& settings = holder.addComponent<CloudInitializing>();
    Step(1);
    settings.ServerType = CloudServerType::Kii;
    settings.Url = "http://backend.test/kii";
    settings.AppID = "app";
    // The address is built from the settings above: the base Url, the AppID "app" inside the path,
    // then the server function's name. A change to either setting has to be made here too.
    const std::string clear = "http://backend.test/kii/api/apps/app/server-code/versions/current/clear_user1";
    // Two answers for the same address are used up in order: the first wipe gets the 500 and the
    // second gets the 200.
    platform::Web::scripted().on("POST", clear, platform::ScriptedAnswer::respond(500, "{}"));
    platform::Web::scripted().on("POST", clear, platform::ScriptedAnswer::respond(200, "{}"));
    // The wipe needs a logged-in account with a user for the same server type. It is a lambda
    // because the test signs in once before each of the two attempts.
    auto signIn = [&] {
        cloud->CurrLoginState = CloudLoginState::LoginSuccess;
        cloud->Account = "device-account";
        cloud->CurrentUser = CloudGameUser::Make();
        cloud->CurrentUser->HeadPars.ServerType = CloudServerType::Kii;
        cloud->CurrentUser->UserId("u1");
    };
    signIn();
    // This stored stage stands for all local data: it must survive the refused wipe and be gone
    // after the accepted one.
    DB::SetInt("AvailabeStage", 12);
    UIDevelop* panel = Open();
    ASSERT_NE(panel, nullptr);
    Press(*panel, "ButtonClearData");
    Confirm();
    std::vector<platform::ScriptedRequestLog> clears;
    for (const auto& r : platform::Web::scripted().requests()) {
        // Other requests may be in the record as well, so only those to the clear address are
        // counted.
        if (r.url == clear) clears.push_back(r);
    }
    ASSERT_EQ(clears.size(), 1u);
    EXPECT_NE(clears[0].body.value_or("").find("\"loginName\":\"device-account\""), std::string::npos);
    Step(2);
    EXPECT_EQ(Toast(), "Delete Data Failed!");
    EXPECT_EQ(DB::GetInt("AvailabeStage", 0), 12) << "nothing local is lost";
    EXPECT_EQ(RankManagerCalls::Of(rank.get()).ClearDataCount, 0) << "the rank record stays";
    // The quit belongs to a wipe that succeeded; after a refusal the game keeps running with its
    // data.
    EXPECT_TRUE(platform::ServiceState::current().quitRequests.empty());

    Step(30);
    panel = Open();
    ASSERT_NE(panel, nullptr);
    signIn();
    Press(*panel, "ButtonClearData");
    Confirm();
    Step(1);
    EXPECT_EQ(Toast(), "Delete Data Success!");
    EXPECT_FALSE(DB::HasKey("AvailabeStage"));
    EXPECT_EQ(RankManagerCalls::Of(rank.get()).ClearDataCount, 1);
    EXPECT_TRUE(platform::ServiceState::current().quitRequests.empty()) << "the quit waits half a second";
    // The quit follows the success tip after its delay, and the exact count of 1 shows that the
    // refused attempt left no late quit behind.
    Step(5);
    EXPECT_EQ(platform::ServiceState::current().quitRequests.size(), 1u);
}

// A player in a team leaves it before the account is cleared; a leave that fails stops the wipe
// with everything kept.
TEST_F(DeveloperPanelTest, TheDataWipeLeavesTheTeamFirstAndAFailedLeaveKeepsEverything) {
    auto& holder = host.runtime().scene().createObject("CloudSettings");
    auto& settings = holder.addComponent<CloudInitializing>();
    Step(1);
    settings.ServerType = CloudServerType::Kii;
    settings.Url = "http://backend.test/kii";
    // No answers are scripted for this backend here, so the request to leave the team cannot
    // succeed. That is the failure the test needs.
    settings.AppID = "app";
    cloud->CurrLoginState = CloudLoginState::LoginSuccess;
    cloud->Account = "device-account";
    cloud->CurrentUser = CloudGameUser::Make();
    cloud->CurrentUser->HeadPars.ServerType = CloudServerType::Kii;
    team->currentTeam = std::make_shared<TeamInfo>();
    team->currentTeam->Item("_id", "t1");
    // The member record is made from its bucket, so that it knows its table. Together with the id
    // "m1" this gives the address the DELETE must go to.
    team->currentMember = CloudBucket::Make(TeamManager::TeamMemberTable, BucketScope::Application)->CreateNewObj<TeamMember>();
    team->currentMember->Item("_id", "m1");
    team->currentMember->teamId("t1");
    // The team, the member record and the player's record all name team t1, so the panel sees a
    // player who is really in a team.
    LocalUser::Current().SetTeamId("t1");
    DB::SetInt("AvailabeStage", 12);
    UIDevelop* panel = Open();
    ASSERT_NE(panel, nullptr);
    Press(*panel, "ButtonClearData");
    Confirm();
    Step(3);
    std::vector<std::string> urls;
    for (const auto& r : platform::Web::scripted().requests()) {
        // Method and address are joined into one string so that the first entry can be checked for
        // both the DELETE and the record's path.
        if (r.url.starts_with("http://backend.test/")) urls.push_back(r.method + " " + r.url);
    }
    ASSERT_FALSE(urls.empty());
    EXPECT_NE(urls.front().find("DELETE"), std::string::npos) << "the own member record goes first";
    EXPECT_NE(urls.front().find("/buckets/TeamMemberTable/objects/m1"), std::string::npos);
    // Clearing the account comes after leaving the team, so with the leave failed no request may
    // reach the clear function.
    for (const std::string& url : urls) EXPECT_EQ(url.find("clear_user"), std::string::npos) << url;
    EXPECT_EQ(Toast(), "Delete Data Failed!");
    EXPECT_EQ(LocalUser::Current().GetTeamId(), "t1");
    EXPECT_EQ(DB::GetInt("AvailabeStage", 0), 12);
    EXPECT_TRUE(platform::ServiceState::current().quitRequests.empty());
}

// Clearing sends the add message with 0, not a use message, and the list must hold exactly that
// one. The stored value is written as 0 and not deleted: a missing key would read as -1.
TEST_F(DeveloperPanelTest, TheClearButtonsEmptyACurrencyAndItsStoredValue) {
    struct Case {
        const char* button;
        const char* key;
        const char* event;
    };
    for (const Case& c : {Case{"ButtonClearGold", "UserCoin", "ON_COIN_ADD 0"}, Case{"ButtonClearMoney", "UserMoney", "ON_MONEY_ADD 0"}}) {
        SCOPED_TRACE(c.button);
        LocalUser::Current().Coins = LocalUser::Current().Money = 70;
        DB::SetInt(c.key, 70);
        sent.clear();
        UIDevelop* panel = Open();
        ASSERT_NE(panel, nullptr);
        Press(*panel, c.button);
        EXPECT_EQ(std::string(c.key) == "UserCoin" ? LocalUser::Current().Coins : LocalUser::Current().Money, 0);
        EXPECT_EQ(DB::GetInt(c.key, -1), 0);
        EXPECT_EQ(sent, std::vector<std::string>{c.event});
        Step(6);
    }
}

TEST_F(DeveloperPanelTest, TheBattlePassControlsSetAndClearThePassLevel) {
    BattlePassManager pass;
    struct Case {
        const char* typed;
        int level;
    };
    // A level within the pass is taken as typed, while 45 ends at 30, the highest level the pass
    // gives here.
    for (const Case& c : {Case{"7", 7}, Case{"45", 30}}) {
        SCOPED_TRACE(c.typed);
        UIDevelop* panel = Open();
        ASSERT_NE(panel, nullptr);
        Type(*panel, "InputBattlePassNum", c.typed);
        Press(*panel, "ButtonAddBattlePassExp");
        EXPECT_EQ(pass.CurrentData.level, c.level);
        EXPECT_TRUE(pass.LevelUp);
        EXPECT_TRUE(manager->Get<UIBattlePass>()->m_needPlayEffect) << "the window plays the level-up next time";
        Step(6);
    }
    UIDevelop* panel = Open();
    Press(*panel, "ButtonClearBattlePass");
    EXPECT_EQ(pass.CurrentData.level, 1);
    // The comma belongs to the search text: without it a stored level of 10 or 12 would match as
    // well.
    EXPECT_NE(DB::GetString("UserBattlePassData").find("\"level\":1,"), std::string::npos);
    Step(6);
}

TEST_F(DeveloperPanelTest, TheCollectionControlsAddExperienceSetTheLevelOpenAKindAndClear) {
    testing::CollectElementKinds kinds;
    std::unique_ptr<CollectElementManager> owned;
    // A manager is made only when none exists yet. Either way the test works on the static
    // instance, which is the one the panel's buttons reach.
    if (CollectElementManager::instance == nullptr) owned = std::make_unique<CollectElementManager>();
    CollectElementManager& collect = *CollectElementManager::instance;
    std::unique_ptr<GameRewardManager> rewards;  // pays the completed levels
    if (GameRewardManager::Instance == nullptr) rewards = std::make_unique<GameRewardManager>();
    collect.CurrentData = CollectElementManager::CollectElementData(CollectElementManager::EType::CollectPurple, platform::DateTime::now());
    collect.m_isActive = true;
    UIDevelop* panel = Open();
    ASSERT_NE(panel, nullptr);
    // A look at the panel with the collection row: TOVANEST_DEVELOP_CAPTURE=<png>.
    if (const char* at = std::getenv("TOVANEST_DEVELOP_CAPTURE")) {
        platform::ScreenCapture::captureToPng(at);
        Step(2);
    }
    Type(*panel, "InputCollectElementNum", "130");
    Press(*panel, "ButtonCollectElementExp");
    // 130 points from a fresh record give level 1 with 30 left over, so the first level used up
    // 100.
    EXPECT_EQ(collect.GetCurrentLevel(), 1);
    EXPECT_EQ(collect.GetCurrentExp(), 30);
    Step(6);

    panel = Open();
    Type(*panel, "InputCollectElementNum", "2");
    Press(*panel, "ButtonCollectElementLevel");
    // Read back through Load, so the check covers what was stored and not only what the manager
    // holds in memory.
    EXPECT_EQ(CollectElementManager::CollectElementData::Load()->currentLevel, 2);
    Step(6);

    // The kinds' windows forced open in turn, then the calendar again.
    for (std::optional<CollectElementManager::EType> kind :
         {std::optional(CollectElementManager::EType::CollectPurple), std::optional(CollectElementManager::EType::CollectFlyBomb),
          std::optional<CollectElementManager::EType>()}) {
        // Each press moves the forced kind one step on: none to CollectPurple, to CollectFlyBomb,
        // and back to none, where the calendar decides again.
        panel = Open();
        Press(*panel, "ButtonCollectElementKind");
        EXPECT_EQ(collect.DevOpenedKind(), kind);
        Step(6);
    }

    panel = Open();
    Press(*panel, "ButtonClearCollectElement");
    EXPECT_FALSE(collect.CurrentData);
    EXPECT_FALSE(DB::HasKey(CollectElementManager::CollectElementData::kKey));
    // With no record at all the level reads as 0, so callers need not check for the data first.
    EXPECT_EQ(collect.GetCurrentLevel(), 0);
    Step(6);
    // Makes sure no collection record is left in the store when the test ends.
    DB::DeleteKey(CollectElementManager::CollectElementData::kKey);
}

TEST_F(DeveloperPanelTest, TheEndlessTogglesMirrorTheSwitchOnShowingAndOnlyAChangeSwitchesIt) {
    platform::SceneObject& holder = host.runtime().scene().createObject("DebugSwitch");
    DebugSwitch& debug = holder.addComponent<DebugSwitch>();
    // The panel and the chain's hook below both reach the switch through this static reference, so
    // it must be set before the panel opens.
    DebugSwitch::Instance = platform::Ref<DebugSwitch>(&debug);
    // The developer's chain kind as the home hands it to the chain.
    EndlessRewardsManager::openEndless = [] { return DebugSwitch::Instance ? DebugSwitch::Instance->OpenEndless : 0; };
    EndlessRewardsManager endless;
    // The value 2 belongs to the plain endless toggle and 1 to the ad-based one. Showing the panel
    // sets the toggles from this value and must not count as the developer changing them.
    debug.OpenEndless = 2;
    DB::SetInt(EndlessRewardsManager::kPopDayKey, 5);  // wiped only by the chain's reset
    UIDevelop* panel = Open();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->m_toggleEndless->isOn());
    EXPECT_FALSE(panel->m_toggleEndlessAds->isOn());
    EXPECT_EQ(DB::GetInt(EndlessRewardsManager::kPopDayKey, 0), 5) << "showing the panel switches nothing";
    EXPECT_EQ(panel->State, WindowState::Show);

    // Turning the other toggle on is a real change: the switch goes from 2 to 1, the chain is
    // reset, which wipes the stored day, and the panel closes.
    panel->m_toggleEndlessAds->setIsOn(true);
    Step(3);
    EXPECT_EQ(debug.OpenEndless, 1);
    EXPECT_FALSE(DB::HasKey(EndlessRewardsManager::kPopDayKey)) << "the chain was reset";
    EXPECT_EQ(endless.ConfigType(), 1) << "and rebuilt as the ad-based chain";
    EXPECT_EQ(panel->State, WindowState::Hide);
    // Both statics point at things that end with this test, so they are cleared for the tests
    // after it.
    EndlessRewardsManager::openEndless = nullptr;
    DebugSwitch::Instance.reset();
}

TEST_F(DeveloperPanelTest, SwitchingTheABGroupStoresItAndQuits) {
    App::ABUser = 0;
    UIDevelop* panel = Open();
    ASSERT_NE(panel, nullptr);
    // The label names the group a press would switch to, not the current one: with group 0 active
    // it offers B.
    EXPECT_EQ(panel->GetChildComponent<platform::Text>("Text", UIWindow::Find("ButtonSwitchABUser", panel->transform.get()))->text(),
              "切换为B用户");
    Press(*panel, "ButtonSwitchABUser");
    EXPECT_EQ(App::ABUser, 1);
    // The new group is stored as well as set, so that it is there again after the quit this press
    // asks for.
    EXPECT_EQ(DB::GetInt("UserAB", -1), 1);
    EXPECT_EQ(platform::ServiceState::current().quitRequests.size(), 1u);
    App::ABUser = 0;
}

// The A/B rows list the tests of their kind that have a stored group and show the first one's;
// a group the registry takes quits, one it refuses shows "Error Set Group!".
TEST_F(DeveloperPanelTest, TheABRowsShowTheStoredGroupsAndSetOnlyWhatTheRegistryTakes) {
    ABTestSettingData tests;
    // The third value is the number of groups. Board has 3, so 0 to 2 are valid and the typed 3
    // further down is just out of range.
    tests.ABTests = {{"Board", ABTestManager::TestType::User, 3, 0}, {"Gift", ABTestManager::TestType::Event, 2, 0},
                     {"Sale", ABTestManager::TestType::Event, 2, 0}};
    // The source below is a lambda without captures, so it can only reach the local settings
    // through a static pointer. The old source is put back at the end, before those settings go
    // out of scope.
    static const ABTestSettingData* declared = nullptr;
    declared = &tests;
    const auto before = ABTestSettingData::instanceSource;
    ABTestSettingData::instanceSource = [] { return declared; };
    // Drops what the registry had already loaded, so that it reads the declared tests and the
    // stored groups written below.
    ABTestManager::Reset();
    // Keys and values are parallel lists: Board is in group 1, Gift in 0 and Sale in 1.
    DB::SetString("UserTestDic", R"({"keys":["Board"],"values":[1]})");
    DB::SetString("EventTestDic", R"({"keys":["Gift","Sale"],"values":[0,1]})");
    UIDevelop* panel = Open();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->m_userAB.dropdown, nullptr);
    ASSERT_NE(panel->m_eventAB.dropdown, nullptr);
    EXPECT_EQ(panel->m_userAB.dropdown->options().size(), 1u);
    EXPECT_EQ(panel->m_eventAB.dropdown->options().size(), 2u);
    EXPECT_EQ(panel->GetChildComponent<platform::InputField>("InputABTest_User")->text(), "1");
    EXPECT_EQ(panel->GetChildComponent<platform::InputField>("InputABTest_Event")->text(), "0");
    // Selects Sale, the second event test. The group field follows the choice, and the last case
    // below then sets Sale's group, not Gift's.
    panel->m_eventAB.dropdown->setValue(1);
    EXPECT_EQ(panel->GetChildComponent<platform::InputField>("InputABTest_Event")->text(), "1") << "the chosen test's group";

    const struct {
        const char* input;
        const char* button;
        const char* typed;
        bool quits;
    } cases[] = {
        {"InputABTest_User", "ButtonABTest_User", "1", false},    // the group already stored
        {"InputABTest_User", "ButtonABTest_User", "3", false},    // out of range
        {"InputABTest_User", "ButtonABTest_User", "two", false},  // unreadable: -1
        {"InputABTest_Event", "ButtonABTest_Event", "0", true},  // the game quits: the last case
    };
    for (const auto& c : cases) {
        // Quit requests add up over the cases, so each case compares with the count taken just
        // before its press.
        const size_t quits = platform::ServiceState::current().quitRequests.size();
        Type(*panel, c.input, c.typed);
        Press(*panel, c.button);
        EXPECT_EQ(platform::ServiceState::current().quitRequests.size(), quits + (c.quits ? 1 : 0)) << c.button << " " << c.typed;
        if (!c.quits) {
            EXPECT_EQ(Toast(), "Error Set Group!") << c.typed;
        }
    }
    // Only the accepted entry changed anything: Sale went from 1 to 0, and Board kept its group 1
    // through three refusals.
    EXPECT_EQ(ABTestManager::GetABTestGroup("Sale"), 0);
    EXPECT_EQ(ABTestManager::GetABTestGroup("Board"), 1);
    ABTestSettingData::instanceSource = before;
    ABTestManager::Reset();
}

TEST_F(DeveloperPanelTest, TheContentServerChoiceIsShownQuietlyAndAChangeStoresItAndQuits) {
    // Set before the panel opens, so that the dropdown has a value to show: Release is its third
    // entry, index 2, and Test is index 1.
    App::SetBundleServerType(RemoteServerType::Release);
    UIDevelop* panel = Open();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->m_bundleServer, nullptr);
    EXPECT_EQ(panel->m_bundleServer->value(), 2);
    EXPECT_EQ(panel->m_bundleServer->options().size(), 3u);
    // The dropdown calls its listener when its value changes, so a panel that filled it carelessly
    // while opening would store the choice and quit at once.
    EXPECT_TRUE(platform::ServiceState::current().quitRequests.empty()) << "showing it changes nothing";
    EXPECT_TRUE(UIWindow::Find("ButtonCloseDevelopMode", panel->transform.get())->gameObject().activeSelf());

    panel->m_bundleServer->setValue(1);
    EXPECT_EQ(App::BundleServerType(), RemoteServerType::Test);
    EXPECT_EQ(DB::GetInt("BundleServerType", -1), 1);
    EXPECT_EQ(platform::ServiceState::current().quitRequests.size(), 1u);
}

TEST_F(DeveloperPanelTest, ADevelopmentPackageHasNoButtonToLeaveDevelopMode) {
    // The flag is read when the panel is shown, so it is set before Open. The test before this one
    // shows the button present without it.
    loader.DevelopPackage = true;
    UIDevelop* panel = Open();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(UIWindow::Find("ButtonCloseDevelopMode", panel->transform.get())->gameObject().activeSelf());
    loader.DevelopPackage = false;
}

TEST_F(DeveloperPanelTest, TokensAreNeverWrittenToTheLog) {
    FireBaseDimension* firebase = QuilloraPlugin::Firebase();
    ASSERT_NE(firebase, nullptr);
    UIDevelop* panel = Open();
    ASSERT_NE(panel, nullptr);
    Press(*panel, "ButtonCopyFirebaseToken");
    // Without a token the button copies nothing: it asks for one, exactly once, and tells the
    // developer to try again.
    EXPECT_EQ(Toast(), "Firebase Instance Token is null! Start try to get! Please try again after this tip dissapear!");
    EXPECT_EQ(FireBaseDimensionCalls::Of(firebase).InstanceTokenRequests, 1);
    // Finding this line shows that the panel's messages do reach the captured log, which gives the
    // absence checks below their meaning.
    EXPECT_TRUE(platform::Log::contains(platform::LogLevel::Info, "Firebase Instance Token is null! Start try to get."));

    firebase->InstanceToken = "inst-7f3a9c21";
    firebase->MessageToken = "msg-55d0e4b8";
    // Steps well past the first tip, so that the next toast read is the one from the second press.
    Step(50);
    Press(*panel, "ButtonCopyFirebaseToken");
    EXPECT_EQ(Toast(), "Firebase Instance Token copy success!");
    Step(3);
    Press(*panel, "ButtonCopyFirebaseMessageToken");
    EXPECT_EQ(Toast(), "Firebase Message Token copy success!");
    // Both tokens are looked for at every level and anywhere in a line, so a token inside a longer
    // message would be found too.
    for (const char* token : {"inst-7f3a9c21", "msg-55d0e4b8"}) {
        for (auto level : {platform::LogLevel::Info, platform::LogLevel::Warning, platform::LogLevel::Error}) {
            EXPECT_FALSE(platform::Log::contains(level, token)) << token;
        }
    }
}

// The country board holds DE and US. A code it lacks is refused with a tip and the panel stays;
// one it has (in any case) becomes the IP country code as typed, and the next showing shows it.
TEST_F(DeveloperPanelTest, TheCountryCodeTakesOnlyACountryOfTheBoardAndIsShownOnTheNextShowing) {
    // The board's entries decide which codes are accepted, so the test brings its own two and
    // clears the static list at the end.
    RankManager::countryItemConfig = {{10, "DE"}, {20, "US"}};
    IpDetector::UserIpData.reset();
    UIDevelop* panel = Open();
    ASSERT_NE(panel, nullptr);
    // A code must match a whole entry: "DEU" is refused although it begins with DE.
    for (const char* refused : {"FR", "", "DEU"}) {
        SCOPED_TRACE(refused);
        Type(*panel, "InputCountryCode", refused);
        Click(*panel, "ButtonChangeCountryCode");
        Step(3);  // past the panel's 0.3 s between two clicks
        EXPECT_EQ(Toast(), "Unavailable Country code!");
        EXPECT_FALSE(IpDetector::UserIpData.has_value()) << "no country is made up";
        EXPECT_EQ(panel->State, WindowState::Show) << "the panel stays";
    }
    Type(*panel, "InputCountryCode", "de");
    Click(*panel, "ButtonChangeCountryCode");
    Step(3);
    ASSERT_TRUE(IpDetector::UserIpData.has_value());
    EXPECT_EQ(IpDetector::UserIpData->CountryCode, "de") << "kept as typed";
    // The typed form is kept in the data, and GetCountryCode is what turns "de" into the
    // upper-case code.
    EXPECT_EQ(IpDetector::GetCountryCode(), "DE");
    EXPECT_EQ(panel->State, WindowState::Hide) << "the panel closes";

    Step(6);
    // Changed behind the panel's back, so that the field can only show US if it is filled again at
    // every showing.
    IpDetector::UserIpData->CountryCode = "US";
    panel = Open();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetChildComponent<platform::InputField>("InputCountryCode")->text(), "US");
    RankManager::countryItemConfig.clear();
    IpDetector::UserIpData.reset();
}

// The ads log writes each placement rule of the ad settings as one JSON line under the panel's
// tag; the wheel's dump writes the prize tables in use. Neither closes the panel.
TEST_F(DeveloperPanelTest, TheAdsLogAndTheStepWheelDumpWriteTheirTablesAsJson) {
    using QLPlugin::AdLogicUnit;
    AdLogicUnit heart;
    heart.type = QuilloraADS::AdType::Video;
    heart.logicPoint = "AddHeart";
    heart.stageStart = 5;
    heart.perDayCount = 3;
    AdLogicUnit insert;
    insert.logicPoint = "GameWinInsert";
    insert.watchCD = 90;
    insert.showSpace = 2;
    // The adapter has to be set up before Ads() is used, because the rules below are written into
    // its settings.
    QuilloraPlugin::InitAdsAdapter();
    ASSERT_NE(QuilloraPlugin::Ads(), nullptr);
    QuilloraPlugin::Ads()->Setting.logicUnits = {heart, insert};
    TovanestSettingData settings;
    RandomCommonReward prize;
    prize.weight = 7;
    prize.rewards.push_back(CommonReward{});
    settings.addStepDrawConfig.m_configs = {prize};
    settings.addStepDrawConfig.m_adsConfigs = {prize, prize};
    // The previous settings are kept so they can be put back: the new reference points at a local
    // object that is gone when the test ends.
    const platform::Ref<TovanestSettingData> before = TovanesteApp::SettingData;
    TovanesteApp::SettingData = platform::Ref<TovanestSettingData>(settings);
    // Clears the wheel's own setting, so that the dump falls back to the tables given here and not
    // to ones left by an earlier test.
    AddStepDrawSetting::Reset();
    // Counts log entries that hold both the panel's tag and the given text. An entry counts once
    // however often the text occurs in it, so a result of 1 means one line for that rule.
    auto lines = [](const std::string& text) {
        size_t n = 0;
        for (const auto& entry : platform::Log::entries()) {
            if (entry.text.find("<UIDevelop>") != std::string::npos && entry.text.find(text) != std::string::npos) ++n;
        }
        return n;
    };

    UIDevelop* panel = Open();
    ASSERT_NE(panel, nullptr);
    platform::Log::clear();
    Click(*panel, "ButtonAdsLog");
    Step(3);
    for (const AdLogicUnit& unit : QuilloraPlugin::Ads()->Setting.logicUnits) {
        // The expected text comes from the same JSON writer the log is compared with, so adding a
        // field to the rule does not break this check.
        EXPECT_EQ(lines(platform::json::toJson(unit)), 1u) << unit.logicPoint;
    }
    EXPECT_EQ(panel->State, WindowState::Show);

    platform::Log::clear();
    Click(*panel, "ButtonDumpAddStepConfig");
    Step(3);
    EXPECT_EQ(lines(platform::json::toJson(settings.addStepDrawConfig)), 1u) << "the settings' tables, no remote ones";
    EXPECT_EQ(panel->State, WindowState::Show);

    QuilloraPlugin::Ads()->Setting.logicUnits.clear();
    AddStepDrawSetting::Reset();
    TovanesteApp::SettingData = before;
}

TEST_F(DeveloperPanelTest, AReleaseBuildNeverShowsThePanel) {
    App::developMode = false;
    // The editor flag from the constructor stays on, which shows that being in the editor is not
    // enough to allow develop mode.
    host.runtime().device().isDevelopmentBuild = false;
    App::SetDevelopMode(true);
    EXPECT_FALSE(App::DevelopMode()) << "develop mode needs a developer build";
    // Writes the field directly and so gets round the setter's check; Open must then refuse on its
    // own because of the build.
    App::developMode = true;  // as if stored data said so anyway
    UIDevelop::Open();
    Step(3);
    EXPECT_EQ(manager->CurrentPop(), nullptr);
    // Shown by any other road, it closes again at once.
    manager->Pop<UIDevelop>();
    Step(6);
    EXPECT_EQ(manager->CurrentPop(), nullptr);
}

// ---- teams ----
// The team button shows the manager's state: whether it is open, the team and the seven feeds.
TEST_F(DeveloperPanelTest, TheTeamButtonShowsTheTeamManagersState) {
    UIDevelop* panel = Open();
    ASSERT_NE(panel, nullptr);
    Press(*panel, "ButtonTeamState");
    // Each of the seven feeds is shown as one character: a dash while nothing has been requested,
    // and 3 once its request has failed, as the second state below shows.
    EXPECT_EQ(Toast(), "teams: closed, team none, members 0, feeds -------");

    team->isActive = true;
    // The manager is made active and initialised before the request, so that its feeds are due.
    // The team id in the line comes from the player's record, since no team was loaded.
    team->InitData();
    LocalUser::Current().SetTeamId("team-7");
    team->RequestData();  // not logged in: every due feed fails at once
    Press(*panel, "ButtonTeamState");
    EXPECT_EQ(Toast(), "teams: active, team team-7, members 0, feeds 3333333");
    // TOVANEST_TEAM_CAPTURE=<file> keeps a picture of the panel with the team's line.
    if (const char* file = std::getenv("TOVANEST_TEAM_CAPTURE")) {
        platform::ScreenCapture::captureToPng(file);
        Step(2);
    }
}

}  // namespace
}  // namespace tovanest
