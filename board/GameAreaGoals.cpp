// The level's goals as the running board sees them: which goal a unit goes to, which colours the
// goals still want, how many units of a kind are still to come, and the per-move flags of the
// obstacles that act after every move.
#include <string>

#include "board/GameArea.h"
#include "board/GameBlock.h"
#include "board/BoardHost.h"
#include "board/GameRule.h"
#include "framework/services/GameDebug.h"
#include "framework/util/Timer.h"
#include "board/stage/ObstacleHitServices.h"
#include "platform/device/Log.h"

namespace tovanest {

namespace {

// Box goals match by having a colour or not; plain-piece goals by colour (None: any colour);
// every other kind ignores the colour.
bool GoalColorFits(GameElements element, TBlockColor goalColor, TBlockColor color) {
    // None is a wildcard on the goal's side only: a unit without a colour fits no goal that names
    // one.
    if (GameRule::IsMatchElement(element)) return goalColor == TBlockColor::None || goalColor == color;
    // Two different real colours still fit each other here; a coloured box and a colourless goal
    // do not.
    if (element == GameElements::Box) return (goalColor == TBlockColor::None) == (color == TBlockColor::None);
    return true;
}

template <class List>
int SumHp(const List& records) {
    int total = 0;
    for (const auto& record : records) total += record.hp;
    return total;
}

}  // namespace

// The first fitting goal in list order wins, finished or not, so a colourless Block goal placed
// early takes units that a later coloured one would also fit. Callers must handle -1, the answer
// when nothing fits.
int GameArea::GetCollectTargetIndex(GameElements element, TBlockColor color) const {
    if (element == GameElements::None) return -1;
    for (std::size_t i = 0; i < CollectTargets.size(); ++i) {
        const auto& goal = CollectTargets[i];
        if (!goal || goal->target != element) continue;
        if (GoalColorFits(element, goal->color, color)) return static_cast<int>(i);
    }
    return -1;
}

// Starts from an empty set, so a colour goes away only when this runs again after its goal has
// finished. Curtains and rockets add their colours without any finished test, for as long as their
// records exist.
void GameArea::RefreshCollectBlockColors() {
    needCollectBlockColor.clear();
    for (const auto& goal : CollectTargets) {
        if (goal && goal->target == GameElements::Block && !goal->IsFinished()) needCollectBlockColor.insert(goal->color);
    }
    for (const auto& curtain : Curtains.curtains) needCollectBlockColor.insert(curtain.collectItem.color);
    for (const auto& rocket : Rockets.Rockets) needCollectBlockColor.insert(rocket.color);
}

// The lookup is exact: a goal for any colour stores None in the set, and that entry does not make
// a real colour match here.
bool GameArea::IsCollectBlockColor(TBlockColor color) const {
    return !needCollectBlockColor.empty() && needCollectBlockColor.count(color) > 0;
}

// How a unit is counted depends on the kind. Obstacles with a record list are counted from it, not
// from the cells they cover; makers add a fixed number of units per record; the remaining kinds
// add what may still drop to what stands on the board. The colour matters only for Box and, in the
// board scan, for match kinds.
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
                    // Leaves the cell even when the layer element is absent, so a layer kind is
                    // never looked for among the pieces as well.
                    continue;
                }
                const GameBlock* block = m_blocks[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
                if (block == nullptr) continue;
                if (block->Element() == element) {
                    // The cage's content is looked at only when the piece itself is not the wanted
                    // kind, so one piece counts at most once.
                    count(block->color);
                } else if (block->Element() == E::IceCage && block->subElement == element) {
                    count(block->subElementColor);
                }
            }
        }
        return found;
    };

    switch (element) {
        case E::None: return 0;
        case E::Box: {
            int found = 0;
            for (int x = 0; x < Width; ++x) {
                for (int y = 0; y < Height; ++y) {
                    if (!HasGridElement(x, y, E::Box)) continue;
                    // Same rule as GoalColorFits, so a count taken with a goal's colour covers the
                    // boxes that the goal accepts.
                    if ((GetGridElementColor(x, y, E::Box) == TBlockColor::None) == (color == TBlockColor::None)) ++found;
                }
            }
            return found;
        }
        case E::JuiceBox: return SumHp(JuiceBoxs.juiceBoxs);
        // Open colour slots of every colour machine and every four flower.
        case E::ColorMachine: return ColorMachines.GetCurrentHP();
        case E::FourFlower: return FourFlowers.GetCurrentHP();
        case E::IceBox: return static_cast<int>(IceBoxes.IceBoxs.size());
        case E::HardMachine: return static_cast<int>(HardMachines.hardMachines.size());
        case E::Machine: return static_cast<int>(Machines.machines.size());
        case E::BandTape: return static_cast<int>(BandTapes.bandTypes.size());
        case E::ExplodeBox: return static_cast<int>(ExplodeBoxs.explodeBoxs.size());
        case E::FruitBox: return static_cast<int>(FruitBoxs.fruitBoxs.size());
        case E::NeonBox: return static_cast<int>(NeonBoxes.neonBoxs.size());
        case E::HardPipe: return static_cast<int>(HardPipes.hardPipes.size());
        case E::MoleBox: return static_cast<int>(moleBox.moleBox.size());
        // Every machine record stands for 4 foams on top of those already out: 2 machines and 5
        // foams on the board give 4 * 2 + 5 = 13.
        case E::Foam: return 4 * static_cast<int>(Machines.machines.size()) + boardScan();
        case E::Fruit: return 3 * static_cast<int>(FruitBoxs.fruitBoxs.size()) + boardScan();
        case E::GlassBox: {
            int found = 0;
            for (int index : GlassBoxes) {
                const Position cell = GetGamePos(index);
                // A listed cell without its glass box is logged but still counted, so the result
                // equals the length of GlassBoxes.
                if (!HasGridElement(cell.x, cell.y, E::GlassBox)) {
                    platform::Log::error("Null GridElement !!!  pos" + std::to_string(cell.x) + "," + std::to_string(cell.y));
                }
                ++found;
            }
            return found;
        }
        case E::CupsGroup: {
            int total = 0;
            for (const auto& group : CupsGroups.cupsGroups) total += static_cast<int>(group.cupsList.size());
            return total;
        }
        // This kind and the three below take a fixed number per record and, unlike Foam and Fruit,
        // add no board scan.
        case E::BowlingBox: return 6 * static_cast<int>(Bowlings.Bowlings.size());
        case E::Pumpkin: return 3 * static_cast<int>(Crucibles.size());
        case E::GameAreaSeed: return 3 * static_cast<int>(SeedBoxData.size());
        case E::SoftSweets: return 4 * static_cast<int>(softSweetsData.softSweets.size());
        // For Block the drop part is a flat 1, so the sum stays above zero even with no such piece
        // on the board.
        default: return GetElementDropCount(element) + boardScan();
    }
}

