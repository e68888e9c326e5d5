#pragma once

#include <vector>

#include "board/GameElements.h"
#include "board/Position.h"

namespace tovanest {

// The result of testing a swap or a tap.
struct ExchangeReslut {
    // What the test describes.
    enum class ExchangeAction : int {
        P1_To_P2 = 0,
        P2_To_P1 = 1,
        P1_Click = 2,
        P2_Click = 3,
    };

    Position p1;
    Position p2;
    GameElements p1Element = GameElements::None;
    GameElements p2Element = GameElements::None;
    ExchangeAction action = ExchangeAction::P1_To_P2;
    bool result = false;
    // Cells of the match the swap makes (highlighted by the hint); empty when none.
    std::vector<Position> helplist;
    // The special piece the swap creates, None if none.
    GameElements gen = GameElements::None;

    // Every field at its zero value.
    static const ExchangeReslut UnAvailableResult;

    // The direction of a legal swap as a TDirection number: -2 when the swap is not legal; for
    // P1_To_P2 the direction from p2 to p1, for P2_To_P1 the one from p1 to p2; -1 for a tap.
    int GetDir() const;
};

}  // namespace tovanest
