#pragma once

#include <vector>

#include "platform/json/Record.h"

namespace tovanest {

// The battle pass's experience tables by the player's lifetime: each table applies from its
// lifetime day on, and its rows give the experience needed to leave the pass levels below a row's
// level. The settings hold one (battlePassDefaultExpConfig); the remote flag
// "BattlePassExpRemoteConfig" may replace it.
struct BattlePassExpConfig {
    struct LevelToExpItem {
        int level = 0;  // the row applies to pass levels below this value
        int exp = 0;    // experience needed to leave such a level
        static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(level), PJ_FIELD(exp)};
        bool operator==(const LevelToExpItem&) const = default;
    };
    struct LevelToExpConfigs {
        int LT = 0;  // lifetime-day threshold of the table
        std::vector<LevelToExpItem> levelExp;
        static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(LT), PJ_FIELD(levelExp)};
    };

    std::vector<LevelToExpConfigs> expConfigs;

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(expConfigs)};

    // The table in use: the rows of the last table whose LT lies below the player's lifetime day
    // (App::LT, or the developer's debugLT when develop mode is on and it is above 0); the first
    // table when none does; no rows without tables.
    const std::vector<LevelToExpItem>& GetCurrentConfig() const;
    // The same choice for a given lifetime day.
    const std::vector<LevelToExpItem>& GetConfigForLifetime(int lifetimeDay) const;
};

}  // namespace tovanest
