#pragma once

#include <vector>

#include "board/Position.h"
#include "board/TDirection.h"
#include "framework/data/RecordList.h"
#include "platform/json/ConverterFwd.h"
#include "platform/json/Record.h"

namespace tovanest {
class GameArea;
}

namespace tovanest::stage {

class ObstacleHitServices;

// A vine: a strip anchored at `point` that reaches `coverLength` cells further in `growDir`. It
// never leaves the board and is never credited. A hit on a cell it reaches cuts it back to its
// anchor; after every spent move in which it was not cut it grows one cell into a free piece's
// cell. The grass slots written at set-up stay as they are for the whole level: cutting and
// growing change only the reach and the drawing.
class GrowGrass {
public:
    Position point;
    TDirection growDir = TDirection::EDir_Up;
    int coverLength = 0;
    // Run-time: cut since the last growth attempt (the next attempt is skipped).
    bool hitInStep = false;

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(point), PJ_FIELD(growDir), PJ_FIELD(coverLength)};

    // Writes the grass slots of the stored reach, anchor first.
    void InitBlock(GameArea& area) const;
    // Level editor: refused when (x, y) is not a board cell or already holds grass.
    bool SetData(const GameArea& area, int x, int y, int length, TDirection dir);
    bool InRange(int x, int y) const;
    std::vector<Position> GetAllCoverPos() const;
    // Level editor: the anchor's grass slot is emptied.
    void DestoryBlock(GameArea& area, ObstacleHitServices& services) const;
    // The cut: every cell beyond the anchor plays the vine's cut effect, the reach goes back to 0.
    void EatBlockStart(ObstacleHitServices& services);
    void EatBlockEnd() const {}
    // One growth attempt after a spent move.
    void Grow(GameArea& area, ObstacleHitServices& services);
    // The next cell holds a free piece of this settle's free-cell lists; it is claimed when it does.
    bool CanGrow(GameArea& area) const;
    // A piece lies on the cell with nothing above it but grass.
    static bool FreeUnderGrass(const GameArea& area, const Position& cell);
    // The name of the cut effect for the vine's direction.
    const char* CutEffect() const;
};

// The level's GrowGrass records, in list order (the first record reaching a cell wins). A vine
// never leaves the list during play.
class ListGrowGrass : public RecordList<ListGrowGrass, GrowGrass, "growGrasses"> {
public:
    std::vector<GrowGrass> growGrasses;
    static constexpr auto kRecords = &ListGrowGrass::growGrasses;

    // Writes every vine's slots; the copies start uncut.
    void InitData(GameArea& area);
    // Level editor: a copy of the vine writes its slots and is appended.
    void AddBlock(GameArea& area, ObstacleHitServices& services, const GrowGrass& block);
    // Level editor: the first vine anchored at the cell leaves the list and empties its anchor.
    void DestroyBlock(GameArea& area, ObstacleHitServices& services, int x, int y);
    bool InRange(int x, int y) const { return GetOrginalBlock(x, y) != nullptr; }
    void EatBlockStart(ObstacleHitServices& services, int x, int y);
    void EatBlockEnd(int, int) const {}
    void Grow(GameArea& area, ObstacleHitServices& services);
    const GrowGrass* GetBlock(int x, int y) const;
    const GrowGrass* GetOrginalBlock(int x, int y) const;
    void ClearBlocks() { growGrasses.clear(); }
};

}  // namespace tovanest::stage

// Its converter is compiled once, with the other obstacle tables (ObstacleTables1.cpp, ObstacleTables2.cpp).
PJ_RECORD_CONVERTER(tovanest::stage::ListGrowGrass);
