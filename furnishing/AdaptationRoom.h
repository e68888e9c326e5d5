#pragma once

#include <optional>

#include "furnishing/RoomAdaptation.h"
#include "ui/adaptation/AdaptationBase.h"

namespace tovanest {

// Scales a room picture of the house to the screen: the picture's active part stays visible, and
// the picture never leaves the screen uncovered. Nothing happens until the room code hands it the
// room's record (SetRoomAdaptation).
class AdaptationRoom : public AdaptationBase {
public:
    // Registers "AdaptationRoom".
    static void registerType();

    std::optional<RoomAdaptation> roomAdaptation;
    float activeAspect = 0.0f;  // active width / active height
    float maxAspect = 0.0f;     // real width / active height
    float minAspect = 0.0f;     // active width / real height
    float screenWidth = 0.0f;   // the visible world area, as last applied
    float screenHeight = 0.0f;

    // Keeps the record, derives the three aspects and re-applies.
    void SetRoomAdaptation(const RoomAdaptation& room);
    // The room's size in world units at the object's current scale; 0 without a record.
    float GetRoomWidth() const;
    float GetRoomHeight() const;

protected:
    void OnScreenChange() override;
};

}  // namespace tovanest
