/*
 * Shows a machine's remaining hits by switching five mark nodes, and plays its clips by name. The
 * marks follow the record found in the hosted area at m_position, not the hp argument, so
 * SetPosition also decides which record later refreshes read.
 */
#include "board_view/LayerItemHardMachine.h"

#include <string>
#include <utility>

#include "board/GameArea.h"
#include "board/BoardHost.h"
#include "board_view/LayerParts.h"
#include "framework/util/Timer.h"
#include "platform/anim/Animation.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace tovanest {

LayerItemHardMachine::LayerItemHardMachine(Position position) : LayerItem(GameElements::HardMachine, position) {
    const platform::SceneObject* root = item.get();
    if (root == nullptr) return;
    animation = root->getComponent<platform::Animation>();
    for (int i = 1; i <= 5; ++i) hps[static_cast<std::size_t>(i - 1)] = LayerParts::Node(root, "hp" + std::to_string(i));
}

void LayerItemHardMachine::SetPosition(int x, int y) {
    m_position = Position(x, y);
    if (platform::SceneObject* view = item.get()) view->transform().setLocalPosition(LayerParts::SquareCentre(x, y));
}

void LayerItemHardMachine::RefreshGraphics(GameElements, TBlockColor, int) {
    const BoardHost* logic = BoardHost::Current();
    const stage::HardMachine* machine =
        logic != nullptr && logic->HostedArea() != nullptr ? logic->HostedArea()->HardMachines.GetBlock(m_position.x, m_position.y) : nullptr;
    if (machine == nullptr) {
        LayerParts::MissingRecord("hard machine", m_position.x, m_position.y);
        SetActive(false);
        return;
    }
    // With no hits left the marks stay as they were last drawn.
    if (machine->hp < 1) return;
    // A count of 3 shows hp1 to hp3 and hides hp4 and hp5; a count above five shows all of them.
    for (int i = 1; i <= 5; ++i) LayerParts::Show(hps[static_cast<std::size_t>(i - 1)], machine->hp >= i);
}

float LayerItemHardMachine::PlayAnimation(const std::string& animaName, std::function<void()> onFinish) {
    platform::Animation* player = animation.get();
    const float t = LayerParts::ClipLength(player, animaName);
    // The callback is dropped here as well, so a caller must not count on onFinish after a
    // repeated request.
    if (player != nullptr && player->isPlaying(animaName)) return 0.0f;
    LayerParts::Play(player, animaName);
    // The callback hangs on a timer of the clip's length, not on the animation, so stopping the
    // clip early does not bring it forward.
    if (onFinish) Timer::AddDelayFunc(t, std::move(onFinish));
    return t;
}

}  // namespace tovanest
