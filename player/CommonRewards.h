#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/json/Record.h"
#include "player/CommonReward.h"

namespace tovanest {

// A list of rewards granted together (a daily gift, a beginner ad gift, a pack), with an optional
// gift box: an iconId above 0 names the box picture and the box the reveal opens. Read from the
// settings and remote configuration as {"commonReward":[...],"iconId":3}.
struct CommonRewards {
    std::vector<CommonReward> commonReward;
    int iconId = 0;

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(commonReward), PJ_FIELD(iconId)};

    // Accepts every reward in order; then, with an iconId above 0, the next reveal opens that box.
    void Accept(std::string_view sources) const;
    // "c_gift_" + iconId for a box; else the first reward's icon (the empty text for no reward).
    std::string GetIconStr() const;
    // The empty text for a box; else the first reward's count text (empty for no reward).
    std::string GetCountStr() const;

    // A list read from JSON text; a text that does not read is logged and gives an empty list.
    static CommonRewards FromJson(std::string_view text);
    std::string ToJson() const;

    bool operator==(const CommonRewards&) const = default;
};

}  // namespace tovanest
