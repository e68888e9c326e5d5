/*
 * Checks DateTime's calendar fields, arithmetic, kind conversions, clock, formatting and parsing,
 * mostly by walking tables of inputs and expected results. The fixture first pins three
 * process-wide settings that many rows depend on: the local offset, the source of the current time
 * and the current culture. Equality between DateTime values ignores the kind, so the tests compare
 * ticks and check the kind separately where it matters. Table rows can therefore give expected
 * values without a kind.
 */
#include "platform/text/DateTime.h"
#include "platform/text/FormatError.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace platform;

namespace {

// Local time is UTC+8 and "now" is a fixed moment in every case here.
class DateTimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // 480 minutes is eight hours ahead of UTC. The local results below, such as 10:00 UTC
        // becoming 18:00, all come from this number.
        DateTime::setLocalOffsetMinutes(480);
        // The source returns UTC ticks. 20:30 is late enough that local time is already 04:30 on 8
        // March, so code that mixes up the UTC date and the local date gives a visibly different
        // day.
        DateTime::setUtcNowSource([] { return DateTime(2024, 3, 7, 20, 30, 0, 0).ticks(); });
        Culture::setCurrent(Culture::invariant());
    }
    // These settings are static and outlive the fixture object, so later tests in the same process
    // would inherit them. An empty function hands the time back to the system clock.
    void TearDown() override {
        DateTime::setLocalOffsetMinutes(0);
        DateTime::setUtcNowSource({});
        Culture::setCurrent(Culture::invariant());
    }
};

TEST_F(DateTimeTest, CalendarFields) {
    struct Case {
        int y, m, d;
        DayOfWeek dow;
        int dayOfYear;
        int week;
    };
    // Weeks start on Monday and week 1 starts on 1 January, however short it is. Day 67 of 2024, a
    // year that begins on a Monday, has 66 days before it, or nine full weeks and three days,
    // hence week 10. The same rule puts the last day of a year in week 53, where ISO numbering
    // could give week 1.
    const std::vector<Case> cases = {
        {2024, 3, 7, DayOfWeek::Thursday, 67, 10},
        {2024, 1, 1, DayOfWeek::Monday, 1, 1},    // 1 January on a Monday: the only week-1 day is a Monday
        {2024, 1, 7, DayOfWeek::Sunday, 7, 1},
        {2024, 1, 8, DayOfWeek::Monday, 8, 2},
        {2023, 1, 1, DayOfWeek::Sunday, 1, 1},    // week 1 is a single day
        {2023, 1, 2, DayOfWeek::Monday, 2, 2},
        {2022, 1, 1, DayOfWeek::Saturday, 1, 1},
        {2022, 1, 3, DayOfWeek::Monday, 3, 2},
        {2024, 12, 31, DayOfWeek::Tuesday, 366, 53},
        {2023, 12, 31, DayOfWeek::Sunday, 365, 53},
        {1, 1, 1, DayOfWeek::Monday, 1, 1},
        {9999, 12, 31, DayOfWeek::Friday, 365, 53},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.y) + "-" + std::to_string(c.m) + "-" + std::to_string(c.d));
        // A different number in each time field, so that two swapped fields cannot pass.
        const DateTime dt(c.y, c.m, c.d, 13, 14, 15, 16);
        EXPECT_EQ(dt.year(), c.y);
        EXPECT_EQ(dt.month(), c.m);
        EXPECT_EQ(dt.day(), c.d);
        EXPECT_EQ(dt.hour(), 13);
        EXPECT_EQ(dt.minute(), 14);
        EXPECT_EQ(dt.second(), 15);
        EXPECT_EQ(dt.millisecond(), 16);
        EXPECT_EQ(dt.dayOfWeek(), c.dow);
        EXPECT_EQ(dt.dayOfYear(), c.dayOfYear);
        EXPECT_EQ(dt.weekOfYear(), c.week);
        EXPECT_EQ(dt.date(), DateTime(c.y, c.m, c.d));
    }
    // Pins the numeric value of the enum for code that converts it to an integer.
    EXPECT_EQ(static_cast<int>(DateTime(2024, 3, 7).dayOfWeek()), 4);
    EXPECT_EQ(DateTime::MinValue.ticks(), 0);
    // A millisecond is 10000 ticks, so 9999 more ticks after .999 reach the last tick of the year
    // 9999.
    EXPECT_EQ(DateTime::MaxValue, DateTime(9999, 12, 31, 23, 59, 59, 999).addTicks(9999));
}

