// The per-frame pass of the board's drawing: every piece at its cell plus its fall or slide
// offset, clipped and squeezed while it enters the board's shape, with its portal mirror. Only the
// cells whose piece has something to draw are visited; a board at rest costs next to nothing.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "board/BoardGeometry.h"
#include "board/GameArea.h"
#include "board/GameBlock.h"
#include "play/GameLogic.h"
#include "board/LogicBlock.h"
#include "board/MatchConfig.h"
#include "framework/util/Timer.h"
#include "board_view/BoardOpening.h"
#include "board_view/LayerItem.h"
#include "platform/anim/Animation.h"
#include "platform/anim/AnimationClip.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace tovanest {

namespace {

// Back to the resting scale (written only when it differs) and drawn everywhere again.
void Unsqueeze(GameBlock& block) {
    if (!block.HasRestScale()) block.SetTransScale(GameBlock::BLOCK_SCALE);
    if (block.IsMasked()) block.SetMaskAble(false);
}

// The piece's width factor while the part t (0, 1] of a cell has entered the board.
float Squeeze(float t) {
    // Up to about a quarter of a cell the factor stays at 0.7; past that it restarts at 0.55 and
    // climbs in a straight line. For t = 0.5, s is 0.55 and the factor is 0.275 * 0.6 + 0.55 =
    // 0.715; for t = 1 it is 1.045, slightly wider than at rest.
    const float s = 1.1f * t;
    return s > 0.275f ? (s - 0.275f) * 0.45f / 0.75f + 0.55f : 0.7f;
}

// One step of a cell index toward the piece's own cell: the ceiling of the offset's length.
int Overlapped(int cell, float length) {
    // Any fraction counts as a whole step, in the direction of the sign: from cell 3 a length of
    // 1.2 gives 5, -1.2 gives 1, and 0 stays at 3.
    return length >= 0.0f ? cell + static_cast<int>(std::ceil(length)) : cell - static_cast<int>(std::ceil(-length));
}

// A piece that is turning into a special, merging, being destroyed or eaten (a rainbow's prey
// excepted) is drawn by its hit, not here.
bool HeldByItsHit(const GameBlock& block) {
    switch (block.curState()) {
        case BlockState::GenerateBomb:
        case BlockState::Merging:
        case BlockState::Destorying:
        case BlockState::Destory:
            return true;
        case BlockState::Eating:
            return block.hitBy != HitType::Rainbow;
        default:
            return false;
    }
}

}  // namespace

// Compacts the list in place while walking it: a cell that must be drawn again is written back at
// kept, which never overtakes i. AddDrawnCell must not run inside the loop, since it shifts
// entries of the same array and its new count would be overwritten by kept.
void GameLogic::DrawGraphics() {
    GameArea& area = *gameArea;
    // The position is taken and cleared before the call, so one growth is processed once, and a
    // position set during the call would wait for the next frame instead of being lost.
    if (area.m_creamGrowPos != Position::UnAvailablePos) {
        const Position grown = area.m_creamGrowPos;
        area.m_creamGrowPos = Position::UnAvailablePos;
        ProcessGridSprites(grown.x, grown.y);
    }
    WakeDrawnCells();
    GameBlock::Drawing = true;
    int kept = 0;
    for (int i = 0; i < m_drawCount; ++i) {
        const int index = m_drawCells[static_cast<std::size_t>(i)];
        const int x = index / BlockCountY;
        const int y = index % BlockCountY;
        // A piece held by its hit stays listed and is left alone; told apart here without the call.
        const GameBlock* held = area.m_blocks[x][y];
        // A held piece whose cell has no grid data falls through to DrawCell, which returns false,
        // so the cell leaves the list.
        if ((held != nullptr && HeldByItsHit(*held) && area.HasGridDatas(x, y, false)) || DrawCell(x, y)) {
            m_drawCells[static_cast<std::size_t>(kept++)] = static_cast<std::uint8_t>(index);
        } else {
            // The flag has to go together with the list entry; left set, AddDrawnCell and the scan
            // in WakeDrawnCells would both pass over this cell until the next reset.
            m_drawMember[static_cast<std::size_t>(index)] = false;
        }
    }
    m_drawCount = kept;
    GameBlock::Drawing = false;
    ShowIceEffect();
}

