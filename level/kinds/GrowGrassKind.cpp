/*
 * Describes the GrowGrass element, whose hp is set to come from the slot while its hits go to
 * area.GrowGrasses. The start lambda gives the container the services and the cell, and the end
 * lambda gives it the cell alone. The table only forwards, so the effect of a hit is decided by
 * the container.
 */
#include "board/kinds/ObstacleKind.h"

#include <string>

#include "board/GameArea.h"
#include "board/stage/ObstacleHitServices.h"

namespace tovanest {

const ObstacleKind& GrowGrassKind() {
    // The sound lambda returns an empty name at each hp, which replaces the default that
    // ObstacleKind would otherwise supply. Both Container routes rely on the start and end
    // entries, so they should be changed as a set. The start drops the command, so the source and
    // colour of a hit don't reach the container.
    static const ObstacleKind kind{
        .element = GameElements::GrowGrass,
        .name = "GrowGrass",
        .maxHp = 1,
        .layer = 7,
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
        .refusal = KindRefusal::None,
        .clear = KindClear::Ordinary,
        .duration = KindDuration::Piece,
        .queuesAfterLatest = false,
        .records = {
            .start = [](GameArea& area, stage::ObstacleHitServices& services, const GridEatingCommand&, int x,
                        int y) { area.GrowGrasses.EatBlockStart(services, x, y); },
            .end = [](GameArea& area, stage::ObstacleHitServices&, int x, int y) {
                // No services are passed at this stage, so work that needs them has to be done in
                // the start call.
                area.GrowGrasses.EatBlockEnd(x, y);
            },
        },
        .flyBombScore = 10,
        .footprint = KindFootprint::Cell,
        .snapshotAnchor = KindSnapshotAnchor::None,
        .collect = CollectEffectType::FlyEffect,
        .canBeGoal = false,
        .abandoned = true,
        .zeroCountGoal = false,
        .layerView = UseLayerType::GrowGrass,
        .view = "growgrass",
        .image = KindImage::View,
        .eatSound = [](int) -> std::string { return ""; },
        .prefab = "GrowGrassPrefab",
    };
    return kind;
}

}  // namespace tovanest
