/*
 * Fits a room picture to the screen by choosing one uniform scale. SetRoomAdaptation stores the
 * record and its aspect bounds, then OnScreenChange compares the screen's aspect with them and
 * sets the local scale, which GetRoomWidth and GetRoomHeight read back.
 */
#include "furnishing/AdaptationRoom.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Transform.h"
#include "ui/adaptation/ScreenAdaption.h"

namespace tovanest {

void AdaptationRoom::registerType() {
    platform::ComponentRegistry::registerComponent<AdaptationRoom>("AdaptationRoom");
}

void AdaptationRoom::SetRoomAdaptation(const RoomAdaptation& room) {
    roomAdaptation = room;
    activeAspect = static_cast<float>(room.activeWidth) / static_cast<float>(room.activeHeight);
    maxAspect = static_cast<float>(room.realWidth) / static_cast<float>(room.activeHeight);
    minAspect = static_cast<float>(room.activeWidth) / static_cast<float>(room.realHeight);
    OnScreenChange();
}

float AdaptationRoom::GetRoomWidth() const {
    return roomAdaptation ? static_cast<float>(roomAdaptation->realWidth) * transform().localScale().x : 0.0f;
}

float AdaptationRoom::GetRoomHeight() const {
    return roomAdaptation ? static_cast<float>(roomAdaptation->realHeight) * transform().localScale().y : 0.0f;
}

void AdaptationRoom::OnScreenChange() {
    // A screen change may come before the room's record is set.
    if (!roomAdaptation) return;
    const ScreenAdaption& screen = ScreenAdaption::Instance();
    const float aspect = screen.Aspect;
    // Wide screens keep the design height and gain width; narrower ones keep the design width and
    // gain height.
    if (aspect >= screen.DefaultAspect) {
        screenWidth = screen.GameHeight * aspect;
        screenHeight = screen.GameHeight;
    } else {
        screenWidth = screen.GameWidth;
        screenHeight = screen.GameWidth / aspect;
    }
    const RoomAdaptation& room = *roomAdaptation;
    float scale;
    if (aspect > maxAspect) {
        scale = screenWidth / static_cast<float>(room.realWidth);  // wider than the whole picture
    } else if (aspect < minAspect) {
        scale = screenHeight / static_cast<float>(room.realHeight);  // taller than the whole picture
    } else if (aspect >= activeAspect) {
        // With an active part of 1000 × 500 in a picture of 1200 × 800, the bounds are 1.25, 2 and
        // 2.4. A screen of aspect 2.2 fits the height and shows 1100 of the 1200 units across.
        scale = screenHeight / static_cast<float>(room.activeHeight);
    } else {
        scale = screenWidth / static_cast<float>(room.activeWidth);
    }
    transform().setLocalScale(platform::Vector3::one() * scale);
}

}  // namespace tovanest
