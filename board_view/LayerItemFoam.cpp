/*
 * Switches a foam patch between one still icon and a set of bubbles that move. The view starts
 * still; PlayAnimation brings out the bubbles, and a timer of the clip's length runs the
 * completion and puts the icon back.
 */
#include "board_view/LayerItemFoam.h"

#include <utility>

#include "board/GameBlock.h"
#include "framework/app/AppExtensions.h"
#include "framework/util/SafeCall.h"
#include "framework/util/Timer.h"
#include "platform/anim/Animation.h"
#include "platform/render/SpriteRenderer.h"

namespace tovanest {

LayerItemFoam::LayerItemFoam(Position position) : LayerItem(GameElements::Foam, position) {
    m_icon = FindPartComponent<platform::SpriteRenderer>("Icon");
    for (std::size_t k = 0; k < m_bubbles.size(); ++k) m_bubbles[k] = FindPartComponent<platform::SpriteRenderer>(std::to_string(k));
    ChangeStaticMode(true);
}

void LayerItemFoam::ChangeStaticMode(bool isStatic) {
    for (const auto& bubble : m_bubbles) {
        // Bubbles are switched by their nodes, the icon by its renderer.
        if (platform::SpriteRenderer* sprite = bubble.get()) ShowPart(&sprite->gameObject().transform(), !isStatic);
    }
    if (platform::SpriteRenderer* icon = m_icon.get(); icon != nullptr && icon->enabled() != isStatic) icon->setEnabled(isStatic);
}

void LayerItemFoam::RefreshGraphics(GameElements, TBlockColor, int hp) {
    // currentHp starts at -1, so the first refresh with real hit points gets through.
    if (hp == currentHp) return;
    currentHp = hp;
    const std::string stem = "bubble" + std::to_string(hp);
    if (platform::SpriteRenderer* icon = m_icon.get()) AppExtensions::SetSprite(icon, stem);
    for (std::size_t k = 0; k < m_bubbles.size(); ++k) {
        // Both looks are updated, whichever is showing: 2 hit points give "bubble2" for the icon
        // and "bubble2_0" to "bubble2_6" for the bubbles.
        if (platform::SpriteRenderer* bubble = m_bubbles[k].get()) AppExtensions::SetSprite(bubble, stem + "_" + std::to_string(k));
    }
}

float LayerItemFoam::PlayAnimation(const std::string& animaName, std::function<void()> onFinish) {
    platform::Animation* player = RootPlayer();
    // A clip that is not held or is already playing starts no timer, so onFinish is not called for
    // it.
    if (player == nullptr || GameBlock::HeldClip(*player, animaName) == nullptr || player->isPlaying(animaName)) return 0.0f;
    ChangeStaticMode(false);
    const float length = ClipLength(player, animaName);
    PlayClip(player, animaName);
    Timer::AddDelayFunc(length, [alive = std::weak_ptr<bool>(m_alive), this, done = std::move(onFinish)]() mutable {
        SafeCall::Call(done);
        // The completion may destroy this view, and the timer can outlive it. So the token is
        // checked after the completion and before the view is touched.
        if (alive.lock()) ChangeStaticMode(true);
    });
    return length;
}

}  // namespace tovanest
