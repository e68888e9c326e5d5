#pragma once

#include <string>

#include "platform/json/Record.h"

namespace tovanest {

// A roll-back rule of the server's game information.
struct CloudRollBack {
    int FromVersion = 0;
    int ToVersion = 0;
    bool IsOpen = false;
    std::string DebugAccounts;
    std::string Reason;
    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(FromVersion), PJ_FIELD(ToVersion), PJ_FIELD(IsOpen),
                                                              PJ_FIELD(DebugAccounts), PJ_FIELD(Reason)};
};

}  // namespace tovanest
