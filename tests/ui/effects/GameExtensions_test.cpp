#include "ui/effects/GameExtensions.h"

#include <gtest/gtest.h>

#include "framework/util/Timer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/testing/TestHost.h"
#include "platform/ui/RichLabel.h"
#include "ui/effects/NumberEffect.h"

namespace tovanest {
namespace {

// The game's counters count over half a second unless told otherwise, on the frames of the
// game's loop (timers first, then the counts).
TEST(GameExtensions, DONumberCountsOverHalfASecondByDefault) {
    platform::TestHost host;
    Timer::Reset();
    NumberEffect::Reset();
    auto& label = platform::Scene::createObject("Coins").addComponent<platform::RichLabel>();
    label.setText("120");
    int completions = 0;
    GameExtensions::DONumber(&label, 200.0f);
    auto frame = [] {
        Timer::AdvanceClocks(0.125f);
        Timer::Update();
        NumberEffect::OnUpdate();
    };
    frame();
    frame();
    EXPECT_EQ(label.text(), "160") << "at 0.25 s";
    frame();
    frame();
    EXPECT_EQ(label.text(), "200") << "at 0.5 s";
    EXPECT_EQ(NumberEffect::showingItems.size(), 1u);
    frame();
    EXPECT_TRUE(NumberEffect::showingItems.empty()) << "done the frame after";

    GameExtensions::DONumber(&label, 7.0f, 0.0f, [&] { ++completions; });
    EXPECT_EQ(label.text(), "7");
    EXPECT_EQ(completions, 1);
    NumberEffect::Reset();
    Timer::Reset();
}

}  // namespace
}  // namespace tovanest
