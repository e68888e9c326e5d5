#pragma once

#include <string>

#include "platform/json/Record.h"
#include "platform/scene/Vector3.h"

namespace tovanest {

// Where one picture object of a room goes: the template to create, its local position and scale
// under its layer, whether it sits in the room's custom layer instead of its piece's depth layer,
// and the animation it plays at rest (empty: none).
struct ViewData {
    std::string resName;
    platform::Vector3 pos{0.0f, 0.0f, 0.0f};
    platform::Vector3 scale{1.0f, 1.0f, 1.0f};
    bool useCustomDepth = false;
    std::string IdleAnimName;
    std::string growAnimName;  // carried; nothing reads it

    static constexpr auto jsonFields =
        platform::json::Fields{PJ_FIELD(resName),      PJ_FIELD(pos),          PJ_FIELD(scale),
                               PJ_FIELD(useCustomDepth), PJ_FIELD(IdleAnimName), PJ_FIELD(growAnimName)};
};

}  // namespace tovanest
