// Delayed clip plays with callbacks on the frame clock, replacement, destruction, missing clips and
// the posing helpers.
#include "framework/util/AnimationExtensions.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/app/App.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimationCurve.h"
#include "platform/device/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneGraph.h"
#include "platform/scene/Transform.h"
#include "platform/testing/TestHost.h"
#include "platform/time/Time.h"

namespace tovanest {
namespace {

using platform::Animation;
using platform::AnimationClip;
using platform::Log;
using platform::LogLevel;

// One frame is an eighth of a second, so a 0.5 s delay takes exactly 4 frames and the 1 s "pop"
// clip takes 8. The frame counts in the tests below rest on this.
constexpr float kDt = 0.125f;  // exact in binary, so frame times add up without drift

// The curve runs in a straight line from 0 to toX on the animated object itself, so the object's x
// tells which clip time was sampled: "pop" (1 s, 10 units) stands at 2.5 after 0.25 s. The caller
// owns the clip and components get only a raw pointer, so it has to stay alive while it is in use.
std::unique_ptr<AnimationClip> MakeClip(const std::string& name, float length, float toX,
                                        platform::AnimationWrapMode wrap = platform::AnimationWrapMode::Once) {
    auto clip = std::make_unique<AnimationClip>(name);
    clip->setCurve("", "Transform", "localPosition.x", platform::AnimationCurve::linear(0, 0, length, toX));
    clip->setLength(length);
    clip->setWrapMode(wrap);
    return clip;
}

class AnimationExtensionsTest : public ::testing::Test {
protected:
    // Registered plays are static state, so whatever an earlier test left is cleared first. The
    // log is cleared last, because some tests expect it to be empty afterwards and setup must not
    // add to it.
    void SetUp() override {
        App::developMode = true;
        AnimationExtensions::Clear();
        host.step(1, kDt);
        box = &host.runtime().scene().createObject("Box");
        anim = &box->addComponent<Animation>();
        // Without this the component could start a clip by itself, and x would move for reasons
        // the test did not cause.
        anim->setPlayAutomatically(false);
        anim->addClip(pop.get(), "pop");
        anim->addClip(slide.get(), "slide");
        Log::clear();
    }
    // The callbacks capture the fixture and test locals by reference, while the registrations are
    // static and outlive both. They must be dropped here, before those objects are gone.
    void TearDown() override {
        AnimationExtensions::Clear();
        App::developMode = false;
    }

    // One frame as the application runs it: the engine frame, then the clip step.
    void Frame() {
        // The engine steps first so that Update() already sees the new frame time. In the other
        // order every start and end would be noticed one frame later than the tests expect.
        host.step(1, kDt);
        AnimationExtensions::Update();
    }
    static float Now() { return platform::Time::time(); }
    float X() const { return box->transform().localPosition().x; }

