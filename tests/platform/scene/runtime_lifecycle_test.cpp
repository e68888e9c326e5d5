// The behaviour lifecycle as the runtime drives it, asserted as one ordered list of calls.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/device/Log.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Template.h"
#include "platform/scene/Transform.h"
#include "platform/testing/Recorder.h"
#include "platform/testing/TestHost.h"

namespace platform {
namespace {

using Lines = std::vector<std::string>;

std::vector<Recorder*> allRecorders() { return Scene::findObjectsOfType<Recorder>(true); }

// The flag belongs to each recorder and controls whether update and lateUpdate are logged.
// Recorders added after this call are not affected and have to be set on their own.
void recordFrames(bool on) {
    for (Recorder* r : allRecorders()) r->recordFrames = on;
}

// The stages share one host and the pointers below, and each starts from the scene the previous
// one left, so they cannot be reordered or run singly. After a stage acts, the recorded lines must
// match its list exactly, and are then cleared for the next.
TEST(RuntimeLifecycle, OneTableCoversTheWholeLifecycle) {
    TestHost host;
    const char* json = R"({"name":"A","components":[{"type":"Recorder"}],
        "children":[{"name":"B","components":[{"type":"Recorder"}],
            "children":[{"name":"C","components":[{"type":"Recorder"}]}]}]})";
    std::string error;
    auto tmpl = Template::parse(json, "abc", nullptr, &error);
    ASSERT_TRUE(tmpl) << error;

    SceneObject* a = nullptr;
    SceneObject* b = nullptr;
    SceneObject* e = nullptr;
    // Refs read as null once their object has been destroyed, which the raw pointers above cannot
    // show.
    Ref<SceneObject> refB;
    Ref<Recorder> refC;
    int childCountInEndOfFrame = -1;

    struct Stage {
        std::string what;
        std::function<void()> act;
        Lines expected;
    };
    const std::vector<Stage> stages = {
        {"an active three-level instantiate: awake and onEnable in pre-order, inside the call",
         [&] {
             // The root gets the suffix "(Clone)" while its children keep their names, hence
             // "A(Clone)" next to plain "B" and "C" in the lists.
             a = &instantiate(*tmpl);
             b = &a->child(0);
         },
         {"A(Clone).awake", "A(Clone).onEnable", "B.awake", "B.onEnable", "C.awake", "C.onEnable"}},
        {"the first frame: start, focus, pause, update, lateUpdate",
         [&] { host.step(); },
         {"A(Clone).start", "B.start", "C.start",
          "A(Clone).onApplicationFocus(true)", "B.onApplicationFocus(true)", "C.onApplicationFocus(true)",
          "A(Clone).onApplicationPause(false)", "B.onApplicationPause(false)", "C.onApplicationPause(false)",
          "A(Clone).update", "B.update", "C.update",
          "A(Clone).lateUpdate", "B.lateUpdate", "C.lateUpdate"}},
        {"a subtree toggled off and on",
         [&] {
             // Silences the per-frame lines from here on, so the later stages that step the host
             // list lifecycle calls only.
             recordFrames(false);
             // Switching off B also reaches C below it, parent first, while A is untouched.
             // Nothing is awoken or started a second time when B comes back.
             b->setActive(false);
             b->setActive(true);
         },
         {"B.onDisable", "C.onDisable", "B.onEnable", "C.onEnable"}},
        {"a disabled component is awoken but never started",
         [&] {
             e = &Scene::createObject("E");
             // The object is made inactive before the component is added, because on an active
             // object awake and onEnable would run inside addComponent. This way the component is
             // already disabled when activation wakes it, so onEnable is never called, nor is
             // start in the two frames that follow.
             e->setActive(false);
             auto& rec = e->addComponent<Recorder>();
             rec.recordFrames = false;
             rec.setEnabled(false);
             e->setActive(true);
             host.step(2);
         },
         {"E.awake"}},
        {"a throwing update: the others still update",
         [&] {
             // This also turns on E's recorder, but E is disabled and so adds no lines.
             recordFrames(true);
             // "B.update" still appears in the list, so the recorder logs the call before it
             // throws. B also gets its lateUpdate in the same frame: one exception does not
             // disable the component.
             b->getComponent<Recorder>()->throwIn = "update";
             host.step();
             recordFrames(false);
         },
         {"A(Clone).update", "B.update", "C.update", "A(Clone).lateUpdate", "B.lateUpdate", "C.lateUpdate"}},
        {"destroying a parent: nothing at once; in teardown every onDisable before any onDestroy",
         [&] {
             // Taken before destroy, so the checks below see live references turn null at once,
             // although the object itself remains until teardown.
             refB = Ref<SceneObject>(b);
             refC = Ref<Recorder>(b->child(0).getComponent<Recorder>());
             destroy(*b);
             destroy(*e);
             EXPECT_TRUE(refB == nullptr);
             EXPECT_TRUE(refC == nullptr);
             EXPECT_EQ(a->childCount(), 1u);
             // Samples the child count late in the frame that tears B down. The value is checked
             // after the loop.
             int hook = host.runtime().registerPhaseHook(Phase::EndOfFrame, [&] {
                 childCountInEndOfFrame = static_cast<int>(a->childCount());
             });
             host.step();
             host.runtime().unregisterPhaseHook(hook);
         },
         // E was disabled: no onDisable, but it was awoken so it gets onDestroy.
         {"B.onDisable", "C.onDisable", "B.onDestroy", "C.onDestroy", "E.onDestroy"}},
        {"a requested quit: onApplicationQuit to all, then everything is torn down",
         [&] {
             // A is the only root left, since B, C and E went in the stage before. The exit code 3
             // is read back at the end.
             host.runtime().requestQuit(3);
             host.step();
         },
         {"A(Clone).onApplicationQuit", "A(Clone).onDisable", "A(Clone).onDestroy"}},
    };

