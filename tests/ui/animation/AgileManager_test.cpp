/*
 * Drives AgileManager through simulated time and checks when its animations start, complete, count
 * as running and give their objects back. A test configures a Mode1 or Mode2 builder, calls Play,
 * then steps the shared static clock frame by frame; callbacks record events and times into the
 * test's locals, which are compared afterwards. Because the clock, the scheduler and the audio
 * manager are static, the fixture sets them up before each test and clears them after it. The last
 * test leaves the fixture aside and runs a started app, to follow an object back into its state's
 * pool.
 */
#include "tests/support/ClockReset.h"
#include "ui/animation/AgileManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/app/App.h"
#include "framework/services/GameAudioManager.h"
#include "framework/app/State.h"
#include "framework/util/Timer.h"
#include "platform/device/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "tests/framework/AppTestSupport.h"
#include "tests/framework/RecordingAudio.h"
#include "tests/ui/AgileTestSupport.h"

namespace tovanest {
namespace {

using platform::LogLevel;
using platform::SceneObject;
using platform::Vector3;

// Frames of 1/64 s, so that every time below is exact in binary.
constexpr float kDt = 1.0f / 64.0f;

// One frame of the loop: the clocks move on, then the scheduler runs.
void Tick() {
    // The order decides what callbacks read: in the first update after a reset the time is already
    // 1/64 s, not 0, which is why an undelayed play is expected to start at kDt.
    Timer::AdvanceClocks(kDt);
    AgileManager::Update();
}

// Stops at the first frame whose time is at or past end, so an end on a frame boundary is hit
// exactly: 0.5 takes 32 ticks from zero. If end has already been reached, no tick runs at all, so
// later calls in a test need a later time.
void RunUntil(float end) {
    while (Timer::s_currentGameTime < end) Tick();
}

float Now() { return Timer::s_currentGameTime; }

class AgileManagerTest : public ::testing::Test {
protected:
    // The Test_ presets give the tests lengths they own, separate from the seeded table. All three
    // are exact in binary, and the recording audio writes the names of played sounds into
    // m_sounds.
    void SetUp() override {
        testsupport::ResetClocks();
        App::m_useSFX = true;
        GameAudioManager::Init(std::make_unique<testing::RecordingAudio>(m_sounds));
        AgileManager::SetPresetDuration("Test_Half", 0.5f);
        AgileManager::SetPresetDuration("Test_One", 1.0f);
        AgileManager::SetPresetDuration("Test_Zero", 0.0f);
    }
    // Pending plays go first, since their callbacks hold references to locals of a test body that
    // has already returned. The audio is replaced while m_sounds still exists, because the
    // recorder was built on that vector.
    void TearDown() override {
        AgileManager::Clear();
        GameAudioManager::Init(nullptr);
        Timer::Reset();
    }

    SceneObject& MakeObject(const std::string& name) { return platform::Scene::createObject(name); }