    platform::TestHost host;
    std::unique_ptr<AnimationClip> pop = MakeClip("pop", 1.0f, 10.0f);
    std::unique_ptr<AnimationClip> slide = MakeClip("slide", 0.5f, -4.0f);
    // Both pointers refer to objects owned by the scene inside the host, so nothing here deletes
    // them.
    platform::SceneObject* box = nullptr;
    Animation* anim = nullptr;
    std::vector<std::string> events;
};

// With a delay of 0.5 s and a clip of 1 s, the start falls on frame 4, the clip is over on frame
// 12 and the completion callback runs on frame 13. The loop allows 20 frames, so a completion that
// never comes ends in a failed check, not an endless loop.
TEST_F(AnimationExtensionsTest, DelayedPlayStartsAndCompletesOnTheFrameClock) {
    const float t = Now();
    float startedAt = -1, completedAt = -1, firstOverAt = -1;
    auto item = AnimationExtensions::CustomPlay(anim, "pop");
    EXPECT_FLOAT_EQ(item->Duration(), 1.0f);
    item->SetDelay(0.5f).OnStart([&] { startedAt = Now(); }).OnComplete([&] { completedAt = Now(); }).Start();
    EXPECT_FALSE(item->IsPlaying());
    EXPECT_FALSE(anim->enabled());  // holds its pose while it waits
    EXPECT_FLOAT_EQ(item->GetStartTime(), t + 0.5f);
    EXPECT_FLOAT_EQ(item->GetCompleteTime(), t + 1.5f);

    for (int i = 0; i < 20 && completedAt < 0; ++i) {
        Frame();
        if (firstOverAt < 0 && Now() >= t + 1.5f) firstOverAt = Now();
    }
    EXPECT_FLOAT_EQ(startedAt, t + 0.5f);
    EXPECT_FLOAT_EQ(firstOverAt, t + 1.5f);
    EXPECT_FLOAT_EQ(completedAt, t + 1.5f + kDt);  // the update after the one that found it over
    EXPECT_TRUE(anim->enabled());
    EXPECT_EQ(AnimationExtensions::RegisteredCount(), 0u);
}

// No Frame() is run here, so the start callback and the playing state must both come from the
// Start() call itself. The item stays registered under the object's instance id while the clip
// plays.
TEST_F(AnimationExtensionsTest, PlayWithoutDelayStartsInsideStart) {
    AnimationExtensions::CustomPlay(anim, "pop")->OnStart([&] { events.push_back("start"); }).Start();
    EXPECT_EQ(events, std::vector<std::string>{"start"});
    EXPECT_TRUE(anim->isPlaying("pop"));
    auto item = AnimationExtensions::Registered(box->instanceId());
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->IsPlaying());
}

TEST_F(AnimationExtensionsTest, ANewerPlayForTheSameObjectReplacesTheOlderOne) {
    AnimationExtensions::CustomPlay(anim, "pop")->OnComplete([&] { events.push_back("first"); }).Start();
    AnimationExtensions::CustomPlay(anim, "slide")->OnComplete([&] { events.push_back("second"); }).Start();
    EXPECT_EQ(AnimationExtensions::RegisteredCount(), 1u);
    // 20 frames are 2.5 s, longer than both clips. The first callback would have had time to run
    // if the replaced item were still being stepped.
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_EQ(events, std::vector<std::string>{"second"});
}

// The object goes away during the delay. One update notices it and the next one runs the
// completion, so code waiting on the end is still released, while the start callback is skipped.
// The ten extra frames pass the 1 s delay and show that neither callback comes later.
TEST_F(AnimationExtensionsTest, DestroyedObjectCompletesWithoutStarting) {
    AnimationExtensions::CustomPlay(anim, "pop")
        ->SetDelay(1.0f)
        .OnStart([&] { events.push_back("start"); })
        .OnComplete([&] { events.push_back("complete"); })
        .Start();
    Frame();
    platform::Scene::destroy(*box);
    Frame();  // finds the component gone
    EXPECT_TRUE(events.empty());
    Frame();
    EXPECT_EQ(events, std::vector<std::string>{"complete"});
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(events, std::vector<std::string>{"complete"});
}

// The callback registers a new item for the same object while the old one is finishing, so the
// update that runs it has to tolerate a change of the registry and must not remove the newcomer
// along with the old item.
TEST_F(AnimationExtensionsTest, CompletionCanStartTheNextClipOnTheSameObject) {
    AnimationExtensions::CustomPlay(anim, "slide")
        ->OnComplete([&] {
            events.push_back("slide done");
            AnimationExtensions::CustomPlay(anim, "pop")->OnComplete([&] { events.push_back("pop done"); }).Start();
        })
        .Start();
    // Eight frames are 1 s. "slide" needs at least 0.5 s of that, so the 1 s "pop" that follows it
    // must still be playing.
    for (int i = 0; i < 8; ++i) Frame();
    EXPECT_EQ(events, std::vector<std::string>{"slide done"});
    EXPECT_TRUE(anim->isPlaying("pop"));
    for (int i = 0; i < 12; ++i) Frame();
    EXPECT_EQ(events, (std::vector<std::string>{"slide done", "pop done"}));
    // "pop" ends at 10 and "slide" at -4, so the resting place shows which clip posed the object
    // last.
    EXPECT_FLOAT_EQ(X(), 10.0f);
}

// The callbacks are dropped during the 0.25 s delay. The component was disabled for the wait and
// is still disabled after 2.5 s, so the delayed clip itself does not start either.
TEST_F(AnimationExtensionsTest, ClearPlayCallbackDropsBothCallbacks) {
    AnimationExtensions::CustomPlay(anim, "pop")
        ->SetDelay(0.25f)
        .OnStart([&] { events.push_back("start"); })
        .OnComplete([&] { events.push_back("complete"); })
        .Start();
    AnimationExtensions::ClearPlayCallback(anim);
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(anim->enabled());  // left as it was
}

// A missing clip still gives an item that is not null, so chained calls keep working. Its 0.5 s
// delay is ignored: both callbacks run inside Start(), in order, and the earlier play of the
// object is dropped without its completion callback.
TEST_F(AnimationExtensionsTest, MissingClipLogsAndGivesAnItemThatCompletesAtOnce) {
    AnimationExtensions::CustomPlay(anim, "pop")->OnComplete([&] { events.push_back("pop"); }).Start();
    auto item = AnimationExtensions::CustomPlay(anim, "claim_missing");
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(Log::contains(LogLevel::Error, "not found claim_missing"));
    item->SetDelay(0.5f).OnStart([&] { events.push_back("start"); }).OnComplete([&] { events.push_back("complete"); }).Start();
    EXPECT_EQ(events, (std::vector<std::string>{"start", "complete"}));
    EXPECT_EQ(AnimationExtensions::RegisteredCount(), 0u);  // it superseded the pop
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_EQ(events, (std::vector<std::string>{"start", "complete"}));
    EXPECT_EQ(anim->getClip("claim_missing"), nullptr);
}

TEST_F(AnimationExtensionsTest, MissingComponentIsRefused) {
    try {
        AnimationExtensions::CustomPlay(nullptr, "pop");
        FAIL() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "anim is null!");
    }
}

