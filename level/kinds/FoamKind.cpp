#include "board/kinds/ObstacleKind.h"

namespace tovanest {

const ObstacleKind& FoamKind() {
    static const ObstacleKind kind{
        .element = GameElements::Foam,
        .name = "Foam",
        .maxHp = 3,
        .layer = 8,
        .sideMatch = true,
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
        .view = "bubble",
        .prefab = "FoamPrefab",
    };
    return kind;
}

}  // namespace tovanest
