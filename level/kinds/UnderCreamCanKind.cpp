#include "board/kinds/ObstacleKind.h"

#include "board/kinds/ObstacleKinds.h"

namespace tovanest {

const ObstacleKind& UnderCreamCanKind() {
    static const ObstacleKind kind{
        .element = GameElements::UnderCreamCan,
        .name = "UnderCreamCan",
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
        .eatTime = [](int hp) { return hp == 2 ? ObstacleKinds::ConfiguredEatTime() : 0.33f; },
        .flyBombScore = 15,
        .footprint = KindFootprint::Cell,
        .snapshotAnchor = KindSnapshotAnchor::None,
        .collect = CollectEffectType::IdleEffect,
        .view = "undercreamcan",
        .prefab = "UnderCreamCanPrefab",
    };
    return kind;
}

}  // namespace tovanest
