#pragma once

#include <vector>

#include "framework/data/IntArray.h"
#include "framework/data/RecordList.h"

namespace tovanest {

// A list of int arrays: {"target": [{"target": [int, ...]}, ...]}.
class ListIntArray : public RecordList<ListIntArray, IntArray, "target"> {
public:
    std::vector<IntArray> target;
    static constexpr auto kRecords = &ListIntArray::target;
};

}  // namespace tovanest
