#include "board/kinds/ObstacleKind.h"

namespace tovanest {

const ObstacleKind& PumpkinKind() {
    static const ObstacleKind kind{
        .element = GameElements::Pumpkin,
        .name = "Pumpkin",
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
        .view = "pumpkin",
        .prefab = "PumpkinPrefab",
    };
    return kind;
}

}  // namespace tovanest
