// The display side of the room catalogue: the home scene's room layers, its bundles and the
// tutorial's lift of one layer.
#include <string>

#include "content/GameBundleManager.h"
#include "framework/app/App.h"
#include "framework/app/State.h"
#include "framework/services/GameDebug.h"
#include "furnishing/RoomManager.h"
#include "furnishing/RoomOrderConfig.h"
#include "furnishing/UserRoomManager.h"
#include "player/ScreenStates.h"
#include "platform/render/SortingGroup.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "furnishing/AdaptationRoom.h"
#include "ui/tutorial/FtueScene.h"
#include "ui/windows/UIWindow.h"

namespace tovanest {

// The room and two of its layers are cached as Refs; their accessors repeat the lookup whenever
// the Ref is empty.
platform::Ref<platform::SceneObject> RoomManager::s_room;
platform::Ref<platform::Transform> RoomManager::s_effectLayer;
platform::Ref<platform::Transform> RoomManager::s_iconLayer;
platform::Ref<platform::SortingGroup> RoomManager::s_lifted;
// Has a meaning only while s_lifted holds a group; ShowFTUELight sets the two together.
int RoomManager::s_liftedOrder = 0;
std::array<platform::Ref<platform::SceneObject>, RoomManager::kLayerCount> RoomManager::furniture_Prefabs;

namespace {

// In place from the start: the tutorial overlay lifts the layers of the room on show.
[[maybe_unused]] const bool s_ftueRoomInPlace = [] {
    // Runs during static initialisation, as the initialiser of the constant. The handlers capture
    // nothing and reach the room only when they are called.
    FtueScene::Room& r = FtueScene::room;
    r.liftLayer = [](int layer) { return RoomManager::ShowFTUELight(layer); };
    r.dropLayer = [] { RoomManager::HideFTUELight(); };
    r.layer = [](int layer) { return RoomManager::GetDepthLayer(layer, false); };
    return true;
}();

}  // namespace

namespace {
State* HomeState() { return ScreenStates::HomeState(); }
}  // namespace

// Without a UserRoomManager or a record for the room, nothing counts as built, so one piece with
// `baseObj` is enough for true. With base pieces 1 and 2 and only 1 recorded, piece 2 gives true.
bool RoomManager::HasInitialFurnitures(int roomIndex) {
    const RoomData* room = GetRoomByIndex(roomIndex);
    if (!room) {
        GameDebug::LogError("ChapterManager", "Null room data! " + std::to_string(roomIndex));
        return true;
    }
    UserRoomManager* rooms = UserRoomManager::Instance;
    const UserRoomManager::UserRoom* record = rooms ? rooms->FindUserRoom(roomIndex) : nullptr;
    for (const FurnitureData& piece : room->furnitures) {
        if (piece.baseObj && (!record || !record->GetFurniture(piece.id))) return true;
    }
    return false;
}

void RoomManager::PrepareLoadRoom(int roomIndex) {
    // Noted before the checks, so it holds the requested index even when there is no home state or
    // no room there.
    PreparedRoom = roomIndex;
    State* home = HomeState();
    const int roomId = RoomOrderConfig::Instance().GetRoomId(roomIndex);
    if (!home || roomId == 0) return;
    home->SubscribeBundle(RoomBundle(roomId), false);
    if (HasInitialFurnitures(roomIndex)) home->SubscribeBundle(InitialBundle(roomId), false);
}

// Does nothing beyond noting AtlasRoom unless the room's bundle is already loaded, so it belongs
// after the bundles subscribed by PrepareLoadRoom have arrived.
void RoomManager::LoadRoomAtlas(int roomIndex) {
    AtlasRoom = roomIndex;
    const int roomId = RoomOrderConfig::Instance().GetRoomId(roomIndex);
    if (roomId == 0) return;
    const std::string bundle = RoomBundle(roomId);
    if (!GameBundleManager::HasLoaded(bundle)) return;
    // For room id 3 the names are "room3_atlas", "room3_atlas_ui" and, from the separate initial
    // bundle, "room3_atlas_initial".
    const std::string atlas = "room" + std::to_string(roomId) + "_atlas";
    GameBundleManager::LoadBundleSpriteAtlas(bundle, atlas);
    GameBundleManager::LoadBundleSpriteAtlas(bundle, atlas + "_ui");
    if (HasInitialFurnitures(roomIndex) && GameBundleManager::HasLoaded(InitialBundle(roomId))) {
        GameBundleManager::LoadBundleSpriteAtlas(InitialBundle(roomId), atlas + "_initial");
    }
}

// Releases the initial bundle without asking HasInitialFurnitures, whose answer may have changed
// since PrepareLoadRoom: once the last base piece has a record it turns false, although the bundle
// was subscribed.
void RoomManager::PrepareUnLoadRoom(int roomIndex) {
    ReleasedRoom = roomIndex;
    State* home = HomeState();
    const int roomId = RoomOrderConfig::Instance().GetRoomId(roomIndex);
    if (!home || roomId == 0) return;
    if (App::Instance && ScreenStates::IsLevel(App::Instance->TargetState())) {
        // Going into a level: the room stays loaded (a small bundle), so that coming home does not
        // wait for its files again; the next home load finds it loaded.
        home->UnSubscribeBundle(RoomBundle(roomId));
        home->UnSubscribeBundle(InitialBundle(roomId));
        return;
    }
    home->UnLoadSubscribeBundle(RoomBundle(roomId), true);
    home->UnLoadSubscribeBundle(InitialBundle(roomId), true);
}

platform::SceneObject* RoomManager::Room() {
    // The lookup can fail, leaving the Ref empty; callers must check for null, and the next call
    // tries again.
    if (!s_room) s_room = platform::Scene::find("Room");
    return s_room.get();
}

platform::Transform* RoomManager::GetDepthLayer(int depth, bool isCustomDepth) {
    platform::SceneObject* room = Room();
    if (!room) return nullptr;
    // The custom layer is found by name alone, so `depth` is ignored and not range-checked here.
    if (isCustomDepth) return UIWindow::Find("DepthCustom", &room->transform());
    if (depth < 1 || depth > kLayerCount) return nullptr;
    return room->transform().find("Depth" + std::to_string(depth));
}

platform::Transform* RoomManager::GetEffectDepthLayer() {
    // Only a successful lookup is remembered, so a layer that appears later is still found.
    if (!s_effectLayer) {
        if (platform::SceneObject* room = Room()) s_effectLayer = UIWindow::Find("DepthEffect", &room->transform());
    }
    return s_effectLayer.get();
}

platform::Transform* RoomManager::GetIconDepthLayer() {
    if (!s_iconLayer) {
        if (platform::SceneObject* room = Room()) s_iconLayer = UIWindow::Find("DepthIcon", &room->transform());
    }
    return s_iconLayer.get();
}

platform::Transform* RoomManager::GetBgLayer() {
    // The scene-wide search comes first; the room's own hierarchy is searched only when that finds
    // nothing.
    platform::SceneObject* bg = platform::Scene::find("DepthBg");
    if (!bg) {
        if (platform::SceneObject* room = Room()) return UIWindow::Find("DepthBg", &room->transform());
        return nullptr;
    }
    return &bg->transform();
}

platform::SceneObject* RoomManager::ShowFTUELight(int layer) {
    // The earlier lift must be undone before the order is read. Otherwise lifting a layer of order
    // 5 twice would remember 30 as its old order, and HideFTUELight would leave it at 30.
    HideFTUELight();
    platform::Transform* node = GetDepthLayer(layer, false);
    if (!node) return nullptr;
    // A layer without a sorting group is still returned, but s_lifted stays empty, so the next
    // HideFTUELight has nothing to restore.
    if (platform::SortingGroup* group = node->gameObject().getComponent<platform::SortingGroup>()) {
        s_liftedOrder = group->sortingOrder();
        group->setSortingOrder(kFtueLightOrder);
        s_lifted = group;
    }
    return &node->gameObject();
}

void RoomManager::HideFTUELight() {
    // If the group is gone by now, only the memory of the lift is cleared; the reset also makes a
    // second call do nothing.
    if (platform::SortingGroup* group = s_lifted.get()) group->setSortingOrder(s_liftedOrder);
    s_lifted.reset();
}

void RoomManager::AdaptationRoom(const RoomData& room) {
    if (platform::SceneObject* obj = Room()) {
        // The namespace is spelled out because inside this class plain AdaptationRoom means this
        // method, not the component. A room object without the component is left as it is.
        if (auto* fit = obj->getComponent<tovanest::AdaptationRoom>()) fit->SetRoomAdaptation(room.adaptation);
    }
}

}  // namespace tovanest
