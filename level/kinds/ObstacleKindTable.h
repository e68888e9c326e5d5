#pragma once

#include <span>

#include "board/kinds/ObstacleKind.h"

namespace tovanest {

// The game's obstacle kinds: one row per kind, each in its own file beside this one
// (<Kind>Kind.cpp), listed in element order. The game's start-up installs them in the board's
// table (ObstacleKinds) before it builds any board.
class ObstacleKindTable {
public:
    ObstacleKindTable() = delete;

    // Every kind from Box to TreasureMap, in element order.
    static std::span<const ObstacleKind* const> Rows();
    // Puts the rows in the board's table (in place of what was there).
    static void Install();
};

}  // namespace tovanest
