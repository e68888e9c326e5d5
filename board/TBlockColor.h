#pragma once

#include <string>

namespace tovanest {

// Colour of a piece or of a coloured obstacle. A level plays with colours 1..ColorCount; specials
// and colourless obstacles carry None. Stored in level files by number.
enum class TBlockColor : int {
    None = 0,
    Color1 = 1,
    Color2 = 2,
    Color3 = 3,
    Color4 = 4,
    Color5 = 5,
    Color6 = 6,
    MaxCount = 7,
};

std::string ToString(TBlockColor color);

}  // namespace tovanest
