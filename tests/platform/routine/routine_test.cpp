/*
 * Runs coroutine routines on a test host and compares the ordered list of recorded lines with what
 * each kind of wait should produce. Routine steps write through mark and the Recorder component
 * writes its lifecycle calls into the same list, so a line's position shows the phase and its
 * suffix shows the frame. startRoutine runs a body up to its first wait, and host.step drives the
 * frames that resume it. The fixture steps once first, so a test body begins between frames 1 and
 * 2. The recorded list is static, so it is cleared after set-up and wherever a table case needs a
 * fresh one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/device/Log.h"
#include "platform/routine/Routine.h"
#include "platform/routine/RoutineScheduler.h"
#include "platform/scene/AsyncOperation.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/testing/Recorder.h"
#include "platform/testing/TestHost.h"
#include "platform/time/Time.h"
#include "platform/web/ScriptedTransport.h"
#include "platform/web/Web.h"
#include "platform/web/WebRequest.h"

namespace platform {
namespace {

using Lines = std::vector<std::string>;

// "<what>@<frame>" into the recorder's list, so routine steps interleave with lifecycle calls.
void mark(const std::string& what) { Recorder::lines().push_back(what + "@" + std::to_string(Time::frameCount())); }

// An operation the test completes itself (as the web layer does in the completion phase).
class ManualOperation : public AsyncOperation {
public:
    using AsyncOperation::markDone;
    int value = 0;
};

// Records construction and destruction, to show a stopped routine's frame is destroyed.
struct Guard {
    // Names the guard in the line written by the destructor, so nested guards can be told apart
    // and their order checked.
    std::string name;
    explicit Guard(std::string n) : name(std::move(n)) {}
    ~Guard() { Recorder::lines().push_back(name + " released"); }
};

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override {
        runnerObject = &Scene::createObject("R");
        recorder = &runnerObject->addComponent<Recorder>();
        // Keeps the per-frame update and lateUpdate lines out of the list. Other lifecycle calls,
        // such as onDisable, are still recorded.
        recorder->recordFrames = false;
        host.step();  // frame 1: the start pass is done
        Recorder::clear();
    }
    // Being a member, the host exists before SetUp creates objects, and GoogleTest builds a new
    // fixture for every test, so frame numbers start afresh.
    TestHost host;
    SceneObject* runnerObject = nullptr;
    Recorder* recorder = nullptr;
};

TEST_F(RoutineTest, EachWaitResumesInItsPhaseAndFrame) {
    auto op = std::make_shared<ManualOperation>();
    // -1 means no operation has been sent. The completion hook below checks this and stays idle in
    // cases without one.
    int64_t sendFrame = -1;
    struct Case {
        std::string name;
        // A factory, not a Routine, so the coroutine is created when its case runs and picks up
        // that case's operation.
        std::function<Routine()> body;
        Lines expected;  // started during frame 1's aftermath (between frames), frames 2.. stepped
    };
    // Three steps give three R.update and three R.lateUpdate lines. A mark between the two belongs
    // to the routine phase, and one after R.lateUpdate to the end of the frame.
    const std::vector<Case> cases = {
        {"nextFrame resumes between update and lateUpdate",
         [] { return []() -> Routine { mark("a"); co_await nextFrame(); mark("b"); co_await nextFrame(); mark("c"); }(); },
         {"a@1", "R.update", "b@2", "R.lateUpdate", "R.update", "c@3", "R.lateUpdate", "R.update", "R.lateUpdate"}},
        {"seconds resumes on the first frame at or past start + s",
         [] { return []() -> Routine { co_await seconds(0.05f); mark("after 0.05 s"); }(); },
         // time is 1/60 at the start: 1/60 + 0.05 is reached at frame 4 (4/60).
         {"R.update", "R.lateUpdate", "R.update", "R.lateUpdate", "R.update", "after 0.05 s@4", "R.lateUpdate"}},
        {"seconds(0) waits a frame",
         [] { return []() -> Routine { co_await seconds(0.0f); mark("zero"); }(); },
         {"R.update", "zero@2", "R.lateUpdate", "R.update", "R.lateUpdate", "R.update", "R.lateUpdate"}},
        {"endOfFrame awaited between frames resumes at the end of the next frame",
         [] { return []() -> Routine { co_await endOfFrame(); mark("eof"); co_await endOfFrame(); mark("eof again"); }(); },
         {"R.update", "R.lateUpdate", "eof@2", "R.update", "R.lateUpdate", "eof again@3", "R.update", "R.lateUpdate"}},
        {"endOfFrame awaited in the routine phase resumes at the end of the same frame",
         [] { return []() -> Routine { co_await nextFrame(); co_await endOfFrame(); mark("same frame"); }(); },
         {"R.update", "R.lateUpdate", "same frame@2", "R.update", "R.lateUpdate", "R.update", "R.lateUpdate"}},
        {"until resumes in the first routine phase where the predicate holds",
         [] {
             // With start = 1 the predicate first holds at frame 3. It is tested in the routine
             // phase, so the mark falls between update and lateUpdate.
             return []() -> Routine {
                 const int64_t start = Time::frameCount();
                 co_await until([start] { return Time::frameCount() >= start + 2; });
                 mark("until");
             }();
         },
         {"R.update", "R.lateUpdate", "R.update", "until@3", "R.lateUpdate", "R.update", "R.lateUpdate"}},
        {"an operation with latency 3 resumes in the frame its completion phase marks it done",
         [&] {
             // Values go in as parameters because a coroutine keeps its parameters in its frame
             // but not its lambda's captures. This lambda is a temporary that dies when the
             // factory returns, so captures would dangle after the first wait.
             return [](std::shared_ptr<ManualOperation> o, int64_t& sent) -> Routine {
                 sent = Time::frameCount();
                 // Awaiting the shared pointer hands the operation back, so its result can be read
                 // directly.
                 auto done = co_await o;
                 mark("op " + std::to_string(done->value));
             }(op, sendFrame);
         },
         {"R.update", "R.lateUpdate", "R.update", "R.lateUpdate", "R.update", "op 42@4", "R.lateUpdate"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        recorder->recordFrames = false;
        // The host keeps running across cases, so a later case starts at a higher frame. This
        // value lets the recorded numbers be shifted back.
        const int64_t frame0 = host.runtime().frameCount();
        // A finished operation stays done, so each case needs its own. It must be replaced before
        // the body is called, which copies the pointer.
        op = std::make_shared<ManualOperation>();
        int hook = host.runtime().registerPhaseHook(Phase::AsyncCompletions, [&] {
            if (sendFrame >= 0 && Time::frameCount() == sendFrame + 3) {
                op->value = 42;
                op->markDone();
            }
        });
        Recorder::clear();
        // Frames are renumbered so every case reads as if started after frame 1.
        startRoutine(*recorder, c.body());
        recorder->recordFrames = true;
        host.step(3);
        // Otherwise hooks from earlier cases would pile up and act on the operation of a later
        // one.
        host.runtime().unregisterPhaseHook(hook);
        sendFrame = -1;
        Lines got;
        for (const auto& line : Recorder::lines()) {
            // Lifecycle lines carry no frame number and are kept as they are.
            auto at = line.find('@');
            if (at == std::string::npos) {
                got.push_back(line);
                continue;
            }
            // The second case starts at frame 4, for example, so a mark at frame 5 becomes 5 - 4 +
            // 1 = 2.
            got.push_back(line.substr(0, at + 1) + std::to_string(std::stoll(line.substr(at + 1)) - frame0 + 1));
        }
        EXPECT_EQ(got, c.expected);
        // Ends routines still waiting after three frames, so that they cannot write into the next
        // case.
        stopAllRoutines(*recorder);
    }
}

TEST_F(RoutineTest, TheFirstStepRunsInsideStartAndRoutinesResumeInStartOrder) {
    auto body = [](std::string name) -> Routine {
        mark(name + " first");
        co_await nextFrame();
        mark(name + " second");
    };
    auto h1 = startRoutine(*recorder, body("one"));
    // The body has already run to its first wait when startRoutine returns, with no frame stepped.
    EXPECT_EQ(Recorder::lines(), (Lines{"one first@1"}));
    auto h2 = startRoutine(*recorder, body("two"));
    EXPECT_TRUE(h1.running());
    host.step();
    EXPECT_EQ(Recorder::lines(), (Lines{"one first@1", "two first@1", "one second@2", "two second@2"}));
    EXPECT_FALSE(h1.running());
    EXPECT_FALSE(h2.running());
}

TEST_F(RoutineTest, WaitsAwaitedInsideAFrameStillWaitForTheirNextPass) {
    auto waiter = [](std::string name) -> Routine {
        co_await nextFrame();
        mark(name);
    };
    // Started during update (before this frame's routine phase) and from inside a resumed routine
    // (during the routine phase): both resume in the next frame, not in this frame's pass.
    auto starter = [&](Recorder& r) -> Routine {
        co_await nextFrame();
        startRoutine(r, waiter("started in routine phase"));
    };
    // The update phase comes before the routine phase, so this routine begins waiting before frame
    // 2's pass. The frame check makes it start once, not in both steps.
    int hook = host.runtime().registerPhaseHook(Phase::Update, [&] {
        if (Time::frameCount() == 2) startRoutine(*recorder, waiter("started in update"));
    });
    startRoutine(*recorder, starter(*recorder));
    host.step(2);
    host.runtime().unregisterPhaseHook(hook);
    EXPECT_EQ(Recorder::lines(), (Lines{"started in update@3", "started in routine phase@3"}));
}

TEST_F(RoutineTest, NestedRoutinesRunInlineAndPassExceptionsUp) {
    auto child = [](int n) -> Routine {
        mark("child " + std::to_string(n));
        co_await nextFrame();
        if (n == 2) throw std::runtime_error("child failed");
        mark("child done " + std::to_string(n));
    };
    auto parent = [&]() -> Routine {
        // The child's first step runs at once, in the parent's frame. When it finishes in frame 2,
        // the parent continues in the same pass and starts the second child there, which is why
        // three lines carry @2.
        co_await child(1);
        mark("parent after 1");
        try {
            // An exception thrown in the child after its wait comes out of this co_await, so an
            // ordinary try block around it catches it.
            co_await child(2);
        } catch (const std::runtime_error& e) {
            mark(std::string("parent caught ") + e.what());
        }
    };
    startRoutine(*recorder, parent());
    host.step(3);
    EXPECT_EQ(Recorder::lines(), (Lines{"child 1@1", "child done 1@2", "parent after 1@2", "child 2@2",
                                        "parent caught child failed@3"}));
}

TEST_F(RoutineTest, AnEscapingExceptionEndsOnlyItsOwnRoutine) {
    auto failing = []() -> Routine {
        co_await nextFrame();
        throw std::runtime_error("routine broke");
    };
    auto counting = []() -> Routine {
        for (;;) {
            co_await nextFrame();
            mark("tick");
        }
    };
    // Started before the counting routine, so it throws first in frame 2's pass. The tick at frame
    // 2 shows that the rest of the pass still runs.
    auto bad = startRoutine(*recorder, failing());
    auto good = startRoutine(*recorder, counting());
    host.step(2);
    EXPECT_FALSE(bad.running());
    EXPECT_TRUE(good.running());
    EXPECT_EQ(Recorder::lines(), (Lines{"tick@2", "tick@3"}));
    EXPECT_TRUE(Log::contains(LogLevel::Error, "routine broke"));
    // The log entry names the runner's object, which SetUp called R.
    EXPECT_TRUE(Log::contains(LogLevel::Error, "'R'"));
}

TEST_F(RoutineTest, StoppingDestroysTheFrameSoRaiiRuns) {
    auto guarded = [](std::string name) -> Routine {
        Guard g(name);
        for (;;) co_await nextFrame();
    };
    // The inner coroutine is held by the outer one's frame, so destroying the outer frame has to
    // destroy both guards.
    auto nestedGuarded = [&](std::string name) -> Routine {
        Guard outer(name + " outer");
        co_await guarded(name + " inner");
    };
    struct Case {
        std::string name;
        std::function<void(Recorder&, RoutineHandle&)> stop;
        bool stops;
        bool atOnce = true;  // else by the next routine phase
    };
    // The destroy cases set atOnce to false, so they get one more step before the guards are
    // checked. Disabling the component is the exception that leaves the routine running, unlike
    // deactivating its object or an ancestor.
    const std::vector<Case> cases = {
        {"handle stop", [](Recorder&, RoutineHandle& h) { h.stop(); }, true},
        {"stopAllRoutines", [](Recorder& r, RoutineHandle&) { stopAllRoutines(r); }, true},
        {"deactivating the runner's object", [](Recorder& r, RoutineHandle&) { r.gameObject().setActive(false); }, true},
        {"deactivating an ancestor", [](Recorder& r, RoutineHandle&) { r.gameObject().parent()->setActive(false); }, true},
        {"destroying the runner's object", [](Recorder& r, RoutineHandle&) { destroy(r.gameObject()); }, true, false},
        {"destroying the runner", [](Recorder& r, RoutineHandle&) { destroy(r); }, true, false},
        {"disabling the runner does not stop", [](Recorder& r, RoutineHandle&) { r.setEnabled(false); }, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own parent and child, because several of them leave the objects
        // inactive or destroyed.
        auto& parentObj = Scene::createObject("P");
        auto& obj = Scene::createObject("Q", &parentObj.transform());
        auto& runner = obj.addComponent<Recorder>();
        runner.recordFrames = false;
        auto h = startRoutine(runner, nestedGuarded("g"));
        host.step();
        Recorder::clear();
        c.stop(runner, h);
        if (!c.atOnce) host.step();
        Lines released;
        // Stopping can also record lifecycle lines such as onDisable, so only the guards' lines
        // are compared.
        for (const auto& line : Recorder::lines()) {
            if (line.ends_with(" released")) released.push_back(line);
        }
        if (c.stops) {
            // Inner locals first, as the frames unwind.
            EXPECT_EQ(released, (Lines{"g inner released", "g outer released"}));
            // The handle can still be asked after the routine's frame has gone.
            EXPECT_FALSE(h.running());
        } else {
            EXPECT_TRUE(released.empty());
            // One more frame shows that the routine survives a full pass with its runner disabled.
            // The handle then ends it so that it does not outlast the case.
            host.step();
            EXPECT_TRUE(h.running());
            h.stop();
        }
        destroy(parentObj);
        host.step();
    }
}

TEST_F(RoutineTest, ARoutineMayStopOrDeactivateItsOwnRunner) {
    auto selfStop = [](Recorder& r) -> Routine {
        Guard g("self");
        co_await nextFrame();
        r.gameObject().setActive(false);  // stops this very routine: it ends at its next wait
        mark("still running until the next wait");
        co_await nextFrame();
        mark("never");
    };
    auto h = startRoutine(*recorder, selfStop(*recorder));
    host.step(3);
    // A coroutine's frame cannot be destroyed while its code is executing, so the stop takes
    // effect at the next co_await. That is why the guard's line comes after "still running".
    EXPECT_EQ(Recorder::lines(), (Lines{"R.onDisable", "still running until the next wait@2", "self released"}));
    EXPECT_FALSE(h.running());
}

TEST_F(RoutineTest, AnInactiveRunnerStartsNothing) {
    runnerObject->setActive(false);
    bool ran = false;
    // Creating the Routine does not run its body; startRoutine does. The flag therefore stays
    // false when the start is refused, and the co_return is what makes this lambda a coroutine.
    auto body = [](bool& flag) -> Routine {
        flag = true;
        co_return;
    };
    auto h = startRoutine(*recorder, body(ran));
    EXPECT_FALSE(ran);
    EXPECT_FALSE(h.running());
    EXPECT_TRUE(Log::contains(LogLevel::Error, "Routine could not be started because the object is inactive"));
}

TEST_F(RoutineTest, ADoneOperationResumesInTheNextRoutinePhaseNeverSynchronously) {
    auto op = std::make_shared<ManualOperation>();
    // Completed before anything awaits it, so the wait could in principle continue at once. The
    // check before the step shows that it still suspends.
    op->markDone();
    auto body = [](std::shared_ptr<ManualOperation> o) -> Routine {
        mark("before");
        co_await o;
        mark("after");
    };
    startRoutine(*recorder, body(op));
    EXPECT_EQ(Recorder::lines(), (Lines{"before@1"}));
    host.step();
    EXPECT_EQ(Recorder::lines(), (Lines{"before@1", "after@2"}));
}

TEST_F(RoutineTest, AScriptedRequestWithLatencyThreeResumesThreeFramesAfterSend) {
    // The last argument is the latency in frames: sent in frame 1, the answer arrives in frame 1 +
    // 3 = 4.
    Web::scripted().on("GET", "https://example.test/*", ScriptedAnswer::respond(200, "hello", {}, 3));
    auto body = []() -> Routine {
        mark("send");
        // The request object made here is a temporary, but awaiting it returns the finished
        // request, which is kept so that its text can be read.
        auto request = co_await Web::get("https://example.test/a")->send();
        mark("resumed with " + std::string(request->text()));
    };
    startRoutine(*recorder, body());
    host.step(3);
    EXPECT_EQ(Recorder::lines(), (Lines{"send@1", "resumed with hello@4"}));
}

TEST_F(RoutineTest, RealtimeSecondsRunWhileScaledTimeIsFrozen) {
    // Scaled time stands still while frames and real time go on. The scale is set through a static
    // call, so the test puts it back to 1 at the end.
    Time::setTimeScale(0.0f);
    auto body = []() -> Routine {
        // At 1/60 s per frame, 0.05 s is three frames, so this resumes at frame 4. The 0.01 s wait
        // after it would be due one frame later if scaled time moved, yet it stays pending through
        // the remaining steps.
        co_await realtimeSeconds(0.05f);
        mark("real");
        co_await seconds(0.01f);
        mark("never while frozen");
    };
    startRoutine(*recorder, body());
    host.step(10);
    EXPECT_EQ(Recorder::lines(), (Lines{"real@4"}));
    Time::setTimeScale(1.0f);
}

}  // namespace
}  // namespace platform