// Count and flags are cleared as a pair, and the rescan flag makes the next WakeDrawnCells search
// the board even if neither change counter has moved.
void GameLogic::ResetDrawnCells() {
    m_drawCount = 0;
    m_drawMember.fill(false);
    m_drawRescan = true;
}

// The index is column times BlockCountY plus row, and it is stored in one byte, so every board
// index has to stay below 256. Positions off the board and cells already listed are ignored, so
// callers need not check for either.
void GameLogic::AddDrawnCell(int x, int y) {
    if (!GameArea::CheckPosAvailable(x, y)) return;
    const int index = x * BlockCountY + y;
    if (m_drawMember[static_cast<std::size_t>(index)]) return;
    m_drawMember[static_cast<std::size_t>(index)] = true;
    // Kept in column-major order: the pieces are drawn as the cells run, column by column.
    int at = m_drawCount;
    // Larger entries move up one place until the new one fits: adding 12 to 3, 10, 20 moves 20 up
    // and puts 12 third.
    while (at > 0 && m_drawCells[static_cast<std::size_t>(at - 1)] > index) {
        m_drawCells[static_cast<std::size_t>(at)] = m_drawCells[static_cast<std::size_t>(at - 1)];
        --at;
    }
    m_drawCells[static_cast<std::size_t>(at)] = static_cast<std::uint8_t>(index);
    ++m_drawCount;
}

// Adds cells and never removes any; removal belongs to the loop in DrawGraphics. The full scan
// runs when a rescan was asked for or when either change counter differs from the value remembered
// at the last scan. Code that makes a resting piece need drawing must therefore move a counter or
// list the cell itself.
void GameLogic::WakeDrawnCells() {
    // A swap moves its two pieces by their offsets alone.
    if (timerMoveBlock.GetState() == Timer::TimerEnum::ERunning) {
        for (const Position& cell : m_selectedPos) AddDrawnCell(cell.x, cell.y);
    }
    const unsigned states = LogicBlock::StateChanges();
    const unsigned wakes = GameBlock::DrawWakes();
    if (!m_drawRescan && states == m_drawStateChanges && wakes == m_drawWakes) return;
    m_drawRescan = false;
    // The remembered values are the ones read before the scan, so a change counted later in the
    // frame still differs next time. They are compared for equality alone, which makes wrap-around
    // of the unsigned counters harmless.
    m_drawStateChanges = states;
    m_drawWakes = wakes;
    const GameArea& area = *gameArea;
    // The board's rectangle, cut to the cells that exist.
    const int firstX = std::max(BoardGeometry::BlockXStart, 0);
    const int lastX = std::min(BoardGeometry::BlockXEnd, GameArea::Width - 1);
    const int firstY = std::max(BoardGeometry::BlockYStart, 0);
    const int lastY = std::min(BoardGeometry::BlockYEnd, GameArea::Height - 1);
    for (int x = firstX; x <= lastX; ++x) {
        const auto& column = area.m_blocks[static_cast<std::size_t>(x)];
        for (int y = firstY; y <= lastY; ++y) {
            const GameBlock* block = column[static_cast<std::size_t>(y)];
            if (block == nullptr || m_drawMember[static_cast<std::size_t>(x * BlockCountY + y)]) continue;
            if (block->NeedsDrawing() || !block->AtRest()) AddDrawnCell(x, y);
        }
    }
}

