// The game's own start (the start scene of the packed content, as app/main.cpp runs it): the
// start screen sets the presets up on its panel and camera, and the presets the game's flows fly
// are in its animation data and play there for real, in the game's frame loop, as long as their
// timed stand-ins last without the data.
#include "ui/animation/AgileManager.h"

#include <gtest/gtest.h>

#include <string>

#include "app/PlatformTypes.h"
#include "framework/app/App.h"
#include "framework/app/State.h"
#include "framework/util/Timer.h"
#include "platform/device/DeviceProfile.h"
#include "platform/device/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/testing/TestHost.h"
#include "tests/app/StartSceneWorld.h"
#include "ui/animation/AgileDB.h"
#include "ui/animation/UIAgileObject.h"

namespace tovanest {
namespace {

using platform::SceneObject;
using platform::Vector3;

class GameStartPresets : public ::testing::Test {
protected:
    GameStartPresets() : host(testsupport::StartSceneOptions()) {
        AgileManager::Reset();
        startPlatformServices(host.runtime());
        host.runtime().device().isEditor = true;
        platform::Log::setCapture(true);
        testsupport::AnswerEveryRequest();
        host.step(120);  // the start screen loads: bundles, settings, animation data, managers
    }
    ~GameStartPresets() override { AgileManager::Reset(); }

    platform::TestHost host;
};

TEST_F(GameStartPresets, TheStartScreenSetsThePresetsUpAndTheGamesFlightsPlayFromItsData) {
    ASSERT_EQ(platform::Prefs::getInt("TotalLoginCount"), 1) << "the start screen loaded";
    EXPECT_EQ(platform::Log::count(platform::LogLevel::Error, ""), 0u);
    SceneObject* panel = AgileManager::m_agileGamePanel.get();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->transform().parent(), &platform::Scene::find("Agile")->transform());
    EXPECT_EQ(AgileManager::agileCamera.get(), platform::Scene::find("AgileCamera")->getComponent<platform::Camera>());
    ASSERT_NE(AgileDB::Instance(), nullptr);

    // The presets of the board's goal flights, the susliks, the collection event's fly-up and the
    // fly bombs' take-off, flights and hover, the fruit box's and the blue basket's pieces and the
    // two halves of a chess piece's climb.
    struct Flight {
        const char* preset;
        bool path;  // flown along a path (else from a start position, by the agile's own move)
    };
    const Flight flights[] = {{"CollectElement", true},   {"RocketCollectElement", true}, {"UIEffect_DiamondFly", true},
                              {"HatBird_Fly", true},      {"Susliks_Hide", false},        {"QuickCollectItem", false},
                              {"FlyBomb_PreFly", false},  {"FlyBomb_StartFly", true},     {"FlyBomb_AndBomb", true},
                              {"FlyBomb_Hover", false},   {"FruitBox_Fly", true},         {"BlueBasket_Fly", true},
                              {"ChessMove", false},       {"ChessMove_Block", false}};
    State& state = *App::Instance->CurentState();
    for (const Flight& f : flights) {
        SCOPED_TRACE(f.preset);
        ASSERT_NE(AgileDB::Instance()->GetAgile(f.preset), nullptr);
        SceneObject& source = platform::Scene::createObject(std::string(f.preset) + "Icon");
        SceneObject* icon = state.Pool.CreateObject(source);
        AgileManager::Mode1Agile* flight = AgileManager::Mode1(f.preset);
        flight->Object(icon);
        if (f.path) flight->MoveFromTo({-1, -2, 0}, {2, 3, 0});
        else flight->SetStartPos({1, 1, 0});
        const float duration = flight->GetDuration();
        EXPECT_FLOAT_EQ(duration, AgileManager::GetPresetDuration(f.preset)) << "as long as its stand-in";
        const float start = Timer::s_currentGameTime;
        float completedAt = -1;
        flight->OnAllComplete([&] { completedAt = Timer::s_currentGameTime; })->Play();
        SceneObject* carrier = flight->GetTrans();
        ASSERT_NE(carrier, nullptr);
        EXPECT_NE(carrier, icon) << "a carrier of the panel";
        EXPECT_EQ(icon->transform().parent(), &carrier->transform());
        host.step();
        EXPECT_TRUE(AgileManager::IsPlaying());
        host.step(static_cast<int>(duration * 60) + 2);
        EXPECT_GE(completedAt, start + duration - 1.0f / 30) << "played for its length";
        EXPECT_LE(completedAt, start + duration + 1.0f / 60);
        EXPECT_FALSE(icon->activeSelf()) << "the carried copy is back in the state's pool";
        EXPECT_EQ(AgileManager::PlayingCount(), 0);
    }
    EXPECT_EQ(platform::Log::count(platform::LogLevel::Error, ""), 0u);
}

}  // namespace
}  // namespace tovanest
