/*
 * Describes the TreasureMap obstacle as a constant one-hit row on the slot route, with kNoViewYet
 * in place of a view name.
 */
#include "board/kinds/ObstacleKind.h"

namespace tovanest {

// Later calls return the row built by the first.
const ObstacleKind& TreasureMapKind() {
    // Settings not listed, such as image and canBeGoal, fall back to the defaults of ObstacleKind.
    static const ObstacleKind kind{
        .element = GameElements::TreasureMap,
        .name = "TreasureMap",
        .maxHp = 1,
        .layer = 5,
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
        .collect = CollectEffectType::FlyEffect,
        .view = kNoViewYet,
        .prefab = kPrefabByLayer,
    };
    return kind;
}

}  // namespace tovanest
