#pragma once

#include <vector>

#include "board/Position.h"
#include "platform/json/ConverterFwd.h"
#include "platform/json/Record.h"

namespace tovanest::stage {

// A link chain: the cells it links.
// Only the members the level file stores; the obstacle's rules and run-time state come with
// the obstacle itself.
class LinkGroup {
public:
    std::vector<Position> links;

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(links)};
};

// The level's LinkGroup records, in list order (the first record covering a cell wins).
class ListLink {
public:
    std::vector<LinkGroup> Links;

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(Links)};
};

}  // namespace tovanest::stage

// Its converter is compiled once, with the other obstacle tables (ObstacleTables1.cpp, ObstacleTables2.cpp).
PJ_RECORD_CONVERTER(tovanest::stage::ListLink);
