#pragma once

#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace tovanest {

// One row of the battle pass window: a pass level with its badge, its progress line, the marker
// of the current level and the free and paid reward cells. The objects belong to the window's
// scene tree; the handles read none once the window is gone.
struct UIBattlePassRewardObj {
    // A reward cell and the nodes that show its claim state.
    struct Cell {
        platform::Ref<platform::Transform> root;
        platform::Ref<platform::SceneObject> RewardImg;
        platform::Ref<platform::SceneObject> RewardCount;
        platform::Ref<platform::SceneObject> CollectBtn;
        platform::Ref<platform::SceneObject> Collect;
        platform::Ref<platform::SceneObject> CollectedIcon;
        platform::Ref<platform::SceneObject> MaskImg;
        platform::Ref<platform::SceneObject> Lock;  // paid cell only
    };

    platform::Ref<platform::Transform> root;
    platform::Ref<platform::SceneObject> Level;
    platform::Ref<platform::SceneObject> Progress;
    platform::Ref<platform::SceneObject> Line;
    platform::Ref<platform::SceneObject> SelectedBg;
    Cell Free;
    Cell Paid;
};

}  // namespace tovanest
