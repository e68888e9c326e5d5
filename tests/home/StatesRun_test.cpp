// The screen states on the game's start scene, as the app starts it: the start state builds the
// game's managers in their order and shows the login window; the play button changes to the home
// state, which on a fresh install at stage 1 goes straight into the first level; the level state
// starts its level only once its loading window has hidden, and the level's end brings the home
// state back. Each state reports its load time, the first time in a build as a first load.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ads_analytics/GA.h"
#include "ads_analytics/QuilloraPlugin.h"
#include "board/GameArea.h"
#include "play/GameLogic.h"
#include "content/GameBundleManager.h"
#include "framework/app/App.h"
#include "framework/app/State.h"
#include "home/GameState.h"
#include "home/MapState.h"
#include "home/StartState.h"
#include "home/UILoading.h"
#include "home/UILogin.h"
#include "home/UIMainLoading.h"
#include "home/UIPreGameTips.h"
#include "furnishing/RoomManager.h"
#include "furnishing/UIAcceptRoom.h"
#include "furnishing/UserRoomManager.h"
#include "board/stage/StageData.h"
#include "platform/prefs/Prefs.h"
#include "platform/testing/TestHost.h"
#include "player/GlobalVars.h"
#include "player/LocalUser.h"
#include "tests/app/StartSceneWorld.h"
#include "ui/windows/UIWindowManager.h"

namespace tovanest {
namespace {

using Steps = std::vector<std::string>;

class StatesRun : public ::testing::Test {
protected:
    StatesRun() : host(testsupport::StartSceneOptions()) {
        startPlatformServices(host.runtime());
        testsupport::AnswerEveryRequest();
        RoomManager::PreparedRoom = RoomManager::ReleasedRoom = -1;
        StartState::StepTrace = [this](std::string_view step) { startSteps.emplace_back(step); };
        MapState::StepTrace = [this](std::string_view step) { mapSteps.emplace_back(step); };
    }
    ~StatesRun() override {
        StartState::StepTrace = nullptr;
        MapState::StepTrace = nullptr;
    }

    State* Current() const { return App::Instance ? App::Instance->CurentState() : nullptr; }
    static bool AcceptRoomUp() {
        const UIWindowManager* windows = UIWindowManager::Instance;
        const auto* accept = windows ? windows->Get<UIAcceptRoom>(UIWindowManager::GetWindowName<UIAcceptRoom>()) : nullptr;
        return accept && accept->Activite();
    }
    template <class T>
    T* CurrentAs() const {
        return dynamic_cast<T*>(Current());
    }
    // Steps until the state of class T is current and has loaded.
    template <class T>
    bool Reach(int frames = 600) {
        return host.pumpUntil([&] { return CurrentAs<T>() && Current()->IsLoadComplete(); }, frames);
    }
    UILogin* Login() const {
        UIWindowManager* windows = UIWindowManager::Instance;
        return windows ? windows->Get<UILogin>(UIWindowManager::GetWindowName<UILogin>()) : nullptr;
    }
    UILoading* Loading() const {
        UIWindowManager* windows = UIWindowManager::Instance;
        return windows ? windows->Get<UILoading>(UIWindowManager::GetWindowName<UILoading>()) : nullptr;
    }
    // Through the login window into the home state.
    void Play() {
        ASSERT_TRUE(Reach<StartState>()) << "the start screen loaded";
        ASSERT_TRUE(host.pumpUntil([&] { return Login() && Login()->PlayBtnShown(); }, 300)) << "the play button shows";
        Login()->OnClickPlay();
    }
    // The load-time events of a state class sent so far.
    std::vector<std::string> LoadTimes(std::string_view type) const {
        std::vector<std::string> found;
        if (GA* ga = QuilloraPlugin::GA()) {
            for (const auto& e : ga->Events()) {
                if (e.name.find(std::string(":") + std::string(type) + ":") != std::string::npos &&
                    e.name.find("LoadTime:") != std::string::npos) {
                    found.push_back(e.name);
                }
            }
        }
        return found;
    }
    size_t Count(const Steps& steps, std::string_view name) const {
        return static_cast<size_t>(std::count(steps.begin(), steps.end(), name));
    }

