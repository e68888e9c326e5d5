// The step sequencer: grouping by parallel tag, completion signals, skipped steps, pause and
// resume, the order of normal and high-priority contexts, preemption (also of a group of several
// steps), the interrupt condition and the builder's misuse errors. Frames are stepped by hand.
#include "ui/animation/FlowManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ui/animation/Flow.h"
#include "ui/animation/FlowContext.h"

namespace tovanest {
namespace {

using Priority = FlowManager::ContextPriority;
using FlowState = FlowManager::FlowState;
using ContextState = FlowManager::FlowContextState;
using Log = std::vector<std::string>;

class FlowTest : public ::testing::Test {
protected:
    // A step whose action logs its name and whose callbacks log "<name> done" and
    // "<name> interrupted".
    FlowManager::Flow& Step(const std::string& name, const std::string& parallelTag = "") {
        FlowManager::Flow& flow = flows.Charge(name)
                                      .Then([this, name] { log.push_back(name); })
                                      .OnComplete([this, name] { log.push_back(name + " done"); })
                                      .OnInterrupt([this, name] { log.push_back(name + " interrupted"); });
        if (!parallelTag.empty()) flow.TagParallel(parallelTag);
        return flow;
    }
    // A context of single steps, ended at once.
    void Context(const std::string& name, Priority priority, const std::vector<std::string>& steps) {
        flows.Begin(name, priority, [this, name] { log.push_back(name + " complete"); });
        for (const auto& step : steps) Step(step);
        flows.End();
    }
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) flows.Update();
    }
    Log Take() {
        Log out = std::move(log);
        log.clear();
        return out;
    }
    std::string Playing() const {
        const FlowManager::FlowContext* context = flows.PlayingContext();
        return context ? context->Name() : "none";
    }
    // The names of the playing context's current group.
    Log Group() const {
        Log names;
        if (const FlowManager::FlowContext* context = flows.PlayingContext()) {
            for (const auto& flow : context->CurrentFlows()) names.push_back(flow->FlowName());
        }
        return names;
    }

    FlowManager flows;
    Log log;
};

TEST_F(FlowTest, IsASingleton) {
    EXPECT_EQ(FlowManager::Instance, &flows);
    try {
        FlowManager second;
        FAIL() << "a second sequencer was built";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "重复的单例!");
    }
    EXPECT_EQ(FlowManager::Instance, &flows);
}

// Steps a (tag "t"), b (no tag), c (tag "t"): a and c form the first group although b lies
// between them; the group needs one signal per member; then b; then the context completes.
TEST_F(FlowTest, StepsWithTheFirstStepsParallelTagPlayAsOneGroupDoneAfterOneSignalEach) {
    flows.Begin("ctx", Priority::Normal, [this] { log.push_back("ctx complete"); });
    Step("a", "t");
    Step("b");
    Step("c", "t");
    flows.End();
    EXPECT_EQ(flows.State(), ContextState::Start);

    Frame();
    EXPECT_EQ(Group(), (Log{"a", "c"}));
    EXPECT_EQ(Take(), Log{}) << "the actions run in the next frame";
    Frame();
    EXPECT_EQ(Take(), (Log{"a", "c"}));

    flows.GoToNextFlow();
    Frame(3);
    for (const auto& flow : flows.PlayingContext()->CurrentFlows()) EXPECT_EQ(flow->State(), FlowState::Playing);
    EXPECT_EQ(flows.PlayingContext()->GetFlowCount(), 3) << "one signal leaves both steps waiting";
    EXPECT_EQ(Take(), Log{});

    flows.GoToNextFlow();  // from either step: the group counts signals, not senders
    EXPECT_EQ(flows.PlayingContext()->GetFlowCount(), 1);
    Frame();
    EXPECT_EQ(Take(), (Log{"a done", "c done"})) << "the callbacks run in the frame after the last signal";
    EXPECT_EQ(Group(), Log{"b"});
    Frame();
    EXPECT_EQ(Take(), Log{"b"});

    flows.GoToNextFlow();
    Frame();
    EXPECT_EQ(Take(), (Log{"b done", "ctx complete"}));
    EXPECT_EQ(flows.State(), ContextState::Complete);
    EXPECT_EQ(Playing(), "none");
    EXPECT_EQ(flows.QueuedCount(), 0u);

    // A later context starts the machinery again.
    Context("next", Priority::Normal, {"n"});
    Frame(2);
    EXPECT_EQ(Take(), Log{"n"});
}

