#pragma once

#include <string>

namespace tovanest {

// Life state of a movable piece.
enum class BlockState : int {
    Normal = 0,           // resting
    Moving = 1,           // falling or sliding
    MovingEnd = 2,        // landed, not yet settled
    Eating = 3,           // being removed by a hit
    GenerateBomb = 4,     // turning into a special
    Merging = 5,
    ChangingElement = 6,
    Destorying = 7,
    Destory = 8,
};

std::string ToString(BlockState state);

}  // namespace tovanest
