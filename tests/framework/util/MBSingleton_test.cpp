/*
 * Checks how a component singleton is found in the scene, created when absent, installed by hand
 * and given up after destruction. The tests start a TestHost before touching the scene, then go
 * through Instance() or SetInstance() and compare pointers, log text and the flag that keeps an
 * object across loads. Destruction has two stages here: the object counts as gone at once, while
 * the teardown that marks its type as quitting runs in host.step(). A new test needs a type of its
 * own, because a marked type hands out null even with a fresh component in the scene.
 */
#include "framework/util/MBSingleton.h"

#include <gtest/gtest.h>

#include "platform/device/Log.h"
#include "platform/scene/Scene.h"
#include "platform/testing/TestHost.h"

using platform::Log;
using platform::LogLevel;
using tovanest::MBSingleton;

namespace {

// One type per test: the instance and the quitting mark are process-wide per type.
class CreatedSingleton : public MBSingleton<CreatedSingleton> {
public:
    // Runs while the creating Instance() call is still in progress, so this inner call re-enters
    // the lookup. The flag stays false if that lookup yields null or another object.
    void awake() override { sawItselfInAwake = Instance() == this; }
    bool sawItselfInAwake = false;
};
class FoundSingleton : public MBSingleton<FoundSingleton> {};
class DoubledSingleton : public MBSingleton<DoubledSingleton> {};
class DestroyedSingleton : public MBSingleton<DestroyedSingleton> {};
class InstalledSingleton : public MBSingleton<InstalledSingleton> {};
class ReplacedSingleton : public MBSingleton<ReplacedSingleton> {};

TEST(MBSingletonTest, WithNoneInTheSceneOneIsCreatedNamedAfterTheType) {
    platform::TestHost host;
    CreatedSingleton* instance = CreatedSingleton::Instance();
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->gameObject().name(), "CreatedSingleton");
    EXPECT_TRUE(instance->gameObject().keptAcrossLoads());
    EXPECT_TRUE(instance->sawItselfInAwake);
    EXPECT_TRUE(Log::contains(LogLevel::Info, "[Singleton] An instance of CreatedSingleton"));
    EXPECT_EQ(CreatedSingleton::Instance(), instance);
    // Neither the nested call from awake() nor the repeated call above may have added a second
    // component.
    EXPECT_EQ(platform::Scene::findObjectsOfType<CreatedSingleton>().size(), 1u);
}

TEST(MBSingletonTest, TheOneInTheSceneIsUsed) {
    platform::TestHost host;
    auto& object = platform::Scene::createObject("Kit");
    auto& placed = object.addComponent<FoundSingleton>();
    EXPECT_EQ(FoundSingleton::Instance(), &placed);
    EXPECT_TRUE(Log::contains(LogLevel::Info, "[Singleton] Using instance already created: Kit"));
    // A found object keeps its own lifetime, unlike a created or installed one, which is marked as
    // kept.
    EXPECT_FALSE(object.keptAcrossLoads());
}

TEST(MBSingletonTest, TwoInTheSceneIsAnErrorAndTheFirstIsKept) {
    platform::TestHost host;
    auto& first = platform::Scene::createObject("First").addComponent<DoubledSingleton>();
    platform::Scene::createObject("Second").addComponent<DoubledSingleton>();
    EXPECT_EQ(DoubledSingleton::Instance(), &first);
    EXPECT_TRUE(Log::contains(LogLevel::Error,
                              "[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
                              "Reopening the scene might fix it."));
}

TEST(MBSingletonTest, OnceDestroyedNoInstanceIsHandedOut) {
    platform::TestHost host;
    DestroyedSingleton* instance = DestroyedSingleton::Instance();
    ASSERT_NE(instance, nullptr);
    platform::destroy(instance->gameObject());
    // Already gone for the caller, before the teardown has run.
    EXPECT_EQ(DestroyedSingleton::Instance(), nullptr);
    host.step();
    // Places a usable candidate, so the null below comes from the quitting mark and not from an
    // empty scene.
    platform::Scene::createObject("Late").addComponent<DestroyedSingleton>();
    // Drops earlier messages, so the warning must come from the next Instance() call.
    Log::clear();
    EXPECT_EQ(DestroyedSingleton::Instance(), nullptr);
    EXPECT_TRUE(Log::contains(LogLevel::Warning,
                              "[Singleton] Instance 'DestroyedSingleton' already destroyed on application quit. "
                              "Won't create again - returning null."));
}

TEST(MBSingletonTest, AnInstalledValueIsKeptAcrossLoads) {
    platform::TestHost host;
    auto& object = platform::Scene::createObject("Installed");
    auto& value = object.addComponent<InstalledSingleton>();
    InstalledSingleton::SetInstance(&value);
    EXPECT_TRUE(object.keptAcrossLoads());
    EXPECT_EQ(InstalledSingleton::Instance(), &value);
}

TEST(MBSingletonTest, InstallingWhileOneIsHeldDestroysTheNewObject) {
    platform::TestHost host;
    ReplacedSingleton* held = ReplacedSingleton::Instance();
    auto& other = platform::Scene::createObject("Other").addComponent<ReplacedSingleton>();
    // The Ref compares equal to null once its target is destroyed, which a plain reference could
    // not show.
    platform::Ref<ReplacedSingleton> otherRef(other);
    ReplacedSingleton::SetInstance(&other);
    EXPECT_EQ(otherRef, nullptr);
    EXPECT_EQ(ReplacedSingleton::Instance(), held);
    host.step();  // the destruction's teardown marks the type as quitting
    EXPECT_EQ(ReplacedSingleton::Instance(), nullptr);
}

}  // namespace
