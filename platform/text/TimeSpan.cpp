/*
 * Represents a signed duration as one 64-bit tick count and builds, combines and prints such
 * durations. The from functions go through interval, which rounds to whole milliseconds, while the
 * constructors that take separate parts sum them in ticks through checkedTicks. A result outside
 * the 64-bit range throws instead of wrapping. toString splits the magnitude into days, hours,
 * minutes, seconds and a fraction once, then either writes a standard layout or walks a custom
 * pattern.
 */
#include "platform/text/TimeSpan.h"

#include "platform/text/FormatError.h"
#include "platform/text/FormatPatterns.h"
#include "platform/text/OverflowError.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace platform {

const TimeSpan TimeSpan::Zero{0};
const TimeSpan TimeSpan::MinValue{std::numeric_limits<int64_t>::min()};
const TimeSpan TimeSpan::MaxValue{std::numeric_limits<int64_t>::max()};

namespace {

// The division drops the remainder, so a millisecond count within these two limits can be
// multiplied by TicksPerMillisecond without overflow.
constexpr int64_t kMaxMilliseconds = std::numeric_limits<int64_t>::max() / TimeSpan::TicksPerMillisecond;
constexpr int64_t kMinMilliseconds = std::numeric_limits<int64_t>::min() / TimeSpan::TicksPerMillisecond;

TimeSpan interval(double value, double millisecondsPerUnit) {
    if (std::isnan(value)) {
        throw std::invalid_argument("TimeSpan does not accept floating point Not-a-Number values.");
    }
    // Adds half a millisecond away from zero and lets the cast below truncate: 1.5 becomes 2.0 and
    // then 2, -1.5 becomes -2, and 0.4 becomes 0.9 and then 0.
    const double millis = value * millisecondsPerUnit + (value >= 0 ? 0.5 : -0.5);
    // The test has to precede the cast and the multiplication; it also catches infinities.
    if (millis > static_cast<double>(kMaxMilliseconds) || millis < static_cast<double>(kMinMilliseconds)) {
        throw OverflowError("TimeSpan overflowed because the duration is too long.");
    }
    return TimeSpan(static_cast<int64_t>(millis) * TimeSpan::TicksPerMillisecond);
}

// Takes long double because one part times its tick factor may not fit int64. Only the total has
// to fit, so a large part may be offset by a negative one. The failure is std::out_of_range, which
// a handler for OverflowError does not catch.
int64_t checkedTicks(long double ticks) {
    if (ticks > static_cast<long double>(std::numeric_limits<int64_t>::max()) ||
        ticks < static_cast<long double>(std::numeric_limits<int64_t>::min())) {
        throw std::out_of_range("TimeSpan overflowed because the duration is too long.");
    }
    return static_cast<int64_t>(ticks);
}

// Pads but never cuts: at width 2, 7 gives 07 and 123 stays 123. The value must not be negative,
// or the zeros would land before the minus sign.
std::string padded(int64_t value, int width) {
    std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) < width) {
        digits.insert(0, static_cast<size_t>(width) - digits.size(), '0');
    }
    return digits;
}

std::string badFormat() { return "Input string was not in a correct format."; }

}  // namespace

// Parts may be negative or exceed their usual range: 0, 90, 0 makes one hour and thirty minutes.
TimeSpan::TimeSpan(int hours, int minutes, int seconds)
    : m_ticks(checkedTicks(static_cast<long double>(hours) * TicksPerHour +
                           static_cast<long double>(minutes) * TicksPerMinute +
                           static_cast<long double>(seconds) * TicksPerSecond)) {}

TimeSpan::TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds)
    : m_ticks(checkedTicks(static_cast<long double>(days) * TicksPerDay +
                           static_cast<long double>(hours) * TicksPerHour +
                           static_cast<long double>(minutes) * TicksPerMinute +
                           static_cast<long double>(seconds) * TicksPerSecond +
                           static_cast<long double>(milliseconds) * TicksPerMillisecond)) {}

TimeSpan TimeSpan::fromDays(double value) { return interval(value, 86400000.0); }
TimeSpan TimeSpan::fromHours(double value) { return interval(value, 3600000.0); }
TimeSpan TimeSpan::fromMinutes(double value) { return interval(value, 60000.0); }
TimeSpan TimeSpan::fromSeconds(double value) { return interval(value, 1000.0); }
TimeSpan TimeSpan::fromMilliseconds(double value) { return interval(value, 1.0); }

double TimeSpan::totalMilliseconds() const {
    const double millis = static_cast<double>(m_ticks) / TicksPerMillisecond;
    // Near MinValue and MaxValue the quotient can have a fraction that lies beyond the
    // whole-millisecond limits, so it is clamped to them.
    if (millis > static_cast<double>(kMaxMilliseconds)) return static_cast<double>(kMaxMilliseconds);
    if (millis < static_cast<double>(kMinMilliseconds)) return static_cast<double>(kMinMilliseconds);
    return millis;
}

TimeSpan TimeSpan::duration() const {
    // The minimum int64 has a magnitude one above the maximum, so this test must come before the
    // negation below.
    if (m_ticks == std::numeric_limits<int64_t>::min()) {
        throw OverflowError("The duration cannot be returned for TimeSpan.MinValue because the absolute value of TimeSpan.MinValue exceeds the value of TimeSpan.MaxValue.");
    }
    return TimeSpan(m_ticks < 0 ? -m_ticks : m_ticks);
}