TEST_F(DateTimeTest, DaysInMonthAndLeapYears) {
    struct Case {
        int y, m, days;
    };
    // 1900 divides by 100 but not by 400 and is a common year; 2000 divides by 400 and is a leap
    // year.
    for (const Case& c : std::vector<Case>{{2024, 2, 29}, {2023, 2, 28}, {1900, 2, 28}, {2000, 2, 29},
                                           {2024, 4, 30}, {2024, 12, 31}}) {
        EXPECT_EQ(DateTime::daysInMonth(c.y, c.m), c.days) << c.y << "-" << c.m;
    }
    EXPECT_THROW(DateTime(2023, 2, 29), std::out_of_range);
    EXPECT_THROW(DateTime(2024, 13, 1), std::out_of_range);
    // The int64_t argument selects the constructor that takes ticks, whose lowest valid value is
    // 0.
    EXPECT_THROW(DateTime(int64_t{-1}), std::out_of_range);
}

TEST_F(DateTimeTest, ArithmeticRoundsToMillisecondsAndClampsMonths) {
    // The 31st at noon: the day forces clamping in shorter months, and the hour shows that month
    // arithmetic keeps the time of day.
    const DateTime base(2024, 1, 31, 12, 0, 0, 0, DateTimeKind::Utc);
    struct Case {
        const char* name;
        DateTime actual;
        DateTime expected;
    };
    // Month steps keep the day if the target month has it and otherwise take its last day: 31
    // January 2024 plus 13 months is 28 February 2025. Fractional amounts round to whole
    // milliseconds, halves away from zero: 0.0005 seconds is half a millisecond and becomes one,
    // or 10000 ticks, while 0.4 milliseconds adds nothing. addTicks is exact and is used to state
    // the expected values.
    const std::vector<Case> cases = {
        {"addMonths clamps to leap February", base.addMonths(1), DateTime(2024, 2, 29, 12, 0, 0)},
        {"addMonths clamps in a common year", DateTime(2023, 1, 31).addMonths(1), DateTime(2023, 2, 28)},
        {"addMonths back", DateTime(2024, 3, 31).addMonths(-1), DateTime(2024, 2, 29)},
        {"addMonths over a year", base.addMonths(13), DateTime(2025, 2, 28, 12, 0, 0)},
        {"addMonths negative over a year", base.addMonths(-13), DateTime(2022, 12, 31, 12, 0, 0)},
        {"addYears from 29 February", DateTime(2024, 2, 29).addYears(1), DateTime(2025, 2, 28)},
        {"half a millisecond rounds away from zero", base.addSeconds(0.0005), base.addTicks(10000)},
        {"negative half rounds away from zero", base.addSeconds(-0.0005), base.addTicks(-10000)},
        {"below half rounds to nothing", base.addMilliseconds(0.4), base},
        {"addDays fraction", base.addDays(0.5), DateTime(2024, 2, 1, 0, 0, 0)},
        {"addHours", base.addHours(-12.25), DateTime(2024, 1, 30, 23, 45, 0)},
        {"addMinutes", base.addMinutes(90), DateTime(2024, 1, 31, 13, 30, 0)},
        {"plus TimeSpan", base + TimeSpan::fromSeconds(-90), DateTime(2024, 1, 31, 11, 58, 30)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.actual.ticks(), c.expected.ticks()) << c.name;
    }
    // The table compares ticks and would miss a lost kind, so this is checked on its own.
    EXPECT_EQ(base.addMonths(1).kind(), DateTimeKind::Utc);
    EXPECT_EQ((DateTime(2024, 3, 8) - DateTime(2024, 3, 7)).totalHours(), 24.0);
    EXPECT_LT(DateTime(2024, 3, 7), DateTime(2024, 3, 8));
    // Comparison ignores the kind.
    EXPECT_EQ(DateTime(2024, 3, 7, 0, 0, 0, 0, DateTimeKind::Utc), DateTime(2024, 3, 7, 0, 0, 0, 0, DateTimeKind::Local));
    // Arithmetic past either end throws, unlike the kind conversions, which clamp.
    EXPECT_THROW(DateTime::MaxValue.addDays(1), std::out_of_range);
    EXPECT_THROW(DateTime::MinValue.addTicks(-1), std::out_of_range);
}

