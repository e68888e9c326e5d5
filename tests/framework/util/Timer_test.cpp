/*
 * Checks the static Timer, with its clocks and its one list of pending entries, and the stopwatch
 * objects that read its game clock. A test frame moves the clocks on and then runs one update,
 * which visits the entries in the order they were added, running due actions and asking
 * conditions. What is finished leaves the list only when the update reaches its end, so an
 * exception keeps it all pending. Clocks and list are static, so the fixture resets them around
 * each of its tests. The ticker test stands apart: it measures the test host's real clock.
 */
#include "framework/util/Timer.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/device/DeviceProfile.h"
#include "platform/device/Log.h"
#include "platform/testing/TestHost.h"
#include "platform/time/Clocks.h"

namespace tovanest {
namespace {

using Action = Timer::Action;
using Condition = Timer::Condition;

class TimerTest : public ::testing::Test {
protected:
    // Pending actions capture the fixture or a test's locals by reference, so the reset in
    // TearDown must drop them before those objects die, also when an ASSERT left the test early.
    void SetUp() override { Timer::Reset(); }
    void TearDown() override { Timer::Reset(); }

    // One frame of the game loop: the clocks move on, then the pending entries run.
    static void Frame(float dt) {
        Timer::AdvanceClocks(dt);
        Timer::Update();
    }

    // The name is captured by value because the action can run long after this call has returned;
    // the fixture is captured by pointer and must outlive the entry.
    Action Record(std::string name) {
        return [this, name] { calls.push_back(name); };
    }

