#pragma once

#include "framework/data/IntArray.h"
#include "framework/data/Serialization.h"

namespace tovanest {

// A list of int arrays: {"target": [{"target": [int, ...]}, ...]}.
class ListIntArray : public Serialization<IntArray> {
public:
    ListIntArray() = default;
};

}  // namespace tovanest
