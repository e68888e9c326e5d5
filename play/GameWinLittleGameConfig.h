#pragma once

#include <array>

#include "board/stage/StageData.h"
#include "platform/json/Record.h"

namespace tovanest {

// The multipliers of the win screen's timing game: per level difficulty, without and with the
// subscription, one factor for each of the zone levels 1 to 3. Held by the settings object and
// replaced by the remote flag "UIGameWinGameConfig" when that reads.
struct GameWinLittleGameConfig {
    std::array<float, 3> normalConfig{};
    std::array<float, 3> vipNormalConfig{};
    std::array<float, 3> hardConfig{};
    std::array<float, 3> vipHardConfig{};
    std::array<float, 3> veryHardConfig{};
    std::array<float, 3> vipVeryHardConfig{};

    static constexpr auto jsonFields =
        platform::json::Fields{PJ_FIELD(normalConfig), PJ_FIELD(vipNormalConfig), PJ_FIELD(hardConfig),
                               PJ_FIELD(vipHardConfig), PJ_FIELD(veryHardConfig), PJ_FIELD(vipVeryHardConfig)};

    // The factor of zone `level` (1 to 5, the outer zones repeating the inner ones: elements 0, 1,
    // 2, 1, 0); a difficulty outside the three gives 1, a level outside 1 to 5 is logged and gives 1.
    float GetConfig(StageData::StageDifficuty difficulty, int level, bool isVip) const;
    // Takes the six arrays of the remote flag "UIGameWinGameConfig" when it is set and reads;
    // otherwise (logged when it does not read) the record stays.
    void TryGetRemoteConfig();

    bool operator==(const GameWinLittleGameConfig&) const = default;
};

}  // namespace tovanest
