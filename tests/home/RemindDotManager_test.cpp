// The reminder dots' answers: the battle-pass rewards that wait to be claimed, and the first
// instance kept.
#include "home/RemindDotManager.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "events/BattlePassManager.h"

namespace tovanest {
namespace {

// Each level reached gives one free reward, and one paid reward with the premium pass, minus those
// already claimed. Level 5 gives 5 without premium and 10 with it.
TEST(RemindDotManager, CountsTheFreeAndPaidRewardsOfPassLevelsOneToThirty) {
    RemindDotManager dots;
    EXPECT_EQ(dots.BattlePassRewardCount(), 0) << "no pass";
    // Made after `dots`, so the count has to look for the pass when asked, not when the dots are
    // constructed.
    BattlePassManager pass;
    struct Case {
        const char* name;
        int level;
        bool paid;
        std::set<int> claimedFree, claimedPaid;
        int count;
    };
    const std::vector<Case> cases = {
        {"level 5, free track only", 5, false, {}, {}, 5},
        {"level 5 with the premium pass", 5, true, {}, {}, 10},
        {"level 1 claimed free, paid waiting, premium", 1, true, {1}, {}, 1},
        {"level 1 claimed free, no premium", 1, false, {1}, {}, 0},
        {"level 2 both claimed at 1, premium", 2, true, {1}, {1}, 2},
        {"levels past 30 never count", 40, false, {}, {}, 30},
        {"level 0: nothing reached", 0, true, {}, {}, 0},
    };
    for (const Case& c : cases) {
        pass.CurrentData.level = c.level;
        pass.CurrentData.paid = c.paid;
        // All 30 levels start unclaimed in each case. Level lv is stored at index lv - 1.
        pass.CurrentData.getRewards.assign(30, BattlePassData::RewardFlow::GetNone);
        for (int lv : c.claimedFree) pass.CurrentData.getRewards[static_cast<size_t>(lv - 1)] = BattlePassData::RewardFlow::GetFree;
        // Runs after the free claims so that it can merge with them: level 1 claimed on both
        // tracks becomes GetAll. In the level 2 case this leaves only the two rewards of level 2.
        for (int lv : c.claimedPaid) {
            BattlePassData::RewardFlow& flow = pass.CurrentData.getRewards[static_cast<size_t>(lv - 1)];
            flow = flow == BattlePassData::RewardFlow::GetFree ? BattlePassData::RewardFlow::GetAll : BattlePassData::RewardFlow::GetPaid;
        }
        EXPECT_EQ(dots.BattlePassRewardCount(), c.count) << c.name;
    }
}

TEST(RemindDotManager, ASecondConstructionKeepsTheFirstInstance) {
    RemindDotManager first;
    // Constructing another one while the first lives must not move Instance.
    RemindDotManager second;
    EXPECT_EQ(RemindDotManager::Instance, &first);
    EXPECT_TRUE(first.SettingDotActive()) << "not signed in with a social account";
}

}  // namespace
}  // namespace tovanest
