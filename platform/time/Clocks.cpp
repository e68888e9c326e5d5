/*
 * Drives the times of one runtime from beginFrame, which finds the raw frame length, samples the
 * real clock and then derives the capped and scaled values. The wall clock and tickCount can be
 * read live between frames, while the frame values stay as sampled. Each mode has its own state:
 * simulated totals, or offsets added to system readings.
 */
#include "platform/time/Clocks.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// DateTime ticks of 1970-01-01 00:00 UTC.
constexpr int64_t kUnixEpochTicks = 621355968000000000LL;
constexpr int64_t kTicksPerSecond = 10000000LL;

int64_t systemUtcTicks() {
    using namespace std::chrono;
    auto since = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    return kUnixEpochTicks + since * 10;
}

int64_t secondsToTicks(double seconds) { return static_cast<int64_t>(std::llround(seconds * kTicksPerSecond)); }

}  // namespace

// A simulated wall clock also starts at the system's date, read once here; call setUtc for a
// repeatable start.
Clocks::Clocks(bool simulated)
    : m_simulated(simulated), m_realStart(std::chrono::steady_clock::now()), m_utcSimulated(systemUtcTicks()) {
    if (!m_simulated) {
        using namespace std::chrono;
        m_tickBase = duration_cast<milliseconds>(m_realStart.time_since_epoch()).count();
    }
}

double Clocks::realNow() const {
    if (m_simulated) return m_realSimulated;
    std::chrono::duration<double> since = std::chrono::steady_clock::now() - m_realStart;
    return since.count() + m_realOffset;
}

void Clocks::beginFrame(float unscaledDt) {
    double raw;
    if (m_simulated) {
        // With 0.0 as the first argument, std::max turns NaN into 0 as well as negative values;
        // infinity is caught just after.
        raw = std::max(0.0, static_cast<double>(unscaledDt));
        if (!std::isfinite(raw)) raw = 0.0;
        m_realSimulated += raw;
        m_utcSimulated += secondsToTicks(raw);
        m_realTimeSampled = m_realSimulated;
    } else {
        double now = realNow();
        raw = std::max(0.0, now - m_lastFrameReal);
        m_lastFrameReal = now;
        m_realTimeSampled = now;
    }
    ++m_frameCount;
    // Stored as float like the frame values games read, so the double twins agree with them.
    m_unscaledDeltaTime = static_cast<float>(std::min(raw, kMaxDeltaTime));
    // The cap comes before the scale and spares the real clock: a 2 s frame at scale 0.5 adds 2 s
    // there, 1/3 s to unscaled time and 1/6 s to scaled time.
    m_deltaTime = static_cast<float>(m_unscaledDeltaTime * m_timeScale);
    m_unscaledTime += m_unscaledDeltaTime;
    m_time += m_deltaTime;
}

void Clocks::advanceWhileBackground(double seconds) {
    // Written this way round so that NaN is refused too.
    if (!(seconds > 0.0)) return;
    advanceReal(seconds);
    advance(secondsToTicks(seconds));
}

void Clocks::setUtc(int64_t utcTicks) {
    if (m_simulated) m_utcSimulated = utcTicks;
    else m_utcOffset = utcTicks - systemUtcTicks();
}

void Clocks::advance(int64_t ticks) {
    if (m_simulated) m_utcSimulated += ticks;
    else m_utcOffset += ticks;
}

void Clocks::advanceReal(double seconds) {
    if (!std::isfinite(seconds)) return;
    if (m_simulated) m_realSimulated += seconds;
    else m_realOffset += seconds;
}

void Clocks::resetSceneTime() { m_sceneLoadTime = m_time; }

void Clocks::setTimeScale(float scale) {
    m_timeScale = (std::isfinite(scale) && scale > 0.0f) ? scale : 0.0f;
}

int64_t Clocks::utcTicks() const { return m_simulated ? m_utcSimulated : systemUtcTicks() + m_utcOffset; }

int32_t Clocks::tickCount() const {
    int64_t ms = m_tickBase + static_cast<int64_t>(std::floor(realNow() * 1000.0));
    // Keeps the low 32 bits, so 2147483648 ms reads as -2147483648.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(ms)));
}

}  // namespace platform
