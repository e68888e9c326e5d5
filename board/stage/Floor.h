#pragma once


#include "board/Position.h"
#include "platform/json/Record.h"

namespace tovanest::stage {

// Links of a floor cell to its neighbours along a floor path. No level carries floors.
class Floor {
public:
    Position next = Position::UnAvailablePos;
    Position last = Position::UnAvailablePos;

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(next), PJ_FIELD(last)};
};

}  // namespace tovanest::stage
