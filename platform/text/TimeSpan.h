#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// A signed duration in ticks of 100 ns. Components (days(), hours(), ...) truncate toward zero and
// keep the sign; total...() are doubles; from...() round to the nearest millisecond, half away
// from zero, and throw OverflowError when the result does not fit.
class TimeSpan {
public:
    static constexpr int64_t TicksPerMillisecond = 10000;
    static constexpr int64_t TicksPerSecond = TicksPerMillisecond * 1000;
    static constexpr int64_t TicksPerMinute = TicksPerSecond * 60;
    static constexpr int64_t TicksPerHour = TicksPerMinute * 60;
    static constexpr int64_t TicksPerDay = TicksPerHour * 24;

    static const TimeSpan Zero;
    static const TimeSpan MinValue;
    static const TimeSpan MaxValue;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(int64_t ticks) : m_ticks(ticks) {}
    TimeSpan(int hours, int minutes, int seconds);
    TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds = 0);

    static TimeSpan fromDays(double value);
    static TimeSpan fromHours(double value);
    static TimeSpan fromMinutes(double value);
    static TimeSpan fromSeconds(double value);
    static TimeSpan fromMilliseconds(double value);
    static constexpr TimeSpan fromTicks(int64_t ticks) { return TimeSpan(ticks); }

    constexpr int64_t ticks() const { return m_ticks; }
    constexpr int days() const { return static_cast<int>(m_ticks / TicksPerDay); }
    constexpr int hours() const { return static_cast<int>((m_ticks / TicksPerHour) % 24); }
    constexpr int minutes() const { return static_cast<int>((m_ticks / TicksPerMinute) % 60); }
    constexpr int seconds() const { return static_cast<int>((m_ticks / TicksPerSecond) % 60); }
    constexpr int milliseconds() const { return static_cast<int>((m_ticks / TicksPerMillisecond) % 1000); }

    double totalDays() const { return static_cast<double>(m_ticks) / TicksPerDay; }
    double totalHours() const { return static_cast<double>(m_ticks) / TicksPerHour; }
    double totalMinutes() const { return static_cast<double>(m_ticks) / TicksPerMinute; }
    double totalSeconds() const { return static_cast<double>(m_ticks) / TicksPerSecond; }
    double totalMilliseconds() const;

    // Absolute value and negation; both throw OverflowError for MinValue.
    TimeSpan duration() const;
    TimeSpan negate() const;

    // "c" (default): [-][d.]hh:mm:ss[.fffffff]; "g": [-][d:]h:mm:ss[.FFFFFFF]; "G":
    // [-]d:hh:mm:ss.fffffff; or a custom pattern of d..dddddddd, h, hh, m, mm, s, ss, f..., F...,
    // quoted or \-escaped literals. A bad pattern throws FormatError.
    std::string toString(std::string_view format = {}) const;

    TimeSpan operator-() const { return negate(); }
    TimeSpan operator+(TimeSpan other) const;
    TimeSpan operator-(TimeSpan other) const;
    TimeSpan& operator+=(TimeSpan other) { return *this = *this + other; }
    TimeSpan& operator-=(TimeSpan other) { return *this = *this - other; }
    constexpr auto operator<=>(const TimeSpan&) const = default;

private:
    int64_t m_ticks = 0;
};

}  // namespace platform
