// The game's start scene, started as the app starts it and then left alone, and the home screen
// after it: their frames make no heap allocation, neither in the platform's frame driver,
// behaviour lists, camera sort and canvas walk nor in the game's own frame loop. This executable counts every global operator new
// (tests/support/AllocationCounter.cpp). The same start also brings up the tutorial engine in the
// game's frame loop.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/PlatformTypes.h"
#include "framework/app/App.h"
#include "framework/app/State.h"
#include "home/MapState.h"
#include "home/UILogin.h"
#include "platform/device/Log.h"
#include "platform/input/InputState.h"
#include "platform/json/Json.h"
#include "platform/physics2d/BoxCollider.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/testing/TestHost.h"
#include "platform/time/Time.h"
#include "tests/app/StartSceneWorld.h"
#include "tests/support/AllocationCounter.h"
#include "ui/tutorial/FtueManager.h"
#include "ui/tutorial/FtuePressReceiver.h"
#include "ui/windows/UIWindowManager.h"

namespace tovanest {
namespace {

using testsupport::AllocationCounter;

// The app's start (app/main.cpp) on a test host: the packed game content, the start scene and
// the services a running game has. The connectivity pings get answers, so the game knows it is
// online and pings again only minutes later.
class StartSceneIdleFrames : public ::testing::Test {
protected:
    StartSceneIdleFrames() : host(testsupport::StartSceneOptions()) {
        startPlatformServices(host.runtime());
        testsupport::AnswerEveryRequest();
    }

    platform::TestHost host;
};

TEST_F(StartSceneIdleFrames, AllocateNothing) {
    host.step(120);  // the game starts: bundles, settings, windows, the login day, the pings
    ASSERT_EQ(platform::Prefs::getInt("TotalLoginCount"), 1) << "the start screen loaded and counted the login day";
    ASSERT_EQ(platform::Log::count(platform::LogLevel::Error, ""), 0u);
    ASSERT_EQ(platform::Log::count(platform::LogLevel::Warning, "No scripted answer"), 0u) << "the pings were answered";

    struct Frame {
        int64_t number;
        int64_t allocations;
    };
    std::vector<Frame> allocating;
    allocating.reserve(64);
    for (int i = 0; i < 600; ++i) {
        int64_t count = 0;
        {
            AllocationCounter counter;
            host.step();
            count = counter.count();
        }
        if (count != 0) allocating.push_back({platform::Time::frameCount(), count});
    }

    std::string unexpected;  // the first few
    int idle = 0;
    for (const Frame& f : allocating) {
        if (++idle <= 5) unexpected += " frame " + std::to_string(f.number) + ": " + std::to_string(f.allocations) + ";";
    }
    EXPECT_EQ(idle, 0) << "idle frames allocated:" << unexpected;
}

// A window of the game's templates, as its class will be.
class UIGameTips : public UIWindow {};

// What the tutorial engine hands its presentation.
class RecordingPresentation : public FtueManager::IFtueAdapter {
public:
    std::vector<std::string> calls;
    void SetData(const FtueData::FTUE& record) override { calls.push_back("SetData:" + std::to_string(record.id)); }
    void Start() override { calls.push_back("Start"); }
    void End() override { calls.push_back("End"); }
    void OnEventTrigger(const std::vector<platform::SceneObject*>& objects) override {
        calls.push_back("OnEventTrigger:" + objects.front()->name());
    }
    bool IsFtueObj(const std::vector<platform::SceneObject*>&) override { return true; }
    void ContinuePauseFtue() override {}
    platform::Camera* GetCamera() override { return nullptr; }
    bool IsAction(ContinueType) override { return false; }
};

// The tutorial engine comes up with the start screen, switched by the feature switch, with the
// home tutorials merged; the application steps it every frame, and windows that show or hide
// prepare and start their tutorials.
TEST_F(StartSceneIdleFrames, TheTutorialEngineRunsInTheGameLoop) {
    host.step(120);
    FtueManager* engine = FtueManager::Instance;
    ASSERT_NE(engine, nullptr);
    EXPECT_TRUE(FtueManager::IsOpen) << "the feature switch Ftue is on";
    EXPECT_TRUE(FtueManager::LoadedMapData);
    EXPECT_FALSE(engine->Datas().ftues.empty());

    FtueData data;
    ASSERT_TRUE(platform::json::fromJsonOverwrite(
        R"({"ftues":[{"id":900,"condition":{"type":1,"showUI":"UIGameTips"},"items":[{"contents":[{"key":"UI_Btn_OK"}]}]},
                     {"id":901,"condition":{"type":2,"hideUI":"UIGameTips"},"items":[{"contents":[{"key":"UI_Btn_OK"}]}]}]})",
        data));
    engine->Merge(data, "test");
    auto presentation = std::make_shared<RecordingPresentation>();
    engine->SetFtue(presentation);

    UIWindowManager* windows = UIWindowManager::Instance;
    ASSERT_NE(windows, nullptr);
    UIGameTips* tips = windows->Create<UIGameTips>();
    windows->Show(tips);
    ASSERT_TRUE(host.pumpUntil([&] { return tips->State == UIWindowManager::UIWindowState::Show; }, 120));
    EXPECT_EQ(presentation->calls, (std::vector<std::string>{"SetData:900", "Start"}));
    EXPECT_FALSE(windows->WindowEventValidata(tips)) << "no other window takes clicks while a tutorial plays";

    // Waiting for the player, a tap on a marked object reaches the presentation.
    engine->WaitingAction();
    const std::vector<platform::Camera*> cameras = platform::Camera::allCameras();
    ASSERT_FALSE(cameras.empty());
    const platform::Vector3 at = cameras.front()->screenToWorldPoint({200.0f, 300.0f, 0.0f});
    platform::SceneObject& target = host.runtime().scene().createObject("Target");
    target.transform().setPosition({at.x, at.y, 0.0f});
    target.addComponent<platform::BoxCollider>().setSize({1.0f, 1.0f});
    FtuePressReceiver::Add(target);
    host.runtime().input().touchBegin(0, {200.0f, 300.0f});
    host.step();
    host.runtime().input().touchEnd(0, {200.0f, 300.0f});
    host.step();
    EXPECT_EQ(presentation->calls.back(), "OnEventTrigger:Target");
    EXPECT_TRUE(windows->WindowEventValidata(tips));

    engine->End();
    EXPECT_TRUE(engine->IsFinishedFTUE(900));
    presentation->calls.clear();
    windows->Hide(tips);
    ASSERT_TRUE(host.pumpUntil([&] { return tips->State == UIWindowManager::UIWindowState::Hide; }, 120));
    EXPECT_EQ(presentation->calls, (std::vector<std::string>{"SetData:901", "Start"}));
}

