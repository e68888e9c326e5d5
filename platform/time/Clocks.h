#pragma once

#include <chrono>
#include <cstdint>

#include "platform/text/DateTime.h"
#include "platform/text/TimeSpan.h"

namespace platform {

// Every clock of one runtime: the frame clocks (scaled and unscaled game time, the real clock),
// the wall clock and the millisecond tick counter.
//
// Frame values are sampled once per frame in beginFrame and stay constant for the frame. In
// Simulated mode nothing reads the system: the wall and real clocks advance by each frame's
// (unclamped) frame time, and tests move them with setUtc / advance / advanceReal. In Realtime
// mode the real clock and the wall clock read the system (plus any offset a test added).
class Clocks {
public:
    // The largest unscaled frame delta; a longer frame (a hitch, a debugger stop) counts as this.
    static constexpr double kMaxDeltaTime = 1.0 / 3.0;

    explicit Clocks(bool simulated);

    bool simulated() const { return m_simulated; }

    // Starts a frame: frameCount += 1 and every frame value is sampled. In Realtime mode the
    // argument is ignored and the time since the previous frame is measured.
    void beginFrame(float unscaledDt);

    // The app was in the background: the wall and real clocks move, no frame runs.
    void advanceWhileBackground(double seconds);
    // Test controls (in Realtime mode they shift the system reading).
    void setUtc(int64_t utcTicks);
    // A Local value is taken as local time (UTC plus the profile's offset); others as UTC.
    void setUtc(const DateTime& utc) {
        int64_t t = utc.ticks();
        if (utc.kind() == DateTimeKind::Local) t -= DateTime::localOffsetMinutes() * TimeSpan::TicksPerMinute;
        setUtc(t);
    }
    void advance(int64_t ticks);        // the wall clock
    void advance(const TimeSpan& span) { advance(span.ticks()); }
    void advanceReal(double seconds);   // the real clock (realTimeSinceStart, tickCount)

    // A scene was loaded: timeSinceSceneLoad counts from the current scaled time.
    void resetSceneTime();

    float timeScale() const { return m_timeScale; }
    // Negative values are treated as 0; 0 freezes the scaled clock.
    void setTimeScale(float scale);

    int64_t frameCount() const { return m_frameCount; }
    double time() const { return m_time; }
    double deltaTime() const { return m_deltaTime; }
    double unscaledTime() const { return m_unscaledTime; }
    double unscaledDeltaTime() const { return m_unscaledDeltaTime; }
    double realTimeSinceStart() const { return m_realTimeSampled; }
    double timeSinceSceneLoad() const { return m_time - m_sceneLoadTime; }

    // The wall clock now, as DateTime ticks (100 ns since 0001-01-01) in UTC.
    int64_t utcTicks() const;
    // Milliseconds on a wrapping 32-bit counter (like a phone's uptime counter).
    int32_t tickCount() const;

private:
    double realNow() const;  // the real clock now (live, not sampled)

    bool m_simulated;
    int64_t m_frameCount = 0;
    float m_timeScale = 1.0f;
    double m_time = 0.0;
    double m_deltaTime = 0.0;
    double m_unscaledTime = 0.0;
    double m_unscaledDeltaTime = 0.0;
    double m_sceneLoadTime = 0.0;

    // Real clock: simulated seconds, or (Realtime) system seconds since construction + offset.
    double m_realSimulated = 0.0;
    double m_realOffset = 0.0;
    double m_realTimeSampled = 0.0;
    double m_lastFrameReal = 0.0;
    std::chrono::steady_clock::time_point m_realStart;

    // Wall clock: simulated UTC ticks, or (Realtime) an offset to the system clock.
    int64_t m_utcSimulated = 0;
    int64_t m_utcOffset = 0;

    // tickCount starts at this many milliseconds (a plausible uptime) and follows the real clock.
    int64_t m_tickBase = 0;
};

}  // namespace platform
