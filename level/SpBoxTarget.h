#pragma once

#include <tuple>

#include "platform/json/Record.h"

namespace tovanest::stage {

// Special-box target values of a cell (kept for the editor; play reads nothing of it).
class SpBoxTarget {
public:
    int hp = 0;
    int score = 0;

    static constexpr auto jsonFields = std::tuple{PJ_FIELD(hp), PJ_FIELD(score)};
};

}  // namespace tovanest::stage
