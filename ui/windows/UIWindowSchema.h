#pragma once

#include <string>
#include <vector>

#include "platform/json/Record.h"

namespace tovanest {

// The animations of one window: agiles for the window root and for named child objects.
class UIWindowSchema {
public:
    // An agile played on the child animation object whose id is `objectId`.
    class SubSchema {
    public:
        std::string objectId;
        std::string agile;

        static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(objectId), PJ_FIELD(agile)};
    };

    std::string objectId;  // the window's animation id
    std::string window;    // stored, not used
    std::string Show;      // agile names for the root; empty: none
    std::string Hide;
    std::string Idle;
    std::vector<SubSchema> ShowSubs;
    std::vector<SubSchema> HideSubs;
    std::vector<SubSchema> IdleSubs;

    static constexpr auto jsonFields =
        platform::json::Fields{PJ_FIELD(objectId), PJ_FIELD(window),   PJ_FIELD(Show),     PJ_FIELD(Hide),
                   PJ_FIELD(Idle),     PJ_FIELD(ShowSubs), PJ_FIELD(HideSubs), PJ_FIELD(IdleSubs)};
};

}  // namespace tovanest
