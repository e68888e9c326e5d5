// Damage resolution: the hits made for a cell, what a hit on a cell strikes, and the per-cell steps
// of the board tick that start due hits (hp falls, goals are credited, obstacles are told) and end
// them (pieces are marked for removal, emptied slots are cleared, follow-up hits are posted).

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "board/BoardGeometry.h"
#include "board/GameArea.h"
#include "board/GameBlock.h"
#include "board/BoardHost.h"
#include "board/GameRule.h"
#include "board/hits/GameUitil.h"
#include "board/hits/GridCommandContainer.h"
#include "board/hits/GridEatingCommand.h"
#include "board/hits/HitCommandBoard.h"
#include "board/kinds/ObstacleKinds.h"
#include "framework/services/GameDebug.h"
#include "framework/util/Timer.h"

namespace tovanest {

namespace {

GridEatingCommand* Refusal() {
    GridEatingCommand* refusal = GridEatingCommand::UnAvailableCommand();
    refusal->Reset();
    return refusal;
}

// A defined cell on the board (HasGridDatas without the deep check).
bool IsDefinedCell(const GameArea& area, int x, int y) {
    if (!GameArea::CheckPosAvailable(x, y)) return false;
    const auto& cell = area.GridDatas[x][y];
    return cell && !cell->Grids.empty();
}

// The single-slot obstacles: box, ice, foam, hard ice, statue, cage, ...
void StartSlotEat(GameArea& area, int x, int y, GridEatingCommand* c) {
    const GameElements element = c->GetElement();
    StageData::GridData* slot = area.Slot(x, y, element);
    if (slot == nullptr) return;
    BoardHost* logic = BoardHost::Current();
    bool taken = false;
    if (slot->hp == 1 && logic != nullptr) taken = logic->AddCollect(x, y, element, slot->color, -1.0f, nullptr);
    if (!taken && logic != nullptr) logic->PlayEatEffect(element, x, y, slot->hp, slot->color);
    if (slot->hp > 0) {
        --slot->hp;
        if (logic != nullptr) logic->ProcessGridSprites(x, y);
    }
    c->GridEatStartTrigger(slot->hp);
}

}  // namespace

GridEatingCommand* GameArea::CreateEatCommand(int eatX, int eatY, int actionX, int actionY, GameElements element) {
    if (!IsDefinedCell(*this, eatX, eatY)) return Refusal();
    const Position cell(eatX, eatY);
    const Position action(actionX, actionY);
    if (element == GameElements::None) element = GetElementPriority(eatX, eatY, GameLayer::Layer10, GameLayer::Layer1, false);
    GameBlock* piece = nullptr;
    if (!GameRule::IsGridElement(element, ElementLayerIndex)) piece = m_blocks[eatX][eatY];
    if (element == GameElements::None || ObstacleKinds::Of(element).hitStart == HitRoute::NoHits) return Refusal();

    if (piece != nullptr) {
        if (!m_gridCommand[eatX][eatY].ValidateBlockActionPos(action)) return Refusal();
        return GridCommandContainer::GetItem()->SetEatingItem(cell, action, piece)->SetLogicPos(cell)->SetHp(piece->hp);
    }
    const Position queueCell = GetVaildPosition(eatX, eatY, element, true);
    if (!CheckPosAvailable(queueCell) || !m_gridCommand[queueCell.x][queueCell.y].ValidateGridActionPos(action)) {
        return Refusal();
    }
    return GridCommandContainer::GetItem()
        ->SetEatingItem(queueCell, action, element)
        ->SetLogicPos(cell)
        ->SetHp(GetGridElementHp(eatX, eatY, element, true));
}

GridEatingCommand* GameArea::CreateEatCommand(const Position& e, const Position& a, GameElements element) {
    return CreateEatCommand(e.x, e.y, a.x, a.y, element);
}

GameElements GameArea::GetElementPriority(int x, int y, GameLayer startLayer, GameLayer endLayer, bool ignoreHp) {
    if (!IsDefinedCell(*this, x, y)) return GameElements::None;
    const int start = std::min(static_cast<int>(startLayer), static_cast<int>(MaxLayer));
    const int end = std::max(static_cast<int>(endLayer), static_cast<int>(MinLayer));
    if (start < end) return GameElements::None;
    const auto& grids = GridDatas[x][y]->Grids;
    const int pieceLayer = GetElementLayerIndex(GameElements::Block);
    for (int layer = start; layer >= end; --layer) {
        if (layer == pieceLayer) {
            const GameBlock* piece = m_blocks[x][y];
            if (piece != nullptr && !GameRule::InvincibleBlock(piece->Element(), 1) &&
                piece->curState() < BlockState::GenerateBomb) {
                return piece->Element();
            }
            continue;
        }
        if (layer < 0 || static_cast<std::size_t>(layer) >= grids.size()) continue;
        const GameElements element = grids[static_cast<std::size_t>(layer)].element;
        if (element == GameElements::None) continue;
        if (ignoreHp) return element;
        bool passedOver = false;
        switch (ObstacleKinds::Of(element).target) {
            case KindTarget::Never: passedOver = true; break;
            case KindTarget::UnlessHatsClosed: passedOver = hasHatClosed; break;
            case KindTarget::UnlessKindClosed: passedOver = GridEatingCommand::Services().IsKindClosed(element); break;
            case KindTarget::UnlessEmittersGone: passedOver = hasEmitterDelet; break;
            default: break;
        }
        if (passedOver) continue;
        const Position queueCell = GetVaildPosition(x, y, element, true);
        if (!CheckPosAvailable(queueCell)) continue;
        GridCommandContainer& queue = m_gridCommand[queueCell.x][queueCell.y];
        const int queued = queue.GetGridCommandCount();
        if (queued == 0) {
            if (GetGridElementHp(x, y, element, true) >= 1) return element;
        } else {
            const GridEatingCommand* first = queue.GetValidGridCommand();
            if (first != nullptr && first->m_hp > queued) return element;
        }
    }
    return GameElements::None;
}

int GameArea::GetGridElementHp(int x, int y, GameElements element, bool forLogic) const {
    const ObstacleKind& kind = ObstacleKinds::Of(element);
    switch (kind.hp) {
        case KindHp::Endless: return GameRule::MAX_HP;
        case KindHp::Board: return kind.boardHp != nullptr ? kind.boardHp(*this, x, y, forLogic) : 0;
        case KindHp::Record:
            return GridEatingCommand::Services().GetRecordHp(element, Position(x, y), forLogic).value_or(0);
        default: break;
    }
    const auto* slot = Slot(x, y, element);
    return slot != nullptr && slot->element == element ? slot->hp : 0;
}

Position GameArea::GetVaildPosition(int x, int y, GameElements element, bool logic) const {
    const Position cell(x, y);
    const ObstacleKind& kind = ObstacleKinds::Of(element);
    switch (kind.anchor) {
        case KindAnchor::Board: return kind.boardAnchor != nullptr ? kind.boardAnchor(*this, x, y).value_or(cell) : cell;
        case KindAnchor::RecordUnlessLogic:
            if (logic) return cell;
            [[fallthrough]];
        case KindAnchor::Record: return GridEatingCommand::Services().GetRecordAnchor(element, cell, logic).value_or(cell);
        default: return cell;
    }
}

bool GameArea::ProcessBlockEatChanges(int x, int y) {
    GridEatingCommand* c = m_gridCommand[x][y].GetValidBlockCommand();
    if (c == nullptr || c->NothingDue(Timer::s_currentGameTime)) return false;
    return StepBlockEat(x, y, c);
}

// The steps are only taken in this file, once per due hit of a tick: inline.
inline bool GameArea::StepBlockEat(int x, int y, GridEatingCommand* c) {
    if (c->DetectTrigger(Timer::s_currentGameTime)) {
        StartBlockEat(x, y, c);
        return false;
    }
    if (!c->IsComplete(Timer::s_currentGameTime)) return false;
    return EndBlockEat(x, y, c);
}

void GameArea::StartBlockEat(int x, int y, GridEatingCommand* c) {
    GameBlock* p = c->Block();
    HitCommandBoard& services = GridEatingCommand::Services();
    BoardHost* logic = BoardHost::Current();
    const HitType hitType = c->GetHitBy();
    bool playEat = true;
    bool changed = false;
    if (p->hp == 1) {
        const Position creditCell = hitType == HitType::MergeBomb ? c->GetActionPos() : Position(x, y);
        if (hitType == HitType::MergeBomb || hitType == HitType::Basket || hitType == HitType::FruitBox) playEat = false;
        bool taken = false;
        if (logic != nullptr) {
            std::function<void()> onStart;
            if (hitType != HitType::MergeBomb && hitType != HitType::Basket) {
                // The piece may be freed and reused before its flight starts: only hide it
                // while it is still the piece that was credited.
                const int pieceId = p->id;
                onStart = [p, pieceId] {
                    if (p->id == pieceId) p->SetVisible(false);
                };
            }
            taken = logic->AddCollect(creditCell.x, creditCell.y, p->Element(), p->color, 0.0f, std::move(onStart));
            if (p->Element() == GameElements::BowTieBox) logic->AddBowTieBoxCollect(creditCell.x, creditCell.y);
        }
        if (taken && !GameUitil::CanPlayCollectAndEat(p->Element())) playEat = false;
    }
    if (playEat) p->PlayEatAnimation(x, y);

    if (p->hp >= 1) {
        bool lower = false;
        switch (hitType) {
            case HitType::MergeBomb:
                // The centre turns into the special and keeps its hits; every other piece of the
                // match is used up by it (left with its hits, it would stay on the board).
                if (c->GetGenElement() != GameElements::None) {
                    p->SetElement(c->GetGenElement(), false);
                    if (p->curState() == BlockState::GenerateBomb) changed = true;
                } else {
                    lower = true;
                }
                services.PlayGenSpecialAnimation(c);
                break;
            case HitType::LineBomb:
                services.PlayLineBombShakeWake(c);
                lower = true;
                break;
            case HitType::Basket:
                p->SetElement(GameElements::Block, false);
                p->color = TBlockColor::Color6;
                services.PlayBasketJetAnimation(c);
                break;
            case HitType::FruitBox:
                p->SetElement(GameElements::Fruit, false);
                p->color = TBlockColor::None;
                services.PlayGenFruit(c);
                break;
            default: lower = true; break;
        }
        if (lower && p->Element() == GameElements::Fukubukuro && p->hp == 1) {
            // The lucky bag opens instead of losing its last point.
            GameElements special = p->subElement;
            if (special == GameElements::None) {
                static constexpr std::array<int, 5> kEqual{1, 1, 1, 1, 1};
                special = static_cast<GameElements>(m_gameRandom.GetWeightRandomIndex(kEqual) + 2);
            }
            p->SetElement(special, true);
            p->subElement = GameElements::None;
            p->RefreshBlockSprite();
        } else if (lower) {
            if (p->Element() == GameElements::Lantern) p->hasinStep = true;
            --p->hp;
            if (p->hp > 0) p->RefreshBlockSprite();
        }
    }

    if (p->hp < 1) {
        if (p->TryChangeElement()) {
            p->RefreshBlockSprite();
            if (logic != nullptr) p->SetTransPosition(logic->GetTransPos(x, y));
        } else {
            p->curState(BlockState::Destorying);
            c->ProcessBomb();
            if (logic != nullptr) logic->PlayRewardCoins(p->Element(), x, y);
        }
        changed = true;
    }

    if (changed && c->GetElement() == GameElements::Block && !c->clearGrid()) {
        const bool weak = hitType == HitType::LineBomb || hitType == HitType::Bomb || hitType == HitType::FlyBomb;
        services.SideMatch(x, y, c->GetActionPos(), hitType, p->color, weak);
    }
    c->CompleteStart();
    if (c->clearGrid()) c->EatCompleteNow();
}

bool GameArea::EndBlockEat(int x, int y, GridEatingCommand* c) {
    GridCommandContainer& queue = m_gridCommand[x][y];
    GameBlock* p = c->Block();
    HitCommandBoard& services = GridEatingCommand::Services();
    const HitType hitType = c->GetHitBy();

    // The command leaves the queue now and goes back to the pool once this step is over, so that
    // nothing this step sets off can reuse it while it is still read.
    queue.TakeBlockCommand(c);
    const Position eatCell = c->GetEatPos();
    const Position actionCell = c->GetActionPos();
    const bool clear = c->clearGrid();
    GameElements credited = GameElements::None;
    if (p->curState() == BlockState::Destorying) {
        if (p->Element() == GameElements::BowTieBox) p->hp = 0;
        if (p->hp < 1) {
            p->curState(BlockState::Destory);
            credited = p->Element();
            if (c->GetElement() == GameElements::UnderCreamCan) {
                if (clear) {
                    Timer::AddDelayFunc(0.2f, [eatCell] { GridEatingCommand::Services().ProcessUnderCreamCan(eatCell); });
                } else {
                    services.ProcessUnderCreamCan(eatCell);
                }
            }
        } else {
            // A piece left marked for removal with hits left would never be removed and the board
            // would never settle: it goes back to rest.
            GameDebug::LogError("GameArea", "block state error: hp > 0 but state is Destorying");
            p->curState(BlockState::Normal);
            p->hitBy = HitType::None;
        }
    } else {
        credited = p->changedElement != GameElements::None ? p->changedElement : p->Element();
        const BlockState state = p->curState();
        if (state == BlockState::Eating || state == BlockState::GenerateBomb || state == BlockState::Merging ||
            state == BlockState::ChangingElement) {
            p->curState(BlockState::Normal);
        }
        p->hitBy = HitType::None;
    }
    c->CompleteEnd();
    if ((hitType == HitType::Basket && services.BlueBasketCheckMatch()) || services.CrucibleCheckMatch()) {
        services.MatchGameZone();
    }
    const Position effectCell = actionCell.IsAvailable() ? actionCell : eatCell;
    if (credited != GameElements::None) services.PlayCollectElementEffect(effectCell);
    c->Release();
    if (clear) CreateEatCommand(x, y, effectCell.x, effectCell.y, GameElements::None)->ClearGrid(true)->Start();
    return true;
}

bool GameArea::ProcessPowerDownEatChanges(int x, int y) {
    GridEatingCommand* c = m_gridCommand[x][y].GetValidGridCommand();
    if (c == nullptr || c->NothingDue(Timer::s_currentGameTime)) return false;
    return StepGridEat(x, y, c);
}

inline bool GameArea::StepGridEat(int x, int y, GridEatingCommand* c) {
    if (c->DetectTrigger(Timer::s_currentGameTime)) {
        StartGridEat(x, y, c);
        return false;
    }
    if (!c->IsComplete(Timer::s_currentGameTime)) return false;
    return EndGridEat(x, y, c);
}

void GameArea::StartGridEat(int x, int y, GridEatingCommand* c) {
    const GameElements element = c->GetElement();
    const ObstacleKind& kind = ObstacleKinds::Of(element);
    switch (kind.hitStart) {
        case HitRoute::Container: GridEatingCommand::Services().EatBlockStart(*c, x, y); break;
        case HitRoute::Own:
            if (kind.onHitStart != nullptr) kind.onHitStart(*this, *c, x, y);
            break;
        default: StartSlotEat(*this, x, y, c); break;
    }
    if (c->clearGrid()) c->EatCompleteNow();
    c->CompleteStart();
}

bool GameArea::EndGridEat(int x, int y, GridEatingCommand* c) {
    GridCommandContainer& queue = m_gridCommand[x][y];
    const GameElements element = c->GetElement();
    const ObstacleKind& kind = ObstacleKinds::Of(element);
    StageData::GridData* slot = Slot(x, y, element);
    HitCommandBoard& services = GridEatingCommand::Services();

    queue.TakeGridCommand(c);
    const Position actionCell = c->GetActionPos();
    const bool clear = c->clearGrid();
    services.ReduceGridSnapshot(x, y, element);
    switch (kind.hitEnd) {
        case HitRoute::Container: services.EatBlockEnd(element, x, y); break;
        case HitRoute::Own:
            if (kind.onHitEnd != nullptr) kind.onHitEnd(*this, *c, x, y);
            break;
        default:
            if (slot != nullptr && slot->element == element && slot->hp < 1) ClearLayer(x, y, element);
            break;
    }
    c->GridEatEndTrigger(slot != nullptr ? slot->hp : 0);
    c->CompleteEnd();
    if (m_blocks[x][y] != nullptr) services.TryEatFruit(x, y);
    c->Release();
    if (clear) CreateEatCommand(x, y, actionCell.x, actionCell.y, GameElements::None)->ClearGrid(true)->Start();
    return true;
}

namespace {

// Changes of everything the hit pass's sleep depends on: the board's queues, the commands' times
// and pieces, and the pieces' lives.
unsigned HitChanges() {
    return GridCommandContainer::BoardChanges() + GridEatingCommand::Changes() + LogicBlock::LifeChanges();
}

// std::fmin of two times, kept in this file: it is asked for every waiting hit of a tick.
float EarlierTime(float a, float b) {
    if (std::isnan(a)) return b;
    if (std::isnan(b)) return a;
    return b < a ? b : a;
}

// The game clock time past which something of the command is due: NothingDue(now) holds exactly
// while now is not past it (a time that is not a number is never passed).
float DueAfter(const GridEatingCommand& c) {
    return c.m_isTrigger || !c.m_timed ? c.m_endTime : EarlierTime(c.m_startTime, c.m_endTime);
}

// Rows first..last of a column's busy-row mask.
std::uint32_t RowRange(int first, int last) {
    if (last < first || last < 0) return 0;
    const std::uint32_t upTo = last >= 31 ? ~std::uint32_t{0} : (std::uint32_t{2} << last) - 1;
    const std::uint32_t below = first <= 0 ? 0 : (std::uint32_t{1} << first) - 1;
    return upTo & ~below;
}

}  // namespace

bool GameArea::HasEatCommand() const {
    if (GridCommandContainer::BoardCommandCount() == 0) return false;
    const std::uint32_t rows = RowRange(BoardGeometry::BlockYStart, BoardGeometry::BlockYEnd);
    for (int x = std::max(BoardGeometry::BlockXStart, 0); x <= std::min(BoardGeometry::BlockXEnd, Width - 1); ++x)
        if ((GridCommandContainer::BusyRows(x) & rows) != 0) return true;
    return false;
}

bool GameArea::HasEatCommand(int x, int y) const {
    if (!CheckPosAvailable(x, y)) return false;
    const GridCommandContainer& queue = m_gridCommand[x][y];
    return queue.GetBlockCommandCount() > 0 || queue.GetGridCommandCount() > 0;
}

void GameArea::ProcessEatCommands() {
    Eating = false;
    // Nothing queued on the board and no piece waiting to be freed: nothing to do.
    if (GridCommandContainer::BoardCommandCount() == 0 && LogicBlock::DestroyedCount() == 0) return;
    // Asleep: a tick found every queued hit waiting, and nothing they depend on has changed since
    // (see below); they wait until the first of them is due.
    const unsigned changes = HitChanges();
    const float now = Timer::s_currentGameTime;
    if (m_hitsAsleep && changes == m_hitsAsleepAt && !(m_hitsWakeAt < now)) return;
    m_hitsAsleep = false;

    // A board that was never cleared for play has no shuffled order yet: plain column order.
    static const std::vector<int> kPlainOrder = [] {
        std::vector<int> order;
        for (int x = 0; x < Width; ++x) order.push_back(x);
        return order;
    }();
    const std::vector<int>& columns = m_randomColunms.empty() ? kPlainOrder : m_randomColunms;
    // The used rectangle's rows on the board (rows off the board hold no defined cell).
    const int top = std::min(BoardGeometry::BlockYEnd, Height - 1);
    const int bottom = std::max(BoardGeometry::BlockYStart, 0);
    if (top < bottom) return;
    const std::uint32_t usedRows = RowRange(bottom, top);
    // Whether this tick can put the pass to sleep: it does nothing, no piece waits to be freed, no
    // obstacle hit is queued (those depend on the cells' slots), and it finds every queued piece
    // hit waiting; then the pass sleeps until the first of them is due.
    bool quiet = LogicBlock::DestroyedCount() == 0 && GridCommandContainer::BoardGridCommandCount() == 0;
    int waiting = 0;
    float wakeAt = std::numeric_limits<float>::infinity();
    for (int x : columns) {
        // A column off the board has no defined cell.
        if (x < BoardGeometry::BlockXStart || x > BoardGeometry::BlockXEnd || x < 0 || x >= Width) continue;
        for (int y = top; y >= bottom; --y) {
            // A cell without queued hits has nothing to do unless a destroyed piece waits somewhere:
            // go on with the next cell up the column that has hits.
            if (LogicBlock::DestroyedCount() == 0) {
                const std::uint32_t busy = GridCommandContainer::BusyRows(x) & usedRows & ((std::uint32_t{2} << y) - 1);
                if (busy == 0) break;
                y = std::bit_width(busy) - 1;
            }
            // A defined cell (HasGridDatas without the deep check).
            const auto& cell = GridDatas[x][y];
            if (!cell || cell->Grids.empty()) continue;
            // ProcessBlockEatChanges and ProcessPowerDownEatChanges, with the waiting hits' check
            // kept in this loop.
            GridCommandContainer& queue = m_gridCommand[x][y];
            if (queue.GetBlockCommandCount() > 0) {
                GridEatingCommand* c = queue.GetValidBlockCommand();
                if (c != nullptr && c->NothingDue(Timer::s_currentGameTime)) {
                    waiting += queue.GetBlockCommandCount();
                    wakeAt = EarlierTime(wakeAt, DueAfter(*c));
                } else {
                    quiet = false;
                    if (c != nullptr && StepBlockEat(x, y, c)) Eating = true;
                }
            }
            if (queue.GetGridCommandCount() > 0) {
                quiet = false;
                GridEatingCommand* c = queue.GetValidGridCommand();
                if (c != nullptr && !c->NothingDue(Timer::s_currentGameTime) && StepGridEat(x, y, c)) Eating = true;
            }
            // Only a piece marked destroyed is freed, and none is while none exists.
            if (LogicBlock::DestroyedCount() == 0) continue;
            quiet = false;
            const GameBlock* piece = m_blocks[x][y];
            if (piece != nullptr && piece->curState() == BlockState::Destory) {
                MakeBlockFree(x, y);
                Eating = true;
            }
        }
    }
    if (quiet && HitChanges() == changes && waiting == GridCommandContainer::BoardCommandCount()) {
        m_hitsAsleep = true;
        m_hitsAsleepAt = changes;
        m_hitsWakeAt = wakeAt;
    }
}

}  // namespace tovanest
