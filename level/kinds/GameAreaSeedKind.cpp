#include "board/kinds/ObstacleKind.h"

namespace tovanest {

const ObstacleKind& GameAreaSeedKind() {
    static const ObstacleKind kind{
        .element = GameElements::GameAreaSeed,
        .name = "GameAreaSeed",
        .maxHp = 2,
        .layer = 4,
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
        .flyBombScore = 4,
        .footprint = KindFootprint::Cell,
        .snapshotAnchor = KindSnapshotAnchor::None,
        .collect = CollectEffectType::IdleEffect,
        .view = "seed",
        .prefab = "CarpetopenPrefab",
    };
    return kind;
}

}  // namespace tovanest