TEST_F(AnimationExtensionsTest, PosingHelpersLeaveTheObjectStandingOnThePose) {
    struct Case {
        const char* what;
        std::function<void()> pose;
        float x;
        float time;
        bool logsLength;
    };
    // Frame 30 lands on 0.5 s, so frames count at 60 per second and frame 120 means 2 s. That is
    // past the 1 s clip: the time stays at 2 s, the pose holds the end value 10, and an error is
    // logged.
    const Case cases[] = {
        {"time", [&] { AnimationExtensions::SetToTime(anim, "pop", 0.25f); }, 2.5f, 0.25f, false},
        {"frame", [&] { AnimationExtensions::SetToFrame(anim, "pop", 30); }, 5.0f, 0.5f, false},
        {"frame past the end", [&] { AnimationExtensions::SetToFrame(anim, "pop", 120); }, 10.0f, 2.0f, true},
        {"end", [&] { AnimationExtensions::SetToEnd(anim, "pop"); }, 10.0f, 1.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Log::clear();
        // None of the poses gives -1, so a helper that did nothing could not pass the x check.
        box->transform().setLocalPosition({-1, 0, 0});
        c.pose();
        EXPECT_FLOAT_EQ(X(), c.x);
        EXPECT_FLOAT_EQ(AnimationExtensions::GetTime(anim, "pop"), c.time);
        EXPECT_FALSE(anim->isPlaying("pop"));
        EXPECT_EQ(Log::contains(LogLevel::Error, "Current Clip's length is shorter than frame time!"), c.logsLength);
        Frame();
        Frame();
        EXPECT_FLOAT_EQ(X(), c.x);  // it stands still
    }
}

// Unlike CustomPlay, the posing helpers are silent about a name they do not find: x keeps its -1,
// nothing is logged, and GetTime answers 0.
TEST_F(AnimationExtensionsTest, PosingUnknownOrEmptyNamesChangesNothing) {
    box->transform().setLocalPosition({-1, 0, 0});
    for (const char* name : {"", "nope"}) {
        SCOPED_TRACE(name);
        AnimationExtensions::SetToTime(anim, name, 0.5f);
        AnimationExtensions::SetToFrame(anim, name, 500);
        AnimationExtensions::SetToEnd(anim, name);
        AnimationExtensions::ResetAnimation(anim, name);
        EXPECT_EQ(AnimationExtensions::GetTime(anim, name), 0.0f);
    }
    EXPECT_FLOAT_EQ(X(), -1.0f);
    EXPECT_TRUE(Log::entries().empty());
}

TEST_F(AnimationExtensionsTest, ResetAnimationPosesTimeZeroAndKeepsTheDefaultClip) {
    struct Case {
        const char* what;
        AnimationClip* defaultClip;
    };
    const Case cases[] = {{"other default", slide.get()}, {"same default", pop.get()}, {"no default", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The default clip is varied because a reset must leave it as it found it, also when it is
        // the clip being reset or when there is none.
        anim->setClip(c.defaultClip);
        AnimationExtensions::SetToEnd(anim, "pop");
        ASSERT_FLOAT_EQ(X(), 10.0f);
        AnimationExtensions::ResetAnimation(anim, "pop");
        EXPECT_FLOAT_EQ(X(), 0.0f);
        EXPECT_EQ(anim->clip().get(), c.defaultClip);
        EXPECT_FALSE(anim->isPlaying("pop"));
        Frame();
        EXPECT_FLOAT_EQ(X(), 0.0f);
    }
    EXPECT_TRUE(Log::entries().empty());
}

TEST_F(AnimationExtensionsTest, SyncPlayTimeSetsTheDefaultClipToTheFrameClock) {
    // The clip is 100 s long, far beyond the few frames run here, so the looping time does not
    // wrap and can be compared directly with the clock. It is only set as the default clip, and
    // that is enough for GetTime to find it by name.
    auto loop = MakeClip("loop", 100.0f, 100.0f, platform::AnimationWrapMode::Loop);
    anim->setClip(loop.get());
    for (int i = 0; i < 4; ++i) Frame();
    AnimationExtensions::SyncPlayTime(anim);
    EXPECT_FLOAT_EQ(AnimationExtensions::GetTime(anim, "loop"), Now());
    AnimationExtensions::SyncPlayTime(nullptr);  // nothing to do
}

}  // namespace
}  // namespace tovanest
