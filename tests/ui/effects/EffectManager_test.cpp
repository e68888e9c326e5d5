/*
 * Exercises the manager's four collections: delayed effects, current effects by object id,
 * followers and timed callbacks. Play puts an effect among the delayed ones or starts it at once;
 * a start registers it as current and, if it has a target without being its child, as a follower.
 * As frames pass, the manager starts due effects, runs due callbacks and moves followers, and a
 * periodic sweep returns finished copies to the pool. The tests advance the host frame by frame
 * and watch entries come and go.
 */
#include "ui/effects/EffectManager.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "tests/ui/EffectTestSupport.h"
#include "ui/effects/AnimationEffect.h"
#include "ui/effects/ParticleEffect.h"

namespace tovanest {
namespace {

using testing::EffectHost;

class EffectManagerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(fx.bundleLoaded); }
    EffectManager& Manager() { return *fx.manager; }
    // Searches by the effect's identity, not by its object's id, because two effects can be bound
    // to the same copy and the id would then find the wrong one.
    bool IsCurrent(const EffectBase& effect) const {
        for (const auto& [id, current] : fx.manager->CurrentEffects()) {
            if (current.get() == &effect) return true;
        }
        return false;
    }
    // Counts entries instead of asking for presence, since one effect can be listed more than
    // once.
    size_t FollowerEntries(const EffectBase& effect) const {
        size_t n = 0;
        for (const auto& follower : fx.manager->SiblingEffects()) n += follower.get() == &effect ? 1 : 0;
        return n;
    }
    EffectHost fx;
};

// The constructor of second throws, so its destructor never runs. Instance must still be untouched
// at that point, as nothing would restore it.
TEST_F(EffectManagerTest, IsASingleton) {
    EXPECT_EQ(EffectManager::Instance, &Manager());
    try {
        EffectManager second;
        FAIL() << "a second manager was built";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "重复的单例!");
    }
    EXPECT_EQ(EffectManager::Instance, &Manager()) << "the refused one must not take over";
}

// Play fixes the start time as now plus the delay, and the comparison is strict: four frames of
// 0.125 s equal 0.5 s, so the fifth starts the effect. Until then the object stays hidden and the
// effect is missing from the current ones.
TEST_F(EffectManagerTest, DelayedEffectStartsInTheFirstFrameAfterItsDelay) {
    fx.Step();
    int starts = 0;
    auto effect = Manager().CreateEffect<ParticleEffect>("Effect_Burst");
    effect->SetAudio("sound_boom").SetDelay(0.5f).OnStart([&] { ++starts; }).Play();
    const float playedAt = fx.Now();
    ASSERT_EQ(Manager().DelayEffects().size(), 1u);
    EXPECT_EQ(effect->StartTime(), playedAt + 0.5f);
    EXPECT_FALSE(effect->EffectObj()->activeSelf());

    // Frames at +0.125 ... +0.5: the start time has not been passed yet (at +0.5 it is only reached).
    fx.Step(4);
    EXPECT_EQ(fx.Now(), playedAt + 0.5f);
    EXPECT_EQ(starts, 0);
    EXPECT_TRUE(fx.sounds.empty());
    EXPECT_FALSE(IsCurrent(*effect));

    fx.Step();  // +0.625
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(fx.sounds, std::vector<std::string>{"sound_boom"});
    EXPECT_TRUE(IsCurrent(*effect));
    EXPECT_TRUE(Manager().DelayEffects().empty());
    // The start uses the delay up, so it does not apply to a later Play.
    EXPECT_EQ(effect->delay, 0.0f);
    EXPECT_TRUE(effect->EffectObj()->activeSelf());
    EXPECT_TRUE(effect->Particle()->isPlaying());

    fx.Step(4);
    EXPECT_EQ(starts, 1) << "an effect starts once";
}

// Without a delay the start callback, the sound and the registration happen before Play returns,
// so no frame is needed between the call and the checks.
TEST_F(EffectManagerTest, EffectWithoutDelayStartsInsidePlay) {
    fx.Step();
    int starts = 0;
    auto effect = Manager().CreateEffect<ParticleEffect>("Effect_Burst");
    effect->SetAudio("sound_pop").OnStart([&] { ++starts; }).Play();
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(fx.sounds, std::vector<std::string>{"sound_pop"});
    EXPECT_TRUE(IsCurrent(*effect));
    EXPECT_TRUE(Manager().DelayEffects().empty());

    auto silent = Manager().CreateEffect<ParticleEffect>("Effect_Glow");
    silent->Play();
    EXPECT_EQ(fx.sounds.size(), 1u) << "no sound without a sound name";
}

