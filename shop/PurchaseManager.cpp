#include "shop/PurchaseManager.h"

#include <utility>

#include "framework/data/DB.h"

namespace tovanest {

void PurchaseManager::Load(std::function<void()> onInitialized) {
    ++LoadCount;
    TotalPurchase = DB::GetFloat(kTotalPurchaseKey, 0.0f);
    if (onInitialized) std::move(onInitialized)();
}

}  // namespace tovanest
