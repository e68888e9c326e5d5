/*
 * Checks sequences, which place tweens, pauses and callbacks on one timeline and drive them as a
 * single tween. Each test builds a sequence, moves time on in fixed frames through the test host
 * and then looks at the tweened values, the callback counts or a log of events. Frames of 0.25 s
 * are used wherever exact times matter, since they add up without rounding. The tests also cover
 * what a sequence does to its children: when they read their start value, who may kill them, and
 * what happens when a target disappears. Additions that are refused show up as logged errors, not
 * as exceptions.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/device/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/testing/TestHost.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"

namespace platform {
namespace {

class TweenSequence : public ::testing::Test {
protected:
    TestHost host;
    // Events are stored as text with their time, so one comparison checks both the order and the
    // moment of each event.
    std::vector<std::string> log;

    // A linear float tween that logs "<name>.start@t" and "<name>.complete@t".
    Tween logged(const std::string& name, float* value, float end, float duration) {
        // The tween keeps the raw pointer, so the float must outlive every frame that steps the
        // tween.
        Tween t = Tweens::to<float>([value] { return *value; }, [value](float v) { *value = v; }, end, duration);
        // std::to_string writes six decimals, so the first four characters of 0.250000 give 0.25.
        // That form holds for times below 10 seconds.
        t.setEase(Ease::Linear)
            .onStart([this, name] { log.push_back(name + ".start@" + std::to_string(Time::timeAsDouble()).substr(0, 4)); })
            .onComplete([this, name] { log.push_back(name + ".complete@" + std::to_string(Time::timeAsDouble()).substr(0, 4)); });
        return t;
    }
    std::function<void()> mark(const std::string& name) {
        return [this, name] { log.push_back(name + "@" + std::to_string(Time::timeAsDouble()).substr(0, 4)); };
    }
};

TEST_F(TweenSequence, TimelineOfAppendJoinInsertIntervalAndCallbacks) {
    float a = 0, b = 0, c = 0, d = 0;
    Sequence s = Tweens::sequence();
    // join starts together with the last appended tween, and the next append waits for the longest
    // of them. The callback therefore lands at 1.0, where b ends, not at 0.5, where a ends.
    s.append(logged("a", &a, 1, 0.5f))              // 0.0 - 0.5
        .join(logged("b", &b, 1, 1.0f))            // 0.0 - 1.0
        .appendCallback(mark("cb"))                // 1.0
        .appendInterval(0.5f)                      // to 1.5
        .append(logged("c", &c, 1, 0.5f).setDelay(0.25f))  // 1.75 - 2.25
        .insert(0.25f, logged("d", &d, 1, 0.25f));  // 0.25 - 0.5
    s.onComplete(mark("seq.complete"));
    // 1.0 for a and b, 0.5 pause, 0.25 delay and 0.5 for c. The inserted d ends at 0.5 and adds
    // nothing.
    EXPECT_FLOAT_EQ(s.duration(), 2.25f);
    // Ten frames reach 2.5 s, one frame past the end. Events are seen on frames, so a, which
    // begins at 0, logs its start at 0.25.
    host.step(10, 0.25f);
    const std::vector<std::string> expected = {
        "a.start@0.25", "b.start@0.25", "d.start@0.25", "a.complete@0.50", "d.complete@0.50",
        "b.complete@1.00", "cb@1.00", "c.start@1.75", "c.complete@2.25", "seq.complete@2.25",
    };
    EXPECT_EQ(log, expected);
    EXPECT_EQ(a + b + c + d, 4.0f);
    EXPECT_FALSE(s.isActive());
}

TEST_F(TweenSequence, ChildrenReadStartValuesWhenReached) {
    SceneObject& obj = Scene::createObject("Mover");
    Transform& t = obj.transform();
    Sequence s = Tweens::sequence();
    s.append(Tweens::moveLocalX(t, 1.0f, 0.5f).setEase(Ease::Linear))
        .append(Tweens::moveLocalX(t, 3.0f, 0.5f).setEase(Ease::Linear));
    // At 0.75 s the second move is half way from 1 to 3, which is 2. Had it read its start value
    // when it was created, it would run from 0 to 3 and stand at 1.5.
    host.step(3, 0.25f);  // 0.25 s into the second move, which starts from 1
    EXPECT_FLOAT_EQ(t.localPosition().x, 2.0f);
    host.step(1, 0.25f);
    EXPECT_EQ(t.localPosition().x, 3.0f);
}

TEST_F(TweenSequence, LoopsOfASequence) {
    struct Case {
        const char* name;
        int loops;
        LoopType type;
        std::vector<float> values;  // after each 0.25 s frame
    };
    // One loop lasts 0.5 s and the recorded value is x + y, so 2 means both children are at their
    // end.
    const Case cases[] = {
        // Exactly at the loop boundary the second loop has begun: rewound to the start values.
        {"restart rewinds the children", 2, LoopType::Restart, {1, 0, 1, 2}},
        {"yoyo plays them back", 2, LoopType::Yoyo, {1, 2, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float x = 0, y = 0;
        int firstCompletes = 0;
        Sequence s = Tweens::sequence();
        // The lambdas refer to locals of this iteration, so the sequence has to finish before the
        // iteration ends. Four frames cover both loops, and the isActive check below confirms it.
        s.append(Tweens::to<float>([&] { return x; }, [&](float v) { x = v; }, 1.0f, 0.25f)
                     .setEase(Ease::Linear)
                     .onComplete([&] { ++firstCompletes; }))
            .append(Tweens::to<float>([&] { return y; }, [&](float v) { y = v; }, 1.0f, 0.25f).setEase(Ease::Linear));
        s.setLoops(c.loops, c.type);
        std::vector<float> seen;
        for (size_t i = 0; i < c.values.size(); ++i) {
            host.step(1, 0.25f);
            seen.push_back(x + y);
        }
        EXPECT_EQ(seen, c.values);
        EXPECT_FALSE(s.isActive());
        // Restart plays the first child forwards twice. In the yoyo case its second pass runs
        // backwards, and reaching the start again doesn't count as completing.
        EXPECT_EQ(firstCompletes, c.type == LoopType::Restart ? 2 : 1);
    }
}

TEST_F(TweenSequence, RestartRewindsWithoutRunningCallbacks) {
    float x = 0;
    int calls = 0;
    Sequence s = Tweens::sequence();
    s.appendCallback([&] { ++calls; })
        .append(Tweens::to<float>([&] { return x; }, [&](float v) { x = v; }, 4.0f, 1.0f).setEase(Ease::Linear));
    host.step(2, 0.25f);
    // Half of the 1 s tween towards 4 has passed. After the restart a single frame brings x to 1
    // and passes the callback at time 0 a second time.
    ASSERT_FLOAT_EQ(x, 2.0f);
    ASSERT_EQ(calls, 1);
    s.restart();
    EXPECT_EQ(x, 0.0f);  // the start value again, at once
    EXPECT_EQ(calls, 1);  // callbacks wait for the timeline to pass them
    host.step(1, 0.25f);
    EXPECT_EQ(calls, 2);
    EXPECT_FLOAT_EQ(x, 1.0f);
}

TEST_F(TweenSequence, TheSequenceOwnsItsChildren) {
    float v = 0;
    int childKills = 0;
    Tween child = Tweens::to<float>([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f).onKill([&] { ++childKills; });
    Sequence s = Tweens::sequence();
    s.append(child);
    EXPECT_EQ(Tweens::activeCount(), 1);  // only the sequence is stepped
    host.step(1, 0.25f);
    // Once a tween is in a sequence, its own handle no longer controls it. Both calls leave it
    // running and log a warning; only killing the sequence ends it, and the child's onKill then
    // runs once.
    child.kill();  // ignored: the sequence drives it
    child.pause();
    EXPECT_TRUE(child.isActive());
    EXPECT_TRUE(Log::contains(LogLevel::Warning, "inside a sequence is ignored"));
    host.step(1, 0.25f);
    EXPECT_GT(v, 0.0f);
    s.kill();
    EXPECT_FALSE(child.isActive());
    EXPECT_EQ(childKills, 1);
}

TEST_F(TweenSequence, RefusedAdditions) {
    float v = 0;
    auto make = [&] { return Tweens::to<float>([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f); };
    struct Case {
        const char* name;
        std::function<void(Sequence&)> act;
        const char* error;
    };
    // Each row brings about one forbidden addition and names part of the error it must log.
    const Case cases[] = {
        {"a started tween",
         [&](Sequence& s) {
             s.pause();  // an empty sequence would complete at the step
             Tween t = make();
             host.step();
             s.append(t);
         },
         "already started"},
        {"a killed tween", [&](Sequence& s) { Tween t = make(); t.kill(); s.append(t); }, "has been killed"},
        {"a tween of another sequence", [&](Sequence& s) { Tween t = make(); Tweens::sequence().append(t); s.join(t); },
         "already in a sequence"},
        {"itself", [](Sequence& s) { s.append(s); }, "cannot contain itself"},
        {"after the sequence started", [&](Sequence& s) { s.appendInterval(1); host.step(); s.insert(0, make()); },
         "has already started"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, an error left by an earlier row could satisfy a later one: "has already
        // started" also contains "already started".
        Log::clear();
        Sequence s = Tweens::sequence();
        c.act(s);
        EXPECT_TRUE(Log::contains(LogLevel::Error, c.error));
    }
}

TEST_F(TweenSequence, ADestroyedChildTargetKillsTheSequenceSilently) {
    SceneObject& obj = Scene::createObject("Doomed");
    int completes = 0, kills = 0;
    Sequence s = Tweens::sequence();
    s.append(Tweens::moveLocalX(obj.transform(), 1.0f, 0.5f)).join(Tweens::moveLocalY(obj.transform(), 1.0f, 0.5f));
    // Losing a target counts as a kill, not as a completion. Two children share the object, yet
    // the sequence's onKill runs just once.
    s.onComplete([&] { ++completes; }).onKill([&] { ++kills; });
    host.step();
    Scene::destroy(obj);
    host.step(60);
    EXPECT_FALSE(s.isActive());
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(kills, 1);
}

TEST_F(TweenSequence, EndlessChildPlaysOnceAndCompleteRunsChildren) {
    float v = 0;
    int childCompletes = 0;
    Sequence s = Tweens::sequence();
    // An endless child would leave the sequence without an end, so it is cut to one loop with a
    // warning, and the duration is a plain 1 s.
    s.append(Tweens::to<float>([&] { return v; }, [&](float x) { v = x; }, 5.0f, 1.0f)
                 .setLoops(-1)
                 .onComplete([&] { ++childCompletes; }));
    EXPECT_TRUE(Log::contains(LogLevel::Warning, "plays one loop"));
    EXPECT_FLOAT_EQ(s.duration(), 1.0f);
    host.step();
    // Jumps from the first frame straight to the end: the child lands exactly on 5 and its
    // onComplete still runs.
    s.complete();
    EXPECT_EQ(v, 5.0f);
    EXPECT_EQ(childCompletes, 1);
    EXPECT_FALSE(s.isActive());
}

}  // namespace
}  // namespace platform
