#include "shop/PurchaseManager.h"

#include <utility>

#include "framework/data/DB.h"
#include "shop/PurchaseManagerCalls.h"

namespace tovanest {

void PurchaseManager::Load(std::function<void()> onInitialized) {
    ++PurchaseManagerCalls::LoadCount;
    TotalPurchase = DB::GetFloat(kTotalPurchaseKey, 0.0f);
    if (onInitialized) std::move(onInitialized)();
}

}  // namespace tovanest
