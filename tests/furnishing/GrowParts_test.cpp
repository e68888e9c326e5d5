// The grow parts' channels and the build particles' shape sizes.
#include <gtest/gtest.h>

#include "framework/util/Timer.h"
#include "furnishing/BuildEffectMaker.h"
#include "furnishing/GrowAnimSelector.h"
#include "platform/device/Log.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/scene/SceneObject.h"
#include "platform/device/DeviceProfile.h"
#include "platform/scene/SceneGraph.h"
#include "platform/testing/TestHost.h"

namespace tovanest {
namespace {

TEST(GrowParts, APartWithoutAPlayingChannelIsReportedAndStillPlays) {
    platform::TestHost host;
    host.runtime().device().isEditor = true;
    // The clock and the pending entries are static, so what an earlier test left there could
    // otherwise run in this test's updates.
    Timer::Reset();
    struct Case {
        bool alpha, scale, position, rotation, color;
        bool plays;
    };
    // The basic preset has no rotation and no colour: ticking only those plays nothing.
    const Case cases[] = {
        {true, true, true, true, true, true},    {false, false, true, false, false, true},
        {false, false, false, true, false, false}, {false, false, false, false, true, false},
        {false, false, false, true, true, false},
    };
    for (const Case& c : cases) {
        // A new part for each case keeps the channels and state of an earlier Play out of the next
        // check.
        GrowAnimSelector& part = host.runtime().scene().createObject("Part").addComponent<GrowAnimSelector>();
        part.alpha = c.alpha;
        part.scale = c.scale;
        part.position = c.position;
        part.rotation = c.rotation;
        part.color = c.color;
        EXPECT_EQ(part.HasPlayingChannel(), c.plays) << c.alpha << c.scale << c.position << c.rotation << c.color;
        platform::Log::clear();
        int done = 0;
        part.Play(0.0f, {}, [&] { ++done; });
        // The message must appear exactly when no ticked channel can play: position alone logs
        // nothing, while rotation with colour logs it.
        EXPECT_EQ(platform::Log::contains(platform::LogLevel::Error, "至少要勾选一个动画播放类型!"), !c.plays);
        Timer::AdvanceClocks(0.1f);  // the game clock the parts wait on without animation data
        Timer::Update();
        // The callback comes even when nothing can animate, so a sequence waiting on this part
        // does not hang.
        EXPECT_EQ(done, 1) << "played anyway";
        EXPECT_TRUE(part.gameObject().activeSelf());
    }
    EXPECT_EQ(GrowAnimSelector{}.GetAgileName(), "GrowAnim");
}

TEST(GrowParts, BurstShapesScaleBySizeWithTheSmokeOwnFactors) {
    platform::TestHost host;
    struct Case {
        const char* system;
        platform::Vector2 size;
        float x, y;
    };
    // The smoke grows by 1.2 on both axes: size (2, 1) gives (2.4, 1.2). The spark keeps x and
    // takes 1.5 on y, so (2, 1) gives (2.0, 1.5). The second spark row changes only x, which shows
    // that the axes scale independently.
    const Case cases[] = {{"SmokeB", {2, 1}, 2.4f, 1.2f}, {"Spark", {2, 1}, 2.0f, 1.5f}, {"Spark", {1, 1}, 1.0f, 1.5f}};
    for (const Case& c : cases) {
        platform::ParticleSystem& system = host.runtime().scene().createObject(c.system).addComponent<platform::ParticleSystem>();
        BuildEffectMaker::BuildEffect::SetShapeScale(system, c.size);
        EXPECT_FLOAT_EQ(system.shape().scale.x, c.x) << c.system;
        EXPECT_FLOAT_EQ(system.shape().scale.y, c.y) << c.system;
        EXPECT_FLOAT_EQ(system.shape().scale.z, 0.0f);
    }
    // A disabled shape keeps its size.
    platform::SceneObject& effect = host.runtime().scene().createObject("Effect_RoomBuild");
    // The system is made a child of the effect because Refresh is given only the effect object and
    // has to find the systems beneath it.
    platform::ParticleSystem& off = host.runtime().scene().createObject("Off", &effect.transform()).addComponent<platform::ParticleSystem>();
    off.shape().enabled = false;
    BuildEffectMaker::BuildEffect burst;
    burst.size = {3, 3};
    burst.Refresh(effect);
    // A size of 3 would have changed x had the shape been enabled; it still reads 1.
    EXPECT_FLOAT_EQ(off.shape().scale.x, 1.0f);
}

}  // namespace
}  // namespace tovanest
