// The player's touches on the board: drags and two-tap selections become swaps, a tap on a special
// fires it in place, and a chosen swap is animated before the board decides whether it stands or
// goes back.

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "board/BoardGeometry.h"
#include "board/GameArea.h"
#include "board/GameBlock.h"
#include "play/GameLogic.h"
#include "board/GameRule.h"
#include "board/GameTopBar.h"
#include "board/MatchConfig.h"
#include "board/hits/GridEatingCommand.h"
#include "framework/services/GameAudioManager.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Gestures.h"
#include "ui/effects/AnimationEffect.h"
#include "ui/tutorial/ContinueType.h"
#include "ui/effects/EffectManager.h"
#include "ui/tutorial/FtueManager.h"
#include "ui/effects/ParticleEffect.h"

namespace tovanest {

namespace {

// Stands for no cell at all; PlayCantExchangeAnim reads the same pair of -1 as a finger off the
// board.
constexpr Position kNoCell{-1, -1};
// The piece scale swings by this much over a swap (down, then back up, or the other way).
constexpr float kSwapScaleSwing = 0.6f;

bool IsCell(const Position& p) { return GameArea::CheckPosAvailable(p); }

// Without a tutorial manager the state is None, so the checks built on it let play go on.
FtueManager::FtueState TutorialState() {
    return FtueManager::Instance != nullptr ? FtueManager::Instance->State() : FtueManager::FtueState::None;
}

// WaitingAction is not among these states, because there the player has to select or swap for the
// tutorial to advance.
bool TutorialHoldsSelection() {
    const FtueManager::FtueState state = TutorialState();
    return state == FtueManager::FtueState::Playing || state == FtueManager::FtueState::Pause;
}

bool TutorialWorking() { return FtueManager::Instance != nullptr && FtueManager::Instance->Working(); }

// The partner of a swap slides too, unless both are specials and neither is a rainbow: then the
// first piece slides onto the second and the pair fires where it stands.
bool NeedPlayMoveBlock(GameElements from, GameElements to) {
    if (!GameRule::IsBomb(from) || !GameRule::IsBomb(to)) return true;
    return from == GameElements::Rainbow || to == GameElements::Rainbow;
}

// Null for a direction without a clip, which PlayCantExchangeAnim takes as nothing to play.
const char* BumpClip(TDirection dir) {
    switch (dir) {
        case TDirection::EDir_Up: return "Fankui_Top";
        case TDirection::EDir_Right: return "Fankui_Right";
        case TDirection::EDir_Down: return "Fankui_Down";
        case TDirection::EDir_Left: return "Fankui_Left";
        default: return nullptr;
    }
}

}  // namespace

// Turns a screen point into a cell in three stages: screen to world, world to board coordinates,
// then a rough grid index refined by the nearest cell centre. Gives kNoCell outside the board.
// Without a camera the screen point is used as the world point.
Position GameLogic::GetBlockByTouch(float screenX, float screenY) const {
    const platform::Vector3 screen{screenX, screenY, 0.0f};
    const platform::Camera* camera = m_gameCamera.get();
    const platform::Vector3 world = camera != nullptr ? camera->screenToWorldPoint(screen) : screen;
    const float px = world.x - GameAreaOffetset.x;
    // World y grows upwards and board rows grow downwards, hence the sign; placing something on
    // the board negates GetYPos for the same reason.
    const float py = -(world.y - GameAreaOffetset.y);
    if (px < gameAreaX || py < gameAreaY || px > gameAreaX + BLOCKWIDTH * static_cast<float>(BlockCountX) ||
        py > gameAreaY + BLOCKHEIGHT * static_cast<float>(BlockCountY)) {
        return kNoCell;
    }
    const int row = static_cast<int>((py - gameAreaY) / BLOCKHEIGHT);
    const int column = static_cast<int>((px - gameAreaX) / BLOCKWIDTH);
    // A point exactly on the bottom edge passes the bounds test above but divides to BlockCountY,
    // one past the last row.
    if (row < 0 || row >= BlockCountY) return kNoCell;
    // The rough grid leaves out the gap between cells; the nearest centre around it decides.
    Position best = kNoCell;
    float bestDistance = 999999.0f;
    // For a rough cell at column 4, row 4 this tries columns 3 to 5 and rows 3 and 4. Neighbours
    // past the edge or not available are skipped, so a touch near them can still settle on a
    // usable cell.
    for (int x = column - 1; x <= column + 1; ++x) {
        for (int y = row - 1; y <= row; ++y) {
            if (!GameArea::CheckPosAvailable(x, y)) continue;
            const float dx = GetXPos(static_cast<float>(x)) - px;
            const float dy = GetYPos(static_cast<float>(y)) - py;
            // The squared distance is enough for comparing and saves the root; on a tie the cell
            // tried first stays.
            const float distance = dx * dx + dy * dy;
            if (distance < bestDistance) {
                bestDistance = distance;
                best = Position(x, y);
            }
        }
    }
    return best;
}

// ---------------------------------------------------------------------------------------------
// Gestures

void GameLogic::BindTouchGestures() {
    // Drops earlier handlers first, so binding twice does not leave two handlers answering one
    // gesture.
    UnbindTouchGestures();
    using platform::GestureEvent;
    using platform::GestureKind;
    using Handler = void (GameLogic::*)(const GestureEvent&);
    const auto bind = [this](GestureKind kind, Handler handler) {
        return platform::Gestures::on(kind, [this, handler](const GestureEvent& g) { (this->*handler)(g); });
    };
    m_gestureIds[0] = bind(GestureKind::Tap, &GameLogic::OnTap);
    m_gestureIds[1] = bind(GestureKind::Swipe, &GameLogic::OnTouchMove);
    m_gestureIds[2] = bind(GestureKind::TouchStart, &GameLogic::OnTouchBegin);
    m_gestureIds[3] = bind(GestureKind::TouchEnd, &GameLogic::OnTouchEnd);
}

void GameLogic::UnbindTouchGestures() {
    using platform::GestureKind;
    // Must keep the order in which BindTouchGestures fills m_gestureIds, because each id is
    // released together with the kind at the same index.
    static constexpr GestureKind kKinds[] = {GestureKind::Tap, GestureKind::Swipe, GestureKind::TouchStart,
                                             GestureKind::TouchEnd};
    for (std::size_t i = 0; i < m_gestureIds.size(); ++i) {
        // An id of 0 marks an empty slot, which makes a repeated unbind harmless.
        if (m_gestureIds[i] != 0) platform::Gestures::off(kKinds[i], m_gestureIds[i]);
        m_gestureIds[i] = 0;
    }
}

// Remembers where the touch starts and arms m_isValidUserAction, the flag that lets OnTouchMove
// and OnTouchEnd act. Only the first finger counts, and touches over the interface are ignored.
void GameLogic::OnTouchBegin(const platform::GestureEvent& gesture) {
    if (gesture.overUI || gesture.fingerIndex != 0) return;
    // Cleared ahead of the checks below, so a touch refused by them does not keep the start cell
    // of the one before.
    touchBeginPos = kNoCell;
    if (IsStageFinish() || !IsMoveAble()) return;
    const Position cell = GetBlockByTouch(gesture.screenPosition.x, gesture.screenPosition.y);
    if (!IsCell(cell)) return;
    if (gameArea->CheckGridExchangeAble(cell.x, cell.y)) {
        touchBeginPos = cell;
        touchBeginGrid = cell;
        m_touchMoveSelectPos = cell;
        m_isValidUserAction = true;
    } else {
        ClearSelected();
    }
}

// Swaps as soon as the finger enters another cell, without waiting for its release. Starting the
// swap clears m_isValidUserAction, so the rest of the same drag does nothing more. While a booster
// is chosen, drags are ignored.
void GameLogic::OnTouchMove(const platform::GestureEvent& gesture) {
    if (gesture.overUI || gesture.fingerIndex != 0 || IsStageFinish() || !IsMoveAble() || UsingItem != GameItem::None) return;
    const Position cell = GetBlockByTouch(gesture.screenPosition.x, gesture.screenPosition.y);
    if (!IsCell(cell)) {
        // The finger left the board.
        PlayCantExchangeAnim(m_touchMoveSelectPos.x, m_touchMoveSelectPos.y, -1, -1);
        m_touchMoveSelectPos = kNoCell;
        return;
    }
    if (!m_isValidUserAction) return;
    // A drag that has lost its start, for example by leaving the board and coming back, begins
    // anew at the first cell that can be exchanged.
    if (!IsCell(m_touchMoveSelectPos) || !IsCell(touchBeginPos)) {
        if (!gameArea->CheckGridExchangeAble(cell.x, cell.y)) return;
        m_touchMoveSelectPos = cell;
        touchBeginPos = cell;
    }
    // Still inside the start cell, so there is no direction yet.
    if (Position::GetSqrtDistance(cell, touchBeginPos) < 1) return;

    const int dx = cell.x - touchBeginPos.x;
    const int dy = cell.y - touchBeginPos.y;
    TDirection dir = TDirection::None;
    // The longer axis gives the direction and a tie goes to the vertical one: dx 1 and dy 1 means
    // down. Only the direction counts, not the length, so a fast drag with dx 3 still swaps with
    // the next cell on the right.
    if (std::abs(dx) > std::abs(dy)) {
        dir = dx > 0 ? TDirection::EDir_Right : TDirection::EDir_Left;
    } else {
        dir = dy > 0 ? TDirection::EDir_Down : TDirection::EDir_Up;
    }
    const Position from = m_touchMoveSelectPos;
    const Position target = BoardGeometry::GoTo(from.x, from.y, dir, 1);
    if (!GameArea::CheckPosAvailable(target)) {
        PlayCantExchangeAnim(from.x, from.y, target.x, target.y);
        m_touchMoveSelectPos = kNoCell;
        return;
    }
    if (!gameArea->CheckGridExchangeAble(target.x, target.y)) {
        // The drag stays: the next swipe event of the same drag tries again.
        PlayCantExchangeAnim(from.x, from.y, target.x, target.y);
        return;
    }
    touchBeginGrid = kNoCell;
    // A drag replaces a pending two-tap selection; left in place, the next tap beside it would
    // start another swap.
    if (IsCell(m_clickMoveSelectPos)) SetClickMoveSelectedPos(Position::UnAvailablePos);
    MoveSelected(from.x, from.y, target.x, target.y);
    m_touchMoveSelectPos = kNoCell;
    m_isValidUserAction = false;
}

// Handles a release that did not end in a swap by dragging. In order: a finger that moved away
// gives a bump, a booster only updates the selection, the tutorial may refuse the tap, and then
// the piece decides between two-tap selection and firing a special.
void GameLogic::OnTouchEnd(const platform::GestureEvent& gesture) {
    if (gesture.overUI || gesture.fingerIndex != 0) return;
    touchBeginGrid = kNoCell;
    if (!m_isValidUserAction) return;
    const Position cell = GetBlockByTouch(gesture.screenPosition.x, gesture.screenPosition.y);
    if (Position::GetSqrtDistance(touchBeginPos, cell) > 0) {
        // The touch moved away from where it began.
        PlayCantExchangeAnim(m_clickMoveSelectPos.x, m_clickMoveSelectPos.y, cell.x, cell.y);
        SetClickMoveSelectedPos(Position::UnAvailablePos);
        m_isValidUserAction = false;
        return;
    }
    // Reached off the board only when the touch had no start cell either; with a real start cell
    // the distance check above has already returned.
    if (!IsCell(cell)) {
        SetClickMoveSelectedPos(Position::UnAvailablePos);
        return;
    }
    if (UsingItem != GameItem::None) {
        // The booster itself is applied by the tap.
        SetClickMoveSelectedPos(UsingItem == GameItem::ItemInGame_EatLineHor ? cell : Position::UnAvailablePos);
        return;
    }

    GameArea& area = *gameArea;
    GameBlock* piece = area.m_blocks[cell.x][cell.y];
    if (TutorialWorking()) {
        FtueManager& ftue = *FtueManager::Instance;
        const std::vector<platform::SceneObject*> objects{GetFtueObj(cell.x, cell.y)};
        // While the tutorial works, the tap counts only if it waits for a click and this cell
        // holds its object. Anything else drops the selection and leaves the tutorial where it is.
        if (piece == nullptr || ftue.State() != FtueManager::FtueState::WaitingAction || !ftue.IsFtueObj(objects) ||
            !ftue.IsAction(ContinueType::ClickObj)) {
            SetClickMoveSelectedPos(Position::UnAvailablePos);
            return;
        }
        ftue.OnEventTrigger(objects);
    }

    // Empty cells, pieces being eaten and pieces that do not react to a click take part in
    // selection only; everything past this block is a special that fires.
    if (piece == nullptr || piece->IsEating() || !GameRule::ClickAble(piece->Element())) {
        // The two-tap selection.
        if (IsCell(m_clickMoveSelectPos) && Position::GetSqrtDistance(m_clickMoveSelectPos, cell) == 1) {
            // The swap is started before the selection is cleared, because its first cell is read
            // from m_clickMoveSelectPos.
            MoveSelected(m_clickMoveSelectPos.x, m_clickMoveSelectPos.y, cell.x, cell.y);
            SetClickMoveSelectedPos(Position::UnAvailablePos);
        } else {
            // Without an earlier selection, or with one that is no direct neighbour, this cell
            // becomes the selection. A diagonal cell has squared distance 2, so tapping it
            // reselects instead of swapping.
            SetClickMoveSelectedPos(cell);
        }
        m_isValidUserAction = false;
        return;
    }

    // A tapped special fires where it stands.
    if (piece->Element() == GameElements::Rainbow) {
        const TBlockColor color = area.GetMaxColor();
        // With no colour to take, the rainbow stays as it is and no move is spent.
        if (color == TBlockColor::None) {
            SetClickMoveSelectedPos(Position::UnAvailablePos);
            return;
        }
        // The rainbow becomes a hidden plain block of the chosen colour first, so its cell matches
        // the colour RainbowEat is told to take.
        piece->SetElement(GameElements::Block, true);
        piece->color = color;
        piece->SetVisible(false);
        area.RainbowEat(color, cell, GameElements::None, 0.0f);
    } else {
        // Both cells of the command are the same, as there is no swap partner, and the hit type
        // follows from the special's own element.
        area.CreateEatCommand(cell, cell, GameElements::None)->SetHitBy(GameRule::GetHitType(piece->Element()))->Start();
    }
    // The tap spends the move (without the fresh statistics record of a level's first swap).
    area.m_stepChange = true;
    // The count drops before OnExchangeSuccess, so whatever that call reads already sees the move
    // as spent.
    area.LeftSteps(area.LeftSteps() - 1);
    area.OnExchangeSuccess();
    SetClickMoveSelectedPos(Position::UnAvailablePos);
}

// Hands the tapped cell to the top bar when a booster is chosen, which is where the booster gets
// its target. Taps off the board or while the tutorial holds the selection change nothing.
void GameLogic::OnTap(const platform::GestureEvent& gesture) {
    if (gesture.overUI || gesture.fingerIndex != 0 || IsStageFinish() || !IsMoveAble()) return;
    const Position cell = GetBlockByTouch(gesture.screenPosition.x, gesture.screenPosition.y);
    if (!IsCell(cell) || TutorialHoldsSelection()) return;
    if (UsingItem != GameItem::None) {
        SetClickMoveSelectedPos(Position::UnAvailablePos);
        if (GameTopBar* top = TopBar()) top->SelectTarget(cell.x, cell.y);
    }
    m_isValidUserAction = true;
}

// ---------------------------------------------------------------------------------------------
// Selection

void GameLogic::SetClickMoveSelectedPos(int x, int y) {
    platform::Transform* frame = m_selectFrame.get();
    // While the tutorial holds the selection only the frame is hidden; the stored position keeps
    // its old value, even when the caller asked to clear it.
    if (TutorialHoldsSelection()) {
        if (frame != nullptr) frame->gameObject().setActive(false);
        return;
    }
    // Stored even when there is no frame to show, since the two-tap logic depends on the position
    // and not on the frame.
    m_clickMoveSelectPos = Position(x, y);
    if (frame == nullptr) return;
    if (GameArea::CheckPosAvailable(x, y)) {
        frame->setLocalPosition({GetXPos(static_cast<float>(x)), -GetYPos(static_cast<float>(y)), 0.0f});
        frame->gameObject().setActive(true);
    } else {
        frame->gameObject().setActive(false);
    }
}

// Starts a swap without deciding it: it records the pair and starts timerMoveBlock, and
// ProcessMoveBlock animates the pieces and asks the board at the end. Each refusal returns before
// the pair and the timer are touched.
void GameLogic::MoveSelected(int p1x, int p1y, int p2x, int p2y) {
    GameArea& area = *gameArea;
    if (IsStageFinish()) return;
    // Only Normal stages are limited by moves here; on other stage types a swap starts even with
    // none left.
    if (area.StageType == StageData::StageType::Normal && area.LeftSteps() < 1) return;
    if (TutorialWorking()) {
        FtueManager& ftue = *FtueManager::Instance;
        const std::vector<platform::SceneObject*> objects{GetFtueObj(p1x, p1y), GetFtueObj(p2x, p2y)};
        if (ftue.State() != FtueManager::FtueState::WaitingAction || !ftue.IsFtueObj(objects)) return;
        ftue.OnEventTrigger(objects);
    }
    const Position p1(p1x, p1y);
    const Position p2(p2x, p2y);
    if (!IsCell(p1) || !IsCell(p2)) return;
    // One empty cell is allowed, so a piece can move into a gap; two empty cells leave nothing to
    // move.
    if (area.m_blocks[p1x][p1y] == nullptr && area.m_blocks[p2x][p2y] == nullptr) return;
    m_selectedPos = {p1, p2};
    timerMoveBlock.Play();
    // Taken once per swap, so the way out and the way back both last equally long.
    m_exchangeMoveTime = MatchConfig::Instance().MoveTime;
    PlayExchangeSpeedLine(p1x, p1y, p2x, p2y);
    ClearHelpPointOnSwitch(p1x, p1y, p2x, p2y);
}

// Only x is reset and y keeps its old value, so test the pair with IsCell or x == -1, not by
// comparing it with kNoCell.
void GameLogic::ClearSelected() {
    m_selectedPos[0].x = -1;
    m_selectedPos[1].x = -1;
}

// ---------------------------------------------------------------------------------------------
// The swap animation

void GameLogic::ProcessMoveBlock() {
    // Runs in one or two passes of the timer. The first moves the pieces towards each other and
    // then asks the board; if the swap is refused, the timer starts again with m_changeBack set
    // and the second pass brings them home.
    if (timerMoveBlock.GetState() != Timer::TimerEnum::ERunning) return;
    // The timer counts milliseconds while MoveTime is in seconds: 150 becomes 0.15.
    const float t = static_cast<float>(timerMoveBlock.GetTime()) * 0.001f;
    const Position p1 = m_selectedPos[0];
    const Position p2 = m_selectedPos[1];
    // With a move time of 0.2, a moment 0.05 into the way back is drawn as 0.15 of the way out.
    if (t <= m_exchangeMoveTime) {
        // A swap back runs the same path in reverse.
        ProcessMoveBlock(p1.x, p1.y, p2.x, p2.y, m_changeBack ? m_exchangeMoveTime - t : t);
        return;
    }
    // Stopped before the outcome is handled, or the next call would settle the same swap again.
    timerMoveBlock.Stop();
    if (!IsCell(p1) || !IsCell(p2)) return;
    GameArea& area = *gameArea;
    GameBlock* a = area.m_blocks[p1.x][p1.y];
    GameBlock* b = area.m_blocks[p2.x][p2.y];
    if (a == nullptr && b == nullptr) return;
    // The last animated moment rarely falls exactly on the end, so leftover offsets and scale are
    // set to their resting values here.
    const auto rest = [](GameBlock* piece) {
        piece->x_move = 0;
        piece->y_move = 0;
        piece->SetTransScale(GameBlock::BLOCK_SCALE);
    };

    if (m_changeBack) {
        // Reset here so that the next swap starts forwards.
        m_changeBack = false;
        if (a != nullptr) rest(a);
        if (b != nullptr) rest(b);
        ClearSelected();
        // The tutorial's swap made no match: no settle follows, so its next step shows now.
        if (TutorialState() == FtueManager::FtueState::Pause) FtueManager::Instance->ContinuePauseFtue();
        return;
    }

    // The board is asked only after the slide has finished. A result without a direction (-1)
    // counts as a refusal.
    const ExchangeReslut r = area.CanExchange(p1, p2, false);
    if (r.result && r.GetDir() != -1) {
        if (a != nullptr) {
            rest(a);
            // Each piece takes the other's cell only after its offsets are zeroed, as the slide is
            // now replaced by the new cell.
            a->RefreshPosition(p2.x, p2.y);
        }
        if (b != nullptr) {
            rest(b);
            b->RefreshPosition(p1.x, p1.y);
        }
        area.ProcessExchange(r);
        return;
    }
    // m_selectedPos is left filled on purpose: the way back needs the same pair.
    timerMoveBlock.Play();
    PlayExchangeSpeedLine(p1.x, p1.y, p2.x, p2.y);
    m_changeBack = true;
    GameAudioManager::PlaySound("sound_exchange_faile");
}

// Draws a single moment of the slide, moveTime seconds into it, from the pieces' cells and the
// full duration. It keeps no progress of its own, which is why the way back can simply pass
// falling times.
void GameLogic::ProcessMoveBlock(int fromX, int fromY, int toX, int toY, float moveTime) {
    if (fromX == -1 || toX == -1) return;
    if (!GameArea::CheckPosAvailable(fromX, fromY) || !GameArea::CheckPosAvailable(toX, toY)) return;
    const float T = m_exchangeMoveTime;
    // Guards the divisions below against a move time of zero.
    if (T <= 0.0f) return;
    const float t = moveTime;
    // Grows from 0 to 0.6 over the slide. With T 0.2 the first piece has scale 99.85 at 0.05, 99.7
    // at the middle and 99.85 again at 0.15, ending at 100; its partner mirrors this and peaks at
    // 100.3.
    const float a = kSwapScaleSwing * t / T;
    const bool firstHalf = t < T / 2.0f;
    GameBlock* from = gameArea->m_blocks[fromX][fromY];
    GameBlock* to = gameArea->m_blocks[toX][toY];
    if (from != nullptr) {
        // For a neighbour on the right the difference is 1, so half the time gives half a
        // BLOCKWIDTH, cut to a whole number.
        from->x_move = static_cast<int>(static_cast<float>(toX - fromX) * t * BLOCKWIDTH / T);
        from->y_move = static_cast<int>(static_cast<float>(toY - fromY) * t * BLOCKHEIGHT / T);
        const float s = firstHalf ? 100.0f - a : 100.0f + a - kSwapScaleSwing;
        from->SetTransScale({s, s, 1.0f});
    }
    if (from != nullptr && to != nullptr && NeedPlayMoveBlock(from->Element(), to->Element())) {
        to->x_move = static_cast<int>(static_cast<float>(fromX - toX) * t * BLOCKWIDTH / T);
        to->y_move = static_cast<int>(static_cast<float>(fromY - toY) * t * BLOCKHEIGHT / T);
        const float s = firstHalf ? 100.0f + a : 100.0f + kSwapScaleSwing - a;
        to->SetTransScale({s, s, 1.0f});
    }
}

// Bumps a piece towards the side where its swap was refused. A negative start cell returns at
// once, so callers may pass a selection that has been cleared.
void GameLogic::PlayCantExchangeAnim(int blockX, int blockY, int toX, int toY) {
    if (blockX < 0 || blockY < 0) return;
    const Position block(blockX, blockY);
    TDirection dir = TDirection::None;
    // (-1, -1) stands for off the board, even beside the corner cell (0, 0), of which it would
    // otherwise read as the diagonal neighbour.
    const bool offBoard = toX == -1 && toY == -1;
    // A target more than one cell away, such as (5, 2) from (2, 2), keeps the direction None and
    // plays nothing.
    if (!offBoard && std::abs(toX - blockX) <= 1 && std::abs(toY - blockY) <= 1) {
        dir = BoardGeometry::GetDirFromPos(block, Position(toX, toY));
    } else if (offBoard) {
        // Towards the edge of the used rectangle the piece stands on.
        if (blockX == BoardGeometry::BlockXStart) dir = TDirection::EDir_Left;
        else if (blockY == BoardGeometry::BlockYStart) dir = TDirection::EDir_Up;
        else if (blockX == BoardGeometry::BlockXEnd) dir = TDirection::EDir_Right;
        else if (blockY == BoardGeometry::BlockYEnd) dir = TDirection::EDir_Down;
    }
    // A piece away from the edges has no direction when the finger is off the board, so no clip
    // plays. In a corner the first matching test wins: top left bumps left, top right bumps up.
    const char* clip = BumpClip(dir);
    if (clip == nullptr || !GameArea::CheckPosAvailable(block)) return;
    GameBlock* piece = gameArea->m_blocks[blockX][blockY];
    // Only plain blocks bump; specials and other elements stay still.
    if (piece == nullptr || piece->Element() != GameElements::Block) return;
    piece->ResetScale();
    piece->PlayAnimation(clip);
    GameAudioManager::PlaySound("sound_changefurniture");
}

void GameLogic::PlayExchangeSpeedLine(int fromX, int fromY, int toX, int toY) {
    if (!GameArea::CheckPosAvailable(fromX, fromY) || !GameArea::CheckPosAvailable(toX, toY)) return;
    if (gameArea->m_blocks[fromX][fromY] == nullptr && gameArea->m_blocks[toX][toY] == nullptr) return;
    const Position from(fromX, fromY);
    const Position to(toX, toY);
    BoardEffect effect;
    // The line sits on the lower cell of a vertical pair and on the right-hand cell of a
    // horizontal one.
    const TDirection dir = BoardGeometry::GetDirFromPos(from, to);
    switch (dir) {
        case TDirection::EDir_Down:
        case TDirection::EDir_Up: effect.name = "Effect_SpeedlineY"; break;
        case TDirection::EDir_Right:
        case TDirection::EDir_Left: effect.name = "Effect_SpeedlineX"; break;
        default: return;
    }
    // Swapping (2, 3) down to (2, 4) picks the target, and swapping (2, 4) up to (2, 3) picks the
    // start, so both place the line on (2, 4).
    const Position cell = dir == TDirection::EDir_Down || dir == TDirection::EDir_Right ? to : from;
    effect.position = {GetXPos(cell), -GetYPos(cell), 0.0f};
    PlayBoardEffect(effect);
}

// ---------------------------------------------------------------------------------------------
// Board effects

std::shared_ptr<EffectBase> GameLogic::PlayBoardEffect(const BoardEffect& effect) {
    // Told about each effect before anything is drawn, even when there is no node or manager to
    // draw it.
    if (OnBoardEffect) OnBoardEffect(effect);
    platform::Transform* node = m_particleNode.get();
    std::shared_ptr<EffectBase> played;
    // Without a node or an effect manager nothing is drawn and the result is null, but the sound
    // at the end still plays, even for a delayed effect.
    if (node != nullptr && EffectManager::Instance != nullptr) {
        if (effect.animation) {
            played = EffectManager::Instance->CreateEffect<AnimationEffect>(effect.name);
        } else {
            played = EffectManager::Instance->CreateEffect<ParticleEffect>(effect.name);
        }
        played->SetTarget(*node);
        if (effect.local) {
            played->SetLocalPosition(effect.position);
        } else {
            played->SetPosition(effect.position);
        }
        played->SetRotation(effect.rotation).SetScale(effect.scale);
        // A negative duration means none was given, so the effect's duration is left alone.
        if (effect.duration >= 0.0f) played->SetDuration(effect.duration);
        if (effect.delay > 0.0f) {
            // A later effect brings its sound with it.
            played->SetDelay(effect.delay);
            if (!effect.sound.empty()) played->SetAudio(effect.sound);
            played->Play();
            return played;
        }
        played->Play();
    }
    // Delayed effects that were created have returned above with their sound attached, so it is
    // not played twice.
    if (!effect.sound.empty()) GameAudioManager::PlaySound(effect.sound);
    return played;
}

}  // namespace tovanest
