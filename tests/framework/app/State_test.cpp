/*
 * Drives a State by hand through subscribing, loading and completing, and checks its counters,
 * flow and logs. A test subscribes bundles, calls Load, then LoadSubscribeBundles, then Update
 * once per simulated frame until the state reports completion. Completion waits for the bundles,
 * the finishing conditions and the minimum time. The last tests cover the load time buckets and
 * the UI and pool facades.
 */
#include "framework/app/State.h"

#include <gtest/gtest.h>

#include "platform/device/Log.h"
#include "platform/scene/SceneGraph.h"
#include "tests/framework/AppTestSupport.h"
#include "ui/windows/UIWindowManager.h"

namespace tovanest {
namespace {

using platform::Log;
using platform::LogLevel;

// A state whose bookkeeping the tests drive by hand.
class ProbeState : public State {
public:
    using State::CountLoaded;
    using State::CountPreLoad;
    using State::SetLoadingFinishedCondition;
    using State::SetMinLoadTime;
    std::vector<std::string> loaded;  // "bundle target/loaded"
    int loadCompletes = 0;

protected:
    void OnSubscribeBundleLoaded(const std::string& bundle, int targetCount, int loadedCount) override {
        loaded.push_back(bundle + " " + std::to_string(targetCount) + "/" + std::to_string(loadedCount));
    }
    void OnLoadComplete() override { ++loadCompletes; }
};

class StateTest : public ::testing::Test {
protected:
    void SetUp() override { App::developMode = true; }  // logs reach the platform log
    void TearDown() override { App::developMode = false; }
    // The editor mode is a setting of the entry component.
    void UseEditorMode() {
        testing::StartApp(host, 10500, true);
        // Set again so that logs reach the platform log whatever the application start did to the
        // flag.
        App::developMode = true;
    }
    // Declared before the state, so the state is destroyed while its host still exists.
    platform::TestHost host;
    ProbeState state;
};

TEST_F(StateTest, EditorModeCountsSubscribedBundlesAsLoaded) {
    UseEditorMode();
    state.SubscribeBundle("datas/gamedatas");
    // If this replaced the first subscription, its false condition would skip the bundle and
    // TargetCount would end at 1 instead of 2.
    state.SubscribeBundleWitchCondition("datas/gamedatas", [] { return false; });  // ignored: already there
    state.SubscribeBundleWitchCondition("ui/skipped", [] { return false; });
    state.SubscribeBundle("ui/ui_hud");
    state.Load(true);
    EXPECT_EQ(state.LoadSubscribeBundles(), 0) << "no request is made in editor mode";
    EXPECT_EQ(state.TargetCount, 2);
    EXPECT_EQ(state.LoadedCount, 2);
    // The hook sees the counters as they grow, so the first bundle reports 1/1 rather than 1/2.
    EXPECT_EQ(state.loaded, (std::vector<std::string>{"datas/gamedatas 1/1", "ui/ui_hud 2/2"}));
    EXPECT_TRUE(Log::contains(LogLevel::Info, "bundle:<color=yellow>ui/skipped</color> not need to load!"));

    // Completion takes two updates: the first marks the load complete while the flow is still
    // Loading, the second changes the flow and calls OnLoadComplete.
    state.Update();
    EXPECT_TRUE(state.IsLoadComplete());
    EXPECT_EQ(state.GetFlow(), State::StateFlow::Loading);
    state.Update();
    EXPECT_EQ(state.GetFlow(), State::StateFlow::LoadComplete);
    EXPECT_EQ(state.loadCompletes, 1);
}

// A load that has nothing to request (no subscription, or every bundle skipped or loaded) still
// completes once the conditions and the minimum time have passed.
TEST_F(StateTest, ALoadWithNothingToRequestCompletes) {
    state.Load(true);
    state.Update();
    EXPECT_FALSE(state.IsLoadComplete()) << "bundles not asked for yet";
    EXPECT_EQ(state.LoadSubscribeBundles(), 0);
    // The text says that no bundle is subscribed at present. It has to match the logged message
    // exactly.
    EXPECT_TRUE(Log::contains(LogLevel::Info, "当前没有订阅任何Bundle."));
    state.Update();
    EXPECT_TRUE(state.IsLoadComplete());
}

// Editor mode is off here, so the bundle is really requested and does not count as loaded on the
// spot.
TEST_F(StateTest, ARefusedBundleRequestKeepsTheStateLoading) {
    state.SubscribeBundle("ui/ui_hud");
    state.Load(true);
    state.LoadSubscribeBundles();
    for (int i = 0; i < 5; ++i) {
        host.step();
        state.Update();
    }
    EXPECT_FALSE(state.IsLoadComplete());
}

TEST_F(StateTest, MinimumLoadTimeDelaysCompletion) {
    state.Load(true);
    state.SetMinLoadTime(1.0f);
    state.LoadSubscribeBundles();
    int frames = 0;
    // The cap ends the loop if the load never completes, and the frame count check then fails. Ten
    // frames of 0.1 s make about 1 s, which is not yet more than the minimum, so the eleventh
    // completes.
    while (!state.IsLoadComplete() && frames < 200) {
        host.step(1, 0.1f);
        state.Update();
        ++frames;
    }
    EXPECT_EQ(frames, 11) << "the first frame more than 1 s after the call";
}

// Conditions are asked in the order they were added. The first update stops at the false one, the
// second passes and removes both, and the third finds none left and completes.
TEST_F(StateTest, ConditionsPassOnceAndCompletionFollowsAFrameLater) {
    bool first = false;
    int secondAsked = 0;
    state.SetLoadingFinishedCondition([&] { return first; });
    state.SetLoadingFinishedCondition([&] {
        ++secondAsked;
        return true;
    });
    state.Load(true);
    state.LoadSubscribeBundles();
    state.Update();
    EXPECT_EQ(secondAsked, 0) << "the first false condition stops the check";
    first = true;
    state.Update();
    EXPECT_EQ(secondAsked, 1);
    EXPECT_FALSE(state.IsLoadComplete()) << "both removed in this check, completion in the next";
    state.Update();
    EXPECT_TRUE(state.IsLoadComplete());
}

TEST_F(StateTest, CountersAddUpOverLoads) {
    UseEditorMode();
    state.SubscribeBundle("datas/stage");
    state.Load(true);
    state.LoadSubscribeBundles();
    state.Update();
    state.Update();
    // Unloading keeps TargetCount and LoadedCount, so both are still 1 when the next load begins.
    state.UnLoadAfterChangeState();
    // The next load finds its counters equal and completes at its first check, before it asks.
    state.Load(false);
    state.Update();
    EXPECT_TRUE(state.IsLoadComplete());
    EXPECT_FALSE(state.isFirstLoad);
}

TEST_F(StateTest, UnsubscribingLogsOnlyWhenSomethingWasRemoved) {
    state.SubscribeBundle("a");
    state.UnSubscribeBundle("b");
    EXPECT_FALSE(Log::contains(LogLevel::Info, "cut subscribe bundle:"));
    state.UnSubscribeBundle("a");
    EXPECT_TRUE(Log::contains(LogLevel::Info, "cut subscribe bundle:a"));
    EXPECT_TRUE(state.m_subscribeBundles.empty());
}

TEST_F(StateTest, FlowChangesAreTraced) {
    state.Load(true);
    EXPECT_EQ(state.GetFlow(), State::StateFlow::Loading);
    // ReLoad is accepted while the first load is still running, and it ends the first-load status
    // just as Load(false) does.
    state.ReLoad();
    EXPECT_EQ(state.GetFlow(), State::StateFlow::ReLoading);
    EXPECT_FALSE(state.isFirstLoad);
}

// A bucket's upper edge belongs to the next one: 1.99 s is 1, but 2 s is 5. From 20 s on the
// result stays 30.
TEST(StateLoadTime, Buckets) {
    struct Case {
        float seconds;
        int bucket;
    };
    const Case cases[] = {{0, 1}, {1.99f, 1}, {2, 5}, {4.9f, 5}, {5, 10}, {12, 15}, {19.9f, 20}, {20, 30}, {90, 30}};
    for (const Case& c : cases) {
        ProbeState state;
        // A start other than zero shows that the difference counts: for 0 seconds the end time is
        // 3, which taken alone would land in bucket 5.
        state.m_startLoadTime = 3;
        state.m_endLoadTime = 3 + c.seconds;
        EXPECT_EQ(state.TotalLoadTime(), c.bucket) << c.seconds;
    }
}

// ---- facades ----

class UIHud : public UIWindow {};

TEST(StateUIFacade, WithoutAWindowManagerCallsAreRefused) {
    ProbeState state;
    EXPECT_EQ(state.UI.Get<UIHud>(), nullptr);
    EXPECT_FALSE(state.UI.IsActive<UIHud>());
}

TEST(StateObjectPoolFacade, HandsBackAndReusesCopies) {
    platform::TestHost host;
    ProbeState state;
    auto& source = host.runtime().scene().createObject("Piece");
    platform::SceneObject* copy = state.Pool.CreateObject(source);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(state.Pool.IsCacheObject(*copy));
    state.Pool.FreeToPool(*copy);
    EXPECT_FALSE(copy->activeSelf());
    // The same pointer comes back, so the freed copy is reused and switched on again instead of a
    // second one being made.
    EXPECT_EQ(state.Pool.CreateObject(source), copy);
    EXPECT_TRUE(copy->activeSelf());
    ProbeState other;
    EXPECT_FALSE(other.Pool.IsCacheObject(*copy)) << "every state has a pool of its own";
    state.Pool.Dispose();
    EXPECT_FALSE(state.Pool.IsCacheObject(*copy));
}

}  // namespace
}  // namespace tovanest
