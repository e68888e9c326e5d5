// The board's questions that the developer switches and the home answer.
#include "board/BoardHooks.h"

#include "home/DebugSwitch.h"
#include "home/GamePopManager.h"

namespace tovanest {

bool BoardHooks::EditStageMode() { return DebugSwitch::EditStageMode; }

bool BoardHooks::AutoPass() { return DebugSwitch::AutoPass; }

void BoardHooks::ClearPopWindows() { GamePopManager::ClearWindow(); }

}  // namespace tovanest
