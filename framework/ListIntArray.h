#pragma once

#include "framework/IntArray.h"
#include "framework/Serialization.h"

namespace tovanest {

// A list of int arrays: {"target": [{"target": [int, ...]}, ...]}.
class ListIntArray : public Serialization<IntArray> {
public:
    ListIntArray() = default;
};

}  // namespace tovanest
