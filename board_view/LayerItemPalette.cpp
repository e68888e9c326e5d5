/*
 * Fills the wells of a palette as its board record marks their colours hit. RefreshGraphics
 * compares hitColors with what is on screen, shows each newly hit well and plays its effect
 * through PlayHitEffect. No separate memory is kept: a well's own active state tells that it has
 * been filled.
 */
#include "board_view/LayerItemPalette.h"

#include "board/GameArea.h"
#include "framework/app/AppExtensions.h"
#include "framework/services/GameAudioManager.h"
#include "platform/anim/Animation.h"
#include "platform/particles/ParticleSystem.h"

namespace tovanest {

LayerItemPalette::LayerItemPalette(Position position) : LayerItem(GameElements::Palette, position) {
    m_bg = FindPartComponent<platform::Animation>("Bg");
    for (std::size_t i = 0; i < m_wells.size(); ++i) {
        // Children are numbered from 1 and the arrays from 0, so Color1 lands in m_wells[0].
        platform::Transform* well = FindPart("Color" + std::to_string(i + 1));
        m_wells[i] = well;
        if (well != nullptr) {
            if (platform::Transform* effect = AppExtensions::FindTransform(well, "Effect_ColorShow")) {
                m_wellEffects[i] = effect->gameObject().getComponent<platform::ParticleSystem>();
            }
        }
    }
}

void LayerItemPalette::RefreshGraphics(GameElements, TBlockColor, int) {
    const GameArea* area = Area();
    const stage::Palette* palette = area != nullptr ? area->Palettes.GetBlock(m_position.x, m_position.y) : nullptr;
    if (palette == nullptr) {
        MissingRecord("palette");
        return;
    }
    // The smaller of the two sizes bounds the loop, so a record with more or fewer colours than
    // wells stays within both arrays.
    const std::size_t wells = palette->hitColors.size() < m_wells.size() ? palette->hitColors.size() : m_wells.size();
    for (std::size_t i = 0; i < wells; ++i) {
        platform::Transform* well = m_wells[i].get();
        // An active well was filled before; skipping it keeps the sound and effect from repeating
        // at every refresh.
        if (!palette->hitColors[i] || well == nullptr || well->gameObject().activeSelf()) continue;
        ShowPart(well, true);
        PlayHitEffect(static_cast<int>(i));
    }
}

void LayerItemPalette::PlayHitEffect(int index) {
    if (index < 0 || index >= WellCount) return;
    const auto i = static_cast<std::size_t>(index);
    PlayClip(m_bg.get(), "");
    GameAudioManager::PlaySound("sound_palette");
    if (platform::Transform* well = m_wells[i].get()) PlayClip(well->gameObject().getComponent<platform::Animation>(), "");
    PlayParticles(m_wellEffects[i].get());
}

}  // namespace tovanest
