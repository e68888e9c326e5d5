/*
 * Describes the FourFlower element, which splits its state between two places: hp is set to come
 * from the slot, while the duration, the refusal test and hit handling use records in
 * area.FourFlowers. A hit is passed to the container with its source and colour, and is finished
 * by a separate end call. The goal icon is chosen by colour.
 */
#include "board/kinds/ObstacleKind.h"

#include <string>

#include "board/GameArea.h"
#include "board/hits/GridEatingCommand.h"
#include "board/stage/ObstacleHitServices.h"

namespace tovanest {

const ObstacleKind& FourFlowerKind() {
    // Both hit routes are Container and the duration is Record, so the record callbacks below are
    // part of those choices.
    static const ObstacleKind kind{
        .element = GameElements::FourFlower,
        .name = "FourFlower",
        .maxHp = 4,
        .layer = 6,
        .sideMatch = true,
        .underGround = true,
        .neverGenBlock = false,
        .fixedColour = false,
        .neverFixed = false,
        .reachedBy = KindStrength::AnyHit,
        .destroyedBy = KindStrength::AnyHit,
        .hp = KindHp::Slot,
        .anchor = KindAnchor::Cell,
        .target = KindTarget::WhileHpLeft,
        .hitStart = HitRoute::Container,
        .hitEnd = HitRoute::Container,
        .refusal = KindRefusal::RecordUnlessStrong,
        .clear = KindClear::Ordinary,
        .duration = KindDuration::Record,
        .queuesAfterLatest = false,
        .records = {
            .durationHp = [](const GameArea& area, int x, int y) -> std::optional<int> {
                // This value comes from the record even though the kind's hp source is Slot, so
                // code that changes one must keep the other in mind.
                if (const auto* record = area.FourFlowers.GetBlock(x, y)) return record->GetCurrentHP();
                return std::nullopt;
            },
            .refuses = [](GameArea& area, const GridEatingCommand& command) -> std::optional<bool> {
                // The cell is taken from the command because this callback has no coordinates of
                // its own.
                const Position cell = command.GetEatPos();
                // True means refused, hence the negation of CanHit. Without a record the answer is
                // an empty optional, which is neither a yes nor a no.
                if (const auto* record = area.FourFlowers.GetBlock(cell.x, cell.y)) return !record->CanHit(command.GetHitByColor());
                return std::nullopt;
            },
            .start = [](GameArea& area, stage::ObstacleHitServices& services, const GridEatingCommand& command, int x,
                        int y) { area.FourFlowers.EatBlockStart(area, services, x, y, command.GetHitBy(), command.GetHitByColor()); },
            .end = [](GameArea& area, stage::ObstacleHitServices& services, int x, int y) {
                // The end repeats the cell but not the source or colour that the start received.
                area.FourFlowers.EatBlockEnd(area, services, x, y);
            },
        },
        .flyBombScore = 10,
        .footprint = KindFootprint::Cell,
        .snapshotAnchor = KindSnapshotAnchor::None,
        .collect = CollectEffectType::BySelf,
        .canBeGoal = false,
        .abandoned = true,
        .zeroCountGoal = false,
        .layerView = UseLayerType::FourFlower,
        .view = "fourflower",
        .image = KindImage::GoalView,
        .goalIcon = [](TBlockColor color) -> std::string {
            // The number in the name is the enum value of the colour, so a colour with value 3
            // gives "flower3". Renumbering TBlockColor would therefore change which icons are
            // asked for. None has its own name and never reaches the conversion.
            return color != TBlockColor::None ? "flower" + std::to_string(static_cast<int>(color)) : "co_fourflower";
        },
        .prefab = "FourFlowerPrefab",
    };
    return kind;
}

}  // namespace tovanest
