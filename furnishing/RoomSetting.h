#pragma once

#include <vector>

#include "furnishing/RoomData.h"
#include "platform/bundles/DataAsset.h"
#include "platform/json/Record.h"

namespace tovanest {

// The room catalogue as it ships: the data asset "RoomSetting" (data type "RoomSetting") of the
// game-data bundle, every room of the house in designer order.
class RoomSetting : public platform::DataAsset {
public:
    std::vector<RoomData> rooms;

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(rooms)};

    static constexpr const char* TypeName = "RoomSetting";
    // Makes the asset readable from bundles.
    static void registerType();
};

}  // namespace tovanest