    testing::AgileHost m_host;
    std::vector<std::string> m_sounds;
};

// ---- schedule ----

struct TimingCase {
    // Shown through SCOPED_TRACE, so a failure inside the shared loop names its row.
    const char* label;
    const char* preset;
    float delay;      // 0: Delay not called
    float timeScale;  // 1: SetTimeScale not called
    // GetDuration is the raw delay plus preset length times time scale: 0.25 + 0.5 * 2 = 1.25 for
    // the delayed and slowed row. With a negative delay the sum is taken as it stands, -1 + 0.5 =
    // -0.5, so there it differs from completeAt.
    float duration;   // expected GetDuration()
    float startAt;    // offsets from the time the mode was obtained
    float completeAt;
};

// Runs one table of timings through the same steps. In each row the completion offset is the
// delay, or 0 if negative, plus the scaled preset length; the start lands one frame after the
// delay.
TEST_F(AgileManagerTest, StartAndCompletionFollowDelayAndTimeScale) {
    const TimingCase cases[] = {
        // Without a delay the play starts at the first update after Play.
        {"plain", "Test_Half", 0, 1, 0.5f, kDt, 0.5f},
        // A delay starts it at the first frame past the delay; the delay is not scaled.
        {"delayed", "Test_Half", 0.25f, 1, 0.75f, 0.25f + kDt, 0.75f},
        {"delayed and slowed", "Test_Half", 0.25f, 2, 1.25f, 0.25f + kDt, 1.25f},
        {"sped up", "Test_One", 0, 0.5f, 0.5f, kDt, 0.5f},
        // A negative delay counts as none: the flight still takes its whole play time.
        {"negative delay", "Test_Half", -1, 1, -0.5f, kDt, 0.5f},
        // A preset of no length starts and completes in the same update, start first.
        {"zero length", "Test_Zero", 0, 1, 0, kDt, kDt},
    };
    for (const TimingCase& c : cases) {
        SCOPED_TRACE(c.label);
        testsupport::ResetClocks();
        // Moves away from time zero before the mode is obtained, so that a schedule counted from
        // the clock's origin instead of from t0 would miss the expected offsets.
        RunUntil(2.0f);
        const float t0 = Now();
        std::vector<std::string> events;
        // Game time here is not negative, so -1 marks a callback that has not run yet; the loop
        // below relies on that.
        float startedAt = -1, completedAt = -1;
        AgileManager::Mode1Agile* mode = AgileManager::Mode1(c.preset);
        if (c.delay != 0) mode->Delay(c.delay);
        if (c.timeScale != 1) mode->SetTimeScale(c.timeScale);
        mode->OnStart([&](SceneObject*) {
                events.push_back("start");
                startedAt = Now();
            })
            ->OnAllComplete([&] {
                events.push_back("complete");
                completedAt = Now();
            });
        EXPECT_FLOAT_EQ(mode->GetDuration(), c.duration);
        mode->Play();
        // Nothing runs inside Play; the play counts as running until its completion.
        EXPECT_TRUE(events.empty());
        EXPECT_EQ(AgileManager::PlayingCount(), 1);
        // The 5 s limit ends the loop if no completion arrives; the slowest row needs 1.25 s.
        while (completedAt < 0 && Now() < t0 + 5) {
            Tick();
            // The count is checked after every frame: it stays 1 through the delay and the flight,
            // and has dropped to 0 by the end of the very update that ran the completion.
            EXPECT_EQ(AgileManager::PlayingCount(), completedAt < 0 ? 1 : 0);
        }
        EXPECT_EQ(events, (std::vector<std::string>{"start", "complete"}));
        EXPECT_FLOAT_EQ(startedAt - t0, c.startAt);
        EXPECT_FLOAT_EQ(completedAt - t0, c.completeAt);
        // Keeps going well past the completion to catch a callback that would fire a second time.
        RunUntil(t0 + 3);
        EXPECT_EQ(events.size(), 2u);  // each callback ran once
    }
}

TEST_F(AgileManagerTest, CompletionArrivesAtObtainTimePlusDuration) {
    // The delay counts from when the mode was obtained, not from Play; the completion lands
    // exactly GetDuration() after that, which is what callers schedule their own steps by.
    RunUntil(1.0f);
    // With the values used here: obtained at 1.0, duration 0.25 + 0.5 = 0.75, Play two frames late
    // at 1.03125. The start is still at 1.265625 and the completion at 1.75; counting from Play
    // would make both two frames later.
    const float obtained = Now();
    AgileManager::Mode2Agile* mode = AgileManager::Mode2("Test_Half", nullptr);
    mode->Delay(0.25f);
    const float duration = mode->GetDuration();
    float startedAt = -1, completedAt = -1;
    mode->OnStart([&](SceneObject*) { startedAt = Now(); })->OnAllComplete([&] { completedAt = Now(); });
    Tick();
    Tick();
    mode->Play();
    // Stops one frame short of the completion, so that the single Tick below pins it to an exact
    // frame rather than a range.
    RunUntil(obtained + duration - kDt);
    EXPECT_FLOAT_EQ(startedAt, obtained + 0.25f + kDt);
    EXPECT_LT(completedAt, 0);
    Tick();
    EXPECT_FLOAT_EQ(completedAt, obtained + duration);
}

TEST_F(AgileManagerTest, SoundPlaysAtTheStartUnlessBlank) {
    // The delayed flight shows that the sound belongs to the start, not to Play. The second one
    // starts at the first update, when a sound for its blank name would already be recorded.
    AgileManager::Mode1("Test_Half")->Image("coin")->Sound("sound_coin")->Delay(0.25f)->Play();
    AgileManager::Mode1("Test_Half")->Image("coin")->Sound("  ")->Play();
    Tick();
    EXPECT_TRUE(m_sounds.empty());
    RunUntil(0.25f + kDt);
    EXPECT_EQ(m_sounds, std::vector<std::string>{"sound_coin"});
    // Both flights are over by now, so a sound played again at completion would show up in the
    // size.
    RunUntil(2);
    EXPECT_EQ(m_sounds.size(), 1u);
}

// ---- the moved objects ----

TEST_F(AgileManagerTest, FlightShowsPlacesAndFinallyHidesItsObject) {
    SceneObject& piece = MakeObject("Piece");
    // A position that is on neither path, so the later checks can tell that the flight itself
    // placed the piece.
    piece.transform().setPosition(Vector3(7, 7, 0));
    SceneObject* seen = nullptr;
    bool activeAtStart = false;
    AgileManager::Mode1("Test_Half")
        ->Object(&piece)
        ->MoveFromTo(Vector3(1, 2, 0), Vector3(30, 40, 0))
        ->Delay(0.25f)
        ->OnStart([&](SceneObject* obj) {
            seen = obj;
            activeAtStart = obj && obj->activeSelf();
        })
        ->Play();
    // A delay hides the carried object at once; the flight shows it again when it starts.
    EXPECT_FALSE(piece.activeSelf());
    // The first flight's start update, at 0.265625. Showing the object and putting it at the start
    // of its path both happen within this one update, after the start callback has returned.
    RunUntil(0.25f + kDt);
    EXPECT_EQ(seen, &piece);
    EXPECT_FALSE(activeAtStart);  // shown just after the start callback
    EXPECT_TRUE(piece.activeSelf());
    EXPECT_EQ(piece.transform().position(), Vector3(1, 2, 0));

    bool activeAtEnd = false;
    Vector3 posAtEnd;
    AgileManager::Mode1Agile* second = AgileManager::Mode1("Test_Half");
    SceneObject& other = MakeObject("Other");
    second->Object(&other)
        ->SetStartPos(Vector3(5, 5, 0))
        ->MoveFromTo(Vector3(1, 1, 0), Vector3(9, 9, 0))
        ->OnAllComplete([&] {
            // Read inside the callback because the object is hidden right after it returns;
            // checked later, active would be false in any case.
            activeAtEnd = other.activeSelf();
            posAtEnd = other.transform().position();
        })
        ->Play();
    Tick();
    // The start position wins over the start of the path.
    EXPECT_EQ(other.transform().position(), Vector3(5, 5, 0));
    RunUntil(2);
    // At the completion the object is at the end of the path, then hidden when given back.
    EXPECT_TRUE(activeAtEnd);
    EXPECT_EQ(posAtEnd, Vector3(9, 9, 0));
    EXPECT_FALSE(other.activeSelf());
    EXPECT_FALSE(piece.activeSelf());
    // Giving the object back hides it but does not restore its position: the piece stays at the
    // end of its path and does not return to (7, 7).
    EXPECT_EQ(piece.transform().position(), Vector3(30, 40, 0));
}

// Delay hides only an object that the builder already carries. The order of Delay and Object in
// the chain therefore changes what is on screen while the delay runs.
TEST_F(AgileManagerTest, DelayBeforeObjectLeavesTheObjectVisible) {
    SceneObject& piece = MakeObject("Piece");
    AgileManager::Mode1("Test_Half")->Delay(0.25f)->Object(&piece)->Play();
    EXPECT_TRUE(piece.activeSelf());
}

TEST_F(AgileManagerTest, InPlaceModeMovesItsTargetAndLeavesItShown) {
    SceneObject& target = MakeObject("Target");
    SceneObject& swapped = MakeObject("Swapped");
    std::vector<std::string> events;
    AgileManager::Mode2Agile* mode = AgileManager::Mode2("Test_Half", &target);
    mode->MoveFromTo(Vector3(0, 0, 0), Vector3(0, 50, 0))
        ->OnStart([&](SceneObject* obj) {
            // The name is recorded before the swap, so this shows that the callback is handed the
            // original target.
            events.push_back("start " + obj->name());
            // Only here may the play change its object: the rest of the play acts on the new one.
            EXPECT_EQ(mode->ChangeTarget(&swapped), mode);
        })
        ->OnSubItemComplete([&](int step) { events.push_back("step " + std::to_string(step)); })
        ->OnAllComplete([&] { events.push_back("complete"); })
        ->Play();
    RunUntil(2);
    EXPECT_EQ(events, (std::vector<std::string>{"start Target", "step 1", "complete"}));
    // The swapped object ends on the path's end although it was not the one given to Mode2, and
    // unlike a Mode1 flight the play does not hide it at completion.
    EXPECT_EQ(swapped.transform().position(), Vector3(0, 50, 0));
    EXPECT_EQ(target.transform().position(), Vector3(0, 0, 0));
    EXPECT_TRUE(swapped.activeSelf());
    EXPECT_TRUE(target.activeSelf());
}

// Destroying the objects during the delay must not leave the plays with dangling pointers: the
// start callbacks get null and the schedule runs on. Both modes are due in the same updates, start
// at 0.265625 and completion at 0.75, so the expected list also fixes play order within an update.
TEST_F(AgileManagerTest, ObjectGoneBeforeTheStartStillRunsTheCallbacks) {
    SceneObject& piece = MakeObject("Piece");
    SceneObject& target = MakeObject("Target");
    std::vector<std::string> events;
    AgileManager::Mode1("Test_Half")
        ->Object(&piece)
        ->MoveFromTo(Vector3(1, 1, 0), Vector3(2, 2, 0))
        ->Delay(0.25f)
        ->OnStart([&](SceneObject* obj) { events.push_back(obj ? "flight start with object" : "flight start"); })
        ->OnAllComplete([&] { events.push_back("flight complete"); })
        ->Play();
    AgileManager::Mode2("Test_Half", &target)
        ->OnStart([&](SceneObject* obj) { events.push_back(obj ? "shake start with object" : "shake start"); })
        ->OnAllComplete([&] { events.push_back("shake complete"); })
        ->Delay(0.25f)
        ->Play();
    platform::Scene::destroy(piece);
    platform::Scene::destroy(target);
    RunUntil(2);
    EXPECT_EQ(events, (std::vector<std::string>{"flight start", "shake start", "flight complete", "shake complete"}));
    EXPECT_EQ(AgileManager::PlayingCount(), 0);
}

// A missing target is reported as an error but does not stop the play, so code waiting for the
// completion is not left hanging.
TEST_F(AgileManagerTest, InPlaceModeWithoutTargetLogsAndStillCompletes) {
    bool completed = false;
    AgileManager::Mode2("Curtain_Destory", nullptr)->OnAllComplete([&] { completed = true; })->Play();
    EXPECT_TRUE(platform::Log::contains(LogLevel::Error, "Curtain_Destory UIAgileObject not found!"));
    RunUntil(AgileManager::GetPresetDuration("Curtain_Destory") + kDt);
    EXPECT_TRUE(completed);
}

// ---- holding on ----

TEST_F(AgileManagerTest, HeldFlightKeepsItsObjectUntilContinuedOrReleased) {
    SceneObject& piece = MakeObject("Piece");
    AgileManager::Mode1Agile* held = nullptr;
    AgileManager::Mode1Agile* mode = AgileManager::Mode1("Test_Half");
    mode->Object(&piece)->OnAllComplete([&] {
        // HangOn has to be called before the completion callback returns, because that is the
        // point where the object is otherwise given back and hidden.
        mode->HangOn();
        held = mode;
    });
    mode->Play();
    RunUntil(1);
    ASSERT_EQ(held, mode);
    EXPECT_TRUE(piece.activeSelf());
    // A held play keeps its object but is no longer counted as running.
    EXPECT_EQ(AgileManager::PlayingCount(), 0);

    // The next leg runs on the same object, timed from the continuation.
    const float continued = Now();
    float completedAt = -1;
    // GoOn prepares the held mode for another preset while it keeps the object, so Object is not
    // called again. A new Play is still needed to start the leg.
    held->GoOn("Test_One");
    EXPECT_EQ(held->GetTrans(), &piece);
    // The new completion callback takes the place of the first leg's. If the old one ran again it
    // would call HangOn, and the piece would stay visible at the end.
    held->MoveFromTo(Vector3(0, 0, 0), Vector3(3, 3, 0))->OnAllComplete([&] { completedAt = Now(); });
    held->Play();
    EXPECT_EQ(AgileManager::PlayingCount(), 1);
    RunUntil(continued + 2);
    EXPECT_FLOAT_EQ(completedAt, continued + 1.0f);
    EXPECT_EQ(piece.transform().position(), Vector3(3, 3, 0));
    EXPECT_FALSE(piece.activeSelf());  // the leg ended without HangOn: given back

    SceneObject& other = MakeObject("Other");
    AgileManager::Mode1Agile* second = AgileManager::Mode1("Test_Half");
    second->Object(&other)->OnAllComplete([&] { second->HangOn(); })->Play();
    RunUntil(Now() + 1);
    EXPECT_TRUE(other.activeSelf());
    // Release is the other way out of a hold: it gives the object back at once, without an update.
    second->Release();
    EXPECT_FALSE(other.activeSelf());
    second->Release();  // given back already: nothing happens
}

// Release halfway through a 1 s flight takes effect immediately: the object is hidden and the
// count drops before the next tick. The later run shows that the completion does not arrive at its
// original time.
TEST_F(AgileManagerTest, ReleaseMidFlightStopsItWithoutCallbacks) {
    SceneObject& piece = MakeObject("Piece");
    int callbacks = 0;
    AgileManager::Mode1Agile* mode = AgileManager::Mode1("Test_One");
    mode->Object(&piece)->OnAllComplete([&] { ++callbacks; })->Play();
    RunUntil(0.5f);
    EXPECT_TRUE(piece.activeSelf());
    mode->Release();
    EXPECT_FALSE(piece.activeSelf());
    EXPECT_EQ(AgileManager::PlayingCount(), 0);
    RunUntil(2);
    EXPECT_EQ(callbacks, 0);
}

TEST_F(AgileManagerTest, ContinuationFromInsideTheCompletion) {
    std::vector<float> completions;
    AgileManager::Mode1Agile* mode = AgileManager::Mode1("Test_Half");
    mode->Image("coin")->OnAllComplete([&] {
        completions.push_back(Now());
        // Hold, continue and play all happen while the mode's own completion is running. HangOn
        // must come first, since GoOn throws without it, and OnAllComplete here sets a new
        // callback while the old one is still executing.
        mode->HangOn();
        mode->GoOn("Test_Half");
        mode->Image("coin")->OnAllComplete([&] { completions.push_back(Now()); });
        mode->Play();
    });
    mode->Play();
    RunUntil(3);
    // The second leg is timed from the update that ran the first completion: 0.5 + 0.5 = 1.0, with
    // no frame lost in between.
    EXPECT_EQ(completions, (std::vector<float>{0.5f, 1.0f}));
    EXPECT_EQ(AgileManager::PlayingCount(), 0);
}

// ---- callbacks that play, throw or clear ----

TEST_F(AgileManagerTest, CallbackMayChainNewAnimations) {
    std::vector<std::string> events;
    int burstDone = 0;
    AgileManager::Mode1("Test_Half")
        ->Image("coin")
        ->OnAllComplete([&] {
            events.push_back("first complete");
            AgileManager::Mode2("Test_One", nullptr)
                ->OnStart([&](SceneObject*) { events.push_back("second start"); })
                ->OnAllComplete([&] { events.push_back("second complete at " + std::to_string(Now())); })
                ->Play();
            // A burst large enough to make the scheduler's list grow while it is being walked.
            for (int i = 0; i < 300; ++i) {
                // The additions happen while the update is still walking its plays, so a reference
                // or iterator into the list kept across the callback could become invalid.
                AgileManager::Mode1("Test_Half")->Image("coin")->OnAllComplete([&] { ++burstDone; })->Play();
            }
            // Played from a callback, the new animations start at the next update.
            EXPECT_EQ(events.size(), 1u);
        })
        ->Play();
    // Still to be looked at when the first one's completion runs.
    AgileManager::Mode1("Test_One")->Image("coin")->Play();
    RunUntil(0.5f);
    EXPECT_EQ(events, std::vector<std::string>{"first complete"});
    // 300 from the burst, the chained Mode2 and the long flight played first thing make 302; the
    // flight whose completion has just run is no longer counted.
    EXPECT_EQ(AgileManager::PlayingCount(), 302);
    Tick();
    EXPECT_EQ(events.back(), "second start");
    RunUntil(3);
    // Obtained at 0.5 with a 1 s preset, so it completes at 1.5 even though it started one frame
    // later.
    EXPECT_EQ(events.back(), "second complete at " + std::to_string(1.5f));
    EXPECT_EQ(burstDone, 300);
    EXPECT_EQ(AgileManager::PlayingCount(), 0);
}

// An exception from a callback is caught and its text logged. The same play throws twice, which
// shows that a failed start does not cancel the completion, and the flight played after it must
// still complete in the shared update.
TEST_F(AgileManagerTest, ThrowingCallbackIsLoggedAndDoesNotWedgeTheScheduler) {
    SceneObject& piece = MakeObject("Piece");
    bool otherCompleted = false;
    AgileManager::Mode1("Test_Half")
        ->Object(&piece)
        ->OnStart([](SceneObject*) { throw std::runtime_error("start broke"); })
        ->OnAllComplete([] { throw std::runtime_error("end broke"); })
        ->Play();
    AgileManager::Mode1("Test_Half")->Image("coin")->OnAllComplete([&] { otherCompleted = true; })->Play();
    RunUntil(1);
    EXPECT_TRUE(platform::Log::contains(LogLevel::Error, "start broke"));
    EXPECT_TRUE(platform::Log::contains(LogLevel::Error, "end broke"));
    EXPECT_TRUE(otherCompleted);
    EXPECT_FALSE(piece.activeSelf());  // still given back
    EXPECT_EQ(AgileManager::PlayingCount(), 0);
}

TEST_F(AgileManagerTest, ClearDropsPendingAnimationsSilently) {
    SceneObject& piece = MakeObject("Piece");
    int callbacks = 0;
    AgileManager::Mode1("Test_Half")->Object(&piece)->OnAllComplete([&] { ++callbacks; })->Play();
    AgileManager::Mode2("Test_Half", nullptr)->Delay(0.25f)->OnStart([&](SceneObject*) { ++callbacks; })->Play();
    Tick();
    // One play is under way and the other is still waiting for its delay; Clear has to drop both
    // kinds.
    EXPECT_EQ(AgileManager::PlayingCount(), 2);
    AgileManager::Clear();
    EXPECT_EQ(AgileManager::PlayingCount(), 0);
    RunUntil(2);
    EXPECT_EQ(callbacks, 0);
    EXPECT_TRUE(piece.activeSelf());  // Clear touches no object

    // Clear from inside a callback ends the update's walk safely.
    AgileManager::Mode1("Test_Half")->Image("a")->OnAllComplete([&] {
        // Both flights are due in the same update and this one comes first. Its Clear must drop
        // the other, whose completion would bring the total to 11 instead of 1.
        ++callbacks;
        AgileManager::Clear();
    })->Play();
    AgileManager::Mode1("Test_Half")->Image("b")->OnAllComplete([&] { callbacks += 10; })->Play();
    RunUntil(Now() + 1);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(AgileManager::PlayingCount(), 0);
}

// ---- what is running ----

TEST_F(AgileManagerTest, RunningCountFollowsEveryStepOfAPlay) {
    // Obtaining a mode and configuring it does not count; Play adds it, and completion, Release or
    // Clear takes it away. With the delay of 0.25 the flight starts at 0.265625 and ends at 0.75,
    // so the checks at 0.5 and 1.0 fall on either side of its end.
    AgileManager::Mode1Agile* mode = AgileManager::Mode1("Test_Half");
    EXPECT_EQ(AgileManager::PlayingCount(), 0) << "prepared, not played";
    bool held = false;
    mode->Image("coin")->Delay(0.25f)->OnAllComplete([&] {
        mode->HangOn();
        held = true;
    });
    mode->Play();
    EXPECT_EQ(AgileManager::PlayingCount(), 1) << "waiting for its delay";
    RunUntil(0.5f);
    EXPECT_EQ(AgileManager::PlayingCount(), 1) << "playing";
    RunUntil(1.0f);
    ASSERT_TRUE(held);
    EXPECT_EQ(AgileManager::PlayingCount(), 0) << "held on after its end";
    mode->GoOn("Test_One");
    EXPECT_EQ(AgileManager::PlayingCount(), 0) << "continued, not played yet";
    mode->Image("coin")->Play();
    EXPECT_EQ(AgileManager::PlayingCount(), 1);
    // Lets the second leg start, so that Release below meets a play in progress and not one still
    // waiting.
    Tick();
    mode->Release();
    EXPECT_EQ(AgileManager::PlayingCount(), 0) << "released while playing";

    AgileManager::Mode2("Test_One", nullptr)->Play();
    AgileManager::Mode1("Test_One")->Image("coin");  // prepared only
    EXPECT_EQ(AgileManager::PlayingCount(), 1);
    AgileManager::Clear();
    EXPECT_EQ(AgileManager::PlayingCount(), 0);
    // A further update must not lower the count again or bring a cleared play back.
    Tick();
    EXPECT_EQ(AgileManager::PlayingCount(), 0);
}

TEST_F(AgileManagerTest, CallbacksThatEndOrPlayOthersKeepTheFrameAndOrderOfEveryCallback) {
    std::vector<std::string> events;
    int frame = 0;
    // Each event carries its frame number, so the expected lists check the update in which a
    // callback ran as well as the order.
    auto note = [&](const std::string& what) { events.push_back(std::to_string(frame) + " " + what); };
    auto run = [&](float until) {
        while (Now() < until) {
            // Counted up before the tick, so callbacks of the first update report frame 1.
            ++frame;
            Tick();
        }
    };
    // All four end in the same update, in play order; a's completion releases b, which comes
    // later in that update, and plays c, which is looked at from the next update on.
    AgileManager::Mode1Agile* b = nullptr;
    AgileManager::Mode1("Test_Half")->Image("a")->OnAllComplete([&] {
        note("a complete");
        b->Release();
        AgileManager::Mode1("Test_Zero")
            ->Image("c")
            ->OnStart([&](SceneObject*) { note("c start"); })
            ->OnAllComplete([&] { note("c complete"); })
            ->Play();
    })->Play();
    // Assigned after a's callback was built; the callback sees the value because it captures b by
    // reference and runs only in later updates.
    b = AgileManager::Mode1("Test_Half");
    b->Image("b")->OnAllComplete([&] { note("b complete"); })->Play();
    AgileManager::Mode1("Test_Half")->Image("d")->OnAllComplete([&] { note("d complete"); })->Play();
    run(1.0f);
    // 0.5 / (1/64) = 32, so the expected events are in frames 32 and 33. The zero-length c starts
    // and completes together in frame 33.
    const std::string end = std::to_string(static_cast<int>(0.5f / kDt)) + " ";
    const std::string next = std::to_string(static_cast<int>(0.5f / kDt) + 1) + " ";
    EXPECT_EQ(events, (std::vector<std::string>{end + "a complete", end + "d complete", next + "c start",
                                                next + "c complete"}));
    EXPECT_EQ(AgileManager::PlayingCount(), 0);

    // A clear from a completion drops the rest of that update; what the callback plays after the
    // clear is looked at from the next update on.
    events.clear();
    frame = 0;
    // The clock stands at 1.0 after the first half, where run(1.0f) would not tick at all; going
    // back to zero also makes frame 32 the completion frame again.
    Timer::Reset();
    AgileManager::Mode1("Test_Half")->Image("x")->OnAllComplete([&] {
        note("x complete");
        AgileManager::Clear();
        AgileManager::Mode1("Test_Zero")->Image("e")->OnAllComplete([&] { note("e complete"); })->Play();
    })->Play();
    AgileManager::Mode1("Test_Half")->Image("y")->OnAllComplete([&] { note("y complete"); })->Play();
    run(1.0f);
    // y was due in frame 32 too and is dropped, while e, played after the clear, survives it and
    // completes in frame 33.
    EXPECT_EQ(events, (std::vector<std::string>{end + "x complete", next + "e complete"}));
    EXPECT_EQ(AgileManager::PlayingCount(), 0);
}

// ---- developer errors ----

template <class Call>
void ExpectLogicError(Call call, const std::string& message) {
    // The message must match exactly. An exception that is not a logic_error is not caught here
    // and passes on to the test framework, which reports it as a failure.
    try {
        call();
        ADD_FAILURE() << "no exception, expected: " << message;
    } catch (const std::logic_error& e) {
        EXPECT_EQ(std::string(e.what()), message);
    }
}

TEST_F(AgileManagerTest, MisusedBuildersRaiseDeveloperErrors) {
    SceneObject& piece = MakeObject("Piece");
    // The text says that Object and Image exclude each other; it is expected whichever of the two
    // is called second.
    const std::string exclusive = "调用错误!Object和Image为互斥方法!";
    ExpectLogicError([&] { AgileManager::Mode1("Test_Half")->Image("coin")->Object(&piece); }, exclusive);
    ExpectLogicError([&] { AgileManager::Mode1("Test_Half")->Object(&piece)->Image("coin"); }, exclusive);
    ExpectLogicError([&] { AgileManager::Mode1("Test_Half")->MoveFromTo({}, {})->MoveFromTo({}, {}); },
                     "MoveFromTo只能调用一次！");
    // Mode2 words this error without the leading Move, so the two modes need separate
    // expectations.
    ExpectLogicError([&] { AgileManager::Mode2("Test_Half", &piece)->MoveFromTo({}, {})->MoveFromTo({}, {}); },
                     "FromTo只能调用一次！");
    ExpectLogicError([&] { AgileManager::Mode1("Test_Half")->GoOn("Test_One"); }, "调用过HangOn后才能调用GoOn!");
    ExpectLogicError([&] { AgileManager::Mode2("Test_Half", &piece)->ChangeTarget(&piece); },
                     "ChangeTarget只能在OnStart的 回调 中调用!");
    ExpectLogicError(
        [&] {
            AgileManager::Mode1Agile* mode = AgileManager::Mode1("Test_Half");
            // A hold before the first Play blocks that Play: the mode then has to go through GoOn.
            // The message includes the preset name.
            mode->HangOn();
            mode->Play();
        },
        "Agile:Test_Half已经被挂起!必须通过GoOn方法驱动调用!");
    AgileManager::Mode1Agile* played = AgileManager::Mode1("Test_Half");
    played->Play();
    EXPECT_THROW(played->Play(), std::logic_error);

    // ChangeTarget once the start callback has returned.
    AgileManager::Mode2Agile* mode = AgileManager::Mode2("Test_Half", &piece);
    mode->Play();
    // One update is enough to get past the start, after which ChangeTarget is refused just as it
    // is before Play.
    RunUntil(kDt);
    EXPECT_THROW(mode->ChangeTarget(&piece), std::logic_error);
}

// ---- duration table ----

TEST_F(AgileManagerTest, DurationTableSeedsTheBoardPresetsAndDefaultsUnknownNames) {
    EXPECT_FLOAT_EQ(AgileManager::GetPresetDuration("CollectElement"), 0.6f);
    EXPECT_FLOAT_EQ(AgileManager::GetPresetDuration("UIEffect_DiamondFly"), 0.8f);
    EXPECT_FLOAT_EQ(AgileManager::GetPresetDuration("GenSpecial1"), 0.3f);
    EXPECT_FLOAT_EQ(AgileManager::GetPresetDuration("Curtain_Destory"), 0.5f);

    // Empties the log so that the count below covers just the lookups made here.
    platform::Log::clear();
    EXPECT_FLOAT_EQ(AgileManager::GetPresetDuration("NoSuchPreset"), AgileManager::kDefaultPresetDuration);
    EXPECT_FLOAT_EQ(AgileManager::Mode1("NoSuchPreset")->GetDuration(), 0.5f);
    // The unknown name is looked up twice, directly and through Mode1, but logged once and as
    // information: falling back to the default length is not an error.
    EXPECT_EQ(platform::Log::count(LogLevel::Info, "NoSuchPreset"), 1u);
    EXPECT_FALSE(platform::Log::contains(LogLevel::Error, "NoSuchPreset"));

    // A negative length is refused with an error and the stored 0.5 stays. Zero is accepted, as
    // Test_Zero shows.
    AgileManager::SetPresetDuration("Test_Half", -1.0f);
    EXPECT_TRUE(platform::Log::contains(LogLevel::Error, "Test_Half"));
    EXPECT_FLOAT_EQ(AgileManager::GetPresetDuration("Test_Half"), 0.5f);
}

// ---- release into the state's object pool ----

// A screen with nothing to load.
class PlainState : public State {
protected:
    void OnFirstLoadStart() override { LoadSubscribeBundles(); }
};

TEST(AgileManagerPoolTest, FlightHandsAPooledObjectBackToTheStatePool) {
    platform::TestHost host;
    host.runtime().device().isEditor = true;
    testing::RecordingLoader& loader = testing::StartApp(host);
    testing::RecordingApp& app = testing::AppOf(loader);
    app.ChangeState(std::make_unique<PlainState>());
    // The state does not have to be current as soon as ChangeState returns, so the host is pumped
    // until it is. The assertion stops the test before the next line would dereference a null
    // state.
    ASSERT_TRUE(host.pumpUntil([&] { return app.CurentState() != nullptr; }, 10));
    State::StateObjectPool& pool = app.CurentState()->Pool;
    // Resets after the pumping, so that the run to 1 below covers a full second, enough for the
    // 0.6 s CollectElement flight.
    testsupport::ResetClocks();

    SceneObject& source = platform::Scene::createObject("FlyIcon");
    SceneObject* icon = pool.CreateObject(source);
    ASSERT_NE(icon, nullptr);
    AgileManager::Mode1("CollectElement")->Object(icon)->Play();
    RunUntil(1);
    EXPECT_FALSE(icon->activeSelf());
    // Free again: the next request for a copy of the same source gets it back.
    EXPECT_EQ(pool.CreateObject(source), icon);
    testsupport::ResetClocks();
}

}  // namespace
}  // namespace tovanest
