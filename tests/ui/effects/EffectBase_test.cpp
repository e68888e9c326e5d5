/*
 * Drives single effects through binding, placement, layers, playing, stopping and recovery, for
 * the particle and the clip-based kind. A test asks the manager for an effect, which is bound to a
 * pooled copy of a named template, configures it through chained setters, and then looks at the
 * copy or at the manager's collections. Play hands the effect to the manager, and time passes
 * through the host in fixed frames, so an effect's state depends on both its own calls and the
 * frames run.
 */
#include "ui/effects/EffectBase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/scene/Layers.h"
#include "tests/ui/EffectTestSupport.h"
#include "ui/effects/AnimationEffect.h"
#include "ui/effects/EffectManager.h"
#include "ui/effects/ParticleEffect.h"

namespace tovanest {
namespace {

using platform::LogLevel;
using platform::Vector3;
using testing::EffectHost;

// Absolute tolerance of 0.001 per component, for values that pass through parent or rotation
// arithmetic.
bool Near(Vector3 a, Vector3 b) {
    return std::fabs(a.x - b.x) < 1e-3f && std::fabs(a.y - b.y) < 1e-3f && std::fabs(a.z - b.z) < 1e-3f;
}

// A fatal assertion in SetUp makes googletest skip the test body, so no test runs without the
// templates. One frame has passed before a body starts.
class EffectBaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fx.bundleLoaded);
        fx.Step();
    }
    EffectManager& Manager() { return *fx.manager; }
    EffectHost fx;
};

