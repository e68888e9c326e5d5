/*
 * Declares a view that switches between still pictures and two agile presets, with curHp and
 * playingAgile carried from one refresh to the next.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "board_view/LayerItem.h"

namespace platform {
class ParticleSystem;
}  // namespace platform

namespace tovanest {

// A shell with an item inside: 2 hit points closed, 1 open.
class LayerItemSuslicks : public LayerItem {
public:
    explicit LayerItemSuslicks(Position position);
    UseLayerType GetLayerType() const override { return UseLayerType::Susliks; }
    void RefreshGraphics(GameElements element, TBlockColor color, int hp) override;
    // Draws what the cell's layer holds now.
    void SetIcon();
    // Shows the open and closed parts together, which SetIcon undoes once the preset is over.
    void PrepareAnim();

private:
    static constexpr const char* agileOpen = "Susliks_Open";
    static constexpr const char* agileClose = "Susliks_Close";
    int LayerHp() const;
    void PlayPreset(const char* preset, bool withParticles);
    // The hp of the last refresh, against which the next one is compared.
    int curHp = 0;
    bool playingAgile = false;
    platform::Ref<platform::Transform> m_ani;
    platform::Ref<platform::Transform> m_close;
    platform::Ref<platform::Transform> m_open;
    platform::Ref<platform::Transform> m_item;
    platform::Ref<platform::ParticleSystem> m_particle;
    // Preset callbacks hold this weakly; copying it elsewhere would keep them running after the
    // view is gone.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace tovanest
