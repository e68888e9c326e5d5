/*
 * Describes the CupsGroup element as a constant table whose hp and hit handling come from the
 * records in area.CupsGroups. The hp lambda turns a record into 0 or 1, and the start and end
 * lambdas pass hits on to the same container. Both hit routes are set to Container, in step with
 * the two record callbacks supplied here.
 */
#include "board/kinds/ObstacleKind.h"

#include "board/GameArea.h"
#include "board/stage/ObstacleHitServices.h"

namespace tovanest {

const ObstacleKind& CupsGroupKind() {
    // Fields left out after the prefab keep the defaults of ObstacleKind, so a change to those
    // defaults reaches this kind too.
    static const ObstacleKind kind{
        .element = GameElements::CupsGroup,
        .name = "CupsGroup",
        .maxHp = 1,
        .layer = 7,
        .sideMatch = true,
        .underGround = true,
        .neverGenBlock = false,
        .fixedColour = false,
        .neverFixed = false,
        .reachedBy = KindStrength::AnyHit,
        .destroyedBy = KindStrength::AnyHit,
        .hp = KindHp::Record,
        .anchor = KindAnchor::Cell,
        .target = KindTarget::WhileHpLeft,
        .hitStart = HitRoute::Container,
        .hitEnd = HitRoute::Container,
        .refusal = KindRefusal::None,
        .clear = KindClear::Ordinary,
        .duration = KindDuration::Piece,
        .queuesAfterLatest = false,
        .records = {
            .hp = [](const GameArea& area, int x, int y, bool forLogic) -> std::optional<int> {
                // Play asks about the one cup; the views about the whole group.
                if (const auto* record = area.CupsGroups.GetBlock(x, y)) {
                    // With one cup of a group hit, the logic query gives 0 at that cup and 1 at a
                    // cup not yet hit, while the view query gives 1 for both until AllHitted is
                    // true. Both answers stay within the maxHp of 1.
                    return (forLogic ? record->IsHitted(x, y) : record->AllHitted()) ? 0 : 1;
                }
                // A cell with no group reads as 0 hp, not as an empty optional, so this lambda
                // always gives a definite number.
                return 0;
            },
            .start = [](GameArea& area, stage::ObstacleHitServices& services, const GridEatingCommand&, int x,
                        int y) { area.CupsGroups.EatBlockStart(area, services, x, y); },
            .end = [](GameArea& area, stage::ObstacleHitServices&, int, int) {
                // The end call passes on neither the cell nor the services, unlike the start call,
                // so the container isn't told which cup has finished.
                area.CupsGroups.EatBlockEnd();
            },
        },
        .flyBombScore = 15,
        .footprint = KindFootprint::Cell,
        .snapshotAnchor = KindSnapshotAnchor::None,
        .collect = CollectEffectType::IdleEffect,
        .canBeGoal = true,
        .abandoned = false,
        .zeroCountGoal = false,
        .layerView = UseLayerType::CupsGroup,
        .view = "cups",
        .image = KindImage::View,
        .prefab = "CupsGroupPrefab",
    };
    return kind;
}

}  // namespace tovanest
