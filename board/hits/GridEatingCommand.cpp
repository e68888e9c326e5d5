/*
 * Carries one hit from its setup to the queue of its cell, and later runs its effects. A command
 * from the pool is filled by SetEatingItem and the chained setters, then Start checks it, fixes
 * its times and sends it to the piece queue or the obstacle queue. A refused hit is released to
 * the pool instead of being queued. SetEatingItem has to come first, since it resets what the
 * other setters write. Area and Board are shared by all commands, and Start needs Area to be set.
 */
#include "board/hits/GridEatingCommand.h"

#include <optional>

#include "board/BoardGeometry.h"
#include "board/GameArea.h"
#include "board/GameRule.h"
#include "board/hits/GameUitil.h"
#include "board/hits/GridCommandContainer.h"
#include "board/hits/HitCommandBoard.h"
#include "board/kinds/ObstacleKinds.h"
#include "board_view/GameBlock.h"
#include "framework/services/GameDebug.h"
#include "framework/util/Timer.h"

namespace tovanest {

GameArea* GridEatingCommand::Area = nullptr;
HitCommandBoard* GridEatingCommand::Board = nullptr;

GridEatingCommand GridEatingCommand::s_unavailable;
unsigned GridEatingCommand::s_changes = 0;

HitCommandBoard& GridEatingCommand::NeutralServices() {
    static HitCommandBoard neutral;
    return neutral;
}

// Shared by SetEatingItem and Reset, so a command taken from the pool does not bring along the
// piece, times or completion callbacks of its last use. m_hp is not among these fields; Start
// reads it, so it has to be set for each hit.
inline void GridEatingCommand::ResetFields() {
    ++s_changes;
    m_block = nullptr;
    m_genElement = GameElements::None;
    m_hitType = HitType::None;
    m_hitFromDir = TDirection::EDir_Up;
    m_hitByColor = TBlockColor::None;
    // StartDelay adds to m_startDelay, so a reused command has to begin at zero.
    m_endTime = m_startTime = m_animDuration = m_startDelay = m_endDelay = 0.0f;
    m_isTrigger = false;
    m_timed = false;
    m_savedBlockId = 0;
    Index = -1;
    m_onCompleteStart = nullptr;
    m_onCompleteEnd = nullptr;
    m_clearGrid = false;
}

GridEatingCommand* GridEatingCommand::SetEatingItem(const Position& eatPos, const Position& actionPos,
                                                    GameElements element) {
    ResetFields();
    m_using = true;
    m_element = element;
    m_logicPos = eatPos;
    m_eatPos = eatPos;
    m_actionPos = actionPos;
    return this;
}

GridEatingCommand* GridEatingCommand::SetEatingItem(const Position& eatPos, const Position& actionPos,
                                                    GameBlock* block) {
    // This call resets m_block and m_savedBlockId, so both are filled in after it.
    SetEatingItem(eatPos, actionPos, block != nullptr ? block->Element() : GameElements::None);
    m_block = block;
    // Kept apart from the pointer so that AbandonBlockEatting can tell whether the object still is
    // the piece that was hit.
    m_savedBlockId = block != nullptr ? block->id : 0;
    return this;
}

// Also clears the element, the positions and the in-use mark. It does not put the command into the
// pool; that is Release's part.
void GridEatingCommand::Reset() {
    ResetFields();
    m_element = GameElements::None;
    m_logicPos = m_eatPos = m_actionPos = Position::UnAvailablePos;
    m_using = false;
}

GridEatingCommand* GridEatingCommand::SetHitBy(HitType hitType) {
    m_hitType = hitType;
    // The hit type is mirrored onto the piece, so this has an effect there only once SetEatingItem
    // has given the command a piece.
    if (m_block != nullptr) m_block->hitBy = hitType;
    return this;
}

// Adds up over calls: 0.1 and then 0.2 give 0.3. EndDelay, by contrast, replaces the value.
GridEatingCommand* GridEatingCommand::StartDelay(float seconds) {
    m_startDelay += seconds;
    return this;
}

GridEatingCommand* GridEatingCommand::EndDelay(float seconds) {
    m_endDelay = seconds;
    return this;
}

GridEatingCommand* GridEatingCommand::SetFromPos(const Position& pos) {
    m_fromPos = pos;
    return this;
}

GridEatingCommand* GridEatingCommand::SetHitDir(TDirection dir) {
    m_hitFromDir = dir;
    return this;
}

GridEatingCommand* GridEatingCommand::SetHitByColor(TBlockColor color) {
    m_hitByColor = color;
    return this;
}

GridEatingCommand* GridEatingCommand::SetGen(GameElements element) {
    m_genElement = element;
    return this;
}

GridEatingCommand* GridEatingCommand::ClearGrid(bool flag) {
    m_clearGrid = flag;
    return this;
}

GridEatingCommand* GridEatingCommand::OnCompleteStart(Callback callback) {
    m_onCompleteStart = std::move(callback);
    return this;
}

GridEatingCommand* GridEatingCommand::OnAbandon(Callback callback) {
    m_onAbandon = std::move(callback);
    return this;
}

GridEatingCommand* GridEatingCommand::OnCompleteEnd(Callback callback) {
    m_onCompleteEnd = std::move(callback);
    return this;
}

// The board's own layer table decides what counts as an obstacle, so the same element can be
// sorted differently on another board.
inline bool GridEatingCommand::IsGridElement(GameElements element) const {
    if (Area == nullptr) return false;
    return GameRule::IsGridElement(element, Area->ElementLayerIndex);
}

bool GridEatingCommand::Strong() const { return GameRule::IsPowerfulHitType(m_hitType); }

void GridEatingCommand::Start() {
    // A hit aimed at no cell ends quietly, whereas a real position outside the board is logged
    // below.
    if (m_eatPos == Position::UnAvailablePos) {
        if (this != UnAvailableCommand()) Release();
        return;
    }
    if (Area == nullptr || !GameArea::CheckPosAvailable(m_eatPos)) {
        GameDebug::LogError("GridEatingCommand", "hit without a board or outside it at " + m_eatPos.ToString());
        Release();
        return;
    }
    // Elements that need a bomb at this m_hp turn weaker hits away before any time is worked out.
    // A hit that clears the cell passes.
    if (!Strong() && !m_clearGrid && GameRule::OnlyHitByBomb(m_element, m_hp)) {
        Release();
        return;
    }
    // Times come before queuing: the queue picks by m_endTime, and GetLatestCommand must not find
    // this command itself as the one to wait for.
    CalcGraphicsTime();
    TrySendEatCommand();
}

// The submission's own steps, only taken in this file: inline.
inline void GridEatingCommand::CalcGraphicsTime() {
    HitCommandBoard& board = Services();
    const ObstacleKind& kind = ObstacleKinds::Of(m_element);
    GameElements element = m_element;
    int hp = 1;
    bool noDuration = false;
    switch (kind.duration) {
        case KindDuration::Record: hp = board.RecordHpForDuration(m_element, m_eatPos).value_or(1); break;
        // Just a record of exactly 1 gives 1; a record of 3, or no record at all, gives 2.
        case KindDuration::OneOrTwo: hp = board.RecordHpForDuration(m_element, m_eatPos).value_or(2) == 1 ? 1 : 2; break;
        case KindDuration::One: hp = 1; break;
        default:
            // Under the default rule these hit types take no animation time. Otherwise a piece is
            // timed by its present element and hit points, and a command without a piece keeps its
            // own element with hp 1.
            if (m_hitType == HitType::FlyBomb || m_hitType == HitType::MergeBomb || m_hitType == HitType::Basket) {
                noDuration = true;
            } else if (m_block != nullptr) {
                element = m_block->Element();
                hp = m_block->hp;
            }
            break;
    }
    if (kind.queuesAfterLatest) {
        GridCommandContainer& queue = GameArea::m_gridCommand[m_eatPos.x][m_eatPos.y];
        if (GridEatingCommand* latest = queue.GetLatestCommand()) {
            // Replaces this command's own start delay instead of adding to it. If the latest
            // queued hit has a delay of 0.2 and the duration is 0.3, this one gets 0.5, so the
            // hits follow one another.
            m_startDelay = latest->m_startDelay + GameUitil::GetEatDuration(element, hp);
        }
    }
    const float duration = noDuration ? 0.0f : GameUitil::GetEatDuration(element, hp);
    const float now = Area->CurTime;
    ++s_changes;
    m_animDuration = duration;
    m_startTime = now + m_startDelay;
    m_endTime = now + m_startDelay + duration + m_endDelay;
    m_timed = true;
}

inline void GridEatingCommand::NoticeLastHit(int hitsLeft, int queued, GameElements element, TBlockColor color) {
    // The queued hits plus this one must use up exactly what is left: with 3 hits left and 2
    // queued, this is the last. A further hit finds 3 queued and gives no second notice.
    if (hitsLeft != queued + 1) return;
    // The action may lie outside the used part of the board; the hit cell then stands in for it.
    const Position cell = BoardGeometry::InUsedRect(m_actionPos) ? m_actionPos : m_eatPos;
    Services().ListenActionPos(cell, element, color);
}

inline void GridEatingCommand::TrySendEatCommand() {
    if (IsGridElement(m_element)) {
        SendGrid();
    } else {
        SendBlock();
    }
}

void GridEatingCommand::SendBlock() {
    // The obstacle beneath gets a command of its own, even if this one is released just below. It
    // must come before that release, because the new command copies this one's fields and GetItem
    // could otherwise hand out this same object.
    if (GameRule::IsEnableUnderGround(m_element)) SendUnderGridCommand(m_actionPos);
    if (m_element == GameElements::None || m_block == nullptr) {
        Release();
        return;
    }
    GridCommandContainer& queue = GameArea::m_gridCommand[m_eatPos.x][m_eatPos.y];
    // Asked before the command is queued, so the count does not yet include it.
    NoticeLastHit(m_block->hp, queue.GetBlockCommandCount(), m_block->Element(), m_block->color);
    if (m_element == GameElements::BowTieBox && m_block->hp == 2) {
        Release();
        return;
    }
    switch (m_hitType) {
        case HitType::CreationPumpkin:
        case HitType::Basket: m_block->curState(BlockState::ChangingElement); break;
        case HitType::MergeBomb:
            // A merge that makes a special puts the piece into GenerateBomb; one without a result
            // just merges.
            m_block->curState(m_genElement != GameElements::None ? BlockState::GenerateBomb : BlockState::Merging);
            break;
        default:
            // A falling piece keeps its state, so the hit does not break off the fall, but it is
            // queued all the same.
            if (!m_block->IsDroping()) m_block->curState(BlockState::Eating);
            break;
    }
    queue.SendBlockEatCommand(this);
}

// Swaps this hit for a fresh one that the board creates for the same cell, action and element. The
// start callback and the delay are carried over, then this command is released; it was never
// queued, so no slot needs emptying. If the board offers no usable command, the hit ends here.
void GridEatingCommand::ReplaceClearGrid() {
    GridEatingCommand* next = Services().CreateEatCommand(m_logicPos, m_actionPos, m_element);
    if (next == nullptr || next == UnAvailableCommand() || next == this) {
        if (next != this) Release();
        return;
    }
    next->m_onCompleteStart = m_onCompleteStart;
    next->StartDelay(m_startDelay);
    Release();
    next->Start();
}

// Submits an obstacle hit in a fixed order: the obstacle must still be there, its kind must not
// refuse the hit, and a clearing hit may be swapped for another. What remains is announced if it
// is the last hit, and then queued.
void GridEatingCommand::SendGrid() {
    const int x = m_eatPos.x;
    const int y = m_eatPos.y;
    if (!Area->HasGridElement(x, y, m_element)) {
        Release();
        return;
    }
    HitCommandBoard& board = Services();
    const ObstacleKind& kind = ObstacleKinds::Of(m_element);
    const bool strong = Strong();
    // A hit that clears the cell is never refused by colour, door or strength.
    const bool weak = !m_clearGrid && !strong;
    bool refused = false;
    switch (kind.refusal) {
        case KindRefusal::BoxColour: {
            const TBlockColor boxColor = Area->GetGridElementColor(x, y, m_element);
            // A coloured box takes just its own colour from a weak hit, so a purple box refuses a
            // blue one. A box with colour None takes any.
            refused = weak && boxColor != TBlockColor::None && boxColor != m_hitByColor;
            break;
        }
        // Here the record has the last word, even over strong and clearing hits.
        case KindRefusal::Record: refused = board.RecordRefuses(*this); break;
        case KindRefusal::RecordUnlessStrong: refused = weak && board.RecordRefuses(*this); break;
        case KindRefusal::RecordIfThereUnlessStrong:
            // An element without a record lets the hit through.
            refused = board.HasRecord(m_element, m_eatPos) && weak && board.RecordRefuses(*this);
            break;
        case KindRefusal::UnlessStrong: refused = weak; break;
        case KindRefusal::DoorUnlessStrong:
            refused = board.HasRecord(m_element, m_eatPos) && board.RecordRefuses(*this) && !strong;
            break;
        // A weak hit is let in only for the last point: refused at 3, accepted at 1.
        case KindRefusal::LastPointUnlessStrong: refused = weak && board.GetGridElementHp(m_eatPos, m_element) > 1; break;
        case KindRefusal::KindClosed: refused = board.IsKindClosed(m_element); break;
        default: break;
    }
    if (refused) {
        Release();
        return;
    }
    if (m_clearGrid) {
        switch (kind.clear) {
            case KindClear::Replace: ReplaceClearGrid(); return;
            case KindClear::SpawnerToOne:
                // The hit points are lowered before the replacement is created, so the new hit
                // meets a spawner with one point left. If they cannot be set, the hit is dropped.
                if (!board.SetSpawnerHpToOne(m_element, m_logicPos)) {
                    Release();
                } else {
                    ReplaceClearGrid();
                }
                return;
            default: break;
        }
    }
    GridCommandContainer& queue = GameArea::m_gridCommand[x][y];
    // The counter is read before sending, as NoticeLastHit adds this hit itself.
    NoticeLastHit(board.GetGridElementHp(m_eatPos, m_element), queue.GetGridCommandCount(), m_element,
                  TBlockColor::None);
    queue.SendGridEatCommand(this);
}

// Finds the nearest obstacle below the piece layer and sends it a hit with this command's delays
// and type. With pieces on layer 4 it looks at 3, 2 and 1 and stops at the first match, so deeper
// obstacles are spared; layer 0 is not looked at.
void GridEatingCommand::SendUnderGridCommand(const Position& actionPos) {
    if (Area == nullptr || !GameArea::CheckPosAvailable(m_logicPos)) return;
    const auto& data = Area->GridDatas[m_logicPos.x][m_logicPos.y];
    if (!data) return;
    GameElements found = GameElements::None;
    const int pieceLayer = Area->GetElementLayerIndex(GameElements::Block);
    for (int layer = pieceLayer - 1; layer >= 1; --layer) {
        // The cell may hold fewer layers than the level's table names; such layers are passed
        // over.
        if (static_cast<std::size_t>(layer) >= data->Grids.size()) continue;
        const GameElements element = data->Grids[static_cast<std::size_t>(layer)].element;
        if (element != GameElements::None && IsGridElement(element)) {
            found = element;
            break;
        }
    }
    if (found == GameElements::None) return;
    GridEatingCommand* under = GridCommandContainer::GetItem();
    // Must precede the copies below, because it resets the delays and the hit type.
    under->SetEatingItem(m_logicPos, actionPos, found);
    under->m_startDelay = m_startDelay;
    under->m_endDelay = m_endDelay;
    under->m_hitType = m_hitType;
    under->m_clearGrid = m_clearGrid;
    under->m_hp = Services().GetGridElementHp(m_logicPos, found);
    // If this action already has a hit in the cell's obstacle queue, the new command goes back to
    // the pool, so one action does not strike the cell's obstacles twice.
    if (!GameArea::m_gridCommand[m_logicPos.x][m_logicPos.y].ValidateGridActionPos(actionPos)) {
        under->Release();
    } else {
        under->Start();
    }
}

bool GridEatingCommand::DetectTrigger() { return DetectTrigger(Timer::s_currentGameTime); }

bool GridEatingCommand::IsComplete() const { return IsComplete(Timer::s_currentGameTime); }

void GridEatingCommand::CompleteEnd() {
    // The board hears of the hit before the callback runs, and it does so even when no callback is
    // set.
    Services().OnHittingSome(m_element);
    if (m_onCompleteEnd) m_onCompleteEnd(this);
}

// AbandonBlockEatting and AbandonGridEatting live beside the queue walk that asks them of every
// queued command every frame (GridCommandContainer.cpp).

void GridEatingCommand::Abandon() {
    if (!m_onAbandon) return;
    // The callback is moved out and the member emptied before the call, so it runs at most once,
    // and it may set up the command anew without destroying the function being run.
    Callback callback = std::move(m_onAbandon);
    m_onAbandon = nullptr;
    callback(this);
}

void GridEatingCommand::ProcessBomb() {
    HitCommandBoard& board = Services();
    const Position cell = m_eatPos;
    switch (m_element) {
        case GameElements::LineHorizontal: board.EatLineHorizontal(cell, cell, 0.0f); break;
        case GameElements::LineVertical: board.EatLineVertical(cell, cell, 0.0f); break;
        case GameElements::Bomb:
            // A bomb set off by a rainbow keeps the rainbow's action position, so its blast counts
            // as part of that action, and it skips the extra hit on the obstacle below. Other
            // bombs start an action of their own at their cell.
            if (m_hitType == HitType::Rainbow) {
                board.BombSquare(cell, m_actionPos, 2, 2, 0.1f, 0.0f);
                return;
            }
            board.BombSquare(cell, cell, 2, 2, 0.1f, 0.0f);
            break;
        case GameElements::Rainbow: board.RainbowEat(cell, 0.0f); break;
        case GameElements::FlyBomb: board.StartFlyBombs(cell, 0.0f, m_hitType != HitType::Rainbow); break;
        default: return;
    }
    // When both positions are equal, SendBlock has already dealt with the obstacle below under
    // this same action. Otherwise the explosion is a second action, named by its own cell, and may
    // hit that obstacle again.
    if (m_eatPos != m_actionPos) SendUnderGridCommand(m_eatPos);
}

void GridEatingCommand::Release() {
    // The shared unavailable command stays out of the pool, or GetItem would hand it out as a real
    // hit.
    if (this == UnAvailableCommand()) return;
    // A command released twice would lie in the pool twice and be given to two callers at once, so
    // the second release is logged and ignored.
    if (!m_using) {
        GameDebug::LogError("GeidEattingCommand", " 发生了重复引用错误!");
        return;
    }
    GridCommandContainer::MakeFree(this);
}

}  // namespace tovanest
