#include "board/kinds/ObstacleKind.h"

namespace tovanest {

const ObstacleKind& BowTieBoxKind() {
    static const ObstacleKind kind{
        .element = GameElements::BowTieBox,
        .name = "BowTieBox",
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
        .collect = CollectEffectType::BySelf,
        .view = "pearloyster",
        .prefab = "BowTieBoxPrefab",
    };
    return kind;
}

}  // namespace tovanest
