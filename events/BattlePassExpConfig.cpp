/*
 * Picks the experience table that matches how long the player has had the game, taking the day
 * from App::LT or, in develop mode, from a positive debug hook value.
 */
#include "events/BattlePassExpConfig.h"

#include "events/BattlePassHooks.h"
#include "framework/app/App.h"

namespace tovanest {

const std::vector<BattlePassExpConfig::LevelToExpItem>& BattlePassExpConfig::GetCurrentConfig() const {
    int day = App::LT;
    if (App::DevelopMode() && BattlePassHooks::debugLT) {
        const int debug = BattlePassHooks::debugLT();
        if (debug > 0) day = debug;
    }
    return GetConfigForLifetime(day);
}

const std::vector<BattlePassExpConfig::LevelToExpItem>& BattlePassExpConfig::GetConfigForLifetime(int lifetimeDay) const {
    static const std::vector<LevelToExpItem> kNone;
    if (expConfigs.empty()) return kNone;
    const LevelToExpConfigs* chosen = &expConfigs.front();
    for (const LevelToExpConfigs& config : expConfigs) {
        // The last match wins, so list order counts: with LT 0 and 7, day 7 keeps the first table
        // and day 8 takes the second.
        if (config.LT < lifetimeDay) chosen = &config;
    }
    return chosen->levelExp;
}

}  // namespace tovanest
