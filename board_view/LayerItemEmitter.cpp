#include "board_view/LayerItemEmitter.h"

#include <utility>

#include "framework/util/Timer.h"
#include "platform/anim/Animation.h"

namespace tovanest {

LayerItemEmitter::LayerItemEmitter(Position position) : LayerItem(GameElements::Emitter, position) {
    m_ani = FindPartComponent<platform::Animation>("Ani");
}

float LayerItemEmitter::PlayAnimation(const std::string& animaName, std::function<void()> onFinish) {
    platform::Animation* player = m_ani.get();
    const float length = ClipLength(player, animaName);
    if (!PlayClip(player, animaName)) return 0.0f;
    // The piece goes in at the start of the clip: what waits on it goes on then.
    if (onFinish) Timer::AddDelayFunc(length / 3.5f, std::move(onFinish));
    return length;
}

}  // namespace tovanest
