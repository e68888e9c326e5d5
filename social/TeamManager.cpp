#include "social/TeamManager.h"

#include "social/TeamManagerCalls.h"

namespace tovanest {

TeamManager::~TeamManager() { TeamManagerCalls::Forget(this); }

void TeamManager::InitData() { ++TeamManagerCalls::Of(this).InitDataCount; }
void TeamManager::RequestData() { ++TeamManagerCalls::Of(this).RequestDataCount; }
void TeamManager::ClearData() { ++TeamManagerCalls::Of(this).ClearDataCount; }
void TeamManager::Update() { ++TeamManagerCalls::Of(this).UpdateCount; }

}  // namespace tovanest
