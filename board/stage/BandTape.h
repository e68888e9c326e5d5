#pragma once

#include <vector>

#include "board/Position.h"
#include "board/TDirection.h"
#include "framework/data/RecordList.h"
#include "platform/json/ConverterFwd.h"
#include "platform/json/Record.h"
#include "board/stage/StripObstacle.h"

namespace tovanest {
class GameArea;
}

namespace tovanest::stage {

class ObstacleHitServices;

// A band tape: a strip obstacle (StripObstacle) with its own look.
class BandTape : public StripObstacle<BandTape> {
public:
    static constexpr StripLook look{
        .element = GameElements::BandTape,
        .hitEffect = "",
        .hitSound = "sound_bandtape_hit",
        .breakEffect = "Effect_BandTape1",
        .breakSound = "sound_bandtape_break",
    };
};

// The level's BandTape records, in list order (the first record covering a cell wins). The board
// holds its own copy; a strip with no hits left leaves the list.
class ListBandTape : public RecordList<ListBandTape, BandTape, "bandTypes"> {
public:
    std::vector<BandTape> bandTypes;
    static constexpr auto kRecords = &ListBandTape::bandTypes;

    void InitData(GameArea& area) const;
    // Level editor: a copy of the record writes its footprint and is appended.
    void AddBlock(GameArea& area, ObstacleHitServices& services, const BandTape& block);
    // Level editor: the first record anchored at the cell leaves the list and empties its anchor.
    void DestroyBlock(GameArea& area, ObstacleHitServices& services, int x, int y);
    bool InRange(int x, int y) const { return GetOrginalBlock(x, y) != nullptr; }
    void EatBlockStart(GameArea& area, ObstacleHitServices& services, int x, int y) const;
    void EatBlockEnd(GameArea& area, ObstacleHitServices& services, int x, int y);
    // The first record anchored at the cell.
    const BandTape* GetBlock(int x, int y) const;
    // The first record covering the cell.
    const BandTape* GetOrginalBlock(int x, int y) const;
    void ClearBlocks() { bandTypes.clear(); }
};

}  // namespace tovanest::stage

// Its converter is compiled once, with the other obstacle tables (ObstacleTables1.cpp, ObstacleTables2.cpp).
PJ_RECORD_CONVERTER(tovanest::stage::ListBandTape);
