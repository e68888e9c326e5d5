/*
 * Looks up booster packs in the settings object's price list, which it reads in place.
 */
#include "play/BoosterPriceConfig.h"

#include "framework/data/SettingParts.h"

namespace tovanest {

const BoosterPriceConfig::BoosterPackage* BoosterPriceConfig::FindSingle(GameItem booster) const {
    for (const BoosterPackage& pack : configList) {
        if (pack.type == PackageType::Single && !pack.items.empty() && pack.items.front().item == booster) return &pack;
    }
    return nullptr;
}

// The static fallback lets callers hold a reference even without settings; FindSingle on it finds
// nothing.
const BoosterPriceConfig& BoosterPriceConfig::Instance() {
    static const BoosterPriceConfig empty;
    const BoosterPriceConfig* prices = SettingParts::Get<BoosterPriceConfig>();
    return prices != nullptr ? *prices : empty;
}

}  // namespace tovanest
