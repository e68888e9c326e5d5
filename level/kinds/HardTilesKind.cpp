/*
 * Describes hard tiles as a plain one-cell, one-hit obstacle that works from the cell's slot and
 * needs no callbacks.
 */
#include "board/kinds/ObstacleKind.h"

namespace tovanest {

const ObstacleKind& HardTilesKind() {
    // Fields not listed here, such as canBeGoal and eatEffect, take the defaults of ObstacleKind,
    // so changing a default there also changes this kind.
    static const ObstacleKind kind{
        .element = GameElements::HardTiles,
        .name = "HardTiles",
        .maxHp = 1,
        .layer = 8,
        .sideMatch = false,
        .underGround = true,
        .neverGenBlock = false,
        .hp = KindHp::Slot,
        .anchor = KindAnchor::Cell,
        .target = KindTarget::WhileHpLeft,
        .hitStart = HitRoute::Slot,
        .hitEnd = HitRoute::Slot,
        .refusal = KindRefusal::None,
        .clear = KindClear::Ordinary,
        .duration = KindDuration::Piece,
        .queuesAfterLatest = false,
        .flyBombScore = 10,
        .footprint = KindFootprint::Cell,
        .snapshotAnchor = KindSnapshotAnchor::None,
        .collect = CollectEffectType::IdleEffect,
        .view = "tiles",
        .prefab = "ChocolatePrefab",
    };
    return kind;
}

}  // namespace tovanest