    platform::TestHost host;
    Steps startSteps;
    Steps mapSteps;
};

TEST_F(StatesRun, AFreshInstallGoesFromTheStartThroughTheHomeIntoTheFirstLevelAndBackHome) {
    Play();
    EXPECT_EQ(startSteps,
              (Steps{"unload mark", "room catalogue", "room order", "sync adapter", "funnel step", "load time",
                     "flying icons", "audio controller", "items", "player rooms", "effects", "step tuning", "endless rewards",
                     "beginner money gift", "beginner ads gift", "player record", "player rooms data",
                     "home tutorials", "rewards", "champion league", "piggy bank", "win streak", "reminder dots",
                     "battle pass", "timed gifts", "teams", "leaderboards", "collection event", "word filter",
                     "shop daily gift", "seven-day reward", "achievement points", "hearts", "modal mask", "music",
                     "field sync", "cloud login", "login day", "login window", "stage section", "sound report",
                     "login report", "first login report", "attribution", "low device report",
                     "third analytics login"}));
    ASSERT_EQ(App::installState, App::InstallState::Install);
    ASSERT_EQ(LocalUser::Current().AvailabeStage, 1);

    // The home state loads behind its loading window; its load completion finds the fresh
    // install at stage 1 and changes on into the first level.
    ASSERT_TRUE(host.pumpUntil([&] { return App::Instance->TargetState() && dynamic_cast<GameState*>(App::Instance->TargetState()); }, 600));
    EXPECT_NE(CurrentAs<MapState>(), nullptr) << "the home state stays current while the level loads";
    EXPECT_EQ(Count(mapSteps, "rate us"), 1u) << "the features were detected on the change into the home state";
    EXPECT_EQ(Count(mapSteps, "first level or ceremony"), 1u);
    ASSERT_NE(GlobalVars::CurStageData, nullptr);
    EXPECT_EQ(GlobalVars::CurStageData->StageNum, 1);
    EXPECT_EQ(platform::Prefs::getInt("HasPopedAcceptRoom0", 0), 0) << "going into the level, the new-room ceremony is not played";
    EXPECT_FALSE(AcceptRoomUp());

    // The level loads; the level starts only once the loading window has hidden.
    ASSERT_TRUE(Reach<GameState>());
    GameState& level = *CurrentAs<GameState>();
    ASSERT_NE(level.Logic(), nullptr);
    UILoading* loading = Loading();
    ASSERT_NE(loading, nullptr);
    while (loading->GetState() != UIWindowManager::UIWindowState::Hide) {
        EXPECT_EQ(level.StartCount(), 0) << "not while the loading window covers the screen";
        ASSERT_LT(App::Instance->FrameCount, 10000);
        host.step();
    }
    EXPECT_EQ(level.StartCount(), 1);
    EXPECT_EQ(level.GetFlow(), State::StateFlow::WaittingUnLoad);
    EXPECT_EQ(Login(), nullptr) << "the start state unloaded: its login window is gone";
    EXPECT_EQ(UIMainLoading::instance, nullptr) << "and the first loading screen with it";
    EXPECT_TRUE(UIPreGameTips::Unloaded) << "the first home load unloaded the start-up message box";
    ASSERT_NE(UserRoomManager::Instance, nullptr);
    EXPECT_EQ(UserRoomManager::Instance->ClearFurnituresCount, 1)
        << "the home state unloaded behind the level's loading window, without a capture of the home scene";
    EXPECT_EQ(RoomManager::ReleasedRoom, 0) << "and released its room";

    // The level ends: home again, with the features detected again.
    App::Instance->ChangeState(std::make_unique<MapState>(LocalUser::Current().CurrentViewRoomIndex));
    ASSERT_TRUE(Reach<MapState>());
    host.step(120);
    EXPECT_NE(CurrentAs<MapState>(), nullptr) << "a second home load does not go into the level again";
    EXPECT_EQ(Count(mapSteps, "rate us"), 2u);
    EXPECT_EQ(level.Logic(), nullptr) << "the level state unloaded: its board is released";
    EXPECT_EQ(GameLogic::Instance, nullptr);

    EXPECT_EQ(RoomManager::PreparedRoom, 0) << "coming back loads the room again";

    // A room switch reloads the home state in place: no feature detection; the old room goes
    // before the new one loads. A reload with the same room keeps it.
    RoomManager::ReleasedRoom = -1;
    App::Instance->ReloadState(std::make_unique<MapState>(1));
    host.step(180);
    EXPECT_EQ(Count(mapSteps, "rate us"), 2u) << "no detection on a reload";
    EXPECT_EQ(Count(mapSteps, "first level or ceremony"), 3u) << "the reload completed";
    EXPECT_EQ(RoomManager::ReleasedRoom, 0);
    EXPECT_EQ(RoomManager::PreparedRoom, 1);
    RoomManager::ReleasedRoom = -1;
    App::Instance->ReloadState(std::make_unique<MapState>(1));
    host.step(180);
    EXPECT_EQ(Count(mapSteps, "first level or ceremony"), 4u);
    EXPECT_EQ(RoomManager::ReleasedRoom, -1) << "the same room stays loaded";

    // The next level: its interface bundles are still loaded from the first one.
    EXPECT_TRUE(GameBundleManager::HasLoaded("ui/ui_game"));
    App::Instance->ChangeState(std::make_unique<GameState>());
    ASSERT_TRUE(Reach<GameState>());
    ASSERT_TRUE(host.pumpUntil([&] { return level.StartCount() == 2; }, 300)) << "the same level state starts its next level";
    ASSERT_NE(level.Logic(), nullptr);
    EXPECT_EQ(level.Logic()->gameArea->StageNum, 1);

    host.step(120);  // the analytics queue sends its events
    EXPECT_EQ(LoadTimes("StartState"), (std::vector<std::string>{"FirstLoadTime:StartState:1"}));
    EXPECT_EQ(LoadTimes("GameState"), (std::vector<std::string>{"FirstLoadTime:GameState:1", "LoadTime:GameState:1"}));
    const std::vector<std::string> map = LoadTimes("MapState");
    ASSERT_EQ(map.size(), 4u);
    EXPECT_EQ(map[0], "FirstLoadTime:MapState:1");
    EXPECT_EQ(map[1], "LoadTime:MapState:1");
    EXPECT_EQ(platform::Prefs::getInt("VersionFirstLoadMapState10500"), 1);
}

TEST_F(StatesRun, APlayerPastTheFirstStageStaysOnTheHomeScreen) {
    platform::Prefs::setInt("AvailabeStage", 3);
    Play();
    ASSERT_TRUE(Reach<MapState>());
    host.step(300);
    EXPECT_NE(CurrentAs<MapState>(), nullptr);
    EXPECT_EQ(App::Instance->TargetState(), nullptr);
    EXPECT_EQ(Loading()->GetState(), UIWindowManager::UIWindowState::Hide) << "the loading window hid on the unload mark";
    ASSERT_NE(GlobalVars::CurStageData, nullptr);
    EXPECT_EQ(GlobalVars::CurStageData->StageNum, 3) << "the player's next level is ready";

    // Nothing built in the first room and its ceremony not shown yet: the home screen waits for
    // the ceremony. Once shown, a reload enters the room with the home screen at once.
    ASSERT_NE(UserRoomManager::Instance, nullptr);
    EXPECT_EQ(UserRoomManager::Instance->EnteredRoom, 0);
    EXPECT_TRUE(UserRoomManager::Instance->HeldHud);
    EXPECT_TRUE(AcceptRoomUp()) << "the ceremony is up";
    EXPECT_EQ(platform::Prefs::getInt("HasPopedAcceptRoom0", 0), 1) << "the ceremony marked the room as shown";
    Current()->UI.ClosePop();
    ASSERT_TRUE(host.pumpUntil([&] { return !AcceptRoomUp(); }, 120));
    App::Instance->ReloadState(std::make_unique<MapState>(0));
    host.step(180);
    EXPECT_FALSE(UserRoomManager::Instance->HeldHud);
    EXPECT_FALSE(AcceptRoomUp()) << "the reload does not play the ceremony again";
}

}  // namespace
}  // namespace tovanest
