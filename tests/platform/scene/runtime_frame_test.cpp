// The frame driver: phase order, hooks, the main-thread queue, scene loads, quitting, and the
// facades the runtime installs.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/device/DeviceProfile.h"
#include "platform/device/Files.h"
#include "platform/device/Log.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/AsyncOperation.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/testing/Recorder.h"
#include "platform/testing/TempDir.h"
#include "platform/testing/TestHost.h"
#include "platform/text/Culture.h"
#include "platform/text/DateTime.h"
#include "platform/time/Time.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;
using FileList = std::vector<std::pair<std::string, std::string>>;

TestHostOptions withContent(std::string dir) {
    TestHostOptions o;
    o.readOnlyDir = std::move(dir);
    return o;
}

TestHostOptions withProfile(std::string path) {
    TestHostOptions o;
    o.deviceProfile = std::move(path);
    return o;
}

// A negative value switches that limit off, so limits(600, -1) stops by frame count alone and
// limits(-1, 1.0) by elapsed time alone.
RunOptions limits(int64_t frames, double seconds) {
    RunOptions r;
    r.frames = frames;
    r.seconds = seconds;
    return r;
}

// A read-only folder with the given files (relative path → text), removed afterwards.
class ContentDir {
public:
    // Writes the files at once, so they are on disk before a host declared after this object
    // starts reading. That declaration order also destroys the host before the folder is removed.
    explicit ContentDir(const FileList& files) {
        for (const auto& [path, text] : files) m_dir.write(path, text);
    }
    std::string path() const { return m_dir.path().string(); }

private:
    TempDir m_dir{"tovanest-content"};
};

TEST(RuntimeFrame, PhasesRunInTheirFixedOrderWithHooksAfterEachPhasesOwnWork) {
    TestHost host;
    Scene::createObject("X").addComponent<Recorder>();
    auto& lines = Recorder::lines();
    int64_t frameInFirstPhase = -1;
    for (int p = 1; p <= kPhaseCount; ++p) {
        // p is captured by value because the loop changes it; the hooks run long after the loop
        // has ended.
        host.runtime().registerPhaseHook(static_cast<Phase>(p), [&lines, p, &host] {
            EXPECT_EQ(host.runtime().currentPhase(), static_cast<Phase>(p));
            lines.push_back("P" + std::to_string(p));
        });
    }
    // Same phase number as the first hook of the loop or not, it runs inside the frame, and must
    // already see the count raised from 0 to 1.
    host.runtime().registerPhaseHook(Phase::FrameStart, [&] { frameInFirstPhase = Time::frameCount(); });
    // Drops what adding the component recorded, so the list holds this one frame and nothing else.
    Recorder::clear();
    host.step();
    // A hook's line follows the phase's own work, so calls listed before "P5" belong to phase 5.
    // Read this way, start and the first focus and pause events happen in phase 5, update in phase
    // 7 and lateUpdate in phase 11.
    const Lines expected = {"P1", "P2", "P3", "P4",
                            "X.start", "X.onApplicationFocus(true)", "X.onApplicationPause(false)", "P5",
                            "P6", "X.update", "P7", "P8", "P9", "P10", "X.lateUpdate", "P11",
                            "P12", "P13", "P14"};
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(frameInFirstPhase, 1) << "frameCount is incremented first";
    EXPECT_FALSE(host.runtime().inFrame());
}