// Returns whether the cell stays on the list. The order is update, shape (scale, mask, mirror),
// then position, and rest is asked about last, so the answer reflects what this pass did to the
// piece.
bool GameLogic::DrawCell(int x, int y) {
    GameArea& area = *gameArea;
    // The listed cells are on the board: the piece is read first, the cell's data only for a piece.
    GameBlock* block = area.m_blocks[x][y];
    if (block == nullptr || !area.HasGridDatas(x, y, false)) return false;
    if (HeldByItsHit(*block)) return true;
    // Read before Update, so the tests below use the state the piece had on entry even if Update
    // changes it.
    const BlockState state = block->curState();
    tempBlock = block;
    block->Update();
    const bool moving = state == BlockState::Moving || state == BlockState::MovingEnd;
    if (moving && !block->HasMainIcon()) return true;
    // Without path dropping, only a piece straight above its cell (negative y_move, no x_move) can
    // be entering the board from the top and goes to DrawFallingPiece; any other offset is shown
    // at resting scale.
    if (area.UsePathDrop) {
        DrawPathPiece(*block, x, y);
    } else if (block->y_move >= 0 || block->x_move != 0) {
        Unsqueeze(*block);
        if (platform::SceneObject* mirror = block->Mirror()) mirror->transform().setLocalScale({});
    } else {
        DrawFallingPiece(*block, x, y);
    }
    // This follows the shape step on purpose: a mirror just placed for a piece in MovingEnd is
    // removed in the same pass, while one in the Moving state is kept for the next frame.
    if ((state == BlockState::Normal || state == BlockState::MovingEnd) && block->Mirror() != nullptr) {
        block->DestroyMirror();
    }
    moveX = GetXPos(static_cast<float>(x)) + static_cast<float>(block->x_move);
    // Board rows grow downward and the scene's y grows upward, so the sum is negated: a y_move of
    // -40 draws the piece 40 units above its cell.
    moveY = -(GetYPos(static_cast<float>(y)) + static_cast<float>(block->y_move));
    block->SetTransPosition({moveX, moveY, 0.0f});
    block->Drawn();
    return !block->AtRest();
}

bool GameLogic::IsNeedShowIceEffect() const {
    if (m_gameFlow != TGameFlow::EGameState_Playing || !IsNothingMoving(true)) return false;
    const GameArea& area = *gameArea;
    const int ice = area.GetCollectTargetIndex(GameElements::Ice, TBlockColor::None);
    if (ice < 0 || !area.CollectTargets[static_cast<std::size_t>(ice)]) return false;
    const auto& goal = *area.CollectTargets[static_cast<std::size_t>(ice)];
    // With a target of 20, 15 collected leaves 5 and passes, while 14 leaves 6 and does not. An
    // unfinished IceBox goal also holds the effect back; a level without that goal is not held.
    if (goal.targetNum - goal.currentNum >= 6) return false;
    const int box = area.GetCollectTargetIndex(GameElements::IceBox, TBlockColor::None);
    if (box >= 0 && area.CollectTargets[static_cast<std::size_t>(box)] &&
        area.CollectTargets[static_cast<std::size_t>(box)]->targetNum > area.CollectTargets[static_cast<std::size_t>(box)]->currentNum) {
        return false;
    }
    return Timer::s_currentGameTime - m_lastIceEffectTime > MatchConfig::Instance().IceEffectInterval;
}

void GameLogic::ShowIceEffect() {
    if (!IsNeedShowIceEffect()) return;
    // The time is stamped before the cells are searched, so the full interval has to pass again
    // even if no cell glows.
    m_lastIceEffectTime = Timer::s_currentGameTime;
    const GameArea& area = *gameArea;
    const int layer = area.GetElementLayerIndex(GameElements::Ice);
    for (int x = BoardGeometry::BlockXStart; x <= BoardGeometry::BlockXEnd; ++x) {
        for (int y = BoardGeometry::BlockYStart; y <= BoardGeometry::BlockYEnd; ++y) {
            const auto& cell = area.GridDatas[x][y];
            if (layer < 0 || cell == nullptr || static_cast<std::size_t>(layer) >= cell->Grids.size()) continue;
            if (cell->Grids[static_cast<std::size_t>(layer)].element == GameElements::Ice) ShowIceEffect(x, y);
        }
    }
}

