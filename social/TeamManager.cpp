#include "social/TeamManager.h"

#include "social/TeamManagerCalls.h"

namespace tovanest {

TeamManager::TeamManager() = default;
TeamManager::~TeamManager() { TeamManagerCalls::Forget(this); }

// Not there yet: the feeds and their check order; these calls are only counted.
void TeamManager::InitData() { ++TeamManagerCalls::Of(this).InitDataCount; }
void TeamManager::RequestData() { ++TeamManagerCalls::Of(this).RequestDataCount; }
void TeamManager::Update() { ++TeamManagerCalls::Of(this).UpdateCount; }
void TeamManager::DetectActive() {}

}  // namespace tovanest
