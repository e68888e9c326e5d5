#pragma once

#include "board/GameElements.h"
#include "platform/json/Record.h"

namespace tovanest::stage {

// A level-wide drop budget of one element (interval mode): how many more special drops of that
// element the whole level allows. An empty slot has element None. The board's copy counts down.
class TotalDropCount {
public:
    GameElements element = GameElements::None;
    int totalCount = 0;

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(element), PJ_FIELD(totalCount)};
};

}  // namespace tovanest::stage
