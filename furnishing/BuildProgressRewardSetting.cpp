/*
 * Looks up a room's completion rewards in the settings.
 */
#include "furnishing/BuildProgressRewardSetting.h"

#include "framework/data/SettingParts.h"

namespace tovanest {

const BuildProgressRewardSetting* BuildProgressRewardSetting::Instance() {
    return SettingParts::Get<BuildProgressRewardSetting>();
}

const CommonRewards& BuildProgressRewardSetting::GetRewards(int roomId) const {
    // Walking from the back lets the later of two entries with the same roomId win.
    for (auto entry = Datas.rbegin(); entry != Datas.rend(); ++entry) {
        if (entry->roomId == roomId) return entry->targets;
    }
    return DefaultData.targets;
}

}  // namespace tovanest