    std::vector<std::string> calls;
};

TEST_F(TimerTest, ClocksStartAtZeroAndAdvanceTogether) {
    EXPECT_EQ(Timer::GetSysTimeSinceStartUp(), 0.2f);  // the clock has not moved yet
    EXPECT_EQ(Timer::GetGameTimeSinceStartUp(), 0.0f);
    EXPECT_EQ(Timer::millisecondNow(), 0);

    Timer::AdvanceClocks(0.5f);
    Timer::AdvanceClocks(0.25f);
    EXPECT_EQ(Timer::s_currentTime, 0.75f);
    EXPECT_EQ(Timer::s_currentGameTime, 0.75f);
    // The deltas hold only the last step, 0.25, while the clocks hold the sum, 0.5 + 0.25 = 0.75.
    EXPECT_EQ(Timer::s_deltaTime, 0.25f);
    EXPECT_EQ(Timer::s_deltaGameTime, 0.25f);
    EXPECT_EQ(Timer::GetSysTimeSinceStartUp(), 0.75f);
    EXPECT_EQ(Timer::GetGameTimeSinceStartUp(), 0.75f);

    Timer::Reset();
    EXPECT_EQ(Timer::s_currentTime, 0.0f);
    EXPECT_EQ(Timer::s_deltaGameTime, 0.0f);
}

TEST_F(TimerTest, MillisecondsAreTheGameClockTruncated) {
    // The product has to round as a float before it is cut: 0.7f lies just below 0.7, and a double
    // product of 699.99999 would give 699 instead of 700. Elsewhere the fraction is dropped, never
    // rounded up: 59.9999 s gives 59999.
    const std::vector<std::pair<float, int64_t>> cases = {
        {0.7f, 700}, {1.2345f, 1234}, {0.0009f, 0}, {59.9999f, 59999}, {3600.5f, 3600500},
    };
    for (const auto& [clock, ms] : cases) {
        Timer::s_currentGameTime = clock;
        EXPECT_EQ(Timer::millisecondNow(), ms) << clock;
    }
}

TEST_F(TimerTest, ADelayedActionRunsInTheFirstUpdateStrictlyAfterItsDueTime) {
    struct Case {
        float clockWhenAdded;
        float delay;
        float frame;          // the frame time from then on
        int framesUntilRun;   // the frame whose update runs it (0: the update of the adding frame)
    };
    // Apart from the tiny 0.0001 delay, the times are exact binary fractions, so the clock lands
    // exactly on the due time and tells "after" from "at or after". In the last row the fourth
    // frame reaches 0.5 and runs nothing; the fifth, at 0.625, runs the action.
    const std::vector<Case> cases = {
        {5.0f, 1.0f, 0.5f, 3},      // due 6.0: not at exactly 6.0, at 6.5
        {5.0f, 1.0f, 0.25f, 5},     // due 6.0: runs at 6.25
        {0.0f, 0.0001f, 0.0625f, 1},
        {2.0f, -3.0f, 0.5f, 0},     // a negative delay is due at the very next update
        {0.0f, 0.5f, 0.125f, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.clockWhenAdded) + " + " + std::to_string(c.delay));
        Timer::Reset();
        int runs = 0;
        Timer::AdvanceClocks(c.clockWhenAdded);
        Timer::AddDelayFunc(c.delay, [&runs] { ++runs; });
        EXPECT_EQ(runs, 0);
        Timer::Update();  // the update of the frame it was added in
        EXPECT_EQ(runs, c.framesUntilRun == 0 ? 1 : 0);
        // The count is checked before each frame, so a run that comes too early fails at the frame
        // that caused it. With framesUntilRun at 0 the loop is skipped, as the update above has
        // already run the action.
        for (int frame = 1; frame <= c.framesUntilRun; ++frame) {
            ASSERT_EQ(runs, 0) << "frame " << frame << " at " << Timer::s_currentTime;
            Frame(c.frame);
        }
        EXPECT_EQ(runs, 1);
        // Three further frames would show a second run if the entry had stayed in the list.
        for (int frame = 0; frame < 3; ++frame) Frame(c.frame);
        EXPECT_EQ(runs, 1);
        EXPECT_TRUE(Timer::m_delayActoinList.empty());
    }
}

TEST_F(TimerTest, AZeroDelayRunsAtOnce) {
    Timer::AdvanceClocks(1.0f);
    // The action runs inside AddDelayFunc itself, without any update, and never enters the pending
    // list.
    Timer::AddDelayFunc(0.0f, Record("now"));
    EXPECT_EQ(calls, (std::vector<std::string>{"now"}));
    EXPECT_TRUE(Timer::m_delayActoinList.empty());

    Timer::AddDelayFunc(0.0f, Action());  // nothing to run
    Timer::AddDelayFunc(1.0f, Action());  // due later, runs nothing
    Frame(2.0f);
    EXPECT_TRUE(Timer::m_delayActoinList.empty());
}

TEST_F(TimerTest, ConditionsAreAskedOncePerFrameFromTheNextUpdateUntilTheyHold) {
    int asked = 0;
    bool ready = false;
    Timer::AddDelayFunc(Condition([&] {
                            ++asked;
                            return ready;
                        }),
                        Record("ready"));
    int ticks = 0;
    // An interval function is its own condition: it is asked again while it returns false and
    // dropped once it returns true, here on the third frame.
    Timer::AddIntervalFunc([&ticks] { return ++ticks == 3; });
    EXPECT_EQ(asked, 0);

    Frame(0.1f);
    Frame(0.1f);
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(calls.empty());
    ready = true;
    Frame(0.1f);
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(calls, (std::vector<std::string>{"ready"}));
    EXPECT_TRUE(Timer::m_delayActoinList.empty());

    Frame(0.1f);
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(ticks, 3);
}

TEST_F(TimerTest, EntriesAddedByAnActionAreVisitedInTheSameUpdate) {
    int asked = 0;
    // At clock 1.0 this action is due and adds entries due at 0.0 and at 1.5 plus a condition. The
    // running update goes on into the entries just added, so the list grows while it is being
    // walked; only the one due at 1.5 is left for the next frame.
    Timer::AddDelayFunc(0.5f, [&] {
        calls.push_back("first");
        Timer::AddDelayFunc(-1.0f, Record("already due"));
        Timer::AddDelayFunc(0.5f, Record("later"));
        Timer::AddDelayFunc(Condition([&] { return ++asked > 0; }), Record("condition"));
    });
    Frame(1.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "already due", "condition"}));
    EXPECT_EQ(asked, 1);
    ASSERT_EQ(Timer::m_delayActoinList.size(), 1u);
    EXPECT_TRUE(Timer::m_removeList.empty());

    Frame(1.0f);
    EXPECT_EQ(calls.back(), "later");
    EXPECT_TRUE(Timer::m_delayActoinList.empty());
}

