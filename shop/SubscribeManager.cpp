#include "shop/SubscribeManager.h"

#include "framework/data/TovanestSettingData.h"
#include "framework/app/TovanesteApp.h"
#include "player/CommonRewards.h"

namespace tovanest {

void SubscribeManager::SendDailyReward() {
    m_dailyRewardDue = false;
    ++SentDailyRewards;
    if (TovanesteApp::SettingData) TovanesteApp::SettingData->subscriptionConfig.DailyRewards.Accept("Subscribe_Daily");
}

}  // namespace tovanest
