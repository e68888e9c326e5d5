#include "board/kinds/ObstacleKind.h"

namespace tovanest {

const ObstacleKind& HardIceKind() {
    static const ObstacleKind kind{
        .element = GameElements::HardIce,
        .name = "HardIce",
        .maxHp = 2,
        .layer = 4,
        .sideMatch = false,
        .underGround = true,
        .neverGenBlock = false,
        .hp = KindHp::Slot,
        .anchor = KindAnchor::Cell,
        .target = KindTarget::WhileHpLeft,
        .hitStart = HitRoute::Slot,
        .hitEnd = HitRoute::Slot,
        .refusal = KindRefusal::LastPointUnlessStrong,
        .clear = KindClear::Ordinary,
        .duration = KindDuration::Piece,
        .queuesAfterLatest = false,
        .flyBombScore = 10,
        .footprint = KindFootprint::Cell,
        .snapshotAnchor = KindSnapshotAnchor::None,
        .collect = CollectEffectType::IdleEffect,
        .view = "hardice",
        .prefab = kPrefabByLayer,
    };
    return kind;
}

}  // namespace tovanest
