/*
 * Defines the shared empty result and turns a tested swap's two cells into a direction number,
 * leaving the comparison to BoardGeometry.
 */
#include "board/ExchangeReslut.h"

#include "board/BoardGeometry.h"

namespace tovanest {

const ExchangeReslut ExchangeReslut::UnAvailableResult{};

int ExchangeReslut::GetDir() const {
    if (!result) return static_cast<int>(TDirection::None);
    switch (action) {
        // With p1 (3, 4) and p2 (4, 4) this answers EDir_Left.
        case ExchangeAction::P1_To_P2: return static_cast<int>(BoardGeometry::GetDirFromPos(p2, p1));
        case ExchangeAction::P2_To_P1: return static_cast<int>(BoardGeometry::GetDirFromPos(p1, p2));
        case ExchangeAction::P1_Click:
        case ExchangeAction::P2_Click: break;
    }
    return static_cast<int>(TDirection::EDir_InSitu);
}

}  // namespace tovanest