void GameLogic::ShowIceEffect(int x, int y) {
    PlayBoardEffect({"Effect_IcecubeGlow",
                     {std::trunc(GetXPos(static_cast<float>(x))), -std::trunc(GetYPos(static_cast<float>(y))), 0.0f},
                     true, {}, {}, false});
}

// Looks at the cell the offset reaches and the one a step nearer home. The mask goes on when the
// far cell has no grid data and the nearer one has. From row 3 with an offset of -1.4 cells, the
// far row is 1 and the near row is 2.
void GameLogic::DrawPathPiece(GameBlock& block, int x, int y) {
    const GameArea& area = *gameArea;
    if (block.x_move == 0 && block.y_move == 0) {
        Unsqueeze(block);
        return;
    }
    moveXLength = static_cast<float>(block.x_move) / GameBlock::blockSize;
    moveYLength = static_cast<float>(block.y_move) / GameBlock::blockSize;
    curXPos = Overlapped(x, moveXLength);
    curYPos = Overlapped(y, moveYLength);
    if (area.HasGridDatas(curXPos, curYPos, false)) return;
    // The longer offset decides the axis, and a tie counts as vertical.
    Position step = std::fabs(moveXLength) > std::fabs(moveYLength)
                        ? Position(moveXLength > 0.0f ? curXPos - 1 : curXPos + 1, curYPos)
                        : Position(curXPos, moveYLength > 0.0f ? curYPos - 1 : curYPos + 1);
    if (!GameArea::CheckPosAvailable(step)) step = Position::UnAvailablePos;
    if (!area.HasGridDatas(step.x, step.y, false)) return;
    block.SetMaskAble(true);
    if (area.HasFlag(x, y, GridFlag::Portal) && block.Mirror() != nullptr) {
        const float u = step.x == curXPos ? std::fabs(moveYLength) : std::fabs(moveXLength);
        PlaceMirror(block, x, y, u, 0.0f, true);
    }
}

void GameLogic::DrawFallingPiece(GameBlock& block, int x, int y) {
    const GameArea& area = *gameArea;
    // The small subtraction matters at whole offsets: exactly one cell above gives 0.999, so t
    // below is 0.001 (just entering) where an unreduced 1.0 would give 1 (fully entered).
    moveYLength = static_cast<float>(-block.y_move) / GameBlock::blockSize - 0.001f;
    curYPos = y - static_cast<int>(std::ceil(moveYLength));
    // While the piece is above targetY it returns here with targetY kept, so the test repeats each
    // frame. Once it gets past, targetY becomes -1 and just the rows above -1 are still held back.
    if (curYPos < block.targetY) {
        block.SetTransScale({});
        return;
    }
    block.targetY = -1;
    if (curYPos != -1 && area.HasGridDatas(x, curYPos, false)) {
        Unsqueeze(block);
        if (platform::SceneObject* mirror = block.Mirror()) mirror->transform().setLocalScale({});
    } else if (area.HasGridDatas(x, curYPos + 1, false)) {
        block.SetMaskAble(true);
        // The part of the piece already inside: half a cell above gives 0 - 0.499 + 1 = 0.501, and
        // Squeeze turns that into a width of about 71.6 with the height left at 100.
        const float t = std::floor(moveYLength) - moveYLength + 1.0f;
        const float f = Squeeze(t);
        block.SetTransScale({100.0f * f, 100.0f, 1.0f});
        if (area.HasFlag(x, y, GridFlag::Portal) && block.Mirror() != nullptr) PlaceMirror(block, x, y, t, f, false);
    } else {
        block.SetTransScale({});
    }
    WobbleFoam(x, y);
}

