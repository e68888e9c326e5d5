#pragma once

#include "framework/data/Serialization.h"

namespace tovanest {

// A list of ints: {"target": [int, ...]}.
class ListInt : public Serialization<int> {
public:
    ListInt() = default;
};

}  // namespace tovanest
