/*
 * Describes the machine, a two-by-two obstacle with up to four hit points kept in an area.Machines
 * record. Anchor and hit points are read from the record found at a cell, and both hit stages are
 * passed to the same container. The kind is marked abandoned and cannot be a goal, yet it keeps a
 * full set of callbacks.
 */
#include "board/kinds/ObstacleKind.h"

#include "board/GameArea.h"
#include "board/stage/ObstacleHitServices.h"

namespace tovanest {

const ObstacleKind& MachineKind() {
    // The fixed eatTime of 0.01f ignores hp, so a machine at 4 and one at 1 get the same value.
    static const ObstacleKind kind{
        .element = GameElements::Machine,
        .name = "Machine",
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
        .eatTime = [](int) { return 0.01f; },
        .records = {
            .anchor = [](const GameArea& area, int x, int y, bool) -> std::optional<Position> {
                // The record's point stands for the whole obstacle. If the record found at cell
                // (4, 4) holds point (3, 4), the anchor is (3, 4).
                if (const auto* record = area.Machines.GetBlock(x, y)) return record->point;
                return std::nullopt;
            },
            .hp = [](const GameArea& area, int x, int y, bool) -> std::optional<int> {
                if (const auto* record = area.Machines.GetBlock(x, y)) return record->hp;
                // Empty means there is no machine record at this cell; a record whose hp is 0
                // still returns 0.
                return std::nullopt;
            },
            .start = [](GameArea& area, stage::ObstacleHitServices& services, const GridEatingCommand&, int x,
                        int y) { area.Machines.EatBlockStart(area, services, x, y); },
            .end = [](GameArea& area, stage::ObstacleHitServices& services, int x, int y) {
                area.Machines.EatBlockEnd(area, services, x, y);
            },
        },
        .flyBombScore = 20,
        .footprint = KindFootprint::Square2,
        .snapshotAnchor = KindSnapshotAnchor::Record,
        .collect = CollectEffectType::BySelf,
        .canBeGoal = false,
        .abandoned = true,
        .zeroCountGoal = false,
        .layerView = UseLayerType::Machine,
        .view = "washingmachine1",
        .image = KindImage::View,
        .prefab = "MachinePrefab",
    };
    return kind;
}

}  // namespace tovanest