TEST_F(TimerTest, EqualEntriesBothRunAndAreBothRemoved) {
    const Action shared = Record("shared");
    Timer::AddDelayFunc(1.0f, shared);
    Timer::AddDelayFunc(1.0f, shared);
    Timer::AddDelayFunc(2.0f, shared);  // same action, later: not equal
    // Equality takes in the due time as well as the action: the first two entries are both due at
    // 1.0, the third at 2.0. Removing by equality must therefore take out two entries here, one
    // for each that ran.
    ASSERT_TRUE(Timer::m_delayActoinList[0] == Timer::m_delayActoinList[1]);
    ASSERT_FALSE(Timer::m_delayActoinList[1] == Timer::m_delayActoinList[2]);

    Frame(1.5f);
    EXPECT_EQ(calls, (std::vector<std::string>{"shared", "shared"}));
    ASSERT_EQ(Timer::m_delayActoinList.size(), 1u);
    // startTime holds the moment the entry is due, clock 0 plus the delay of 2, not the moment it
    // was added.
    EXPECT_EQ(Timer::m_delayActoinList[0].startTime, 2.0f);
}

TEST_F(TimerTest, ClearingFromAnActionEndsTheUpdate) {
    Timer::AddDelayFunc(0.5f, Record("before"));
    Timer::AddDelayFunc(0.5f, [this] {
        calls.push_back("clear");
        Timer::ClearDelayTask();
    });
    Timer::AddDelayFunc(0.5f, Record("after"));
    Timer::AddIntervalFunc([this] {
        calls.push_back("asked");
        return false;
    });
    // The second frame shows that the clear dropped "after" and the interval function for good,
    // rather than putting them off to the next update.
    Frame(1.0f);
    Frame(1.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"before", "clear"}));
    EXPECT_TRUE(Timer::m_delayActoinList.empty());
    EXPECT_TRUE(Timer::m_removeList.empty());
}

TEST_F(TimerTest, AThrowingActionEndsTheUpdateAndEveryEntryStaysPending) {
    bool failing = true;
    // One condition shared by two equal entries; it answers from this list, then false.
    std::vector<bool> answers = {true, true, false};
    size_t asked = 0;
    // Past the end of the list it still counts, so asked stays the true number of calls. Both
    // entries advance the same counter, which makes the answers depend on the order of the visits.
    const Condition shared = [&] { return asked < answers.size() ? answers[asked++] : (++asked, false); };
    Timer::AddIntervalFunc(shared);
    Timer::AddDelayFunc(0.5f, [&] {
        calls.push_back("throws");
        if (failing) throw std::runtime_error("action failed");
    });
    Timer::AddDelayFunc(0.5f, Record("last"));
    Timer::AddIntervalFunc(shared);

    Timer::AdvanceClocks(1.0f);
    ASSERT_THROW(Timer::Update(), std::runtime_error);
    EXPECT_EQ(calls, (std::vector<std::string>{"throws"}));
    EXPECT_EQ(asked, 1u);
    // The first condition had already answered true and is still in the list, because the
    // exception came before the removal. It is therefore asked again in the next update.
    EXPECT_EQ(Timer::m_delayActoinList.size(), 4u);
    EXPECT_TRUE(Timer::m_removeList.empty());

    // Everything runs again; only what ran in this update is removed, so the second entry of
    // the shared condition (which answered false) stays although it equals the first.
    failing = false;
    Frame(1.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"throws", "throws", "last"}));
    // One call came from the failed update and two from this one: the first entry got the second
    // true and left, the last entry got false and stayed.
    EXPECT_EQ(asked, 3u);
    ASSERT_EQ(Timer::m_delayActoinList.size(), 1u);
    EXPECT_TRUE(Timer::m_delayActoinList[0].condition == shared);

    // A throwing condition ends the update the same way.
    Timer::AddIntervalFunc([]() -> bool { throw std::runtime_error("condition failed"); });
    EXPECT_THROW(Frame(1.0f), std::runtime_error);
    EXPECT_EQ(Timer::m_delayActoinList.size(), 2u);
    EXPECT_TRUE(Timer::m_removeList.empty());
}

