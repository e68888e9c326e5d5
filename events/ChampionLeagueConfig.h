#pragma once

#include <vector>

#include "platform/json/Record.h"
#include "player/CommonReward.h"

namespace tovanest {

// The champion league's settings (the settings object's "championLeagueConfig"): the ranking
// tables, which the league itself does not read, and the personal tiers of a round, lowest first.
// The league uses the first three tiers; a tier's `passLevel` is the round's win count that earns
// it.
struct ChampionLeagueConfig {
    struct RankingReward {
        int startRanking = 0;
        int endRanking = 0;
        std::vector<CommonReward> Rewards;

        static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(startRanking), PJ_FIELD(endRanking), PJ_FIELD(Rewards)};
    };
    struct RankingLevelReward {
        int passLevel = 0;
        std::vector<RankingReward> Rewards;

        static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(passLevel), PJ_FIELD(Rewards)};
    };
    struct PersonalReward {
        int passLevel = 0;
        int MasterPoint = 0;
        std::vector<CommonReward> Rewards;

        static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(passLevel), PJ_FIELD(MasterPoint), PJ_FIELD(Rewards)};
    };

    std::vector<RankingLevelReward> rankingRewards;
    std::vector<PersonalReward> personalRewards;

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(rankingRewards), PJ_FIELD(personalRewards)};

    // The settings in force' league part (none while no settings are in force).
    static const ChampionLeagueConfig* Instance();
};

}  // namespace tovanest
