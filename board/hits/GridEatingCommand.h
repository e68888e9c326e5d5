#pragma once

#include <functional>

#include "board/GameElements.h"
#include "board/HitType.h"
#include "board/Position.h"
#include "board/TBlockColor.h"
#include "board/TDirection.h"

namespace tovanest {

class GameArea;
class GameBlock;
class HitCommandBoard;

// A pending hit on one cell: what is hit there, why, by which action and when it takes effect.
// A piece hit carries its piece and waits in the piece queue of the piece's cell; an obstacle hit
// carries no piece and waits in the obstacle queue of its eat cell (a multi-cell obstacle's anchor).
// Commands are pooled by GridCommandContainer.
class GridEatingCommand {
public:
    using Callback = std::function<void(GridEatingCommand*)>;

    // The board the commands act on and its services (neither owned). Without a board a submitted
    // command is logged and released.
    static GameArea* Area;
    static HitCommandBoard* Board;
    // The board services in use: Board, or a neutral one when none is installed.
    static HitCommandBoard& Services() { return Board != nullptr ? *Board : NeutralServices(); }

    // The shared refusal command: never queued, never in the pool.
    static GridEatingCommand* UnAvailableCommand() { return &s_unavailable; }

    GameElements m_element = GameElements::None;
    GameElements m_genElement = GameElements::None;
    TBlockColor m_eatingColor = TBlockColor::None;
    GameBlock* m_block = nullptr;  // not owned
    int m_hp = 0;
    Position m_logicPos = Position::UnAvailablePos;
    Position m_eatPos = Position::UnAvailablePos;
    Position m_actionPos = Position::UnAvailablePos;
    Position m_fromPos = Position::UnAvailablePos;
    HitType m_hitType = HitType::None;
    TDirection m_hitFromDir = TDirection::EDir_Up;
    TBlockColor m_hitByColor = TBlockColor::None;
    float m_endTime = 0.0f;
    float m_startTime = 0.0f;
    bool m_isTrigger = false;
    float m_animDuration = 0.0f;
    float m_startDelay = 0.0f;
    float m_endDelay = 0.0f;
    int m_savedBlockId = 0;
    // The command's slot in its cell queue; -1 when not queued.
    int Index = -1;
    // The command is out of the pool.
    bool m_using = false;
    // Whether the start and end times have been set. A start time of 0 is a real time (a hit made
    // at game time 0 without delay), so it is not used to mean "not timed yet".
    bool m_timed = false;
    Callback m_onCompleteStart;
    Callback m_onAbandon;
    Callback m_onCompleteEnd;

    bool clearGrid() const { return m_clearGrid; }
    GameBlock* Block() const { return m_block; }

    // Filling a command taken from the pool.
    GridEatingCommand* SetEatingItem(const Position& eatPos, const Position& actionPos, GameElements element);
    GridEatingCommand* SetEatingItem(const Position& eatPos, const Position& actionPos, GameBlock* block);
    GridEatingCommand* SetLogicPos(const Position& pos) {
        m_logicPos = pos;
        return this;
    }
    GridEatingCommand* SetHp(int hp) {
        m_hp = hp;
        return this;
    }
    void Reset();

    // Chained setters.
    GridEatingCommand* SetHitBy(HitType hitType);
    GridEatingCommand* StartDelay(float seconds);
    GridEatingCommand* EndDelay(float seconds);
    GridEatingCommand* SetFromPos(const Position& pos);
    GridEatingCommand* SetHitDir(TDirection dir);
    GridEatingCommand* SetHitByColor(TBlockColor color);
    GridEatingCommand* SetGen(GameElements element);
    GridEatingCommand* ClearGrid(bool flag);
    GridEatingCommand* OnCompleteStart(Callback callback);
    GridEatingCommand* OnAbandon(Callback callback);
    GridEatingCommand* OnCompleteEnd(Callback callback);

    // Submits the command: filters it, times it and routes it into its cell's queue, or returns it
    // to the pool. The caller must not touch it afterwards.
    void Start();
    // True exactly once: when the start step has not run and the start time lies strictly before
    // the game clock; then marks the start step as run.
    bool DetectTrigger();
    // The same at the game clock `now`.
    bool DetectTrigger(float now) {
        if (m_isTrigger || !m_timed || !(m_startTime < now)) return false;
        m_isTrigger = true;
        return true;
    }
    // The end time lies strictly before the game clock.
    bool IsComplete() const;
    bool IsComplete(float now) const { return m_endTime < now; }
    // At the game clock `now`, neither the start step (see DetectTrigger) nor the end is due.
    bool NothingDue(float now) const { return (m_isTrigger || !m_timed || !(m_startTime < now)) && !(m_endTime < now); }
    void EatCompleteNow() {
        m_endTime = 0.0f;
        ++s_changes;
    }
    void TimeExpand(float seconds) {
        m_endTime += seconds;
        ++s_changes;
    }
    // Changes whenever a command is filled or its times are set or moved: what decides whether a
    // queued hit is due or has lost its piece.
    static unsigned Changes() { return s_changes; }
    void CompleteStart() {
        if (m_onCompleteStart) m_onCompleteStart(this);
    }
    void CompleteEnd();
    void GridEatStartTrigger(int) {}
    void GridEatEndTrigger(int) {}
    bool AbandonBlockEatting() const;
    bool AbandonGridEatting() const;
    void Abandon();
    // Fires the special piece that this hit destroyed.
    void ProcessBomb();
    // Gives the obstacle under this hit's piece its own hit of the given action.
    void SendUnderGridCommand(const Position& actionPos);

    // Puts a command that is out of the pool back into it; a command already in the pool is
    // logged and left alone.
    void Release();

    HitType GetHitBy() const { return m_hitType; }
    TBlockColor GetHitByColor() const { return m_hitByColor; }
    TDirection GetHitFromDir() const { return m_hitFromDir; }
    GameElements GetElement() const { return m_element; }
    GameElements GetGenElement() const { return m_genElement; }
    int GetHp() const { return m_hp; }
    Position GetLogicPos() const { return m_logicPos; }
    Position GetEatPos() const { return m_eatPos; }
    Position GetActionPos() const { return m_actionPos; }
    Position GetFromPos() const { return m_fromPos; }
    float EatStartTime() const { return m_startTime; }
    float EatDuration() const { return m_endTime; }
    float AnimDruation() const { return m_animDuration; }

private:
    static HitCommandBoard& NeutralServices();
    static GridEatingCommand s_unavailable;
    static unsigned s_changes;

    bool m_clearGrid = false;

    void ResetFields();
    bool IsGridElement(GameElements element) const;
    bool Strong() const;
    void CalcGraphicsTime();
    void TrySendEatCommand();
    void SendBlock();
    void SendGrid();
    // Hands a clear-cell hit over to an ordinary command of the same kind; releases this one.
    void ReplaceClearGrid();
    void NoticeLastHit(int hitsLeft, int queued, GameElements element, TBlockColor color);
};

}  // namespace tovanest
