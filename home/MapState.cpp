#include "home/MapState.h"

#include "events/BattlePassManager.h"
#include "framework/App.h"
#include "home/GameState.h"
#include "home/MapPopManager.h"

namespace tovanest {

// Not there yet: the rest of the load completion (the room, the home data, the home screen and
// its tutorials, the ad start, the load-time report). The home screen, once built, pops the queue
// at its three moments: the last step of its show sequence, the change to its main page, and the
// close of a popped window on the main page.
void MapState::OnLoadComplete() {
    MapPopManager::AddPopInMapState();
    if (App::Instance && dynamic_cast<GameState*>(App::Instance->PreState())) MapPopManager::AddPopAfterGameState();
    if (BattlePassManager::instance) BattlePassManager::instance->TryGetLosedReward();
    MapPopManager::CheckPopWindow();
}

}  // namespace tovanest
