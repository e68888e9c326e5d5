// The busy sample level as a developer build opens it (--stage 200): it opens without a logged
// error or warning, its board shows two rainbows side by side, and the finger's swap of them sets
// the whole board off: particles burst, the move is spent, and the board comes to wait again with
// the rainbows gone. The game's headless player takes the login and the home as a person would.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "app/HeadlessPlayer.h"
#include "platform/device/Log.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneGraph.h"
#include "platform/testing/TestHost.h"
#include "player/GlobalVars.h"
#include "tests/app/StartSceneWorld.h"
#include "tests/support/BusyLevel.h"

namespace {

using testsupport::BusyLevel;

int LiveParticles() {
    int live = 0;
    for (const platform::ParticleSystem* system : platform::Scene::graph().findObjectsOfType<platform::ParticleSystem>())
        live += system->particleCount();
    return live;
}

TEST(BusyLevel, TheRainbowsSwappedSetTheWholeBoardOff) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("tovanest-busy-level-" + std::to_string(::getpid()));
    platform::TestHostOptions options = testsupport::StartSceneOptions();
    options.deviceProfile = BusyLevel::DeveloperProfile(dir);
    {
        platform::TestHost host(options);
        tovanest::startPlatformServices(host.runtime());
        testsupport::AnswerEveryRequest();
        // The headless player takes the login's play button and plays on after the swap.
        tovanest::HeadlessPlayer::Install(host.runtime(), true);
        BusyLevel::Open(host.runtime());
        ASSERT_TRUE(host.pumpUntil(
            [] { return tovanest::GlobalVars::CurStageNum == BusyLevel::kStage && BusyLevel::WaitingBoard() != nullptr; }, 3000,
            600.0))
            << "the busy level opens and its board waits for a move";
        EXPECT_FALSE(platform::Log::contains(platform::LogLevel::Error, "")) << "no error while the level opens";
        EXPECT_FALSE(platform::Log::contains(platform::LogLevel::Warning, "")) << "no warning while the level opens";

        const tovanest::GameLogic* logic = BusyLevel::WaitingBoard();
        tovanest::Position a, b;
        ASSERT_TRUE(BusyLevel::Rainbows(*logic, a, b));
        const int movesBefore = logic->HostedArea()->LeftSteps();
        ASSERT_TRUE(host.pumpUntil([] { return BusyLevel::SwapRainbows(); }, 60));

        int mostParticles = 0;
        bool settled = false;
        for (int frame = 0; frame < 1200 && !settled; ++frame) {
            host.step();
            mostParticles = std::max(mostParticles, LiveParticles());
            settled = frame > 30 && BusyLevel::WaitingBoard() != nullptr;
        }
        ASSERT_TRUE(settled) << "the board comes to wait again";
        logic = BusyLevel::WaitingBoard();
        EXPECT_EQ(logic->HostedArea()->LeftSteps(), movesBefore - 1) << "one move spent";
        EXPECT_FALSE(BusyLevel::Rainbows(*logic, a, b)) << "the rainbows are used up";
        EXPECT_GT(mostParticles, 50) << "the bursts of a whole board";
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
