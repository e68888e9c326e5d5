/*
 * Draws one cell of a group of cups, with a border that follows the group's outline. The first
 * refresh that finds the group asks it for the state of the eight directions and chooses edges,
 * corners and background strips from that; later refreshes change only the cup. Clips play only
 * while the cup is shown.
 */
#include "board_view/LayerItemCupsGroup.h"

#include <string>

#include "board/GameArea.h"
#include "board/BoardHost.h"
#include "board_view/LayerParts.h"
#include "framework/util/AnimationExtensions.h"
#include "platform/anim/Animation.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace tovanest {

namespace {

// Null when there is no host, no area or no group on the cell; RefreshGraphics treats all three as
// a missing record.
const stage::CupsGroup* GroupAt(const Position& cell) {
    const BoardHost* logic = BoardHost::Current();
    if (logic == nullptr || logic->HostedArea() == nullptr) return nullptr;
    return logic->HostedArea()->CupsGroups.GetBlock(cell.x, cell.y);
}

}  // namespace

LayerItemCupsGroup::LayerItemCupsGroup(Position position) : LayerItem(GameElements::CupsGroup, position) {
    const platform::SceneObject* root = item.get();
    if (root == nullptr) return;
    animation = LayerParts::Part<platform::Animation>(root, "Ani");
    auto find = [root](const char* name) { return platform::Ref<platform::SceneObject>(LayerParts::Node(root, name)); };
    up = find("Up");
    upLeftAdd = find("UpLeftAdd");
    down = find("Down");
    downLeftAdd = find("DownLeftAdd");
    left = find("Left");
    leftDownAdd = find("LeftDownAdd");
    right = find("Right");
    rightDownAdd = find("RightDownAdd");
    left_up_in = find("Left_Up_In");
    right_up_in = find("Right_Up_In");
    left_down_out = find("Left_Down_Out");
    left_down_in = find("Left_Down_In");
    left_down_forLeftAndLeftDown = find("Left_Down_ForLeftAndLeftDown");
    left_down_forDownAndLeftDown = find("Left_Down_ForDownAndLeftDown");
    right_down_in = find("Right_Down_In");
    right_down_forDownAndRightDown = find("Right_Down_ForDownAndRightDown");
    bgLeftAdd = find("BgLeftAdd");
    bgDownAdd = find("BgDownAdd");
    cup = find("Icon");
}

platform::SceneObject* LayerItemCupsGroup::Part(const std::string& name) const { return LayerParts::Node(item.get(), name); }

// Spreads the cells of a layer over different orders: one step in x adds 1, one step in y takes
// off 2. With sort 100, cell (3, 2) gets 100 + 3 - 4 = 99, (4, 2) gets 100 and (3, 3) gets 97.
void LayerItemCupsGroup::SetSortOrder(int sort) { LayerItem::SetSortOrder(sort + m_position.x - 2 * m_position.y); }

void LayerItemCupsGroup::RefreshGraphics(GameElements, TBlockColor, int) {
    const stage::CupsGroup* group = GroupAt(m_position);
    if (group == nullptr) {
        LayerParts::MissingRecord("cups group", m_position.x, m_position.y);
        SetActive(false);
        return;
    }
    const int x = m_position.x;
    const int y = m_position.y;
    LayerParts::Show(cup, !group->IsHitted(x, y));
    // The border is laid out once, so it would not follow a group whose shape changed later. The
    // flag is set only after the record was found, so a refresh without one leaves the layout to
    // the next.
    if (inited) return;
    inited = true;
    bool u = false, d = false, l = false, r = false, ul = false, ur = false, dl = false, dr = false;
    group->GetAllDirectionState(x, y, u, d, l, r, ul, ur, dl, dr);
    LayerParts::Show(up, !u);
    LayerParts::Show(down, !d);
    LayerParts::Show(left, !l);
    LayerParts::Show(right, !r);
    // The Add parts need a set side flag with an unset diagonal. With l and d set and dl unset,
    // downLeftAdd, leftDownAdd and left_down_out all show; with dl set as well, none of them does.
    LayerParts::Show(upLeftAdd, l && !ul);
    LayerParts::Show(downLeftAdd, l && !dl);
    LayerParts::Show(leftDownAdd, d && !dl);
    LayerParts::Show(rightDownAdd, d && !dr);
    LayerParts::Show(bgDownAdd, d);
    LayerParts::Show(bgLeftAdd, l);
    LayerParts::Show(left_up_in, !u && !l);
    LayerParts::Show(right_up_in, !u && !r);
    // At most one of the four left_down parts shows, since their conditions exclude each other:
    // neither side, both sides without the diagonal, or the diagonal with just one side.
    LayerParts::Show(left_down_in, !d && !l);
    LayerParts::Show(left_down_out, d && l && !dl);
    LayerParts::Show(right_down_in, !d && !r);
    LayerParts::Show(left_down_forLeftAndLeftDown, l && dl && !d);
    LayerParts::Show(left_down_forDownAndLeftDown, d && dl && !l);
    LayerParts::Show(right_down_forDownAndRightDown, d && dr && !r);
    if (platform::SceneObject* strip = bgLeftAdd.get(); strip != nullptr && l) {
        // Where left, down and the diagonal are all set, the strip is made longer at the bottom
        // only. For a centred strip of height 1, scale 1.1 adds 0.05 at each end and the shift of
        // -0.05 puts the top back at 0.5 and the bottom at -0.6.
        const bool corner = l && dl && d;
        strip->transform().setLocalPosition({-0.55f, corner ? -0.05f : 0.0f, 0.0f});
        strip->transform().setLocalScale({0.1f, corner ? 1.1f : 1.0f, 0.0f});
    }
}

float LayerItemCupsGroup::PlayAnimation(float delay, const std::string& animName) {
    platform::Animation* player = animation.get();
    // The player is tested before its clip is looked up, and a cell whose cup is already hidden
    // plays nothing.
    if (!LayerParts::Shown(cup) || player == nullptr || LayerParts::Clip(player, animName) == nullptr) return 0.0f;
    AnimationExtensions::CustomPlay(player, animName)->SetDelay(delay).Start();
    // The answer is 0 even when a clip was started, so the caller cannot take the clip's length or
    // delay from it.
    return 0.0f;
}

}  // namespace tovanest
