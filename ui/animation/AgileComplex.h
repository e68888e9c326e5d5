#pragma once

#include <string>
#include <vector>

#include "platform/json/Record.h"
#include "ui/animation/AgileComplexData.h"

namespace tovanest {

// A composite animation of several carriers, built by code (no table holds it).
class AgileComplex {
public:
    std::string name;
    std::vector<AgileComplexData> datas;

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(name), PJ_FIELD(datas)};
};

}  // namespace tovanest
