#pragma once

#include <string_view>
#include <vector>

#include "board/GameElements.h"
#include "board/Position.h"
#include "board/TDirection.h"
#include "platform/json/Record.h"

namespace tovanest {
class GameArea;
}

namespace tovanest::stage {

class ObstacleHitServices;

// What tells one strip kind from another: its element and the effects and sounds of its hits
// (an empty name plays nothing).
struct StripLook {
    GameElements element;
    std::string_view hitEffect;
    std::string_view hitSound;
    std::string_view breakEffect;
    std::string_view breakSound;
};

// A strip obstacle (band tape, hard pipe): fastened at its anchor `point` and running
// `coverLength` cells further in `growDir`. Each of its cells holds a slot of the kind with hp 1
// (presence only); the hits left are `coverLength`. Every hit strips the far end; the hit that
// strips the last cell beyond the anchor removes the strip and counts it toward its goal.
// `Kind` names the kind's look (a class with `static constexpr StripLook look`).
template <class Kind>
class StripObstacle {
public:
    Position point;
    TDirection growDir = TDirection::EDir_Up;
    int coverLength = 0;

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(point), PJ_FIELD(growDir), PJ_FIELD(coverLength)};

    // Writes the footprint's slots, anchor first.
    void InitBlock(GameArea& area) const;
    // Level editor: refused when (x, y) is not a board cell or already holds this kind.
    bool SetData(const GameArea& area, int x, int y, int length, TDirection dir);
    bool InRange(int x, int y) const;
    // The footprint cells, anchor first.
    std::vector<Position> GetAllCoverPos() const;
    // A hit starts: the far-end cell loses its slot (the hits left drop at the end).
    void EatBlockStart(GameArea& area, ObstacleHitServices& services) const;
    // A hit ends: one hit less; the last one credits the goal and removes the anchor's slot.
    void EatBlockEnd(GameArea& area, ObstacleHitServices& services);
    void PlayCollectEffect(ObstacleHitServices& services) const;
    void DestroyBlock(GameArea& area, ObstacleHitServices& services) const;
};

}  // namespace tovanest::stage
