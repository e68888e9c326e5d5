#include "shop/BeginnerMoneyGiftManager.h"

#include "shop/BeginnerMoneyGiftManagerCalls.h"

namespace tovanest {

BeginnerMoneyGiftManager::~BeginnerMoneyGiftManager() { BeginnerMoneyGiftManagerCalls::Forget(this); }

void BeginnerMoneyGiftManager::Update() { ++BeginnerMoneyGiftManagerCalls::Of(this).UpdateCount; }

}  // namespace tovanest
