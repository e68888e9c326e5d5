#include "board/kinds/ObstacleKind.h"

namespace tovanest {

const ObstacleKind& BoxKind() {
    static const ObstacleKind kind{
        .element = GameElements::Box,
        .name = "Box",
        .maxHp = 4,
        .layer = 6,
        .sideMatch = true,
        .underGround = true,
        .neverGenBlock = false,
        .hp = KindHp::Slot,
        .anchor = KindAnchor::Cell,
        .target = KindTarget::WhileHpLeft,
        .hitStart = HitRoute::Slot,
        .hitEnd = HitRoute::Slot,
        .refusal = KindRefusal::BoxColour,
        .clear = KindClear::Ordinary,
        .duration = KindDuration::Piece,
        .queuesAfterLatest = false,
        .flyBombScore = 15,
        .footprint = KindFootprint::Cell,
        .snapshotAnchor = KindSnapshotAnchor::None,
        .collect = CollectEffectType::IdleEffect,
        .view = "package",
        .prefab = kPrefabByLayer,
    };
    return kind;
}

}  // namespace tovanest
