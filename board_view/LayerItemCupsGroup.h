#pragma once

#include "board_view/LayerItem.h"
#include "platform/scene/Ref.h"

namespace platform {
class Animation;
class SceneObject;
}  // namespace platform

namespace tovanest {

// One cup of a cups group: the cup until it is hit, and its share of the group's outline, drawn
// once from which of its eight neighbours hold cups of the same group. Neighbouring cups
// overlap, so the order grows with the column and falls with the row.
class LayerItemCupsGroup : public LayerItem {
public:
    explicit LayerItemCupsGroup(Position position);

    UseLayerType GetLayerType() const override { return UseLayerType::CupsGroup; }
    // sort + column - 2 x row.
    void SetSortOrder(int sort) override;
    void RefreshGraphics(GameElements element, TBlockColor color, int hp) override;
    // The ripple over the group: a cup not hit yet plays the clip after the delay; 0.
    float PlayAnimation(float delay, const std::string& animName) override;
    using LayerItem::PlayAnimation;

    // The outline parts, by their names in the template.
    platform::SceneObject* Part(const std::string& name) const;
    platform::SceneObject* Cup() const { return cup.get(); }

private:
    platform::Ref<platform::Animation> animation;
    platform::Ref<platform::SceneObject> up, upLeftAdd, down, downLeftAdd, left, leftDownAdd, right, rightDownAdd;
    platform::Ref<platform::SceneObject> left_up_in, right_up_in, left_down_out, left_down_in, left_down_forLeftAndLeftDown,
        left_down_forDownAndLeftDown, right_down_in, right_down_forDownAndRightDown;
    platform::Ref<platform::SceneObject> bgLeftAdd, bgDownAdd;
    platform::Ref<platform::SceneObject> cup;
    bool inited = false;
};

}  // namespace tovanest
