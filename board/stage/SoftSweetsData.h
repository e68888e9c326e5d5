#pragma once

#include <utility>
#include <vector>

#include "board/Position.h"
#include "framework/data/RecordList.h"
#include "platform/json/ConverterFwd.h"
#include "platform/json/Record.h"

namespace tovanest {
class GameArea;
}

namespace tovanest::stage {

class ListSoftSweetsData;
class ObstacleHitServices;

// A soft sweet: big (2x2, 4 hits), medium (two cells, 2 hits) or small (one cell, 1 hit), anchored
// at its top-left cell. A broken big one sends two medium ones, a medium one two small ones, to
// random free plain pieces anywhere on the board; a small one counts one unit. A fragment that
// finds no room is credited at once with the units it would have yielded.
class SoftSweetsData {
public:
    static constexpr int kBig = 4;

    Position position;
    int hp = kBig;      // stored, but every level piece starts whole
    int MaxHp = kBig;   // run time: the size
    bool showState = false;  // run time: a medium piece stands upright

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(position), PJ_FIELD(hp)};

    SoftSweetsData() = default;
    SoftSweetsData(int x, int y, int hpValue, int maxHp, bool upright)
        : position(x, y), hp(hpValue), MaxHp(maxHp), showState(upright) {}
    // A copy of a level piece starts whole.
    SoftSweetsData(const SoftSweetsData& other) : position(other.position) {}
    SoftSweetsData& operator=(const SoftSweetsData& other);
    SoftSweetsData(SoftSweetsData&&) = default;
    SoftSweetsData& operator=(SoftSweetsData&&) = default;

    void InitBlock(GameArea& area);
    // Level editor: refused when a cell of the 2x2 is not on the board or already covered.
    bool SetData(const GameArea& area, int x, int y);
    bool IsRange(int x, int y, int size) const;
    void EatBlockStart(ObstacleHitServices& services);
    // The end of the breaking hit: the cells empty and the piece splits (or counts, when small).
    void EatBlockEnd(GameArea& area, ObstacleHitServices& services, ListSoftSweetsData& container);
    void DestroyBlock(GameArea& area) const;
    bool SweetsMediuBroken() const { return (MaxHp == 4 || MaxHp == 2) && hp == 1; }

    // A big piece's landings, in the order chosen: the fragment's anchor and its kind (3 upright,
    // 2 flat).
    const std::vector<std::pair<Position, int>>& Landings() const { return m_tempGenPost; }

    // The big split without its effect.
    void GenMediuStart(GameArea& area, ObstacleHitServices& services, ListSoftSweetsData& container);

private:
    void FindAvailablePointVertical(GameArea& area, ObstacleHitServices& services, ListSoftSweetsData& container);
    void GenMinSoft(GameArea& area, ObstacleHitServices& services, ListSoftSweetsData& container);
    bool SatisfyTheQuery(GameArea& area, const ListSoftSweetsData& container, int x, int y) const;
    void GenerateMedium(GameArea& area, ObstacleHitServices& services, ListSoftSweetsData& container, int kind, int x,
                        int y) const;
    void RecycleOldBlock(GameArea& area, ObstacleHitServices& services, int x, int y) const;
    void CreditOne(ObstacleHitServices& services) const;

    std::vector<std::pair<Position, int>> m_tempGenPost;
};

// The level's soft sweets and the fragments split off during play. Lookups search the level's
// pieces first, then the fragments, each in list order.
class ListSoftSweetsData : public RecordList<ListSoftSweetsData, SoftSweetsData, "softSweets"> {
public:
    std::vector<SoftSweetsData> softSweets;
    static constexpr auto kRecords = &ListSoftSweetsData::softSweets;
    std::vector<SoftSweetsData> tempCreationSoftSweets;       // run time
    std::vector<std::pair<Position, int>> TempGendPost;       // run time: cells held for landing fragments

    ListSoftSweetsData() = default;
    // A copy holds whole level pieces and no fragments.
    ListSoftSweetsData(const ListSoftSweetsData& other) : softSweets(other.softSweets) {}
    ListSoftSweetsData& operator=(const ListSoftSweetsData& other);
    ListSoftSweetsData(ListSoftSweetsData&&) = default;
    ListSoftSweetsData& operator=(ListSoftSweetsData&&) = default;

    void InitData(GameArea& area);
    void AddBlock(GameArea& area, ObstacleHitServices& services, const SoftSweetsData& piece);
    bool IsRange(int x, int y) const { return GetBlock(x, y) != nullptr; }
    bool IsRangeTempSoftSweets(int x, int y) const;
    void EatBlockStart(ObstacleHitServices& services, int x, int y);
    void EatBlockEnd(GameArea& area, ObstacleHitServices& services, int x, int y);
    SoftSweetsData* GetBlock(int x, int y);
    const SoftSweetsData* GetBlock(int x, int y) const;
    void DestroyBlock(GameArea& area, int x, int y);
    void ClearBlock();
    bool SatisfyTheQuery(int x, int y) const;
    void AddGenPost(int x, int y, int kind);
    void RemoveGenPost(int x, int y, int kind);
};

}  // namespace tovanest::stage

// Its converter is compiled once, with the other obstacle tables (ObstacleTables1.cpp, ObstacleTables2.cpp).
PJ_RECORD_CONVERTER(tovanest::stage::ListSoftSweetsData);
