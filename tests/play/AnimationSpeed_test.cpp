// The wheel's speed curve: the area under a curve, the duration that covers an amount under it,
// the per-frame speed of the clips and the one callback at the end of a run.

#include "play/AnimationSpeed.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/anim/Animation.h"
#include "platform/anim/AnimationClip.h"
#include "platform/device/DeviceProfile.h"
#include "platform/device/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/testing/TestHost.h"

namespace tovanest {
namespace {

using platform::AnimationCurve;
using platform::Keyframe;

class AnimationSpeedTest : public ::testing::Test {
protected:
    AnimationSpeedTest() {
        host.runtime().device().isEditor = true;  // logged errors reach the captured log
        platform::Log::setCapture(true);
        platform::Log::clear();
        clip = std::make_unique<platform::AnimationClip>("Spin");
        clip->setCurve("", "Transform", "localEulerAngles.z", AnimationCurve::linear(0.0f, 0.0f, 20.0f, 360.0f));
        clip->setWrapMode(platform::AnimationWrapMode::Loop);
        platform::SceneObject& wheel = platform::Scene::createObject("Wheel");
        anim = &wheel.addComponent<platform::Animation>();
        anim->setPlayAutomatically(false);
        anim->setClip(clip.get());
        speed = &wheel.addComponent<AnimationSpeed>();
        host.step(1, 0.0f);  // the component starts
    }
    ~AnimationSpeedTest() override { platform::Log::setCapture(false); }

    float ClipSpeed() const { return anim->state("Spin")->speed(); }

    platform::TestHost host;
    std::unique_ptr<platform::AnimationClip> clip;
    platform::Animation* anim = nullptr;
    AnimationSpeed* speed = nullptr;
};

TEST_F(AnimationSpeedTest, TheAreaIsTheExactIntegralOfTheHermiteSegments) {
    const struct {
        const char* name;
        AnimationCurve curve;
        float area;
    } cases[] = {
        {"constant 1", AnimationCurve::constant(0.0f, 1.0f, 1.0f), 1.0f},
        {"linear 0 to 2", AnimationCurve({{0.0f, 0.0f, 2.0f, 2.0f}, {1.0f, 2.0f, 2.0f, 2.0f}}), 1.0f},
        {"linear 1 to 0", AnimationCurve({{0.0f, 1.0f, -1.0f, -1.0f}, {1.0f, 0.0f, -1.0f, -1.0f}}), 0.5f},
        // Flat ends from 1.5 down to 0: the cubic's area is the trapezoid's.
        {"ease out 1.5 to 0", AnimationCurve({{0.0f, 1.5f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f}}), 0.75f},
        // Two segments: h (y0 + y1) / 2 + (m0 - m1) h² / 12 each.
        {"up and down", AnimationCurve({{0.0f, 0.0f, 0.0f, 3.0f}, {0.5f, 1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, -3.0f, 0.0f}}),
         2.0f * (0.25f + 3.0f * 0.25f / 12.0f)},
        {"one key", AnimationCurve({{0.0f, 5.0f, 0.0f, 0.0f}}), 0.0f},
    };
    for (const auto& c : cases) {
        speed->curve = c.curve;
        EXPECT_NEAR(speed->DefiniteIntegralCurve(), c.area, 1e-5f) << c.name;
    }
    speed->curve = AnimationCurve::constant(0.0f, 1.0f, 1.0f);
    EXPECT_FLOAT_EQ(speed->SetDurationByArea(18.0f, 540.0f).m_duration, 30.0f);
    speed->curve = AnimationCurve({{0.0f, 1.0f, -1.0f, -1.0f}, {1.0f, 0.0f, -1.0f, -1.0f}});
    EXPECT_FLOAT_EQ(speed->SetDurationByArea(18.0f, 540.0f).m_duration, 60.0f) << "half the area, twice the time";
}

// A zero speed or a curve without area would give an endless or undefined run: the clip's own
// length is used and the call is logged.
TEST_F(AnimationSpeedTest, NoSpeedOrNoAreaRunsForTheClipsLength) {
    const struct {
        const char* name;
        float speed;
        AnimationCurve curve;
    } cases[] = {
        {"speed 0", 0.0f, AnimationCurve::constant(0.0f, 1.0f, 1.0f)},
        {"flat zero curve", 18.0f, AnimationCurve::constant(0.0f, 1.0f, 0.0f)},
        {"no keys", 18.0f, AnimationCurve()},
    };
    for (const auto& c : cases) {
        platform::Log::clear();
        speed->curve = c.curve;
        EXPECT_FLOAT_EQ(speed->SetDurationByArea(c.speed, 720.0f).m_duration, 20.0f) << c.name;
        EXPECT_TRUE(platform::Log::contains(platform::LogLevel::Error, "has no duration")) << c.name;
    }
}

TEST_F(AnimationSpeedTest, TheClipsFollowTheCurveAndTheCallbackRunsOncePerRun) {
    speed->curve = AnimationCurve({{0.0f, 1.0f, -1.0f, -1.0f}, {1.0f, 0.0f, -1.0f, -1.0f}});
    speed->ResetAnim();
    EXPECT_FLOAT_EQ(ClipSpeed(), 0.0f) << "rewound and still";
    int done = 0;
    speed->SetDuration(2.0f).OnAllComplete([&] { ++done; }).Play("Spin");
    EXPECT_TRUE(anim->isPlaying("Spin"));
    host.step(2, 0.25f);  // a quarter of the way
    EXPECT_NEAR(ClipSpeed(), 0.75f, 1e-4f);
    host.step(4, 0.25f);
    EXPECT_NEAR(ClipSpeed(), 0.25f, 1e-4f);
    EXPECT_EQ(done, 0);
    host.step(3, 0.25f);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(speed->IsPlaying());
    host.step(8, 0.25f);
    EXPECT_EQ(done, 1) << "once";

    speed->SetDuration(1.0f).Play("Spin");
    host.step(5, 0.25f);
    EXPECT_EQ(done, 2) << "a later run calls back again";
}

TEST_F(AnimationSpeedTest, AnObjectWithoutAnAnimationIsLoggedAndDisabled) {
    platform::SceneObject& bare = platform::Scene::createObject("Bare");
    AnimationSpeed& lone = bare.addComponent<AnimationSpeed>();
    host.step(1, 0.0f);
    EXPECT_TRUE(platform::Log::contains(platform::LogLevel::Error, "预制体需要Animation脚本!"));
    EXPECT_FALSE(lone.enabled());
}

}  // namespace
}  // namespace tovanest
