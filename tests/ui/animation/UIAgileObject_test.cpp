/*
 * Plays agiles, which are named lists of tween steps, on scene objects and checks step order,
 * callbacks, triggers and final transforms. The fixture loads in-memory tables into AgileDBRuntime
 * before a test, then stops the objects and clears the tables after it. A test makes an object,
 * registers callbacks, calls Play with an agile's name and advances the host clock in fixed
 * frames. Results come from the object's fields, its transform, the log and a static count of
 * playing agiles that spans objects.
 */
#include "ui/animation/UIAgileObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "framework/app/App.h"
#include "framework/services/GameAudioManager.h"
#include "platform/scene/Scene.h"
#include "tests/framework/RecordingAudio.h"
#include "tests/ui/AgileTestSupport.h"

namespace tovanest {
namespace {

using platform::LogLevel;
using platform::Ref;
using platform::SceneObject;
using platform::Vector3;
using State = UIAgileObject::AnimState;

constexpr float kDt = 0.125f;  // frames of 1/8 s, so the tween times below add up exactly

// A step's name picks a row by id, and its usePos and useScale flags pick the tables to read it
// from. The id two exists in both tables, so one step can drive two channels. The step of Nothing
// names an existing row but sets no flag, which leaves it without a channel. Changing a duration
// here shifts the Run times in the tests: ABC needs 1 + 0.5 + 0.25 = 1.75 s.
testing::AgileTables PlayerTables() {
    using testing::Rows;
    return {
        {"TweenerPos", Rows(R"(
            {"id":"a_move","duration":1,"to":{"x":0,"y":100,"z":0}},
            {"id":"b_move","duration":0.5,"to":{"x":10,"y":0,"z":0}},
            {"id":"c_move","duration":0.25,"to":{"x":0,"y":10,"z":0}},
            {"id":"loop_move","type":1,"duration":1,"to":{"x":5,"y":0,"z":0}},
            {"id":"two","duration":0.5,"to":{"x":1,"y":0,"z":0}},
            {"id":"sound_move","duration":1,"dely":1,"sound":"sound_coin","to":{"x":1,"y":0,"z":0},
             "effect":{"effect":"Effect_Star","sort":1}})")},
        {"TweenerScale", Rows(R"({"id":"two","duration":1,"scaleType":5,
                                  "from":{"x":1,"y":1,"z":1},"to":{"x":2,"y":2,"z":2}})")},
        {"Agile", Rows(R"(
            {"Name":"ABC","Id":"abc","datas":[{"name":"a_move","usePos":true},{"name":"b_move","usePos":true},
                                              {"name":"c_move","usePos":true}]},
            {"Name":"AAA","datas":[{"name":"a_move","usePos":true},{"name":"a_move","usePos":true},
                                   {"name":"a_move","usePos":true}]},
            {"Name":"LoopOnly","datas":[{"name":"loop_move","usePos":true}]},
            {"Name":"LoopThenB","datas":[{"name":"loop_move","usePos":true},{"name":"b_move","usePos":true}]},
            {"Name":"Two","Id":"two-id","datas":[{"name":"two","usePos":true,"useScale":true}]},
            {"Name":"Nothing","datas":[{"name":"a_move"}]},
            {"Name":"Empty","datas":[]},
            {"Name":"B1","datas":[{"name":"b_move","usePos":true}]},
            {"Name":"Trigger","datas":[{"name":"c_move","usePos":true,"startTriggerCount":5,
                                        "startTriggerObj":["Other","Missing","Hidden"],
                                        "startTrigger":["B1","B1","B1"]}]},
            {"Name":"Sound","datas":[{"name":"sound_move","usePos":true,"clipName":"missing_clip"}]})")},
    };
}

class UIAgileObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        AgileDBRuntime::Clear();
        AgileDBRuntime::Load(testing::ReaderOf(PlayerTables()));
    }
    // Stopping comes first, while the rows are still loaded. The playing set is static and would
    // otherwise carry over into the next test's counts.
    void TearDown() override {
        UIAgileObject::StopAll();
        AgileDBRuntime::Clear();
    }

    UIAgileObject& Make(const std::string& name) {
        SceneObject& obj = platform::Scene::createObject(name);
        return obj.addComponent<UIAgileObject>();
    }
    // Adding 0.5 before the cast rounds to the nearest whole frame: 0.75 / 0.125 + 0.5 = 6.5 gives
    // 6 frames.
    void Run(float seconds) { m_host.step(static_cast<int>(seconds / kDt + 0.5f), kDt); }

    testing::AgileHost m_host;
};

// Three relative moves run one after the other in 14 frames, and their sum (0,100,0) + (10,0,0) +
// (0,10,0) is the final position.
TEST_F(UIAgileObjectTest, StepsPlayInOrderWithStepNumbers) {
    UIAgileObject& agile = Make("Box");
    std::vector<std::pair<int, std::string>> tweens;
    std::vector<int> subItems;
    int finished = 0;
    // The callback reads agileData while it runs, so the recorded names also prove that the
    // pointer still stands on the finished step at that moment.
    agile.OnTweenComplete([&](int step, int, UITweenType) { tweens.emplace_back(step, agile.agileData->name); })
        .OnSubItemComplete([&](int step) { subItems.push_back(step); })
        .OnAllComplete([&] { ++finished; });

    agile.Play("ABC");
    EXPECT_EQ(agile.State, State::Playing);
    EXPECT_EQ(UIAgileObject::GetPlayingAgileCount(), 1);
    ASSERT_NE(agile.agileData, nullptr);
    EXPECT_EQ(agile.agileData->name, "a_move");

    Run(1.0f);
    EXPECT_EQ(agile.agileData->name, "b_move");
    EXPECT_EQ(finished, 0);
    // Six frames are exactly b_move's four plus c_move's two, so a frame lost between steps would
    // leave the agile unfinished here.
    Run(0.75f);
    const std::vector<std::pair<int, std::string>> expected{{1, "a_move"}, {2, "b_move"}, {3, "c_move"}};
    EXPECT_EQ(tweens, expected);
    // The step callback is one-shot: it ran for the first step only.
    EXPECT_EQ(subItems, std::vector<int>{1});
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(agile.State, State::Played);
    EXPECT_EQ(UIAgileObject::GetPlayingAgileCount(), 0);
    EXPECT_EQ(agile.m_agileSubCode, 0);
    EXPECT_EQ(agile.m_agileName, "");  // cleared by OnComplete
    // Each relative step starts where the previous one ended.
    EXPECT_EQ(agile.transform().localPosition(), Vector3(10, 110, 0));
}

// AAA lists a_move three times, yet the agile completes after one run: a step name that repeats
// within an agile is dropped.
TEST_F(UIAgileObjectTest, RepeatedStepNamePlaysOnce) {
    UIAgileObject& agile = Make("Box");
    int tweens = 0, finished = 0;
    agile.OnTweenComplete([&](int, int, UITweenType) { ++tweens; }).OnAllComplete([&] { ++finished; });
    agile.Play("AAA");
    Run(1.0f);
    EXPECT_EQ(tweens, 1);
    EXPECT_EQ(finished, 1);
    // Covers the two further seconds the repeats would take; they would show as more tweens and as
    // a y of 200 or 300.
    Run(2.0f);
    EXPECT_EQ(tweens, 1);
    EXPECT_EQ(agile.transform().localPosition(), Vector3(0, 100, 0));
}

// A looping channel has no end to wait for, so Play counts it as done on the spot. The completion
// callback fires inside the call, and the object sits in Looping, outside the playing set.
TEST_F(UIAgileObjectTest, EndlessChannelLoopsAndReportsAtOnce) {
    UIAgileObject& looping = Make("Loop");
    int finished = 0;
    looping.OnAllComplete([&] { ++finished; });
    looping.Play("LoopOnly");
    EXPECT_EQ(looping.State, State::Looping);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(UIAgileObject::GetPlayingAgileCount(), 0);
    Run(0.5f);
    EXPECT_GT(looping.transform().localPosition().x, 0.0f);  // the loop goes on

    // The step after a looping one starts at once.
    UIAgileObject& chained = Make("Chain");
    int chainedFinished = 0;
    chained.OnAllComplete([&] { ++chainedFinished; });
    chained.Play("LoopThenB");
    EXPECT_EQ(chainedFinished, 1);
    EXPECT_EQ(chained.State, State::Playing);
    EXPECT_EQ(chained.agileData->name, "b_move");
    EXPECT_EQ(chained.m_agileSubCode, 2);

    // Play is refused while Playing, accepted again while Looping.
    chained.Play("AAA");
    EXPECT_EQ(chained.agileData->name, "b_move");
    looping.Play("AAA");
    EXPECT_EQ(looping.State, State::Playing);
    EXPECT_EQ(looping.agileData->name, "a_move");
}

// The position tween lasts 0.5 s and the scale tween 1 s within the same step. The second callback
// argument is the running number of completed channels, 1 for Pos and 2 for Scale, and the step
// itself is reported once, after the last channel.
TEST_F(UIAgileObjectTest, TwoChannelsCountTheirCompletions) {
    UIAgileObject& agile = Make("Box");
    std::vector<std::pair<int, UITweenType>> counts;
    std::vector<int> subItems;
    agile.OnTweenComplete([&](int, int count, UITweenType type) { counts.emplace_back(count, type); })
        .OnSubItemComplete([&](int step) { subItems.push_back(step); });
    agile.Play("Two");
    EXPECT_EQ(agile.PlayingAnimCount(), 2);
    Run(0.5f);
    EXPECT_EQ(agile.PlayedAnimCount(), 1);
    EXPECT_TRUE(subItems.empty());
    Run(0.5f);
    const std::vector<std::pair<int, UITweenType>> expected{{1, UITweenType::Pos}, {2, UITweenType::Scale}};
    EXPECT_EQ(counts, expected);
    EXPECT_EQ(subItems, std::vector<int>{1});
    EXPECT_EQ(agile.transform().localScale(), Vector3(2, 2, 2));
}

// Separates two outcomes. An unknown name or an empty step list is an error and leaves the
// completion callback alone, while an agile that has steps but no channel to run still completes,
// so a caller waiting for its end is not left hanging.
TEST_F(UIAgileObjectTest, AgilesThatCannotPlay) {
    UIAgileObject& agile = Make("Box");
    int finished = 0;
    agile.OnAllComplete([&] { ++finished; });

    // Unknown names and agiles without steps log an error and report nothing.
    agile.Play("NoSuchAgile");
    agile.Play("Empty");
    EXPECT_TRUE(platform::Log::contains(LogLevel::Error, "NoSuchAgile is null!"));
    EXPECT_TRUE(platform::Log::contains(LogLevel::Error, "Empty has no datas!"));
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(UIAgileObject::GetPlayingAgileCount(), 0);

    // No playable step: nothing will ever complete, so the agile reports at once and does not
    // stay in the playing set.
    agile.Play("Nothing");
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(UIAgileObject::GetPlayingAgileCount(), 0);
    EXPECT_NE(agile.State, State::Playing);
    agile.Play("   ");
    EXPECT_EQ(finished, 1);
}

// SetTrigger adds to a list that has to be open, otherwise it throws std::logic_error. The order
// is therefore open, fill, then Play.
TEST_F(UIAgileObjectTest, TriggerListsMustBeOpen) {
    UIAgileObject& agile = Make("Box");
    UIAgileObject& other = Make("Other");
    agile.OpenEndTrigger();
    agile.Play("ABC");  // resets the open list
    EXPECT_THROW(agile.SetTrigger("AAA", Ref<SceneObject>(&other.gameObject())), std::logic_error);

    UIAgileObject& fresh = Make("Fresh");
    fresh.triggerMode = 1;
    EXPECT_THROW(fresh.SetTrigger(UIAgileObject::TriggerItem{"AAA", {}, false}), std::logic_error);
    fresh.OpenStartTrigger();
    EXPECT_NO_THROW(fresh.SetTrigger(UIAgileObject::TriggerItem{"AAA", {}, false}));
}

// Disabling the object ends its step in one of two ways, chosen by whether a channel of that step
// has already completed. With none completed the tweens are dropped; otherwise the rest are
// brought to their end, so a step reported in part is reported in full.
TEST_F(UIAgileObjectTest, DisablingStopsOrCompletesTheStep) {
    // Nothing completed yet: the tweens die silently.
    UIAgileObject& early = Make("Early");
    int earlyCallbacks = 0;
    early.OnTweenComplete([&](int, int, UITweenType) { ++earlyCallbacks; })
        .OnAllComplete([&] { ++earlyCallbacks; });
    early.Play("AAA");
    Run(0.25f);
    early.gameObject().setActive(false);
    Run(2.0f);
    EXPECT_EQ(earlyCallbacks, 0);
    EXPECT_EQ(UIAgileObject::GetPlayingAgileCount(), 0);
    EXPECT_EQ(early.State, State::Played);

    // One of two completed: the other is completed, so the callbacks run.
    UIAgileObject& late = Make("Late");
    std::vector<int> counts;
    int finished = 0;
    late.OnTweenComplete([&](int, int count, UITweenType) { counts.push_back(count); })
        .OnAllComplete([&] { ++finished; });
    late.Play("Two");
    Run(0.5f);
    late.gameObject().setActive(false);
    // No frame has run since setActive, so the second count and the final report came from within
    // that call.
    EXPECT_EQ(counts, (std::vector<int>{1, 2}));
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(late.transform().localScale(), Vector3(2, 2, 2));
}

// With fixOriginal the moves do not add up: ABC ends at c_move's (0,10,0) instead of the
// (10,110,0) reached without the flag.
TEST_F(UIAgileObjectTest, FixedOriginalsAreSavedOnceAndRestoredBeforeEveryStep) {
    UIAgileObject& agile = Make("Box");
    agile.fixOriginal = true;
    agile.Play("ABC");
    Run(1.75f);
    // Every step started from the first saved position: only the last step's move remains.
    EXPECT_EQ(agile.transform().localPosition(), Vector3(0, 10, 0));

    // Moving the object between two plays must not change the saved original. Had (5,5,5) been
    // saved anew, the second run would end at (5,15,5).
    agile.transform().setLocalPosition(Vector3(5, 5, 5));
    agile.Play("ABC");
    Run(1.75f);
    EXPECT_EQ(agile.originalLocalPos, Vector3(0, 0, 0));
    EXPECT_EQ(agile.transform().localPosition(), Vector3(0, 10, 0));
}

// startTriggerObj and startTrigger are read as pairs of an object's name and the agile it is to
// play. The row's startTriggerCount of 5 is larger than its three pairs, so the lists have to
// bound the walk.
TEST_F(UIAgileObjectTest, StaticStartTriggersPlayOnNamedObjects) {
    UIAgileObject& agile = Make("Box");
    SceneObject& other = platform::Scene::createObject("Other");
    SceneObject& hidden = platform::Scene::createObject("Hidden");
    hidden.setActive(false);
    std::vector<std::string> triggered;
    agile.OnTriggerComplete([&](const std::string& name) { triggered.push_back(name); });

    agile.Play("Trigger");
    UIAgileObject* target = other.getComponent<UIAgileObject>();
    ASSERT_NE(target, nullptr);  // added on demand
    EXPECT_EQ(target->m_agileName, "B1");
    // Goes with the position check at the end: b_move without a reset would leave Other at
    // (10,0,0).
    EXPECT_TRUE(target->m_resetOriginal);
    EXPECT_TRUE(platform::Log::contains(LogLevel::Error, "could no found trigger object:<color=red>Missing"));
    EXPECT_FALSE(platform::Log::contains(LogLevel::Error, "Hidden"));
    EXPECT_EQ(hidden.getComponent<UIAgileObject>(), nullptr);  // inactive objects are skipped

    Run(0.5f);
    EXPECT_EQ(triggered, std::vector<std::string>{"B1"});
    // The trigger target puts its original values back when its agile ends.
    EXPECT_EQ(other.transform().localPosition(), Vector3(0, 0, 0));
}

// Two start lists are queued, one per OpenStartTrigger call, and the argument true marks First as
// the main target. Playing ABC fires the first list and hands the one that is left to First, all
// within the Play call, as no frame is run here.
TEST_F(UIAgileObjectTest, MainTriggerTargetTakesOverTheRemainingLists) {
    UIAgileObject& agile = Make("Box");
    SceneObject& first = platform::Scene::createObject("First");
    SceneObject& second = platform::Scene::createObject("Second");
    agile.OpenStartTrigger().SetTrigger("AAA", Ref<SceneObject>(&first), true);
    agile.OpenStartTrigger().SetTrigger("B1", Ref<SceneObject>(&second));

    agile.Play("ABC");
    ASSERT_NE(first.getComponent<UIAgileObject>(), nullptr);
    EXPECT_EQ(first.getComponent<UIAgileObject>()->m_agileName, "AAA");
    // The second list fired when the main target began its agile.
    ASSERT_NE(second.getComponent<UIAgileObject>(), nullptr);
    EXPECT_EQ(second.getComponent<UIAgileObject>()->m_agileName, "B1");
    EXPECT_TRUE(agile.m_startTriggers->empty());
}

TEST_F(UIAgileObjectTest, SoundPlaysAtOnceEffectAfterTheDelay) {
    std::vector<std::string> sounds;
    // The recorder writes requested sounds into the local vector, so it has to be installed before
    // Play and removed before the vector goes out of scope.
    GameAudioManager::Init(std::make_unique<testing::RecordingAudio>(sounds));
    App::m_useSFX = true;
    UIAgileObject& agile = Make("Box");
    agile.Play("Sound");
    EXPECT_EQ(sounds, std::vector<std::string>{"sound_coin"});  // the channel's delay does not hold it
    EXPECT_TRUE(platform::Log::contains(LogLevel::Error, "找不 Animation 动画文件:missing_clip"));
    int finished = 0;
    agile.OnAllComplete([&] { ++finished; });
    // The channel's effect starts with the tween, after the delay (no effect manager here, so
    // starting it is logged and skipped).
    Run(0.875f);
    EXPECT_FALSE(platform::Log::contains(LogLevel::Error, "Effect_Star"));
    // Two more frames bring the clock from 0.875 s to 1.125 s, past the row's 1 s delay.
    Run(0.25f);
    EXPECT_TRUE(platform::Log::contains(LogLevel::Error, "Effect_Star"));
    Run(1.0f);
    EXPECT_EQ(finished, 1);  // the step plays without its clip and its effect
    GameAudioManager::Init(nullptr);
}

// A Play call from a callback, made while the step still has a running channel, would change the
// sequence in progress and is refused with an error. Here Pos ends at 0.5 s while Scale has 0.5 s
// to go. The message names the agile by its Id, two-id, not by its Name.
TEST_F(UIAgileObjectTest, CallbacksMustNotQueueSteps) {
    UIAgileObject& agile = Make("Box");
    const AgileData& other = AgileDB::Instance()->GetAgile("B1")->datas[0];
    agile.OnTweenComplete([&](int, int count, UITweenType) {
        if (count == 1) agile.Play(other);  // the step is still playing: this would queue it
    });
    agile.Play("Two");
    Run(0.5f);
    EXPECT_TRUE(platform::Log::contains(LogLevel::Error, "AgileObject Error! two-id 不能在回调中改变动画播放序列!"));
}

// StopAll completes what it stops: tweens jump to their end values and the final callbacks run
// inside the call, although no frame has been advanced.
TEST_F(UIAgileObjectTest, StopAllStopsEveryPlayingObject) {
    UIAgileObject& a = Make("A");
    UIAgileObject& b = Make("B");
    int finished = 0;
    a.OnAllComplete([&] { ++finished; });
    b.OnAllComplete([&] { ++finished; });
    a.Play("AAA");
    b.Play("B1");
    EXPECT_EQ(UIAgileObject::GetPlayingAgileCount(), 2);
    UIAgileObject::StopAll();
    EXPECT_EQ(UIAgileObject::GetPlayingAgileCount(), 0);
    EXPECT_EQ(finished, 2);  // stopped with completion
    EXPECT_EQ(a.transform().localPosition(), Vector3(0, 100, 0));
}

}  // namespace
}  // namespace tovanest
