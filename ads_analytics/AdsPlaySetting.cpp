#include "ads_analytics/AdsPlaySetting.h"

#include "ads_analytics/AdsPlaySettingCalls.h"

namespace tovanest::QLPlugin {

void AdsPlaySetting::RefreshPerDay() { ++AdsPlaySettingCalls::RefreshPerDayCount; }
void AdsPlaySetting::RefreshPerStage() { ++AdsPlaySettingCalls::RefreshPerStageCount; }

}  // namespace tovanest::QLPlugin