void GameLogic::WobbleFoam(int x, int y) {
    const GameArea& area = *gameArea;
    const int layer = area.GetElementLayerIndex(GameElements::Foam);
    const auto& cell = area.GridDatas[x][y];
    if (layer < 0 || cell == nullptr || static_cast<std::size_t>(layer) >= cell->Grids.size()) return;
    if (cell->Grids[static_cast<std::size_t>(layer)].element != GameElements::Foam) return;
    if (LayerItem* view = m_gridImgs[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)].View(layer)) {
        view->PlayAnimation("Bubble1Move", nullptr);
    }
}

// The caller must have checked that the block has a mirror. In the falling form amount is the part
// entered; in the path form it is the offset length in cells, and squeeze is not used.
void GameLogic::PlaceMirror(GameBlock& block, int x, int y, float amount, float squeeze, bool pathForm) {
    const GameArea& area = *gameArea;
    // Portal keys run row by row (x plus Width times y), unlike the column-by-column index of the
    // drawn list.
    const auto portal = area.PortalMap.find(x + GameArea::Width * y);
    if (portal == area.PortalMap.end()) return;
    const Position from = portal->second.from;
    if (!GameArea::CheckPosAvailable(from)) return;
    if (const auto marker = portalFromList.find(from); marker != portalFromList.end() && marker->second) {
        platform::Transform* ani = marker->second->transform().find("Ani");
        platform::Animation* player = ani != nullptr ? ani->gameObject().getComponent<platform::Animation>() : nullptr;
        // The marker's default clip is its "PortalMove" (held under the clip asset's own name).
        const bool moving = player != nullptr && player->clip() ? player->isPlaying(player->clip()->name())
                                                                : player != nullptr && player->isPlaying("PortalMove");
        // Starting only when the clip is not running keeps the effect to one per run of the
        // marker's animation, though this is reached each frame.
        if (player != nullptr && !moving) {
            player->play();
            PlayBoardEffect({"Effect_PortalUpMove", marker->second->transform().position(), false, {}, {}, false});
        }
    }
    platform::SceneObject* mirror = block.Mirror();
    if (!mirror->activeSelf()) mirror->setActive(true);
    platform::Transform& t = mirror->transform();
    const float fx = GetXPos(static_cast<float>(from.x));
    const float fy = -GetYPos(static_cast<float>(from.y));
    if (!pathForm) {
        // The mirror sinks out of the source cell by the same share that the piece has entered at
        // the other end.
        t.setLocalPosition({fx, fy - (0.1f + amount * GameBlock::blockSize), 0.0f});
        t.setLocalScale({100.0f * squeeze, 100.0f, 1.0f});
        return;
    }
    const float whole = std::floor(amount);
    if (amount - whole == 0.0f) {
        t.setLocalPosition({fx, fy, 0.0f});
        return;
    }
    // An amount of 1.25 leaves a fraction of 0.25, so the mirror stands 0.75 of a cell (plus 0.1)
    // away from the source; the distance grows as the fraction shrinks.
    const float e = 0.1f + (1.0f - (amount - whole)) * GameBlock::blockSize;
    const BoardOpening opening = BoardOpening::Of(area, from);
    // A void side opens toward itself; a drop path opens away from the cell it comes from.
    const float sign = opening.kind == BoardOpening::Kind::Void ? 1.0f : -1.0f;
    if (opening.kind == BoardOpening::Kind::None) {
        t.setLocalPosition({fx, fy, 0.0f});
    } else if (opening.dx == 0) {
        // Rows grow downward: a lower cell is further down the board's y.
        t.setLocalPosition({fx, fy - sign * e * static_cast<float>(opening.dy), 0.0f});
    } else {
        t.setLocalPosition({fx + sign * e * static_cast<float>(opening.dx), fy, 0.0f});
    }
}

}  // namespace tovanest