TEST_F(DateTimeTest, UniversalAndLocalConversions) {
    struct Case {
        DateTimeKind kind;
        int universalHour;
        DateTimeKind universalKind;
        int localHour;
        DateTimeKind localKind;
    };
    // 10:00 of each kind. Unspecified counts as local going to UTC and as UTC going to local.
    const std::vector<Case> cases = {
        {DateTimeKind::Utc, 10, DateTimeKind::Utc, 18, DateTimeKind::Local},
        {DateTimeKind::Local, 2, DateTimeKind::Utc, 10, DateTimeKind::Local},
        {DateTimeKind::Unspecified, 2, DateTimeKind::Utc, 18, DateTimeKind::Local},
    };
    // With the local offset at eight hours, 10:00 local is 02:00 UTC and 10:00 UTC is 18:00 local.
    // A value already of the target kind keeps its hour. The Unspecified row moves in both
    // directions, because the method called decides how it is read.
    for (const Case& c : cases) {
        const DateTime dt(2024, 3, 7, 10, 0, 0, 0, c.kind);
        EXPECT_EQ(dt.toUniversalTime().hour(), c.universalHour) << static_cast<int>(c.kind);
        EXPECT_EQ(dt.toUniversalTime().kind(), c.universalKind);
        EXPECT_EQ(dt.toLocalTime().hour(), c.localHour) << static_cast<int>(c.kind);
        EXPECT_EQ(dt.toLocalTime().kind(), c.localKind);
    }
    // Conversions at the ends of the range clamp instead of failing.
    EXPECT_EQ(DateTime::MinValue.toUniversalTime().ticks(), 0);
    // specifyKind changes the label and leaves the ticks alone. It is needed here because a value
    // that already counted as local would not be shifted and so would never reach the limit.
    EXPECT_EQ(DateTime::specifyKind(DateTime::MaxValue, DateTimeKind::Utc).toLocalTime().ticks(), DateTime::MaxTicks);
}

TEST_F(DateTimeTest, NowComesFromTheInstalledSource) {
    EXPECT_EQ(DateTime::utcNow(), DateTime(2024, 3, 7, 20, 30, 0));
    EXPECT_EQ(DateTime::utcNow().kind(), DateTimeKind::Utc);
    // 20:30 UTC plus eight hours passes midnight, so now and today are on 8 March while utcNow is
    // still on the 7th.
    EXPECT_EQ(DateTime::now(), DateTime(2024, 3, 8, 4, 30, 0));
    EXPECT_EQ(DateTime::now().kind(), DateTimeKind::Local);
    EXPECT_EQ(DateTime::today(), DateTime(2024, 3, 8));
    EXPECT_EQ(DateTime::today().kind(), DateTimeKind::Local);

    // An empty function removes the fixed source.
    DateTime::setUtcNowSource({});
    const DateTime system = DateTime::utcNow();
    // A real clock allows no exact expectation, so a lower bound has to do.
    EXPECT_GE(system.year(), 2024);  // the system clock again
}