// An effect without an object, because its name is empty or not found, must take the usual calls
// without throwing or registering anything with the manager. It counts as recoverable and has a
// duration of 0.
TEST_F(EffectBaseTest, UnboundEffectDoesNothingAndSaysWhy) {
    struct Case {
        const char* name;
        const char* logged;
    };
    const Case cases[] = {
        {"", "Particle name is empty"},
        {"Effect_Nowhere", " res Effect_Nowhere not exist!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the log so that a message from the first case cannot satisfy the second.
        platform::Log::clear();
        auto effect = Manager().CreateEffect<ParticleEffect>(c.name);
        EXPECT_TRUE(platform::Log::contains(LogLevel::Error, c.logged));
        EXPECT_FALSE(effect->IsBound());
        EXPECT_EQ(effect->EffectObj(), nullptr);

        platform::SceneObject& target = fx.CreateNode("Target");
        effect->SetTarget(target.transform(), true);
        EXPECT_TRUE(platform::Log::contains(LogLevel::Error, "effect prefab is empty！"));
        EXPECT_EQ(effect->target, nullptr) << "an unbound effect keeps no target";

        effect->SetPosition({1, 1, 1}).SetLocalPosition({2, 2, 2}).SetRotation({0, 0, 90}).SetScale({3, 3, 3}).SetLayer(5);
        effect->SetAudio("sound_x").Play();
        EXPECT_TRUE(Manager().CurrentEffects().empty());
        EXPECT_TRUE(Manager().DelayEffects().empty());
        EXPECT_TRUE(fx.sounds.empty());
        EXPECT_TRUE(effect->CanRecovery());
        EXPECT_EQ(effect->GetDuration(), 0.0f);
        // Nothing is checked after these two calls; they just have to return although there is no
        // object.
        effect->Stop();
        effect->SyncPosition();
    }
}

// Binding to a real object puts the effect back to its defaults, so settings made before
// InitEffect are lost and must be applied after it.
TEST_F(EffectBaseTest, BindingResetsTheEffectAndHidesItsObject) {
    auto effect = std::make_shared<ParticleEffect>();
    effect->SetAudio("sound_old").SetDelay(3).SetOffset({1, 1, 1}).OnStart([] {});
    effect->InitEffect(nullptr);
    EXPECT_FALSE(effect->IsBound());
    EXPECT_EQ(effect->audio, "sound_old") << "binding to nothing changes nothing";

    platform::SceneObject* copy = fx.CurrentState().Pool.CreatePrefab("Effect_Burst");
    ASSERT_NE(copy, nullptr);
    ASSERT_TRUE(copy->activeSelf());
    effect->InitEffect(copy);
    EXPECT_EQ(effect->EffectObj(), copy);
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_EQ(effect->audio, "");
    EXPECT_EQ(effect->delay, 0.0f);
    EXPECT_EQ(effect->offset, Vector3());
    EXPECT_FALSE(effect->onStart);
}

TEST_F(EffectBaseTest, ParticleEffectFindsItsSystems) {
    struct Case {
        const char* name;
        const char* mainOn;  // the child that carries the main system; empty: the object itself
        size_t systems;
    };
    const Case cases[] = {
        {"Effect_Burst", "", 2},     // its own system is the main one
        {"Effect_Glow", "Core", 1},  // no own system: the first one below
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto effect = Manager().CreateEffect<ParticleEffect>(c.name);
        ASSERT_NE(effect->Particle(), nullptr);
        platform::SceneObject& carrier = effect->Particle()->gameObject();
        if (*c.mainOn == '\0') {
            EXPECT_EQ(&carrier, effect->EffectObj());
        } else {
            EXPECT_EQ(carrier.name(), c.mainOn);
        }
        EXPECT_EQ(effect->particles.size(), c.systems);
    }
}

// The offset has to be set before SetTarget, which positions the object at once. A follower goes
// under the target's parent, at the target's local position plus the offset: (10,20,0) + (1,2,0) =
// (11,22,0). Keeping the world position leaves the offset out: 0 - (100 + 10) = -110.
TEST_F(EffectBaseTest, SetTargetPlacesTheObject) {
    platform::SceneObject& layer = fx.CreateNode("Layer");
    platform::SceneObject& target = fx.CreateNode("Target", &layer.transform());
    layer.transform().setPosition({100, 0, 0});
    target.transform().setLocalPosition({10, 20, 0});

    struct Case {
        const char* what;
        bool asChild;
        bool keepWorldPos;
        platform::Transform* parent;
        Vector3 localPosition;
    };
    const Case cases[] = {
        {"child at the offset", true, false, &target.transform(), {1, 2, 0}},
        // The copy starts at the world origin; keeping that puts it at -(layer + target) locally.
        {"child keeping its world position", true, true, &target.transform(), {-110, -20, 0}},
        {"follower beside the target", false, false, &layer.transform(), {11, 22, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto effect = Manager().CreateEffect<ParticleEffect>("Effect_Glow");
        platform::SceneObject* obj = effect->EffectObj();
        ASSERT_EQ(obj->transform().parent(), nullptr);
        EffectBase& same = effect->SetOffset({1, 2, 0}).SetTarget(target.transform(), c.asChild, c.keepWorldPos);
        EXPECT_EQ(&same, effect.get());
        EXPECT_EQ(effect->target.get(), &target.transform());
        EXPECT_EQ(effect->asChild, c.asChild);
        EXPECT_EQ(obj->transform().parent(), c.parent);
        EXPECT_TRUE(Near(obj->transform().localPosition(), c.localPosition)) << obj->transform().localPosition().x;
        // The pool can hand the same copy to the next case, so it is given back, detached and
        // moved to the origin. The parent check at the top of the loop and the -110 depend on
        // that.
        fx.CurrentState().Pool.FreeToPool(*obj);
        obj->transform().setParent(nullptr, false);
        obj->transform().setLocalPosition({});
    }
}

TEST_F(EffectBaseTest, TargetLendsItsLayerToTheWholeObject) {
    const int ui = platform::Layers::byName("UI");
    ASSERT_GT(ui, 0);
    platform::SceneObject& panel = fx.CreateNode("Panel");
    panel.setLayer(ui);

    auto effect = Manager().CreateEffect<ParticleEffect>("Effect_Glow");
    platform::SceneObject* obj = effect->EffectObj();
    platform::SceneObject& core = obj->child(0);
    platform::SceneObject& dust = core.child(0);
    ASSERT_EQ(obj->layer(), 0);
    effect->SetTarget(panel.transform());
    EXPECT_EQ(obj->layer(), ui);
    EXPECT_EQ(core.layer(), ui);
    EXPECT_EQ(dust.layer(), ui);

    // SetLayer skips a subtree whose root already is on the layer.
    dust.setLayer(3);
    core.setLayer(2);
    // The root moves from the UI layer to 2, and the walk goes on to Core, which is on 2 already,
    // so it ends there and the grandchild keeps 3.
    effect->SetLayer(2);
    EXPECT_EQ(obj->layer(), 2);
    EXPECT_EQ(core.layer(), 2);
    EXPECT_EQ(dust.layer(), 3);
}

// SetPosition takes world coordinates, while SetLocalPosition and SetRotation work in the parent's
// space: under a parent at (5,5,0), world (8,9,0) becomes local (3,4,0).
TEST_F(EffectBaseTest, TransformSettersReachTheObject) {
    platform::SceneObject& parent = fx.CreateNode("Parent");
    parent.transform().setPosition({5, 5, 0});
    auto effect = Manager().CreateEffect<ParticleEffect>("Effect_Burst");
    effect->SetTarget(parent.transform(), true);
    platform::Transform& node = effect->EffectObj()->transform();

    effect->SetPosition({8, 9, 0});
    EXPECT_TRUE(Near(node.position(), {8, 9, 0}));
    EXPECT_TRUE(Near(node.localPosition(), {3, 4, 0}));
    effect->SetLocalPosition({1, 2, 3});
    EXPECT_TRUE(Near(node.localPosition(), {1, 2, 3}));
    effect->SetRotation({0, 0, 90});
    EXPECT_TRUE(Near(node.localEulerAngles(), {0, 0, 90}));
    effect->SetScale({100, 100, 0});
    EXPECT_EQ(node.localScale(), Vector3(100, 100, 0));
}

// SetTarget comes before SetLocalPosition because it places the object itself and would overwrite
// a position set earlier.
TEST_F(EffectBaseTest, TheUsualCallChainPlaysAndSounds) {
    platform::SceneObject& layer = fx.CreateNode("Layer");
    auto effect = Manager().CreateEffect<ParticleEffect>("Effect_Burst");
    effect->SetTarget(layer.transform(), true, false)
        .SetScale({100, 100, 0})
        .SetLocalPosition({0, 50, 0})
        .SetAudio("sound_furaudiowithpartical")
        .Play();
    EXPECT_EQ(fx.sounds, std::vector<std::string>{"sound_furaudiowithpartical"});
    EXPECT_TRUE(effect->EffectObj()->activeInHierarchy());
    EXPECT_TRUE(effect->Particle()->isPlaying());
    EXPECT_TRUE(effect->particles[1]->isPlaying()) << "the main system plays with its children";
    EXPECT_EQ(Manager().CurrentEffects().count(effect->EffectObj()->instanceId()), 1u);
    EXPECT_TRUE(Manager().SiblingEffects().empty()) << "a child of its target is no follower";
}

// SetDuration changes two values on the systems found, the emission length and the particles'
// lifetime, which is why particles can outlast a Stop by up to 2 s below.
TEST_F(EffectBaseTest, ParticleDurationAndRecoverability) {
    auto effect = Manager().CreateEffect<ParticleEffect>("Effect_Burst");
    EXPECT_EQ(effect->GetDuration(), 0.5f);
    EffectBase& same = effect->SetDuration(2);
    EXPECT_EQ(&same, effect.get());
    for (const auto& system : effect->particles) {
        EXPECT_EQ(system->main().duration, 2.0f);
        EXPECT_EQ(system->main().startLifetime, platform::ParticleMinMax(2.0f));
    }
    EXPECT_EQ(effect->GetDuration(), 2.0f);

    // Waiting for its delay it is not recoverable, even though nothing plays yet.
    effect->SetDelay(1).Play();
    EXPECT_FALSE(effect->Particle()->isPlaying());
    EXPECT_FALSE(effect->CanRecovery());
    // The 1 s delay is passed in the frame at 1.125 s, so at 1.25 s the system is still early in
    // its 2 s.
    fx.Advance(1.25f);
    EXPECT_TRUE(effect->Particle()->isPlaying());
    EXPECT_FALSE(effect->CanRecovery());

    // Stopping ends emission only: live particles finish, then it may go.
    effect->Stop();
    EXPECT_FALSE(effect->Particle()->isEmitting());
    EXPECT_GT(effect->Particle()->particleCount(), 0);
    EXPECT_FALSE(effect->CanRecovery());
    // 2.5 s exceeds the 2 s lifetime of the youngest particle.
    fx.Advance(2.5f);
    EXPECT_TRUE(effect->CanRecovery());
}

// An AnimationEffect takes its duration from the component's default clip, so SetDuration is
// accepted without effect and SetClip is the way to change it. It can be recovered as soon as no
// clip plays.
TEST_F(EffectBaseTest, AnimationEffectPlaysItsDefaultClip) {
    auto effect = Manager().CreateEffect<AnimationEffect>("Effect_Pop");
    ASSERT_NE(effect->m_animation, nullptr);
    EXPECT_EQ(effect->GetDuration(), 0.5f);
    EXPECT_TRUE(effect->CanRecovery()) << "nothing plays yet";
    EffectBase& same = effect->SetDuration(9);
    EXPECT_EQ(&same, effect.get());
    EXPECT_EQ(effect->GetDuration(), 0.5f) << "a clip keeps its length";

    struct Case {
        const char* name;
        const char* defaultClip;
        float length;
        bool logged;
    };
    // The cases share one effect and build on each other: the failed lookup comes first, while pop
    // is still the default clip, and the last case leaves spin in place for the Play call below.
    const Case cases[] = {
        {"nope", "pop", 0.5f, true},        // found nowhere: unchanged
        {"wobble", "wobble", 1.0f, false},  // not held by the component: the bundles' clip
        {"spin", "spin", 2.0f, false},      // held by the component
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::Log::clear();
        AnimationEffect& chained = effect->SetClip(c.name);
        EXPECT_EQ(&chained, effect.get());
        EXPECT_EQ(platform::Log::contains(LogLevel::Error, std::string("not found ") + c.name), c.logged);
        EXPECT_EQ(effect->m_animation->clip()->name(), c.defaultClip);
        EXPECT_EQ(effect->GetDuration(), c.length);
    }

    effect->Play();
    EXPECT_TRUE(effect->m_animation->isPlaying("spin"));
    EXPECT_FALSE(effect->CanRecovery());
    fx.Advance(1);
    // This is half way through spin's 2 s. Stopping a clip ends it at once, unlike particles,
    // which live on after Stop.
    effect->Stop();
    EXPECT_FALSE(effect->m_animation->isPlaying());
    EXPECT_TRUE(effect->CanRecovery());
    fx.Advance(0.5f);
    EXPECT_TRUE(Manager().CurrentEffects().empty()) << "the sweep takes a stopped clip effect back";
}

}  // namespace
}  // namespace tovanest
