/*
 * Steps a test host frame by frame and checks when tweens start, loop, complete and die, and what
 * they write. A Probe holds the float being tweened and records the callbacks, so a test builds a
 * tween from it, steps the host and compares the record. The host must exist first, because
 * creating a tween without one throws. Frame lengths such as 0.25 are exact in binary, so their
 * sums meet delays and durations exactly. Copies of a Tween handle steer the same tween.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/anim/AnimationCurve.h"
#include "platform/device/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/testing/TestHost.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"

namespace platform {
namespace {

// A float the tweens drive, with a record of what happened and when.
struct Probe {
    float value = 0.0f;
    std::vector<std::string> events;
    // Host time in seconds, one entry for each call, so the size also tells how often the callback
    // ran.
    std::vector<double> startTimes, completeTimes;
    int updates = 0, stepCompletes = 0, completes = 0, kills = 0;

    // Builds a tween on value with all five callbacks recording here. They capture this, so they
    // act on this very Probe and not on a copy of it.
    Tween tween(float end, float duration) {
        Tween t = Tweens::to<float>([this] { return value; }, [this](float v) { value = v; }, end, duration);
        t.onStart([this] {
             startTimes.push_back(Time::timeAsDouble());
             events.push_back("start");
         })
            .onUpdate([this] { ++updates; })
            .onStepComplete([this] {
                ++stepCompletes;
                events.push_back("step");
            })
            .onComplete([this] {
                ++completes;
                completeTimes.push_back(Time::timeAsDouble());
                events.push_back("complete");
            })
            .onKill([this] {
                ++kills;
                events.push_back("kill");
            });
        return t;
    }
};

class TweenTiming : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so no test inherits the tweens or the
    // clock of another.
    TestHost host;
};

// Each case runs in its own runtime.
TEST(TweenLoops, DelayLoopsAndEndValues) {
    struct Case {
        const char* name;
        int loops;
        LoopType type;
        float endValue;
        double completeAt;
    };
    // completeAt is the delay plus the loops times the duration: 0.5 + 3 * 1.0 = 3.5 in the third
    // row. Yoyo ends on the start value after an even number of loops and on the end value after
    // an odd number.
    const Case cases[] = {
        {"yoyo once plays forward once", 1, LoopType::Yoyo, 10.0f, 1.5},
        {"yoyo twice comes back", 2, LoopType::Yoyo, 0.0f, 2.5},
        {"yoyo three times ends forward", 3, LoopType::Yoyo, 10.0f, 3.5},
        {"restart twice ends on the end", 2, LoopType::Restart, 10.0f, 2.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestHost local;
        Probe p;
        Tween t = p.tween(10.0f, 1.0f).setDelay(0.5f).setLoops(c.loops, c.type).setEase(Ease::Linear);
        std::vector<float> seen;
        t.onUpdate([&] { seen.push_back(p.value); });
        local.step(2, 0.25f);  // 0.5 s: the delay has just run out
        ASSERT_EQ(p.startTimes.size(), 1u);
        EXPECT_DOUBLE_EQ(p.startTimes[0], 0.5);
        // Reaches 5.5 s, well past the latest end at 3.5 s, so a second start or completion would
        // show in the counts.
        local.step(20, 0.25f);
        ASSERT_EQ(p.completeTimes.size(), 1u);
        EXPECT_DOUBLE_EQ(p.completeTimes[0], c.completeAt);
        EXPECT_EQ(p.value, c.endValue);
        EXPECT_EQ(p.stepCompletes, c.loops);
        EXPECT_EQ(p.startTimes.size(), 1u);
        // Auto-kill is on unless it is switched off, so the kill follows directly after the
        // completion.
        EXPECT_EQ(p.events.back(), "kill");
        EXPECT_EQ(p.events[p.events.size() - 2], "complete");
        EXPECT_FALSE(t.isActive());
        if (c.loops == 1) {
            // Forward only: every value is at least the one before.
            for (size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i], seen[i - 1]);
        }
    }
}

TEST_F(TweenTiming, StartValuesAreReadWhenPlayBegins) {
    Probe p;
    bool valueAppliedBeforeStart = false;
    Tween t = p.tween(10.0f, 1.0f).setDelay(0.5f).setEase(Ease::Linear);
    // onStart must run before the setter's first write, so it still has to find the 4 that is set
    // below.
    t.onStart([&] { valueAppliedBeforeStart = p.value != 4.0f; });
    host.step(1, 0.25f);
    p.value = 4.0f;  // changed during the delay: the tween starts from here
    host.step(3, 0.25f);  // 0.5 s into the tween
    EXPECT_FALSE(valueAppliedBeforeStart);
    EXPECT_FLOAT_EQ(p.value, 4.0f + 6.0f * 0.5f);
}

TEST_F(TweenTiming, LeftoverTimeCarriesIntoTheNextLoop) {
    Probe p;
    // With auto-kill off the handle still answers elapsed() after the last loop.
    Tween t = p.tween(1.0f, 0.5f).setLoops(3).setEase(Ease::Linear).setAutoKill(false);
    struct Frame {
        double elapsed;
        int loops;
        float value;
    };
    // Two frames make 0.625 s: one loop of 0.5 s is done and 0.125 s of the next, so the value is
    // 0.125 / 0.5 = 0.25. The fifth frame would reach 1.5625 s, but elapsed stops at the full
    // length of 1.5 s.
    const Frame frames[] = {
        {0.3125, 0, 0.625f}, {0.625, 1, 0.25f}, {0.9375, 1, 0.875f}, {1.25, 2, 0.5f}, {1.5, 3, 1.0f},
    };
    for (const Frame& f : frames) {
        host.step(1, 0.3125f);
        EXPECT_FLOAT_EQ(t.elapsed(), static_cast<float>(f.elapsed));
        EXPECT_EQ(p.stepCompletes, f.loops);
        EXPECT_FLOAT_EQ(p.value, f.value);
    }
    EXPECT_EQ(p.completes, 1);
}

TEST_F(TweenTiming, InfiniteLoopsNeverComplete) {
    Probe p;
    Tween t = p.tween(1.0f, 0.5f).setLoops(-1, LoopType::Yoyo);
    host.step(40, 0.25f);
    EXPECT_TRUE(t.isActive());
    EXPECT_EQ(p.completes, 0);
    // 40 frames of 0.25 s are 10 s, which holds 20 loops of 0.5 s.
    EXPECT_EQ(t.completedLoops(), 20);
    EXPECT_EQ(p.stepCompletes, 20);
    EXPECT_TRUE(std::isinf(t.duration()));
    t.complete();  // ignored for endless loops
    EXPECT_TRUE(t.isActive());
    EXPECT_EQ(p.completes, 0);
    t.kill(true);  // cannot complete: just dies
    EXPECT_FALSE(t.isActive());
    EXPECT_EQ(p.completes, 0);
    EXPECT_EQ(p.kills, 1);
}

TEST_F(TweenTiming, KillWithAndWithoutCompleting) {
    struct Case {
        bool complete;
        bool autoKill;
        float value;
        int completes;
    };
    // kill(true) jumps to the end value and fires onComplete before the tween dies, even with
    // auto-kill off. kill(false) leaves the 5 that was reached at half time.
    const Case cases[] = {{false, true, 5.0f, 0}, {true, true, 10.0f, 1}, {true, false, 10.0f, 1}, {false, false, 5.0f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("complete=") + (c.complete ? "true" : "false") + " autoKill=" + (c.autoKill ? "true" : "false"));
        Probe p;
        Tween t = p.tween(10.0f, 1.0f).setEase(Ease::Linear).setAutoKill(c.autoKill);
        host.step(2, 0.25f);
        ASSERT_FLOAT_EQ(p.value, 5.0f);
        t.kill(c.complete);
        EXPECT_FALSE(t.isActive());  // at once, not at the next step
        EXPECT_EQ(p.value, c.value);
        EXPECT_EQ(p.completes, c.completes);
        EXPECT_EQ(p.kills, 1);
        // Taken after the kill, so an update made by the kill itself is already included and the
        // number must not change again.
        const int updates = p.updates;
        host.step(4, 0.25f);
        EXPECT_EQ(p.updates, updates);
        EXPECT_EQ(p.kills, 1);
    }
}

TEST_F(TweenTiming, CompleteJumpsToTheEnd) {
    Probe p;
    Tween t = p.tween(10.0f, 1.0f).setLoops(2, LoopType::Yoyo).setAutoKill(false);
    host.step(1, 0.25f);
    t.complete();
    EXPECT_EQ(p.value, 0.0f);  // two Yoyo loops end on the start value
    EXPECT_TRUE(t.isComplete());
    EXPECT_TRUE(t.isActive());  // kept: no auto-kill
    EXPECT_FALSE(t.isPlaying());
    EXPECT_EQ(p.completes, 1);
    t.complete();  // already complete
    EXPECT_EQ(p.completes, 1);
    t.restart();
    // Half a second into the first loop again: the default ease stands at 0.75 there, so the value
    // is near 7.5 and the tween is not complete.
    host.step(2, 0.25f);
    EXPECT_FALSE(t.isComplete());
    EXPECT_GT(p.value, 0.0f);
    EXPECT_EQ(p.startTimes.size(), 2u);  // onStart again after the restart
}

TEST_F(TweenTiming, CompleteBeforeTheStartReadsStartValuesWithoutOnStart) {
    Probe p;
    p.value = 3.0f;
    Tween t = p.tween(10.0f, 1.0f).setDelay(1.0f).setLoops(2, LoopType::Yoyo);
    // Still inside the delay, so no start value has been read yet and complete() has to read the 3
    // itself. Two Yoyo loops then end on that same 3, not on 10.
    t.complete();
    EXPECT_EQ(p.value, 3.0f);  // back on the start value it read
    EXPECT_TRUE(p.startTimes.empty());
    EXPECT_EQ(p.completes, 1);
    EXPECT_FALSE(t.isActive());
}

// Callbacks may control their own tween; the step stops where they left it.
TEST_F(TweenTiming, CallbacksThatControlTheirOwnTween) {
    struct Case {
        const char* name;
        // Installs the callback under test. The lambdas capture a copy of the handle, which
        // controls the same tween.
        std::function<void(Tween&, Probe&)> wire;
        int completes, kills;
        bool activeAfter;
        float value;
    };
    // The value shows where the callback cut in. The first update comes at 0.25 s, after 2.5 was
    // written, so a kill there leaves 2.5; onStart runs before any write, so a kill there leaves
    // 0.
    const Case cases[] = {
        {"onUpdate completes it", [](Tween& t, Probe&) { t.onUpdate([t]() mutable { t.complete(); }); }, 1, 1, false, 10.0f},
        {"onUpdate kills it", [](Tween& t, Probe&) { t.onUpdate([t]() mutable { t.kill(); }); }, 0, 1, false, 2.5f},
        {"onStart kills it before any value", [](Tween& t, Probe&) { t.onStart([t]() mutable { t.kill(); }); }, 0, 1,
         false, 0.0f},
        {"onComplete restarts it once",
         [](Tween& t, Probe& p) {
             // Takes the place of the Probe's own onComplete, so it has to count for itself. The
             // first run ends at 1 s with the count at 1 and restarts; the second ends at 2 s with
             // the count at 2 and is left to die.
             t.onComplete([t, &p]() mutable {
                 if (++p.completes == 1) t.restart();
             });
         },
         2, 1, false, 10.0f},
        {"onStepComplete pauses it",
         [](Tween& t, Probe&) {
             // The end of the first loop at 1 s is also the start of the second, so the value is
             // back at 0 when the pause takes hold, and two loops remain.
             t.setLoops(3).onStepComplete([t]() mutable { t.pause(); });
         },
         0, 0, true, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Probe p;
        Tween t = p.tween(10.0f, 1.0f).setEase(Ease::Linear);
        c.wire(t, p);
        host.step(12, 0.25f);
        EXPECT_EQ(p.completes, c.completes);
        EXPECT_EQ(p.kills, c.kills);
        EXPECT_EQ(t.isActive(), c.activeAfter);
        EXPECT_FLOAT_EQ(p.value, c.value);
    }
}

TEST_F(TweenTiming, ZeroDurationCompletesAtTheFirstStepAfterTheDelay) {
    Probe p;
    Tween t = p.tween(7.0f, 0.0f).setDelay(0.5f);
    EXPECT_EQ(p.value, 0.0f);
    host.step(1, 0.25f);
    EXPECT_EQ(p.value, 0.0f);
    EXPECT_EQ(p.completes, 0);
    host.step(1, 0.25f);
    EXPECT_EQ(p.value, 7.0f);
    EXPECT_EQ(p.completes, 1);
    EXPECT_FALSE(t.isActive());
    // A tween without duration still passes through the whole sequence, including the end of its
    // one loop.
    EXPECT_EQ(p.events, (std::vector<std::string>{"start", "step", "complete", "kill"}));
}

TEST_F(TweenTiming, PausedTweensWaitForPlay) {
    Probe p;
    Tween t = p.tween(10.0f, 1.0f).setEase(Ease::Linear);
    t.pause();
    // A full duration goes by while paused, and none of it counts towards the tween.
    host.step(4, 0.25f);
    EXPECT_TRUE(p.startTimes.empty());
    EXPECT_FALSE(t.isPlaying());
    // The start value is read at the first step after play(), so the tween runs from 2 to 10 and
    // stands at 6 half way.
    p.value = 2.0f;
    t.play();
    host.step(2, 0.25f);
    ASSERT_EQ(p.startTimes.size(), 1u);
    // Four paused frames make 1 s, and the start falls in the next frame.
    EXPECT_DOUBLE_EQ(p.startTimes[0], 1.25);
    EXPECT_FLOAT_EQ(p.value, 2.0f + 8.0f * 0.5f);
    t.pause();
    host.step(2, 0.25f);
    EXPECT_FLOAT_EQ(p.value, 6.0f);
    EXPECT_FLOAT_EQ(t.elapsed(), 0.5f);
}

TEST_F(TweenTiming, TimeScaleZeroFreezesAllButUnscaledTweens) {
    Probe scaled, unscaled;
    Tween a = scaled.tween(10.0f, 1.0f).setEase(Ease::Linear);
    // setUpdate(true) makes this tween follow unscaled time.
    Tween b = unscaled.tween(10.0f, 1.0f).setEase(Ease::Linear).setUpdate(true);
    host.step(1, 0.25f);
    Time::setTimeScale(0.0f);
    host.step(2, 0.25f);
    EXPECT_FLOAT_EQ(scaled.value, 2.5f);
    EXPECT_FLOAT_EQ(unscaled.value, 7.5f);
    Time::setTimeScale(2.0f);
    // Scaled time stood at 0.25 s, and this frame adds 0.25 * 2 = 0.5, which gives 0.75 s and the
    // value 7.5. The unscaled tween has now had four full frames, 1 s, and completes.
    host.step(1, 0.25f);
    EXPECT_FLOAT_EQ(scaled.value, 7.5f);
    EXPECT_EQ(unscaled.completes, 1);
}

TEST_F(TweenTiming, CreationOrderAndTweensCreatedDuringAStep) {
    std::vector<std::string> order;
    float shared = 0.0f;
    Tween late;
    // Stays 0 until late has started, so it doubles as a "not yet" mark.
    int64_t lateStartFrame = 0;
    Tween first = Tweens::to<float>([&] { return shared; }, [&](float v) { shared = v; }, 10.0f, 1.0f);
    first.onUpdate([&] { order.push_back("first"); }).onStart([&] {
        late = Tweens::to<float>([] { return 0.0f; }, [](float) {}, 1.0f, 1.0f);
        late.onStart([&] { lateStartFrame = Time::frameCount(); });
    });
    // Drives the same variable as the first tween, so the result depends on which of them runs
    // first in a step.
    Tween second = Tweens::to<float>([&] { return shared; }, [&](float v) { shared = v; }, 20.0f, 1.0f);
    second.setEase(Ease::Linear).onUpdate([&] { order.push_back("second"); });
    host.step(1, 0.25f);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
    // The first wrote 4.375 (OutQuad at a quarter); the second started from it and wrote last.
    EXPECT_FLOAT_EQ(shared, 4.375f + (20.0f - 4.375f) * 0.25f);
    EXPECT_EQ(lateStartFrame, 0);   // made during the step: starts at the next one
    host.step(1, 0.25f);
    EXPECT_EQ(lateStartFrame, 2);
    EXPECT_EQ(Tweens::activeCount(), 3);
}

TEST_F(TweenTiming, KillActsAtOnceEvenInsideAStep) {
    Probe victim;
    // Created before the target, so its update comes first within the step.
    Tween killer = Tweens::to<float>([] { return 0.0f; }, [](float) {}, 1.0f, 1.0f);
    Tween target = victim.tween(1.0f, 1.0f);
    killer.onUpdate([&] { target.kill(); });
    host.step(1, 0.25f);
    EXPECT_EQ(victim.updates, 0);  // killed before its turn in the same step
    // onKill fires even for a tween whose onStart never ran.
    EXPECT_EQ(victim.kills, 1);
    EXPECT_TRUE(victim.startTimes.empty());
}

TEST_F(TweenTiming, EasesAndCurves) {
    struct Case {
        const char* name;
        std::function<void(Tween&)> setup;
        float half;
    };
    // Half way the value is 10 times the ease at 0.5: OutQuad gives 1 - 0.5 * 0.5 = 0.75 and
    // InQuad 0.25. The curve only climbs to 0.2, so it gives 0.1 here, yet the tween must still
    // finish on 10 and not on 2.
    const Case cases[] = {
        {"default OutQuad", [](Tween&) {}, 7.5f},
        {"Linear", [](Tween& t) { t.setEase(Ease::Linear); }, 5.0f},
        {"InQuad", [](Tween& t) { t.setEase(Ease::InQuad); }, 2.5f},
        {"curve through evaluate", [](Tween& t) { t.setEase(AnimationCurve::linear(0.0f, 0.0f, 1.0f, 0.2f)); }, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Probe p;
        Tween t = p.tween(10.0f, 1.0f);
        c.setup(t);
        host.step(2, 0.25f);
        EXPECT_NEAR(p.value, c.half, 1e-4);
        host.step(2, 0.25f);
        EXPECT_EQ(p.value, 10.0f);  // the exact end value, whatever the ease
    }
}

TEST_F(TweenTiming, GenericTweensOfEveryValueType) {
    float f = 1.0f;
    Vector2 v2{0, 0};
    Vector3 v3{1, 1, 1};
    Color c{0, 0, 0, 1};
    // The value type comes from the end value.
    Tweens::to([&] { return f; }, [&](float x) { f = x; }, 3.0f, 1.0f).setEase(Ease::Linear);
    // The returned handles are dropped here; the tweens run on without them.
    Tweens::to([&] { return v2; }, [&](Vector2 x) { v2 = x; }, Vector2{2, -2}, 1.0f).setEase(Ease::Linear);
    Tweens::to([&] { return v3; }, [&](Vector3 x) { v3 = x; }, Vector3{3, 1, -1}, 1.0f).setEase(Ease::Linear);
    Tweens::to([&] { return c; }, [&](Color x) { c = x; }, Color{1, 0.5f, 0, 0}, 1.0f).setEase(Ease::Linear);
    host.step(2, 0.25f);
    EXPECT_FLOAT_EQ(f, 2.0f);
    EXPECT_EQ(v2, (Vector2{1, -1}));
    EXPECT_EQ(v3, (Vector3{2, 1, 0}));
    // Alpha is interpolated like the other channels, from 1 to 0.
    EXPECT_EQ(c, (Color{0.5f, 0.25f, 0, 0.5f}));
    host.step(2, 0.25f);
    EXPECT_EQ(f, 3.0f);
    EXPECT_EQ(v2, (Vector2{2, -2}));
    EXPECT_EQ(v3, (Vector3{3, 1, -1}));
    EXPECT_EQ(c, (Color{1, 0.5f, 0, 0}));
}

TEST_F(TweenTiming, GlobalKills) {
    SceneObject& a = Scene::createObject("A");
    SceneObject& b = Scene::createObject("B");
    Probe pa, pb, pc;
    pa.tween(1.0f, 1.0f).setTarget(a.transform());
    pb.tween(1.0f, 1.0f).setTarget(a.transform());
    pc.tween(1.0f, 1.0f).setTarget(b.transform());
    // Called while three tweens are live; the counts below show that none of them is lost.
    Tweens::setCapacity(200, 50);
    // Matches by target and returns how many were killed. Two of the three tweens belong to A, and
    // true completes them first.
    EXPECT_EQ(Tweens::kill(a.transform(), true), 2);
    EXPECT_EQ(pa.completes + pb.completes, 2);
    EXPECT_EQ(pc.kills, 0);
    EXPECT_EQ(Tweens::killAll(), 1);
    EXPECT_EQ(pc.kills, 1);
    EXPECT_EQ(pc.completes, 0);
    EXPECT_EQ(Tweens::activeCount(), 0);
}

TEST_F(TweenTiming, EmptyHandlesAndBadInput) {
    Tween none;
    // Setters on an empty handle have no effect but can still be chained.
    none.setDelay(1.0f).setLoops(2).onComplete([] {});
    none.play();
    none.kill(true);
    EXPECT_FALSE(none.isActive());
    EXPECT_EQ(none.loops(), 0);
    // A missing setter gives an inactive handle and a logged error, not an exception.
    Tween noSetter = Tweens::to<float>([] { return 0.0f; }, nullptr, 1.0f, 1.0f);
    EXPECT_FALSE(noSetter.isActive());
    EXPECT_TRUE(Log::contains(LogLevel::Error, "a getter and a setter are needed"));
    // Negative delay and duration count as zero.
    Probe p;
    p.tween(3.0f, -1.0f).setDelay(-2.0f);
    host.step();
    EXPECT_EQ(p.value, 3.0f);
}

TEST(TweenGlobals, WithoutARuntimeTheyDoNothing) {
    // No fixture and so no host here: killing and counting report 0, while creating a tween
    // throws.
    EXPECT_EQ(Tweens::killAll(true), 0);
    EXPECT_EQ(Tweens::activeCount(), 0);
    EXPECT_THROW(Tweens::to<float>([] { return 0.0f; }, [](float) {}, 1.0f, 1.0f), std::logic_error);
}

}  // namespace
}  // namespace platform
