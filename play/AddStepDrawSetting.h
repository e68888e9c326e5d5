#pragma once

#include <vector>

#include "platform/json/Record.h"
#include "player/RandomCommonReward.h"

namespace tovanest {

// The prize tables of the step wheel: entry i of a table is the prize of sector i, for a spin paid
// with diamonds (m_configs) or with an ad (m_adsConfigs); m_configs entry 0 is also the prize of
// every tenth spin. The record in use is the remote flag "AddStepDrawCloudConfig" when it reads and
// both tables hold 1 to 8 entries (the wheel has 8 sectors), else the settings object's.
struct AddStepDrawSetting {
    static constexpr int kMaxSectors = 8;

    std::vector<RandomCommonReward> m_configs;
    std::vector<RandomCommonReward> m_adsConfigs;

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(m_configs), PJ_FIELD(m_adsConfigs)};

    // The record in use; Init() while none is loaded.
    static const AddStepDrawSetting& Instance();
    // Loads the record in use (see the class comment).
    static void Init();
    // Forgets the record in use (the next Instance loads it again).
    static void Reset();
    // Both tables hold 1 to 8 entries.
    bool IsValid() const;

    bool operator==(const AddStepDrawSetting&) const = default;
};

}  // namespace tovanest
