#pragma once


#include "board/GameElements.h"
#include "board/TBlockColor.h"
#include "framework/data/Serialization.h"
#include "platform/json/ConverterFwd.h"
#include "platform/json/Record.h"

namespace tovanest::stage {

// What the ice-cage piece on a cell holds: the caged element, its hits and its colour.
class IceCageData {
public:
    GameElements elements = GameElements::Block;
    int hp = 1;
    TBlockColor color = TBlockColor::None;

    IceCageData() = default;
    IceCageData(GameElements aElements, int aHp, TBlockColor aColor) : elements(aElements), hp(aHp), color(aColor) {}

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(elements), PJ_FIELD(hp), PJ_FIELD(color)};
};

// The level's IceCageData records by their keys.
using DictIceCage = Serialization<int, IceCageData>;

}  // namespace tovanest::stage

// Its converter is compiled once, with the level's other tables (StageDataTables.cpp).
PJ_RECORD_CONVERTER(tovanest::stage::DictIceCage);
