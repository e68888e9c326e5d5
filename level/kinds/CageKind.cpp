#include "board/kinds/ObstacleKind.h"

namespace tovanest {

const ObstacleKind& CageKind() {
    static const ObstacleKind kind{
        .element = GameElements::Cage,
        .name = "Cage",
        .maxHp = 2,
        .layer = 7,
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
        .prefab = "ChainPrefab",
    };
    return kind;
}

}  // namespace tovanest
