#pragma once

namespace tovanest {

// Fills in what the battle pass asks of the home screen and the folders above it
// (BattlePassHooks): the developer switches, the achievement points, the end pop-up and whether
// a level is being played. Called once at start-up.
class BattlePassHomeHooks {
public:
    BattlePassHomeHooks() = delete;
    static void Fill();
};

}  // namespace tovanest
