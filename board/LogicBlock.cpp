/*
 * Decides whether a piece may fall, be swapped or match, and resets it when it is freed. Those
 * decisions combine the piece's own state with what its board says of the cell, and a piece
 * without a board is refused. The drawing hooks are empty so that a piece also works without a
 * view. The static counters are shared by all pieces.
 */
#include "board/LogicBlock.h"

#include "board/GameArea.h"
#include "board/GameRule.h"

namespace tovanest {

// The signed pair rises and falls with the pieces. The unsigned ones only count up and may wrap,
// so compare a saved value for a difference, not for order.
int LogicBlock::s_destroyed = 0;
int LogicBlock::s_unsettled = 0;
unsigned LogicBlock::s_stateChanges = 0;
unsigned LogicBlock::s_lifeChanges = 0;
unsigned LogicBlock::s_elementChanges = 0;

void LogicBlock::SetElement(GameElements value, bool refresh) {
    // Stored before the refresh so that an overriding RefreshPrefab finds the new element.
    element = value;
    ++s_elementChanges;
    if (refresh) RefreshPrefab();
}

bool LogicBlock::DropDownAble(int x, int y) const {
    if (area == nullptr || !area->ValidateGridMoveAbleState(x, y)) return false;
    // MovingEnd is accepted here but not in ExchangeAble: a piece ending a move can fall on, but
    // cannot be swapped until it is Normal.
    return m_state == BlockState::Normal || m_state == BlockState::MovingEnd;
}

bool LogicBlock::ExchangeAble(int x, int y) const {
    if (area == nullptr) return false;
    if (m_state != BlockState::Normal) return false;
    return area->PieceLayerOpen(x, y) && GameRule::ExchangeAble(element, area->ElementLayerIndex);
}

// MayMatch also has to run first because it rejects a null area, which the second half
// dereferences.
bool LogicBlock::MatchAble(int x, int y) const {
    // The piece's own fields first: they are cheaper to read than the cell's layers.
    return MayMatch() && area->PieceLayerOpen(x, y);
}

void LogicBlock::PlayAnimation(const std::string&) {}
void LogicBlock::RefreshBlockSprite() {}
void LogicBlock::RefreshOrder(int, int) {}
void LogicBlock::PlayEatAnimation(int, int) {}
void LogicBlock::SetSortOrder(int) {}
void LogicBlock::SetIcon(const std::string&) {}
void LogicBlock::EmitAttachedParticle() {}
void LogicBlock::SetVisible(bool) {}
void LogicBlock::SetTransPosition(const platform::Vector3&) {}
void LogicBlock::SetTransScale(const platform::Vector3&) {}
void LogicBlock::SetTransRotation(const platform::Vector3&) {}
void LogicBlock::StopAnim() {}

bool LogicBlock::MakeFree() {
    // Counted here because the state field reports a life change only when Destory is entered or
    // left, so freeing a piece from another state would go unnoticed.
    ++s_lifeChanges;
    genStep = -1;
    hitStep = -1;
    targetY = -1;
    fixedColor = false;
    hp = 1;
    // Assigning through the state field also takes a Destory piece off the destroyed count.
    m_state = BlockState::Normal;
    color = TBlockColor::None;
    element = GameElements::None;
    hitBy = HitType::None;
    dropingStartTime = 0.0f;
    x_move = 0;
    y_move = 0;
    droppingFrom = Position::UnAvailablePos;
    return true;
}

void LogicBlock::MakeActive() {}
void LogicBlock::RefreshPrefab() {}

}  // namespace tovanest
