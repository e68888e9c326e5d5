#include "home/UIMainLoading.h"

#include <gtest/gtest.h>

#include "framework/App.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/testing/TestHost.h"
#include "tests/framework/AppTestSupport.h"

namespace tovanest {
namespace {

// The screen runs inside an application, whose frame starts the hide routine.
class MainLoadingTest : public ::testing::Test {
protected:
    MainLoadingTest() {
        platform::SceneObject& ui = platform::Scene::createObject("UI");
        screen = &platform::Scene::createObject("UIMainLoading", &ui.transform());
        screen->setActive(false);
        testing::StartApp(host);
    }
    // Frames of 0.1 s.
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) {
            loading.OnUpdate();
            host.step(1, 0.1f);
        }
    }
    platform::TestHost host;
    platform::SceneObject* screen = nullptr;
    UIMainLoading loading;
};

TEST_F(MainLoadingTest, ItHidesOnceItsTimeIsUpAndItsConditionHolds) {
    struct Case {
        float duration;
        int framesUp;  // frames of 0.1 s it stays up while the condition holds
    };
    const Case cases[] = {{0.5f, 10}, {2.0f, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.duration);
        bool ready = false;
        int hides = 0;
        loading.Init();
        loading.SetDuration(c.duration).SetCondition([&] { return ready; }).OnHide([&] { ++hides; }).ShowLoading();
        EXPECT_TRUE(screen->activeSelf());
        EXPECT_EQ(loading.ProgressText(), "");
        Step(30);
        EXPECT_TRUE(loading.IsShowing()) << "the condition does not hold yet";
        ready = true;
        Step(1);
        EXPECT_TRUE(loading.IsHidden());
        EXPECT_FALSE(screen->activeSelf());
        EXPECT_EQ(hides, 1);

        ready = true;
        loading.Init();
        loading.SetDuration(c.duration).SetCondition([&] { return ready; }).OnHide([&] { ++hides; });
        Step(c.framesUp - 1);
        EXPECT_TRUE(loading.IsShowing()) << "at least max(duration, 1 s)";
        Step(2);
        EXPECT_TRUE(loading.IsHidden());
        EXPECT_EQ(hides, 2);
    }
}

TEST_F(MainLoadingTest, ProgressIsShownInPercentWithTwoDecimals) {
    struct Case {
        float progress;
        const char* text;
    };
    const Case cases[] = {{0.0f, "Downloading(0.00%)"}, {0.4567f, "Downloading(45.67%)"}, {1.0f, "Downloading(100.00%)"}};
    for (const Case& c : cases) {
        loading.SetProcess(c.progress);
        EXPECT_EQ(loading.ProgressText(), c.text);
    }
}

TEST_F(MainLoadingTest, TheFirstScreenIsTheInstance) {
    EXPECT_EQ(UIMainLoading::instance, &loading);
    UIMainLoading second;
    EXPECT_EQ(UIMainLoading::instance, &loading);
}

}  // namespace
}  // namespace tovanest
