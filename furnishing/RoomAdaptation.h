#pragma once

#include "platform/json/Record.h"

namespace tovanest {

// How a room picture fits the screen, part of each room's data: the picture's full size and the
// part of it that must stay visible, in picture pixels.
struct RoomAdaptation {
    int realWidth = 1440;
    int realHeight = 2340;
    int activeWidth = 1080;
    int activeHeight = 1920;

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(realWidth), PJ_FIELD(realHeight),
                                                              PJ_FIELD(activeWidth), PJ_FIELD(activeHeight)};
};

}  // namespace tovanest
