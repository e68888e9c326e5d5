#pragma once

#include <vector>

#include "platform/json/Record.h"

namespace tovanest {

// An int array as a record: {"target": [int, ...]}.
class IntArray {
public:
    std::vector<int> target;

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(target)};
};

}  // namespace tovanest
