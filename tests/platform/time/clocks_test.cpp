#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/text/DateTime.h"
#include "platform/text/SystemRandom.h"
#include "platform/text/TimeSpan.h"
#include "platform/time/Clock.h"
#include "platform/time/Clocks.h"
#include "platform/time/Time.h"

namespace platform {
namespace {

constexpr double kTick = 1e-7;  // seconds per DateTime tick

// Installs a simulated set of clocks for one test, as the runtime does.
class SimulatedClocks : public ::testing::Test {
protected:
    void SetUp() override {
        clocks.setUtc(DateTime(2024, 3, 7, 10, 0, 0, 0, DateTimeKind::Utc));
        Time::install(&clocks);
    }
    void TearDown() override {
        Time::install(nullptr);
        DateTime::setLocalOffsetMinutes(0);
    }
    Clocks clocks{true};
};

struct FrameCase {
    std::string name;
    int frames;
    float dt;
    float timeScale;
    double time, deltaTime, unscaledTime, unscaledDelta, wallSeconds;
};

TEST_F(SimulatedClocks, FramesAdvanceEveryClockByTheirRules) {
    const std::vector<FrameCase> cases = {
        // name, frames, dt, scale, time, delta, unscaled, unscaled delta, wall clock moved
        {"half speed", 10, 1.0f / 60, 0.5f, 10 / 120.0, 1 / 120.0, 10 / 60.0, 1 / 60.0, 10 / 60.0},
        {"frozen", 10, 1.0f / 60, 0.0f, 0.0, 0.0, 10 / 60.0, 1 / 60.0, 10 / 60.0},
        {"double speed", 3, 0.1f, 2.0f, 0.6, 0.2, 0.3, 0.1, 0.3},
        // A 1 s hitch counts as 1/3 s for game time; the wall clock still moved a second.
        {"clamped", 1, 1.0f, 1.0f, 1 / 3.0, 1 / 3.0, 1 / 3.0, 1 / 3.0, 1.0},
        {"negative frame time", 1, -0.5f, 1.0f, 0.0, 0.0, 0.0, 0.0, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Clocks k(true);
        k.setUtc(DateTime(2024, 3, 7, 10, 0, 0, 0, DateTimeKind::Utc));
        Time::install(&k);
        const int64_t utc0 = k.utcTicks();
        k.setTimeScale(c.timeScale);
        for (int i = 0; i < c.frames; ++i) k.beginFrame(c.dt);
        EXPECT_EQ(Time::frameCount(), c.frames);
        EXPECT_NEAR(Time::timeAsDouble(), c.time, 1e-6);
        EXPECT_NEAR(Time::deltaTime(), c.deltaTime, 1e-6);
        EXPECT_NEAR(Time::unscaledTimeAsDouble(), c.unscaledTime, 1e-6);
        EXPECT_NEAR(Time::unscaledDeltaTime(), c.unscaledDelta, 1e-6);
        // The real clock follows the frames in Simulated mode, frozen scaled clock or not.
        EXPECT_NEAR(Time::realTimeSinceStartAsDouble(), c.wallSeconds, 1e-6);
        EXPECT_NEAR((k.utcTicks() - utc0) * kTick, c.wallSeconds, 1e-6);
        Time::install(&clocks);
    }
}

TEST_F(SimulatedClocks, ValuesStayConstantUntilTheNextFrame) {
    clocks.beginFrame(1.0f / 60);
    const double t = Time::timeAsDouble();
    // Changing the scale or moving the test clocks mid-frame does not change this frame's values.
    Time::setTimeScale(3.0f);
    clocks.advanceReal(5.0);
    EXPECT_EQ(Time::timeAsDouble(), t);
    EXPECT_NEAR(Time::realTimeSinceStartAsDouble(), 1 / 60.0, 1e-9);
    clocks.beginFrame(1.0f / 60);
    EXPECT_NEAR(Time::timeAsDouble() - t, 3 / 60.0, 1e-6);
    EXPECT_NEAR(Time::realTimeSinceStartAsDouble(), 5 + 2 / 60.0, 1e-6);
    // A negative scale freezes rather than runs time backwards.
    Time::setTimeScale(-1.0f);
    EXPECT_EQ(Time::timeScale(), 0.0f);
}

TEST_F(SimulatedClocks, BackgroundTimeMovesTheClocksButRunsNoFrame) {
    clocks.beginFrame(1.0f / 60);
    const int64_t utc0 = clocks.utcTicks();
    const int32_t tick0 = Clock::tickCount();
    clocks.advanceWhileBackground(300.0);
    EXPECT_EQ(Time::frameCount(), 1);
    EXPECT_EQ(clocks.utcTicks() - utc0, TimeSpan::fromMinutes(5).ticks());
    EXPECT_EQ(Clock::tickCount() - tick0, 300000);
    // Game time did not move; the next frame's delta is a normal frame.
    EXPECT_NEAR(Time::timeAsDouble(), 1 / 60.0, 1e-9);
    clocks.beginFrame(1.0f / 60);
    EXPECT_NEAR(Time::unscaledDeltaTime(), 1 / 60.0, 1e-6);
}

TEST_F(SimulatedClocks, SceneTimeCountsFromTheLastLoad) {
    for (int i = 0; i < 30; ++i) clocks.beginFrame(1.0f / 60);
    clocks.resetSceneTime();
    EXPECT_EQ(Time::timeSinceSceneLoad(), 0.0f);
    clocks.beginFrame(1.0f / 60);
    EXPECT_NEAR(Time::timeSinceSceneLoadAsDouble(), 1 / 60.0, 1e-6);
    EXPECT_NEAR(Time::timeAsDouble(), 31 / 60.0, 1e-6);
}

TEST_F(SimulatedClocks, WallClockIsInjectableAndLocalTimeUsesTheFixedOffset) {
    EXPECT_EQ(Clock::utcNow().ticks(), DateTime(2024, 3, 7, 10, 0, 0).ticks());
    EXPECT_EQ(Clock::utcNow().kind(), DateTimeKind::Utc);
    clocks.advance(TimeSpan::fromHours(1));
    EXPECT_EQ(Clock::utcNow().hour(), 11);
    DateTime::setLocalOffsetMinutes(-150);
    EXPECT_EQ(Clock::now().kind(), DateTimeKind::Local);
    EXPECT_EQ(Clock::now().ticks(), DateTime(2024, 3, 7, 8, 30, 0).ticks());
    // The value library's utcNow reads the installed clocks too.
    EXPECT_EQ(DateTime::utcNow().ticks(), Clock::utcNow().ticks());
    // Setting a local time converts it with the offset.
    clocks.setUtc(DateTime(2024, 3, 7, 0, 0, 0, 0, DateTimeKind::Local));
    EXPECT_EQ(Clock::utcNow().ticks(), DateTime(2024, 3, 7, 2, 30, 0).ticks());
}

TEST_F(SimulatedClocks, TickCountWrapsAtInt32) {
    EXPECT_EQ(Clock::tickCount(), 0);
    clocks.advanceReal(1.5);
    EXPECT_EQ(Clock::tickCount(), 1500);
    // 2^31 ms later the counter has wrapped to the negative half.
    clocks.advanceReal(2147483.648);
    EXPECT_EQ(Clock::tickCount(), INT32_MIN + 1500);
    clocks.advanceReal(2147483.648);
    EXPECT_EQ(Clock::tickCount(), 1500);
}

TEST_F(SimulatedClocks, UnseededRandomGeneratorsTakeTheTickCount) {
    clocks.advanceReal(12.345);
    EXPECT_EQ(SystemRandom::defaultSeed(), 12345);
    SystemRandom unseeded;
    SystemRandom seeded(12345);
    EXPECT_EQ(unseeded.next(), seeded.next());
}

TEST(ClocksStandalone, WithoutRuntimeClocksTheFacadesReadTheSystem) {
    Time::install(nullptr);
    EXPECT_EQ(Time::frameCount(), 0);
    EXPECT_EQ(Time::deltaTime(), 0.0f);
    const int64_t diff = Clock::utcNow().ticks() - DateTime::fromUnixTimeMilliseconds(0).ticks();
    EXPECT_GT(diff, DateTime(2024, 1, 1).ticks() - DateTime(1970, 1, 1).ticks());
}

TEST(ClocksRealtime, RealtimeModeMeasuresFramesAndKeepsTestOffsets) {
    Clocks k(false);
    k.beginFrame(10.0f);  // the argument is ignored in Realtime mode
    EXPECT_LT(k.unscaledDeltaTime(), 1.0 / 3.0 + 1e-9);
    EXPECT_EQ(k.frameCount(), 1);
    const int64_t before = k.utcTicks();
    k.advance(TimeSpan::fromDays(1));
    EXPECT_GE(k.utcTicks() - before, TimeSpan::fromDays(1).ticks());
    EXPECT_LT(k.utcTicks() - before, TimeSpan::fromDays(1).ticks() + TimeSpan::fromMinutes(1).ticks());
}

}  // namespace
}  // namespace platform
