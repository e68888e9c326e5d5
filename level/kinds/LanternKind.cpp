/*
 * Describes the lantern as a one-cell, two-hit obstacle on layer 5 that works from the cell's slot
 * and supplies no callbacks.
 */
#include "board/kinds/ObstacleKind.h"

namespace tovanest {

const ObstacleKind& LanternKind() {
    // Fields left out, such as canBeGoal and eatTime, fall back to the defaults of ObstacleKind,
    // so a changed default reaches lanterns too.
    static const ObstacleKind kind{
        .element = GameElements::Lantern,
        .name = "Lantern",
        .maxHp = 2,
        .layer = 5,
        .sideMatch = true,
        .underGround = false,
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
        .collect = CollectEffectType::FlyEffect,
        .view = "lantern",
        .prefab = kPrefabByLayer,
    };
    return kind;
}

}  // namespace tovanest
