// GameArea: the board tick, gravity and refill, landings and the settle hook.

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "board/BoardGeometry.h"
#include "board/FlyBombManager.h"
#include "board/GameArea.h"
#include "board/GameBlock.h"
#include "board/BoardHost.h"
#include "board/GameRule.h"
#include "board/MatchConfig.h"
#include "board/hits/GridCommandContainer.h"
#include "board/hits/GridEatingCommand.h"
#include "board/hits/HitCommandBoard.h"
#include "framework/services/GameAudioManager.h"
#include "framework/services/GameDebug.h"
#include "framework/util/SafeCall.h"
#include "framework/util/Timer.h"
#include "platform/anim/Animation.h"
#include "platform/anim/AnimationClip.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "ui/effects/EffectManager.h"
#include "ui/effects/ParticleEffect.h"

namespace tovanest {

namespace {

// A board that was never cleared for play has no shuffled order yet: plain column order.
const std::vector<int>& PlainColumns() {
    static const std::vector<int> order = [] {
        std::vector<int> columns;
        for (int x = 0; x < GameArea::Width; ++x) columns.push_back(x);
        return columns;
    }();
    return order;
}

int FirstColumn() { return std::max(BoardGeometry::BlockXStart, 0); }
int LastColumn() { return std::min(BoardGeometry::BlockXEnd, GameArea::Width - 1); }
int TopRow() { return std::max(BoardGeometry::BlockYStart, 0); }
int BottomRow() { return std::min(BoardGeometry::BlockYEnd, GameArea::Height - 1); }

}  // namespace

bool GameArea::RunByLevel() const {
    const BoardHost* logic = BoardHost::Current();
    return logic != nullptr && logic->HostedArea() == this;
}

bool GameArea::InPlay() const {
    return RunByLevel() && BoardHost::Current()->GetGameFlow() == TGameFlow::EGameState_Playing;
}

// ---------------------------------------------------------------------------------------------
// The tick

void GameArea::Update() {
    if (m_slantLocked) {
        for (int x = FirstColumn(); x <= LastColumn(); ++x) m_slantDropingLock[static_cast<std::size_t>(x)] = Height;
        m_slantLocked = false;
    }

    // Every tick finds its flags afresh: a board that went still (a clear that nothing refills)
    // counts as still.
    LockFrame = false;
    Droping = false;
    Eating = false;

    const std::vector<int>& columns = m_randomColunms.empty() ? PlainColumns() : m_randomColunms;
    // Every piece at rest: nothing falls, lands or is eaten, and no column is locked. So is this
    // board when the last motion pass found all its pieces at rest and no piece changed its state
    // since (pieces of other boards may still be busy).
    const bool moving = LogicBlock::UnsettledCount() > 0 && !(m_restSeen && m_restSeenAt == LogicBlock::StateChanges());
    bool eatingPiece = false;
    if (moving) {
        // Only a piece that is not at rest can fall, land or be eaten.
        MotionPass(columns);
        eatingPiece = Eating;
    }
    hasEattingCommand = HasEatCommand();
    ProcessEatCommands();
    Eating = Eating || eatingPiece;
    if (moving) {
        // The busy pieces' rows and count hold until a piece changes its state or is freed: pieces
        // only move from cell to cell as their state changes.
        const unsigned states = LogicBlock::StateChanges();
        const unsigned lives = LogicBlock::LifeChanges();
        if (!(m_busyRowsKept && m_busyRowsStates == states && m_busyRowsLives == lives)) {
            m_busyPieces = 0;
            m_busyRows.fill(Height);
            LockBusyColumns(columns);
            m_busyRowsKept = true;
            m_busyRowsStates = states;
            m_busyRowsLives = lives;
        }
        for (int x = FirstColumn(); x <= LastColumn(); ++x) {
            const int row = m_busyRows[static_cast<std::size_t>(x)];
            if (row < Height) SetSlantDropingLock(x, row);
        }
        m_restSeen = m_busyPieces == 0;
        m_restSeenAt = states;
    }

    bool refillStarted = false;
    // Only the running level's board refills; a board no level runs only resolves its hits.
    if ((Droping || Eating) && !StartWithoutDrop && !StopDropping && RunByLevel()) {
        refillStarted = UsePathDrop ? PathDropDown() : NormalDropDown();
        if (refillStarted) m_needProcessDropDownEnd = true;
    }
    // Hits queued, or a landing of this tick that made a match, keep the board busy as well.
    if (m_needProcessDropDownEnd && !refillStarted && !Droping && !Eating && !LockFrame && !hasEattingCommand && InPlay()) {
        // A cascade keeps the board busy; the check comes back after its refill.
        if (!MatchGameZone()) {
            m_needProcessDropDownEnd = false;
            OnDropEnd();
        }
    }
    // The running level's fly bombs take their step.
    if (RunByLevel() && BoardHost::Current()->HostedFlyBombs()) BoardHost::Current()->HostedFlyBombs()->ProcessState();
    if (refillStarted) Droping = true;
    // The neon boxes' colour change lands on the real-time clock, not slowed with the game.
    if (waitChangeNeonBoxColor) NeonBoxes.Update(*this, BoardHost::ObstacleServices(), Timer::GetSysTimeSinceStartUp());
    ProcessPostMoveChecks();
}

void GameArea::MotionPass(const std::vector<int>& columns) {
    const int first = FirstColumn();
    const int last = LastColumn();
    const int top = TopRow();
    const int bottom = BottomRow();
    for (int x : columns) {
        if (x < first || x > last) continue;
        for (int y = bottom; y >= top; --y) {
            GameBlock* piece = m_blocks[x][y];
            // A piece at rest has nothing to do here.
            if (piece == nullptr || piece->curState() == BlockState::Normal || !HasGridDatas(x, y, false)) continue;
            switch (piece->curState()) {
                case BlockState::Moving:
                    ProcessBlockOffsetMove(x, y);
                    Droping = true;
                    break;
                case BlockState::MovingEnd:
                    // One that can fall on stays MovingEnd: this frame's refill moves it on.
                    if (KeepDropDown(x, y)) {
                        Droping = true;
                    } else {
                        ProcessBlockMoveEnd(x, y);
                    }
                    break;
                case BlockState::Destorying: Droping = true; break;
                default: break;
            }
            if (m_blocks[x][y] != nullptr && m_blocks[x][y]->curState() == BlockState::Eating) Eating = true;
        }
    }
}

void GameArea::LockBusyColumns(const std::vector<int>& columns) {
    const int first = FirstColumn();
    const int last = LastColumn();
    const int top = TopRow();
    const int bottom = BottomRow();
    for (int x : columns) {
        if (x < first || x > last) continue;
        const auto& column = m_blocks[static_cast<std::size_t>(x)];
        for (int y = bottom; y >= top; --y) {
            const GameBlock* piece = column[static_cast<std::size_t>(y)];
            if (piece == nullptr || piece->curState() == BlockState::Normal || !HasGridDatas(x, y, false)) continue;
            ++m_busyPieces;
            // Walked from the bottom up: the last one is the highest.
            if (piece->curState() != BlockState::MovingEnd) m_busyRows[static_cast<std::size_t>(x)] = y;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Refill

bool GameArea::DropDown(float) {
    if (StartWithoutDrop || StopDropping) return false;
    return UsePathDrop ? PathDropDown() : NormalDropDown();
}

GameArea::RefillInputs GameArea::CurrentRefillInputs() const {
    RefillInputs inputs;
    inputs.states = LogicBlock::StateChanges();
    inputs.lives = LogicBlock::LifeChanges();
    inputs.elements = LogicBlock::ElementChanges();
    inputs.queues = GridCommandContainer::BoardChanges();
    inputs.commands = GridEatingCommand::Changes();
    inputs.layers = m_layerChanges;
    inputs.rect = {BoardGeometry::BlockXStart, BoardGeometry::BlockXEnd, BoardGeometry::BlockYStart, BoardGeometry::BlockYEnd};
    for (int x = 0; x < Width; ++x)
        for (int y = 0; y < Height; ++y) inputs.cells[x][y] = GridDatas[x][y].get();
    inputs.tables = {DropData.size(), GridSettings.size(), PortalMap.size()};
    inputs.blocks = m_blocks;
    inputs.locks = m_slantDropingLock;
    return inputs;
}

bool GameArea::RefillInputsKept() const {
    const RefillInputs& kept = m_refillIdle;
    // The counts first: they change far more often than the rest.
    if (kept.states != LogicBlock::StateChanges() || kept.lives != LogicBlock::LifeChanges() ||
        kept.elements != LogicBlock::ElementChanges() || kept.queues != GridCommandContainer::BoardChanges() ||
        kept.commands != GridEatingCommand::Changes() || kept.layers != m_layerChanges) {
        return false;
    }
    if (kept.locks != m_slantDropingLock || kept.blocks != m_blocks) return false;
    if (kept.rect != std::array<int, 4>{BoardGeometry::BlockXStart, BoardGeometry::BlockXEnd, BoardGeometry::BlockYStart, BoardGeometry::BlockYEnd})
        return false;
    if (kept.tables != std::array<std::size_t, 3>{DropData.size(), GridSettings.size(), PortalMap.size()}) return false;
    for (int x = 0; x < Width; ++x)
        for (int y = 0; y < Height; ++y)
            if (kept.cells[x][y] != GridDatas[x][y].get()) return false;
    return true;
}

bool GameArea::NormalDropDown() {
    // A board waiting for a busy piece above a gap asks for a refill every tick: as long as nothing
    // the refill reads has changed, it finds nothing again.
    if (m_refillIdleKept && RefillInputsKept()) return false;
    // A refill that finds nothing to do changes nothing, but for the slant lock a busy portal
    // entrance puts on its exit.
    const std::array<int, 9> locks = m_slantDropingLock;
    const bool any = GravityRefill();
    m_refillIdleKept = !any && locks == m_slantDropingLock;
    if (m_refillIdleKept) m_refillIdle = CurrentRefillInputs();
    return any;
}

bool GameArea::GravityRefill() {
    // Every fall, slide, portal pass and new piece goes into a free cell: without one (a board
    // whose pieces are all placed, many of them still on their way) there is nothing to do.
    bool freeCell = false;
    const int lastColumn = std::min(LastColumn(), Width - 1);
    for (int x = std::max(FirstColumn(), 0); x <= lastColumn && !freeCell; ++x) {
        const auto& column = m_blocks[static_cast<std::size_t>(x)];
        for (int y = 0; y < Height && !freeCell; ++y) freeCell = column[static_cast<std::size_t>(y)] == nullptr && CheckPosCanDropDown(x, y);
    }
    if (!freeCell) return false;
    bool any = false;
    for (;;) {
        // Straight falls and new pieces until a whole pass changes nothing.
        for (;;) {
            int changed = 0;
            bool generator = false;
            for (int x = FirstColumn(); x <= LastColumn(); ++x) {
                changed += StraightPass(x, &generator);
                any = any || generator;
            }
            if (changed == 0) break;
            any = true;
        }
        bool moved = false;
        for (int x = FirstColumn(); x <= LastColumn() && !moved; ++x) moved = DropDownPortal(x);
        for (int x = FirstColumn(); x <= LastColumn() && !moved; ++x) moved = DropDownSlant(x);
        if (!moved) return any;
        any = true;
    }
}

bool GameArea::DropDownStraight(int x) {
    bool generator = false;
    const int changed = StraightPass(x, &generator);
    return changed > 0 || generator;
}

int GameArea::StraightPass(int x, bool* generator) {
    // A piece falls, and a generator makes one, only into a free cell of the column at or below the
    // used rows' top: a column without one has nothing to do.
    if (x < 0 || x >= Width) return 0;
    const int top = TopRow();
    bool room = false;
    for (int y = top; y < Height && !room; ++y) room = m_blocks[x][y] == nullptr && CheckPosCanDropDown(x, y);
    if (!room) return 0;
    int changed = 0;
    int birthY = -1;
    for (int y = BottomRow(); y >= top; --y) {
        GameBlock* piece = m_blocks[x][y];
        if (piece == nullptr) {
            if (HasGridDatas(x, y, false) && HasBirth(x, y) && CheckPosCanDropDown(x, y)) birthY = y;
            continue;
        }
        // The cheap tests first: most pieces rest on a piece or are busy.
        const BlockState state = piece->curState();
        if (state != BlockState::Normal && state != BlockState::MovingEnd) continue;
        if (!CheckPosCanDropDown(x, y + 1) || !HasGridDatas(x, y, false) || !piece->DropDownAble(x, y)) continue;
        int target = y + 1;
        while (CheckPosCanDropDown(x, target + 1)) ++target;
        // A piece already falling in this column goes on with its fall, so its motion stays smooth.
        if (!(piece->IsDroping() && piece->droppingFrom.x == x)) {
            piece->dropingStartTime = CurTime;
            piece->droppingFrom = Position(x, y);
        }
        m_blocks[x][target] = piece;
        m_blocks[x][y] = nullptr;
        piece->curState(BlockState::Moving);
        ProcessBlockOffsetMove(x, target);
        if (HasBirth(x, y) && CheckPosCanDropDown(x, y)) birthY = y;
        SetSlantDropingLock(x, target);
        ++changed;
    }
    if (birthY < 0) return changed;
    *generator = true;
    // The run of free cells from the generator down; empty when a piece from above took the
    // generator cell.
    int last = birthY - 1;
    while (CheckPosCanDropDown(x, last + 1)) ++last;
    const float space = MatchConfig::Instance().DropSpace;
    for (int b = birthY; b <= last; ++b) {
        if (!CreateBlock(x, b, x, birthY, false, false)) {
            GameDebug::LogError("GameArea", "坐标(" + std::to_string(x) + "," + std::to_string(b) + ")无法生成块,请检查掉落配置！");
            continue;
        }
        GameBlock* piece = m_blocks[x][b];
        piece->curState(BlockState::Moving);
        piece->droppingFrom = Position(x, birthY - 1);
        // The lowest new piece falls at once, each one above it DropSpace later; out of sight
        // until then.
        piece->dropingStartTime = CurTime + space * static_cast<float>(last - b);
        piece->y_move = -100000;
        SetSlantDropingLock(x, b);
        ++changed;
    }
    return changed;
}

bool GameArea::DropDownSlant(int x) {
    if (x < 0 || x >= Width) return false;
    for (int y = TopRow(); y <= BottomRow(); ++y) {
        if (y <= 0 || m_blocks[x][y] != nullptr || !CanDropSlant(x, y)) continue;
        if (!CheckPosCanDropDown(x, y) || HasEatCommand(x, y - 1)) continue;
        const auto candidate = [&](int cx) -> GameBlock* {
            GameBlock* piece = m_blocks[cx][y - 1];
            if (piece == nullptr || !GameRule::SlantDropAble(piece->Element())) return nullptr;
            const BlockState state = piece->curState();
            if ((state != BlockState::Normal && state != BlockState::MovingEnd) || !piece->DropDownAble(cx, y - 1))
                return nullptr;
            return piece;
        };
        GameBlock* left = x >= 1 ? candidate(x - 1) : nullptr;
        GameBlock* right = x < BoardGeometry::BlockXEnd && x + 1 < Width ? candidate(x + 1) : nullptr;
        GameBlock* piece = left != nullptr && right != nullptr ? (m_bDropFromLeft ? left : right)
                           : left != nullptr                   ? left
                                                               : right;
        if (piece == nullptr) continue;
        const int fromX = piece == left ? x - 1 : x + 1;
        piece->dropingStartTime = CurTime;
        piece->droppingFrom = Position(fromX, y - 1);
        piece->curState(BlockState::Moving);
        m_blocks[x][y] = piece;
        m_blocks[fromX][y - 1] = nullptr;
        ProcessBlockOffsetMove(x, y);
        SetSlantDropingLock(x, y);
        m_bDropFromLeft = !m_bDropFromLeft;
        return true;
    }
    return false;
}

namespace {

// The exit marker of the portal whose exit is that cell stirs as a piece comes through: its
// "PortalMove" clip plays, with a swirl that follows the marker, unless the clip is playing still.
void PlayPortalExit(const Position& exit) {
    BoardHost* logic = BoardHost::Current();
    if (logic == nullptr) return;
    const auto marker = logic->PortalExits().find(exit);
    if (marker == logic->PortalExits().end() || !marker->second) return;
    platform::Transform& node = marker->second->transform();
    platform::Transform* ani = node.find("Ani");
    platform::Animation* player = ani != nullptr ? ani->gameObject().getComponent<platform::Animation>() : nullptr;
    if (player == nullptr) return;
    // The marker's default clip is its "PortalMove" (held under the clip asset's own name).
    const bool moving = player->clip() ? player->isPlaying(player->clip()->name()) : player->isPlaying("PortalMove");
    if (moving) return;
    player->play();
    if (EffectManager::Instance == nullptr) return;
    auto effect = EffectManager::Instance->CreateEffect<ParticleEffect>("Effect_PortalDownMove");
    effect->SetTarget(node, false).SetScale({100.0f, 100.0f, 1.0f});
    effect->Play();
}

}  // namespace

bool GameArea::DropDownPortal(int x) {
    if (x < 0 || x >= Width || PortalMap.empty()) return false;
    for (int y = TopRow(); y <= BottomRow(); ++y) {
        if (!CheckPosCanDropDown(x, y) || !HasFlag(x, y, GridFlag::Portal)) continue;
        const auto portal = PortalMap.find(x + Width * y);
        if (portal == PortalMap.end()) continue;
        const Position from = portal->second.from;
        if (from == Position::UnAvailablePos || !CheckPosAvailable(from)) continue;
        GameBlock* piece = m_blocks[from.x][from.y];
        if (piece == nullptr) continue;
        if (!piece->DropDownAble(from.x, from.y)) {
            // Busy at the entrance: the exit stays free for it.
            if (ValidateGridMoveAbleState(from.x, from.y)) SetSlantDropingLock(x, y);
            continue;
        }
        PlayPortalExit(Position(x, y));
        m_blocks[x][y] = piece;
        m_blocks[from.x][from.y] = nullptr;
        piece->curState(BlockState::Moving);
        piece->droppingFrom = Position(x, y - 1);
        piece->CreateMirror();
        piece->dropingStartTime = CurTime;
        ProcessBlockOffsetMove(x, y);
        SetSlantDropingLock(x, y);
        return true;
    }
    return false;
}

void GameArea::SetSlantDropingLock(int x, int value) {
    if (x < 0 || x >= Width) return;
    int& lock = m_slantDropingLock[static_cast<std::size_t>(x)];
    if (value == Height || value < lock) lock = value;
    if (value < Height) m_slantLocked = true;
}

bool GameArea::HasBirth(int x, int y) const { return !DropData.empty() && DropData.count(x + Width * y) > 0; }

bool GameArea::HasFlag(int x, int y, GridFlag flag) const {
    const int index = x + Width * y;
    if (index < 0 || static_cast<std::size_t>(index) >= GridSettings.size()) return false;
    const auto& flags = GridSettings[static_cast<std::size_t>(index)];
    const auto f = static_cast<std::size_t>(flag);
    return flags.has_value() && f < flags->size() && (*flags)[f] > 0;
}

// ---------------------------------------------------------------------------------------------
// Motion and landing

void GameArea::ProcessBlockOffsetMove(int x, int y) {
    if (UsePathDrop) return PathBlockOffsetMove(x, y);
    GameBlock* piece = GetBlock(Position(x, y));
    if (piece == nullptr) return;
    const float t = CurTime - piece->dropingStartTime;
    if (t < 0.0f) return;
    const MatchConfig& config = MatchConfig::Instance();
    constexpr float W = BoardGeometry::BLOCKWIDTH;
    constexpr float H = BoardGeometry::BLOCKHEIGHT;
    const Position from = piece->droppingFrom;
    if (from.x == x) {
        piece->y_move = static_cast<int>(H * (config.DropAcc * t * t + config.DropSpeed * t) -
                                         H * static_cast<float>(y - from.y));
    } else {
        piece->x_move = static_cast<int>((t * config.SlideSpeed * W - W) * static_cast<float>(x - from.x));
        piece->y_move = static_cast<int>(t * config.SlideSpeed * H - H);
    }
    if (piece->y_move < 0) return;
    piece->x_move = 0;
    piece->y_move = 0;
    piece->SetTransScale(GameBlock::BLOCK_SCALE);
    piece->curState(BlockState::MovingEnd);
}

bool GameArea::KeepDropDown(int x, int y) const {
    if (UsePathDrop) return PathKeepDropDown(x, y);
    if (CheckPosCanDropDown(x, y + 1)) return true;
    const GameBlock* piece = GetBlock(Position(x, y));
    if (piece == nullptr || !GameRule::SlantDropAble(piece->Element())) return false;
    // The column a slide would enter must be free to fall everywhere.
    const auto columnFalls = [&](int c) {
        for (int row = TopRow(); row <= BottomRow(); ++row) {
            const GameBlock* other = m_blocks[c][row];
            if (other != nullptr && !other->DropDownAble(c, row)) return false;
        }
        return true;
    };
    for (const int side : {x - 1, x + 1}) {
        if (CheckPosCanDropDown(side, y + 1) && CanDropSlant(side, y + 1)) return columnFalls(side);
    }
    return false;
}

void GameArea::ProcessBlockMoveEnd(int x, int y) {
    GameBlock* piece = GetBlock(Position(x, y));
    if (piece == nullptr) return;
    piece->curState(BlockState::Normal);
    piece->PlayAnimation(UsePathDrop ? PathLandingClip(x, y) : "DropDown");
    if (piece->droppingFrom.x != x) GameAudioManager::PlaySound("sound_drop");
    const bool left = GridEatingCommand::Services().TryEatFruit(x, y) || m_blocks[x][y] != piece;
    const bool matched = !left && BetterMatch3(x, y);
    if (matched || left) LockFrame = true;
}

// ---------------------------------------------------------------------------------------------
// Settle

void GameArea::OnDropEnd() {
    RefreshMaxMinLayer();
    BoardHost* logic = BoardHost::Of(this);
    if (m_stepChange) {
        RefreshPublicCanUsePosList();
        GrowGrasses.Grow(*this, BoardHost::ObstacleServices());
        for (int x = 0; x < Width; ++x) {
            for (int y = 0; y < Height; ++y) {
                if (!HasGridDatas(x, y, false)) continue;
                StageData::GridData* slot = Slot(x, y, GameElements::Susliks);
                if (slot == nullptr || slot->element != GameElements::Susliks || slot->hp != 1) continue;
                slot->hp = 2;
                if (logic != nullptr) logic->ProcessGridSprites(x, y);
            }
        }
        if (hasChess && logic != nullptr) logic->ChessJump(true);
    }
    if (logic != nullptr && logic->GetGameFlow() == TGameFlow::EGameState_Playing && m_stepChange) {
        logic->RaiseWaitUserAction();
        m_stepChange = false;
    }
    for (int x = FirstColumn(); x <= LastColumn(); ++x)
        for (int y = TopRow(); y <= BottomRow(); ++y) OnDropEndResetLogicFlag(x, y);
    if (logic != nullptr) {
        logic->OnGameDropFinish();
        if (logic->UsesSubWeight()) logic->SetUseSubWeight(SetSubWeight());
    }
    ShuffleColumns();
}

void GameArea::OnDropEndResetLogicFlag(int x, int y) {
    GameBlock* piece = GetBlock(Position(x, y));
    if (piece == nullptr) return;
    piece->hitBy = HitType::None;
    piece->PlayIdleAnimation();
}

}  // namespace tovanest
