#pragma once

#include <string>
#include <vector>

#include "furnishing/FurnitureData.h"
#include "furnishing/RoomAdaptation.h"
#include "furnishing/ViewData.h"
#include "platform/json/Record.h"

namespace tovanest {

// One room of the catalogue: its id (naming its bundles "room/room" + id), its ranking weight
// for the room order (rooms of score 0 or below are never added by the order's fill), its
// pictures and its furniture pieces in catalogue order.
struct RoomData {
    int roomScore = 0;
    RoomAdaptation adaptation;
    bool useCircleParticle = false;
    std::string roomName;  // localisation key
    int id = 0;
    std::string music;     // empty: the home screen's default music
    ViewData room_bg;
    std::vector<ViewData> room_effect;
    std::vector<FurnitureData> furnitures;

    static constexpr auto jsonFields = platform::json::Fields{
        PJ_FIELD(roomScore), PJ_FIELD(adaptation), PJ_FIELD(useCircleParticle), PJ_FIELD(roomName), PJ_FIELD(id),
        PJ_FIELD(music),     PJ_FIELD(room_bg),    PJ_FIELD(room_effect),       PJ_FIELD(furnitures)};

    // The first piece of that id; none when the room has no such piece.
    const FurnitureData* GetFurniture(int furnitureId) const;
};

}  // namespace tovanest
