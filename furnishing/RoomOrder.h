#pragma once

#include <vector>

#include "platform/json/Record.h"

namespace tovanest {

// The player's own order of rooms: room ids, position 0 being the first room built. Stored as
// {"orders":[3,1,2]}.
struct RoomOrder {
    std::vector<int> orders;

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(orders)};
};

}  // namespace tovanest
