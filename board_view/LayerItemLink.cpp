/*
 * Draws one link of a chain: an icon that follows the hp argument on every refresh, and a border
 * and wave that are worked out a single time from the chain's group. The group may not exist yet
 * when the item is built, so m_hasGroup records whether it has been seen and inited whether the
 * border is finished. Once inited is set, later changes to the chain no longer alter the border or
 * the wave.
 */
#include "board_view/LayerItemLink.h"

#include <string>

#include "board/GameArea.h"
#include "board/BoardHost.h"
#include "board_view/LayerParts.h"
#include "platform/render/SortingGroup.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace tovanest {

namespace {

stage::LinkGroup* GroupAt(const Position& cell) {
    BoardHost* logic = BoardHost::Current();
    if (logic == nullptr || logic->HostedArea() == nullptr) return nullptr;
    return logic->HostedArea()->LinkGroups.GetBlock(cell.x, cell.y);
}


}  // namespace

// The order must match the array of conditions in RefreshLinkLine, since both are read with the
// same index.
const std::array<const char*, LayerItemLink::BorderCount> LayerItemLink::kBorderNames{
    "Left_Up_In",
    "Right_Up_In",
    "Left_Down_In",
    "Right_Down_In",
    "Left_Up_ForLeft",
    "Right_Down_ForDownAndRightDown",
    "Right_Down_ForDown",
    "Left_Down_ForDownAndLeftAndLeftDown",
    "Left_Down_ForLeft",
    "Left_Down_ForDown",
    "Left_Down_ForLeftAndLeftDown",
    "Left_Down_ForDownAndLeftDown",
    "Left_Down_ForDownAndLeft",
};

LayerItemLink::LayerItemLink(Position position) : LayerItem(GameElements::Link, position) {
    m_hasGroup = GroupAt(position) != nullptr;
    const platform::SceneObject* root = item.get();
    if (root == nullptr) return;
    icon = LayerParts::Part<platform::SpriteRenderer>(root, "Icon");
    for (int i = 0; i < BorderCount; ++i) m_border[static_cast<std::size_t>(i)] = LayerParts::Node(root, kBorderNames[static_cast<std::size_t>(i)]);
    front = LayerParts::Part<platform::SortingGroup>(root, "Front");
    bg = LayerParts::Part<platform::SortingGroup>(root, "Bg");
    for (int i = 1; i <= 3; ++i) {
        waves[static_cast<std::size_t>(i - 1)] = LayerParts::Node(root, "link_ex" + std::to_string(i));
        // Waves start hidden because RefreshWave only ever shows one and hides none.
        LayerParts::Show(waves[static_cast<std::size_t>(i - 1)], false);
    }
}

void LayerItemLink::SetSortOrder(int sort) {
    if (platform::SortingGroup* group = front.get()) group->setSortingOrder(sort + 1);
    if (platform::SortingGroup* group = bg.get()) group->setSortingOrder(sort);
}

void LayerItemLink::RefreshGraphics(GameElements, TBlockColor, int hp) {
    // This comes before the check for 5 hit points, so a link without an icon still gets its
    // border.
    RefreshLinkLine();
    platform::SpriteRenderer* shown = icon.get();
    if (hp == 5) {
        LayerParts::Show(shown, false);
        return;
    }
    LayerParts::Show(shown, true);
    LayerParts::SetSprite(shown, "link" + std::to_string(hp));
    if (hp == 1) {
        platform::SortingGroup* glowParent = front.get();
        // The glow is attached to the front group when there is one, and otherwise gets no parent.
        LayerParts::PlayEffect("Effect_LinkGlow", glowParent != nullptr ? &glowParent->gameObject().transform() : nullptr, {}, {1.0f, 1.0f, 1.0f});
    }
}

void LayerItemLink::RefreshLinkLine() {
    // A call that begins without a known group only looks for one. Even if it finds it, the border
    // waits for the next call.
    if (!m_hasGroup) {
        m_hasGroup = GroupAt(m_position) != nullptr;
        return;
    }
    if (inited) return;
    const stage::LinkGroup* group = GroupAt(m_position);
    // inited stays false here, so a later refresh tries again.
    if (group == nullptr) {
        LayerParts::MissingRecord("link", m_position.x, m_position.y);
        return;
    }
    bool up = false, down = false, left = false, right = false, upLeft = false, upRight = false, downLeft = false, downRight = false;
    group->GetAllDirectionState(m_position.x, m_position.y, up, down, left, right, upLeft, upRight, downLeft, downRight);
    // A link with no neighbours in its chain shows just the four "_In" corners. With only a left
    // neighbour, Right_Up_In and Right_Down_In remain, and Left_Up_ForLeft and Left_Down_ForLeft
    // replace the two left corners.
    const std::array<bool, BorderCount> shown{
        !up && !left,                // Left_Up_In
        !up && !right,               // Right_Up_In
        !down && !left,              // Left_Down_In
        !down && !right,             // Right_Down_In
        left && !up && !upLeft,      // Left_Up_ForLeft
        down && downRight && !right, // Right_Down_ForDownAndRightDown
        down && !downRight && !right,
        down && left && downLeft,
        left && !down && !downLeft,
        down && !left && !downLeft,
        left && !down && downLeft,
        down && !left && downLeft,
        down && left && !downLeft,
    };
    for (int i = 0; i < BorderCount; ++i) LayerParts::Show(m_border[static_cast<std::size_t>(i)], shown[static_cast<std::size_t>(i)]);
    // The wave must be set before inited, because RefreshWave does nothing once that flag is true.
    RefreshWave();
    inited = true;
}

void LayerItemLink::RefreshWave() {
    if (inited) return;
    stage::LinkGroup* group = GroupAt(m_position);
    if (group == nullptr) return;
    const int type = group->GetWaveType(m_position);
    // Types 1 to 3 pick link_ex1 to link_ex3; any other value leaves the link without a wave.
    if (type >= 1 && type <= 3) LayerParts::Show(waves[static_cast<std::size_t>(type - 1)], true);
}

}  // namespace tovanest
