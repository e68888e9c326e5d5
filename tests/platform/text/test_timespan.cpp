/*
 * Checks how a time span splits into components, rounds on creation, turns into text and behaves
 * in arithmetic. A span is a signed 64-bit count of ticks, 10000 to the millisecond, and the tests
 * compare ticks directly where exactness matters. Results outside that range must raise
 * OverflowError, and bad format strings FormatError.
 */
#include "platform/text/FormatError.h"
#include "platform/text/OverflowError.h"
#include "platform/text/TimeSpan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

using namespace platform;

namespace {

// The components of a negative span all carry the sign: -90 seconds is -1 minute and -30 seconds,
// not -2 minutes and 30 seconds. The text shows the sign once, in front. Days and the seven-digit
// fraction appear only when they are not zero.
TEST(TimeSpanTest, ComponentsTruncateTowardZeroAndKeepTheSign) {
    struct Case {
        const char* name;
        TimeSpan span;
        int days, hours, minutes, seconds, milliseconds;
        double totalSeconds;
        const char* text;
    };
    const std::vector<Case> cases = {
        {"-90 s", TimeSpan::fromSeconds(-90), 0, 0, -1, -30, 0, -90.0, "-00:01:30"},
        {"1.5 h", TimeSpan::fromHours(1.5), 0, 1, 30, 0, 0, 5400.0, "01:30:00"},
        {"-1.5 h", TimeSpan::fromHours(-1.5), 0, -1, -30, 0, 0, -5400.0, "-01:30:00"},
        {"1.25 days", TimeSpan::fromDays(1.25), 1, 6, 0, 0, 0, 108000.0, "1.06:00:00"},
        {"fields", TimeSpan(1, 2, 3, 4, 5), 1, 2, 3, 4, 5, 93784.005, "1.02:03:04.0050000"},
        {"h:m:s", TimeSpan(25, 0, 1), 1, 1, 0, 1, 0, 90001.0, "1.01:00:01"},
        {"one tick", TimeSpan(1), 0, 0, 0, 0, 0, 1e-7, "00:00:00.0000001"},
        {"zero", TimeSpan::Zero, 0, 0, 0, 0, 0, 0.0, "00:00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.span.days(), c.days);
        EXPECT_EQ(c.span.hours(), c.hours);
        EXPECT_EQ(c.span.minutes(), c.minutes);
        EXPECT_EQ(c.span.seconds(), c.seconds);
        EXPECT_EQ(c.span.milliseconds(), c.milliseconds);
        EXPECT_DOUBLE_EQ(c.span.totalSeconds(), c.totalSeconds);
        EXPECT_EQ(c.span.toString(), c.text);
        // The default text and the c format must stay identical.
        EXPECT_EQ(c.span.toString("c"), c.text);
    }
    EXPECT_DOUBLE_EQ(TimeSpan::fromMinutes(90).totalHours(), 1.5);
    EXPECT_DOUBLE_EQ(TimeSpan::fromHours(36).totalDays(), 1.5);
    EXPECT_DOUBLE_EQ(TimeSpan::fromSeconds(1.5).totalMilliseconds(), 1500.0);
    EXPECT_DOUBLE_EQ(TimeSpan::fromSeconds(-150).totalMinutes(), -2.5);
}

// Rounding to whole milliseconds comes before the conversion to ticks: 1.5 ms becomes 2 ms and so
// 20000 ticks, while 1.4999 ms becomes 1 ms and 10000 ticks.
TEST(TimeSpanTest, FromRoundsToMillisecondsHalfAwayFromZero) {
    struct Case {
        double milliseconds;
        int64_t ticks;
    };
    for (const Case& c : std::vector<Case>{{1.5, 20000}, {-1.5, -20000}, {1.4999, 10000}, {0.5, 10000},
                                           {-0.5, -10000}, {0.4, 0}, {2.5, 30000}}) {
        EXPECT_EQ(TimeSpan::fromMilliseconds(c.milliseconds).ticks(), c.ticks) << c.milliseconds;
    }
    EXPECT_EQ(TimeSpan::fromSeconds(0.0015).ticks(), 20000);
    EXPECT_THROW(TimeSpan::fromSeconds(1e300), OverflowError);
    // NaN is reported as a bad argument, not as an overflow.
    EXPECT_THROW(TimeSpan::fromDays(std::nan("")), std::invalid_argument);
}

TEST(TimeSpanTest, OtherFormatsAndArithmetic) {
    const TimeSpan span(1, 2, 3, 4, 5);
    struct Case {
        TimeSpan value;
        const char* format;
        const char* expected;
    };
    // A single letter is read as a standard format, so a lone custom field needs a percent sign,
    // as in %h. FFF drops trailing zeros, but the escaped dot before it is a literal and stays,
    // giving 04. with nothing after it.
    const std::vector<Case> cases = {
        {span, "g", "1:2:03:04.005"},
        {span, "G", "1:02:03:04.0050000"},
        {-span, "c", "-1.02:03:04.0050000"},
        {TimeSpan(0, 5, 7), "g", "0:05:07"},
        {span, "hh\\:mm\\:ss", "02:03:04"},
        {span, "d'd 'h'h'", "1d 2h"},
        {span, "mm':'ss'.'fff", "03:04.005"},
        {TimeSpan(0, 0, 4), "ss\\.FFF", "04."},
        {span, "%h", "2"},
        {span, "h'\\'h'", "2'h"},  // a backslash escapes inside quotes, as in date patterns
        {TimeSpan::MinValue, "c", "-10675199.02:48:05.4775808"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.value.toString(c.format), c.expected) << c.format;
    // Rejected in turn are an unknown single letter, too many repeats of a field, a percent sign
    // with nothing after it, a doubled percent sign and an unclosed quote.
    EXPECT_THROW(span.toString("x"), FormatError);
    EXPECT_THROW(span.toString("hhh"), FormatError);
    EXPECT_THROW(span.toString("hh%"), FormatError);
    EXPECT_THROW(span.toString("hh%%"), FormatError);
    EXPECT_THROW(span.toString("hh'mm"), FormatError);

    EXPECT_EQ((TimeSpan(0, 1, 0) + TimeSpan(0, 0, 30)).ticks(), TimeSpan(0, 1, 30).ticks());
    EXPECT_EQ((TimeSpan(0, 1, 0) - TimeSpan(0, 2, 0)).duration(), TimeSpan(0, 1, 0));
    EXPECT_LT(TimeSpan(-1), TimeSpan::Zero);
    EXPECT_THROW(TimeSpan::MaxValue + TimeSpan(1), OverflowError);
    // The minimum lies one tick further from zero than the maximum, so its absolute value cannot
    // be represented.
    EXPECT_THROW(TimeSpan::MinValue.duration(), OverflowError);
}

}  // namespace
