/*
 * Helpers for views that lie along a row of cells. The record lookups go through the area of the
 * current board host and give null while there is no host or area. The leaf and position helpers
 * let a view reuse or copy its parts and place them step by step from an anchor cell.
 */
#include "board_view/StripLeaves.h"

#include <charconv>

#include "board/BoardGeometry.h"
#include "board/GameArea.h"
#include "board/BoardHost.h"
#include "board_view/LayerParts.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"

namespace tovanest {

namespace {

const GameArea* Board() {
    const BoardHost* logic = BoardHost::Current();
    return logic != nullptr ? logic->HostedArea() : nullptr;
}

}  // namespace

const stage::BandTape* StripLeaves::BandTapeAt(const Position& cell) {
    const GameArea* area = Board();
    return area != nullptr ? area->BandTapes.GetBlock(cell.x, cell.y) : nullptr;
}

const stage::HardPipe* StripLeaves::HardPipeAt(const Position& cell) {
    const GameArea* area = Board();
    return area != nullptr ? area->HardPipes.GetBlock(cell.x, cell.y) : nullptr;
}

const stage::GrowGrass* StripLeaves::GrowGrassAt(const Position& cell) {
    const GameArea* area = Board();
    return area != nullptr ? area->GrowGrasses.GetBlock(cell.x, cell.y) : nullptr;
}

platform::SceneObject* StripLeaves::TakeOrMake(const platform::SceneObject* root, platform::SceneObject* group,
                                               const platform::SceneObject* prototype, const std::string& name) {
    // The search covers everything below the root, not just the group. With the group below that
    // root, a second call with the same name finds the earlier copy instead of making another.
    if (platform::SceneObject* found = LayerParts::Node(root, name)) return found;
    if (group == nullptr || prototype == nullptr) return nullptr;
    platform::SceneObject& copy = platform::Scene::instantiate(*prototype, &group->transform());
    copy.setName(name);
    // Scale and rotation are set from the prototype's local values after parenting; the position
    // is left to the caller.
    copy.transform().setLocalScale(prototype->transform().localScale());
    copy.transform().setLocalRotation(prototype->transform().localRotation());
    return &copy;
}

platform::Vector3 StripLeaves::CellAlong(const Position& anchor, TDirection direction, int step) {
    const BoardHost* logic = BoardHost::Current();
    // Without a host the result is the default vector, which a caller cannot tell from a real
    // position.
    if (logic == nullptr) return {};
    const Position cell = BoardGeometry::GoTo(anchor.x, anchor.y, direction, step);
    return logic->GetTransPos(cell.x, cell.y);
}

int StripLeaves::LengthOf(const std::string& text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed: "12" gives 12, while "12a", an empty text or a number too
    // large for int gives 0. A minus sign is accepted, so "-3" gives -3.
    return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

}  // namespace tovanest
