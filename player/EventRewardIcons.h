#pragma once

#include <string>

#include "player/CommonReward.h"

namespace tovanest {

// The collection event's icons of a reward, as the reward reveal shows them when it is told to
// use the event's icons: of a diamond amount and of one reward. The collection event fills these
// in as it is made; before that the reveal's own stand for them (the diamonds' "c_item_gems" and
// the reward's icon).
class EventRewardIcons {
public:
    EventRewardIcons() = delete;

    static std::string GetMoneyIcon(int count) { return moneyIcon != nullptr ? moneyIcon(count) : "c_item_gems"; }
    static std::string GetRewardIcon(const CommonReward& reward) {
        return rewardIcon != nullptr ? rewardIcon(reward) : reward.GetIconStr(false);
    }

    static inline std::string (*moneyIcon)(int count) = nullptr;
    static inline std::string (*rewardIcon)(const CommonReward& reward) = nullptr;
};

}  // namespace tovanest
