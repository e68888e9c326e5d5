#pragma once

#include <vector>

#include "framework/data/RecordList.h"

namespace tovanest {

// A list of ints: {"target": [int, ...]}.
class ListInt : public RecordList<ListInt, int, "target"> {
public:
    std::vector<int> target;
    static constexpr auto kRecords = &ListInt::target;
};

}  // namespace tovanest
