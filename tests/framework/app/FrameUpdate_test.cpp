/*
 * Tests a frame rate counter that sets the target rate when it wakes and writes the measured rate
 * to a label. The tests create the label first, wake the counter with AddCounter, then step the
 * host with a chosen frame length and read the label. ShowFPS is static and shared by all
 * counters, so the fixture resets it after each test.
 */
#include "framework/app/FrameUpdate.h"

#include <gtest/gtest.h>

#include "framework/app/App.h"
#include "platform/device/Application.h"
#include "platform/device/Log.h"
#include "platform/scene/Scene.h"
#include "platform/testing/TestHost.h"
#include "platform/ui/Text.h"

using tovanest::FrameUpdate;

namespace {

platform::Text& AddLabel() { return platform::Scene::createObject("TextFPS").addComponent<platform::Text>(); }

FrameUpdate& AddCounter(int fps) {
    auto& object = platform::Scene::createObject("FrameUpdate");
    object.setActive(false);  // the scene's field values are in place before it wakes
    auto& counter = object.addComponent<FrameUpdate>();
    counter.FPS = fps;
    object.setActive(true);
    return counter;
}

class FrameUpdateTest : public ::testing::Test {
protected:
    void TearDown() override { FrameUpdate::ShowFPS = false; }
};

TEST_F(FrameUpdateTest, WakingSetsTheTargetAndHidesTheLabel) {
    platform::TestHost host;
    auto& label = AddLabel();
    auto& counter = AddCounter(45);
    EXPECT_EQ(platform::Application::targetFrameRate(), 45);
    EXPECT_TRUE(counter.gameObject().keptAcrossLoads());
    EXPECT_FALSE(label.gameObject().activeSelf());
    // Longer than the 30 frames after which the last test already has a measured rate, so a
    // counter that ignored ShowFPS would have written by now.
    host.step(40);
    EXPECT_FALSE(label.gameObject().activeSelf());
    EXPECT_EQ(label.text(), "");
}

TEST_F(FrameUpdateTest, ShowsTheMeasuredRateAfterEachHalfSecond) {
    struct Case {
        int framesPerSecond;
        const char* text;
    };
    const Case cases[] = {{60, "60 FPS 60"}, {30, "30 FPS 60"}};
    for (const Case& c : cases) {
        platform::TestHost host;
        auto& label = AddLabel();
        AddCounter(60);
        FrameUpdate::ShowFPS = true;
        const float dt = 1.0f / static_cast<float>(c.framesPerSecond);
        const int framesPerPeriod = c.framesPerSecond / 2;
        // At 60 frames per second a period is 30 frames: 29 steps leave the label empty and the
        // 30th writes. Four rounds show that nothing carries over from one period to the next.
        for (int period = 1; period <= 4; ++period) {
            // Cleared because the same text is written each period and a new write would otherwise
            // go unseen.
            label.setText("");
            host.step(framesPerPeriod - 1, dt);
            EXPECT_EQ(label.text(), "") << c.framesPerSecond << " fps, period " << period;
            EXPECT_TRUE(label.gameObject().activeSelf());
            host.step(1, dt);
            EXPECT_EQ(label.text(), c.text) << c.framesPerSecond << " fps, period " << period;
        }
        FrameUpdate::ShowFPS = false;
        host.step();
        EXPECT_FALSE(label.gameObject().activeSelf());
    }
}

TEST_F(FrameUpdateTest, WithoutALabelItIsLoggedAndCountingGoesOn) {
    platform::TestHost host;
    const bool develop = tovanest::App::developMode;
    // Set before the counter wakes, since the missing label is reported at that moment.
    tovanest::App::developMode = true;
    auto& counter = AddCounter(60);
    EXPECT_TRUE(platform::Log::contains(platform::LogLevel::Error, "TextFPS"));
    FrameUpdate::ShowFPS = true;
    host.step(30);
    EXPECT_EQ(counter.m_CurrentFps, 60);
    tovanest::App::developMode = develop;
}

}  // namespace
