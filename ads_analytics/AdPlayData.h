#pragma once

#include <string>

#include "platform/json/Record.h"

namespace tovanest::QLPlugin {

// One placement's play counters, stored with the others under "LocalAdsPlayDatas": completed ads
// this day, this start of the game and this level, and the requests still to be refused after the
// last completed ad.
struct AdPlayData {
    std::string logicPoint;
    int perDayPlayCount = 0;
    int perOpenPlayCount = 0;
    int perStagePlayCount = 0;
    int space = 0;

    static constexpr auto jsonFields =
        platform::json::Fields{PJ_FIELD(logicPoint), PJ_FIELD(perDayPlayCount), PJ_FIELD(perOpenPlayCount),
                               PJ_FIELD(perStagePlayCount), PJ_FIELD(space)};
};

}  // namespace tovanest::QLPlugin
