#include "board/kinds/ObstacleKind.h"

namespace tovanest {

const ObstacleKind& StatueKind() {
    static const ObstacleKind kind{
        .element = GameElements::Statue,
        .name = "Statue",
        .maxHp = 3,
        .layer = 6,
        .sideMatch = false,
        .underGround = true,
        .neverGenBlock = true,
        .hp = KindHp::Slot,
        .anchor = KindAnchor::Cell,
        .target = KindTarget::WhileHpLeft,
        .hitStart = HitRoute::Slot,
        .hitEnd = HitRoute::Slot,
        .refusal = KindRefusal::None,
        .clear = KindClear::Ordinary,
        .duration = KindDuration::Piece,
        .queuesAfterLatest = false,
        .flyBombScore = 20,
        .footprint = KindFootprint::Cell,
        .snapshotAnchor = KindSnapshotAnchor::None,
        .collect = CollectEffectType::IdleEffect,
        .view = "statue",
        .prefab = kPrefabByLayer,
    };
    return kind;
}

}  // namespace tovanest
