/*
 * Places, draws and animates a soft candy whose shape follows from two fields of its board record:
 * MaxHp gives the size and showState the direction of a two-cell piece. Each method looks the
 * record up afresh through Record, by m_position, and keeps no copy. RefreshGraphics and
 * PlayAnimation choose by the same two fields, so a clip goes to the player that the last refresh
 * showed, as long as the record has not changed since.
 */
#include "board_view/LayerItemSoftSweets.h"

#include <utility>

#include "board/GameArea.h"
#include "board/GameBlock.h"
#include "board/BoardGeometry.h"
#include "board/BoardHost.h"
#include "framework/util/SafeCall.h"
#include "board/stage/SoftSweetsData.h"
#include "platform/anim/Animation.h"

namespace tovanest {

LayerItemSoftSweets::LayerItemSoftSweets(Position position) : LayerItem(GameElements::SoftSweets, position) {
    m_max4 = FindPart("MaxHp4");
    m_max2 = FindPart("MaxHP2");
    m_max1 = FindPart("MaxHp1");
    m_ani = FindPartComponent<platform::Animation>("Ani");
    m_leftAni = FindPartComponent<platform::Animation>("LeftAni");
    m_rightAni = FindPartComponent<platform::Animation>("RightAni");
    m_hp1Ani = FindPartComponent<platform::Animation>("Hp1Ani");
    // A fragment starts whole at its size.
    if (stage::SoftSweetsData* piece = Record()) {
        // This writes to the board's own record, not to a copy: building a view over a piece of
        // size 2 or 1 sets its hit points. A piece of size 4 keeps the ones it has.
        if (piece->MaxHp == 2 && piece->hp != 2) piece->hp = 2;
        if (piece->MaxHp == 1 && piece->hp != 1) piece->hp = 1;
    }
}

stage::SoftSweetsData* LayerItemSoftSweets::Record() const {
    GameArea* area = Area();
    return area != nullptr ? area->softSweetsData.GetBlock(m_position.x, m_position.y) : nullptr;
}

void LayerItemSoftSweets::SetPosition(int x, int y) {
    // The lookup uses m_position as it stands before the move; the new cell is stored only after
    // the view has been placed.
    const stage::SoftSweetsData* piece = Record();
    const int size = piece != nullptr ? piece->MaxHp : 0;
    const float half = GameBlock::blockSize * 0.5f;
    const float cx = BoardGeometry::GetXPos(static_cast<float>(x));
    const float cy = -BoardGeometry::GetYPos(static_cast<float>(y));
    // A missing record counts as size 0 and ends in the default branch, so piece is not null in
    // case 2. Size 4 is centred half a block right and down, size 2 half a block down or right by
    // showState, and size 1 on its cell.
    switch (size) {
        case 4: PlaceAt(cx + half, cy - half); break;
        case 2: piece->showState ? PlaceAt(cx, cy - half) : PlaceAt(cx + half, cy); break;
        case 1: PlaceAt(cx, cy); break;
        default: return;
    }
    m_position = Position(x, y);
}

void LayerItemSoftSweets::RefreshGraphics(GameElements, TBlockColor, int) {
    const stage::SoftSweetsData* piece = Record();
    if (piece == nullptr) {
        MissingRecord("soft sweets");
        return;
    }
    const int size = piece->MaxHp;
    ShowPart(m_max4, size == 4);
    if (platform::Animation* ani = m_ani.get()) ShowPart(&ani->gameObject().transform(), size == 4);
    ShowPart(m_max2, size == 2);
    ShowPart(m_max1, size == 1);
    if (platform::Animation* ani = m_hp1Ani.get()) ShowPart(&ani->gameObject().transform(), size == 1);
    // The left player belongs to the downward piece and the right one to the rightward piece;
    // other sizes leave both untouched.
    if (size == 2) {
        if (platform::Animation* ani = m_leftAni.get()) ShowPart(&ani->gameObject().transform(), piece->showState);
        if (platform::Animation* ani = m_rightAni.get()) ShowPart(&ani->gameObject().transform(), !piece->showState);
    }
}

float LayerItemSoftSweets::PlayAnimation(const std::string& animaName, std::function<void()> onFinish) {
    const stage::SoftSweetsData* piece = Record();
    platform::Animation* player = nullptr;
    switch (piece != nullptr ? piece->MaxHp : 0) {
        case 4: player = m_ani.get(); break;
        case 2: player = piece->showState ? m_leftAni.get() : m_rightAni.get(); break;
        case 1: player = m_hp1Ani.get(); break;
        default:
            // With no piece to animate, onFinish is handed on at once, so a caller chained to it
            // need not wait for a clip.
            SafeCall::Call(onFinish);
            return 0.0f;
    }
    return PlayAndReportBack(player, animaName, std::move(onFinish));
}

}  // namespace tovanest