// SetCallBack adds the delay known at the time of its call: 2 + 1 = 3 s. A delay set later no
// longer counts, which leaves 1 s. Unlike a delayed start, a callback runs in the frame that
// exactly reaches its time, and the effect need not be played for it.
TEST_F(EffectManagerTest, CallbackTimeCountsTheDelaySetBeforeIt) {
    struct Case {
        const char* what;
        bool delayFirst;
        float delay;
        float execTime;
        float expectedAfter;
    };
    const Case cases[] = {
        {"delay 2 then callback at 1", true, 2, 1, 3},
        {"callback at 1 then delay 2", false, 2, 1, 1},
        {"no delay, callback at 0", true, 0, 0, EffectHost::kDt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fx.Step();
        float ranAt = -1;
        int runs = 0;
        auto effect = Manager().CreateEffect<ParticleEffect>("Effect_Burst");
        const float calledAt = fx.Now();
        auto callback = [&] {
            ranAt = fx.Now();
            ++runs;
        };
        if (c.delayFirst) {
            effect->SetDelay(c.delay).SetCallBack(callback, c.execTime);
        } else {
            effect->SetCallBack(callback, c.execTime).SetDelay(c.delay);
        }
        // Stops one frame short of the expected time. In the last case that is zero frames, since
        // a callback due now still waits for the next frame.
        fx.Advance(c.expectedAfter - EffectHost::kDt);
        EXPECT_EQ(runs, 0) << "ran one frame early";
        fx.Step();
        EXPECT_EQ(runs, 1);
        EXPECT_EQ(ranAt - calledAt, c.expectedAfter);
        fx.Step(3);
        EXPECT_EQ(runs, 1) << "a callback runs once";
        EXPECT_TRUE(Manager().Callbacks().empty());
    }
}

// Callbacks live in the manager's schedule, not on the object, so an effect without an object can
// still use them. A negative time throws and leaves the list as it was.
TEST_F(EffectManagerTest, CallbacksScheduleOnUnboundEffectsAndRefuseNegativeTimes) {
    fx.Step();
    int runs = 0;
    auto unbound = Manager().CreateEffect<ParticleEffect>("");
    unbound->SetCallBack([&] { ++runs; }, 0.25f);
    EXPECT_EQ(Manager().Callbacks().size(), 1u);

    unbound->SetCallBack(nullptr, 1);
    EXPECT_EQ(Manager().Callbacks().size(), 1u) << "a missing callback schedules nothing";

    try {
        unbound->SetCallBack([&] { ++runs; }, -0.1f);
        FAIL() << "a negative time was accepted";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "execTime 不能小于0!");
    }
    EXPECT_EQ(Manager().Callbacks().size(), 1u);

    fx.Step(2);
    EXPECT_EQ(runs, 1);
}

// Covers changes to the callback list while it is being run: a callback may add an entry or empty
// the list, and entries removed that way must not run any more.
TEST_F(EffectManagerTest, CallbacksMayScheduleMoreAndMayClearEverything) {
    fx.Step();
    std::vector<std::string> ran;
    auto effect = Manager().CreateEffect<ParticleEffect>("Effect_Burst");
    effect->SetCallBack([&] {
        ran.push_back("first");
        effect->SetCallBack([&] { ran.push_back("chained"); });
    });
    fx.Step();
    EXPECT_EQ(ran, std::vector<std::string>{"first"}) << "a callback scheduled while the list runs waits a frame";
    fx.Step();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "chained"}));

    // Three callbacks due in the same frame; the one run first (the last scheduled) clears the rest.
    ran.clear();
    effect->SetCallBack([&] { ran.push_back("a"); });
    effect->SetCallBack([&] { ran.push_back("b"); });
    effect->SetCallBack([&] {
        ran.push_back("c");
        Manager().RecoveryEffect();
    });
    // The second frame shows that a and b are gone and not merely postponed.
    fx.Step(2);
    EXPECT_EQ(ran, std::vector<std::string>{"c"});
}