TimeSpan TimeSpan::negate() const {
    if (m_ticks == std::numeric_limits<int64_t>::min()) {
        throw OverflowError("Negating the minimum value of a twos complement number is invalid.");
    }
    return TimeSpan(-m_ticks);
}

TimeSpan TimeSpan::operator+(TimeSpan other) const {
    int64_t result = 0;
    // The builtin returns true when the exact sum does not fit, so a wrapped result is never used.
    if (__builtin_add_overflow(m_ticks, other.m_ticks, &result)) {
        throw OverflowError("TimeSpan overflowed because the duration is too long.");
    }
    return TimeSpan(result);
}

TimeSpan TimeSpan::operator-(TimeSpan other) const {
    int64_t result = 0;
    if (__builtin_sub_overflow(m_ticks, other.m_ticks, &result)) {
        throw OverflowError("TimeSpan overflowed because the duration is too long.");
    }
    return TimeSpan(result);
}

std::string TimeSpan::toString(std::string_view format) const {
    // Work on the magnitude as unsigned so MinValue prints too.
    const bool negative = m_ticks < 0;
    const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(m_ticks) : static_cast<uint64_t>(m_ticks);
    // Minus 90061 seconds splits into 1 day, 1 hour, 1 minute and 1 second: "c" prints
    // -1.01:01:01, "g" prints -1:1:01:01 and "G" prints -1:01:01:01.0000000.
    const int64_t days = static_cast<int64_t>(magnitude / TicksPerDay);
    const uint64_t rest = magnitude % TicksPerDay;
    const int hours = static_cast<int>(rest / TicksPerHour);
    const int minutes = static_cast<int>((rest / TicksPerMinute) % 60);
    const int seconds = static_cast<int>((rest / TicksPerSecond) % 60);
    const int fraction = static_cast<int>(rest % TicksPerSecond);

    if (format.empty() || format == "c" || format == "t" || format == "T") {
        std::string out = negative ? "-" : "";
        if (days != 0) out += std::to_string(days) + ".";
        out += padded(hours, 2) + ":" + padded(minutes, 2) + ":" + padded(seconds, 2);
        // The fraction is written with all seven digits or not at all: 5000000 ticks print as
        // .5000000 here and as .5 under "g".
        if (fraction != 0) out += "." + padded(fraction, 7);
        return out;
    }
    if (format == "g") {
        std::string out = negative ? "-" : "";
        if (days != 0) out += std::to_string(days) + ":";
        out += std::to_string(hours) + ":" + padded(minutes, 2) + ":" + padded(seconds, 2);
        if (fraction != 0) {
            std::string f = padded(fraction, 7);
            while (!f.empty() && f.back() == '0') f.pop_back();
            out += "." + f;
        }
        return out;
    }
    if (format == "G") {
        std::string out = negative ? "-" : "";
        out += std::to_string(days) + ":" + padded(hours, 2) + ":" + padded(minutes, 2) + ":" +
               padded(seconds, 2) + "." + padded(fraction, 7);
        return out;
    }
    // Any other single character counts as an unknown standard format, so "h" alone throws
    // although "hh" is a valid pattern.
    if (format.size() == 1) throw FormatError(badFormat());

    // Custom pattern. The sign is never written; a pattern wanting it carries a literal.
    std::string out;
    size_t i = 0;
    while (i < format.size()) {
        const char c = format[i];
        switch (c) {
            case 'd': {
                const int n = FormatPatterns::repeatCount(format, i);
                if (n > 8) throw FormatError(badFormat());
                // n is a minimum width, so 123 days under "dd" print as 123.
                out += padded(days, n);
                i += static_cast<size_t>(n);
                break;
            }
            case 'h':
            case 'm':
            case 's': {
                const int n = FormatPatterns::repeatCount(format, i);
                if (n > 2) throw FormatError(badFormat());
                // Hours are what remains after whole days, so 25 hours print as 01 under "hh"; the
                // day shows only if the pattern has a d.
                const int value = c == 'h' ? hours : c == 'm' ? minutes : seconds;
                out += padded(value, n);
                i += static_cast<size_t>(n);
                break;
            }
            case 'f':
            case 'F': {
                const int n = FormatPatterns::repeatCount(format, i);
                if (n > 7) throw FormatError(badFormat());
                // Digits are cut, not rounded: a fraction of 1299999 ticks gives 12 under "ff".
                // The padding first keeps leading zeros, so 50000 ticks give 00.
                std::string f = padded(fraction, 7).substr(0, static_cast<size_t>(n));
                // F also drops trailing zeros and may write nothing at all, while a literal point
                // before it stays.
                if (c == 'F') {
                    while (!f.empty() && f.back() == '0') f.pop_back();
                }
                out += f;
                i += static_cast<size_t>(n);
                break;
            }
            // i is not moved in this branch, so readLiteral has to advance it as well as append to
            // out, or the loop would not end.
            default:
                // Only quoted text, "\x" and "%h" may stand between the specifiers.
                if (FormatPatterns::readLiteral(format, i, out) != FormatPatterns::Literal::Read)
                    throw FormatError(badFormat());
                break;
        }
    }
    return out;
}

}  // namespace platform
