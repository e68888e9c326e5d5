#include "board/kinds/ObstacleKind.h"

namespace tovanest {

const ObstacleKind& IceCageKind() {
    static const ObstacleKind kind{
        .element = GameElements::IceCage,
        .name = "IceCage",
        .maxHp = 2,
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
        .view = "icecage",
        .prefab = "IceCagePrefab",
    };
    return kind;
}

}  // namespace tovanest