TEST_F(TimerTest, TheStopwatchMeasuresTheGameClock) {
    Timer watch;
    EXPECT_EQ(watch.GetState(), Timer::TimerEnum::EStop);
    // While stopped, the start time is -1; after Play it is the game clock in milliseconds.
    EXPECT_EQ(watch.m_startTime, -1);
    EXPECT_EQ(static_cast<int>(Timer::TimerEnum::ERunning), 0);
    EXPECT_EQ(static_cast<int>(Timer::TimerEnum::EStop), 1);

    Timer::AdvanceClocks(1.5f);
    watch.Play();
    EXPECT_EQ(watch.GetState(), Timer::TimerEnum::ERunning);
    EXPECT_EQ(watch.m_startTime, 1500);
    Timer::AdvanceClocks(0.25f);
    EXPECT_EQ(watch.GetTime(), 250);
    // Adjust adds to the measured time by moving the start back: 1750 - 1400 gives 350.
    watch.Adjust(100);
    EXPECT_EQ(watch.GetTime(), 350);

    watch.Play();  // restarts
    EXPECT_EQ(watch.GetTime(), 0);
    watch.Stop();
    EXPECT_EQ(watch.GetState(), Timer::TimerEnum::EStop);
    EXPECT_EQ(watch.m_startTime, -1);
    watch.Adjust(5);  // a stopped stopwatch stays stopped
    EXPECT_EQ(watch.GetState(), Timer::TimerEnum::EStop);

    // Started at 0 ms and moved one millisecond earlier: still running.
    Timer::Reset();
    Timer zero;
    zero.Play();
    // The start is now -1, the same value a stopped watch holds, so the running state cannot be
    // told from the start time alone. The time read below is 125 + 1 = 126.
    zero.Adjust(1);
    EXPECT_EQ(zero.GetState(), Timer::TimerEnum::ERunning);
    Timer::AdvanceClocks(0.125f);
    EXPECT_EQ(zero.GetTime(), 126);
}

TEST(TimerTickerTest, LogTickWritesTheMillisecondsSinceTheSlotWasMarked) {
    platform::TestHost host;
    Timer::Reset();
    platform::Log::clear();
    Timer::StartTicker(3);
    host.runtime().clocks().advanceReal(0.25);
    Timer::LogTick(3, "load");
    host.runtime().clocks().advanceReal(0.125);
    // LogTick marks the slot anew after writing, so this reads 125 and not 375, the whole time
    // since StartTicker.
    Timer::LogTick(3, "again");
    EXPECT_TRUE(platform::Log::contains(platform::LogLevel::Info, "LogTick: load takes 250"));
    EXPECT_TRUE(platform::Log::contains(platform::LogLevel::Info, "LogTick: again takes 125"));

    // A slot outside 0..99 is a logged error, not a crash.
    platform::DeviceProfile::current().isEditor = true;
    Timer::StartTicker(100);
    Timer::LogTick(-1, "x");
    EXPECT_TRUE(platform::Log::contains(platform::LogLevel::Error, "no ticker slot 100"));
    EXPECT_TRUE(platform::Log::contains(platform::LogLevel::Error, "no ticker slot -1"));
    EXPECT_FALSE(platform::Log::contains(platform::LogLevel::Info, "LogTick: x"));
}

}  // namespace
}  // namespace tovanest
