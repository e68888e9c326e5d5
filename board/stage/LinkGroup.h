#pragma once

#include <map>
#include <vector>

#include "board/Position.h"
#include "framework/data/RecordList.h"
#include "platform/json/ConverterFwd.h"
#include "platform/json/Record.h"

namespace platform {
class SystemRandom;
}

namespace tovanest {
class GameArea;
}

namespace tovanest::stage {

class ObstacleHitServices;

// A link chain: cells with 5 hits each, kept in each cell's Link slot. Hits wear single links;
// when one runs out, every link is set to one hit left and the chain explodes in a wave from the
// broken link. When the last link is down, every link is credited and the chain goes.
class LinkGroup {
public:
    static constexpr float kFirstDelay = 0.2f;     // the broken link's own hit
    static constexpr float kDelayPerCell = 0.1f;   // and the wave, per cell of distance

    std::vector<Position> links;
    bool hasSentCommand = false;  // run time: the chain exploded

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(links)};

    LinkGroup() = default;
    // A copy stands unexploded, its waves not yet chosen.
    LinkGroup(const LinkGroup& other) : links(other.links) {}
    LinkGroup& operator=(const LinkGroup& other);
    LinkGroup(LinkGroup&&) = default;
    LinkGroup& operator=(LinkGroup&&) = default;

    void InitBlock(GameArea& area) const;
    // Level editor: a new link must lie on the board and beside a link of the chain.
    bool AddData(GameArea& area, ObstacleHitServices& services, int x, int y);
    bool InRange(int x, int y) const;
    void GetAllDirectionState(int x, int y, bool& hasUp, bool& hasDown, bool& hasLeft, bool& hasRight, bool& hasUpLeft,
                              bool& hasUpRight, bool& hasDownLeft, bool& hasDownRight) const;
    std::vector<Position> GetAllPos() const { return links; }
    // The link on (x, y) takes one hit; the last link down credits the whole chain.
    void EatBlockStart(GameArea& area, ObstacleHitServices& services, int x, int y);
    // Every link's slot is down (an emptied slot counts as down).
    bool NeedDestory(const GameArea& area) const;
    void OnCollectLink(ObstacleHitServices& services) const;
    // The explosion from the broken link (x, y): once per chain.
    void EatAllBlock(GameArea& area, ObstacleHitServices& services, int x, int y);
    void DestroyBlock(GameArea& area, ObstacleHitServices& services) const;

    // The ornamental wave of a link cell, 1 to 3 (0 for none), chosen once per cell so that
    // neighbouring links differ. Drawing only: it never touches the board's seeded source.
    int GetWaveType(const Position& p);
    bool CanUseWave(const Position& p, int type) const;
    // The chain's own wave draws, seeded from the clock once per process.
    static platform::SystemRandom& randomType();

private:
    int RecordedWave(int x, int y) const;

    std::map<Position, int> useWave;
};

// The level's LinkGroup records, in list order (the first record covering a cell wins).
class ListLink : public RecordList<ListLink, LinkGroup, "Links"> {
public:
    std::vector<LinkGroup> Links;
    static constexpr auto kRecords = &ListLink::Links;

    void InitData(GameArea& area) const;
    // Level editor: a copy of the chain writes its links and is appended.
    void AddBlock(GameArea& area, ObstacleHitServices& services, const LinkGroup& group);
    bool InRange(int x, int y) const { return GetBlock(x, y) != nullptr; }
    // Level editor: the chain with a link on the cell leaves the list and empties its cells.
    void DestroyBlock(GameArea& area, ObstacleHitServices& services, int x, int y);
    void EatBlockStart(GameArea& area, ObstacleHitServices& services, int x, int y);
    LinkGroup* GetBlock(int x, int y);
    const LinkGroup* GetBlock(int x, int y) const;
    void ClearBlocks() { Links.clear(); }
};

}  // namespace tovanest::stage

// Its converter is compiled once, with the other obstacle tables (ObstacleTables1.cpp, ObstacleTables2.cpp).
PJ_RECORD_CONVERTER(tovanest::stage::ListLink);
