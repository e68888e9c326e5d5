#pragma once

#include <string>

#include "platform/json/Record.h"
#include "platform/scene/Vector2.h"
#include "ui/animation/AgileMode1Type.h"

namespace tovanest {

// One carrier of a composite animation.
class AgileComplexData {
public:
    std::string agileName;  // agile played
    int group = 0;
    std::string img;        // sprite name
    AgileMode1Type atlas = AgileMode1Type::None;
    int depth = 0;          // sorting order
    platform::Vector2 size;

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(agileName), PJ_FIELD(group), PJ_FIELD(img),
                                                  PJ_FIELD(atlas),     PJ_FIELD(depth), PJ_FIELD(size)};
};

}  // namespace tovanest