// The two drop sources exclude each other: with UseIntervalDrop set, DropData is not read at all,
// even when no slot names the kind.
int GameArea::GetElementDropCount(GameElements element) const {
    if (element == GameElements::Block) return 1;
    if (UseIntervalDrop) {
        for (const auto& slot : DropCountData) {
            // The first slot of the kind answers alone, while the per-cell rules below are summed
            // over all cells.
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

// Counts pieces only: elements on other layers, the contents of ice cages and units still to drop
// are left out, unlike in GetElementCount.
int GameArea::GetElementCountInArea(GameElements element, TBlockColor color) const {
    int found = 0;
    for (int x = 0; x < Width; ++x) {
        for (int y = 0; y < Height; ++y) {
            const GameBlock* block = m_blocks[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
            if (block == nullptr || block->Element() != element) continue;
            const BlockState state = block->curState();
            // A piece in any other state, such as Destory, is skipped, so one that is already
            // leaving does not count as present.
            if (state != BlockState::Normal && state != BlockState::Moving && state != BlockState::MovingEnd &&
                state != BlockState::GenerateBomb) {
                continue;
            }
            if (color == TBlockColor::None || block->color == color) ++found;
        }
    }
    return found;
}

// Tells how many units the goal needs beyond those on the board: a target of 20 with 12 collected
// and 5 present gives 3. The result is negative when the board holds more than is needed. The
// pieces are counted by the colour passed in, not by the goal's own.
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

// Box gets no rule of its own here, unlike in GoalColorFits; colours are compared for match kinds
// alone.
bool GameArea::CorrectColorCollect(TBlockColor blockColor, TBlockColor checkColor, GameElements element) const {
    if (checkColor == TBlockColor::None) return true;
    return !GameRule::IsMatchElement(element) || blockColor == checkColor;
}

// The Foam target is replaced by the count at the moment of the call, while the goal's progress in
// currentNum stays as it is.
void GameArea::RefreshSpecialCollect() {
    for (auto& goal : CollectTargets) {
        if (!goal) continue;
        if (goal->target == GameElements::Foam) goal->targetNum = GetElementCount(GameElements::Foam, TBlockColor::None);
        // With the colour cleared, GoalColorFits accepts any colour for the goals of other match
        // kinds.
        if (goal->target != GameElements::Block && goal->target != GameElements::Box) goal->color = TBlockColor::None;
    }
}

bool GameArea::HasUnEliminateElement(int x, int y) const {
    for (GameElements kind : GameRule::UnEliminateElement) {
        if (HasGridElement(x, y, kind)) return true;
    }
    return HasGridElement(x, y, GameElements::GrowGrass);
}

// Walks up the column from the cell above and passes over everything that is not a fruit or chess
// piece. From y = 5 with a fruit in row 2, rows 4 and 3 are passed and row 2 answers true. The
// starting cell itself is not examined.
bool GameArea::IsUnderFruit(int x, int y) {
    const auto abovePieces = static_cast<GameLayer>(GetElementLayerIndex(GameElements::Block) + 1);
    for (int row = y - 1;; --row) {
        // This is the loop's only way out without a find. A cell without grid data ends the walk
        // too, so a fruit beyond a gap does not count.
        if (!CheckPosAvailable(x, row) || !HasGridDatas(x, row, false)) return false;
        // An element found above the piece layer becomes the top, which hides a fruit lying under
        // it from this test.
        GameElements top = GetElementPriority(x, row, GameLayer::Layer10, abovePieces, true);
        // The scan of the piece layer passes over fruits and chess pieces (no hit takes them), so
        // with nothing above it the piece itself is the cell's top.
        if (top == GameElements::None && m_blocks[x][row] != nullptr) top = m_blocks[x][row]->Element();
        if (top == GameElements::Fruit || top == GameElements::Chess) return true;
    }
}

// Acts once, then the flag turns later calls away. A level without a Hat goal passes the loop
// below and closes its hats on the first call.
void GameArea::CheckHatClose() {
    if (hasHatClosed) return;
    for (const auto& goal : CollectTargets) {
        if (goal && goal->target == GameElements::Hat && !goal->IsFinished()) return;
    }
    // Set before the cells are visited, so a call made from within the loop would return at once.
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

// The has-flags are recounted only when m_stepChange is set; otherwise the values of an earlier
// call decide which checks are armed below.
void GameArea::OnExchangeSuccess() {
    if (m_stepChange) {
        NeonBoxes.SetChangeColor(*this, Timer::GetSysTimeSinceStartUp());
        // GetElementCount includes units still to drop, so this flag can be true before any chess
        // piece is on the board; the same holds for bow ties and lanterns.
        hasChess = GetElementCount(GameElements::Chess, TBlockColor::None) > 0;
        hasBowTie = GetElementCount(GameElements::BowTieBox, TBlockColor::None) > 0;
        hasLantern = GetElementCount(GameElements::Lantern, TBlockColor::None) > 0;
        hasMoleBox = GetElementCount(GameElements::MoleBox, TBlockColor::None) > 0;
    }
    if (hasLantern) {
        for (auto& column : m_blocks) {
            for (GameBlock* block : column) {
                // Clears the mark on lanterns standing as pieces; one held inside an ice cage is
                // not reached.
                if (block != nullptr && block->Element() == GameElements::Lantern) block->hasinStep = false;
            }
        }
        checkLantern = 2;
    }
    if (hasMoleBox) {
        moleBox.ChangeMoleBox();
        checkMoleBox = 3;
    }
    // The check values are assigned, not added, so swaps in quick succession do not pile them up.
    if (hasChess) checkChessStep = 2;
    if (hasBowTie) checkBowTie = 2;
}

}  // namespace tovanest
