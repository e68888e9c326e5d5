/*
 * Describes the UnderCream obstacle as a constant one-hit row on layer 4 that uses the slot route
 * and has no callbacks.
 */
#include "board/kinds/ObstacleKind.h"

namespace tovanest {

// Takes no arguments, since nothing in the row depends on a board.
const ObstacleKind& UnderCreamKind() {
    // Unnamed fields, such as the hit strengths and drop orders, come from the defaults of
    // ObstacleKind.
    static const ObstacleKind kind{
        .element = GameElements::UnderCream,
        .name = "UnderCream",
        .maxHp = 1,
        .layer = 4,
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
        .flyBombScore = 4,
        .footprint = KindFootprint::Cell,
        .snapshotAnchor = KindSnapshotAnchor::None,
        .collect = CollectEffectType::IdleEffect,
        .view = "undercream",
        .prefab = kPrefabByLayer,
    };
    return kind;
}

}  // namespace tovanest