// The last argument is the order, lower first; the two hooks at -1 keep the order in which they
// were registered. The throwing hook runs in both frames, which is why its error is counted twice:
// a failure is logged but does not remove the hook.
TEST(RuntimeFrame, HooksRunByOrderThenRegistrationAndAThrowingHookDoesNotStopTheFrame) {
    TestHost host;
    Lines calls;
    auto& rt = host.runtime();
    rt.registerPhaseHook(Phase::AsyncCompletions, [&] { calls.push_back("late"); }, 5);
    rt.registerPhaseHook(Phase::AsyncCompletions, [&] { calls.push_back("first"); throw std::runtime_error("boom"); }, -1);
    rt.registerPhaseHook(Phase::AsyncCompletions, [&] { calls.push_back("second"); }, -1);
    int once = 0;
    // The id is known only after registration returns, so the hook captures the variable by
    // reference and reads it when it runs.
    once = rt.registerPhaseHook(Phase::Update, [&] {
        calls.push_back("once");
        rt.unregisterPhaseHook(once);  // a hook may remove itself
    });
    rt.registerPhaseHook(Phase::Teardown, [&] { calls.push_back("teardown"); });
    host.step(2);
    EXPECT_EQ(calls, (Lines{"first", "second", "late", "once", "teardown", "first", "second", "late", "teardown"}));
    EXPECT_EQ(Log::count(LogLevel::Error, "boom"), 2u);
}

TEST(RuntimeFrame, HooksChangedDuringTheirPhaseWaitForTheNextWalk) {
    TestHost host;
    Lines calls;
    auto& rt = host.runtime();
    // Captured by reference because later and self get their ids after the hooks that use them are
    // created. By the time the frame runs, both are set.
    int later = 0, self = 0;
    bool changed = false;
    rt.registerPhaseHook(Phase::Update, [&] {
        calls.push_back("changer");
        // Without this guard another pair of hooks would be registered in every frame.
        if (changed) return;
        changed = true;
        rt.unregisterPhaseHook(later);  // not yet run in this walk: skipped
        rt.registerPhaseHook(Phase::Update, [&] { calls.push_back("added"); }, -5);  // runs from the next frame
        rt.registerPhaseHook(Phase::LateUpdate, [&] { calls.push_back("added late"); });  // a later phase: this frame
    });
    // Removes itself, then still reads what it holds: it lives until the walk is over.
    const std::string label(40, 'x');
    // The label is copied into the hook. At 40 characters it is too long for the small buffer of
    // the usual std::string implementations and sits on the heap, so reading it after the hook was
    // freed would touch released memory.
    self = rt.registerPhaseHook(Phase::Update, [&rt, &calls, &self, label] {
        rt.unregisterPhaseHook(self);
        calls.push_back("self " + std::to_string(label.size()) + label.substr(0, 1));
    });
    later = rt.registerPhaseHook(Phase::Update, [&] { calls.push_back("later"); }, 1);
    host.step();
    // "later" is missing because it was removed before its turn, and "added" because its phase was
    // already being walked. In the second frame "added" leads thanks to its order of -5, and the
    // hook that removed itself is gone.
    EXPECT_EQ(calls, (Lines{"changer", "self 40x", "added late"}));
    calls.clear();
    host.step();
    EXPECT_EQ(calls, (Lines{"added", "changer", "added late"}));
}

TEST(RuntimeFrame, PostedFunctionsRunInTheNextMainThreadPhase) {
    TestHost host;
    Lines calls;
    // Joining before the next post fixes the queue order: the worker's function is in the queue
    // before the main thread adds its own.
    std::thread worker([&] { host.runtime().postToMainThread([&] { calls.push_back("from worker"); }); });
    worker.join();
    host.runtime().postToMainThread([&] {
        EXPECT_EQ(host.runtime().currentPhase(), Phase::MainThreadQueue);
        calls.push_back("from main");
        // Posted while the queue runs: waits for the next frame.
        host.runtime().postToMainThread([&] { calls.push_back("next frame"); });
    });
    // Posting never runs the function on the spot, not even when the caller is already on the main
    // thread.
    EXPECT_TRUE(calls.empty());
    host.step();
    EXPECT_EQ(calls, (Lines{"from worker", "from main"}));
    host.step();
    EXPECT_EQ(calls.back(), "next frame");
}

