#pragma once

#include <string>

#include "board/BlockState.h"
#include "board/GameElements.h"
#include "board/GameRule.h"
#include "board/HitType.h"
#include "board/Position.h"
#include "board/TBlockColor.h"
#include "platform/scene/Vector3.h"

namespace tovanest {

class GameArea;

// The logic side of one movable piece: what it is, its colour and hits, its life state and the data
// of its fall. The drawing lives in the view subclass, which fills in the view hooks below; the
// hooks do nothing here.
class LogicBlock {
public:
    LogicBlock() = default;
    virtual ~LogicBlock() = default;
    LogicBlock(const LogicBlock&) = delete;
    LogicBlock& operator=(const LogicBlock&) = delete;

    // The board the piece belongs to (not owned); set whenever the piece is placed on a board.
    GameArea* area = nullptr;

protected:
    // The life state. It keeps the class-wide count of pieces marked destroyed up to date, so that
    // the board tick can tell without visiting the cells whether a piece waits to be freed, the
    // count of pieces in any state but Normal (a board whose pieces all rest needs no motion
    // pass), and counts the pieces' life changes.
    class StateField {
    public:
        StateField() = default;
        StateField(const StateField&) = delete;
        ~StateField() {
            if (m_value == BlockState::Destory) --s_destroyed;
            if (m_value != BlockState::Normal) --s_unsettled;
            ++s_stateChanges;
            ++s_lifeChanges;
        }
        StateField& operator=(const StateField& other) { return *this = other.m_value; }
        StateField& operator=(BlockState value) {
            const int change = static_cast<int>(value == BlockState::Destory) - static_cast<int>(m_value == BlockState::Destory);
            if (change != 0) {
                s_destroyed += change;
                ++s_lifeChanges;
            }
            s_unsettled += static_cast<int>(value != BlockState::Normal) - static_cast<int>(m_value != BlockState::Normal);
            if (value != m_value) ++s_stateChanges;
            m_value = value;
            return *this;
        }
        operator BlockState() const { return m_value; }

    private:
        BlockState m_value = BlockState::Normal;
    };
    StateField m_state;

public:
    TBlockColor color = TBlockColor::None;

protected:
    GameElements element = GameElements::None;

public:
    HitType hitBy = HitType::None;
    int targetY = -1;
    int hp = 1;
    float eatDuration = 0.0f;
    Position droppingFrom = Position::UnAvailablePos;
    float dropingStartTime = 0.0f;
    int x_move = 0;
    int y_move = 0;
    bool fixedColor = false;
    int genStep = -1;
    int hitStep = -1;

    BlockState curState() const { return m_state; }
    void curState(BlockState value) { m_state = value; }
    // Pieces in state Destory, over every piece that exists.
    static int DestroyedCount() { return s_destroyed; }
    // Pieces in any state but Normal, over every piece that exists.
    static int UnsettledCount() { return s_unsettled; }
    // Changes whenever any piece's state changes.
    static unsigned StateChanges() { return s_stateChanges; }
    // Changes whenever a piece is marked destroyed or no longer, is freed (and so takes a new id)
    // or is gone: what a queued hit on a piece checks its piece for.
    static unsigned LifeChanges() { return s_lifeChanges; }
    // Changes whenever a piece's element is set.
    static unsigned ElementChanges() { return s_elementChanges; }

    GameElements Element() const { return element; }
    // Sets the element; with refresh the view rebuilds its graphics.
    void SetElement(GameElements value, bool refresh);

    bool IsEating() const { return m_state == BlockState::Eating; }
    bool IsDroping() const { return m_state == BlockState::Moving || m_state == BlockState::MovingEnd; }
    bool IsChanging() const { return m_state == BlockState::ChangingElement; }

    // The piece may fall from or through the cell (x, y) it stands on.
    bool DropDownAble(int x, int y) const;
    // The piece on (x, y) may be swapped.
    bool ExchangeAble(int x, int y) const;
    // The piece on (x, y) takes part in matches.
    bool MatchAble(int x, int y) const;
    // What MatchAble asks of the piece itself, before the cell's layers: false means MatchAble is
    // false on every cell.
    bool MayMatch() const {
        return area != nullptr && color != TBlockColor::None && GameRule::IsMatchElement(element) &&
               (m_state == BlockState::Normal || m_state == BlockState::MovingEnd);
    }

    // View hooks, in slot order.
    virtual void PlayAnimation(const std::string& animName);
    virtual void RefreshBlockSprite();
    virtual void RefreshOrder(int y, int plus);
    virtual void PlayEatAnimation(int x, int y);
    virtual void SetSortOrder(int order);
    virtual void SetIcon(const std::string& icon);
    virtual void EmitAttachedParticle();
    virtual void SetVisible(bool val);
    virtual void SetTransPosition(const platform::Vector3& pos);
    virtual void SetTransScale(const platform::Vector3& scale);
    virtual void SetTransRotation(const platform::Vector3& rotation);
    virtual void StopAnim();
    // Returns the piece to its free state; true when it was released.
    virtual bool MakeFree();
    virtual void MakeActive();
    virtual void RefreshPrefab();

private:
    static int s_destroyed;
    static int s_unsettled;
    static unsigned s_stateChanges;
    static unsigned s_lifeChanges;
    static unsigned s_elementChanges;
};

}  // namespace tovanest
