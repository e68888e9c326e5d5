#pragma once

#include "board/GameElements.h"
#include "board/Position.h"

namespace tovanest {

// The result of testing one cell for a match (the board publishes it as GameArea::MatchResult).
struct MatchResult {
    Position genPos;                              // where a special piece is created
    GameElements genElement = GameElements::None; // which special
    int totalSameColorCount = 0;
    bool reslut = false;                          // a match exists

    // Every field at its zero value.
    static const MatchResult Empty;
};

inline constexpr MatchResult MatchResult::Empty{};

}  // namespace tovanest
