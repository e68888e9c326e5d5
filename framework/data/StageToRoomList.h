#pragma once

#include <string>
#include <vector>

#include "platform/json/Record.h"
#include "platform/text/DateTime.h"

namespace tovanest {

// One release of content: how many stages can be played and rooms built once it is in force.
struct StageToRoom {
    int MaxStageCount = 0;
    int MaxRoomCount = 0;

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(MaxStageCount), PJ_FIELD(MaxRoomCount)};
};

// The release schedule of stages and rooms. The first release comes `upgradePeriod` Fridays after
// `upgradeDate`, and each following one `upgradePeriod` weeks after the one before; before the
// first release, or with no releases listed, the default release is in force.
class StageToRoomList {
public:
    std::string upgradeDate;  // a date text, read in the invariant form
    int upgradePeriod = 1;    // weeks between releases
    std::vector<StageToRoom> list;

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(upgradeDate), PJ_FIELD(upgradePeriod), PJ_FIELD(list)};

    // The release answered before the schedule starts and when a stage number is not listed. The
    // settings object points its lists at its own default release; a list on its own answers an
    // empty release (0 stages, 0 rooms). Not stored.
    void SetDefaultRelease(const StageToRoom* defaultRelease) { m_defaultRelease = defaultRelease; }
    StageToRoom DefaultRelease() const { return m_defaultRelease ? *m_defaultRelease : StageToRoom{}; }

    // The release in force at the device's local time, or at `now`.
    StageToRoom GetMaxStageNumToRoom() const;
    StageToRoom GetMaxStageNumToRoom(platform::DateTime now) const;
    // The first release whose MaxStageCount is `stageNum`, else the default release.
    StageToRoom Get(int stageNum) const;
    // The date of the next release, seen from the device's local time or from `now`. Once the
    // schedule has run out the answer can lie in the past.
    platform::DateTime GetNextUpdateTime() const;
    platform::DateTime GetNextUpdateTime(platform::DateTime now) const;

    // The next Friday of a date (a week later on a Friday), keeping the time of day.
    static platform::DateTime NextFriday(platform::DateTime date);

private:
    // The date of the first release; false (logged) when `upgradeDate` cannot be read.
    bool FirstReleaseDate(platform::DateTime& first) const;
    // Weeks between releases; a period below 1 is bad data and counts as 1 (logged).
    int Period() const;

    const StageToRoom* m_defaultRelease = nullptr;
};

}  // namespace tovanest