    Recorder::clear();
    for (const Stage& stage : stages) {
        SCOPED_TRACE(stage.what);
        stage.act();
        EXPECT_EQ(Recorder::lines(), stage.expected);
        Recorder::clear();
    }
    EXPECT_TRUE(Log::contains(LogLevel::Error, "A(Clone)/B")) << "the exception names the object path";
    EXPECT_EQ(childCountInEndOfFrame, 1) << "the destroyed child stays in the child list until teardown";
    EXPECT_TRUE(host.runtime().hasQuit());
    EXPECT_EQ(host.runtime().exitCode(), 3);
    EXPECT_TRUE(host.runtime().scene().roots().empty());
}

// Goes to the background from its update (a walk inside the update walk) and adds a recorder.
class Backgrounder : public Behaviour {
public:
    void update() override {
        if (!armed) return;
        // Cleared before anything else, so the later frames of the test run a plain update.
        armed = false;
        Runtime::current().sendToBackground();
        Scene::createObject("Z").addComponent<Recorder>();
    }
    bool armed = false;
};

// X, G and Y are updated in the order they were created. G's update starts a focus and pause walk
// over the recorders, and afterwards the outer walk must still go on to Y.
TEST(RuntimeLifecycle, AWalkStartedFromAnUpdateLeavesTheUpdateWalkAlone) {
    TestHost host;
    Scene::createObject("X").addComponent<Recorder>();
    auto& backgrounder = Scene::createObject("G").addComponent<Backgrounder>();
    Scene::createObject("Y").addComponent<Recorder>();
    host.step();
    backgrounder.armed = true;
    Recorder::clear();
    host.step();
    // Z is awoken and enabled inside addComponent, but gets neither update nor lateUpdate in this
    // frame, because it has not been started.
    EXPECT_EQ(Recorder::lines(),
              (Lines{"X.update", "X.onApplicationFocus(false)", "Y.onApplicationFocus(false)",
                     "X.onApplicationPause(true)", "Y.onApplicationPause(true)", "Z.awake", "Z.onEnable", "Y.update",
                     "X.lateUpdate", "Y.lateUpdate"}));
    Recorder::clear();
    host.step();
    // Z is started at the beginning of the next frame and from then on comes last, after the
    // objects created before it.
    EXPECT_EQ(Recorder::lines(), (Lines{"Z.start", "X.update", "Y.update", "Z.update", "X.lateUpdate", "Y.lateUpdate",
                                        "Z.lateUpdate"}));
}

TEST(RuntimeLifecycle, BackgroundAndForegroundSendFocusAndPause) {
    TestHost host;
    Scene::createObject("X").addComponent<Recorder>().recordFrames = false;
    // Uses up the focus and pause events of the first frame, so that they do not mix with those
    // under test.
    host.step();
    Recorder::clear();

    host.sendToBackground();
    EXPECT_EQ(Recorder::lines(), (Lines{"X.onApplicationFocus(false)", "X.onApplicationPause(true)"}));
    Recorder::clear();
    const int64_t frames = host.runtime().frameCount();
    // Time passes in the background without any frame being run.
    host.runtime().advanceWhileBackground(TimeSpan::fromMinutes(10));
    EXPECT_EQ(host.runtime().frameCount(), frames);
    host.sendToBackground();  // already there: nothing more is sent
    host.bringToForeground();
    // The order is mirrored: leaving sends focus and then pause, returning sends pause and then
    // focus. Two lines in total also prove that the repeated sendToBackground sent nothing.
    EXPECT_EQ(Recorder::lines(), (Lines{"X.onApplicationPause(false)", "X.onApplicationFocus(true)"}));
    Recorder::clear();
    // The first-frame events are sent once, not again after the app returns.
    host.step();
    EXPECT_TRUE(Recorder::lines().empty());
}

}  // namespace
}  // namespace platform