TEST_F(DateTimeTest, UnixMilliseconds) {
    EXPECT_EQ(DateTime::fromUnixTimeMilliseconds(0), DateTime(1970, 1, 1));
    EXPECT_EQ(DateTime::fromUnixTimeMilliseconds(0).kind(), DateTimeKind::Utc);
    const DateTime moment(2024, 3, 7, 10, 0, 0, 0, DateTimeKind::Utc);
    // 7 March 2024 is 19789 days after 1 January 1970. Times 86400 seconds, plus 36000 for ten
    // hours, that is 1709805600 seconds, here in milliseconds.
    EXPECT_EQ(moment.toUnixTimeMilliseconds(), 1709805600000LL);
    EXPECT_EQ(DateTime::fromUnixTimeMilliseconds(1709805600123LL), moment.addMilliseconds(123));
    // A local value is converted first.
    EXPECT_EQ(DateTime(2024, 3, 7, 18, 0, 0, 0, DateTimeKind::Local).toUnixTimeMilliseconds(), 1709805600000LL);
    // Moments before 1970 count downwards, so the last millisecond of 1969 is -1 and not 0.
    EXPECT_EQ(DateTime(1969, 12, 31, 23, 59, 59, 999, DateTimeKind::Utc).toUnixTimeMilliseconds(), -1);
}

TEST_F(DateTimeTest, Formatting) {
    const DateTime utc(2024, 3, 7, 10, 5, 9, 123, DateTimeKind::Utc);
    // This value has no kind, so "o" writes no zone suffix for it, while the UTC value gets Z and
    // the local one +08:00.
    const DateTime morning(2024, 3, 7, 7, 5, 0);
    const DateTime evening(2024, 3, 7, 19, 0, 0, 0, DateTimeKind::Local);
    const Culture& de = Culture::byName("de-DE");
    struct Case {
        DateTime value;
        const char* format;
        const Culture* culture;
        const char* expected;
    };
    const Culture* inv = &Culture::invariant();
    // A lone letter is a standard format, and an empty format gives the same text as "G". A
    // percent sign makes a lone letter a custom field: "d" is the short date, "%d" just the day.
    // FFF drops trailing zeros, and with no milliseconds the point goes too, so "ss.FFF" gives
    // "00". The slash stands for the culture's date separator, hence 3.7 in German, while "r"
    // keeps its English names in every culture tested.
    const std::vector<Case> cases = {
        {utc, "o", inv, "2024-03-07T10:05:09.1230000Z"},
        {evening, "o", inv, "2024-03-07T19:00:00.0000000+08:00"},
        {morning, "o", inv, "2024-03-07T07:05:00.0000000"},
        {utc, "s", inv, "2024-03-07T10:05:09"},
        {utc, "u", inv, "2024-03-07 10:05:09Z"},
        {utc, "r", inv, "Thu, 07 Mar 2024 10:05:09 GMT"},
        {utc, "G", inv, "03/07/2024 10:05:09"},
        {utc, "", inv, "03/07/2024 10:05:09"},
        {utc, "d", inv, "03/07/2024"},
        {utc, "T", inv, "10:05:09"},
        {utc, "D", inv, "Thursday, 07 March 2024"},
        {utc, "g", inv, "03/07/2024 10:05"},
        {morning, "HH:mm", inv, "07:05"},
        {evening, "h:mm tt", inv, "7:00 PM"},
        {morning, "hh:mm t", inv, "07:05 A"},
        {utc, "yyyy-MM-dd HH:mm:ss.fff", inv, "2024-03-07 10:05:09.123"},
        {utc, "dddd, MMMM d", inv, "Thursday, March 7"},
        {utc, "ddd MMM yy", inv, "Thu Mar 24"},
        {utc, "ss.FFF", inv, "09.123"},
        {morning, "ss.FFF", inv, "00"},
        {utc, "%d", inv, "7"},
        {utc, "M/d", inv, "3/7"},
        {utc, "'day' d 'of' MMMM", inv, "day 7 of March"},
        {evening, "zzz|zz|z|K", inv, "+08:00|+08|+8|+08:00"},
        {utc, "%K", inv, "Z"},
        {utc, "G", &de, "07.03.2024 10:05:09"},
        {utc, "D", &de, "Donnerstag, 7. M\xC3\xA4rz 2024"},
        {utc, "M/d", &de, "3.7"},
        {utc, "r", &de, "Thu, 07 Mar 2024 10:05:09 GMT"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.value.toString(c.format, *c.culture), c.expected) << "format '" << c.format << "'";
    }
    // The default culture is the current one.
    Culture::setCurrent(de);
    // With no arguments the result is the "G" form in the culture just set. TearDown puts the
    // invariant culture back.
    EXPECT_EQ(utc.toString(), "07.03.2024 10:05:09");
    // Q is not a standard format letter, and a percent sign needs a field after it; both throw
    // instead of being copied to the output.
    EXPECT_THROW(utc.toString("Q"), FormatError);
    EXPECT_THROW(utc.toString("%"), FormatError);
}

