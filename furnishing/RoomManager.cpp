#include "furnishing/RoomManager.h"

#include <string>

#include "platform/render/SortingGroup.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace tovanest {

platform::Ref<platform::SceneObject> RoomManager::s_room;
platform::Ref<platform::SortingGroup> RoomManager::s_lifted;
int RoomManager::s_liftedOrder = 0;

platform::Transform* RoomManager::GetDepthLayer(int depth, bool isCustomDepth) {
    if (!s_room) s_room = platform::Scene::find("Room");
    platform::SceneObject* room = s_room.get();
    if (!room) return nullptr;
    if (isCustomDepth) return room->transform().find("DepthCustom");
    if (depth < 1 || depth > 30) return nullptr;
    return room->transform().find("Depth" + std::to_string(depth));
}

platform::SceneObject* RoomManager::ShowFTUELight(int layer) {
    HideFTUELight();
    platform::Transform* node = GetDepthLayer(layer, false);
    if (!node) return nullptr;
    if (platform::SortingGroup* group = node->gameObject().getComponent<platform::SortingGroup>()) {
        s_liftedOrder = group->sortingOrder();
        group->setSortingOrder(kFtueLightOrder);
        s_lifted = group;
    }
    return &node->gameObject();
}

void RoomManager::HideFTUELight() {
    if (platform::SortingGroup* group = s_lifted.get()) group->setSortingOrder(s_liftedOrder);
    s_lifted.reset();
}

}  // namespace tovanest
