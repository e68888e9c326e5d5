/*
 * Each data call only raises its own tally, kept outside the object and looked up by its address;
 * the destructor drops the tallies.
 */
#include "social/RankManager.h"

#include "social/RankManagerCalls.h"

namespace tovanest {

RankManager::~RankManager() { RankManagerCalls::Forget(this); }

void RankManager::InitData() { ++RankManagerCalls::Of(this).InitDataCount; }
void RankManager::RequestData() { ++RankManagerCalls::Of(this).RequestDataCount; }
void RankManager::ClearData() { ++RankManagerCalls::Of(this).ClearDataCount; }
void RankManager::Update() { ++RankManagerCalls::Of(this).UpdateCount; }

}  // namespace tovanest
