// Presets of the loading and start screens: a preset of the animation data plays and then
// completes, showing its object when it starts (after its delay); a preset missing from the data
// or a missing object completes at once, so the screen waiting on it still ends.
#include "ui/animation/PresetPlayer.h"

#include <gtest/gtest.h>

#include "framework/util/Timer.h"
#include "platform/device/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"
#include "tests/ui/WindowTestSupport.h"
#include "ui/animation/AgileManager.h"

namespace tovanest {
namespace {

class PresetPlayerTest : public testing::WindowWorld {
protected:
    PresetPlayerTest() {
        Timer::Reset();
        m_presets = host.runtime().registerPhaseHook(platform::Phase::Update, [] {
            Timer::AdvanceClocks(platform::Time::deltaTime());
            AgileManager::Update();
        });
        target = &host.runtime().scene().createObject("Target", manager->layerNormal());
        target->setActive(false);
    }
    ~PresetPlayerTest() override {
        host.runtime().unregisterPhaseHook(m_presets);
        AgileManager::Reset();
        Timer::Reset();
    }
    platform::SceneObject* target = nullptr;

private:
    platform::Runtime::HookId m_presets = 0;
};

TEST_F(PresetPlayerTest, APresetShowsItsObjectAfterItsDelayAndCompletesWhenPlayed) {
    int completed = 0;
    PresetPlayer::Play("ShowLoginPlayBtn", target, [&] { ++completed; }, 0.2f);  // 0.3 s long
    Step(1, 0.1f);
    EXPECT_FALSE(target->activeSelf()) << "still in its delay";
    Step(2, 0.1f);
    EXPECT_TRUE(target->activeSelf());
    EXPECT_EQ(completed, 0);
    Step(5, 0.1f);
    EXPECT_EQ(completed, 1);
}

TEST_F(PresetPlayerTest, AMissingPresetOrObjectCompletesAtOnce) {
    int completed = 0;
    PresetPlayer::Play("NoSuchPreset", target, [&] { ++completed; });
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(target->activeSelf());
    EXPECT_TRUE(platform::Log::contains(platform::LogLevel::Error, "missing animation preset NoSuchPreset"));
    PresetPlayer::Play("ShowLoginPlayBtn", nullptr, [&] { ++completed; });
    EXPECT_EQ(completed, 2);
}

}  // namespace
}  // namespace tovanest
