#include "shop/SubscribeManager.h"

#include "framework/TovanestSettingData.h"
#include "framework/TovanesteApp.h"
#include "player/CommonRewards.h"

namespace tovanest {

void SubscribeManager::SendDailyReward() {
    m_dailyRewardDue = false;
    ++SentDailyRewards;
    if (TovanesteApp::SettingData) TovanesteApp::SettingData->subscriptionConfig.DailyRewards.Accept("Subscribe_Daily");
}

}  // namespace tovanest
