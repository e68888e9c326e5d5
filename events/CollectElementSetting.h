#pragma once

#include <vector>

#include "board/GameElements.h"
#include "board/TBlockColor.h"
#include "platform/json/Record.h"
#include "platform/text/DateTime.h"
#include "player/CommonRewards.h"

namespace tovanest {

// One kind of the weekly collection event, as the designers tune it in the settings object
// ("collectElementSetting_1" and "collectElementSetting_2"): the weekday whose local midnight
// opens its window, how many days it stays open, the piece that counts, and its ladder of levels.
struct CollectElementSetting {
    // One level of the ladder: the experience it needs and what completing it pays.
    struct CollectElementRewardConfig {
        int m_count = 0;
        CommonRewards m_rewards;
        static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(m_count), PJ_FIELD(m_rewards)};
    };

    platform::DayOfWeek m_startDay = platform::DayOfWeek::Sunday;
    int m_totalDays = 0;
    GameElements m_element = GameElements::None;
    // None: a piece of any colour counts.
    TBlockColor m_color = TBlockColor::None;
    // The levels in order; its length is the level count.
    std::vector<CollectElementRewardConfig> m_rewardConfig;
    // Count added per move left at the end of a won level.
    int m_rewardFlowMulti = 1;

    static constexpr auto jsonFields =
        platform::json::Fields{PJ_FIELD(m_startDay),     PJ_FIELD(m_totalDays),    PJ_FIELD(m_element),
                               PJ_FIELD(m_color),        PJ_FIELD(m_rewardConfig), PJ_FIELD(m_rewardFlowMulti)};
};

}  // namespace tovanest
