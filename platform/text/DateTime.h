#pragma once

#include "platform/text/Culture.h"
#include "platform/text/TimeSpan.h"

#include <compare>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace platform {

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };

enum class DayOfWeek { Sunday = 0, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

// Flags for parsing (combine with |).
enum class DateTimeStyles : int {
    None = 0,
    AdjustToUniversal = 16,  // a zoned (or assumed) time comes back in UTC with Kind Utc
    AssumeLocal = 32,        // a text without zone is local time
    AssumeUniversal = 64,    // a text without zone is UTC
    RoundtripKind = 128,     // "Z" gives Kind Utc, an offset Kind Local
};
constexpr DateTimeStyles operator|(DateTimeStyles a, DateTimeStyles b) {
    return static_cast<DateTimeStyles>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool hasStyle(DateTimeStyles set, DateTimeStyles flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) != 0;
}

// A calendar moment: int64 ticks of 100 ns since 0001-01-01 00:00 (Gregorian) plus a kind.
// Comparison uses the ticks only. Local time is UTC plus a fixed offset (localOffsetMinutes()),
// with no daylight rule. "Now" comes from an installable source so clocks can be simulated.
class DateTime {
public:
    static constexpr int64_t MaxTicks = 3155378975999999999LL;  // 9999-12-31 23:59:59.9999999
    static const DateTime MinValue;
    static const DateTime MaxValue;
    static const DateTime UnixEpoch;  // 1970-01-01 00:00 Utc

    constexpr DateTime() = default;
    // Out-of-range ticks or fields throw std::out_of_range (a programming error).
    explicit DateTime(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
             int millisecond = 0, DateTimeKind kind = DateTimeKind::Unspecified);

    int64_t ticks() const { return m_ticks; }
    DateTimeKind kind() const { return m_kind; }
    static DateTime specifyKind(DateTime value, DateTimeKind kind) { return DateTime(value.m_ticks, kind); }

    int year() const;
    int month() const;
    int day() const;
    int hour() const { return static_cast<int>((m_ticks / TimeSpan::TicksPerHour) % 24); }
    int minute() const { return static_cast<int>((m_ticks / TimeSpan::TicksPerMinute) % 60); }
    int second() const { return static_cast<int>((m_ticks / TimeSpan::TicksPerSecond) % 60); }
    int millisecond() const { return static_cast<int>((m_ticks / TimeSpan::TicksPerMillisecond) % 1000); }
    DateTime date() const { return DateTime(m_ticks - m_ticks % TimeSpan::TicksPerDay, m_kind); }
    TimeSpan timeOfDay() const { return TimeSpan(m_ticks % TimeSpan::TicksPerDay); }
    DayOfWeek dayOfWeek() const { return static_cast<DayOfWeek>((m_ticks / TimeSpan::TicksPerDay + 1) % 7); }
    int dayOfYear() const;
    // Week 1 starts on 1 January; every later week starts on a Monday.
    int weekOfYear() const;

    static bool isLeapYear(int year);
    static int daysInMonth(int year, int month);

    // The add...(double) family rounds to the nearest millisecond, half away from zero. Results
    // outside MinValue..MaxValue throw std::out_of_range.
    DateTime add(TimeSpan value) const { return addTicks(value.ticks()); }
    DateTime addTicks(int64_t value) const;
    DateTime addMilliseconds(double value) const;
    DateTime addSeconds(double value) const;
    DateTime addMinutes(double value) const;
    DateTime addHours(double value) const;
    DateTime addDays(double value) const;
    DateTime addMonths(int months) const;  // clamps the day to the target month
    DateTime addYears(int years) const;

    // Unspecified counts as local for toUniversalTime and as UTC for toLocalTime. Results clamp to
    // MinValue / MaxValue.
    DateTime toUniversalTime() const;
    DateTime toLocalTime() const;

    static DateTime utcNow();
    static DateTime now();
    static DateTime today();
    static DateTime fromUnixTimeMilliseconds(int64_t milliseconds);  // Kind Utc
    int64_t toUnixTimeMilliseconds() const;                          // via toUniversalTime()

    // Where "now" comes from: UTC ticks. An empty function restores the system clock.
    static void setUtcNowSource(std::function<int64_t()> utcTicks);
    // The fixed local offset from UTC (device profile); default 0.
    static void setLocalOffsetMinutes(int minutes);
    static int localOffsetMinutes();

    // Standard formats: d D f F g G (default) m M o O r R s t T u U y Y; otherwise a custom
    // pattern (yyyy MM dd HH mm ss fff tt K zzz ...). A bad format throws FormatError.
    std::string toString(std::string_view format = {}) const;
    std::string toString(std::string_view format, const Culture& culture) const;

    // Reads ISO 8601 (with optional time, fraction and zone), RFC 1123 ("GMT" or "+0800"), and the
    // culture's general form. Zoned text gives Kind Local (converted to local time), or Kind Utc
    // with AdjustToUniversal. parse() throws FormatError; tryParse() returns false instead.
    static DateTime parse(std::string_view text, const Culture& culture = Culture::current(),
                          DateTimeStyles styles = DateTimeStyles::None);
    static bool tryParse(std::string_view text, DateTime& result, const Culture& culture = Culture::current(),
                         DateTimeStyles styles = DateTimeStyles::None);
    // The text must match the format (standard letter or custom pattern) exactly.
    static DateTime parseExact(std::string_view text, std::string_view format,
                               const Culture& culture = Culture::current(),
                               DateTimeStyles styles = DateTimeStyles::None);
    static bool tryParseExact(std::string_view text, std::string_view format, DateTime& result,
                              const Culture& culture = Culture::current(),
                              DateTimeStyles styles = DateTimeStyles::None);

    TimeSpan operator-(const DateTime& other) const { return TimeSpan(m_ticks - other.m_ticks); }
    DateTime operator-(TimeSpan value) const { return addTicks(-value.ticks()); }
    DateTime operator+(TimeSpan value) const { return addTicks(value.ticks()); }
    DateTime& operator+=(TimeSpan value) { return *this = *this + value; }
    DateTime& operator-=(TimeSpan value) { return *this = *this - value; }
    bool operator==(const DateTime& other) const { return m_ticks == other.m_ticks; }
    std::strong_ordering operator<=>(const DateTime& other) const { return m_ticks <=> other.m_ticks; }

private:
    void civil(int& year, int& month, int& day) const;

    int64_t m_ticks = 0;
    DateTimeKind m_kind = DateTimeKind::Unspecified;
};

}  // namespace platform
