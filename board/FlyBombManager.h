#pragma once

#include <vector>

#include "board/GameElements.h"
#include "board/Position.h"

namespace tovanest {

// The fly bombs of the running level: planes launched from a cell that pick a target on the
// board, fly there and strike it. GameLogic owns one per level; the board tick drives it.
// Not there yet: the planes themselves (targets, flights and strikes); for now a launch is only
// recorded, and nothing is in the air.
class FlyBombManager {
public:
    // One recorded launch.
    struct Launch {
        Position start;
        float delay = 0.0f;
        bool cross = false;
        GameElements special = GameElements::None;
    };

    // Launches planes from the start cell: with cross, first a cross-shaped hit on the cell and its
    // four neighbours; three plain planes for special FlyBomb, else one plane carrying special.
    void StartFlyBombs(const Position& start, float delay, bool cross, GameElements special);
    // Once per frame: drives every plane in the air.
    void ProcessState() {}
    // Planes in the air.
    int GetFlyBombCount() const { return 0; }
    // Every plane ends at once; aims and obstacle targets are forgotten.
    void ClearFlyBombData() { m_launches.clear(); }

    const std::vector<Launch>& Launches() const { return m_launches; }

private:
    std::vector<Launch> m_launches;
};

}  // namespace tovanest
