/*
 * Describes the SoftSweets obstacle, whose hp and position come from a record in the board's
 * softSweetsData. A cell is first mapped to its record, and both the anchor and the hp are read
 * from there, so cells that share a record report the same values. Both ends of a hit are
 * forwarded to the container.
 */
#include "board/kinds/ObstacleKind.h"

#include "board/GameArea.h"
#include "board/stage/ObstacleHitServices.h"

namespace tovanest {

// The anchor and hp callbacks ignore their last bool argument, so both kinds of caller get the
// same answer, unlike for the rocket.
const ObstacleKind& SoftSweetsKind() {
    static const ObstacleKind kind{
        .element = GameElements::SoftSweets,
        .name = "SoftSweets",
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
        .refusal = KindRefusal::None,
        .clear = KindClear::Ordinary,
        .duration = KindDuration::Piece,
        .queuesAfterLatest = false,
        .records = {
            .anchor = [](const GameArea& area, int x, int y, bool) -> std::optional<Position> {
                // The anchor is the record's own position, which may differ from the cell asked
                // about.
                if (const auto* record = area.softSweetsData.GetBlock(x, y)) return record->position;
                return std::nullopt;
            },
            .hp = [](const GameArea& area, int x, int y, bool) -> std::optional<int> {
                // Without a record the hp is 0 and not an empty result, so the caller gets a
                // definite "nothing left"; the anchor callback does return empty in that case.
                if (const auto* record = area.softSweetsData.GetBlock(x, y)) return record->hp;
                return 0;
            },
            .start = [](GameArea& area, stage::ObstacleHitServices& services, const GridEatingCommand&, int x,
                        int y) { area.softSweetsData.EatBlockStart(services, x, y); },
            .end = [](GameArea& area, stage::ObstacleHitServices& services, int x, int y) {
                // The end of a hit needs the area as well as the services, while the start passes
                // the services alone.
                area.softSweetsData.EatBlockEnd(area, services, x, y);
            },
        },
        .flyBombScore = 10,
        .footprint = KindFootprint::SoftSweets,
        .snapshotAnchor = KindSnapshotAnchor::Record,
        .collect = CollectEffectType::BySelf,
        .canBeGoal = true,
        .abandoned = false,
        .zeroCountGoal = false,
        .layerView = UseLayerType::SoftSweets,
        .view = "softsweets",
        .image = KindImage::ViewAndHp,
        .prefab = "SoftSweetsPrefab",
    };
    // The hp of a sweet changes in its record; maxHp in this row stays 4.
    return kind;
}

}  // namespace tovanest