TEST_F(FlowTest, AStepWhoseConditionFailsIsSkippedAndAnEmptyGroupGivesWayAtOnce) {
    int asked = 0;
    flows.Begin("ctx");
    Step("a", "t").If([&] {
        ++asked;
        return false;
    });
    Step("b", "t").If([] { return false; });
    Step("c").If([] { return true; });
    Step("d");
    flows.End();

    Frame();
    EXPECT_EQ(Group(), Log{"c"}) << "a and b were dropped; c started in the same frame";
    EXPECT_EQ(flows.PlayingContext()->GetFlowCount(), 2);
    Frame();
    flows.GoToNextFlow();
    Frame(2);
    flows.GoToNextFlow();
    Frame();
    EXPECT_EQ(Take(), (Log{"c", "c done", "d", "d done"})) << "nothing of a or b ever runs";
    EXPECT_EQ(asked, 1) << "a condition is asked once";
}

TEST_F(FlowTest, AnActionThatSignalsAtOnceCompletesItsStepInTheFollowingFrame) {
    flows.Begin("ctx");
    flows.Charge("a").Then([this] {
        log.push_back("a");
        flows.GoToNextFlow();
    }).OnComplete([this] { log.push_back("a done"); });
    Step("b");
    flows.End();

    Frame(2);
    EXPECT_EQ(Take(), Log{"a"});
    EXPECT_EQ(flows.PlayingContext()->CurrentFlows()[0]->State(), FlowState::Complete) << "not made Playing";
    Frame();
    EXPECT_EQ(Take(), Log{"a done"});
    Frame();
    EXPECT_EQ(Take(), Log{"b"});
}

TEST_F(FlowTest, ASignalWhilePausedIsLostAndResumeGivesExactlyOne) {
    Context("HUD_Effect", Priority::Normal, {"a", "b", "c"});
    Frame(2);
    EXPECT_EQ(Take(), Log{"a"});

    flows.Pause("Other");
    EXPECT_FALSE(flows.PlayingContext()->IsPause()) << "only the playing context's own name pauses it";
    flows.Pause("HUD_Effect");
    flows.GoToNextFlow();
    flows.GoToNextFlow();
    Frame(3);
    EXPECT_EQ(Take(), Log{}) << "both signals were lost";

    EXPECT_FALSE(flows.Resume("Other"));
    EXPECT_TRUE(flows.Resume("HUD_Effect"));
    EXPECT_FALSE(flows.Resume("HUD_Effect")) << "no longer paused";
    Frame(2);
    EXPECT_EQ(Take(), (Log{"a done", "b"})) << "one signal: a is done, b plays and waits";
    Frame(3);
    EXPECT_EQ(Take(), Log{});
}

TEST_F(FlowTest, NormalContextsWaitFirstInFirstOutAndHighOnesLastInFirstOut) {
    Context("A", Priority::Normal, {"a"});
    Frame(2);
    Context("B", Priority::Normal, {"b"});
    Context("C", Priority::Normal, {"c"});
    EXPECT_EQ(flows.State(), ContextState::Playing) << "a normal context does not disturb the playing one";
    Frame(3);
    EXPECT_EQ(Take(), Log{"a"});

    flows.GoToNextFlow();
    Frame();
    EXPECT_EQ(Take(), (Log{"a done", "A complete"}));
    EXPECT_EQ(flows.State(), ContextState::Start) << "B plays from the next frame on";
    Frame(2);
    EXPECT_EQ(Playing(), "B");
    flows.GoToNextFlow();
    Frame(3);
    EXPECT_EQ(Take(), (Log{"b", "b done", "B complete", "c"}));

    // Two high contexts ended one after the other: the later plays first.
    flows.GoToNextFlow();
    Frame(2);
    Take();
    Context("H1", Priority::High, {"h1"});
    Context("H2", Priority::High, {"h2"});
    Frame(2);
    flows.GoToNextFlow();
    Frame(3);
    flows.GoToNextFlow();
    Frame(2);
    EXPECT_EQ(Take(), (Log{"h2", "h2 done", "H2 complete", "h1", "h1 done", "H1 complete"}));
}

// A normal context A plays a single step; a high context B is ended: B takes over in the next
// frame, a1 is counted done (its completion callback never runs), and A goes on with a2 once B
// has completed.
TEST_F(FlowTest, AHighContextEndedWhileANormalOnePlaysPreemptsItInTheNextFrame) {
    Context("A", Priority::Normal, {"a1", "a2"});
    Frame(2);
    EXPECT_EQ(Take(), Log{"a1"});

    Context("B", Priority::High, {"b1"});
    EXPECT_EQ(flows.State(), ContextState::Start);
    EXPECT_EQ(Playing(), "A") << "until the next frame";
    EXPECT_EQ(flows.PlayingContext()->GetFlowCount(), 1) << "a1 took B's signal and left";

    Frame();
    EXPECT_EQ(Playing(), "B");
    Frame();
    flows.GoToNextFlow();
    Frame();
    EXPECT_EQ(flows.State(), ContextState::Start);
    Frame();
    EXPECT_EQ(Playing(), "A");
    Frame();
    EXPECT_EQ(Take(), (Log{"b1", "b1 done", "B complete", "a2"}));
    EXPECT_EQ(flows.StackedCount(), 0u);
    EXPECT_EQ(flows.QueuedCount(), 1u);
}

