/*
 * Checks text helpers for countdown clocks, number lists and Chinese numerals, mostly through
 * tables of input and expected text. Most helpers depend on their arguments alone, but two rely on
 * state outside the call: the tick-reporting countdown compares with the static m_lastSecond, and
 * the list-to-text form reads a stored stage number. Those tests reset that state before they
 * check results.
 */
#include "framework/util/StringHelper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/data/DB.h"
#include "platform/prefs/Prefs.h"
#include "platform/text/TimeSpan.h"

using platform::TimeSpan;
using tovanest::DB;
using tovanest::StringHelper;

namespace {

TimeSpan Span(int days, int hours, int minutes, int seconds) { return TimeSpan(days, hours, minutes, seconds); }

TEST(StringHelperTest, CountDownTextOfASpan) {
    struct Case {
        TimeSpan span;
        const char* text;
    };
    // From one day up the text drops minutes and seconds, and also the hours when they are zero: 2
    // days 0:59:59 becomes "2 day". Below a day it is a clock with two digits per part.
    const Case cases[] = {
        {Span(1, 0, 0, 0), "1 day"},
        {Span(2, 0, 59, 59), "2 day"},
        {Span(1, 1, 0, 0), "1d 1h"},
        {Span(2, 5, 30, 0), "2d 5h"},
        {Span(0, 0, 0, 59), "00:00:59"},
        {Span(0, 5, 7, 9), "05:07:09"},
        {Span(0, 23, 59, 59), "23:59:59"},
        {TimeSpan::Zero, "00:00:00"},
        {TimeSpan::fromSeconds(-5), "00:00:00"},  // run out
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StringHelper::GetTimeCountDownString(c.span), c.text) << c.span.toString();
    }
}

TEST(StringHelperTest, TickReportingFormsReportEachDroppedSecond) {
    // This static value is shared by all callers of the tick-reporting forms, so a leftover second
    // could make the first call report a change.
    StringHelper::m_lastSecond = 0;
    int64_t left = -1;
    bool changed = true;

    // The first call only sets the last second seen.
    EXPECT_EQ(StringHelper::GetTimeCountDownString(left, changed, TimeSpan::fromSeconds(3605.9)), "01:00:05");
    // Fractions are cut off, not rounded: 3605.9 gives 3605, which is 1 hour and 5 seconds. That
    // is why 3605.2 counts as the same second.
    EXPECT_EQ(left, 3605);
    EXPECT_FALSE(changed);
    // The same second again: no change.
    EXPECT_EQ(StringHelper::GetTimeCountDownString(left, changed, TimeSpan::fromSeconds(3605.2)), "01:00:05");
    EXPECT_FALSE(changed);
    // One second less, through the start/end form.
    const platform::DateTime start(2024, 1, 1, 10, 0, 0);
    EXPECT_EQ(StringHelper::GetTimeCountDownString(start, start.addSeconds(3604), left, changed), "01:00:04");
    EXPECT_EQ(left, 3604);
    EXPECT_TRUE(changed);
    // Hours may take more digits.
    StringHelper::m_lastSecond = 0;
    // Hours are not folded into days in this form, so 100 hours stay 100 rather than becoming 4
    // days and 4 hours.
    EXPECT_EQ(StringHelper::GetTimeCountDownString(left, changed, TimeSpan::fromSeconds(100 * 3600 + 5)), "100:00:05");

    // Run out, also by whole negative minutes.
    for (double seconds : {-1.0, -60.0, -3600.0}) {
        // Both outputs start with values the call must overwrite, so a result left untouched would
        // show.
        left = 7;
        changed = true;
        EXPECT_EQ(StringHelper::GetTimeCountDownString(left, changed, TimeSpan::fromSeconds(seconds)), "00:00:00")
            << seconds;
        EXPECT_EQ(left, 0);
        EXPECT_FALSE(changed);
    }
}

TEST(StringHelperTest, WholeSecondsForm) {
    struct Case {
        int64_t seconds;
        bool showHour;
        const char* text;
    };
    // Without the hour the rest is not carried into the minutes: 3725 is 1 h 2 min 5 s and gives
    // "02:05", not "62:05". Negative input shows as zero.
    const Case cases[] = {
        {3725, true, "01:02:05"}, {3725, false, "02:05"}, {59, false, "00:59"},
        {0, true, "00:00:00"},    {-1, true, "00:00:00"}, {-120, false, "00:00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StringHelper::GetTimeCountDownString(c.seconds, c.showHour), c.text) << c.seconds;
    }
}

TEST(StringHelperTest, TextToIntArray) {
    struct Case {
        const char* text;
        int size;
        std::vector<int> expected;
    };
    // Commas and bars both separate, empty pieces are skipped, and missing places are filled with
    // zeros: ",,4||-5," at size 3 gives 4, -5, 0. A piece that is no int, or more numbers than the
    // size allows, voids the whole result, so "1,x" loses its 1 too.
    const Case cases[] = {
        {"1,2|3", 5, {1, 2, 3, 0, 0}},
        {",,4||-5,", 3, {4, -5, 0}},
        {" 7 ,8", 2, {7, 8}},
        {"1,x", 3, {0, 0, 0}},
        {"1,2,3,4", 3, {0, 0, 0}},
        {"", 2, {0, 0}},
        {"99999999999", 1, {0}},
        {"1,2", 0, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StringHelper::TransStringToIntArray(c.text, c.size), c.expected) << c.text;
    }
}

TEST(StringHelperTest, IntArrayToTextDependsOnThePlayersStage) {
    platform::Prefs::deleteAll();
    EXPECT_EQ(StringHelper::TransArrayIntToString({}), "0");
    EXPECT_EQ(StringHelper::TransArrayIntToString({3, 0, 12}), "3,0,12");  // a fresh player is at stage 1
    DB::SetInt("AvailabeStage", 1);
    EXPECT_EQ(StringHelper::TransArrayIntToString({5, 7}), "5,7");
    DB::SetInt("AvailabeStage", 0);
    // At stage 0 the numbers are ignored and the text equals that of an empty list.
    EXPECT_EQ(StringHelper::TransArrayIntToString({5, 7}), "0");
    // Keeps the stage of 0 from reaching tests that run later.
    platform::Prefs::deleteAll();
}

TEST(StringHelperTest, ChineseNumerals) {
    struct Case {
        int number;
        const char* text;
    };
    // Numbers outside 1 to 999 give empty text. Ten to nineteen start with 十 alone, but after a
    // hundred the 一 is written: 15 is 十五, 110 is 一百一十. A zero in the tens is spoken only when a
    // unit follows, as in 105 against 200.
    const Case cases[] = {
        {0, ""},          {-3, ""},          {1000, ""},         {1, "一"},       {9, "九"},
        {10, "十"},       {15, "十五"},      {20, "二十"},       {25, "二十五"},  {99, "九十九"},
        {100, "一百"},    {200, "二百"},     {105, "一百零五"},  {110, "一百一十"}, {999, "九百九十九"},
        {310, "三百一十"}, {701, "七百零一"},
    };
    for (const Case& c : cases) EXPECT_EQ(StringHelper::GetChineseNumber(c.number), c.text) << c.number;
    EXPECT_EQ(StringHelper::GetChineseSingleNumber(0), "");
    EXPECT_EQ(StringHelper::GetChineseSingleNumber(10), "");
    EXPECT_EQ(StringHelper::GetChineseSingleNumber(4), "四");
}

}  // namespace
