#pragma once

#include <array>

#include "board_view/LayerItem.h"
#include "board_view/LayerParts.h"
#include "platform/scene/Ref.h"

namespace platform {
class Animation;
class SceneObject;
}  // namespace platform

namespace tovanest {

class UIAgileObject;

// The 2 x 2 ice box: posed on the opening frame of its hit points, and on each lost hit a sound,
// a burst (none for the last hit point) and a motion that ends on the new pose.
class LayerItemIceBox : public LayerItem {
public:
    explicit LayerItemIceBox(Position position);

    UseLayerType GetLayerType() const override { return UseLayerType::IceBox; }
    void SetPosition(int x, int y) override;
    void RefreshGraphics(GameElements element, TBlockColor color, int hp) override;

    void SetIcon(int hp);
    void PlayEffect(int hp);
    void PlayAgile(int hp);

    bool PlayingAgile() const { return playingAgile; }
    int ShownHp() const { return curHp; }

private:
    platform::Ref<platform::Animation> animation;
    std::array<platform::Ref<platform::SceneObject>, 4> hps;
    int curHp = 0;
    platform::Ref<UIAgileObject> m_agile;
    bool playingAgile = false;
    int m_motion = 0;  // counts the motions, so that a cut one's completion changes nothing
    LayerParts::Life m_life = LayerParts::NewLife();
};

}  // namespace tovanest
