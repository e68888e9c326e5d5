// The level's goals as the running board sees them: which goal a unit goes to, which colours the
// goals still want, how many units of a kind are still to come, and the per-move flags of the
// obstacles that act after every move.
#include <cstddef>
#include <string>

#include "board/BoardHost.h"
#include "board/GameArea.h"
#include "board/GameBlock.h"
#include "board/GameRule.h"
#include "board/kinds/ObstacleKinds.h"
#include "framework/services/GameDebug.h"
#include "framework/util/Timer.h"
#include "board/stage/ObstacleHitServices.h"
#include "platform/device/Log.h"

namespace tovanest {

namespace {

// Box goals match by having a colour or not; plain-piece goals by colour (None: any colour);
// every other kind ignores the colour.
bool GoalColorFits(GameElements element, TBlockColor goalColor, TBlockColor color) {
    if (GameRule::IsMatchElement(element)) return goalColor == TBlockColor::None || goalColor == color;
    if (ObstacleKinds::Of(element).goalColour == KindGoalColour::HasOneOrNot) {
        return (goalColor == TBlockColor::None) == (color == TBlockColor::None);
    }
    return true;
}

}  // namespace

int GameArea::GetCollectTargetIndex(GameElements element, TBlockColor color) const {
    if (element == GameElements::None) return -1;
    for (std::size_t i = 0; i < CollectTargets.size(); ++i) {
        const auto& goal = CollectTargets[i];
        if (!goal || goal->target != element) continue;
        if (GoalColorFits(element, goal->color, color)) return static_cast<int>(i);
    }
    return -1;
}

void GameArea::RefreshCollectBlockColors() {
    needCollectBlockColor.clear();
    for (const auto& goal : CollectTargets) {
        if (goal && goal->target == GameElements::Block && !goal->IsFinished()) needCollectBlockColor.insert(goal->color);
    }
    for (const auto& curtain : Curtains.curtains) needCollectBlockColor.insert(curtain.collectItem.color);
    for (const auto& rocket : Rockets.Rockets) needCollectBlockColor.insert(rocket.color);
}

bool GameArea::IsCollectBlockColor(TBlockColor color) const {
    return !needCollectBlockColor.empty() && needCollectBlockColor.count(color) > 0;
}

int GameArea::GetElementCount(GameElements element, TBlockColor color) const {
    using E = GameElements;
    // Units of the kind on the board now: layer slots for cell-layer kinds, else pieces (a caged
    // piece also counts for what it hides).
    auto boardScan = [this, element, color] {
        const bool onLayer = GameRule::IsGridElement(element, ElementLayerIndex);
        int found = 0;
        auto count = [&](TBlockColor unitColor) {
            if (color == TBlockColor::None || !GameRule::IsMatchElement(element) || unitColor == color) ++found;
        };
        for (int x = 0; x < Width; ++x) {
            for (int y = 0; y < Height; ++y) {
                if (!HasGridDatas(x, y, false)) continue;
                if (onLayer) {
                    if (HasGridElement(x, y, element)) count(GetGridElementColor(x, y, element));
                    continue;
                }
                const GameBlock* block = m_blocks[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
                if (block == nullptr) continue;
                if (block->Element() == element) {
                    count(block->color);
                } else if (ObstacleKinds::Of(block->Element()).cagesPiece && block->subElement == element) {
                    count(block->subElementColor);
                }
            }
        }
        return found;
    };

    if (element == E::None) return 0;
    const ObstacleKind& kind = ObstacleKinds::Of(element);
    switch (kind.goalCount) {
        case KindGoalCount::Records: return kind.ownCount != nullptr ? kind.ownCount(*this, color) : 0;
        case KindGoalCount::RecordsAndBoard: return (kind.ownCount != nullptr ? kind.ownCount(*this, color) : 0) + boardScan();
        default: return GetElementDropCount(element) + boardScan();
    }
}

int GameArea::GetElementDropCount(GameElements element) const {
    if (element == GameElements::Block) return 1;
    if (UseIntervalDrop) {
        for (const auto& slot : DropCountData) {
            if (slot && slot->element == element) return slot->totalCount;
        }
        return 0;
    }
    int total = 0;
    for (const auto& [cell, drop] : DropData) {
        for (const auto& rule : drop.specialDropConfigs) {
            if (rule.element == element) total += rule.count;
        }
    }
    return total;
}

int GameArea::GetElementCountInArea(GameElements element, TBlockColor color) const {
    int found = 0;
    for (int x = 0; x < Width; ++x) {
        for (int y = 0; y < Height; ++y) {
            const GameBlock* block = m_blocks[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
            if (block == nullptr || block->Element() != element) continue;
            const BlockState state = block->curState();
            if (state != BlockState::Normal && state != BlockState::Moving && state != BlockState::MovingEnd &&
                state != BlockState::GenerateBomb) {
                continue;
            }
            if (color == TBlockColor::None || block->color == color) ++found;
        }
    }
    return found;
}

int GameArea::GetCollMinusCountInArea(GameElements element, TBlockColor color) const {
    const int index = GetCollectTargetIndex(element, color);
    if (index < 0) {
        GameDebug::LogError("GetCollMinusCountInArea", "本关没有该收集物: " + std::to_string(StageNum) + ", " +
                                                           ToString(element) + ", " + ToString(color));
        return 0;
    }
    const auto& goal = CollectTargets[static_cast<std::size_t>(index)];
    if (goal->IsFinished()) return 0;
    return goal->targetNum - goal->currentNum - GetElementCountInArea(element, color);
}

bool GameArea::CorrectColorCollect(TBlockColor blockColor, TBlockColor checkColor, GameElements element) const {
    if (checkColor == TBlockColor::None) return true;
    return !GameRule::IsMatchElement(element) || blockColor == checkColor;
}

void GameArea::RefreshSpecialCollect() {
    for (auto& goal : CollectTargets) {
        if (!goal) continue;
        if (ObstacleKinds::Of(goal->target).recountedGoal) goal->targetNum = GetElementCount(goal->target, TBlockColor::None);
        if (goal->target != GameElements::Block && ObstacleKinds::Of(goal->target).goalColour != KindGoalColour::HasOneOrNot) {
            goal->color = TBlockColor::None;
        }
    }
}

bool GameArea::HasUnEliminateElement(int x, int y) const {
    if (!CheckPosAvailable(x, y) || !GridDatas[x][y]) return false;
    // A kind counts where it lies on its own layer of the cell (HasGridElement).
    const auto& grids = GridDatas[x][y]->Grids;
    for (std::size_t layer = 1; layer < grids.size(); ++layer) {
        const GameElements held = grids[layer].element;
        if (held == GameElements::None) continue;
        const ObstacleKind& kind = ObstacleKinds::Of(held);
        if (kind.unEliminateOrder < 1 && !kind.unEliminateCell) continue;
        if (static_cast<std::size_t>(GetElementLayerIndex(held)) == layer) return true;
    }
    return false;
}

bool GameArea::IsUnderFruit(int x, int y) {
    const auto abovePieces = static_cast<GameLayer>(GetElementLayerIndex(GameElements::Block) + 1);
    for (int row = y - 1;; --row) {
        if (!CheckPosAvailable(x, row) || !HasGridDatas(x, row, false)) return false;
        GameElements top = GetElementPriority(x, row, GameLayer::Layer10, abovePieces, true);
        // The scan of the piece layer passes over fruits and chess pieces (no hit takes them), so
        // with nothing above it the piece itself is the cell's top.
        if (top == GameElements::None && m_blocks[x][row] != nullptr) top = m_blocks[x][row]->Element();
        if (ObstacleKinds::Of(top).exitsBoard) return true;
    }
}

void GameArea::CheckHatClose() {
    if (hasHatClosed) return;
    for (const auto& goal : CollectTargets) {
        if (goal && goal->target == GameElements::Hat && !goal->IsFinished()) return;
    }
    hasHatClosed = true;
    stage::ObstacleHitServices& services = BoardHost::ObstacleServices();
    for (int x = 0; x < Width; ++x) {
        for (int y = 0; y < Height; ++y) {
            if (!HasGridElement(x, y, GameElements::Hat)) continue;
            RefreshFlyBombSnapshot(x, y);
            services.PlayCellAnimation(x, y, "Ani_HatOff");
        }
    }
}

void GameArea::OnExchangeSuccess() {
    if (m_stepChange) {
        NeonBoxes.SetChangeColor(*this, Timer::GetSysTimeSinceStartUp());
        hasChess = GetElementCount(GameElements::Chess, TBlockColor::None) > 0;
        hasBowTie = GetElementCount(GameElements::BowTieBox, TBlockColor::None) > 0;
        hasLantern = GetElementCount(GameElements::Lantern, TBlockColor::None) > 0;
        hasMoleBox = GetElementCount(GameElements::MoleBox, TBlockColor::None) > 0;
    }
    if (hasLantern) {
        for (auto& column : m_blocks) {
            for (GameBlock* block : column) {
                if (block != nullptr && block->Element() == GameElements::Lantern) block->hasinStep = false;
            }
        }
        checkLantern = 2;
    }
    if (hasMoleBox) {
        moleBox.ChangeMoleBox();
        checkMoleBox = 3;
    }
    if (hasChess) checkChessStep = 2;
    if (hasBowTie) checkBowTie = 2;
}

}  // namespace tovanest
