#include "board/kinds/ObstacleKind.h"

namespace tovanest {

const ObstacleKind& NutKind() {
    static const ObstacleKind kind{
        .element = GameElements::Nut,
        .name = "Nut",
        .maxHp = 3,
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
        .collect = CollectEffectType::FlyEffect,
        .view = "nut",
        .prefab = kPrefabByLayer,
    };
    return kind;
}

}  // namespace tovanest
