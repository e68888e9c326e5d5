// The board's questions that the developer switches and the home answer.
#include "home/BoardHooksHome.h"

#include "board/BoardHooks.h"
#include "home/DebugSwitch.h"
#include "home/GamePopManager.h"

namespace tovanest {

void BoardHooksHome::Fill() {
    BoardHooks::editStageMode = [] { return DebugSwitch::EditStageMode; };
    BoardHooks::autoPass = [] { return DebugSwitch::AutoPass; };
    BoardHooks::clearPopWindows = [] { GamePopManager::ClearWindow(); };
}

}  // namespace tovanest
