#include "framework/data/StageToRoomList.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "framework/app/AppExtensions.h"
#include "framework/services/GameDebug.h"
#include "platform/text/FormatError.h"
#include "platform/text/TimeSpan.h"

namespace tovanest {

namespace {

constexpr const char* kTag = "StageToRoomList";

// Whole days from `from` to `to` (to not before from).
int64_t WholeDays(platform::DateTime from, platform::DateTime to) {
    return (to - from).ticks() / platform::TimeSpan::TicksPerDay;
}

// `date` moved by `days`, held within the representable dates (a schedule authored at the edge
// of the calendar must not throw).
platform::DateTime AddDaysClamped(platform::DateTime date, int64_t days) {
    const int64_t maxDays = platform::DateTime::MaxTicks / platform::TimeSpan::TicksPerDay;
    days = std::clamp<int64_t>(days, -maxDays, maxDays);
    const int64_t ticks = date.ticks() + days * platform::TimeSpan::TicksPerDay;
    return platform::DateTime(std::clamp<int64_t>(ticks, 0, platform::DateTime::MaxTicks), date.kind());
}

}  // namespace

platform::DateTime StageToRoomList::NextFriday(platform::DateTime date) {
    const int weekday = static_cast<int>(date.dayOfWeek());
    const int friday = static_cast<int>(platform::DayOfWeek::Friday);
    int days = 0;
    if (weekday == friday)
        days = 7;
    else if (weekday < friday)
        days = friday - weekday;
    else
        days = 6;  // Saturday
    return AddDaysClamped(date, days);
}

int StageToRoomList::Period() const {
    if (upgradePeriod >= 1) return upgradePeriod;
    GameDebug::LogError(kTag, "upgradePeriod " + std::to_string(upgradePeriod) + " is below 1 week; 1 is used");
    return 1;
}

bool StageToRoomList::FirstReleaseDate(platform::DateTime& first) const {
    // The general date reader: the same on every device; no date at all reads as the earliest.
    platform::DateTime start;
    try {
        start = AppExtensions::ToDate(upgradeDate.empty() ? std::nullopt : std::optional<std::string>(upgradeDate));
    } catch (const platform::FormatError&) {
        GameDebug::LogError(kTag, "upgradeDate \"" + upgradeDate + "\" is not a date; the release schedule is not in force");
        return false;
    }
    // Moving to the next Friday `period` times: the first move lands on a Friday, every further
    // one adds a week.
    first = AddDaysClamped(NextFriday(start), (static_cast<int64_t>(Period()) - 1) * 7);
    return true;
}

StageToRoom StageToRoomList::GetMaxStageNumToRoom() const { return GetMaxStageNumToRoom(platform::DateTime::now()); }

StageToRoom StageToRoomList::GetMaxStageNumToRoom(platform::DateTime now) const {
    if (list.empty()) return DefaultRelease();
    platform::DateTime first;
    if (!FirstReleaseDate(first)) return DefaultRelease();
    if (now > first) {
        const int64_t index = WholeDays(first, now) / (static_cast<int64_t>(Period()) * 7);
        const int64_t last = static_cast<int64_t>(list.size()) - 1;
        return list[static_cast<size_t>(std::min(index, last))];
    }
    return DefaultRelease();
}

StageToRoom StageToRoomList::Get(int stageNum) const {
    for (const StageToRoom& release : list)
        if (release.MaxStageCount == stageNum) return release;
    return DefaultRelease();
}

platform::DateTime StageToRoomList::GetNextUpdateTime() const { return GetNextUpdateTime(platform::DateTime::now()); }

platform::DateTime StageToRoomList::GetNextUpdateTime(platform::DateTime now) const {
    platform::DateTime first;
    // An unreadable date: the schedule has no next release; the earliest date reads as one long past.
    if (!FirstReleaseDate(first)) return platform::DateTime::MinValue;
    const int64_t weekDays = static_cast<int64_t>(Period()) * 7;
    int64_t b = -1;
    if (now >= first) b = WholeDays(first, now) / weekDays;
    const auto count = static_cast<int64_t>(list.size());
    if (b > count)
        b = count - 1;
    else
        b += 1;
    return AddDaysClamped(first, weekDays * b);
}

}  // namespace tovanest
