#include "social/TeamManager.h"

#include "social/TeamManagerCalls.h"

namespace tovanest {

// Not there yet: the leave through the membership operations; the call is only counted.
void TeamManager::ClearData() { ++TeamManagerCalls::Of(this).ClearDataCount; }

}  // namespace tovanest
