#pragma once

#include <string>

#include "framework/util/DateTimeJson.h"
#include "platform/json/Record.h"
#include "platform/text/DateTime.h"

namespace tovanest {

// An activity of the server's game information: its name and its days.
struct ActivityItem {
    platform::DateTime StartDate;
    platform::DateTime EndDate;
    std::string Name;
    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(StartDate), PJ_FIELD(EndDate), PJ_FIELD(Name)};
};

}  // namespace tovanest