TEST(RuntimeFrame, ASceneLoadActsInTeardownAndResetsSceneTime) {
    ContentDir content(FileList{{"scenes/second.scene.json",
                                 R"({"scene":"second","objects":[{"name":"S","components":[{"type":"Recorder"}]}]})"}});
    TestHost host(withContent(content.path()));
    auto& keep = Scene::createObject("Kept");
    Scene::keepAcrossLoads(keep);
    Scene::createObject("Dropped");
    // 30 frames at the default step of 1/60 second make the 0.5 seconds checked next.
    host.step(30);
    EXPECT_NEAR(Time::timeSinceSceneLoadAsDouble(), 0.5, 1e-4);
    Recorder::clear();
    Scene::load("second");
    EXPECT_NE(Scene::find("Dropped"), nullptr) << "nothing changes before teardown";
    host.step();
    EXPECT_EQ(Scene::find("Dropped"), nullptr);
    EXPECT_NE(Scene::find("Kept"), nullptr);
    ASSERT_NE(Scene::find("S"), nullptr);
    // Loading wakes and enables the new objects within the teardown of the same frame. Start has
    // to wait, because the phase that calls it has already passed.
    EXPECT_EQ(Recorder::lines(), (Lines{"S.awake", "S.onEnable"}));
    EXPECT_NEAR(Time::timeSinceSceneLoadAsDouble(), 0.0, 1e-9);
    host.step();
    EXPECT_NEAR(Time::timeSinceSceneLoadAsDouble(), 1 / 60.0, 1e-6);
    EXPECT_EQ(Recorder::lines()[2], "S.start") << "the new roots start in the next frame";
}

