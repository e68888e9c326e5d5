#pragma once

#include <vector>

#include "platform/json/Record.h"
#include "player/CommonRewards.h"

namespace tovanest {

// The rewards for finishing a room, part of the settings object: one entry per room id, and the
// default entry for every room without one.
struct BuildProgressRewardSetting {
    struct BuildProgressData {
        int roomId = 0;
        CommonRewards targets;

        static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(roomId), PJ_FIELD(targets)};
    };

    BuildProgressData DefaultData;
    std::vector<BuildProgressData> Datas;

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(DefaultData), PJ_FIELD(Datas)};

    // The settings object's table, read on every use; none while the settings are not loaded.
    static const BuildProgressRewardSetting* Instance();
    // The rewards of a room id: the last entry of that id, else the default entry.
    const CommonRewards& GetRewards(int roomId) const;
};

}  // namespace tovanest