// Past the login window, the home screen left alone makes no heap allocation either: the home
// state's per-frame work (the feeds of teams and leaderboards) and the frame loop around it.
TEST_F(StartSceneIdleFrames, TheHomeScreenAllocatesNothing) {
    platform::Prefs::setInt("AvailabeStage", 3);  // past the first level: the home screen stays
    host.step(120);
    UIWindowManager* windows = UIWindowManager::Instance;
    ASSERT_NE(windows, nullptr);
    UILogin* login = windows->Get<UILogin>(UIWindowManager::GetWindowName<UILogin>());
    ASSERT_NE(login, nullptr);
    ASSERT_TRUE(host.pumpUntil([&] { return login->PlayBtnShown(); }, 300));
    login->OnClickPlay();
    ASSERT_TRUE(host.pumpUntil(
        [] {
            State* state = App::Instance->CurentState();
            const UIWindow* loading = UIWindowManager::Instance->Get("UILoading");
            return dynamic_cast<MapState*>(state) && state->GetFlow() == State::StateFlow::WaittingUnLoad && loading &&
                   loading->GetState() == UIWindowManager::UIWindowState::Hide;
        },
        600));
    host.step(600);  // the analytics queues send the start's events

    int64_t allocating = 0;
    std::string frames;
    for (int i = 0; i < 300; ++i) {
        int64_t count = 0;
        {
            AllocationCounter counter;
            host.step();
            count = counter.count();
        }
        if (count != 0 && ++allocating <= 5) frames += " " + std::to_string(platform::Time::frameCount());
    }
    EXPECT_EQ(allocating, 0) << "frames that allocated:" << frames;
}

}  // namespace
}  // namespace tovanest
