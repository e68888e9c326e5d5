#include "board/kinds/ObstacleKind.h"

namespace tovanest {

const ObstacleKind& FukubukuroKind() {
    static const ObstacleKind kind{
        .element = GameElements::Fukubukuro,
        .name = "Fukubukuro",
        .maxHp = 3,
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
        .collect = CollectEffectType::IdleEffect,
        .view = "luckybag",
        .prefab = "LuckbagPrefab",
    };
    return kind;
}

}  // namespace tovanest
