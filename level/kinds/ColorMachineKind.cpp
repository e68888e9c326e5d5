/*
 * Describes the colour machine, a two-by-two obstacle whose state is kept in the area's
 * ColorMachines container. The callbacks find the machine's record by cell to give its anchor and
 * hit points and to decide on a hit by its colour. Both halves of a hit are passed on to the
 * container.
 */
#include "board/kinds/ObstacleKind.h"

#include <string>

#include "board/GameArea.h"
#include "board/hits/GridEatingCommand.h"
#include "board/stage/ObstacleHitServices.h"

namespace tovanest {

const ObstacleKind& ColorMachineKind() {
    // Built on first use and shared afterwards; the machines themselves live in the area passed to
    // each callback.
    static const ObstacleKind kind{
        .element = GameElements::ColorMachine,
        .name = "ColorMachine",
        .maxHp = 4,
        .layer = 7,
        .sideMatch = true,
        .underGround = true,
        .neverGenBlock = false,
        .fixedColour = false,
        .neverFixed = false,
        .reachedBy = KindStrength::AnyHit,
        .destroyedBy = KindStrength::AnyHit,
        .hp = KindHp::Record,
        .anchor = KindAnchor::Record,
        .target = KindTarget::WhileHpLeft,
        .hitStart = HitRoute::Container,
        .hitEnd = HitRoute::Container,
        .refusal = KindRefusal::RecordUnlessStrong,
        .clear = KindClear::Ordinary,
        .duration = KindDuration::Piece,
        .queuesAfterLatest = false,
        .records = {
            .anchor = [](const GameArea& area, int x, int y, bool) -> std::optional<Position> {
                // Gives the record's own point, not the cell asked about, and nothing when the
                // cell has no machine.
                if (const auto* record = area.ColorMachines.GetBlock(x, y)) return record->point;
                return std::nullopt;
            },
            .hp = [](const GameArea& area, int x, int y, bool) -> std::optional<int> {
                // The hit points are asked of the record each time through GetCurrentHP, so no
                // copy kept here can go stale.
                if (const auto* record = area.ColorMachines.GetBlock(x, y)) return record->GetCurrentHP();
                return std::nullopt;
            },
            .refuses = [](GameArea& area, const GridEatingCommand& command) -> std::optional<bool> {
                const Position cell = command.GetEatPos();
                // The answer is inverted: CanHit says whether the colour is accepted, and this
                // callback says whether the hit is refused. Without a record it gives no answer at
                // all.
                if (const auto* record = area.ColorMachines.GetBlock(cell.x, cell.y)) return !record->CanHit(command.GetHitByColor());
                return std::nullopt;
            },
            .start = [](GameArea& area, stage::ObstacleHitServices& services, const GridEatingCommand& command, int x,
                        int y) { area.ColorMachines.EatBlockStart(area, services, x, y, command.GetHitBy(), command.GetHitByColor()); },
            .end = [](GameArea& area, stage::ObstacleHitServices&, int x, int y) {
                // The container's end step takes no services, so that parameter is left unnamed.
                area.ColorMachines.EatBlockEnd(area, x, y);
            },
        },
        .flyBombScore = 90,
        .footprint = KindFootprint::Square2,
        .snapshotAnchor = KindSnapshotAnchor::Record,
        .collect = CollectEffectType::BySelf,
        .canBeGoal = true,
        .abandoned = false,
        .zeroCountGoal = false,
        .layerView = UseLayerType::ColorMachine,
        .view = "colormachine",
        .image = KindImage::GoalView,
        .goalIcon = [](TBlockColor color) -> std::string {
            // Colour number 3 gives "colormachine3", and None gives the general goal icon.
            return color != TBlockColor::None ? "colormachine" + std::to_string(static_cast<int>(color)) : "co_colormachine";
        },
        .prefab = "ColorMachinePrefab",
    };
    return kind;
}

}  // namespace tovanest
