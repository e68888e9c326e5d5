#include "shop/SubscribeManager.h"

#include "ads_analytics/AdsAdapter.h"
#include "ads_analytics/QuilloraPlugin.h"
#include "framework/data/SettingParts.h"
#include "player/CommonRewards.h"
#include "shop/SubscriptionConfig.h"

namespace tovanest {

void SubscribeManager::RemoveAds() {
    if (QLPlugin::AdsAdapter* ads = QuilloraPlugin::Ads()) ads->TagPurchase();
}

void SubscribeManager::SendDailyReward() {
    m_dailyRewardDue = false;
    ++SentDailyRewards;
    if (SubscriptionConfig* config = SettingParts::Get<SubscriptionConfig>()) config->DailyRewards.Accept("Subscribe_Daily");
}

}  // namespace tovanest
