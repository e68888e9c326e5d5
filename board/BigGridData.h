#pragma once

#include <string>
#include <vector>

#include "board/Position.h"
#include "platform/json/Record.h"

namespace tovanest {

// A designer record of a big (multi-cell) sprite; serialised, not used by the board's play.
struct BigGridData {
    std::vector<Position> PositionArray;
    int ID = 0;
    int Strenth = 0;
    std::string SpriteName;
    Position SpriteSize;
    Position SpriteOffset;
    int GenObj = 0;
    int GenType = 0;
    std::string EditImg;

    static constexpr auto jsonFields =
        platform::json::Fields{PJ_FIELD(PositionArray), PJ_FIELD(ID),      PJ_FIELD(Strenth),
                   PJ_FIELD(SpriteName),    PJ_FIELD(SpriteSize), PJ_FIELD(SpriteOffset),
                   PJ_FIELD(GenObj),        PJ_FIELD(GenType), PJ_FIELD(EditImg)};
};

}  // namespace tovanest
