/*
 * Works out reminder states from the battle-pass and social sign-in managers, asking them afresh
 * on every call.
 */
#include "home/RemindDotManager.h"

#include "cloud/SocialLoginManager.h"
#include "events/BattlePassManager.h"

namespace tovanest {

namespace {
constexpr int kPassLevels = 30;
}

int RemindDotManager::BattlePassRewardCount() const {
    const BattlePassManager* pass = BattlePassManager::instance;
    if (!pass) return 0;
    int count = 0;
    // A level with both rewards open adds two, so the result lies between 0 and 60.
    for (int level = 1; level <= kPassLevels; ++level) {
        if (pass->CurrentData.IsCanCollectReward(level, true, false)) ++count;
        if (pass->CurrentData.IsCanCollectReward(level, false, false)) ++count;
    }
    return count;
}

bool RemindDotManager::SettingDotActive() const {
    const SocialLoginManager* social = SocialLoginManager::Instance;
    return !(social && social->HasLogined());
}

}  // namespace tovanest
