#include "furnishing/BuildProgressRewardSetting.h"

#include "framework/data/TovanestSettingData.h"
#include "framework/app/TovanesteApp.h"

namespace tovanest {

const BuildProgressRewardSetting* BuildProgressRewardSetting::Instance() {
    const TovanestSettingData* settings = TovanesteApp::SettingData.get();
    return settings ? &settings->buildProgressRewardSetting : nullptr;
}

const CommonRewards& BuildProgressRewardSetting::GetRewards(int roomId) const {
    for (auto entry = Datas.rbegin(); entry != Datas.rend(); ++entry) {
        if (entry->roomId == roomId) return entry->targets;
    }
    return DefaultData.targets;
}

}  // namespace tovanest
