#pragma once

#include <string>

#include "tools/make_art/Pen.h"

namespace tovanest::art {

// The rooms' sprites: each room's wall and floor, each style of its furniture (sofa, table, lamp,
// rug) in parts, their icons and minis for the build list, and the room's preview.
class RoomArt {
public:
    static bool Draw(const std::string& name, Pen& pen);
};

}  // namespace tovanest::art