// A sweep does the recycling, not the frame in which the effect ends, so the gap is measured. It
// may last one sweep interval of 0.2 s plus one frame.
TEST_F(EffectManagerTest, FinishedParticleEffectGoesBackToThePoolWithinASweep) {
    fx.Step();
    auto burst = Manager().CreateEffect<ParticleEffect>("Effect_Burst");
    auto glow = Manager().CreateEffect<ParticleEffect>("Effect_Glow");
    burst->Play();
    glow->Play();
    platform::SceneObject* copy = burst->EffectObj();
    platform::ParticleSystem* main = burst->Particle();

    float stoppedAt = -1;
    float recycledAt = -1;
    // At most 40 frames, or 5 s, so an effect that is never recycled fails the assertions below
    // instead of looping for ever. Both times use -1 for not seen yet.
    for (int frame = 0; frame < 40 && recycledAt < 0; ++frame) {
        fx.Step();
        if (stoppedAt < 0 && !main->isPlaying()) stoppedAt = fx.Now();
        if (!IsCurrent(*burst)) recycledAt = fx.Now();
    }
    ASSERT_GT(stoppedAt, 0) << "the burst never ended";
    ASSERT_GT(recycledAt, 0) << "the burst was never recycled";
    EXPECT_LE(recycledAt - stoppedAt, 0.2f + EffectHost::kDt);
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_TRUE(fx.CurrentState().Pool.IsCacheObject(*copy));

    fx.Advance(3);
    EXPECT_TRUE(IsCurrent(*glow)) << "a system that still emits is kept";

    // The copy is reused by the next effect of that template.
    auto again = Manager().CreateEffect<ParticleEffect>("Effect_Burst");
    EXPECT_EQ(again->EffectObj(), copy);

    // Stopped, the glow's live particles finish their lives and then it goes as well.
    glow->Stop();
    EXPECT_TRUE(glow->Particle()->isPlaying()) << "stopping lets live particles finish";
    fx.Advance(1);
    EXPECT_FALSE(IsCurrent(*glow));
}

// A follower sits beside the target under the same parent and is given the target's local position
// plus its offset: (11,20,0) + (1,2,3) = (12,22,3). A child needs no entry and stays at local
// zero.
TEST_F(EffectManagerTest, FollowersTrackTheirTargetAndChildrenDoNot) {
    fx.Step();
    platform::SceneObject& layer = fx.CreateNode("Layer");
    platform::SceneObject& target = fx.CreateNode("Target", &layer.transform());
    target.transform().setLocalPosition({10, 20, 0});

    auto follower = Manager().CreateEffect<ParticleEffect>("Effect_Glow");
    follower->SetOffset({1, 2, 3}).SetTarget(target.transform(), false).Play();
    auto child = Manager().CreateEffect<ParticleEffect>("Effect_Burst");
    child->SetTarget(target.transform(), true).Play();

    EXPECT_EQ(FollowerEntries(*follower), 1u);
    EXPECT_EQ(FollowerEntries(*child), 0u);
    EXPECT_EQ(follower->EffectObj()->transform().parent(), &layer.transform());

    const platform::Vector3 path[] = {{11, 20, 0}, {-5, 0, 0}, {0, 40, 2}};
    for (const platform::Vector3& p : path) {
        target.transform().setLocalPosition(p);
        fx.Step();
        EXPECT_EQ(follower->EffectObj()->transform().localPosition(), p + platform::Vector3(1, 2, 3));
        EXPECT_EQ(child->EffectObj()->transform().localPosition(), platform::Vector3()) << "a child moves with its parent";
    }
}

// The child's object lies below the target and is destroyed with it; the follower's object hangs
// under the parent and survives. The sweep must cope with a vanished object, and the follower
// update with a vanished target.
TEST_F(EffectManagerTest, DestroyedTargetsTakeTheirEffectsAlongQuietly) {
    fx.Step();
    platform::SceneObject& parent = fx.CreateNode("Parent");
    platform::SceneObject& target = fx.CreateNode("Target", &parent.transform());
    auto child = Manager().CreateEffect<ParticleEffect>("Effect_Glow");
    child->SetTarget(target.transform(), true).Play();
    auto follower = Manager().CreateEffect<ParticleEffect>("Effect_Glow");
    follower->SetTarget(target.transform(), false).Play();
    ASSERT_EQ(Manager().CurrentEffects().size(), 2u);

    platform::Scene::destroy(target);  // the child effect's object goes with it
    fx.Step();
    EXPECT_EQ(child->EffectObj(), nullptr);
    fx.Advance(0.5f);
    EXPECT_FALSE(IsCurrent(*child)) << "an effect whose object is gone is dropped";
    EXPECT_TRUE(IsCurrent(*follower)) << "the follower still emits beside its vanished target";
    const platform::Vector3 before = follower->EffectObj()->transform().localPosition();
    fx.Step(2);
    EXPECT_EQ(follower->EffectObj()->transform().localPosition(), before);
}

