#include "shop/SubscribeManager.h"

#include "framework/data/SettingParts.h"
#include "player/CommonRewards.h"
#include "shop/SubscriptionConfig.h"

namespace tovanest {

void SubscribeManager::SendDailyReward() {
    m_dailyRewardDue = false;
    ++SentDailyRewards;
    if (SubscriptionConfig* config = SettingParts::Get<SubscriptionConfig>()) config->DailyRewards.Accept("Subscribe_Daily");
}

}  // namespace tovanest
