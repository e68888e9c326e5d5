// The game's start scene started as the app starts it: its objects give the game's start-up the
// window manager's camera, the frame-rate label and the first loading screen's end, and the start
// reaches the loaded start screen without an error.

#include <gtest/gtest.h>

#include "app/PlatformTypes.h"
#include "framework/app/App.h"
#include "framework/services/CrashReport.h"
#include "framework/app/FrameUpdate.h"
#include "framework/services/LocalCrashReportKit.h"
#include "home/app/TovanesteApp.h"
#include "home/StartState.h"
#include "home/UIMainLoading.h"
#include "platform/device/Application.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/testing/TestHost.h"
#include "platform/ui/Text.h"
#include "tests/app/StartSceneWorld.h"
#include "ui/windows/UIWindowManager.h"

namespace tovanest {
namespace {

TEST(StartScene, GivesTheStartUpItsCameraLabelAndLoadingScreen) {
    // Installed before the host exists, so that this kit is already in place for whatever the
    // start-up reports; the end of the test reads its records back.
    CrashReport::Install(std::make_unique<LocalCrashReportKit>());
    platform::TestHost host(testsupport::StartSceneOptions());
    startPlatformServices(host.runtime());
    // Set up before the first frame is stepped, so that requests sent during the frames below find
    // an answer.
    testsupport::AnswerEveryRequest();
    // 90 frames are 1.5 seconds at 60 frames a second.
    host.step(90);

    // Without an App the state is null, the cast below gives null too, and the test fails with its
    // message instead of crashing.
    State* state = App::Instance ? App::Instance->CurentState() : nullptr;
    ASSERT_TRUE(dynamic_cast<StartState*>(state) && state->IsLoadComplete()) << "the start screen loaded";
    ASSERT_NE(TovanesteApp::SettingData, nullptr);

    platform::SceneObject* uiCamera = platform::Scene::find("UICamera");
    ASSERT_NE(uiCamera, nullptr);
    ASSERT_NE(UIWindowManager::Instance, nullptr);
    EXPECT_EQ(UIWindowManager::Instance->Camera(), uiCamera->getComponent<platform::Camera>());

    platform::SceneObject* counter = platform::Scene::find("FrameUpdate");
    ASSERT_NE(counter, nullptr);
    platform::Transform* labelAt = counter->transform().find("TextFPS");
    ASSERT_NE(labelAt, nullptr);
    platform::SceneObject* label = &labelAt->gameObject();
    EXPECT_FALSE(label->activeSelf()) << "hidden until the frame rate is asked for";
    FrameUpdate::ShowFPS = true;
    // Half a second is 30 frames at 60 a second, so 61 frames in a row hold a full period wherever
    // in a period the switch was turned on.
    host.step(61);  // a whole half-second period counted
    EXPECT_EQ(label->getComponent<platform::Text>()->text(), "60 FPS 60");
    // The switch is static and outlives this test's host, so it is turned off again for tests that
    // run later in the same process.
    FrameUpdate::ShowFPS = false;
    EXPECT_EQ(platform::Application::targetFrameRate(), 60);

    ASSERT_NE(UIMainLoading::instance, nullptr);
    EXPECT_TRUE(UIMainLoading::instance->IsHidden()) << "the first loading screen has gone";

    // The cast is to a reference: if another kit had replaced the one installed at the top, it
    // would throw std::bad_cast and fail the test.
    const auto& records = dynamic_cast<const LocalCrashReportKit&>(CrashReport::Kit()).Records();
    for (const auto& record : records) {
        EXPECT_NE(record.level, CrashReportKit::Level::Error) << record.text;
    }
}

}  // namespace
}  // namespace tovanest
