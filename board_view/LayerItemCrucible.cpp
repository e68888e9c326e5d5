/*
 * Runs a phonograph view whose look after a clip depends on the board's state at that moment.
 * PlayAnimation starts the clip and a timer of the same length; when it fires, AfterClip reads the
 * hit points and chooses between singing and silence. The static closed flag overrides the hit
 * points for every such view.
 */
#include "board_view/LayerItemCrucible.h"

#include <utility>

#include "board/GameArea.h"
#include "framework/util/SafeCall.h"
#include "framework/util/Timer.h"
#include "platform/anim/Animation.h"
#include "platform/particles/ParticleSystem.h"

namespace tovanest {

LayerItemCrucible::LayerItemCrucible(Position position) : LayerItem(GameElements::Crucible, position) {
    m_twinkle = FindPartComponent<platform::ParticleSystem>("ParticleSystem_Twinkle");
    m_flicker = FindPartComponent<platform::ParticleSystem>("ParticleSystem_Flicker");
    m_vfx = FindPart("VFX");
}

void LayerItemCrucible::RefreshGraphics(GameElements, TBlockColor, int) {
    if (stage::Crucible::IsClose) PlayClip(RootPlayer(), "Ani_Phonograph_End");
}

float LayerItemCrucible::PlayAnimation(const std::string& animaName, std::function<void()> onFinish) {
    if (!stage::Crucible::IsClose) PlayParticles(m_twinkle.get());
    // Hidden for the length of the clip; AfterClip brings it back only at 1 hit point.
    ShowPart(m_vfx, false);
    platform::Animation* player = RootPlayer();
    const float length = ClipLength(player, animaName);
    // Without the clip no timer is started, so onFinish is not run.
    if (!PlayClip(player, animaName)) return 0.0f;
    Timer::AddDelayFunc(length, [alive = std::weak_ptr<bool>(m_alive), this, done = std::move(onFinish)]() mutable {
        // Only the view's own follow-up depends on the view being alive; the caller's callback
        // runs either way, so a caller waiting for it is not left hanging.
        if (alive.lock()) AfterClip();
        SafeCall::Call(done);
    });
    return length;
}

void LayerItemCrucible::AfterClip() {
    // Once closed, the player is left alone so that the closing clip is not cut off by singing or
    // a stop.
    if (!stage::Crucible::IsClose) {
        const GameArea* area = Area();
        const auto found = area != nullptr ? area->Crucibles.find(m_position.x + GameArea::Width * m_position.y)
                                           : decltype(area->Crucibles.end()){};
        // A missing area or record counts as 0 hit points, which stops the player below.
        const int hp = area != nullptr && found != area->Crucibles.end() ? found->second.hp : 0;
        platform::Animation* player = RootPlayer();
        if (hp == 2 || hp == 1) {
            PlayClip(player, "Ani_Phonograph_Sing");
            if (hp == 1) ShowPart(m_vfx, true);
        } else if (player != nullptr) {
            player->stop();
        }
    }
    for (const auto& node : {m_twinkle, m_flicker}) {
        if (platform::ParticleSystem* particles = node.get()) {
            particles->stop();
            ShowPart(&particles->gameObject().transform(), false);
        }
    }
}

}  // namespace tovanest
