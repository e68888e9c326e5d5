/*
 * Describes the Piggy obstacle as a constant row with one hit point, held in the cell's slot and
 * with no callbacks of its own.
 */
#include "board/kinds/ObstacleKind.h"

namespace tovanest {

// The row is made on first use and shared by later callers.
const ObstacleKind& PiggyKind() {
    // Fields not named here, such as reachedBy and canBeGoal, take the defaults of ObstacleKind,
    // so changing those defaults changes this row.
    static const ObstacleKind kind{
        .element = GameElements::Piggy,
        .name = "Piggy",
        .maxHp = 1,
        .layer = 5,
        .sideMatch = false,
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
        .collect = CollectEffectType::IdleEffect,
        .view = "piggy",
        .prefab = kPrefabByLayer,
    };
    return kind;
}

}  // namespace tovanest
