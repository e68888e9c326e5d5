#pragma once

#include <tuple>
#include <vector>

#include "board/Position.h"
#include "level/CollectItem.h"
#include "platform/json/Record.h"

namespace tovanest::stage {

// A curtain: the rectangle it covers (top-left and bottom-right cells) and its own goal.
// Only the members the level file stores; the obstacle's rules and run-time state come with
// the obstacle itself.
class Curtain {
public:
    Position pointStart;
    Position pointEnd;
    CollectItem collectItem;

    static constexpr auto jsonFields = std::tuple{PJ_FIELD(pointStart), PJ_FIELD(pointEnd), PJ_FIELD(collectItem)};
};

// The level's Curtain records, in list order (the first record covering a cell wins).
class ListCurtain {
public:
    std::vector<Curtain> curtains;

    static constexpr auto jsonFields = std::tuple{PJ_FIELD(curtains)};
};

}  // namespace tovanest::stage
