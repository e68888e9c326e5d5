#pragma once

#include <optional>
#include <vector>

#include "board/stage/StageData.h"
#include "platform/json/Record.h"

namespace tovanest {

// The league's stage list: the text asset "ChampionLeagueLevelConfig" of the loaded bundles,
// {"LevelData":[{"Stage":12,"Difficulty":1}, ...]}. Only `Stage` (a campaign stage) is used; the
// order of the list is the order in which the pool is filled again. Read on first use and kept for
// the process; a missing or unreadable asset is logged and reads as an empty list.
struct ChampionLeagueLevelConfig {
    struct LevelData {
        int Stage = 0;
        StageData::StageDifficuty Difficulty = StageData::StageDifficuty::Normal;
        // Not part of the JSON form.
        int dimension = 0;
        bool HasFTUE = false;

        static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(Stage), PJ_FIELD(Difficulty)};
    };

    // The member shares the record's name; elsewhere the record is `struct ChampionLeagueLevelConfig::LevelData`.
    std::vector<ChampionLeagueLevelConfig::LevelData> LevelData;

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(LevelData)};

    static const ChampionLeagueLevelConfig& GetLevelConfig();
    // Tests and the developer hand in a list (none: read the asset again at the next use).
    static void SetLevelConfig(std::optional<ChampionLeagueLevelConfig> config);
};

}  // namespace tovanest
