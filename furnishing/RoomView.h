#pragma once

#include <array>
#include <functional>
#include <vector>

#include "furnishing/FurnitureData.h"
#include "furnishing/RoomData.h"
#include "platform/scene/Ref.h"

namespace platform {
class Button;
class Camera;
class SceneObject;
class Transform;
}  // namespace platform

namespace tovanest {

struct ViewData;

// A viewer of one finished room away from the home screen (a static class): its own copy of the
// room scene ("RoomView", far off the home scene), with the room's background, ambient effects
// and base objects; then every built piece grows in, 0.35 s apart, the finished-room effect plays
// and the close button shows. Closing stops the pieces still to come and clears the viewer.
class RoomView {
public:
    using Callback = std::function<void()>;
    RoomView() = delete;

    static constexpr int kSlots = 30;
    static constexpr float kFirstDelay = 0.5f;
    static constexpr float kGap = 0.35f;

    static inline bool HasInit = false;
    static platform::Ref<platform::SceneObject> m_roomView;
    static platform::Ref<platform::SceneObject> m_room;
    static platform::Ref<platform::Transform> m_customDepthLayer;
    static platform::Ref<platform::Transform> m_effectDepthLayer;
    static platform::Ref<platform::Transform> m_bgDepthLayer;
    static platform::Ref<platform::Camera> m_roomCamera;
    static platform::Ref<platform::Button> buttonClose;
    static std::array<platform::Ref<platform::SceneObject>, kSlots> furniture_Prefabs;
    static inline int roomIndex = -1;
    static inline bool hasRoom = false;
    static RoomData roomData;
    static std::vector<FurnitureData> furnitures;
    static inline bool stop = false;

    // Once: the viewer from the template "RoomView", hidden.
    static void Init();
    // Loads the room of the index (its bundles when not loaded yet) and shows it; `action` right
    // after the viewer is shown. A room index without a room does nothing.
    static void LoadRoom(int index, Callback action);
    static void Show();
    static void Hide();
    static void Clear();
    // Unloads the room's bundles, unless the home screen shows that room (its pieces need them).
    static void UnLoadRoom();
    // Any piece has a base object; true (logged) without a room.
    static bool HasInitialFurnitures();
    static platform::Transform* GetDepthLayer(int depth, bool isCustomDepth);
    static void RefreshStaticRes();
    static void LoadBaseFurnitures();
    static void RefreshFurniture(const FurnitureData& furniture, const ViewData& view, bool refreshBase, bool withAgile,
                                 Callback callBack);
    static void PlayFurnitureCompleteEffect();
    // Every static back to its start value (the viewer object is destroyed).
    static void Reset();

private:
    // The grow of piece i, then the next one 0.35 s later, while the viewer stays open.
    static void GrowFrom(size_t i, int generation);
    static inline int s_generation = 0;
};

}  // namespace tovanest
