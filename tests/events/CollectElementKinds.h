#pragma once

#include <initializer_list>

#include "events/CollectElementManager.h"
#include "player/CommonReward.h"
#include "player/CommonRewards.h"
#include "player/ResType.h"

namespace tovanest::testing {

// The collection event's two kinds as a test tunes them, in force while the object lives (the
// settings lookup before it comes back afterwards):
//   purple:   Monday for 3 days, plain pieces of Color5, levels needing 100, 200, 300;
//   fly bomb: Thursday for 4 days, fly bombs of any colour, levels needing 10, 20, two per move.
// Every level pays 1000 diamonds unless a test changes it.
class CollectElementKinds {
public:
    CollectElementKinds() : m_previous(CollectElementManager::settingSource) {
        purple = {};
        purple.m_startDay = platform::DayOfWeek::Monday;
        purple.m_totalDays = 3;
        purple.m_element = GameElements::Block;
        purple.m_color = TBlockColor::Color5;
        purple.m_rewardConfig = Ladder({100, 200, 300});
        flyBomb = {};
        flyBomb.m_startDay = platform::DayOfWeek::Thursday;
        flyBomb.m_totalDays = 4;
        flyBomb.m_element = GameElements::FlyBomb;
        flyBomb.m_rewardConfig = Ladder({10, 20});
        flyBomb.m_rewardFlowMulti = 2;
        CollectElementManager::settingSource = &Of;
    }
    ~CollectElementKinds() { CollectElementManager::settingSource = m_previous; }
    CollectElementKinds(const CollectElementKinds&) = delete;
    CollectElementKinds& operator=(const CollectElementKinds&) = delete;

    static std::vector<CollectElementSetting::CollectElementRewardConfig> Ladder(std::initializer_list<int> needs) {
        std::vector<CollectElementSetting::CollectElementRewardConfig> levels;
        for (int need : needs) {
            CollectElementSetting::CollectElementRewardConfig level;
            level.m_count = need;
            CommonReward diamonds;
            diamonds.type = ResType::Money;
            diamonds.count = 1000;
            level.m_rewards.commonReward.push_back(diamonds);
            levels.push_back(level);
        }
        return levels;
    }

    static inline CollectElementSetting purple;
    static inline CollectElementSetting flyBomb;

private:
    static const CollectElementSetting* Of(CollectElementManager::EType type) {
        return type == CollectElementManager::EType::CollectPurple ? &purple : &flyBomb;
    }
    const CollectElementSetting* (*m_previous)(CollectElementManager::EType);
};

}  // namespace tovanest::testing