TEST_F(DateTimeTest, Parse) {
    struct Case {
        const char* text;
        DateTimeStyles styles;
        const char* culture;
        DateTime expected;
        DateTimeKind kind;
    };
    using S = DateTimeStyles;
    // A zone in the text fixes the moment, and the styles choose how to express it: 10:00 +0800
    // becomes 02:00 UTC with AdjustToUniversal, but stays 10:00 as Local with None because the
    // fixture's offset is the same. RoundtripKind keeps a Z value as UTC. Without a zone the kind
    // stays Unspecified, unless an Assume style says how to read it: 10:00 taken as local adjusts
    // to 02:00 UTC. Seven fraction digits are whole ticks, so .1234567 adds 1234567.
    const std::vector<Case> cases = {
        {"Thu, 07 Mar 2024 10:00:00 +0800", S::AdjustToUniversal, "", DateTime(2024, 3, 7, 2, 0, 0), DateTimeKind::Utc},
        {"Thu, 07 Mar 2024 10:00:00 +0800", S::None, "", DateTime(2024, 3, 7, 10, 0, 0), DateTimeKind::Local},
        {"Thu, 07 Mar 2024 10:00:00 -0130", S::AdjustToUniversal, "", DateTime(2024, 3, 7, 11, 30, 0), DateTimeKind::Utc},
        {"Thu, 07 Mar 2024 10:00:00 GMT", S::AdjustToUniversal, "", DateTime(2024, 3, 7, 10, 0, 0), DateTimeKind::Utc},
        {"Thu, 07 Mar 2024 10:00:00 GMT", S::None, "", DateTime(2024, 3, 7, 18, 0, 0), DateTimeKind::Local},
        {"7 Mar 2024 10:00:00 GMT", S::AdjustToUniversal, "", DateTime(2024, 3, 7, 10, 0, 0), DateTimeKind::Utc},
        {"2024-03-07T10:00:00Z", S::AdjustToUniversal, "", DateTime(2024, 3, 7, 10, 0, 0), DateTimeKind::Utc},
        {"2024-03-07T10:00:00Z", S::None, "", DateTime(2024, 3, 7, 18, 0, 0), DateTimeKind::Local},
        {"2024-03-07T10:00:00Z", S::RoundtripKind, "", DateTime(2024, 3, 7, 10, 0, 0), DateTimeKind::Utc},
        {"2024-03-07T10:00:00.5+02:00", S::AdjustToUniversal, "", DateTime(2024, 3, 7, 8, 0, 0, 500), DateTimeKind::Utc},
        {"2024-03-07T10:00:00.1234567", S::None, "", DateTime(2024, 3, 7, 10, 0, 0).addTicks(1234567), DateTimeKind::Unspecified},
        {"2024-03-07T10:00", S::None, "", DateTime(2024, 3, 7, 10, 0, 0), DateTimeKind::Unspecified},
        {"  2024-03-07 10:00:30  ", S::None, "", DateTime(2024, 3, 7, 10, 0, 30), DateTimeKind::Unspecified},
        {"2024-03-07", S::None, "", DateTime(2024, 3, 7), DateTimeKind::Unspecified},
        {"2024-03-07", S::AssumeUniversal | S::AdjustToUniversal, "", DateTime(2024, 3, 7), DateTimeKind::Utc},
        {"2024-03-07 10:00", S::AssumeLocal | S::AdjustToUniversal, "", DateTime(2024, 3, 7, 2, 0, 0), DateTimeKind::Utc},
        {"03/07/2024 10:00:00", S::None, "", DateTime(2024, 3, 7, 10, 0, 0), DateTimeKind::Unspecified},
        {"3/7/2024 1:05:00 PM", S::None, "", DateTime(2024, 3, 7, 13, 5, 0), DateTimeKind::Unspecified},
        {"3/7/2024 12:05 AM", S::None, "", DateTime(2024, 3, 7, 0, 5, 0), DateTimeKind::Unspecified},
        {"03/07/2024", S::None, "", DateTime(2024, 3, 7), DateTimeKind::Unspecified},
        {"07.03.2024 10:00:00", S::None, "de-DE", DateTime(2024, 3, 7, 10, 0, 0), DateTimeKind::Unspecified},
        {"7.3.2024", S::None, "de-DE", DateTime(2024, 3, 7), DateTimeKind::Unspecified},
        {"10:15:00", S::None, "", DateTime(2024, 3, 8, 10, 15, 0), DateTimeKind::Unspecified},  // today, local
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        DateTime parsed;
        // Stops the test at the first text that fails to parse, since the checks after it would
        // read a value that was never filled in.
        ASSERT_TRUE(DateTime::tryParse(c.text, parsed, Culture::byName(c.culture), c.styles));
        EXPECT_EQ(parsed.ticks(), c.expected.ticks()) << parsed.toString("o");
        EXPECT_EQ(parsed.kind(), c.kind);
        // The throwing form must agree with tryParse on the same input.
        EXPECT_EQ(DateTime::parse(c.text, Culture::byName(c.culture), c.styles).ticks(), c.expected.ticks());
    }
}

