#pragma once

#include "platform/scene/Ref.h"

namespace platform {
class SceneObject;
class SortingGroup;
class Transform;
}  // namespace platform

namespace tovanest {

// The house's rooms as the home scene shows them.
// Not there yet: rooms, furniture, building, room rewards and everything else of home
// furnishing; only the room's depth layers and the tutorial's lift of one of them are here.
class RoomManager {
public:
    RoomManager() = delete;

    // The sorting order a lifted layer gets: above the room's tutorial mask.
    static constexpr int kFtueLightOrder = 30;

    // The room's depth layer `depth` (1 to 30: the child "Depth" + depth of the scene object
    // "Room"), or its custom layer "DepthCustom"; none when missing.
    static platform::Transform* GetDepthLayer(int depth, bool isCustomDepth);
    // Lifts the depth layer above the tutorial mask (restoring any layer lifted before): its
    // sorting group takes order 30 and its old order is remembered. The layer's object, or none.
    static platform::SceneObject* ShowFTUELight(int layer);
    // Gives the lifted layer its remembered order back and forgets it; nothing when none is.
    static void HideFTUELight();

private:
    static platform::Ref<platform::SceneObject> s_room;
    static platform::Ref<platform::SortingGroup> s_lifted;
    static int s_liftedOrder;
};

}  // namespace tovanest