TEST_F(EffectManagerTest, RecycledFollowerIsNoLongerMovedEvenWhenPlayedTwice) {
    fx.Step();
    platform::SceneObject& target = fx.CreateNode("Target");
    auto effect = Manager().CreateEffect<ParticleEffect>("Effect_Burst");
    effect->SetTarget(target.transform(), false);
    effect->Play();
    effect->Play();
    EXPECT_EQ(FollowerEntries(*effect), 2u) << "each start appends a follower entry";
    EXPECT_EQ(Manager().CurrentEffects().size(), 1u);

    // By now the burst has ended and been swept. Recycling must remove both follower entries: one
    // left behind would pull the copy to (-100,0,0) below, although it serves another effect.
    fx.Advance(1.5f);
    ASSERT_FALSE(IsCurrent(*effect));
    EXPECT_TRUE(Manager().SiblingEffects().empty());

    // The copy now serves another effect; the old target no longer drags it.
    platform::SceneObject* copy = effect->EffectObj();
    auto reuse = Manager().CreateEffect<ParticleEffect>("Effect_Burst");
    ASSERT_EQ(reuse->EffectObj(), copy);
    reuse->SetLocalPosition({7, 7, 0}).Play();
    target.transform().setLocalPosition({-100, 0, 0});
    fx.Step(2);
    EXPECT_EQ(copy->transform().localPosition(), platform::Vector3(7, 7, 0));
}

// Current effects are keyed by the copy's instance id, so when the pool gives one copy to two
// effects the first keeps the entry. The second plays all the same, and the first is judged by the
// state of the shared copy.
TEST_F(EffectManagerTest, SecondEffectOnTheSameCopyIsNotRegistered) {
    fx.Step();
    auto first = Manager().CreateEffect<AnimationEffect>("Effect_Pop");
    first->Play();
    platform::SceneObject* copy = first->EffectObj();
    // Someone hands the copy back while the first effect still plays: the pool gives it out again.
    fx.CurrentState().Pool.FreeToPool(*copy);
    auto second = Manager().CreateEffect<AnimationEffect>("Effect_Pop");
    ASSERT_EQ(second->EffectObj(), copy);
    second->SetClip("spin").Play();

    ASSERT_EQ(Manager().CurrentEffects().size(), 1u);
    EXPECT_EQ(Manager().CurrentEffects().begin()->second.get(), first.get());
    EXPECT_EQ(Manager().CurrentEffects().begin()->first, copy->instanceId());

    // pop's 0.5 s are over, but spin runs for 2 s on the same component, so the sweep may not take
    // the copy yet.
    fx.Advance(0.5f);
    EXPECT_TRUE(first->CanRecovery() == false) << "the copy still plays the second effect's clip";
    EXPECT_TRUE(IsCurrent(*first));
    fx.Advance(2);
    EXPECT_TRUE(Manager().CurrentEffects().empty());
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_TRUE(Manager().SiblingEffects().empty());
}

// Fills all four collections, with a follower that has a callback at 1 s and a start delayed by
// 0.5 s, then empties them in a single call without waiting for the effects to end.
TEST_F(EffectManagerTest, RecoveryEffectClearsEverythingAtOnce) {
    fx.Step();
    platform::SceneObject& target = fx.CreateNode("Target");
    int runs = 0;
    int delayedStarts = 0;
    auto playing = Manager().CreateEffect<ParticleEffect>("Effect_Glow");
    playing->SetTarget(target.transform(), false).SetCallBack([&] { ++runs; }, 1).Play();
    auto delayed = Manager().CreateEffect<ParticleEffect>("Effect_Burst");
    delayed->SetDelay(0.5f).OnStart([&] { ++delayedStarts; }).Play();
    platform::SceneObject* copy = playing->EffectObj();

    Manager().RecoveryEffect();
    EXPECT_TRUE(Manager().CurrentEffects().empty());
    EXPECT_TRUE(Manager().DelayEffects().empty());
    EXPECT_TRUE(Manager().SiblingEffects().empty());
    EXPECT_TRUE(Manager().Callbacks().empty());
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_TRUE(fx.CurrentState().Pool.IsCacheObject(*copy));

    // Long enough for both the 0.5 s start and the 1 s callback to have come due.
    fx.Advance(2);
    EXPECT_EQ(runs, 0) << "a cancelled callback never runs";
    EXPECT_EQ(delayedStarts, 0) << "a cancelled delayed effect never starts";
}

}  // namespace
}  // namespace tovanest
