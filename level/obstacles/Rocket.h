#pragma once

#include <tuple>
#include <vector>

#include "board/Position.h"
#include "board/TBlockColor.h"
#include "board/TDirection.h"
#include "platform/json/Record.h"

namespace tovanest::stage {

// A rocket: its cell, the direction it fires in, the colour it collects and how many.
// Only the members the level file stores; the obstacle's rules and run-time state come with
// the obstacle itself.
class Rocket {
public:
    Position point;
    TDirection dir = TDirection::EDir_Up;
    TBlockColor color = TBlockColor::None;
    int count = 0;

    static constexpr auto jsonFields = std::tuple{PJ_FIELD(point), PJ_FIELD(dir), PJ_FIELD(color), PJ_FIELD(count)};
};

// The level's Rocket records, in list order (the first record covering a cell wins).
class ListRocket {
public:
    std::vector<Rocket> Rockets;

    static constexpr auto jsonFields = std::tuple{PJ_FIELD(Rockets)};
};

}  // namespace tovanest::stage
