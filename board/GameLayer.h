#pragma once

#include <string>

namespace tovanest {

// Index of a layer slot in a cell. Slot 0 holds no element; every element kind lives on one of
// the layers 1..10.
enum class GameLayer : int {
    None = 0,
    Layer1 = 1,
    Layer2 = 2,
    Layer3 = 3,
    Layer4 = 4,
    Layer5 = 5,
    Layer6 = 6,
    Layer7 = 7,
    Layer8 = 8,
    Layer9 = 9,
    Layer10 = 10,
    Max = 11,  // number of slots per cell
};

// Slots per cell.
inline constexpr int GameLayerCount = static_cast<int>(GameLayer::Max);

std::string ToString(GameLayer layer);

}  // namespace tovanest
