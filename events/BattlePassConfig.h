#pragma once

#include <vector>

#include "platform/json/Record.h"
#include "player/CommonRewards.h"

namespace tovanest {

// One week's reward table of the battle pass: entry n-1 of each list is the reward of pass level
// n. The settings hold the template (battlePassDefaultConfig); the manager copies its lists into
// a record of its own each start and gives it the week id from its calendar.
struct BattlePassConfig {
    int id = 0;
    std::vector<CommonRewards> freeRewards;
    std::vector<CommonRewards> paidRewards;

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(id), PJ_FIELD(freeRewards), PJ_FIELD(paidRewards)};

    // Both lists hold more than 29 entries.
    bool IsAvailable() const { return freeRewards.size() > 29 && paidRewards.size() > 29; }
    // Entry lv-1 of the free or the paid list; none when lv-1 lies outside it.
    const CommonRewards* InvokeReward(int lv, bool free) const {
        const std::vector<CommonRewards>& list = free ? freeRewards : paidRewards;
        return lv >= 1 && lv <= static_cast<int>(list.size()) ? &list[static_cast<size_t>(lv - 1)] : nullptr;
    }
};

}  // namespace tovanest