TEST_F(DateTimeTest, ParseRejectsBadText) {
    // Besides plain nonsense, this covers fields out of range, a day that February lacks, a
    // weekday that contradicts the date, an impossible offset and text left over after a complete
    // value.
    const std::vector<const char*> bad = {
        "", "   ", "not a date", "2024-13-01", "2024-02-30", "2024-03-07T25:00",
        "Fri, 07 Mar 2024 10:00:00 GMT",  // 7 March 2024 is a Thursday
        "Thu, 07 Mar 2024 10:00:00 +2500", "2024-03-07T10:00:00Zjunk", "13/45/2024",
        "07.03.2024",  // the German form is not the invariant culture's
    };
    for (const char* text : bad) {
        // Starts from a recognisable date, because a failed tryParse must leave the caller's
        // variable untouched.
        DateTime parsed(2000, 1, 1);
        EXPECT_FALSE(DateTime::tryParse(text, parsed)) << text;
        EXPECT_EQ(parsed, DateTime(2000, 1, 1)) << text;
        EXPECT_THROW(DateTime::parse(text), FormatError) << text;
    }
}

TEST_F(DateTimeTest, ParseExact) {
    using S = DateTimeStyles;
    struct Case {
        const char* text;
        const char* format;
        S styles;
        bool ok;
        DateTime expected;
        DateTimeKind kind;
    };
    // The format is binding: MM and dd need two digits, so "2024-3-07" fails, while M and d also
    // take one. A leading space, which parse skips, is refused here. In the last row the missing
    // date is today's local one, 8 March, and 10:00 at +05:30 is 04:30 UTC. Rows that must fail
    // leave the expected value empty, as it is not read.
    const std::vector<Case> cases = {
        {"2024-03-07 10:05", "yyyy-MM-dd HH:mm", S::None, true, DateTime(2024, 3, 7, 10, 5, 0), DateTimeKind::Unspecified},
        {"2024-3-07 10:05", "yyyy-MM-dd HH:mm", S::None, false, {}, DateTimeKind::Unspecified},
        {" 2024-03-07 10:05", "yyyy-MM-dd HH:mm", S::None, false, {}, DateTimeKind::Unspecified},
        {"2024-3-7 9:05", "yyyy-M-d H:mm", S::None, true, DateTime(2024, 3, 7, 9, 5, 0), DateTimeKind::Unspecified},
        {"Thu, 07 Mar 2024 10:00:00 GMT", "r", S::AdjustToUniversal, true, DateTime(2024, 3, 7, 10, 0, 0), DateTimeKind::Utc},
        {"2024-03-07T10:05:09.1230000Z", "o", S::RoundtripKind, true, DateTime(2024, 3, 7, 10, 5, 9, 123), DateTimeKind::Utc},
        {"2024-03-07T10:05:09.1230000+08:00", "o", S::None, true, DateTime(2024, 3, 7, 10, 5, 9, 123), DateTimeKind::Local},
        {"2024-03-07T10:05:09", "s", S::None, true, DateTime(2024, 3, 7, 10, 5, 9), DateTimeKind::Unspecified},
        {"07/03/24 5 PM", "dd/MM/yy h tt", S::None, true, DateTime(2024, 3, 7, 17, 0, 0), DateTimeKind::Unspecified},
        {"Donnerstag, 7. M\xC3\xA4rz 2024", "D", S::None, false, {}, DateTimeKind::Unspecified},  // invariant culture
        {"10:00 +05:30", "HH:mm zzz", S::AdjustToUniversal, true, DateTime(2024, 3, 8, 4, 30, 0), DateTimeKind::Utc},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + c.format);
        DateTime parsed;
        EXPECT_EQ(DateTime::tryParseExact(c.text, c.format, parsed, Culture::invariant(), c.styles), c.ok);
        if (c.ok) {
            EXPECT_EQ(parsed.ticks(), c.expected.ticks()) << parsed.toString("o");
            EXPECT_EQ(parsed.kind(), c.kind);
        } else {
            EXPECT_THROW(DateTime::parseExact(c.text, c.format, Culture::invariant(), c.styles), FormatError);
        }
    }
    // The same German text that the invariant culture refused above is accepted once the matching
    // culture is passed.
    const Culture& de = Culture::byName("de-DE");
    EXPECT_EQ(DateTime::parseExact("Donnerstag, 7. M\xC3\xA4rz 2024", "D", de), DateTime(2024, 3, 7));
}

TEST_F(DateTimeTest, RoundTripThroughTheOFormat) {
    // One value of each kind. The extra 4567 ticks fill all seven fraction digits, so a format
    // that stopped at milliseconds would lose them, and the last value sits on tick 0, the lower
    // limit.
    for (const DateTime& value : {DateTime(2024, 3, 7, 10, 5, 9, 123, DateTimeKind::Utc).addTicks(4567),
                                  DateTime(1999, 12, 31, 23, 59, 59, 999, DateTimeKind::Local),
                                  DateTime(1, 1, 1, 0, 0, 0, 0, DateTimeKind::Unspecified)}) {
        const std::string text = value.toString("o");
        // RoundtripKind is what brings the UTC value back as UTC; the Parse table shows that with
        // None a Z text is converted to local time.
        const DateTime back = DateTime::parseExact(text, "o", Culture::invariant(), DateTimeStyles::RoundtripKind);
        EXPECT_EQ(back.ticks(), value.ticks()) << text;
        EXPECT_EQ(back.kind(), value.kind()) << text;
    }
}

}  // namespace
