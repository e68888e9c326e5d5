#pragma once

#include <string>
#include <vector>

#include "platform/json/Record.h"
#include "player/GameItem.h"

namespace tovanest {

// The diamond prices of the booster packs; the settings object holds one.
struct BoosterPriceConfig {
    enum class PackageType : int { Single = 0, Double = 1 };

    struct BoosterItem {
        GameItem item = GameItem::ItemPreGame_Rainbow;
        int count = 1;

        static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(item), PJ_FIELD(count)};
    };

    struct BoosterPackage {
        int id = 0;
        std::string name;
        int price = 100;
        PackageType type = PackageType::Single;
        std::vector<BoosterItem> items;

        static constexpr auto jsonFields =
            platform::json::Fields{PJ_FIELD(id), PJ_FIELD(name), PJ_FIELD(price), PJ_FIELD(type), PJ_FIELD(items)};
    };

    std::vector<BoosterPackage> configList;

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(configList)};

    // The first single pack whose first item is the booster; none without one.
    const BoosterPackage* FindSingle(GameItem booster) const;
    // The settings object's record; an empty one without settings.
    static const BoosterPriceConfig& Instance();
};

}  // namespace tovanest
