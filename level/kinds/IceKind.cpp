#include "board/kinds/ObstacleKind.h"

namespace tovanest {

const ObstacleKind& IceKind() {
    static const ObstacleKind kind{
        .element = GameElements::Ice,
        .name = "Ice",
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
        .refusal = KindRefusal::None,
        .clear = KindClear::Ordinary,
        .duration = KindDuration::Piece,
        .queuesAfterLatest = false,
        .eatTime = [](int) { return 0.01f; },
        .flyBombScore = 4,
        .footprint = KindFootprint::Cell,
        .snapshotAnchor = KindSnapshotAnchor::None,
        .collect = CollectEffectType::IdleEffect,
        .view = "icecube",
        .prefab = kPrefabByLayer,
    };
    return kind;
}

}  // namespace tovanest
