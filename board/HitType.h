#pragma once

#include <string>

namespace tovanest {

// The cause of a hit on a cell, carried by hit commands.
enum class HitType : int {
    None = 0,
    Match = 1,
    LineBomb = 2,
    Bomb = 3,
    Rainbow = 4,
    Item = 5,
    FlyBomb = 6,
    SideMatch = 7,
    DoubleRainbow = 8,
    MergeBomb = 9,
    Basket = 10,
    FruitBox = 11,
    CreationPumpkin = 12,
};

std::string ToString(HitType hitType);

}  // namespace tovanest
