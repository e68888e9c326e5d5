// The presets played for real on the game clock: order bands, delays, timed actions and the
// time scale, steps and triggers, holding on, stopping, the developer errors, and a play that
// finds nothing to play on.
#include "ui/animation/AgileManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "framework/util/Timer.h"
#include "platform/device/Log.h"
#include "platform/render/SortingGroup.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "tests/ui/AgilePresetTestSupport.h"
#include "ui/animation/AgileDBRuntime.h"
#include "ui/animation/UIAgileObject.h"

namespace tovanest {
namespace {

using platform::LogLevel;
using platform::SceneObject;
using platform::Vector3;
using testing::LogicErrorOf;

// The tests on this fixture step the game clock with RunUntil and Frame and watch callbacks and
// counts. The bands and the angles are plain computations and are tested outside it, with no
// scene.
class AgilePresets : public testing::PresetWorld {};

// ---- order bands -------------------------------------------------------------------------------

TEST(AgileBands, OrdersGrowWithinASecondWrapWithinTheBandAndStartOverAfterAQuietSecond) {
    // This test has no fixture, and both the band counters and the clock are static, so it clears
    // them before and after itself.
    AgileManager::Reset();
    Timer::Reset();
    // The steps form one sequence: each result depends on the counters and on the time of the last
    // order that the steps before it left.
    struct Step {
        float at;  // game clock
        AgileManager::AgileOrder band;
        int expected;
    };
    // The bands begin at 0, 1000 and 2000. At 4.0 the last order is 1.5 s old, so Top returns to
    // 2000, but only Top: at 4.5 Low continues from its last value, 2, with 3.
    const Step ordered[] = {
        {2.0f, AgileManager::Low, 0},        // more than a second since the last order: the band's start
        {2.0f, AgileManager::Low, 1},        // the same frame: drawn above the first
        {2.5f, AgileManager::Low, 2},        // half a second later: still growing
        {2.5f, AgileManager::Middle, 1001},  // one clock for all bands: Middle grows from its start
        {2.5f, AgileManager::Top, 2001},
        {4.0f, AgileManager::Top, 2000},  // a quiet second: the band starts over
        {4.5f, AgileManager::Low, 3},     // within a second of the last order: Low grows on
    };
    for (const Step& s : ordered) {
        // The clock is set directly, as the bands read nothing but the current game time.
        Timer::s_currentGameTime = s.at;
        EXPECT_EQ(AgileManager::GetDefaultAgileOrder(s.band), s.expected) << "at " << s.at << " band " << s.band;
    }
    // Within a second the Low band runs up to 1000, the first value of Middle, and then wraps to 1.
    int last = 3;
    while (last < 1000) last = AgileManager::GetDefaultAgileOrder(AgileManager::Low);
    EXPECT_EQ(last, 1000);
    EXPECT_EQ(AgileManager::GetDefaultAgileOrder(AgileManager::Low), 1);
    // Max is not a band that an order can be taken from, so asking for one is a developer error.
    EXPECT_NE(LogicErrorOf([] { AgileManager::GetDefaultAgileOrder(AgileManager::Max); }), "");
    AgileManager::Reset();
    Timer::Reset();
}

TEST_F(AgilePresets, CarriersTakeTheirBandOrderAndADestroyedBatchRestartsTheBands) {
    // Can be used only after Play has given the mode its carrier.
    auto orderOf = [](AgileManager::Mode1Agile* mode) {
        return mode->GetTrans()->getComponent<platform::SortingGroup>()->sortingOrder();
    };
    // Makes the first order come after more than a quiet second, so that it is 0.
    RunUntil(2.0f);
    AgileManager::Mode1Agile* first = AgileManager::Mode1("Rise");
    first->Image("agile_star")->Play();
    AgileManager::Mode1Agile* second = AgileManager::Mode1("Rise");
    second->Image("agile_star")->Play();
    EXPECT_EQ(orderOf(first), 0);
    EXPECT_EQ(orderOf(second), 1);
    EXPECT_EQ(first->GetTrans()->getComponent<UIAgileObject>()->m_sortingOrder, 0) << "the agile object's order too";
    RunUntil(2.5f);
    AgileManager::Mode1Agile* third = AgileManager::Mode1("Rise");
    third->Image("agile_star")->Play();
    EXPECT_EQ(orderOf(third), 2);

    // A carried object that no pool made is destroyed once nothing waits, and that restarts the
    // bands: the next order within the second is the band's start + 1.
    SceneObject& loose = Make("Loose");
    const platform::Ref<SceneObject> looseHandle(loose);  // reads none once it is destroyed
    // The last order was taken at this same time, so Top counts on from its start and gives 2001.
    AgileManager::Mode1Agile* carrying = AgileManager::Mode1("Grow");
    carrying->Object(&loose)->Order(AgileManager::Top)->Play();
    EXPECT_EQ(orderOf(carrying), 2001);
    // "Grow" ends at 3.0 s and the loose object is destroyed after that.
    RunUntil(3.1f);
    EXPECT_FALSE(looseHandle);
    AgileManager::Mode1Agile* after = AgileManager::Mode1("Rise");
    after->Image("agile_star")->Play();
    // Only 0.6 s have passed since the last order, so Low would have given 3 by counting on. The 1
    // comes from the restart.
    EXPECT_EQ(orderOf(after), 1);
}

// ---- delay, timed actions, time scale ----------------------------------------------------------

TEST_F(AgilePresets, AnUndelayedPlayStartsInsidePlayAndADelayCountsFromTheObtainTime) {
    // The target serves both plays of this test, so the second one begins only after the first has
    // ended.
    SceneObject& target = Make("Target");
    bool startedInPlay = false;
    // Checked before any frame runs: without a delay the start callback is called from within
    // Play.
    AgileManager::Mode2("Grow", &target)->OnStart([&](SceneObject* obj) { startedInPlay = obj == &target; })->Play();
    EXPECT_TRUE(startedInPlay);

    RunUntil(1.0f);
    const float obtained = Now();
    float startedAt = -1;
    AgileManager::Mode2Agile* delayed = AgileManager::Mode2("Grow", &target);
    delayed->Delay(0.5f)->OnStart([&](SceneObject*) { startedAt = Now(); });
    // Lets two frames pass between obtaining the mode and playing it. If the delay were counted
    // from Play, the start would come two frames later than expected.
    Frame(2);
    delayed->Play();
    EXPECT_EQ(AgileManager::PlayingCount(), 1) << "waiting for its delay";
    // Stops exactly at the end of the delay. The mode starts only when the clock is past that
    // point, which takes one more frame.
    RunUntil(obtained + 0.5f);
    EXPECT_LT(startedAt, 0) << "not at the delay's end: only past it";
    Frame();
    EXPECT_FLOAT_EQ(startedAt, obtained + 0.5f + kDt);
}

// An action fires at its time multiplied by the scale. Play refuses it if its time is greater than
// the scaled length of the play.
TEST_F(AgilePresets, TimedActionsFireAtTheirTimeOfPlayTimesTheTimeScale) {
    // "Rise" plays 1.5 s.
    struct Case {
        const char* label;
        float timeScale;
        float at;             // seconds of play
        float conditionFrom;  // the condition answers true from this game-clock time (0: none)
        std::string error;    // what Play throws
        float firesAfter;     // seconds after the start
    };
    // With a scale of 2 the limit is 1.5 * 2 = 3, so 2.0 is accepted and fires at 2 * 2 = 4 s.
    // With 0.5 the limit is 0.75, so 1.0 is refused, while 0.5 fires at 0.25 s. The end of the
    // play itself is still allowed.
    const Case cases[] = {
        {"beyond the play", 1, 2.0f, 0, "TimeAction设置错误,总播放时长:1.5s, 设置时长:2s", 0},
        {"at the play's end", 1, 1.5f, 0, "", 1.5f},
        {"slowed down, the limit is 3 s", 2, 2.0f, 0, "", 4.0f},
        {"sped up", 0.5f, 0.5f, 0, "", 0.25f},
        {"sped up beyond the play", 0.5f, 1.0f, 0, "TimeAction设置错误,总播放时长:0.75s, 设置时长:1s", 0},
        {"held by its condition", 1, 0.5f, 1.0f, "", 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A pause longer than the latest action, at 4 s, so that nothing from the row before is
        // still running.
        RunUntil(Now() + 5.0f);
        SceneObject& target = Make("Target");
        const float start = Now();
        float firedAt = -1;
        SceneObject* firedOn = nullptr;
        AgileManager::Mode2Agile* mode = AgileManager::Mode2("Rise", &target);
        // The condition's time is added to the start of the play, and a value of 0 passes an empty
        // function, which means no condition. In the last row the action is due at 0.5 s but is
        // kept until the condition holds at 1.0 s.
        mode->SetTimeScale(c.timeScale)->TimeAction(
            c.at,
            [&](SceneObject* obj) {
                firedAt = Now();
                firedOn = obj;
            },
            c.conditionFrom > 0 ? std::function<bool()>([&] { return Now() >= start + c.conditionFrom; })
                                : std::function<bool()>());
        // An empty text means that Play threw nothing.
        EXPECT_EQ(LogicErrorOf([&] { mode->Play(); }), c.error);
        if (!c.error.empty()) continue;
        // One frame before the due time nothing may have fired. The action then fires in the due
        // frame itself, while a delay ends one frame later.
        RunUntil(start + c.firesAfter - kDt);
        EXPECT_LT(firedAt, 0);
        Frame();
        EXPECT_FLOAT_EQ(firedAt, start + c.firesAfter);
        EXPECT_EQ(firedOn, &target);
    }
}

TEST_F(AgilePresets, TheTimeScaleStretchesThePlayAndItsDuration) {
    SceneObject& target = Make("Target");
    target.transform().setPosition({1, 1, 0});
    // The expected durations are 1.75, 3.25 and 1.0 s, each with the unscaled delay of 0.25 s in
    // it.
    for (float timeScale : {1.0f, 2.0f, 0.5f}) {
        SCOPED_TRACE(timeScale);
        // Separates the rounds, so that each starts on a target where the play before has ended.
        RunUntil(Now() + 1.0f);
        const float start = Now();
        float completedAt = -1;
        AgileManager::Mode2Agile* mode = AgileManager::Mode2("Rise", &target);
        mode->SetTimeScale(timeScale)->Delay(0.25f)->OnAllComplete([&] { completedAt = Now(); });
        EXPECT_FLOAT_EQ(mode->GetDuration(), 0.25f + 1.5f * timeScale) << "the delay is not scaled";
        mode->Play();
        const float end = start + 0.25f + kDt + 1.5f * timeScale;  // the play starts a frame past the delay
        // The completion has to fall within one frame of the computed end, so this first stop lies
        // just outside that window.
        RunUntil(end - 2 * kDt);
        EXPECT_LT(completedAt, 0);
        RunUntil(end + kDt);
        EXPECT_GE(completedAt, end - kDt);
        EXPECT_LE(completedAt, end);
    }
    // The three steps last 0.75 s in all, doubled by the scale.
    EXPECT_FLOAT_EQ(AgileManager::Mode2("Three_Steps", &target)->SetTimeScale(2)->GetDuration(), 1.5f);
    // Asking for the duration of an unknown agile gives the delay alone, although playing it is a
    // developer error.
    EXPECT_FLOAT_EQ(AgileManager::Mode2("NoSuchAgile", &target)->Delay(0.3f)->GetDuration(), 0.3f)
        << "an unknown agile plays no time";
}

// ---- steps, tweens, triggers -------------------------------------------------------------------

TEST_F(AgilePresets, StepAndTriggerCallbacksRunOnceAndTweenCallbacksEachTime) {
    SceneObject& target = Make("Target");
    std::vector<std::string> events;
    AgileManager::Mode2("Three_Steps", &target)
        ->OnSubItemComplete([&](int step) { events.push_back("step " + std::to_string(step)); })
        ->OnSubItemComplete([&](int step, SceneObject* obj) {
            events.push_back("step " + std::to_string(step) + " of " + (obj ? obj->name() : "none"));
        })
        ->OnTweenComplete([&](int step, int count, UITweenType type) {
            events.push_back("tween " + std::to_string(step) + "/" + std::to_string(count) + "/" +
                             std::to_string(static_cast<int>(type)));
        })
        ->OnAllComplete([&] { events.push_back("complete"); })
        ->Play();
    RunUntil(2.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"tween 1/1/1", "step 1", "step 1 of Target", "tween 2/1/1",
                                                "tween 3/1/1", "complete"}));
}

TEST_F(AgilePresets, StartAndEndTriggersPlayOnTheirObjects) {
    SceneObject& piece = Make("Piece");
    SceneObject& button = Make("Button");
    SceneObject& badge = Make("Badge");
    std::vector<std::string> triggers;
    std::vector<std::string> seen;  // which trigger objects play, per frame of interest
    // An object counts as playing when its UIAgileObject stands in the shared list. One that never
    // had the component answers false.
    auto playing = [](SceneObject& obj) {
        auto* agile = obj.getComponent<UIAgileObject>();
        return agile && std::find(UIAgileObject::m_playingAgiles.begin(), UIAgileObject::m_playingAgiles.end(),
                                  platform::Ref<UIAgileObject>(agile)) != UIAgileObject::m_playingAgiles.end();
    };
    // SetTriggers fills the trigger group opened last, so the button belongs to the start and the
    // badge to the end. Swapping the calls would move the objects to the other group.
    AgileManager::Mode2("Fly_Half", &piece)
        ->MoveFromTo({0, 0, 0}, {3, 0, 0})
        ->OpenStartTrigger()
        ->SetTriggers("Grow", &button)
        ->OpenEndTrigger()
        ->SetTriggers("Grow", &badge)
        ->OnTriggerComplete([&](const std::string& name) { triggers.push_back(name); })
        ->Play();
    EXPECT_TRUE(playing(button)) << "the start trigger plays with the play";
    EXPECT_FALSE(playing(badge));
    // The main play lasts 0.5 s, and its end sets off the second group.
    RunUntil(0.5f);
    EXPECT_TRUE(playing(badge)) << "the end trigger plays when the play ends";
    RunUntil(1.5f);
    // Two triggers of the same name have played by now, on the button and on the badge, but the
    // callback was called a single time.
    EXPECT_EQ(triggers, std::vector<std::string>{"Grow"}) << "reported once";
    // The button grew to 2 and was put back to 1, whereas an object played in place stays at 2.
    EXPECT_FLOAT_EQ(button.transform().localScale().x, 1.0f) << "a trigger target gets its transform back";
}

// ---- holding on --------------------------------------------------------------------------------

TEST_F(AgilePresets, AHeldFlightContinuesOnTheSameCarrierAndIsReleasedAtTheEndOfTheLastLeg) {
    AgileManager::Mode1Agile* mode = AgileManager::Mode1("Fly_Half");
    bool held = false;
    // BanOriginal matters for the second leg: without it the carrier would be put back to (0, 0,
    // 0) and the next path would begin there.
    mode->Image("agile_star")
        ->MoveFromTo({0, 0, 0}, {2, 0, 0})
        ->BanOriginal()
        ->OnAllComplete([&] {
            // Called from the completion, before the release that follows it, so the mode keeps
            // its carrier and does not return to its pool.
            mode->HangOn();
            held = true;
        })
        ->Play();
    SceneObject* carrier = mode->GetTrans();
    ASSERT_NE(carrier, nullptr);
    RunUntil(1.0f);
    ASSERT_TRUE(held);
    EXPECT_EQ(AgileManager::PlayingCount(), 0) << "held, not playing";
    // If the held mode were handed out again, a second user would change a flight that is still to
    // be continued.
    EXPECT_TRUE(AgileManager::Mode1("Fly_Half") != mode) << "a held mode stays out of the pool";

    bool done = false;
    // Gives the held mode the agile for its next leg. Path, content and callbacks are then set
    // again before Play.
    mode->GoOn("Fly_Half");
    mode->Image("agile_star")
        ->BanOriginal()
        ->MoveFromTo(carrier->transform().position(), {2, 3, 0})
        ->OnAllComplete([&] { done = true; })
        ->Play();
    EXPECT_EQ(mode->GetTrans(), carrier) << "the next leg flies the same carrier";
    // The second leg starts at 1.0 s and takes 0.5 s. Its completion does not call HangOn, so this
    // time the release goes through.
    RunUntil(2.0f);
    EXPECT_TRUE(done);
    EXPECT_EQ(carrier->transform().localScale(), Vector3::zero()) << "released: invisible, back in the pool";
    EXPECT_TRUE(carrier->activeSelf());
    EXPECT_EQ(AgileManager::Mode1("Fly_Half"), mode) << "the mode is back at the tail of its pool";
}

// Every row breaks one rule of the call order, and the thrown text must match exactly.
TEST_F(AgilePresets, DeveloperErrors) {
    SceneObject& piece = Make("Piece");
    struct Case {
        const char* label;
        std::function<void()> call;
        std::string message;
    };
    // The rows obtain modes of their own, so an error in one leaves no state for the next. A
    // further point without a path has one text for a play in place and another for a flight.
    const Case cases[] = {
        {"held before its first play",
         [&] {
             AgileManager::Mode2Agile* mode = AgileManager::Mode2("Grow", &piece);
             mode->HangOn();
             mode->Play();
         },
         "Agile:Grow已经被挂起!必须通过GoOn方法驱动调用!"},
        {"continued without a hold", [&] { AgileManager::Mode2("Grow", &piece)->GoOn("Grow"); },
         "调用过HangOn后才能调用GoOn!"},
        {"an agile the data lacks", [&] { AgileManager::Mode2("Nope", &piece)->Play(); }, "AgileObject Nope not found"},
        {"two paths", [&] { AgileManager::Mode2("Grow", &piece)->MoveFromTo({}, {})->MoveFromTo({}, {}); },
         "FromTo只能调用一次！"},
        {"a further point without a path", [&] { AgileManager::Mode2("Grow", &piece)->ThenMoveTo({}); },
         "调用FromTo后才能调用ThenTo"},
        {"a flight's further point without a path", [&] { AgileManager::Mode1("Grow")->ThenMoveTo({}); },
         "调用MoveFromTo后才能调用ThenMoveTo"},
        {"a trigger without a group", [&] { AgileManager::Mode2("Grow", &piece)->SetTriggers("Grow", &piece); },
         "调用SetTriggers前必须先调用OpenStartTrigger() 或 OpenEndTrigger()"},
        {"two empty start groups",
         [&] { AgileManager::Mode2("Grow", &piece)->OpenStartTrigger()->OpenStartTrigger(); },
         "请检查逻辑代码,不要连续调用2次OpenStartTrigger,请至少调用一次SetTriggers后再调用OpenStartTrigger"},
        {"two empty end groups", [&] { AgileManager::Mode2("Grow", &piece)->OpenEndTrigger()->OpenEndTrigger(); },
         "请检查逻辑代码,不要连续调用2次 OpenEndTrigger() ,请至少调用一次SetTriggers 后再调用OpenEndTrigger()"},
        {"a target changed outside the start", [&] { AgileManager::Mode2("Grow", &piece)->ChangeTarget(&piece); },
         "ChangeTarget只能在OnStart的 回调 中调用!"},
    };
    // The message is taken from the exception that the call throws, so a call that throws nothing
    // fails its row.
    for (const Case& c : cases) EXPECT_EQ(LogicErrorOf(c.call), c.message) << c.label;
    // A filled group may be followed by another one.
    EXPECT_EQ(LogicErrorOf([&] {
                  // The second start group stays empty here, yet opening an end group after it is
                  // accepted: the rule concerns two empty groups of the same kind.
                  AgileManager::Mode2("Grow", &piece)
                      ->OpenStartTrigger()
                      ->SetTriggers("Grow", &piece)
                      ->OpenStartTrigger()
                      ->OpenEndTrigger();
              }),
              "");
}

// ---- stopping and failing ----------------------------------------------------------------------

TEST_F(AgilePresets, StopAllForgetsWaitingPlaysAndTimedActionsAndEndsThePlayingOnes) {
    SceneObject& a = Make("A");
    SceneObject& b = Make("B");
    std::vector<std::string> events;
    // Still in its delay when StopAll comes, so it has not started and gets neither of its
    // callbacks.
    AgileManager::Mode2("Grow", &a)
        ->Delay(0.25f)
        ->OnStart([&](SceneObject*) { events.push_back("waiting one started"); })
        ->OnAllComplete([&] { events.push_back("waiting one completed"); })
        ->Play();
    // Already playing, so StopAll ends it with its completion, but its timed action, due at 1.0 s,
    // is dropped.
    AgileManager::Mode2("Rise", &b)
        ->TimeAction(1.0f, [&](SceneObject*) { events.push_back("timed action"); })
        ->OnAllComplete([&] { events.push_back("playing one completed"); })
        ->Play();
    Frame();
    EXPECT_TRUE(AgileManager::IsPlaying());
    AgileManager::StopAll();
    // Checked before the clock moves, which shows that the completion is called inside StopAll.
    EXPECT_EQ(events, std::vector<std::string>{"playing one completed"});
    EXPECT_FALSE(AgileManager::IsPlaying());
    // Runs past the delay of 0.25 s, the action at 1.0 s and the regular end at 1.5 s, so anything
    // left behind would have added an event.
    RunUntil(3.0f);
    EXPECT_EQ(events, std::vector<std::string>{"playing one completed"});
    EXPECT_EQ(AgileManager::PlayingCount(), 0);
}

// Nothing to play on used to leave the mode out of its pool for ever with no callback: it now
// completes at once, logged.
TEST_F(AgilePresets, APlayWithNothingToPlayOnCompletesAtOnceLogged) {
    struct Case {
        const char* label;
        // Returns the mode, so that the loop can check its working flag after the play is over.
        std::function<AgileManager::BaseMode*(std::vector<std::string>&)> play;
        std::vector<std::string> errors;
    };
    // Made before the table because the second row plays on it and destroys it right after Play.
    SceneObject& gone = Make("Gone");
    const Case cases[] = {
        {"in place without a target",
         [](std::vector<std::string>& events) {
             AgileManager::Mode2Agile* mode = AgileManager::Mode2("Grow", nullptr);
             mode->OnStart([&](SceneObject* obj) { events.push_back(obj ? "start with object" : "start"); })
                 ->OnAllComplete([&] { events.push_back("complete"); })
                 ->Play();
             return mode;
         },
         {"Grow UIAgileObject not found!"}},
        {"delayed, in place on an object destroyed meanwhile",
         [&](std::vector<std::string>& events) {
             // The target exists when the mode is obtained and is gone when the 0.1 s are over, so
             // its absence is found at the start and not inside Play.
             AgileManager::Mode3Agile* mode = AgileManager::Mode3("Grow", &gone);
             mode->Delay(0.1f)->OnAllComplete([&] { events.push_back("complete"); })->Play();
             platform::Scene::destroy(gone);
             return mode;
         },
         {"Grow UIAgileObject not found!"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Cleared for each row, as both expect the same message and the first would otherwise
        // satisfy the second.
        platform::Log::clear();
        std::vector<std::string> events;
        AgileManager::BaseMode* mode = c.play(events);
        // Long enough for the delay of 0.1 s, and shorter than the 0.5 s that "Grow" would need if
        // it really played.
        RunUntil(Now() + 0.25f);
        EXPECT_EQ(events.back(), "complete");
        for (const std::string& error : c.errors) EXPECT_TRUE(platform::Log::contains(LogLevel::Error, error)) << error;
        EXPECT_EQ(AgileManager::PlayingCount(), 0);
        EXPECT_FALSE(mode->m_isWorking) << "back in its pool";
    }

    // A flight without a carrier (no panel before Init) also hands its carried object back.
    AgileManager::Reset();
    AgileDBRuntime::Clear();
    AgileDBRuntime::Load(testing::ReaderOf(testing::PresetTables()));
    platform::Log::clear();
    SceneObject& icon = Make("Icon");
    const platform::Ref<SceneObject> iconHandle(icon);  // reads none once it is destroyed
    std::vector<std::string> events;
    AgileManager::Mode1("Fly_Half")
        ->Object(&icon)
        ->OnStart([&](SceneObject* obj) { events.push_back(obj ? "start with object" : "start"); })
        ->OnAllComplete([&] { events.push_back("complete"); })
        ->Play();
    // The start is reported without an object, as there is no carrier to name, and the completion
    // follows it at once.
    EXPECT_EQ(events, (std::vector<std::string>{"start", "complete"})) << "at once, inside Play";
    EXPECT_TRUE(platform::Log::contains(LogLevel::Error, "Fly_Half UIAgileObject not found!"));
    EXPECT_TRUE(platform::Log::contains(LogLevel::Error, "AgileObject:Fly_Half not found!"));
    // The destruction waits for a frame, so the carried object is not yet checked directly after
    // Play.
    Frame();
    EXPECT_FALSE(iconHandle) << "no pool made it: destroyed once nothing waits";
}

// The agile cannot report its own end once its object is gone, so the completion has to come from
// elsewhere for the mode not to count as playing for ever.
TEST_F(AgilePresets, APlayWhoseObjectIsDestroyedMidwayCompletesAtTheNextFrame) {
    SceneObject& target = Make("Target");
    bool completed = false;
    AgileManager::Mode2("Rise", &target)->OnAllComplete([&] { completed = true; })->Play();
    RunUntil(0.5f);
    platform::Scene::destroy(target);
    // Two frames after 0.5 s lie far before the regular end at 1.5 s, so the completion can only
    // come from the loss of the object.
    Frame(2);
    EXPECT_TRUE(completed);
    EXPECT_EQ(AgileManager::PlayingCount(), 0);
}

// ---- angles ------------------------------------------------------------------------------------

TEST(AgileAngles, TheDirectionFromTheTargetPlusAQuarterTurn) {
    struct Case {
        Vector3 from, to;
        float degrees;
    };
    // The angle is that of from minus to, plus 90 degrees, brought into the range from 0 up to
    // 360. For (-1, 0) it is 180 + 90 = 270, and for (0, -1) it is -90 + 90 = 0. The z values are
    // ignored: (3, 3, 7) and (2, 2, 0) give 45 + 90 = 135. Two points that differ only in z have
    // no direction and give 90.
    const Case cases[] = {
        {{1, 0, 0}, {0, 0, 0}, 90},   {{0, 1, 0}, {0, 0, 0}, 180}, {{0, -1, 0}, {0, 0, 0}, 0},
        {{-1, 0, 0}, {0, 0, 0}, 270}, {{3, 3, 7}, {2, 2, 0}, 135},  {{2, 2, 0}, {2, 2, 5}, 90},
    };
    for (const Case& c : cases) EXPECT_NEAR(AgileManager::angle_360(c.from, c.to), c.degrees, 1e-4f);
}

}  // namespace
}  // namespace tovanest
