// The obstacle records' services of a running level, with a current state whose pool holds the
// effect templates of tests/fixtures/effects: the effects they play sit where the rules place
// them, and the flights they start land only once they have flown.
#include "play/GameLogicHitServices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "board/GameArea.h"
#include "board/GameBlock.h"
#include "play/GameLogic.h"
#include "framework/util/Timer.h"
#include "board/stage/StageData.h"
#include "platform/scene/SceneObject.h"
#include "tests/board/BoardTestSupport.h"
#include "tests/board/RunningLogicTest.h"
#include "tests/framework/RecordingAudio.h"
#include "tests/ui/EffectTestSupport.h"
#include "ui/animation/AgileManager.h"
#include "ui/effects/EffectManager.h"

namespace tovanest {
namespace {

using E = GameElements;
using C = TBlockColor;

class HitServicesTest : public testing::RunningLogicTest {
protected:
    static constexpr float kDt = 0.01f;
    static constexpr float kFlight = 0.5f;  // the flying preset's play time here

    void SetUp() override {
        RunningLogicTest::SetUp();
        GameAudioManager::Init(std::make_unique<testing::RecordingAudio>(effects.sounds));
        AgileManager::SetPresetDuration("BlueBasket_Fly", kFlight);
        testing::InitFullBoard(*area);
        logic->m_particleNode = &effects.CreateNode("Particle").transform();
        hitServices = std::make_unique<GameLogicHitServices>(*logic);
    }
    void TearDown() override {
        hitServices.reset();
        RunningLogicTest::TearDown();
    }
    void Frame() {
        Timer::AdvanceClocks(kDt);
        Timer::Update();
        AgileManager::Update();
        logic->Update();
    }
    void RunFor(float seconds) {
        const float end = Timer::s_currentGameTime + seconds;
        while (Timer::s_currentGameTime < end - 1e-4f) Frame();
    }
    // The effects playing whose object's name starts with the prefix.
    std::vector<platform::SceneObject*> Playing(const std::string& prefix) const {
        std::vector<platform::SceneObject*> found;
        for (const auto& [id, effect] : effects.manager->CurrentEffects()) {
            platform::SceneObject* obj = effect->EffectObj();
            if (obj != nullptr && obj->name().rfind(prefix, 0) == 0) found.push_back(obj);
        }
        return found;
    }
    // A view object for the element's layer on the cell, as the board presentation hosts it.
    platform::SceneObject& PlaceView(int x, int y, E element) {
        auto& sprites = logic->m_gridImgs[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
        sprites.layers.resize(static_cast<std::size_t>(GameLayerCount));
        platform::SceneObject& view = effects.CreateNode("layer");
        sprites.layers[static_cast<std::size_t>(area->GetElementLayerIndex(element))].item = &view;
        return view;
    }

    testing::EffectHost effects;
    std::unique_ptr<GameLogicHitServices> hitServices;
};

// An opening 3 x 2 curtain hides under an effect shifted from its view to the middle of its cells
// (110 right, 55 down) and scaled to them; every active "Ring<n>" node of its view (the view itself
// included) plays "Effect_CurtainRing<n>" where it stands, at the pieces' scale.
TEST_F(HitServicesTest, AnOpeningCurtainHidesUnderItsEffectAndPlaysARingOnEveryShownRing) {
    ASSERT_TRUE(effects.bundleLoaded);
    platform::SceneObject& view = PlaceView(2, 2, E::Curtain);
    view.transform().setPosition({10.0f, 20.0f, 0.0f});
    platform::SceneObject& close = effects.CreateNode("Close", &view.transform());
    platform::SceneObject& first = effects.CreateNode("Ring1", &close.transform());
    first.transform().setLocalPosition({-3.0f, 4.0f, 0.0f});
    effects.CreateNode("Ring3", &view.transform()).transform().setLocalPosition({5.0f, 0.0f, 0.0f});
    effects.CreateNode("Ring1", &view.transform()).setActive(false);  // hidden: plays nothing

    stage::Curtain curtain;
    curtain.pointStart = {2, 2};
    curtain.pointEnd = {4, 3};
    curtain.collectItem = testing::Goal(E::Block, C::Color1, 1);  // its one unit arrives below
    area->Curtains.curtains.push_back(curtain);
    area->Curtains.InitData(*area);
    area->Curtains.curtains.front().OnCollect(*area, *hitServices);

    const std::vector<platform::SceneObject*> ones = Playing("Effect_CurtainRing1");
    const std::vector<platform::SceneObject*> threes = Playing("Effect_CurtainRing3");
    ASSERT_EQ(ones.size(), 1u) << "the hidden ring plays nothing";
    ASSERT_EQ(threes.size(), 1u);
    EXPECT_EQ(ones[0]->transform().position(), (platform::Vector3{7.0f, 24.0f, 0.0f}));
    EXPECT_EQ(threes[0]->transform().position(), (platform::Vector3{15.0f, 20.0f, 0.0f}));
    EXPECT_EQ(ones[0]->transform().parent(), logic->m_particleNode.get());
    EXPECT_EQ(ones[0]->transform().localScale(), GameBlock::BLOCK_SCALE);

    const std::vector<platform::SceneObject*> hide = Playing("Effect_CurtainPrefabHide");
    ASSERT_EQ(hide.size(), 1u);
    EXPECT_EQ(hide[0]->transform().position(), (platform::Vector3{120.0f, -35.0f, 0.0f}));
    EXPECT_NEAR(hide[0]->transform().localScale().x, 100.0f, 1e-3f);
    EXPECT_NEAR(hide[0]->transform().localScale().y, 66.667f, 1e-2f);
}

TEST_F(HitServicesTest, AFiringRocketsEffectIsTurnedToWhereItFires) {
    ASSERT_TRUE(effects.bundleLoaded);
    struct Case {
        TDirection dir;
        float angle;  // about the screen axis, 0..360
    };
    const Case cases[] = {{TDirection::EDir_Up, 0.0f}, {TDirection::EDir_Right, 270.0f}, {TDirection::EDir_Down, 180.0f},
                          {TDirection::EDir_Left, 90.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(ToString(c.dir));
        effects.manager->RecoveryEffect();
        stage::Rocket rocket;
        rocket.point = {4, 4};
        rocket.dir = c.dir;
        rocket.color = C::Color2;
        rocket.count = 1;
        area->Rockets.Rockets = {rocket};
        area->Rockets.InitData(*area);
        ASSERT_TRUE(area->Rockets.Rockets.front().AddCollect(C::Color2, 0, 0, -1.0f));
        area->Rockets.Rockets.front().OnLanding(*area, *hitServices);
        const std::vector<platform::SceneObject*> fired = Playing("Effect_RocketFly");
        ASSERT_EQ(fired.size(), 1u);
        const float z = fired[0]->transform().localEulerAngles().z;
        EXPECT_NEAR(std::fmod(z + 360.0f, 360.0f), c.angle, 0.01f);
        EXPECT_EQ(fired[0]->transform().localScale(), (platform::Vector3{100.0f, 100.0f, 1.0f}));
        area->Init();
    }
}

// A seed waits 0.35 s before it flies; a soft-sweets fragment flies at once. Either lands only
// when its flight has played.
TEST_F(HitServicesTest, SeedsAndSoftSweetFragmentsLandWhenTheirFlightHasPlayed) {
    ASSERT_TRUE(effects.bundleLoaded);
    int seeds = 0;
    int fragments = 0;
    hitServices->FlySeed(0, 0, 4, 4, [&] { ++seeds; });
    hitServices->FlySoftSweets(2, 0, 0, 4, 4, [&] { ++fragments; });
    RunFor(kFlight - 0.05f);
    EXPECT_EQ(fragments, 0);
    RunFor(0.1f);
    EXPECT_EQ(fragments, 1);
    EXPECT_EQ(seeds, 0);
    RunFor(0.35f - 0.1f);
    EXPECT_EQ(seeds, 0);
    RunFor(0.1f);
    EXPECT_EQ(seeds, 1);
}

}  // namespace
}  // namespace tovanest
