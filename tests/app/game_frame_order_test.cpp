// The order of the game's own per-frame work (TovanesteApp::OnUpdate), pinned on the game as the
// app starts it: the start scene on the packed game content, run until the settings data has
// loaded, which is when that work begins.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/PlatformTypes.h"
#include "framework/util/CountDownManager.h"
#include "framework/services/RemoteConfigKit.h"
#include "framework/util/Timer.h"
#include "home/app/TovanestSettingData.h"
#include "home/app/TovanesteApp.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/testing/TestHost.h"
#include "platform/ui/RichLabel.h"
#include "tests/app/StartSceneWorld.h"
#include "ui/effects/NumberEffect.h"

namespace tovanest {
namespace {

std::vector<std::string>& FrameLog() {
    static std::vector<std::string> log;
    return log;
}

// A remote-configuration service that never gets ready, so that both the remote flags and the
// second analytics service's facade ask it for its status every frame.
class NeverReadyKit : public RemoteConfigKit {
public:
    int DependencyStatus() const override {
        FrameLog().push_back("remote-config status");
        return kStatusUnreported;
    }
    bool FetchAndActivate(double, std::function<void(bool)>, std::string& failure) override {
        failure = "not ready";
        return false;
    }
    std::vector<std::string> Keys() const override { return {}; }
    std::string GetValue(std::string_view) const override { return {}; }
};

class GameFrameOrder : public ::testing::Test {
protected:
    static platform::TestHostOptions startOptions() {
        platform::TestHostOptions options = testsupport::StartSceneOptions();
        RemoteConfigKit::Install(std::make_unique<NeverReadyKit>());
        return options;
    }

    GameFrameOrder() : host(startOptions()) {
        startPlatformServices(host.runtime());
        testsupport::AnswerEveryRequest();
    }
    ~GameFrameOrder() override { RemoteConfigKit::Install(nullptr); }

    platform::TestHost host;
};

TEST_F(GameFrameOrder, TimersThenNumberCountersThenTheSecondAnalyticsServiceThenCountdowns) {
    ASSERT_TRUE(host.pumpUntil([] { return TovanesteApp::SettingData != nullptr && CountDownManager::Instance; }, 300));

    // One job for each step, all due in the next frame.
    Timer::AddDelayFunc(-1.0f, [] { FrameLog().push_back("timers"); });
    auto& label = platform::Scene::createObject("Counter").addComponent<platform::RichLabel>();
    label.setText("7");
    NumberEffect::DONumber(&label, 7.0f, 1.0f, [] { FrameLog().push_back("number counters"); });
    ASSERT_TRUE(CountDownManager::Instance->StartCountDown("FrameOrder", 0));
    CountDownManager::Instance->OnComplete("FrameOrder", CountDownManager::CountDownType::Local,
                                           [] { FrameLog().push_back("countdowns"); });
    FrameLog().clear();
    host.step();
    const std::vector<std::string> expected = {
        "remote-config status",  // the remote flags
        "timers",
        "number counters",
        "remote-config status",  // the second analytics service
        "countdowns",
    };
    EXPECT_EQ(FrameLog(), expected);
}

}  // namespace
}  // namespace tovanest
