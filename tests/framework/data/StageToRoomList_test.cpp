/*
 * Checks a release schedule that opens stages and rooms in steps on Fridays. A schedule is a start
 * date, a period in weeks and a list of releases, and the tests ask it which release is in force
 * at a given moment, when the next one falls, and which entry belongs to a stage number. Most
 * questions pass the moment in, so the answers don't depend on the clock; the last test replaces
 * the clock instead. Log capture, develop mode, the culture and the time source are process-wide,
 * so a test that changes one sets it back at its end.
 */
#include "framework/data/StageToRoomList.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/app/App.h"
#include "platform/device/Log.h"
#include "platform/text/Culture.h"
#include "platform/text/DateTime.h"

namespace tovanest {
namespace {

using platform::DateTime;

// ---- the release schedule ----

StageToRoomList Schedule(std::string date, int period, int releases) {
    StageToRoomList schedule;
    schedule.upgradeDate = std::move(date);
    schedule.upgradePeriod = period;
    // Release i opens 100 + 10 * i stages and 5 + i rooms, so three releases are {110, 6}, {120,
    // 7} and {130, 8}. The stage count alone tells the tests which release they got.
    for (int i = 1; i <= releases; ++i) schedule.list.push_back({100 + 10 * i, 5 + i});
    return schedule;
}

TEST(StageToRoomList, NextFridayByWeekday) {
    // 2024-01-07 is a Sunday.
    const struct { int day; int expectedDay; } cases[] = {
        {7, 12}, {8, 12}, {9, 12}, {10, 12}, {11, 12},  // Sunday to Thursday: this week's Friday
        {12, 19},                                        // a Friday: the next week's
        {13, 19},                                        // a Saturday: six days on
    };
    for (const auto& c : cases) {
        // The time of day must survive the move to Friday, so 15:30 goes in and 15:30 is expected
        // back.
        const DateTime next = StageToRoomList::NextFriday(DateTime(2024, 1, c.day, 15, 30));
        EXPECT_EQ(next, DateTime(2024, 1, c.expectedDay, 15, 30)) << "from day " << c.day;
    }
}

TEST(StageToRoomList, ReleaseInForce) {
    // Wednesday 2024-01-03, period 2: the first release is Friday 2024-01-12 (9 days later).
    const DateTime first(2024, 1, 12);
    // The first release is the Friday after the date plus period - 1 further weeks: 3 January
    // gives Friday the 5th, and period 2 adds one week, which makes the 12th. Later ones follow
    // every 14 days. The first release counts only once its moment has passed, while the second is
    // already in force at exactly 14 days. Past the last release the index stays on the last
    // entry, hence 130.
    const struct {
        const char* what;
        StageToRoomList schedule;
        DateTime now;
        int expectedStages;  // 0: the default release
    } cases[] = {
        {"long before", Schedule("2024-01-03", 2, 3), DateTime(2023, 6, 1), 0},
        {"exactly at the first release", Schedule("2024-01-03", 2, 3), first, 0},
        {"one tick later", Schedule("2024-01-03", 2, 3), first.addTicks(1), 110},
        {"13 days later", Schedule("2024-01-03", 2, 3), first.addDays(13.9), 110},
        {"14 days later", Schedule("2024-01-03", 2, 3), first.addDays(14), 120},
        {"past the end", Schedule("2024-01-03", 2, 3), first.addDays(400), 130},
        {"a Friday date, period 1: a week later", Schedule("2024-01-12", 1, 3), DateTime(2024, 1, 19), 0},
        {"a Friday date, period 1, just after", Schedule("2024-01-12", 1, 3), DateTime(2024, 1, 19, 0, 0, 1), 110},
        {"three releases, period 1, 40 days on", Schedule("2024-01-12", 1, 3), DateTime(2024, 1, 19).addDays(40), 130},
        {"no releases", Schedule("2024-01-03", 2, 0), DateTime(2030, 1, 1), 0},
        {"no date reads as the earliest", Schedule("", 1, 3), DateTime(2024, 1, 1), 130},
        {"a period below one counts as one", Schedule("2024-01-12", 0, 3), DateTime(2024, 1, 27), 120},
    };
    for (const auto& c : cases) {
        StageToRoom fallback{0, 1};
        // The table rows are const, and setting the default release changes the schedule, so each
        // case works on its own copy.
        StageToRoomList schedule = c.schedule;
        schedule.SetDefaultRelease(&fallback);
        EXPECT_EQ(schedule.GetMaxStageNumToRoom(c.now).MaxStageCount, c.expectedStages) << c.what;
    }
}

// With period 2 the three releases fall 0, 14 and 28 days after 12 January. At the very moment of
// the first release the answer is already the second, and 28 days, the third release, is the
// latest answer the schedule can give.
TEST(StageToRoomList, NextReleaseDate) {
    const DateTime first(2024, 1, 12);
    const struct {
        const char* what;
        DateTime now;
        DateTime expected;
    } cases[] = {
        {"before the first release", DateTime(2024, 1, 5), first},
        {"at the first release", first, first.addDays(14)},
        {"during the second", first.addDays(20), first.addDays(28)},
        // Once the schedule has run out the answer lies in the past.
        {"long after the end", first.addDays(700), first.addDays(28)},
    };
    for (const auto& c : cases) {
        const StageToRoomList schedule = Schedule("2024-01-03", 2, 3);
        EXPECT_EQ(schedule.GetNextUpdateTime(c.now), c.expected) << c.what;
    }
}

TEST(StageToRoomList, ReleaseByStageNumber) {
    StageToRoom fallback{40, 2};
    StageToRoomList schedule = Schedule("2024-01-03", 1, 3);
    schedule.SetDefaultRelease(&fallback);
    EXPECT_EQ(schedule.Get(120).MaxRoomCount, 7);
    // 125 lies between two releases; the lookup wants an exact stage count and doesn't round to
    // 120 or 130, so the default release answers.
    EXPECT_EQ(schedule.Get(125).MaxStageCount, 40);
    // A list on its own falls back on an empty release.
    EXPECT_EQ(Schedule("2024-01-03", 1, 3).Get(1).MaxStageCount, 0);
}

TEST(StageToRoomList, UnreadableOrExtremeDatesAreLoggedAndNeverThrow) {
    platform::Log::setCapture(true);
    platform::Log::clear();
    App::developMode = true;  // errors reach the engine log
    StageToRoom fallback{40, 2};
    StageToRoomList broken = Schedule("next friday-ish", 1, 3);
    broken.SetDefaultRelease(&fallback);
    EXPECT_EQ(broken.GetMaxStageNumToRoom(DateTime(2024, 1, 1)).MaxStageCount, 40);
    EXPECT_EQ(broken.GetNextUpdateTime(DateTime(2024, 1, 1)), DateTime::MinValue);
    EXPECT_TRUE(platform::Log::contains(platform::LogLevel::Error, "next friday-ish"));

    // The calendar's last days and a huge period stay within the representable dates.
    StageToRoomList edge = Schedule("9999-12-30", 2000000000, 3);
    // 2000000000 weeks are 14000000000 days, more than a 32-bit int holds and far past the year
    // 9999, so both the multiplication and the date sum are put under strain here.
    EXPECT_NO_THROW(edge.GetMaxStageNumToRoom(DateTime(2024, 1, 1)));
    EXPECT_NO_THROW(edge.GetNextUpdateTime(DateTime(2024, 1, 1)));
    App::developMode = false;
    platform::Log::setCapture(false);
}

TEST(StageToRoomList, DateIsReadInTheInvariantForm) {
    platform::Culture::setCurrent(platform::Culture::byName("de-DE"));
    StageToRoomList schedule = Schedule("01/03/2024", 2, 3);  // month first, as the invariant form reads
    // Read day first, the text would mean 1 March 2024, itself a Friday, and the first release
    // would fall on 15 March. Only the month-first reading, 3 January, gives 12 January.
    EXPECT_EQ(schedule.GetNextUpdateTime(DateTime(2024, 1, 5)), DateTime(2024, 1, 12));
    platform::Culture::setCurrent(platform::Culture::invariant());
}

TEST(StageToRoomList, PlainOperationsUseTheDevicesLocalTime) {
    const StageToRoomList schedule = Schedule("2024-01-03", 2, 3);
    // 20 January is 8 days after the first release and 6 before the second, so no time zone offset
    // of the device can change either answer.
    platform::DateTime::setUtcNowSource([] { return DateTime(2024, 1, 20).ticks(); });
    EXPECT_EQ(schedule.GetMaxStageNumToRoom().MaxStageCount, 110);
    EXPECT_EQ(schedule.GetNextUpdateTime(), DateTime(2024, 1, 26));
    platform::DateTime::setUtcNowSource({});
}

}  // namespace
}  // namespace tovanest