// Each row runs a new host to its end. At 1/60 second per frame, 1.0 second is reached after 60
// frames. A quit requested during frame 3 still lets that frame finish, so three frames are
// counted and run returns the requested code, 7.
TEST(RuntimeFrame, RunStopsAtItsLimitsOrAtARequestedQuit) {
    struct Case {
        std::string name;
        RunOptions run;
        int quitCodeAtFrame3;  // -1: none
        int64_t frames;
        int code;
    };
    const std::vector<Case> cases = {
        {"frame limit", limits(600, -1), -1, 600, 0},
        {"seconds limit", limits(-1, 1.0), -1, 60, 0},
        {"quit", limits(600, -1), 7, 3, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestHost host;
        // Keeps update and lateUpdate out of the list, which would otherwise grow by two lines per
        // frame.
        Scene::createObject("X").addComponent<Recorder>().recordFrames = false;
        if (c.quitCodeAtFrame3 >= 0) {
            host.runtime().registerPhaseHook(Phase::Update, [&] {
                if (Time::frameCount() == 3) host.runtime().requestQuit(c.quitCodeAtFrame3);
            });
        }
        Recorder::clear();
        EXPECT_EQ(host.runtime().run(c.run), c.code);
        EXPECT_EQ(host.runtime().frameCount(), c.frames);
        EXPECT_TRUE(host.runtime().hasQuit());
        // Every way out of run tells the behaviours the app quits.
        ASSERT_GE(Recorder::lines().size(), 3u);
        // Third from the end, because onDisable and onDestroy follow when the scene is torn down.
        EXPECT_EQ(Recorder::lines()[Recorder::lines().size() - 3], "X.onApplicationQuit");
        host.step();  // a quit runtime runs no more frames
        EXPECT_EQ(host.runtime().frameCount(), c.frames);
    }
}

// The inner scope ends the host so that the checks after it see what is left without a runtime:
// the installed facades are null, the frame count is 0 and the data path is empty.
TEST(RuntimeFrame, OneRuntimeAtATimeAndItsFacadesLeaveWithIt) {
    {
        TestHost host;
        EXPECT_EQ(&Runtime::current(), &host.runtime());
        // The constructor has to refuse before it installs anything, or the first runtime's
        // facades would be replaced or removed.
        EXPECT_THROW(Runtime(RuntimeOptions{}), std::logic_error);
        EXPECT_EQ(Runtime::tryCurrent(), &host.runtime()) << "the failed second runtime changed nothing";
        EXPECT_EQ(Files::dataPath(), host.dataDir());
        EXPECT_NE(Input::installed(), nullptr);
        EXPECT_NE(Prefs::installed(), nullptr);
        EXPECT_TRUE(fs::exists(fs::path(host.dataDir()) / "prefs.sqlite"));
        host.step(5);
        Log::info("mark");
        // Log entries carry the frame in which they were written.
        EXPECT_EQ(Log::entries().back().frame, 5);
    }
    EXPECT_EQ(Runtime::tryCurrent(), nullptr);
    EXPECT_THROW(Runtime::current(), std::logic_error);
    EXPECT_EQ(Time::frameCount(), 0);
    EXPECT_EQ(Input::installed(), nullptr);
    EXPECT_EQ(Prefs::installed(), nullptr);
    EXPECT_EQ(Files::dataPath(), "");
}

// In this mode the frame time comes from the real clock, so a caller may not supply one and step
// throws. The test can check only a bound on the last frame time, one third of a second, since the
// true value depends on the machine.
TEST(RuntimeFrame, ARealtimeRuntimeMeasuresItsFramesAndCannotBeStepped) {
    RuntimeOptions options;
    options.mode = RunMode::Realtime;
    Runtime runtime(options);
    EXPECT_THROW(runtime.step(1.0f / 60), std::logic_error);
    EXPECT_EQ(runtime.run(limits(3, -1)), 0);
    EXPECT_EQ(runtime.frameCount(), 3);
    EXPECT_LE(Time::unscaledDeltaTimeAsDouble(), 1.0 / 3.0);
}

TEST(RuntimeFrame, TheDeviceProfileSetsLocalTimeAndCulture) {
    ContentDir dir(FileList{{"profile.json", R"({"timeZoneOffsetMinutes":120,"culture":"de-DE","screenWidth":720})"},
                    {"broken.json", "{not json"}});
    {
        TestHost host(withProfile(dir.path() + "/profile.json"));
        EXPECT_EQ(DeviceProfile::current().screenWidth, 720);
        EXPECT_EQ(DateTime::localOffsetMinutes(), 120);
        EXPECT_EQ(Culture::current().name, "de-DE");
    }
    // The zone and the culture are global state, so they must fall back to UTC and the invariant
    // culture when the host goes.
    EXPECT_EQ(DateTime::localOffsetMinutes(), 0);
    EXPECT_TRUE(Culture::current().isInvariant());
    {
        // A broken profile is logged and the default one is used.
        TestHost host(withProfile(dir.path() + "/broken.json"));
        EXPECT_TRUE(Log::contains(LogLevel::Error, "broken.json"));
        EXPECT_EQ(DeviceProfile::current().screenWidth, 1080);
    }
}

// The using-declaration gives markDone public access, which lets a test finish the operation at a
// chosen moment.
class TestOperation : public AsyncOperation {
public:
    using AsyncOperation::markDone;
};

TEST(RuntimeFrame, AnOperationRecordsTheFrameThatMarkedItDone) {
    TestHost host;
    auto op = std::make_shared<TestOperation>();
    Lines calls;
    op->onCompleted([&](AsyncOperation& o) { calls.push_back("done at " + std::to_string(o.doneFrame())); });
    int hook = host.runtime().registerPhaseHook(Phase::AsyncCompletions, [&] {
        if (Time::frameCount() == 2) op->markDone();
    });
    // Runs one frame beyond the completion, so doneFrame must still say 2 although the current
    // frame is 3.
    host.step(3);
    host.runtime().unregisterPhaseHook(hook);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(op->doneFrame(), 2);
    // If this counted again, the first callback would add a second line to calls.
    op->markDone();  // a second time changes nothing
    op->onCompleted([&](AsyncOperation&) { calls.push_back("late"); });  // already done: at once
    EXPECT_EQ(calls, (Lines{"done at 2", "late"}));
}

}  // namespace
}  // namespace platform
