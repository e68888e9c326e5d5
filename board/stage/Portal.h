#pragma once


#include "board/Position.h"
#include "framework/data/Serialization.h"
#include "platform/json/ConverterFwd.h"
#include "platform/json/Record.h"

namespace tovanest::stage {

// A portal, keyed by its exit cell: the piece on `from` passes through to the exit. `to` and
// `flag` are kept for the editor.
class Portal {
public:
    Position from = Position::UnAvailablePos;
    Position to = Position::UnAvailablePos;
    int flag = 0;

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(from), PJ_FIELD(to), PJ_FIELD(flag)};
};

// The level's Portal records by their keys.
using DictPortal = Serialization<int, Portal>;

}  // namespace tovanest::stage

// Its converter is compiled once, with the level's other tables (StageDataTables.cpp).
PJ_RECORD_CONVERTER(tovanest::stage::DictPortal);
