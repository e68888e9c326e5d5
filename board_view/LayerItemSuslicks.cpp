/*
 * Draws a shell that opens and closes, with an agile preset for each change of hit points.
 * RefreshGraphics compares the hp it is given with curHp: an equal value redraws the still
 * picture, a new one stops the running preset and starts the next. PlayPreset shows both shell
 * parts for the movement, and its completion calls SetIcon to settle on the one that fits the
 * layer.
 */
#include "board_view/LayerItemSuslicks.h"

#include "board/GameArea.h"
#include "platform/particles/ParticleSystem.h"
#include "ui/animation/AgileManager.h"
#include "ui/animation/UIAgileObject.h"

namespace tovanest {

LayerItemSuslicks::LayerItemSuslicks(Position position) : LayerItem(GameElements::Susliks, position) {
    m_ani = FindPart("Ani");
    m_close = FindPart("Close");
    m_open = FindPart("Open");
    m_item = FindPart("Item");
    m_particle = FindPartComponent<platform::ParticleSystem>("particle");
    // Starting from the layer's value lets a first refresh with the same hp draw the picture
    // without playing a preset.
    curHp = LayerHp();
}

int LayerItemSuslicks::LayerHp() const {
    const GameArea* area = Area();
    return area != nullptr ? area->GetGridElementHp(m_position.x, m_position.y, GameElements::Susliks, false) : 0;
}

void LayerItemSuslicks::RefreshGraphics(GameElements, TBlockColor, int hp) {
    if (hp == curHp) {
        SetIcon();
        return;
    }
    curHp = hp;
    if (playingAgile) {
        if (platform::Transform* ani = m_ani.get()) {
            if (auto* agile = ani->gameObject().getComponent<UIAgileObject>()) agile->Stop();
        }
        playingAgile = false;
    }
    // Going from 2 to 1 opens the shell and ends with particles; going to 2 closes it without
    // them. Other values are only noted in curHp.
    if (hp == 1) PlayPreset(agileOpen, true);
    if (hp == 2) PlayPreset(agileClose, false);
}

void LayerItemSuslicks::PlayPreset(const char* preset, bool withParticles) {
    platform::Transform* ani = m_ani.get();
    if (ani == nullptr) {
        SetIcon();
        return;
    }
    PrepareAnim();
    // The flag is set before Play, so a completion that comes during that call still leaves it
    // false.
    playingAgile = true;
    AgileManager::Mode2(preset, &ani->gameObject())
        ->OnAllComplete([alive = std::weak_ptr<bool>(m_alive), this, withParticles] {
            // m_alive dies with the view, so a late completion stops here before it touches this.
            if (!alive.lock()) return;
            playingAgile = false;
            SetIcon();
            if (withParticles) PlayParticles(m_particle.get());
        })
        ->Play();
}

void LayerItemSuslicks::SetIcon() {
    const platform::SceneObject* view = item.get();
    if (view == nullptr || !view->activeSelf()) return;
    switch (LayerHp()) {
        // LayerHp also gives 0 when there is no area; the picture then stays as it is.
        case 0: return;
        case 1:
            ShowPart(m_close, false);
            ShowPart(m_open, true);
            ShowPart(m_item, true);
            return;
        case 2:
            ShowPart(m_close, true);
            ShowPart(m_open, false);
            ShowPart(m_item, true);
            return;
        default:
            ShowPart(m_item, false);
            SetActive(false);
    }
}

void LayerItemSuslicks::PrepareAnim() {
    const platform::SceneObject* view = item.get();
    if (view == nullptr || !view->activeSelf()) return;
    ShowPart(m_close, true);
    ShowPart(m_open, true);
    ShowPart(m_item, true);
}

}  // namespace tovanest
