/*
 * Draws the washing machine from its board record, not from the arguments of a refresh.
 * RefreshGraphics finds the record through m_position, sets the lights, and hands a changed hp to
 * PlayRefreshHpAnim, which picks the clip and starts it through PlayAnimation. After the third
 * turn a timer starts the idle clip, guarded by m_life because the view may be gone by then.
 */
#include "board_view/LayerItemMachine.h"

#include <string>
#include <utility>

#include "board/GameArea.h"
#include "board/BoardHost.h"
#include "framework/services/GameAudioManager.h"
#include "framework/util/Timer.h"
#include "platform/anim/Animation.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace tovanest {

namespace {

const stage::Machine* MachineAt(const Position& cell) {
    const BoardHost* logic = BoardHost::Current();
    if (logic == nullptr || logic->HostedArea() == nullptr) return nullptr;
    return logic->HostedArea()->Machines.GetBlock(cell.x, cell.y);
}

}  // namespace

LayerItemMachine::LayerItemMachine(Position position) : LayerItem(GameElements::Machine, position) {
    const platform::SceneObject* root = item.get();
    if (root == nullptr) return;
    animation = root->getComponent<platform::Animation>();
    for (int i = 1; i <= 3; ++i) {
        lights[static_cast<std::size_t>(i - 1)] = LayerParts::Node(root, "SpriteLight" + std::to_string(i));
        hps[static_cast<std::size_t>(i - 1)] = LayerParts::Node(root, "SpriteHP" + std::to_string(i));
    }
}

void LayerItemMachine::SetPosition(int x, int y) {
    m_position = Position(x, y);
    if (platform::SceneObject* view = item.get()) view->transform().setLocalPosition(LayerParts::SquareCentre(x, y));
}

void LayerItemMachine::RefreshGraphics(GameElements, TBlockColor, int) {
    const stage::Machine* machine = MachineAt(m_position);
    if (machine == nullptr) {
        LayerParts::MissingRecord("machine", m_position.x, m_position.y);
        SetActive(false);
        return;
    }
    // Below one hit point the last look stays, and lastHp keeps its value.
    if (machine->hp < 1) return;
    for (int i = 0; i < 3; ++i) {
        // At hp 4 no index passes; hp 3 lights index 0, and hp 1 gives i < 3, so all three are
        // lit.
        const bool lit = i < 4 - machine->hp;
        LayerParts::Show(lights[static_cast<std::size_t>(i)], lit);
        LayerParts::Show(hps[static_cast<std::size_t>(i)], lit);
    }
    // lastHp starts at 0, so a first refresh at hp 1 to 3 plays a turn too. Later refreshes at the
    // same hp repeat neither clip nor sound.
    if (lastHp != machine->hp) {
        lastHp = machine->hp;
        PlayRefreshHpAnim(machine->hp);
    }
}

void LayerItemMachine::PlayRefreshHpAnim(int hp) {
    if (hp >= 4) return;
    // hp 3 selects Machine1 and hp 1 selects Machine3, the one turn that is given a follow-up.
    const int n = 4 - hp;
    GameAudioManager::PlaySound("sound_machinerotate");
    std::function<void()> idle;
    if (n == 3) {
        idle = LayerParts::WhileAlive(m_life, [this] {
            if (item) PlayAnimation("Machine3Idle", nullptr);
        });
    }
    PlayAnimation("Machine" + std::to_string(n), std::move(idle));
}

float LayerItemMachine::PlayAnimation(const std::string& animaName, std::function<void()> onFinish) {
    platform::Animation* player = animation.get();
    const float t = LayerParts::ClipLength(player, animaName);
    LayerParts::Play(player, animaName);
    // The idle clip reports no length and schedules no onFinish.
    if (animaName == "Machine3Idle") return 0.0f;
    if (onFinish) Timer::AddDelayFunc(t, std::move(onFinish));
    return t;
}

bool LayerItemMachine::IsAnimaPlaying() const {
    const platform::Animation* player = animation.get();
    return player != nullptr && player->isPlaying();
}

}  // namespace tovanest
