#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/json/Record.h"
#include "ui/animation/AgileData.h"

namespace tovanest {

// One named UI animation: an ordered list of steps played one after another.
class Agile {
public:
    enum class Mode { Customer = 1, Window = 2, WindowSub = 3 };

    std::string Name;
    std::string Id;  // shown in the player's error about a changed play sequence
    int animId = 0;
    Mode type = Mode::Customer;
    std::vector<AgileData> datas;

    // The first step with that name, or none.
    const AgileData* GetData(std::string_view dataName) const {
        for (const auto& d : datas)
            if (d.name == dataName) return &d;
        return nullptr;
    }

    static constexpr auto jsonFields =
        platform::json::Fields{PJ_FIELD(Name), PJ_FIELD(Id), PJ_FIELD(animId), PJ_FIELD(type), PJ_FIELD(datas)};
};

}  // namespace tovanest
