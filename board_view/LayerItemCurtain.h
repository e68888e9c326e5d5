#pragma once

#include <array>

#include "board_view/LayerItem.h"
#include "platform/scene/Ref.h"

namespace platform {
class Animation;
class SceneObject;
class SpriteRenderer;
class Text;
}  // namespace platform

namespace tovanest {

namespace stage {
class Curtain;
}

// A curtain over a rectangle of cells, drawn from its top-left cell: a bar along the top, a
// nine-slice curtain stretched over the rectangle by copying its middle row and column once, and
// the curtain's own goal in the middle, counting down to "Finished".
class LayerItemCurtain : public LayerItem {
public:
    explicit LayerItemCurtain(Position position);

    UseLayerType GetLayerType() const override { return UseLayerType::Curtain; }
    void RefreshGraphics(GameElements element, TBlockColor color, int hp) override;

    void InitCurtain(stage::Curtain& curtain);
    void RefreshCollectTarget(const stage::Curtain& curtain);

    platform::Text* Count() const { return count.get(); }
    platform::SpriteRenderer* Finished() const { return collectFinish.get(); }
    platform::Animation* Bump() const { return anim.get(); }

private:
    platform::Ref<platform::SceneObject> curtainClose;
    platform::Ref<platform::SpriteRenderer> c_lt, c_lm, c_lb;
    platform::Ref<platform::SpriteRenderer> c_mt, c_mm, c_mb;
    platform::Ref<platform::SpriteRenderer> c_rt, c_rm, c_rb;
    platform::Ref<platform::SpriteRenderer> b_m, b_r, b_l;
    platform::Ref<platform::SceneObject> perview;
    platform::Ref<platform::SceneObject> c_m;
    platform::Ref<platform::SceneObject> c_r;
    platform::Ref<platform::SceneObject> curtainBar;
    platform::Ref<platform::SceneObject> collectTrans;
    platform::Ref<platform::SpriteRenderer> collectIcon;
    platform::Ref<platform::Text> count;
    platform::Ref<platform::SpriteRenderer> collectFinish;
    platform::Ref<platform::Animation> anim;
    std::array<platform::Ref<platform::SpriteRenderer>, 3> horMidGroup;
};

}  // namespace tovanest
