#pragma once

#include <string>

#include "platform/json/Record.h"
#include "platform/scene/Vector3.h"

namespace tovanest {

// Where a channel's particle effect draws relative to the animated object.
enum class TweenEffectSorting { None = 0, Front = 1, Back = 2 };

// The particle effect started with one animation channel.
class TweenerEffectData {
public:
    std::string effect;  // effect template name; blank: no effect
    float delay = 0.0f;  // seconds
    TweenEffectSorting sort = TweenEffectSorting::None;
    bool asChild = false;  // the effect follows the object as its child
    platform::Vector3 scale = platform::Vector3::one();
    platform::Vector3 offset = platform::Vector3::zero();

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(effect), PJ_FIELD(delay),  PJ_FIELD(sort),
                                                  PJ_FIELD(asChild), PJ_FIELD(scale), PJ_FIELD(offset)};
};

}  // namespace tovanest
