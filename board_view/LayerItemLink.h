#pragma once

#include <array>

#include "board_view/LayerItem.h"
#include "platform/scene/Ref.h"

namespace platform {
class SceneObject;
class SortingGroup;
class SpriteRenderer;
}  // namespace platform

namespace tovanest {

// One link of a chain: its hit-point icon, and its share of the chain's border drawn once from
// which of its eight neighbours belong to the same chain, with an ornamental wave.
class LayerItemLink : public LayerItem {
public:
    explicit LayerItemLink(Position position);

    UseLayerType GetLayerType() const override { return UseLayerType::Link; }
    // The front draws one above the back.
    void SetSortOrder(int sort) override;
    // Hit points 1 to 4 show the icon "link" + hp (1 with its glow); 5 shows none.
    void RefreshGraphics(GameElements element, TBlockColor color, int hp) override;

    // Draws the border once the chain is known.
    void RefreshLinkLine();
    void RefreshWave();

    // The border parts, in the order of kBorderNames.
    static constexpr int BorderCount = 13;
    static const std::array<const char*, BorderCount> kBorderNames;
    platform::SceneObject* Border(int index) const { return m_border[static_cast<std::size_t>(index)].get(); }
    platform::SceneObject* Wave(int index) const { return waves[static_cast<std::size_t>(index)].get(); }
    platform::SpriteRenderer* Icon() const { return icon.get(); }
    platform::SortingGroup* Front() const { return front.get(); }
    platform::SortingGroup* Back() const { return bg.get(); }

private:
    bool m_hasGroup = false;
    std::array<platform::Ref<platform::SceneObject>, BorderCount> m_border;
    std::array<platform::Ref<platform::SceneObject>, 3> waves;
    bool inited = false;
    platform::Ref<platform::SpriteRenderer> icon;
    platform::Ref<platform::SortingGroup> front;
    platform::Ref<platform::SortingGroup> bg;
};

}  // namespace tovanest
