#include "shop/VolatileGiftManager.h"

#include "shop/VolatileGiftManagerCalls.h"

namespace tovanest {

VolatileGiftManager::~VolatileGiftManager() { VolatileGiftManagerCalls::Forget(this); }

void VolatileGiftManager::RefreshGiftPackage() { ++VolatileGiftManagerCalls::Of(this).RefreshGiftPackageCount; }
void VolatileGiftManager::InitData() { ++VolatileGiftManagerCalls::Of(this).InitDataCount; }

}  // namespace tovanest