// A group of two started steps gets one signal when B cuts in; when A comes back, the group is
// formed again from the same two steps: they start afresh (their actions run again) instead of
// failing with "重复执行的Flow!" in every frame.
TEST_F(FlowTest, APreemptedGroupOfSeveralStepsStartsAgainWhenItsContextComesBack) {
    flows.Begin("HUD_Effect", Priority::Normal, [this] { log.push_back("HUD_Effect complete"); });
    Step("coins", "HUD小动画");
    Step("stars", "HUD小动画");
    flows.End();
    Frame(2);
    EXPECT_EQ(Take(), (Log{"coins", "stars"}));

    Context("Build_Flow", Priority::High, {"build"});
    Frame(2);
    flows.GoToNextFlow();
    Frame();
    EXPECT_EQ(Take(), (Log{"build", "build done", "Build_Flow complete"}));

    ASSERT_NO_THROW(Frame());
    EXPECT_EQ(Playing(), "HUD_Effect");
    EXPECT_EQ(Group(), (Log{"coins", "stars"}));
    EXPECT_EQ(flows.PlayingContext()->CompleteSignal(), 0) << "the signal B gave is gone with the old group";
    ASSERT_NO_THROW(Frame());
    EXPECT_EQ(Take(), (Log{"coins", "stars"})) << "both actions run again";
    flows.GoToNextFlow();
    Frame();
    EXPECT_EQ(Take(), Log{});
    flows.GoToNextFlow();
    Frame();
    EXPECT_EQ(Take(), (Log{"coins done", "stars done", "HUD_Effect complete"}));
}

// The interrupt condition stops the playing group; the sequencer then stands still until a
// high-priority context is ended, after which the interrupted context goes on with its next step.
TEST_F(FlowTest, TheInterruptConditionStopsTheSequencerUntilAHighContextIsEnded) {
    bool stop = false;
    flows.Begin("A", Priority::Normal, [this] { log.push_back("A complete"); });
    Step("a1");
    Step("a2");
    flows.InterruptWhen([&] { return stop; });
    flows.End();
    Frame(2);
    EXPECT_EQ(Take(), Log{"a1"});

    stop = true;
    Frame();
    EXPECT_EQ(flows.State(), ContextState::Interrupt);
    EXPECT_EQ(flows.PlayingContext()->CurrentFlows()[0]->State(), FlowState::Interrupt);
    EXPECT_EQ(flows.PlayingContext()->GetFlowCount(), 1);
    flows.GoToNextFlow();
    Frame(3);
    EXPECT_EQ(Take(), Log{}) << "nothing advances, and the interrupt callback does not run";

    Context("B", Priority::High, {"b1"});
    Frame(2);
    flows.GoToNextFlow();
    Frame(3);
    EXPECT_EQ(Take(), (Log{"b1", "b1 done", "B complete", "a2"}));
}

TEST(FlowManagerMisuse, ThrowsTheDeveloperMessages) {
    struct Case {
        const char* what;
        std::function<void(FlowManager&)> misuse;
        std::string message;
    };
    const Case cases[] = {
        {"Begin twice", [](FlowManager& f) { f.Begin("HUD_Effect").Begin("Other"); }, "HUD_Effect 尚未调用End()!"},
        {"Charge without Begin", [](FlowManager& f) { f.Charge("a"); }, "调用Begin后才能Charge"},
        {"InterruptWhen without Begin", [](FlowManager& f) { f.InterruptWhen([] { return false; }); },
         " 尚未调用Begin()!"},
        {"End without Begin", [](FlowManager& f) { f.End(); }, "调用流程应为Begin()--->Charge()---->End()"},
        {"End after Begin without a step", [](FlowManager& f) { f.Begin("A").End(); },
         "调用流程应为Begin()--->Charge()---->End()"},
        {"parallel after switch", [](FlowManager& f) { f.Begin("A").Charge("s").TagSwitch("x").TagParallel("y"); },
         "s 已经被标记为 Switch Flow!"},
        {"switch after parallel", [](FlowManager& f) { f.Begin("A").Charge("p").TagParallel("y").TagSwitch("x"); },
         "p 已经被标记为 Parallel Flow!"},
    };
    for (const Case& c : cases) {
        FlowManager fresh;
        try {
            c.misuse(fresh);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const std::logic_error& error) {
            EXPECT_EQ(std::string(error.what()), c.message) << c.what;
        }
        EXPECT_EQ(fresh.State(), ContextState::None) << c.what << ": nothing was queued";
    }
}

}  // namespace
}  // namespace tovanest
