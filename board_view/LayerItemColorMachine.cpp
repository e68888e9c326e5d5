/*
 * Shows the state of a 2x2 machine from its board record. Each refresh finds the record by the
 * view's current cell and passes every slot's colour and hit state to the shared colour feedback,
 * then replays the finish if the record says all colours are collected.
 */
#include "board_view/LayerItemColorMachine.h"

#include <string>

#include "board/GameArea.h"
#include "board/BoardHost.h"
#include "board_view/LayerParts.h"
#include "platform/anim/Animation.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace tovanest {

LayerItemColorMachine::LayerItemColorMachine(Position position) : LayerItem(GameElements::ColorMachine, position) {
    const platform::SceneObject* root = item.get();
    if (root == nullptr) return;
    for (int i = 1; i <= 4; ++i) colors[static_cast<std::size_t>(i - 1)] = LayerParts::Part<platform::SpriteRenderer>(root, "Flower" + std::to_string(i));
    anim = LayerParts::Part<platform::Animation>(root, "Ani");
}

void LayerItemColorMachine::SetPosition(int x, int y) {
    // The stored cell is also the key for the record lookup in RefreshGraphics, so it must change
    // together with the place on the board.
    m_position = Position(x, y);
    if (platform::SceneObject* view = item.get()) view->transform().setLocalPosition(LayerParts::SquareCentre(x, y));
}

void LayerItemColorMachine::RefreshGraphics(GameElements, TBlockColor, int) {
    const BoardHost* logic = BoardHost::Current();
    // No host, no area and no block at the cell all end as null and take the same path below.
    const stage::ColorMachine* machine =
        logic != nullptr && logic->HostedArea() != nullptr ? logic->HostedArea()->ColorMachines.GetBlock(m_position.x, m_position.y) : nullptr;
    if (machine == nullptr) {
        LayerParts::MissingRecord("colour machine", m_position.x, m_position.y);
        SetActive(false);
        return;
    }
    for (std::size_t k = 0; k < colors.size(); ++k) {
        // The sprite name ends in the colour's number: a slot whose colour has the value 3 uses
        // "colormachine3".
        LayerParts::ColourFeedback(colors[k].get(), "colormachine" + std::to_string(static_cast<int>(machine->runColors[k])),
                                   machine->hits[k], anim.get(), "sound_colormachinehpdown");
    }
    if (machine->CollectAllColor()) LayerParts::Replay(anim.get(), "Labihe_xiaoshi");
}

}  // namespace tovanest
